// The connection and query objects: stored queries, structure changes,
// errors and their messages, opening and locking the file, transactions.

#include "data/enginetest.h"
#include "data/schema.h"
#include "data/settingsstore.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace vinorium::test {
namespace {

using data::Database;
using data::EngineError;
using data::Query;

// Fixture for most tests here: on top of EngineTest's connection db_ it builds a small cellar with
// one appellation, wines 'A' (2005, price 10) and 'B' (2001, price 20), and one movement of 6
// bottles. The tests rely on the two wines getting Cptr 1 and 2 in insertion order.
class EngineDatabase : public EngineTest {
  protected:
    // The base SetUp runs first, then the layout, then the rows. The order matters: the
    // appellation must exist before the wines that name it, and the movement points at Cptr 1,
    // which the first wine insert is expected to receive.
    void SetUp() override {
        EngineTest::SetUp();
        exec(miniCellarDdl());
        exec({
            "INSERT INTO Appellations (Appellation, Region) VALUES ('Bordeaux', 'Bordeaux')",
            "INSERT INTO Vins (Nom, Appellation, Millesime, Prix) VALUES ('A', 'Bordeaux', 2005, 10)",
            "INSERT INTO Vins (Nom, Appellation, Millesime, Prix) VALUES ('B', 'Bordeaux', 2001, 20)",
            "INSERT INTO [Sortie cave] (Cptr, QuantiteEntreeSortie) VALUES (1, 6)",
        });
    }
};

// Stored query names are matched without regard to case (Dedans, DEDANS, dedans), and a view built
// on a stored query follows its replacement. Raising the threshold from 2000 to 2003 keeps 'A'
// (2005) and drops 'B' (2001). A view created by plain SQL (Dehors) is listed as a stored query
// and vanishes from the list when dropped.
TEST_F(EngineDatabase, StoredQueriesReadEachOtherAndFollowReplacement) {
    db_.createQueryDef("Dedans", "SELECT Cptr, Nom, Millesime FROM Vins WHERE Millesime > 2000");
    exec({"CREATE VIEW Dehors AS SELECT Nom FROM Dedans ORDER BY Nom"});
    // rows returns the header line first, then one line per row; the alias T and the lower-case
    // name 'dehors' must both resolve to the view.
    EXPECT_EQ(rows("SELECT T.Nom FROM dehors AS T"), QStringList({"Nom", "A", "B"}));
    db_.setQueryDefSql("DEDANS", "SELECT Cptr, Nom, Millesime FROM Vins WHERE Millesime > 2003");
    EXPECT_EQ(rows("SELECT * FROM Dehors"), QStringList({"Nom", "A"}));
    EXPECT_EQ(db_.queryDefSql("dedans"), "SELECT Cptr, Nom, Millesime FROM Vins WHERE Millesime > 2003");
    // Both the query made through createQueryDef and the view made through CREATE VIEW appear, in
    // this order.
    EXPECT_EQ(db_.queryDefNames(), QStringList({"Dedans", "Dehors"}));
    EXPECT_EQ(db_.fieldNames("Dehors"), QStringList({"Nom"}));
    EXPECT_EQ(db_.tableNames(), QStringList({"Vins", "Appellations", "Sortie cave"}));
    exec({"DROP VIEW Dehors"});
    EXPECT_FALSE(db_.hasQueryDef("Dehors"));
    // A stored query may not take a table's name, whatever its case, and SQL that does not parse
    // is refused when the query is created rather than when it is used.
    EXPECT_THROW(db_.createQueryDef("vins", "SELECT 1"), EngineError);
    EXPECT_THROW(db_.createQueryDef("Bad", "SELECT FROM"), EngineError);
}

// The stored query's definition must be read back from the file after close and open. Nom + '!'
// concatenates text here, so wine 1 yields 'A!'.
TEST_F(EngineDatabase, StoredQueriesSurviveReopening) {
    db_.createQueryDef("Q", "SELECT Nom + '!' AS x FROM Vins WHERE Cptr = 1");
    db_.close();
    db_.open(path());
    EXPECT_EQ(rows("SELECT x FROM Q"), QStringList({"x", "A!"}));
}

// Dropping a column breaks every query that reads it, directly or through another query. The error
// for Q2 names both the missing column and the query Q where it was used. Rewriting Q alone
// repairs Q2, because Q2 is never touched.
TEST_F(EngineDatabase, DroppingAColumnAQueryReadsBreaksTheQueryUntilRewritten) {
    db_.createQueryDef("Q", "SELECT Nom, Millesime FROM Vins");
    db_.createQueryDef("Q2", "SELECT Nom FROM Q");
    exec({"ALTER TABLE [Vins] DROP COLUMN [Millesime]"});
    EXPECT_EQ(rows("SELECT Nom FROM Vins ORDER BY Nom"), QStringList({"Nom", "A", "B"}));
    // errorOf returns the engine's message for a failing statement, so the text can be checked
    // piece by piece.
    const QString message = errorOf("SELECT * FROM Q2");
    EXPECT_TRUE(message.contains("Colonne inconnue : Millesime")) << message.toStdString();
    EXPECT_TRUE(message.contains("Q")) << message.toStdString();
    db_.setQueryDefSql("Q", "SELECT Nom FROM Vins");
    EXPECT_EQ(rows("SELECT * FROM Q2 ORDER BY Nom"), QStringList({"Nom", "A", "B"}));
}

// renameColumn accepts table and column names in any case. It keeps the rows, keeps the declared
// width (TEXT(20) still refuses 21 characters under the new name), and leaves queries alone:
// UsesPrix still works, while UsesNom, which names the old column, now fails.
TEST_F(EngineDatabase, RenamingAColumnKeepsDataWidthAndOtherQueries) {
    db_.createQueryDef("UsesNom", "SELECT Nom FROM Vins");
    db_.createQueryDef("UsesPrix", "SELECT Prix FROM Vins");
    exec({"CREATE TABLE ChampsPerso (Nom TEXT(15) CONSTRAINT idxNom PRIMARY KEY, Libelle TEXT(20))",
          "INSERT INTO ChampsPerso (Nom, Libelle) VALUES ('ChampPerso1', 'Origine')"});
    db_.renameColumn("vins", "nom", "Appelé");
    db_.renameColumn("ChampsPerso", "Libelle", "Etiquette");
    EXPECT_EQ(rows("SELECT Appelé FROM Vins WHERE Cptr = 1"), QStringList({"Appelé", "A"}));
    EXPECT_EQ(rows("SELECT Prix FROM UsesPrix ORDER BY Prix"), QStringList({"Prix", "10", "20"}));
    EXPECT_TRUE(errorOf("SELECT * FROM UsesNom").contains("Colonne inconnue : Nom"));
    try {
        // The value has 21 characters (two runs of ten digits plus one), one more than the 20 that
        // Libelle, now Etiquette, was declared with.
        db_.execute("UPDATE ChampsPerso SET Etiquette = '123456789012345678901' WHERE Nom = 'ChampPerso1'");
        FAIL() << "a value longer than the column was written";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.message(), "Valeur trop longue pour la colonne Etiquette (20 caractères au plus)");
    }
    // Renaming a column that does not exist, or to a name another column already has (Cptr), must
    // throw instead of changing the table.
    EXPECT_THROW(db_.renameColumn("Vins", "Absente", "X"), EngineError);
    EXPECT_THROW(db_.renameColumn("Vins", "Prix", "Cptr"), EngineError);
}

// Each ALTER must carry the data across. Wine 1 had no ChampPerso1, so its NULL survives both
// copies; wine 2 gets 'gardé' in Tempo, and it ends up in the re-added ChampPerso1. The BIT column
// added last holds NULL for existing rows.
TEST_F(EngineDatabase, AddedColumnsAndWidenedTextsKeepTheirData) {
    // The upgrade tool widens a text column by copying it through a temporary one.
    exec({"ALTER TABLE [Vins] ADD COLUMN [Tempo] TEXT(255)", "UPDATE [Vins] SET Tempo = [ChampPerso1]",
          "UPDATE [Vins] SET Tempo = 'gardé' WHERE Cptr = 2", "ALTER TABLE [Vins] DROP COLUMN [ChampPerso1]",
          "ALTER TABLE [Vins] ADD COLUMN [ChampPerso1] TEXT(255)", "UPDATE [Vins] SET [ChampPerso1] = Tempo",
          "ALTER TABLE [Vins] DROP COLUMN [Tempo]", "ALTER TABLE Vins ADD COLUMN Liste BIT"});
    // Columns are joined with '|' and NULL is written as \N in what rows returns.
    EXPECT_EQ(rows("SELECT Cptr, ChampPerso1, Liste FROM Vins ORDER BY Cptr"),
              QStringList({"Cptr|ChampPerso1|Liste", "1|\\N|\\N", "2|gardé|\\N"}));
    // A column added with ADD COLUMN is appended after all the existing ones.
    EXPECT_EQ(db_.fieldNames("Vins").last(), "Liste");
    // Dropping an indexed column drops its index.
    exec({"ALTER TABLE [Sortie cave] DROP COLUMN Cptr"});
    EXPECT_FALSE(db_.fieldNames("Sortie cave").contains("Cptr"));
}

// Each statement must fail with exactly the French message listed, which checks parse errors, name
// resolution, conversions and run-time errors in one table. Examples: 40000 and -32768.5001 lie
// outside what CInt accepts, and 1e20 outside CLng. A year of 10000 is not a valid date. A start
// of 0 for Mid or a negative length for Left is a bad argument. Summing 9223372036854775807 over
// the two wines goes past the 64-bit range.
TEST_F(EngineDatabase, ErrorsCarryFrenchMessages) {
    exec({"CREATE TABLE ChampsPerso (Nom TEXT(15) CONSTRAINT idxNom PRIMARY KEY, Libelle TEXT(20))"});
    struct Expected {
        const char* sql;
        const char* message;
    };
    const Expected cases[] = {
        {"SELECT FROM Vins", "Erreur de syntaxe près de « FROM »"},
        {"SELECT Nom FROM Vins WHERE", "Erreur de syntaxe : instruction incomplète"},
        {"SELECT Prixx FROM Vins", "Colonne inconnue : Prixx"},
        {"SELECT V.Prixx FROM Vins AS V", "Colonne inconnue : V.Prixx"},
        {"SELECT * FROM Absente", "Table ou requête inconnue : Absente"},
        {"SELECT Nom FROM Vins WHERE Nom = 'x", "Erreur de syntaxe : texte non terminé"},
        {"SELECT Cptr FROM Vins, [Sortie cave]",
         "Le nom de colonne Cptr est ambigu : il existe dans Vins et dans Sortie cave"},
        {"SELECT Frobnicate(1)", "Fonction inconnue : Frobnicate"},
        {"SELECT #13/45/2005#", "Date non valide : #13/45/2005#"},
        {"INSERT INTO ChampsPerso (Nom, Libelle) VALUES ('n', '123456789012345678901')",
         "Valeur trop longue pour la colonne Libelle (20 caractères au plus)"},
        {"INSERT INTO Appellations VALUES ('x')",
         "Le nombre de valeurs (1) ne correspond pas au nombre de colonnes (2)"},
        {"SELECT 1 / 0", "Division par zéro"},
        {"SELECT CInt(40000)", "Dépassement de capacité"},
        {"SELECT CInt(-32768.5001)", "Dépassement de capacité"},
        {"SELECT CLng(1e20)", "Dépassement de capacité"},
        {"SELECT CLng('x')", "Type incompatible"},
        {"SELECT #1/1/10000#", "Date non valide : #1/1/10000#"},
        {"SELECT Mid('abc', 0)", "Argument ou appel de procédure incorrect"},
        {"SELECT Left('abc', -1)", "Argument ou appel de procédure incorrect"},
        {"SELECT Sum(x) FROM (SELECT 9223372036854775807 AS x FROM Vins) AS t", "Dépassement de capacité"},
        // Found by the fuzz target: an aggregate without argument in a cross-tab.
        {"TRANSFORM Sum() SELECT Cptr FROM [Sortie cave] GROUP BY Cptr PIVOT Format(DateEntreeSortie, "
         "'yyyy')",
         "Nombre d'arguments incorrect pour la fonction Sum"},
    };
    // The SQL is streamed into the failure output, so a mismatch names its case.
    for (const Expected& c : cases) {
        EXPECT_EQ(errorOf(c.sql).toStdString(), c.message) << c.sql;
    }
    // Once 'n' is stored, inserting 'N' counts as a duplicate key, so the primary key on
    // ChampsPerso.Nom compares text without regard to case. Only the start of the message is
    // checked.
    exec({"INSERT INTO ChampsPerso (Nom, Libelle) VALUES ('n', 'l')"});
    EXPECT_TRUE(
        errorOf("INSERT INTO ChampsPerso (Nom, Libelle) VALUES ('N', 'l')").startsWith("Valeur en double"));
}

// Statements built to break the engine: each one fails with a French message,
// the process goes on.
TEST_F(EngineDatabase, HostileStatementsFailWithFrenchMessages) {
    // chain repeats term count times with op between the copies. For example, chain("1", " + ", 3)
    // gives "1 + 1 + 1".
    auto chain = [](const QString& term, const QString& op, int count) {
        QString sql;
        for (int i = 0; i < count; ++i) {
            sql += (i ? op : QString()) + term;
        }
        return sql;
    };
    // The first four cases hit the engine's own limits. They are 160000 and 3002 chained terms
    // against a limit of 3000, 100000 nested parentheses, and a 5 MiB literal against a limit of
    // 4194304 characters. The last three stay within those limits but must still fail cleanly.
    // Those are 1001 summed prices, 2001 columns, and 100 copies of "ChampPerso1 + Prix" joined by
    // +, which gives 200 operands.
    const std::pair<QString, QString> cases[] = {
        // 350 KB: freeing its syntax tree used to overflow the stack.
        {"SELECT " + chain("1", " + ", 160000) + " AS s",
         "Instruction trop complexe : expression de plus de 3000 termes enchaînés"},
        {"SELECT " + chain("Nom", " & ", 3002) + " FROM Vins",
         "Instruction trop complexe : expression de plus de 3000 termes enchaînés"},
        {"SELECT " + QString(100000, QLatin1Char('(')) + "1" + QString(100000, QLatin1Char(')')),
         "Instruction trop complexe"},
        {"SELECT '" + QString(5 * 1024 * 1024, QLatin1Char('x')) + "'",
         "Instruction trop longue (4194304 caractères au plus)"},
        // Beyond what SQLite reads: a left-to-right sum of 1001 numbers, 2001
        // columns, a chain of + over values of unknown kind.
        {"SELECT " + chain("Prix", " + ", 1001) + " FROM Vins",
         "Instruction trop complexe : expression trop longue"},
        {"SELECT " + chain("Nom", ", ", 2001) + " FROM Vins", "Instruction trop complexe : trop de colonnes"},
        {"SELECT " + chain("ChampPerso1 + Prix", " + ", 100) + " FROM Vins",
         "Instruction trop complexe : trop de niveaux imbriqués"},
    };
    // Only the first 80 characters go into the failure output, since some statements run to
    // megabytes.
    for (const auto& [sql, message] : cases) {
        EXPECT_EQ(errorOf(sql).toStdString(), message.toStdString()) << sql.left(80).toStdString();
    }
    // After all the failures the same connection must still answer normal queries.
    EXPECT_EQ(rows("SELECT Count(*) AS n FROM Vins"), QStringList({"n", "2"}));
}

// A stored query the engine cannot read fails when it is used; the file
// still opens.
TEST_F(EngineDatabase, AStoredQueryTooLongToReadFailsOnlyWhenUsed) {
    // The oversized query is inserted straight into _jet_queries with the SQLite API, so the
    // engine first meets it when the file is reopened.
    db_.createQueryDef("Lisible", "SELECT Nom FROM Vins");
    QString huge = "SELECT 1";
    // 160000 additions after "SELECT 1" exceed the 3000-term limit that the expected message
    // names.
    for (int i = 0; i < 160000; ++i) {
        huge += " + 1";
    }
    huge += " AS s FROM Vins";
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_.handle(), "INSERT INTO _jet_queries (name, sql) VALUES ('Enorme', ?)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray text = huge.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, and the length is passed explicitly instead of
    // relying on a terminating zero.
    sqlite3_bind_text(st, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    db_.close();
    // Opening must not parse stored queries eagerly to the point of failing, otherwise one bad
    // query would lock out the whole cellar.
    ASSERT_NO_THROW(db_.open(path()));
    EXPECT_EQ(db_.queryDefNames(), QStringList({"Lisible", "Enorme"}));
    EXPECT_EQ(rows("SELECT Nom FROM Lisible ORDER BY Nom"), QStringList({"Nom", "A", "B"}));
    // The error from the stored query is prefixed with its name, followed by the underlying parse
    // message.
    EXPECT_EQ(errorOf("SELECT s FROM Enorme").toStdString(),
              "La requête Enorme ne peut pas être exécutée : "
              "Instruction trop complexe : expression de plus de 3000 termes enchaînés");
}

// Long IN lists and Format patterns are read in one pass: 100 000 keys took
// 13 s, a pattern of 200 000 letters about 12 s.
TEST_F(EngineDatabase, LongListsAndPatternsTakeLinearTime) {
    // The list holds keys 10 to 100009 followed by 1. Only Cptr 1 exists among them, so only 'A'
    // comes back.
    QString keys;
    for (int i = 0; i < 100000; ++i) {
        keys += QString::number(i + 10) + ", ";
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(rows("SELECT Nom FROM Vins WHERE Cptr IN (" + keys + "1)"), QStringList({"Nom", "A"}));
    // The time bounds check for linear work; a cost that grew with the square of the list length
    // would take far longer.
    EXPECT_LT(timer.elapsed(), 5000);
    timer.restart();
    // The date pattern is 200000 'd' letters, and the number pattern is 100000 copies of "#,"
    // closed by "0". Only the start of the first result and the end of the second are checked.
    const QString days(200000, QLatin1Char('d'));
    const QString commas = QString("#,").repeated(100000) + "0";
    const QStringList got =
        rows("SELECT Format(#3/1/2005#, '" + days + "') AS d, Format(1234567, '" + commas + "') AS n");
    EXPECT_LT(timer.elapsed(), 3000);
    // The header line plus one row, with the two columns joined by '|'.
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[1].startsWith("mardi 1 mars 2005mardi")) << got[1].left(40).toStdString();
    // Thousands are grouped with a no-break space (U+00A0), so 1234567 becomes 1 234 567.
    EXPECT_TRUE(got[1].endsWith("|1\u00A0234\u00A0567")) << got[1].right(40).toStdString();
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be read. The tests
// use it to compare a file byte for byte before and after.
QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Runs SQLite statements on a file without the engine; returns the first
// value of the last one's first row.
QString rawSqlite(const QString& path, const char* sql) {
    // sqlite3_open with default flags creates the file if it is absent, which lets the caller
    // build a foreign database from nothing.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    QString value;
    const char* rest = sql;
    // prepare_v2 sets rest to the text after the statement it compiled, so the loop runs the
    // statements in turn until the text is used up.
    while (rest && *rest) {
        sqlite3_stmt* st = nullptr;
        // A failure to compile stops the loop, and SQLite's error text becomes the return value.
        if (sqlite3_prepare_v2(db, rest, -1, &st, &rest) != SQLITE_OK) {
            value = QString::fromUtf8(sqlite3_errmsg(db));
            break;
        }
        // st stays null for a remainder made only of blanks or comments. Each statement is stepped
        // once, so only its first row is read, and later statements overwrite value.
        if (st && sqlite3_step(st) == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// Opening a file and reading it leave it as it was, byte for byte: the views
// of another program stay, and a cellar's out-of-date views of its stored
// queries are written again only with a change of structure.
TEST_F(EngineTest, OpeningAndReadingLeaveTheFileAsItWas) {
    // This test uses the bare EngineTest fixture: its own connection is closed so that other files
    // can be opened and compared.
    db_.close();
    const QString other = file("autre.sqlite");
    // A plain SQLite file, not a cellar, with a table and a view of its own.
    rawSqlite(other,
              "CREATE TABLE T (x INTEGER, y TEXT); INSERT INTO T VALUES (1, 'un'), (2, 'deux');"
              "CREATE VIEW V AS SELECT y FROM T WHERE x > 1;");
    // Opening the file and running a SELECT through Database and Query must not change a single
    // byte.
    const QByteArray otherBefore = digest(other);
    {
        Database d;
        d.open(other);
        Query q(&d);
        q.setSql("SELECT y FROM T WHERE x = 2");
        q.open();
        EXPECT_EQ(q.field(0).asString(), "deux");
    }
    EXPECT_EQ(digest(other), otherBefore);
    {
        Database d;
        d.open(other);
        // Writes and a structure change through the engine must leave the foreign view V working.
        // It then returns the rows with x > 1: 'deux' and the new 'trois'.
        d.execute("INSERT INTO T (x, y) VALUES (3, 'trois')");
        d.execute("CREATE TABLE U (z LONG)");
    }
    EXPECT_EQ(rawSqlite(other, "SELECT group_concat(y) FROM V"), "deux,trois");

    db_.open(path());
    exec(miniCellarDdl());
    exec({"INSERT INTO Vins (Nom) VALUES ('A')"});
    db_.createQueryDef("Q", "SELECT Nom FROM Vins WHERE Cptr = 1");
    db_.createQueryDef("Q2", "SELECT Nom + '!' AS n FROM Q");
    db_.close();
    // The view Q is replaced behind the engine's back with one that returns 'périmée'. The engine
    // must still read Q from its stored definition, and must not rewrite the file while only
    // reading it or running a rolled-back change.
    rawSqlite(path(), "DROP VIEW Q; CREATE VIEW Q AS SELECT 'périmée' AS Nom");
    const QByteArray stale = digest(path());
    db_.open(path());
    EXPECT_EQ(rows("SELECT n FROM Q2"), QStringList({"n", "A!"}));
    db_.beginTransaction();
    db_.execute("UPDATE Vins SET Nom = 'B'");
    db_.rollback();
    EXPECT_EQ(rows("SELECT Nom FROM Q"), QStringList({"Nom", "A"}));
    db_.close();
    // Identical digest: reading Q2, and a transaction that was rolled back, left the stale view in
    // place.
    EXPECT_EQ(digest(path()), stale);
    db_.open(path());
    // A change of structure is what makes the engine write its views again, which replaces the
    // stale Q.
    exec({"CREATE TABLE W (x LONG)"});
    db_.close();
    EXPECT_FALSE(rawSqlite(path(), "SELECT sql FROM sqlite_master WHERE name = 'Q'").contains("périmée"));
    db_.open(path());
    EXPECT_EQ(rows("SELECT n FROM Q2"), QStringList({"n", "A!"}));
}

// addLine builds the SQL in pieces. Names are looked up in the result without regard to case. The
// literal #3/1/2005# is read month first and shown day first as 01/03/2005. A NULL field reads as
// false and as an empty string. recNo counts from 0.
TEST_F(EngineDatabase, QueryObjectReadsRowsForwardAndBack) {
    Query q(&db_);
    q.clear();
    q.addLine("SELECT Cptr, Nom, Prix, Millesime AS Annee, #3/1/2005# AS D, Vrac");
    q.addLine("FROM Vins ORDER BY Cptr");
    q.open();
    ASSERT_TRUE(q.isActive());
    EXPECT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.fieldName(3), "Annee");
    EXPECT_EQ(q.field("nom").asString(), "A");
    EXPECT_EQ(q.field("PRIX").asFloat(), 10.0);
    EXPECT_EQ(q.field("d").asString(), "01/03/2005");
    EXPECT_EQ(q.field("d").asDateTime(), QDateTime(QDate(2005, 3, 1), QTime(0, 0)));
    EXPECT_TRUE(q.field("Vrac").isNull());
    EXPECT_FALSE(q.field("Vrac").asBoolean());
    EXPECT_EQ(q.field("Vrac").asString(), "");
    q.next();
    EXPECT_EQ(q.field(1).asString(), "B");
    q.next();
    EXPECT_TRUE(q.eof());
    // Reading a field once the query is past its last row throws instead of returning a value.
    EXPECT_THROW(q.field(1), EngineError);
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.field("Annee").asInteger(), 2005);
    EXPECT_TRUE(q.locate("Nom", "B"));
    EXPECT_EQ(q.field("Cptr").asInteger(), 2);
    // locate compares case-sensitively unless its third argument is true.
    EXPECT_FALSE(q.locate("Nom", "b"));
    EXPECT_TRUE(q.locate("Nom", "b", true));
    EXPECT_TRUE(q.locate("Annee", 2005));
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_THROW(q.field("Absent"), EngineError);
    q.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_TRUE(q.eof());
    // execSql runs a statement that returns no rows, and rowsAffected reports how many rows it
    // changed.
    q.setSql("UPDATE Vins SET Prix = 12.5 WHERE Cptr = 1");
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    q.setSql("SELECT Prix, '7,5' AS t, 'abc' AS u FROM Vins WHERE Cptr = 1");
    q.open();
    // Numbers are written with a decimal comma (12,5), and '7,5' is read back as 7.5. Text that is
    // not a number refuses asInteger.
    EXPECT_EQ(q.field("Prix").asString(), "12,5");
    EXPECT_EQ(q.field("t").asFloat(), 7.5);
    EXPECT_THROW(q.field("u").asInteger(), EngineError);
}

// A forward-only query may call first() only while still on its first row. Any step back
// afterwards, including one from locate, throws. The UPDATE runs while the query is open; the rest
// is read ahead, so the current row stays 'B' and the later rows C and D come through unchanged.
TEST_F(EngineDatabase, ForwardOnlyQueryReadsEveryRowOnceAndRefusesToGoBack) {
    exec({"INSERT INTO Vins (Nom, Prix) VALUES ('C', 3)", "INSERT INTO Vins (Nom, Prix) VALUES ('D', 4)"});
    Query q(&db_);
    q.setForwardOnly(true);
    q.setSql("SELECT Nom, Prix FROM Vins ORDER BY Nom");
    q.open();
    q.first();  // still on the first row: allowed
    QStringList lus;
    lus << q.field(0).asString();
    q.next();
    lus << q.field(0).asString() + q.field(1).asString();
    // A write while the query is open reads the rest ahead: the current row stays.
    exec({"UPDATE Vins SET Prix = 99 WHERE Nom = 'A'"});
    EXPECT_EQ(q.field(0).asString(), "B");
    for (q.next(); !q.eof(); q.next()) {
        lus << q.field(0).asString() + q.field(1).asString();
    }
    EXPECT_EQ(lus, QStringList({"A", "B20", "C3", "D4"}));
    try {
        q.first();
        ADD_FAILURE() << "first() went back";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La requête ne lit ses lignes qu'en avançant"));
    }
    EXPECT_THROW(q.locate("Nom", "A"), EngineError);

    // recordCount keeps what it reads, so the current row is still there.
    q.open();
    q.next();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field(0).asString(), "B");
}

// An insert and an ADD/DROP COLUMN on the table being read must not invalidate the open query. The
// new row 'C' may or may not show up, so only the first two names are fixed.
TEST_F(EngineDatabase, OpenQueriesSurviveStructureChangesAndWrites) {
    Query reader(&db_);
    reader.setSql("SELECT Nom FROM Vins ORDER BY Cptr");
    reader.open();
    exec({"INSERT INTO Vins (Nom) VALUES ('C')", "ALTER TABLE Vins ADD COLUMN Extra LONG",
          "ALTER TABLE Vins DROP COLUMN Extra"});
    QStringList names;
    for (reader.first(); !reader.eof(); reader.next()) {
        names << reader.field(0).asString();
    }
    EXPECT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(0, 2), QStringList({"A", "B"}));
}

// Destroying a Database detaches the queries that use it. The query becomes inactive, its
// database() becomes null, and opening it again throws instead of touching a freed connection.
TEST_F(EngineTest, AQueryOutlivesItsConnection) {
    Query q;
    {
        Database other;
        other.open(path());
        q.setDatabase(&other);
        q.setSql("SELECT 1 AS x");
        q.open();
        EXPECT_TRUE(q.isActive());
    }
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.database(), nullptr);
    EXPECT_THROW(q.open(), EngineError);
}

// inTransaction follows transactions begun through the API and through plain BEGIN
// TRANSACTION/COMMIT statements alike. commit with no open transaction throws.
TEST_F(EngineDatabase, TransactionsCommitAndRollBack) {
    db_.beginTransaction();
    EXPECT_TRUE(db_.inTransaction());
    db_.execute("DELETE FROM Vins");
    db_.rollback();
    EXPECT_EQ(rows("SELECT Count(*) AS n FROM Vins"), QStringList({"n", "2"}));
    db_.execute("BEGIN TRANSACTION");
    db_.execute("DELETE FROM Vins WHERE Cptr = 1");
    db_.execute("COMMIT");
    EXPECT_FALSE(db_.inTransaction());
    EXPECT_EQ(rows("SELECT Count(*) AS n FROM Vins"), QStringList({"n", "1"}));
    EXPECT_THROW(db_.commit(), EngineError);
}

// compact writes a new file with the tables, the stored queries and the data. It refuses to
// overwrite an existing target, so the second call throws.
TEST_F(EngineDatabase, CompactionCopiesTablesQueriesAndData) {
    db_.createQueryDef("Q", "SELECT Nom FROM Vins WHERE Cptr = 2");
    db_.close();
    const QString copy = file("Compacte.MDB");
    Database::compact(path(), copy);
    EXPECT_THROW(Database::compact(path(), copy), EngineError);
    Database other;
    other.open(copy);
    Query q(&other);
    q.setSql("SELECT * FROM Q");
    q.open();
    EXPECT_EQ(q.field("Nom").asString(), "B");
}

// messageOf returns the error message from opening a path, or an empty string if opening worked.
// Each file below must be refused with a message: a missing file, a text file, an empty file, a
// truncated cellar, damaged pages and an unreadable file. Finally, createEmpty refuses a path that
// already exists.
TEST_F(EngineTest, OpeningRefusesFilesThatAreNotCellars) {
    db_.close();
    auto messageOf = [&](const QString& p) {
        try {
            Database d;
            d.open(p);
        } catch (const EngineError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(messageOf(file("absent.mdb")).contains("n'existe pas"));
    QFile text(file("texte.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Ceci n'est pas une base.\n");
    text.close();
    EXPECT_TRUE(messageOf(text.fileName()).contains("n'est pas une base de cave"));
    QFile empty(file("vide.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(messageOf(empty.fileName()).contains("n'est pas une base de cave"));
    // A cellar cut in the middle.
    {
        Database big;
        const QString p = file("coupee.mdb");
        Database::createEmpty(p);
        big.open(p);
        big.execute("CREATE TABLE T (x TEXT)");
        big.beginTransaction();
        // 300 rows of 200 characters make a file several pages long, so cutting it in half removes
        // real data, not just slack.
        for (int i = 0; i < 300; ++i) {
            big.execute(
                QStringLiteral("INSERT INTO T (x) VALUES ('%1')").arg(QString(200, QLatin1Char('x'))));
        }
        big.commit();
        big.close();
        QFile f(p);
        ASSERT_TRUE(f.resize(f.size() / 2));
        EXPECT_TRUE(messageOf(p).contains("n'est pas une base de cave"));
    }
    // Corrupt pages behind a valid header.
    {
        const QString p = file("abimee.mdb");
        QFile::copy(path(), p);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        // Every byte after the 100-byte SQLite header is overwritten with 0x7f. The kind of
        // failure may vary, so only a non-empty message is required.
        f.write(QByteArray(static_cast<int>(f.size()) - 100, '\x7f'));
        f.close();
        EXPECT_FALSE(messageOf(p).isEmpty());
    }
    if (::geteuid() != 0) {  // the super-user reads and writes anything
        const QString p = file("protegee.mdb");
        QFile::copy(path(), p);
        QFile::setPermissions(p, QFile::ReadOwner);
        EXPECT_TRUE(messageOf(p).contains("accès refusé"));
    }
    EXPECT_THROW(Database::createEmpty(path()), EngineError);
}

// The alias is written under the LocalMachine settings key with a Path value, and aliasPath reads
// it back. A failed openAlias also leaves the previously open connection closed.
TEST_F(EngineTest, OpenAliasResolvesThePathOfTheRegistry) {
    db_.close();
    SettingsStore store(SettingsRoot::LocalMachine);
    ASSERT_TRUE(store.openKey(SettingsStore::aliasesKey() + "Essai", true));
    ASSERT_TRUE(store.writeString("Path", path()));
    store.closeKey();
    EXPECT_EQ(Database::aliasPath("Essai"), path());
    Database d;
    d.openAlias("Essai");
    EXPECT_TRUE(d.isOpen());
    EXPECT_EQ(d.aliasName(), "Essai");
    EXPECT_THROW(d.openAlias("Absent"), EngineError);
    EXPECT_FALSE(d.isOpen());
}

// Runs in a child process: opens the cellar (exclusively or not), reports on
// the pipe whether it could, and keeps it open until the parent closes its end.
pid_t holdInChild(const QString& path, bool exclusive, int& readFd) {
    // Two pipes are used. toParent carries the child's one-byte answer; toChild is held open by
    // the parent, and the child blocks reading it until the parent closes it, which ends the read
    // at end of file.
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) {
        return -1;
    }
    pid_t pid = ::fork();
    // The child closes the pipe ends it does not use. It answers 'y' only after open succeeds and
    // 'n' when open throws. _exit ends it without running the inherited test framework's cleanup.
    if (pid == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        char result = 'n';
        try {
            Database d;
            d.open(path, exclusive);
            result = 'y';
            ::write(toParent[1], &result, 1);
            char c;
            ::read(toChild[0], &c, 1);
        } catch (...) {
            ::write(toParent[1], &result, 1);
        }
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    // The parent waits for the answer. It then reuses readFd to hand back the write end toward the
    // child, which release later closes.
    readFd = toParent[0];
    char result = 0;
    ::read(readFd, &result, 1);
    ::close(readFd);
    readFd = toChild[1];  // closing it lets the child go
    // A negative pid means the child could not open the file, but it still has to be reaped, which
    // release does with the absolute value.
    return result == 'y' ? pid : -pid;
}

// Closing fd lets the child return from its read and exit, and waitpid then collects it.
void release(pid_t pid, int fd) {
    ::close(fd);
    int status = 0;
    ::waitpid(pid < 0 ? -pid : pid, &status, 0);
}

// While another process holds the file, an exclusive open must fail with the "already open"
// message, though a shared open still works. Once this process holds the file exclusively, both
// another process and a second connection in this process are refused until it closes.
TEST_F(EngineTest, ExclusiveOpenFailsWhileAnotherProcessHoldsTheFile) {
    db_.close();
    int fd = -1;
    pid_t child = holdInChild(path(), false, fd);
    ASSERT_GT(child, 0) << "the child could not open the cellar";
    Database d;
    try {
        d.open(path(), true);
        FAIL() << "exclusive open succeeded while another process held the file";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains("est déjà ouverte par un autre programme"))
            << e.message().toStdString();
    }
    d.open(path(), false);  // a shared open is fine
    d.close();
    release(child, fd);
    d.open(path(), true);
    EXPECT_TRUE(d.isExclusive());
    // Now nobody else gets in, not even for a shared connection.
    child = holdInChild(path(), false, fd);
    EXPECT_LT(child, 0);
    release(child, fd);
    Database second;
    EXPECT_THROW(second.open(path(), false), EngineError);
    d.close();
    second.open(path(), false);
}

}  // namespace
}  // namespace vinorium::test

namespace vinorium::test {
namespace {

// The stored queries of the cellar are planned two ways (one aggregate per
// wine through the index, or one aggregation of all movements for statements
// that read every wine): both must give the rows of the literal grouping.
TEST_F(EngineTest, StockQueriesGiveTheSameRowsWhateverThePlan) {
    // createLayout builds the cellar with its stored queries. Wine 1 has movements of 6 and -2,
    // leaving 4 bottles. Wine 2 has no movements. Wine 3 names an appellation that does not exist,
    // and is missing from the expected rows together with its movement.
    data::schema::createLayout(db_);
    exec({"INSERT INTO Appellations (Appellation, Region) VALUES ('Bordeaux', 'Bordeaux')",
          "INSERT INTO Vins (Nom, Recoltant, Appellation, Type, Millesime, Prix, Vrac) VALUES "
          "('A', 'r', 'Bordeaux', 'Rouge', 2005, 10, -1)",
          "INSERT INTO Vins (Nom, Recoltant, Appellation, Type, Prix) VALUES ('', 'Martin', 'Bordeaux', "
          "'Blanc', 0)",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('Sans appellation', 'Absente', 'Rouge')",
          "INSERT INTO [Sortie cave] (Cptr, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (1, 6, 3)",
          "INSERT INTO [Sortie cave] (Cptr, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (1, -2, 4)",
          "INSERT INTO [Sortie cave] (Cptr, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (3, 5, 1)"});
    const QString everyRow = "SELECT * FROM RequeteListe AS T WHERE (QuantiteRestante >= 0) ORDER BY Cptr";
    const QString selected =
        "SELECT * FROM RequeteListe AS T WHERE (QuantiteRestante >= 0) AND Cptr IN (SELECT Cptr FROM Vins) "
        "ORDER BY Cptr";
    // translate returns the SQL the engine will run, and "_agg" marks the plan that aggregates
    // every movement at once. Adding a Cptr IN filter switches to the plan with one aggregate per
    // wine. Both must give the same rows.
    EXPECT_TRUE(db_.translate(everyRow).contains("_agg"));
    EXPECT_FALSE(db_.translate(selected).contains("_agg"));
    const QStringList expected = rows(selected);
    // The header and one line for each of wines 1 and 2.
    ASSERT_EQ(expected.size(), 3);
    EXPECT_TRUE(expected[1].startsWith("A|A   (Bordeaux 2005, 4 bouteilles)|4|1|"))
        << expected[1].toStdString();
    EXPECT_TRUE(expected[2].startsWith("Martin|Martin   (Bordeaux , 0 bouteilles)|0|2|"))
        << expected[2].toStdString();
    EXPECT_TRUE(expected[1].endsWith("|7,50|1")) << expected[1].toStdString();
    EXPECT_EQ(rows(everyRow), expected);
    // Stock per position.
    EXPECT_EQ(
        rows("SELECT Cptr, Position, QuantiteRestante FROM RequeteInitialePositions ORDER BY Cptr, Position"),
        QStringList({"Cptr|Position|QuantiteRestante", "1|3|6", "1|4|-2", "2|\\N|0"}));
}

// Grouped by a column of the movements as well (the stock per wine and
// position): the plan sums the movements per wine and position apart, and
// must give the rows of the literal grouping, in its order where the
// statement leaves the order to the grouping. The literal twin of each
// statement is the same text with a HAVING clause, which keeps the grouping.
TEST_F(EngineTest, GroupingByAMovementColumnGivesTheLiteralRowsInTheirOrder) {
    // Wine 4 has one movement without a position, and wine 5's two movements in position 3 sum to
    // 1. Each case is split at the end of its GROUP BY. Adding "HAVING 1 = 1" there gives the
    // literal twin, whose rows and order the planned version must reproduce.
    data::schema::createLayout(db_);
    exec({"INSERT INTO Appellations (Appellation, Region) VALUES ('Bordeaux', 'Bordeaux')",
          "INSERT INTO Appellations (Appellation, Region) VALUES ('Chablis', 'Bourgogne')",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('Zeta', 'Bordeaux', 'Rouge')",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('alpha', 'Chablis', 'Blanc')",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('Hors', 'Absente', 'Rouge')",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('Beta', 'Bordeaux', 'Rouge')",
          "INSERT INTO Vins (Nom, Appellation, Type) VALUES ('Alpha', 'Bordeaux', 'Rosé')"});
    // Wine 1 in positions 3 and 4 (two movements in 3, a comment in two
    // cases), wine 2 without movements, wine 3 outside the appellations,
    // wine 4 in position 1 and nowhere, wine 5 in position 3.
    for (const char* m : {"1, 6, 3, 'Cave'", "1, -1, 3, 'cave'", "1, 2, 4, NULL", "3, 5, 1, NULL",
                          "4, 2, 1, 'x'", "4, 1, NULL, NULL", "5, 3, 3, NULL", "5, -2, 3, NULL"}) {
        exec({QStringLiteral("INSERT INTO [Sortie cave] (Cptr, QuantiteEntreeSortie, PositionEntreeSortie, "
                             "CommentaireEntreeSortie) VALUES (%1)")
                  .arg(QLatin1String(m))});
    }
    // literalList takes the text of RequeteListePositions and replaces its source with the HAVING
    // twin of RequeteInitialePositions. The result is a literal form of the stored list query.
    const QString positions = data::schema::queryText(data::schema::query::kRequeteInitialePositions);
    const QString joined =
        "FROM (Vins INNER JOIN Appellations ON Vins.Appellation = Appellations.Appellation) "
        "LEFT JOIN [Sortie cave] ON Vins.Cptr = [Sortie cave].Cptr ";
    const QString literalList =
        "(" +
        data::schema::queryText(data::schema::query::kRequeteListePositions)
            .replace("FROM RequeteInitialePositions", "FROM (" + positions + " HAVING 1 = 1) AS R") +
        ") AS L";
    struct Case {
        const char* name;
        QString head;  // up to the end of the GROUP BY
        QString tail;  // after it
        QString planned;
    };
    const std::vector<Case> cases = {
        {"the stored query itself", positions, {}, {}},
        {"a movement key after the wine's",
         "SELECT Vins.Nom, [Sortie cave].PositionEntreeSortie AS P, Sum(QuantiteEntreeSortie) AS Q, "
         "Count([Sortie cave].Cptr) AS N " +
             joined + "GROUP BY Vins.Nom, Vins.Cptr, [Sortie cave].PositionEntreeSortie",
         {},
         {}},
        {"a text key, grouped without case",
         "SELECT Vins.Cptr, LCase(CommentaireEntreeSortie) AS C, Sum(QuantiteEntreeSortie) AS Q " + joined +
             "GROUP BY CommentaireEntreeSortie, Vins.Cptr",
         {},
         {}},
        {"a TOP without order",
         "SELECT TOP 3 Vins.Cptr, PositionEntreeSortie, Sum(QuantiteEntreeSortie) AS Q " + joined +
             "GROUP BY PositionEntreeSortie, Vins.Cptr",
         {},
         {}},
        {"an order of its own",
         "SELECT Vins.Cptr, PositionEntreeSortie, Sum(QuantiteEntreeSortie) AS Q " + joined +
             "GROUP BY PositionEntreeSortie, Vins.Cptr",
         " ORDER BY Sum(QuantiteEntreeSortie) DESC, Vins.Cptr DESC, PositionEntreeSortie",
         {}},
        // Through the stored query: inlined in a statement that reads every
        // row, its view in one that selects by value.
        {"the tree's positions",
         "SELECT iif(IsNull(Position), 0, Position) AS P, Count(Cptr) AS N, Sum(QuantiteRestante) AS Q FROM "
         "RequeteInitialePositions GROUP BY iif(IsNull(Position), 0, Position)",
         " ORDER BY iif(IsNull(Position), 0, Position)",
         "SELECT iif(IsNull(Position), 0, Position) AS P, Count(Cptr) AS N, Sum(QuantiteRestante) AS Q FROM "
         "(" +
             positions +
             " HAVING 1 = 1) AS R GROUP BY iif(IsNull(Position), 0, Position) "
             "ORDER BY iif(IsNull(Position), 0, Position)"},
        {"the list of the positions, every row",
         "SELECT Cptr, Position, NomListe, QuantiteRestante FROM RequeteListePositions",
         {},
         "SELECT Cptr, Position, NomListe, QuantiteRestante FROM " + literalList},
        {"a node of one position",
         "SELECT Cptr, NomListe FROM RequeteListePositions WHERE (QuantiteRestante > 0) AND (Position = 3)",
         {},
         "SELECT Cptr, NomListe FROM " + literalList + " WHERE (QuantiteRestante > 0) AND (Position = 3)"},
        {"the wines of some positions",
         "SELECT Cptr, Position, QuantiteRestante FROM RequeteInitialePositions WHERE Position IN (1, 3, 4)",
         {},
         "SELECT Cptr, Position, QuantiteRestante FROM (" + positions +
             " HAVING 1 = 1) AS R WHERE Position IN (1, 3, 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When a case gives its own literal text, both planned and literal are that text. The
        // translate checks are then skipped, and the statement built from head and tail is
        // compared with it.
        const QString planned = c.planned.isEmpty() ? c.head + c.tail : c.planned;
        const QString literal = c.planned.isEmpty() ? c.head + " HAVING 1 = 1" + c.tail : c.planned;
        if (c.planned.isEmpty()) {
            EXPECT_TRUE(db_.translate(planned).contains("_agg")) << db_.translate(planned).toStdString();
            EXPECT_FALSE(db_.translate(literal).contains("_agg"));
        }
        const QStringList got = rows(c.head + c.tail);
        // More than a header and one row, so the comparison is made on real groups.
        EXPECT_GT(got.size(), 2);
        // The header is dropped and the rows are compared as one joined string, so the order
        // counts as well as the contents.
        EXPECT_EQ(got.mid(1).join('\n').toStdString(), rows(literal).mid(1).join('\n').toStdString());
    }
}

}  // namespace
}  // namespace vinorium::test
