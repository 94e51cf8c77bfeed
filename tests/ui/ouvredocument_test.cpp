// Opening documents and the user guide on the desktop: what is handed to the
// desktop, and the French messages when the file is missing or nothing on the
// desktop can open it.

#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/controles.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace vinorium::ui {
namespace {

// Stands for the desktop: records every URL it is handed and answers as a
// desktop with (ouvre) or without a program for it.
class Bureau {
  public:
    // Installs a recording opener through DefinitOuvreurUrl and keeps the one it replaces; the
    // lambda captures this, so each URL lands in this object's urls and the answer is the fixed
    // ouvre.
    explicit Bureau(bool ouvre) {
        precedent_ = DefinitOuvreurUrl([this, ouvre](const QUrl& url) {
            urls.push_back(url);
            return ouvre;
        });
    }
    // Puts the previous opener back, so the next case or test never reaches a lambda that points
    // at a destroyed Bureau.
    ~Bureau() { DefinitOuvreurUrl(precedent_); }
    // Copying is deleted because the installed lambda holds this: a copy would not receive the
    // URLs, and its destructor would restore the opener a second time.
    Bureau(const Bureau&) = delete;
    Bureau& operator=(const Bureau&) = delete;

    // URLs in the order the desktop was asked; every case expects zero or one.
    std::vector<QUrl> urls;

  private:
    OuvreurUrl precedent_;
};

// Creates any missing parent folders, then writes a minimal HTML file; a failed open ends only
// this helper, and the test goes on to its own checks.
void ecrit(const QString& chemin) {
    // Needed for the relative case, whose file sits in an Images subfolder of the data folder.
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

TEST(OuvreDocument, HandsFilesAndAddressesToTheDesktopOrSaysWhyNot) {
    test::TempFolders dossiers;  // the data folder, where relative names are taken
    const QString present = dossiers.scratch(QStringLiteral("carte des vins.html"));
    ecrit(present);
    // The space, accent and apostrophe check that a relative name reaches the desktop as a
    // local-file URL under the data folder.
    const QString relatif = QStringLiteral("Images/Étiquette d'or.html");
    ecrit(dossiers.data() + QLatin1Char('/') + relatif);
    // Never written, so this path is the missing-file case.
    const QString absent = dossiers.scratch(QStringLiteral("parti.html"));

    // One row per case: the target given to OuvreDocument, what the fake desktop answers, and what
    // must be seen.
    struct Cas {
        const char* quoi;
        QString cible;
        bool bureauOuvre;
        QUrl attendue;    // what the desktop is handed; empty: not asked
        QString message;  // part of the error shown; empty: none
    } cas[] = {
        {"a file", present, true, QUrl::fromLocalFile(present), {}},
        {"a name in the data folder",
         relatif,
         true,
         QUrl::fromLocalFile(dossiers.data() + "/" + relatif),
         {}},
        {"a web address",
         QStringLiteral("https://vinorium.org/aide"),
         true,
         QUrl(QStringLiteral("https://vinorium.org/aide")),
         {}},
        {"a mail link",
         QStringLiteral("mailto:support@vinorium.org"),
         true,
         QUrl(QStringLiteral("mailto:support@vinorium.org")),
         {}},
        {"a missing file",
         absent,
         true,
         {},
         QStringLiteral("Le fichier « %1 » est introuvable.").arg(absent)},
        {"a file and no program", present, false, QUrl::fromLocalFile(present),
         QStringLiteral("Aucun programme du bureau n'a pu ouvrir « %1 ». Installez un navigateur web")
             .arg(present)},
        {"an address and no browser", QStringLiteral("https://vinorium.org"), false,
         QUrl(QStringLiteral("https://vinorium.org")),
         QStringLiteral("Aucun programme du bureau n'a pu ouvrir « https://vinorium.org »")},
    };
    // Each case gets a fresh Bureau and dialog script, so no URLs or expected messages carry over
    // from the case before.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Bureau bureau(c.bureauOuvre);
        test::ScriptedDialogs dlg;
        // An expected message is answered with Ok; cases with no message expect no dialog at all.
        if (!c.message.isEmpty()) {
            dlg.expectMessage(c.message, DialogService::Answer::Ok);
        }
        // OuvreDocument returns true exactly when no error is shown; with "a file and no program",
        // for instance, the desktop is still handed the URL but the call returns false.
        EXPECT_EQ(OuvreDocument(c.cible), c.message.isEmpty());
        // A missing file is reported before the desktop is asked, so its list must stay empty.
        EXPECT_EQ(bureau.urls, c.attendue.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{c.attendue});
        if (!c.message.isEmpty()) {
            ASSERT_EQ(dlg.calls().size(), 1U);
            EXPECT_EQ(dlg.calls()[0].kind, DialogService::Kind::Error);
        }
    }
}

// OuvreAide takes the guide's folder and hands the desktop the index.html inside it.
TEST(OuvreAide, OpensTheGuidesFirstPageOrSaysWhyNot) {
    test::TempFolders dossiers;
    const QString guide = dossiers.scratch(QStringLiteral("aide"));
    ecrit(guide + QStringLiteral("/index.html"));
    const QString premierePage = guide + QStringLiteral("/index.html");

    {
        Bureau bureau(true);
        EXPECT_TRUE(OuvreAide(guide));
        EXPECT_EQ(bureau.urls, std::vector<QUrl>{QUrl::fromLocalFile(premierePage)});
    }
    {
        SCOPED_TRACE("no browser");
        Bureau bureau(false);
        test::ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Aucun navigateur web n'a pu ouvrir le guide d'utilisation. Installez-en un, "
                           "ou ouvrez vous-même le fichier « %1 ».")
                .arg(premierePage),
            DialogService::Answer::Ok);
        // The browser was still tried once before the error was shown.
        EXPECT_FALSE(OuvreAide(guide));
        EXPECT_EQ(bureau.urls.size(), 1U);
    }
    {
        SCOPED_TRACE("guide missing");
        // The folder "vide" is never created, so its index.html is missing; the message names that
        // folder followed by /index.html.
        const QString ailleurs = dossiers.scratch(QStringLiteral("vide"));
        Bureau bureau(true);
        test::ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Le guide d'utilisation est introuvable : le fichier « %1/index.html » "
                           "n'existe pas. Réinstallez Vinorium pour le retrouver.")
                .arg(ailleurs),
            DialogService::Answer::Ok);
        EXPECT_FALSE(OuvreAide(ailleurs));
        EXPECT_TRUE(bureau.urls.empty()) << "nothing is handed to the browser";
        ASSERT_EQ(dlg.calls().size(), 1U);
        EXPECT_EQ(dlg.calls()[0].kind, DialogService::Kind::Error);
    }
}

}  // namespace
}  // namespace vinorium::ui
