// The options' checks, the pairing of the drinking horizons and the stored
// rows, without the window.

#include "options/reglages.h"

#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

namespace vinorium::options {
namespace {

// Each case holds five labels and the row refused, if any. Empty labels are checked before
// reserved names: the last case has reserved Prix at row 0, yet it is refused at row 2, its first
// empty row, not row 4. A trailing space or an added letter makes a reserved name free.
TEST(Libelles_, EmptyComesFirstThenTheLastReservedLabel) {
    struct Cas {
        QStringList libelles;
        std::optional<int> ligne;  // the row refused, nothing when accepted
        const char* message;
    };
    const QList<Cas> cas{
        {{" ", " ", " ", " ", " "}, std::nullopt, ""},  // a single blank is a label
        {{"Origine", "Prix", "b", "c", "d"}, 1, "Ce nom est réservé"},
        {{"POSITION", "a", "b", "c", "d"}, 0, "Ce nom est réservé"},
        {{"a", "b", "Millésimes", "c", "d"}, 2, "Ce nom est réservé"},
        // Only ASCII letters are put in lower case: the capital É stays.
        {{"a", "b", "MILLÉSIMES", "c", "d"}, std::nullopt, ""},
        {{"A Boire", "a attendre", "Types", "Appellations", "x"}, 3, "Ce nom est réservé"},
        {{"Prix ", "Types2", "Appellation", "boire", "attendre"}, std::nullopt, ""},
        {{"Prix", "a", "", "c", ""}, 2, "Les libellés de champs personnalisés ne peuvent être vides"},
    };
    for (const Cas& c : cas) {
        const auto refus = VerifieLibelles(c.libelles);
        // ASSERT ends the test at the first case whose acceptance differs, and the joined labels
        // name that case.
        ASSERT_EQ(refus.has_value(), c.ligne.has_value()) << c.libelles.join(u'|').toStdString();
        if (refus) {
            // Row and message are compared only for refused cases, since an accepted case has no
            // row.
            EXPECT_EQ(refus->ligne, *c.ligne) << c.libelles.join(u'|').toStdString();
            EXPECT_EQ(refus->message, QString::fromUtf8(c.message));
        }
    }
}

// Each case steps one spinner from avant to valeur and gives both horizons afterwards. A boire
// stays at 1 or more and below Attendre, and Attendre stays between 2 and 99; a step that would
// break this is undone. If the stored pair is already out of order, the stepped field is put one
// beyond the other: Attendre to 6 from 10/5 gives 10/11, and A boire to 9 gives 4/5.
TEST(Horizons_, ABoireStaysBelowAttendre) {
    struct Cas {
        Horizons avant;
        bool pasABoire;  // else a step of Attendre
        // The value the stepped spinner now shows.
        int valeur;
        Horizons apres;
    };
    const QList<Cas> cas{
        {{2, 5}, true, 3, {3, 5}},   // an ordinary step
        {{4, 5}, true, 5, {4, 5}},   // raising A boire to Attendre is undone
        {{4, 5}, false, 4, {4, 5}},  // lowering Attendre to A boire is undone
        {{4, 5}, false, 6, {4, 6}},
        {{1, 2}, false, 1, {1, 2}},  // Attendre never goes below 2
        {{98, 99}, true, 99, {98, 99}},
        {{98, 99}, false, 100, {98, 99}},
        {{1, 5}, true, 0, {1, 5}},  // A boire never goes below 1
        // A cellar stored with A boire past Attendre is put right by the first step.
        {{10, 5}, false, 6, {10, 11}},
        {{10, 5}, true, 9, {4, 5}},
    };
    for (const Cas& c : cas) {
        const Horizons h =
            c.pasABoire ? ApresPasABoire(c.avant, c.valeur) : ApresPasAttendre(c.avant, c.valeur);
        EXPECT_EQ(h.aBoire, c.apres.aBoire)
            << c.avant.aBoire << "/" << c.avant.attendre << " -> " << c.valeur;
        EXPECT_EQ(h.attendre, c.apres.attendre)
            << c.avant.aBoire << "/" << c.avant.attendre << " -> " << c.valeur;
    }
}

// Each test starts from a reset program state and a fresh cave.mdb in a scratch folder, opened as
// the program's database. TearDown closes it before resetting, so nothing carries over to the next
// test.
class Stockage_ : public ::testing::Test {
  public:
    void SetUp() override {
        reinitialiseProgramme();
        cave_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        programme().dbBase.open(cave_->path());
    }
    void TearDown() override {
        programme().dbBase.close();
        reinitialiseProgramme();
    }
    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cave_;
};

TEST_F(Stockage_, OptionsAndCustomFieldsAreStoredAndReadBack) {
    // Starting from what the cave holds keeps members not set below, such as position, as they
    // were stored.
    ChampsPerso champs = LitChampsPerso();
    champs[0] = {QStringLiteral("Cave d'Yves"), QString(), true, false};
    champs[1] = {QStringLiteral("Fournisseur"), QString(), false, true};
    champs[4].libelle = QStringLiteral(" ");
    // The option statements run before the custom-field ones, on the fixture's own connection; the
    // false last flag comes back as ModeSaisie 0.
    for (const QString& sql :
         InstructionsOptions({QStringLiteral("Café"), 12, 3, 7, false}) + InstructionsChampsPerso(champs)) {
        cave_->db().execute(sql);
    }
    EXPECT_EQ(
        test::selectRows(cave_->db(),
                         QStringLiteral("SELECT Nom, Valeur FROM Options WHERE Nom IN ('Couleur', "
                                        "'TranchePrix', 'Aboire', 'Attendre', 'ModeSaisie') ORDER BY Nom"),
                         {QStringLiteral("Nom"), QStringLiteral("Valeur")}),
        (QList<QStringList>{{"Aboire", "3"},
                            {"Attendre", "7"},
                            {"Couleur", "Café"},
                            {"ModeSaisie", "0"},
                            {"TranchePrix", "12"}}));
    const ChampsPerso relus = LitChampsPerso();
    // Position is not compared, because only the label and the two flags were changed.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(relus[i].libelle, champs[i].libelle) << i;
        EXPECT_EQ(relus[i].recherche, champs[i].recherche) << i;
        EXPECT_EQ(relus[i].liste, champs[i].liste) << i;
    }
}

// ChampPerso2's row is given another position and ChampPerso3's row is removed before reading.
TEST_F(Stockage_, AMissingCustomFieldRowKeepsItsDesignAndIsNotCreated) {
    cave_->exec(QStringLiteral("UPDATE ChampsPerso SET Position = 'Sous le plan' WHERE Nom = 'ChampPerso2'"));
    cave_->exec(QStringLiteral("DELETE FROM ChampsPerso WHERE Nom = 'ChampPerso3'"));
    ChampsPerso champs = LitChampsPerso();
    EXPECT_EQ(champs[1].position, QStringLiteral("Sous le plan"));
    // A missing row reads back as a blank label with both flags off.
    EXPECT_EQ(champs[2].libelle, QStringLiteral(" "));
    EXPECT_FALSE(champs[2].recherche);
    EXPECT_FALSE(champs[2].liste);
    champs[2].libelle = QStringLiteral("Nouveau");
    for (const QString& sql : InstructionsChampsPerso(champs)) {
        cave_->db().execute(sql);
    }
    // The count stays at four, so writing a new label for the missing field adds no row.
    EXPECT_EQ(test::selectRows(cave_->db(), QStringLiteral("SELECT COUNT(*) AS n FROM ChampsPerso"),
                               {QStringLiteral("n")}),
              QList<QStringList>{{QStringLiteral("4")}});
}

}  // namespace
}  // namespace vinorium::options
