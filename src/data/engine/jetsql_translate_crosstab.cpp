// Cross-tabs: TRANSFORM aggregate SELECT ... GROUP BY ... PIVOT expression.
// SQLite has no pivot, so a cross-tab runs in two steps (the connection
// drives them, see runStatement in database.cpp):
//   1. the distinct pivot values, in ascending order (transformValues);
//   2. the grouped SELECT with one more column per pivot value, whose
//      aggregate reads only the rows of that value (transformRows).
// Example:
//   TRANSFORM Sum(Q) SELECT Cptr FROM M GROUP BY Cptr PIVOT Pos
//   1.  SELECT DISTINCT "M"."Pos" AS "PivotValue" FROM "M" ORDER BY "M"."Pos"
//       ->  0, 3
//   2.  SELECT "M"."Cptr" AS "Cptr",
//              sum(CASE WHEN ("M"."Pos" = 0) THEN "M"."Q" ELSE NULL END) AS "0",
//              sum(CASE WHEN ("M"."Pos" = 3) THEN "M"."Q" ELSE NULL END) AS "3"
//       FROM "M" GROUP BY "M"."Cptr"
// A count of no row is Null in a cross-tab, not 0 (Count is wrapped in
// NULLIF(..., 0)).

#include "data/engine/jetsql_translator.h"

#include <algorithm>

namespace vinorium::data::jetsql::detail {

bool Translator::isAggregateName(const QString& name) {
    return same(name, QStringLiteral("Sum")) || same(name, QStringLiteral("Count")) ||
           same(name, QStringLiteral("Avg")) || same(name, QStringLiteral("Min")) ||
           same(name, QStringLiteral("Max"));
}

bool Translator::hasAggregate(const Expr& e) {
    if (e.kind == Expr::Kind::Call && isAggregateName(e.text)) {
        return true;
    }
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprP& a) { return hasAggregate(*a); });
}

void Translator::checkTransform(const Statement& st) {
    if (!hasAggregate(*st.transformValue)) {
        fail(QStringLiteral("TRANSFORM attend une fonction d'agrégat (Sum, Count, Avg, Min, Max)"));
    }
    if (st.select->groupBy.empty()) {
        fail(QStringLiteral("Une requête analyse croisée doit avoir une clause GROUP BY"));
    }
    if (!st.select->unions.empty()) {
        fail(QStringLiteral("Une requête analyse croisée ne peut pas être une union"));
    }
}

// The value expression of a cross-tab restricted to the rows where test
// holds: every aggregate reads IIf(test, x, Null); a count of no row is Null.
ExprP Translator::restrictAggregates(const ExprP& e, const ExprP& test) {
    if (e->kind == Expr::Kind::Call && isAggregateName(e->text)) {
        if (!e->star && e->args.size() != 1) {
            fail(QStringLiteral("Nombre d'arguments incorrect pour la fonction %1").arg(e->text));
        }
        ExprP measured;
        if (e->star) {
            measured = std::make_shared<Expr>();
            measured->kind = Expr::Kind::Number;
            measured->text = QStringLiteral("1");
        } else {
            measured = e->args.at(0);
        }
        auto nullExpr = std::make_shared<Expr>();
        nullExpr->kind = Expr::Kind::Null;
        auto iif = std::make_shared<Expr>();
        iif->kind = Expr::Kind::Call;
        iif->text = QStringLiteral("IIf");
        iif->args = {test, measured, nullExpr};
        auto call = std::make_shared<Expr>();
        call->kind = Expr::Kind::Call;
        call->text = e->text;
        call->args = {iif};
        if (!same(e->text, QStringLiteral("Count"))) {
            return call;
        }
        auto wrap = std::make_shared<Expr>();
        wrap->kind = Expr::Kind::Call;
        wrap->text = QStringLiteral("__NULLIFZERO");
        wrap->args = {call};
        return wrap;
    }
    if (e->args.empty()) {
        return e;
    }
    auto copy = std::make_shared<Expr>(*e);
    for (ExprP& a : copy->args) {
        a = restrictAggregates(a, test);
    }
    return copy;
}

// First step: the distinct pivot values, in ascending order.
Translation Translator::transformValues(const StatementP& stp) {
    const Statement& st = *stp;
    checkTransform(st);
    inlineQueries_ = readsEveryRow(*st.select);
    Select values;
    values.distinct = true;
    values.items.push_back(SelectItem{st.pivot, QStringLiteral("PivotValue")});
    values.from = st.select->from;
    values.where = st.select->where;
    values.orderBy.push_back(OrderItem{st.pivot, false});
    SelectOut out = select(values, nullptr, true);
    Translation tr;
    tr.kind = Statement::Kind::Transform;
    tr.sql = out.sql;
    tr.columns = out.columns;
    tr.returnsRows = true;
    tr.statement = stp;
    return tr;
}

Translation Translator::transformRows(const StatementP& stp, const std::vector<PivotValue>& pivotValues) {
    const Statement& st = *stp;
    checkTransform(st);
    inlineQueries_ = readsEveryRow(*st.select);
    Select rows = *st.select;
    for (const PivotValue& pv : pivotValues) {
        auto raw = std::make_shared<Expr>();
        raw->kind = Expr::Kind::Raw;
        raw->text = pv.literal;
        raw->rawKind = static_cast<int>(pv.literal == u"NULL"          ? ValueKind::Null
                                        : pv.literal.startsWith(u'\'') ? ValueKind::Text
                                                                       : ValueKind::Number);
        auto test = std::make_shared<Expr>();
        if (pv.literal == u"NULL") {
            test->kind = Expr::Kind::IsNull;
            test->args = {st.pivot};
        } else {
            test->kind = Expr::Kind::Binary;
            test->text = QStringLiteral("=");
            test->args = {st.pivot, raw};
        }
        rows.items.push_back(SelectItem{restrictAggregates(st.transformValue, test), pv.name});
    }
    SelectOut out = select(rows, nullptr, true);
    Translation tr;
    tr.kind = Statement::Kind::Select;
    tr.sql = out.sql;
    tr.columns = out.columns;
    tr.returnsRows = true;
    return tr;
}

}  // namespace vinorium::data::jetsql::detail
