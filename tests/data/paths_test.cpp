// The resource folder found from a program's own folder: the installed copy
// wherever the tree was unpacked, the build's copy for a program run from its
// build folder, never the working directory.

#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vinorium::test {
namespace {

// A tree of folders and files under a temporary root ("x/" is a folder;
// "<rel>" is the configured path from the installed programs to their
// resources, "../share/vinorium"), the program's folder in it, and where its
// resources should be found.
struct LayoutCase {
    const char* name;
    std::vector<const char*> entries;
    const char* programDir;
    const char* expected;  // "<installed>" for the installed location beside programDir
};

class ResourceLookup : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ResourceLookup, FindsTheCopyThatBelongsToTheProgram) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString installedRelative = paths::installedResourceRelativePath();
    for (QString entry : GetParam().entries) {
        entry.replace(QStringLiteral("<rel>"), installedRelative);
        const QString path = QDir::cleanPath(root.filePath(entry));
        if (entry.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
        } else {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    const QString programDir = root.filePath(QString::fromUtf8(GetParam().programDir));
    QString expected = QString::fromUtf8(GetParam().expected);
    expected = expected == QLatin1String("<installed>")
                   ? QDir::cleanPath(programDir + QLatin1Char('/') + installedRelative)
                   : QDir::cleanPath(root.filePath(expected));
    EXPECT_EQ(paths::resourceDirFor(programDir), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLookup,
    ::testing::Values(
        LayoutCase{"Installed", {"usr/bin/vinorium", "usr/bin/<rel>/help/"}, "usr/bin", "<installed>"},
        // An installed tree inside a build folder keeps to its own copy.
        LayoutCase{"InstalledInsideABuild",
                   {"build/CMakeCache.txt", "build/share/vinorium/", "build/usr/bin/vinorium",
                    "build/usr/bin/<rel>/help/"},
                   "build/usr/bin",
                   "<installed>"},
        LayoutCase{"BuildProgram",
                   {"build/CMakeCache.txt", "build/share/vinorium/help/", "build/src/startup/vinorium"},
                   "build/src/startup",
                   "build/share/vinorium"},
        LayoutCase{"BuildTest",
                   {"build/CMakeCache.txt", "build/share/vinorium/", "build/tests/"},
                   "build/tests",
                   "build/share/vinorium"},
        // A build folder whose resources were not made yet: the installed
        // location is named, the source tree is not searched.
        LayoutCase{"BuildWithoutCopy",
                   {"build/CMakeCache.txt", "share/vinorium/", "build/src/startup/"},
                   "build/src/startup",
                   "<installed>"},
        // Further up than the build layout goes is not looked at.
        LayoutCase{"TooFarUp", {"CMakeCache.txt", "share/vinorium/", "a/b/c/"}, "a/b/c", "<installed>"},
        LayoutCase{"Nothing", {"opt/bin/"}, "opt/bin", "<installed>"}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(ResourceLookup, NeverTheWorkingDirectory) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("share/vinorium/help"))));
    QFile(elsewhere.filePath(QStringLiteral("CMakeCache.txt"))).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.filePath(QStringLiteral("share/vinorium"))));
    const QString found = paths::resourceDir();
    QDir::setCurrent(before);
    EXPECT_FALSE(found.startsWith(elsewhere.path())) << found.toStdString();
    EXPECT_EQ(paths::helpDir(), found + QStringLiteral("/help"));
    // The test program runs from the build folder: it finds the build's copy.
    EXPECT_EQ(found, QDir::cleanPath(QStringLiteral(VINORIUM_BINARY_DIR "/share/vinorium")));
}

}  // namespace
}  // namespace vinorium::test
