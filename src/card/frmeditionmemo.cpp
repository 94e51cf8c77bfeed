/*
 * Shows and edits a text in a fixed-size modal dialog with an optional length limit, and hands an
 * accepted, changed text back to a memo field or a drop-down list. Prepare loads the text and
 * limit and must come before the dialog runs. Every change of the memo passes through Limite,
 * which compares the new text with precedent_ and cuts only the newly inserted characters that go
 * past the limit. The free function edite builds one dialog per call, parented to the field's
 * window, and runs it. EditerMemoText and EditerMemoCombo copy its result into the field only when
 * it differs from the starting text.
 */
#include "card/frmeditionmemo.h"

#include "data/dialogservice.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vinorium::card {

TfrmEditionMemo::TfrmEditionMemo(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmEditionMemo"));
    setWindowTitle(QStringLiteral("Edition de la zone de texte"));

    memo = new ui::FlatMemo(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setAccessibleName(QStringLiteral("Texte de la zone"));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap
    // Tab moves the focus to the buttons instead of going into the text as a tab character.
    memo->setTabChangesFocus(true);
    btnOK = new ui::FlatButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Neither button becomes the default when it takes the focus.
    btnOK->setAutoDefault(false);
    btnAnnuler = new ui::FlatButton(QStringLiteral("&Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setAutoDefault(false);
    for (ui::FlatButton* b : {btnOK, btnAnnuler}) {
        b->setMinimumWidth(90);
    }
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditionMemo::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TfrmEditionMemo::btnAnnulerClick);
    connect(memo, &QPlainTextEdit::textChanged, this, &TfrmEditionMemo::Limite);

    auto* fond = new QVBoxLayout(this);
    fond->setContentsMargins(8, 8, 8, 8);
    fond->setSpacing(8);
    fond->addWidget(memo, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(btnOK);
    boutons->addWidget(btnAnnuler);
    fond->addLayout(boutons);
    setFixedSize(440, 260);

    ui::AppliqueTheme(this, true, false);
    ui::nameControls(this);
    memo->setFocus();
}

void TfrmEditionMemo::Prepare(const QString& texte, int limite) {
    // Turned off first so that the textChanged raised by setPlainText reaches Limite with no limit
    // and cuts nothing; a starting text longer than the limit is kept whole.
    limitation_ = false;
    memo->setPlainText(texte);
    precedent_ = texte;
    limite_ = limite;
    limitation_ = limite > 0;
    memo->moveCursor(QTextCursor::End);
}

void TfrmEditionMemo::Limite() {
    const QString texte = memo->toPlainText();
    const qsizetype exces = texte.size() - limite_;
    // Deleting, and any change that leaves the text within the limit, is only recorded; only a
    // text that grew past the limit is cut.
    if (!limitation_ || exces <= 0 || texte.size() <= precedent_.size()) {
        precedent_ = texte;
        return;
    }
    // What was typed or pasted lies between the part before it and the part
    // after it, both unchanged; it loses its end. "abc" pasted into "xy|z"
    // with room for one gives "xya|z".
    qsizetype debut = 0;
    const qsizetype commun = std::min(texte.size(), precedent_.size());
    while (debut < commun && texte[debut] == precedent_[debut]) {
        ++debut;
    }
    qsizetype fin = 0;
    // The suffix search stops at commun - debut so prefix and suffix never overlap: "xyz" becoming
    // "xyabcz" gives debut 2, fin 1, finAjout 5.
    while (fin < commun - debut && texte[texte.size() - 1 - fin] == precedent_[precedent_.size() - 1 - fin]) {
        ++fin;
    }
    const qsizetype finAjout = texte.size() - fin;
    QTextCursor c(memo->document());
    // max with debut removes only inserted characters, never older text: in "xyabcz" with limit 4,
    // exces 2 and removal runs from max(2, 3) = 3 to 5, leaving "xyaz". When the old text was
    // already over the limit, the whole insertion goes.
    c.setPosition(static_cast<int>(std::max(debut, finAjout - exces)));
    c.setPosition(static_cast<int>(finAjout), QTextCursor::KeepAnchor);
    // Removing the selection raises textChanged again, which re-enters Limite; with limitation_
    // off that call only records the text.
    limitation_ = false;
    c.removeSelectedText();
    limitation_ = true;
    precedent_ = memo->toPlainText();
}

void TfrmEditionMemo::btnOKClick() {
    ValeurEditee = memo->toPlainText();
    done(QDialog::Accepted);
}

void TfrmEditionMemo::btnAnnulerClick() {
    done(QDialog::Rejected);
}

// Escape and the title bar's close go through btnAnnulerClick, so ValeurEditee is not set.
void TfrmEditionMemo::reject() {
    btnAnnulerClick();
}

namespace {

// Runs the editor on a text; the accepted text when it differs.
std::optional<QString> edite(QWidget* champ, const QString& texte, int limite) {
    TfrmEditionMemo fenetre(champ->window());
    fenetre.Prepare(texte, limite);
    // Rejected or unchanged both give nullopt, so the callers leave the field alone and return
    // false.
    if (dialogs().modal(&fenetre, fenetre.objectName()) != QDialog::Accepted ||
        fenetre.ValeurEditee == texte) {
        return std::nullopt;
    }
    return fenetre.ValeurEditee;
}

}  // namespace

bool EditerMemoText(QPlainTextEdit* champ, int limite) {
    const std::optional<QString> valeur = edite(champ, champ->toPlainText(), limite);
    if (!valeur) {
        return false;
    }
    champ->setPlainText(*valeur);
    champ->moveCursor(QTextCursor::End);
    return true;
}

bool EditerMemoCombo(QComboBox* liste, QPlainTextEdit* memo) {
    // A list without a line edit gives 0, which Prepare takes as no limit.
    const int limite = liste->lineEdit() ? liste->lineEdit()->maxLength() : 0;
    const std::optional<QString> valeur = edite(liste, liste->currentText(), limite);
    if (!valeur) {
        return false;
    }
    liste->setEditText(*valeur);
    if (memo) {
        memo->setPlainText(*valeur);
    }
    return true;
}

}  // namespace vinorium::card
