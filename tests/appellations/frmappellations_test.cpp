// The appellation and region editor as a user meets it: typed, clicked and
// walked with the keyboard on a temporary cellar.

#include "appellations/frmappellations.h"

#include "caveappellations.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/frmchoix.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace vinorium::appellations::test {
namespace {

using Answer = DialogService::Answer;

// Fixture for the editor tests, with helpers that act through real mouse and key events rather
// than setting widget values directly. That way the same signal paths a user triggers are the ones
// exercised, and each test starts from the cellar the fixture sets up.
class Fenetre_ : public CaveAppellations {
  protected:
    // Shows the editor and waits until it is the active window, because the later Tab, Return,
    // Enter, Escape and Delete presses go to the focused widget. The EXPECT only records a
    // failure, so the window is still returned and the test goes on.
    std::unique_ptr<TfrmAppellations> ouvre() {
        auto w = std::make_unique<TfrmAppellations>();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Collects the item texts in row order, so comparing with a QStringList checks the order as
    // well as the names. An empty list gives an empty QStringList.
    static QStringList elements(const QListWidget* liste) {
        QStringList textes;
        for (int i = 0; i < liste->count(); ++i) {
            textes << liste->item(i)->text();
        }
        return textes;
    }
    // Yields a null QString when no item is current, so tests can compare the selection without
    // touching a null item pointer.
    static QString courant(const QListWidget* liste) {
        return liste->currentItem() ? liste->currentItem()->text() : QString();
    }
    // A click on the item of that text, as the mouse does it.
    static void clique(QListWidget* liste, const QString& texte) {
        // Exactly one item must match the text. This keeps "Bordeaux supérieur" and "Bordeaux
        // Supérieur" apart in the rename test. The ASSERT leaves only this helper, not the calling
        // test, and prints the text it looked for.
        const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
        ASSERT_EQ(trouves.size(), 1) << texte.toStdString();
        // Scrolling first brings the item into the viewport. The click is then sent to the
        // viewport at the centre of the item's rectangle, which visualItemRect gives in viewport
        // coordinates.
        liste->scrollToItem(trouves.first());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(trouves.first()).center());
    }
    // Replaces the text of a field by typing, as the user does.
    static void tape(QLineEdit* champ, const QString& texte) {
        // The click gives the field focus, and selectAll plus Delete empty it. tapeTexte then
        // types into a blank field, so the field's editing signals fire as they do for a user.
        QTest::mouseClick(champ, Qt::LeftButton);
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Delete);
        tapeTexte(champ, texte);
    }

    // Drives the choice dialog: checks its caption and prompt, picks that item.
    static vinorium::test::ScriptedDialogs::ModalDriver choisira(const QString& titre, const QString& invite,
                                                                 const QString& element,
                                                                 const QString& grab = QString()) {
        // The lambda captures by value because it runs only when the modal dialog opens, after
        // choisira has returned. It hands back the dialog's result after the click on FlatButton1.
        return [=](QObject* o) {
            auto* choix = qobject_cast<ui::TfrmChoix*>(o);
            EXPECT_EQ(choix->windowTitle(), titre);
            EXPECT_EQ(choix->lblChoix->text(), invite);
            EXPECT_EQ(choix->lstChoix->currentIndex(), -1);  // nothing chosen for the user
            // With a grab name, the dialog is shown and the item selected before the image is
            // taken, so the picture shows the choice. The selection is set again just below for
            // both paths.
            if (!grab.isEmpty()) {
                choix->show();
                choix->lstChoix->setCurrentIndex(choix->lstChoix->findText(element));
                vinorium::test::grabToPng(choix, grab);
            }
            choix->lstChoix->setCurrentIndex(choix->lstChoix->findText(element));
            QTest::mouseClick(choix->FlatButton1, Qt::LeftButton);
            return choix->result();
        };
    }
};

// Clicking Bordeaux and Margaux before the grab makes the picture show a filled appellation list
// rather than the single Alsace entry checked just above.
TEST_F(Fenetre_, OpensOnTheFirstRegionEveryControlNamedAndReachedByTab) {
    auto w = ouvre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Régions / appellations"));
    EXPECT_EQ(w->lblRegion->text(), QStringLiteral("Régions / pays :"));
    EXPECT_EQ(w->lblAppellation->text(), QStringLiteral("Appellations :"));
    EXPECT_EQ(w->btnRenommeRegion->text(), QStringLiteral("Renommer une &région"));
    EXPECT_EQ(w->btnRenommeAppellation->text(), QStringLiteral("Renommer une &appellation"));
    EXPECT_EQ(w->btnReaffecteAppellation->text(), QStringLiteral("Réaffe&cter une appellation"));
    EXPECT_EQ(w->btnFermer->text(), QStringLiteral("&Fermer"));
    EXPECT_EQ(elements(w->lstRegion).size(), 6);
    EXPECT_EQ(courant(w->lstRegion), QStringLiteral("Alsace"));
    EXPECT_EQ(elements(w->lstAppellation), QStringList{QStringLiteral("Crémant d'Alsace")});
    EXPECT_TRUE(ui::unnamedControls(w.get()).isEmpty())
        << ui::unnamedControls(w.get()).join(u' ').toStdString();
    EXPECT_EQ(w->btnAjouteRegion->accessibleName(), QStringLiteral("Ajouter la région"));
    EXPECT_EQ(w->btnSupprimeAppellation->accessibleName(), QStringLiteral("Supprimer l'appellation"));
    clique(w->lstRegion, QStringLiteral("Bordeaux"));
    clique(w->lstAppellation, QStringLiteral("Margaux"));
    vinorium::test::grabToPng(w.get(), QStringLiteral("frmAppellations"));

    // Tab reaches every control in reading order and comes back; Shift+Tab walks back.
    const QList<QWidget*> ordre{
        w->txtRegion,        w->btnAjouteRegion,       w->btnSupprimeRegion,       w->lstRegion,
        w->txtAppellation,   w->btnAjouteAppellation,  w->btnSupprimeAppellation,  w->lstAppellation,
        w->btnRenommeRegion, w->btnRenommeAppellation, w->btnReaffecteAppellation, w->btnFermer};
    // Starting on ordre[0], the i-th Tab must land on ordre[i % 12]; for example, i = 12 checks
    // the wrap back to txtRegion. The Shift+Tab loop then starts there: i = 11 expects btnFermer
    // and i = 0 expects txtRegion again.
    w->txtRegion->setFocus();
    for (qsizetype i = 1; i <= ordre.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ordre.at(i % ordre.size())) << i;
    }
    for (qsizetype i = ordre.size() - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), ordre.at(i)) << i;
    }
    // The lists kept their selection through the walk.
    EXPECT_EQ(courant(w->lstRegion), QStringLiteral("Bordeaux"));
    EXPECT_EQ(courant(w->lstAppellation), QStringLiteral("Margaux"));
}

// The new name differs from the old one only by case, yet it is applied as a rename. The list
// shows the new spelling, the field is emptied, and every wine listed in superieurs_ carries the
// new name.
TEST_F(Fenetre_, RenamingBordeauxSuperieurMovesEveryWineOfIt) {
    auto w = ouvre();
    clique(w->lstRegion, QStringLiteral("Bordeaux"));
    clique(w->lstAppellation, QStringLiteral("Bordeaux supérieur"));
    tape(w->txtAppellation, QStringLiteral("Bordeaux Supérieur"));
    QTest::mouseClick(w->btnRenommeAppellation, Qt::LeftButton);
    EXPECT_EQ(courant(w->lstAppellation), QStringLiteral("Bordeaux Supérieur"));
    EXPECT_FALSE(elements(w->lstAppellation).contains(QStringLiteral("Bordeaux supérieur")));
    EXPECT_TRUE(w->txtAppellation->text().isEmpty());
    for (int cptr : superieurs_) {
        EXPECT_TRUE(
            vins().contains(QStringList({QString::number(cptr), QStringLiteral("Bordeaux Supérieur")})));
    }
    QTest::mouseClick(w->btnFermer, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // After a change has been written the dialog result is -1. The last test shows 1 when the
    // window closes after no such change.
    EXPECT_EQ(w->result(), -1);
}

// The confirmation message gives the number of wines using the appellation. Yes opens the choice
// of a replacement, and the appellation is removed only after its wines have moved to the chosen
// one.
TEST_F(Fenetre_, DeleteKeyRemovesAnAppellationOnceItsWinesHaveAnother) {
    auto w = ouvre();
    clique(w->lstRegion, QStringLiteral("Bordeaux"));
    clique(w->lstAppellation, QStringLiteral("Bordeaux supérieur"));
    {
        // Each ScriptedDialogs lives in its own block. done() is checked inside it to confirm that
        // every expected dialog appeared, in order, before the next scripted step begins.
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Cette appellation est utilisée par 3 vin(s)."), Answer::Yes);
        dlg.expectModal(QStringLiteral("frmChoix"), choisira(QStringLiteral("Réaffectation d'appellation"),
                                                             QStringLiteral("Sélectionner une appellation"),
                                                             QStringLiteral("Saint-Émilion grand cru"),
                                                             QStringLiteral("frmChoix-reaffectation")));
        QTest::keyClick(w->lstAppellation, Qt::Key_Delete);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_FALSE(elements(w->lstAppellation).contains(QStringLiteral("Bordeaux supérieur")));
    for (int cptr : superieurs_) {
        EXPECT_TRUE(
            vins().contains(QStringList({QString::number(cptr), QStringLiteral("Saint-Émilion grand cru")})));
    }
    // Five visible wines after the move means none was hidden for lack of an appellation.
    EXPECT_EQ(vinsVisibles().size(), 5);  // no wine left without appellation

    // Delete on a region that still has appellations is refused.
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Supprimer ou réaffecter d'abord les appellations associées à cette région"),
            Answer::Ok);
        QTest::keyClick(w->lstRegion, Qt::Key_Delete);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(elements(w->lstRegion).contains(QStringLiteral("Bordeaux")));
    // Escape closes the window with -1, as a change was written earlier in this test.
    QTest::keyClick(w->lstRegion, Qt::Key_Escape);
    EXPECT_EQ(w->result(), -1);
}

// Return and keypad Enter are both tried; each adds from the field that has focus. The new region
// goes at the end of the list, becomes current with an empty appellation list, and the field is
// cleared for the next name.
TEST_F(Fenetre_, EnterAddsARegionThenItsAppellationWithApostrophes) {
    auto w = ouvre();
    tape(w->txtRegion, QStringLiteral("Jura"));
    QTest::keyClick(w->txtRegion, Qt::Key_Return);
    EXPECT_EQ(elements(w->lstRegion).last(), QStringLiteral("Jura"));
    EXPECT_EQ(courant(w->lstRegion), QStringLiteral("Jura"));
    EXPECT_TRUE(elements(w->lstAppellation).isEmpty());
    EXPECT_TRUE(w->txtRegion->text().isEmpty());
    EXPECT_TRUE(w->isVisible());  // Enter pressed no button

    tape(w->txtAppellation, QStringLiteral("L'Étoile"));
    QTest::keyClick(w->txtAppellation, Qt::Key_Enter);
    EXPECT_EQ(elements(w->lstAppellation), QStringList{QStringLiteral("L'Étoile")});
    EXPECT_EQ(courant(w->lstAppellation), QStringLiteral("L'Étoile"));
    EXPECT_TRUE(
        tableAppellations().contains(QStringList({QStringLiteral("L'Étoile"), QStringLiteral("Jura")})));

    // The moved appellation is chosen among the other regions.
    clique(w->lstAppellation, QStringLiteral("L'Étoile"));
    {
        vinorium::test::ScriptedDialogs dlg;
        // The choice is made among the other regions. Once L'Étoile moves to Bourgogne, Jura's
        // appellation list is empty, which sets up the warning on closing below.
        dlg.expectModal(QStringLiteral("frmChoix"),
                        choisira(QStringLiteral("Sélection"), QStringLiteral("Sélectionner une région"),
                                 QStringLiteral("Bourgogne")));
        QTest::mouseClick(w->btnReaffecteAppellation, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(
        tableAppellations().contains(QStringList({QStringLiteral("L'Étoile"), QStringLiteral("Bourgogne")})));
    EXPECT_TRUE(elements(w->lstAppellation).isEmpty());

    // Jura has no appellation any more: closing asks, once.
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("La région 'Jura' n'a pas d'appellation associée."), Answer::Yes);
        // Escape pressed in the appellation list also goes through the closing check. The script
        // expects exactly one question about Jura, and Yes lets the window close.
        QTest::keyClick(w->lstAppellation, Qt::Key_Escape);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), -1);
}

// A 255-character name is refused with a message giving the limit (50) and the actual length
// (255). The text stays in the field, focused and fully selected, so the user can retype or
// correct it.
TEST_F(Fenetre_, RefusedNameStaysTypedAndSelectedForCorrection) {
    auto w = ouvre();
    const QString long255(255, QLatin1Char('a'));
    tape(w->txtRegion, long255);
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Le nom ne doit pas dépasser 50 caractères : celui-ci en compte 255."),
            Answer::Ok);
        QTest::keyClick(w->txtRegion, Qt::Key_Return);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(w->txtRegion->text(), long255);  // nothing lost
    EXPECT_EQ(QApplication::focusWidget(), w->txtRegion);
    EXPECT_EQ(w->txtRegion->selectedText(), long255);

    clique(w->lstRegion, QStringLiteral("Loire"));
    // "margaux" typed under Loire matches Margaux of Bordeaux once case is ignored, so the
    // duplicate is refused across regions. Loire keeps only Sancerre, and the typed text stays in
    // the field.
    tape(w->txtAppellation, QStringLiteral("margaux"));
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral(
                "Ce nom d'appellation existe déjà sous la forme 'Margaux' et est associé à la région "
                "'Bordeaux'"),
            Answer::Ok);
        QTest::mouseClick(w->btnAjouteAppellation, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(w->txtAppellation->text(), QStringLiteral("margaux"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtAppellation);
    EXPECT_EQ(elements(w->lstAppellation), QStringList{QStringLiteral("Sancerre")});
}

// Savoie is added, then Alsace selected. On closing, No keeps the window open and brings the
// selection to Savoie with its empty appellation list, so an appellation can be added there.
TEST_F(Fenetre_, ClosingWarnsAboutAnEmptyAddedRegionAndWithoutChangeAnswersOne) {
    auto w = ouvre();
    tape(w->txtRegion, QStringLiteral("Savoie"));
    QTest::mouseClick(w->btnAjouteRegion, Qt::LeftButton);
    clique(w->lstRegion, QStringLiteral("Alsace"));
    const QString question = QStringLiteral("La région 'Savoie' n'a pas d'appellation associée.");
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(question, Answer::No);
        QTest::mouseClick(w->btnFermer, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(courant(w->lstRegion), QStringLiteral("Savoie"));
    EXPECT_TRUE(elements(w->lstAppellation).isEmpty());
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(question, Answer::Yes);
        // Closing through close() runs the same question as Fermer. Yes closes the window with
        // result 1.
        w->close();  // the window's close box
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 1);  // nothing was written

    // A second editor closed by Escape with nothing changed shows no question, because no dialog
    // is scripted here, and also answers 1.
    auto w2 = ouvre();
    QTest::keyClick(w2->txtRegion, Qt::Key_Escape);
    EXPECT_FALSE(w2->isVisible());
    EXPECT_EQ(w2->result(), 1);
}

}  // namespace
}  // namespace vinorium::appellations::test
