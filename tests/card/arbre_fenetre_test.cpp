// The classification tree in the main window: it follows every save and the
// classifications switch, a double click on a wine goes through the save
// prompt, the splitter keeps the tree's height from one run to the next.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "data/programme.h"
#include "data/settingsstore.h"
#include "navigation/arbreclassements.h"
#include "navigation/arbreclassements_modele.h"
#include "navigation/listevins.h"
#include "navigation/recherchenom.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/flatcontrols.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

using navigation::NoeudClassement;

// Shorthand that turns UTF-8 literals such as accented captions into QString.
QString u(const char* texte) {
    return QString::fromUtf8(texte);
}

// Every test gets a fresh cellar of three wines. The Margaux has 4 bottles and the tree counts it
// under Rouge. The Chablis is white with 2 bottles. The Sancerre is white and exhausted.
class ArbreFenetre_ : public ::testing::Test {
  public:
    void SetUp() override {
        // Program-wide state is reset first so nothing from an earlier test leaks in. The database
        // is opened only after all rows are written.
        reinitialiseProgramme();
        cave_ = std::make_unique<test::CellarFixture>(dossiers_.scratch(QStringLiteral("cave.mdb")));
        margaux_ =
            cave_->addWine({.nom = u("Château Margaux"), .appellation = u("Margaux"), .millesime = 2005});
        cave_->addMovement(margaux_, QDate(2006, 3, 12), 4, 3);
        chablis_ =
            cave_->addWine({.nom = u("Clos des Hospices"), .appellation = u("Chablis"), .type = u("Blanc")});
        cave_->addMovement(chablis_, QDate(2008, 5, 1), 2, 0);
        // An entry of 1 followed by an exit of 1 leaves 0 bottles. This makes the wine exhausted,
        // so the tree hides it until the classifications switch brings it in.
        const int epuise =
            cave_->addWine({.nom = u("Bu jusqu'au bout"), .appellation = u("Sancerre"), .type = u("Blanc")});
        cave_->addMovement(epuise, QDate(2008, 5, 1), 1, 0);
        cave_->addMovement(epuise, QDate(2009, 5, 1), -1, 0);
        programme().dbBase.open(cave_->path());
    }
    void TearDown() override {
        // The connection is closed before the reset, reversing the order of SetUp.
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // Order matters here: show, then Initialise, then activation. The wait ensures later key
    // clicks reach the active window.
    std::unique_ptr<TfrmSaisie> ouvre() {
        auto w = std::make_unique<TfrmSaisie>();
        w->show();
        w->Initialise();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The node reached by the beginnings of its captions; null when none.
    static NoeudClassement* noeud(TfrmSaisie& w, const QStringList& chemin) {
        NoeudClassement* n = w.arbre->modele->racine();
        for (const QString& debut : chemin) {
            // Captions carry counts such as "Rouge (1 vins, 4 bouteilles)", so children are
            // matched by prefix, and the first match wins. For example, "Clos" finds "Clos des
            // Hospices   (Chablis , 2 bouteilles)".
            const auto it = std::find_if(n->enfants.begin(), n->enfants.end(),
                                         [&debut](const auto& e) { return e->libelle.startsWith(debut); });
            if (it == n->enfants.end()) {
                return nullptr;
            }
            n = it->get();
        }
        return n;
    }
    static QModelIndex index(TfrmSaisie& w, const QStringList& chemin) {
        return w.arbre->modele->indexDe(noeud(w, chemin));
    }
    // Opens the nodes of the path one after the other, as a user does.
    static void deplie(TfrmSaisie& w, const QStringList& chemin) {
        // i starts at 1 so first(i) walks every prefix, and parents are expanded before children.
        // For {Types, Blanc} this expands Types, then Types/Blanc. The ASSERT only leaves this
        // helper on a missing node.
        for (qsizetype i = 1; i <= chemin.size(); ++i) {
            ASSERT_NE(noeud(w, chemin.first(i)), nullptr) << chemin.first(i).join(u'/').toStdString();
            w.arbre->treIndexes->expand(index(w, chemin.first(i)));
        }
    }
    static QStringList libelles(const NoeudClassement* n) {
        QStringList l;
        for (const auto& e : n->enfants) {
            l << e->libelle;
        }
        return l;
    }
    // The item is scrolled into view first, so its visual rect lies in the viewport. A single
    // click selects the row before the double click is sent at the same point.
    static void doubleClic(TfrmSaisie& w, const QModelIndex& i) {
        QTreeView* vue = w.arbre->treIndexes;
        vue->scrollTo(i);
        const QPoint centre = vue->visualRect(i).center();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre);
    }

    test::TempFolders dossiers_;
    std::unique_ptr<test::CellarFixture> cave_;
    int margaux_ = 0;
    int chablis_ = 0;
};

TEST_F(ArbreFenetre_, TheTreeFollowsEverySaveAndTheClassificationsSwitch) {
    auto w = ouvre();
    ASSERT_NE(noeud(*w, {u("Types"), u("Rouge")}), nullptr);
    // A category caption gives its wine count and its bottle count.
    EXPECT_EQ(noeud(*w, {u("Types"), u("Rouge")})->libelle, u("Rouge (1 vins, 4 bouteilles)"));
    deplie(*w, {u("Types"), u("Blanc")});
    // The persistent index lets the test check, after the save rebuilds the counts, that the
    // expanded node kept both its identity and its open state.
    const QPersistentModelIndex blanc = index(*w, {u("Types"), u("Blanc")});
    EXPECT_EQ(libelles(noeud(*w, {u("Types"), u("Blanc")})),
              QStringList{u("Clos des Hospices   (Chablis , 2 bouteilles)")});

    // A new white wine of 3 bottles, saved from the card.
    FicheVin& f = *w->fiche;
    // This fills a new card: entry row 0 holds a date, a quantity of 3, and 0 in its third column.
    f.lst_nom->setEditText(u("Aligoté"));
    f.lst_appellation->setEditText(u("Chablis"));
    f.EcritCoche(f.pnl_Type, u("Blanc"));
    f.lst_entrees->setItem(0, 0, new QTableWidgetItem(u("03/04/2020")));
    f.lst_entrees->setItem(0, 1, new QTableWidgetItem(u("3")));
    f.lst_entrees->setItem(0, 2, new QTableWidgetItem(u("0")));
    w->btn_sauver->click();
    // After a save the card goes back to new mode, blank.
    ASSERT_TRUE(w->etat().ModeNouveau);
    EXPECT_TRUE(blanc.isValid()) << "the opened node is the same node";
    EXPECT_TRUE(w->arbre->treIndexes->isExpanded(blanc));
    // Blanc moves from 1 wine and 2 bottles to 2 wines and 2 + 3 = 5 bottles. The Chablis
    // appellation under Bourgogne gains the same totals.
    EXPECT_EQ(noeud(*w, {u("Types"), u("Blanc")})->libelle, u("Blanc (2 vins, 5 bouteilles)"));
    EXPECT_EQ(libelles(noeud(*w, {u("Types"), u("Blanc")})),
              (QStringList{u("Clos des Hospices   (Chablis , 2 bouteilles)"),
                           u("Aligoté   (Chablis , 3 bouteilles)")}));
    EXPECT_EQ(noeud(*w, {u("Appellations"), u("Bourgogne"), u("Chablis")})->libelle,
              u("Chablis (2 vins, 5 bouteilles)"));

    // The classifications switch brings the exhausted wine in, and out again.
    EXPECT_EQ(noeud(*w, {u("Appellations"), u("Loire")}), nullptr);
    // The menu action toggles the switch. The first trigger shows exhausted wines and the second
    // hides them again.
    w->rechercheNom->mnuVinsEpuisesClassements->trigger();
    ASSERT_NE(noeud(*w, {u("Appellations"), u("Loire"), u("Sancerre")}), nullptr);
    EXPECT_EQ(noeud(*w, {u("Appellations"), u("Loire"), u("Sancerre")})->libelle,
              u("Sancerre (1 vins, 0 bouteilles)"));
    // The three whites are Clos des Hospices, Aligoté and the exhausted Sancerre.
    EXPECT_EQ(libelles(noeud(*w, {u("Types"), u("Blanc")})).size(), 3) << "the opened node lists it too";
    w->rechercheNom->mnuVinsEpuisesClassements->trigger();
    EXPECT_EQ(noeud(*w, {u("Appellations"), u("Loire")}), nullptr);
    EXPECT_EQ(libelles(noeud(*w, {u("Types"), u("Blanc")})).size(), 2);
}

TEST_F(ArbreFenetre_, ADoubleClickOnAWineAsksToSaveThenLoadsIt) {
    auto w = ouvre();
    deplie(*w, {u("Types"), u("Blanc")});
    deplie(*w, {u("Millésimes"), u("2005")});
    w->SelectionneVin(QString::number(margaux_));
    FicheVin& f = *w->fiche;
    f.txt_cuvee->setFocus();
    QTest::keyClicks(f.txt_cuvee, u("Second vin"));
    // Typing in the cuvée field marks the card modified, so loading another wine must go through
    // the save prompt.
    ASSERT_TRUE(w->etat().FicheModifiee);

    // A classification or a value is no wine: nothing asked, nothing loaded.
    doubleClic(*w, index(*w, {u("Prix")}));
    doubleClic(*w, index(*w, {u("Millésimes"), u("2005")}));
    EXPECT_EQ(f.txt_cuvee->toPlainText(), u("Second vin"));

    const QString question = u("Voulez-vous sauvegarder les modifications apportées au vin courant ?");
    const QModelIndex clos = index(*w, {u("Types"), u("Blanc"), u("Clos")});
    {
        test::ScriptedDialogs dlg;
        // Cancel keeps the current wine and its unsaved text.
        dlg.expectMessage(question, DialogService::Answer::Cancel);
        doubleClic(*w, clos);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(f.lst_nom->currentText(), u("Château Margaux"));
    EXPECT_EQ(f.txt_cuvee->toPlainText(), u("Second vin"));
    {
        test::ScriptedDialogs dlg;
        // No drops the changes, loads the clicked wine and also selects it in the wine list.
        dlg.expectMessage(question, DialogService::Answer::No);
        doubleClic(*w, clos);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(f.lst_nom->currentText(), u("Clos des Hospices"));
    EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(chablis_));
    // Without pending changes, Enter on a wine loads it at once.
    w->arbre->treIndexes->setFocus();
    w->arbre->treIndexes->setCurrentIndex(index(*w, {u("Millésimes"), u("2005"), u("Château")}));
    QTest::keyClick(w->arbre->treIndexes, Qt::Key_Return);
    EXPECT_EQ(f.lst_nom->currentText(), u("Château Margaux"));
    EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(margaux_));
    // A picture of the window is saved under the given name.
    test::grabToPng(w.get(), u("frmSaisie-arbre"));
}

TEST_F(ArbreFenetre_, TheSplitterKeepsTheTreeHeight) {
    {
        // The store sits in its own scope, so the value is written before the window reads it.
        SettingsStore store(SettingsRoot::CurrentUser);
        ASSERT_TRUE(store.openKey(SettingsStore::userKey(), true));
        store.writeString(u("Splitter"), u("150"));
    }
    {
        auto w = ouvre();
        EXPECT_EQ(w->arbre->treIndexes->height(), 150);
        // Dragged down to nothing, the tree keeps its 40 pixels.
        w->splitNavig->setSizes({5, w->splitNavig->height()});
        EXPECT_EQ(w->arbre->treIndexes->height(), 40);
        // The tree is set to 230 and the window is closed, which stores the height for the next
        // run.
        w->splitNavig->setSizes({230, w->splitNavig->height() - 230});
        w->close();
    }
    SettingsStore store(SettingsRoot::CurrentUser);
    ASSERT_TRUE(store.openKeyReadOnly(SettingsStore::userKey()));
    // The height is stored as text, and a new window opens at that height.
    EXPECT_EQ(store.readString(u("Splitter")), u("230"));
    auto w = ouvre();
    EXPECT_EQ(w->arbre->treIndexes->height(), 230);
}

}  // namespace
}  // namespace vinorium::card
