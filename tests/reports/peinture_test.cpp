// Pages painted as pictures, printed and written into PDF files: the same
// drawing at every resolution and on every device, checked at chosen points.

#include "reports/peinture.h"
#include "reports/miseenpage.h"

#include "etattest.h"
#include "outilspdf.h"
#include "support/tempfolders.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

namespace vinorium::reports {
namespace {

using test::pixelsSombres;
using test::proche;

// Lays out a two-line report once per test. It records the top of the first and second detail
// lines, of the first group header and of the page footer, which verifie uses to find its check
// points.
class Peinture : public ::testing::Test {
  protected:
    void SetUp() override {
        etat_ = test::etatCave();
        source_ = test::lignes(
            {{.region = "Bordeaux", .nom = "Château A", .millesime = 2005, .prix = "12,50", .quantite = 6},
             {.region = "Bordeaux",
              .nom = "Château B",
              .prix = "8,00",
              .quantite = 2,
              .type = "Effervescent"}});
        // A fixed time, so the footer's date is the same in every run.
        doc_ = MiseEnPage::execute(*etat_, *source_, QDateTime(QDate(2026, 7, 14), QTime(10, 0)));
        zone_ = etat_->zoneUtile();
        const auto lignes = doc_->bandes(GenreBande::Detail);
        // Each pair is a page index and its placed band; only the band's rectangle is used.
        ligne1_ = lignes[0].second->rect.top();
        ligne2_ = lignes[1].second->rect.top();
        groupe_ = doc_->bandes(QStringLiteral("bndGroup"))[0].second->rect.top();
        pied_ = doc_->bandes(GenreBande::PiedPage)[0].second->rect.top();
    }

    // Checks a picture of page 1 at chosen points; echelle is its pixels per report pixel.
    void verifie(const QImage& page, double echelle, int tolerance) const {
        // Report pixels times echelle, rounded, give picture pixels. At a scale of 2, for example,
        // report point (10, 20) is pixel (20, 40).
        const auto point = [&](double x, double y) {
            return page.pixelColor(qRound(x * echelle), qRound(y * echelle));
        };
        const auto zone = [&](double x, double y, double l, double h) {
            return QRect(qRound(x * echelle), qRound(y * echelle), qRound(l * echelle), qRound(h * echelle));
        };
        const double g = zone_.left();
        const double t = zone_.top();
        // The picture must be the page size times the scale, to within a pixel and a half of
        // rounding.
        ASSERT_NEAR(page.width(), doc_->taille.width() * echelle, 1.5);
        ASSERT_NEAR(page.height(), doc_->taille.height() * echelle, 1.5);
        // The margins are white; the title's bar is red, filled without outline.
        EXPECT_TRUE(proche(point(g / 2, t / 2), Qt::white, tolerance));
        // 42.5 falls inside the title's bar and 47.5 just below it. White there shows the bar has
        // no outline.
        EXPECT_TRUE(proche(point(g + 60, t + 42.5), test::kRougeBarre, tolerance));
        EXPECT_TRUE(proche(point(g + 60, t + 47.5), Qt::white, tolerance));
        // The group's line, dark red, across the band.
        bool trait = false;
        // Looks at five heights from -1 to +1 around 22, because the 2-pixel line's rounded
        // position moves with the scale.
        for (double dy = -1; dy <= 1; dy += 0.5) {
            trait = trait || proche(point(g + 700, groupe_ + 22 + dy), QColor(128, 0, 0), 30);
        }
        EXPECT_TRUE(trait);
        // The first line's strip fades from red to white by the middle; the second has none.
        EXPECT_TRUE(proche(point(g + 2, ligne1_ + 9), test::kRougeBande, 2 * tolerance));
        // At 120 of the 150-pixel strip the fade has already reached white. The second line, an
        // effervescent wine, has no strip at all.
        EXPECT_TRUE(proche(point(g + 120, ligne1_ + 9), Qt::white, tolerance));
        EXPECT_TRUE(proche(point(g + 2, ligne2_ + 9), Qt::white, tolerance));
        // The type icons.
        EXPECT_TRUE(proche(point(g + 302, ligne1_ + 7), test::kRougeBarre, tolerance));
        // The type icon at x 302: red for the first line's wine, blue for the effervescent one.
        EXPECT_TRUE(proche(point(g + 302, ligne2_ + 7), test::kBleuIcone, tolerance));
        // Texts where their cells are, nothing beside them.
        EXPECT_GT(pixelsSombres(page, zone(g + 10, ligne1_, 60, 12)), 15 * echelle * echelle);
        // The dark pixel thresholds grow with the square of the scale, because a cell's area in
        // pixels does.
        EXPECT_GT(pixelsSombres(page, zone(g + 200, ligne2_, 40, 12)), 10 * echelle * echelle);
        // Right of the cells the lines hold no text, so not a single dark pixel is allowed there.
        EXPECT_EQ(pixelsSombres(page, zone(g + 330, ligne1_, 300, 30)), 0);
        EXPECT_GT(pixelsSombres(page, zone(g + 668, pied_ + 12, 50, 14)), 10 * echelle * echelle);
        // In the footer, dark pixels appear at its right, where the page number is, and none in
        // its middle.
        EXPECT_EQ(pixelsSombres(page, zone(g + 300, pied_ + 12, 200, 14)), 0);
    }

    vinorium::test::TempFolders dossiers_;
    std::unique_ptr<Etat> etat_;
    std::unique_ptr<LignesSimples> source_;
    std::shared_ptr<Document> doc_;
    QRectF zone_;
    double ligne1_ = 0;
    double ligne2_ = 0;
    double groupe_ = 0;
    double pied_ = 0;
};

TEST_F(Peinture, APageLooksTheSameAtEveryResolution) {
    const QImage ecran = ImagePage(*doc_, 0);
    // Without a resolution the picture is at scale 1. 192 then gives scale 2 and 300 gives 300/96.
    verifie(ecran, 1, 8);
    // Only when the variable names a folder, a 144-pixel-per-inch picture of page 1 is saved there
    // for looking at.
    if (const QString dossier = qEnvironmentVariable("VINORIUM_GRAB_DIR"); !dossier.isEmpty()) {
        ImagePage(*doc_, 0, 144).save(dossier + QStringLiteral("/etat-page1.png"));
    }
    verifie(ImagePage(*doc_, 0, 192), 2, 8);
    verifie(ImagePage(*doc_, 0, 300), 300.0 / 96, 8);
    // A page out of the document paints nothing.
    const QImage rien = ImagePage(*doc_, 5);
    // Page index 5 does not exist; the picture still comes back, with no dark pixel.
    EXPECT_EQ(pixelsSombres(rien, rien.rect()), 0);
}

TEST_F(Peinture, APdfFileShowsThePagesAsPainted) {
    const QString fichier = dossiers_.scratch(QStringLiteral("cave.pdf"));
    QString erreur;
    ASSERT_TRUE(EcritPdf(*doc_, fichier, &erreur)) << qPrintable(erreur);
    // Rendered at 96 pixels per inch, so the scale is 1. The tolerance is 14, above the 8 used for
    // painted pictures.
    const std::vector<QImage> pages = test::pagesPdf(fichier, 96);
    ASSERT_EQ(pages.size(), 1u);
    verifie(pages[0], 1, 14);
    const QString texte = test::textePdf(fichier);
    for (const char* attendu : {"Liste des Vins par Region", "Château A", "12,50 €", "Qte : 6", "Page 1",
                                "14/07/2026", "2 vins / 8 bouteilles"}) {
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    }
    // A folder that does not exist: writing fails and the message says why.
    EXPECT_FALSE(EcritPdf(*doc_, dossiers_.scratch(QStringLiteral("absent/cave.pdf")), &erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Impossible d'écrire le fichier"))) << qPrintable(erreur);
}

TEST_F(Peinture, APrinterGetsTheChosenPagesAndCopiesInLandscapeToo) {
    etat_->orientation = Orientation::Paysage;
    auto source = test::lignes(test::vins(150, 40));
    const auto doc = MiseEnPage::execute(*etat_, *source, QDateTime(QDate(2026, 7, 14), QTime(10, 0)));
    // Landscape, with at least four pages, so pages 2 and 3 both exist.
    ASSERT_GE(doc->nombrePages(), 4);
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    const QString fichier = dossiers_.scratch(QStringLiteral("impression.pdf"));
    imprimante.setOutputFileName(fichier);
    imprimante.setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3, two copies. Collated, they come out as 2, 3, 2, 3.
    imprimante.setFromTo(2, 3);
    imprimante.setCopyCount(2);
    imprimante.setCollateCopies(true);
    QString erreur;
    ASSERT_TRUE(ImprimeDocument(*doc, imprimante, &erreur)) << qPrintable(erreur);
    // 48 pixels per inch is enough to count the pages and compare width with height.
    const std::vector<QImage> pages = test::pagesPdf(fichier, 48);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_GT(pages[0].width(), pages[0].height());
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList textes = test::textePdf(fichier).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(textes.size(), 4);
    const char* numeros[] = {"Page 2", "Page 3", "Page 2", "Page 3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(textes[i].contains(QLatin1String(numeros[i]))) << i;
    }
    // Not collated: each page twice in a row.
    imprimante.setCollateCopies(false);
    ASSERT_TRUE(ImprimeDocument(*doc, imprimante, &erreur));
    const QStringList enSuite = test::textePdf(fichier).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(enSuite.size(), 4);
    // Not collated, the order is 2, 2, 3, 3, so the second page is page 2 again.
    EXPECT_TRUE(enSuite[1].contains(QLatin1String("Page 2")));
    // A range past the end prints nothing and says so.
    imprimante.setFromTo(40, 41);
    // Pages 40 and 41 are past the end, so nothing is printed and the call fails with a message.
    EXPECT_FALSE(ImprimeDocument(*doc, imprimante, &erreur));
    EXPECT_EQ(erreur, QStringLiteral("Aucune page à imprimer dans l'intervalle choisi."));
}

TEST(Dessins, ARecordedDrawingIsScaledIntoItsElement) {
    QPicture dessin;
    {
        QPainter p(&dessin);
        // A 100 by 50 drawing, green on its left half and blue on its right half.
        p.fillRect(QRect(0, 0, 100, 50), QColor(0, 128, 0));
        p.fillRect(QRect(50, 0, 50, 50), QColor(0, 0, 200));
    }
    Etat etat;
    etat.ajouteBande(GenreBande::Detail, QStringLiteral("d"), 120)
        .ajouteDessin(QStringLiteral("graphe"), {0, 0, 200, 100}, dessin);
    // One source line, so the detail band and its drawing are placed once.
    LignesSimples une({QStringLiteral("x")}, {{1}});
    const auto doc = MiseEnPage::execute(etat, une);
    const QImage page = ImagePage(*doc, 0);
    const QPointF o = etat.zoneUtile().topLeft();
    EXPECT_TRUE(proche(page.pixelColor((o + QPointF(50, 50)).toPoint()), QColor(0, 128, 0)));
    EXPECT_TRUE(proche(page.pixelColor((o + QPointF(150, 50)).toPoint()), QColor(0, 0, 200)));
    EXPECT_TRUE(proche(page.pixelColor((o + QPointF(250, 50)).toPoint()), Qt::white));
}

}  // namespace
}  // namespace vinorium::reports
