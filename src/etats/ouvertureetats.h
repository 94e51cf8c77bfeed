#pragma once

#include "etats/frmetats.h"

namespace vinorium::etats {

// The main window's way into the report window: refused with a message when
// its wine list is empty (vide), otherwise a new window shown modally.
// False when refused.
bool OuvreGenerateurEtats(const ContexteEtats& contexte, bool vide);

}  // namespace vinorium::etats
