// The graph statement builder: what each list offers after a choice above it,
// the title, the statement text of the main combinations, and the rows those
// statements give on a small cellar.

#include "graphes/requetegraphe.h"

#include "cavegraphes.h"
#include "data/requetes.h"
#include "graphes/donneesgraphe.h"

#include <gtest/gtest.h>

namespace vinorium::graphes::test {
namespace {

// Custom field labels are made from "Perso " plus the field name's last character, so
// "ChampPerso3" reads as "Perso 3"; the options are the defaults, with 2024 as the year.
CataloguesGraphe catalogues() {
    return CataloguesGraphe::Construit(
        [](const QString& champ) { return QStringLiteral("Perso ") + champ.right(1); }, OptionsClassement{},
        2024);
}

// Joins a list into one string so that failure messages show the whole list.
std::string texte(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// Each operation offers its own set of measures: counting offers everything, a sum only Prix, and
// the extremes only numeric measures.
TEST(ListesGraphe, MesuresOffertesSelonLOperation) {
    const auto c = catalogues();
    EXPECT_EQ(c.LibellesOperations(), QStringList({"le nombre", "la somme", "le maximum", "le minimum"}));
    EXPECT_EQ(texte(c.MesuresOffertes("le nombre")),
              "Bouteilles en cave | Bouteilles sorties | Bouteilles entrées | Appellation | Millesime | "
              "Region | Vin");
    EXPECT_EQ(texte(c.MesuresOffertes("la somme")), "Prix");
    for (const char* extreme : {"le maximum", "le minimum"}) {
        EXPECT_EQ(texte(c.MesuresOffertes(extreme)),
                  "Bouteilles sorties | Bouteilles entrées | Millesime | Prix");
    }
}

// Each case gives a measure and a first axis, plus items that must or must not appear in the
// first-axis list and in the second-axis list under that axis.
struct CasAxes {
    const char* mesure;
    const char* axeX;
    std::vector<const char*> absentsX;  // first axes not offered
    std::vector<const char*> presentsX;
    std::vector<const char*> absentsZ;  // second axes not offered under axeX
    std::vector<const char*> presentsZ;
};

class AxesGraphe : public ::testing::TestWithParam<CasAxes> {};

// The first-axis list depends only on the measure; the second-axis list depends on both the
// measure and the chosen first axis.
TEST_P(AxesGraphe, ListesDesAxes) {
    const CasAxes& cas = GetParam();
    const auto c = catalogues();
    const QStringList x = c.AxesXOfferts(QString::fromUtf8(cas.mesure));
    const QStringList z = c.AxesZOfferts(QString::fromUtf8(cas.mesure), QString::fromUtf8(cas.axeX));
    for (const char* a : cas.absentsX) {
        EXPECT_FALSE(x.contains(QString::fromUtf8(a))) << a << " in " << texte(x);
    }
    for (const char* a : cas.presentsX) {
        EXPECT_TRUE(x.contains(QString::fromUtf8(a))) << a << " not in " << texte(x);
    }
    for (const char* a : cas.absentsZ) {
        EXPECT_FALSE(z.contains(QString::fromUtf8(a))) << a << " in " << texte(z);
    }
    for (const char* a : cas.presentsZ) {
        EXPECT_TRUE(z.contains(QString::fromUtf8(a))) << a << " not in " << texte(z);
    }
    EXPECT_EQ(z.value(0), kAucunAxe);  // the none row always comes first
}

INSTANTIATE_TEST_SUITE_P(
    Regles, AxesGraphe,
    ::testing::Values(
        // Region leaves out itself and Appellation; no date axis for stock.
        CasAxes{"Region",
                "Type",
                {"Region", "Appellation", "Année", "Mois"},
                {"Type", "Prix"},
                {"Region", "Appellation", "Type"},
                {"Millesime"}},
        // Dates only for entries and exits; the measure never as an axis.
        CasAxes{"Bouteilles sorties",
                "Mois et année",
                {},
                {"Année", "Mois", "Mois et année", "Trimestre et année", "Appellation"},
                {"Mois et année"},
                {"Type", "Region"}},
        CasAxes{"Millesime",
                "Appellation",
                {"Millesime", "Mois et année"},
                {"Appellation", "Region"},
                {"Millesime", "Appellation", "Region"},
                {"Type", "Boire avant"}},
        // Custom fields carry their labels.
        CasAxes{"Vin", "Perso 3", {"ChampPerso3"}, {"Perso 1", "Perso 5"}, {"Perso 3"}, {"Perso 2"}}));

// Only the first six entries and those from index 11 on are checked; date axes come last, after
// the alphabetical fields.
TEST(ListesGraphe, OrdreDesListesEtReselection) {
    const auto c = catalogues();
    const QStringList x = c.AxesXOfferts("Bouteilles entrées");
    EXPECT_EQ(texte(x.mid(0, 6)), "Appellation | Conditionnement | Attendre | Boire avant | Millesime | Nom");
    EXPECT_EQ(texte(x.mid(11)),
              "Prix | Recoltant | Region | Tranche de prix | Type | Vieillissement | Année | Mois | "
              "Mois et année | Trimestre et année");
    // The second axis puts "Boire avant" before "Attendre".
    EXPECT_EQ(texte(c.AxesZOfferts("Vin", "Type").mid(0, 5)),
              "  | Appellation | Conditionnement | Boire avant | Attendre");

    // A choice that is still offered is kept; "Appellation" is not offered under Region, and here
    // the result is that list's first item. An empty list gives an empty string.
    EXPECT_EQ(Reselectionne(x, "Type"), "Type");
    EXPECT_EQ(Reselectionne(c.AxesXOfferts("Region"), "Appellation"), "Conditionnement");
    EXPECT_EQ(Reselectionne({}, "Type"), QString());
}

// The operation's noun is capitalised and its article dropped, the rest is lower-cased, and "et
// par" is added only when the second axis is not kAucunAxe.
TEST(ListesGraphe, Titre) {
    EXPECT_EQ(TitreGraphe("le nombre", "Bouteilles sorties", "Mois et année", kAucunAxe),
              "Nombre de bouteilles sorties par mois et année");
    EXPECT_EQ(TitreGraphe("la somme", "Prix", "Region", "Type"), "Somme de prix par region et par type");
    // Only ASCII letters change case.
    EXPECT_EQ(TitreGraphe("le maximum", "Bouteilles entrées", "Année", "Perso 1"),
              "Maximum de bouteilles entrées par année et par perso 1");
}

// Each case gives the test name gtest uses, the chart definition, the selection text, and the
// expected kind and statement.
struct CasRequete {
    const char* nom;
    DefinitionGraphe definition;
    const char* selection;
    RequeteGraphe::Genre genre;
    const char* sql;
};

class RequeteGrapheTexte : public ::testing::TestWithParam<CasRequete> {};

TEST_P(RequeteGrapheTexte, Instruction) {
    const CasRequete& cas = GetParam();
    const RequeteGraphe r =
        ConstruitRequeteGraphe(catalogues(), cas.definition, QString::fromUtf8(cas.selection));
    EXPECT_EQ(r.genre, cas.genre);
    EXPECT_EQ(r.sql.toStdString(), cas.sql);
}

// This selection carries an EXISTS subquery; the cases below show it gives Groupement without a
// second axis and Refusee with one when it is used.
const char* const kExiste =
    "(Cptr IN (SELECT Cptr FROM [Sortie cave] WHERE EXISTS (SELECT 1 FROM Vins WHERE Vins.Cptr = [Sortie "
    "cave].Cptr)))";

// The statements use the Access crosstab form TRANSFORM … PIVOT: "PIVOT 1" makes a single value
// column named "1", and a field in the pivot makes one column per value. Counting wines filters on
// the highest Cptr per group, sums count bottles, exits are filtered as negative and the largest
// exit is negated from Min, and an unknown measure gives Incomplete with no statement.
INSTANTIATE_TEST_SUITE_P(
    Combinaisons, RequeteGrapheTexte,
    ::testing::Values(
        CasRequete{
            "NombreDeVinsParType",
            {.mesure = "Vin", .axeX = "Type"},
            "",
            RequeteGraphe::Genre::Croisee,
            "TRANSFORM Count(Cptr) AS Y SELECT Type, Type AS XVal FROM RequeteInitiale AS TableSource "
            "WHERE cptr IN (SELECT MAX(Cptr) FROM RequeteInitiale AS TableSource GROUP BY Type, Cptr) AND "
            "(QuantiteRestante > 0) AND NOT ISNULL(Type) GROUP BY Type, Type ORDER BY Type PIVOT 1"},
        // The number of bottles is a sum; a second axis is the pivot.
        CasRequete{"BouteillesParMillesimeEtType",
                   {.mesure = "Bouteilles en cave", .axeX = "Millesime", .axeZ = "Type"},
                   "",
                   RequeteGraphe::Genre::Croisee,
                   "TRANSFORM Sum(QuantiteRestante) AS Y SELECT Millesime, Millesime AS XVal FROM "
                   "RequeteInitiale AS TableSource WHERE (QuantiteRestante > 0) AND NOT ISNULL(Millesime) "
                   "GROUP BY Millesime, Millesime ORDER BY Millesime PIVOT Type"},
        // Exits, stored negative: the largest is the lowest quantity, negated;
        // no stock filter.
        CasRequete{
            "MaximumDesSortiesParMois",
            {.operation = "le maximum", .mesure = "Bouteilles sorties", .axeX = "Mois et année"},
            "",
            RequeteGraphe::Genre::Croisee,
            "TRANSFORM -Min(QuantiteEntreeSortie) AS Y SELECT Format(DateEntreeSortie, 'mmm yyyy'), "
            "Val(Format(DateEntreeSortie, 'yyyy')) * 365 + val(Format(DateEntreeSortie, 'mm')) * 30 AS "
            "XVal FROM RequeteConsommation AS TableSource WHERE (QuantiteEntreeSortie < 0) AND NOT "
            "ISNULL(Format(DateEntreeSortie, 'mmm yyyy')) GROUP BY Format(DateEntreeSortie, 'mmm yyyy'), "
            "Val(Format(DateEntreeSortie, 'yyyy')) * 365 + val(Format(DateEntreeSortie, 'mm')) * 30 "
            "ORDER BY Val(Format(DateEntreeSortie, 'yyyy')) * 365 + val(Format(DateEntreeSortie, 'mm')) "
            "* 30 PIVOT 1"},
        CasRequete{
            "EntreesParAnneeSurLaSelection",
            {.mesure = "Bouteilles entrées", .axeX = "Année", .selectionEnCours = true},
            "(Type = 'Rouge')",
            RequeteGraphe::Genre::Croisee,
            "TRANSFORM Sum(QuantiteEntreeSortie) AS Y SELECT Format(DateEntreeSortie, 'yyyy'), "
            "Val(Format(DateEntreeSortie, 'yyyy')) AS XVal FROM RequeteConsommation AS TableSource WHERE "
            "(Type = 'Rouge') AND (QuantiteEntreeSortie > 0) AND NOT ISNULL(Format(DateEntreeSortie, "
            "'yyyy')) GROUP BY Format(DateEntreeSortie, 'yyyy'), Val(Format(DateEntreeSortie, 'yyyy')) "
            "ORDER BY Val(Format(DateEntreeSortie, 'yyyy')) PIVOT 1"},
        // Distinct counting takes the second axis into its grouping.
        CasRequete{
            "AppellationsParRegionEtType",
            {.mesure = "Appellation", .axeX = "Region", .axeZ = "Type", .selectionEnCours = true},
            "(Millesime > 2000)",
            RequeteGraphe::Genre::Croisee,
            "TRANSFORM Count(Appellation) AS Y SELECT Region, Region AS XVal FROM RequeteInitiale AS "
            "TableSource WHERE cptr IN (SELECT MAX(Cptr) FROM RequeteInitiale AS TableSource GROUP BY "
            "Region, Appellation, Type) AND (Millesime > 2000) AND NOT ISNULL(Region) GROUP BY Region, "
            "Region ORDER BY Region PIVOT Type"},
        // A selection on movements: a plain grouping without second axis, refused with one.
        CasRequete{
            "SelectionExistsSansSecondAxe",
            {.operation = "la somme", .mesure = "Prix", .axeX = "Type", .selectionEnCours = true},
            kExiste,
            RequeteGraphe::Genre::Groupement,
            "SELECT Type, Type AS XVal, Sum(PrixBouteille*QuantiteRestante) AS Y FROM RequeteInitiale AS "
            "TableSource WHERE (Cptr IN (SELECT Cptr FROM [Sortie cave] WHERE EXISTS (SELECT 1 FROM Vins "
            "WHERE Vins.Cptr = [Sortie cave].Cptr))) AND NOT ISNULL(Type) GROUP BY Type, Type ORDER BY "
            "Type "},
        CasRequete{"SelectionExistsAvecSecondAxe",
                   {.mesure = "Vin", .axeX = "Type", .axeZ = "Millesime", .selectionEnCours = true},
                   kExiste,
                   RequeteGraphe::Genre::Refusee,
                   ""},
        // The selection is not read when unchecked.
        CasRequete{"SelectionExistsDecochee",
                   {.operation = "le minimum", .mesure = "Millesime", .axeX = "Region", .axeZ = "Type"},
                   kExiste,
                   RequeteGraphe::Genre::Croisee,
                   "TRANSFORM Min(Millesime) AS Y SELECT Region, Region AS XVal FROM RequeteInitiale AS "
                   "TableSource WHERE (QuantiteRestante > 0) AND NOT ISNULL(Region) GROUP BY Region, Region "
                   "ORDER BY Region PIVOT Type"},
        CasRequete{
            "MesureInconnue", {.mesure = "Poids", .axeX = "Type"}, "", RequeteGraphe::Genre::Incomplete, ""}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// For derived classes, the display expression is selected as the label and the sort expression as
// XVal and in ORDER BY, so price bands sort by value; the pivot uses the second axis's display
// expression, built for 2024.
TEST(RequeteGraphe, TriDesClassesDerivees) {
    const auto c = catalogues();
    const OptionsClassement options;
    const RequeteGraphe r =
        ConstruitRequeteGraphe(c, {.mesure = "Vin", .axeX = "Tranche de prix", .axeZ = "Vieillissement"}, {});
    const QString ecran = DonneExpressionTranchePrix(RoleExpression::sEcran, options);
    const QString tri = DonneExpressionTranchePrix(RoleExpression::nTri, options);
    EXPECT_TRUE(r.sql.contains(QStringLiteral("SELECT ") + ecran + QStringLiteral(", ") + tri +
                               QStringLiteral(" AS XVal ")));
    EXPECT_TRUE(r.sql.endsWith(QStringLiteral("ORDER BY ") + tri + QStringLiteral(" PIVOT ") +
                               DonneExpressionVieillissement(RoleExpression::sEcran, options, 2024)));
}

// The statements run on a cellar: every value as the cellar holds it.
class RequeteGrapheCave : public CaveGraphes {
  protected:
    // Builds the statement with the real custom-field labels, checks that it is not empty, runs it
    // on the cellar and reads the result.
    ResultatGraphe execute(const DefinitionGraphe& d, const QString& selection = QString()) {
        const auto c = CataloguesGraphe::Construit([](const QString& n) { return DonneLibelleChampPerso(n); },
                                                   OptionsClassement{}, 2024);
        const RequeteGraphe r = ConstruitRequeteGraphe(c, d, selection);
        EXPECT_NE(r.sql, QString());
        data::Query q(&programme().dbBase);
        OuvreRequete(q, r.sql);
        return LitResultat(q);
    }
    // Rows as text: label, then each value (Null as "-"), without XVal.
    static QStringList lignes(const ResultatGraphe& r) {
        QStringList textes;
        for (const QVariantList& l : r.lignes) {
            QStringList t{l.value(0).toString()};
            for (int i = 2; i < l.size(); ++i) {
                t << (l.at(i).isValid() ? QString::number(l.at(i).toDouble()) : QStringLiteral("-"));
            }
            textes << t.join(QLatin1Char(' '));
        }
        return textes;
    }
};

// Each case runs one combination and compares the value column names with the rows as text.
TEST_F(RequeteGrapheCave, LignesDesCombinaisons) {
    const struct {
        DefinitionGraphe definition;
        QString selection;
        QStringList colonnesValeurs;
        QStringList lignes;
    } cas[] = {
        // Bottles in stock: Chablis 11; Margaux 4 + Bordeaux 3.
        {{.mesure = "Bouteilles en cave", .axeX = "Millesime", .axeZ = "Type"},
         {},
         {"Blanc", "Rouge"},
         {"2005 - 7", "2018 11 -"}},
        // Wines still in stock, by type.
        {{.mesure = "Vin", .axeX = "Type"}, {}, {"1"}, {"Blanc 1", "Rouge 2"}},
        // Appellations per region (Sancerre drunk out).
        {{.mesure = "Appellation", .axeX = "Region"}, {}, {"1"}, {"Bordeaux 2", "Bourgogne 1"}},
        // Exits counted positively, by month, in date order; none in between.
        {{.mesure = "Bouteilles sorties", .axeX = "Mois et année"},
         {},
         {"1"},
         {"juil. 2020 3", "janv. 2021 2"}},
        {{.operation = "le maximum", .mesure = "Bouteilles sorties", .axeX = "Année", .axeZ = "Type"},
         {},
         {"Blanc", "Rouge"},
         {"2020 2 -", "2021 - 2"}},
        {{.operation = "le minimum", .mesure = "Bouteilles sorties", .axeX = "Année"},
         {},
         {"1"},
         {"2020 1", "2021 2"}},
        {{.operation = "la somme", .mesure = "Prix", .axeX = "Type"}, {}, {"1"}, {"Blanc 220", "Rouge 190"}},
        {{.mesure = "Bouteilles entrées", .axeX = "Trimestre et année"},
         {},
         {"1"},
         {"1er 2020 5", "2ème 2020 18"}},
        // The current selection replaces the stock filter: the drunk-out white counts.
        {{.mesure = "Vin", .axeX = "Type", .selectionEnCours = true},
         QStringLiteral("(Millesime = 2018)"),
         {"1"},
         {"Blanc 2"}},
    };
    // The title names the failing case in gtest's output.
    for (const auto& c : cas) {
        SCOPED_TRACE(
            TitreGraphe(c.definition.operation, c.definition.mesure, c.definition.axeX, c.definition.axeZ)
                .toStdString());
        const ResultatGraphe r = execute(c.definition, c.selection);
        // The value columns start after the label and XVal columns: they are the pivot values, or
        // "1" with no second axis.
        EXPECT_EQ(r.colonnes.mid(2), c.colonnesValeurs);
        EXPECT_EQ(lignes(r), c.lignes);
    }
}

// The EXISTS selection without a second axis runs as a plain grouping: there is a single value
// column named by the statement's alias "Y" rather than by a pivot.
TEST_F(RequeteGrapheCave, SelectionSurLesMouvementsEnGroupementSimple) {
    const QString existe = QStringLiteral(
        "(EXISTS (SELECT * FROM [Sortie cave] AS S WHERE S.Cptr = TableSource.Cptr AND "
        "S.QuantiteEntreeSortie < 0))");
    const ResultatGraphe r =
        execute({.mesure = "Bouteilles en cave", .axeX = "Type", .selectionEnCours = true}, existe);
    EXPECT_EQ(r.colonnes.value(2), QStringLiteral("Y"));
    // Wines with an exit: Chablis 11, Sancerre 0; Margaux 4.
    EXPECT_EQ(lignes(r), QStringList({"Blanc 11", "Rouge 4"}));
}

}  // namespace
}  // namespace vinorium::graphes::test
