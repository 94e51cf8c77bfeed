/*
 * Finds the program's folders. Configuration and data each come from an explicit variable, then
 * the XDG variable, then a home fallback. Images live under data. Resources come from the
 * installed relative path, or from a build tree's share/vinorium. Help lives under resources.
 */
#include "data/paths.h"

#include "data/buildconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vinorium::paths {

namespace {

// An explicit folder is used as given; only the XDG or home base gets "/Vinorium". For example,
// with XDG_CONFIG_HOME unset, a home of /home/u gives /home/u/.config/Vinorium.
QString fromEnvironment(const char* variable, const char* xdgVariable, const char* homeFallback) {
    const QString explicitDir = qEnvironmentVariable(variable);
    if (!explicitDir.isEmpty()) {
        return QDir::cleanPath(explicitDir);
    }
    QString base = qEnvironmentVariable(xdgVariable);
    if (base.isEmpty()) {
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(homeFallback);
    }
    return QDir::cleanPath(base + QStringLiteral("/Vinorium"));
}

// The running program's folder. The command-line answers (--help) come
// before any application object exists: the kernel's link then tells.
QString programDir() {
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    // Section 0 to -2 drops the last component, the executable's name, and leaves its folder.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

}  // namespace

QString configDir() {
    return fromEnvironment("VINORIUM_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

QString dataDir() {
    return fromEnvironment("VINORIUM_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

QString imagesDir() {
    return dataDir() + QStringLiteral("/Images");
}

QString installedResourceRelativePath() {
    return QStringLiteral(VINORIUM_RELATIVE_RESOURCE_DIR);
}

QString resourceDirFor(const QString& programDir) {
    const QString installed =
        QDir::cleanPath(programDir + QLatin1Char('/') + installedResourceRelativePath());
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
    QDir dir(programDir);
    // Tries the program folder and up to two parents. The first one holding CMakeCache.txt decides
    // the result, and cdUp fails at the root.
    for (int level = 0; level < 3; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) {
            const QString built = QDir::cleanPath(dir.filePath(QStringLiteral("share/vinorium")));
            if (QFileInfo(built).isDir()) {
                return built;
            }
            break;
        }
        if (!dir.cdUp()) {
            break;
        }
    }
    // Returned even when that folder does not exist.
    return installed;
}

QString resourceDir() {
    return resourceDirFor(programDir());
}

QString helpDir() {
    return resourceDir() + QStringLiteral("/help");
}

}  // namespace vinorium::paths
