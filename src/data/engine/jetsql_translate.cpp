// Translation of parsed Jet statements into SQLite SQL: the entry points, the
// resolution of names against the catalog and the dispatch of a statement by
// its kind. The translation of each kind lives in a file of its own (see
// jetsql_translator.h for the map).
//
// Every expression is translated together with what it is known to hold
// (number, text, yes/no, date, unknown). Plain numeric operations stay SQLite
// operators so that indexes and the planner keep working; wherever Jet's rules
// differ from SQLite's (text concatenation with +, numeric texts, Null in &,
// case-insensitive French text order) the translation calls the Jet run-time
// functions or adds the JET collation.

#include "data/engine/jetsql.h"
#include "data/engine/jetsql_translator.h"

namespace vinorium::data::jetsql {

QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteText(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

int CatalogSource::columnIndex(const QString& column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace detail {

ValueKind merge(ValueKind a, ValueKind b) {
    if (a == b) {
        return a;
    }
    if (a == ValueKind::Null) {
        return b;
    }
    if (b == ValueKind::Null) {
        return a;
    }
    if (isNumeric(a) && isNumeric(b)) {
        return ValueKind::Number;
    }
    return ValueKind::Unknown;
}

// ---------------------------------------------------------------- names

const CatalogSource* Translator::source(const QString& name) const {
    const CatalogSource* s = catalog_.find(name);
    if (!s) {
        fail(QStringLiteral("Table ou requête inconnue : %1").arg(name));
    }
    if (s->isQuery && !s->brokenMessage.isEmpty()) {
        fail(s->brokenMessage);
    }
    return s;
}

const CatalogSource* Translator::table(const QString& name) const {
    const CatalogSource* s = catalog_.find(name);
    if (!s) {
        fail(QStringLiteral("Table inconnue : %1").arg(name));
    }
    if (s->isQuery) {
        fail(QStringLiteral("%1 est une requête et non une table").arg(s->name));
    }
    return s;
}

const CatalogColumn* Translator::column(const CatalogSource& s, const QString& name) {
    int i = s.columnIndex(name);
    if (i < 0) {
        fail(QStringLiteral("Colonne inconnue : %1").arg(name));
    }
    return &s.columns[static_cast<size_t>(i)];
}

// A name is looked for in the innermost scope first, then outwards (a
// correlated subquery reads its statement's tables). Unqualified, it must be
// a column of exactly one table of its scope; failing that, a select-list
// alias of the same SELECT ("SELECT Prix * 2 AS p ... WHERE p > 10" reads p
// as Prix * 2, as Jet does).
std::optional<Resolved> Translator::resolve(const QString& qualifier, const QString& name,
                                            const Scope& scope) {
    for (const Scope* s = &scope; s; s = s->parent) {
        if (!qualifier.isEmpty()) {
            const Binding* found = nullptr;
            int foundIndex = -1;
            for (size_t i = 0; i < s->bindings.size(); ++i) {
                if (same(s->bindings[i].name, qualifier)) {
                    found = &s->bindings[i];
                    foundIndex = static_cast<int>(i);
                    break;
                }
            }
            if (!found) {
                // A table read under an alias may still be named by its own name.
                for (size_t i = 0; i < s->bindings.size(); ++i) {
                    if (same(s->bindings[i].tableName, qualifier)) {
                        found = &s->bindings[i];
                        foundIndex = static_cast<int>(i);
                        break;
                    }
                }
            }
            if (!found) {
                continue;
            }
            for (const CatalogColumn& c : found->columns) {
                if (same(c.name, name)) {
                    return Resolved{found, &c, foundIndex, s};
                }
            }
            fail(QStringLiteral("Colonne inconnue : %1.%2").arg(qualifier, name));
        }
        std::optional<Resolved> hit;
        for (size_t i = 0; i < s->bindings.size(); ++i) {
            for (const CatalogColumn& c : s->bindings[i].columns) {
                if (same(c.name, name)) {
                    if (hit && hit->binding != &s->bindings[i]) {
                        fail(QStringLiteral("Le nom de colonne %1 est ambigu : il existe dans %2 et dans %3")
                                 .arg(name, hit->binding->name, s->bindings[i].name));
                    }
                    if (!hit) {
                        hit = Resolved{&s->bindings[i], &c, static_cast<int>(i), s};
                    }
                    break;
                }
            }
        }
        if (hit) {
            return hit;
        }
        if (s->items && aliasDepth_ < 8) {
            for (const SelectItem& item : *s->items) {
                if (!item.alias.isEmpty() && same(item.alias, name)) {
                    return std::nullopt;  // the caller substitutes the aliased expression
                }
            }
        }
    }
    if (!qualifier.isEmpty()) {
        fail(QStringLiteral("Colonne inconnue : %1.%2").arg(qualifier, name));
    }
    fail(QStringLiteral("Colonne inconnue : %1").arg(name));
}

std::optional<Resolved> Translator::tryResolve(const Expr& e, Scope& scope) {
    try {
        return resolve(e.qualifier, e.name, scope);
    } catch (const TranslateError&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- statements

Translation Translator::statement(const StatementP& stp) {
    const Statement& st = *stp;
    using K = Statement::Kind;
    Translation tr;
    switch (st.kind) {
        case K::Select: {
            inlineQueries_ = !forView_ && readsEveryRow(*st.select);
            orderUse_ = OrderUse::Seen;
            SelectOut out = select(*st.select, nullptr, true);
            tr.kind = K::Select;
            tr.sql = out.sql;
            tr.columns = out.columns;
            tr.returnsRows = true;
            return tr;
        }
        case K::Insert:
            return insert(st);
        case K::Update:
            return update(st);
        case K::Delete:
            return deleteStatement(st);
        case K::CreateView: {
            tr.kind = K::CreateView;
            tr.objectName = st.name;
            tr.viewSelectJet = st.table;
            tr.changesSchema = true;
            return tr;
        }
        case K::DropView: {
            tr.kind = K::DropView;
            tr.objectName = st.name;
            tr.changesSchema = true;
            return tr;
        }
        case K::Begin:
        case K::Commit:
        case K::Rollback:
            tr.kind = st.kind;
            return tr;
        case K::Transform:
            return transformValues(stp);
        default:
            return ddl(st);
    }
}

}  // namespace detail

Translation translate(const StatementP& statement, const Catalog& catalog) {
    detail::Translator t(catalog);
    Translation tr = t.statement(statement);
    if (tr.kind == Statement::Kind::Transform) {
        tr.statement = statement;  // its second step is built from it
    }
    return tr;
}

Translation translate(const QString& sql, const Catalog& catalog) {
    return translate(parse(sql), catalog);
}

Translation translateView(const QString& selectSql, const Catalog& catalog) {
    StatementP st = parse(selectSql);
    if (st->kind != Statement::Kind::Select) {
        throw TranslateError{QStringLiteral("Une requête enregistrée doit être une instruction SELECT")};
    }
    detail::Translator t(catalog);
    t.forView();
    return t.statement(st);
}

Translation translateTransform(const StatementP& statement, const Catalog& catalog,
                               const std::vector<PivotValue>& values) {
    detail::Translator t(catalog);
    return t.transformRows(statement, values);
}

}  // namespace vinorium::data::jetsql
