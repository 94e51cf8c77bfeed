// The cellar report as the report window asks for it, on generated cellars:
// every wine (the selection "(1 = 1)"), the default wine columns, title band
// with both statistic blocks and the plan, grouped by region or not.
// Baseline in the same run: the report's statement opened and every value
// its cells and handlers read taken from every row. Each figure carries the
// process's peak resident size (run one figure alone to read its peak).

#include "cellargen.h"

#include "data/engine/database.h"
#include "data/engine/query.h"
#include "data/programme.h"
#include "livre/livre.h"
#include "reports/apercu/frmpreview.h"
#include "reports/miseenpage.h"
#include "reports/travail.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

using namespace vinorium;

void ouvreCave(int vins) {
    static int ouverte = 0;
    if (ouverte != vins) {
        programme().dbBase.close();
        programme().dbBase.open(bench::cachedCellar(vins));
        ouverte = vins;
    }
}

const etats::Catalogues& catalogues() {
    static const etats::Catalogues c =
        etats::Catalogues::Construit([](const QString& n) { return n; }, {}, 2026);
    return c;
}

livre::DefinitionLivre definition(bool parRegion) {
    livre::DefinitionLivre d;
    d.titre = parRegion ? QStringLiteral("Liste des Vins par Region") : QStringLiteral("Liste des Vins");
    d.selection = true;
    d.selectionCourante = QStringLiteral("(1 = 1)");
    d.regroupement = parRegion ? QStringLiteral("Region") : QStringLiteral("Aucun");
    d.tris = {QStringLiteral("Nom (vin ou récoltant)"), QStringLiteral("Aucun"), QStringLiteral("Aucun")};
    d.colonnes = catalogues().colonnesParDefaut(QStringLiteral("Vins"));
    return d;
}

void comptePic(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pic_Mo"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Baseline: the statement opened and the values read from every row.
void Livre_Base(benchmark::State& state) {
    ouvreCave(static_cast<int>(state.range(0)));
    const livre::ConstructionLivre c = livre::ConstruitLivre(definition(state.range(1) != 0), catalogues());
    data::Query q(&programme().dbBase);
    q.setSql(c.requete);
    const QStringList champs = {
        "NomComplet", "Appellation",     "Region", "Millesime", "PrixBouteille", "QuantiteRestante",
        "Position",   "Conditionnement", "Offert", "Vrac",      "Type",          "BoireAvant"};
    long long lignes = 0;
    for (auto _ : state) {
        q.open();
        lignes = 0;
        for (; !q.eof(); q.next()) {
            for (const QString& champ : champs) {
                benchmark::DoNotOptimize(q.field(champ).asString());
            }
            ++lignes;
        }
        q.close();
    }
    state.counters["lignes"] = static_cast<double>(lignes);
    comptePic(state);
}

// The report built, its statement run, laid out to the last page.
void Livre_MiseEnPage(benchmark::State& state) {
    ouvreCave(static_cast<int>(state.range(0)));
    int lignes = 0;
    int pages = 0;
    for (auto _ : state) {
        livre::TfrmLivre livre(definition(state.range(1) != 0), catalogues(), programme().dbBase);
        auto etat = livre.prendEtat();
        auto source = livre.prendLignes();
        reports::MiseEnPage mise(*etat, *source);
        mise.avance(0);
        lignes = mise.lignes();
        pages = mise.document()->nombrePages();
    }
    state.counters["lignes"] = lignes;
    state.counters["pages"] = pages;
    comptePic(state);
}

// The report in its preview, laid out by the event loop to the last page,
// the first page shown, then closed.
void Livre_Apercu(benchmark::State& state) {
    ouvreCave(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        livre::TfrmLivre livre(definition(state.range(1) != 0), catalogues(), programme().dbBase);
        auto travail = std::make_shared<reports::TravailImpression>(livre.prendEtat(), livre.prendLignes());
        reports::apercu::TfrmPreview fenetre(travail);
        fenetre.show();
        while (!travail->termine()) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        pages = travail->nombrePages();
        fenetre.close();
    }
    state.counters["pages"] = pages;
    comptePic(state);
}

}  // namespace

BENCHMARK(Livre_Base)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(Livre_MiseEnPage)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(Livre_Apercu)->Args({10000, 0})->Unit(benchmark::kMillisecond);
