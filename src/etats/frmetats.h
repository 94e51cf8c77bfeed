#pragma once

#include "data/engine/query.h"
#include "data/expressions.h"
#include "etats/catalogues.h"
#include "etats/etatsenregistres.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QGroupBox;
class QLabel;

namespace vinorium::ui {
class FlatButton;
class FlatCheckBox;
class FlatComboBox;
class FlatEdit;
class FlatGauge;
class FlatRadioButton;
class FlatTabControl;
}  // namespace vinorium::ui

namespace vinorium::etats {

class ListeACocher;
class TfrmEtats;

// The layout generator: builds the report the window describes, sets its
// page orientation, shows its preview modally (a window parented to the
// report window) and returns when the preview is closed. It reads the
// definition from the window by its keys (the names of the controls), with
// the window's catalogues, occupied width and current selection. A failure
// may be thrown: the window shows it once both windows are back.
class GenerateurEtats {
  public:
    virtual ~GenerateurEtats() = default;
    virtual void Visualise(TfrmEtats& fenetre, bool paysage) = 0;
};
// The generator "&Visualiser / imprimer" hands the definition to; none until
// one is installed (not owned), and the button is then disabled.
GenerateurEtats* generateurEtats();
void InstalleGenerateurEtats(GenerateurEtats* generateur);

// What the report window takes from the main window when it opens.
struct ContexteEtats {
    QWidget* principale = nullptr;  // hidden, with the report window, while a report is previewed
    QString selectionCourante;      // the main window's current selection condition
    OptionsClassement options;      // for the price-bracket and ageing groupings
};

// The report definition window "Générateur d'états": what one report line
// stands for, which wines take part, grouping, sorting, page furniture and
// the printed columns; definitions saved and recalled by name.
class TfrmEtats final : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmEtats(const ContexteEtats& contexte, QWidget* parent = nullptr);
    ~TfrmEtats() override;

    // Shows the window modally (through the dialog service).
    int Execute();

    const Catalogues& catalogues() const { return catalogues_; }
    const QString& selectionCourante() const { return contexte_.selectionCourante; }
    const OptionsClassement& options() const { return contexte_.options; }
    // The value of a key of the definition, as it would be stored ("1"/"0"
    // for boxes and options, the item text for lists, the column list text).
    QString Valeur(const QString& cle) const;
    // The column list: item texts and check states, in list order.
    QList<ElementListe> Colonnes() const;
    int CalculeLargeurOccupee() const;
    bool Paysage() const;

    // Saved definitions.
    QGroupBox* grpEtats;
    QLabel* lblNom;
    ui::FlatComboBox* cboNom;
    ui::FlatButton* btnCharger;
    ui::FlatButton* btnEnregistrer;
    ui::FlatButton* btnSupprimer;
    ui::FlatTabControl* tabEtats;
    // "Général".
    QLabel* lblTitre;
    ui::FlatEdit* txtTitre;
    QLabel* lblType;
    ui::FlatComboBox* cboType;
    ui::FlatCheckBox* chkSelection;
    QGroupBox* grpRegroup;
    ui::FlatComboBox* cboRegroup;
    ui::FlatCheckBox* chkTotalVins;
    ui::FlatCheckBox* chkTotalBouteilles;
    ui::FlatCheckBox* chkMontantTotal;
    QGroupBox* grpTri;
    QLabel* lblCriteres;
    QLabel* lblCroissant;
    ui::FlatComboBox* cboTri1;
    ui::FlatCheckBox* chkTri1;
    ui::FlatComboBox* cboTri2;
    ui::FlatCheckBox* chkTri2;
    ui::FlatComboBox* cboTri3;
    ui::FlatCheckBox* chkTri3;
    // "Affichage".
    QGroupBox* grpOrientation;
    ui::FlatRadioButton* rdoPortrait;
    ui::FlatRadioButton* rdoPaysage;
    QGroupBox* grpGroupes;
    ui::FlatCheckBox* chkNomsColonnes;
    ui::FlatCheckBox* chkRupture;
    QGroupBox* grpEnTete;
    ui::FlatCheckBox* chkStatGene;
    ui::FlatCheckBox* chkStatGraph;
    ui::FlatCheckBox* chkPlan;
    ui::FlatCheckBox* chkDatePage;
    QGroupBox* grpLignes;
    ui::FlatCheckBox* chkCouleurs;
    ui::FlatCheckBox* chkRetourLigne;
    ui::FlatCheckBox* chkAjustePremiereColonne;
    // "Colonnes".
    QLabel* lblColonnes;
    ListeACocher* lstColonnes;
    ui::FlatButton* btnHaut;
    ui::FlatButton* btnBas;
    ui::FlatButton* btnDecocher;
    ui::FlatButton* btnDefaut;
    QLabel* lblEspace;
    ui::FlatGauge* ggeEspace;
    // Bottom.
    ui::FlatButton* btnVisualiser;
    ui::FlatButton* btnFermer;

    void cboTypeChange();
    void cboRegroupChange();
    void chkNomsColonnesClick();
    void btnHautClick();
    void btnBasClick();
    void btnDecocherClick();
    void btnDefautClick();
    void btnEnregistrerClick();
    void btnChargerClick();
    void btnSupprimerClick();
    void btnVisualiserClick();
    void btnFermerClick();

    // The column list of the type with its default checks; the first item fixed.
    void ChargeCheckListe();
    // The grouping and sort lists for the type, each on "Aucun".
    void RemplitListes();
    void majTitre();
    void MajJauge();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void construit();
    void RemplitNoms();

    ContexteEtats contexte_;
    Catalogues catalogues_;
    GrilleDefinition grille_;
    data::Query qryEtats_;
    EtatsEnregistres enregistres_;
};

}  // namespace vinorium::etats
