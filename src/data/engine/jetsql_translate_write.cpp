// Writes: INSERT (VALUES or SELECT), UPDATE and DELETE, over one table or
// through a join. A value written into a column is converted as Jet converts
// it (stored()): a yes/no column stores -1 or 0, a date column a stored date
// text, a text column the Format text of a number.

#include "data/engine/jetsql_translator.h"

namespace vinorium::data::jetsql::detail {

// A value written into a column, converted as Jet converts it.
QString Translator::stored(const Tx& t, const CatalogColumn& c) {
    const ValueKind k = kindOf(t);
    const QString v = value(t);
    if (k == ValueKind::Null) {
        return v;
    }
    switch (c.kind) {
        case ValueKind::Boolean:
            if (t.literal && (k == ValueKind::Number || k == ValueKind::Boolean)) {
                bool ok = false;
                double d = t.sql.toDouble(&ok);
                if (ok) {
                    return d != 0 ? QStringLiteral("-1") : QStringLiteral("0");
                }
            }
            return QStringLiteral("jet_bool(%1)").arg(v);
        case ValueKind::Date:
            return asDate(t);
        case ValueKind::Number:
            return asNumber(t);
        case ValueKind::Text:
            if (k == ValueKind::Number || k == ValueKind::Boolean || k == ValueKind::Date) {
                return QStringLiteral("jet_format(%1)").arg(v);
            }
            return v;
        default:
            return v;
    }
}

// INSERT INTO t [(columns)] VALUES (...) or SELECT ... Without a column
// list, every column in order. The rows of a SELECT are converted through a
// derived table when a column needs it:
//   INSERT INTO Vins (Nom, Vrac) SELECT Nom, Prix FROM Vins
//   ->  INSERT INTO "Vins" ("Nom", "Vrac") SELECT "_src"."Nom", jet_bool("_src"."Prix")
//       FROM (SELECT "Vins"."Nom" AS "Nom", "Vins"."Prix" AS "Prix" FROM "Vins") AS "_src"
Translation Translator::insert(const Statement& st) {
    const CatalogSource* t = table(st.table);
    std::vector<const CatalogColumn*> cols;
    if (st.columns.isEmpty()) {
        for (const CatalogColumn& c : t->columns) {
            cols.push_back(&c);
        }
    } else {
        for (const QString& name : st.columns) {
            cols.push_back(column(*t, name));
        }
    }
    QStringList names;
    for (const CatalogColumn* c : cols) {
        names << quoteIdentifier(c->sqlName);
    }
    Translation tr;
    tr.kind = Statement::Kind::Insert;
    QString head = QStringLiteral("INSERT INTO %1 (%2) ")
                       .arg(quoteIdentifier(t->name), names.join(QStringLiteral(", ")));
    if (!st.values.empty()) {
        QStringList rows;
        for (const auto& row : st.values) {
            if (row.size() != cols.size()) {
                fail(QStringLiteral("Le nombre de valeurs (%1) ne correspond pas au nombre de colonnes (%2)")
                         .arg(row.size())
                         .arg(cols.size()));
            }
            QStringList vals;
            Scope empty;
            for (size_t i = 0; i < row.size(); ++i) {
                Tx v = expr(row[i], empty);
                if (v.aggregate) {
                    fail(QStringLiteral("Fonction d'agrégat non permise dans VALUES"));
                }
                vals << stored(v, *cols[i]);
            }
            rows << QStringLiteral("(%1)").arg(vals.join(QStringLiteral(", ")));
        }
        tr.sql = head + QStringLiteral("VALUES ") + rows.join(QStringLiteral(", "));
    } else {
        SelectOut sub = select(*st.select, nullptr, true);
        if (sub.columns.size() != cols.size()) {
            fail(QStringLiteral("Le nombre de valeurs (%1) ne correspond pas au nombre de colonnes (%2)")
                     .arg(sub.columns.size())
                     .arg(cols.size()));
        }
        QStringList vals;
        bool converted = false;
        for (size_t i = 0; i < cols.size(); ++i) {
            Tx v;
            v.sql = QStringLiteral("\"_src\".") + quoteIdentifier(sub.columns[i].sqlName);
            v.kind = sub.columns[i].kind;
            QString s = stored(v, *cols[i]);
            converted = converted || s != v.sql;
            vals << s;
        }
        tr.sql = converted ? head + QStringLiteral("SELECT %1 FROM (%2) AS \"_src\"")
                                        .arg(vals.join(QStringLiteral(", ")), sub.sql)
                           : head + sub.sql;
    }
    return tr;
}

// Flattens the sources of a multi-table UPDATE or DELETE into tables and join conditions.
void Translator::flatten(const TableRefP& ref, std::vector<TableRefP>& tables,
                         std::vector<ExprP>& conditions) {
    if (ref->kind == TableRef::Kind::Table) {
        tables.push_back(ref);
    } else if (ref->kind == TableRef::Kind::Join) {
        if (ref->joinType != TableRef::JoinType::Inner) {
            fail(QStringLiteral("Jointure externe non prise en charge dans une mise à jour"));
        }
        flatten(ref->left, tables, conditions);
        flatten(ref->right, tables, conditions);
        conditions.push_back(ref->on);
    } else {
        fail(QStringLiteral("Sous-requête non prise en charge comme table à modifier"));
    }
}

// UPDATE over several tables (a comma list or inner joins, as Jet allows)
// changes the table of the columns set; the others go to SQLite's
// UPDATE ... FROM, the join conditions to its WHERE:
//   UPDATE Vins INNER JOIN Appellations ON Vins.Appellation = Appellations.Appellation
//   SET Vins.ChampPerso1 = Appellations.Region
//   ->  UPDATE "Vins" SET "ChampPerso1" = "Appellations"."Region" FROM "Appellations"
//       WHERE ("Vins"."Appellation" = ("Appellations"."Appellation") COLLATE JET)
Translation Translator::update(const Statement& st) {
    std::vector<TableRefP> tables;
    std::vector<ExprP> conditions;
    for (const TableRefP& ref : st.sources) {
        flatten(ref, tables, conditions);
    }
    Scope scope;
    std::vector<QString> tableSql;
    for (const TableRefP& ref : tables) {
        const CatalogSource* s = table(ref->name);
        Binding b;
        b.name = ref->alias.isEmpty() ? s->name : ref->alias;
        b.tableName = s->name;
        b.sqlAlias = quoteIdentifier(b.name);
        b.columns = s->columns;
        b.source = s;
        addBinding(scope, b);
        tableSql.push_back(ref->alias.isEmpty()
                               ? quoteIdentifier(s->name)
                               : QStringLiteral("%1 AS %2").arg(quoteIdentifier(s->name), b.sqlAlias));
    }
    // The target: the table of the columns set.
    int target = -1;
    std::vector<std::pair<const CatalogColumn*, ExprP>> sets;
    for (const auto& [col, val] : st.sets) {
        std::optional<Resolved> r = resolve(col->qualifier, col->name, scope);
        if (!r || r->scope != &scope) {
            fail(QStringLiteral("Colonne inconnue : %1").arg(col->name));
        }
        if (target >= 0 && target != r->bindingIndex) {
            fail(QStringLiteral("Une mise à jour ne peut modifier qu'une table à la fois"));
        }
        target = r->bindingIndex;
        sets.emplace_back(r->column, val);
    }
    QStringList assignments;
    for (const auto& [col, val] : sets) {
        Tx v = expr(val, scope);
        if (v.aggregate) {
            fail(QStringLiteral("Fonction d'agrégat non permise dans SET"));
        }
        assignments << QStringLiteral("%1 = %2").arg(quoteIdentifier(col->sqlName), stored(v, *col));
    }
    QStringList where;
    for (const ExprP& c : conditions) {
        where << condition(expr(c, scope));
    }
    if (st.where) {
        where << condition(expr(st.where, scope));
    }
    Translation tr;
    tr.kind = Statement::Kind::Update;
    tr.sql = QStringLiteral("UPDATE %1 SET %2")
                 .arg(tableSql[static_cast<size_t>(target)], assignments.join(QStringLiteral(", ")));
    QStringList others;
    for (size_t i = 0; i < tableSql.size(); ++i) {
        if (static_cast<int>(i) != target) {
            others << tableSql[i];
        }
    }
    if (!others.isEmpty()) {
        tr.sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
    }
    if (!where.isEmpty()) {
        tr.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    return tr;
}

// DELETE [*] FROM t [WHERE ...]; through a join, the rows of the table named
// before FROM (the first table otherwise) chosen by rowid:
//   DELETE Vins.* FROM Vins INNER JOIN Appellations ON ... WHERE Region = 'x'
//   ->  DELETE FROM "Vins" WHERE rowid IN (SELECT "Vins".rowid FROM "Vins" INNER JOIN
//       "Appellations" ON ... WHERE ("Appellations"."Region" = 'x' COLLATE JET))
Translation Translator::deleteStatement(const Statement& st) {
    Translation tr;
    tr.kind = Statement::Kind::Delete;
    if (st.sources.size() == 1 && st.sources[0]->kind == TableRef::Kind::Table) {
        const TableRefP& ref = st.sources[0];
        const CatalogSource* s = table(ref->name);
        Scope scope;
        Binding b;
        b.name = ref->alias.isEmpty() ? s->name : ref->alias;
        b.tableName = s->name;
        b.sqlAlias = quoteIdentifier(b.name);
        b.columns = s->columns;
        b.source = s;
        addBinding(scope, b);
        tr.sql = QStringLiteral("DELETE FROM %1")
                     .arg(ref->alias.isEmpty()
                              ? quoteIdentifier(s->name)
                              : QStringLiteral("%1 AS %2").arg(quoteIdentifier(s->name), b.sqlAlias));
        if (st.where) {
            tr.sql += QStringLiteral(" WHERE ") + condition(expr(st.where, scope));
        }
        return tr;
    }
    // Rows of one table chosen through a join: deleted by rowid.
    std::vector<TableRefP> tables;
    std::vector<ExprP> conditions;
    for (const TableRefP& ref : st.sources) {
        flatten(ref, tables, conditions);
    }
    Scope scope;
    QStringList fromSql;
    for (const TableRefP& ref : st.sources) {
        fromSql << from(ref, scope);
    }
    int target = 0;
    if (!st.columns.isEmpty()) {
        target = -1;
        for (size_t i = 0; i < scope.bindings.size(); ++i) {
            if (same(scope.bindings[i].name, st.columns[0]) ||
                same(scope.bindings[i].tableName, st.columns[0])) {
                target = static_cast<int>(i);
            }
        }
        if (target < 0) {
            fail(QStringLiteral("Table inconnue : %1").arg(st.columns[0]));
        }
    }
    const Binding& b = scope.bindings[static_cast<size_t>(target)];
    if (!b.source || b.source->isQuery) {
        fail(QStringLiteral("%1 n'est pas une table").arg(b.name));
    }
    QString sub =
        QStringLiteral("SELECT %1.rowid FROM %2").arg(b.sqlAlias, fromSql.join(QStringLiteral(", ")));
    if (st.where) {
        sub += QStringLiteral(" WHERE ") + condition(expr(st.where, scope));
    }
    tr.sql = QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)").arg(quoteIdentifier(b.source->name), sub);
    return tr;
}

}  // namespace vinorium::data::jetsql::detail
