// From the report window's "Visualiser / imprimer" to the preview of the
// cellar report, as a user goes: the window hidden while the preview shows
// the report's pages, both windows back once it is closed.

#include "cavelivre.h"

#include "etats/frmetats.h"
#include "livre/generateurlivre.h"
#include "reports/apercu/apercuprogramme.h"
#include "reports/apercu/frmpreview.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QTest>

namespace vinorium::livre::test {
namespace {

using reports::apercu::TfrmPreview;

// The fixture builds on CaveLivre and adds what the report window needs: a general query on the
// programme's database, the preview and the book generator. TearDown undoes this in reverse order.
// It removes the report generator first, then clears the programme's pointer before the query it
// points to is freed.
class Visualisation : public CaveLivre {
  protected:
    void SetUp() override {
        CaveLivre::SetUp();
        // programme().qryGeneral only borrows this query. The fixture owns it, so the pointer has
        // to be cleared in TearDown before general_ is reset.
        general_ = std::make_unique<data::Query>(&programme().dbBase);
        programme().qryGeneral = general_.get();
        reports::apercu::InstalleApercu();
        InstalleGenerateurLivre();
    }
    void TearDown() override {
        etats::InstalleGenerateurEtats(nullptr);
        // Cleared before the reset, so the programme never holds a pointer to a freed query.
        programme().qryGeneral = nullptr;
        general_.reset();
        CaveLivre::TearDown();
    }
    std::unique_ptr<data::Query> general_;
};

TEST_F(Visualisation, ApercuDesVinsParRegion) {
    QWidget principale;
    principale.setObjectName(QStringLiteral("frmSaisie"));
    principale.show();
    // The report window gets its parent and a filter that keeps only wines with bottles left.
    etats::TfrmEtats fenetre({&principale, QStringLiteral("(QuantiteRestante > 0)"), {}});
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    // Grouped by region, in landscape.
    fenetre.cboRegroup->setFocus();
    const int region = fenetre.cboRegroup->findText(QStringLiteral("Region"));
    // A positive index means Region exists and is not the first entry. This also stops the key
    // loop below from running forever when findText returns -1.
    ASSERT_GT(region, 0);
    while (fenetre.cboRegroup->currentIndex() != region) {
        QTest::keyClick(fenetre.cboRegroup, Qt::Key_Down);
    }
    QTest::mouseClick(fenetre.rdoPaysage, Qt::LeftButton);
    ASSERT_TRUE(fenetre.rdoPaysage->isChecked());

    // The handler runs while the preview is modal. Title, page count and document are copied out
    // here because the preview is closed before the click returns.
    vinorium::test::ScriptedDialogs dlg;
    QString titre;
    int pages = 0;
    bool cachees = false;
    std::shared_ptr<reports::Document> document;
    dlg.expectModal(QStringLiteral("frmPreview"), [&](QObject* w) {
        auto* apercu = qobject_cast<TfrmPreview*>(w);
        EXPECT_NE(apercu, nullptr);
        if (!apercu) {
            return 0;
        }
        // Checked at the moment the preview appears: both the report window and the main window
        // must be hidden by then.
        cachees = !fenetre.isVisible() && !principale.isVisible();
        apercu->show();
        // Page count and document are read only after the job has finished, waiting at most ten
        // seconds. processEvents lets pending events run before the window is grabbed.
        EXPECT_TRUE(QTest::qWaitFor([apercu] { return apercu->travail().termine(); }, 10000));
        QApplication::processEvents();
        titre = apercu->windowTitle();
        pages = apercu->travail().nombrePages();
        document = apercu->travail().document();
        vinorium::test::grabToPng(apercu, QStringLiteral("livre_apercu"));
        apercu->close();
        return 0;
    });
    // The click returns only after the scripted handler has closed the modal preview. dlg.done()
    // then confirms that the expected dialog actually came.
    QTest::mouseClick(fenetre.btnVisualiser, Qt::LeftButton);
    EXPECT_TRUE(dlg.done());
    EXPECT_TRUE(cachees);
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(principale.isVisible());
    EXPECT_EQ(titre, QStringLiteral("Aperçu : Liste des Vins par Region"));
    EXPECT_EQ(pages, 1);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->orientation, reports::Orientation::Paysage);
    // The default columns print the position: Pessac lies at two.
    EXPECT_EQ(textes(*document, QStringLiteral("bndDetail")).size(), 5u);
    const auto groupes = textes(*document, QStringLiteral("bndGroup"));
    // Three region groups; the first is Bordeaux, whose total line counts three wines and seven
    // bottles.
    ASSERT_EQ(groupes.size(), 3u);
    // Its totals count lines too.
    EXPECT_EQ(groupes[0], (QStringList{"Bordeaux", "3 vins / 7 bouteilles / 460 €"}));
}

}  // namespace
}  // namespace vinorium::livre::test
