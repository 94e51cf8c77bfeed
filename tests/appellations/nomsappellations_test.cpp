// When two appellation or region names are one name to the user, and how a
// typed name is cleaned before it is compared and stored.

#include "appellations/nomsappellations.h"

#include "data/defaultcellar.h"

#include <QHash>

#include <gtest/gtest.h>

#include <ostream>

namespace vinorium::appellations {
namespace {

struct Paire_ {
    const char* a;
    const char* b;
    bool memeNom;
};

void PrintTo(const Paire_& c, std::ostream* os) {
    *os << c.a << " / " << c.b;
}

const Paire_ kPaires[] = {
    {"Côtes du Rhône", "cotes du rhone", true},
    {"Côtes du Rhône", "CÔTES-DU-RHÔNE", true},
    {"Saint-Émilion grand cru", "saint emilion  grand cru", true},
    {"L'Étoile", "L’Étoile", true},             // typographic apostrophe
    {"Cœur de Loire", "Coeur de Loire", true},  // ligature spelled out
    {"Bordeaux supérieur", "Bordeaux Supérieur", true},
    {" Chablis ", "Chablis", true},
    {"Chablis", "Petit Chablis", false},
    {"Graves", "Graves de Vayres", false},
    {"Côte Rôtie", "Côtes Rôties", false},
    {"Pouilly-Fumé", "Pouilly-Fuissé", false},
    {"L'Étoile", "Létoile", false},  // the apostrophe stays a letter apart
};

class MemeNom : public ::testing::TestWithParam<Paire_> {};

TEST_P(MemeNom, IgnoresCaseAccentsHyphensAndBlanksOnly) {
    const Paire_& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(CleNom(a) == CleNom(b), c.memeNom)
        << CleNom(a).toStdString() << " / " << CleNom(b).toStdString();
    EXPECT_EQ(IndexDuNom({QStringLiteral("Alsace"), a}, b), c.memeNom ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Noms, MemeNom, ::testing::ValuesIn(kPaires));

TEST(NomSaisi, IsTrimmedWithOneBlankBetweenWordsAndChecksItsWidth) {
    EXPECT_EQ(NomSaisi(QStringLiteral("  Saint-Émilion \t grand\ncru ")),
              QStringLiteral("Saint-Émilion grand cru"));
    EXPECT_EQ(NomSaisi(QStringLiteral("L'Étoile")), QStringLiteral("L'Étoile"));

    EXPECT_EQ(VerifieNom(QString(), Refus::RegionVide, Champ::Region).refus, Refus::RegionVide);
    // Fifty characters fit, accented or not; fifty-one do not.
    EXPECT_TRUE(VerifieNom(QString(50, QChar(0xC9)), Refus::RegionVide, Champ::Region).accepte());
    const Verdict long51 =
        VerifieNom(QString(51, QLatin1Char('a')), Refus::AppellationVide, Champ::Appellation);
    EXPECT_EQ(long51.refus, Refus::NomTropLong);
    EXPECT_EQ(long51.champ, Champ::Appellation);
    EXPECT_EQ(MessageRefus(long51),
              QStringLiteral("Le nom ne doit pas dépasser 50 caractères : celui-ci en compte 51."));
}

// The list every new cellar starts with passes the editor's own rules: names
// as the editor would store them, none twice to the user's eye, one spelling
// per region.
TEST(ListeDeReference, HoldsNoNameTwiceIgnoringCaseAccentsOrHyphens) {
    QHash<QString, QString> appellations;
    QHash<QString, QString> regions;
    for (const auto& ligne : data::referenceAppellations()) {
        for (const QString& nom : {ligne.appellation, ligne.region}) {
            EXPECT_EQ(NomSaisi(nom), nom);
            EXPECT_TRUE(VerifieNom(nom, Refus::AppellationVide, Champ::Appellation).accepte())
                << nom.toStdString();
        }
        const QString cle = CleNom(ligne.appellation);
        EXPECT_FALSE(appellations.contains(cle))
            << ligne.appellation.toStdString() << " / " << appellations.value(cle).toStdString();
        appellations.insert(cle, ligne.appellation);
        const QString region = regions.value(CleNom(ligne.region), ligne.region);
        EXPECT_EQ(region, ligne.region) << "one region spelled two ways";
        regions.insert(CleNom(ligne.region), ligne.region);
    }
    EXPECT_GE(appellations.size(), 550);
}

}  // namespace
}  // namespace vinorium::appellations
