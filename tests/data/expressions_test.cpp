// The price brackets and ageing classes: their Jet text, and what the engine
// makes of it on wines of a small cellar, for the widths and years the
// options may give.

#include "data/expressions.h"

#include "data/engine/database.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vinorium {
namespace {

// Each expression is Jet text built with the option values written into it as digits; the tests
// below evaluate the same texts on a real cellar.
TEST(Expressions, TextsEmbedTheOptionsAsDigits) {
    // Default options: a price width of 5 and ageing limits of 2 and 5 years, as the 2005 case
    // below shows with 2007 and 2010.
    const OptionsClassement defaut;
    EXPECT_EQ(
        DonneExpressionTranchePrix(RoleExpression::sEcran, defaut),
        QStringLiteral("iif(PrixBouteille = 0, 'Sans prix', Format((Int(PrixBouteille / 5)) * 5, '00') + "
                       "' € à ' + Format((Int(PrixBouteille / 5) + 1) * 5, '00') + ' €')"));
    // At width 10 the sort number is the bracket index plus one, with 0 kept for an unpriced wine;
    // a price of 12.5 gives Int(1.25) + 1 = 2.
    EXPECT_EQ(DonneExpressionTranchePrix(RoleExpression::nTri, {.LargeurTranchePrix = 10}),
              QStringLiteral("iif(PrixBouteille = 0, 0, Int(PrixBouteille / 10) + 1)"));
    // The text sort key is the two-digit bracket number, a slash, then the width, so keys made
    // with different widths never coincide; 12.5 at width 5 gives Int(2.5) + 1 = 3, so "03/5".
    EXPECT_EQ(
        DonneExpressionTranchePrix(RoleExpression::sTri, defaut),
        QStringLiteral("iif(PrixBouteille = 0, '00', Format(Int(PrixBouteille / 5) + 1, '00')) + '/' + '5'"));
    // For year 2005 the limits become 2007 (drink by) and 2010 (wait until); a missing BoireAvant
    // counts as ready to drink.
    EXPECT_EQ(
        DonneExpressionVieillissement(RoleExpression::sEcran, defaut, 2005),
        QStringLiteral("iif(IsNull(BoireAvant) OR (BoireAvant <= 2007), 'A boire', iif(BoireAvant > 2010, "
                       "'Laisser en cave', 'Attendre'))"));
    // Other options move both limits: 2026 + 1 = 2027 and 2026 + 8 = 2034; the classes are
    // numbered 1 to 3 in the same order as the screen labels.
    EXPECT_EQ(
        DonneExpressionVieillissement(RoleExpression::nTri, {.AnneesABoire = 1, .AnneesAttendre = 8}, 2026),
        QStringLiteral("iif(IsNull(BoireAvant) OR (BoireAvant <= 2027), 1, iif(BoireAvant > 2034, 3, 2))"));
    // The ageing class has no text sort role and gives an empty string.
    EXPECT_EQ(DonneExpressionVieillissement(RoleExpression::sTri, defaut, 2005), QString());
    // A damaged width never divides by zero: it counts as the default.
    for (const int largeur : {0, -3}) {
        // Widths 0 and -3 must give exactly the text of the default width, so the expression never
        // divides by them.
        EXPECT_EQ(DonneExpressionTranchePrix(RoleExpression::nTri, {.LargeurTranchePrix = largeur}),
                  DonneExpressionTranchePrix(RoleExpression::nTri, defaut))
            << largeur;
    }
}

// One wine priced (or not) and one ageing limit, evaluated in every role.
struct CasTranche {
    const char* nom;
    std::optional<double> prix;
    bool vrac;
    int largeur;
    const char* ecran;
    const char* triN;
    const char* triS;
};

// Worked brackets at width 5: 4.99 gives Int(0.998) = 0, so "00 € à 05 €" and sort 1; 5.0 gives
// Int(1) = 1, so the next bracket and sort 2. The bulk wine's 7.50 a bottle also lands in bracket
// 1.
const CasTranche kTranches[] = {
    {"SansPrix", std::nullopt, false, 5, "Sans prix", "0", "00/5"},
    {"PrixZero", 0.0, false, 5, "Sans prix", "0", "00/5"},
    {"JusteSousCinq", 4.99, false, 5, "00 € à 05 €", "1", "01/5"},
    {"CinqPile", 5.0, false, 5, "05 € à 10 €", "2", "02/5"},
    {"DouzeCinquante", 12.5, false, 5, "10 € à 15 €", "3", "03/5"},
    {"CentVingtCinqLargeurDix", 125.0, false, 10, "120 € à 130 €", "13", "13/10"},
    {"DouzeCinquanteLargeurDix", 12.5, false, 10, "10 € à 20 €", "2", "02/10"},
    // Bulk: 10 per litre is 7.50 a bottle.
    {"VracAuLitre", 10.0, true, 5, "05 € à 10 €", "2", "02/5"},
};

struct CasVieillissement {
    const char* nom;
    std::optional<int> boireAvant;
    int annee;
    int aBoire;
    int attendre;
    const char* ecran;
    const char* triN;
};

// At 2005 with 2 and 5 years, 2010 is not above 2010 and stays "Attendre" while 2011 goes to the
// cellar. A limit of 0 is at or below 2007, so "A boire". With 4 and 10 in 2026, 2030 is ready and
// 2031 waits.
const CasVieillissement kVieillissements[] = {
    {"Limite2007En2005", 2007, 2005, 2, 5, "A boire", "1"},
    {"Limite2008En2005", 2008, 2005, 2, 5, "Attendre", "2"},
    {"Limite2010En2005", 2010, 2005, 2, 5, "Attendre", "2"},
    {"Limite2011En2005", 2011, 2005, 2, 5, "Laisser en cave", "3"},
    {"SansLimite", std::nullopt, 2005, 2, 5, "A boire", "1"},
    {"LimiteZero", 0, 2005, 2, 5, "A boire", "1"},
    {"Limite2011En2006", 2011, 2006, 2, 5, "Attendre", "2"},
    {"AutresOptions", 2030, 2026, 4, 10, "A boire", "1"},
    {"AutresOptionsAttendre", 2031, 2026, 4, 10, "Attendre", "2"},
};

// The cellar shared by the cases: one wine per case, each with a bottle.
class ExpressionsSurCave : public ::testing::Test {
  protected:
    // Built once for the whole suite; every wine of both tables goes into one cellar, so the case
    // names must all differ, since evalue finds a wine by its name.
    static void SetUpTestSuite() {
        dossiers_ = new test::TempFolders;
        cave_ = new test::CellarFixture(dossiers_->scratch(QStringLiteral("cave.mdb")));
        for (const CasTranche& c : kTranches) {
            const int cptr =
                cave_->addWine({.nom = QString::fromLatin1(c.nom), .prix = c.prix, .vrac = c.vrac});
            // Each wine gets one movement of one bottle, as the fixture's comment says every wine
            // has a bottle.
            cave_->addMovement(cptr, QDate(2005, 1, 1), 1);
        }
        for (const CasVieillissement& c : kVieillissements) {
            const int cptr = cave_->addWine({.nom = QString::fromLatin1(c.nom), .boireAvant = c.boireAvant});
            cave_->addMovement(cptr, QDate(2005, 1, 1), 1);
        }
    }
    // The cellar fixture is deleted before the folders that hold its file.
    static void TearDownTestSuite() {
        delete cave_;
        delete dossiers_;
    }
    // The expressions evaluated on the wine of that name, as text.
    static QStringList evalue(const char* nom, const QStringList& expressions) {
        QStringList colonnes;
        QString sql = QStringLiteral("SELECT ");
        for (int i = 0; i < expressions.size(); ++i) {
            // Each expression becomes a column aliased e0, e1 and so on, and the same aliases are
            // the columns asked of selectRows, so the values come back in the order given.
            sql += (i ? QStringLiteral(", ") : QString()) + expressions[i] + QStringLiteral(" AS e%1").arg(i);
            colonnes << QStringLiteral("e%1").arg(i);
        }
        // The name is pasted between quotes as it stands; the case names are plain ASCII letters
        // with no quote.
        sql += QStringLiteral(" FROM RequeteInitiale WHERE Nom = '") + QString::fromLatin1(nom) +
               QStringLiteral("'");
        const QList<QStringList> lignes = test::selectRows(cave_->db(), sql, colonnes);
        // Anything other than exactly one matching row yields a single item such as "0 lignes", so
        // a failed lookup shows up as a row count in the mismatch.
        return lignes.size() == 1 ? lignes[0] : QStringList{QStringLiteral("%1 lignes").arg(lignes.size())};
    }
    // Static, since the static suite hooks create and free them; set to null below until
    // SetUpTestSuite runs.
    static test::TempFolders* dossiers_;
    static test::CellarFixture* cave_;
};

test::TempFolders* ExpressionsSurCave::dossiers_ = nullptr;
test::CellarFixture* ExpressionsSurCave::cave_ = nullptr;

class TranchePrix : public ExpressionsSurCave, public ::testing::WithParamInterface<CasTranche> {};

TEST_P(TranchePrix, EveryRoleGivesTheBracket) {
    const CasTranche& c = GetParam();
    const OptionsClassement options{.LargeurTranchePrix = c.largeur};
    EXPECT_EQ(
        evalue(c.nom, {DonneExpressionTranchePrix(RoleExpression::sEcran, options),
                       DonneExpressionTranchePrix(RoleExpression::nTri, options),
                       DonneExpressionTranchePrix(RoleExpression::sTri, options)}),
        (QStringList{QString::fromUtf8(c.ecran), QString::fromLatin1(c.triN), QString::fromLatin1(c.triS)}));
}

// The case name becomes the test name, so each must be unique and made only of letters, digits or
// underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Expressions, TranchePrix, ::testing::ValuesIn(kTranches),
                         [](const auto& cas) { return std::string(cas.param.nom); });

class Vieillissement : public ExpressionsSurCave, public ::testing::WithParamInterface<CasVieillissement> {};

TEST_P(Vieillissement, BothRolesGiveTheClass) {
    const CasVieillissement& c = GetParam();
    const OptionsClassement options{.AnneesABoire = c.aBoire, .AnneesAttendre = c.attendre};
    EXPECT_EQ(evalue(c.nom, {DonneExpressionVieillissement(RoleExpression::sEcran, options, c.annee),
                             DonneExpressionVieillissement(RoleExpression::nTri, options, c.annee)}),
              (QStringList{QString::fromUtf8(c.ecran), QString::fromLatin1(c.triN)}));
}

INSTANTIATE_TEST_SUITE_P(Expressions, Vieillissement, ::testing::ValuesIn(kVieillissements),
                         [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace vinorium
