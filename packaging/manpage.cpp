// Build tool, never installed: writes the manual page of every program into
// a folder, as NAME.1, from the descriptions the programs answer --help with.
//
//   vinorium-manpage FOLDER

#include "data/commandline.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vinorium-manpage FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    using namespace vinorium::commandline;
    for (const Program program : programs()) {
        QSaveFile file(folder + QLatin1Char('/') + QString::fromUtf8(description(program).name) +
                       QStringLiteral(".1"));
        if (!file.open(QIODevice::WriteOnly) || file.write(manPage(program).toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "vinorium-manpage: cannot write %s\n",
                         file.fileName().toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
