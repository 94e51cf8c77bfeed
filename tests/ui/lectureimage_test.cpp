/*
 * Tests the picture readers. DecodeJpeg is run on JPEG bytes built in memory: each libjpeg kind,
 * EXIF orientations, scaling to a thumbnail size or a pixel limit, damaged data, and the cost
 * bounds of progressive decoding. OrientationExif is run on raw payloads, LitImage on files
 * written to a temporary folder, and FiltreImages is checked as a string. Decoded pictures are
 * compared with the four-quarter reference by sampling quarter centres within a colour tolerance,
 * and each refusal is checked by its exact French message.
 */
#include "ui/lectureimage.h"

#include "support/imagesdetest.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vinorium::ui {
namespace {

using test::JpegDeTest;
using Couleurs = JpegDeTest::Couleurs;

// Views the bytes as unsigned char for the decoder's pointer-and-length interface; the pointer is
// valid only while b lives unchanged.
const unsigned char* octets(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// An empty utile with default LimitesImage decodes at full size, as the Entiere case shows for 800
// × 600.
ImageLue decode(const QByteArray& jpeg, QSize utile = {}, const LimitesImage& limites = {}) {
    return DecodeJpeg(octets(jpeg), static_cast<std::size_t>(jpeg.size()), utile, limites);
}

// The colour at the middle of a quarter (0 top left, 1 top right, 2 bottom
// left, 3 bottom right).
QColor quart(const QImage& image, int n) {
    // Samples at one or three quarters of each side, away from the quarter edges where compression
    // blurs colours: in a 32 × 16 image, quarter 3 is read at (24, 12).
    const int x = (n % 2 == 0 ? 1 : 3) * image.width() / 4;
    const int y = (n < 2 ? 1 : 3) * image.height() / 4;
    return image.pixelColor(x, y);
}

// Every kind of JPEG libjpeg writes decodes the right way up with its colours.
struct Sorte {
    const char* nom;
    JpegDeTest jpeg;
};

class JpegSortes : public ::testing::TestWithParam<Sorte> {};

TEST_P(JpegSortes, DecodesUprightWithItsColours) {
    const JpegDeTest& j = GetParam().jpeg;
    const ImageLue lue = decode(test::FabriqueJpeg(j));
    ASSERT_TRUE(lue.ok()) << lue.erreur.toStdString();
    EXPECT_TRUE(lue.erreur.isEmpty());
    EXPECT_EQ(lue.image.size(), QSize(j.largeur, j.hauteur));
    EXPECT_EQ(lue.tailleOrigine, QSize(j.largeur, j.hauteur));
    EXPECT_EQ(lue.image.format(), QImage::Format_RGB32);
    if (j.largeur < 8 || j.hauteur < 8) {
        return;  // too small for quarters to survive the compression
    }
    const QColor attendues[] = {test::kQuartHautGauche, test::kQuartHautDroit, test::kQuartBasGauche,
                                test::kQuartBasDroit};
    for (int n = 0; n < 4; ++n) {
        QColor attendue = attendues[n];
        // A grey JPEG keeps only brightness, so the expected colour becomes its qGray, the formula
        // FabriqueJpeg used to write the grey component.
        if (j.couleurs == Couleurs::Gris) {
            const int g = qGray(attendue.rgb());
            attendue = QColor(g, g, g);
        }
        EXPECT_TRUE(test::CouleurProche(quart(lue.image, n), attendue))
            << "quart " << n << " : " << quart(lue.image, n).name().toStdString() << " au lieu de "
            << attendue.name().toStdString();
    }
}

// Each case changes only some fields of JpegDeTest's 16 × 8 RGB baseline at quality 90. 37 × 21 is
// not a multiple of the 8-pixel block, and 64 × 48 with redemarrage = 1 holds several restart
// intervals. nom becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Lecture, JpegSortes,
    ::testing::Values(Sorte{"Base", {}}, Sorte{"Progressif", {.progressif = true}},
                      Sorte{"Gris", {.couleurs = Couleurs::Gris}},
                      Sorte{"CmjnAdobe", {.couleurs = Couleurs::Cmjn}},
                      Sorte{"Arithmetique", {.arithmetique = true}},
                      Sorte{"Redemarrages", {.largeur = 64, .hauteur = 48, .redemarrage = 1}},
                      Sorte{"TailleImpaire", {.largeur = 37, .hauteur = 21}},
                      Sorte{"UnPixel", {.largeur = 1, .hauteur = 1}},
                      Sorte{"ProgressifGris", {.couleurs = Couleurs::Gris, .progressif = true}}),
    [](const auto& p) { return std::string(p.param.nom); });

// The EXIF orientation turns the picture upright: which quarter lands at the
// top left and top right, and the shown size.
struct Orientation {
    int orientation;
    QColor hautGauche;
    QColor hautDroit;
    QSize taille;
};

class JpegOrientations : public ::testing::TestWithParam<Orientation> {};

TEST_P(JpegOrientations, ShowsTheQuarterTheCameraSaw) {
    const Orientation& o = GetParam();
    const ImageLue lue =
        decode(test::FabriqueJpeg({.largeur = 32, .hauteur = 16, .orientation = o.orientation}));
    ASSERT_TRUE(lue.ok()) << lue.erreur.toStdString();
    EXPECT_EQ(lue.image.size(), o.taille);
    // The reported original size is upright as well, so tailleOrigine follows the orientation too.
    EXPECT_EQ(lue.tailleOrigine, o.taille);
    EXPECT_TRUE(test::CouleurProche(quart(lue.image, 0), o.hautGauche))
        << quart(lue.image, 0).name().toStdString();
    EXPECT_TRUE(test::CouleurProche(quart(lue.image, 1), o.hautDroit))
        << quart(lue.image, 1).name().toStdString();
}

// The source has red top left, green top right, blue bottom left and white bottom right.
// Orientation 6 expects blue then red along the top, the picture turned a quarter clockwise.
// Orientations 5 to 8 swap the size to 16 × 32, while 1 to 4 keep 32 × 16.
INSTANTIATE_TEST_SUITE_P(
    Exif, JpegOrientations,
    ::testing::Values(Orientation{1, test::kQuartHautGauche, test::kQuartHautDroit, {32, 16}},
                      Orientation{2, test::kQuartHautDroit, test::kQuartHautGauche, {32, 16}},
                      Orientation{3, test::kQuartBasDroit, test::kQuartBasGauche, {32, 16}},
                      Orientation{4, test::kQuartBasGauche, test::kQuartBasDroit, {32, 16}},
                      Orientation{5, test::kQuartHautGauche, test::kQuartBasGauche, {16, 32}},
                      Orientation{6, test::kQuartBasGauche, test::kQuartHautGauche, {16, 32}},
                      Orientation{7, test::kQuartBasDroit, test::kQuartHautDroit, {16, 32}},
                      Orientation{8, test::kQuartHautDroit, test::kQuartBasDroit, {16, 32}}),
    [](const auto& p) { return "Orientation" + std::to_string(p.param.orientation); });

// bonne and motorola must read as orientations 6 and 3, and each damaged copy of bonne below must
// fall back to 1, the upright value.
TEST(OrientationExif, UnreadablePayloadsAreUpright) {
    const auto orientation = [](const QByteArray& b) {
        return OrientationExif(octets(b), static_cast<std::size_t>(b.size()));
    };
    // The length is passed explicitly because the literal holds NUL bytes, at which QByteArray's
    // plain const char* constructor would stop.
    const QByteArray bonne("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
    EXPECT_EQ(orientation(bonne), 6);
    QByteArray motorola("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x03\0\0\0\0\0\0", 32);
    EXPECT_EQ(orientation(motorola), 3);
    EXPECT_EQ(orientation(bonne.left(26)), 1);  // entry cut short
    EXPECT_EQ(orientation(QByteArray("Exif\0\0", 6)), 1);
    QByteArray loin = bonne;
    loin[10] = '\x7f';  // directory beyond the payload
    EXPECT_EQ(orientation(loin), 1);
    QByteArray horsBornes = bonne;
    horsBornes[24] = 9;  // orientations are 1 to 8
    EXPECT_EQ(orientation(horsBornes), 1);
    QByteArray milliers = bonne;
    milliers[14] = '\xff';  // 65 535 entries announced, one present
    milliers[15] = '\xff';
    milliers[16] = 0;  // and not the orientation
    EXPECT_EQ(orientation(milliers), 1);
}

// A thumbnail is decoded at the smallest scale that covers it; a picture over
// the pixel limit at the largest scale under it; beyond 1/8 it is refused.
struct Echelle {
    // pixelsImage is the pixel limit for the case, and utile the requested thumbnail size, empty
    // for none.
    const char* nom;
    QSize source;
    int orientation;
    QSize utile;
    qint64 pixelsImage;
    QSize attendue;  // invalid: refused
};

class JpegEchelles : public ::testing::TestWithParam<Echelle> {};

TEST_P(JpegEchelles, DecodesAtTheScaleThatServes) {
    const Echelle& e = GetParam();
    const QByteArray jpeg = test::FabriqueJpeg({.largeur = e.source.width(),
                                                .hauteur = e.source.height(),
                                                .orientation = e.orientation,
                                                .qualite = 50});
    // Only the pixel limit varies; the other limits keep their defaults.
    LimitesImage limites;
    limites.pixelsImage = e.pixelsImage;
    const ImageLue lue = decode(jpeg, e.utile, limites);
    if (!e.attendue.isValid()) {
        EXPECT_FALSE(lue.ok());
        EXPECT_EQ(lue.erreur, QStringLiteral("L'image est trop grande (%1 × %2 pixels).")
                                  .arg(e.source.width())
                                  .arg(e.source.height()));
        return;
    }
    ASSERT_TRUE(lue.ok()) << lue.erreur.toStdString();
    EXPECT_EQ(lue.image.size(), e.attendue);
    // The original size is reported upright, so orientations 5 and above expect the source
    // transposed.
    EXPECT_EQ(lue.tailleOrigine, e.orientation >= 5 ? e.source.transposed() : e.source);
}

// Scales go by eighths. 800 × 600 gives 100 × 75 at 1/8, enough for 92 × 60, but for 200 × 100
// only 1/4 (200 × 150) covers. A 40 × 30 source is not enlarged. Under a 200 000-pixel limit, 5/8
// (500 × 375 = 187 500) is the largest scale that fits, since 6/8 gives 270 000. A limit of 480
// 000 equals the source's area and is accepted. 7 499 is below 1/8's 7 500, so the picture is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Lecture, JpegEchelles,
    ::testing::Values(Echelle{"Entiere", {800, 600}, 0, {}, 16'000'000, {800, 600}},
                      Echelle{"VignetteAuHuitieme", {800, 600}, 0, {92, 60}, 16'000'000, {100, 75}},
                      Echelle{"VignetteAuQuart", {800, 600}, 0, {200, 100}, 16'000'000, {200, 150}},
                      Echelle{"PlusGrandeQueLaVignette", {40, 30}, 0, {92, 60}, 16'000'000, {40, 30}},
                      Echelle{"TourneeVignette", {800, 600}, 6, {60, 92}, 16'000'000, {75, 100}},
                      Echelle{"ReduiteSousLaLimite", {800, 600}, 0, {}, 200'000, {500, 375}},
                      Echelle{"LimiteExacte", {800, 600}, 0, {}, 480'000, {800, 600}},
                      Echelle{"TropGrandeAuHuitieme", {800, 600}, 0, {}, 7'499, {}}),
    [](const auto& p) { return std::string(p.param.nom); });

// Damaged and foreign data: a French sentence, never a crash.
struct Abimee {
    // fabrique builds the bytes to decode, and erreur is the expected message in UTF-8.
    const char* nom;
    QByteArray (*fabrique)();
    const char* erreur;
};

class JpegAbimees : public ::testing::TestWithParam<Abimee> {};

// Every failure must leave a null image besides giving the message.
TEST_P(JpegAbimees, GivesAFrenchReason) {
    const ImageLue lue = decode(GetParam().fabrique());
    EXPECT_FALSE(lue.ok());
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_EQ(lue.erreur, QString::fromUtf8(GetParam().erreur));
}

// A 64 × 48 RGB baseline JPEG that the damaged cases cut or patch.
QByteArray base() {
    return test::FabriqueJpeg({.largeur = 64, .hauteur = 48});
}

// Foreign or empty data is called invalid. Any cut file is called truncated, whether cut within
// its headers, halfway, or two thirds through a progressive one. A declared 65000 × 65000 is too
// large, and a width of zero is damaged.
INSTANTIATE_TEST_SUITE_P(
    Lecture, JpegAbimees,
    ::testing::Values(
        Abimee{"PasJpeg", [] { return QByteArray("GIF89a"); }, "Le fichier n'est pas une image JPEG valide."},
        Abimee{"Vide", [] { return QByteArray(); }, "Le fichier n'est pas une image JPEG valide."},
        Abimee{"SeulementLeDebut", [] { return QByteArray("\xff\xd8", 2); },
               "L'image JPEG est incomplète : le fichier a été tronqué."},
        Abimee{"TroncEnTete", [] { return base().left(100); },
               "L'image JPEG est incomplète : le fichier a été tronqué."},
        Abimee{"TroncAuMilieu", [] { return base().left(base().size() / 2); },
               "L'image JPEG est incomplète : le fichier a été tronqué."},
        Abimee{"ProgressifTronque",
               [] {
                   const QByteArray p =
                       test::FabriqueJpeg({.largeur = 64, .hauteur = 48, .progressif = true});
                   return p.left(p.size() * 2 / 3);
               },
               "L'image JPEG est incomplète : le fichier a été tronqué."},
        Abimee{"SoixanteCinqMilleDeCote", [] { return test::ChangeTailleDeclaree(base(), 65000, 65000); },
               "L'image est trop grande (65000 × 65000 pixels)."},
        Abimee{"LargeurNulle", [] { return test::ChangeTailleDeclaree(base(), 0, 48); },
               "L'image JPEG est endommagée."},
        Abimee{"DebutSeulPuisDechets",
               [] { return QByteArray("\xff\xd8\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99", 12); },
               "L'image JPEG est incomplète : le fichier a été tronqué."}),
    [](const auto& p) { return std::string(p.param.nom); });

// A photograph declaring 12 000 × 12 000 pixels is decoded at a quarter of
// its size, within the pixel limit, quickly, whatever its data hold; its
// thumbnail at an eighth.
TEST(JpegEnorme, IsDecodedReducedWithinTheLimit) {
    // The size is patched to 12 000 × 12 000 while the data stay those of 64 × 48. Decoding at 1/4
    // gives 3000 × 3000 = 9 000 000 pixels, which the next check requires to be within the default
    // limit. The 92 × 60 thumbnail is decoded at 1/8, giving 1500 × 1500.
    const QByteArray enorme = test::ChangeTailleDeclaree(base(), 12000, 12000);
    const ImageLue lue = decode(enorme);
    ASSERT_TRUE(lue.ok()) << lue.erreur.toStdString();
    EXPECT_EQ(lue.tailleOrigine, QSize(12000, 12000));
    EXPECT_EQ(lue.image.size(), QSize(3000, 3000));
    EXPECT_LE(qint64(lue.image.width()) * lue.image.height(), LimitesImage().pixelsImage);
    EXPECT_EQ(decode(enorme, {92, 60}).image.size(), QSize(1500, 1500));
}

// What libjpeg may spend on a progressive picture is bounded: it keeps the
// coefficients of the whole picture, so a few hundred bytes declaring
// 20 000 × 20 000 pixels are refused by the decoder's memory limit before
// gigabytes are asked for; and it walks the whole picture once per scan, so
// scans beyond the limit stop the decode (the costliest inputs met while
// fuzzing the decoder are of these two kinds).
TEST(JpegProgressif, MemoryAndScansAreBounded) {
    const QByteArray progressif = test::FabriqueJpeg({.largeur = 64, .hauteur = 48, .progressif = true});
    // The undamaged progressive file decodes first, so the two refusals below come from the
    // patched size and the scan limit alone.
    ASSERT_TRUE(decode(progressif).ok());

    // The error here is the memory message, not the too-large message the baseline file gets for
    // 65000 × 65000.
    const ImageLue immense = decode(test::ChangeTailleDeclaree(progressif, 20000, 20000));
    EXPECT_FALSE(immense.ok());
    EXPECT_EQ(immense.erreur, QStringLiteral("L'image est trop grande pour la mémoire disponible."));

    LimitesImage peuDePasses;
    // jpeg_simple_progression writes more than three scans, so this limit stops the decode, and
    // the stop is reported as damage.
    peuDePasses.passesMax = 3;
    const ImageLue arretee = decode(progressif, {}, peuDePasses);
    EXPECT_FALSE(arretee.ok());
    EXPECT_EQ(arretee.erreur, QStringLiteral("L'image JPEG est endommagée."));
}

// Files: the checks before decoding, Qt's formats, and names as users write them.
class LectureFichiers : public ::testing::Test {
  protected:
    // Uses EXPECT so that a failed write does not end the test; the path is returned either way.
    QString ecrit(const QString& nom, const QByteArray& octets) {
        const QString chemin = dossier_.scratch(nom);
        EXPECT_TRUE(test::EcritFichier(chemin, octets));
        return chemin;
    }
    test::TempFolders dossier_;
};

// Each file is 32 × 16 and is checked by size and by its top-left and bottom-right colours; JPEG
// bytes under a .png name or with no extension must still be read as JPEG.
TEST_F(LectureFichiers, ReadsEachFormatByItsContent) {
    const struct {
        QString nom;
        QByteArray octets;
    } fichiers[] = {
        {QStringLiteral("étiquette.jpg"), test::FabriqueJpeg({.largeur = 32, .hauteur = 16})},
        {QStringLiteral("étiquette.png"), test::FabriqueImage(32, 16, "png")},
        {QStringLiteral("étiquette.bmp"), test::FabriqueImage(32, 16, "bmp")},
        {QStringLiteral("étiquette.ico"), test::FabriqueImage(32, 16, "ico")},
        // The content decides, not the name.
        {QStringLiteral("photo sans extension"), test::FabriqueJpeg({.largeur = 32, .hauteur = 16})},
        {QStringLiteral("vraiment un jpeg.png"), test::FabriqueJpeg({.largeur = 32, .hauteur = 16})},
        {QStringLiteral("Château d'Yquem 2001 – « Sauternes ».jpg"),
         test::FabriqueJpeg({.largeur = 32, .hauteur = 16})},
    };
    for (const auto& f : fichiers) {
        const ImageLue lue = LitImage(ecrit(f.nom, f.octets));
        ASSERT_TRUE(lue.ok()) << f.nom.toStdString() << " : " << lue.erreur.toStdString();
        EXPECT_EQ(lue.image.size(), QSize(32, 16)) << f.nom.toStdString();
        EXPECT_EQ(lue.tailleOrigine, QSize(32, 16)) << f.nom.toStdString();
        EXPECT_TRUE(test::CouleurProche(quart(lue.image, 0), test::kQuartHautGauche)) << f.nom.toStdString();
        EXPECT_TRUE(test::CouleurProche(quart(lue.image, 3), test::kQuartBasDroit)) << f.nom.toStdString();
    }
}

// Only the JPEG reader uses the thumbnail size: 800 × 600 comes back at 1/8 as 100 × 75, while the
// PNG keeps 800 × 600.
TEST_F(LectureFichiers, ThumbnailSizeReducesOnlyJpeg) {
    const QSize vignette(92, 60);
    const ImageLue jpeg = LitImage(
        ecrit(QStringLiteral("a.jpg"), test::FabriqueJpeg({.largeur = 800, .hauteur = 600})), vignette);
    EXPECT_EQ(jpeg.image.size(), QSize(100, 75));
    const ImageLue png =
        LitImage(ecrit(QStringLiteral("a.png"), test::FabriqueImage(800, 600, "png")), vignette);
    EXPECT_EQ(png.image.size(), QSize(800, 600));
}

// Each path must fail with its exact message: a missing file, a folder, an empty file, text, a cut
// PNG, a bitmap declaring 12 000 × 12 000, a file over the size limit and a cut JPEG.
TEST_F(LectureFichiers, RefusesWhatIsNotAReadablePicture) {
    // A bitmap declaring 12 000 × 12 000 pixels: its header is enough to refuse it.
    QByteArray enorme = test::FabriqueImage(4, 4, "bmp");
    const qint32 cote = 12000;
    // Offsets 18 and 22 hold the bitmap's width and height, so its header alone declares the huge
    // size.
    enorme.replace(18, 4, reinterpret_cast<const char*>(&cote), 4);
    enorme.replace(22, 4, reinterpret_cast<const char*>(&cote), 4);
    // The folder gets a .jpg name, so its type and not its name must make it refused.
    QDir().mkpath(dossier_.scratch(QStringLiteral("un dossier.jpg")));
    const QString tropGros = dossier_.scratch(QStringLiteral("trop gros.jpg"));
    {
        // The file gets two bytes and is then grown to one byte over kTailleFichierImageMax; the
        // expected message is the size one.
        QFile f(tropGros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xff\xd8", 2);
        ASSERT_TRUE(f.resize(kTailleFichierImageMax + 1));  // sparse: costs no disk
    }
    const struct {
        QString chemin;
        QString erreur;
    } cas[] = {
        {dossier_.scratch(QStringLiteral("absent.jpg")), QStringLiteral("Le fichier est introuvable.")},
        {dossier_.scratch(QStringLiteral("un dossier.jpg")),
         QStringLiteral("Ce n'est pas un fichier d'image.")},
        {ecrit(QStringLiteral("vide.jpg"), QByteArray()), QStringLiteral("Le fichier est vide.")},
        {ecrit(QStringLiteral("lettre.jpg"), "Chère Madame,\nvoici la facture."),
         QStringLiteral("Ce fichier n'est pas une image d'un format reconnu.")},
        {ecrit(QStringLiteral("tronquée.png"), test::FabriqueImage(64, 64, "png").left(60)),
         QStringLiteral("L'image est endommagée ou son format n'est pas pris en charge.")},
        {ecrit(QStringLiteral("énorme.bmp"), enorme),
         QStringLiteral("L'image est trop grande (12000 × 12000 pixels).")},
        {tropGros, QStringLiteral("Le fichier est trop volumineux pour une image (128 Mo).")},
        {ecrit(QStringLiteral("tronquée.jpg"), base().left(300)),
         QStringLiteral("L'image JPEG est incomplète : le fichier a été tronqué.")},
    };
    for (const auto& c : cas) {
        const ImageLue lue = LitImage(c.chemin);
        EXPECT_FALSE(lue.ok()) << c.chemin.toStdString();
        EXPECT_EQ(lue.erreur, c.erreur) << c.chemin.toStdString();
    }
}

// Each pattern, with jpg and png in both letter cases, must appear in the first entry, before the
// first ";;". The list must end with the all-files entry.
TEST(FiltreImages, OffersJpegBitmapsAndPngInBothCases) {
    const QString filtre = FiltreImages();
    for (const char* motif : {"*.jpg", "*.JPG", "*.jpeg", "*.bmp", "*.png", "*.PNG", "*.gif"}) {
        EXPECT_TRUE(filtre.section(QStringLiteral(";;"), 0, 0).contains(QLatin1String(motif))) << motif;
    }
    EXPECT_TRUE(filtre.endsWith(QStringLiteral("Tous les fichiers (*)")));
}

}  // namespace
}  // namespace vinorium::ui
