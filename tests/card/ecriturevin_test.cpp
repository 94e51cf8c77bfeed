// Writing a wine and its movements, and deleting wines, straight on a
// temporary cellar: no window.

#include "card/ecriturevin.h"

#include "data/engine/database.h"
#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

using Answer = DialogService::Answer;

// Each test gets a fresh cellar holding one other wine with a movement. It lets checks prove that
// a write touches only its own wine.
class EcritureVin_ : public ::testing::Test {
  public:
    void SetUp() override {
        reinitialiseProgramme();
        cellar_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        autre_ =
            cellar_->addWine({.nom = QStringLiteral("Voisin"), .appellation = QStringLiteral("Chablis")});
        cellar_->addMovement(autre_, QDate(2008, 5, 1), 3, 2);
    }
    void TearDown() override { reinitialiseProgramme(); }

    // Reads one column of the wine with this key. QList::value yields an empty string when the row
    // or column is missing.
    QString colonne(const QString& cle, const QString& nom) {
        return test::selectRows(cellar_->db(), QStringLiteral("SELECT * FROM Vins WHERE Cptr = ") + cle,
                                {nom})
            .value(0)
            .value(0);
    }
    // The movements are sorted by Clé, so they come back in the order they were inserted.
    QList<QStringList> mouvements(const QString& cle) {
        return test::selectRows(
            cellar_->db(),
            QStringLiteral("SELECT * FROM [Sortie cave] WHERE Cptr = ") + cle +
                QStringLiteral(" ORDER BY Clé"),
            {QStringLiteral("DateEntreeSortie"), QStringLiteral("QuantiteEntreeSortie"),
             QStringLiteral("PositionEntreeSortie"), QStringLiteral("CommentaireEntreeSortie")});
    }
    // The LEFT JOIN keeps a wine with no movements as one row with an empty quantity. The whole
    // snapshot is compared before and after a failed write.
    QList<QStringList> tout() {
        return test::selectRows(
            cellar_->db(),
            QStringLiteral("SELECT Vins.Cptr, Nom, Prix, QuantiteEntreeSortie FROM Vins LEFT JOIN "
                           "[Sortie cave] ON Vins.Cptr = [Sortie cave].Cptr ORDER BY Vins.Cptr, Clé"),
            {QStringLiteral("Cptr"), QStringLiteral("Nom"), QStringLiteral("Prix"),
             QStringLiteral("QuantiteEntreeSortie")});
    }

    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cellar_;
    int autre_ = 0;
};

// kEntree is an entry of 6 at position "3" with no comment. kSortie is an exit of 2 at the same
// position, with a comment.
const Mouvement kEntree{Sens::Entree, QStringLiteral("12/03/2006"), 6, QStringLiteral("3"), QString()};
const Mouvement kSortie{Sens::Sortie, QStringLiteral("02/01/2007"), 2, QStringLiteral("3"),
                        QStringLiteral("l'anniversaire")};

TEST_F(EcritureVin_, EachFieldIsWrittenAsItsKindAsks) {
    struct Cas {
        const char* colonne;
        QString tape;
        QString stocke;
    };
    // Each case pairs the typed text with the stored value. Empty text is stored as Null, and
    // "12,5" is stored as a number. The & is stripped from "R&osé", and surrounding spaces and
    // newlines are trimmed.
    const QList<Cas> cas{
        {"Nom", QStringLiteral("L'Enclos"), QStringLiteral("L'Enclos")},
        {"Millesime", QString(), QStringLiteral("<Null>")},
        {"Prix", QStringLiteral("12,5"), QStringLiteral("12,5")},  // the number 12.5, read back with a comma
        {"Type", QStringLiteral("R&osé"), QStringLiteral("Rosé")},
        {"Conditionnement", QStringLiteral("Standard "), QStringLiteral("Standard")},
        {"Note", QStringLiteral("  tapé\n"), QStringLiteral("tapé")},
        {"ChampPerso3", QString(), QStringLiteral("<Null>")},
        {"Appellation", QStringLiteral("Margaux"), QStringLiteral("Margaux")},
        {"Attendre", QStringLiteral("2010"), QStringLiteral("2010")},
    };
    EnregistrementVin vin;
    for (const Cas& c : cas) {
        vin.insert(QString::fromLatin1(c.colonne), c.tape);
    }
    vin.insert(QStringLiteral("Region"), QStringLiteral("jamais écrite"));
    // With no key a new wine is inserted and its key is returned. The position "0" and the date
    // are used only when no entry is given.
    const auto cle = EcritVin(cellar_->db(), vin, {kEntree, kSortie}, std::nullopt, QStringLiteral("0"),
                              QDate(2020, 1, 1));
    ASSERT_TRUE(cle.has_value());
    EXPECT_NE(*cle, QString::number(autre_));
    for (const Cas& c : cas) {
        EXPECT_EQ(colonne(*cle, QString::fromLatin1(c.colonne)).toStdString(), c.stocke.toStdString())
            << c.colonne;
    }
    // The exit first, negated, then the entry; an empty comment is Null.
    EXPECT_EQ(mouvements(*cle), (QList<QStringList>{{"02/01/2007", "-2", "3", "l'anniversaire"},
                                                    {"12/03/2006", "6", "3", "<Null>"}}));

    // Rewritten under its key: the row changes, its movements are replaced;
    // without an entry it gets the placeholder at the given position.
    vin.insert(QStringLiteral("Nom"), QStringLiteral("Renommé"));
    // Writing under an existing key returns that same key. With no movements, a single placeholder
    // is written: quantity 0 at position "2", dated the given day, with an empty comment.
    ASSERT_EQ(EcritVin(cellar_->db(), vin, {}, *cle, QStringLiteral("2"), QDate(2020, 1, 1)), cle);
    EXPECT_EQ(colonne(*cle, QStringLiteral("Nom")), QStringLiteral("Renommé"));
    EXPECT_EQ(mouvements(*cle), (QList<QStringList>{{"01/01/2020", "0", "2", ""}}));
    EXPECT_EQ(mouvements(QString::number(autre_)).size(), 1) << "another wine is never touched";
}

TEST_F(EcritureVin_, AFailingStatementLeavesNothingWritten) {
    Mouvement longue = kEntree;
    longue.commentaire = QString(300, QLatin1Char('x'));  // over the column's 255 characters
    EnregistrementVin vin{{QStringLiteral("Nom"), QStringLiteral("Neuf")},
                          {QStringLiteral("Appellation"), QStringLiteral("Margaux")}};
    struct Cas {
        const char* nom;
        std::optional<QString> cle;
        Mouvements mouvements;
        const char* erreur;
    };
    // Three cases: an insert whose second movement is too long, an update with a too-long
    // movement, and the key "1 +", which breaks the UPDATE. The error message names the failing
    // statement.
    for (const Cas& c :
         {Cas{"new wine, bad movement", std::nullopt, {kSortie, longue}, "INSERT INTO [Sortie cave]"},
          Cas{"update, bad movement", QString::number(autre_), {longue}, "INSERT INTO [Sortie cave]"},
          Cas{"update of a bad key", QStringLiteral("1 +"), {kEntree}, "UPDATE Vins"}}) {
        const auto avant = tout();
        test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Erreur SQL : ") + QString::fromLatin1(c.erreur), Answer::Ok);
        EXPECT_FALSE(
            EcritVin(cellar_->db(), vin, c.mouvements, c.cle, QStringLiteral("0"), QDate(2020, 1, 1)))
            << c.nom;
        EXPECT_TRUE(dlg.done()) << c.nom;
        // The snapshot is unchanged and no transaction is left open, so a failure anywhere rolls
        // the whole write back.
        EXPECT_EQ(tout(), avant) << c.nom;
        EXPECT_FALSE(cellar_->db().inTransaction()) << c.nom;
    }
}

TEST_F(EcritureVin_, DeletingAWineOrTheWinesOfACondition) {
    const int epuise =
        cellar_->addWine({.nom = QStringLiteral("Bu"), .appellation = QStringLiteral("Chablis")});
    // A movement of 0 leaves this wine with nothing remaining, so it matches the condition given
    // to SupprimeVins. The wine with 2 bottles does not match.
    cellar_->addMovement(epuise, QDate(2001, 5, 1), 0, 0);
    const int reste =
        cellar_->addWine({.nom = QStringLiteral("Gardé"), .appellation = QStringLiteral("Chablis")});
    cellar_->addMovement(reste, QDate(2001, 5, 1), 2, 0);
    ASSERT_TRUE(SupprimeVins(cellar_->db(), QStringLiteral("(QuantiteRestante = 0)")));
    ASSERT_TRUE(SupprimeVin(cellar_->db(), QString::number(autre_)));
    // Only the wine with 2 bottles survives, with its single movement and a Null price.
    EXPECT_EQ(tout(), (QList<QStringList>{{QString::number(reste), "Gardé", "<Null>", "2"}}));
}

}  // namespace
}  // namespace vinorium::card
