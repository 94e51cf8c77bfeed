// Reading a picture file: the checks on the file itself, the choice of the
// decoder from the content, Qt's readers under the same pixel limit as
// libjpeg, and the picture dialog's filter.

#include "ui/lectureimage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vinorium::ui {

namespace {

// Only the lowercase patterns are listed here, because motifs adds the uppercase ones.
// FiltreImages puts these first and skips Qt's own jpeg and jpg entries, so JPEG is not listed
// twice.
const QStringList kMotifsJpeg{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.jpe"),
                              QStringLiteral("*.jfif")};

// Patterns in both cases: cameras name their files "IMG_0001.JPG".
QString motifs(const QStringList& minuscules) {
    QStringList tous = minuscules;
    // The uppercase copies come after all the lowercase ones: {"*.png"} gives "*.png *.PNG".
    for (const QString& m : minuscules) {
        tous << m.toUpper();
    }
    return tous.join(QLatin1Char(' '));
}

// Only erreur is set, so the returned picture stays a default, null QImage.
ImageLue echec(const QString& erreur) {
    ImageLue lue;
    lue.erreur = erreur;
    return lue;
}

// Gives a byte view of data's own buffer, so the pointer is good only while data lives and is not
// changed.
const unsigned char* octets(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Qt's readers: the size is read from the header first; the allocation limit
// stops a reader whose header does not tell it.
ImageLue litAvecQt(QFile& fichier, const LimitesImage& limites) {
    // LitImage only peeked at the file, so the reader starts at its first byte.
    QImageReader lecteur(&fichier);
    lecteur.setDecideFormatFromContent(true);
    // Applies the orientation stored in the file, so size() and the picture come out as displayed.
    lecteur.setAutoTransform(true);
    const QByteArray format = lecteur.format();
    if (format.isEmpty() || !lecteur.canRead()) {
        return echec(QStringLiteral("Ce fichier n'est pas une image d'un format reconnu."));
    }
    const QSize taille = lecteur.size();
    const bool vectoriel = format.startsWith("svg");
    bool reduite = false;
    // The product is taken in 64 bits: 50000 × 50000 would overflow an int. When the header gives
    // no size, this check is skipped and only the allocation limit below applies.
    if (taille.isValid() && static_cast<qint64>(taille.width()) * taille.height() > limites.pixelsImage) {
        if (!vectoriel) {
            return echec(QStringLiteral("L'image est trop grande (%1 × %2 pixels).")
                             .arg(taille.width())
                             .arg(taille.height()));
        }
        // A drawing is drawn at the largest size the limit allows.
        const double facteur = std::sqrt(static_cast<double>(limites.pixelsImage) /
                                         (static_cast<double>(taille.width()) * taille.height()));
        // For example, with a limit of 100 pixels a 200 × 50 drawing gives a factor of
        // sqrt(100/10000) = 0.1, so it is drawn at 20 × 5. std::max keeps each side at least 1
        // pixel.
        lecteur.setScaledSize(QSize(std::max(1, static_cast<int>(taille.width() * facteur)),
                                    std::max(1, static_cast<int>(taille.height() * facteur))));
        reduite = true;
    }
    const int limiteQt = QImageReader::allocationLimit();
    // The limit is in megabytes and counts 4 bytes per pixel, rounded up by the +1: 100,000,000
    // pixels gives 400,000,000 / 1,048,576 = 381, plus 1, so 382. The limit is process-wide, so
    // the previous value is put back right after the read.
    QImageReader::setAllocationLimit(static_cast<int>(limites.pixelsImage * 4 / (1024 * 1024)) + 1);
    QImage image = lecteur.read();
    QImageReader::setAllocationLimit(limiteQt);
    if (image.isNull()) {
        return echec(QStringLiteral("L'image est endommagée ou son format n'est pas pris en charge."));
    }
    ImageLue lue;
    // A reduced drawing reports the size its header declares, not the size it was drawn at.
    lue.tailleOrigine = reduite ? taille : image.size();
    // Every picture leaves here in one of two 32-bit formats, premultiplied ARGB when it has alpha
    // and RGB32 otherwise.
    lue.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    return lue;
}

}  // namespace

ImageLue LitImage(const QString& chemin, QSize tailleUtile, const LimitesImage& limites) {
    const QFileInfo info(chemin);
    // The checks run from the cheapest to the costliest, and each one gives its own message.
    if (!info.exists()) {
        return echec(QStringLiteral("Le fichier est introuvable."));
    }
    if (!info.isFile()) {
        return echec(QStringLiteral("Ce n'est pas un fichier d'image."));
    }
    if (info.size() == 0) {
        return echec(QStringLiteral("Le fichier est vide."));
    }
    if (info.size() > kTailleFichierImageMax) {
        return echec(QStringLiteral("Le fichier est trop volumineux pour une image (%1 Mo).")
                         .arg(info.size() / (1024 * 1024)));
    }
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        return echec(fichier.error() == QFileDevice::PermissionsError
                         ? QStringLiteral("Vous n'avez pas le droit de lire ce fichier.")
                         : QStringLiteral("Le fichier ne peut pas être lu."));
    }
    // peek leaves the read position where it was, so both Qt's reader and readAll still start at
    // the first byte. A file shorter than 2 bytes gives a shorter array, and its real size is
    // passed on.
    const QByteArray debut = fichier.peek(2);
    if (!EstJpeg(octets(debut), static_cast<std::size_t>(debut.size()))) {
        return litAvecQt(fichier, limites);
    }
    // The whole file is held in memory, bounded by kTailleFichierImageMax checked above.
    const QByteArray data = fichier.readAll();
    if (data.isEmpty()) {
        return echec(QStringLiteral("Le fichier ne peut pas être lu."));
    }
    return DecodeJpeg(octets(data), static_cast<std::size_t>(data.size()), tailleUtile, limites);
}

QString FiltreImages() {
    QStringList tous = kMotifsJpeg;
    // The format names Qt reports become "*.name" patterns, with "jpeg" and "jpg" skipped because
    // kMotifsJpeg already covers them.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (format != "jpeg" && format != "jpg") {
            tous << QStringLiteral("*.") + QString::fromLatin1(format);
        }
    }
    // Each ";;" separates one choice of the dialog's type list; the first one, every readable
    // format, is the default.
    return QStringLiteral("Images (") + motifs(tous) + QStringLiteral(");;Images JPEG (") +
           motifs(kMotifsJpeg) + QStringLiteral(");;Images bitmap (") + motifs({QStringLiteral("*.bmp")}) +
           QStringLiteral(");;Images PNG (") + motifs({QStringLiteral("*.png")}) +
           QStringLiteral(");;Tous les fichiers (*)");
}

}  // namespace vinorium::ui
