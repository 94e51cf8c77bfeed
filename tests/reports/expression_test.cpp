// Expressions of the report's cells: a table of expressions evaluated on one
// line, then the faults a report's author can make.

#include "reports/expression.h"

#include "etattest.h"

#include <gtest/gtest.h>

namespace vinorium::reports {
namespace {

// The column names in order: a bound expression turns a field name into its index in this list, so
// Ligne must hold its values in the same order. "Quantite sortie" contains a space, and the cases
// below name it between brackets.
const QStringList kColonnes = {"NomComplet",    "Millesime",      "Offert", "Vrac", "QuantiteRestante",
                               "PrixBouteille", "Position",       "Type",   "Prix", "DateEntreeSortie",
                               "Vide",          "Quantite sortie"};

// One line: either every field filled, or the blank one (Null everywhere but the name).
class Ligne final : public ContexteExpression {
  public:
    explicit Ligne(bool remplie) {
        if (remplie) {
            valeurs_ = {Valeur::texte("Château l'Orme"),
                        Valeur::entier(2005),
                        Valeur::booleen(true),
                        Valeur::booleen(false),
                        Valeur::entier(6),
                        Valeur::texte("12,50"),
                        Valeur::entier(12),
                        Valeur::texte("Rouge"),
                        Valeur::reel(7.5),
                        Valeur::date(QDateTime(QDate(2006, 3, 1), QTime(0, 0))),
                        Valeur::texte(" "),
                        Valeur::entier(-2)};
        } else {
            // One default Valeur for each column, so any index below kColonnes.size() is in range.
            // Only the name is set after this, which is why the blank line prints "Sans rien" and
            // empty text for most fields.
            valeurs_ = std::vector<Valeur>(static_cast<size_t>(kColonnes.size()));
            valeurs_[0] = Valeur::texte("Sans rien");
        }
    }
    // The column comes straight from the bound expression and must be below kColonnes.size(),
    // because valeurs_ is indexed without a check.
    Valeur champ(int colonne) const override { return valeurs_[static_cast<size_t>(colonne)]; }
    // Fixed answers, so PAGENUMBER, DATE and TIME print the same text on both lines and in every
    // run.
    int numeroPage() const override { return 3; }
    QDateTime maintenant() const override { return QDateTime(QDate(2026, 7, 14), QTime(9, 5, 0)); }

  private:
    std::vector<Valeur> valeurs_;
};

// One row of the table: the source text of the expression and what enTexte() of its result must be
// on each of the two lines.
struct Cas {
    const char* expression;
    const char* remplie;  // on the filled line
    const char* vide;     // on the blank line
};

class Expressions : public ::testing::TestWithParam<Cas> {};

TEST_P(Expressions, PrintAsTheCellsShowThem) {
    const Cas& c = GetParam();
    Expression e = Expression::compile(QString::fromUtf8(c.expression));
    // compile only parses. lie then resolves field names against kColonnes and accepts the source
    // prefix qryAffiche in any case. A failure stops this case and prints the reason.
    ASSERT_TRUE(e.lie(kColonnes, QStringLiteral("qryAffiche"))) << qPrintable(e.erreur());
    // The same compiled expression is evaluated against both lines, so a bound expression can be
    // used again for any number of lines.
    EXPECT_EQ(e.evalue(Ligne(true)).enTexte(), QString::fromUtf8(c.remplie)) << c.expression;
    EXPECT_EQ(e.evalue(Ligne(false)).enTexte(), QString::fromUtf8(c.vide)) << c.expression;
}

// clang-format off
const Cas kCas[] = {
    // Field references, bare, prefixed (any case) and between brackets.
    {"NomComplet", "Château l'Orme", "Sans rien"},
    {"qryAffiche.Millesime", "2005", ""},
    {"QRYAFFICHE.nomcomplet", "Château l'Orme", "Sans rien"},
    {"[Quantite sortie]", "-2", ""},
    {"qryAffiche.[Quantite sortie]", "-2", ""},
    // The column catalogue of the cellar lists.
    {"IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)", "2005", ""},
    {"qryAffiche.PrixBouteille + ' €'", "12,50 €", " €"},
    {"'Qte : ' + qryAffiche.QuantiteRestante", "Qte : 6", "Qte : "},
    {"IF(qryAffiche.Position=0,'Ailleurs','Pos° : ' + qryAffiche.Position)", "Pos° : 12", "Ailleurs"},
    {"IF(qryAffiche.Offert,'Offert','')", "Offert", ""},
    {"IF(qryAffiche.Vrac,'Vrac','')", "", ""},
    {"DateEntreeSortie", "01/03/2006", ""},
    // The page footer.
    {"DATE", "14/07/2026", "14/07/2026"},
    {"'Page ' + PAGENUMBER", "Page 3", "Page 3"},
    {"pagenumber()", "3", "3"},
    {"TIME", "09:05:00", "09:05:00"},
    // Literals and arithmetic: integers stay integers, decimals print with a comma.
    {"'l''été'", "l'été", "l'été"},
    {"1 + 2 * 3", "7", "7"},
    {"(1 + 2) * 3", "9", "9"},
    {"Prix * 2", "15", "0"},
    {"Prix + 0.25", "7,75", "0,25"},
    {"7 / 2", "3,5", "3,5"},
    {"1 / 0", "", ""},
    {"-QuantiteRestante", "-6", ""},
    {"PrixBouteille * QuantiteRestante", "75", ""},
    {"QuantiteRestante + Millesime", "2011", ""},
    // Comparisons and conditions.
    {"Type = 'Rouge'", "Vrai", "Faux"},
    {"Type <> 'Rouge'", "Faux", "Vrai"},
    {"Millesime >= 2005", "Vrai", "Faux"},
    {"Prix < 10 AND NOT Vrac", "Vrai", "Vrai"},
    {"Offert OR Vrac", "Vrai", "Faux"},
    {"IF(Type = 'Rouge', 'R', IF(Type = 'Blanc', 'B', '?'))", "R", "?"},
    {"IF(PrixBouteille = 12.5, 'oui', 'non')", "oui", "non"},
    {"IF(DateEntreeSortie < '15/03/2006', 'avant', 'après')", "avant", "avant"},
    {"TRUE", "Vrai", "Vrai"},
    {"", "", ""},
    {"Vide", " ", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cellules, Expressions, ::testing::ValuesIn(kCas));

// A faulty expression and a piece of the French message it must produce. The test also requires
// the message to quote the expression itself.
struct Faute {
    const char* expression;
    const char* message;
};

class Fautes : public ::testing::TestWithParam<Faute> {};

TEST_P(Fautes, AreToldInFrenchAndPrintNothing) {
    const Faute& f = GetParam();
    Expression e = Expression::compile(QString::fromUtf8(f.expression));
    // The result of lie is not checked, because some faults are found by compile and others only
    // when binding; valide() covers both.
    e.lie(kColonnes, QStringLiteral("qryAffiche"));
    EXPECT_FALSE(e.valide());
    EXPECT_TRUE(e.erreur().contains(QString::fromUtf8(f.message))) << qPrintable(e.erreur());
    EXPECT_TRUE(e.erreur().contains(QString::fromUtf8(f.expression)));
    // An invalid expression still evaluates, to Null, so its cell prints nothing instead of
    // stopping the report.
    EXPECT_TRUE(e.evalue(Ligne(true)).estNul());
}

// clang-format off
const Faute kFautes[] = {
    {"IF(Offert, 'a')", "IF attend trois arguments"},
    {"'sans fin", "texte sans apostrophe de fin"},
    {"[Quantite", "nom sans crochet de fin"},
    {"Inconnu + 1", "champ « Inconnu » inconnu"},
    {"qryAutre.NomComplet", "source de données « qryAutre » inconnue"},
    {"1 +", "expression incomplète"},
    {"FOO(1)", "fonction « FOO » inconnue"},
    {"(1 + 2", "« ) » attendu en fin d'expression"},
    {"1 2", "« 2 » inattendu"},
    {"SUM(SUM(Prix))", "un total ne peut pas contenir un autre total"},
    {"Prix # 2", "caractère « # » inattendu"},
    {"qryAffiche.", "nom de champ attendu"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cellules, Fautes, ::testing::ValuesIn(kFautes));

// COUNT, SUM, MIN and MAX read only the lines given to accumule, never the line passed to evalue.
// That line is used here only for the plain parts.
TEST(Totaux, SumCountMinAndMaxRunOverTheLinesFedSinceTheLastReset) {
    Expression e = Expression::compile(QStringLiteral(
        "COUNT + ' vins, ' + SUM(QuantiteRestante) + ' bouteilles, ' + SUM(PrixBouteille) + ' €, de ' + "
        "MIN(Millesime) + ' à ' + MAX(Millesime)"));
    ASSERT_TRUE(e.lie(kColonnes, QStringLiteral("qryAffiche"))) << qPrintable(e.erreur());
    // aDesTotaux is true because the text calls total functions. A report can use this to know
    // which expressions need accumule.
    ASSERT_TRUE(e.aDesTotaux());
    // Before any line is fed, the counts and sums are 0 and MIN/MAX give Null, which prints as
    // empty text.
    EXPECT_EQ(e.evalue(Ligne(true)).enTexte(), QStringLiteral("0 vins, 0 bouteilles, 0 €, de  à "));
    e.accumule(Ligne(true));
    e.accumule(Ligne(false));
    e.accumule(Ligne(true));
    // Three lines were fed, the blank one in the middle. COUNT counts all 3. SUM(QuantiteRestante)
    // is 6 + 6 = 12. SUM(PrixBouteille) reads the text "12,50" twice as a number, giving 25. MIN
    // and MAX skip the blank line's Null and give 2005.
    EXPECT_EQ(e.evalue(Ligne(true)).enTexte(), QStringLiteral("3 vins, 12 bouteilles, 25 €, de 2005 à 2005"));
    // remetAZero clears every total, as at the start of a new group. After it, one blank line
    // gives a count of 1, empty sums and no min or max.
    e.remetAZero();
    e.accumule(Ligne(false));
    EXPECT_EQ(e.evalue(Ligne(true)).enTexte(), QStringLiteral("1 vins, 0 bouteilles, 0 €, de  à "));
}

}  // namespace
}  // namespace vinorium::reports
