// The main window's way into the report window (Ctrl+E): refused while the
// wine list is empty, otherwise a new window on the main window's options.

#include "card/frmsaisie.h"
#include "caveetats.h"
#include "etats/frmetats.h"
#include "navigation/listevins.h"
#include "support/scripteddialogs.h"
#include "ui/flatcontrols.h"

#include <QApplication>

namespace vinorium::etats::test {
namespace {

using Answer = DialogService::Answer;
using vinorium::test::ScriptedDialogs;

// Each test gets its main window from ouvre() and presses Ctrl+E through ctrlE().
class Ouverture_ : public CaveEtats {
  protected:
    std::unique_ptr<card::TfrmSaisie> ouvre() {
        auto w = std::make_unique<card::TfrmSaisie>();
        // The help hook is replaced by a no-op so nothing outside the test opens.
        w->ouvreAide = [] {};
        w->show();
        w->Initialise();
        // The window is made active and waited for so that the Ctrl+E shortcut reaches it.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void ctrlE(card::TfrmSaisie* w) {
        // The key goes to the focused widget when there is one, otherwise to the window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_E,
                        Qt::ControlModifier);
    }
};

TEST_F(Ouverture_, CtrlEOpensANewReportWindowEachTime) {
    auto w = ouvre();
    ASSERT_GT(w->listeVins->NombreLignes(), 0);
    // The second pass proves each press makes a fresh window: the title edited in the first pass
    // does not carry over, and the type is back to Vins.
    for (int fois = 0; fois < 2; ++fois) {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmEtats"), [](QObject* o) {
            auto* etats = qobject_cast<TfrmEtats*>(o);
            EXPECT_NE(etats, nullptr);
            if (etats) {
                EXPECT_EQ(etats->windowTitle(), QStringLiteral("Générateur d'états"));
                EXPECT_EQ(etats->cboType->currentText(), QStringLiteral("Vins"));  // the defaults every time
                EXPECT_FALSE(etats->selectionCourante().isEmpty());
                etats->txtTitre->setText(QStringLiteral("changé"));
            }
            return 0;
        });
        ctrlE(w.get());
        EXPECT_TRUE(dlg.done());
    }
}

TEST_F(Ouverture_, AnEmptyWineListRefusesTheReportWindow) {
    // Both tables are emptied before the window opens, so its wine list loads no row.
    cellar_->exec(QStringLiteral("DELETE * FROM [Sortie cave]"));
    cellar_->exec(QStringLiteral("DELETE * FROM Vins"));
    auto w = ouvre();
    ASSERT_EQ(w->listeVins->NombreLignes(), 0);
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Vous devez créer au moins un vin pour générer un état"), Answer::Ok);
    ctrlE(w.get());
    EXPECT_TRUE(dlg.done());
    // The refusal must come as an Information message.
    EXPECT_EQ(dlg.calls().front().kind, DialogService::Kind::Information);
}

}  // namespace
}  // namespace vinorium::etats::test
