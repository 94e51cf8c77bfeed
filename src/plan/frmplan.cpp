/*
 * A modal editor for the cellar plan. The constructor builds the cell buttons from the database
 * into pnlPlan, then copies their geometry and tags into a PlanCave, which holds the cells and the
 * selection. boutons_ and plan_.cellules() are kept index-aligned, so index i names the same cell
 * in both. Mouse toggles feed the selection into plan_. Key presses, caught by an application-wide
 * event filter, go to PlanCave::Touche, and its Effet tells the dialog which buttons to press,
 * move, create or delete.
 */
#include "plan/frmplan.h"

#include "data/dialogservice.h"
#include "data/engine/query.h"
#include "data/programme.h"
#include "ui/accessibility.h"
#include "ui/controles.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vinorium::plan {

TfrmPlan::TfrmPlan(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("Plan de cave"));

    pnlPlan = new ui::FlatPanel(this);
    pnlPlan->setObjectName(QStringLiteral("pnlPlan"));
    pnlPlan->setAccessibleName(QStringLiteral("Plan de cave"));
    pnlPlan->setFixedSize(kLargeurPlan, kHauteurPlan);

    lblAide = new QLabel(QStringLiteral("Flèches : case voisine\n"
                                        "Ctrl + flèches : déplacer la case\n"
                                        "Maj + flèches : changer sa taille\n"
                                        "Ctrl + Inser : ajouter une case\n"
                                        "Ctrl + Suppr : supprimer la case"),
                         this);
    lblAide->setObjectName(QStringLiteral("lblAide"));

    const auto bouton = [this](const char* nom, const QString& texte, const QString& aide) {
        auto* b = new ui::FlatButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        b->setToolTip(aide);
        return b;
    };
    btnSauver = bouton("btnSauver", QStringLiteral("&Sauver"),
                       QStringLiteral("Enregistre le plan de cave et ferme la fenêtre."));
    btnFermer = bouton("btnFermer", QStringLiteral("&Fermer"),
                       QStringLiteral("Ferme la fenêtre sans enregistrer les modifications du plan."));

    auto* haut = new QHBoxLayout;
    haut->addWidget(pnlPlan, 0, Qt::AlignTop);
    haut->addWidget(lblAide, 1, Qt::AlignTop);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(btnSauver);
    boutons->addWidget(btnFermer);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addLayout(boutons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSauver, &QPushButton::clicked, this, &TfrmPlan::btnSauverClick);
    connect(btnFermer, &QPushButton::clicked, this, &QDialog::reject);

    ui::AppliqueTheme(this, true, false);
    // The cells as the table holds them, one exclusive group, numbered.
    data::Query query(&programme().dbBase);
    ui::ConstruitPlan(query, pnlPlan, true);
    ui::AfficheNumerosPlan(pnlPlan, true);
    QList<Cellule> cellules;
    // Only FlatSpeedButton children become cells. The order of children() sets the creation order
    // that boutons_ and plan_ share from here on.
    for (QObject* enfant : pnlPlan->children()) {
        if (auto* b = qobject_cast<ui::FlatSpeedButton*>(enfant)) {
            const QRect r = b->geometry();
            cellules.append({r.x(), r.y(), r.width(), r.height(), ui::Tag(b)});
            boutons_.append(b);
        }
    }
    // plan_ is built once, after the loop, so its indices are exactly those of boutons_.
    plan_ = PlanCave(cellules);
    // Toggles are followed only once plan_ holds the cells, because the handler selects in plan_
    // the index it finds in boutons_.
    for (ui::FlatSpeedButton* b : boutons_) {
        SuitClics(b);
    }
    // PlanCave selects cell 0 when there is any cell, so this presses the first button.
    MontreSelection();
    ui::nameControls(this);
    // The filter sits on the application rather than the dialog, so arrows reach the plan whatever
    // child has focus. The destructor removes it.
    qApp->installEventFilter(this);
}

TfrmPlan::~TfrmPlan() {
    qApp->removeEventFilter(this);
}

int TfrmPlan::Execute() {
    return dialogs().modal(this, objectName());
}

ui::FlatSpeedButton* TfrmPlan::AjouteBouton(const Cellule& c) {
    // The cell's number becomes both tag and caption. The caller appends the button to boutons_,
    // matching the model's last cell.
    auto* b = ui::CreeCellulePlan(pnlPlan, c.indexe, QRect(c.gauche, c.haut, c.largeur, c.hauteur), true);
    b->setText(QString::number(c.indexe));
    SuitClics(b);
    b->show();
    return b;
}

void TfrmPlan::SuitClics(ui::FlatSpeedButton* b) {
    // A click presses a cell and raises the others; a click on the pressed
    // cell raises it, leaving no cell selected.
    connect(b, &QAbstractButton::toggled, this, [this, b](bool enfonce) {
        // The index is looked up at each toggle rather than captured, since deleting a cell shifts
        // the indices of the cells after it.
        const int index = static_cast<int>(boutons_.indexOf(b));
        if (enfonce) {
            plan_.Selectionne(index);
        } else if (plan_.selection() == index) {
            plan_.Selectionne(-1);
        }
    });
}

void TfrmPlan::MontreSelection() {
    const int s = plan_.selection();
    // With no selection every button is raised. Otherwise pressing one lets the exclusive group
    // raise the others, and raise() brings it above overlapping cells.
    if (s < 0) {
        for (ui::FlatSpeedButton* b : boutons_) {
            b->setChecked(false);
        }
        return;
    }
    boutons_[s]->setChecked(true);
    boutons_[s]->raise();
}

bool TfrmPlan::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys sent to widgets of this window are taken; other windows keep their arrows.
    if (w == nullptr || w->window() != this) {
        return QDialog::eventFilter(watched, event);
    }
    auto* e = static_cast<QKeyEvent*>(event);
    const int key = e->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down &&
        key != Qt::Key_Insert && key != Qt::Key_Delete) {
        return QDialog::eventFilter(watched, event);
    }
    // The keypad flag is dropped so keypad arrows act like the main ones. Any other combination,
    // such as Shift+Ctrl, passes neither flag and so moves the selection.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    // Read before the call: Geometrie and Suppression concern the cell selected before the key,
    // and a deletion resets the selection to 0.
    const int avant = plan_.selection();
    switch (plan_.Touche(key, m == Qt::ShiftModifier, m == Qt::ControlModifier)) {
        case PlanCave::Effet::Aucun:
            break;
        case PlanCave::Effet::Selection:
            MontreSelection();
            break;
        case PlanCave::Effet::Geometrie: {
            const Cellule& c = plan_.cellules()[avant];
            boutons_[avant]->setGeometry(c.gauche, c.haut, c.largeur, c.hauteur);
            break;
        }
        case PlanCave::Effet::Ajout:
            boutons_.append(AjouteBouton(plan_.cellules().last()));
            MontreSelection();
            break;
        case PlanCave::Effet::Suppression:
            // takeAt removes the button at the same index the model removed, keeping the two lists
            // aligned, then the button is destroyed.
            delete boutons_.takeAt(avant);
            MontreSelection();
            break;
    }
    // Every listed key is consumed, even with no effect, so arrows never move focus between the
    // dialog's buttons.
    return true;
}

void TfrmPlan::btnSauverClick() {
    // On failure Sauve has already told the user; the dialog stays open with the edits.
    if (PlanCave::Sauve(programme().dbBase, plan_.cellules())) {
        accept();
    }
}

bool OuvrePlanDeCave(QWidget* parent) {
    TfrmPlan fenetre(parent);
    return fenetre.Execute() == QDialog::Accepted;
}

}  // namespace vinorium::plan
