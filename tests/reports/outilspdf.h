#pragma once

// Reading back PDF files with the poppler tools (package poppler-utils):
// pages as pictures, text, page count.

#include <QImage>
#include <QString>

#include <vector>

namespace vinorium::reports::test {

// The pages of a PDF file as pictures at that resolution (pdftoppm).
std::vector<QImage> pagesPdf(const QString& fichier, int pointsParPouce);
// The text of a PDF file, pages separated by a form feed (pdftotext -layout).
QString textePdf(const QString& fichier);

// Colours within a tolerance on each channel.
bool proche(const QColor& a, const QColor& b, int tolerance = 12);
// The number of dark pixels (each channel under 110) in a rectangle of a picture.
int pixelsSombres(const QImage& image, const QRect& zone);

}  // namespace vinorium::reports::test
