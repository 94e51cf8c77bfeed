// The main window's opening of the appellation and region editor, and what
// it reloads when the editor changed the reference table.

#include "appellations/frmappellations.h"
#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "navigation/listevins.h"
#include "ui/flatcontrols.h"

namespace vinorium::card {

void TfrmSaisie::btn_appellationsClick() {
    SimulerSortieChamp();
    const bool modifiee = etat_.FicheModifiee;
    switch (ValideMaj(true, true)) {
        case DialogService::Answer::Cancel:
            if (etat_.DernierChampSaisie) {
                etat_.DernierChampSaisie->setFocus();
            }
            return;
        case DialogService::Answer::Yes:
            if (!SauveVin()) {
                return;  // the card keeps what was typed; the error has been shown
            }
            break;
        default:
            // Changes the user declined go; an unchanged wine stays on the card
            // and is shown again afterwards.
            if (modifiee) {
                EffaceVin();
            }
            break;
    }

    appellations::TfrmAppellations fenetre(this);
    if (fenetre.Execute() == -1) {
        RemplitListesAppellations();
        // A renamed or reassigned appellation, a renamed region: the wine shown
        // is read again.
        const QString cptr = etat_.ModeNouveau ? QString() : CptrAffiche();
        RouvreAffichage();
        MajApresModif();
        if (!cptr.isEmpty()) {
            ChargeVin(cptr);
        }
    }
    listeVins->refreshListView();
}

}  // namespace vinorium::card
