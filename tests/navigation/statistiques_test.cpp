// The statistics of the current selection: bar lengths, the strip's layout,
// the searches of the drill-down clicks and the texts shown (case tables),
// then the statements on a small cellar and the tab itself.

#include "navigation/statistiques.h"

#include "data/programme.h"
#include "graphs/vuegraphique.h"
#include "navigation/infobulles.h"
#include "navigation/infos.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace vinorium::navigation {
namespace {

using stat::RechercheStat;

// --- Bar lengths ---------------------------------------------------------

struct CasBarres {
    // Counts per colour index, in the order the other tests use (0 red, 1 rosé, 2 white, 4
    // sparkling), followed by the bar length expected for each.
    std::array<qint64, 6> comptes;
    std::array<int, 6> longueurs;
};

class LongueursBarres_ : public ::testing::TestWithParam<CasBarres> {};

// The largest count gets 89 and the others are scaled to it and rounded, with any nonzero count
// lifted to at least 5. For example, 1 of 10 gives 8.9, so 9; 1 of 3 gives 29.67, so 30; and 13 of
// 200 gives 5.785, so 6. By contrast, 1 of 100 and 3 of 200 fall under 5 and get 5. Zero stays
// zero, and an all-zero row gives no bar at all.
TEST_P(LongueursBarres_, AreInProportionToTheLargestWithAFloorOf5) {
    EXPECT_EQ(stat::LongueursBarres(GetParam().comptes), GetParam().longueurs);
}

INSTANTIATE_TEST_SUITE_P(Statistiques, LongueursBarres_,
                         ::testing::Values(CasBarres{{10, 0, 1, 0, 0, 0}, {89, 0, 9, 0, 0, 0}},
                                           CasBarres{{100, 0, 1, 0, 0, 0}, {89, 0, 5, 0, 0, 0}},
                                           CasBarres{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
                                           CasBarres{{3, 3, 0, 0, 0, 1}, {89, 89, 0, 0, 0, 30}},
                                           CasBarres{{0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 89}},
                                           CasBarres{{200, 0, 3, 0, 0, 0}, {89, 0, 5, 0, 0, 0}},
                                           CasBarres{{200, 0, 13, 0, 0, 0}, {89, 0, 6, 0, 0, 0}}));

// --- Layout of the strip ---------------------------------------------------

struct CasBande {
    // First panel asked for when not all fit: 1 legends, 2 general figures, 3 chart.
    int premier;
    // Height of the strip, in pixels.
    int hauteur;
    const char* montres;  // L legends, G general figures, C chart
    // Expected flags that a panel is hidden above (haut) or below (bas) the ones shown; the tab
    // turns them into the arrows' enabled state.
    bool haut;
    bool bas;
};

class DisposeBande_ : public ::testing::TestWithParam<CasBande> {};

// Up to 190 one panel fits, so premier alone picks it. At 250 two fit, and premier 3 still gives
// GC, with nothing hidden below. At 300 all three fit, premier is ignored and neither flag is set.
// 190 is the last one-panel height and 191 the first two-panel one.
TEST_P(DisposeBande_, ShowsOnePanelUpTo190TwoUpTo270ThreeAbove) {
    const CasBande& c = GetParam();
    const stat::Bande b = stat::DisposeBande(c.premier, c.hauteur);
    QString montres;
    montres += b.legendes ? QStringLiteral("L") : QString();
    montres += b.generales ? QStringLiteral("G") : QString();
    montres += b.graphe ? QStringLiteral("C") : QString();
    EXPECT_EQ(montres, QString::fromLatin1(c.montres));
    EXPECT_EQ(b.haut, c.haut);
    EXPECT_EQ(b.bas, c.bas);
    // A separator shows only between two neighbouring panels that are both shown, so there is none
    // with a single panel.
    EXPECT_EQ(b.separateur1, b.legendes && b.generales);
    EXPECT_EQ(b.separateur2, b.generales && b.graphe);
}

INSTANTIATE_TEST_SUITE_P(
    Statistiques, DisposeBande_,
    ::testing::Values(CasBande{1, 180, "L", false, true}, CasBande{2, 180, "G", true, true},
                      CasBande{3, 180, "C", true, false}, CasBande{1, 190, "L", false, true},
                      CasBande{1, 191, "LG", false, true}, CasBande{2, 250, "GC", true, false},
                      CasBande{3, 250, "GC", true, false}, CasBande{1, 270, "LG", false, true},
                      CasBande{1, 300, "LGC", false, false}, CasBande{3, 300, "LGC", false, false}));

// --- Searches of the clicks ----------------------------------------------

struct CasRecherche {
    // Deferred call, so the search is built when the test body runs.
    std::function<std::optional<RechercheStat>()> clic;
    // nullopt when the click must not start any search.
    std::optional<RechercheStat> attendue;
};

class RechercheStat_ : public ::testing::TestWithParam<CasRecherche> {};

TEST_P(RechercheStat_, GivesTheConditionAndTheCriteriaRows) {
    const std::optional<RechercheStat> r = GetParam().clic();
    // ASSERT stops the case when one side is empty and the other not, so the dereferences below
    // only run when both hold a value.
    ASSERT_EQ(r.has_value(), GetParam().attendue.has_value());
    if (r) {
        EXPECT_EQ(r->condition, GetParam().attendue->condition);
        EXPECT_EQ(r->criteres, GetParam().attendue->criteres);
    }
}

// Year 2006, drink within 2 years, wait beyond 5.
const stat::Vieillissement k2006{2006, 2, 5};

// One row of the criteria grid as the searches produce it: an empty first cell, then the joining
// word, the field, the comparator and the value.
QStringList ligne(const char* op, const char* champ, const char* comp, const char* valeur) {
    return {QString(), QString::fromUtf8(op), QString::fromUtf8(champ), QString::fromUtf8(comp),
            QString::fromUtf8(valeur)};
}

// With k2006, class 1 is BoireAvant unset or at most 2006 + 2 = 2008, class 2 is above 2008 up to
// 2006 + 5 = 2011, and class 3 is above 2011. The colour in the icon name picks the type ('Rose'
// gives 'Rosé') and its trailing digit the class; class 4, or a name that is no ageing icon, gives
// no search. Rows list the BoireAvant tests first and the type last, while the condition puts the
// type first. The month case puts the day number verbatim into the statement and shows the month
// as text in its row.
INSTANTIATE_TEST_SUITE_P(
    Statistiques, RechercheStat_,
    ::testing::Values(
        CasRecherche{[] { return stat::RechercheCouleur(QStringLiteral("Rouge")); },
                     RechercheStat{QStringLiteral("Type = 'Rouge'"), {ligne("ET", "Type", "=", "'Rouge'")}}},
        CasRecherche{
            [] { return stat::RechercheVieillissement(QStringLiteral("imgRouge1"), k2006); },
            RechercheStat{QStringLiteral("(Type = 'Rouge') AND (IsNull(BoireAvant) OR (BoireAvant <= 2008))"),
                          {ligne("", "BoireAvant", "<=", "'2008'"), ligne("OU", "BoireAvant", "EST", "Nul"),
                           ligne("ET", "Type", "=", "'Rouge'")}}},
        CasRecherche{[] { return stat::RechercheVieillissement(QStringLiteral("imgRose2"), k2006); },
                     RechercheStat{
                         QStringLiteral("(Type = 'Rosé') AND ((BoireAvant > 2008) AND (BoireAvant <= 2011))"),
                         {ligne("", "BoireAvant", ">", "'2008'"), ligne("ET", "BoireAvant", "<=", "'2011'"),
                          ligne("ET", "Type", "=", "'Rosé'")}}},
        CasRecherche{[] { return stat::RechercheVieillissement(QStringLiteral("imgEffervescent3"), k2006); },
                     RechercheStat{QStringLiteral("(Type = 'Effervescent') AND (BoireAvant > 2011)"),
                                   {ligne("", "BoireAvant", ">", "'2011'"),
                                    ligne("ET", "Type", "=", "'Effervescent'")}}},
        CasRecherche{[] { return stat::RechercheVieillissement(QStringLiteral("imgRouge4"), k2006); },
                     std::nullopt},
        CasRecherche{[] { return stat::RechercheVieillissement(QStringLiteral("shpVinRouge"), k2006); },
                     std::nullopt},
        CasRecherche{
            [] { return stat::RechercheMois(39083); },  // 1 January 2007
            RechercheStat{QStringLiteral("(EXISTS (SELECT Cptr FROM [sortie cave] WHERE (Format(39083, "
                                         "'mm yyyy') = Format(DateEntreeSortie, 'mm yyyy')) AND "
                                         "(QuantiteEntreeSortie < 0) AND (Cptr = TableSource.Cptr)))"),
                          {ligne("ET", "Mois de sortie", "=", "'janv. 2007'")}}}));

// --- Texts shown -----------------------------------------------------------

TEST(Statistiques, AnEmptySelectionShowsNoCountButTheLegendTotalsAndNoIcon) {
    // Affiche of a default Comptes: every text is empty except the two legend totals, which show
    // 0.
    const stat::Affichage a = stat::Affiche(stat::Comptes{});
    for (auto t = a.textes.cbegin(); t != a.textes.cend(); ++t) {
        const bool totalLegende =
            t.key() == QLatin1String("txtVinTotal") || t.key() == QLatin1String("txtBouteilleTotal");
        EXPECT_EQ(t.value(), totalLegende ? QStringLiteral("0") : QString()) << t.key().toStdString();
    }
    // Size built as 6 colours × 2 legend counts, 2 legend totals, 6 colours × 3 ageing classes,
    // and 7 × 3 general figures, which also have a total; a missing or extra control shows up
    // here.
    EXPECT_EQ(a.textes.size(), 6 * 2 + 2 + 6 * 3 + 7 * 3);
    // One hidden icon for each colour and ageing class, 6 × 3, since no class has a count.
    EXPECT_EQ(a.iconesCachees.size(), 18);
    for (const int largeur : a.barres) {
        EXPECT_EQ(largeur, 0);
    }
}

TEST(Statistiques, CountsOfTheColoursFoundWithTheirTotalsAndTheAgeingClassesTheyHave) {
    // Only red and white are filled; the other colours keep their default, unset counts.
    stat::Comptes c{};
    c[0] = {.vins = 10,
            .bouteilles = 30,
            .ages = {5, std::nullopt, 25},
            .appellations = 4,
            .valeur = 420,
            .pretes = 0};
    // A white with one wine but no bottle; its class 1 is set to 0 rather than left unset.
    c[2] = {.vins = 1,
            .bouteilles = 0,
            .ages = {0, std::nullopt, std::nullopt},
            .appellations = 1,
            .valeur = 0,
            .pretes = 0};
    const stat::Affichage a = stat::Affiche(c);
    // The "?" default makes a missing key fail differently from an empty text.
    const auto texte = [&a](const char* nom) {
        return a.textes.value(QString::fromLatin1(nom), QStringLiteral("?"));
    };
    EXPECT_EQ(texte("txtVinRouge"), QStringLiteral("10"));
    EXPECT_EQ(texte("txtBouteilleRouge"), QStringLiteral("30"));
    EXPECT_EQ(texte("txtVinBlanc"), QStringLiteral("1"));
    EXPECT_EQ(texte("txtBouteilleBlanc"), QString());  // 0 shows as nothing
    EXPECT_EQ(texte("txtVinRose"), QString());
    // Totals add over colours: 10 + 1 wines, 30 + 0 bottles.
    EXPECT_EQ(texte("txtVinTotal"), QStringLiteral("11"));
    EXPECT_EQ(texte("txtBouteilleTotal"), QStringLiteral("30"));
    // Wine bars: 10 is the largest and gets 89; 1 of 10 gives 8.9, shown as 9; zero bottles give
    // no bar.
    EXPECT_EQ(a.barres.value(QStringLiteral("shpVinRouge")), 89);
    EXPECT_EQ(a.barres.value(QStringLiteral("shpVinBlanc")), 9);
    EXPECT_EQ(a.barres.value(QStringLiteral("shpBouteilleBlanc")), 0);
    // Ageing: the class a colour has no bottle in shows no number and no icon.
    EXPECT_EQ(texte("txtRouge1"), QStringLiteral("5"));
    EXPECT_EQ(texte("txtRouge2"), QString());
    EXPECT_TRUE(a.iconesCachees.contains(QStringLiteral("imgRouge2")));
    EXPECT_FALSE(a.iconesCachees.contains(QStringLiteral("imgRouge3")));
    // An age class set to 0 still shows "0" and keeps its icon, unlike the wine and bottle counts,
    // where 0 shows nothing; only an unset class is hidden.
    EXPECT_EQ(texte("txtBlanc1"), QStringLiteral("0"));
    EXPECT_FALSE(a.iconesCachees.contains(QStringLiteral("imgBlanc1")));
    // Sparkling has no counts at all, so its classes are unset and their icons hidden.
    EXPECT_TRUE(a.iconesCachees.contains(QStringLiteral("imgEffervescent1")));
    // General figures: 0 shows as nothing, totals included.
    EXPECT_EQ(texte("txtNbAppRouge"), QStringLiteral("4"));
    // 4 red appellations plus 1 white.
    EXPECT_EQ(texte("txtNbAppTotal"), QStringLiteral("5"));
    EXPECT_EQ(texte("txtPrixRouge"), QStringLiteral("420"));
    EXPECT_EQ(texte("txtPrixBlanc"), QString());
    EXPECT_EQ(texte("txtPretTotal"), QString());
}

TEST(Statistiques, ColoursAreFoundByTheBeginningOfTheType) {
    // The type is matched on its beginning, case aside: "rosé" finds index 1 and "Effervescent
    // brut" index 4. An unknown or empty type gives -1.
    EXPECT_EQ(stat::IndexCouleur(QStringLiteral("Rouge")), 0);
    EXPECT_EQ(stat::IndexCouleur(QStringLiteral("rosé")), 1);
    EXPECT_EQ(stat::IndexCouleur(QStringLiteral("Effervescent brut")), 4);
    EXPECT_EQ(stat::IndexCouleur(QStringLiteral("Jaune")), -1);
    EXPECT_EQ(stat::IndexCouleur(QString()), -1);
    // Month count of the chart box: a number is taken as is, while empty or non-numeric text falls
    // back to 18.
    EXPECT_EQ(stat::NombreMois(QStringLiteral("6")), 6);
    EXPECT_EQ(stat::NombreMois(QString()), 18);
    EXPECT_EQ(stat::NombreMois(QStringLiteral("six")), 18);
}

// --- Tooltips of contents that do not show whole --------------------------

TEST(Infobulles, ShowTheWholeContentOnlyWhenItDoesNotFitOrHasSeveralLines) {
    // Widths come from the application font, so the limits below follow each text's own measured
    // advance.
    const QFontMetrics fm(QApplication::font());
    const QString court = QStringLiteral("Margaux");
    const QString long_ = QStringLiteral("Saint-Émilion grand cru classé, premier grand cru");
    // No tooltip for empty text. An exact fit gives none, one pixel less gives the whole text, and
    // a text with a line break is returned even when the width is ample.
    EXPECT_EQ(TexteTronque(QString(), fm, 100), std::nullopt);
    EXPECT_EQ(TexteTronque(court, fm, fm.horizontalAdvance(court)), std::nullopt);
    EXPECT_EQ(TexteTronque(court, fm, fm.horizontalAdvance(court) - 1), court);
    EXPECT_EQ(TexteTronque(long_, fm, 100), long_);
    EXPECT_EQ(TexteTronque(QStringLiteral("a\nb"), fm, 500), QStringLiteral("a\nb"));
}

TEST(Infobulles, AComboShowsItsLongTextAndNothingForAShortOneOtherControlsTheirHint) {
    QWidget fenetre;
    // An editable combo 120 pixels wide, narrower than the long appellation below, next to a plain
    // button as the other kind of control.
    auto* combo = new QComboBox(&fenetre);
    combo->setEditable(true);
    combo->setGeometry(0, 0, 120, 22);
    auto* bouton = new QPushButton(QStringLiteral("OK"), &fenetre);
    bouton->setGeometry(0, 30, 60, 22);
    fenetre.show();
    // The tooltip needs a shown window; the point is a spot inside the combo, in screen
    // coordinates.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    const QPoint ici = combo->mapToGlobal(QPoint(5, 5));

    combo->setEditText(QStringLiteral("Saint-Émilion grand cru classé, premier grand cru"));
    // Too long for the edit field: the call handles it and the tooltip holds the whole text.
    EXPECT_TRUE(AfficheInfobulleContenu(combo->lineEdit(), ici));
    EXPECT_EQ(QToolTip::text(), combo->currentText());
    combo->setEditText(QStringLiteral("Chablis"));
    // Short text is still handled (true), but the tooltip shown before is taken away, which the
    // wait checks within 2 seconds.
    EXPECT_TRUE(AfficheInfobulleContenu(combo->lineEdit(), ici));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // A button is not handled here, so the call returns false.
    EXPECT_FALSE(AfficheInfobulleContenu(bouton, ici));
}

// --- The statements on a cellar, and the tab --------------------------------

// A cellar with wines of three colours, in stock or not, with exits over
// the last months; opened as the program's connection.
class Statistiques_ : public ::testing::Test {
  public:
    void SetUp() override {
        // Called in SetUp and TearDown alike, around the connection each test opens.
        reinitialiseProgramme();
        cellar_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        // Dates are relative to today, so the ageing classes and the chart window hold in any
        // year: annee is the current year and mois the first day of the current month.
        const int annee = QDate::currentDate().year();
        const QDate mois(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // Red: three wines in stock in two appellations, 12 bottles, and an
        // exhausted Margaux, the last red Margaux entered.
        const int r1 = vin(QStringLiteral("Rouge"), QStringLiteral("Margaux"), 20.0, annee + 1, annee - 1);
        const int r2 = vin(QStringLiteral("Rouge"), QStringLiteral("Margaux"), 10.0, annee + 10, annee + 3);
        const int r3 = vin(QStringLiteral("Rouge"), QStringLiteral("Bordeaux"), std::nullopt, std::nullopt,
                           std::nullopt);
        const int epuise = vin(QStringLiteral("Rouge"), QStringLiteral("Margaux"), 8.0, annee, annee);
        // Negative quantities are exits: one red bottle two months back, two this month, and the
        // exhausted wine's two seven months back, a few days into that month.
        cellar_->addMovement(r1, mois.addMonths(-20), 6);
        cellar_->addMovement(r1, mois.addMonths(-2), -1);
        cellar_->addMovement(r2, mois.addMonths(-12), 6);
        cellar_->addMovement(r2, mois, -2);
        cellar_->addMovement(r3, mois.addMonths(-3), 3);
        cellar_->addMovement(epuise, mois.addMonths(-9), 2);
        cellar_->addMovement(epuise, mois.addMonths(-7).addDays(3), -2);
        // White: one wine, 1 bottle; rosé: one wine of 100 bottles.
        const int b1 = vin(QStringLiteral("Blanc"), QStringLiteral("Chablis"), 12.5, annee + 4, annee - 2);
        cellar_->addMovement(b1, mois.addMonths(-1), 1);
        // Rosé: 104 bottles in, 4 out five months back, leaving 100.
        const int rose = vin(QStringLiteral("Rosé"), QStringLiteral("Côtes du Rhône"), 5.0, annee + 1, annee);
        cellar_->addMovement(rose, mois.addMonths(-4), 104);
        cellar_->addMovement(rose, mois.addMonths(-5).addDays(10), -4);
        // Opens the file as the program's connection, which the data::Query objects of the tests
        // use.
        programme().dbBase.open(cellar_->path());
    }
    void TearDown() override {
        // The connection is closed before the program state is reset.
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // The name joins type and appellation. Empty optionals leave the columns unset, as r3 shows
    // with no price or dates.
    int vin(const QString& type, const QString& appellation, std::optional<double> prix,
            std::optional<int> boireAvant, std::optional<int> attendre) {
        return cellar_->addWine({.nom = type + QLatin1Char(' ') + appellation,
                                 .appellation = appellation,
                                 .type = type,
                                 .prix = prix,
                                 .attendre = attendre,
                                 .boireAvant = boireAvant});
    }

    // Same limits as k2006 but on the current year: class 1 up to year + 2, class 2 up to year +
    // 5, class 3 beyond.
    static stat::Vieillissement vieillissement() { return {QDate::currentDate().year(), 2, 5}; }

    // Holds the scratch folder of the cellar file; declared before cellar_, so it is destroyed
    // after it.
    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cellar_;
};

TEST_F(Statistiques_, CountsFollowTheSelection) {
    data::Query q(&programme().dbBase);
    // In-stock selection: r1, r2, r3, the white and the rosé; the exhausted red is left out.
    const stat::Comptes enCave =
        stat::CalculeComptes(q, QStringLiteral("(QuantiteRestante > 0)"), vieillissement());
    const stat::ComptesCouleur& rouge = enCave[0];
    EXPECT_EQ(rouge.vins, 3);
    EXPECT_EQ(rouge.bouteilles, 12);
    // Class 1 (drink by next year or no date): r1 (5) and r3 (3); class 2: none; class 3: r2 (4).
    EXPECT_EQ(rouge.ages[0], 8);
    EXPECT_EQ(rouge.ages[1], std::nullopt);
    EXPECT_EQ(rouge.ages[2], 4);
    // Margaux counts although its last red wine, exhausted, is not selected.
    EXPECT_EQ(rouge.appellations, 2);
    // r3 has no price, so it adds nothing: 5 × 20 + 4 × 10 = 140.
    EXPECT_EQ(rouge.valeur, 5 * 20 + 4 * 10);
    // Ready bottles: r1's wait year is last year and r3 has none, so both count.
    EXPECT_EQ(rouge.pretes, 5 + 3);  // r2 waits three more years
    EXPECT_EQ(enCave[1].vins, 1);
    EXPECT_EQ(enCave[1].bouteilles, 100);
    EXPECT_EQ(enCave[2].bouteilles, 1);
    EXPECT_EQ(enCave[2].ages[1], 1);  // drink within four years: class 2
    EXPECT_EQ(enCave[2].valeur, 12);  // whole euros
    // A colour with no wine in the selection gives an unset count, not 0.
    EXPECT_EQ(enCave[3].vins, std::nullopt);

    const stat::Comptes epuises =
        stat::CalculeComptes(q, QStringLiteral("(QuantiteRestante = 0)"), vieillissement());
    // Exhausted selection: only the exhausted red, with 0 bottles yet 1 wine and its appellation.
    EXPECT_EQ(epuises[0].vins, 1);
    EXPECT_EQ(epuises[0].bouteilles, 0);
    EXPECT_EQ(epuises[0].appellations, 1);
    EXPECT_EQ(epuises[2].vins, std::nullopt);

    const stat::Comptes aucun = stat::CalculeComptes(q, QStringLiteral("(Cptr = -1)"), vieillissement());
    for (const stat::ComptesCouleur& c : aucun) {
        // Nothing selected: for every colour, the wine count, appellations, value, ready bottles
        // and first class stay unset or zero.
        EXPECT_FALSE(c.vins || c.appellations || c.valeur || c.pretes || c.ages[0]);
    }
}

TEST_F(Statistiques_, TheChartHasOneBarPerMonthWithExitsInTheWindow) {
    data::Query q(&programme().dbBase);
    const QDate mois(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // All wines over 18 months: exits fall in four months, −7 (2 bottles), −5 (4), −2 (1) and the
    // current one (2). They are listed oldest first, each with the day number of its month's first
    // day.
    const QList<stat::MoisConso> dixHuit =
        stat::CalculeGraphe(q, QStringLiteral("(QuantiteRestante >= 0)"), 18);
    ASSERT_EQ(dixHuit.size(), 4);
    EXPECT_EQ(dixHuit[0].jour, graphs::NumeroJour(mois.addMonths(-7)));
    EXPECT_EQ(dixHuit[0].quantite, 2);
    EXPECT_EQ(dixHuit[1].jour, graphs::NumeroJour(mois.addMonths(-5)));
    EXPECT_EQ(dixHuit[1].quantite, 4);
    EXPECT_EQ(dixHuit[3].jour, graphs::NumeroJour(mois));
    // The label is the short month name followed by the two-digit year.
    EXPECT_EQ(dixHuit[3].temps, graphs::NomMoisCourt(mois.month()) + mois.toString(QStringLiteral(" yy")));
    // Six months: the current one and the five before.
    const QList<stat::MoisConso> six = stat::CalculeGraphe(q, QStringLiteral("(QuantiteRestante >= 0)"), 6);
    // Six months keep −5, −2 and the current month.
    ASSERT_EQ(six.size(), 3);
    EXPECT_EQ(six[0].jour, graphs::NumeroJour(mois.addMonths(-5)));
    // The selection restricts the exits too.
    EXPECT_EQ(stat::CalculeGraphe(q, QStringLiteral("(QuantiteRestante > 0)"), 18).size(), 3);
    EXPECT_TRUE(stat::CalculeGraphe(q, QStringLiteral("(Cptr = -1)"), 18).isEmpty());
}

TEST_F(Statistiques_, AFailingStatementShowsItsErrorAndLeavesBlanks) {
    test::ScriptedDialogs dlg;
    // Eight SQL error messages are scripted for the two calls together, each answered OK; done()
    // checks that every one was shown.
    for (int i = 0; i < 8; ++i) {
        dlg.expectMessage(QStringLiteral("Erreur SQL : "), DialogService::Answer::Ok);
    }
    data::Query q(&programme().dbBase);
    const stat::Comptes c =
        stat::CalculeComptes(q, QStringLiteral("(ColonneInconnue = 1)"), vieillissement());
    // After the errors, the counts stay unset and the chart empty.
    EXPECT_FALSE(c[0].vins || c[0].appellations);
    EXPECT_TRUE(stat::CalculeGraphe(q, QStringLiteral("(ColonneInconnue = 1)"), 18).isEmpty());
    EXPECT_TRUE(dlg.done());
}

// The tab alone, in the information tabs, enabled as the main window leaves it.
class OngletStatistiques_ : public Statistiques_ {
  public:
    void SetUp() override {
        Statistiques_::SetUp();
        fenetre_ = std::make_unique<QWidget>();
        fenetre_->resize(620, 320);
        infos_ = new Infos(fenetre_.get());
        // The information tabs get the whole 620 × 320 window, the height the first picture is
        // named after.
        infos_->tabInfos->setGeometry(0, 0, 620, 320);
        stat_ = infos_->statistiques;
        // The month box starts disabled until the main window enables it; a disabled box does not
        // redraw the chart, as the month test shows.
        stat_->txtNbMoisGraph->setEnabled(true);
        fenetre_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre_.get()));
    }
    // Reads the text of a control of the tab found by its name.
    QString texte(const char* nom) const { return stat_->controle(QString::fromLatin1(nom))->text(); }
    // A picture of the tab once its layout has followed the last changes.
    void grab(const QString& nom) const {
        // The short wait lets pending layout and paint events run before the picture is taken.
        QTest::qWait(20);
        test::grabToPng(infos_->tabInfos, nom);
    }

    std::unique_ptr<QWidget> fenetre_;
    Infos* infos_ = nullptr;
    Statistiques* stat_ = nullptr;
};

TEST_F(OngletStatistiques_, ShowsTheCountsBarsIconsAndChartOfTheSelection) {
    stat_->Maj_quantites(QStringLiteral("(QuantiteRestante > 0)"));
    // Lays out the strip for the tab's height before visibility is checked.
    infos_->DisposeStatistiques();
    QApplication::processEvents();
    grab(QStringLiteral("statistiques-320"));
    EXPECT_EQ(texte("txtVinRouge"), QStringLiteral("3"));
    EXPECT_EQ(texte("txtBouteilleRose"), QStringLiteral("100"));
    EXPECT_EQ(texte("txtVinMoelleux"), QString());
    // Wines: 3 red + 1 rosé + 1 white. Bottles: 12 + 100 + 1.
    EXPECT_EQ(texte("txtVinTotal"), QStringLiteral("5"));
    EXPECT_EQ(texte("txtBouteilleTotal"), QStringLiteral("113"));
    // Red has the most wines and rosé the most bottles, so both bars get 89. The single white
    // bottle, 0.89 on the rosé's scale, is lifted to 5.
    EXPECT_EQ(stat_->controle(QStringLiteral("shpVinRouge"))->width(), 89);
    EXPECT_EQ(stat_->controle(QStringLiteral("shpBouteilleRose"))->width(), 89);
    EXPECT_EQ(stat_->controle(QStringLiteral("shpBouteilleBlanc"))->width(), 5);
    // Red has bottles in class 1 and none in class 2.
    EXPECT_TRUE(stat_->controle(QStringLiteral("imgRouge1"))->isVisible());
    EXPECT_FALSE(stat_->controle(QStringLiteral("imgRouge2"))->isVisible());
    EXPECT_FALSE(stat_->controle(QStringLiteral("imgMoelleux1"))->isVisible());
    // Four appellations: Margaux, Bordeaux, Chablis and Côtes du Rhône.
    EXPECT_EQ(texte("txtNbAppTotal"), QStringLiteral("4"));
    // The exhausted red is out of the selection, so its exit month is too: three months, three
    // chart points.
    EXPECT_EQ(stat_->moisGraphe().size(), 3);
    EXPECT_EQ(stat_->chartConso->scene().points().size(), 3);

    // An empty selection: no count but the legend totals, no bar, no month.
    stat_->Maj_quantites(QStringLiteral("(Cptr = -1)"));
    EXPECT_EQ(texte("txtVinRouge"), QString());
    EXPECT_EQ(texte("txtVinTotal"), QStringLiteral("0"));
    EXPECT_EQ(texte("txtNbAppTotal"), QString());
    EXPECT_EQ(stat_->controle(QStringLiteral("shpVinRouge"))->width(), 0);
    // An empty bar takes no keyboard focus, while icons do, as the click test shows.
    EXPECT_EQ(stat_->controle(QStringLiteral("shpVinRouge"))->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(stat_->chartConso->scene().points().isEmpty());
    // With no points, the chart has no X axis either.
    EXPECT_EQ(stat_->chartConso->graphique().axeX, graphs::AxeX::Aucun);
    grab(QStringLiteral("statistiques-vide"));
}

TEST_F(OngletStatistiques_, TheMonthBoxRedrawsTheChartAndAnEmptyBoxLeavesItAsItWas) {
    stat_->Maj_quantites(QStringLiteral("(QuantiteRestante >= 0)"));
    // All wines: four exit months.
    EXPECT_EQ(stat_->chartConso->scene().points().size(), 4);
    stat_->txtNbMoisGraph->setValue(6);
    // Six months drop the month seven back.
    EXPECT_EQ(stat_->chartConso->scene().points().size(), 3);
    EXPECT_LE(stat_->chartConso->scene().points().size(), 6);
    // Emptying the box, as a user would.
    QLineEdit* saisie = stat_->txtNbMoisGraph->findChild<QLineEdit*>();
    ASSERT_TRUE(saisie);
    saisie->selectAll();
    QTest::keyClick(saisie, Qt::Key_Delete);
    EXPECT_TRUE(stat_->txtNbMoisGraph->cleanText().isEmpty());
    // With an empty box, the chart keeps the three points of the six-month draw rather than the
    // four of 18 months.
    stat_->MaJGraphStat(QStringLiteral("(QuantiteRestante >= 0)"));
    EXPECT_EQ(stat_->chartConso->scene().points().size(), 3);
    // A disabled box (the window being created) does not draw.
    stat_->txtNbMoisGraph->setEnabled(false);
    stat_->txtNbMoisGraph->setValue(18);
    // Still the three points of the six-month draw.
    EXPECT_EQ(stat_->chartConso->scene().points().size(), 3);
}

TEST_F(OngletStatistiques_, ClicksOnABarAnIconOrAChartBarAskForTheirWines) {
    stat_->Maj_quantites(QStringLiteral("(QuantiteRestante > 0)"));
    infos_->DisposeStatistiques();
    QApplication::processEvents();
    // Each click emits rechercheDemandee with the search as its first argument; derniere reads the
    // latest one.
    QSignalSpy demandes(stat_, &Statistiques::rechercheDemandee);
    const auto derniere = [&demandes] { return demandes.last().at(0).value<stat::RechercheStat>(); };

    QLabel* barre = stat_->controle(QStringLiteral("shpVinRose"));
    // Clickable bars show a pointing hand.
    EXPECT_EQ(barre->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(barre, Qt::LeftButton, {}, QPoint(3, 2));
    ASSERT_EQ(demandes.size(), 1);
    EXPECT_EQ(derniere(), stat::RechercheCouleur(QStringLiteral("Rosé")));

    QLabel* icone = stat_->controle(QStringLiteral("imgRouge3"));
    QTest::mouseClick(icone, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(demandes.size(), 2);
    // The class 3 red icon asks for the same search the function builds for the current year.
    EXPECT_EQ(derniere(), *stat::RechercheVieillissement(QStringLiteral("imgRouge3"), vieillissement()));
    // The keyboard reaches it too.
    icone->setFocus(Qt::TabFocusReason);
    // Space on the focused icon asks once more, with no mouse.
    QTest::keyClick(icone, Qt::Key_Space);
    EXPECT_EQ(demandes.size(), 3);

    graphs::VueGraphique* graphe = stat_->chartConso;
    // Centre of the chart's third bar. The in-stock months are −5 (4 bottles), −2 (1) and the
    // current one (2), so this bar is the current month and its tooltip says 2.
    const QPoint centre = graphe->scene().zone({0, 2})->center().toPoint();
    QTest::mouseMove(graphe, centre);
    EXPECT_EQ(graphe->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(graphe->toolTip().contains(QStringLiteral("2 bouteilles sorties")))
        << graphe->toolTip().toStdString();
    QTest::mouseClick(graphe, Qt::LeftButton, {}, centre);
    ASSERT_EQ(demandes.size(), 4);
    // The search carries that month's day number.
    EXPECT_EQ(derniere(), stat::RechercheMois(stat_->moisGraphe()[2].jour));
}

TEST_F(OngletStatistiques_, TheStripShowsWhatTheHeightAllowsAndTheArrowsMoveThroughIt) {
    stat_->Maj_quantites(QStringLiteral("(QuantiteRestante > 0)"));
    const auto montres = [this] {
        return QString(stat_->pnlLegendes->isVisible() ? "L" : "") +
               (stat_->pnlStatGene->isVisible() ? "G" : "") + (stat_->pnlStatGraph->isVisible() ? "C" : "");
    };
    // 180 is under the 190 limit: one panel, starting with the legends.
    infos_->tabInfos->resize(620, 180);
    infos_->DisposeStatistiques();
    EXPECT_EQ(montres(), QStringLiteral("L"));
    EXPECT_FALSE(stat_->btnHautStat->isEnabled());
    EXPECT_FALSE(stat_->sepStat1->isVisible());
    grab(QStringLiteral("statistiques-180"));
    // Each down click moves the single panel one step, until the chart is shown and nothing is
    // left below.
    QTest::mouseClick(stat_->btnBasStat, Qt::LeftButton);
    EXPECT_EQ(montres(), QStringLiteral("G"));
    QTest::mouseClick(stat_->btnBasStat, Qt::LeftButton);
    EXPECT_EQ(montres(), QStringLiteral("C"));
    EXPECT_FALSE(stat_->btnBasStat->isEnabled());
    grab(QStringLiteral("statistiques-180-graphe"));
    QTest::mouseClick(stat_->btnHautStat, Qt::LeftButton);
    EXPECT_EQ(montres(), QStringLiteral("G"));

    // At 250 two panels fit. The first shown is still the general figures, as the last up click
    // left it, so GC.
    infos_->tabInfos->resize(620, 250);
    infos_->DisposeStatistiques();
    EXPECT_EQ(montres(), QStringLiteral("GC"));
    EXPECT_TRUE(stat_->sepStat2->isVisible());
    // Up brings the legends in and drops the chart, and the separator moves to between the legends
    // and the figures.
    QTest::mouseClick(stat_->btnHautStat, Qt::LeftButton);
    EXPECT_EQ(montres(), QStringLiteral("LG"));
    EXPECT_TRUE(stat_->sepStat1->isVisible());
    EXPECT_FALSE(stat_->sepStat2->isVisible());
    grab(QStringLiteral("statistiques-250"));

    // At 300 all three panels fit, and both arrows are disabled.
    infos_->tabInfos->resize(620, 300);
    infos_->DisposeStatistiques();
    EXPECT_EQ(montres(), QStringLiteral("LGC"));
    EXPECT_FALSE(stat_->btnHautStat->isEnabled());
    EXPECT_FALSE(stat_->btnBasStat->isEnabled());
    // Processing events lets the chart take its final size before the picture and the height
    // check.
    QApplication::processEvents();
    grab(QStringLiteral("statistiques-300"));
    // Every panel shown whole: the chart keeps some height.
    EXPECT_GE(stat_->chartConso->height(), 40);
}

}  // namespace
}  // namespace vinorium::navigation
