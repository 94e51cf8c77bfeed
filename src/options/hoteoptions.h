#pragma once

#include "options/gestionbases.h"
#include "options/reglages.h"

namespace vinorium::options {

// What the options window needs of the main window that opened it: the
// cellar's option values it keeps, the repaint and the custom fields after a
// validation, and the switch of cellar.
class HoteOptions : public HoteBascule {
  public:
    // The option values the main window holds.
    virtual ValeursOptions Options() const = 0;
    // Keeps the new values and repaints the main window with them, its card in
    // the colours of its current mode.
    virtual void FixeOptions(const ValeursOptions& valeurs) = 0;
    // Relabels the custom fields and chooses their presentation from the cellar.
    virtual void MajChampsPerso() = 0;
    // Refills the value lists of the custom fields shown as lists.
    virtual void MajComboPerso() = 0;
};

}  // namespace vinorium::options
