// The program's report files: pages saved and read back identical, and
// every kind of bad file refused with a clear message.

#include "reports/fichieretat.h"
#include "reports/miseenpage.h"
#include "reports/peinture.h"

#include "etattest.h"
#include "support/tempfolders.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace vinorium::reports {
namespace {

// Lays out a landscape cellar report with a recorded drawing in its title band. The layout time is
// fixed, so the dates it prints are the same in every run.
std::shared_ptr<Document> documentExemple() {
    auto etat = test::etatCave(Orientation::Paysage);
    QPicture dessin;
    {
        QPainter p(&dessin);
        p.setBrush(QColor(83, 169, 255));
        p.drawEllipse(QRect(0, 0, 40, 40));
    }
    etat->bande(GenreBande::Titre)->ajouteDessin(QStringLiteral("camembert"), {600, 5, 50, 50}, dessin);
    auto source = test::lignes(test::vins(90, 50));
    return MiseEnPage::execute(*etat, *source, QDateTime(QDate(2026, 7, 14), QTime(10, 0)));
}

// EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void. If the
// file cannot be opened, readAll returns empty bytes.
QByteArray contenuDe(const QString& fichier) {
    QFile f(fichier);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Returns early through ASSERT if the file cannot be created, so no bytes are written anywhere
// else.
void ecrit(const QString& fichier, const QByteArray& octets) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

TEST(FichierEtat, SavedPagesComeBackIdentical) {
    vinorium::test::TempFolders dossiers;
    const auto doc = documentExemple();
    // At least two pages, so the round trip covers more than one page and the picture indexes.
    ASSERT_GE(doc->nombrePages(), 2);
    const QString fichier = dossiers.scratch(QStringLiteral("cave.QRP"));
    QString erreur;
    ASSERT_TRUE(EcritFichierEtat(*doc, fichier, &erreur)) << qPrintable(erreur);
    const auto relu = LitFichierEtat(fichier, &erreur);
    ASSERT_TRUE(relu) << qPrintable(erreur);
    // memeContenu compares what the documents hold. The loop below also checks that each page
    // paints the same picture, pixel for pixel.
    EXPECT_TRUE(relu->memeContenu(*doc));
    EXPECT_EQ(relu->titre, QStringLiteral("Liste des Vins par Region"));
    EXPECT_EQ(relu->orientation, Orientation::Paysage);
    for (int p = 0; p < doc->nombrePages(); ++p) {
        EXPECT_EQ(ImagePage(*relu, p), ImagePage(*doc, p)) << "page " << p + 1;
    }
    // Saving again over it replaces it whole.
    ASSERT_TRUE(EcritFichierEtat(*relu, fichier, &erreur));
    // The file written from the document read back must hold the same content as the first
    // document, so writing it again neither adds nor loses anything.
    EXPECT_TRUE(LitFichierEtat(fichier, &erreur)->memeContenu(*doc));
}

struct Mauvais {
    const char* nom;
    // Builds the bad file's bytes from the bytes of a good file. Cases that need no good file
    // ignore their argument.
    std::function<QByteArray(const QByteArray& bon)> fabrique;  // empty: no file at all
    const char* message;
};

// A file with a right header and checksum around other contents.
QByteArray enveloppe(const QByteArray& contenu, quint16 version = 1) {
    // The writer puts down the 14-byte signature, then, big-endian as QDataStream writes by
    // default, a quint16 version and a quint64 length. After them come the 32-byte SHA-256 of the
    // contents and the contents. The header and checksum are therefore right, and only the reading
    // of the contents can refuse such a file.
    QByteArray o;
    QDataStream s(&o, QIODevice::WriteOnly);
    s.writeRawData("VINORIUM-ETAT\n", 14);
    s << version << static_cast<quint64>(contenu.size());
    const QByteArray somme = QCryptographicHash::hash(contenu, QCryptographicHash::Sha256);
    s.writeRawData(somme.constData(), 32);
    s.writeRawData(contenu.constData(), static_cast<int>(contenu.size()));
    return o;
}

class FichiersRefuses : public ::testing::TestWithParam<Mauvais> {};

TEST_P(FichiersRefuses, WithAClearMessage) {
    vinorium::test::TempFolders dossiers;
    const QString bon = dossiers.scratch(QStringLiteral("bon.QRP"));
    QString erreur;
    ASSERT_TRUE(EcritFichierEtat(*documentExemple(), bon, &erreur));
    const QString fichier = dossiers.scratch(QStringLiteral("essai.QRP"));
    // With an empty fabrique, essai.QRP is never written, so the reader gets a path that does not
    // exist.
    if (GetParam().fabrique) {
        ecrit(fichier, GetParam().fabrique(contenuDe(bon)));
    }
    EXPECT_EQ(LitFichierEtat(fichier, &erreur), nullptr);
    // %1 becomes the bare file name. The "absent" message has no %1, so arg leaves it unchanged.
    EXPECT_EQ(erreur, QString::fromUtf8(GetParam().message).arg(QStringLiteral("essai.QRP")));
}

// Two different refusals: kEndommage when the file starts as a report file but its contents cannot
// be read, kEtranger when it is not a report file at all.
const char* const kEndommage = "Le fichier « %1 » est endommagé : l'état qu'il contient ne peut pas être lu.";
const char* const kEtranger = "Le fichier « %1 » n'est pas un état enregistré par Vinorium.";

const Mauvais kMauvais[] = {
    {"absent", {}, "Le fichier n'existe pas"},
    {"vide", [](const QByteArray&) { return QByteArray(); }, kEtranger},
    {"texte", [](const QByteArray&) { return QByteArrayLiteral("Nom;Appellation\nChâteau A;Margaux\n"); },
     kEtranger},
    {"image", [](const QByteArray&) { return QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"); },
     kEtranger},
    {"tronque", [](const QByteArray& b) { return b.left(b.size() / 2); }, kEndommage},
    {"entete seul", [](const QByteArray& b) { return b.left(30); }, kEndommage},
    {"octet change",
     [](const QByteArray& b) {
         QByteArray c = b;
         // Flips one bit of a byte 100 bytes from the end, inside the contents, so the stored
         // checksum no longer matches while the header stays intact.
         c[c.size() - 100] = static_cast<char>(c[c.size() - 100] ^ 0x20);
         return c;
     },
     kEndommage},
    {"octets en plus", [](const QByteArray& b) { return b + QByteArrayLiteral("xx"); }, kEndommage},
    {"version future",
     [](const QByteArray& b) {
         QByteArray c = b;
         // As enveloppe writes it, the quint16 version follows the 14-byte signature big-endian in
         // bytes 14 and 15. Writing 0 then 2 makes the version 2.
         c[14] = 0;
         c[15] = 2;
         return c;
     },
     "Le fichier « %1 » a été enregistré par une version plus récente de Vinorium : mettez le programme à "
     "jour "
     "pour l'ouvrir."},
    {"contenu quelconque", [](const QByteArray&) { return enveloppe(QByteArray(5000, 'x')); }, kEndommage},
    {"nombre de pages demesure",
     [](const QByteArray&) {
         // A stream whose last value is a count near the int32 maximum, wrapped with a correct
         // checksum. The checksum passes, so only the reader's own checks on the values can refuse
         // it.
         QByteArray c;
         QDataStream s(&c, QIODevice::WriteOnly);
         s.setVersion(QDataStream::Qt_6_4);
         s << QString() << QSizeF(800, 1100) << qint32(0) << QDateTime() << qint32(2) << qint32(100) << true
           << quint32(0) << quint32(0) << quint32(0) << quint32(0x7fffffff);
         return enveloppe(c);
     },
     kEndommage},
};

// gtest names its parameters from this function. Those names may hold only letters, digits and
// underscores, so each space becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Etats, FichiersRefuses, ::testing::ValuesIn(kMauvais),
                         [](const ::testing::TestParamInfo<Mauvais>& i) {
                             QString n = QString::fromUtf8(i.param.nom);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return n.toStdString();
                         });

TEST(FichierEtat, AnInstructionNamingAMissingPictureIsRefused) {
    vinorium::test::TempFolders dossiers;
    Document d;
    d.taille = QSizeF(793, 1122);
    d.pages.emplace_back();
    // An image instruction that refers to picture 3 in a document that holds no pictures.
    Instruction image;
    image.genre = GenreInstruction::Image;
    image.image = 3;
    d.pages[0].instructions.push_back(image);
    const QString fichier = dossiers.scratch(QStringLiteral("faux.QRP"));
    QString erreur;
    // Writing does not check such references, so the file is saved; the refusal happens only on
    // reading it back.
    ASSERT_TRUE(EcritFichierEtat(d, fichier, &erreur));
    EXPECT_EQ(LitFichierEtat(fichier, &erreur), nullptr);
    EXPECT_TRUE(erreur.contains(QStringLiteral("endommagé")));
    // The folder "absent" does not exist inside the scratch folder, so the file cannot be created
    // and writing fails with a message.
    EXPECT_FALSE(EcritFichierEtat(d, dossiers.scratch(QStringLiteral("absent/faux.QRP")), &erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Impossible d'enregistrer l'état"))) << qPrintable(erreur);
}

}  // namespace
}  // namespace vinorium::reports
