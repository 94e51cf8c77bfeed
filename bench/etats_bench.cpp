// The report engine on generated cellars: a list of every wine grouped by
// region, built as the report generator builds its lists (title band with
// statistics and the cellar plan, group bands whose totals come from SQL,
// column titles printed again on each page, a detail line of eleven cells,
// six colour strips and an icon, a page footer), laid out to its last page.
// Baseline in the same run: the report's statement opened and every value
// the cells read taken from every row. Each figure carries the process's
// peak resident size (run one figure alone to read the peak of that figure).

#include "cellargen.h"

#include "data/engine/database.h"
#include "data/engine/query.h"
#include "reports/apercu/frmpreview.h"
#include "reports/apercu/zonepage.h"
#include "reports/miseenpage.h"
#include "reports/peinture.h"
#include "reports/sources.h"
#include "reports/travail.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <map>
#include <memory>

namespace {

using vinorium::data::Database;
using vinorium::data::Query;
using namespace vinorium::reports;

const QString kSource = QStringLiteral("RequeteListePositions AS TableSource");
const QString kCondition = QStringLiteral("(1 = 1)");

Database& cave(int vins) {
    static std::map<int, std::unique_ptr<Database>> ouvertes;
    auto& db = ouvertes[vins];
    if (!db) {
        db = std::make_unique<Database>();
        db->open(vinorium::bench::cachedCellar(vins));
    }
    return *db;
}

QString instruction() {
    return QStringLiteral("SELECT ' ' AS Vide , * FROM ") + kSource + QStringLiteral(" WHERE ") + kCondition +
           QStringLiteral(" ORDER BY Region, NomComplet");
}

void comptePic(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pic_Mo"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The cells of the default wine list: expression and width.
const std::pair<const char*, int> kCellules[] = {
    {"qryAffiche.NomComplet", 150},
    {"qryAffiche.Appellation", 100},
    {"qryAffiche.Region", 100},
    {"IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)", 30},
    {"qryAffiche.PrixBouteille + ' €'", 40},
    {"'Qte : ' + qryAffiche.QuantiteRestante", 45},
    {"@@Vieillissement@@", 20},
    {"IF(qryAffiche.Position=0,'Ailleurs','Pos° : ' + qryAffiche.Position)", 50},
    {"qryAffiche.Conditionnement", 50},
    {"IF(qryAffiche.Offert,'Offert','')", 30},
    {"IF(qryAffiche.Vrac,'Vrac','')", 30},
};

struct Rapport {
    std::unique_ptr<Etat> etat = std::make_unique<Etat>();
    std::unique_ptr<Query> stat;
};

// totauxSql: the group totals by one SQL statement per group, as the report
// generator reads them from its group's filter; otherwise by the engine's totals.
std::unique_ptr<Rapport> rapport(Database& db, bool totauxSql) {
    auto r = std::make_unique<Rapport>();
    r->stat = std::make_unique<Query>(&db);
    Etat& etat = *r->etat;
    Query& stat = *r->stat;
    etat.titre = QStringLiteral("Liste des Vins par Region");
    const QColor rouge(128, 0, 0);
    const QFont arial7(QStringLiteral("Arial"), 7);
    const QFont gothique10(QStringLiteral("Century Gothic"), 10);

    ListeImages& vieillissement = etat.ajouteListeImages(QStringLiteral("imgVieillissement"));
    for (const auto& [couleur, nom] : {std::pair{Qt::green, "À boire"}, std::pair{Qt::yellow, "À attendre"},
                                       std::pair{Qt::blue, "À garder"}}) {
        QImage i(14, 14, QImage::Format_ARGB32);
        i.fill(couleur);
        vieillissement.ajoute(i, QString::fromUtf8(nom));
    }

    // Title band: title, statistics, plan.
    Bande& titre = etat.ajouteBande(GenreBande::Titre, QStringLiteral("bndTitre"), 170);
    titre.ajouteLibelle(QStringLiteral("txtTitre"), {80, 1, 500, 24}, etat.titre,
                        QFont(QStringLiteral("Century Gothic"), 16), rouge);
    for (int i = 0; i < 6; ++i) {
        const double haut = 73 + 10 * i;
        titre.ajouteLibelle(QStringLiteral("txtVin%1").arg(i), {0, haut, 8, 10}, QString(), QFont("Arial", 7),
                            Qt::black, Alignement::Droite);
        titre.ajouteForme(QStringLiteral("shpVin%1").arg(i), {10, haut + 4, 0, 5}, GenreForme::Rectangle,
                          Qt::black, 0, QColor(238, 21, 54));
    }
    Query plan(&db);
    plan.setSql(QStringLiteral("SELECT * FROM PLAN"));
    plan.open();
    for (; !plan.eof(); plan.next()) {
        const QRectF cellule(static_cast<int>(0.8 * plan.field(QStringLiteral("Gauche")).asFloat()),
                             static_cast<int>(0.8 * plan.field(QStringLiteral("Haut")).asFloat()) + 10,
                             static_cast<int>(0.8 * plan.field(QStringLiteral("Largeur")).asFloat()),
                             static_cast<int>(0.8 * plan.field(QStringLiteral("Hauteur")).asFloat()));
        titre.ajouteForme(QString(), cellule, GenreForme::Rectangle, Qt::black, 1, Qt::white);
        titre.ajouteLibelle(QString(), cellule, plan.field(QStringLiteral("Indexe")).asString(),
                            QFont(QStringLiteral("Arial"), 5), Qt::black, Alignement::Centre);
    }
    titre.avantImpression = [&stat](Bande& b, const ContexteBande&) {
        stat.setSql(QStringLiteral("SELECT Type, Count(Cptr) AS [QuantiteVins], Sum([QuantiteRestante]) AS "
                                   "[QuantiteBouteilles] FROM ") +
                    kSource + QStringLiteral(" WHERE ") + kCondition + QStringLiteral(" GROUP BY Type"));
        stat.open();
        int i = 0;
        for (; !stat.eof() && i < 6; stat.next(), ++i) {
            b.element(QStringLiteral("txtVin%1").arg(i))->texte =
                stat.field(QStringLiteral("QuantiteVins")).asString();
            b.element(QStringLiteral("shpVin%1").arg(i))->geometrie.setWidth(50);
        }
        return true;
    };

    // Group bands on the region, totals by SQL.
    Groupe& groupe = etat.ajouteGroupe(QStringLiteral("qryAffiche.Region"));
    Bande& bndGroup = etat.ajouteEnTeteGroupe(groupe, QStringLiteral("bndGroup"), 23);
    bndGroup.ajouteExpression(QStringLiteral("txtLibGroup"), {0, 4, 300, 16}, QStringLiteral("Region"),
                              gothique10, rouge);
    bndGroup.ajouteExpression(
        QStringLiteral("txtNbBouteillesRegion"), {318, 4, 400, 16},
        QStringLiteral("COUNT + ' vins / ' + SUM(QuantiteRestante) + ' bouteilles / ' + "
                       "SUM(QuantiteRestante * PrixBouteille) + ' €'"),
        gothique10, rouge, Alignement::Droite);
    bndGroup.ajouteForme(QStringLiteral("shpTrait"), {0, 21, 718, 2}, GenreForme::LigneHorizontale, rouge, 2);
    bndGroup.avantImpression = [&stat, totauxSql](Bande& b, const ContexteBande& ligne) {
        if (!totauxSql) {
            return true;
        }
        const QString region = ligne.valeur(QStringLiteral("Region")).enTexte();
        stat.setSql(
            QStringLiteral("SELECT SUM(QuantiteRestante) AS QuantiteBouteilles, SUM(QuantiteRestante * "
                           "PrixBouteille) AS PrixBouteilles, COUNT(*) AS QuantiteVins FROM ") +
            kSource + QStringLiteral(" WHERE ") + kCondition + QStringLiteral(" AND (Region = '") +
            QString(region).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("')"));
        stat.open();
        b.element(QStringLiteral("txtNbBouteillesRegion"))->texte =
            QLatin1Char('\'') + stat.field(QStringLiteral("QuantiteVins")).asString() +
            QStringLiteral(" vins / ") + stat.field(QStringLiteral("QuantiteBouteilles")).asString() +
            QStringLiteral(" bouteilles / ") + stat.field(QStringLiteral("PrixBouteilles")).asString() +
            QStringLiteral(" €'");
        return true;
    };
    Bande& colonnes = etat.ajouteEnTeteGroupe(groupe, QStringLiteral("bndColonnes"), 16);
    colonnes.reimprimeSurNouvellePage = true;
    colonnes.titresColonnes = true;
    colonnes.ajouteForme(QStringLiteral("shpTraitEnTete"), {0, 14, 718, 2}, GenreForme::LigneHorizontale,
                         rouge, 2);
    etat.ajouteEnTeteGroupe(groupe, QStringLiteral("bndBlanc"), 9);

    // Detail line: six strips, then the cells from x = 10.
    Bande& detail = etat.ajouteBande(GenreBande::Detail, QStringLiteral("bndDetail"), 17);
    const std::pair<const char*, QColor> bandes[] = {
        {"Blanc", QColor(96, 255, 190)},        {"Rosé", QColor(255, 175, 209)},
        {"Rouge", QColor(255, 93, 93)},         {"Moelleux", QColor(255, 219, 93)},
        {"Effervescent", QColor(98, 132, 252)}, {"Autre", QColor(152, 5, 255)}};
    for (const auto& [type, couleur] : bandes) {
        detail.ajouteDegrade(QString::fromUtf8(type), {0, 1, 0, 11}, couleur);
    }
    double x = 10;
    for (const auto& [expression, largeur] : kCellules) {
        const QString e = QString::fromUtf8(expression);
        if (e.startsWith(QLatin1String("@@"))) {
            detail.ajouteImage(QStringLiteral("Vieillissement"), {x, 0, static_cast<double>(largeur), 14},
                               vieillissement);
        } else {
            detail.ajouteExpression(QString(), {x, 0, static_cast<double>(largeur), 12}, e, arial7);
            colonnes.ajouteLibelle(QString(), {x, 0, static_cast<double>(largeur), 12}, e.section('.', -1),
                                   arial7, rouge);
        }
        x += largeur + 5;
    }
    detail.avantImpression = [](Bande& b, const ContexteBande& ligne) {
        const QString type = ligne.valeur(QStringLiteral("Type")).enTexte();
        for (const char* t : {"Blanc", "Rosé", "Rouge", "Moelleux", "Effervescent", "Autre"}) {
            const QString n = QString::fromUtf8(t);
            b.element(n)->geometrie.setWidth(n == type ? 150 : 0);
        }
        const qlonglong boireAvant = ligne.valeur(QStringLiteral("BoireAvant")).enNombre().value_or(0);
        b.element(QStringLiteral("Vieillissement"))->indexImage =
            boireAvant > 2030 ? 2 : (boireAvant > 2027 ? 1 : 0);
        return true;
    };

    Bande& pied = etat.ajouteBande(GenreBande::PiedPage, QStringLiteral("bndPied"), 32);
    pied.ajouteExpression(QStringLiteral("date"), {0, 12, 200, 14}, QStringLiteral("DATE"),
                          QFont(QStringLiteral("Century Gothic"), 8));
    pied.ajouteExpression(QStringLiteral("page"), {518, 12, 200, 14}, QStringLiteral("'Page ' + PAGENUMBER"),
                          QFont(QStringLiteral("Century Gothic"), 8), Qt::black, Alignement::Droite);
    return r;
}

// Baseline: the statement opened and the values the cells read taken from every row.
void Etat_Base(benchmark::State& state) {
    Database& db = cave(static_cast<int>(state.range(0)));
    Query q(&db);
    q.setSql(instruction());
    const QStringList champs = {
        "NomComplet", "Appellation",     "Region", "Millesime", "PrixBouteille", "QuantiteRestante",
        "Position",   "Conditionnement", "Offert", "Vrac",      "Type",          "BoireAvant"};
    long long lignes = 0;
    for (auto _ : state) {
        q.open();
        lignes = 0;
        for (; !q.eof(); q.next()) {
            for (const QString& c : champs) {
                benchmark::DoNotOptimize(q.field(c).asString());
            }
            ++lignes;
        }
        q.close();
    }
    state.counters["lignes"] = static_cast<double>(lignes);
    comptePic(state);
}

// The report built, its statement opened and laid out to its last page.
void miseEnPage(benchmark::State& state, bool totauxSql) {
    Database& db = cave(static_cast<int>(state.range(0)));
    std::shared_ptr<Document> doc;
    int lignes = 0;
    for (auto _ : state) {
        doc.reset();
        auto r = rapport(db, totauxSql);
        Query affiche(&db);
        affiche.setSql(instruction());
        affiche.open();
        SourceRequete source(affiche);
        MiseEnPage mise(*r->etat, source);
        mise.avance(0);
        lignes = mise.lignes();
        doc = mise.document();
    }
    state.counters["lignes"] = lignes;
    state.counters["pages"] = doc->nombrePages();
    comptePic(state);
}

void Etat_MiseEnPage(benchmark::State& state) {
    miseEnPage(state, false);
}

void Etat_MiseEnPageTotauxSql(benchmark::State& state) {
    miseEnPage(state, true);
}

// One page painted as the preview paints it (100 %).
void Etat_PeintPage(benchmark::State& state) {
    Database& db = cave(10000);
    auto r = rapport(db, false);
    Query affiche(&db);
    affiche.setSql(instruction());
    affiche.open();
    SourceRequete source(affiche);
    const auto doc = MiseEnPage::execute(*r->etat, source);
    int page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImagePage(*doc, page));
        page = (page + 1) % doc->nombrePages();
    }
    comptePic(state);
}

// The same report in its preview, until its first page shows: the report
// built, the statement opened, the window created and shown, the layout run
// by the event loop until a page can be shown, that page painted. The rest
// of the layout is left undone. The progress needs the number of lines: by
// default the source counts the rows of the open statement (reading them
// all); with compte, a COUNT(*) statement on the same source gives it.
void apercuPremierePage(benchmark::State& state, bool compte) {
    Database& db = cave(static_cast<int>(state.range(0)));
    int pages = 0;
    int pourcent = 0;
    for (auto _ : state) {
        auto r = rapport(db, false);
        int nombre = -1;
        if (compte) {
            Query q(&db);
            q.setSql(QStringLiteral("SELECT COUNT(*) AS Nombre FROM ") + kSource + QStringLiteral(" WHERE ") +
                     kCondition);
            q.open();
            nombre = static_cast<int>(q.field(QStringLiteral("Nombre")).asInteger());
        }
        Query affiche(&db);
        affiche.setSql(instruction());
        affiche.open();
        auto travail = std::make_shared<TravailImpression>(std::move(r->etat),
                                                           std::make_unique<SourceRequete>(affiche, nombre));
        apercu::TfrmPreview fenetre(travail);
        fenetre.show();
        while (travail->nombrePages() == 0 && !travail->termine()) {
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(fenetre.QRPreview->imageVue());
        pages = travail->nombrePages();
        pourcent = travail->progression();
        fenetre.close();
    }
    state.counters["pages"] = pages;
    state.counters["pourcent"] = pourcent;
    comptePic(state);
}

void Etat_ApercuPremierePage(benchmark::State& state) {
    apercuPremierePage(state, false);
}

void Etat_ApercuPremierePageCompte(benchmark::State& state) {
    apercuPremierePage(state, true);
}

}  // namespace

BENCHMARK(Etat_Base)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Etat_MiseEnPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Etat_MiseEnPageTotauxSql)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Etat_PeintPage)->Unit(benchmark::kMillisecond);
BENCHMARK(Etat_ApercuPremierePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Etat_ApercuPremierePageCompte)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
