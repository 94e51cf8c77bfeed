// Vinorium, the cellar manager.
//
//   vinorium [--help | --version]

#include "data/commandline.h"
#include "startup/demarrage.h"

#include <QApplication>

int main(int argc, char** argv) {
    using vinorium::commandline::Program;
    // Answered before the application exists: no window, no display needed.
    if (const auto status = vinorium::commandline::answerInformationOptions(Program::Vinorium, argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    // Docks and task bars match the window to its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vinorium.Vinorium"));
    return vinorium::startup::Demarre(app);
}
