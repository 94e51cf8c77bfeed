#pragma once

// Label pictures: the JPEG decoder (libjpeg, called directly) and what every
// picture read must respect, whatever its format.
//
// A label picture is any file the user picks, often a photograph straight
// from a telephone: it may be huge, truncated by a copy that failed, or not a
// picture at all. Reading one never crashes, never hangs and never takes more
// memory than the limits below; a picture that cannot be shown gives a French
// sentence saying why.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>

namespace vinorium::ui {

// What reading one picture may cost, checked from the file's header before
// anything is decoded.
struct LimitesImage {
    // Pixels the file may declare (width × height): 20 000 × 20 000.
    qint64 pixelsSource = 400'000'000;
    // Pixels of the decoded picture (4 bytes each: 64 MB). A larger JPEG is
    // decoded reduced by libjpeg (by 7/8, 6/8 ... down to 1/8, the largest
    // scale that fits); a larger picture of another format is refused.
    qint64 pixelsImage = 16'000'000;
    // libjpeg's own working memory (a progressive JPEG keeps every
    // coefficient of the whole picture: about 3 bytes per source pixel).
    long memoireDecodeur = 256L * 1024 * 1024;
    // Scans of a progressive JPEG: each one walks the whole picture again.
    int passesMax = 500;
    // Corrupt-data warnings tolerated before a JPEG counts as damaged.
    int avertissementsMax = 100;
};

// A picture read: the picture (null when it could not be read), its size as
// the file declares it (after the orientation the camera recorded), and, when
// it could not be read, a French sentence saying why.
struct ImageLue {
    QImage image;
    QSize tailleOrigine;
    QString erreur;
    bool ok() const { return !image.isNull(); }
};

// Whether data begins as a JPEG does (the start-of-image marker FF D8). Such
// data goes to libjpeg and never to another reader.
bool EstJpeg(const unsigned char* data, std::size_t taille);

// Decodes a JPEG held in memory. tailleUtile, when valid, is the smallest size
// the caller will show (a thumbnail): the picture is then decoded at the
// smallest libjpeg scale (n/8) that still covers it, which is many times
// faster than a full decode. The picture comes upright (the EXIF orientation
// applied) in QImage::Format_RGB32.
ImageLue DecodeJpeg(const unsigned char* data, std::size_t taille, QSize tailleUtile = {},
                    const LimitesImage& limites = {});

// The orientation (1 to 8, as EXIF numbers them) recorded in the payload of
// an APP1 marker ("Exif\0\0" then a TIFF header); 1 when there is none or
// the payload does not read.
//   6: the camera was turned a quarter clockwise; the picture must be turned
//      90° clockwise to stand upright.
int OrientationExif(const unsigned char* data, std::size_t taille);

// The picture turned and mirrored as an EXIF orientation says.
QImage OrienteImage(const QImage& image, int orientation);

}  // namespace vinorium::ui
