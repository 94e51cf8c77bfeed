// The cellar report's statement and cells as a report definition gives
// them: the statements are also run on a small cellar.

#include "cavelivre.h"

#include "data/expressions.h"
#include "support/cellarfixtures.h"

namespace vinorium::livre::test {
namespace {

// The label that means no choice: as a grouping or as every sort key it leaves the statement
// without an ORDER BY, as the second half of RequeteRegroupementCalcule shows.
const QString kAucun = QStringLiteral("Aucun");

// One case of the statement test: the definition's inputs (type, selection, grouping, three sorts
// and their directions, unchecked columns) and what ConstruitLivre must give, plus the row count
// its statement returns on the fixture cellar.
struct CasRequete {
    const char* nom;
    QString type;
    QString selection;  // empty: lines of wines in stock
    QString regroupement;
    // Three sort keys in priority order; each entry of croissants gives the direction of the key
    // at the same index.
    std::array<QString, 3> tris;
    std::array<bool, 3> croissants;
    QStringList decoches;  // column labels unchecked
    // The expected source name alone; the test adds the " AS TableSource" alias itself.
    QString source;
    QString condition;
    QString tri;
    // Also checked as the band expression, prefixed with "qryAffiche."; the cases give "Vide"
    // whenever the grouping is kAucun.
    QString champGroupe;
    int lignes;  // on the cellar of CaveLivre
};

// Prints only the case name in failure messages and parameter listings, not the whole struct.
void PrintTo(const CasRequete& c, std::ostream* os) {
    *os << c.nom;
}

// Combines the fixture's opened cellar with a case, so each built statement can also be run.
class Requete : public CaveLivre, public ::testing::WithParamInterface<CasRequete> {};

TEST_P(Requete, SourceConditionTriEtLignes) {
    const CasRequete& cas = GetParam();
    DefinitionLivre d = definition(cas.type);
    // The selection flag follows the case text: an empty text keeps the default condition, which
    // the cases expect to be "(QuantiteRestante > 0)".
    d.selection = !cas.selection.isEmpty();
    d.selectionCourante = cas.selection;
    d.regroupement = cas.regroupement;
    d.tris = cas.tris;
    d.croissants = cas.croissants;
    // Unchecks the default columns whose label the case lists; listed labels that are not default
    // columns change nothing.
    for (auto& [libelle, coche] : d.colonnes) {
        if (cas.decoches.contains(libelle)) {
            coche = false;
        }
    }
    const ConstructionLivre c = ConstruitLivre(d, catalogues_);
    // The builder always aliases its source as TableSource, which the statement's other parts
    // refer to.
    EXPECT_EQ(c.source, cas.source + QStringLiteral(" AS TableSource"));
    EXPECT_EQ(c.condition, cas.condition);
    EXPECT_EQ(c.listeTri, cas.tri);
    EXPECT_EQ(c.champGroupe, cas.champGroupe);
    EXPECT_EQ(c.expressionBandes, QStringLiteral("qryAffiche.") + cas.champGroupe);
    // Runs the built statement on the cellar opened in SetUp; the row count shows the source's
    // granularity, e.g. RequeteListePositions gives 5 rows for four wines in stock because Pessac
    // lies at positions 4 and 5.
    const auto lignes =
        vinorium::test::selectRows(programme().dbBase, c.requete, {QStringLiteral("NomComplet")});
    // The statement is printed on failure, since the count alone does not say which clause went
    // wrong.
    EXPECT_EQ(lignes.size(), cas.lignes) << c.requete.toStdString();
}

// The price sort expression the builder uses for both a price grouping and a price sort key, so
// prices order by value.
const QString kPrix = kPrixNumerique;
const QString kPos = QStringLiteral("Position");
// No sort keys at all; the all-ascending directions then have nothing to act on.
const std::array<QString, 3> kSansTri{kAucun, kAucun, kAucun};
const std::array<bool, 3> kCroissants{true, true, true};

// In every grouped case the group field comes first in the ORDER BY, without a direction, before
// the sort keys with theirs, e.g. "Region, NomComplet ASC, Millesime DESC, Type ASC". Movement
// counts follow the fixture: Sancerre, drunk out, fails QuantiteRestante > 0, so exits give 1 row
// (Margaux's -2) and 2 once the selection allows >= 0; entries give 5 of 6 and all movements 6 of
// 8.
INSTANTIATE_TEST_SUITE_P(Livre, Requete,
                         ::testing::Values(
                             // The default wine list prints positions: one line per wine and position.
                             CasRequete{"VinsParDefaut",
                                        "Vins",
                                        {},
                                        kAucun,
                                        kSansTri,
                                        kCroissants,
                                        {},
                                        "RequeteListePositions",
                                        "(QuantiteRestante > 0)",
                                        "",
                                        "Vide",
                                        5},
                             CasRequete{"SansPosition",
                                        "Vins",
                                        {},
                                        kAucun,
                                        kSansTri,
                                        kCroissants,
                                        {kPos},
                                        "RequeteListe",
                                        "(QuantiteRestante > 0)",
                                        "",
                                        "Vide",
                                        4},
                             // A selection or a sort naming the position needs it, printed or not.
                             CasRequete{"SelectionSurPosition",
                                        "Vins",
                                        "(QuantiteRestante > 0) AND (position <> 5)",
                                        kAucun,
                                        kSansTri,
                                        kCroissants,
                                        {kPos},
                                        "RequeteListePositions",
                                        "(QuantiteRestante > 0) AND (position <> 5)",
                                        "",
                                        "Vide",
                                        4},
                             CasRequete{"TriSurPosition",
                                        "Vins",
                                        {},
                                        kAucun,
                                        {kPos, kAucun, kAucun},
                                        kCroissants,
                                        {kPos},
                                        "RequeteListePositions",
                                        "(QuantiteRestante > 0)",
                                        "Position ASC",
                                        "Vide",
                                        5},
                             // Prices order by value, both as a grouping and as a sort key.
                             CasRequete{
                                 "RegroupementPrix",
                                 "Vins",
                                 {},
                                 QStringLiteral("Prix"),
                                 {QStringLiteral("Region"), QStringLiteral("Prix"), kAucun},
                                 {false, true, true},
                                 {kPos},
                                 "RequeteListe",
                                 "(QuantiteRestante > 0)",
                                 kPrix + QStringLiteral(", Region DESC, ") + kPrix + QStringLiteral(" ASC"),
                                 "PrixBouteille",
                                 4},
                             CasRequete{"RegroupementRegion",
                                        "Vins",
                                        {},
                                        QStringLiteral("Region"),
                                        {QStringLiteral("Nom (vin ou récoltant)"),
                                         QStringLiteral("Millesime"), QStringLiteral("Type")},
                                        {true, false, true},
                                        {kPos},
                                        "RequeteListe",
                                        "(QuantiteRestante > 0)",
                                        QStringLiteral("Region, NomComplet ASC, Millesime DESC, Type ASC"),
                                        "Region",
                                        4},
                             CasRequete{"Vieillissement",
                                        "Vins",
                                        {},
                                        QStringLiteral("Vieillissement"),
                                        kSansTri,
                                        kCroissants,
                                        {kPos},
                                        "RequeteListe",
                                        "(QuantiteRestante > 0)",
                                        "BoireAvant",
                                        "Vieillissement",
                                        4},
                             // Movements: the sign of the quantity picks entries or exits.
                             CasRequete{"SortiesParMois",
                                        "Sorties",
                                        {},
                                        QStringLiteral("Date(mois)"),
                                        kSansTri,
                                        kCroissants,
                                        {},
                                        "RequeteConsommation",
                                        "(QuantiteRestante > 0) AND QuantiteEntreeSortie < 0",
                                        "DateEntreeSortie",
                                        "MoisEntreeSortie",
                                        1},
                             CasRequete{"SortiesSelection",
                                        "Sorties",
                                        "(QuantiteRestante >= 0)",
                                        kAucun,
                                        {QStringLiteral("Date"), kAucun, kAucun},
                                        {false, true, true},
                                        {},
                                        "RequeteConsommation",
                                        "(QuantiteRestante >= 0) AND QuantiteEntreeSortie < 0",
                                        "DateEntreeSortie DESC",
                                        "Vide",
                                        2},
                             CasRequete{"Entrees",
                                        "Entrées",
                                        {},
                                        QStringLiteral("Date(année)"),
                                        kSansTri,
                                        kCroissants,
                                        {},
                                        "RequeteConsommation",
                                        "(QuantiteRestante > 0) AND QuantiteEntreeSortie > 0",
                                        "DateEntreeSortie",
                                        "AnneeEntreeSortie",
                                        5},
                             CasRequete{"Mouvements",
                                        "Mouvements",
                                        {},
                                        kAucun,
                                        {kPos, kAucun, kAucun},
                                        kCroissants,
                                        {},
                                        "RequeteConsommation",
                                        "(QuantiteRestante > 0)",
                                        "Position ASC",
                                        "Vide",
                                        6}),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// The statement of a computed grouping: the expression joins the select
// list under its alias, and the report orders by the price first.
TEST_F(CaveLivre, RequeteRegroupementCalcule) {
    // The "Vins" definition, as a new report window starts.
    DefinitionLivre d = definition();
    // Without the Position column the source is RequeteListe, as in the SansPosition case.
    d.colonnes.removeIf([](const etats::ElementListe& e) { return e.first == QLatin1String("Position"); });
    // A computed grouping: its value is an expression, not a column of the source.
    d.regroupement = QStringLiteral("Tranche de prix");
    d.tris = {QStringLiteral("Appellation"), kAucun, kAucun};
    d.croissants = {false, true, true};
    const ConstructionLivre c = ConstruitLivre(d, catalogues_);
    // The expected expression comes from the same function with the screen role, so the test
    // checks where it is placed, not its text.
    const QString tranche = DonneExpressionTranchePrix(RoleExpression::sEcran, {});
    // The constant Vide column comes first, then the computed one under its alias, then every
    // source column; the ORDER BY starts with the price expression rather than the Tranche alias,
    // then the descending Appellation sort.
    EXPECT_EQ(c.requete,
              QStringLiteral("SELECT ' ' AS Vide , ") + tranche +
                  QStringLiteral(" AS Tranche, * FROM RequeteListe AS TableSource WHERE (QuantiteRestante "
                                 "> 0) ORDER BY ") +
                  kPrix + QStringLiteral(", Appellation DESC"));
    // The group field is the alias, while expressionGroupe keeps the raw expression for filtering.
    EXPECT_EQ(c.champGroupe, QStringLiteral("Tranche"));
    EXPECT_EQ(c.expressionGroupe, tranche);
    // Without a sort or grouping there is no ORDER BY at all.
    d.regroupement = kAucun;
    // Grouping and all three sorts cleared together; clearing only one would still leave an ORDER
    // BY.
    d.tris = {kAucun, kAucun, kAucun};
    EXPECT_EQ(ConstruitLivre(d, catalogues_).requete,
              QStringLiteral(
                  "SELECT ' ' AS Vide , * FROM RequeteListe AS TableSource WHERE (QuantiteRestante > 0)"));
}

// Cells from x = 10, 5 pixels apart; the adjusted column takes the free width.
struct CasCellules {
    const char* nom;
    // Landscape page, which gives the adjusted column 347 free pixels instead of 18.
    bool paysage;
    // Chooses the first checked column to take the free width instead of the last.
    bool premiere;
    QList<etats::ElementListe> colonnes;  // empty: the default wine columns
    // Expected left edge of each cell, in the order of the checked columns.
    std::vector<int> x;
    std::vector<int> largeurs;
};

// Prints only the case name, as for CasRequete.
void PrintTo(const CasCellules& c, std::ostream* os) {
    *os << c.nom;
}

// The fixture gives access to the catalogues that hold each column's width.
class Cellules : public CaveLivre, public ::testing::WithParamInterface<CasCellules> {};

TEST_P(Cellules, PlacesEtLargeurs) {
    const CasCellules& cas = GetParam();
    DefinitionLivre d = definition();
    d.paysage = cas.paysage;
    d.ajustePremiereColonne = cas.premiere;
    // An empty list keeps the default columns of the definition.
    if (!cas.colonnes.isEmpty()) {
        d.colonnes = cas.colonnes;
    }
    // Only checked columns get a cell, so an unchecked one leaves no gap.
    const ConstructionLivre c = ConstruitLivre(d, catalogues_);
    std::vector<int> x;
    std::vector<int> largeurs;
    // Gathered into two vectors so one comparison shows the whole row on failure.
    for (const CelluleLivre& cellule : c.cellules) {
        x.push_back(cellule.x);
        largeurs.push_back(cellule.largeur);
    }
    EXPECT_EQ(x, cas.x);
    EXPECT_EQ(largeurs, cas.largeurs);
}

// Default wine columns: 150 100 100 30 40 45 20 50 50 30 30, 700 pixels with
// their gaps, so 18 free in portrait and 347 in landscape.
const std::vector<int> kXDefaut{10, 165, 270, 375, 410, 455, 505, 530, 585, 640, 675};
// Each x is the previous x plus the previous width plus 5, e.g. 10 + 150 + 5 = 165 and 165 + 100 +
// 5 = 270.
const std::vector<int> kLargeursDefaut{150, 100, 100, 30, 40, 45, 20, 50, 50, 30, 30};

// Takes the vector by value, so the shared constants stay unchanged.
std::vector<int> avec(std::vector<int> v, size_t i, int plus) {
    v[i] += plus;
    return v;
}
// Moves every cell but the first: when the first column widens, the others shift right by the same
// amount while it still starts at 10.
std::vector<int> decale(std::vector<int> v, int plus) {
    for (size_t i = 1; i < v.size(); ++i) {
        v[i] += plus;
    }
    return v;
}

// Nine checked text columns; in TropLarges the first is 150 wide and the other eight 100, so cells
// reach x = 900, past the portrait page.
QList<etats::ElementListe> toutes() {
    QList<etats::ElementListe> l;
    for (const char* libelle : {"Nom (vin ou récoltant)", "Appellation", "Region", "Recoltant", "Bouche",
                                "Cuvée", "Nez", "Robe", "Classement"}) {
        l.append({QString::fromUtf8(libelle), true});
    }
    return l;
}

// DerniereAjustee adds the 18 free pixels to the last width; PremiereAjustee adds them to the
// first and shifts the other cells by 18; Paysage adds 347 to the last.
INSTANTIATE_TEST_SUITE_P(
    Livre, Cellules,
    ::testing::Values(
        CasCellules{"DerniereAjustee", false, false, {}, kXDefaut, avec(kLargeursDefaut, 10, 18)},
        CasCellules{"PremiereAjustee", false, true, {}, decale(kXDefaut, 18), avec(kLargeursDefaut, 0, 18)},
        CasCellules{"Paysage", true, false, {}, kXDefaut, avec(kLargeursDefaut, 10, 347)},
        // Wider than the page: no extra width, the cells go on past the edge.
        CasCellules{"TropLarges",
                    false,
                    false,
                    toutes(),
                    {10, 165, 270, 375, 480, 585, 690, 795, 900},
                    {150, 100, 100, 100, 100, 100, 100, 100, 100}},
        // An icon is never widened, even as the last checked column; the
        // unchecked column in between takes no room.
        CasCellules{"IconeDerniere",
                    false,
                    false,
                    {{QStringLiteral("Nom (vin ou récoltant)"), true},
                     {QStringLiteral("Appellation"), false},
                     {QStringLiteral("Type (icône)"), true}},
                    {10, 165},
                    {150, 20}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// Headers may differ from labels, and an icon column prints an icon name with no header text.
TEST_F(CaveLivre, EnTetesEtIcones) {
    DefinitionLivre d = definition();
    d.colonnes = {{QStringLiteral("Nom (vin ou récoltant)"), true},
                  {QStringLiteral("Millesime"), true},
                  {QStringLiteral("Apogée (icône)"), true},
                  {QStringLiteral("Prix"), true}};
    ConstructionLivre c = ConstruitLivre(d, catalogues_);
    ASSERT_EQ(c.cellules.size(), 4u);
    EXPECT_EQ(c.cellules[0].entete, QStringLiteral("Nom (vin ou récoltant)"));
    EXPECT_EQ(c.cellules[1].entete, QStringLiteral("Année"));
    // A zero vintage prints as an empty cell rather than 0.
    EXPECT_EQ(c.cellules[1].expression, QStringLiteral("IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)"));
    EXPECT_EQ(c.cellules[2].icone, QStringLiteral("Vieillissement"));
    EXPECT_TRUE(c.cellules[2].entete.isEmpty());
    // The adjusted last column keeps its header at the catalogue width.
    EXPECT_EQ(c.cellules[3].expression, QStringLiteral("qryAffiche.PrixBouteille + ' €'"));
    // Prix is the last checked column and so takes the free width, but its header stays at the 40
    // pixels of the catalogue.
    EXPECT_EQ(c.cellules[3].largeurEntete, 40);
    EXPECT_GT(c.cellules[3].largeur, 40);
    // With column names shown the header row is 16 high and is printed again by default.
    EXPECT_EQ(c.hauteurColonnes, 16);
    EXPECT_TRUE(c.reimprimeColonnes);

    // With both flags off the headers go, and with them the header row's height and its
    // reprinting; the footer's height also drops to 0.
    d.nomsColonnes = false;
    d.datePage = false;
    c = ConstruitLivre(d, catalogues_);
    EXPECT_TRUE(c.cellules[0].entete.isEmpty());
    EXPECT_EQ(c.hauteurColonnes, 0);
    EXPECT_FALSE(c.reimprimeColonnes);
    EXPECT_EQ(c.hauteurPied, 0);
}

// FiltreGroupe builds the " AND (...)" clause that restricts a group's totals to its value: an
// empty Autre value uses ISNULL, an empty text compares with '', a text's quotes are doubled, a
// decimal comma in a real becomes a point, and other values go in as given, such as -1.
TEST(FiltreGroupe, ValeursPreparees) {
    struct Cas {
        QString colonne;
        QString valeur;
        GenreValeurGroupe genre;
        QString filtre;
    };
    for (const Cas& c : {
             Cas{"Millesime", "", GenreValeurGroupe::Autre, " AND (ISNULL(Millesime))"},
             Cas{"Millesime", "2005", GenreValeurGroupe::Autre, " AND (Millesime = 2005)"},
             Cas{"Conditionnement", "", GenreValeurGroupe::Texte, " AND (Conditionnement = '')"},
             Cas{"Region", "Val d'Oise", GenreValeurGroupe::Texte, " AND (Region = 'Val d''Oise')"},
             Cas{"Prix", "12,5", GenreValeurGroupe::Reel, " AND (Prix = 12.5)"},
             Cas{"Vrac", "-1", GenreValeurGroupe::Autre, " AND (Vrac = -1)"},
         }) {
        EXPECT_EQ(FiltreGroupe(c.colonne, c.valeur, c.genre), c.filtre);
    }
}

// Zero stays zero, the positive lengths tested below 5 become 5, and larger ones round to the
// nearest pixel: 5.4 gives 5, 5.6 gives 6.
TEST(Barres, AuMoinsCinqPixels) {
    for (const auto& [x, longueur] : std::vector<std::pair<double, int>>{
             {0, 0}, {0.4, 5}, {4.9, 5}, {5.4, 5}, {5.6, 6}, {50, 50}, {100, 100}}) {
        EXPECT_EQ(LongueurBarre(x), longueur) << x;
    }
}

// The three flags pick the wine, bottle and euro parts, which are joined by " / "; with all three
// off the text is empty.
TEST(Totaux, SeulementCeuxDemandes) {
    // The counts are passed as ready-made texts and printed unchanged.
    const QString v = QStringLiteral("3");
    const QString b = QStringLiteral("9");
    const QString m = QStringLiteral("120");
    EXPECT_EQ(TexteTotaux(v, b, m, true, true, true), QStringLiteral("3 vins / 9 bouteilles / 120 €"));
    EXPECT_EQ(TexteTotaux(v, b, m, false, true, false), QStringLiteral("9 bouteilles"));
    EXPECT_EQ(TexteTotaux(v, b, m, true, false, true), QStringLiteral("3 vins / 120 €"));
    EXPECT_EQ(TexteTotaux(v, b, m, false, false, false), QString());
}

}  // namespace
}  // namespace vinorium::livre::test
