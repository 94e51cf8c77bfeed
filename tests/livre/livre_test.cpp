// The cellar report laid out on a small cellar: group labels and totals,
// the title band's statistics and plan, the lines' strips and icons, and
// the pages as pictures.

#include "cavelivre.h"

#include "reports/peinture.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"

#include <QImage>

namespace vinorium::livre::test {
namespace {

using reports::Document;
using reports::GenreInstruction;
using reports::Instruction;

const QString kAucun = QStringLiteral("Aucun");

// The definition without the position column: one line per wine.
DefinitionLivre sansPosition(DefinitionLivre d) {
    d.colonnes.removeIf([](const etats::ElementListe& e) { return e.first == QLatin1String("Position"); });
    return d;
}

// The text instruction of the first page that reads exactly texte.
const Instruction* texte(const Document& doc, const QString& t, int page = 0) {
    for (const Instruction& i : doc.pages[static_cast<size_t>(page)].instructions) {
        if (i.genre == GenreInstruction::Texte && i.texte == t) {
            return &i;
        }
    }
    return nullptr;
}

// The instructions of a placed band.
std::vector<Instruction> instructions(const Document& doc, int page, const reports::BandePlacee& b) {
    const auto& toutes = doc.pages[static_cast<size_t>(page)].instructions;
    return {toutes.begin() + b.premiere, toutes.begin() + b.premiere + b.nombre};
}

const double kMarge = reports::MmEnPixels(10);

// A report of the wines grouped by region, with prices, as a new user asks for it.
TEST_F(CaveLivre, RegionsAvecTotaux) {
    DefinitionLivre d = sansPosition(definition());
    d.regroupement = QStringLiteral("Region");
    d.tris = {QStringLiteral("Nom (vin ou récoltant)"), kAucun, kAucun};
    const Rendu r = rend(d);
    ASSERT_EQ(r.document->nombrePages(), 1);
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndGroup")),
              (std::vector<QStringList>{{"Bordeaux", "2 vins / 7 bouteilles / 460 €"},
                                        {"Bourgogne", "1 vins / 12 bouteilles / 90 €"},
                                        {"Champagne", "1 vins / 2 bouteilles / 0 €"}}));
    const auto details = textes(*r.document, QStringLiteral("bndDetail"));
    ASSERT_EQ(details.size(), 4u);
    EXPECT_EQ(details[0].first(), QStringLiteral("Château Margaux"));
    EXPECT_TRUE(details[0].contains(QStringLiteral("100,00 €"))) << details[0].join('|').toStdString();
    EXPECT_TRUE(details[0].contains(QStringLiteral("Qte : 4")));
    EXPECT_EQ(details[1].first(), QStringLiteral("Pessac"));
    EXPECT_EQ(details[2].first(), QStringLiteral("Les Clos"));
    // Column headers under each group header, the title, the footer.
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndColonnes")).size(), 3u);
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndColonnes"))[0].mid(0, 4),
              (QStringList{"Nom (vin ou récoltant)", "Appellation", "Region", "Année"}));
    EXPECT_NE(texte(*r.document, QStringLiteral("Liste des Vins")), nullptr);
    EXPECT_NE(texte(*r.document, QStringLiteral("Page 1")), nullptr);
}

// Without grouping: one group for the whole report, no label, the totals of every line.
TEST_F(CaveLivre, UnSeulGroupe) {
    const Rendu r = rend(sansPosition(definition()));
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndGroup")),
              (std::vector<QStringList>{{"4 vins / 21 bouteilles / 550 €"}}));
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndDetail")).size(), 4u);
}

// Empty group values: a numeric column filters with ISNULL, a text one with = ''.
TEST_F(CaveLivre, GroupesSansValeurs) {
    cellar_->exec(QStringLiteral("UPDATE Vins SET Conditionnement = '' WHERE Nom = 'Brut'"));
    struct Cas {
        QString regroupement;
        std::vector<QStringList> groupes;
    };
    for (const Cas& cas : {
             Cas{"Millesime",
                 {{"Sans valeurs", "1 vins / 3 bouteilles / 60 €"},
                  {"2005", "1 vins / 4 bouteilles / 400 €"},
                  {"2015", "1 vins / 2 bouteilles / 0 €"},
                  {"2018", "1 vins / 12 bouteilles / 90 €"}}},
             Cas{"Conditionnement",
                 {{"Sans valeurs", "1 vins / 2 bouteilles / 0 €"},
                  {"Standard", "3 vins / 19 bouteilles / 550 €"}}},
         }) {
        DefinitionLivre d = sansPosition(definition());
        d.regroupement = cas.regroupement;
        EXPECT_EQ(textes(*rend(d).document, QStringLiteral("bndGroup")), cas.groupes)
            << cas.regroupement.toStdString();
    }
}

// Prices group and order by their value: brackets and single prices alike,
// each group's totals filtered by the bracket's expression.
TEST_F(CaveLivre, PrixParValeur) {
    DefinitionLivre d = sansPosition(definition());
    d.regroupement = QStringLiteral("Tranche de prix");
    EXPECT_EQ(textes(*rend(d).document, QStringLiteral("bndGroup")),
              (std::vector<QStringList>{{"Sans prix", "1 vins / 2 bouteilles / 0 €"},
                                        {"05 € à 10 €", "1 vins / 12 bouteilles / 90 €"},
                                        {"20 € à 25 €", "1 vins / 3 bouteilles / 60 €"},
                                        {"100 € à 105 €", "1 vins / 4 bouteilles / 400 €"}}));
    d.regroupement = QStringLiteral("Prix");
    const auto groupes = textes(*rend(d).document, QStringLiteral("bndGroup"));
    ASSERT_EQ(groupes.size(), 4u);
    EXPECT_EQ(groupes[1], (QStringList{"7,50", "1 vins / 12 bouteilles / 90 €"}));
    EXPECT_EQ(groupes[2], (QStringList{"20,00", "1 vins / 3 bouteilles / 60 €"}));
    EXPECT_EQ(groupes[3], (QStringList{"100,00", "1 vins / 4 bouteilles / 400 €"}));
    d.regroupement = kAucun;
    d.tris = {QStringLiteral("Prix"), kAucun, kAucun};
    d.croissants = {false, true, true};
    const auto details = textes(*rend(d).document, QStringLiteral("bndDetail"));
    ASSERT_EQ(details.size(), 4u);
    EXPECT_EQ((QStringList{details[0][0], details[1][0], details[2][0], details[3][0]}),
              (QStringList{"Château Margaux", "Pessac", "Les Clos", "Brut"}));
}

// The title band's statistics of exits: negative sums, bars by size.
TEST_F(CaveLivre, StatistiquesDesSorties) {
    DefinitionLivre d = definition(QStringLiteral("Sorties"));
    d.selection = true;
    d.selectionCourante = QStringLiteral("(QuantiteRestante >= 0)");
    const Rendu r = rend(d);
    const reports::Bande& titre = *r.etat->bande(QStringLiteral("bndTitre"));
    auto legende = [&titre](const char* nom) { return titre.element(QString::fromLatin1(nom))->texte; };
    auto largeur = [&titre](const char* nom) {
        return titre.element(QString::fromLatin1(nom))->geometrie.width();
    };
    EXPECT_EQ(legende("txtVinRouge"), QStringLiteral("1"));
    EXPECT_EQ(legende("txtBouteilleRouge"), QStringLiteral("-2"));
    EXPECT_EQ(legende("txtVinBlanc"), QStringLiteral("1"));
    EXPECT_EQ(legende("txtBouteilleBlanc"), QStringLiteral("-1"));
    EXPECT_EQ(legende("txtVinTotal"), QStringLiteral("2"));
    EXPECT_EQ(legende("txtBouteilleTotal"), QStringLiteral("-3"));
    EXPECT_EQ(legende("txtVinRose"), QString());  // zero counts print blank
    EXPECT_EQ(largeur("shpVinRouge"), 100);
    EXPECT_EQ(largeur("shpVinBlanc"), 100);
    EXPECT_EQ(largeur("shpBouteilleRouge"), 100);
    EXPECT_EQ(largeur("shpBouteilleBlanc"), 50);
    EXPECT_EQ(largeur("shpVinRose"), 0);
    // Two appellations, however many movements.
    EXPECT_EQ(legende("labAppellation"), QStringLiteral("2"));
    EXPECT_EQ(legende("labValeur"), QStringLiteral("-212"));
    EXPECT_EQ(textes(*r.document, QStringLiteral("bndGroup")),
              (std::vector<QStringList>{{"2 vins / -3 bouteilles / -212 €"}}));
}

// Wines in stock: the general block counts appellations, value and the
// bottles ready to drink (Pessac waits until 2990).
TEST_F(CaveLivre, StatistiquesGenerales) {
    const Rendu r = rend(sansPosition(definition()));
    const reports::Bande& titre = *r.etat->bande(QStringLiteral("bndTitre"));
    EXPECT_EQ(titre.element(QStringLiteral("labAppellation"))->texte, QStringLiteral("4"));
    EXPECT_EQ(titre.element(QStringLiteral("labValeur"))->texte, QStringLiteral("550"));
    EXPECT_EQ(titre.element(QStringLiteral("labPrete"))->texte, QStringLiteral("18"));
    EXPECT_EQ(titre.element(QStringLiteral("txtVinTotal"))->texte, QStringLiteral("4"));
    EXPECT_EQ(titre.element(QStringLiteral("txtBouteilleTotal"))->texte, QStringLiteral("21"));
    EXPECT_EQ(r.etat->bande(QStringLiteral("bndTitre"))->hauteur, 170);
}

// The blocks shown are centred; alone, the general block takes the graphic
// one's place, and a second printing keeps it there.
TEST_F(CaveLivre, PlacementDesBlocs) {
    struct Cas {
        bool graph;
        bool gene;
        bool plan;
        double vins;          // left of "Vins" in the band, -1: not printed
        double appellations;  // left of "Appellations : ", -1: not printed
    };
    // Portrait: 718 wide; with the plan the blocks sit 80 further right.
    for (const Cas& cas :
         {Cas{true, true, true, 24 + 214, 290 + 214}, Cas{false, true, true, -1, 290 + 339 - 250},
          Cas{true, false, false, 24 + 235, -1}, Cas{true, true, false, 24 + 135, 290 + 135}}) {
        DefinitionLivre d = sansPosition(definition());
        d.statGraph = cas.graph;
        d.statGene = cas.gene;
        d.plan = cas.plan;
        Rendu r = rend(d);
        auto lignes = TfrmLivre(d, catalogues_, programme().dbBase).prendLignes();
        const auto encore = reports::MiseEnPage::execute(*r.etat, *lignes);
        for (const auto& doc : {r.document, encore}) {
            const Instruction* vins = texte(*doc, QStringLiteral("Vins"));
            const Instruction* appellations = texte(*doc, QStringLiteral("Appellations : "));
            EXPECT_NEAR(vins ? vins->rect.left() - kMarge : -1, cas.vins, 0.01)
                << cas.graph << cas.gene << cas.plan;
            EXPECT_NEAR(appellations ? appellations->rect.left() - kMarge : -1, cas.appellations, 0.01)
                << cas.graph << cas.gene << cas.plan;
        }
    }
    // Neither statistics nor plan: a title band of 60.
    DefinitionLivre d = sansPosition(definition());
    d.statGraph = d.statGene = d.plan = false;
    const Rendu r = rend(d);
    EXPECT_EQ(r.document->bandes(QStringLiteral("bndTitre")).front().second->rect.height(), 60);
}

// The cellar plan at 0.8 scale under the title, each cell with its number.
TEST_F(CaveLivre, PlanDansLeTitre) {
    cellar_->addPlanCell(71, 100, 50, 40, 41);
    cellar_->addPlanCell(72, 151, 50, 40, 41);
    DefinitionLivre d = sansPosition(definition());
    const Rendu r = rend(d);
    const Instruction* sept = texte(*r.document, QStringLiteral("71"));
    const Instruction* huit = texte(*r.document, QStringLiteral("72"));
    ASSERT_TRUE(sept && huit);
    const QPointF origine = r.document->bandes(QStringLiteral("bndTitre")).front().second->rect.topLeft();
    EXPECT_EQ(sept->rect.translated(-origine).toRect(), QRect(80, 50, 32, 32));
    EXPECT_EQ(huit->rect.translated(-origine).toRect(), QRect(120, 50, 32, 32));
    EXPECT_EQ(sept->alignement, reports::Alignement::Centre);
    d.plan = false;
    EXPECT_EQ(texte(*rend(d).document, QStringLiteral("71")), nullptr);
}

// Lines: the colour strip of the wine's type, its type and drinking icons.
TEST_F(CaveLivre, LignesCouleursEtIcones) {
    DefinitionLivre d = sansPosition(definition());
    d.tris = {QStringLiteral("Nom (vin ou récoltant)"), kAucun, kAucun};
    d.colonnes.append({QStringLiteral("Type (icône)"), true});
    const Rendu r = rend(d);
    // Brut, Château Margaux, Les Clos, Pessac.
    const auto details = r.document->bandes(QStringLiteral("bndDetail"));
    ASSERT_EQ(details.size(), 4u);
    struct Attendu {
        QRgb bande;
        QStringList icones;
    };
    const std::vector<Attendu> attendus{{qRgb(98, 132, 252), {"À boire", "Effervescent"}},
                                        {qRgb(255, 93, 93), {"Laisser en cave", "Rouge"}},
                                        {qRgb(96, 255, 190), {"À boire", "Blanc"}},
                                        {qRgb(255, 93, 93), {"À boire", "Rouge"}}};
    for (size_t i = 0; i < details.size(); ++i) {
        const auto& [page, bande] = details[i];
        std::vector<Instruction> degrades;
        QStringList icones;
        for (const Instruction& ins : instructions(*r.document, page, *bande)) {
            if (ins.genre == GenreInstruction::Degrade && ins.rect.width() > 0) {
                degrades.push_back(ins);
            } else if (ins.genre == GenreInstruction::Image) {
                icones << ins.texte;
            }
        }
        ASSERT_EQ(degrades.size(), 1u) << i;
        EXPECT_EQ(degrades[0].couleur, attendus[i].bande) << i;
        EXPECT_EQ(degrades[0].rect.width(), 150);
        EXPECT_EQ(icones, attendus[i].icones) << i;
    }
    d.couleurs = false;
    const Rendu sans = rend(d);
    for (const auto& [page, bande] : sans.document->bandes(QStringLiteral("bndDetail"))) {
        for (const Instruction& ins : instructions(*sans.document, page, *bande)) {
            EXPECT_FALSE(ins.genre == GenreInstruction::Degrade && ins.rect.width() > 0);
        }
    }
}

// A report over several pages: the column headers come again at the top of
// each new page only when asked, the footer numbers every page.
TEST_F(CaveLivre, EnTetesSurChaquePage) {
    for (int i = 0; i < 70; ++i) {
        const int cptr = cellar_->addWine({.nom = QStringLiteral("Vin %1").arg(i, 2, 10, QLatin1Char('0'))});
        cellar_->addMovement(cptr, QDate(2022, 1, 1), 1);
    }
    for (const bool rupture : {true, false}) {
        DefinitionLivre d = sansPosition(definition());
        d.rupture = rupture;
        const Rendu r = rend(d);
        ASSERT_GE(r.document->nombrePages(), 2);
        int repetees = 0;
        for (const auto& [page, bande] : r.document->bandes(QStringLiteral("bndColonnes"))) {
            repetees += bande->repetee ? 1 : 0;
            EXPECT_EQ(bande->repetee, page > 0);
        }
        EXPECT_EQ(repetees, rupture ? r.document->nombrePages() - 1 : 0);
        EXPECT_NE(texte(*r.document, QStringLiteral("Page 2"), 1), nullptr);
    }
}

// A selection the engine refuses: each failing statement says so once, and
// the report still prints its title and footer, without lines.
TEST_F(CaveLivre, SelectionRefusee) {
    vinorium::test::ScriptedDialogs dlg;
    for (int i = 0; i < 5; ++i) {
        dlg.expectMessage(QStringLiteral("Erreur SQL"), DialogService::Answer::Ok);
    }
    DefinitionLivre d = sansPosition(definition());
    d.selection = true;
    d.selectionCourante = QStringLiteral("(ColonneInconnue = 1");
    const Rendu r = rend(d);
    EXPECT_TRUE(dlg.done());
    ASSERT_EQ(r.document->nombrePages(), 1);
    EXPECT_TRUE(textes(*r.document, QStringLiteral("bndDetail")).empty());
    EXPECT_NE(texte(*r.document, QStringLiteral("Liste des Vins")), nullptr);
    EXPECT_NE(texte(*r.document, QStringLiteral("Page 1")), nullptr);
}

// The first page as a picture: the title's bars, a group's line and a
// line's colour strip at their places and in their colours.
TEST_F(CaveLivre, ImageDePage) {
    DefinitionLivre d = sansPosition(definition());
    d.regroupement = QStringLiteral("Region");
    d.tris = {QStringLiteral("Nom (vin ou récoltant)"), kAucun, kAucun};
    const Rendu r = rend(d);
    const QImage image = reports::ImagePage(*r.document, 0);
    vinorium::test::imageToPng(image, QStringLiteral("livre_page1"));
    auto proche = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
               std::abs(qBlue(a) - qBlue(b)) < 12;
    };
    const QRectF titre = r.document->bandes(QStringLiteral("bndTitre")).front().second->rect;
    const QRectF groupe = r.document->bandes(QStringLiteral("bndGroup")).front().second->rect;
    const QRectF ligne = r.document->bandes(QStringLiteral("bndDetail")).front().second->rect;
    struct Point {
        const char* quoi;
        QPointF p;
        QRgb couleur;
    };
    for (const Point& pt : {
             // Both blocks and the plan: the graphic block moves by 214.
             Point{"barre des vins rouges", titre.topLeft() + QPointF(10 + 214 + 3, 77 + 2),
                   qRgb(238, 21, 54)},
             Point{"barre des bouteilles blanches", titre.topLeft() + QPointF(151 + 214 + 3, 97 + 2),
                   qRgb(185, 235, 148)},
             Point{"trait du groupe", groupe.topLeft() + QPointF(300, 21), qRgb(128, 0, 0)},
             Point{"bande rouge de la ligne", ligne.topLeft() + QPointF(2, 6), qRgb(255, 93, 93)},
             Point{"fin de la bande", ligne.topLeft() + QPointF(140, 6), qRgb(255, 255, 255)},
         }) {
        // Within a pixel up or down: edges are smoothed.
        bool trouve = false;
        for (int dy = -1; dy <= 1 && !trouve; ++dy) {
            trouve = proche(image.pixel(pt.p.toPoint() + QPoint(0, dy)), pt.couleur);
        }
        EXPECT_TRUE(trouve) << pt.quoi << ": " << std::hex << image.pixel(pt.p.toPoint());
    }
}

}  // namespace
}  // namespace vinorium::livre::test
