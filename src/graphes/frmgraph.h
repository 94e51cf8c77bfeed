#pragma once

// The graph window "Générateur de graphiques": a sentence of lists
// ("Calculer" … "de" … "par" … "et par"), the chart's display choices and
// the named graphs of table EtatsGraphes; "&Visualiser" runs the statement
// (requetegraphe.h) and draws its result in the display window
// "Prévisualisation graphique", which lives as long as it. The main window is
// hidden while the graph window is open.

#include "data/engine/query.h"
#include "data/expressions.h"
#include "etats/etatsenregistres.h"
#include "graphes/donneesgraphe.h"
#include "graphes/requetegraphe.h"
#include "graphs/graphique.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;

namespace vinorium::graphs {
class VueGraphique;
}

namespace vinorium::ui {
class FlatButton;
class FlatCheckBox;
class FlatComboBox;
class FlatEdit;
class FlatRadioButton;
}  // namespace vinorium::ui

namespace vinorium::graphes {

// What the graph window takes from the main window when it opens.
struct ContexteGraphes {
    QWidget* principale = nullptr;  // hidden while the graph window is open
    QString selectionCourante;      // the main window's current selection condition
    OptionsClassement options;      // for the price-bracket and ageing axes
};

// The display window: the chart, filling the window.
class TfrmGraphVisu final : public QWidget {
    Q_OBJECT

  public:
    TfrmGraphVisu();

    graphs::VueGraphique* rptGraph;

    // Closes the window without asking the graph window to close.
    void fermeParLeGenerateur();

  signals:
    // The user closed the window while it was shown.
    void fermee();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool parGenerateur_ = false;
};

class TfrmGraph final : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmGraph(const ContexteGraphes& contexte, QWidget* parent = nullptr);
    ~TfrmGraph() override;

    const CataloguesGraphe& catalogues() const { return catalogues_; }
    TfrmGraphVisu* visu() const { return visu_.get(); }
    // The chart as last drawn.
    const graphs::Graphique& graphique() const;
    // The definition the lists and the selection box describe.
    DefinitionGraphe Definition() const;
    // The chart type chosen: 1 line, 2 bars, 3 pie.
    int TypeGraphe() const;

    // Saved graphs.
    QGroupBox* grpGraphes;
    QLabel* lblNom;
    ui::FlatComboBox* cboNom;
    ui::FlatButton* btnValideSelection;
    ui::FlatButton* btnEnregistreSelection;
    ui::FlatButton* btnSupprimeSelection;
    // The sentence.
    QLabel* lblYOpe;
    ui::FlatComboBox* lstYOpe;
    QLabel* lblY;
    ui::FlatComboBox* lstY;
    QLabel* lblX;
    ui::FlatComboBox* lstX;
    QLabel* lblZ;
    ui::FlatComboBox* lstZ;
    ui::FlatCheckBox* chkSelEnCours;
    QLabel* lblTitre;
    ui::FlatEdit* txtTitre;
    // Display.
    QGroupBox* grpType;
    ui::FlatRadioButton* optType1;
    ui::FlatRadioButton* optType2;
    ui::FlatRadioButton* optType3;
    ui::FlatComboBox* lstHisto;
    QGroupBox* grpMarques;
    ui::FlatRadioButton* optConditionnement1;
    ui::FlatRadioButton* optConditionnement2;
    ui::FlatRadioButton* optConditionnement3;
    ui::FlatRadioButton* optConditionnement4;
    ui::FlatRadioButton* optConditionnement5;
    ui::FlatRadioButton* optConditionnement6;
    ui::FlatCheckBox* chk3D;
    ui::FlatCheckBox* chkLegende;
    ui::FlatCheckBox* chkLib90;
    // Bottom.
    ui::FlatButton* btnVisualiser;
    ui::FlatButton* btnImprimer;
    ui::FlatButton* btnExporter;
    ui::FlatButton* btnFermer;

    void lstYOpeChange();
    void lstYChange();
    void lstXChange();
    void lstZChange();
    void optTypeClick();
    void majTitre();
    void btnVisualiserClick();
    void btnImprimerClick();
    void btnExporterClick();
    void btnValideSelectionClick();
    void btnEnregistreSelectionClick();
    void btnSupprimeSelectionClick();

  protected:
    void showEvent(QShowEvent* event) override;
    // Activation puts the focus in the name list.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void construit();
    void RemplitNoms();
    // Refills a list, showing the remembered item when offered, else the first.
    static void RemplitListe(ui::FlatComboBox* liste, const QStringList& elements, const QString& retenu);
    void RemplitAxesZ(const QString& retenu);
    void Dessine(const ResultatGraphe& resultat);

    ContexteGraphes contexte_;
    CataloguesGraphe catalogues_;
    data::Query qryGraph_;
    data::Query qryParametres_;
    etats::EtatsEnregistres enregistres_;
    std::unique_ptr<TfrmGraphVisu> visu_;
    bool fermeture_ = false;
};

// The main window's way into the graph window: refused with a message when
// its wine list is empty (vide); otherwise the main window is hidden and a
// new graph window shown, which deletes itself when closed. nullptr when refused.
TfrmGraph* OuvreGenerateurGraphiques(const ContexteGraphes& contexte, bool vide);

}  // namespace vinorium::graphes
