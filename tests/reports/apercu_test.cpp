// The preview window as a user drives it: pages by buttons and keys, the
// progress of a report still being laid out, printing, saving and
// exporting, opening report files, closing.

#include "data/engine/database.h"
#include "data/engine/query.h"
#include "reports/apercu/apercuprogramme.h"
#include "reports/apercu/frmpreview.h"
#include "reports/apercu/zonepage.h"
#include "reports/fichieretat.h"
#include "reports/peinture.h"

#include "etattest.h"
#include "outilspdf.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace vinorium::reports::apercu {
namespace {

using vinorium::test::ScriptedDialogs;
using FileKind = DialogService::FileKind;
using Answer = DialogService::Answer;

const QDateTime kQuatorzeJuillet(QDate(2026, 7, 14), QTime(10, 0));

// The cellar list of the engine's tests, laid out by steps.
std::shared_ptr<TravailImpression> travailCave(int nombreVins, ModeZoom zoom = ModeZoom::Pourcentage,
                                               int parRegion = 40) {
    auto etat = test::etatCave();
    etat->apercuMaximise = false;
    etat->zoom = zoom;
    auto lignes = test::lignes(test::vins(nombreVins, parRegion));
    return std::make_shared<TravailImpression>(std::move(etat), std::move(lignes), kQuatorzeJuillet);
}

// Runs the event loop until the job is laid out.
void attendFin(TravailImpression& travail) {
    QElapsedTimer chrono;
    chrono.start();
    // Runs events until the job reports it is finished, giving up after 30 seconds of
    // QElapsedTimer time, so a stalled layout fails here instead of hanging the run.
    while (!travail.termine() && chrono.elapsed() < 30000) {
        QApplication::processEvents();
    }
    // A fatal assertion inside a helper returns only from the helper, so a caller still runs its
    // next lines after a timeout.
    ASSERT_TRUE(travail.termine());
}

// Writes the bytes as given; the file is truncated first because it is opened with WriteOnly.
void ecrit(const QString& fichier, const QByteArray& octets) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// An unreadable file adds a non-fatal failure naming the path and yields an empty array, so the
// caller's own checks still run.
QByteArray contenu(const QString& fichier) {
    QFile f(fichier);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(fichier);
    return f.readAll();
}

// What the page area shows of its page from the top-left corner, without
// the frame drawn around the page.
QImage pageVue(ZonePage& zone) {
    // Shrinking the page rectangle by one pixel on each side drops the drawn frame; intersecting
    // with the viewport keeps only what is actually on screen when the page is larger than the
    // view.
    const QRect page = zone.rectanglePage().adjusted(1, 1, -1, -1) & zone.viewport()->rect();
    // Both sides of a comparison are converted to the same format, so QImage equality compares
    // pixels and not storage formats.
    return zone.imageVue().copy(page).convertToFormat(QImage::Format_RGB32);
}

// The same part of the page as printed.
QImage pageImprimee(const Document& d, int page, const QSize& taille) {
    // Callers count pages from 1, while ImagePage takes a 0-based index. The copy starts at (1, 1)
    // to line up with the view, whose frame covers the page's outer pixel, and takes the size of
    // the view image it is compared with.
    return ImagePage(d, page - 1).copy(QRect(QPoint(1, 1), taille)).convertToFormat(QImage::Format_RGB32);
}

class Apercu : public ::testing::Test {
  protected:
    // A complete report of three pages in a shown window.
    void SetUp() override {
        // With the default of 40 wines per region, 130 wines lay out to the three pages asserted
        // just below.
        travail_ = travailCave(130);
        fenetre_ = ouvre(travail_);
        attendFin(*travail_);
        ASSERT_EQ(travail_->nombrePages(), 3);
    }

    // Showing the window and processing events once lets it lay out and paint before a test looks
    // at its controls or its view.
    static std::unique_ptr<TfrmPreview> ouvre(std::shared_ptr<TravailImpression> travail) {
        auto f = std::make_unique<TfrmPreview>(std::move(travail));
        f->show();
        QApplication::processEvents();
        return f;
    }

    vinorium::test::TempFolders dossiers_;
    std::shared_ptr<TravailImpression> travail_;
    std::unique_ptr<TfrmPreview> fenetre_;
};

TEST_F(Apercu, ShowsTheReportWithItsTitleFirstPageAndNamedControls) {
    TfrmPreview& f = *fenetre_;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Aperçu : Liste des Vins par Region"));
    EXPECT_EQ(f.pnlPage->text(), QStringLiteral("Page 1 sur 3"));
    EXPECT_EQ(f.pnlTitre->text(), QStringLiteral("Liste des Vins par Region"));
    // The test's own message states the rule: a finished report leaves the progress panel empty.
    EXPECT_EQ(f.pnlProgression->text(), QString()) << "a complete report shows no progress";
    EXPECT_TRUE(f.btnZoom100->isChecked());
    EXPECT_FALSE(f.btnZoomPage->isChecked() || f.btnZoomLarg->isChecked());
    EXPECT_DOUBLE_EQ(f.QRPreview->zoom(), 100);
    EXPECT_TRUE(f.btnPrint->isEnabled() && f.btnConfig->isEnabled());
    // The names of any unnamed controls are joined into the failure message, so a failure shows
    // which controls lack a name.
    EXPECT_TRUE(ui::unnamedControls(&f).isEmpty()) << ui::unnamedControls(&f).join(u' ').toStdString();

    // The page shown is the first page as printed.
    const QImage vue = pageVue(*f.QRPreview);
    EXPECT_GT(vue.height(), 600);
    // The visible part of the view must match, pixel for pixel, the printed image of page 1
    // cropped to the same size.
    EXPECT_EQ(vue, pageImprimee(*travail_->document(), 1, vue.size()));
    vinorium::test::grabToPng(&f, QStringLiteral("apercu"));

    // A report without title keeps the plain caption.
    auto sansTitre = std::make_shared<Document>();
    // This document has a size but neither a title nor pages, so the caption falls back to the
    // plain text and the counter reads zero of zero.
    sansTitre->taille = QSizeF(794, 1123);
    auto f2 = ouvre(std::make_shared<TravailImpression>(sansTitre));
    EXPECT_EQ(f2->windowTitle(), QStringLiteral("Aperçu avant impression"));
    EXPECT_EQ(f2->pnlPage->text(), QStringLiteral("Page 0 sur 0"));
}

TEST_F(Apercu, TabReachesEveryControl) {
    TfrmPreview& f = *fenetre_;
    // The window is activated so that key clicks move the real keyboard focus along the tab chain.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.QRPreview->setFocus();
    QSet<QWidget*> atteints;
    // Thirty Tab presses, more than the 13 controls checked below; every widget that receives
    // focus is collected in the set.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        atteints.insert(QApplication::focusWidget());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{f.btnZoomPage, f.btnZoomLarg, f.btnZoom100, f.btnDeb,
                                                      f.btnPrec, f.btnSuiv, f.btnFin, f.btnConfig, f.btnPrint,
                                                      f.btnOpen, f.btnSave, f.btnFermer, f.QRPreview}) {
        EXPECT_TRUE(atteints.contains(w)) << w->objectName().toStdString();
    }
    // Shift+Tab goes back.
    f.btnSave->setFocus();
    // Backtab from the save button must land on the open button, which shows that the open button
    // comes just before save in the tab order.
    QTest::keyClick(f.btnSave, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.btnOpen);
}

// Page moves by buttons and keys; numbers out of the report are ignored,
// and the page reached is shown from its top-left corner.
TEST_F(Apercu, PageMovesStayWithinTheReportAndShowThePageFromItsTop) {
    TfrmPreview& f = *fenetre_;
    // Each case gives a starting page, a gesture to perform and the page that must be reached.
    struct Cas {
        const char* nom;
        int depart;
        std::function<void()> geste;
        int attendue;
    };
    // Builds a gesture that sends the key, with its modifiers, to the page area. It captures the
    // window by reference, which is valid only while the test body runs.
    const auto touche = [&f](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [&f, k, m] { QTest::keyClick(f.QRPreview, k, m); };
    };
    // Builds a gesture that clicks the given button with the left mouse button.
    const auto clic = [](QAbstractButton* b) { return [b] { QTest::mouseClick(b, Qt::LeftButton); }; };
    const std::vector<Cas> cas = {
        {"Page Down", 1, touche(Qt::Key_PageDown), 2},
        {"Page Down on the last page", 3, touche(Qt::Key_PageDown), 3},
        {"Page Up", 3, touche(Qt::Key_PageUp), 2},
        {"Page Up on page 1", 1, touche(Qt::Key_PageUp), 1},
        {"Ctrl+Page Down", 1, touche(Qt::Key_PageDown, Qt::ControlModifier), 3},
        {"Ctrl+Page Up", 3, touche(Qt::Key_PageUp, Qt::ControlModifier), 1},
        {"Ctrl+Shift+Page Up is a plain Page Up", 3,
         touche(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier), 2},
        {"Home", 2, touche(Qt::Key_Home), 1},
        {"End", 2, touche(Qt::Key_End), 3},
        {"first page", 3, clic(f.btnDeb), 1},
        {"previous page", 2, clic(f.btnPrec), 1},
        {"previous on page 1", 1, clic(f.btnPrec), 1},
        {"next page", 2, clic(f.btnSuiv), 3},
        {"next on the last page", 3, clic(f.btnSuiv), 3},
        {"last page", 1, clic(f.btnFin), 3},
        // The window sees the keys before its controls.
        {"Page Down on a tool button", 1, [&f] { QTest::keyClick(f.btnSave, Qt::Key_PageDown); }, 2},
    };
    QScrollBar* vertical = f.QRPreview->verticalScrollBar();
    // The page must be taller than the view, with a scroll range above 100, so that a return to
    // the top can be told apart from the halfway starting position.
    ASSERT_GT(vertical->maximum(), 100);
    for (const Cas& c : cas) {
        // Every case starts on its own page with the view scrolled halfway down, so a page change
        // can be seen by the scroll bars returning to 0.
        f.SelectPage(c.depart);
        vertical->setValue(vertical->maximum() / 2);
        c.geste();
        EXPECT_EQ(f.QRPreview->page(), c.attendue) << c.nom;
        EXPECT_EQ(f.pnlPage->text(), QStringLiteral("Page %1 sur 3").arg(c.attendue)) << c.nom;
        // The scroll position is checked only when the page changed; a refused move may leave the
        // view where it was.
        if (c.attendue != c.depart) {
            EXPECT_EQ(vertical->value(), 0) << c.nom;
            EXPECT_EQ(f.QRPreview->horizontalScrollBar()->value(), 0) << c.nom;
        }
    }
    // Page numbers 0 and 4 fall outside a three-page report and are ignored, so page 3, selected
    // first, is still shown.
    f.SelectPage(3);
    f.SelectPage(0);
    f.SelectPage(4);
    EXPECT_EQ(f.QRPreview->page(), 3);
}

TEST_F(Apercu, DownWalksTheWholeReportAndUpWalksBack) {
    TfrmPreview& f = *fenetre_;
    QScrollBar* vertical = f.QRPreview->verticalScrollBar();
    // One Down press scrolls by this step, which is used below to predict each move.
    const int pas = vertical->singleStep();
    // More than three steps of scrolling are needed, so that the scrolling inside a single page is
    // really exercised.
    ASSERT_GT(vertical->maximum(), 3 * pas);
    // Down: the page scrolls by steps to its bottom, then the next page shows from its top.
    std::vector<int> pages{1};
    // The loop is capped at 500 presses as a guard and stops at the bottom of page 3. At each
    // press, either the page changes or the view scrolls by one step.
    for (int i = 0; i < 500 && !(f.QRPreview->page() == 3 && vertical->value() == vertical->maximum()); ++i) {
        const int page = f.QRPreview->page();
        const int position = vertical->value();
        QTest::keyClick(f.QRPreview, Qt::Key_Down);
        if (f.QRPreview->page() != page) {
            // A page may be left only from its very bottom, and the next page then opens at its
            // top.
            EXPECT_EQ(position, vertical->maximum()) << "left page " << page << " before its bottom";
            EXPECT_EQ(vertical->value(), 0);
            pages.push_back(f.QRPreview->page());
        } else {
            // Scrolling is clamped at the maximum. For example, a position of max − 5 with a step
            // of 20 moves to max, and only the next press turns the page.
            EXPECT_EQ(vertical->value(), std::min(position + pas, vertical->maximum()));
        }
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.pnlPage->text(), QStringLiteral("Page 3 sur 3"));
    // At the very end Down stays.
    QTest::keyClick(f.QRPreview, Qt::Key_Down);
    EXPECT_EQ(f.QRPreview->page(), 3);
    EXPECT_EQ(vertical->value(), vertical->maximum());

    // Up: back to the top of page 3, then the bottom of page 2, and so on to the top of page 1.
    std::vector<int> retour{3};
    // This mirrors the downward walk: it stops at the top of page 1, and each page change must
    // start from the top and arrive at the bottom of the previous page.
    for (int i = 0; i < 500 && !(f.QRPreview->page() == 1 && vertical->value() == 0); ++i) {
        const int page = f.QRPreview->page();
        const int position = vertical->value();
        QTest::keyClick(f.QRPreview, Qt::Key_Up);
        if (f.QRPreview->page() != page) {
            EXPECT_EQ(position, 0);
            EXPECT_EQ(vertical->value(), vertical->maximum()) << "arrives at the bottom of the previous page";
            retour.push_back(f.QRPreview->page());
        } else {
            EXPECT_EQ(vertical->value(), std::max(position - pas, 0));
        }
    }
    EXPECT_EQ(retour, (std::vector<int>{3, 2, 1}));
    QTest::keyClick(f.QRPreview, Qt::Key_Up);
    EXPECT_EQ(f.QRPreview->page(), 1);
    EXPECT_EQ(vertical->value(), 0);
}

TEST_F(Apercu, ProgressShowsByStepsOfFiveAndClearsAtTheEnds) {
    struct Cas {
        std::vector<int> valeurs;
        QString attendu;
    };
    // Each value is fed in turn. The panel changes only when a value is at least 5 above the last
    // one shown, counting from 0. From 7, a value of 10 is only 3 above and stays hidden, while 12
    // is shown. Both 100 and 0 clear the panel and reset the base to 0, so after them 4 stays
    // hidden and 6 is shown.
    const std::vector<Cas> cas = {
        {{3}, QStringLiteral("0%")},  // nothing shown: the panel keeps what it had
        {{3, 7}, QStringLiteral("7%")},
        {{7, 10}, QStringLiteral("7%")},
        {{7, 12}, QStringLiteral("12%")},
        {{7, 100}, QString()},
        {{7, 0}, QString()},
        {{7, 0, 4}, QString()},
        {{7, 0, 6}, QStringLiteral("6%")},
    };
    for (const Cas& c : cas) {
        // A window on a report not laid out yet, its progress at design.
        auto f = std::make_unique<TfrmPreview>(travailCave(5000));
        ASSERT_EQ(f->pnlProgression->text(), QStringLiteral("0%"));
        QStringList suite;
        for (int v : c.valeurs) {
            // Progress is fed straight to the slot, without any layout running, so the sequence
            // shown is exactly the sequence given.
            f->QRPreviewProgressUpdate(v);
            suite << QString::number(v);
        }
        EXPECT_EQ(f->pnlProgression->text(), c.attendu) << qPrintable(suite.join(QStringLiteral(", ")));
        EXPECT_EQ(f->pnlProgression->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
}

TEST_F(Apercu, PrintingWaitsForTheWholeReportWhileTheFirstPagesShow) {
    // 3000 wines keep the layout running long enough to watch the buttons and the progress while
    // the job goes on.
    auto travail = travailCave(3000);
    auto f = std::make_unique<TfrmPreview>(travail);
    ASSERT_FALSE(travail->termine());
    EXPECT_FALSE(f->btnPrint->isEnabled());
    EXPECT_FALSE(f->btnConfig->isEnabled());
    f->show();
    // Showing the window is enough to lay out at least one page, and the view opens on page 1.
    ASSERT_GE(travail->nombrePages(), 1);
    EXPECT_EQ(f->QRPreview->page(), 1);
    // A click on the disabled button prints nothing (an unexpected dialog would fail).
    QTest::mouseClick(f->btnPrint, Qt::LeftButton);
    // The look of the disabled print button is kept and compared at the end with its enabled look.
    const QImage impressionGrisee = f->btnPrint->grab().toImage();

    QStringList progression;
    QStringList infos;
    // Each round processes events. While the job runs, both buttons must stay disabled, and End
    // jumps to the last page finished so far.
    while (!travail->termine()) {
        QApplication::processEvents();
        if (!travail->termine()) {
            EXPECT_FALSE(f->btnPrint->isEnabled());
            EXPECT_FALSE(f->btnConfig->isEnabled());
            // Pages already finished can be looked at meanwhile.
            QTest::keyClick(f->QRPreview, Qt::Key_End);
        }
        // Only changes of the progress text are recorded, so the list holds each step once.
        if (progression.isEmpty() || progression.last() != f->pnlProgression->text()) {
            progression << f->pnlProgression->text();
        }
        // The page counter is recorded every round; the distinct texts, counted at the end, show
        // that the page total grew during the layout.
        infos << f->pnlPage->text();
    }
    // Progress goes up by steps of at least 5 and is cleared at the end.
    ASSERT_GE(progression.size(), 4) << qPrintable(progression.join(u' '));
    int avant = 0;
    // The first and last recorded texts are dropped, keeping the percentages shown between the
    // start and the final clearing.
    for (const QString& t : progression.mid(1, progression.size() - 2)) {
        ASSERT_TRUE(t.endsWith(QLatin1Char('%'))) << qPrintable(t);
        const int p = t.chopped(1).toInt();
        // Starting from 0, each shown percentage must be at least 5 above the one before it.
        EXPECT_GE(p, avant + 5) << qPrintable(progression.join(u' '));
        avant = p;
    }
    EXPECT_TRUE(f->pnlProgression->text().isEmpty());
    EXPECT_TRUE(f->btnPrint->isEnabled());
    EXPECT_TRUE(f->btnConfig->isEnabled());
    EXPECT_NE(f->btnPrint->grab().toImage(), impressionGrisee) << "a disabled button looks disabled";
    const int pages = travail->document()->nombrePages();
    EXPECT_EQ(f->pnlPage->text(), QStringLiteral("Page %1 sur %2").arg(f->QRPreview->page()).arg(pages));
    EXPECT_GT(pages, 40);
    // The repeated End presses left the view past page 1, so the test checks that the counter
    // follows the page actually shown.
    EXPECT_GT(f->QRPreview->page(), 1);
    infos.removeDuplicates();
    EXPECT_GT(infos.size(), 3) << "the page count grows as the layout goes";
}

// One group spans every line, its totals in its header: the first page
// shows while the layout goes on, and the totals come into it at the end.
TEST_F(Apercu, APageShowsBeforeItsGroupEndsAndGetsItsTotalsThen) {
    // With one region per 2000 wines, all 2000 lines fall in a single group whose header carries
    // totals that are known only at the end.
    auto travail = travailCave(2000, ModeZoom::Pourcentage, 2000);
    auto f = ouvre(travail);
    ASSERT_FALSE(travail->termine());
    // No page counts as finished while the group that starts on it is still open, yet page 1 can
    // already be viewed.
    EXPECT_EQ(travail->pagesTerminees(), 0);
    ASSERT_GE(travail->nombrePages(), 1);
    EXPECT_EQ(f->QRPreview->page(), 1);
    EXPECT_EQ(f->pnlPage->text(), QStringLiteral("Page 1 sur %1").arg(travail->nombrePages()));
    // This is the image of page 1 taken mid-layout; it must differ from the final page, which
    // holds the totals.
    const QImage pendant = pageVue(*f->QRPreview);
    {
        // No total before the group ends, rather than that of the lines read so far.
        const Document& d = *travail->document();
        // bandes returns pairs of a 0-based page index and a band, as the check on first below
        // relies on.
        const auto groupes = d.bandes(QStringLiteral("bndGroup"));
        ASSERT_EQ(groupes.size(), 1u);
        EXPECT_EQ(d.textes(d.pages[0], *groupes[0].second),
                  QStringList({QStringLiteral("Région 1"), QString()}));
    }
    vinorium::test::grabToPng(f.get(), QStringLiteral("apercu-en-cours"));
    attendFin(*travail);
    // The final printed page 1 is cropped to the size of the earlier view image so the two can be
    // compared.
    const QImage fin = pageImprimee(*travail->document(), 1, pendant.size());
    EXPECT_NE(pendant, fin) << "the totals were not written yet";
    // After the layout ends, the view shows the updated page and no longer the image taken
    // mid-layout.
    EXPECT_EQ(pageVue(*f->QRPreview), fin);
    const Document& d = *travail->document();
    const auto groupes = d.bandes(QStringLiteral("bndGroup"));
    ASSERT_EQ(groupes.size(), 1u);
    EXPECT_EQ(groupes[0].first, 0);
    EXPECT_TRUE(d.textes(d.pages[0], *groupes[0].second).join(u'|').contains(u"2000 vins / "));
}

// Saving while the report is still laid out saves it whole; opening a file
// meanwhile stops the layout and shows the file.
TEST_F(Apercu, SavingOrOpeningWhileTheLayoutGoesOnTakesTheWholeReport) {
    auto travail = travailCave(3000);
    auto f = ouvre(travail);
    ASSERT_FALSE(travail->termine());
    // The .csv extension of the name chosen in the save dialog selects the export format.
    const QString csv = dossiers_.scratch(QStringLiteral("en-cours.csv"));
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, csv);
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
    }
    // Saving a report that is still being laid out first completes the layout, so the export holds
    // every line.
    EXPECT_TRUE(travail->termine());
    // The first three bytes, checked elsewhere with startsWith, are skipped before parsing; 3001
    // rows are the header plus one row per wine.
    EXPECT_EQ(test::litCsv(QString::fromUtf8(contenu(csv).mid(3))).size(), 3001u);
    EXPECT_TRUE(f->btnPrint->isEnabled());
    EXPECT_TRUE(f->pnlProgression->text().isEmpty());
    EXPECT_EQ(f->pnlPage->text(), QStringLiteral("Page 1 sur %1").arg(travail->document()->nombrePages()));

    const QString fichier = dossiers_.scratch(QStringLiteral("trois-pages.QRP"));
    QString erreur;
    // The fixture's finished three-page report is written to a file that the second window will
    // open.
    ASSERT_TRUE(EcritFichierEtat(*travail_->document(), fichier, &erreur));
    auto autre = travailCave(3000);
    auto g = ouvre(autre);
    // The second job must still be running when its window opens the file, so that stopping a
    // running layout is exercised.
    ASSERT_FALSE(autre->termine());
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Open, fichier);
        QTest::mouseClick(g->btnOpen, Qt::LeftButton);
    }
    // A few rounds of events let the interrupted layout settle before the job is inspected.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(autre->termine());
    // The job now holds the three-page document read from the file in place of its own cellar
    // list.
    EXPECT_TRUE(autre->document()->memeContenu(*travail_->document()));
    EXPECT_EQ(g->pnlPage->text(), QStringLiteral("Page 1 sur 3"));
    EXPECT_TRUE(g->pnlProgression->text().isEmpty());
    EXPECT_TRUE(g->btnPrint->isEnabled());
}

TEST_F(Apercu, ASavedReportReopensPageForPage) {
    TfrmPreview& f = *fenetre_;
    const QString fichier = dossiers_.scratch(QStringLiteral("cave.QRP"));
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, fichier);
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        // The title of the save dialog is checked on the scripted call that the click produced.
        EXPECT_EQ(dlg.calls().at(0).title, QStringLiteral("Enregistrer l'état"));
    }
    // Another preview, of another report, opens the file.
    auto autre = travailCave(3);
    auto g = ouvre(autre);
    attendFin(*autre);
    g->SelectPage(1);
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Open, fichier);
        QTest::mouseClick(g->btnOpen, Qt::LeftButton);
        EXPECT_EQ(dlg.calls().at(0).title, QStringLiteral("Ouvrir un état"));
    }
    const Document& original = *travail_->document();
    const Document& relu = *autre->document();
    EXPECT_TRUE(relu.memeContenu(original));
    // A document read from a file is no longer marked as produced by the program.
    EXPECT_FALSE(autre->produitParProgramme());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Aperçu : Liste des Vins par Region"));
    EXPECT_EQ(g->pnlPage->text(), QStringLiteral("Page 1 sur 3"));
    EXPECT_TRUE(g->btnPrint->isEnabled());
    // Both windows are put on the same page, and their rendered views must be identical page by
    // page.
    for (int p = 1; p <= 3; ++p) {
        g->SelectPage(p);
        f.SelectPage(p);
        EXPECT_EQ(g->QRPreview->imageVue(), f.QRPreview->imageVue()) << "page " << p;
    }

    // A name typed without extension is a report file; an existing one is
    // replaced only when the user agrees.
    const QString sansExtension = dossiers_.scratch(QStringLiteral("cave"));
    // Other bytes are written into cave.QRP, so a refused overwrite can be seen to leave it
    // untouched.
    ecrit(fichier, "autre chose");
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, sansExtension)
            .expectMessage(QStringLiteral("« cave.QRP » existe déjà"), Answer::No);
        QTest::mouseClick(g->btnSave, Qt::LeftButton);
    }
    // Answering No keeps the existing file byte for byte.
    EXPECT_EQ(contenu(fichier), QByteArray("autre chose"));
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, sansExtension)
            .expectMessage(QStringLiteral("« cave.QRP » existe déjà"), Answer::Yes);
        QTest::mouseClick(g->btnSave, Qt::LeftButton);
    }
    QString erreur;
    // After answering Yes, the file reads back as the report and not as the bytes written before.
    const auto encore = LitFichierEtat(fichier, &erreur);
    ASSERT_TRUE(encore) << qPrintable(erreur);
    EXPECT_TRUE(encore->memeContenu(original));
}

TEST_F(Apercu, EachExportReadsBackAsTheReportShowsIt) {
    TfrmPreview& f = *fenetre_;
    const Document& d = *travail_->document();
    // Saves through the dialog under the given name, whose extension picks the format, and returns
    // the full path of the file.
    const auto enregistre = [&](const QString& nom) {
        const QString fichier = dossiers_.scratch(nom);
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, fichier);
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        return fichier;
    };
    std::vector<QStringList> lignes;
    // The texts of each detail band, in report order, are what every export is compared with; the
    // 0-based page index selects the page.
    for (const auto& [page, bande] : d.bandes(GenreBande::Detail)) {
        lignes.push_back(d.textes(d.pages[static_cast<size_t>(page)], *bande));
    }
    // There is one detail band per wine, 130 in all.
    ASSERT_EQ(lignes.size(), 130u);

    // CSV: the column titles, then one row per wine with the values shown.
    const QByteArray csv = contenu(enregistre(QStringLiteral("cave.csv")));
    // The export must begin with these three bytes, which the parser then skips with mid(3).
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const std::vector<QStringList> rangs = test::litCsv(QString::fromUtf8(csv.mid(3)));
    // 131 rows: the column titles followed by the 130 wines.
    ASSERT_EQ(rangs.size(), 131u);
    EXPECT_EQ(rangs[0].mid(0, 4), QStringList({"Nom", "Année", "Prix", "Quantité"}));
    for (size_t i = 0; i < lignes.size(); ++i) {
        EXPECT_EQ(rangs[i + 1], lignes[i]) << i;
    }
    // Row 5 is the fifth wine, a sample of the exact texts shown: the price with its currency and
    // the quantity with its label.
    EXPECT_EQ(rangs[5], QStringList({"Vin 5", "2005", "15,50 €", "Qte : 6", "Rouge"}));

    // HTML: well formed, the title and every wine on one page.
    const QByteArray html = contenu(enregistre(QStringLiteral("cave.html")));
    // Parsing the HTML as XML checks that it is well formed, and the error state is asserted after
    // the loop.
    QXmlStreamReader xml(html);
    QString h1;
    int cellulesVin = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("h1")) {
            h1 = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("td")) {
            // Adds 1 for each table cell whose text starts with "Vin ", so every wine must appear
            // in exactly one cell.
            cellulesVin += xml.readElementText(QXmlStreamReader::IncludeChildElements).startsWith(u"Vin ");
        }
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    EXPECT_EQ(h1, QStringLiteral("Liste des Vins par Region"));
    EXPECT_EQ(cellulesVin, 130);

    // Text: each page in turn.
    const QString texte = QString::fromUtf8(contenu(enregistre(QStringLiteral("cave.txt"))));
    // Pages are separated by form feeds, so three pages give two.
    EXPECT_EQ(texte.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(texte.contains(QStringLiteral("Vin 130")));

    // PDF: the pages as shown, looked at through poppler.
    const QString pdf = enregistre(QStringLiteral("cave.pdf"));
    // The PDF is rasterised at 96 dpi, so its page widths can be compared with ImagePage's images
    // within a pixel.
    const std::vector<QImage> images = test::pagesPdf(pdf, 96);
    ASSERT_EQ(images.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const QImage attendue = ImagePage(d, p);
        ASSERT_LE(std::abs(images[static_cast<size_t>(p)].width() - attendue.width()), 1);
        // The same ink in the same places: dark pixels of the text block of every line.
        const QRect bloc(40, 60, 300, 1000);
        const int sombresPdf = test::pixelsSombres(images[static_cast<size_t>(p)], bloc);
        const int sombresPage = test::pixelsSombres(attendue, bloc);
        EXPECT_NEAR(sombresPdf, sombresPage, sombresPage / 5 + 50) << "page " << p + 1;
        vinorium::test::imageToPng(images[static_cast<size_t>(p)],
                                   QStringLiteral("apercu-pdf-%1").arg(p + 1));
    }
    EXPECT_TRUE(test::textePdf(pdf).contains(QStringLiteral("Page 3")));

    // A type the program does not write.
    {
        ScriptedDialogs dlg;
        // An unknown extension is refused with a message, and no file is created.
        dlg.expectFile(FileKind::Save, dossiers_.scratch(QStringLiteral("cave.doc")))
            .expectMessage(QStringLiteral("« cave.doc » n'est pas connu"), Answer::Ok);
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
    }
    EXPECT_FALSE(QFile::exists(dossiers_.scratch(QStringLiteral("cave.doc"))));
}

TEST_F(Apercu, AFileThatIsNotAReportIsRefusedWithAClearMessage) {
    TfrmPreview& f = *fenetre_;
    const QString bon = dossiers_.scratch(QStringLiteral("bon.QRP"));
    QString erreur;
    ASSERT_TRUE(EcritFichierEtat(*travail_->document(), bon, &erreur));
    // The bytes of a valid report are the source of the truncated copies used below.
    const QByteArray octets = contenu(bon);
    struct Cas {
        const char* nom;
        QByteArray contenu;  // empty name: no file at all
        QString message;
    };
    const std::vector<Cas> cas = {
        {"manque.QRP", QByteArray(), QStringLiteral("Le fichier n'existe pas")},
        {"coupe.QRP", octets.left(octets.size() / 2), QStringLiteral("« coupe.QRP » est endommagé")},
        {"entete.QRP", octets.left(20), QStringLiteral("« entete.QRP » est endommagé")},
        {"vide.QRP", QByteArray(""),
         QStringLiteral("« vide.QRP » n'est pas un état enregistré par Vinorium")},
        {"image.QRP", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         QStringLiteral("« image.QRP » n'est pas un état enregistré par Vinorium")},
        {"liste.csv", QByteArray("Nom,Année\r\nVin 1,2001\r\n"),
         QStringLiteral("« liste.csv » n'est pas un état enregistré par Vinorium")},
    };
    // Page 2 is selected so that the unchanged counter proves each refused file left the view in
    // place.
    f.SelectPage(2);
    const auto document = travail_->document();
    for (const Cas& c : cas) {
        const QString fichier = dossiers_.scratch(QString::fromLatin1(c.nom));
        // A null array, used for the missing file, means no file is written at all; QByteArray("")
        // is empty but not null, so vide.QRP is created as an empty file.
        if (!c.contenu.isNull()) {
            ecrit(fichier, c.contenu);
        }
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Open, fichier).expectMessage(c.message, Answer::Ok);
        QTest::mouseClick(f.btnOpen, Qt::LeftButton);
        // Nothing changed.
        EXPECT_EQ(travail_->document(), document) << c.nom;
        EXPECT_TRUE(travail_->produitParProgramme()) << c.nom;
        EXPECT_EQ(f.pnlPage->text(), QStringLiteral("Page 2 sur 3")) << c.nom;
    }
}

TEST_F(Apercu, PrinterSetUpIsKeptInTheJobAndUsedByPrint) {
    TfrmPreview& f = *fenetre_;
    {
        // Cancelled: nothing kept.
        ScriptedDialogs dlg;
        // The scripted print dialog receives the printer and returns whether it was accepted;
        // returning false stands for Cancel.
        dlg.expectPrint([](QPrinter& imprimante, int) {
            imprimante.setCopyCount(5);  // what a cancelled dialog leaves is not looked at
            return false;
        });
        QTest::mouseClick(f.btnConfig, Qt::LeftButton);
        EXPECT_FALSE(travail_->imprimanteReglee());
    }
    const QString pdf = dossiers_.scratch(QStringLiteral("imprime.pdf"));
    {
        ScriptedDialogs dlg;
        // The accepted dialog asks for a PDF file, two collated copies of pages 2 to 3, in
        // grayscale; it also checks that the dialog was told about 3 pages.
        dlg.expectPrint([&pdf](QPrinter& imprimante, int pages) {
            EXPECT_EQ(pages, 3);
            imprimante.setOutputFormat(QPrinter::PdfFormat);
            imprimante.setOutputFileName(pdf);
            imprimante.setCopyCount(2);
            imprimante.setCollateCopies(true);
            imprimante.setPrintRange(QPrinter::PageRange);
            imprimante.setFromTo(2, 3);
            imprimante.setColorMode(QPrinter::GrayScale);
            return true;
        });
        QTest::mouseClick(f.btnConfig, Qt::LeftButton);
    }
    // The settings stay in the job, so a later print uses them without asking again.
    EXPECT_TRUE(travail_->imprimanteReglee());
    EXPECT_EQ(travail_->imprimante().colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(travail_->imprimante().copyCount(), 2);
    // Printing asks nothing more and follows the settings: pages 2 and 3, twice, collated.
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    // Each printed page ends with a form feed in the extracted text. Two copies of two pages give
    // four pages, in the collated order 2, 3, 2, 3.
    const QStringList pages = test::textePdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    const QStringList attendues = {QStringLiteral("Page 2"), QStringLiteral("Page 3"),
                                   QStringLiteral("Page 2"), QStringLiteral("Page 3")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pages[i].contains(attendues[i])) << i;
        EXPECT_FALSE(pages[i].contains(QStringLiteral("Page 1"))) << i;
    }
}

TEST_F(Apercu, WithNoPrinterInstalledPrintingWritesAPdfFileAndSaysSo) {
    // This path can be tested only on a machine without printers, so it is skipped elsewhere.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is installed here";
    }
    TfrmPreview& f = *fenetre_;
    // The name is given without an extension; the file is later read with .pdf added to it.
    const QString pdf = dossiers_.scratch(QStringLiteral("sans-imprimante"));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Aucune imprimante n'est installée"), Answer::Ok)
            .expectFile(FileKind::Save, pdf);
        QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    }
    // Rasterised at 48 dpi to match ImagePage at the same resolution; the whole page is compared
    // by its count of dark pixels, with a tolerance of a fifth plus 20.
    const std::vector<QImage> images = test::pagesPdf(pdf + QStringLiteral(".pdf"), 48);
    ASSERT_EQ(images.size(), 3u);
    const QImage attendue = ImagePage(*travail_->document(), 0, 48);
    const QRect tout(QPoint(0, 0), attendue.size());
    EXPECT_NEAR(test::pixelsSombres(images[0], tout), test::pixelsSombres(attendue, tout),
                test::pixelsSombres(attendue, tout) / 5 + 20);
    // Cancelling the file prints nothing.
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Aucune imprimante"), Answer::Ok)
            .expectFile(FileKind::Save, std::nullopt);
        QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    }
}

TEST_F(Apercu, ZoomFitsThePageOrItsWidthAndFollowsTheWindow) {
    TfrmPreview& f = *fenetre_;
    ZonePage& zone = *f.QRPreview;
    QTest::mouseClick(f.btnZoomPage, Qt::LeftButton);
    EXPECT_TRUE(f.btnZoomPage->isChecked());
    EXPECT_FALSE(f.btnZoom100->isChecked());
    const QRect vue = zone.viewport()->rect();
    EXPECT_TRUE(vue.contains(zone.rectanglePage())) << "the whole page is seen";
    // With the whole page in view there is nothing left to scroll vertically.
    EXPECT_EQ(zone.verticalScrollBar()->maximum(), 0);
    vinorium::test::grabToPng(&f, QStringLiteral("apercu-page-entiere"));

    QTest::mouseClick(f.btnZoomLarg, Qt::LeftButton);
    EXPECT_TRUE(f.btnZoomLarg->isChecked());
    EXPECT_FALSE(f.btnZoomPage->isChecked());
    // Fitting the width leaves 24 pixels of the viewport around the page, with one pixel of
    // rounding allowed.
    EXPECT_NEAR(zone.rectanglePage().width(), vue.width() - 24, 1);
    f.resize(f.width() + 200, f.height());
    QApplication::processEvents();
    EXPECT_NEAR(zone.rectanglePage().width(), zone.viewport()->width() - 24, 1) << "kept on resizing";

    QTest::mouseClick(f.btnZoom100, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(zone.zoom(), 100);
    // At 100% the page takes its document size in pixels.
    EXPECT_EQ(zone.rectanglePage().size(), QSize(794, 1123));
    f.resize(f.width() - 200, f.height());
    QApplication::processEvents();
    // A fixed percentage is not recomputed when the window is resized.
    EXPECT_DOUBLE_EQ(zone.zoom(), 100);

    // The report's own first zoom.
    struct Cas {
        ModeZoom mode;
        // Pointer to the button member that must be checked when a report opens with this zoom
        // mode.
        ui::FlatSpeedButton* TfrmPreview::*bouton;
    };
    for (const Cas& c : {Cas{ModeZoom::PageEntiere, &TfrmPreview::btnZoomPage},
                         Cas{ModeZoom::LargeurPage, &TfrmPreview::btnZoomLarg},
                         Cas{ModeZoom::Pourcentage, &TfrmPreview::btnZoom100}}) {
        auto g = ouvre(travailCave(3, c.mode));
        EXPECT_TRUE((g.get()->*c.bouton)->isChecked());
        // Only the percentage mode opens without automatic fitting.
        EXPECT_EQ(g->QRPreview->ajustement() == ZonePage::Ajustement::Aucun, c.mode == ModeZoom::Pourcentage);
    }
}

TEST_F(Apercu, ClosingEndsTheWaitOfWhoeverAsked) {
    // Escape, "Fermer" and the close box.
    const std::vector<std::function<void(TfrmPreview&)>> fermetures = {
        [](TfrmPreview& f) { QTest::keyClick(f.QRPreview, Qt::Key_Escape); },
        [](TfrmPreview& f) { QTest::mouseClick(f.btnFermer, Qt::LeftButton); },
        [](TfrmPreview& f) { f.close(); },
    };
    for (size_t i = 0; i < fermetures.size(); ++i) {
        auto travail = travailCave(3);
        auto f = ouvre(travail);
        // The close is posted with a zero delay so that it runs inside the wait started on the
        // next line. The lambda captures by reference, which stays valid because the wait returns
        // within this iteration.
        QTimer::singleShot(0, f.get(), [&] { fermetures[i](*f); });
        // This returns only once the preview of this job has been closed, whichever of the three
        // ways was used.
        travail->attendFermeture();
        EXPECT_TRUE(travail->apercuFerme()) << i;
        EXPECT_FALSE(f->isVisible()) << i;
    }
}

TEST(ApercuProgramme, IsRegisteredOnceAndShowsEveryJobModally) {
    InstalleApercu();
    InterfaceApercu* enregistre = ApercuEnregistre();
    ASSERT_NE(dynamic_cast<ApercuProgramme*>(enregistre), nullptr);
    // Installing a second time keeps the same registered instance.
    InstalleApercu();
    EXPECT_EQ(ApercuEnregistre(), enregistre);

    auto travail = travailCave(200);
    ScriptedDialogs dlg;
    // The scripted modal run receives the window named frmPreview, checks its job and title, and
    // returns 0 as the dialog result.
    dlg.expectModal(QStringLiteral("frmPreview"), [&travail](QObject* fenetre) {
        auto* f = qobject_cast<TfrmPreview*>(fenetre);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(&f->travail(), travail.get());
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Aperçu : Liste des Vins par Region"));
            EXPECT_FALSE(travail->apercuFerme());
        }
        return 0;
    });
    // true shows the preview modally, so the job is closed by the time the call returns.
    EXPECT_TRUE(Apercoit(travail, true));
    EXPECT_TRUE(travail->apercuFerme());

    // A modeless preview frees itself when closed.
    auto autre = travailCave(3);
    // false shows it without waiting, so the window must be found among the top-level widgets by
    // its job.
    EXPECT_TRUE(Apercoit(autre, false));
    QApplication::processEvents();
    TfrmPreview* fenetre = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TfrmPreview*>(w); f && &f->travail() == autre.get()) {
            fenetre = f;
        }
    }
    ASSERT_NE(fenetre, nullptr);
    // The guard becomes null when the window is deleted, which is checked after the deferred
    // deletions are flushed.
    QPointer<TfrmPreview> garde(fenetre);
    QTest::keyClick(fenetre->QRPreview, Qt::Key_Escape);
    EXPECT_TRUE(autre->apercuFerme());
    // Deferred deletions are processed here, so a window that scheduled its own deletion on close
    // is gone before the guard is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
}

// The lines of a cellar's statement, the query kept with them, as a report
// of the program reads them.
class LignesCave final : public SourceLignes {
  public:
    // The query opens as soon as the source is built, and the source reads its lines from it.
    LignesCave(data::Database& base, const QString& sql) : requete_(&base), source_(requete_) {
        requete_.setSql(sql);
        requete_.open();
    }
    QStringList colonnes() const override { return source_.colonnes(); }
    bool premiere() override { return source_.premiere(); }
    bool suivante() override { return source_.suivante(); }
    Valeur valeur(int colonne) const override { return source_.valeur(colonne); }
    int nombreLignes() const override { return source_.nombreLignes(); }

  private:
    // requete_ must be declared before source_: members are built in declaration order, and
    // source_ is built from requete_.
    data::Query requete_;
    SourceRequete source_;
};

// A user's list of the cellar, exported to CSV from the preview: a
// spreadsheet finds one row per wine, with the values of the cellar.
TEST(ApercuCave, ACellarListExportedToCsvHasOneRowPerWineWithItsValues) {
    vinorium::test::TempFolders dossiers;
    vinorium::test::CellarFixture cave(dossiers.scratch(QStringLiteral("cave.mdb")));
    // The cases cover a name with quotes and a comma, a wine without a vintage, and a wine whose
    // last bottle is gone.
    const struct {
        const char* nom;
        std::optional<int> millesime;
        double prix;
        int bouteilles;
        const char* type;
    } vins[] = {
        {"Château \"Le Pin\", Pomerol", 2015, 120.5, 3, "Rouge"},
        {"Clos de la Coulée de Serrant", 2019, 45, 6, "Blanc"},
        {"Crémant d'Alsace", std::nullopt, 9.9, 12, "Effervescent"},
        {"Épuisé", 2001, 10, 0, "Rouge"},
    };
    for (const auto& v : vins) {
        const int cptr = cave.addWine({.nom = QString::fromUtf8(v.nom),
                                       .type = QString::fromUtf8(v.type),
                                       .millesime = v.millesime,
                                       .prix = v.prix});
        // Every wine enters with at least one bottle. The zero case then has one bottle taken out
        // in a later movement, leaving none, so the query's filter drops it.
        cave.addMovement(cptr, QDate(2024, 5, 1), std::max(v.bouteilles, 1));
        if (v.bouteilles == 0) {
            cave.addMovement(cptr, QDate(2025, 5, 1), -1);
        }
    }

    // A report built by hand: a title band, a page header holding the column labels, and a detail
    // band with one expression per column.
    auto etat = std::make_unique<Etat>();
    etat->titre = QStringLiteral("Ma cave");
    const QFont police(QStringLiteral("DejaVu Sans"), 7);
    etat->ajouteBande(GenreBande::Titre, QStringLiteral("bndTitre"), 40)
        .ajouteLibelle(QStringLiteral("txtTitre"), {1, 1, 400, 24}, etat->titre,
                       QFont(QStringLiteral("DejaVu Sans"), 16));
    Bande& titres = etat->ajouteBande(GenreBande::EnTetePage, QStringLiteral("bndColonnes"), 16);
    // Marking the page header as column titles makes its labels the first row of the CSV export
    // checked below.
    titres.titresColonnes = true;
    Bande& detail = etat->ajouteBande(GenreBande::Detail, QStringLiteral("bndDetail"), 17);
    const struct {
        const char* titre;
        const char* expression;
        double largeur;
    } colonnes[] = {{"Nom", "qryAffiche.NomComplet", 250},
                    {"Année", "IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)", 40},
                    {"Prix", "qryAffiche.PrixBouteille + ' €'", 60},
                    {"Quantité", "qryAffiche.QuantiteRestante", 50},
                    {"Type", "qryAffiche.Type", 80}};
    // Columns sit left to right with 5 points between them: Nom at 10, then Année at 265, Prix at
    // 310, Quantité at 375 and Type at 430.
    double x = 10;
    for (const auto& c : colonnes) {
        titres.ajouteLibelle(QStringLiteral("lbl") + QString::fromUtf8(c.titre), {x, 0, c.largeur, 12},
                             QString::fromUtf8(c.titre), police);
        detail.ajouteExpression(QStringLiteral("c") + QString::fromUtf8(c.titre), {x, 0, c.largeur, 12},
                                QString::fromUtf8(c.expression), police);
        x += c.largeur + 5;
    }
    // The report keeps only wines with bottles left, ordered by full name, which is also what the
    // expected rows below select.
    const QString sql = QStringLiteral(
        "SELECT ' ' AS Vide, * FROM RequeteListe AS TableSource WHERE (QuantiteRestante > 0) ORDER BY "
        "NomComplet");
    auto travail =
        std::make_shared<TravailImpression>(std::move(etat), std::make_unique<LignesCave>(cave.db(), sql));
    TfrmPreview f(travail);
    f.show();
    // Four wines fit on one page, as the counter checks.
    attendFin(*travail);
    EXPECT_EQ(f.pnlPage->text(), QStringLiteral("Page 1 sur 1"));

    const QString fichier = dossiers.scratch(QStringLiteral("ma cave.csv"));
    {
        ScriptedDialogs dlg;
        dlg.expectFile(FileKind::Save, fichier);
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
    }
    const QByteArray octets = contenu(fichier);
    ASSERT_TRUE(octets.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its mark, as spreadsheets recognise it";
    const std::vector<QStringList> rangs = test::litCsv(QString::fromUtf8(octets.mid(3)));
    // The expected rows are read straight from the database with the same filter and order.
    const auto attendus = vinorium::test::selectRows(
        cave.db(),
        QStringLiteral("SELECT NomComplet, Millesime, PrixBouteille, QuantiteRestante, Type FROM "
                       "RequeteListe WHERE QuantiteRestante > 0 ORDER BY NomComplet"),
        {"NomComplet", "Millesime", "PrixBouteille", "QuantiteRestante", "Type"});
    // Three of the four wines have bottles left; the CSV has one more row, for the column titles.
    ASSERT_EQ(attendus.size(), 3);
    ASSERT_EQ(rangs.size(), 4u);
    EXPECT_EQ(rangs[0], QStringList({"Nom", "Année", "Prix", "Quantité", "Type"}));
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        QStringList attendu = attendus[i];
        // A missing vintage is read back as an empty cell, and the price gains " €", as the
        // report's expressions for these columns produce.
        attendu[1] = attendu[1] == QLatin1String("<Null>") ? QString() : attendu[1];
        attendu[2] += QStringLiteral(" €");
        EXPECT_EQ(rangs[static_cast<size_t>(i) + 1], attendu) << i;
    }
    // The name containing quotes and a comma comes back whole after CSV parsing.
    EXPECT_EQ(rangs[1][0], QStringLiteral("Château \"Le Pin\", Pomerol"));
}

}  // namespace
}  // namespace vinorium::reports::apercu
