// The chart made of a graph result: series per value column, their titles,
// kinds, marks and colours, and dates placed by their sort value.

#include "graphes/donneesgraphe.h"

#include "graphs/peintre.h"

#include <gtest/gtest.h>

namespace vinorium::graphes::test {
namespace {

using graphs::DonneCouleurType;
using graphs::TypeSerie;

ResultatGraphe resultat(const QStringList& colonnes, const QList<QVariantList>& lignes) {
    return {colonnes, lignes};
}

// With axeZ a single blank there is one value column, and the one series takes its title from the
// X axis label ("Type"), not from the value column's name "1".
TEST(DonneesGraphe, SansSecondAxeUneSerieTitreeParLAxe) {
    const auto r =
        resultat({"Expr1000", "XVal", "1"}, {{"Blanc", "Blanc", 1}, {"Rouge", "Rouge", QVariant()}});
    // The numeric options map to enums, as the checks below show: type 2 gives Histogramme and
    // marques 2 gives Valeur.
    const graphs::Graphique g = ConstruitGraphique(
        r, {.titre = "Nombre de vin par type", .axeX = "Type", .axeZ = " ", .type = 2, .marques = 2});
    ASSERT_EQ(g.series.size(), 1);
    const graphs::Serie& s = g.series.first();
    EXPECT_EQ(g.titre, "Nombre de vin par type");
    EXPECT_EQ(s.titre, "Type");
    EXPECT_EQ(s.type, TypeSerie::Histogramme);
    EXPECT_EQ(s.marques, graphs::Marques::Valeur);
    EXPECT_FALSE(s.couleur.isValid());  // the chart's colour sequence
    ASSERT_EQ(s.points.size(), 2);
    EXPECT_EQ(s.points[0].libelle, "Blanc");
    EXPECT_EQ(s.points[0].valeur, 1);
    // The Null in the second row still yields a point, valued 0, so the "Rouge" label keeps its
    // place on the axis.
    EXPECT_EQ(s.points[1].valeur, 0);         // a missing value
    // x is left empty for a non-date axis such as "Type"; only the date axes in the test further
    // down fill it.
    EXPECT_FALSE(s.points[0].x.has_value());  // evenly spaced
}

// After the label and XVal columns come four value columns, so there are four series, in column
// order, each titled by its column name.
TEST(DonneesGraphe, SecondAxeTypeUneSerieParTypeASaCouleur) {
    const auto r = resultat({"Millesime", "XVal", "Blanc", "Effervescent", "Rouge", "Vin jaune"},
                            {{2005, 2005, QVariant(), 1, 7, 2}, {2018, 2018, 11, QVariant(), QVariant(), 1}});
    // type 1 maps to Courbe, and line series get an epaisseurTrait of 2.
    const graphs::Graphique g =
        ConstruitGraphique(r, {.axeX = "Millesime", .axeZ = "Type", .type = 1, .vue3D = false});
    ASSERT_EQ(g.series.size(), 4);
    const QStringList types{"Blanc", "Effervescent", "Rouge", "Vin jaune"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.series[i].titre, types[i]);
        EXPECT_EQ(g.series[i].couleur, DonneCouleurType(types[i]));
        EXPECT_EQ(g.series[i].type, TypeSerie::Courbe);
        EXPECT_EQ(g.series[i].epaisseurTrait, 2);
    }
    // Series 2 is "Rouge", and the first row's "Rouge" cell holds 7.
    EXPECT_EQ(g.series[2].points[0].valeur, 7);
    // These pin two entries of the type colour table; "Rosé" has no column in this result, so the
    // table covers more types than the result does.
    EXPECT_EQ(DonneCouleurType("Vin jaune"), QColor(150, 0, 255));
    EXPECT_EQ(DonneCouleurType("Rosé"), QColor(255, 128, 128));

    // Another second axis: the series go by the colour sequence.
    const graphs::Graphique autre =
        ConstruitGraphique(r, {.axeX = "Millesime", .axeZ = "Region", .vue3D = true});
    // With "Region" as second axis, no series gets a colour from the type table.
    EXPECT_FALSE(autre.series[0].couleur.isValid());
    EXPECT_EQ(autre.series[0].epaisseurTrait, 2);  // bars keep their default
}

// When the X axis is "Type", a pie's slices each take the colour that DonneCouleurType gives their
// label.
TEST(DonneesGraphe, SecteurParTypeColoreChaquePart) {
    const auto r =
        resultat({"Type", "XVal", "1"}, {{"Blanc", "Blanc", 1}, {"Rosé", "Rosé", 3}, {"Rouge", "Rouge", 2}});
    const graphs::Graphique g =
        ConstruitGraphique(r, {.axeX = "Type", .axeZ = " ", .type = 3, .marques = 6, .legende = true});
    ASSERT_EQ(g.series.size(), 1);
    EXPECT_EQ(g.series[0].type, TypeSerie::Secteur);
    EXPECT_EQ(g.series[0].marques, graphs::Marques::LibellePourcentage);
    EXPECT_TRUE(g.legende);
    for (const graphs::Point& p : g.series[0].points) {
        EXPECT_EQ(p.couleur, DonneCouleurType(p.libelle)) << p.libelle.toStdString();
    }
    // A pie by another axis leaves the slices to the sequence.
    const graphs::Graphique region = ConstruitGraphique(r, {.axeX = "Region", .type = 3});
    EXPECT_FALSE(region.series[0].points[0].couleur.isValid());
}

// The sort values follow the statement's formula, year*365 + month*30: March 2020 gives 2020*365 +
// 3*30 = 2020*365 + 90, and July gives 2020*365 + 210.
TEST(DonneesGraphe, DatesPlaceesParLeurValeurDeTri) {
    // March, April and July 2020, January 2021: months without movements leave gaps.
    const auto r = resultat({"Expr1000", "XVal", "1"}, {{"mars 2020", 2020 * 365 + 90, 5},
                                                        {"avr. 2020", 2020 * 365 + 120, 18},
                                                        {"juil. 2020", 2020 * 365 + 210, 3},
                                                        {"janv. 2021", 2021 * 365 + 30, 2}});
    // Each of the four date axes copies XVal into x; point 1 is April, so its x is 2020*365 + 120.
    for (const char* axe : {"Mois et année", "Année", "Mois", "Trimestre et année"}) {
        const graphs::Graphique g = ConstruitGraphique(r, {.axeX = axe});
        ASSERT_EQ(g.series.size(), 1);
        EXPECT_EQ(g.series[0].points[1].x, 2020 * 365 + 120) << axe;
    }
    // The same rows on the "Type" axis keep x empty, so their points stay evenly spaced.
    const graphs::Graphique type = ConstruitGraphique(r, {.axeX = "Type"});
    EXPECT_FALSE(type.series[0].points[1].x.has_value());

    // Laid out: April to July is three times March to April.
    const graphs::Graphique g = ConstruitGraphique(r, {.axeX = "Mois et année", .vue3D = false});
    // The chart is laid out in an 800×400 rectangle, and zone({series, point}) gives the area
    // drawn for one point.
    const graphs::Scene scene(g, QRectF(0, 0, 800, 400));
    const auto mars = scene.zone({0, 0});
    const auto avril = scene.zone({0, 1});
    const auto juillet = scene.zone({0, 2});
    ASSERT_TRUE(mars && avril && juillet);
    // April minus March is 30 units and July minus April is 90, so the second gap should be three
    // times the first, within 2 pixels.
    const double mois = avril->center().x() - mars->center().x();
    // A gap above 1 pixel shows that the points were not drawn on top of each other.
    EXPECT_GT(mois, 1.0);
    EXPECT_NEAR(juillet->center().x() - avril->center().x(), 3 * mois, 2.0);
}

// The display options are passed through: disposition 2 gives Empile, and disposition 1 gives
// FaceAFace.
TEST(DonneesGraphe, ChoixDAffichage) {
    const auto r = resultat({"Type", "XVal", "1"}, {{"Rouge", "Rouge", 2}});
    const graphs::Graphique g = ConstruitGraphique(
        r, {.axeX = "Type", .disposition = 2, .vue3D = true, .legende = false, .libelles90 = false});
    EXPECT_EQ(g.disposition, graphs::Disposition::Empile);
    EXPECT_TRUE(g.vue3D);
    EXPECT_FALSE(g.legende);
    EXPECT_FALSE(g.libelles90);
    EXPECT_EQ(ConstruitGraphique(r, {.disposition = 1}).disposition, graphs::Disposition::FaceAFace);
    // Fewer than three columns: nothing to draw.
    EXPECT_TRUE(ConstruitGraphique(resultat({"Type", "XVal"}, {{"Rouge", "Rouge"}}), {}).series.isEmpty());
}

}  // namespace
}  // namespace vinorium::graphes::test
