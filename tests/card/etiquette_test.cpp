/*
 * Tests the pure helpers behind the label picture and the bottle state. They place a thumbnail in
 * its 46 × 30 box and resolve stored image references against the images folder. They also size
 * the enlargement window at each zoom, read and write the "Etiquette" setting, and compute and
 * cycle drinking-window states. Each helper gets a table-driven suite, so a new case is one more
 * entry in Values.
 */
#include "card/etiquette.h"
#include "card/bouteille.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

// The thumbnail fitted into its 46 × 30 box and centred.
struct Vignette {
    QSize image;
    QRect place;
};

class PlaceVignette_ : public ::testing::TestWithParam<Vignette> {};

TEST_P(PlaceVignette_, FitsAndCentres) {
    EXPECT_EQ(PlaceVignette(GetParam().image), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Etiquette, PlaceVignette_,
                         ::testing::Values(Vignette{{300, 100}, {0, 7, 46, 15}},   // wide: 15 high, 7 down
                                           Vignette{{100, 300}, {18, 0, 10, 30}},  // tall: 10 wide, 18 right
                                           Vignette{{46, 30}, {0, 0, 46, 30}},     // the box itself
                                           Vignette{{4600, 3000}, {0, 0, 46, 30}},
                                           Vignette{{69, 45}, {0, 0, 46, 30}},  // exactly the box's ratio
                                           Vignette{{3, 2}, {0, 0, 45, 30}},    // 45: half a pixel truncated
                                           Vignette{{4, 3}, {3, 0, 40, 30}},
                                           Vignette{{16, 9}, {0, 2, 46, 26}},     // 25.875 rounds up
                                           Vignette{{1, 10000}, {22, 0, 1, 30}},  // never thinner than 1
                                           Vignette{{10000, 1}, {0, 14, 46, 1}}));

// Where a stored reference points.
struct Reference {
    const char* reference;
    bool nomSeul;
    const char* chemin;  // with "<images>" for the images folder
};

class References : public ::testing::TestWithParam<Reference> {};

TEST_P(References, NameTheirFile) {
    const Reference& r = GetParam();
    // Images-folder path against which bare names are resolved.
    const QString images = QStringLiteral("/home/anne/.local/share/Vinorium/Images");
    const QString reference = QString::fromUtf8(r.reference);
    // A bare file name is joined to the images folder. Any other reference comes back unchanged.
    EXPECT_EQ(EstNomSeul(reference), r.nomSeul);
    EXPECT_EQ(CheminEtiquette(reference, images),
              QString::fromUtf8(r.chemin).replace(QStringLiteral("<images>"), images));
}

// A backslash path is not a bare name, so it is returned unchanged even though no such file exists
// on this system.
INSTANTIATE_TEST_SUITE_P(Etiquette, References,
                         ::testing::Values(Reference{"yquem.jpg", true, "<images>/yquem.jpg"},
                                           Reference{"Château d'Yquem 1er cru – étiquette.jpg", true,
                                                     "<images>/Château d'Yquem 1er cru – étiquette.jpg"},
                                           Reference{"/home/anne/Photos/a b.jpg", false,
                                                     "/home/anne/Photos/a b.jpg"},
                                           // Written by the Windows program: a path, shown as missing here.
                                           Reference{"C:\\Program Files\\Vinorium\\Images\\a.jpg", false,
                                                     "C:\\Program Files\\Vinorium\\Images\\a.jpg"}));

// The label window's client size and caption at each zoom.
struct Agrandissement {
    QSize image;
    ZoomEtiquette zoom;
    QSize client;
    const char* titre;
};

class Agrandissements : public ::testing::TestWithParam<Agrandissement> {};

TEST_P(Agrandissements, SizeThePictureAtItsZoom) {
    const Agrandissement& a = GetParam();
    EXPECT_EQ(TailleAgrandissement(a.image, a.zoom), a.client);
    EXPECT_EQ(TitreAgrandissement(a.zoom), QString::fromUtf8(a.titre));
}

// The client size is the image at the zoom, truncated, plus 10 in each direction. For example,
// 401×301 at 25% gives 100.25 → 100 + 10 = 110 and 75.25 → 75 + 10 = 85, and 3×3 at 25% gives 0 +
// 10 = 10.
INSTANTIATE_TEST_SUITE_P(
    Etiquette, Agrandissements,
    ::testing::Values(Agrandissement{{400, 300}, ZoomEtiquette::Z50, {210, 160}, "Agrandissement (50%)"},
                      Agrandissement{{400, 300}, ZoomEtiquette::Z100, {410, 310}, "Agrandissement (100%)"},
                      Agrandissement{{400, 300}, ZoomEtiquette::Z200, {810, 610}, "Agrandissement (200%)"},
                      Agrandissement{{401, 301}, ZoomEtiquette::Z25, {110, 85}, "Agrandissement (25%)"},
                      Agrandissement{{401, 301}, ZoomEtiquette::Z50, {210, 160}, "Agrandissement (50%)"},
                      Agrandissement{{3, 3}, ZoomEtiquette::Z25, {10, 10}, "Agrandissement (25%)"}));

// The value "Etiquette" of the settings.
struct Parametres {
    const char* valeur;
    std::optional<ParamEtiquette> lu;
};

class ParametresEtiquette : public ::testing::TestWithParam<Parametres> {};

TEST_P(ParametresEtiquette, ReadWithTheirFallbacks) {
    EXPECT_EQ(LitParamEtiquette(QString::fromLatin1(GetParam().valeur)), GetParam().lu);
}

// These fallback values are returned whenever non-empty text fails to parse.
const ParamEtiquette kDefauts{35, 35, false, ZoomEtiquette::Z100};

// The fields are separated by \r: two positions, a flag written −1 or 0, and a zoom index where 0
// is Z200, 1 is Z100, 2 is Z50 and 3 is Z25. Empty text gives nullopt. Spaces around numbers and
// extra fields are accepted. A bad number, zoom 4 or −1, or fewer than four fields gives the
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Etiquette, ParametresEtiquette,
    ::testing::Values(Parametres{"", std::nullopt},
                      Parametres{"120\r340\r-1\r2", ParamEtiquette{120, 340, true, ZoomEtiquette::Z50}},
                      Parametres{"120\r340\r0\r0", ParamEtiquette{120, 340, false, ZoomEtiquette::Z200}},
                      // A second screen on the left: negative places.
                      Parametres{"-20\r-1300\r0\r3", ParamEtiquette{-20, -1300, false, ZoomEtiquette::Z25}},
                      Parametres{" 120 \r 340 \r-1\r1", ParamEtiquette{120, 340, true, ZoomEtiquette::Z100}},
                      Parametres{"120\r340\r-1\r2\rplus", ParamEtiquette{120, 340, true, ZoomEtiquette::Z50}},
                      Parametres{"haut\r340\r-1\r2", kDefauts}, Parametres{"120\r340\r-1\r4", kDefauts},
                      Parametres{"120\r340\r-1\r-1", kDefauts}, Parametres{"120\r340\r-1\rdeux", kDefauts},
                      Parametres{"120\r340\r-1", kDefauts}, Parametres{"1", kDefauts}));

TEST(ParametresEtiquette, WrittenAsRead) {
    const ParamEtiquette p{120, 340, true, ZoomEtiquette::Z50};
    // Writing uses the same \r layout with the flag as −1, so the text reads back to an equal
    // value.
    EXPECT_EQ(TexteParamEtiquette(p), QStringLiteral("120\r340\r-1\r2"));
    EXPECT_EQ(LitParamEtiquette(TexteParamEtiquette(p)), p);
    EXPECT_EQ(TexteParamEtiquette(kDefauts), QStringLiteral("35\r35\r0\r1"));
}

// The drinking-window state of a year, at the thresholds.
struct Apogee {
    const char* boireAvant;
    int aBoire;
    int attendre;
    EtatApogee etat;
};

class Apogees : public ::testing::TestWithParam<Apogee> {};

TEST_P(Apogees, FollowTheYearAndTheOptions) {
    const Apogee& a = GetParam();
    // The current year is fixed at 2005 so the thresholds are reproducible.
    EXPECT_EQ(CalculeEtatApogee(QString::fromLatin1(a.boireAvant), 2005, a.aBoire, a.attendre), a.etat)
        << a.boireAvant;
}

// With thresholds 2 and 5 from 2005: up to 2007 is to drink, 2008 to 2010 is to wait, and 2011 on
// is to keep. "0", a negative year or non-numeric text gives Aucun. With 0 and 0, 2006 is already
// to keep.
INSTANTIATE_TEST_SUITE_P(
    Bouteille, Apogees,
    ::testing::Values(Apogee{"", 2, 5, EtatApogee::ABoire},  // no year: to drink
                      Apogee{"0", 2, 5, EtatApogee::Aucun},  // the emptied card
                      Apogee{"-3", 2, 5, EtatApogee::Aucun}, Apogee{"1990", 2, 5, EtatApogee::ABoire},
                      Apogee{"2007", 2, 5, EtatApogee::ABoire},  // this year + Aboire: still to drink
                      Apogee{"2008", 2, 5, EtatApogee::AAttendre},
                      Apogee{"2010", 2, 5, EtatApogee::AAttendre}, Apogee{"2011", 2, 5, EtatApogee::AGarder},
                      Apogee{" 2008 ", 2, 5, EtatApogee::AAttendre},
                      Apogee{"deux mille", 2, 5, EtatApogee::Aucun}, Apogee{"2005", 0, 0, EtatApogee::ABoire},
                      Apogee{"2006", 0, 0, EtatApogee::AGarder},
                      // Options the wrong way round: the later test wins.
                      Apogee{"2009", 7, 3, EtatApogee::AGarder}, Apogee{"2008", 7, 3, EtatApogee::ABoire}));

// From Aucun the states cycle ABoire, AAttendre, AGarder, Aucun. Each hint starts with its caption
// followed by '|', and only Aucun has no image.
TEST(Bouteille, ClicksCycleThroughTheFourStatesWithTheirCaptions) {
    EtatApogee e = EtatApogee::Aucun;
    const char* legendes[] = {"A boire", "A attendre", "A garder en cave", ""};
    for (const char* legende : legendes) {
        e = EtatApogeeSuivant(e);
        EXPECT_EQ(LegendeApogee(e), QString::fromLatin1(legende));
        EXPECT_TRUE(HintApogee(e).startsWith(QString::fromLatin1(legende) + QLatin1Char('|')));
        EXPECT_EQ(ImageApogee(e).isEmpty(), e == EtatApogee::Aucun);
    }
    EXPECT_EQ(e, EtatApogee::Aucun);
    EXPECT_EQ(static_cast<int>(EtatApogee::AGarder), 3);
}

}  // namespace
}  // namespace vinorium::card
