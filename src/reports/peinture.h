#pragma once

// Painting laid-out pages: on a painter (screen, picture), on a printer with
// its settings, into a PDF file. Every device gets the same drawing: the
// painter's transform maps report pixels (96 per inch) to the device, and
// fonts are corrected for the device's resolution (polices.h).

#include "reports/document.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace vinorium::reports {

// Paints a page with a painter whose transform already maps report pixels
// to the device (for a device at d dots per inch: scale(d / 96, d / 96)).
// The paper is not filled.
void PeintPage(QPainter& peintre, const Document& document, int page);

// A page as a picture at that resolution, on white paper (tests, thumbnails).
QImage ImagePage(const Document& document, int page, double pointsParPouce = kPixelsParPouce);

// Prints on the printer with its settings: page range (pages outside the
// document ignored), copies and their collation when the printer does not
// make them itself, page order. The paper and orientation are the
// document's. false, with a French message, when the printer cannot start.
bool ImprimeDocument(const Document& document, QPrinter& imprimante, QString* erreur);

// Writes every page into a PDF file, whole or not at all. false with a
// French message on failure.
bool EcritPdf(const Document& document, const QString& fichier, QString* erreur);

}  // namespace vinorium::reports
