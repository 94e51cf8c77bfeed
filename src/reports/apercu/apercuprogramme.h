#pragma once

// The program's preview window as the report engine's preview: registered
// once at start-up, it opens a TfrmPreview for every job the reports and
// printed graphs ask to show.

#include "reports/apercu.h"

namespace vinorium::reports::apercu {

class ApercuProgramme final : public InterfaceApercu {
  public:
    // A window that frees itself when closed.
    void montre(std::shared_ptr<TravailImpression> travail) override;
    // A modal window, shown through the dialog service; freed when closed.
    void montreModal(std::shared_ptr<TravailImpression> travail) override;
};

// Registers ApercuProgramme with the report engine (once: calling again
// keeps the registered one).
void InstalleApercu();

}  // namespace vinorium::reports::apercu
