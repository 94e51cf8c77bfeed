// The cellar engine's connection: opening and locking the file, the schema
// catalog, stored queries (kept as Jet text in _jet_queries, each one also an
// SQLite view of its translation), structure changes and transactions.

#include "data/engine/database.h"

#include "data/engine/engineprivate.h"
#include "data/engine/jetruntime.h"
#include "data/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vinorium::data {

using engine::DatabasePrivate;
using jetsql::CatalogColumn;
using jetsql::CatalogSource;
using jetsql::Translation;
using jetsql::ValueKind;

// Keeps the message twice: as the std::string behind what(), and as the QString message_ that is
// handed back unchanged.
EngineError::EngineError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace engine {

namespace {

// The table that holds stored queries as Jet text, one row per query. loadCatalog leaves out names
// starting with _jet_ when it lists tables, so this table is never shown as a user table.
const char* const kQueryTable = "_jet_queries";

// Catalog keys are lower-cased names, so every lookup ignores case. This matches the NOCASE name
// column of the query table.
QString lower(const QString& s) {
    return s.toLower();
}

// Jet type of a column from its declared type in the file.
void readColumnType(const QString& declared, bool primaryKeyAlone, CatalogColumn& c) {
    const QString d = declared.trimmed().toUpper();
    // The pattern allows blanks inside and around the parentheses.
    static const QRegularExpression textWidth(QStringLiteral("^TEXT\\s*\\(\\s*(\\d+)\\s*\\)$"));
    auto m = textWidth.match(d);
    if (m.hasMatch()) {
        c.jetType = QStringLiteral("TEXT");
        c.width = m.captured(1).toInt();
        c.kind = ValueKind::Text;
        return;
    }
    struct Known {
        const char* decl;
        const char* jet;
        ValueKind kind;
    };
    static const Known known[] = {
        {"TEXT", "TEXT", ValueKind::Text},
        {"MEMO TEXT", "MEMO", ValueKind::Text},
        {"LONG INTEGER", "LONG", ValueKind::Number},
        {"SHORT INTEGER", "SHORT", ValueKind::Number},
        {"BYTE INTEGER", "BYTE", ValueKind::Number},
        {"DOUBLE", "DOUBLE", ValueKind::Number},
        {"SINGLE REAL", "SINGLE", ValueKind::Number},
        {"CURRENCY REAL", "CURRENCY", ValueKind::Number},
        {"DECIMAL REAL", "DECIMAL", ValueKind::Number},
        {"DATETIME TEXT", "DATETIME", ValueKind::Date},
        {"BIT INTEGER", "BIT", ValueKind::Boolean},
        {"GUID TEXT", "GUID", ValueKind::Text},
        {"LONGBINARY BLOB", "BINARY", ValueKind::Binary},
    };
    // Only when the column is the table's sole key column. An INTEGER column in a compound key, or
    // in no key, falls through to the substring rules and becomes LONG.
    if (d == u"INTEGER" && primaryKeyAlone) {
        c.jetType = QStringLiteral("COUNTER");
        c.counter = true;
        c.kind = ValueKind::Number;
        return;
    }
    for (const Known& k : known) {
        if (d == QLatin1String(k.decl)) {
            c.jetType = QLatin1String(k.jet);
            c.kind = k.kind;
            return;
        }
    }
    // A table made outside the engine: SQLite's affinity rules.
    if (d.contains(u"INT")) {
        c.jetType = QStringLiteral("LONG");
        c.kind = ValueKind::Number;
    } else if (d.contains(u"CHAR") || d.contains(u"CLOB") || d.contains(u"TEXT")) {
        c.jetType = QStringLiteral("TEXT");
        c.kind = ValueKind::Text;
    } else if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB")) {
        c.jetType = QStringLiteral("DOUBLE");
        c.kind = ValueKind::Number;
    } else if (d.contains(u"BLOB")) {
        c.jetType = QStringLiteral("BINARY");
        c.kind = ValueKind::Binary;
    } else if (d.contains(u"DATE") || d.contains(u"TIME")) {
        c.jetType = QStringLiteral("DATETIME");
        c.kind = ValueKind::Date;
    } else if (d.contains(u"BOOL") || d == u"BIT") {
        c.jetType = QStringLiteral("BIT");
        c.kind = ValueKind::Boolean;
    } else {
        // Anything else, including an empty declaration, has an empty jetType and an Unknown kind.
        c.jetType = QString();
        c.kind = ValueKind::Unknown;
    }
}

// Owns one prepared statement. The constructor throws EngineError with the French message when
// preparation fails. The destructor finalizes the statement. step() returns true for a row, false
// at the end, and throws on anything else. Copying is deleted, so each statement is finalized
// exactly once.
class Statement {
  public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            QString message = sqliteMessage(db, rc);
            // Finalized here because a constructor that throws never runs the destructor.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw EngineError(message);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw EngineError(sqliteMessage(db_, rc));
        }
        return false;
    }
    QString text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // A null pointer (SQL NULL) gives a null QString. The byte count gives the exact length of
        // the text.
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
    }
    int integer(int i) const { return sqlite3_column_int(stmt_, i); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Returns nullptr when no table or query has that name; the case of the name does not matter.
const CatalogSource* EngineCatalog::find(const QString& name) const {
    auto it = sources.find(lower(name));
    return it == sources.end() ? nullptr : &it->second;
}

// Every kind not listed, Number included, becomes FieldKind::Unknown.
FieldKind fieldKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text:
            return FieldKind::Text;
        case ValueKind::Boolean:
            return FieldKind::Boolean;
        case ValueKind::Date:
            return FieldKind::Date;
        case ValueKind::Binary:
            return FieldKind::Binary;
        default:
            return FieldKind::Unknown;
    }
}

namespace {

// SQLite's own messages, in French. Each pattern is matched against the whole
// English text; %1, %2 in the French text are its captures.
struct MessageRule {
    const char* pattern;
    const char* french;
};

// clang-format off
const MessageRule kMessageRules[] = {
    {R"re(CHECK constraint failed: length\("?([^")]+)"?\) <= (\d+))re", "Valeur trop longue pour la colonne %1 (%2 caractères au plus)"},
    {R"re(UNIQUE constraint failed: (.+))re",        "Valeur en double : %1 doit être unique"},
    {R"re(NOT NULL constraint failed: (.+))re",      "La colonne %1 doit avoir une valeur"},
    {R"re(CHECK constraint failed: (.+))re",         "Valeur refusée par la règle de validation %1"},
    {R"re(FOREIGN KEY constraint failed)re",         "Valeur refusée : elle ne correspond à aucun enregistrement lié"},
    {R"re(no such column: (.+))re",                  "Colonne inconnue : %1"},
    {R"re(no such table: (.+))re",                   "Table ou requête inconnue : %1"},
    {R"re(no such view: (.+))re",                    "Requête inconnue : %1"},
    {R"re(no such index: (.+))re",                   "Index inconnu : %1"},
    {R"re(no such function: (.+))re",                "Fonction inconnue : %1"},
    {R"re(no such collation sequence: (.+))re",      "Ordre de tri inconnu : %1"},
    {R"re(wrong number of arguments to function (.+)\(\))re", "Nombre d'arguments incorrect pour la fonction %1"},
    {R"re(too many arguments on function (.+))re",   "Trop d'arguments pour la fonction %1"},
    {R"re(error in view ([^:]+): (.+))re",           "Requête enregistrée %1 inutilisable"},
    {R"re(ambiguous column name: (.+))re",           "Le nom de colonne %1 est ambigu"},
    {R"re(parser stack overflow)re",                 "Instruction trop complexe : trop de niveaux imbriqués"},
    {R"re(Expression tree is too large.*)re",        "Instruction trop complexe : expression trop longue"},
    {R"re(too many columns.*)re",                    "Instruction trop complexe : trop de colonnes"},
    {R"re(too many terms in compound SELECT)re",     "Instruction trop complexe : trop de SELECT réunis par UNION"},
    {R"re(too many terms in (.+) BY clause)re",      "Instruction trop complexe : trop de termes dans %1 BY"},
    {R"re(too many SQL variables)re",                "Instruction trop complexe : trop de valeurs"},
    {R"re(at most \d+ tables in a join)re",          "Instruction trop complexe : trop de tables jointes"},
    {R"re(too many FROM clause terms.*)re",          "Instruction trop complexe : trop de tables dans FROM"},
    {R"re(too many references to "(.+)".*)re",       "Instruction trop complexe : %1 est lu trop de fois"},
    {R"re(LIKE or GLOB pattern too complex)re",      "Modèle de LIKE trop complexe"},
    {R"re(integer overflow)re",                      "Dépassement de capacité"},
    {R"re(unrecognized token: (.+))re",              "Erreur de syntaxe près de %1"},
    {R"re(near "(.*)": syntax error)re",             "Erreur de syntaxe près de « %1 »"},
    {R"re(incomplete input)re",                      "Erreur de syntaxe : instruction incomplète"},
    {R"re(.*\bBY term out of range.*)re",            "Terme de tri ou de regroupement hors limites"},
    {R"re(misuse of aggregate(?: function)?:? (.+)\(\))re", "Utilisation incorrecte de la fonction d'agrégat %1"},
    {R"re(aggregate functions are not allowed in the GROUP BY clause)re", "Une fonction d'agrégat ne peut pas figurer dans GROUP BY"},
    {R"re(a GROUP BY clause is required before HAVING)re", "HAVING demande un GROUP BY"},
    {R"re(sub-select returns \d+ columns - expected \d+)re", "La sous-requête doit renvoyer une seule colonne"},
    {R"re(row value misused)re",                     "Liste de valeurs mal placée"},
    {R"re(SELECTs to the left and right of (.+) do not have the same number of result columns)re", "Les SELECT réunis par %1 n'ont pas le même nombre de colonnes"},
    {R"re(.*ORDER BY term does not match any column in the result set)re", "Un terme de ORDER BY ne correspond à aucune colonne du résultat"},
    {R"re(ORDER BY clause should come after (.+) not before)re", "ORDER BY doit suivre le dernier SELECT de %1"},
    {R"re(no tables specified)re",                   "Aucune table indiquée"},
    {R"re(view (.+) is circularly defined)re",       "La requête %1 se lit elle-même"},
    {R"re(table (.+) already exists)re",             "La table ou requête %1 existe déjà"},
    {R"re(view (.+) already exists)re",              "La table ou requête %1 existe déjà"},
    {R"re(index (.+) already exists)re",             "L'index %1 existe déjà"},
    {R"re(there is already (?:another table or index|an index|a table) (?:with this name|named): (.+))re", "Le nom %1 est déjà pris"},
    {R"re(duplicate column name: (.+))re",           "La colonne %1 existe déjà"},
    {R"re(cannot drop (?:PRIMARY KEY|UNIQUE) column: "?([^"]+)"?)re", "Impossible de supprimer la colonne %1 : elle fait partie d'une clé"},
    {R"re(Cannot add a (?:PRIMARY KEY|UNIQUE) column)re", "Impossible d'ajouter une colonne de clé à une table existante"},
    {R"re(Cannot add a NOT NULL column with default value NULL)re", "Une colonne ajoutée obligatoire doit avoir une valeur par défaut"},
    {R"re(table (.+) has (\d+) columns but (\d+) values were supplied)re", "La table %1 a %2 colonnes mais %3 valeurs sont données"},
    {R"re((\d+) values for (\d+) columns)re",        "%1 valeurs pour %2 colonnes"},
    {R"re(cannot modify (.+) because it is a view)re", "%1 est une requête et non une table"},
    {R"re(cannot start a transaction within a transaction)re", "Une transaction est déjà en cours"},
    {R"re(cannot (?:commit|rollback) - no transaction is active)re", "Aucune transaction en cours"},
    {R"re(datatype mismatch)re",                     "Type incompatible"},
    {R"re(string or blob too big)re",                "Valeur trop grande"},
};
// clang-format on

// The messages of the Jet run-time functions, already French.
bool isRuntimeMessage(const QString& msg) {
    static const char* const kRuntime[] = {
        "Type incompatible",
        "Division par zéro",
        "Dépassement de capacité",
        "Argument ou appel de procédure incorrect",
    };
    for (const char* m : kRuntime) {
        if (msg == QString::fromUtf8(m)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Tries four sources in order: the run-time's French texts as they are, then the English patterns,
// then the primary result code, and last a generic text carrying the code. With no connection,
// SQLite's fixed text for rc is used in place of the connection's last message.
QString sqliteMessage(sqlite3* db, int rc) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the primary result code; an extended code such as SQLITE_CONSTRAINT_UNIQUE
    // falls to SQLITE_CONSTRAINT here.
    const int primary = rc & 0xff;
    if (isRuntimeMessage(msg)) {
        return msg;
    }
    // Compiled once, on the first call. anchoredPattern makes each pattern match the whole
    // message, not just a part of it.
    static const std::vector<std::pair<QRegularExpression, QString>> rules = [] {
        std::vector<std::pair<QRegularExpression, QString>> out;
        for (const MessageRule& r : kMessageRules) {
            out.emplace_back(
                QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(r.pattern))),
                QString::fromUtf8(r.french));
        }
        return out;
    }();
    for (const auto& [re, french] : rules) {
        const QRegularExpressionMatch m = re.match(msg);
        if (m.hasMatch()) {
            QString out = french;
            // Each arg call fills the lowest remaining %n, so the captures go into %1, %2 and so
            // on in order. Example: "table T has 3 columns but 2 values were supplied" gives "La
            // table T a 3 colonnes mais 2 valeurs sont données".
            for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
                out = out.arg(m.captured(i));
            }
            return out;
        }
    }
    switch (primary) {
        case SQLITE_BUSY:
            return QStringLiteral("La base est occupée par un autre programme ; réessayez plus tard");
        case SQLITE_LOCKED:
            return QStringLiteral("Une table est en cours d'utilisation par une autre instruction");
        case SQLITE_READONLY:
            return QStringLiteral("La base est en lecture seule");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("Le fichier de la base est endommagé");
        case SQLITE_FULL:
            return QStringLiteral("Le disque est plein");
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return QStringLiteral("Erreur de lecture ou d'écriture du fichier de la base");
        case SQLITE_INTERRUPT:
            return QStringLiteral("Instruction interrompue");
        case SQLITE_NOMEM:
        case SQLITE_TOOBIG:
            return QStringLiteral("Mémoire insuffisante pour exécuter l'instruction");
        case SQLITE_CONSTRAINT:
            // A trigger's RAISE: its text is the cellar's own.
            return msg.isEmpty() ? QStringLiteral("Valeur refusée par une règle de la table") : msg;
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
            return QStringLiteral("Type incompatible");
        case SQLITE_ABORT:
            return QStringLiteral("Instruction abandonnée");
        default:
            break;
    }
    // A text of SQLite's that no rule knows: its code only, never English.
    return QStringLiteral("Erreur du moteur de base de données (code %1)").arg(rc);
}

// The type is taken per value, not per column: integers as qlonglong, floats as double, text as
// QString, blobs as QByteArray, and NULL as an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                              sqlite3_column_bytes(stmt, i)));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(stmt, i);
            return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt, i)));
        }
        default:
            return QVariant();
    }
}

void DatabasePrivate::checkOpen() const {
    if (!db) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
}

// Runs one or more statements. The error text from sqlite3_exec is freed unread; the message comes
// from the connection instead, through sqliteMessage, so it is French.
void DatabasePrivate::exec(const QString& sqlite) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sqlite.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        throw EngineError(sqliteMessage(db, rc));
    }
}

// Runs body inside a savepoint. On any exception, it rolls back to the savepoint, releases it and
// re-reads the catalog, undoing every in-memory catalog change the body made. schemaVersion is set
// to -1 first: if that reload fails too, the next checkSchema still finds a mismatch and reloads.
// The reload's own error is swallowed, so the original exception is the one rethrown.
template <typename F>
void DatabasePrivate::atomically(F body) {
    exec(QStringLiteral("SAVEPOINT jet_change"));
    try {
        body();
        exec(QStringLiteral("RELEASE jet_change"));
    } catch (...) {
        char* err = nullptr;
        sqlite3_exec(db, "ROLLBACK TO jet_change; RELEASE jet_change", nullptr, nullptr, &err);
        sqlite3_free(err);
        schemaVersion = -1;
        try {
            loadCatalog();
        } catch (const EngineError&) {
        }
        throw;
    }
    loadCatalog();
}

// Compares SQLite's schema cookie with the one recorded by the last loadCatalog. Any difference,
// from this connection or another one, means the catalog is read again.
void DatabasePrivate::checkSchema() {
    // The schema cookie, read through a statement kept prepared: this runs
    // before every translation.
    if (!schemaStmt) {
        if (sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaStmt,
                               nullptr) != SQLITE_OK) {
            throw EngineError(sqliteMessage(db, sqlite3_errcode(db)));
        }
    }
    int version = -1;
    int rc = sqlite3_step(schemaStmt);
    if (rc == SQLITE_ROW) {
        version = sqlite3_column_int(schemaStmt, 0);
    }
    // Reset before the error check, so the statement kept prepared can be stepped again on the
    // next call.
    sqlite3_reset(schemaStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw EngineError(sqliteMessage(db, rc));
    }
    if (version != schemaVersion) {
        loadCatalog();
        return;
    }
    if (temporaryViews) {
        // A rolled back transaction takes the temporary views with it.
        if (!temporaryStmt &&
            sqlite3_prepare_v3(db, "PRAGMA temp.schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                               &temporaryStmt, nullptr) != SQLITE_OK) {
            throw EngineError(sqliteMessage(db, sqlite3_errcode(db)));
        }
        int temp = -1;
        if (sqlite3_step(temporaryStmt) == SQLITE_ROW) {
            temp = sqlite3_column_int(temporaryStmt, 0);
        }
        sqlite3_reset(temporaryStmt);
        if (temp != temporaryVersion) {
            loadCatalog();
        }
    }
}

// Created on demand. Names are unique regardless of case, through PRIMARY KEY COLLATE NOCASE.
void DatabasePrivate::ensureQueryTable() {
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, sql "
                        "TEXT NOT NULL)")
             .arg(QLatin1String(kQueryTable)));
}

namespace {

// Translates the stored queries in dependency order: a query can be translated
// once the queries it reads are. Those that never translate are broken.
struct QueryPlan {
    QString name;
    QString jet;
    // ok becomes true once the query is translated. error keeps the message of its latest failed
    // translation.
    bool ok = false;
    QString error;
    Translation tr;
};

std::vector<QueryPlan> planQueries(EngineCatalog& catalog) {
    std::vector<QueryPlan> plans;
    for (const QString& name : catalog.queryOrder) {
        plans.push_back(
            QueryPlan{name, catalog.queryText.value(lower(name)), false, QString(), Translation()});
        // Each query's own entry is removed first. A query can then be translated only once the
        // queries it reads are back in the catalog.
        catalog.sources.erase(lower(name));
    }
    // Repeats rounds while at least one query succeeds. Example: Q2 reads Q1 and is stored before
    // it. Round one: Q2 fails, Q1 succeeds. Round two: Q2 succeeds. Round three changes nothing,
    // so the loop ends. Queries that read each other in a cycle never translate.
    bool progress = true;
    while (progress) {
        progress = false;
        for (QueryPlan& p : plans) {
            if (p.ok) {
                continue;
            }
            try {
                p.tr = jetsql::translateView(p.jet, catalog);
                p.ok = true;
                progress = true;
                // A translated query goes back in the catalog with its output columns, so later
                // queries can read it.
                CatalogSource src;
                src.name = p.name;
                src.isQuery = true;
                src.jetText = p.jet;
                for (const jetsql::OutputColumn& c : p.tr.columns) {
                    CatalogColumn col;
                    col.name = c.name;
                    col.sqlName = c.sqlName;
                    col.kind = c.kind;
                    src.columns.push_back(col);
                }
                catalog.sources[lower(p.name)] = src;
            } catch (const jetsql::SyntaxError& e) {
                p.error = e.message;
            } catch (const jetsql::TranslateError& e) {
                p.error = e.message;
            }
        }
    }
    // A broken query stays in the catalog as a source without columns, carrying brokenMessage.
    // fieldNames throws that message.
    auto markBroken = [&](const QueryPlan& p) {
        CatalogSource src;
        src.name = p.name;
        src.isQuery = true;
        src.brokenMessage =
            QStringLiteral("La requête %1 ne peut pas être exécutée : %2").arg(p.name, p.error);
        catalog.sources[lower(p.name)] = src;
    };
    for (QueryPlan& p : plans) {
        if (!p.ok) {
            markBroken(p);
        }
    }
    // A query that reads a broken one says why that one is broken.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass translates the failing queries again against a catalog that now holds every
        // broken source, then marks them broken with the newest error. A second pass lets a
        // message updated in the first reach a query that reads that one.
        for (QueryPlan& p : plans) {
            if (p.ok) {
                continue;
            }
            try {
                jetsql::translateView(p.jet, catalog);
            } catch (const jetsql::SyntaxError& e) {
                p.error = e.message;
            } catch (const jetsql::TranslateError& e) {
                p.error = e.message;
            }
            markBroken(p);
        }
    }
    return plans;
}

// The exact text compared with sqlite_master.sql. Any textual difference from a view in the file
// marks the views stale.
QString viewSql(const QueryPlan& p) {
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(jetsql::quoteIdentifier(p.name), p.tr.sql);
}

}  // namespace

// Rebuilds the whole picture of the schema. Translation caches and idle prepared statements are
// dropped first because they belong to the old schema. Then the tables are read in creation order,
// with their columns, types and unique keys, then the stored queries, and last the file's views
// are compared with the new translations.
void DatabasePrivate::loadCatalog(bool writeViews) {
    cache.clear();
    shapes.clear();
    dropIdleStatements();
    EngineCatalog fresh;
    {
        Statement v(db, QStringLiteral("PRAGMA schema_version"));
        // The cookie is recorded before the schema is read.
        schemaVersion = v.step() ? v.integer(0) : -1;
    }
    // Leaves out SQLite's internal tables and the engine's own _jet_ tables. ESCAPE makes "_"
    // literal; in LIKE it would otherwise match any one character.
    Statement tables(
        db,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\' AND name NOT LIKE '\\_jet\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (tables.step()) {
        CatalogSource src;
        src.name = tables.text(0);
        const QString quoted = jetsql::quoteIdentifier(src.name);
        std::vector<int> pk;
        {
            Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted));
            std::vector<std::pair<QString, int>> decl;
            while (info.step()) {
                CatalogColumn c;
                c.name = info.text(1);
                c.sqlName = c.name;
                // table_info's columns: 1 is the name, 2 the declared type, 3 the not-null flag,
                // and 5 the position in the primary key (0 when the column is not part of it).
                c.notNull = info.integer(3) != 0;
                decl.emplace_back(info.text(2), info.integer(5));
                if (info.integer(5) > 0) {
                    pk.push_back(static_cast<int>(src.columns.size()));
                }
                src.columns.push_back(c);
            }
            for (size_t i = 0; i < decl.size(); ++i) {
                // Types are read only after every column is known, because COUNTER depends on the
                // key having exactly one column.
                readColumnType(decl[i].first, decl[i].second > 0 && pk.size() == 1, src.columns[i]);
            }
        }
        if (!pk.empty()) {
            // The primary key comes first among the unique keys, as the indexes of its columns in
            // table order.
            src.uniqueKeys.push_back(pk);
        }
        std::vector<QString> uniqueIndexes;
        {
            Statement list(db, QStringLiteral("PRAGMA index_list(%1)").arg(quoted));
            while (list.step()) {
                if (list.integer(2) != 0 && list.text(4) != u"partial") {
                    uniqueIndexes.push_back(list.text(1));
                }
            }
        }
        for (const QString& index : uniqueIndexes) {
            Statement info(db, QStringLiteral("PRAGMA index_info(%1)").arg(jetsql::quoteIdentifier(index)));
            std::vector<int> key;
            bool ok = true;
            while (info.step()) {
                int cid = info.integer(1);
                // index_info gives a negative column number for the rowid or an expression. Such
                // an index is not a key of plain columns and is left out.
                if (cid < 0) {
                    ok = false;
                }
                key.push_back(cid);
            }
            if (ok && !key.empty()) {
                src.uniqueKeys.push_back(key);
            }
        }
        fresh.tableOrder << src.name;
        fresh.sources[lower(src.name)] = src;
    }
    bool haveQueries = false;
    {
        Statement t(db,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                        .arg(QLatin1String(kQueryTable)));
        // A file made by another program may have no query table; it then has no stored queries.
        haveQueries = t.step() && t.integer(0) > 0;
    }
    if (haveQueries) {
        Statement q(
            db, QStringLiteral("SELECT name, sql FROM %1 ORDER BY rowid").arg(QLatin1String(kQueryTable)));
        while (q.step()) {
            fresh.queryOrder << q.text(0);
            fresh.queryText.insert(lower(q.text(0)), q.text(1));
        }
    }
    std::vector<QueryPlan> plans = planQueries(fresh);
    // The views in the file must be those of the current translations.
    QHash<QString, QString> views;
    {
        Statement v(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
        while (v.step()) {
            views.insert(lower(v.text(0)), v.text(1));
        }
    }
    // Views that are no stored query (a file made by another program) are
    // not the engine's: they stay as they are.
    bool stale = false;
    for (const QueryPlan& p : plans) {
        auto it = views.find(lower(p.name));
        // A translated query is stale when its view is missing or its text differs from viewSql. A
        // broken query is stale when a view of its name still exists.
        if (p.ok ? (it == views.end() || it.value() != viewSql(p)) : it != views.end()) {
            stale = true;
        }
    }
    catalog = std::move(fresh);
    // Only structureChange passes writeViews, and it does so inside a savepoint. Every other
    // reload leaves the file untouched: stale views are covered by temporary views of the same
    // names, which SQLite resolves before those of the main file.
    if (stale && writeViews) {
        rebuildViews();
    } else if (stale) {
        makeTemporaryViews();
    } else if (temporaryViews) {
        // Nothing is stale any more, so leftover temporary views are dropped and the file's own
        // views are used.
        dropTemporaryViews();
    }
}

// Only views that are stored queries; views made by other programs stay out of the list and are
// never dropped.
QStringList DatabasePrivate::queryViewsInFile() {
    QStringList names;
    Statement v(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    while (v.step()) {
        const QString name = v.text(0);
        if (catalog.queryText.contains(lower(name))) {
            names << name;
        }
    }
    return names;
}

// Names are collected first and dropped once the listing statement has finished. Every temporary
// view is dropped, not only the engine's.
void DatabasePrivate::dropTemporaryViews() {
    QStringList names;
    {
        Statement v(db, QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'view'"));
        while (v.step()) {
            names << v.text(0);
        }
    }
    for (const QString& name : names) {
        exec(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(jetsql::quoteIdentifier(name)));
    }
    temporaryViews = false;
    temporaryVersion = -1;
}

// planQueries runs again on the live catalog. A view SQLite refuses to create marks its query
// broken with the engine's message. The temporary cookie is recorded so checkSchema can tell when
// a rollback takes these views away.
void DatabasePrivate::makeTemporaryViews() {
    dropTemporaryViews();
    std::vector<QueryPlan> plans = planQueries(catalog);
    for (QueryPlan& p : plans) {
        if (!p.ok) {
            continue;
        }
        try {
            exec(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(jetsql::quoteIdentifier(p.name), p.tr.sql));
        } catch (const EngineError& e) {
            CatalogSource src;
            src.name = p.name;
            src.isQuery = true;
            src.brokenMessage =
                QStringLiteral("La requête %1 ne peut pas être exécutée : %2").arg(p.name, e.message());
            catalog.sources[lower(p.name)] = src;
        }
    }
    temporaryViews = true;
    Statement v(db, QStringLiteral("PRAGMA temp.schema_version"));
    temporaryVersion = v.step() ? v.integer(0) : -1;
    cache.clear();
    shapes.clear();
    dropIdleStatements();
}

// Drops the engine's views in the file, then creates a view for each translated query. The cookie
// is read again afterwards, so checkSchema does not take this connection's own change for someone
// else's.
void DatabasePrivate::rebuildViews() {
    if (temporaryViews) {
        dropTemporaryViews();
    }
    for (const QString& name : queryViewsInFile()) {
        exec(QStringLiteral("DROP VIEW IF EXISTS main.%1").arg(jetsql::quoteIdentifier(name)));
    }
    std::vector<QueryPlan> plans = planQueries(catalog);
    for (QueryPlan& p : plans) {
        if (!p.ok) {
            continue;
        }
        try {
            exec(viewSql(p));
        } catch (const EngineError& e) {
            CatalogSource src;
            src.name = p.name;
            src.isQuery = true;
            src.brokenMessage =
                QStringLiteral("La requête %1 ne peut pas être exécutée : %2").arg(p.name, e.message());
            catalog.sources[lower(p.name)] = src;
        }
    }
    Statement v(db, QStringLiteral("PRAGMA schema_version"));
    schemaVersion = v.step() ? v.integer(0) : -1;
    cache.clear();
    shapes.clear();
}

// Called before every rollback and every change to the structure or to the stored queries.
void DatabasePrivate::detachQueries() {
    for (QueryPrivate* q : queries) {
        detachQuery(q);
    }
}

// The cache is keyed on the exact statement text.
std::shared_ptr<Translation> DatabasePrivate::translation(const QString& sql) {
    checkOpen();
    // The catalog is this connection's picture of the schema; another
    // connection may have changed it, which shows as a failure to translate
    // or to prepare (see run): the catalog is then read again, once.
    auto it = cache.find(sql);
    if (it != cache.end()) {
        return it.value();
    }
    std::shared_ptr<Translation> tr;
    try {
        tr = std::make_shared<Translation>(jetsql::translate(sql, catalog));
    } catch (const jetsql::SyntaxError& e) {
        throw EngineError(e.message);
    } catch (const jetsql::TranslateError& e) {
        // A TranslateError may come from an out-of-date catalog. The schema is checked, and the
        // translation is retried only when the cookie changed, so the recursion ends as soon as
        // the schema stays the same.
        const int before = schemaVersion;
        checkSchema();
        if (schemaVersion == before) {
            throw EngineError(e.message);
        }
        return translation(sql);
    }
    // Past 500 entries the cache is emptied whole rather than trimmed.
    if (cache.size() > 500) {
        cache.clear();
    }
    // Transform translations are never cached, so each run translates them afresh.
    if (tr->kind != jetsql::Statement::Kind::Transform) {
        cache.insert(sql, tr);
    }
    return tr;
}

// Reads the first column of every row. literal goes into the final SQL; name is the column
// heading. NULL gives literal NULL and heading "<>". Integers use the same text for both. Floats
// get 17 significant digits in the literal, so the value is kept exactly, and jet::formatNumber
// for the heading. Any other value is quoted as a text literal.
std::vector<jetsql::PivotValue> DatabasePrivate::pivotValues(sqlite3_stmt* stmt) {
    std::vector<jetsql::PivotValue> values;
    while (true) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            throw EngineError(sqliteMessage(db, rc));
        }
        jetsql::PivotValue pv;
        switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_NULL:
                pv.literal = QStringLiteral("NULL");
                pv.name = QStringLiteral("<>");
                break;
            case SQLITE_INTEGER: {
                const qlonglong v = sqlite3_column_int64(stmt, 0);
                pv.literal = QString::number(v);
                pv.name = QString::number(v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(stmt, 0);
                pv.literal = QString::number(v, 'g', 17);
                pv.name = jet::formatNumber(v);
                break;
            }
            default: {
                const QString text =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                      sqlite3_column_bytes(stmt, 0));
                pv.literal = jetsql::quoteText(text);
                pv.name = text;
                break;
            }
        }
        values.push_back(pv);
    }
    return values;
}

// Every failure reaches the caller as an EngineError. Memory exhaustion gets its own French text;
// any other standard exception becomes a generic one.
PreparedRows DatabasePrivate::run(const QString& sql, bool wantRows, int& changes) {
    try {
        return runStatement(sql, wantRows, changes);
    } catch (const EngineError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw EngineError(QStringLiteral("Mémoire insuffisante pour exécuter l'instruction"));
    } catch (const std::exception&) {
        // Never let a fault of the engine end the program: it is one more
        // failing statement (the library's own text is English: not shown).
        throw EngineError(QStringLiteral("Erreur interne du moteur de base de données"));
    }
}

// Finds a translation: by statement shape with the literals lifted out, or for the whole text.
// Transaction and stored-query statements are handled here, and other structure changes go to
// structureChange. Everything else is prepared, or taken from the idle pool, with the literals
// bound. It is then handed back for reading rows, or stepped to the end.
PreparedRows DatabasePrivate::runStatement(const QString& sql, bool wantRows, int& changes) {
    // Reset first, so a failed or row-returning statement reports 0 changes.
    changes = 0;
    checkOpen();
    // Rows, inserts, updates and deletes: one translation per statement shape,
    // the literals bound as parameters.
    std::shared_ptr<Translation> tr;
    std::vector<jetsql::LiftedValue> binds;
    std::optional<jetsql::Lifted> lifted;
    if (useShapes) {
        lifted = jetsql::liftLiterals(sql);
    }
    // Statements that differ only in their literals share one key and one translation; the
    // literals are bound as parameters on each run.
    if (lifted) {
        auto it = shapes.find(lifted->key);
        if (it != shapes.end()) {
            tr = it.value();
        } else {
            try {
                tr = std::make_shared<Translation>(jetsql::translate(lifted->statement, catalog));
                if (shapes.size() > 500) {
                    shapes.clear();
                }
                shapes.insert(lifted->key, tr);
            } catch (const jetsql::TranslateError&) {
                tr.reset();  // the ordinary path gives the message
            }
        }
        // The lifted values are used only when a shape translation exists. Otherwise the whole
        // text, literals included, is translated below.
        if (tr) {
            binds = std::move(lifted->values);
        }
    }
    if (!tr) {
        tr = translation(sql);
    }
    using K = jetsql::Statement::Kind;
    switch (tr->kind) {
        case K::Begin:
            // Checked here so the message is the engine's French one. Autocommit off means a
            // transaction is already open.
            if (!sqlite3_get_autocommit(db)) {
                throw EngineError(QStringLiteral("Une transaction est déjà en cours"));
            }
            exec(QStringLiteral("BEGIN"));
            return {};
        case K::Commit:
            if (sqlite3_get_autocommit(db)) {
                throw EngineError(QStringLiteral("Aucune transaction en cours"));
            }
            exec(QStringLiteral("COMMIT"));
            return {};
        case K::Rollback:
            if (sqlite3_get_autocommit(db)) {
                throw EngineError(QStringLiteral("Aucune transaction en cours"));
            }
            // ROLLBACK may undo schema changes and takes temporary views with it, so the schema is
            // checked again right after.
            detachQueries();
            exec(QStringLiteral("ROLLBACK"));
            checkSchema();
            return {};
        case K::CreateView: {
            // The name must be free among tables and queries alike.
            if (catalog.find(tr->objectName)) {
                throw EngineError(QStringLiteral("La table ou requête %1 existe déjà").arg(tr->objectName));
            }
            const QString name = tr->objectName, text = tr->viewSelectJet;
            detachQueries();
            atomically([&] {
                ensureQueryTable();
                Statement ins(db, QStringLiteral("INSERT INTO %1 (name, sql) VALUES (?, ?)")
                                      .arg(QLatin1String(kQueryTable)));
                const QByteArray n = name.toUtf8(), t = text.toUtf8();
                sqlite3_bind_text(ins.get(), 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(ins.get(), 2, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                ins.step();
                catalog.queryOrder << name;
                catalog.queryText.insert(lower(name), text);
                // Rebuilt inside the savepoint. If it fails, the insert is rolled back and
                // atomically's reload replaces the catalog, which drops the two in-memory
                // additions just made.
                rebuildViews();
            });
            return {};
        }
        case K::DropView: {
            const CatalogSource* src = catalog.find(tr->objectName);
            // Only stored queries can be dropped this way; a table's name is reported as an
            // unknown query.
            if (!src || !src->isQuery) {
                throw EngineError(QStringLiteral("Requête inconnue : %1").arg(tr->objectName));
            }
            // The stored spelling is used because removeAll compares with case, while the DELETE
            // matches through the NOCASE column.
            const QString name = src->name;
            detachQueries();
            atomically([&] {
                Statement del(
                    db, QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(QLatin1String(kQueryTable)));
                const QByteArray n = name.toUtf8();
                sqlite3_bind_text(del.get(), 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
                del.step();
                exec(QStringLiteral("DROP VIEW IF EXISTS main.%1").arg(jetsql::quoteIdentifier(name)));
                catalog.queryOrder.removeAll(name);
                catalog.queryText.remove(lower(name));
                rebuildViews();
            });
            return {};
        }
        case K::Select:
        case K::Insert:
        case K::Update:
        case K::Delete:
        case K::Transform:
            break;
        default:
            structureChange(*tr);
            return {};
    }
    QString sqlite = tr->sql;
    std::vector<jetsql::OutputColumn> columns = tr->columns;
    // A Transform runs in two steps: tr->sql lists the pivot values, and those values then give
    // the final statement, with one column per value.
    if (tr->kind == K::Transform) {
        Statement values(db, tr->sql);
        std::vector<jetsql::PivotValue> pv = pivotValues(values.get());
        Translation rows;
        try {
            rows = jetsql::translateTransform(tr->statement, catalog, pv);
        } catch (const jetsql::TranslateError& e) {
            throw EngineError(e.message);
        }
        sqlite = rows.sql;
        columns = rows.columns;
    }
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = acquire(sqlite, rc);
    if (rc != SQLITE_OK) {
        QString message = sqliteMessage(db, rc);
        // A failed prepare may also come from an out-of-date catalog. The whole statement is run
        // again only when the cookie changed.
        const int before = schemaVersion;
        checkSchema();
        if (schemaVersion != before) {
            return runStatement(sql, wantRows, changes);
        }
        throw EngineError(message);
    }
    // Parameters are numbered from 1, in lift order. A number is bound as a 64-bit integer when it
    // parses as one, otherwise as a double. Example: "12" is an integer, "12.5" a double, and
    // "99999999999999999999" overflows toLongLong and is bound as a double.
    for (size_t i = 0; i < binds.size(); ++i) {
        const jetsql::LiftedValue& v = binds[i];
        const int index = static_cast<int>(i) + 1;
        if (v.kind == jetsql::LiftedValue::Kind::Number) {
            bool ok = false;
            const qlonglong n = v.text.toLongLong(&ok);
            if (ok) {
                sqlite3_bind_int64(stmt, index, n);
            } else {
                sqlite3_bind_double(stmt, index, v.text.toDouble());
            }
        } else {
            const QByteArray text = v.text.toUtf8();
            sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    // The statement is handed back unstepped, with the SQL text and the output columns.
    if (tr->returnsRows && wantRows) {
        return PreparedRows{stmt, sqlite, columns};
    }
    // Any rows are read and thrown away until the statement is done.
    while (true) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            continue;
        }
        break;
    }
    if (rc != SQLITE_DONE) {
        QString message = sqliteMessage(db, rc);
        sqlite3_finalize(stmt);
        throw EngineError(message);
    }
    // Changes are counted only for statements that return no rows.
    if (!tr->returnsRows) {
        changes = sqlite3_changes(db);
    }
    release(stmt, sqlite);
    return {};
}

// An idle statement is taken out of the pool while it is used, so two users never share one. A
// failed prepare returns nullptr, with the code in rc.
sqlite3_stmt* DatabasePrivate::acquire(const QString& sqlite, int& rc) {
    rc = SQLITE_OK;
    auto it = idle.find(sqlite);
    if (it != idle.end()) {
        sqlite3_stmt* stmt = it.value();
        idle.erase(it);
        return stmt;
    }
    const QByteArray utf8 = sqlite.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// The statement is finalized instead of kept when the connection is closed, the text is empty, one
// with the same text is already idle, or the pool holds 200. A kept statement is reset and its
// bindings cleared, so its next user starts fresh.
void DatabasePrivate::release(sqlite3_stmt* stmt, const QString& sqlite) {
    if (!stmt) {
        return;
    }
    if (!db || sqlite.isEmpty() || idle.contains(sqlite) || idle.size() >= 200) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idle.insert(sqlite, stmt);
}

void DatabasePrivate::dropIdleStatements() {
    for (sqlite3_stmt* stmt : std::as_const(idle)) {
        sqlite3_finalize(stmt);
    }
    idle.clear();
}

// Inside one savepoint: the engine's views are dropped first when the translation asks for it,
// indexes on a dropped column are removed, the statement runs, and loadCatalog(true) re-creates
// the views in the file.
void DatabasePrivate::structureChange(const Translation& tr) {
    detachQueries();
    atomically([&] {
        if (tr.dropsViewsFirst) {
            if (temporaryViews) {
                dropTemporaryViews();
            }
            for (const QString& name : queryViewsInFile()) {
                exec(QStringLiteral("DROP VIEW IF EXISTS main.%1").arg(jetsql::quoteIdentifier(name)));
            }
        }
        if (tr.kind == jetsql::Statement::Kind::AlterDropColumn) {
            // Indexes on the dropped column go with it.
            QStringList drop;
            // index_list's column 3 is the origin: "c" for CREATE INDEX. Other origins come from
            // the table's own key or unique constraints, and the column is then refused.
            Statement list(
                db, QStringLiteral("PRAGMA index_list(%1)").arg(jetsql::quoteIdentifier(tr.objectName)));
            while (list.step()) {
                const QString index = list.text(1);
                const QString origin = list.text(3);
                Statement info(db,
                               QStringLiteral("PRAGMA index_info(%1)").arg(jetsql::quoteIdentifier(index)));
                while (info.step()) {
                    // index_info's column 2 is the column name, compared here without regard to
                    // case.
                    if (info.text(2).compare(tr.name, Qt::CaseInsensitive) == 0) {
                        if (origin != u"c") {
                            throw EngineError(QStringLiteral("Impossible de supprimer la colonne %1 : elle "
                                                             "fait partie de la clé primaire")
                                                  .arg(tr.name));
                        }
                        drop << index;
                    }
                }
            }
            // Dropped only after both listings have finished.
            for (const QString& index : drop) {
                exec(QStringLiteral("DROP INDEX %1").arg(jetsql::quoteIdentifier(index)));
            }
        }
        exec(tr.sql);
        // Reading the new structure re-creates the views of the stored queries.
        loadCatalog(true);
    });
}

}  // namespace engine

using engine::Statement;

// ---------------------------------------------------------------------------

Database::Database() : d_(std::make_unique<DatabasePrivate>()) {}

// After close, each registered query is handed to forgetDatabase, and the list is emptied.
Database::~Database() {
    close();
    for (engine::QueryPrivate* q : std::as_const(d_->queries)) {
        engine::forgetDatabase(q);
    }
    d_->queries.clear();
}

sqlite3* Database::handle() const {
    return d_->db;
}

namespace {

// Reads the first 100 bytes, the length of SQLite's file header, together with the file's size.
// why receives the reason when the file cannot be opened.
bool looksLikeSqliteFile(const QString& path, QString& why) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = f.errorString();
        return false;
    }
    return Database::shapeOf(f.read(100), f.size()) == Database::FileShape::Sound;
}

}  // namespace

Database::FileShape Database::shapeOf(const QByteArray& header, qint64 size) {
    static const QByteArray magic("SQLite format 3\0", 16);
    // A zero-length file gets its own shape, apart from both sound and damaged files.
    if (size == 0) {
        return FileShape::Empty;
    }
    // A header shorter than the 16-byte magic only has to be a prefix of it. So a file cut inside
    // the magic counts as Truncated, not as NotSqlite.
    if (!(header.size() >= 16 ? header.startsWith(magic) : magic.startsWith(header))) {
        return FileShape::NotSqlite;
    }
    if (header.size() < 100) {
        return FileShape::Truncated;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    auto word = [h](int at) {
        return (static_cast<quint32>(h[at]) << 24) | (static_cast<quint32>(h[at + 1]) << 16) |
               (static_cast<quint32>(h[at + 2]) << 8) | h[at + 3];
    };
    // The page size is big-endian at offset 16; the value 1 stands for 65536.
    quint32 pageSize = (static_cast<quint32>(h[16]) << 8) | h[17];
    if (pageSize == 1) {
        pageSize = 65536;
    }
    // It must be a power of two of at least 512. 4096 passes; 1000 fails because 1000 & 999 is not
    // 0.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return FileShape::NotSqlite;
    }
    // Example: with 4096-byte pages an 8192-byte file passes, while a 6000-byte file is truncated.
    if (size % pageSize != 0) {
        return FileShape::Truncated;
    }
    // The page count is trusted only when written by a version that keeps it
    // (its change counter matches the "valid for" one).
    const quint32 pages = word(28);
    if (pages != 0 && word(24) == word(92) && static_cast<qint64>(pages) * pageSize > size) {
        return FileShape::Truncated;
    }
    return FileShape::Sound;
}

// Each check has its own message: the file exists, is a regular file, is readable and writable,
// has an SQLite header, can be locked, can be opened, and accepts the run-time functions. close()
// runs first, and the object's state is set only after every check passed.
void Database::open(const QString& path, bool exclusive) {
    close();
    const QString shown = QDir::toNativeSeparators(path);
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        throw EngineError(QStringLiteral("Le fichier %1 n'existe pas").arg(shown));
    }
    if (!info.isFile()) {
        throw EngineError(QStringLiteral("Le fichier %1 n'est pas une base de cave").arg(shown));
    }
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (::access(native.constData(), R_OK) != 0) {
        throw EngineError(QStringLiteral("Le fichier %1 ne peut pas être lu (accès refusé)").arg(shown));
    }
    if (::access(native.constData(), W_OK) != 0) {
        throw EngineError(
            QStringLiteral("Le fichier %1 ne peut pas être modifié (accès refusé en écriture)").arg(shown));
    }
    QString why;
    if (!looksLikeSqliteFile(path, why)) {
        throw EngineError(QStringLiteral("Le fichier %1 n'est pas une base de cave").arg(shown));
    }
    // A separate descriptor carries the flock lock, apart from SQLite's own locks. It stays open
    // for as long as the connection, since the lock lasts as long as the descriptor.
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw EngineError(QStringLiteral("Le fichier %1 ne peut pas être ouvert").arg(shown));
    }
    // Non-blocking, so it fails at once instead of waiting. A shared lock held by another program
    // blocks an exclusive request, and the other way round.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        throw EngineError(QStringLiteral("La base %1 est déjà ouverte par un autre programme").arg(shown));
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        ::close(fd);
        throw EngineError(QStringLiteral("Le fichier %1 ne peut pas être ouvert").arg(shown));
    }
    // Extended result codes are off, so errors carry their primary codes.
    sqlite3_extended_result_codes(db, 0);
    // A locked file is retried for up to five seconds before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(db, 5000);
    if (jet::registerJetRuntime(db) != SQLITE_OK || engine::registerJetExtra(db) != SQLITE_OK) {
        sqlite3_close(db);
        ::close(fd);
        throw EngineError(QStringLiteral("Impossible de préparer le moteur de base de données"));
    }
    d_->db = db;
    d_->lockFd = fd;
    d_->path = path;
    d_->exclusive = exclusive;
    try {
        // A failure to load the catalog closes everything again and is reported as "not a cellar".
        d_->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        d_->loadCatalog();
    } catch (const EngineError& e) {
        close();
        throw EngineError(
            QStringLiteral("Le fichier %1 n'est pas une base de cave (%2)").arg(shown, e.message()));
    }
}

// Reads the Path value under the aliases key followed by the alias name, in the local-machine
// settings. Empty when the alias is empty or has no key.
QString Database::aliasPath(const QString& alias) {
    SettingsStore store(SettingsRoot::LocalMachine);
    if (alias.isEmpty() || !store.openKeyReadOnly(SettingsStore::aliasesKey() + alias)) {
        return QString();
    }
    return store.readString(QStringLiteral("Path"));
}

// The alias is recorded only after open succeeds, because open() calls close(), which clears it.
void Database::openAlias(const QString& alias, bool exclusive) {
    const QString path = aliasPath(alias);
    if (path.isEmpty()) {
        close();
        throw EngineError(QStringLiteral("L'alias de base %1 n'existe pas ou n'a pas de chemin").arg(alias));
    }
    open(path, exclusive);
    d_->alias = alias;
}

void Database::close() {
    if (!d_) {
        return;
    }
    for (engine::QueryPrivate* q : d_->queries) {
        engine::closeQuery(q);
    }
    d_->cache.clear();
    d_->dropIdleStatements();
    if (d_->schemaStmt) {
        sqlite3_finalize(d_->schemaStmt);
        d_->schemaStmt = nullptr;
    }
    if (d_->temporaryStmt) {
        sqlite3_finalize(d_->temporaryStmt);
        d_->temporaryStmt = nullptr;
    }
    d_->temporaryViews = false;
    d_->temporaryVersion = -1;
    if (d_->db) {
        sqlite3_close_v2(d_->db);
        d_->db = nullptr;
    }
    if (d_->lockFd >= 0) {
        ::close(d_->lockFd);
        d_->lockFd = -1;
    }
    d_->path.clear();
    d_->alias.clear();
    d_->exclusive = false;
    d_->catalog = engine::EngineCatalog();
    d_->schemaVersion = -1;
}

bool Database::isOpen() const {
    return d_->db != nullptr;
}
QString Database::path() const {
    return d_->path;
}
QString Database::aliasName() const {
    return d_->alias;
}
bool Database::isExclusive() const {
    return d_->exclusive;
}

// Refuses an existing path. Creates the file, sets its application id and makes an empty query
// table. On any failure the file is removed.
void Database::createEmpty(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path)) {
        throw EngineError(QStringLiteral("Le fichier %1 existe déjà").arg(shown));
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        char* err = nullptr;
        rc = sqlite3_exec(
            db,
            "PRAGMA application_id = 1447644751;"
            "CREATE TABLE _jet_queries (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL);",
            nullptr, nullptr, &err);
        sqlite3_free(err);
    }
    // Closed even when the open failed, because sqlite3_open_v2 may still hand back a connection.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw EngineError(QStringLiteral("Impossible de créer le fichier %1").arg(shown));
    }
}

// Writes a compacted copy of source with VACUUM INTO, the path bound as a parameter. The source is
// opened with a shared lock, and the destination is removed if the copy fails.
void Database::compact(const QString& source, const QString& destination) {
    if (QFileInfo::exists(destination)) {
        throw EngineError(
            QStringLiteral("Le fichier %1 existe déjà").arg(QDir::toNativeSeparators(destination)));
    }
    Database db;
    db.open(source, false);
    const QByteArray dest = QFile::encodeName(destination);
    Statement st(db.d_->db, QStringLiteral("VACUUM INTO ?"));
    sqlite3_bind_text(st.get(), 1, dest.constData(), static_cast<int>(dest.size()), SQLITE_TRANSIENT);
    try {
        st.step();
    } catch (const EngineError& e) {
        QFile::remove(destination);
        throw EngineError(QStringLiteral("Le compactage de la base a échoué : %1").arg(e.message()));
    }
}

// Returns the number of changed rows, or 0 for a statement that returns rows.
int Database::execute(const QString& sql) {
    int changes = 0;
    d_->run(sql, false, changes);
    return changes;
}

// Goes through the Jet path, so runStatement's checks for an open or missing transaction apply.
void Database::beginTransaction() {
    execute(QStringLiteral("BEGIN TRANSACTION"));
}
void Database::commit() {
    execute(QStringLiteral("COMMIT"));
}
void Database::rollback() {
    execute(QStringLiteral("ROLLBACK"));
}
bool Database::inTransaction() const {
    return d_->db && !sqlite3_get_autocommit(d_->db);
}

// checkSchema first, so the list reflects changes made by other connections.
QStringList Database::queryDefNames() const {
    d_->checkOpen();
    d_->checkSchema();
    return d_->catalog.queryOrder;
}

bool Database::hasQueryDef(const QString& name) const {
    d_->checkOpen();
    d_->checkSchema();
    const CatalogSource* s = d_->catalog.find(name);
    return s && s->isQuery;
}

QString Database::queryDefSql(const QString& name) const {
    if (!hasQueryDef(name)) {
        throw EngineError(QStringLiteral("Requête inconnue : %1").arg(name));
    }
    return d_->catalog.queryText.value(name.toLower());
}

namespace {
// Parses without translating and refuses anything but a SELECT. Translation happens later, in
// rebuildViews, so a query that reads unknown columns is still stored and marked broken.
void checkQuerySyntax(const QString& sql) {
    try {
        jetsql::StatementP st = jetsql::parse(sql);
        if (st->kind != jetsql::Statement::Kind::Select) {
            throw EngineError(QStringLiteral("Une requête enregistrée doit être une instruction SELECT"));
        }
    } catch (const jetsql::SyntaxError& e) {
        throw EngineError(e.message);
    }
}
}  // namespace

void Database::setQueryDefSql(const QString& name, const QString& sql) {
    if (!hasQueryDef(name)) {
        throw EngineError(QStringLiteral("Requête inconnue : %1").arg(name));
    }
    checkQuerySyntax(sql);
    // The stored spelling, used for the UPDATE and for the lower-cased key.
    const QString canonical = d_->catalog.find(name)->name;
    d_->detachQueries();
    d_->atomically([&] {
        Statement up(d_->db, QStringLiteral("UPDATE _jet_queries SET sql = ? WHERE name = ?"));
        const QByteArray s = sql.toUtf8(), n = canonical.toUtf8();
        sqlite3_bind_text(up.get(), 1, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(up.get(), 2, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        up.step();
        d_->catalog.queryText.insert(canonical.toLower(), sql);
        d_->rebuildViews();
    });
}

// The same steps as CREATE VIEW in runStatement, with the SQL given apart. A blank name, or one
// already taken by a table or query, is refused.
void Database::createQueryDef(const QString& name, const QString& sql) {
    d_->checkOpen();
    d_->checkSchema();
    if (name.trimmed().isEmpty()) {
        throw EngineError(QStringLiteral("Nom de requête vide"));
    }
    if (d_->catalog.find(name)) {
        throw EngineError(QStringLiteral("La table ou requête %1 existe déjà").arg(name));
    }
    checkQuerySyntax(sql);
    d_->detachQueries();
    d_->atomically([&] {
        d_->ensureQueryTable();
        Statement ins(d_->db, QStringLiteral("INSERT INTO _jet_queries (name, sql) VALUES (?, ?)"));
        const QByteArray n = name.toUtf8(), s = sql.toUtf8();
        sqlite3_bind_text(ins.get(), 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.get(), 2, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        ins.step();
        d_->catalog.queryOrder << name;
        d_->catalog.queryText.insert(name.toLower(), sql);
        d_->rebuildViews();
    });
}

// Goes through the Jet DROP VIEW path, with the name quoted in square brackets.
void Database::deleteQueryDef(const QString& name) {
    execute(QStringLiteral("DROP VIEW [%1]").arg(name));
}

// Builds the translation by hand, with dropsViewsFirst, so views reading the column are gone
// before the rename and are re-created by loadCatalog(true). Names containing square brackets are
// refused. A new name found at the old column's own index is allowed.
void Database::renameColumn(const QString& table, const QString& oldName, const QString& newName) {
    d_->checkOpen();
    d_->checkSchema();
    const CatalogSource* t = d_->catalog.find(table);
    if (!t || t->isQuery) {
        throw EngineError(QStringLiteral("Table inconnue : %1").arg(table));
    }
    const int index = t->columnIndex(oldName);
    if (index < 0) {
        throw EngineError(QStringLiteral("Colonne inconnue : %1").arg(oldName));
    }
    if (newName.trimmed().isEmpty() || newName.contains(u'[') || newName.contains(u']')) {
        throw EngineError(QStringLiteral("Nom de colonne non valide : %1").arg(newName));
    }
    const int other = t->columnIndex(newName);
    if (other >= 0 && other != index) {
        throw EngineError(QStringLiteral("La colonne %1 existe déjà dans la table %2").arg(newName, t->name));
    }
    jetsql::Translation tr;
    tr.kind = jetsql::Statement::Kind::AlterAlterColumn;
    tr.dropsViewsFirst = true;
    tr.objectName = t->name;
    tr.sql = QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                 .arg(jetsql::quoteIdentifier(t->name),
                      jetsql::quoteIdentifier(t->columns[static_cast<size_t>(index)].sqlName),
                      jetsql::quoteIdentifier(newName));
    d_->structureChange(tr);
}

QStringList Database::tableNames() const {
    d_->checkOpen();
    d_->checkSchema();
    return d_->catalog.tableOrder;
}

// A broken query throws its own message instead of listing columns.
QStringList Database::fieldNames(const QString& table) const {
    d_->checkOpen();
    d_->checkSchema();
    const CatalogSource* s = d_->catalog.find(table);
    if (!s) {
        throw EngineError(QStringLiteral("Table ou requête inconnue : %1").arg(table));
    }
    if (!s->brokenMessage.isEmpty()) {
        throw EngineError(s->brokenMessage);
    }
    QStringList names;
    for (const CatalogColumn& c : s->columns) {
        names << c.name;
    }
    return names;
}

// The SQLite text of a translated statement, taken through the same cache as run.
QString Database::translate(const QString& sql) {
    return d_->translation(sql)->sql;
}

// ---------------------------------------------------------------------------
// Holding a file against every other program (the upgrade tool).

namespace {

// The strerror text, decoded from the local encoding.
QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

FileHold::~FileHold() {
    release();
}

// Locks in order: an exclusive non-blocking flock against the engine's shared locks, then an
// SQLite connection, the run-time functions and a write check. Then an exclusive transaction in
// exclusive locking mode, so every other SQLite user is kept out. Last, a WAL checkpoint.
void FileHold::acquire(const QString& path) {
    release();
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray native = QFile::encodeName(path);
    // The engine's own lock first: every connection of the cellar manager
    // holds it, shared, for as long as it is open.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Refused(
            Refusal::Unreachable,
            QStringLiteral("Le fichier %1 ne peut pas être ouvert : %2").arg(shown, systemError(errno)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw Refused(Refusal::Busy,
                      QStringLiteral("La base %1 est déjà ouverte par un autre programme").arg(shown));
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Closes both handles and throws.
    auto refuse = [&](Refusal refusal, const QString& message) {
        sqlite3_close(db);
        ::close(fd);
        throw Refused(refusal, message);
    };
    if (rc != SQLITE_OK) {
        refuse(Refusal::Unreachable, QStringLiteral("Le fichier %1 ne peut pas être ouvert").arg(shown));
    }
    // The schema may name the engine's collation and functions.
    if (jet::registerJetRuntime(db) != SQLITE_OK || engine::registerJetExtra(db) != SQLITE_OK) {
        refuse(Refusal::Unreachable, QStringLiteral("Impossible de préparer le moteur de base de données"));
    }
    // A return of 1 means the main database opened read-only.
    if (sqlite3_db_readonly(db, "main") == 1) {
        refuse(
            Refusal::Unreachable,
            QStringLiteral("Le fichier %1 ne peut pas être modifié (accès refusé en écriture)").arg(shown));
    }
    // Half a second, against five seconds in Database::open, so a busy file is reported quickly.
    sqlite3_busy_timeout(db, 500);
    // In exclusive locking mode SQLite keeps every lock it takes until the
    // connection closes; an exclusive transaction takes the strongest one at
    // once, or fails while any other connection reads or writes the file.
    char* err = nullptr;
    rc = sqlite3_exec(
        db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master; COMMIT",
        nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        // Extended codes are masked down to the primary code.
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            refuse(Refusal::Busy,
                   QStringLiteral("La base %1 est utilisée par un autre programme, qui y lit ou y écrit")
                       .arg(shown));
        }
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            refuse(
                Refusal::NotADatabase,
                QStringLiteral("Le fichier %1 est endommagé (%2)").arg(shown, engine::sqliteMessage(db, rc)));
        }
        refuse(Refusal::Unreachable, engine::sqliteMessage(db, rc));
    }
    // Kept only once every lock is held.
    db_ = db;
    fd_ = fd;
    path_ = path;
    try {
        Statement mode(db_, QStringLiteral("PRAGMA journal_mode"));
        // In WAL mode the TRUNCATE checkpoint moves the log into the main file and empties the
        // log, so the main file alone holds the data that copyTo reads and sync flushes.
        if (mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            Statement checkpoint(db_, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            checkpoint.step();
        }
    } catch (const EngineError& e) {
        release();
        throw Refused(Refusal::Unreachable, e.message());
    }
}

// Each member is checked before it is closed, so calling this twice, or on an object that holds
// nothing, does nothing more.
void FileHold::release() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

// quick_check(1) reports at most one problem. The result is empty for "ok"; otherwise it is that
// problem's text, or the error's message.
QString FileHold::check() {
    if (!db_) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
    try {
        Statement st(db_, QStringLiteral("PRAGMA quick_check(1)"));
        const QString result = st.step() ? st.text(0) : QString();
        return result == u"ok" ? QString() : result;
    } catch (const EngineError& e) {
        return e.message();
    }
}

// The name is matched without regard to case and quoted as a text literal.
bool FileHold::hasTable(const QString& table) {
    if (!db_) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
    Statement st(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = %1 "
                                     "COLLATE NOCASE")
                          .arg(jetsql::quoteText(table)));
    return st.step() && st.integer(0) > 0;
}

// No ORDER BY: the value comes from whichever row SQLite returns first. An empty table gives an
// invalid QVariant.
QVariant FileHold::firstValue(const QString& table, const QString& column) {
    if (!db_) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
    Statement st(db_, QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                          .arg(jetsql::quoteIdentifier(column), jetsql::quoteIdentifier(table)));
    return st.step() ? engine::columnValue(st.get(), 0) : QVariant();
}

// Reads through fd_, the descriptor that holds the lock. O_EXCL never overwrites an existing file,
// and the copy takes the source's permission bits. Any failure closes the copy and unlinks it.
void FileHold::copyTo(const QString& destination) {
    if (fd_ < 0) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
    const QString shown = QDir::toNativeSeparators(destination);
    const QByteArray native = QFile::encodeName(destination);
    struct stat source {};
    if (::fstat(fd_, &source) != 0) {
        throw EngineError(QStringLiteral("Impossible de lire le fichier %1 : %2")
                              .arg(QDir::toNativeSeparators(path_), systemError(errno)));
    }
    const int out =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 07777);
    if (out < 0) {
        throw EngineError(
            QStringLiteral("Impossible de créer le fichier %1 : %2").arg(shown, systemError(errno)));
    }
    auto fail = [&](const QString& message) {
        ::close(out);
        ::unlink(native.constData());
        throw EngineError(message);
    };
    // 1 MiB blocks. pread reads at an explicit offset and leaves the descriptor's offset alone.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(fd_, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(QStringLiteral("Impossible de lire le fichier %1 : %2")
                     .arg(QDir::toNativeSeparators(path_), systemError(errno)));
        }
        if (got == 0) {
            break;
        }
        // write may write fewer bytes than asked, so it loops until the block is out. EINTR
        // retries the same write.
        for (ssize_t written = 0; written < got;) {
            const ssize_t n = ::write(out, buffer.constData() + written, static_cast<size_t>(got - written));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                fail(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(shown, systemError(errno)));
            }
            written += n;
        }
        offset += got;
    }
    // Flushed before closing, so success means the copy is on disk.
    if (::fsync(out) != 0) {
        fail(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(shown, systemError(errno)));
    }
    // A failing close also counts as a failed write, and the copy is removed.
    if (::close(out) != 0) {
        ::unlink(native.constData());
        throw EngineError(
            QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(shown, systemError(errno)));
    }
}

// Flushes the cellar file's data through the held descriptor.
void FileHold::sync() {
    if (fd_ < 0) {
        throw EngineError(QStringLiteral("La base n'est pas ouverte"));
    }
    if (::fsync(fd_) != 0) {
        throw EngineError(QStringLiteral("Impossible d'écrire le fichier %1 sur le disque : %2")
                              .arg(QDir::toNativeSeparators(path_), systemError(errno)));
    }
}

}  // namespace vinorium::data
