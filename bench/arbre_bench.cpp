// The classification tree on generated cellars of 10 000 and 100 000 wines,
// with five value nodes open (a colour, a vintage, a position, a price bracket
// and an appellation): a reload after one wine changed, as after a save; and
// beside it, in the same run and on the same connection, the statements of
// that reload run by the engine alone, and the same rows read by statements
// written by hand for SQLite (checked equal to the engine's once, untimed).
// With ARBRE_DETAIL set, the SQLite benchmark also prints each statement's
// time through the engine and by hand, once, before it measures; with
// ARBRE_PLAN as well, the engine's SQLite text and SQLite's plan for it.

#include "cellargen.h"
#include "fenetrebench.h"
#include "lecturesqlite.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "navigation/arbreclassements.h"
#include "navigation/arbreclassements_modele.h"

#include <QElapsedTimer>
#include <QTreeView>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using vinorium::bench::lisSqlite;

using vinorium::programme;
using vinorium::navigation::ArbreClassements;
using vinorium::navigation::NoeudClassement;

// The hand-written statements, in the order the reload sends its own. {S} is
// the stock of each wine, {N} a wine's list caption, {P} the bottle price as
// the stored query computes it, {T} the price bracket's key.
const char* const kStock = "(SELECT sum(QuantiteEntreeSortie) FROM \"Sortie cave\" WHERE Cptr = v.Cptr)";
// The caption falls back to Recoltant when Nom is empty or NULL, and coalesce keeps a NULL
// Recoltant from turning the whole concatenated caption into NULL, since NULL || text is NULL in
// SQLite.
const char* const kNomComplet =
    "(CASE WHEN v.Nom = '' OR v.Nom IS NULL THEN coalesce(v.Recoltant, '') ELSE v.Nom END)";
// Prix is scaled by 0.75 for Vrac wines, formatted with two decimals by jet_format, any decimal
// comma replaced by a point, then cast back to REAL. This rounds the price the same way the stored
// query does, so bracket keys match. A zero or NULL price stays 0.
const char* const kPrix =
    "(CASE WHEN v.Prix = 0 OR v.Prix IS NULL THEN 0 ELSE CAST(replace(jet_format(CASE WHEN v.Vrac THEN 0.75 "
    "ELSE 1 END * v.Prix, '#.00'), ',', '.') AS REAL) END)";
// Brackets are 5 € wide; the key is the bracket number plus one, zero-padded, followed by '/5'.
// For example, P = 12.5 gives CAST(2.5 AS INTEGER) = 2, then 3, so the key is '03/5', the 10 € à
// 15 € bracket. A zero price gives '00/5', which sorts first.
const char* const kCleTranche =
    "(CASE WHEN {P} = 0 THEN '00' ELSE printf('%02d', CAST({P} / 5 AS INTEGER) + 1) END || '/5')";
// The inner joins drop wines that have no Appellations row or no "Sortie cave" rows, and s.q > 0
// keeps only wines whose entries and exits sum to a positive stock.
const char* const kEnStock =
    "FROM Vins v JOIN Appellations a ON a.Appellation = v.Appellation JOIN (SELECT Cptr, "
    "sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" GROUP BY Cptr) s ON s.Cptr = v.Cptr WHERE s.q > 0";

// {T} must be expanded before {P} because kCleTranche itself contains {P}; in the reverse order
// that {P} would stay literal in the SQL. The other fragments contain no placeholders.
QString texte(const char* modele) {
    return QString::fromUtf8(modele)
        .replace(QStringLiteral("{T}"), QString::fromUtf8(kCleTranche))
        .replace(QStringLiteral("{P}"), QString::fromUtf8(kPrix))
        .replace(QStringLiteral("{S}"), QString::fromUtf8(kStock))
        .replace(QStringLiteral("{N}"), QString::fromUtf8(kNomComplet))
        .replace(QStringLiteral("{E}"), QString::fromUtf8(kEnStock));
}

// A grouped year classification (Millésimes, A boire avant, A attendre).
QString annees(const char* colonne, const char* sans) {
    // %1 is the column and %2 the caption used when the value is not positive. NULL and 0 both get
    // the key 0, so a NULL Millesime shows as 'Sans millésime (n vins, q bouteilles)'. The result
    // still holds {E}, so every caller passes it through texte.
    return QStringLiteral(
               "SELECT coalesce(v.%1, 0), CASE WHEN v.%1 > 0 THEN v.%1 ELSE '%2' END || ' (' || "
               "count(v.Cptr) "
               "|| ' vins, ' || sum(s.q) || ' bouteilles)' {E} GROUP BY v.%1 ORDER BY v.%1")
        .arg(QString::fromLatin1(colonne), QString::fromUtf8(sans));
}

// The wines of one value node, in stock.
QString vins(const QString& condition) {
    // The condition is appended after AND as a bare SQL expression. Stock is the correlated {S}
    // subquery evaluated per wine, not the grouped join of {E}.
    return texte(
               "SELECT v.Cptr, v.Type, v.BoireAvant, {N} || '   (' || coalesce(v.Appellation, '') || ' ' || "
               "coalesce(v.Millesime, '') || ', ' || {S} || ' bouteilles)' FROM Vins v JOIN Appellations a "
               "ON "
               "a.Appellation = v.Appellation WHERE {S} > 0 AND ") +
           condition;
}

// Arbre_SQLite pairs this list with RequetesDerniereCharge by index, so the order must follow the
// reload. The order is: appellations by region, that appellation's wines, vintages, 2005's wines,
// types, red wines, price brackets, the '03/5' wines, positions, position 12's wines, both date
// groupings, then custom fields. That is thirteen statements.
QStringList statementsSqlite(const QString& appellation) {
    return {
        texte("SELECT a.Region, v.Appellation, v.Appellation || ' (' || count(v.Cptr) || ' vins, ' || "
              "sum(s.q) || "
              "' bouteilles)' {E} GROUP BY a.Region, v.Appellation ORDER BY a.Region, v.Appellation"),
        vins(QStringLiteral("v.Appellation = '%1'").arg(appellation)),
        texte(annees("Millesime", "Sans millésime").toUtf8().constData()),
        vins(QStringLiteral("v.Millesime = 2005")),
        texte("SELECT v.Type, v.Type || ' (' || count(v.Cptr) || ' vins, ' || sum(s.q) || ' bouteilles)' {E} "
              "GROUP BY v.Type ORDER BY v.Type"),
        vins(QStringLiteral("v.Type = 'Rouge'")),
        texte("SELECT k, e || ' (' || count(Cptr) || ' vins, ' || sum(q) || ' bouteilles, ' || "
              "jet_format(sum(p * q), '##') || ' €)' FROM (SELECT v.Cptr, s.q, {P} AS p, {T} AS k, CASE WHEN "
              "{P} "
              "= 0 THEN 'Sans prix' ELSE printf('%02d', CAST({P} / 5 AS INTEGER) * 5) || ' € à ' || "
              "printf('%02d', (CAST({P} / 5 AS INTEGER) + 1) * 5) || ' €' END AS e {E}) GROUP BY k, e ORDER "
              "BY k"),
        vins(texte("{T} = '03/5'")),
        QStringLiteral(
            "SELECT p.Position, CASE WHEN p.Position > 0 THEN p.Position ELSE 'Ailleurs' END || ' (' || "
            "count(v.Cptr) || ' vins, ' || sum(p.q) || ' bouteilles)' FROM Vins v JOIN Appellations a ON "
            "a.Appellation = v.Appellation JOIN (SELECT Cptr, coalesce(PositionEntreeSortie, 0) AS Position, "
            "sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" GROUP BY Cptr, PositionEntreeSortie) p ON "
            "p.Cptr = v.Cptr WHERE p.q > 0 GROUP BY p.Position ORDER BY p.Position"),
        texte("SELECT v.Cptr, v.Type, v.BoireAvant, {N} || ' (' || coalesce(v.Appellation, '') || ' ' || "
              "coalesce(v.Millesime, '') || ')' FROM Vins v JOIN Appellations a ON a.Appellation = "
              "v.Appellation "
              "JOIN (SELECT Cptr, sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" WHERE "
              "PositionEntreeSortie "
              "= 12 GROUP BY Cptr) p ON p.Cptr = v.Cptr WHERE p.q > 0"),
        texte(annees("BoireAvant", "Sans date limite").toUtf8().constData()),
        texte(annees("Attendre", "Sans date limite").toUtf8().constData()),
        QStringLiteral("SELECT Recherche FROM ChampsPerso ORDER BY Nom"),
    };
}

// Every field of every row is converted to a string so the engine does the reads the tree needs.
// Rows are joined with '|' only when lignes is given, so timed calls build no list; the return
// value is the row count.
long long lisMoteur(const QString& sql, QStringList* lignes = nullptr) {
    vinorium::data::Query q(&programme().dbBase);
    q.setForwardOnly(true);
    q.setSql(sql);
    q.open();
    long long n = 0;
    for (; !q.eof(); q.next()) {
        QStringList ligne;
        for (int i = 0; i < q.fieldCount(); ++i) {
            ligne << q.field(i).asString();
        }
        if (lignes) {
            *lignes << ligne.join(QLatin1Char('|'));
        }
        ++n;
    }
    return n;
}

// The SQLite text of an engine statement and SQLite's plan for it, to stderr.
void montrePlan(const QString& sql) {
    // translate gives the SQLite text the engine would run for this engine statement.
    const QByteArray texte = programme().dbBase.translate(sql).toUtf8();
    fprintf(stderr, "%s\n  %s\n", qPrintable(sql), texte.constData());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray plan = "EXPLAIN QUERY PLAN " + texte;
    // If SQLite cannot prepare the plan, only the two texts above are printed.
    if (sqlite3_prepare_v2(programme().dbBase.handle(), plan.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // EXPLAIN QUERY PLAN rows hold id, parent, an unused column and the detail text, hence
        // columns 0, 1 and 3.
        fprintf(stderr, "    %3d %3d %s\n", sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    }
    sqlite3_finalize(stmt);
}

// The tree pane alone on a generated cellar, loaded once with its five nodes open.
struct ArbreOuvert {
    // This widget is the parent of the tree pane; it is shown, so the view has a real viewport to
    // paint.
    QWidget fenetre;
    ArbreClassements* arbre;
    // This is the first region's first appellation, later passed to statementsSqlite for its wine
    // statement.
    QString appellation;

    explicit ArbreOuvert(int taille) {
        vinorium::bench::fermeFenetre();  // the window benchmarks reopen theirs
        // Program state is reset before the cellar is opened on the shared programme().dbBase.
        vinorium::reinitialiseProgramme();
        programme().dbBase.open(vinorium::bench::cachedCellar(taille));
        fenetre.resize(300, 800);
        arbre = new ArbreClassements(&fenetre);
        arbre->treIndexes->resize(300, 800);
        fenetre.show();
        // The first load builds the nodes so the five can be found and expanded.
        arbre->ChargeClassements(false, {}, 2026);
        NoeudClassement* racine = arbre->modele->racine();
        // An empty prefix matches any caption, so this takes the first region under Appellations.
        NoeudClassement* region = enfant(enfant(racine, "Appellations"), "");
        NoeudClassement* premiere = region->enfants.front().get();
        // The filter value loses its first and last characters to give the bare appellation name.
        appellation = premiere->data->ValeurFiltre.mid(1).chopped(1);
        for (NoeudClassement* n :
             {premiere, enfant(enfant(racine, "Millésimes"), "2005"),
              enfant(enfant(racine, "Types"), "Rouge"), enfant(enfant(racine, "Prix"), "10 € à 15 €"),
              enfant(enfant(racine, "Position"), "12")}) {
            // The parent is expanded before the node, so the value node is reachable in the view.
            arbre->treIndexes->expand(arbre->modele->indexDe(n->parent));
            arbre->treIndexes->expand(arbre->modele->indexDe(n));
        }
        // Reloading with the nodes open makes the load fetch their wines as well; later reloads
        // repeat this state.
        arbre->ChargeClassements(false, {}, 2026);
    }
    ~ArbreOuvert() {
        delete arbre;
        programme().dbBase.close();
    }
    // This returns the first child whose caption starts with debut, so "2005" matches a caption
    // such as "2005 (…)". If no child matches it throws, and the benchmark's setup fails.
    static NoeudClassement* enfant(NoeudClassement* n, const char* debut) {
        for (const auto& e : n->enfants) {
            if (e->libelle.startsWith(QString::fromUtf8(debut))) {
                return e.get();
            }
        }
        throw std::runtime_error(std::string("pas de nœud ") + debut);
    }
};

void Arbre_Recharge(benchmark::State& state) {
    const int taille = static_cast<int>(state.range(0));
    ArbreOuvert a(taille);
    // A fixed seed makes every run change the same wines in the same order.
    std::mt19937 hasard(3);
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed write sets a vintage from 1985 to 2022 on a Cptr from 1 to taille, as a save
        // would before the reload.
        programme().dbBase.execute(QStringLiteral("UPDATE Vins SET Millesime = %1 WHERE Cptr = %2")
                                       .arg(1985 + static_cast<int>(hasard() % 38))
                                       .arg(1 + static_cast<int>(hasard() % static_cast<unsigned>(taille))));
        state.ResumeTiming();
        a.arbre->ChargeClassements(false, {}, 2026);
        // repaint paints synchronously, so the view's drawing is inside the measure rather than
        // left to the event loop.
        a.arbre->treIndexes->viewport()->repaint();
    }
    state.counters["requetes"] = static_cast<double>(a.arbre->RequetesDerniereCharge().size());
    long long vinsOuverts = 0;
    for (const auto& haut : a.arbre->modele->racine()->enfants) {
        // std::function lets the lambda recurse. It counts the descendants of n, not n itself,
        // whose filter field is cptr, that is, the wine rows under the open nodes.
        std::function<void(const NoeudClassement*)> compte = [&](const NoeudClassement* n) {
            for (const auto& e : n->enfants) {
                vinsOuverts += e->data->ChampFiltre == QLatin1String("cptr");
                compte(e.get());
            }
        };
        compte(haut.get());
    }
    state.counters["vins_ouverts"] = static_cast<double>(vinsOuverts);
}

void Arbre_Moteur(benchmark::State& state) {
    ArbreOuvert a(static_cast<int>(state.range(0)));
    const QStringList requetes = a.arbre->RequetesDerniereCharge();
    for (auto _ : state) {
        for (const QString& sql : requetes) {
            benchmark::DoNotOptimize(lisMoteur(sql));
        }
    }
    state.counters["requetes"] = static_cast<double>(requetes.size());
}

void Arbre_SQLite(benchmark::State& state) {
    ArbreOuvert a(static_cast<int>(state.range(0)));
    const QStringList requetes = a.arbre->RequetesDerniereCharge();
    const QStringList aLaMain = statementsSqlite(a.appellation);
    sqlite3* h = programme().dbBase.handle();
    // Without equal counts the index pairing below would compare unrelated statements.
    if (requetes.size() != aLaMain.size()) {
        state.SkipWithError("le rechargement n'envoie pas les requêtes attendues");
        return;
    }
    // Same rows, untimed: the engine's statement and the hand-written one.
    for (qsizetype i = 0; i < requetes.size(); ++i) {
        QStringList moteur, sqlite;
        lisMoteur(requetes[i], &moteur);
        lisSqlite(h, aLaMain[i].toUtf8(), &sqlite);
        // Rows are sorted because the wine statements have no ORDER BY, so only the same set of
        // rows is required.
        moteur.sort();
        sqlite.sort();
        if (moteur != sqlite) {
            // The message gives the statement's first 60 characters, both row counts and both
            // first rows; value(0) gives an empty string on an empty list.
            state.SkipWithError(
                qPrintable(QStringLiteral("lignes différentes pour %1 (%2 / %3 lignes ; %4 / %5)")
                               .arg(requetes[i].left(60))
                               .arg(moteur.size())
                               .arg(sqlite.size())
                               .arg(moteur.value(0), sqlite.value(0))));
            return;
        }
    }
    if (qEnvironmentVariableIsSet("ARBRE_DETAIL")) {
        for (qsizetype i = 0; i < requetes.size(); ++i) {
            QElapsedTimer t;
            t.start();
            lisMoteur(requetes[i]);
            const qint64 m = t.nsecsElapsed();
            t.restart();
            lisSqlite(h, aLaMain[i].toUtf8());
            const qint64 q = t.nsecsElapsed();
            // nsecsElapsed is in nanoseconds, so dividing by 1e6 gives milliseconds.
            fprintf(stderr, "%6.1f ms moteur  %6.1f ms sqlite  %s\n", m / 1e6, q / 1e6,
                    qPrintable(requetes[i].left(90)));
            if (qEnvironmentVariableIsSet("ARBRE_PLAN")) {
                montrePlan(requetes[i]);
            }
        }
    }
    // The UTF-8 texts are made once here, so the timed loop excludes the conversion.
    std::vector<QByteArray> textes;
    for (const QString& sql : aLaMain) {
        textes.push_back(sql.toUtf8());
    }
    for (auto _ : state) {
        for (const QByteArray& sql : textes) {
            benchmark::DoNotOptimize(lisSqlite(h, sql));
        }
    }
}

// The benchmarks run with cellars of 10 000 and 100 000 wines, reported in milliseconds.
#define VINORIUM_TAILLES Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(Arbre_SQLite)->VINORIUM_TAILLES;
BENCHMARK(Arbre_Moteur)->VINORIUM_TAILLES;
BENCHMARK(Arbre_Recharge)->VINORIUM_TAILLES;

}  // namespace
