#pragma once

// Reading a label picture from its file, whatever its format: JPEG through
// our libjpeg decoder (ui/imagejpeg.h), every other format through Qt's image
// readers (BMP, PNG, GIF, ICO, SVG and what the installed plug-ins add), all
// under the same limits.

#include "ui/imagejpeg.h"

#include <QString>

namespace vinorium::ui {

// Files larger than this are not read at all (a label photograph is a few
// megabytes).
inline constexpr qint64 kTailleFichierImageMax = 128LL * 1024 * 1024;

// Reads the picture file at chemin. The format is told by the content, not
// by the name. tailleUtile as for DecodeJpeg: a JPEG is then decoded reduced,
// other formats in full. A file that is missing, not a regular file (a
// folder, a pipe), empty, too large, not a picture, damaged or over the
// limits gives a null picture and a French sentence.
ImageLue LitImage(const QString& chemin, QSize tailleUtile = {}, const LimitesImage& limites = {});

// The name filter of the picture-file dialog: every format LitImage reads,
// then each family, then every file.
QString FiltreImages();

}  // namespace vinorium::ui
