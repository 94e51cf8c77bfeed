// The chart painter, rendered to images without a window: the colours found
// at chosen places of the image, and the hit test of the same scene.

#include "graphs/peintre.h"
#include "graphs/vuegraphique.h"

#include "support/grab.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vinorium::graphs {
namespace {

// kRouge is also the colour the pie test expects for the slice labelled "Rouge", and kBleu is the
// one DonneCouleurType gives for "Effervescent", so the same values serve both as series colours
// and as expected pixels.
const QColor kRouge(238, 21, 54);
const QColor kBleu(83, 169, 255);
// Scene is built on kRect and Image renders at kTaille, which share the same size and origin, so a
// zone's scene coordinates can be read directly as pixel coordinates of the image.
const QSize kTaille(480, 320);
const QRectF kRect(QPointF(0, 0), QSizeF(kTaille));

// Colours compare within a small tolerance (antialiased edges are not probed).
::testing::AssertionResult memeCouleur(const QColor& attendue, const QColor& lue) {
    // Sums the absolute red, green and blue differences and ignores alpha, e.g. (238,21,54)
    // against (240,20,51) gives 2+1+3 = 6, which still matches; one more unit anywhere fails.
    const int ecart = std::abs(attendue.red() - lue.red()) + std::abs(attendue.green() - lue.green()) +
                      std::abs(attendue.blue() - lue.blue());
    if (ecart <= 6) {
        return ::testing::AssertionSuccess();
    }
    // The failure message carries both colour names, so a wrong probe shows what was painted
    // there.
    return ::testing::AssertionFailure()
           << "attendu " << attendue.name().toStdString() << ", lu " << lue.name().toStdString();
}

// toPoint rounds each coordinate to the nearest integer, so probes land on whole pixels near a
// zone's centre.
QColor pixel(const QImage& image, const QPointF& p) {
    return image.pixelColor(p.toPoint());
}

// Labels cycle through five names by index, so point 5 is "Rouge" again; the TexteMarque cases
// rely on point 1 always being "Blanc".
Serie serie(const QString& titre, TypeSerie type, const QColor& couleur, const QList<double>& valeurs) {
    Serie s;
    s.titre = titre;
    s.type = type;
    s.couleur = couleur;
    const QStringList libelles = {QStringLiteral("Rouge"), QStringLiteral("Blanc"), QStringLiteral("Rosé"),
                                  QStringLiteral("Moelleux"), QStringLiteral("Autre")};
    for (int i = 0; i < valeurs.size(); ++i) {
        s.points.append({libelles[i % libelles.size()], valeurs[i]});
    }
    return s;
}

// Keeps drawing order and drops the drawings without text, so axis labels, legend entries and
// marks all end up in one list to search.
QStringList textes(const Scene& scene) {
    QStringList t;
    for (const Scene::Dessin& d : scene.dessins) {
        if (!d.texte.isEmpty()) {
            t.append(d.texte);
        }
    }
    return t;
}

// The values 10, 5 and 20 make b0 twice b1 and b2 twice b0, which is what the height checks below
// compare.
TEST(Peintre, BarChartPaintsEachBarInItsColourAtItsHeightAndFindsItUnderTheMouse) {
    Graphique g;
    g.series = {serie(QStringLiteral("Bouteilles"), TypeSerie::Histogramme, kRouge, {10, 5, 20})};
    const Scene scene(g, kRect);
    const QImage image = Image(g, kTaille);
    test::imageToPng(image, QStringLiteral("graphique-barres"));

    ASSERT_EQ(scene.points().size(), 3);
    // zone takes a series index and a point index and is dereferenced, so these lines assume every
    // one of the three points has a zone.
    const QRectF b0 = *scene.zone({0, 0});
    const QRectF b1 = *scene.zone({0, 1});
    const QRectF b2 = *scene.zone({0, 2});
    // Heights in proportion, feet on the same line, left to right.
    EXPECT_NEAR(b0.height(), 2 * b1.height(), 1.0);
    EXPECT_NEAR(b2.height(), 2 * b0.height(), 1.0);
    EXPECT_NEAR(b0.bottom(), b1.bottom(), 0.5);
    EXPECT_LT(b0.right(), b1.left());
    EXPECT_LT(b1.right(), b2.left());
    for (const QRectF& b : {b0, b1, b2}) {
        // Probes at the centre of each bar, away from antialiased edges where memeCouleur's
        // tolerance would not hold.
        EXPECT_TRUE(memeCouleur(kRouge, pixel(image, b.center())));
        // Above a bar: the white of the image (no grid by default).
        EXPECT_TRUE(memeCouleur(Qt::white, pixel(image, QPointF(b.center().x(), b.top() - 6))));
    }
    // The free function Touche, given the same chart and rectangle, must agree with the scene's
    // own hit test.
    EXPECT_EQ(scene.touche(b1.center()), (PointGraphique{0, 1}));
    EXPECT_EQ(Touche(g, kRect, b2.center()), (PointGraphique{0, 2}));
    // Six pixels above a bar and the gap between two bars must both miss every point.
    EXPECT_FALSE(scene.touche(QPointF(b1.center().x(), b1.top() - 6)));
    EXPECT_FALSE(scene.touche(QPointF((b0.right() + b1.left()) / 2, b0.center().y())));
    // The bottom axis shows the labels, the left one round values.
    const QStringList t = textes(scene);
    EXPECT_TRUE(t.contains(QStringLiteral("Blanc"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("0")));
    EXPECT_TRUE(t.contains(QStringLiteral("20")));
}

// One chart with two series of two bars, rebuilt under three dispositions; only the disposition
// and, last, vue3D change between the blocks.
TEST(Peintre, BarsOfSeveralSeriesStackSitSideBySideOrStandOneBehindTheOther) {
    Graphique g;
    g.series = {serie(QStringLiteral("2005"), TypeSerie::Histogramme, kRouge, {4, 6}),
                serie(QStringLiteral("2006"), TypeSerie::Histogramme, kBleu, {2, 3})};

    g.disposition = Disposition::Empile;
    {
        const Scene scene(g, kRect);
        const QImage image = Image(g, kTaille);
        test::imageToPng(image, QStringLiteral("graphique-empile"));
        const QRectF bas = *scene.zone({0, 0});
        const QRectF haut = *scene.zone({1, 0});
        // Stacked: the second series sits on the first, with the same left edge, and 4 against 2
        // makes the bottom bar twice as tall.
        EXPECT_NEAR(haut.bottom(), bas.top(), 0.5);
        EXPECT_NEAR(haut.left(), bas.left(), 0.5);
        EXPECT_NEAR(bas.height(), 2 * haut.height(), 1.0);
        EXPECT_TRUE(memeCouleur(kRouge, pixel(image, bas.center())));
        EXPECT_TRUE(memeCouleur(kBleu, pixel(image, haut.center())));
        EXPECT_EQ(scene.touche(haut.center()), (PointGraphique{1, 0}));
        EXPECT_EQ(scene.touche(bas.center()), (PointGraphique{0, 0}));
        // The scale reaches the highest stack, 6 + 3.
        EXPECT_TRUE(textes(scene).contains(QStringLiteral("9")) ||
                    textes(scene).contains(QStringLiteral("10")));
    }

    g.disposition = Disposition::CoteACote;
    {
        const Scene scene(g, kRect);
        // Side by side at point 1 the values are 6 and 3, so the left bar is twice as tall and
        // both stand on the same baseline.
        const QRectF gauche = *scene.zone({0, 1});
        const QRectF droite = *scene.zone({1, 1});
        EXPECT_NEAR(gauche.right(), droite.left(), 0.5);
        EXPECT_NEAR(gauche.bottom(), droite.bottom(), 0.5);
        EXPECT_NEAR(gauche.height(), 2 * droite.height(), 1.0);
    }

    g.disposition = Disposition::FaceAFace;
    g.vue3D = true;
    {
        const Scene scene(g, kRect);
        const QImage image = Image(g, kTaille);
        test::imageToPng(image, QStringLiteral("graphique-face-a-face-3d"));
        const QRectF devant = *scene.zone({0, 0});
        const QRectF derriere = *scene.zone({1, 0});
        // The second series stands behind: up and to the right.
        EXPECT_GT(derriere.left(), devant.left());
        EXPECT_LT(derriere.bottom(), devant.bottom());
        // Where both overlap, the front bar shows and is the one clicked.
        const QPointF commun(derriere.left() + 2, devant.bottom() - devant.height() / 3);
        ASSERT_TRUE(derriere.contains(commun) && devant.contains(commun));
        EXPECT_TRUE(memeCouleur(kRouge, pixel(image, commun)));
        EXPECT_EQ(scene.touche(commun), (PointGraphique{0, 0}));
    }
}

TEST(Peintre, PieIn3DColoursEverySliceAndItsRimAndListsTheSlicesInTheLegend) {
    Graphique g;
    g.vue3D = true;
    g.legende = true;
    // The series colour is left invalid; each slice gets its own colour from its label through
    // DonneCouleurType.
    Serie s = serie(QStringLiteral("Vins"), TypeSerie::Secteur, QColor(), {50, 25, 25});
    for (Point& p : s.points) {
        p.couleur = DonneCouleurType(p.libelle);
    }
    g.series = {s};
    const Scene scene(g, kRect);
    const QImage image = Image(g, kTaille);
    test::imageToPng(image, QStringLiteral("graphique-secteurs-3d"));

    // Clockwise from the top: the first half on the right, then the lower
    // left quarter, then the upper left one.
    const QRectF droite = *scene.zone({0, 0});
    const QRectF basGauche = *scene.zone({0, 1});
    const QRectF hautGauche = *scene.zone({0, 2});
    const double cx = droite.left();
    EXPECT_NEAR(basGauche.right(), cx, 1.0);
    EXPECT_NEAR(hautGauche.right(), cx, 1.0);
    const double rx = droite.width();
    const double cy = hautGauche.bottom();
    const double ry = cy - droite.top();
    // The vertical radius must be under 80 % of the horizontal one for the tilted view.
    EXPECT_LT(ry, rx * 0.8) << "a pie seen from above is flattened";
    // Each probe lies at half the horizontal radius from the centre: on the centre line for the
    // right half, and a third of ry below or above it for the two left quarters.
    const QPointF dansRouge(cx + rx / 2, cy);
    const QPointF dansBlanc(cx - rx / 2, cy + ry / 3);
    const QPointF dansRose(cx - rx / 2, cy - ry / 3);
    EXPECT_TRUE(memeCouleur(QColor(238, 21, 54), pixel(image, dansRouge)));
    EXPECT_TRUE(memeCouleur(QColor(185, 235, 148), pixel(image, dansBlanc)));
    EXPECT_TRUE(memeCouleur(QColor(255, 128, 128), pixel(image, dansRose)));
    EXPECT_EQ(scene.touche(dansRouge), (PointGraphique{0, 0}));
    EXPECT_EQ(scene.touche(dansBlanc), (PointGraphique{0, 1}));
    EXPECT_EQ(scene.touche(dansRose), (PointGraphique{0, 2}));
    // The rim under the front of the red slice: darker red, and still the red slice.
    const QPointF rim(cx + rx * std::cos(M_PI / 4), cy + ry * std::sin(M_PI / 4) + 3);
    EXPECT_TRUE(memeCouleur(QColor(238, 21, 54).darker(140), pixel(image, rim)));
    EXPECT_EQ(scene.touche(rim), (PointGraphique{0, 0}));
    // Above the pie: nothing to click.
    EXPECT_FALSE(scene.touche(QPointF(cx, cy - ry - 4)));
    const QStringList t = textes(scene);
    EXPECT_TRUE(t.contains(QStringLiteral("Rouge")) && t.contains(QStringLiteral("Blanc")) &&
                t.contains(QStringLiteral("Rosé")))
        << t.join(u'|').toStdString();
}

TEST(Peintre, LineChartDrawsItsSegmentsAndFindsItsPoints) {
    Graphique g;
    Serie s = serie(QStringLiteral("Prix"), TypeSerie::Courbe, kBleu, {3, 8, 5, 10});
    // A 3-pixel line makes the segment midpoints solidly blue for the probes below.
    s.epaisseurTrait = 3;
    g.series = {s};
    g.legende = true;
    const Scene scene(g, kRect);
    const QImage image = Image(g, kTaille);
    test::imageToPng(image, QStringLiteral("graphique-courbe"));

    QList<QPointF> sommets;
    for (int i = 0; i < 4; ++i) {
        sommets.append(scene.zone({0, i})->center());
    }
    // Screen y grows downwards, so a larger value gives a smaller y.
    EXPECT_LT(sommets[1].y(), sommets[0].y());  // 8 above 3
    EXPECT_GT(sommets[2].y(), sommets[1].y());
    // Points are evenly spaced along the horizontal axis.
    EXPECT_NEAR(sommets[1].x() - sommets[0].x(), sommets[2].x() - sommets[1].x(), 0.5);
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_TRUE(memeCouleur(kBleu, pixel(image, (sommets[i] + sommets[i + 1]) / 2))) << "segment " << i;
    }
    // Away from the line: white.
    EXPECT_TRUE(memeCouleur(Qt::white, pixel(image, sommets[1] + QPointF(0, 30))));
    // The hit test accepts a point a couple of pixels off a vertex.
    EXPECT_EQ(scene.touche(sommets[2] + QPointF(2, -2)), (PointGraphique{0, 2}));
    EXPECT_FALSE(scene.touche(sommets[1] + QPointF(0, 30)));
    EXPECT_TRUE(textes(scene).contains(QStringLiteral("Prix")));
}

TEST(Peintre, DatesOnTheBottomAxisReadAsShortFrenchMonthNamesUprightOrTurned) {
    Graphique g;
    g.axeX = AxeX::Mois;
    // The slot width is given in day numbers, the same unit as xMin, xMax and the points' third
    // field.
    g.largeurCase = 30.44;
    Serie s = serie(QStringLiteral("Sorties"), TypeSerie::Histogramme, kRouge, {});
    s.largeurBarres = 30;
    for (const QDate& d : {QDate(2006, 11, 1), QDate(2007, 1, 1), QDate(2007, 2, 1)}) {
        // Each point carries a label, the value 3 and its day number as the x position.
        s.points.append({d.toString(QStringLiteral("MMM yy")), 3, NumeroJour(d)});
    }
    g.series = {s};
    // The axis runs from 1 September 2006 to 1 February 2007, so six month names are expected
    // although only three months have a bar.
    g.xMin = NumeroJour(QDate(2006, 9, 1));
    g.xMax = NumeroJour(QDate(2007, 2, 1));
    const Scene scene(g, kRect);
    test::imageToPng(Image(g, kTaille), QStringLiteral("graphique-mois"));
    const QStringList t = textes(scene);
    for (const char* mois : {"sept.", "oct.", "nov.", "déc.", "janv.", "févr."}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(mois))) << mois << " in " << t.join(u'|').toStdString();
    }
    // A month without a bar leaves its slot empty: six slots, three bars 30 % wide.
    const QRectF nov = *scene.zone({0, 0});
    const QRectF jan = *scene.zone({0, 1});
    const QRectF fev = *scene.zone({0, 2});
    // 1 Nov to 1 Jan is 61 days and 1 Jan to 1 Feb is 31, so the first gap is about twice the
    // second; the 4 px tolerance absorbs the months' unequal lengths.
    EXPECT_NEAR(jan.center().x() - nov.center().x(), 2 * (fev.center().x() - jan.center().x()), 4.0);
    // largeurBarres 30 makes a bar 30 % of a month's spacing.
    EXPECT_NEAR(fev.width(), 0.3 * (fev.center().x() - jan.center().x()), 1.5);

    // libelles90 turns the bottom labels; a turned label shows as a drawing with angle 90.
    g.libelles90 = true;
    bool tourne = false;
    for (const Scene::Dessin& d : Scene(g, kRect).dessins) {
        tourne = tourne || (d.texte == QStringLiteral("janv.") && d.angle == 90);
    }
    EXPECT_TRUE(tourne);

    // With no bottom axis, no month names are drawn.
    g.axeX = AxeX::Aucun;
    EXPECT_FALSE(textes(Scene(g, kRect)).contains(QStringLiteral("janv.")));
}

TEST(Peintre, AnEmptyChartHasNoPointAndAPieOfZerosNoSlice) {
    Graphique g;
    EXPECT_TRUE(Scene(g, kRect).points().isEmpty());
    g.series = {serie(QStringLiteral("Vide"), TypeSerie::Histogramme, kRouge, {})};
    EXPECT_TRUE(Scene(g, kRect).points().isEmpty());
    g.series = {serie(QStringLiteral("Zéro"), TypeSerie::Secteur, QColor(), {0, 0})};
    EXPECT_TRUE(Scene(g, kRect).points().isEmpty());
    // Too small to hold anything: nothing, and no failure.
    g.series = {serie(QStringLiteral("Bouteilles"), TypeSerie::Histogramme, kRouge, {1, 2})};
    // An 8 by 8 rectangle leaves no room for the plot; the scene must simply have no points.
    EXPECT_TRUE(Scene(g, QRectF(0, 0, 8, 8)).points().isEmpty());
}

TEST(Peintre, APrintedPageShowsTheChartAsTheScreenDoesAtItsOwnResolution) {
    Graphique g;
    g.series = {serie(QStringLiteral("Bouteilles"), TypeSerie::Histogramme, kRouge, {10, 5, 20})};
    const Scene ecran(g, kRect);
    // 96 dots per inch times 3 gives 288.
    const int facteur = 3;  // a 288 dots-per-inch page
    QImage page(kTaille * facteur, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre are dots per inch divided by 0.0254: 288 / 0.0254 is about 11338.6, rounded
    // to 11339.
    page.setDotsPerMeterX(static_cast<int>(std::lround(96.0 * facteur / 0.0254)));
    page.setDotsPerMeterY(page.dotsPerMeterX());
    page.fill(Qt::white);
    QPainter painter(&page);
    // The page must come out as the screen scene scaled by 3, which is why the screen zones
    // multiplied by facteur still hit the bars and the white above them.
    PeintSurPage(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), g);
    painter.end();
    for (int i = 0; i < 3; ++i) {
        const QRectF barre = *ecran.zone({0, i});
        EXPECT_TRUE(memeCouleur(kRouge, pixel(page, barre.center() * facteur)));
        EXPECT_TRUE(
            memeCouleur(Qt::white, pixel(page, QPointF(barre.center().x(), barre.top() - 6) * facteur)));
    }
}

// One case of TexteMarque: the marks style, the series values, which point to read and the
// expected UTF-8 text.
struct CasMarque {
    Marques marques;
    QList<double> valeurs;
    int point;
    const char* attendu;
};

class TexteMarque_ : public ::testing::TestWithParam<CasMarque> {};

TEST_P(TexteMarque_, ReadsAsTheStyleSays) {
    const CasMarque& c = GetParam();
    Serie s = serie(QStringLiteral("s"), TypeSerie::Secteur, QColor(), c.valeurs);
    s.marques = c.marques;
    EXPECT_EQ(TexteMarque(s, c.point), QString::fromUtf8(c.attendu));
}

// Expected French formatting: a comma for decimals, U+202F between thousands, a space before %; 1
// of 1+2 gives 33,33 %, a total of zero gives 0 %, 3 of 1+3 gives 75 %, and a point index past the
// single value gives an empty text.
INSTANTIATE_TEST_SUITE_P(Peintre, TexteMarque_,
                         ::testing::Values(CasMarque{Marques::Aucune, {12}, 0, ""},
                                           CasMarque{Marques::Valeur, {12}, 0, "12"},
                                           CasMarque{Marques::Valeur, {3.5}, 0, "3,5"},
                                           CasMarque{Marques::Valeur, {1234}, 0, "1\u202F234"},
                                           CasMarque{Marques::Pourcentage, {25, 75}, 0, "25 %"},
                                           CasMarque{Marques::Pourcentage, {1, 2}, 0, "33,33 %"},
                                           CasMarque{Marques::Pourcentage, {0, 0}, 0, "0 %"},
                                           CasMarque{Marques::Libelle, {7}, 0, "Rouge"},
                                           CasMarque{Marques::LibelleValeur, {7, 2}, 1, "Blanc 2"},
                                           CasMarque{Marques::LibellePourcentage, {1, 3}, 1, "Blanc 75 %"},
                                           CasMarque{Marques::Valeur, {7}, 1, ""}));

TEST(Peintre, MarksShowAboveTheBarsAndBesideTheSlices) {
    Graphique g;
    Serie s = serie(QStringLiteral("Bouteilles"), TypeSerie::Histogramme, kRouge, {10, 5});
    s.marques = Marques::LibelleValeur;
    g.series = {s};
    const Scene barres(g, kRect);
    test::imageToPng(Image(g, kTaille), QStringLiteral("graphique-marques"));
    const QRectF b0 = *barres.zone({0, 0});
    bool dessus = false;
    for (const Scene::Dessin& d : barres.dessins) {
        // Point 0 is labelled "Rouge" with value 10; its mark must end at or above the bar's top
        // and span the bar's centre x.
        if (d.texte == QStringLiteral("Rouge 10")) {
            dessus = d.rectTexte.bottom() <= b0.top() &&
                     d.rectTexte.contains(QPointF(b0.center().x(), d.rectTexte.center().y()));
        }
    }
    EXPECT_TRUE(dessus);
    // The highest mark fits inside the chart.
    for (const Scene::Dessin& d : barres.dessins) {
        if (!d.texte.isEmpty()) {
            EXPECT_TRUE(kRect.contains(d.rectTexte)) << d.texte.toStdString();
        }
    }
    // The same values as a pie: 10 of 15 is 66,67 % and 5 of 15 is 33,33 %.
    s.type = TypeSerie::Secteur;
    s.marques = Marques::Pourcentage;
    g.series = {s};
    test::imageToPng(Image(g, kTaille), QStringLiteral("graphique-secteurs-marques"));
    const QStringList t = textes(Scene(g, kRect));
    EXPECT_TRUE(t.contains(QStringLiteral("66,67 %")) && t.contains(QStringLiteral("33,33 %")))
        << t.join(u'|').toStdString();
}

TEST(Peintre, DayNumbersAndMonthNames) {
    // Day 0 is 30 December 1899; DateDuNumero drops the fraction, so 39083.75 is still 1 January
    // 2007.
    EXPECT_EQ(NumeroJour(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(NumeroJour(QDate(2007, 1, 1)), 39083);
    EXPECT_EQ(DateDuNumero(39083.75), QDate(2007, 1, 1));
    EXPECT_EQ(NomMoisCourt(1), QStringLiteral("janv."));
    EXPECT_EQ(NomMoisCourt(8), QStringLiteral("août"));
    // A month number past 12 gives an empty name.
    EXPECT_EQ(NomMoisCourt(13), QString());
    EXPECT_EQ(DonneCouleurType(QStringLiteral("Effervescent")), QColor(83, 169, 255));
    // Lower-case "rouge" gives a colour other than the one the pie test expects for "Rouge".
    EXPECT_EQ(DonneCouleurType(QStringLiteral("rouge")), QColor(150, 0, 255));
}

TEST(VueGraphique, AClickOrTheKeyboardReportsThePointAndTheCursorShowsOverIt) {
    VueGraphique vue;
    vue.resize(kTaille);
    Graphique g;
    g.series = {serie(QStringLiteral("Bouteilles"), TypeSerie::Histogramme, kRouge, {10, 5, 20})};
    vue.setGraphique(g);
    vue.setCurseurPoints(Qt::PointingHandCursor);
    vue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
    // pointClique carries the series index then the point index, read below as clics[n][0] and
    // [1].
    QSignalSpy clics(&vue, &VueGraphique::pointClique);

    const QPoint centre = vue.scene().zone({0, 1})->center().toPoint();
    QTest::mouseMove(&vue, centre);
    EXPECT_EQ(vue.cursor().shape(), Qt::PointingHandCursor);
    // y = 2 is above every bar, so the cursor falls back to the arrow and a click there emits
    // nothing.
    QTest::mouseMove(&vue, QPoint(centre.x(), 2));
    EXPECT_EQ(vue.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&vue, Qt::LeftButton, {}, centre);
    ASSERT_EQ(clics.size(), 1);
    EXPECT_EQ(clics[0][0].toInt(), 0);
    EXPECT_EQ(clics[0][1].toInt(), 1);
    QTest::mouseClick(&vue, Qt::LeftButton, {}, QPoint(centre.x(), 2));
    EXPECT_EQ(clics.size(), 1);

    // Setting the chart again clears the current point; taking the focus then makes point {0, 0}
    // current.
    vue.setGraphique(g);  // a new chart: no current point
    QApplication::setActiveWindow(&vue);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vue));
    vue.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(vue.pointCourant(), (PointGraphique{0, 0}));
    // Three presses from point 0 of three points must end on point 2, as the Return below reports
    // index 2.
    QTest::keyClick(&vue, Qt::Key_Right);
    QTest::keyClick(&vue, Qt::Key_Right);
    QTest::keyClick(&vue, Qt::Key_Right);
    QTest::keyClick(&vue, Qt::Key_Return);
    ASSERT_EQ(clics.size(), 2);
    EXPECT_EQ(clics[1][1].toInt(), 2);
    test::grabToPng(&vue, QStringLiteral("vuegraphique"));

    // Without a point, the chart is no stop of the Tab key.
    g.series.clear();
    vue.setGraphique(g);
    EXPECT_EQ(vue.focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace vinorium::graphs
