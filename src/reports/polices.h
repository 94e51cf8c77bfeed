#pragma once

// Fonts of the report engine, shared by the layout and the painter: a text
// is measured in report pixels (96 per inch) on a reference device and
// painted on any device (screen at any zoom, printer, PDF) at the same size
// relative to the page. Hinting is off, so that a text takes the same room
// at every resolution and a cell measured at layout never overflows in print.

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

namespace vinorium::reports {

// The font as the engine uses it (hinting off).
QFont PoliceEtat(const QFont& police);
// Metrics in report pixels (cached per font).
const QFontMetricsF& Metriques(const QFont& police);
// The font to set on a painter whose device is device and whose transform
// scales report pixels to device pixels: its point size is corrected for
// the device's resolution, so that once scaled the text keeps its size.
QFont PolicePourAppareil(const QFont& police, const QPaintDevice* device);

}  // namespace vinorium::reports
