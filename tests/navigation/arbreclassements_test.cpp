// The classification tree pane on a small cellar: what each classification
// shows, what a value node's expansion selects, how a reload merges the
// cellar into what the user has opened, double clicks and failures.

#include "navigation/arbreclassements.h"

#include "data/engine/query.h"
#include "data/programme.h"
#include "navigation/arbreclassements_modele.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace vinorium::navigation {
namespace {

// Shorthand for UTF-8 literals, needed for captions such as "Millésimes" and "Crémant d'Alsace".
QString u(const char* texte) {
    return QString::fromUtf8(texte);
}

// The five wines of the tests, measured in 2010:
//   1 Château Margaux, Margaux, Rouge 2005, 12.50 €, drink before 2012: 6 bottles at 3
//   2 Sans année, Chablis, Blanc, no vintage, no price: 2 bottles elsewhere (0)
//   3 Bulles, Crémant d'Alsace, Effervescent 2018, 9 €, "Cadeau": 3 in, 1 out, elsewhere
//   4 Épuisé, Sancerre, Blanc 2015: 1 in and 1 out at 5, none left
//   5 Second, Margaux, Rouge 2010, 30 €, wait until 2020, drink before 2030: 4 at 3, 2 at 12
void remplitCave(test::CellarFixture& cave) {
    // Every movement uses this one date; the tree is loaded with 2010 as the current year.
    const QDate d(2010, 1, 1);
    // addWine returns the wine's counter. addMovement takes that counter, a date, a quantity
    // (negative for bottles taken out) and a position.
    int c = cave.addWine({.nom = u("Château Margaux"),
                          .appellation = u("Margaux"),
                          .millesime = 2005,
                          .prix = 12.5,
                          .boireAvant = 2012});
    cave.addMovement(c, d, 6, 3);
    c = cave.addWine({.nom = u("Sans année"), .appellation = u("Chablis"), .type = u("Blanc")});
    // Position 0 is the one shown as "Ailleurs" in the tree.
    cave.addMovement(c, d, 2, 0);
    c = cave.addWine({.nom = u("Bulles"),
                      .appellation = u("Crémant d'Alsace"),
                      .type = u("Effervescent"),
                      .millesime = 2018,
                      .prix = 9,
                      .boireAvant = 2020,
                      .champsPerso = {u("Cadeau")}});
    cave.addMovement(c, d, 3, 0);
    // Three in and one out at position 0 leave Bulles with two bottles, all at "Ailleurs".
    cave.addMovement(c, d, -1, 0);
    c = cave.addWine(
        {.nom = u("Épuisé"), .appellation = u("Sancerre"), .type = u("Blanc"), .millesime = 2015});
    cave.addMovement(c, d, 1, 5);
    // One in and one out at position 5 leave zero. Épuisé therefore shows up only when exhausted
    // wines are loaded.
    cave.addMovement(c, d, -1, 5);
    c = cave.addWine({.nom = u("Second"),
                      .appellation = u("Margaux"),
                      .millesime = 2010,
                      .prix = 30,
                      .attendre = 2020,
                      .boireAvant = 2030});
    cave.addMovement(c, d, 4, 3);
    // Second's six bottles are split 4 at position 3 and 2 at position 12. Position 3 thus holds 6
    // + 4 = 10 bottles from two wines.
    cave.addMovement(c, d, 2, 12);
}

// Each test starts from a reset programme and a fresh scratch cellar filled by remplitCave.
// TearDown deletes the tree explicitly, which also detaches it from fenetre_. This happens before
// the query pointer is cleared and the database closed; otherwise the tree would live until
// fenetre_ is destroyed after TearDown.
class Arbre : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        cave_ = std::make_unique<test::CellarFixture>(dossiers_.scratch(QStringLiteral("cave.mdb")));
        remplitCave(*cave_);
        programme().dbBase.open(cave_->path());
        qryGeneral_ = std::make_unique<data::Query>(&programme().dbBase);
        programme().qryGeneral = qryGeneral_.get();
        fenetre_.resize(300, 600);
        arbre_ = new ArbreClassements(&fenetre_);
        // The view gets a real size so that rows have visible rectangles for the mouse tests.
        arbre_->treIndexes->resize(300, 600);
    }
    void TearDown() override {
        delete arbre_;
        programme().qryGeneral = nullptr;
        qryGeneral_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    void charge(bool epuises = false, OptionsClassement options = {}) {
        // 2010 is passed as the current year to match the dated wines of remplitCave.
        arbre_->ChargeClassements(epuises, options, 2010);
    }

    // The node reached by captions, each matched on its beginning
    // ("Appellations", "Bordeaux", "Margaux"); null when there is none.
    NoeudClassement* noeud(const QStringList& chemin) const {
        // The walk starts at the invisible root. At each level it takes the first child in order
        // whose caption begins with the given piece, so "Sancerre" finds "Sancerre (1 vins, 0
        // bouteilles)".
        NoeudClassement* n = arbre_->modele->racine();
        for (const QString& debut : chemin) {
            NoeudClassement* suivant = nullptr;
            for (const auto& e : n->enfants) {
                if (e->libelle.startsWith(debut)) {
                    suivant = e.get();
                    break;
                }
            }
            if (!suivant) {
                return nullptr;
            }
            n = suivant;
        }
        return n;
    }
    // Opens the node and the nodes above it, as a user reaches it.
    void deplie(const QStringList& chemin) {
        // Prefixes of growing length are expanded in turn, parents before children. A failed
        // ASSERT inside this void helper returns only from the helper, not from the test.
        for (qsizetype i = 1; i <= chemin.size(); ++i) {
            NoeudClassement* n = noeud(chemin.first(i));
            ASSERT_NE(n, nullptr) << chemin.first(i).join(QLatin1Char('/')).toStdString();
            arbre_->treIndexes->expand(arbre_->modele->indexDe(n));
        }
    }
    // The subtree as lines: two blanks per level, "[-]" before an expanded
    // node, the icon number in brackets when asked.
    QStringList lignes(const NoeudClassement* depuis, bool icones = false, int niveau = 0) const {
        QStringList l;
        for (const auto& e : depuis->enfants) {
            // The "[-]" mark reflects the view's expansion state, not whether the node has loaded
            // children.
            const bool ouvert = arbre_->treIndexes->isExpanded(arbre_->modele->indexDe(e.get()));
            // For example, an expanded node at level 1 with icon 6 gives "  [-] [6] Caption".
            l << QString(niveau * 2, QLatin1Char(' ')) + (ouvert ? QStringLiteral("[-] ") : QString()) +
                     (icones ? QStringLiteral("[%1] ").arg(e->icone) : QString()) + e->libelle;
            // Recursion covers collapsed nodes too, so wines loaded under a collapsed node are
            // still listed.
            l << lignes(e.get(), icones, niveau + 1);
        }
        return l;
    }
    // Only the captions of the top-level nodes, in model order.
    QStringList titres() const {
        QStringList l;
        for (const auto& e : arbre_->modele->racine()->enfants) {
            l << e->libelle;
        }
        return l;
    }

    // Members are destroyed in reverse order, so the scratch folders outlive the cellar fixture
    // that writes in them.
    test::TempFolders dossiers_;
    std::unique_ptr<test::CellarFixture> cave_;
    std::unique_ptr<data::Query> qryGeneral_;
    QWidget fenetre_;
    ArbreClassements* arbre_ = nullptr;
};

TEST_F(Arbre, EveryClassificationCountsTheWinesAndBottlesInStock) {
    // By default exhausted wines are left out, so Épuisé and its position 5 do not appear.
    charge();
    // clang-format off
    EXPECT_EQ(lignes(arbre_->modele->racine(), true).join(QLatin1Char('\n')).toStdString(), QStringList({
        "[6] A attendre",
        "  [6] Sans date limite (3 vins, 10 bouteilles)",
        "  [6] 2020 (1 vins, 6 bouteilles)",
        "[5] A boire avant",
        "  [5] Sans date limite (1 vins, 2 bouteilles)",
        "  [5] 2012 (1 vins, 6 bouteilles)",
        "  [5] 2020 (1 vins, 2 bouteilles)",
        "  [5] 2030 (1 vins, 6 bouteilles)",
        "[0] Appellations",
        "  [0] Alsace",
        "    [0] Crémant d'Alsace (1 vins, 2 bouteilles)",
        "  [0] Bordeaux",
        "    [0] Margaux (2 vins, 12 bouteilles)",
        "  [0] Bourgogne",
        "    [0] Chablis (1 vins, 2 bouteilles)",
        "[1] Millésimes",
        "  [1] Sans millésime (1 vins, 2 bouteilles)",
        "  [1] 2005 (1 vins, 6 bouteilles)",
        "  [1] 2010 (1 vins, 6 bouteilles)",
        "  [1] 2018 (1 vins, 2 bouteilles)",
        "[4] Position",
        "  [4] Ailleurs (2 vins, 4 bouteilles)",
        "  [4] 3 (2 vins, 10 bouteilles)",
        "  [4] 12 (1 vins, 2 bouteilles)",
        "[3] Prix",
        "  [3] Sans prix (1 vins, 2 bouteilles,  €)",
        "  [3] 05 € à 10 € (1 vins, 2 bouteilles, 18 €)",
        "  [3] 10 € à 15 € (1 vins, 6 bouteilles, 75 €)",
        "  [3] 30 € à 35 € (1 vins, 6 bouteilles, 180 €)",
        "[2] Types",
        "  [2] Blanc (1 vins, 2 bouteilles)",
        "  [2] Effervescent (1 vins, 2 bouteilles)",
        "  [2] Rouge (2 vins, 12 bouteilles)",
    }).join(QLatin1Char('\n')).toStdString());
    // clang-format on
    // With the exhausted wines: Sancerre and its 0 bottles come in.
    charge(true);
    // The reload with exhausted wines brings in a Loire region holding Sancerre, and position 5
    // with zero bottles.
    EXPECT_EQ(noeud({u("Appellations"), u("Loire"), u("Sancerre")})->libelle,
              u("Sancerre (1 vins, 0 bouteilles)"));
    // Position 5 only held Épuisé's single bottle, which went in and out again.
    EXPECT_EQ(noeud({u("Position"), u("5")})->libelle, u("5 (1 vins, 0 bouteilles)"));
}

// A value node opened: the wines it selects, with their icons (2010, default options).
struct CasDepliage {
    const char* nom;
    // Captions from the top-level node down to the value node, each matched on its beginning.
    std::vector<const char*> chemin;
    // Each wine line as lignes prints it with icons, in the order the expansion places the wines.
    std::vector<const char*> vins;
    // Most cases leave this empty. Setting Recherche on ChampPerso1 is what brings an "Origine"
    // classification in.
    std::vector<const char*> avant{};  // statements before the load
};

// clang-format off
const CasDepliage kDepliages[] = {
    {"SansMillesimeSelectionneLesNuls", {"Millésimes", "Sans millésime"}, {"[14] Sans année   (Chablis , 2 bouteilles)"}},
    {"Millesime", {"Millésimes", "2005"}, {"[8] Château Margaux   (Margaux 2005, 6 bouteilles)"}},
    {"AilleursSelectionneLaPositionZero", {"Position", "Ailleurs"},
     {"[14] Sans année (Chablis )", "[22] Bulles (Crémant d'Alsace 2018)"}},
    {"Position", {"Position", "3"}, {"[8] Château Margaux (Margaux 2005)", "[10] Second (Margaux 2010)"}},
    {"AppellationAvecApostrophe", {"Appellations", "Alsace", "Crémant d'Alsace"},
     {"[22] Bulles   (Crémant d'Alsace 2018, 2 bouteilles)"}},
    {"TrancheDePrix", {"Prix", "10 € à 15 €"}, {"[8] Château Margaux   (Margaux 2005, 6 bouteilles)"}},
    {"SansPrix", {"Prix", "Sans prix"}, {"[14] Sans année   (Chablis , 2 bouteilles)"}},
    {"Type", {"Types", "Rouge"},
     {"[8] Château Margaux   (Margaux 2005, 6 bouteilles)", "[10] Second   (Margaux 2010, 6 bouteilles)"}},
    {"SansDateLimite", {"A boire avant", "Sans date limite"}, {"[14] Sans année   (Chablis , 2 bouteilles)"}},
    {"Attendre", {"A attendre", "2020"}, {"[10] Second   (Margaux 2010, 6 bouteilles)"}},
    {"ChampPerso", {"Origine", "Cadeau"}, {"[22] Bulles   (Crémant d'Alsace 2018, 2 bouteilles)"},
     {"UPDATE ChampsPerso SET Recherche = -1 WHERE Nom = 'ChampPerso1'"}},
    {"MillesimeZeroCommeSansMillesime", {"Millésimes", "Sans millésime"}, {"[14] Sans année   (Chablis 0, 2 bouteilles)"},
     {"UPDATE Vins SET Millesime = 0 WHERE Cptr = 2"}},
    {"TexteVideCommeVide", {"Origine", " ("}, {"[8] Château Margaux   (Margaux 2005, 6 bouteilles)"},
     {"UPDATE ChampsPerso SET Recherche = -1 WHERE Nom = 'ChampPerso1'", "UPDATE Vins SET ChampPerso1 = 'Cadeau'",
      "UPDATE Vins SET ChampPerso1 = '' WHERE Cptr = 1"}},
};
// clang-format on

class ArbreDepliage : public Arbre, public ::testing::WithParamInterface<CasDepliage> {};

TEST_P(ArbreDepliage, SelectsTheWinesOfItsValue) {
    const CasDepliage& c = GetParam();
    // These statements change the cellar before the single load of the case.
    for (const char* s : c.avant) {
        cave_->exec(u(s));
    }
    charge();
    QStringList chemin;
    for (const char* p : c.chemin) {
        chemin << u(p);
    }
    NoeudClassement* n = noeud(chemin);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->enfants.empty());  // read on first expansion only
    deplie(chemin);
    QStringList attendus;
    for (const char* v : c.vins) {
        attendus << u(v);
    }
    // The wines and their icons are compared exactly, in the order they were placed.
    EXPECT_EQ(lignes(n, true), attendus);
    for (const auto& vin : n->enfants) {
        // Every wine node filters on its counter, whatever value node it sits under.
        EXPECT_EQ(vin->data->ChampFiltre, QStringLiteral("cptr"));
    }
}

// Each instance is named after the case's nom field.
INSTANTIATE_TEST_SUITE_P(Arbre, ArbreDepliage, ::testing::ValuesIn(kDepliages),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// A reload after a change: the nodes opened before, the statements run
// between the two loads, and the subtree shown after.
struct CasRecharge {
    const char* nom;
    std::vector<const char*> avant;  // statements before the first load
    // Paths expanded after the first load, each one opened from its top-level node down.
    std::vector<std::vector<const char*>> ouverts;
    // Statements run between the first load and the reload.
    std::vector<const char*> changements;
    const char* sousArbre;  // a top-level title, or empty for the titles alone
    // The expected lines, with "[-]" on nodes still expanded after the reload.
    std::vector<const char*> apres;
};

// clang-format off
const CasRecharge kRecharges[] = {
    {"UnNouveauVinVaALaFinDeSonNoeudOuvert", {}, {{"Appellations", "Bordeaux", "Margaux"}},
     {"INSERT INTO Vins (Nom, Appellation, Type, Millesime, Conditionnement) VALUES ('Alpha', 'Margaux', 'Rouge', 2001, 'Standard')",
      "INSERT INTO [Sortie cave] (Cptr, DateEntreeSortie, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (6, #01/01/2010#, 1, 0)"},
     "Appellations",
     {"Alsace", "  Crémant d'Alsace (1 vins, 2 bouteilles)",
      "[-] Bordeaux", "  [-] Margaux (3 vins, 13 bouteilles)",
      "    Château Margaux   (Margaux 2005, 6 bouteilles)", "    Second   (Margaux 2010, 6 bouteilles)",
      "    Alpha   (Margaux 2001, 1 bouteilles)",
      "Bourgogne", "  Chablis (1 vins, 2 bouteilles)"}},
    {"UnNoeudOuvertMontreSesVinsDuMoment", {}, {{"Types", "Rouge"}},
     {"UPDATE Vins SET Nom = 'Château Margaux, grand vin' WHERE Cptr = 1",
      "INSERT INTO [Sortie cave] (Cptr, DateEntreeSortie, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (5, #01/01/2011#, -6, 3)"},
     "Types",
     {"Blanc (1 vins, 2 bouteilles)", "Effervescent (1 vins, 2 bouteilles)", "[-] Rouge (1 vins, 6 bouteilles)",
      "  Château Margaux, grand vin   (Margaux 2005, 6 bouteilles)"}},
    {"UneValeurDisparueSenVaAvecSesVins", {}, {{"Millésimes", "2005"}},
     {"INSERT INTO [Sortie cave] (Cptr, DateEntreeSortie, QuantiteEntreeSortie, PositionEntreeSortie) VALUES (1, #01/01/2011#, -6, 3)"},
     "Millésimes",
     {"Sans millésime (1 vins, 2 bouteilles)", "2010 (1 vins, 6 bouteilles)", "2018 (1 vins, 2 bouteilles)"}},
    {"LeNoeudSansMillesimeEstRefaitFerme", {}, {{"Millésimes", "Sans millésime"}, {"Millésimes", "2010"}}, {},
     "Millésimes",
     {"Sans millésime (1 vins, 2 bouteilles)", "2005 (1 vins, 6 bouteilles)",
      "[-] 2010 (1 vins, 6 bouteilles)", "  Second   (Margaux 2010, 6 bouteilles)", "2018 (1 vins, 2 bouteilles)"}},
    {"AilleursResteOuvert", {}, {{"Position", "Ailleurs"}}, {}, "Position",
     {"[-] Ailleurs (2 vins, 4 bouteilles)", "  Sans année (Chablis )", "  Bulles (Crémant d'Alsace 2018)",
      "3 (2 vins, 10 bouteilles)", "12 (1 vins, 2 bouteilles)"}},
    {"UnChampPersoCocheArriveASaPlace", {}, {},
     {"UPDATE ChampsPerso SET Recherche = -1 WHERE Nom = 'ChampPerso1'"}, "",
     {"A attendre", "A boire avant", "Appellations", "Millésimes", "Origine", "Position", "Prix", "Types"}},
    {"UnChampPersoDecocheSenVa", {"UPDATE ChampsPerso SET Recherche = -1 WHERE Nom = 'ChampPerso1'"},
     {{"Origine", "Cadeau"}}, {"UPDATE ChampsPerso SET Recherche = 0 WHERE Nom = 'ChampPerso1'"}, "",
     {"A attendre", "A boire avant", "Appellations", "Millésimes", "Position", "Prix", "Types"}},
    {"UnChampPersoRenommeChangeDePlace", {"UPDATE ChampsPerso SET Recherche = -1 WHERE Nom = 'ChampPerso1'"}, {},
     {"UPDATE ChampsPerso SET Libelle = 'Cave' WHERE Nom = 'ChampPerso1'"}, "",
     {"A attendre", "A boire avant", "Appellations", "Cave", "Millésimes", "Position", "Prix", "Types"}},
};
// clang-format on

class ArbreRecharge : public Arbre, public ::testing::WithParamInterface<CasRecharge> {};

TEST_P(ArbreRecharge, MergesTheCellarIntoWhatIsOpen) {
    const CasRecharge& c = GetParam();
    for (const char* s : c.avant) {
        cave_->exec(u(s));
    }
    charge();
    // Persistent indexes are kept for the opened nodes across the reload.
    std::vector<QPersistentModelIndex> ouverts;
    for (const auto& chemin : c.ouverts) {
        QStringList l;
        for (const char* p : chemin) {
            l << u(p);
        }
        deplie(l);
        ouverts.emplace_back(arbre_->modele->indexDe(noeud(l)));
    }
    for (const char* s : c.changements) {
        cave_->exec(u(s));
    }
    // The second load has to merge into the expanded tree rather than rebuild it.
    charge();
    QStringList attendus;
    for (const char* l : c.apres) {
        attendus << u(l);
    }
    // An empty sousArbre compares only the top-level titles. Otherwise it compares the lines below
    // the named top-level node.
    const QString sousArbre = u(c.sousArbre);
    EXPECT_EQ(
        (sousArbre.isEmpty() ? titres() : lignes(noeud({sousArbre}))).join(QLatin1Char('\n')).toStdString(),
        attendus.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Arbre, ArbreRecharge, ::testing::ValuesIn(kRecharges),
                         [](const auto& cas) { return std::string(cas.param.nom); });

TEST_F(Arbre, AReloadIsFrozenAndCostsOneStatementPerClassificationAndOpenNode) {
    charge();
    deplie({u("Types"), u("Rouge")});
    deplie({u("Position"), u("3")});
    // Collapsed again, a node keeps its wines and is refreshed all the same.
    arbre_->treIndexes->collapse(arbre_->modele->indexDe(noeud({u("Position"), u("3")})));
    std::vector<bool> peintPendant;
    // Records, at every insertion, removal or data change, whether the view was painting at that
    // moment.
    const auto note = [this, &peintPendant] { peintPendant.push_back(arbre_->treIndexes->updatesEnabled()); };
    QObject::connect(arbre_->modele, &QAbstractItemModel::rowsInserted, note);
    QObject::connect(arbre_->modele, &QAbstractItemModel::rowsRemoved, note);
    QObject::connect(arbre_->modele, &QAbstractItemModel::dataChanged, note);
    // Moves Château Margaux from 2005 to 2006, so the reload has something to change.
    cave_->exec(QStringLiteral("UPDATE Vins SET Millesime = 2006 WHERE Cptr = 1"));
    charge();
    // Seven classifications, the custom fields' flags, two nodes with wines.
    EXPECT_EQ(arbre_->RequetesDerniereCharge().size(), 10);
    EXPECT_FALSE(peintPendant.empty());
    // No model signal arrived while painting was on, and painting is turned back on once the load
    // ends.
    EXPECT_EQ(std::count(peintPendant.begin(), peintPendant.end(), true), 0);
    EXPECT_TRUE(arbre_->treIndexes->updatesEnabled());
}

TEST_F(Arbre, OnlyAWineAnswersADoubleClickOrEnter) {
    charge();
    deplie({u("Types"), u("Rouge")});
    fenetre_.show();
    QSignalSpy choix(arbre_, &ArbreClassements::selectionneVin);
    QTreeView* vue = arbre_->treIndexes;
    const auto doubleClic = [vue](const QModelIndex& i) {
        // Scrolling first keeps the target row inside the viewport, so its centre is a real point
        // to click.
        vue->scrollTo(i);
        const QPoint centre = vue->visualRect(i).center();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre);
    };
    // Neither a top-level title nor a value node emits selectionneVin.
    doubleClic(arbre_->modele->indexDe(noeud({u("Prix")})));
    doubleClic(arbre_->modele->indexDe(noeud({u("Types"), u("Blanc")})));
    EXPECT_EQ(choix.count(), 0);
    doubleClic(arbre_->modele->indexDe(noeud({u("Types"), u("Rouge"), u("Second")})));
    ASSERT_EQ(choix.count(), 1);
    // The signal carries the wine's counter as text; Second is wine 5.
    EXPECT_EQ(choix[0][0].toString(), QStringLiteral("5"));
    vue->setCurrentIndex(arbre_->modele->indexDe(noeud({u("Types"), u("Rouge"), u("Château")})));
    // Return on the current index has the same effect as a double click.
    QTest::keyClick(vue, Qt::Key_Return);
    ASSERT_EQ(choix.count(), 2);
    EXPECT_EQ(choix[1][0].toString(), QStringLiteral("1"));
}

TEST_F(Arbre, AFailingClassificationIsReportedAndItsNodesGo) {
    charge();
    deplie({u("Position"), u("3")});
    // The database is closed while the two stored position queries are removed, then reopened, so
    // that only the Position classification fails.
    programme().dbBase.close();
    cave_->db().deleteQueryDef(QStringLiteral("RequeteListePositions"));
    cave_->db().deleteQueryDef(QStringLiteral("RequeteInitialePositions"));
    programme().dbBase.open(cave_->path());
    test::ScriptedDialogs dialogues;
    // The expected message is matched on its beginning, the failing statement's text.
    dialogues.expectMessage(QStringLiteral("Erreur SQL : SELECT iif(IsNull(Position)"),
                            DialogService::Answer::Ok);
    charge();
    EXPECT_TRUE(dialogues.done());
    ASSERT_NE(noeud({u("Position")}), nullptr);
    // The Position node stays in place but loses its children. The Types branch, loaded by its own
    // statement, is still there.
    EXPECT_TRUE(noeud({u("Position")})->enfants.empty());
    EXPECT_NE(noeud({u("Types"), u("Rouge")}), nullptr);
}

TEST_F(Arbre, TheWidthOfTheBracketsFollowsTheOptions) {
    charge();
    deplie({u("Prix"), u("10 € à 15 €")});
    // With brackets ten euros wide, 12.50 € falls in "10 € à 20 €" and 9 € in "00 € à 10 €". The
    // last figure is the stock value: 6 × 12.50 = 75 and 2 × 9 = 18.
    charge(false, {.LargeurTranchePrix = 10});
    EXPECT_EQ(lignes(noeud({u("Prix")})), (QStringList{u("Sans prix (1 vins, 2 bouteilles,  €)"),
                                                       u("00 € à 10 € (1 vins, 2 bouteilles, 18 €)"),
                                                       u("10 € à 20 € (1 vins, 6 bouteilles, 75 €)"),
                                                       u("30 € à 40 € (1 vins, 6 bouteilles, 180 €)")}));
}

// Three hundred wines drawn at random, their movements spread over the plan:
// every count of wines and bottles the tree shows per vintage, colour,
// appellation and position is the one tallied here while the cellar was
// written.
TEST(ArbreCave, TheCountsAreWhatTheCellarHolds) {
    test::TempFolders dossiers;
    reinitialiseProgramme();
    test::CellarFixture cave(dossiers.scratch(QStringLiteral("cave.mdb")));
    const auto appellations = test::CellarFixture::defaultAppellations();
    const QStringList types{u("Rouge"), u("Rosé"), u("Blanc"), u("Moelleux"), u("Effervescent"), u("Autre")};
    // A fixed seed makes every run draw the same cellar.
    std::mt19937 hasard(2026);
    // Returns a value from 0 to n − 1.
    const auto tire = [&hasard](int n) { return static_cast<int>(hasard() % static_cast<unsigned>(n)); };
    struct Compte {
        int vins = 0;
        int bouteilles = 0;
    };
    QMap<QString, Compte> parMillesime, parType, parAppellation, parPosition;
    const auto compte = [](QMap<QString, Compte>& m, const QString& cle, int bouteilles) {
        ++m[cle].vins;
        m[cle].bouteilles += bouteilles;
    };
    cave.db().beginTransaction();
    for (int i = 0; i < 300; ++i) {
        // One wine in forty on average gets an appellation outside the reference list.
        const bool inconnue = tire(40) == 0;  // not in the reference list: shown nowhere
        const auto& [appellation, region] = appellations[tire(static_cast<int>(appellations.size()))];
        // One wine in ten has no vintage; the others get 1990 to 2019.
        const std::optional<int> millesime =
            tire(10) == 0 ? std::nullopt : std::optional<int>(1990 + tire(30));
        const QString type = types[tire(static_cast<int>(types.size()))];
        const int cptr = cave.addWine({.nom = QStringLiteral("Vin %1").arg(i),
                                       .appellation = inconnue ? u("Inconnue") : appellation,
                                       .type = type,
                                       .millesime = millesime});
        QMap<int, int> stockParPosition;
        // tire(4) is 0 to 3, so each wine gets one to four entries.
        for (int m = tire(4); m >= 0; --m) {
            // Positions 0 to 5, with 0 tallied as "Ailleurs".
            const int position = tire(6);
            const int entree = 1 + tire(12);
            cave.addMovement(cptr, QDate(2020, 1, 1), entree, position);
            stockParPosition[position] += entree;
            // sortie is 0 to entree; when it equals entree that entry's bottles are all taken out.
            const int sortie = tire(entree + 1);  // sometimes every bottle
            if (sortie > 0) {
                cave.addMovement(cptr, QDate(2021, 1, 1), -sortie, position);
                stockParPosition[position] -= sortie;
            }
        }
        int stock = 0;
        for (const int q : stockParPosition) {
            stock += q;
        }
        if (inconnue) {
            continue;
        }
        // A wine counts once under each position where it still has bottles, so it can count in
        // several positions.
        for (auto it = stockParPosition.cbegin(); it != stockParPosition.cend(); ++it) {
            if (it.value() > 0) {
                compte(parPosition, it.key() ? QString::number(it.key()) : u("Ailleurs"), it.value());
            }
        }
        // Wines with no stock are left out of every tally, since the tree is loaded without
        // exhausted wines.
        if (stock > 0) {
            compte(parMillesime, millesime ? QString::number(*millesime) : u("Sans millésime"), stock);
            compte(parType, type, stock);
            // The key joins region and appellation, the way montres joins the two levels of the
            // Appellations branch.
            compte(parAppellation, region + u(" / ") + appellation, stock);
        }
    }
    cave.db().commit();
    programme().dbBase.open(cave.path());
    QWidget fenetre;
    ArbreClassements arbre(&fenetre);
    // Loaded with 2026 as the current year, leaving out exhausted wines.
    arbre.ChargeClassements(false, {}, 2026);

    // Builds the expected captions. Both lists are sorted, so only the counts are compared, not
    // the tree's order against the map's.
    const auto attendus = [](const QMap<QString, Compte>& m) {
        QStringList l;
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            l << QStringLiteral("%1 (%2 vins, %3 bouteilles)")
                     .arg(it.key())
                     .arg(it->vins)
                     .arg(it->bouteilles);
        }
        l.sort();
        return l;
    };
    const auto montres = [&arbre](const QString& titre) {
        QStringList l;
        for (const auto& haut : arbre.modele->racine()->enfants) {
            if (haut->libelle != titre) {
                continue;
            }
            for (const auto& n : haut->enfants) {
                // Appellations has two levels, region then appellation. Every other classification
                // lists its values directly.
                if (titre == u("Appellations")) {
                    for (const auto& a : n->enfants) {
                        l << n->libelle + u(" / ") + a->libelle;
                    }
                } else {
                    l << n->libelle;
                }
            }
        }
        l.sort();
        return l;
    };
    EXPECT_EQ(montres(u("Millésimes")), attendus(parMillesime));
    EXPECT_EQ(montres(u("Types")), attendus(parType));
    EXPECT_EQ(montres(u("Appellations")), attendus(parAppellation));
    EXPECT_EQ(montres(u("Position")), attendus(parPosition));
    // Checks that the draw spread wines over more than eight region and appellation pairs.
    EXPECT_GT(parAppellation.size(), 8);
    // Without a fixture, the test closes the database and resets the programme itself.
    programme().dbBase.close();
    reinitialiseProgramme();
}

}  // namespace
}  // namespace vinorium::navigation
