/*
 * Opening the report window is guarded: an empty wine list gets an information message and false,
 * otherwise the window, parented to the main window, runs modally and true is returned.
 */
#include "etats/ouvertureetats.h"

#include "data/dialogservice.h"

namespace vinorium::etats {

bool OuvreGenerateurEtats(const ContexteEtats& contexte, bool vide) {
    if (vide) {
        dialogs().information(QStringLiteral("Vous devez créer au moins un vin pour générer un état"));
        return false;
    }
    TfrmEtats fenetre(contexte, contexte.principale);
    fenetre.Execute();
    return true;
}

}  // namespace vinorium::etats
