/*
 * Opens the program's preview window for a job. A non-modal window frees itself when closed, and
 * the modal one lives on the stack until Execute returns. InstalleApercu registers a new
 * ApercuProgramme only when the registered preview is not already one.
 */
#include "reports/apercu/apercuprogramme.h"

#include "reports/apercu/frmpreview.h"

#include <QApplication>

namespace vinorium::reports::apercu {

void ApercuProgramme::montre(std::shared_ptr<TravailImpression> travail) {
    auto* fenetre = new TfrmPreview(std::move(travail), QApplication::activeWindow());
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
}

void ApercuProgramme::montreModal(std::shared_ptr<TravailImpression> travail) {
    TfrmPreview fenetre(std::move(travail), QApplication::activeWindow());
    fenetre.Execute();
    fenetre.travail().fermeApercu();
}

void InstalleApercu() {
    if (!dynamic_cast<ApercuProgramme*>(ApercuEnregistre())) {
        EnregistreApercu(std::make_unique<ApercuProgramme>());
    }
}

}  // namespace vinorium::reports::apercu
