/*
 * Builds the pictures and files the tests read. ImageQuartiers paints the four-colour reference
 * image, and FabriqueJpeg feeds it row by row through libjpeg's compressor into memory under the
 * options of a JpegDeTest. ChangeTailleDeclaree patches the size a finished JPEG declares, and
 * FabriqueImage encodes the same picture through Qt's writers. EcritFichier stores such bytes, and
 * CouleurProche compares decoded colours with the slack lossy compression needs.
 */
#include "support/imagesdetest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace vinorium::test {

// Integer halves give the right and bottom quarters the odd pixel. A 37 × 21 image has left
// quarters 18 wide and right ones 19. A 1 × 1 image has empty left and top quarters, so its only
// pixel gets the bottom-right colour. The four rectangles together cover every pixel of the
// uninitialised RGB32 image.
QImage ImageQuartiers(int largeur, int hauteur) {
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    const int mx = largeur / 2;
    const int my = hauteur / 2;
    QPainter p(&image);
    p.fillRect(0, 0, mx, my, kQuartHautGauche);
    p.fillRect(mx, 0, largeur - mx, my, kQuartHautDroit);
    p.fillRect(0, my, mx, hauteur - my, kQuartBasGauche);
    p.fillRect(mx, my, largeur - mx, hauteur - my, kQuartBasDroit);
    return image;
}

QByteArray FabriqueJpeg(const JpegDeTest& j) {
    const QImage image = ImageQuartiers(j.largeur, j.hauteur);
    // jpeg_mem_dest makes libjpeg allocate the output itself and report its address and size
    // through sortie and taille; the bytes are copied into a QByteArray and released with
    // std::free.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr erreurs;
    cinfo.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&cinfo);
    unsigned char* sortie = nullptr;
    unsigned long taille = 0;
    jpeg_mem_dest(&cinfo, &sortie, &taille);
    cinfo.image_width = static_cast<JDIMENSION>(j.largeur);
    cinfo.image_height = static_cast<JDIMENSION>(j.hauteur);
    int composantes = 3;
    switch (j.couleurs) {
        case JpegDeTest::Couleurs::Rgb:
            cinfo.in_color_space = JCS_RGB;
            break;
        case JpegDeTest::Couleurs::Gris:
            cinfo.in_color_space = JCS_GRAYSCALE;
            composantes = 1;
            break;
        case JpegDeTest::Couleurs::Cmjn:
            cinfo.in_color_space = JCS_CMYK;
            composantes = 4;
            break;
    }
    // in_color_space must be set before jpeg_set_defaults, which derives its choices from it.
    // Quality, progression, arithmetic coding and restart interval come after it because it resets
    // them.
    cinfo.input_components = composantes;
    jpeg_set_defaults(&cinfo);
    // jpeg_set_defaults picks the stored colour space from the input one; forcing JCS_CMYK keeps
    // four CMYK components in the file.
    if (j.couleurs == JpegDeTest::Couleurs::Cmjn) {
        jpeg_set_colorspace(&cinfo, JCS_CMYK);  // with the Adobe marker
    }
    jpeg_set_quality(&cinfo, j.qualite, TRUE);
    if (j.progressif) {
        jpeg_simple_progression(&cinfo);
    }
    cinfo.arith_code = j.arithmetique ? TRUE : FALSE;
    cinfo.restart_in_rows = j.redemarrage;
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline, so the
    // APP1 payload goes here, with j.orientation as its one variable byte.
    if (j.orientation != 0) {
        const unsigned char exif[] = {'E',
                                      'x',
                                      'i',
                                      'f',
                                      0,
                                      0,
                                      'I',
                                      'I',
                                      42,
                                      0,
                                      8,
                                      0,
                                      0,
                                      0,  // TIFF header
                                      1,
                                      0,  // one entry
                                      0x12,
                                      0x01,
                                      3,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,  // orientation
                                      static_cast<unsigned char>(j.orientation),
                                      0,
                                      0,
                                      0,  //
                                      0,
                                      0,
                                      0,
                                      0};  // no next
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, sizeof exif);
    }
    // One row buffer is refilled for each scanline: 16 RGB pixels take 48 bytes, and 16 CMYK
    // pixels take 64.
    std::vector<unsigned char> ligne(static_cast<std::size_t>(j.largeur * composantes));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < j.largeur; ++x) {
            const QColor c = image.pixelColor(x, y);
            unsigned char* p = ligne.data() + x * composantes;
            switch (j.couleurs) {
                case JpegDeTest::Couleurs::Rgb:
                    p[0] = static_cast<unsigned char>(c.red());
                    p[1] = static_cast<unsigned char>(c.green());
                    p[2] = static_cast<unsigned char>(c.blue());
                    break;
                case JpegDeTest::Couleurs::Gris:
                    p[0] = static_cast<unsigned char>(qGray(c.rgb()));
                    break;
                case JpegDeTest::Couleurs::Cmjn:
                    // Adobe's inverted CMYK without black: 255 means no ink.
                    p[0] = static_cast<unsigned char>(c.red());
                    p[1] = static_cast<unsigned char>(c.green());
                    p[2] = static_cast<unsigned char>(c.blue());
                    p[3] = 255;
                    break;
            }
        }
        JSAMPROW rangee = ligne.data();
        jpeg_write_scanlines(&cinfo, &rangee, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray octets(reinterpret_cast<const char*>(sortie), static_cast<qsizetype>(taille));
    std::free(sortie);
    return octets;
}

// Searches from offset 2 for the first 0xFF byte followed by 0xC0, 0xC1 or 0xC2, overwrites that
// header's height and width, and stops. The bound i + 9 < size keeps index i + 8 inside the array.
// Each size is written big-endian and keeps only its low 16 bits, so 65000 becomes 0xFD, 0xE8.
// Without such a marker the bytes come back unchanged.
QByteArray ChangeTailleDeclaree(QByteArray jpeg, int largeur, int hauteur) {
    // The frame header (SOF0 to SOF2): marker, length (2), precision (1),
    // height (2), width (2), big-endian.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto m = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && m >= 0xC0 && m <= 0xC2) {
            jpeg[i + 5] = static_cast<char>(hauteur >> 8);
            jpeg[i + 6] = static_cast<char>(hauteur & 0xFF);
            jpeg[i + 7] = static_cast<char>(largeur >> 8);
            jpeg[i + 8] = static_cast<char>(largeur & 0xFF);
            break;
        }
    }
    return jpeg;
}

QByteArray FabriqueImage(int largeur, int hauteur, const char* format) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ImageQuartiers(largeur, hauteur).save(&tampon, format);
    return octets;
}

// Creates the parent folder first. The write is tried only when open succeeds, and a short write
// also returns false.
bool EcritFichier(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

// Compares red, green and blue separately and ignores alpha: (220, 30, 30) against (190, 60, 10)
// differs by 30, 30 and 20, which is within the default 40.
bool CouleurProche(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace vinorium::test
