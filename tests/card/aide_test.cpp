// The help button and F1 of the main window open the user guide the build
// ships (its first page, found beside the program) in the desktop's browser.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "data/paths.h"
#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/controles.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace vinorium::card {
namespace {

// The help button, F1 and Ctrl+F1 on the name field must each hand the same guide URL to the URL
// opener, so three actions leave exactly three equal entries in the recorded list.
TEST(AideFenetrePrincipale, HelpButtonAndF1OpenTheGuideInTheBrowser) {
    test::TempFolders folders;
    reinitialiseProgramme();
    test::CellarFixture cellar(folders.scratch(QStringLiteral("cave.mdb")));
    programme().dbBase.open(cellar.path());
    std::vector<QUrl> ouvertes;
    // DefinitOuvreurUrl returns the opener it replaces. The lambda only records each URL and
    // returns true, so no browser starts. The previous opener is put back once the window is gone.
    const ui::OuvreurUrl precedent = ui::DefinitOuvreurUrl([&ouvertes](const QUrl& url) {
        ouvertes.push_back(url);
        return true;
    });
    {
        // The window lives in its own scope, so it is destroyed before the opener is restored and
        // the database is closed.
        TfrmSaisie w;
        w.show();
        w.Initialise();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

        // The expected URL is built the way the program finds its guide: the help folder plus
        // index.html, turned into a local file URL.
        const QUrl guide = QUrl::fromLocalFile(paths::helpDir() + QStringLiteral("/index.html"));
        EXPECT_TRUE(QFileInfo::exists(guide.toLocalFile())) << "the build holds the guide beside the program";
        w.btn_aide->click();
        QTest::keyClick(w.fiche->lst_nom, Qt::Key_F1);
        QTest::keyClick(w.fiche->lst_nom, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(ouvertes, (std::vector<QUrl>{guide, guide, guide}));
    }
    ui::DefinitOuvreurUrl(precedent);
    programme().dbBase.close();
    reinitialiseProgramme();
}

}  // namespace
}  // namespace vinorium::card
