// Migrevin, the upgrade tool of Vinorium cellars: brings a cellar file of an
// older layout to the layout the cellar manager opens.
//
//   migrevin [FOLDER]   with a folder, upgrades its VINORIUM.MDB at once and ends,
//                       with status 1 when the cellar is not at the current layout
//   migrevin -- FOLDER  the same for a folder whose name starts with a dash
//   migrevin --help | --version

#include "data/commandline.h"
#include "ui/application.h"
#include "upgrade/frmmigrevin.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    using vinorium::commandline::Program;
    // Answered before the application exists: no window, no display needed.
    if (const auto status = vinorium::commandline::answerInformationOptions(Program::Migrevin, argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    vinorium::ui::initialiseApplication(app, QStringLiteral("Mise à jour de la base de données"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vinorium/icons/migrevin.svg")));
    // Docks and task bars match the window to its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vinorium.Migrevin"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!arguments.isEmpty() && arguments.front() == QLatin1String("--")) {
        arguments.removeFirst();
    }
    vinorium::upgrade::TfrmMigrevin frmMigrevin;
    return frmMigrevin.Demarre(arguments);
}
