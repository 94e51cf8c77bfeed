// The statistics pane on generated cellars of 10 000 and 100 000 wines: its
// refresh under the main window's default selection (the counts per colour,
// the ageing classes, the appellations, the value, the wines ready to drink,
// then the chart of the bottles taken out per month), and beside it, in the
// same run and on the same connection, the pane's eight statements run by the
// engine alone, and the same rows read by statements written by hand for
// SQLite (checked equal to the engine's once, untimed). With STAT_DETAIL set,
// the SQLite benchmark also prints each statement's time both ways, once.

#include "cellargen.h"
#include "fenetrebench.h"
#include "lecturesqlite.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "navigation/statistiques.h"
#include "navigation/statistiquescalcul.h"
#include "ui/flatcontrols.h"

#include <QDate>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using vinorium::bench::lisSqlite;

using vinorium::programme;
using vinorium::navigation::Statistiques;
namespace calc = vinorium::navigation::stat;

const QString kSelection = QStringLiteral("(QuantiteRestante > 0)");
const int kMois = 18;

// The statements of a refresh, in the order the pane sends them.
QStringList statementsMoteur(const calc::Vieillissement& v) {
    return {calc::SqlGraphe(kSelection, kMois),
            calc::SqlComptes(kSelection),
            calc::SqlVieillissement(kSelection, 1, v),
            calc::SqlVieillissement(kSelection, 2, v),
            calc::SqlVieillissement(kSelection, 3, v),
            calc::SqlAppellations(kSelection),
            calc::SqlValeur(kSelection),
            calc::SqlPretes(kSelection, v.annee)};
}

// The same rows by hand: the wines of the selection ({E}) with their stock
// s.q, the bottle price ({P}) as the stored query computes it.
const char* const kEnStock =
    "FROM Vins v JOIN Appellations a ON a.Appellation = v.Appellation JOIN (SELECT Cptr, "
    "sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" GROUP BY Cptr) s ON s.Cptr = v.Cptr WHERE s.q > 0";
const char* const kPrix =
    "(CASE WHEN v.Prix = 0 OR v.Prix IS NULL THEN 0 ELSE CAST(replace(jet_format(CASE WHEN v.Vrac THEN 0.75 "
    "ELSE 1 END * v.Prix, '#.00'), ',', '.') AS REAL) END)";

QStringList statementsSqlite(const calc::Vieillissement& v) {
    const auto texte = [](QString s) {
        return s.replace(QStringLiteral("{E}"), QString::fromUtf8(kEnStock))
            .replace(QStringLiteral("{P}"), QString::fromUtf8(kPrix));
    };
    const auto parType = [&](const QString& condition) {
        return texte(QStringLiteral("SELECT v.Type, sum(s.q) {E} AND (%1) GROUP BY v.Type COLLATE JET")
                         .arg(condition));
    };
    const int aBoire = v.annee + v.aBoire;
    const int attendre = v.annee + v.attendre;
    // The months: the bottles taken out of the selected wines in the last
    // kMois months, the current one included.
    const QDate aujourdhui = QDate::currentDate();
    const int seuil = aujourdhui.year() * 12 + aujourdhui.month() - kMois;
    return {
        texte(QStringLiteral(
                  "SELECT sum(-m.QuantiteEntreeSortie), jet_format(m.DateEntreeSortie, 'mmm yy'), "
                  "jet_datevalue(jet_format(m.DateEntreeSortie, '1 mmm yyyy')) FROM \"Sortie cave\" m JOIN "
                  "Vins "
                  "v ON v.Cptr = m.Cptr JOIN Appellations a ON a.Appellation = v.Appellation JOIN (SELECT "
                  "Cptr, sum(QuantiteEntreeSortie) AS q FROM \"Sortie cave\" GROUP BY Cptr) s ON s.Cptr = "
                  "v.Cptr WHERE s.q > 0 AND m.QuantiteEntreeSortie < 0 AND m.DateEntreeSortie >= '%1' GROUP "
                  "BY 2, 3 ORDER BY 3")
                  .arg(QDate(seuil / 12, seuil % 12 + 1, 1).toString(QStringLiteral("yyyy-MM-dd")))),
        texte(QStringLiteral("SELECT v.Type, count(v.Cptr), sum(s.q) {E} GROUP BY v.Type COLLATE JET")),
        parType(QStringLiteral("v.BoireAvant IS NULL OR v.BoireAvant <= %1").arg(aBoire)),
        parType(QStringLiteral("v.BoireAvant > %1 AND v.BoireAvant <= %2").arg(aBoire).arg(attendre)),
        parType(QStringLiteral("v.BoireAvant > %1").arg(attendre)),
        texte(QStringLiteral("SELECT count(*), t FROM (SELECT v.Type AS t {E} GROUP BY v.Appellation COLLATE "
                             "JET, v.Type COLLATE JET) GROUP BY t COLLATE JET")),
        texte(QStringLiteral("SELECT jet_idiv(sum({P} * s.q), 1), v.Type {E} GROUP BY v.Type COLLATE JET")),
        texte(QStringLiteral("SELECT sum(s.q), v.Type {E} AND (v.Attendre <= %1 OR v.Attendre IS NULL) GROUP "
                             "BY v.Type COLLATE JET")
                  .arg(v.annee)),
    };
}

// The same through the engine; a date is compared by its day number.
long long lisMoteur(const QString& sql, QStringList* lignes = nullptr) {
    vinorium::data::Query q(&programme().dbBase);
    q.setForwardOnly(true);
    q.setSql(sql);
    q.open();
    long long n = 0;
    for (; !q.eof(); q.next()) {
        if (lignes) {
            QStringList ligne;
            for (int i = 0; i < q.fieldCount(); ++i) {
                ligne << q.field(i).asString();
            }
            *lignes << ligne.join(QLatin1Char('|'));
        }
        ++n;
    }
    return n;
}

// The pane alone on a generated cellar, refreshed once.
struct StatistiquesOuvertes {
    QWidget page;
    Statistiques* pane;
    calc::Vieillissement vieillissement{QDate::currentDate().year(), 2, 5};

    explicit StatistiquesOuvertes(int taille) {
        vinorium::bench::fermeFenetre();  // the window benchmarks reopen theirs
        vinorium::reinitialiseProgramme();
        programme().dbBase.open(vinorium::bench::cachedCellar(taille));
        page.resize(900, 420);
        pane = new Statistiques(&page);
        pane->FixeVieillissement(vieillissement.aBoire, vieillissement.attendre);
        pane->txtNbMoisGraph->setEnabled(true);
        pane->txtNbMoisGraph->setValue(kMois);
        pane->Dispose(420);
        page.show();
        pane->Maj_quantites(kSelection);
    }
    ~StatistiquesOuvertes() {
        delete pane;
        programme().dbBase.close();
    }
};

void Statistiques_Maj(benchmark::State& state) {
    StatistiquesOuvertes s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.pane->Maj_quantites(kSelection);
        s.page.repaint();
    }
}

void Statistiques_Moteur(benchmark::State& state) {
    StatistiquesOuvertes s(static_cast<int>(state.range(0)));
    const QStringList requetes = statementsMoteur(s.vieillissement);
    for (auto _ : state) {
        for (const QString& sql : requetes) {
            benchmark::DoNotOptimize(lisMoteur(sql));
        }
    }
}

void Statistiques_SQLite(benchmark::State& state) {
    StatistiquesOuvertes s(static_cast<int>(state.range(0)));
    const QStringList requetes = statementsMoteur(s.vieillissement);
    const QStringList aLaMain = statementsSqlite(s.vieillissement);
    sqlite3* h = programme().dbBase.handle();
    // Same rows, untimed. The chart's month is a date for the engine and a
    // day number by hand: its rows are compared without it.
    for (qsizetype i = 0; i < requetes.size(); ++i) {
        QStringList moteur, sqlite;
        lisMoteur(requetes[i], &moteur);
        lisSqlite(h, aLaMain[i].toUtf8(), &sqlite);
        if (i == 0) {
            for (QStringList* l : {&moteur, &sqlite}) {
                for (QString& ligne : *l) {
                    ligne = ligne.section(QLatin1Char('|'), 0, 1);
                }
            }
        }
        moteur.sort();
        sqlite.sort();
        if (moteur != sqlite || moteur.isEmpty()) {
            state.SkipWithError(
                qPrintable(QStringLiteral("lignes différentes pour %1 (%2 / %3 lignes ; %4 / %5)")
                               .arg(requetes[i].left(60))
                               .arg(moteur.size())
                               .arg(sqlite.size())
                               .arg(moteur.value(0), sqlite.value(0))));
            return;
        }
    }
    if (qEnvironmentVariableIsSet("STAT_DETAIL")) {
        for (qsizetype i = 0; i < requetes.size(); ++i) {
            QElapsedTimer t;
            t.start();
            lisMoteur(requetes[i]);
            const qint64 m = t.nsecsElapsed();
            t.restart();
            lisSqlite(h, aLaMain[i].toUtf8());
            const qint64 q = t.nsecsElapsed();
            fprintf(stderr, "%6.1f ms moteur  %6.1f ms sqlite  %s\n", m / 1e6, q / 1e6,
                    qPrintable(requetes[i].left(90)));
        }
    }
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

#define VINORIUM_TAILLES Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(Statistiques_SQLite)->VINORIUM_TAILLES;
BENCHMARK(Statistiques_Moteur)->VINORIUM_TAILLES;
BENCHMARK(Statistiques_Maj)->VINORIUM_TAILLES;

}  // namespace
