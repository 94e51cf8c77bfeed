#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace vinorium::ui {
class FlatButton;
class FlatMemo;
}  // namespace vinorium::ui

namespace vinorium::card {

// The memo editor: a larger text box over one field of the card, opened by
// the field's "..." button. "&OK" closes with the text (its lines joined by
// line breaks) in ValeurEditee; "&Annuler" and Escape close with nothing.
// Created anew for each use.
class TfrmEditionMemo final : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmEditionMemo(QWidget* parent = nullptr);

    ui::FlatMemo* memo;
    ui::FlatButton* btnOK;
    ui::FlatButton* btnAnnuler;

    // The text accepted by "&OK".
    QString ValeurEditee;

    // Starts on a text with a length limit (characters; a line break counts
    // one), the caret at its end. Typing or pasting beyond the limit keeps
    // what fits. A text already longer than the limit is kept whole.
    void Prepare(const QString& texte, int limite);
    int limite() const { return limite_; }

    void btnOKClick();
    void btnAnnulerClick();
    void reject() override;

  private:
    // Keeps the text within the limit after each change.
    void Limite();

    QString precedent_;  // the text before the change
    int limite_ = 0;
    bool limitation_ = false;
};

// Runs the memo editor on a memo field: on "&OK" with a changed text the
// field takes it (its change handler marks the card as changed). True when
// the field changed.
bool EditerMemoText(QPlainTextEdit* champ, int limite);

// Runs the memo editor on a drop-down list field, and its memo when it has
// one (a custom field shown as a memo): both take the accepted text. The
// limit is the list's. True when the value changed; the caller then marks
// the card as changed.
bool EditerMemoCombo(QComboBox* liste, QPlainTextEdit* memo = nullptr);

}  // namespace vinorium::card
