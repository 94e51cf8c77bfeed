// The report catalogues without a window: what each report type offers, the
// gauge's share of the page, the default title.

#include "etats/catalogues.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vinorium::etats::test {
namespace {

// Relabels only ChampPerso1, as Cépage; every other name comes back unchanged, so ChampPerso2
// keeps its raw name as its label.
QString libelleCepage(const QString& nom) {
    return nom == QLatin1String("ChampPerso1") ? QStringLiteral("Cépage") : nom;
}

// Every test here that needs no particular options builds from these arguments; the grouping test
// uses other values to show that the options and the year really reach the computed expressions.
Catalogues catalogues() {
    return Catalogues::Construit(libelleCepage, {5, 2, 5}, 2024);
}

// Keeps the first member of each pair, the label, and drops the checked flag.
QStringList libelles(const QList<ElementListe>& elements) {
    QStringList l;
    for (const auto& e : elements) {
        l << e.first;
    }
    return l;
}

TEST(Catalogues, NumbersAndFixedLabelsAreUniqueAndCustomFieldsTakeTheirLabels) {
    const Catalogues c = catalogues();
    QSet<int> numeros;
    QSet<QString> fixes;
    for (const ColonneCatalogue& col : c.colonnes) {
        EXPECT_FALSE(numeros.contains(col.numero)) << col.numero;
        numeros.insert(col.numero);
        // Numbers 17 to 21 are left out of the label check because their labels come from the
        // labelling function and may repeat a fixed label; 17 and 18 are shown below to be the
        // first two custom fields.
        if (col.numero < 17 || col.numero > 21) {
            EXPECT_FALSE(fixes.contains(col.libelle)) << col.libelle.toStdString();
            fixes.insert(col.libelle);
        }
    }
    // Thirty distinct numbers, one per catalogue column.
    EXPECT_EQ(numeros.size(), 30);
    EXPECT_EQ(c.colonne(QStringLiteral("Cépage"))->numero, 17);
    EXPECT_EQ(c.colonne(QStringLiteral("ChampPerso2"))->numero, 18);
    EXPECT_NE(c.regroupement(QStringLiteral("Cépage")), nullptr);
    // The sort key found through the custom label still sorts on the stored field ChampPerso1.
    EXPECT_EQ(c.tri(QStringLiteral("Cépage"))->champ, QStringLiteral("ChampPerso1"));

    // The grid the saved parameters go through: number, expression, label…
    const GrilleDefinition grille = c.grilleColonnes();
    ASSERT_EQ(grille.size(), 30);
    // Row 17 sits at index 16 and carries the relabelled Cépage with width 100 and empty trailing
    // fields, while row 9, a movement-only column, fills its last two fields with Quantité and
    // EntreesSorties.
    EXPECT_EQ(grille[16], (QStringList{"17", "ChampPerso1", "Cépage", "100", "0", "", ""}));
    EXPECT_EQ(grille[8], (QStringList{"9", "'Qte : ' + %sQuantiteEntreeSortie", "Quantité entrée/sortie",
                                      "45", "1", "Quantité", "EntreesSorties"}));
}

TEST(Catalogues, ComputedGroupingsAreBuiltFromTheOptionsGiven) {
    // These differ from the {5, 2, 5} and 2024 used elsewhere, so matching expressions prove the
    // catalogue computes them from its arguments rather than from fixed values.
    const OptionsClassement options{10, 3, 7};
    const Catalogues c = Catalogues::Construit(libelleCepage, options, 2030);
    const RegroupementCatalogue* tranche = c.regroupement(QStringLiteral("Tranche de prix"));
    ASSERT_NE(tranche, nullptr);
    // The stored expression is the screen-role expression followed by an alias, here Tranche.
    EXPECT_EQ(tranche->expression,
              DonneExpressionTranchePrix(RoleExpression::sEcran, options) + QStringLiteral(" AS Tranche"));
    EXPECT_EQ(tranche->champTri, QStringLiteral("PrixBouteille"));
    const RegroupementCatalogue* age = c.regroupement(QStringLiteral("Vieillissement"));
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->expression, DonneExpressionVieillissement(RoleExpression::sEcran, options, 2030) +
                                   QStringLiteral(" AS Vieillissement"));
    EXPECT_EQ(age->champTri, QStringLiteral("BoireAvant"));
    EXPECT_EQ(c.regroupement(QStringLiteral("Date(mois)"))->champTri, QStringLiteral("DateEntreeSortie"));
    // A plain grouping such as Appellation has no separate sort field.
    EXPECT_TRUE(c.regroupement(QStringLiteral("Appellation"))->champTri.isEmpty());
}

// What each report type offers: columns with their default checks, groupings
// and sort keys.
struct CasType {
    const char* type;
    QStringList colonnesPresentes;
    QStringList colonnesAbsentes;
    bool datesOffertes;
};

class ParType : public ::testing::TestWithParam<CasType> {};

TEST_P(ParType, OffersTheRowsOfItsRestriction) {
    const CasType& cas = GetParam();
    const QString type = QString::fromUtf8(cas.type);
    const Catalogues c = catalogues();
    const QList<ElementListe> colonnes = c.colonnesParDefaut(type);
    for (const QString& l : cas.colonnesPresentes) {
        EXPECT_TRUE(libelles(colonnes).contains(l)) << l.toStdString();
    }
    for (const QString& l : cas.colonnesAbsentes) {
        EXPECT_FALSE(libelles(colonnes).contains(l)) << l.toStdString();
    }
    // Each type drops the two rows of the other list: 30 catalogue columns minus 2 leaves 28.
    EXPECT_EQ(colonnes.size(), 28);
    EXPECT_EQ(colonnes.first(), ElementListe(QStringLiteral("Nom (vin ou récoltant)"), true));
    // Default checks differ by row: the first is checked, Type at index 4 is not.
    EXPECT_EQ(colonnes[4], ElementListe(QStringLiteral("Type"), false));

    const QStringList regroupements = c.libellesRegroupement(type);
    const QStringList tris = c.libellesTri(type);
    // Aucun heads both lists, so the first choice is always no grouping and no sort.
    EXPECT_EQ(regroupements.first(), QStringLiteral("Aucun"));
    EXPECT_EQ(tris.first(), QStringLiteral("Aucun"));
    for (const char* date : {"Date(année)", "Date(trimestre)", "Date(mois)", "Date(semaine)"}) {
        EXPECT_EQ(regroupements.contains(QString::fromUtf8(date)), cas.datesOffertes) << date;
    }
    // The four date groupings are the whole difference, 24 with them and 20 without; the sort keys
    // differ only by the single Date key, 23 against 22.
    EXPECT_EQ(regroupements.size(), cas.datesOffertes ? 24 : 20);
    EXPECT_EQ(tris.contains(QStringLiteral("Date")), cas.datesOffertes);
    EXPECT_EQ(tris.size(), cas.datesOffertes ? 23 : 22);
}

const QStringList kVinsSeulement = {QStringLiteral("Quantité restante"), QStringLiteral("Position")};
const QStringList kMouvementsSeulement = {QStringLiteral("Date"), QStringLiteral("Quantité entrée/sortie")};

// The three movement types share one expectation: dates offered and the wine-only rows hidden.
INSTANTIATE_TEST_SUITE_P(Types, ParType,
                         ::testing::Values(CasType{"Vins", kVinsSeulement, kMouvementsSeulement, false},
                                           CasType{"Entrées", kMouvementsSeulement, kVinsSeulement, true},
                                           CasType{"Sorties", kMouvementsSeulement, kVinsSeulement, true},
                                           CasType{"Mouvements", kMouvementsSeulement, kVinsSeulement,
                                                   true}));

TEST(Catalogues, OccupiedWidthAndTheGaugesShareOfThePage) {
    const Catalogues c = catalogues();
    // Default columns of a wine list: eleven checked, 645 pixels plus 5 each.
    EXPECT_EQ(c.largeurOccupee(c.colonnesParDefaut(QStringLiteral("Vins"))), 700);
    // Only checked rows count: Robe is unchecked, and the total stays at 45, the same as Prix
    // alone below, so Disparue adds nothing.
    EXPECT_EQ(c.largeurOccupee({{QStringLiteral("Prix"), true},
                                {QStringLiteral("Robe"), false},
                                {QStringLiteral("Disparue"), true}}),
              45);
    // A custom label equal to a fixed one finds the fixed row first.
    const Catalogues double_ = Catalogues::Construit(
        [](const QString& nom) { return nom == QLatin1String("ChampPerso1") ? QStringLiteral("Prix") : nom; },
        {}, 2024);
    // Had the custom row been matched, its width of 100 seen in the grid would have changed the
    // total.
    EXPECT_EQ(double_.largeurOccupee({{QStringLiteral("Prix"), true}}), 45);

    struct Cas {
        int occupee;
        bool paysage;
        int pourcentage;
    };
    // Expected values follow 100 × width ÷ 718 in portrait and ÷ 1047 in landscape, rounded down
    // and capped at 100: 70000 ÷ 718 gives 97, 70000 ÷ 1047 gives 66, 71700 ÷ 718 gives 99, 718
    // and 2000 reach 100, 104600 ÷ 1047 gives 99, and 0 gives 0.
    for (const Cas& cas : {Cas{700, false, 97}, Cas{700, true, 66}, Cas{717, false, 99}, Cas{718, false, 100},
                           Cas{2000, false, 100}, Cas{1046, true, 99}, Cas{0, true, 0}}) {
        EXPECT_EQ(PourcentageOccupe(cas.occupee, cas.paysage), cas.pourcentage)
            << cas.occupee << (cas.paysage ? " paysage" : " portrait");
    }
}

TEST(Catalogues, DefaultTitle) {
    struct Cas {
        const char* type;
        const char* regroupement;
        const char* titre;
    };
    // Aucun and an empty grouping both leave the title without its par suffix; any other grouping
    // label is appended as it stands, custom labels included.
    for (const Cas& cas : {Cas{"Sorties", "Date(mois)", "Liste des Sorties par Date(mois)"},
                           Cas{"Vins", "Aucun", "Liste des Vins"}, Cas{"Entrées", "", "Liste des Entrées"},
                           Cas{"Mouvements", "Cépage", "Liste des Mouvements par Cépage"}}) {
        EXPECT_EQ(TitreEtat(QString::fromUtf8(cas.type), QString::fromUtf8(cas.regroupement)),
                  QString::fromUtf8(cas.titre));
    }
}

}  // namespace
}  // namespace vinorium::etats::test
