/*
 * Saves widget snapshots or rendered images as PNGs in the folder VINORIUM_GRAB_DIR names,
 * creating that folder, and does nothing when the variable is empty or unset.
 */
#include "support/grab.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace vinorium::test {

void grabToPng(QWidget* window, const QString& name) {
    imageToPng(window->grab().toImage(), name);
}

void imageToPng(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("VINORIUM_GRAB_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace vinorium::test
