// Fonts of the report engine: the reference device of the measures, the
// metrics cache and the resolution correction of painted fonts.

#include "reports/polices.h"

#include "reports/etat.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>

#include <memory>

namespace vinorium::reports {

namespace {

// A device at 96 dots per inch: font sizes in points become report pixels.
QPaintDevice* appareilReference() {
    static QImage* image = [] {
        auto* i = new QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        const int parMetre = qRound(kPixelsParPouce / 0.0254);
        i->setDotsPerMeterX(parMetre);
        i->setDotsPerMeterY(parMetre);
        return i;
    }();
    return image;
}

}  // namespace

QFont PoliceEtat(const QFont& police) {
    QFont f(police);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const QFontMetricsF& Metriques(const QFont& police) {
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QFont f = PoliceEtat(police);
    const QString cle = f.key();
    auto it = cache.constFind(cle);
    if (it == cache.constEnd()) {
        it = cache.insert(cle, std::make_shared<QFontMetricsF>(f, appareilReference()));
    }
    return **it;
}

QFont PolicePourAppareil(const QFont& police, const QPaintDevice* device) {
    QFont f = PoliceEtat(police);
    const double dpi = device ? device->logicalDpiY() : kPixelsParPouce;
    if (f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * kPixelsParPouce / dpi);
    } else if (f.pixelSize() > 0) {
        // A size in pixels is in report pixels already.
        f.setPointSizeF(f.pixelSize() * 72.0 / dpi);
    }
    return f;
}

}  // namespace vinorium::reports
