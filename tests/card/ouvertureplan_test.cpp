// The main window's way into the plan editor: Ctrl+P and the card's
// invitation to draw the plan open it, and the card's plans show the table
// as the editor left it, saved or not.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "data/programme.h"
#include "plan/frmplan.h"
#include "plan/planfiche.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vinorium::card {
namespace {

using vinorium::test::ScriptedDialogs;

// SetUp only writes the cellar file, with one wine that has an entry of 6. ouvre() opens the file
// afterwards, so a test can add plan cells before the window reads them.
class OuverturePlan_ : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        cellar_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        const int margaux = cellar_->addWine({.nom = QStringLiteral("Château Margaux"),
                                              .appellation = QStringLiteral("Margaux"),
                                              .millesime = 2005});
        cellar_->addMovement(margaux, QDate(2020, 5, 2), 6);
    }
    void TearDown() override {
        // The window goes first, then the query is unhooked from programme() before it is
        // destroyed, and only then is the database closed.
        fenetre_.reset();
        programme().qryGeneral = nullptr;
        general_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
    }
    TfrmSaisie& ouvre() {
        // The fixture's own connection is closed before programme() opens the same file.
        cellar_->close();
        programme().dbBase.open(cellar_->path());
        general_ = std::make_unique<data::Query>(&programme().dbBase);
        programme().qryGeneral = general_.get();
        fenetre_ = std::make_unique<TfrmSaisie>();
        fenetre_->ouvreAide = [] {};
        fenetre_->show();
        fenetre_->Initialise();
        QApplication::setActiveWindow(fenetre_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre_.get()));
        return *fenetre_;
    }
    // The editor, driven by the user: a new cell moved 60 pixels right, then
    // saved or closed.
    static ScriptedDialogs::ModalDriver dessine(bool sauver) {
        return [sauver](QObject* o) {
            auto* f = qobject_cast<plan::TfrmPlan*>(o);
            EXPECT_NE(f, nullptr);
            // A dialog that is not a TfrmPlan returns 0, which fails the test without
            // dereferencing null.
            if (f == nullptr) {
                return 0;
            }
            f->show();
            // Ctrl+Insert adds a cell, and each Ctrl+Right moves it, so six presses give the 60
            // pixels. The keys are sent to btnFermer as a widget inside the editor.
            QTest::keyClick(f->btnFermer, Qt::Key_Insert, Qt::ControlModifier);
            for (int i = 0; i < 6; ++i) {
                QTest::keyClick(f->btnFermer, Qt::Key_Right, Qt::ControlModifier);
            }
            QTest::mouseClick(sauver ? f->btnSauver : f->btnFermer, Qt::LeftButton);
            // The editor's result becomes the modal's return value.
            return f->result();
        };
    }
    // The card's cells: number and place.
    QStringList cellulesFiche() const {
        QStringList r;
        for (const auto* b : fenetre_->fiche->plan->grp_Position->findChildren<ui::FlatSpeedButton*>()) {
            // Only buttons named btn_Position… are counted, each given as name@x.
            if (b->objectName().startsWith(QLatin1String("btn_Position"))) {
                r << b->objectName() + QStringLiteral("@") + QString::number(b->x());
            }
        }
        return r;
    }

    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cellar_;
    std::unique_ptr<data::Query> general_;
    std::unique_ptr<TfrmSaisie> fenetre_;
};

TEST_F(OuverturePlan_, CtrlPOuvreLEditeurEtLaFicheSuitLePlanSauve) {
    cellar_->addPlanCell(1, 0, 0, 40, 30);
    TfrmSaisie& w = ouvre();
    // Cell 1, drawn at x 0, sits 15 pixels in on the card.
    EXPECT_EQ(cellulesFiche(), QStringList{QStringLiteral("btn_Position1@15")});
    ScriptedDialogs dlg;
    dlg.expectModal(QStringLiteral("frmPlan"), dessine(true));
    // Ctrl+P goes to the focused widget, or to the window when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_P,
                    Qt::ControlModifier);
    EXPECT_TRUE(dlg.done());
    // The new cell, moved 60 pixels, appears at 15+60=75.
    EXPECT_EQ(cellulesFiche(),
              (QStringList{QStringLiteral("btn_Position1@15"), QStringLiteral("btn_Position2@75")}));
    // The saved plan also shows on the entries and exits panel.
    EXPECT_NE(
        w.fiche->plan->pnlPlanEntreeSortie->findChild<ui::FlatSpeedButton*>(QStringLiteral("btn_Position2")),
        nullptr);
}

TEST_F(OuverturePlan_, LInvitationOuvreLEditeurEtDisparaitUneFoisLePlanDessine) {
    TfrmSaisie& w = ouvre();
    QLabel* invitation = w.fiche->plan->lblPersonnalisePlan;
    ASSERT_TRUE(invitation->isVisible());
    {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmPlan"), dessine(false));
        QTest::mouseClick(invitation, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    // Closing the editor without saving leaves the card with no cell and keeps the invitation.
    EXPECT_TRUE(cellulesFiche().isEmpty());
    EXPECT_TRUE(invitation->isVisible());
    {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmPlan"), dessine(true));
        QTest::mouseClick(invitation, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    // Once the plan is saved, the first cell is numbered 1, sits at 75, and the invitation is
    // hidden.
    EXPECT_EQ(cellulesFiche(), QStringList{QStringLiteral("btn_Position1@75")});
    EXPECT_FALSE(invitation->isVisible());
}

}  // namespace
}  // namespace vinorium::card
