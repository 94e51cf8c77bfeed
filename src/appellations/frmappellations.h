#pragma once

#include "appellations/editeurappellations.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace vinorium::ui {
class FlatButton;
class FlatEdit;
}  // namespace vinorium::ui

namespace vinorium::appellations {

// The editor of the appellation and region reference ("Régions / appellations"):
// regions on the left, the appellations of the selected region in the middle,
// renames, moves and closing on the right. It shows what EditeurAppellations
// holds and routes the user's requests to it. Its result: -1 when the table
// changed, 1 otherwise.
class TfrmAppellations final : public QDialog {
    Q_OBJECT

  public:
    // Works on the program's cellar connection.
    explicit TfrmAppellations(QWidget* parent = nullptr);

    // Shows the window modally (through the dialog service) and returns its result.
    int Execute();

    EditeurAppellations& editeur() { return editeur_; }

    QLabel* lblRegion;
    ui::FlatEdit* txtRegion;
    ui::FlatButton* btnAjouteRegion;
    ui::FlatButton* btnSupprimeRegion;
    QListWidget* lstRegion;
    QLabel* lblAppellation;
    ui::FlatEdit* txtAppellation;
    ui::FlatButton* btnAjouteAppellation;
    ui::FlatButton* btnSupprimeAppellation;
    QListWidget* lstAppellation;
    ui::FlatButton* btnRenommeRegion;
    ui::FlatButton* btnRenommeAppellation;
    ui::FlatButton* btnReaffecteAppellation;
    ui::FlatButton* btnFermer;

    void btnAjouteRegionClick();
    void btnSupprimeRegionClick();
    void btnRenommeRegionClick();
    void btnAjouteAppellationClick();
    void btnSupprimeAppellationClick();
    void btnRenommeAppellationClick();
    void btnReaffecteAppellationClick();
    void btnFermerClick();
    void lstRegionClick();
    void lstAppellationClick();
    // The closing check: false keeps the window open.
    bool FormCloseQuery();
    // Escape and the window's close box go through the closing check.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows a request's outcome: the lists as the editor holds them, then
    // after a refusal the field to correct, after success an emptied field.
    void Applique(const EditeurAppellations::Resultat& resultat, ui::FlatEdit* saisie);
    void AfficheRegions();
    void AfficheAppellations();
    int Choisit(const QString& titre, const QString& invite, const QStringList& elements);

    EditeurAppellations editeur_;
};

}  // namespace vinorium::appellations
