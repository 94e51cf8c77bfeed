/*
 * Tests the memo editor dialog and the two helpers that open it for a text field or an editable
 * list. It checks the dialog's fixed look, that OK returns the edited text and Escape cancels, and
 * that its length limit holds for typing and pasting. The helpers are driven through scripted
 * dialogs: each expected modal is handed to a driver that types at the caret and clicks OK or
 * Cancel. It also checks that the field is written back only when an accepted edit changed the
 * text.
 */
#include "card/frmeditionmemo.h"

#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

TEST(FrmEditionMemo, LooksFinishedAndClosesWithItsText) {
    TfrmEditionMemo f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Edition de la zone de texte"));
    EXPECT_EQ(f.btnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(f.btnAnnuler->text(), QStringLiteral("&Annuler"));
    // The dialog offers no close button and has a fixed size, since its minimum and maximum sizes
    // are equal.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());  // fixed frame
    // Any control without an object name is listed in the failure message.
    EXPECT_TRUE(ui::unnamedControls(&f).isEmpty()) << ui::unnamedControls(&f).join(u' ').toStdString();
    f.Prepare(QStringLiteral("Grenat profond"), 255);
    f.show();
    // Return adds a line break in the memo instead of accepting. The typed text lands after the
    // prepared text, so Prepare leaves the caret at the end.
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("reflets "));
    f.memo->insertPlainText(QStringLiteral("tuilés"));
    test::grabToPng(&f, QStringLiteral("frmEditionMemo"));
    f.btnOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // ValeurEditee holds the memo's text only after OK.
    EXPECT_EQ(f.ValeurEditee, QStringLiteral("Grenat profond\nreflets tuilés"));
}

TEST(FrmEditionMemo, EscapeCancels) {
    TfrmEditionMemo f;
    f.Prepare(QStringLiteral("Cassis"), 255);
    f.show();
    QTest::keyClicks(f.memo, QStringLiteral(" et mure"));
    // Escape rejects the dialog and leaves ValeurEditee empty, whatever was typed.
    QTest::keyClick(f.memo, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(f.ValeurEditee.isEmpty());
}

TEST(FrmEditionMemo, TypingAndPastingStopAtTheLimit) {
    TfrmEditionMemo f;
    f.Prepare(QStringLiteral("abc"), 6);
    f.show();
    // With a limit of 6, "abc" plus "defgh" keeps only "def". After two Deletes at the start leave
    // "cdef", there is room for two characters, so pasting "XYZ" inserts "XY".
    QTest::keyClicks(f.memo, QStringLiteral("defgh"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("abcdef"));
    f.memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(f.memo, Qt::Key_Delete);
    QTest::keyClick(f.memo, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    f.memo->paste();  // room for two: the paste keeps its start
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("XYcdef"));
    // A text already longer than the limit stays whole.
    f.Prepare(QStringLiteral("0123456789"), 6);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("0123456789"));
    QTest::keyClicks(f.memo, QStringLiteral("x"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("0123456789"));
}

// Drives the editor as a user: types at the end, then OK or Cancel.
test::ScriptedDialogs::ModalDriver tape(const QString& ajout, bool ok, int* limite = nullptr) {
    // The driver receives the modal widget, records its limit when asked, checks that the caret
    // starts at the end of the text, types, clicks OK or Cancel, and returns the dialog's result.
    return [ajout, ok, limite](QObject* w) {
        auto* f = qobject_cast<TfrmEditionMemo*>(w);
        EXPECT_NE(f, nullptr);
        if (limite) {
            *limite = f->limite();
        }
        EXPECT_EQ(f->memo->textCursor().position(), f->memo->toPlainText().size());  // caret at the end
        QTest::keyClicks(f->memo, ajout);
        (ok ? f->btnOK : f->btnAnnuler)->click();
        return f->result();
    };
}

TEST(EditerMemo, WritesBackOnlyAnAcceptedChange) {
    QPlainTextEdit champ;
    champ.setPlainText(QStringLiteral("Ample"));
    QSignalSpy changements(&champ, &QPlainTextEdit::textChanged);
    test::ScriptedDialogs dlg;
    int limite = 0;
    // The three modals are answered in order: Cancel, OK with no change, then OK after typing.
    dlg.expectModal(QStringLiteral("frmEditionMemo"), tape(QStringLiteral(", long"), false))
        .expectModal(QStringLiteral("frmEditionMemo"), tape(QString(), true))
        .expectModal(QStringLiteral("frmEditionMemo"), tape(QStringLiteral(", long"), true, &limite));
    // The helper returns true only when the accepted text differs, and textChanged fires only
    // then, once.
    EXPECT_FALSE(EditerMemoText(&champ, 255));  // cancelled
    EXPECT_FALSE(EditerMemoText(&champ, 255));  // OK on the same text
    EXPECT_EQ(changements.count(), 0);
    EXPECT_TRUE(EditerMemoText(&champ, 255));
    EXPECT_EQ(champ.toPlainText(), QStringLiteral("Ample, long"));
    EXPECT_EQ(changements.count(), 1);
    // The limit passed to EditerMemoText reaches the dialog.
    EXPECT_EQ(limite, 255);
}

TEST(EditerMemo, AListTakesTheTextAndItsMemoToo) {
    ui::FlatComboBox liste;
    liste.setEditable(true);
    liste.lineEdit()->setMaxLength(40);
    liste.setEditText(QStringLiteral("Cave du haut"));
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("Cave du haut"));
    test::ScriptedDialogs dlg;
    int limite = 0;
    dlg.expectModal(QStringLiteral("frmEditionMemo"), tape(QStringLiteral(", rang 2"), true, &limite))
        .expectModal(QStringLiteral("frmEditionMemo"), tape(QStringLiteral("!"), false));
    // For an editable list, the dialog's limit is the line edit's maximum length, and the accepted
    // text goes into both the list and the given memo.
    EXPECT_TRUE(EditerMemoCombo(&liste, &memo));
    EXPECT_EQ(liste.currentText(), QStringLiteral("Cave du haut, rang 2"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Cave du haut, rang 2"));
    EXPECT_EQ(limite, 40);
    // A cancelled edit returns false and leaves the list's text as it was.
    EXPECT_FALSE(EditerMemoCombo(&liste));
    EXPECT_EQ(liste.currentText(), QStringLiteral("Cave du haut, rang 2"));
}

}  // namespace
}  // namespace vinorium::card
