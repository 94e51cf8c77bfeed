#pragma once

// Small pictures made by the tests: JPEGs of every kind libjpeg writes
// (baseline, progressive, grey, Adobe CMYK, arithmetic coding, restart
// markers, an EXIF orientation), and the damaged forms a user may meet.
//
// The picture is four coloured quarters, so that a test can tell which way
// up it came out:
//
//     red   | green
//     ------+------
//     blue  | white

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace vinorium::test {

struct JpegDeTest {
    int largeur = 16;
    int hauteur = 8;
    enum class Couleurs { Rgb, Gris, Cmjn } couleurs = Couleurs::Rgb;
    bool progressif = false;
    bool arithmetique = false;
    int redemarrage = 0;  // restart interval, in lines of blocks; 0: none
    int orientation = 0;  // EXIF orientation written when not 0
    int qualite = 90;
};

// The four quarters as a QImage (what a JPEG of that size should decode to).
QImage ImageQuartiers(int largeur, int hauteur);
// The quarter colours, as written.
inline const QColor kQuartHautGauche{220, 30, 30};
inline const QColor kQuartHautDroit{30, 200, 60};
inline const QColor kQuartBasGauche{40, 60, 220};
inline const QColor kQuartBasDroit{255, 255, 255};

// A JPEG file's bytes, written with libjpeg.
QByteArray FabriqueJpeg(const JpegDeTest& jpeg);
// The same JPEG declaring another size in its frame header (its data unchanged).
QByteArray ChangeTailleDeclaree(QByteArray jpeg, int largeur, int hauteur);
// A file through Qt's writers ("png", "bmp", "gif"...).
QByteArray FabriqueImage(int largeur, int hauteur, const char* format);

// Writes bytes to a file, creating its folder; false on failure.
bool EcritFichier(const QString& chemin, const QByteArray& octets);

// Whether two colours are within a JPEG's error of each other.
bool CouleurProche(QColor a, QColor b, int tolerance = 40);

}  // namespace vinorium::test
