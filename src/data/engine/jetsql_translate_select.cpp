// SELECT: the select list (with * expanded and clashing names qualified),
// WHERE, GROUP BY, HAVING, ORDER BY, TOP, unions, and the plans of grouped
// stock statements (the rewrite of a grouped LEFT JOIN described in
// docs/PERFORMANCE.md).

#include "data/engine/jetsql_translator.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vinorium::data::jetsql::detail {

// Checks whether the grouped LEFT JOIN of s can be computed without grouping
// the joined rows (see selectCore): no HAVING, the right side a table, the
// group keys plain columns, every left table determined by those of the left
// side (a unique key of its own among the keys, or equated in an inner join
// to a determined table: the appellation of a wine is the row of
// Appellations whose key equals Vins.Appellation), and an ON condition made
// of equalities. Group keys read from the right table are handed back in
// rightKeys (the stock of each wine per position groups by the movement's
// position): only the derived plan computes those. The aggregates' own checks
// (they read only the right table) are made while translating them
// (pushdownViolated_).
bool Translator::pushdownPossible(const Select& s, Scope& scope, size_t rightIndex,
                                  std::vector<ExprP>& rightKeys, size_t& orderKeys) {
    const Binding& right = scope.bindings[rightIndex];
    if (!right.source || right.source->isQuery || s.having) {
        return false;
    }
    for (size_t i = 0; i < rightIndex; ++i) {
        if (!scope.bindings[i].source || scope.bindings[i].source->isQuery) {
            return false;
        }
    }
    // Equalities of the inner joins of the left side.
    std::vector<std::tuple<int, QString, int, QString>> equalities;
    std::function<bool(const TableRefP&)> collect = [&](const TableRefP& ref) -> bool {
        if (ref->kind == TableRef::Kind::Table) {
            return true;
        }
        if (ref->kind != TableRef::Kind::Join || ref->joinType != TableRef::JoinType::Inner) {
            return false;
        }
        if (!collect(ref->left) || !collect(ref->right)) {
            return false;
        }
        std::vector<ExprP> conj;
        conjuncts(ref->on, conj);
        for (const ExprP& c : conj) {
            if (c->kind == Expr::Kind::Binary && c->text == u"=" && c->args[0]->kind == Expr::Kind::Column &&
                c->args[1]->kind == Expr::Kind::Column) {
                auto a = tryResolve(*c->args[0], scope);
                auto b = tryResolve(*c->args[1], scope);
                if (a && b) {
                    equalities.emplace_back(a->bindingIndex, a->column->name.toLower(), b->bindingIndex,
                                            b->column->name.toLower());
                }
            }
        }
        return true;
    };
    if (!collect(s.from[0]->left)) {
        return false;
    }
    // Whether some group keys determine every left table: a unique key of its
    // own among them, or equated in an inner join to a determined table.
    const auto determines = [&](const QHash<int, QSet<QString>>& keys) {
        const auto coveredBy = [&](const Binding& b, const QSet<QString>& columns) {
            for (const auto& key : b.source->uniqueKeys) {
                bool covered = !key.empty();
                for (int c : key) {
                    covered =
                        covered && columns.contains(b.source->columns[static_cast<size_t>(c)].name.toLower());
                }
                if (covered) {
                    return true;
                }
            }
            return false;
        };
        std::vector<bool> determined(rightIndex, false);
        for (size_t i = 0; i < rightIndex; ++i) {
            determined[i] = coveredBy(scope.bindings[i], keys.value(static_cast<int>(i)));
        }
        bool progress = true;
        while (progress) {
            progress = false;
            for (size_t i = 0; i < rightIndex; ++i) {
                if (determined[i]) {
                    continue;
                }
                QSet<QString> bound;
                for (const auto& [ia, ca, ib, cb] : equalities) {
                    if (ia == static_cast<int>(i) && ib != ia && ib < static_cast<int>(rightIndex) &&
                        determined[static_cast<size_t>(ib)]) {
                        bound.insert(ca);
                    }
                    if (ib == static_cast<int>(i) && ia != ib && ia < static_cast<int>(rightIndex) &&
                        determined[static_cast<size_t>(ia)]) {
                        bound.insert(cb);
                    }
                }
                if (coveredBy(scope.bindings[i], bound)) {
                    determined[i] = true;
                    progress = true;
                }
            }
        }
        return std::find(determined.begin(), determined.end(), false) == determined.end();
    };
    // Group keys: plain columns. The shortest list of leading keys that holds
    // every right key and determines the left side orders the rows as the
    // literal grouping does (orderKeys).
    QHash<int, QSet<QString>> keys;  // binding index -> key column names (lower case)
    orderKeys = 0;
    for (size_t k = 0; k < s.groupBy.size(); ++k) {
        const ExprP& g = s.groupBy[k];
        if (g->kind != Expr::Kind::Column) {
            return false;
        }
        std::optional<Resolved> r;
        try {
            r = resolve(g->qualifier, g->name, scope);
        } catch (const TranslateError&) {
            return false;
        }
        if (!r || r->scope != &scope) {
            return false;
        }
        if (r->bindingIndex == static_cast<int>(rightIndex)) {
            rightKeys.push_back(g);
        } else {
            keys[r->bindingIndex].insert(r->column->name.toLower());
        }
        if (orderKeys == 0 &&
            std::all_of(s.groupBy.begin() + static_cast<long>(k) + 1, s.groupBy.end(),
                        [&](const ExprP& later) {
                            auto lr = tryResolve(*later, scope);
                            return lr && lr->bindingIndex != static_cast<int>(rightIndex);
                        }) &&
            determines(keys)) {
            orderKeys = k + 1;
        }
    }
    if (!determines(keys)) {
        return false;
    }
    // The ON condition of the outer join: equalities between the right table and the left side.
    std::vector<ExprP> conj;
    conjuncts(s.from[0]->on, conj);
    for (const ExprP& c : conj) {
        if (c->kind != Expr::Kind::Binary || c->text != u"=") {
            return false;
        }
    }
    return true;
}

void Translator::conjuncts(const ExprP& e, std::vector<ExprP>& out) {
    if (e->kind == Expr::Kind::Binary && e->text == u"AND") {
        conjuncts(e->args[0], out);
        conjuncts(e->args[1], out);
    } else {
        out.push_back(e);
    }
}

SelectOut Translator::select(const Select& s, const Scope* parent, bool /*uniqueNames*/) {
    if (++depth_ > 100) {
        fail(QStringLiteral("Instruction trop complexe"));
    }
    SelectOut out = selectCore(s, parent);
    if (!s.unions.empty()) {
        QStringList parts{out.sql};
        for (const Select::Union& u : s.unions) {
            SelectOut part = selectCore(*u.select, parent);
            if (part.columns.size() != out.columns.size()) {
                fail(QStringLiteral("Les requêtes d'une union doivent avoir le même nombre de colonnes"));
            }
            for (size_t i = 0; i < part.columns.size(); ++i) {
                out.columns[i].kind = merge(out.columns[i].kind, part.columns[i].kind);
            }
            parts << (u.all ? QStringLiteral("UNION ALL") : QStringLiteral("UNION")) << part.sql;
        }
        out.sql = parts.join(QLatin1Char(' '));
        if (!s.orderBy.empty()) {
            QStringList terms;
            for (const OrderItem& o : s.orderBy) {
                int index = -1;
                if (o.expr->kind == Expr::Kind::Column) {
                    for (size_t i = 0; i < out.columns.size(); ++i) {
                        if (same(out.columns[i].name, o.expr->name)) {
                            index = static_cast<int>(i);
                            break;
                        }
                    }
                } else if (o.expr->kind == Expr::Kind::Number) {
                    index = o.expr->text.toInt() - 1;
                }
                if (index < 0 || index >= static_cast<int>(out.columns.size())) {
                    fail(QStringLiteral("Le tri d'une union doit porter sur ses colonnes"));
                }
                terms << QStringLiteral("%1%2%3").arg(
                    quoteIdentifier(out.columns[static_cast<size_t>(index)].sqlName),
                    isTextual(out.columns[static_cast<size_t>(index)].kind) ? QStringLiteral(" COLLATE JET")
                                                                            : QString(),
                    o.descending ? QStringLiteral(" DESC") : QString());
            }
            out.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        }
    }
    --depth_;
    return out;
}

SelectOut Translator::selectCore(const Select& s, const Scope* parent) {
    Scope scope;
    scope.parent = parent;
    QStringList fromParts;
    QString pushdownLeft;
    // Whether the order of this SELECT's rows is seen, and whether that of the
    // source it reads is (a plain SELECT of one source keeps its order).
    const OrderUse use = orderUse_;
    orderUse_ = OrderUse::Unknown;
    const bool visible = use == OrderUse::Seen;
    const bool sourceVisible = visible && s.orderBy.empty() && s.groupBy.empty() && !s.distinct &&
                               s.from.size() == 1 && s.from[0]->kind != TableRef::Kind::Join &&
                               std::none_of(s.items.begin(), s.items.end(),
                                            [](const SelectItem& i) { return hasAggregate(*i.expr); });
    // The ORDER BY of a source whose order nobody sees (a stored query read by
    // a grouping: the statistics' months over the consumption query) would
    // only sort its rows, every column computed, before they are grouped.
    const bool keepOrder = use != OrderUse::Unseen || s.top >= 0;
    if (s.from.size() == 1 && s.from[0]->kind == TableRef::Kind::Join &&
        s.from[0]->joinType == TableRef::JoinType::Left && s.from[0]->right->kind == TableRef::Kind::Table &&
        !s.groupBy.empty() && s.unions.empty()) {
        // A grouped LEFT JOIN whose aggregates read only its right table and
        // whose groups are single rows of its left side: the GROUP BY is
        // dropped and the aggregates are computed per left row, one of two
        // ways (both give the rows of the literal grouping).
        //
        //   SELECT V.Cptr, Nom, IIf(IsNull(Sum(Q)), 0, Sum(Q)) AS Stock
        //   FROM V LEFT JOIN M ON V.Cptr = M.Cptr GROUP BY V.Cptr, Nom
        //
        // Correlated (mode 1): a statement that selects by value reads few
        // wines; each one's sum goes through the index on M.Cptr:
        //   SELECT "V"."Cptr" AS "Cptr", "V"."Nom" AS "Nom",
        //          coalesce((SELECT sum("M"."Q") FROM "M" WHERE ("V"."Cptr" = "M"."Cptr")), 0) AS "Stock"
        //   FROM "V"
        //
        // Derived (mode 0, when the statement reads every row, inlineQueries_,
        // and the ON condition equates numeric columns): every movement is
        // summed once, per key, in a derived table joined to the left side;
        // the correlated form would sum a wine's movements once per use of
        // the stock (four times in the wine list):
        //   SELECT "V"."Cptr" AS "Cptr", "V"."Nom" AS "Nom", coalesce("_agg"."a1", 0) AS "Stock"
        //   FROM "V" LEFT JOIN (SELECT "M"."Cptr" AS "k1", sum("M"."Q") AS "a1"
        //                       FROM "M" GROUP BY "M"."Cptr") AS "_agg" ON "_agg"."k1" = "V"."Cptr"
        //
        // Group keys of the right table (the stock per wine and position:
        // GROUP BY M.Pos, V.Cptr, Nom) are grouped in the derived table too,
        // and read from it: a wine without movements still gives one row, of
        // no position and no stock, as in the literal grouping:
        //   SELECT "_agg"."g1" AS "Pos", ... FROM "V" LEFT JOIN (SELECT "M"."Cptr" AS "k1",
        //       "M"."Pos" AS "g1", sum("M"."Q") AS "a1" FROM "M" GROUP BY "M"."Cptr", "M"."Pos")
        //       AS "_agg" ON "_agg"."k1" = "V"."Cptr" ORDER BY "_agg"."g1", "V"."Cptr"
        // The literal grouping returns its rows in the order of its keys;
        // where that order is seen (a statement or view with no order, no
        // grouping of its own over it, or a TOP), the derived plan sorts on the
        // leading keys that identify a row.
        //
        // An attempt that meets an aggregate reading the left side, a column
        // of the right table outside an aggregate (other than a group key), a
        // * over the right table or a Count(*) is dropped for the next mode,
        // and finally for the literal translation.
        const TableRefP& join = s.from[0];
        pushdownLeft = from(join->left, scope);
        const size_t rightIndex = scope.bindings.size();
        QString right = from(join->right, scope);
        std::vector<ExprP> rightKeys;
        size_t orderKeys = 0;
        if (pushdownPossible(s, scope, rightIndex, rightKeys, orderKeys)) {
            std::vector<ExprP> impliedOrder;
            if (!rightKeys.empty() && s.orderBy.empty() && (visible || s.top >= 0)) {
                impliedOrder.assign(s.groupBy.begin(), s.groupBy.begin() + static_cast<long>(orderKeys));
            }
            Tx on = expr(join->on, scope);
            // Keys of the derived table: the right table's columns equated to
            // the left side. Group keys of the right table can only be derived,
            // even in a stored query's view.
            QStringList keys, keyed;
            bool joinable = inlineQueries_ || !rightKeys.empty();
            std::vector<ExprP> conj;
            conjuncts(join->on, conj);
            for (const ExprP& c : conj) {
                const Expr* r = nullptr;
                const Expr* l = nullptr;
                for (int side = 0; side < 2 && c->args.size() == 2; ++side) {
                    auto a = c->args[side]->kind == Expr::Kind::Column ? tryResolve(*c->args[side], scope)
                                                                       : std::nullopt;
                    if (a && a->scope == &scope && a->bindingIndex == static_cast<int>(rightIndex) &&
                        isNumeric(a->column->kind)) {
                        r = c->args[side].get();
                        l = c->args[1 - side].get();
                    }
                }
                if (!r || !l) {
                    joinable = false;
                    break;
                }
                auto lr = l->kind == Expr::Kind::Column ? tryResolve(*l, scope) : std::nullopt;
                if (!lr || lr->bindingIndex == static_cast<int>(rightIndex) || !isNumeric(lr->column->kind)) {
                    joinable = false;
                    break;
                }
                keys << value(expr(c->args[r == c->args[0].get() ? 0 : 1], scope));
                keyed << value(expr(c->args[l == c->args[0].get() ? 0 : 1], scope));
            }
            // The right table's group keys, grouped in the derived table too.
            QStringList groupKeys, groupTerms;
            QHash<QString, QString> groups;
            for (size_t k = 0; k < rightKeys.size(); ++k) {
                const Tx t = expr(rightKeys[k], scope);
                const QString name = QStringLiteral("g%1").arg(k + 1);
                groupKeys << QStringLiteral("%1 AS %2").arg(value(t), quoteIdentifier(name));
                groupTerms << sortTerm(t);
                groups.insert(tryResolve(*rightKeys[k], scope)->column->name.toLower(), name);
            }
            const int lastMode = rightKeys.empty() ? 1 : 0;
            for (int mode = joinable ? 0 : 1; mode <= lastMode; ++mode) {
                scope.pushdownBinding = static_cast<int>(rightIndex);
                scope.pushdownGroups = mode == 0 ? groups : QHash<QString, QString>();
                scope.pushdownFrom = right;
                scope.pushdownWhere = condition(on);
                scope.pushdownJoin = mode == 0;
                scope.pushdownAggs.clear();
                pushdownViolated_ = false;
                SelectOut attempt;
                bool ok = true;
                try {
                    attempt = selectBody(
                        s, scope,
                        [&] {
                            if (!scope.pushdownJoin) {
                                return QStringList{pushdownLeft};
                            }
                            QStringList cols, group, on2;
                            for (int k = 0; k < keys.size(); ++k) {
                                cols << QStringLiteral("%1 AS \"k%2\"").arg(keys[k]).arg(k + 1);
                                group << keys[k];
                                on2 << QStringLiteral("\"_agg\".\"k%1\" = %2").arg(k + 1).arg(keyed[k]);
                            }
                            cols << groupKeys;
                            group << groupTerms;
                            for (const auto& [sql, name] : scope.pushdownAggs) {
                                cols << QStringLiteral("%1 AS %2").arg(sql, quoteIdentifier(name));
                            }
                            return QStringList{
                                QStringLiteral(
                                    "%1 LEFT JOIN (SELECT %2 FROM %3 GROUP BY %4) AS \"_agg\" ON %5")
                                    .arg(pushdownLeft, cols.join(QStringLiteral(", ")), right,
                                         group.join(QStringLiteral(", ")),
                                         on2.join(QStringLiteral(" AND ")))};
                        },
                        true, scope.pushdownJoin ? impliedOrder : std::vector<ExprP>(), keepOrder);
                } catch (const TranslateError&) {
                    ok = false;
                }
                if (ok && !pushdownViolated_) {
                    return attempt;
                }
            }
            scope.pushdownBinding = -1;
            scope.pushdownJoin = false;
            scope.pushdownGroups.clear();
            pushdownViolated_ = false;
        }
        Tx on = expr(join->on, scope);
        fromParts << QStringLiteral("%1 LEFT JOIN %2 ON %3").arg(pushdownLeft, right, condition(on));
    } else {
        for (const TableRefP& ref : s.from) {
            orderUse_ = sourceVisible ? OrderUse::Seen : OrderUse::Unseen;
            fromParts << from(ref, scope);
        }
        orderUse_ = OrderUse::Unknown;
    }
    return selectBody(
        s, scope, [&] { return fromParts; }, false, {}, keepOrder);
}

// A GROUP BY or ORDER BY term: texts in the JET collation; a number
// literal is a constant for Jet, never a column position.
QString Translator::sortTerm(const Tx& t) {
    if (t.literal && t.kind == ValueKind::Number) {
        return QStringLiteral("(%1 + 0)").arg(t.sql);
    }
    return value(t) + (isTextual(kindOf(t)) ? QStringLiteral(" COLLATE JET") : QString());
}

SelectOut Translator::selectBody(const Select& s, Scope& scope, const std::function<QStringList()>& fromText,
                                 bool pushdown, const std::vector<ExprP>& impliedOrder, bool keepOrder) {
    // Select list, with * expanded.
    std::vector<Item> items;
    int exprCounter = 1000;
    for (const SelectItem& si : s.items) {
        if (si.expr->kind == Expr::Kind::Star) {
            const QString& q = si.expr->qualifier;
            bool found = q.isEmpty();
            for (size_t bi = 0; bi < scope.bindings.size(); ++bi) {
                const Binding& b = scope.bindings[bi];
                if (pushdown && static_cast<int>(bi) == scope.pushdownBinding) {
                    pushdownViolated_ = true;
                    continue;
                }
                if (!q.isEmpty() && !same(b.name, q) && !same(b.tableName, q)) {
                    continue;
                }
                found = true;
                for (const CatalogColumn& c : b.columns) {
                    Item it;
                    it.sql = b.sqlAlias + QLatin1Char('.') + quoteIdentifier(c.sqlName);
                    it.name = c.name;
                    it.kind = c.kind;
                    it.columnRef = true;
                    it.bindingName = b.name;
                    if (q.isEmpty() && scope.bindings.size() > 1) {
                        // A name present in several tables is qualified, as Jet does.
                        for (const Binding& other : scope.bindings) {
                            if (&other != &b && other.source != nullptr && other.columns.size() > 0 &&
                                std::any_of(other.columns.begin(), other.columns.end(),
                                            [&](const CatalogColumn& oc) { return same(oc.name, c.name); })) {
                                it.name = b.name + QLatin1Char('.') + c.name;
                                break;
                            }
                        }
                    }
                    items.push_back(it);
                }
            }
            if (!found) {
                fail(QStringLiteral("Table ou requête inconnue : %1").arg(q));
            }
            if (scope.bindings.empty()) {
                fail(QStringLiteral("SELECT * sans clause FROM"));
            }
            continue;
        }
        Tx t = expr(si.expr, scope);
        Item it;
        it.sql = value(t);
        it.kind = kindOf(t);
        if (!si.alias.isEmpty()) {
            it.name = si.alias;
        } else if (si.expr->kind == Expr::Kind::Column) {
            auto r = tryResolve(*si.expr, scope);
            it.name = r ? r->column->name : si.expr->name;
            it.columnRef = true;
            it.bindingName = r ? r->binding->name : QString();
        } else {
            it.name = QStringLiteral("Expr%1").arg(exprCounter++);
        }
        items.push_back(it);
    }
    // Two columns of different tables with the same name are qualified.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].columnRef || items[i].name.contains(u'.')) {
            continue;
        }
        for (size_t j = 0; j < items.size(); ++j) {
            if (i != j && items[j].columnRef && same(items[i].name, items[j].name) &&
                !same(items[i].bindingName, items[j].bindingName) && !items[i].bindingName.isEmpty() &&
                !items[j].bindingName.isEmpty()) {
                items[i].name = items[i].bindingName + QLatin1Char('.') + items[i].name;
                break;
            }
        }
    }

    scope.items = &s.items;
    QString where;
    if (s.where) {
        Tx w = expr(s.where, scope);
        if (w.aggregate) {
            fail(QStringLiteral("Une fonction d'agrégat ne peut pas figurer dans la clause WHERE"));
        }
        where = condition(w);
    }
    QStringList group;
    if (!pushdown) {
        for (const ExprP& g : s.groupBy) {
            Tx t = expr(g, scope);
            group << sortTerm(t);
        }
    }
    QString having;
    if (s.having) {
        having = condition(expr(s.having, scope));
    }
    QStringList order;
    for (const OrderItem& o : s.orderBy) {
        Tx t = expr(o.expr, scope);
        order << sortTerm(t) + (o.descending ? QStringLiteral(" DESC") : QString());
    }
    for (const ExprP& e : impliedOrder) {
        order << sortTerm(expr(e, scope));
    }

    // Output names: unique in the SQLite text.
    SelectOut out;
    QSet<QString> used;
    QStringList selectList;
    for (const Item& it : items) {
        OutputColumn c;
        c.name = it.name;
        c.kind = it.kind;
        QString sqlName = it.name;
        int n = 2;
        while (used.contains(sqlName.toLower())) {
            sqlName = QStringLiteral("%1#%2").arg(it.name).arg(n++);
        }
        used.insert(sqlName.toLower());
        c.sqlName = sqlName;
        QString itemSql = it.sql;
        if ((s.distinct || (!s.unions.empty())) && isTextual(it.kind)) {
            itemSql = QStringLiteral("%1 COLLATE JET").arg(itemSql);
        }
        selectList << QStringLiteral("%1 AS %2").arg(itemSql, quoteIdentifier(sqlName));
        out.columns.push_back(c);
    }
    QString sql = QStringLiteral("SELECT ");
    if (s.distinct) {
        sql += QStringLiteral("DISTINCT ");
    }
    sql += selectList.join(QStringLiteral(", "));
    const QStringList fromParts = fromText();
    if (!fromParts.isEmpty()) {
        sql += QStringLiteral(" FROM ") + fromParts.join(QStringLiteral(", "));
    }
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    if (!group.isEmpty()) {
        sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    }
    if (!having.isEmpty()) {
        sql += QStringLiteral(" HAVING ") + having;
    }
    if (!order.isEmpty() && s.unions.empty() && keepOrder) {
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    if (s.top >= 0) {
        if (s.topPercent) {
            fail(QStringLiteral("TOP ... PERCENT n'est pas pris en charge"));
        }
        sql += QStringLiteral(" LIMIT %1").arg(s.top);
    }
    out.sql = sql;
    return out;
}

// A statement whose condition selects nothing by value (no =, IN, LIKE,
// BETWEEN or EXISTS): it reads every row of its sources, so aggregates of
// its stored queries are best computed once for all rows. The wine list
// "... FROM RequeteListe AS TableSource WHERE (QuantiteRestante > 0)" reads
// every wine and gets the stored queries inlined (the derived plan of
// selectCore); a wine card "... WHERE Cptr = 12" reads the view (the
// correlated plan).
bool Translator::selective(const Expr& e) {
    using K = Expr::Kind;
    if (e.kind == K::InList || e.kind == K::InSelect || e.kind == K::Like || e.kind == K::Exists ||
        e.kind == K::Between || (e.kind == K::Binary && e.text == u"=")) {
        return true;
    }
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprP& a) { return selective(*a); });
}

bool Translator::readsEveryRow(const Select& s) {
    return s.unions.empty() && s.top < 0 && (!s.where || !selective(*s.where));
}

}  // namespace vinorium::data::jetsql::detail
