/*
 * Builds the region and appellation editor window as a thin view over EditeurAppellations. Each
 * button, Enter key, Delete key and list selection calls one editor request. Applique then redraws
 * both lists from the editor's state and either refocuses a field after a refusal or empties it
 * after a success. The editor is built first, with the cellar connection and a callback that opens
 * a choice dialog, so its requests can ask the user to pick a target. Lists are refilled with
 * their signals blocked, so a redraw never sends a selection back to the editor. Every way of
 * closing passes through FormCloseQuery, and the editor supplies the window's result.
 */
#include "appellations/frmappellations.h"

#include "data/dialogservice.h"
#include "data/programme.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/frmchoix.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vinorium::appellations {

TfrmAppellations::TfrmAppellations(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editeur_(programme().dbBase,
               [this](const QString& titre, const QString& invite, const QStringList& elements) {
                   // Requests that need a target, such as moving wines or an appellation
                   // elsewhere, ask the user through this callback and get back whatever Choisit
                   // returns.
                   return Choisit(titre, invite, elements);
               }) {
    // Execute passes this object name to the dialog service as the window's key, so it must stay
    // stable.
    setObjectName(QStringLiteral("frmAppellations"));
    setWindowTitle(QStringLiteral("Régions / appellations"));

    // These factories parent every control to the dialog, so Qt deletes them with the window, and
    // set the object name from a Latin-1 literal.
    const auto etiquette = [this](const char* nom, const QString& texte) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    const auto saisie = [this](const char* nom, const QString& invite, const QString& aide) {
        auto* e = new ui::FlatEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setPlaceholderText(invite);
        e->setToolTip(aide);
        e->setMinimumWidth(150);
        return e;
    };
    const auto bouton = [this](const char* nom, const QString& texte, const QString& nomAccessible,
                               const QString& aide) {
        auto* b = new ui::FlatButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        // Enter in a name field adds that name: no button is pressed by Enter
        // unless it has the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
        // The right-column buttons pass an empty name and keep Qt's default, which is built from
        // their visible text.
        if (!nomAccessible.isEmpty()) {
            b->setAccessibleName(nomAccessible);
        }
        b->setToolTip(aide);
        return b;
    };
    const auto liste = [this](const char* nom, const QString& nomAccessible) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAccessibleName(nomAccessible);
        // The editor holds a single current region and a single current appellation, so a list
        // never selects more than one row.
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setMinimumSize(220, 300);
        // Routes the lists' key presses through eventFilter, where a plain Delete becomes the
        // matching removal.
        l->installEventFilter(this);
        return l;
    };

    // Left column: the regions.
    lblRegion = etiquette("lblRegion", QStringLiteral("Régions / pays :"));
    txtRegion = saisie("txtRegion", QStringLiteral("Région ou pays"),
                       QStringLiteral("Nom d'une région à ajouter, ou nouveau nom de la région choisie"));
    btnAjouteRegion = bouton("btnAjouteRegion", QStringLiteral("+"), QStringLiteral("Ajouter la région"),
                             QStringLiteral("Ajouter la région saisie (Entrée)"));
    btnSupprimeRegion =
        bouton("btnSupprimeRegion", QStringLiteral("-"), QStringLiteral("Retirer la région"),
               QStringLiteral("Retirer de la liste la région choisie, quand elle n'a plus d'appellation "
                              "(Suppr)"));
    lstRegion = liste("lstRegion", QStringLiteral("Régions / pays"));
    lblRegion->setBuddy(txtRegion);
    txtRegion->setAccessibleName(QStringLiteral("Nom de région"));

    // Middle column: the appellations of the selected region.
    lblAppellation = etiquette("lblAppellation", QStringLiteral("Appellations :"));
    txtAppellation = saisie("txtAppellation", QStringLiteral("Nom d'appellation"),
                            QStringLiteral("Nom d'une appellation à ajouter dans la région choisie, ou "
                                           "nouveau nom de l'appellation choisie"));
    btnAjouteAppellation =
        bouton("btnAjouteAppellation", QStringLiteral("+"), QStringLiteral("Ajouter l'appellation"),
               QStringLiteral("Ajouter l'appellation saisie dans la région choisie (Entrée)"));
    btnSupprimeAppellation =
        bouton("btnSupprimeAppellation", QStringLiteral("-"), QStringLiteral("Supprimer l'appellation"),
               QStringLiteral("Supprimer l'appellation choisie ; ses vins passent sur une autre "
                              "appellation de votre choix (Suppr)"));
    lstAppellation = liste("lstAppellation", QStringLiteral("Appellations de la région"));
    lblAppellation->setBuddy(txtAppellation);
    txtAppellation->setAccessibleName(QStringLiteral("Nom d'appellation"));

    // Right column: renames, moves, closing.
    btnRenommeRegion = bouton("btnRenommeRegion", QStringLiteral("Renommer une &région"), QString(),
                              QStringLiteral("Donner à la région choisie le nom saisi dans le champ région"));
    btnRenommeAppellation = bouton(
        "btnRenommeAppellation", QStringLiteral("Renommer une &appellation"), QString(),
        QStringLiteral("Donner à l'appellation choisie le nom saisi dans le champ appellation ; ses vins "
                       "suivent"));
    btnReaffecteAppellation =
        bouton("btnReaffecteAppellation", QStringLiteral("Réaffe&cter une appellation"), QString(),
               QStringLiteral("Passer l'appellation choisie dans une autre région"));
    btnFermer = bouton("btnFermer", QStringLiteral("&Fermer"), QString(), QStringLiteral("Fermer (Échap)"));

    // The "+" and "-" buttons beside their field, wide enough for their
    // sign within the buttons' margins.
    for (ui::FlatButton* b :
         {btnAjouteRegion, btnSupprimeRegion, btnAjouteAppellation, btnSupprimeAppellation}) {
        QFont police = b->font();
        police.setBold(true);
        b->setFont(police);
        // A fixed width keeps the two sign buttons the same size, so the name field takes the
        // spare width of its row.
        b->setFixedWidth(40);
    }

    // Three columns: row 0 holds the labels, row 1 the fields with their sign buttons, row 2 the
    // lists. The action buttons span rows 1 and 2 in the third column.
    auto* grille = new QGridLayout(this);
    grille->setContentsMargins(14, 12, 14, 14);
    grille->setHorizontalSpacing(14);
    grille->setVerticalSpacing(6);
    const auto ligneSaisie = [](ui::FlatEdit* e, ui::FlatButton* plus, ui::FlatButton* moins) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(e, 1);
        h->addWidget(plus);
        h->addWidget(moins);
        return h;
    };
    grille->addWidget(lblRegion, 0, 0);
    grille->addLayout(ligneSaisie(txtRegion, btnAjouteRegion, btnSupprimeRegion), 1, 0);
    grille->addWidget(lstRegion, 2, 0);
    grille->addWidget(lblAppellation, 0, 1);
    grille->addLayout(ligneSaisie(txtAppellation, btnAjouteAppellation, btnSupprimeAppellation), 1, 1);
    grille->addWidget(lstAppellation, 2, 1);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    for (ui::FlatButton* b : {btnRenommeRegion, btnRenommeAppellation, btnReaffecteAppellation}) {
        actions->addWidget(b);
    }
    actions->addStretch(1);
    actions->addWidget(btnFermer);
    grille->addLayout(actions, 1, 2, 2, 1);
    // Stretch factors of 2 and 3 give the appellation column more of any extra width than the
    // region column.
    grille->setColumnStretch(0, 2);
    grille->setColumnStretch(1, 3);
    // Only the list row grows when the window is enlarged.
    grille->setRowStretch(2, 1);
    resize(780, 480);

    connect(btnAjouteRegion, &QPushButton::clicked, this, &TfrmAppellations::btnAjouteRegionClick);
    connect(btnSupprimeRegion, &QPushButton::clicked, this, &TfrmAppellations::btnSupprimeRegionClick);
    connect(btnRenommeRegion, &QPushButton::clicked, this, &TfrmAppellations::btnRenommeRegionClick);
    connect(btnAjouteAppellation, &QPushButton::clicked, this, &TfrmAppellations::btnAjouteAppellationClick);
    connect(btnSupprimeAppellation, &QPushButton::clicked, this,
            &TfrmAppellations::btnSupprimeAppellationClick);
    connect(btnRenommeAppellation, &QPushButton::clicked, this,
            &TfrmAppellations::btnRenommeAppellationClick);
    connect(btnReaffecteAppellation, &QPushButton::clicked, this,
            &TfrmAppellations::btnReaffecteAppellationClick);
    connect(btnFermer, &QPushButton::clicked, this, &TfrmAppellations::btnFermerClick);
    // Enter in either field does the same as its "+" button.
    connect(txtRegion, &QLineEdit::returnPressed, this, &TfrmAppellations::btnAjouteRegionClick);
    connect(txtAppellation, &QLineEdit::returnPressed, this, &TfrmAppellations::btnAjouteAppellationClick);
    // currentRowChanged also fires on keyboard moves, so arrows change the editor's selection just
    // as clicks do.
    connect(lstRegion, &QListWidget::currentRowChanged, this, &TfrmAppellations::lstRegionClick);
    connect(lstAppellation, &QListWidget::currentRowChanged, this, &TfrmAppellations::lstAppellationClick);

    // The editor must load before the lists are filled. AfficheRegions fills the appellation list
    // as well.
    editeur_.Charge();
    AfficheRegions();
    // The theme and control naming run only once every control exists, so none is missed.
    ui::AppliqueTheme(this, true, false);
    ui::nameControls(this);
    txtRegion->setFocus();
}

int TfrmAppellations::Execute() {
    return dialogs().modal(this, objectName());
}

// ---- Requests ----

void TfrmAppellations::btnAjouteRegionClick() {
    // The raw field text goes to the editor, and the field goes to Applique, so a success empties
    // it and a refusal focuses it.
    Applique(editeur_.AjouteRegion(txtRegion->text()), txtRegion);
}

void TfrmAppellations::btnSupprimeRegionClick() {
    // A removal uses no typed text, so there is no field to empty or focus.
    Applique(editeur_.SupprimeRegion(), nullptr);
}

void TfrmAppellations::btnRenommeRegionClick() {
    Applique(editeur_.RenommeRegion(txtRegion->text()), txtRegion);
}

void TfrmAppellations::btnAjouteAppellationClick() {
    Applique(editeur_.AjouteAppellation(txtAppellation->text()), txtAppellation);
}

void TfrmAppellations::btnSupprimeAppellationClick() {
    Applique(editeur_.SupprimeAppellation(), nullptr);
}

void TfrmAppellations::btnRenommeAppellationClick() {
    Applique(editeur_.RenommeAppellation(txtAppellation->text()), txtAppellation);
}

void TfrmAppellations::btnReaffecteAppellationClick() {
    Applique(editeur_.ReaffecteAppellation(), nullptr);
}

void TfrmAppellations::lstRegionClick() {
    // The editor learns the new region first, so the refill that follows shows that region's
    // appellations. An emptied list reports row -1.
    editeur_.ChoisitRegion(lstRegion->currentRow());
    AfficheAppellations();
}

void TfrmAppellations::lstAppellationClick() {
    // The list already shows the choice, so nothing is redrawn.
    editeur_.ChoisitAppellation(lstAppellation->currentRow());
}

// ---- Closing ----

bool TfrmAppellations::FormCloseQuery() {
    if (editeur_.PeutFermer()) {
        return true;
    }
    AfficheRegions();  // the region asked about is selected, its list empty
    // With the focus on the region list, a plain Delete removes the selected region at once.
    lstRegion->setFocus();
    return false;
}

void TfrmAppellations::btnFermerClick() {
    if (FormCloseQuery()) {
        // The editor's result is passed to done in place of Accepted or Rejected.
        done(editeur_.ResultatFenetre());
    }
}

void TfrmAppellations::reject() {
    // Going through btnFermerClick, rather than QDialog::reject, keeps the closing check and the
    // editor's result for Escape and the close box too.
    btnFermerClick();
}

bool TfrmAppellations::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete without modifiers is caught. Shift+Delete and other keys reach the list as
    // usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        if (watched == lstRegion) {
            btnSupprimeRegionClick();
            // Returning true consumes the key, so the list does not also handle it.
            return true;
        }
        if (watched == lstAppellation) {
            btnSupprimeAppellationClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Display ----

void TfrmAppellations::Applique(const EditeurAppellations::Resultat& resultat, ui::FlatEdit* saisie) {
    // The lists are redrawn on every outcome, so they never lag behind the editor, before the
    // focus moves.
    AfficheRegions();
    using Issue = EditeurAppellations::Issue;
    if (resultat.issue == Issue::Refuse) {
        // Champ::Aucun maps to no field, and then the focus stays where it is.
        ui::FlatEdit* champ = resultat.champ == Champ::Region        ? txtRegion
                              : resultat.champ == Champ::Appellation ? txtAppellation
                                                                     : nullptr;
        if (champ) {
            champ->setFocus();
            // After a refused name the text is selected, so typing replaces it. After a missing
            // name or selection the field only gets the focus.
            if (resultat.selectionne) {
                champ->selectAll();
            }
        }
    } else if (resultat.issue == Issue::Fait && saisie) {
        saisie->clear();
    }
}

void TfrmAppellations::AfficheRegions() {
    {
        // Without the blocker, clear and setCurrentRow would fire currentRowChanged, and
        // lstRegionClick would send a row back to the editor while it is being displayed.
        const QSignalBlocker bloque(lstRegion);
        lstRegion->clear();
        lstRegion->addItems(editeur_.regions());
        // A current region of -1 leaves the list with no current row.
        lstRegion->setCurrentRow(editeur_.regionCourante());
    }
    // This call sits outside the block scope; AfficheAppellations blocks its own list.
    AfficheAppellations();
}

void TfrmAppellations::AfficheAppellations() {
    const QSignalBlocker bloque(lstAppellation);
    lstAppellation->clear();
    lstAppellation->addItems(editeur_.appellations());
    lstAppellation->setCurrentRow(editeur_.appellationCourante());
    // currentItem is null when the editor has no current appellation. Otherwise the list scrolls
    // so the chosen appellation is visible in a long list.
    if (QListWidgetItem* item = lstAppellation->currentItem()) {
        lstAppellation->scrollToItem(item);
    }
}

int TfrmAppellations::Choisit(const QString& titre, const QString& invite, const QStringList& elements) {
    ui::TfrmChoix choix(this);
    // An empty title keeps the choice dialog's own title.
    if (!titre.isEmpty()) {
        choix.setWindowTitle(titre);
    }
    choix.lblChoix->setText(invite);
    choix.lstChoix->addItems(elements);
    // The choice starts with nothing preselected, so the user has to pick.
    choix.lstChoix->setCurrentIndex(-1);
    return choix.Choisit();
}

}  // namespace vinorium::appellations
