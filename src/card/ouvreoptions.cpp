// The main window's opening of the options window, and what the options
// window asks of it: its option values, the repaint and the custom fields
// after a validation, the save prompt and the new creation after a switch of
// cellar.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "navigation/infos.h"
#include "navigation/listevins.h"
#include "navigation/statistiques.h"
#include "options/frmoptions.h"
#include "options/hoteoptions.h"
#include "ui/theme.h"

#include <QApplication>
#include <QTreeView>

namespace vinorium::card {

namespace {

class HoteSaisie final : public options::HoteOptions {
  public:
    explicit HoteSaisie(TfrmSaisie& f) : f_(f) {}

    options::ValeursOptions Options() const override {
        const EtatSaisie& e = f_.etat();
        return {e.NomTheme, e.LargeurTranchePrix, e.AnneesABoire, e.AnneesAttendre, e.ModeSaisie};
    }
    void FixeOptions(const options::ValeursOptions& v) override {
        EtatSaisie& e = f_.etat();
        e.NomTheme = v.theme;
        e.LargeurTranchePrix = v.tranchePrix;
        e.AnneesABoire = v.aBoire;
        e.AnneesAttendre = v.attendre;
        e.ModeSaisie = v.modeSaisie;
        f_.infos->statistiques->FixeVieillissement(v.aBoire, v.attendre);
        ui::palette().ModeSaisie = v.modeSaisie;
        ui::AppliqueTheme(&f_, !e.ModeNouveau, false);
        // The other windows open beside it (the label window) take the theme too.
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (fenetre != &f_ && fenetre->isVisible() && !fenetre->objectName().isEmpty()) {
                ui::AppliqueTheme(fenetre, true, false);
            }
        }
    }
    void MajChampsPerso() override { f_.fiche->MajChampsPerso(); }
    void MajComboPerso() override { f_.fiche->MajComboPerso(); }

    void SimulerSortieChamp() override { f_.SimulerSortieChamp(); }
    DialogService::Answer ValideMaj(bool ask, bool withCancel) override {
        return f_.ValideMaj(ask, withCancel);
    }
    bool SauveVin() override { return f_.SauveVin(); }
    void EffaceVin() override { f_.EffaceVin(); }
    void RecreeFenetre() override {
        f_.listeVins->lstSelection->clearSelection();
        f_.FormCreate();
        f_.EffaceVin();
    }

  private:
    TfrmSaisie& f_;
};

}  // namespace

void TfrmSaisie::btn_optionsClick() {
    SimulerSortieChamp();
    HoteSaisie hote(*this);
    options::TfrmOptions fenetre(hote, this);
    if (fenetre.Execute() == QDialog::Accepted) {
        // Price brackets, ageing classes and the custom fields flagged for
        // the tree follow the new options.
        MajApresModif();
    }
    listeVins->refreshListView();
}

}  // namespace vinorium::card
