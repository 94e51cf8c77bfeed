#pragma once

#include "ui/sablier.h"

namespace vinorium::card {

// The card's actions use the program's one hourglass.
using Sablier = ui::Sablier;

}  // namespace vinorium::card
