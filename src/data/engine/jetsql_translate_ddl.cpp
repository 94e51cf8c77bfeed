// Structure changes: CREATE TABLE, ALTER TABLE (add or drop a column or a
// constraint), DROP TABLE, CREATE and DROP INDEX. Jet types become declared
// types that name them (so that the catalog reads them back, see
// readColumnType in database.cpp); text columns get the JET collation and a
// CHECK of their width:
//   CREATE TABLE T (Nom TEXT(50), Cptr COUNTER)
//   ->  CREATE TABLE "T" ("Nom" TEXT(50) COLLATE JET CHECK(length("Nom") <= 50),
//                        "Cptr" INTEGER PRIMARY KEY AUTOINCREMENT)
// Stored queries (CREATE VIEW, DROP VIEW) are the connection's business: the
// translator only names them.

#include "data/engine/jetsql_translator.h"

#include <QSet>

namespace vinorium::data::jetsql::detail {

// The Jet type names (and their synonyms) and what each one declares.
TypeInfo typeInfo(const ColumnType& t) {
    const QString& n = t.type;
    TypeInfo info;
    // The match is exact and case-sensitive, so a type name is recognised only in the upper-case
    // spelling listed here; the first group whose list holds it decides every field of info.
    auto in = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (n == QLatin1String(name)) {
                return true;
            }
        }
        return false;
    };
    if (in({"TEXT", "VARCHAR", "CHAR", "CHARACTER", "STRING", "NVARCHAR", "NCHAR", "ALPHANUMERIC",
            "CHARACTERVARYING"})) {
        info.jet = QStringLiteral("TEXT");
        // A width of -1 or less means none was written. TEXT(50) gives width 50 and decl
        // "TEXT(50)"; TEXT(0) and TEXT(300) fail; plain TEXT keeps width unset and adds no width
        // to its declaration.
        if (t.width >= 0) {
            if (t.width < 1 || t.width > 255) {
                fail(QStringLiteral("Taille de colonne texte non valide : %1 (de 1 à 255)").arg(t.width));
            }
            info.width = t.width;
            info.decl = QStringLiteral("TEXT(%1)").arg(t.width);
        } else {
            info.decl = QStringLiteral("TEXT");
        }
    } else if (in({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) {
        // Each declaration names the Jet type first and ends with a word that sets SQLite's column
        // affinity (MEMO TEXT gives text, LONG INTEGER gives integer, SINGLE REAL gives real,
        // LONGBINARY BLOB gives blob), so values keep their storage class while the catalog still
        // sees the Jet name.
        info.jet = QStringLiteral("MEMO");
        info.decl = QStringLiteral("MEMO TEXT");
    } else if (in({"LONG", "INTEGER", "INT", "INTEGER4", "INT4"})) {
        info.jet = QStringLiteral("LONG");
        info.decl = QStringLiteral("LONG INTEGER");
    } else if (in({"SHORT", "SMALLINT", "INTEGER2", "INT2"})) {
        info.jet = QStringLiteral("SHORT");
        info.decl = QStringLiteral("SHORT INTEGER");
    } else if (in({"BYTE", "TINYINT", "INTEGER1"})) {
        info.jet = QStringLiteral("BYTE");
        info.decl = QStringLiteral("BYTE INTEGER");
    } else if (in({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER", "IEEEDOUBLE"})) {
        info.jet = QStringLiteral("DOUBLE");
        info.decl = QStringLiteral("DOUBLE");
    } else if (in({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"})) {
        info.jet = QStringLiteral("SINGLE");
        info.decl = QStringLiteral("SINGLE REAL");
    } else if (in({"CURRENCY", "MONEY"})) {
        info.jet = QStringLiteral("CURRENCY");
        info.decl = QStringLiteral("CURRENCY REAL");
    } else if (in({"DECIMAL", "NUMERIC", "DEC"})) {
        info.jet = QStringLiteral("DECIMAL");
        info.decl = QStringLiteral("DECIMAL REAL");
    } else if (in({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) {
        info.jet = QStringLiteral("DATETIME");
        info.decl = QStringLiteral("DATETIME TEXT");
    } else if (in({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"})) {
        info.jet = QStringLiteral("BIT");
        info.decl = QStringLiteral("BIT INTEGER");
    } else if (in({"COUNTER", "AUTOINCREMENT", "IDENTITY"})) {
        info.jet = QStringLiteral("COUNTER");
        // Only a declared type of exactly INTEGER with PRIMARY KEY makes SQLite's rowid alias, so
        // the counter cannot use a longer declaration such as "LONG INTEGER".
        info.decl = QStringLiteral("INTEGER");
        info.counter = true;
    } else if (in({"GUID", "UNIQUEIDENTIFIER"})) {
        info.jet = QStringLiteral("GUID");
        info.decl = QStringLiteral("GUID TEXT");
    } else if (in({"BINARY", "VARBINARY", "LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE"})) {
        info.jet = QStringLiteral("BINARY");
        info.decl = QStringLiteral("LONGBINARY BLOB");
    } else {
        // An unknown type fails the whole statement; no declaration is guessed.
        fail(QStringLiteral("Type de colonne inconnu : %1").arg(n));
    }
    return info;
}

// One column of CREATE TABLE or ALTER TABLE ADD COLUMN. A counter is
// SQLite's rowid alias (so "SELECT MAX(cptr)" reads the last key given). A
// column added to a table with rows cannot be NOT NULL without a default:
// the constraint is then dropped, as Jet leaves the existing rows Null.
QString Translator::columnSql(const ColumnDefinition& def, const TypeInfo& info, bool alter) {
    // The column name is quoted, so a double quote inside it is doubled rather than ending the
    // identifier.
    QString sql = quoteIdentifier(def.name) + QLatin1Char(' ') + info.decl;
    // The counter returns before the collation, CHECK, DEFAULT and NOT NULL steps, so none of
    // those clauses is ever written for it.
    if (info.counter) {
        return sql + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    if (info.jet == u"TEXT" || info.jet == u"MEMO") {
        sql += QStringLiteral(" COLLATE JET");
    }
    // Only a TEXT column with an explicit width reaches this step (MEMO and plain TEXT leave width
    // unset): TEXT(50) on Nom adds CHECK(length("Nom") <= 50).
    if (info.width > 0) {
        sql += QStringLiteral(" CHECK(length(%1) <= %2)").arg(quoteIdentifier(def.name)).arg(info.width);
    }
    if (def.defaultValue) {
        // The default is translated with no table in scope, so any column name in it fails as an
        // unknown column; value() turns a condition into Jet's -1 / 0.
        Scope empty;
        Tx d = expr(def.defaultValue, empty);
        sql += QStringLiteral(" DEFAULT (%1)").arg(value(d));
    }
    // In CREATE TABLE every NOT NULL or primary-key column gets NOT NULL. In ALTER TABLE ADD
    // COLUMN it is kept only with a default: X LONG NOT NULL gives no constraint, X LONG NOT NULL
    // DEFAULT 0 keeps it.
    if ((def.notNull || def.primaryKey) && (!alter || def.defaultValue)) {
        sql += QStringLiteral(" NOT NULL");
    }
    return sql;
}

// CREATE TABLE with its constraints: the first PRIMARY KEY is the table's
// primary key (unless a counter already is), a later one a UNIQUE
// constraint; FOREIGN KEY constraints are accepted and not enforced, the
// programs never rely on them.
Translation Translator::createTable(const Statement& st) {
    // The catalog holds both tables and stored queries, so a new table may not reuse a query's
    // name either.
    if (catalog_.find(st.table)) {
        fail(QStringLiteral("La table ou requête %1 existe déjà").arg(st.table));
    }
    QStringList parts;
    QString counter;
    QStringList tail;
    QSet<QString> seen;
    for (const ColumnDefinition& def : st.columnDefs) {
        // Names are compared in lower case, so Nom and NOM are the same column and the second one
        // fails.
        if (seen.contains(def.name.toLower())) {
            fail(QStringLiteral("Colonne en double : %1").arg(def.name));
        }
        seen.insert(def.name.toLower());
        TypeInfo info = typeInfo(def.type);
        // A second counter column fails, as SQLite allows only one rowid alias.
        if (info.counter) {
            if (!counter.isEmpty()) {
                fail(QStringLiteral("Une table ne peut avoir qu'un compteur"));
            }
            counter = def.name;
        }
        parts << columnSql(def, info, false);
    }
    auto keySql = [&](const QString& name, const QStringList& cols, bool primary) {
        for (const QString& c : cols) {
            // Key columns are checked against the lower-cased names collected above, so a key may
            // name a column in any case.
            if (!seen.contains(c.toLower())) {
                fail(QStringLiteral("Colonne inconnue : %1").arg(c));
            }
        }
        // A single-column PRIMARY KEY on the counter adds nothing, since columnSql already wrote
        // PRIMARY KEY on it.
        if (primary && cols.size() == 1 && same(cols[0], counter)) {
            return;  // the counter is the key already
        }
        QStringList quoted;
        for (const QString& c : cols) {
            quoted << quoteIdentifier(c);
        }
        // Only the first primary key of a table without a counter stays primary. With counter
        // Cptr, PRIMARY KEY (Nom) becomes UNIQUE ("Nom"); a second PRIMARY KEY also becomes
        // UNIQUE.
        const bool asPrimary = primary && counter.isEmpty() && !havePrimary_;
        havePrimary_ = havePrimary_ || asPrimary;
        tail << QStringLiteral("%1%2 (%3)")
                    .arg(name.isEmpty() ? QString()
                                        : QStringLiteral("CONSTRAINT %1 ").arg(quoteIdentifier(name)),
                         asPrimary ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"),
                         quoted.join(QStringLiteral(", ")));
    };
    // havePrimary_ is a member and outlives one call, so it is reset here. Column-level keys are
    // visited before table constraints and therefore win the primary role.
    havePrimary_ = false;
    for (const ColumnDefinition& def : st.columnDefs) {
        if (def.primaryKey) {
            keySql(def.constraintName, {def.name}, true);
        } else if (def.unique) {
            keySql(def.constraintName, {def.name}, false);
        }
    }
    for (const TableConstraint& c : st.constraints) {
        // Foreign keys give no SQL at all.
        if (c.kind == TableConstraint::Kind::ForeignKey) {
            continue;
        }
        keySql(c.name, c.columns, c.kind == TableConstraint::Kind::PrimaryKey);
    }
    // Primary-key columns may not hold Null.
    Translation tr;
    tr.kind = Statement::Kind::CreateTable;
    tr.changesSchema = true;
    tr.objectName = st.table;
    tr.sql = QStringLiteral("CREATE TABLE %1 (%2)")
                 .arg(quoteIdentifier(st.table), (parts + tail).join(QStringLiteral(", ")));
    return tr;
}

Translation Translator::ddl(const Statement& st) {
    // kind and changesSchema are preset for every branch below; createTable builds its own
    // Translation instead.
    Translation tr;
    tr.kind = st.kind;
    tr.changesSchema = true;
    using K = Statement::Kind;
    switch (st.kind) {
        case K::CreateTable:
            return createTable(st);
        case K::AlterAddColumn: {
            const CatalogSource* t = table(st.table);
            // Only the first column definition is read.
            const ColumnDefinition& def = st.columnDefs[0];
            // columnIndex compares names case-insensitively, so the new name may not differ from
            // an existing one only by case.
            if (t->columnIndex(def.name) >= 0) {
                fail(QStringLiteral("La colonne %1 existe déjà dans la table %2").arg(def.name, t->name));
            }
            TypeInfo info = typeInfo(def.type);
            if (info.counter) {
                fail(QStringLiteral("Impossible d'ajouter un compteur à une table existante"));
            }
            tr.objectName = t->name;
            tr.sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(quoteIdentifier(t->name), columnSql(def, info, true));
            // SQLite's ADD COLUMN does not accept a UNIQUE or PRIMARY KEY column constraint, so a
            // second statement adds a unique index. ADD COLUMN Code ... UNIQUE on Vins gives index
            // "Vins.Code", or "Vins.<constraint name>" when one is given.
            if (def.unique || def.primaryKey) {
                tr.sql +=
                    QStringLiteral("; CREATE UNIQUE INDEX %1 ON %2 (%3)")
                        .arg(quoteIdentifier(t->name + QLatin1Char('.') +
                                             (def.constraintName.isEmpty() ? def.name : def.constraintName)),
                             quoteIdentifier(t->name), quoteIdentifier(def.name));
            }
            return tr;
        }
        case K::AlterDropColumn: {
            const CatalogSource* t = table(st.table);
            // column() fails on an unknown name; the statement uses the column's sqlName, which is
            // what SQLite knows it by.
            const CatalogColumn* c = column(*t, st.name);
            tr.objectName = t->name;
            tr.name = c->sqlName;
            // The Translation carries the table, the column's sqlName and the dropsViewsFirst flag
            // so that the connection can deal with stored queries before the column is dropped.
            tr.dropsViewsFirst = true;
            tr.sql = QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                         .arg(quoteIdentifier(t->name), quoteIdentifier(c->sqlName));
            return tr;
        }
        case K::AlterAlterColumn:
            // fail does not return, so this case never falls through into the next one.
            fail(
                QStringLiteral("ALTER COLUMN n'est pas pris en charge : ajoutez une colonne, copiez, "
                               "puis supprimez l'ancienne"));
        case K::AlterAddConstraint: {
            const CatalogSource* t = table(st.table);
            const TableConstraint& c = st.constraints[0];
            QStringList quoted;
            for (const QString& name : c.columns) {
                quoted << quoteIdentifier(column(*t, name)->sqlName);
            }
            tr.objectName = t->name;
            // A foreign key becomes a plain index and any other constraint a unique one. Index
            // names are unique across the whole database in SQLite, so each carries its table's
            // name: ADD CONSTRAINT cle UNIQUE (Nom) on Vins gives CREATE UNIQUE INDEX "Vins.cle"
            // ON "Vins" ("Nom").
            tr.sql =
                QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(c.kind == TableConstraint::Kind::ForeignKey ? QString() : QStringLiteral("UNIQUE "),
                         quoteIdentifier(t->name + QLatin1Char('.') + c.name), quoteIdentifier(t->name),
                         quoted.join(QStringLiteral(", ")));
            return tr;
        }
        case K::AlterDropConstraint: {
            const CatalogSource* t = table(st.table);
            tr.objectName = t->name;
            // The index name is built the same way as when a constraint or index is added,
            // "Table.Name".
            tr.sql =
                QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(t->name + QLatin1Char('.') + st.name));
            return tr;
        }
        case K::DropTable: {
            const CatalogSource* t = table(st.table);
            tr.objectName = t->name;
            // As for dropping a column, the flag lets the connection handle stored queries before
            // the table goes.
            tr.dropsViewsFirst = true;
            tr.sql = QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(t->name));
            return tr;
        }
        case K::CreateIndex: {
            const CatalogSource* t = table(st.table);
            QStringList quoted;
            for (const QString& name : st.columns) {
                // Each column is checked against the table and written under its sqlName; an
                // unknown one fails the statement.
                quoted << quoteIdentifier(column(*t, name)->sqlName);
            }
            tr.objectName = t->name;
            tr.sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                         .arg(st.unique ? QStringLiteral("UNIQUE ") : QString(),
                              quoteIdentifier(t->name + QLatin1Char('.') + st.name), quoteIdentifier(t->name),
                              quoted.join(QStringLiteral(", ")));
            return tr;
        }
        case K::DropIndex: {
            const CatalogSource* t = table(st.table);
            tr.objectName = t->name;
            tr.sql =
                QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(t->name + QLatin1Char('.') + st.name));
            return tr;
        }
        default:
            // Any kind with no case above reaches the failure below.
            break;
    }
    fail(QStringLiteral("Instruction non prise en charge"));
}

}  // namespace vinorium::data::jetsql::detail
