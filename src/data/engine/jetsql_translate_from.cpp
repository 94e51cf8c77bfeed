// FROM clauses: tables, stored queries, subqueries and joins, each one a
// binding of the SELECT's scope.
//
// A stored query is read as the SQLite view of its translation, except in a
// statement that reads every row of it (Translator::readsEveryRow): there
// the query's own Jet text is translated in place, so that the grouped-join
// plan of jetsql_translate_select.cpp aggregates the movements once for all
// wines rather than once per wine through the view:
//   SELECT * FROM RequeteListe AS TableSource WHERE (QuantiteRestante > 0)
//   ->  SELECT ... FROM (SELECT ... FROM (SELECT ... FROM "Vins" INNER JOIN
//       "Appellations" ... LEFT JOIN (SELECT ... GROUP BY ...) AS "_agg" ...)
//       AS "RequeteInitiale") AS "TableSource" WHERE ...

#include "data/engine/jetsql_translator.h"

namespace vinorium::data::jetsql::detail {

QString Translator::from(const TableRefP& ref, Scope& scope) {
    switch (ref->kind) {
        case TableRef::Kind::Table: {
            const CatalogSource* s = source(ref->name);
            if (s->isQuery && inlineQueries_ && !s->jetText.isEmpty() && inlineDepth_ < 8) {
                // A statement that reads every row: the stored query's own
                // plan, inlined, so that its aggregates are computed once.
                StatementP inner;
                try {
                    inner = parse(s->jetText);
                } catch (const SyntaxError& e) {
                    fail(e.message);
                }
                ++inlineDepth_;
                SelectOut sub = select(*inner->select, nullptr, true);
                --inlineDepth_;
                Binding b;
                b.name = ref->alias.isEmpty() ? s->name : ref->alias;
                b.tableName = s->name;
                b.sqlAlias = quoteIdentifier(b.name);
                b.columns = s->columns;
                b.source = s;
                for (size_t i = 0; i < b.columns.size() && i < sub.columns.size(); ++i) {
                    b.columns[i].sqlName = sub.columns[i].sqlName;
                }
                addBinding(scope, b);
                return QStringLiteral("(%1) AS %2").arg(sub.sql, b.sqlAlias);
            }
            Binding b;
            b.name = ref->alias.isEmpty() ? s->name : ref->alias;
            b.tableName = s->name;
            b.sqlAlias = quoteIdentifier(b.name);
            b.columns = s->columns;
            b.source = s;
            addBinding(scope, b);
            if (ref->alias.isEmpty()) {
                return quoteIdentifier(s->name);
            }
            return QStringLiteral("%1 AS %2").arg(quoteIdentifier(s->name), b.sqlAlias);
        }
        case TableRef::Kind::Subquery: {
            SelectOut sub = select(*ref->select, nullptr, true);
            Binding b;
            b.name = ref->alias.isEmpty() ? QStringLiteral("_sq%1").arg(++subqueries_) : ref->alias;
            b.sqlAlias = quoteIdentifier(b.name);
            for (const OutputColumn& c : sub.columns) {
                CatalogColumn col;
                col.name = c.name;
                col.sqlName = c.sqlName;
                col.kind = c.kind;
                b.columns.push_back(col);
            }
            addBinding(scope, b);
            return QStringLiteral("(%1) AS %2").arg(sub.sql, b.sqlAlias);
        }
        case TableRef::Kind::Join: {
            QString left = from(ref->left, scope);
            QString right = from(ref->right, scope);
            if (ref->right->kind == TableRef::Kind::Join) {
                right = QStringLiteral("(%1)").arg(right);
            }
            Tx on = expr(ref->on, scope);
            const char* type = ref->joinType == TableRef::JoinType::Inner  ? "INNER JOIN"
                               : ref->joinType == TableRef::JoinType::Left ? "LEFT JOIN"
                                                                           : "RIGHT JOIN";
            return QStringLiteral("%1 %2 %3 ON %4").arg(left, QLatin1String(type), right, condition(on));
        }
    }
    return QString();
}

void Translator::addBinding(Scope& scope, const Binding& b) {
    for (const Binding& other : scope.bindings) {
        if (same(other.name, b.name)) {
            fail(QStringLiteral("La table %1 est lue deux fois sans alias distinct").arg(b.name));
        }
    }
    scope.bindings.push_back(b);
}

}  // namespace vinorium::data::jetsql::detail
