// The installed programs, as a user gets them: the tree "cmake --install"
// lays out, the validators of the desktop's launchers and software catalogues,
// the programs run with the source and build folders out of sight, and the
// Debian package unpacked into a temporary root.

#include "data/commandline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vinorium::test {
namespace {

const QString kSourceDir = QStringLiteral(VINORIUM_SOURCE_DIR);
const QString kBinaryDir = QStringLiteral(VINORIUM_BINARY_DIR);

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program without any display: a program that opened a window (or
// merely made a widget application) would fail.
Result run(const QString& program, const QStringList& args, int timeoutMs = 60000) {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(display));
    }
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted()) {
        return {-1, QString(), program + QStringLiteral(" did not start")};
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), program + QStringLiteral(" did not finish")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

std::string show(const Result& r) {
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(r.exitCode).arg(r.out, r.err).toStdString();
}

// Runs a program in a mount namespace where the source and build folders are
// empty, as on a machine the program was copied to.
Result runWithoutBuildFolder(const QString& program, const QStringList& args) {
    const QString script = QStringLiteral(
        "for d in \"$1\" \"$2\"; do if [ -d \"$d\" ]; then mount -t tmpfs none \"$d\" || exit 97; fi; done; "
        "if [ -e \"$2/CMakeCache.txt\" ]; then exit 98; fi; shift 2; exec \"$@\"");
    return run(QStringLiteral("unshare"),
               QStringList{"-rm", "sh", "-c", script, "sh", kSourceDir, kBinaryDir, program} + args);
}

bool canHideFolders() {
    return run(QStringLiteral("unshare"), {"-rm", "sh", "-c", "mount -t tmpfs none /mnt"}).exitCode == 0;
}

// The files under a folder, relative to it, sorted.
QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The user guide: its pages, their style sheet and the windows' pictures.
const char* const kGuide[] = {
    "appellations.html",
    "appellations.png",
    "classements.html",
    "classements.png",
    "entrees-sorties.html",
    "etats.html",
    "fenetre-principale.html",
    "fenetre-principale.png",
    "fiche-degustation.png",
    "fiche-entrees.png",
    "fiche.html",
    "graphique.png",
    "graphiques.html",
    "guide.css",
    "index.html",
    "migrevin.html",
    "migrevin.png",
    "options.html",
    "plan.html",
    "plusieurs-caves.html",
    "recherche-nom.html",
    "recherche.html",
    "selections.html",
    "statistiques.html",
    "statistiques.png",
};

// What an install holds, relative to its prefix: the programs, the launchers
// with their icons, the AppStream file, the manual pages and the user guide.
QStringList expectedTree() {
    QStringList files = {"bin/migrevin",
                         "bin/vinorium",
                         "bin/vinorium-sql",
                         "share/applications/org.vinorium.Migrevin.desktop",
                         "share/applications/org.vinorium.Vinorium.desktop",
                         "share/man/man1/migrevin.1.gz",
                         "share/man/man1/vinorium-sql.1.gz",
                         "share/man/man1/vinorium.1.gz",
                         "share/metainfo/org.vinorium.Vinorium.metainfo.xml"};
    for (const char* id : {"org.vinorium.Vinorium", "org.vinorium.Migrevin"}) {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
        }
        files << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(id);
    }
    for (const char* page : kGuide) {
        files << QStringLiteral("share/vinorium/help/") + QString::fromLatin1(page);
    }
    files.sort();
    return files;
}

// The value of a key of a desktop file's main group.
QString desktopValue(const QString& file, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + "=")) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

class InstalledTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_FALSE(root_.path().startsWith(kSourceDir) || root_.path().startsWith(kBinaryDir));
        prefix_ = root_.filePath("usr");
        const Result r =
            run(QStringLiteral(VINORIUM_CMAKE_COMMAND), {"--install", kBinaryDir, "--prefix", prefix_});
        ASSERT_EQ(r.exitCode, 0) << show(r);
    }

    QString installed(const QString& relative) const { return prefix_ + "/" + relative; }

    QTemporaryDir root_;
    QString prefix_;
};

TEST_F(InstalledTree, HoldsExactlyTheExpectedFiles) {
    EXPECT_EQ(filesUnder(prefix_), expectedTree());
    for (const char* program : {"bin/vinorium", "bin/migrevin", "bin/vinorium-sql"}) {
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program;
    }
}

// The links of a page of the guide to other files of the guide: every href
// and src without a scheme (web and mail addresses are left out).
QStringList liensLocaux(const QString& page) {
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    static const QRegularExpression lien(QStringLiteral(R"re((?:href|src)="([^"]*)")re"));
    static const QRegularExpression schema(QStringLiteral("^[a-z]+:"));
    QStringList liens;
    for (const auto& m : lien.globalMatch(QString::fromUtf8(f.readAll()))) {
        if (!m.captured(1).contains(schema)) {
            liens << m.captured(1);
        }
    }
    return liens;
}

// From its first page, the guide's links reach every file it installs, and
// each link leads to a file of the guide (and to an anchor the page holds).
TEST_F(InstalledTree, EveryFileOfTheGuideIsReachedFromItsFirstPageAndNoLinkIsBroken) {
    const QDir guide(installed(QStringLiteral("share/vinorium/help")));
    QStringList atteints;
    QStringList aLire{QStringLiteral("index.html")};
    while (!aLire.isEmpty()) {
        const QString page = aLire.takeFirst();
        if (atteints.contains(page)) {
            continue;
        }
        atteints << page;
        for (const QString& lien : liensLocaux(guide.filePath(page))) {
            const QString cible = lien.section(QLatin1Char('#'), 0, 0);
            const QString ancre = lien.section(QLatin1Char('#'), 1);
            const QString fichier = cible.isEmpty() ? page : QDir::cleanPath(cible);
            ASSERT_TRUE(QFileInfo::exists(guide.filePath(fichier)) &&
                        !fichier.startsWith(QLatin1String("..")))
                << page.toStdString() << " links to " << lien.toStdString();
            if (!ancre.isEmpty()) {
                QFile f(guide.filePath(fichier));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.readAll().contains(QStringLiteral("id=\"%1\"").arg(ancre).toUtf8()))
                    << page.toStdString() << " links to a missing anchor: " << lien.toStdString();
            }
            if (fichier.endsWith(QLatin1String(".html"))) {
                aLire << fichier;
            } else if (!atteints.contains(fichier)) {
                atteints << fichier;
            }
        }
    }
    atteints.sort();
    EXPECT_EQ(atteints, filesUnder(guide.path()));
}

TEST_F(InstalledTree, LaunchersAndCatalogueDataPassTheirValidators) {
    for (const char* id : {"org.vinorium.Vinorium", "org.vinorium.Migrevin"}) {
        const QString desktop = installed(QStringLiteral("share/applications/%1.desktop").arg(id));
        const Result r = run("desktop-file-validate", {desktop});
        EXPECT_EQ(r.exitCode, 0) << show(r);
        EXPECT_TRUE(r.out.isEmpty() && r.err.isEmpty()) << show(r);
        // The launcher starts an installed program and shows an installed icon.
        EXPECT_TRUE(QFileInfo(installed("bin/" + desktopValue(desktop, "Exec"))).isExecutable()) << id;
        EXPECT_EQ(desktopValue(desktop, "Icon"), QString::fromUtf8(id));
        EXPECT_FALSE(desktopValue(desktop, "Name").isEmpty());
        EXPECT_TRUE(desktopValue(desktop, "GenericName").contains(QStringLiteral(" cave")));  // French first
    }
    const QString metainfo = installed("share/metainfo/org.vinorium.Vinorium.metainfo.xml");
    Result r = run("appstreamcli", {"validate", "--no-net", "--no-color", metainfo});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_FALSE(r.out.contains("W:") || r.out.contains("E:")) << show(r);
    // The launcher, the icons and the catalogue data agree with each other.
    r = run("appstreamcli", {"validate-tree", "--no-net", "--no-color", root_.path()});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_FALSE(r.out.contains("W:") || r.out.contains("E:")) << show(r);

    // The screenshots the catalogue names are kept with the sources.
    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    QRegularExpressionMatchIterator images =
        QRegularExpression(QStringLiteral("<image[^>]*>https://[^<]*/([^/<]+)</image>")).globalMatch(xml);
    int count = 0;
    for (; images.hasNext(); ++count) {
        const QString name = images.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(kSourceDir + "/packaging/captures/" + name)) << name.toStdString();
    }
    EXPECT_GE(count, 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("<release version=\"%1\"").arg(commandline::version())));
}

TEST_F(InstalledTree, ManualPagesFormatWithoutWarnings) {
    for (const char* name : {"vinorium", "migrevin", "vinorium-sql"}) {
        const QString page = installed(QStringLiteral("share/man/man1/%1.1.gz").arg(name));
        const Result r = run("sh", {"-c", "gzip -dc \"$1\" | groff -man -Tutf8 -ww -z", "sh", page});
        EXPECT_EQ(r.exitCode, 0) << name << show(r);
        EXPECT_TRUE(r.err.isEmpty()) << name << show(r);
    }
}

TEST_F(InstalledTree, ProgramsFindTheirOwnResourcesWithTheBuildFolderOutOfSight) {
    if (!canHideFolders()) {
        GTEST_SKIP() << "this machine gives no mount namespace (unshare -rm) to hide the build folder in";
    }
    const QString guide = installed("share/vinorium/help/index.html");
    ASSERT_TRUE(QFileInfo::exists(guide));
    for (const char* program : {"vinorium", "migrevin"}) {
        const Result r = runWithoutBuildFolder(installed(QStringLiteral("bin/%1").arg(program)), {"--help"});
        EXPECT_EQ(r.exitCode, 0) << program << show(r);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nGuide d'utilisation : %1\n").arg(guide))) << show(r);
    }
    const QString cellar = root_.filePath("cave.mdb");
    const Result r =
        runWithoutBuildFolder(installed("bin/vinorium-sql"),
                              {"--template", cellar, "SELECT Count(*) > 100 AS riche FROM Appellations"});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(r.out, "riche\n-1\n") << show(r);
}

// Fields of a package's control file.
QString controlField(const QString& deb, const QString& field) {
    return run("dpkg-deb", {"--field", deb, field}).out.trimmed();
}

TEST(DebianPackage, InstallsTheTreeAndRunsFromATemporaryRoot) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Result r = run(
        QStringLiteral(VINORIUM_CPACK_COMMAND),
        {"-G", "DEB", "--config", kBinaryDir + "/CPackConfig.cmake", "-B", work.filePath("paquet")}, 240000);
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QString architecture = run("dpkg", {"--print-architecture"}).out.trimmed();
    const QString deb = work.filePath(
        QStringLiteral("paquet/vinorium_%1-1_%2.deb").arg(commandline::version(), architecture));
    ASSERT_TRUE(QFileInfo::exists(deb)) << QDir(work.filePath("paquet")).entryList().join(' ').toStdString();

    EXPECT_EQ(controlField(deb, "Package"), "vinorium");
    EXPECT_EQ(controlField(deb, "Version"), commandline::version() + "-1");
    EXPECT_EQ(controlField(deb, "Architecture"), architecture);
    const QString depends = controlField(deb, "Depends");
    // Found in the programs' shared libraries, and the one Qt loads by name.
    for (const char* package : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6",
                                "libsqlite3-0", "qt6-qpa-plugins"}) {
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(package))))
            << package << " not in " << depends.toStdString();
    }

    // The summary, then the long description in lines a package list shows whole.
    const QStringList description = controlField(deb, "Description").split(QLatin1Char('\n'));
    EXPECT_EQ(description.front(), "wine cellar manager (French interface)");
    EXPECT_GE(description.size(), 5);
    for (const QString& line : description) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
    }
    EXPECT_TRUE(description.join(' ').contains("older versions of the program, and  vinorium-sql runs SQL"))
        << description.join('\n').toStdString();

    const QString root = work.filePath("racine");
    r = run("dpkg-deb", {"--extract", deb, root});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    QStringList expected;
    for (const QString& file : expectedTree()) {
        expected << "usr/" + file;
    }
    EXPECT_EQ(filesUnder(root), expected);
    r = run("file", {"-b", root + "/usr/bin/vinorium"});
    EXPECT_TRUE(r.out.contains(", stripped")) << show(r);

    if (!canHideFolders()) {
        GTEST_SKIP() << "this machine gives no mount namespace (unshare -rm) to hide the build folder in";
    }
    r = runWithoutBuildFolder(root + "/usr/bin/vinorium", {"--version"});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(r.out, commandline::versionText(commandline::Program::Vinorium));
    r = runWithoutBuildFolder(root + "/usr/bin/vinorium-sql",
                              {"--template", work.filePath("cave.mdb"), "SELECT Version FROM Version"});
    EXPECT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(r.out, "Version\n30\n") << show(r);
}

}  // namespace
}  // namespace vinorium::test
