// The counts and stock checks over a wine's movements, without a window.

#include "card/stock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

namespace vinorium::card {

// Lets gtest print a movement as sign, quantity and position, for example "+6@3" or "-2@3", in
// failure messages instead of raw bytes; [[maybe_unused]] silences the warning when no failure
// uses it.
[[maybe_unused]] static void PrintTo(const Mouvement& m, std::ostream* os) {
    *os << (m.sens == Sens::Entree ? "+" : "-") << m.quantite << "@" << m.position.toStdString();
}

namespace {

// Entries and exits carry a positive quantity, their direction coming from Sens; dates are fixed
// texts, because these checks go by position and quantity.
Mouvement entree(int n, const char* position) {
    return {Sens::Entree, QStringLiteral("01/01/2020"), n, QString::fromLatin1(position), QString()};
}
Mouvement sortie(int n, const char* position) {
    return {Sens::Sortie, QStringLiteral("02/01/2020"), n, QString::fromLatin1(position), QString()};
}

// Entries 6@3, 12@12, 5@4, 2@"" (no date, migrated); exits 2@3, 3@12, 5@4.
Mouvements cave() {
    // Entry of 2 at position 7 with its date cleared, to show an undated entry still counts. The
    // totals are 25 in and 10 out, 15 left: 4 at 3, 9 at 12, 0 at 4, 2 at 7.
    Mouvement sansDate = entree(2, "7");
    sansDate.date.clear();
    return {entree(6, "3"), entree(12, "12"), entree(5, "4"), sansDate,
            sortie(2, "3"), sortie(3, "12"),  sortie(5, "4")};
}

// position "" stands for every position; exclue is the index in cave() of a movement left out of
// the count, -1 for none; entrees and sorties are only checked when nothing is left out.
struct CasReste {
    const char* position;
    int exclue;
    int reste;
    int entrees;
    int sorties;
};

class Reste : public ::testing::TestWithParam<CasReste> {};

TEST_P(Reste, EntriesMinusExitsAtAPositionLeavingOneOut) {
    const CasReste& c = GetParam();
    const QString p = QString::fromLatin1(c.position);
    // Worked cases: leaving out index 0 (6 in at 3) leaves 0 − 2 = −2 at position 3; leaving out
    // index 4 (2 out at 3) leaves 6; leaving out index 6 (5 out at 4) over every position leaves
    // 25 − 5 = 20.
    EXPECT_EQ(CalculeQuantiteRestante(cave(), p, c.exclue), c.reste);
    if (c.exclue < 0) {
        EXPECT_EQ(CalculeQuantiteEntreeSortie(cave(), Sens::Entree, p), c.entrees);
        EXPECT_EQ(CalculeQuantiteEntreeSortie(cave(), Sens::Sortie, p), c.sorties);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mouvements, Reste,
    ::testing::Values(CasReste{"", -1, 15, 25, 10},  // every position, the dateless entry counted
                      CasReste{"3", -1, 4, 6, 2}, CasReste{"4", -1, 0, 5, 5},
                      CasReste{"03", -1, 0, 0, 0},  // positions are texts
                      CasReste{"99", -1, 0, 0, 0},  // never used
                      CasReste{"3", 0, -2, 0, 0},   // without its entry, position 3 is short
                      CasReste{"3", 4, 6, 0, 0},    // without its exit
                      CasReste{"12", 0, 9, 0, 0},   // another position's movement left out
                      CasReste{"", 6, 20, 0, 0}));

// mouvements are a wine's movements, and position and n describe the exit being asked for.
struct CasSortie {
    const char* nom;
    Mouvements mouvements;
    const char* position;
    int n;
    const char* refus;  // nullptr: accepted
};

class Sortie : public ::testing::TestWithParam<CasSortie> {};

TEST_P(Sortie, AnExitIsCheckedAgainstTheStockOfItsPosition) {
    const CasSortie& c = GetParam();
    // The optional holds the refusal message; it is empty when the exit of n bottles at that
    // position is allowed.
    const auto refus = RefusSortie(c.mouvements, QString::fromLatin1(c.position), c.n);
    if (c.refus) {
        ASSERT_TRUE(refus.has_value()) << c.nom;
        EXPECT_EQ(refus->toStdString(), c.refus) << c.nom;
    } else {
        EXPECT_FALSE(refus.has_value()) << c.nom << ": " << refus.value_or(QString()).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mouvements, Sortie,
    ::testing::Values(
        CasSortie{"no entry at all",
                  {},
                  "3",
                  1,
                  "Entrer des bouteilles en cave avant de saisir des sorties de cave"},
        CasSortie{"exits only",
                  {sortie(1, "3")},
                  "3",
                  1,
                  "Entrer des bouteilles en cave avant de saisir des sorties de cave"},
        CasSortie{"never entered there", cave(), "9", 1, "Il n'y a pas de bouteilles à l'emplacement 9"},
        CasSortie{"all gone", cave(), "4", 1, "Il ne reste plus de bouteilles à l'emplacement 4"},
        CasSortie{"three where two remain",
                  {entree(6, "3"), sortie(4, "3")},
                  "3",
                  3,
                  "Il ne reste que 2 bouteille(s) à l'emplacement 3"},
        CasSortie{"exactly what remains", {entree(6, "3"), sortie(4, "3")}, "3", 2, nullptr},
        CasSortie{"elsewhere", {entree(1, "0")}, "0", 1, nullptr}),
    [](const ::testing::TestParamInfo<CasSortie>& cas) {
        // gtest only accepts letters, digits and underscores in test names, so the blanks become
        // underscores, for example "all gone" becomes all_gone.
        std::string nom = cas.param.nom;
        std::replace(nom.begin(), nom.end(), ' ', '_');
        return nom;
    });

// Position 3 holds 6 − 4 = 2 with the exit, but 6 without it, so moving it there for 6 passes and
// for 7 is refused with a message naming 6; position 5 holds its 2; position 8 holds nothing.
TEST(Stock, ModifyingAnExitIsCheckedWhereItGoesWithoutItself) {
    // Entries 6@3 and 2@5; the exit 4@3 is index 2.
    const Mouvements m{entree(6, "3"), entree(2, "5"), sortie(4, "3")};
    EXPECT_FALSE(RefusModifSortie(m, 2, QStringLiteral("3"), 6).has_value()) << "its own bottles count again";
    EXPECT_EQ(RefusModifSortie(m, 2, QStringLiteral("3"), 7).value_or(QString()),
              QStringLiteral("Il reste 6 bouteilles à l'emplacement 3 ce qui n'est pas suffisant pour "
                             "effectuer cette opération"));
    EXPECT_FALSE(RefusModifSortie(m, 2, QStringLiteral("5"), 2).has_value());
    EXPECT_TRUE(RefusModifSortie(m, 2, QStringLiteral("8"), 1).has_value()) << "an empty position refuses";
}

// Removing the 6-bottle entry would leave 1 − 2 = −1 at position 3, so it is refused; removing the
// 1-bottle entry leaves 6 − 2 = 4; once the exit is removed, the 6 can go too.
TEST(Stock, AnEntryGoesOnlyOnceItsExitsAreGone) {
    Mouvements m{entree(6, "3"), entree(1, "3"), sortie(2, "3")};
    EXPECT_EQ(
        RefusSuppressionEntree(m, 0).value_or(QString()),
        QStringLiteral("La quantité restante à l'emplacement 3 n'est pas suffisante pour effectuer cette "
                       "opération"));
    EXPECT_FALSE(RefusSuppressionEntree(m, 1).has_value()) << "5 remain, 1 goes";
    EXPECT_FALSE(RefusSuppressionEntree(m, 2).has_value()) << "exits always go";
    m.removeAt(2);
    EXPECT_FALSE(RefusSuppressionEntree(m, 0).has_value());
    // Position 12 has an exit; position 7 only has its undated entry.
    EXPECT_TRUE(SortiesA(cave(), QStringLiteral("12")));
    EXPECT_FALSE(SortiesA(cave(), QStringLiteral("7")));
}

// Positions come in the order they first appear in the movements, and a position emptied to 0 is
// still listed.
TEST(Stock, BottlesPerPositionForThePlanAndTheReports) {
    const QList<QPair<QString, int>> attendu{{QStringLiteral("3"), 4},
                                             {QStringLiteral("12"), 9},
                                             {QStringLiteral("4"), 0},
                                             {QStringLiteral("7"), 2}};
    EXPECT_EQ(BouteillesParPosition(cave()), attendu);
    EXPECT_TRUE(BouteillesParPosition({}).isEmpty());
}

}  // namespace
}  // namespace vinorium::card
