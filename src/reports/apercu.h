#pragma once

// The preview every report of the program is shown in. The engine knows
// only this interface; the program registers its preview window once at
// start-up (apercu/apercuprogramme.h), and the reports and printed graphs
// ask for it through Apercoit.

#include "reports/travail.h"

#include <memory>

namespace vinorium::reports {

class InterfaceApercu {
  public:
    virtual ~InterfaceApercu() = default;
    // Shows the job in a preview window and returns at once.
    virtual void montre(std::shared_ptr<TravailImpression> travail) = 0;
    // Shows the job in a preview window and returns when it has closed.
    virtual void montreModal(std::shared_ptr<TravailImpression> travail) = 0;
};

// Registers the preview (replacing any other); nullptr removes it.
void EnregistreApercu(std::unique_ptr<InterfaceApercu> apercu);
// The registered preview, nullptr when none.
InterfaceApercu* ApercuEnregistre();
// Shows the job in the registered preview, modally or not; false when no
// preview is registered.
bool Apercoit(std::shared_ptr<TravailImpression> travail, bool modal);

}  // namespace vinorium::reports
