#pragma once

#include "plan/geometrieplan.h"

#include <QDialog>
#include <QList>

class QLabel;

namespace vinorium::ui {
class FlatButton;
class FlatPanel;
class FlatSpeedButton;
}  // namespace vinorium::ui

namespace vinorium::plan {

// The plan editor ("Plan de cave"): the cells of table PLAN in the 220 × 140
// plan area, drawn and changed with the keyboard (see PlanCave::Touche),
// selected with the keyboard or the mouse. "&Sauver" writes the plan and
// closes; "&Fermer" and Escape close and lose the edits. A failed save keeps
// the window open with its edits. Works on the program's cellar connection.
class TfrmPlan final : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmPlan(QWidget* parent = nullptr);
    ~TfrmPlan() override;

    // Shows the window modally (through the dialog service); Accepted when saved.
    int Execute();

    const PlanCave& plan() const { return plan_; }
    // The cell buttons, in creation order (the order of plan().cellules()).
    const QList<ui::FlatSpeedButton*>& boutons() const { return boutons_; }

    ui::FlatPanel* pnlPlan;
    QLabel* lblAide;
    ui::FlatButton* btnSauver;
    ui::FlatButton* btnFermer;

    void btnSauverClick();

  protected:
    // The arrows, Insert and Delete act on the plan whatever control has the
    // focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ui::FlatSpeedButton* AjouteBouton(const Cellule& cellule);
    void SuitClics(ui::FlatSpeedButton* b);
    void MontreSelection();

    PlanCave plan_;
    QList<ui::FlatSpeedButton*> boutons_;
};

// Opens the plan editor over parent; true when the plan was saved.
bool OuvrePlanDeCave(QWidget* parent);

}  // namespace vinorium::plan
