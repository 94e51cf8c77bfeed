#pragma once

#include <QApplication>

namespace vinorium::ui {

// The hourglass while an action runs, restored on every way out (a return, an
// exception, a message box that ends the action).
class Sablier {
  public:
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

}  // namespace vinorium::ui
