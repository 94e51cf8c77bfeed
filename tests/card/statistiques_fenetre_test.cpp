// The statistics tab of the main window on a cellar of a few hundred wines:
// the counts per colour and the consumption bars are what the cellar holds,
// they follow the selection, and the information tabs and the tooltips of
// fields whose content does not show whole behave as a user expects.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "data/programme.h"
#include "graphs/vuegraphique.h"
#include "navigation/infos.h"
#include "navigation/statistiques.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/tempfolders.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace vinorium::card {
namespace {

// Six colour texts stored in the wines' type field; kParties below holds the same six in the same
// order as plain ASCII suffixes of the statistics control names, so one index c links a wine's
// colour to its txtVin…, txtBouteille… and shpBouteille… controls.
const char* const kTypes[] = {"Rouge", "Rosé", "Blanc", "Moelleux", "Effervescent", "Autre"};
// Read with fromLatin1, so these suffixes must stay ASCII; the accented forms belong only in
// kTypes.
const char* const kParties[] = {"Rouge", "Rose", "Blanc", "Moelleux", "Petillant", "Autre"};

// 300 wines of random colours, each with an entry and, for most, exits over
// the last two years; what went in and out is kept to be compared.
class StatistiquesFenetre_ : public ::testing::Test {
  public:
    // Builds a fresh cellar file for each test and records, while writing it, every count the tab
    // is expected to show, so the expectations never depend on reading the cellar back.
    void SetUp() override {
        // Called again in TearDown, so each test starts from and leaves the same program-wide
        // state around the cellar it opens.
        reinitialiseProgramme();
        cellar_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        // A fixed seed makes the 300 wines and their movements the same on every run; the expected
        // figures are computed from the same draws, so another seed would still give matching
        // expectations.
        std::mt19937 hasard(2026);
        // Every date is relative to the first day of the current month, so the 18-month chart
        // window follows the day the test runs.
        const QDate mois(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        const QStringList appellations = {QStringLiteral("Bordeaux"), QStringLiteral("Margaux"),
                                          QStringLiteral("Chablis"), QStringLiteral("Sancerre")};
        for (int i = 0; i < 300; ++i) {
            // Colour index 0 to 5, used for both kTypes and the per-colour arrays.
            const int c = static_cast<int>(hasard() % 6);
            const int cptr = cellar_->addWine({.nom = QStringLiteral("Vin %1").arg(i),
                                               .appellation = appellations[static_cast<int>(hasard() % 4)],
                                               .type = QString::fromUtf8(kTypes[c])});
            // One entry of 1 to 12 bottles, 30 months back, which is earlier than any exit (the
            // oldest exit is 23 months back plus at most 27 days), so no exit ever precedes the
            // bottles it takes.
            const int entree = 1 + static_cast<int>(hasard() % 12);
            cellar_->addMovement(cptr, mois.addMonths(-30), entree);
            int reste = entree;
            std::map<int, int> sorties;
            // Zero to two exits, stopping early once nothing is left; each takes 1 to reste
            // bottles, so reste never goes below 0. For example, an entry of 5 gives a first exit
            // of 1 to 5.
            for (int s = static_cast<int>(hasard() % 3); s > 0 && reste > 0; --s) {
                const int n = 1 + static_cast<int>(hasard() % static_cast<unsigned>(reste));
                // Exit day is the first of the month ilya months back plus 0 to 27 days, so it
                // stays inside that month (day 28 at most) and its month number is that of
                // mois.addMonths(-ilya).
                const int ilya = static_cast<int>(hasard() % 24);
                cellar_->addMovement(cptr, mois.addMonths(-ilya).addDays(static_cast<int>(hasard() % 28)),
                                     -n);
                reste -= n;
                // Only exits less than 18 months back are counted, matching the window of
                // sorties_; they are kept per wine until it is known whether the wine still holds
                // bottles.
                if (ilya < 18) {
                    sorties[NumeroMois(mois.addMonths(-ilya))] += n;
                }
            }
            // A wine with bottles left counts in vins_ and bouteilles_, and its recent exits join
            // the chart's totals; an exhausted wine only counts in epuises_, and its exits are
            // never charted.
            if (reste > 0) {
                ++vins_[c];
                bouteilles_[c] += reste;
                for (const auto& [numero, n] : sorties) {
                    sorties_[numero] += n;
                }
            } else {
                ++epuises_[c];
            }
        }
        // Opened only after every row is written, so the window sees the whole cellar.
        programme().dbBase.open(cellar_->path());
    }
    // The base is closed before the reset, the reverse of the order SetUp uses.
    void TearDown() override {
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // Shows the main window, initialises it and waits until it is active, so focus and tooltip
    // checks in the tests act on a live window.
    std::unique_ptr<TfrmSaisie> ouvre() {
        auto w = std::make_unique<TfrmSaisie>();
        w->show();
        w->Initialise();
        QApplication::setActiveWindow(w.get());
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Counts months since year 0, so consecutive months differ by one across a year end: December
    // 2023 gives 24288 and January 2024 gives 24289. A map keyed by it is therefore in date order.
    static int NumeroMois(const QDate& d) { return d.year() * 12 + d.month(); }
    // Reads the shown text of a statistics control looked up by its name.
    static QString texte(TfrmSaisie& w, const QString& nom) {
        return w.infos->statistiques->controle(nom)->text();
    }

    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cellar_;
    // Per colour: wines that still hold bottles.
    std::array<int, 6> vins_{};
    // Per colour: the bottles those wines still hold.
    std::array<int, 6> bouteilles_{};
    // Per colour: wines with every bottle gone.
    std::array<int, 6> epuises_{};
    std::map<int, int> sorties_;  // bottles out of the wines in stock per month number, last 18 months
};

TEST_F(StatistiquesFenetre_, TheTabShowsWhatTheCellarHoldsAndFollowsTheSelection) {
    auto w = ouvre();
    navigation::Statistiques* stat = w->infos->statistiques;
    int totalVins = 0;
    int totalBouteilles = 0;
    for (int c = 0; c < 6; ++c) {
        const QString partie = QString::fromLatin1(kParties[c]);
        // The colour name is streamed into the failure message, so a wrong count says which colour
        // it belongs to.
        EXPECT_EQ(texte(*w, QStringLiteral("txtVin") + partie), QString::number(vins_[c])) << kTypes[c];
        EXPECT_EQ(texte(*w, QStringLiteral("txtBouteille") + partie), QString::number(bouteilles_[c]))
            << kTypes[c];
        totalVins += vins_[c];
        totalBouteilles += bouteilles_[c];
    }
    EXPECT_EQ(texte(*w, QStringLiteral("txtVinTotal")), QString::number(totalVins));
    EXPECT_EQ(texte(*w, QStringLiteral("txtBouteilleTotal")), QString::number(totalBouteilles));
    // Every appellation holds wines of every colour here.
    EXPECT_EQ(texte(*w, QStringLiteral("txtNbAppRouge")), QStringLiteral("4"));
    // 24 is the 4 appellations counted under each of the 6 colours.
    EXPECT_EQ(texte(*w, QStringLiteral("txtNbAppTotal")), QStringLiteral("24"));

    // The bars of the chart: one per month with exits of the wines in stock, in order.
    const QList<navigation::stat::MoisConso>& mois = stat->moisGraphe();
    // ASSERT, not EXPECT, because the loop below indexes mois[i] and would read past its end if
    // the sizes differed.
    ASSERT_EQ(mois.size(), static_cast<qsizetype>(sorties_.size()));
    int i = 0;
    // sorties_ is iterated in ascending month number, so the bars are expected in date order; each
    // bar's day is turned back into a date and its month number compared.
    for (const auto& [numero, quantite] : sorties_) {
        const QDate d = graphs::DateDuNumero(mois[i].jour);
        EXPECT_EQ(NumeroMois(d), numero);
        EXPECT_EQ(mois[i].quantite, quantite);
        ++i;
    }
    // The chart has one point per bar.
    EXPECT_EQ(stat->chartConso->scene().points().size(), mois.size());
    // Back on the statistics tab and at a fixed size before the picture is taken, with a short
    // wait so the layout settles first.
    w->infos->tabInfos->setCurrentIndex(0);
    w->resize(1280, 900);
    QTest::qWait(50);
    test::grabToPng(w.get(), QStringLiteral("frmSaisie-statistiques-1280x900"));

    // The exhausted wines: their counts, no bottle, no bar for bottles.
    w->btn_epuiseClick();
    int totalEpuises = 0;
    for (int c = 0; c < 6; ++c) {
        const QString partie = QString::fromLatin1(kParties[c]);
        EXPECT_EQ(texte(*w, QStringLiteral("txtVin") + partie),
                  epuises_[c] ? QString::number(epuises_[c]) : QString());
        EXPECT_EQ(texte(*w, QStringLiteral("txtBouteille") + partie), QString());
        EXPECT_EQ(stat->controle(QStringLiteral("shpBouteille") + partie)->width(), 0);
        totalEpuises += epuises_[c];
    }
    EXPECT_EQ(texte(*w, QStringLiteral("txtVinTotal")), QString::number(totalEpuises));
    EXPECT_EQ(texte(*w, QStringLiteral("txtBouteilleTotal")), QStringLiteral("0"));
    // Choosing all the wines brings the total back to the count of wines in stock.
    w->btn_tousClick();
    EXPECT_EQ(texte(*w, QStringLiteral("txtVinTotal")), QString::number(totalVins));
}

TEST_F(StatistiquesFenetre_, TabsTakeTheFocusAndTheHelpTabShowsTheLongHintOfTheStatistics) {
    auto w = ouvre();
    navigation::Infos* infos = w->infos;
    QTabBar* onglets = infos->tabInfos->tabBar();
    // Clicks the centre of the fourth tab's rectangle, as a user would, rather than setting the
    // index, so the focus change is real.
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(3).center());
    EXPECT_EQ(infos->tabInfos->currentIndex(), 3);
    EXPECT_TRUE(infos->lblAide->isVisible());
    // The tab bar itself takes the focus, which the arrow key below relies on.
    EXPECT_EQ(QApplication::focusWidget(), onglets);
    // The Enter event is sent straight to the red wine image, so its long hint reaches the help
    // tab without moving the mouse.
    QEvent entre(QEvent::Enter);
    QApplication::sendEvent(infos->statistiques->controle(QStringLiteral("imgRouge1")), &entre);
    EXPECT_EQ(infos->lblAide->text(),
              QStringLiteral("Affiche les vins de type Rouge à boire de la sélection dans la liste."));
    // Left arrow on the focused tab bar moves one tab down, from 3 to 2.
    QTest::keyClick(onglets, Qt::Key_Left);
    EXPECT_EQ(infos->tabInfos->currentIndex(), 2);
    w->Initialise();  // as the first display: the statistics
    EXPECT_EQ(infos->tabInfos->currentIndex(), 0);
    EXPECT_TRUE(infos->statistiques->pnlLegendes->isVisible());
}

TEST_F(StatistiquesFenetre_, ALongAppellationShowsWhollyInItsTooltipAShortOneShowsNone) {
    auto w = ouvre();
    ui::FlatComboBox* appellation = w->fiche->lst_appellation;
    QLineEdit* saisie = appellation->lineEdit();
    // Sends the ToolTip help event Qt sends on hover, at local point (4, 4) with its global
    // position, so the tooltip is asked for at once instead of after the hover delay.
    const auto survole = [&] {
        QHelpEvent bulle(QEvent::ToolTip, QPoint(4, 4), saisie->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(saisie, &bulle);
    };
    // A text far wider than the field, so it cannot show whole and its tooltip must carry the full
    // text.
    appellation->setEditText(QStringLiteral("Saint-Émilion grand cru classé, premier grand cru classé B"));
    survole();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), appellation->currentText());
    appellation->setEditText(QStringLiteral("Chablis"));
    survole();
    // Waits up to 2000 ms because a shown tooltip may take time to hide; a text that fits should
    // leave none.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // Other controls keep their short hint.
    QHelpEvent bulle(QEvent::ToolTip, QPoint(4, 4), w->btn_quitter->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(w->btn_quitter, &bulle);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Quitter (ctrl-Q)"));
}

}  // namespace
}  // namespace vinorium::card
