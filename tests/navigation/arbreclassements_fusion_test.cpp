// The merge rule of the classification tree on plain data, and the model that
// applies it: which sibling is reused, where a new node goes, what a sweep
// removes, each checked by Qt's model tester as the view would see it.

#include "navigation/arbreclassements_modele.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vinorium::navigation {
namespace {

TEST(ArbreFusion, ValueLiteralsByKind) {
    struct Cas {
        GenreValeur genre;
        const char* cle;
        const char* litteral;
    };
    for (const Cas& c : {Cas{GenreValeur::Texte, "", "Null"}, Cas{GenreValeur::Texte, "Margaux", "'Margaux'"},
                         Cas{GenreValeur::Texte, "Crémant d'Alsace", "'Crémant d''Alsace'"},
                         Cas{GenreValeur::Texte, "0", "'0'"}, Cas{GenreValeur::Nombre, "0", "Null"},
                         Cas{GenreValeur::Nombre, "2005", "2005"}, Cas{GenreValeur::Entier, "0", "0"},
                         Cas{GenreValeur::Entier, "12", "12"}}) {
        EXPECT_EQ(LitteralValeur(c.genre, QString::fromUtf8(c.cle)), QString::fromUtf8(c.litteral)) << c.cle;
    }
}

TEST(ArbreFusion, ConditionOfAValueNode) {
    struct Cas {
        const char* champ;
        const char* valeur;
        GenreValeur genre;
        const char* condition;
    };
    for (const Cas& c :
         {Cas{"Millesime", "2005", GenreValeur::Nombre, "Millesime = 2005"},
          Cas{"Millesime", "Null", GenreValeur::Nombre, "(IsNull(Millesime) OR (Millesime = 0))"},
          Cas{"Appellation", "'Crémant d''Alsace'", GenreValeur::Texte, "Appellation = 'Crémant d''Alsace'"},
          Cas{"ChampPerso2", "Null", GenreValeur::Texte, "(IsNull(ChampPerso2) OR (ChampPerso2 = ''))"},
          Cas{"Position", "0", GenreValeur::Entier, "Position = 0"}}) {
        EXPECT_EQ(ConditionValeur({QString::fromUtf8(c.champ), {}, QString::fromUtf8(c.valeur)}, c.genre),
                  QString::fromUtf8(c.condition));
    }
}

// Siblings by their ValeurFiltre (nullptr: a node without data), the order
// of the node placed, its key text, and where it goes.
struct CasPlace {
    const char* nom;
    std::vector<const char*> freres;
    OrdreFreres ordre;
    const char* v;
    PlaceNoeud attendu;
};

// clang-format off
const CasPlace kPlaces[] = {
    // Top-level nodes in ordinal order of their titles.
    {"TitreAuMilieu", {"A attendre", "Appellations", "Millésimes", "Types"}, OrdreFreres::Titre, "Prix", {3, false}},
    {"TitreRetrouve", {"A attendre", "Appellations", "Millésimes", "Types"}, OrdreFreres::Titre, "Appellations",
     {1, true}},
    {"TitreAvecEspace", {"A attendre", "Appellations"}, OrdreFreres::Titre, "A boire avant", {1, false}},
    {"ChampPersoASaPlace", {"Millésimes", "Position", "Prix"}, OrdreFreres::Titre, "Origine", {1, false}},
    {"MinusculesApresMajuscules", {"Millésimes", "Types"}, OrdreFreres::Titre, "origine", {2, false}},
    // Texts compared in quotes, ordinally.
    {"TexteAvant", {"Null", "'Blanc'", "'Rouge'"}, OrdreFreres::Texte, "Rosé", {2, false}},
    {"TexteRetrouve", {"Null", "'Blanc'", "'Rouge'"}, OrdreFreres::Texte, "Blanc", {1, true}},
    {"TexteApostrophe", {"'Chablis'", "'Crémant d''Alsace'"}, OrdreFreres::Texte, "Crémant d'Alsace", {1, true}},
    {"TexteAccentueOrdinal", {"'Entre-deux-Mers'"}, OrdreFreres::Texte, "Échezeaux", {1, false}},
    {"TexteVideApresAncienNull", {"Null", "'Blanc'"}, OrdreFreres::Texte, "", {1, false}},
    {"TexteSansDonnees", {nullptr, "'Rouge'"}, OrdreFreres::Texte, "Blanc", {1, false}},
    // Years as integers, Null as 0.
    {"AnneeAuMilieu", {"Null", "2001", "2005"}, OrdreFreres::Nombre, "2003", {2, false}},
    {"AnneeRetrouvee", {"Null", "2001", "2005"}, OrdreFreres::Nombre, "2005", {2, true}},
    {"SansMillesimeRefaitApresLAncien", {"Null", "2001", "2005"}, OrdreFreres::Nombre, "0", {1, false}},
    {"AnneeEnTete", {"2001", "2005"}, OrdreFreres::Nombre, "1999", {0, false}},
    // Positions as integers, 0 ("Ailleurs") a value like any other.
    {"PositionNumerique", {"0", "3", "12"}, OrdreFreres::Entier, "4", {2, false}},
    {"AilleursRetrouve", {"0", "3", "12"}, OrdreFreres::Entier, "0", {0, true}},
    {"PositionRetrouvee", {"0", "3", "12"}, OrdreFreres::Entier, "12", {2, true}},
    // Wines: the same key is reused, a new one goes at the end.
    {"VinRetrouve", {"12", "5", "7"}, OrdreFreres::Vin, "7", {2, true}},
    {"VinAjouteALaFin", {"12", "5", "7"}, OrdreFreres::Vin, "3", {3, false}},
};
// clang-format on

class ArbrePlace : public ::testing::TestWithParam<CasPlace> {};

TEST_P(ArbrePlace, FirstSiblingAfterOrEqual) {
    const CasPlace& c = GetParam();
    std::vector<std::optional<TDataNode>> donnees;
    for (const char* f : c.freres) {
        donnees.push_back(f ? std::optional<TDataNode>({QString(), QString(), QString::fromUtf8(f)})
                            : std::nullopt);
    }
    const PlaceNoeud place = CherchePlace(
        static_cast<int>(donnees.size()),
        [&donnees](int i) {
            const auto& d = donnees[static_cast<size_t>(i)];
            return d ? &*d : nullptr;
        },
        c.ordre, QString::fromUtf8(c.v));
    EXPECT_EQ(place.rang, c.attendu.rang);
    EXPECT_EQ(place.reutilise, c.attendu.reutilise);
}

INSTANTIATE_TEST_SUITE_P(Arbre, ArbrePlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Fails the test on any complaint of Qt's model tester, which watches every
// change of the model as a view would.
class SansPlainteDuTesteur {
  public:
    SansPlainteDuTesteur() { precedent_ = qInstallMessageHandler(&SansPlainteDuTesteur::note); }
    ~SansPlainteDuTesteur() { qInstallMessageHandler(precedent_); }

  private:
    static void note(QtMsgType, const QMessageLogContext& contexte, const QString& message) {
        if (contexte.category && QByteArray(contexte.category).startsWith("qt.modeltest")) {
            ADD_FAILURE() << message.toStdString();
        }
    }
    QtMessageHandler precedent_;
};

// The captions of a parent's children, in order.
QStringList libelles(const NoeudClassement* parent) {
    QStringList l;
    for (const auto& e : parent->enfants) {
        l << e->libelle;
    }
    return l;
}

TEST(ArbreModele, ReloadReusesMovesNothingAndSweepsTheUntouched) {
    const SansPlainteDuTesteur plaintes;
    ModeleClassements modele;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    const auto valeur = [](const char* v) {
        return TDataNode{QStringLiteral("Millesime"), {}, QString::fromUtf8(v)};
    };
    // First load: a top-level node with three years, the missing one first.
    NoeudClassement* haut =
        modele.Place(modele.racine(), OrdreFreres::Titre, QStringLiteral("Millésimes"),
                     {{}, {}, QStringLiteral("Millésimes")}, QStringLiteral("Millésimes"));
    for (const char* cle : {"0", "2001", "2005"}) {
        const QString k = QString::fromUtf8(cle);
        modele.Place(haut, OrdreFreres::Nombre, k, valeur(k == QLatin1String("0") ? "Null" : cle),
                     k + QStringLiteral(" (1 vins)"));
    }
    NoeudClassement* annee2005 = haut->enfants[2].get();
    modele.PlaceVins(annee2005, {{QStringLiteral("4"), QStringLiteral("Quatre"), 8},
                                 {QStringLiteral("9"), QStringLiteral("Neuf"), 9}});
    ASSERT_EQ(libelles(annee2005), (QStringList{QStringLiteral("Quatre"), QStringLiteral("Neuf")}));

    // Reload: 2001 is gone, 2003 comes, 2005 keeps its node with one wine
    // renamed, one gone and one new at the end.
    QSignalSpy retraits(&modele, &QAbstractItemModel::rowsRemoved);
    modele.EffaceGardes();
    bool nouveau = true;
    EXPECT_EQ(modele.Place(modele.racine(), OrdreFreres::Titre, QStringLiteral("Millésimes"),
                           {{}, {}, QStringLiteral("Millésimes")}, QStringLiteral("Millésimes"), &nouveau),
              haut);
    EXPECT_FALSE(nouveau);
    modele.Place(haut, OrdreFreres::Nombre, QStringLiteral("0"), valeur("Null"),
                 QStringLiteral("Sans millésime"));
    modele.Place(haut, OrdreFreres::Nombre, QStringLiteral("2003"), valeur("2003"),
                 QStringLiteral("2003 (2 vins)"));
    EXPECT_EQ(modele.Place(haut, OrdreFreres::Nombre, QStringLiteral("2005"), valeur("2005"),
                           QStringLiteral("2005 (2 vins)"), &nouveau),
              annee2005);
    EXPECT_FALSE(nouveau);
    modele.PlaceVins(annee2005, {{QStringLiteral("12"), QStringLiteral("Douze"), 10},
                                 {QStringLiteral("4"), QStringLiteral("Quatre, renommé"), 8}});
    EXPECT_EQ(libelles(haut), (QStringList{QStringLiteral("0 (1 vins)"), QStringLiteral("Sans millésime"),
                                           QStringLiteral("2001 (1 vins)"), QStringLiteral("2003 (2 vins)"),
                                           QStringLiteral("2005 (2 vins)")}));
    modele.SupprimeNonGardes();
    EXPECT_EQ(libelles(haut), (QStringList{QStringLiteral("Sans millésime"), QStringLiteral("2003 (2 vins)"),
                                           QStringLiteral("2005 (2 vins)")}));
    EXPECT_EQ(libelles(annee2005), (QStringList{QStringLiteral("Quatre, renommé"), QStringLiteral("Douze")}));
    EXPECT_EQ(annee2005->rang, 2);
    EXPECT_EQ(annee2005->enfants[1]->data->ValeurFiltre, QStringLiteral("12"));
    EXPECT_EQ(annee2005->enfants[1]->data->ChampFiltre, QStringLiteral("cptr"));
    EXPECT_EQ(annee2005->enfants[1]->icone, 10);
    // One removal per run of untouched siblings; marks cleared for the next reload.
    EXPECT_EQ(retraits.count(), 3);
    EXPECT_EQ(haut->data->Garde, 0);
    EXPECT_EQ(annee2005->enfants[0]->data->Garde, 0);
    // The wines index follows the sweep: a wine placed again is found.
    modele.PlaceVins(annee2005, {{QStringLiteral("12"), QStringLiteral("Douze bis"), 10}});
    EXPECT_EQ(libelles(annee2005),
              (QStringList{QStringLiteral("Quatre, renommé"), QStringLiteral("Douze bis")}));
}

TEST(ArbreModele, WinesAppendedOnceEach) {
    const SansPlainteDuTesteur plaintes;
    ModeleClassements modele;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    NoeudClassement* haut = modele.Place(modele.racine(), OrdreFreres::Titre, QStringLiteral("Types"),
                                         {{}, {}, QStringLiteral("Types")}, QStringLiteral("Types"));
    NoeudClassement* rouge =
        modele.Place(haut, OrdreFreres::Texte, QStringLiteral("Rouge"),
                     {QStringLiteral("Type"), {}, QStringLiteral("'Rouge'")}, QStringLiteral("Rouge"));
    modele.DefinitDepliable(rouge);
    EXPECT_TRUE(modele.hasChildren(modele.indexDe(rouge)));
    EXPECT_EQ(modele.rowCount(modele.indexDe(rouge)), 0);
    QSignalSpy insertions(&modele, &QAbstractItemModel::rowsInserted);
    // A key twice in one read gives one node, renamed by its last row.
    modele.PlaceVins(rouge, {{QStringLiteral("1"), QStringLiteral("Un"), 8},
                             {QStringLiteral("2"), QStringLiteral("Deux"), 8},
                             {QStringLiteral("1"), QStringLiteral("Un, encore"), 9}});
    EXPECT_EQ(libelles(rouge), (QStringList{QStringLiteral("Un, encore"), QStringLiteral("Deux")}));
    EXPECT_EQ(insertions.count(), 1);
    EXPECT_EQ(modele.parent(modele.index(1, 0, modele.indexDe(rouge))), modele.indexDe(rouge));
}

}  // namespace
}  // namespace vinorium::navigation
