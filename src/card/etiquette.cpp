/*
 * Window-free rules of the label picture: the thumbnail's place in its box, where a stored
 * reference points, the zoom factors and enlargement sizes, and the label window's settings read
 * from and written to text. Each function stands alone apart from the header's shared constants.
 */
#include "card/etiquette.h"

#include "data/requetes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vinorium::card {

QRect PlaceVignette(QSize image) {
    const int bl = kBoiteVignette.width();
    const int bh = kBoiteVignette.height();
    // An empty size (a width or height of zero) takes the whole box.
    if (image.isEmpty()) {
        return {0, 0, bl, bh};
    }
    const double w = image.width();
    const double h = image.height();
    int largeur = bl;
    int hauteur = bh;
    // A picture at least as tall, for its width, as the box keeps the full height and narrows; a
    // 46 × 30 picture ties and stays 46 × 30.
    if (w / h <= static_cast<double>(bl) / bh) {
        largeur = std::max(1, static_cast<int>(std::lround(w / h * bh)));
    } else {
        hauteur = std::max(1, static_cast<int>(std::lround(h / w * bl)));
    }
    return {(bl - largeur) / 2, (bh - hauteur) / 2, largeur, hauteur};
}

bool EstNomSeul(const QString& reference) {
    return !reference.contains(QLatin1Char('/')) && !reference.contains(QLatin1Char('\\'));
}

QString CheminEtiquette(const QString& reference, const QString& dossierImages) {
    return EstNomSeul(reference) ? QDir(dossierImages).filePath(reference) : reference;
}

bool DansDossierImages(const QString& fichier, const QString& dossierImages) {
    const QFileInfo dossier(dossierImages);
    // A folder that does not exist has an empty canonical path, so no file then counts as inside
    // it.
    const QString reel = dossier.canonicalFilePath();
    const QString parent = QFileInfo(fichier).canonicalPath();
    return !reel.isEmpty() && reel == parent;
}

double FacteurZoom(ZoomEtiquette zoom) {
    switch (zoom) {
        case ZoomEtiquette::Z200:
            return 2.0;
        case ZoomEtiquette::Z50:
            return 0.5;
        case ZoomEtiquette::Z25:
            return 0.25;
        case ZoomEtiquette::Z100:
            break;
    }
    return 1.0;
}

QString TexteZoom(ZoomEtiquette zoom) {
    return QString::number(FacteurZoom(zoom) * 100) + QLatin1Char('%');
}

QString TitreAgrandissement(ZoomEtiquette zoom) {
    return QStringLiteral("Agrandissement (") + TexteZoom(zoom) + QLatin1Char(')');
}

QSize TailleAgrandissement(QSize image, ZoomEtiquette zoom) {
    const double f = FacteurZoom(zoom);
    return {static_cast<int>(image.width() * f) + 10, static_cast<int>(image.height() * f) + 10};
}

std::optional<ParamEtiquette> LitParamEtiquette(const QString& valeur) {
    if (valeur.isEmpty()) {
        return std::nullopt;
    }
    // Only carriage returns split: a line ending "\r\n" leaves a newline that trimmed() removes,
    // and lines past the fourth are ignored.
    const QStringList lignes = valeur.split(QLatin1Char('\r'));
    if (lignes.size() < 4) {
        return ParamEtiquette{};
    }
    bool ok[3] = {false, false, false};
    ParamEtiquette p;
    p.haut = lignes[0].trimmed().toInt(&ok[0]);
    p.gauche = lignes[1].trimmed().toInt(&ok[1]);
    // The stay-on-top line is not checked: whatever DonneBool makes of it is kept.
    p.resteAuDessus = DonneBool(lignes[2].trimmed());
    const int zoom = lignes[3].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || zoom < 0 || zoom >= kNombreZooms) {
        return ParamEtiquette{};
    }
    p.zoom = static_cast<ZoomEtiquette>(zoom);
    return p;
}

QString TexteParamEtiquette(const ParamEtiquette& p) {
    return QString::number(p.haut) + QLatin1Char('\r') + QString::number(p.gauche) + QLatin1Char('\r') +
           DonneBoolSQL(p.resteAuDessus) + QLatin1Char('\r') + QString::number(static_cast<int>(p.zoom));
}

}  // namespace vinorium::card
