// The plan editor as a user drives it: keys typed on whatever control has
// the focus, clicks on the cells, then the rows of PLAN after "&Sauver",
// "&Fermer" or Escape.

#include "plan/frmplan.h"

#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vinorium::plan::test {
namespace {

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

class FenetrePlan : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        cellar_ =
            std::make_unique<vinorium::test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
    }
    void TearDown() override {
        fenetre_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
    }
    TfrmPlan& ouvre() {
        programme().dbBase.open(cellar_->path());
        fenetre_ = std::make_unique<TfrmPlan>();
        fenetre_->show();
        QApplication::setActiveWindow(fenetre_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre_.get()));
        return *fenetre_;
    }
    // Keys typed on the "&Fermer" button: the plan takes them all the same.
    void tape(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> touches) {
        for (const auto& [touche, modificateurs] : touches) {
            QTest::keyClick(fenetre_->btnFermer, touche, modificateurs);
        }
    }
    static QList<QStringList> lignesPlan() {
        return vinorium::test::selectRows(
            programme().dbBase, QStringLiteral("SELECT * FROM PLAN"),
            {QStringLiteral("Gauche"), QStringLiteral("Haut"), QStringLiteral("Largeur"),
             QStringLiteral("Hauteur"), QStringLiteral("Indexe")});
    }
    // What the window shows of each cell: its caption and place, and which is pressed.
    QStringList cellulesAffichees() const {
        QStringList r;
        for (const ui::FlatSpeedButton* b : fenetre_->boutons()) {
            const QRect g = b->geometry();
            r << QStringLiteral("%1@%2,%3 %4x%5%6")
                     .arg(b->text())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(b->isChecked() ? QStringLiteral("*") : QString());
        }
        return r;
    }

    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    std::unique_ptr<TfrmPlan> fenetre_;
};

TEST_F(FenetrePlan, DessinerAuClavierPuisSauver) {
    TfrmPlan& f = ouvre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Plan de cave"));
    EXPECT_TRUE(f.boutons().isEmpty());
    // A first rack, 40 × 30, moved to (20, 10); a second of the same size
    // beside it at (70, 10); a third below the first, then taller.
    tape({{Qt::Key_Insert, kCtrl},
          {Qt::Key_Right, kShift},
          {Qt::Key_Right, kShift},
          {Qt::Key_Down, kShift},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Right, kCtrl},
          {Qt::Key_Down, kCtrl},
          {Qt::Key_Insert, kCtrl}});
    for (int i = 0; i < 7; ++i) {
        tape({{Qt::Key_Right, kCtrl}});
    }
    tape({{Qt::Key_Down, kCtrl}, {Qt::Key_Insert, kCtrl}});
    for (int i = 0; i < 5; ++i) {
        tape({{Qt::Key_Down, kCtrl}});
    }
    tape({{Qt::Key_Down, kShift}});
    EXPECT_EQ(cellulesAffichees(),
              (QStringList{QStringLiteral("1@20,10 40x30"), QStringLiteral("2@70,10 40x30"),
                           QStringLiteral("3@0,50 40x40*")}));
    // Up from 3 reaches 1, whose columns it shares; Right from 1 reaches 2.
    tape({{Qt::Key_Up, {}}});
    EXPECT_TRUE(f.boutons()[0]->isChecked());
    tape({{Qt::Key_Right, {}}});
    EXPECT_TRUE(f.boutons()[1]->isChecked());
    EXPECT_FALSE(f.boutons()[0]->isChecked());
    vinorium::test::grabToPng(&f, QStringLiteral("frmPlan"));
    EXPECT_TRUE(ui::unnamedControls(&f).isEmpty()) << ui::unnamedControls(&f).join(u' ').toStdString();

    QTest::mouseClick(f.btnSauver, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(lignesPlan(), (QList<QStringList>{{"20", "10", "40", "30", "1"},
                                                {"70", "10", "40", "30", "2"},
                                                {"0", "50", "40", "40", "3"}}));
}

class PlanExistant : public FenetrePlan {
  protected:
    void SetUp() override {
        FenetrePlan::SetUp();
        cellar_->addPlanCell(1, 0, 0, 40, 30);
        cellar_->addPlanCell(2, 50, 0, 40, 30);
        cellar_->addPlanCell(3, 0, 40, 90, 20);
        cellar_->close();
    }
    const QList<QStringList> ancien_ = {
        {"0", "0", "40", "30", "1"}, {"50", "0", "40", "30", "2"}, {"0", "40", "90", "20", "3"}};
};

TEST_F(PlanExistant, OuvreSurLePlanLaPremiereCaseChoisie) {
    ouvre();
    EXPECT_EQ(cellulesAffichees(),
              (QStringList{QStringLiteral("1@0,0 40x30*"), QStringLiteral("2@50,0 40x30"),
                           QStringLiteral("3@0,40 90x20")}));
    EXPECT_EQ(fenetre_->boutons()[1]->accessibleName(), QStringLiteral("Position 2"));
}

TEST_F(PlanExistant, EchapOuFermerLaissentLeTableauIntact) {
    for (const bool echap : {true, false}) {
        TfrmPlan& f = ouvre();
        tape({{Qt::Key_Delete, kCtrl}, {Qt::Key_Right, kCtrl}, {Qt::Key_Insert, kCtrl}});
        if (echap) {
            QTest::keyClick(&f, Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.btnFermer, Qt::LeftButton);
        }
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(lignesPlan(), ancien_);
        programme().dbBase.close();
    }
}

TEST_F(PlanExistant, LaSourisChoisitEtRelacheLaCase) {
    TfrmPlan& f = ouvre();
    QTest::mouseClick(f.boutons()[1], Qt::LeftButton);
    EXPECT_EQ(f.plan().selection(), 1);
    EXPECT_FALSE(f.boutons()[0]->isChecked());
    // Clicking the pressed cell leaves none selected: Control+Delete then
    // removes nothing.
    QTest::mouseClick(f.boutons()[1], Qt::LeftButton);
    EXPECT_EQ(f.plan().selection(), -1);
    tape({{Qt::Key_Delete, kCtrl}});
    EXPECT_EQ(f.boutons().size(), 3);
    QTest::mouseClick(f.boutons()[1], Qt::LeftButton);
    tape({{Qt::Key_Delete, kCtrl}, {Qt::Key_Insert, kCtrl}});
    // The new cell takes the freed number 2 and the first cell's size.
    EXPECT_EQ(cellulesAffichees(), (QStringList{QStringLiteral("1@0,0 40x30"), QStringLiteral("3@0,40 90x20"),
                                                QStringLiteral("2@0,0 40x30*")}));
    QTest::mouseClick(f.btnSauver, Qt::LeftButton);
    EXPECT_EQ(lignesPlan(),
              (QList<QStringList>{
                  {"0", "0", "40", "30", "1"}, {"0", "40", "90", "20", "3"}, {"0", "0", "40", "30", "2"}}));
}

TEST_F(PlanExistant, LaCaseAtteinteParLesFlechesPasseDevant) {
    TfrmPlan& f = ouvre();
    // Cell 3, moved up, covers the tops of cells 1 and 2; Down reaches both
    // at the same gap and takes the left one, which comes to the front.
    QTest::mouseClick(f.boutons()[2], Qt::LeftButton);
    tape({{Qt::Key_Up, kCtrl},
          {Qt::Key_Up, kCtrl},
          {Qt::Key_Up, kCtrl},
          {Qt::Key_Up, kCtrl},
          {Qt::Key_Up, kCtrl}});
    EXPECT_EQ(f.boutons()[2]->geometry(), QRect(0, 0, 90, 20));
    tape({{Qt::Key_Down, {}}});
    ASSERT_EQ(f.plan().selection(), 0);
    QWidget* devant = nullptr;
    for (QObject* o : f.pnlPlan->children()) {
        if (auto* b = qobject_cast<ui::FlatSpeedButton*>(o)) {
            devant = b;
        }
    }
    EXPECT_EQ(devant, f.boutons()[0]);
}

TEST_F(PlanExistant, UnPlanVideSauveUnTableauVide) {
    TfrmPlan& f = ouvre();
    tape({{Qt::Key_Delete, kCtrl}, {Qt::Key_Delete, kCtrl}, {Qt::Key_Delete, kCtrl}});
    EXPECT_TRUE(f.boutons().isEmpty());
    // Nothing selected any more: every key but Control+Insert does nothing.
    tape({{Qt::Key_Delete, kCtrl}, {Qt::Key_Right, kShift}, {Qt::Key_Left, {}}});
    QTest::mouseClick(f.btnSauver, Qt::LeftButton);
    EXPECT_TRUE(lignesPlan().isEmpty());
}

TEST_F(PlanExistant, UneSauvegardeEnEchecGardeLaFenetreEtLAncienPlan) {
    TfrmPlan& f = ouvre();
    // A unique index on the corner makes the last insert fail (the new cell
    // lies at (0, 0) as cell 1 does), after the delete and the other inserts.
    programme().dbBase.execute(QStringLiteral("CREATE UNIQUE INDEX Coin ON PLAN (Gauche, Haut)"));
    tape({{Qt::Key_Insert, kCtrl}});
    vinorium::test::ScriptedDialogs dialogues;
    dialogues.expectMessage(QStringLiteral("le plan précédent est conservé"), DialogService::Answer::Ok);
    QTest::mouseClick(f.btnSauver, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.boutons().size(), 4);
    EXPECT_EQ(lignesPlan(), ancien_);
}

}  // namespace
}  // namespace vinorium::plan::test
