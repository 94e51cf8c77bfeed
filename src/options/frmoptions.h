#pragma once

#include "options/gestionbases.h"
#include "options/reglages.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QTreeWidget;
class QWidget;

namespace vinorium::ui {
class FlatButton;
class FlatCheckBox;
class FlatComboBox;
class FlatEdit;
class FlatSpinEditInteger;
class FlatTabControl;
}  // namespace vinorium::ui

namespace vinorium::options {

class HoteOptions;

// The options window ("Options"): the settings of the open cellar and of the
// program on "&Général", the labels and flags of the five custom fields on
// "&Champs personnalisés", the cellars themselves on "&Multi-bases".
// "&Valider" checks and stores everything, then the main window is repainted
// and its custom fields relabelled; "&Fermer" and Escape store nothing. A
// theme chosen in the list is loaded at once, for this window and for the
// windows opened later, even when the window is closed without validating.
class TfrmOptions final : public QDialog {
    Q_OBJECT

  public:
    // hote: the main window; ops: the cellar operations (nullptr: the real ones).
    explicit TfrmOptions(HoteOptions& hote, QWidget* parent = nullptr, OperationsBases* ops = nullptr);

    // Shows the window modally (through the dialog service) and returns its
    // result: QDialog::Accepted after "&Valider".
    int Execute();

    GestionBases& gestion() { return gestion_; }

    ui::FlatTabControl* tabOptions;
    QWidget* pageGeneral;
    QWidget* pageChamps;
    QWidget* pageBases;

    // "&Général".
    QLabel* lblCouleurs;
    ui::FlatComboBox* lstCouleurs;
    QGroupBox* grpPrix;
    QLabel* lblExplicationPrix;
    QLabel* lblPrix;
    ui::FlatSpinEditInteger* txtPrix;
    QGroupBox* grpVieillissement;
    QLabel* lblExplicationVieillissement;
    QLabel* lblABoire;
    ui::FlatSpinEditInteger* txtABoire;
    QLabel* lblAttendre;
    ui::FlatSpinEditInteger* txtAttendre;
    QLabel* lblLaisser;
    ui::FlatSpinEditInteger* txtLaisser;
    ui::FlatCheckBox* chkModeSaisie;

    // "&Champs personnalisés", rows 1 to 5.
    std::array<ui::FlatEdit*, 5> txtLibChamp{};
    std::array<ui::FlatCheckBox*, 5> chkChamp{};
    std::array<ui::FlatCheckBox*, 5> chkListe{};

    // "&Multi-bases".
    QTreeWidget* lstAlias;
    ui::FlatButton* btnCreer;
    ui::FlatButton* btnRenommer;
    ui::FlatButton* btnSupprimer;
    ui::FlatButton* btnReconnecter;
    ui::FlatCheckBox* chkChoixBase;

    ui::FlatButton* btnValider;
    ui::FlatButton* btnFermer;

    void lstCouleursChange();
    void txtABoireChange();
    void txtAttendreChange();
    void btnValiderClick();
    void btnCreerClick();
    void btnRenommerClick();
    void btnSupprimerClick();
    void btnReconnecterClick();

  private:
    void construitGeneral();
    void construitChamps();
    void construitBases();
    // Shows the values of the open cellar: options, custom fields, start-up choice.
    void ChargeValeurs();
    // Shows the alias list as the management holds it, keeping that row selected.
    void AfficheAlias(int selection);
    int LigneChoisie() const;

    HoteOptions& hote_;
    GestionBases gestion_;
    Horizons horizons_;
    bool chargement_ = false;
};

}  // namespace vinorium::options
