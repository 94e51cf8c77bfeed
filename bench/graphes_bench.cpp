// The graph statements of the graph window's main combinations on generated
// cellars of 10 000 and 100 000 wines, each run by the engine (as the window
// builds it), beside the same cross-tab written by hand for SQLite: the pivot
// values read first, then one CASE column per value, as a cross-tab is run.
// The rows' labels of both are checked equal once, untimed.

#include "cellargen.h"
#include "lecturesqlite.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "graphes/requetegraphe.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using vinorium::bench::lisSqlite;

using vinorium::programme;
using vinorium::graphes::CataloguesGraphe;
using vinorium::graphes::DefinitionGraphe;

// Each wine's stock, as the stored query computes it, and the bottle price.
const char* const kSource =
    "FROM Vins v JOIN Appellations a ON a.Appellation = v.Appellation LEFT JOIN (SELECT Cptr, "
    "sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" GROUP BY Cptr) s ON s.Cptr = v.Cptr";
// Dated movements of each wine with its appellation, used as {E}. It ends in an open WHERE clause,
// so templates add their own conditions after it with AND.
const char* const kMouvements =
    "FROM \"Sortie cave\" m JOIN Vins v ON v.Cptr = m.Cptr JOIN Appellations a ON a.Appellation = "
    "v.Appellation WHERE m.DateEntreeSortie IS NOT NULL";
// Bottle price, used as {PRIX}: zero for a zero or Null price; otherwise the price, times 0.75 for
// a Vrac wine, formatted with '#.00', its comma turned into a dot and cast back to REAL.
const char* const kPrix =
    "(CASE WHEN v.Prix = 0 OR v.Prix IS NULL THEN 0 ELSE CAST(replace(jet_format(CASE WHEN v.Vrac THEN 0.75 "
    "ELSE 1 END * v.Prix, '#.00'), ',', '.') AS REAL) END)";
// Month key, used as {M}: the year times 365 plus the month times 30, read from characters 1 to 4
// and 6 to 7 of the date text. For 2023-04-15 this gives 738395 + 120 = 738515. A year's step
// (365) exceeds eleven months' (330), so sorting by the key is chronological.
const char* const kMois =
    "CAST(substr(m.DateEntreeSortie, 1, 4) AS INTEGER) * 365 + CAST(substr(m.DateEntreeSortie, 6, 2) AS "
    "INTEGER) * 30";

// One benchmarked combination: its label, the definition the engine's graph builder receives, and
// the SQLite equivalent written by hand, whose first column must match the engine's row labels.
struct Combinaison {
    const char* nom;
    DefinitionGraphe definition;
    // The hand-written statement; {P} is replaced by the CASE columns of the
    // pivot values that pivot (a statement) gives, aggregated by agregat.
    const char* sqlite;
    // Null when the statement is not crossed. croiseSqlite then runs the template as it stands,
    // with no {P} to fill.
    const char* pivot = nullptr;
    // A QString::arg pattern: %1 receives each pivot value as a quoted literal, giving one
    // aggregated CASE column per value.
    const char* agregat = nullptr;
};

// Each entry's position is the benchmark's second argument. Every template puts the label first
// and the sort key second, and orders its rows as the engine does, because the labels are compared
// in order.
const Combinaison kCombinaisons[] = {
    {"NombreDeVinsParType",
     {.mesure = "Vin", .axeX = "Type"},
     "SELECT v.Type, v.Type, count(*) {S} WHERE coalesce(s.q, 0) > 0 AND v.Type IS NOT NULL GROUP BY v.Type "
     "ORDER BY v.Type"},
    {"BouteillesParMillesimeEtType",
     {.mesure = "Bouteilles en cave", .axeX = "Millesime", .axeZ = "Type"},
     "SELECT v.Millesime, v.Millesime{P} {S} WHERE coalesce(s.q, 0) > 0 AND v.Millesime IS NOT NULL GROUP BY "
     "v.Millesime ORDER BY v.Millesime",
     "SELECT DISTINCT v.Type {S} WHERE coalesce(s.q, 0) > 0 AND v.Millesime IS NOT NULL ORDER BY 1",
     "sum(CASE WHEN v.Type = %1 THEN s.q END)"},
    {"SortiesParMoisEtAnnee",
     {.mesure = "Bouteilles sorties", .axeX = "Mois et année"},
     "SELECT jet_format(m.DateEntreeSortie, 'mmm yyyy'), {M}, -sum(m.QuantiteEntreeSortie) {E} AND "
     "m.QuantiteEntreeSortie < 0 GROUP BY 1, 2 ORDER BY 2"},
    {"SommeDesPrixParRegion",
     {.operation = "la somme", .mesure = "Prix", .axeX = "Region"},
     "SELECT a.Region, a.Region, sum({PRIX} * s.q) {S} WHERE coalesce(s.q, 0) > 0 AND a.Region IS NOT NULL "
     "GROUP BY a.Region ORDER BY a.Region"},
    {"MaximumDesEntreesParAnneeEtType",
     {.operation = "le maximum", .mesure = "Bouteilles entrées", .axeX = "Année", .axeZ = "Type"},
     "SELECT substr(m.DateEntreeSortie, 1, 4), CAST(substr(m.DateEntreeSortie, 1, 4) AS INTEGER){P} {E} AND "
     "m.QuantiteEntreeSortie > 0 GROUP BY 1, 2 ORDER BY 2",
     "SELECT DISTINCT v.Type {E} AND m.QuantiteEntreeSortie > 0 ORDER BY 1",
     "max(CASE WHEN v.Type = %1 THEN m.QuantiteEntreeSortie END)"},
    {"NombreDAppellationsParRegion",
     {.mesure = "Appellation", .axeX = "Region"},
     "SELECT a.Region, a.Region, count(v.Appellation) {S} WHERE v.Cptr IN (SELECT max(v2.Cptr) FROM Vins v2 "
     "JOIN "
     "Appellations a2 ON a2.Appellation = v2.Appellation GROUP BY a2.Region, v2.Appellation) AND "
     "coalesce(s.q, "
     "0) > 0 AND a.Region IS NOT NULL GROUP BY a.Region ORDER BY a.Region"},
};

// Expands the shared fragments {S}, {E}, {PRIX} and {M}. {P} stays for croiseSqlite, which fills
// it only after reading the pivot values.
QString texte(const char* modele) {
    return QString::fromUtf8(modele)
        .replace(QStringLiteral("{S}"), QString::fromUtf8(kSource))
        .replace(QStringLiteral("{E}"), QString::fromUtf8(kMouvements))
        .replace(QStringLiteral("{PRIX}"), QString::fromUtf8(kPrix))
        .replace(QStringLiteral("{M}"), QString::fromUtf8(kMois));
}

// The hand-written cross-tab: its pivot values, then the grouped rows.
long long croiseSqlite(sqlite3* db, const Combinaison& c, QStringList* premiers = nullptr) {
    QString sql = texte(c.sqlite);
    if (c.pivot) {
        sqlite3_stmt* stmt = nullptr;
        // The distinct pivot values, sorted by ORDER BY 1, fix the number and order of the CASE
        // columns.
        const QByteArray pivot = texte(c.pivot).toUtf8();
        sqlite3_prepare_v2(db, pivot.constData(), static_cast<int>(pivot.size()), &stmt, nullptr);
        QString colonnes;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QString valeur = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            // Each value becomes an SQL literal with its quotes doubled. For example, with the
            // agregat max(CASE WHEN v.Type = %1 THEN m.QuantiteEntreeSortie END) and the value X,
            // the text appended is ", max(CASE WHEN v.Type = 'X' THEN m.QuantiteEntreeSortie
            // END)".
            valeur.replace(QLatin1Char('\''), QStringLiteral("''"));
            colonnes += QStringLiteral(", ") +
                        QString::fromUtf8(c.agregat).arg(QLatin1Char('\'') + valeur + QLatin1Char('\''));
        }
        sqlite3_finalize(stmt);
        // With no pivot rows, {P} becomes empty and only the label and key columns remain.
        sql.replace(QStringLiteral("{P}"), colonnes);
    }
    // Only column 0 is kept as text, to match the engine's first field; every column is still
    // read.
    return lisSqlite(db, sql.toUtf8(), premiers, 0);
}

// Reads every field of every row as text, forward only, so the engine converts as many values as
// lisSqlite does. It keeps the first field when premiers is given.
long long lisMoteur(const QString& sql, QStringList* premiers = nullptr) {
    vinorium::data::Query q(&programme().dbBase);
    q.setForwardOnly(true);
    q.setSql(sql);
    q.open();
    long long n = 0;
    for (; !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            benchmark::DoNotOptimize(q.field(i).asString());
        }
        if (premiers) {
            *premiers << q.field(0).asString();
        }
        ++n;
    }
    return n;
}

// Builds the statement as the graph window would, with names left untranslated. Both benchmarks
// call it outside their timed loops.
QString instruction(const Combinaison& c) {
    const auto catalogues = CataloguesGraphe::Construit([](const QString& n) { return n; }, {}, 2026);
    return vinorium::graphes::ConstruitRequeteGraphe(catalogues, c.definition, QString()).sql;
}

// Resets the program state and opens the cached generated cellar of the given size on the
// program's connection. The connection closes when the benchmark function returns.
struct Cave {
    explicit Cave(int taille) {
        vinorium::reinitialiseProgramme();
        programme().dbBase.open(vinorium::bench::cachedCellar(taille));
    }
    ~Cave() { programme().dbBase.close(); }
};

// range(0) is the cellar size and range(1) the combination index. Only the engine's run and read
// are timed.
void Graphe_Moteur(benchmark::State& state) {
    const Combinaison& c = kCombinaisons[state.range(1)];
    state.SetLabel(c.nom);
    Cave cave(static_cast<int>(state.range(0)));
    const QString sql = instruction(c);
    long long lignes = 0;
    for (auto _ : state) {
        lignes = lisMoteur(sql);
    }
    state.counters["lignes"] = static_cast<double>(lignes);
}

void Graphe_SQLite(benchmark::State& state) {
    const Combinaison& c = kCombinaisons[state.range(1)];
    state.SetLabel(c.nom);
    Cave cave(static_cast<int>(state.range(0)));
    // The raw handle of the connection the engine uses, so both sides read the same cellar.
    sqlite3* h = programme().dbBase.handle();
    QStringList moteur, sqlite;
    // Untimed check: the engine's labels and the hand-written ones must be equal, and in the same
    // order, before anything is timed.
    lisMoteur(instruction(c), &moteur);
    croiseSqlite(h, c, &sqlite);
    if (moteur != sqlite) {
        state.SkipWithError(qPrintable(QStringLiteral("lignes différentes : %1 / %2 (%3 / %4)")
                                           .arg(moteur.size())
                                           .arg(sqlite.size())
                                           .arg(moteur.value(0), sqlite.value(0))));
        return;
    }
    long long lignes = 0;
    for (auto _ : state) {
        // Each iteration also reruns the pivot statement and rebuilds the text, as a cross-tab is
        // run.
        lignes = croiseSqlite(h, c);
    }
    state.counters["lignes"] = static_cast<double>(lignes);
}

// Registers every pair of size and combination: two sizes times six combinations give twelve runs
// per benchmark, each with the arguments {size, index}.
void Tailles(benchmark::internal::Benchmark* b) {
    for (const int taille : {10000, 100000}) {
        for (int i = 0; i < static_cast<int>(std::size(kCombinaisons)); ++i) {
            b->Args({taille, i});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Graphe_SQLite)->Apply(Tailles);
BENCHMARK(Graphe_Moteur)->Apply(Tailles);

}  // namespace
