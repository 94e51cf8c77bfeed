/*
 * Reads PDF files back by running the poppler command-line tools. pdftoppm renders each page to a
 * PNG file in a temporary folder, and the files are loaded in name order. pdftotext returns the
 * text on its standard output. A tool that fails adds a non-fatal test failure and gives empty
 * output, so callers see no pages or empty text. Two small checks compare colours channel by
 * channel and count dark pixels in a rectangle.
 */
#include "outilspdf.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vinorium::reports::test {

namespace {

QByteArray lance(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.start(programme, arguments);
    // A timeout after 60 seconds, a crash or a nonzero exit code all count as failure, and the
    // tool's error output is shown.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(programme)
                      << " failed (install poppler-utils): " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace

std::vector<QImage> pagesPdf(const QString& fichier, int pointsParPouce) {
    QTemporaryDir dossier;
    // The files are named from the prefix "page" plus the page number. Sorting the names below
    // keeps the pages in order.
    lance(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(pointsParPouce), QStringLiteral("-png"), fichier,
           dossier.filePath(QStringLiteral("page"))});
    std::vector<QImage> pages;
    const QStringList noms =
        QDir(dossier.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& nom : noms) {
        // Converted to RGB32 so every page has one pixel format before its colours are read.
        pages.push_back(QImage(dossier.filePath(nom)).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

QString textePdf(const QString& fichier) {
    // "-" sends the text to standard output instead of to a file.
    return QString::fromUtf8(
        lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichier, QStringLiteral("-")}));
}

bool proche(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

int pixelsSombres(const QImage& image, const QRect& zone) {
    int n = 0;
    // The rectangle is cut to the picture first, so a zone reaching past the edge counts only the
    // pixels inside it.
    const QRect r = zone.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 110 && c.blue() < 110) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace vinorium::reports::test
