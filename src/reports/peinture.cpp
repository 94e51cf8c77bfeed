// Painting laid-out pages on any device: painter, picture, printer, PDF.

#include "reports/peinture.h"

#include "reports/polices.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace vinorium::reports {

namespace {

// Builds the Qt text flags for a cell. Text is always top-aligned, the horizontal alignment comes
// from alignement, and retourLigne chooses between wrapping at words and a single line. For
// example, Droite with retourLigne gives AlignTop | AlignRight | TextWordWrap.
int drapeauxTexte(const Instruction& ins) {
    int f = Qt::AlignTop;
    switch (ins.alignement) {
        case Alignement::Gauche:
            f |= Qt::AlignLeft;
            break;
        case Alignement::Centre:
            f |= Qt::AlignHCenter;
            break;
        case Alignement::Droite:
            f |= Qt::AlignRight;
            break;
    }
    return f | (ins.retourLigne ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QPageSize taillePapier(const Document& d) {
    // The size is taken in portrait and the orientation is set apart, so a landscape document
    // gives the same paper as a portrait one. Report pixels become millimetres at 25.4 /
    // kPixelsParPouce each.
    const QSizeF portrait = d.orientation == Orientation::Portrait ? d.taille : d.taille.transposed();
    const QSizeF mm(portrait.width() * 25.4 / kPixelsParPouce, portrait.height() * 25.4 / kPixelsParPouce);
    const QPageSize a4(QPageSize::A4);
    const QSizeF mmA4 = a4.size(QPageSize::Millimeter);
    // A size within half a millimetre of A4 uses the named A4 page. At 96 pixels per inch, 794 ×
    // 1123 pixels is about 210.08 × 297.13 mm, which is A4.
    if (qAbs(mm.width() - mmA4.width()) < 0.5 && qAbs(mm.height() - mmA4.height()) < 0.5) {
        return a4;
    }
    // Any other size is an exact custom page. ExactMatch stops Qt from taking a nearby standard
    // size instead.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout::Orientation orientationPage(const Document& d) {
    return d.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

}  // namespace

void PeintPage(QPainter& p, const Document& d, int page) {
    // A page outside the document paints nothing. save and restore give the caller back its pen,
    // brush, font and hints.
    if (page < 0 || page >= d.nombrePages()) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::vector<QFont> polices;
    polices.reserve(d.polices.size());
    // Each font of the document is converted once per call for this device's resolution.
    // Instructions then refer to them by index.
    for (const QFont& f : d.polices) {
        polices.push_back(PolicePourAppareil(f, p.device()));
    }
    // Holds the index of the font last set, so that setFont runs only when it changes. -1 makes
    // the first text set its font.
    int policeCourante = -1;
    for (const Instruction& ins : d.pages[static_cast<size_t>(page)].instructions) {
        const QColor couleur = QColor::fromRgba(ins.couleur);
        const QColor fond = QColor::fromRgba(ins.fond);
        switch (ins.genre) {
            case GenreInstruction::Texte: {
                if (qAlpha(ins.fond) != 0) {
                    p.fillRect(ins.rect, fond);
                }
                // A text with no characters or an unknown font index paints only its background.
                if (ins.texte.isEmpty() || ins.police >= polices.size()) {
                    break;
                }
                if (policeCourante != ins.police) {
                    p.setFont(polices[ins.police]);
                    policeCourante = ins.police;
                }
                p.setPen(couleur);
                p.drawText(ins.rect, drapeauxTexte(ins), ins.texte);
                break;
            }
            case GenreInstruction::Rectangle:
            case GenreInstruction::Ellipse: {
                QRectF r = ins.rect;
                // The rectangle is moved in by half the pen width, so the stroke stays inside
                // ins.rect. With a width of 2 on a 100 × 50 rectangle at 0,0, the stroke is drawn
                // on a 98 × 48 rectangle at 1,1 and covers 0 to 100.
                if (ins.epaisseur > 0) {
                    // The outline lies inside the shape.
                    const double m = ins.epaisseur / 2.0;
                    r.adjust(m, m, -m, -m);
                    QPen pen(couleur, ins.epaisseur);
                    pen.setJoinStyle(Qt::MiterJoin);
                    p.setPen(pen);
                } else {
                    p.setPen(Qt::NoPen);
                }
                p.setBrush(qAlpha(ins.fond) != 0 ? QBrush(fond) : QBrush(Qt::NoBrush));
                if (ins.genre == GenreInstruction::Rectangle) {
                    p.drawRect(r);
                } else {
                    p.drawEllipse(r);
                }
                break;
            }
            // A line runs from the top-left to the bottom-right corner of its rectangle, so a
            // horizontal line has a rectangle of height 0. FlatCap ends the line exactly at those
            // points.
            case GenreInstruction::Ligne: {
                QPen pen(couleur, ins.epaisseur);
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                p.drawLine(ins.rect.topLeft(), ins.rect.bottomRight());
                break;
            }
            case GenreInstruction::Degrade: {
                // The gradient runs horizontally from couleur at the left edge to fond over
                // epaisseur × the width. Past that point, Qt's default pad spread fills with fond.
                // With a width of 200 and epaisseur 0.5, fond is reached 100 pixels in. The
                // minimum of 1 keeps the two stops apart when the product is 0.
                QLinearGradient g(ins.rect.left(), 0,
                                  ins.rect.left() + std::max(1.0, ins.rect.width() * ins.epaisseur), 0);
                g.setColorAt(0, couleur);
                g.setColorAt(1, fond);
                p.fillRect(ins.rect, g);
                break;
            }
            case GenreInstruction::Image: {
                if (ins.image < 0 || static_cast<size_t>(ins.image) >= d.images.size()) {
                    break;
                }
                const QImage& image = d.images[static_cast<size_t>(ins.image)].image;
                // A stretched image fills the rectangle. Otherwise it keeps its pixel size,
                // centred on the rectangle and clipped to it.
                if (ins.etire) {
                    p.drawImage(ins.rect, image);
                } else {
                    QRectF cible(QPointF(0, 0), QSizeF(image.size()));
                    cible.moveCenter(ins.rect.center());
                    p.save();
                    p.setClipRect(ins.rect, Qt::IntersectClip);
                    p.drawImage(cible, image);
                    p.restore();
                }
                break;
            }
            case GenreInstruction::Dessin: {
                if (ins.image < 0 || static_cast<size_t>(ins.image) >= d.dessins.size()) {
                    break;
                }
                const QPicture& dessin = d.dessins[static_cast<size_t>(ins.image)];
                const QRect source = dessin.boundingRect();
                // An empty picture is skipped, since its size divides the scale.
                if (source.width() <= 0 || source.height() <= 0) {
                    break;
                }
                p.save();
                // Maps the picture's bounding box onto the rectangle. A box of 50 × 25 at 10,10
                // drawn into a 100 × 50 rectangle at 200,300 scales by 2, and its corner 10,10
                // lands at 200,300.
                p.translate(ins.rect.topLeft());
                p.scale(ins.rect.width() / source.width(), ins.rect.height() / source.height());
                p.translate(-source.topLeft());
                p.drawPicture(0, 0, dessin);
                p.restore();
                // Forgets the font that was tracked, so the next text sets its own font again.
                policeCourante = -1;
                break;
            }
        }
    }
    p.restore();
}

QImage ImagePage(const Document& d, int page, double pointsParPouce) {
    // At 192 dots per inch the scale is 2, so a page of 794 × 1123 becomes 1588 × 2246. The size
    // is at least 1 × 1, so an empty page still gives a valid image. The white fill is the paper
    // that PeintPage does not draw.
    const double echelle = pointsParPouce / kPixelsParPouce;
    const QSize taille(qRound(d.taille.width() * echelle), qRound(d.taille.height() * echelle));
    QImage image(taille.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const int parMetre = qRound(pointsParPouce / 0.0254);
    image.setDotsPerMeterX(parMetre);
    image.setDotsPerMeterY(parMetre);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(echelle, echelle);
    PeintPage(p, d, page);
    p.end();
    return image;
}

bool ImprimeDocument(const Document& d, QPrinter& imprimante, QString* erreur) {
    // Full page with zero margins puts the origin at the corner of the paper, so report
    // coordinates need only the scale.
    imprimante.setFullPage(true);
    imprimante.setPageSize(taillePapier(d));
    imprimante.setPageOrientation(orientationPage(d));
    imprimante.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!d.titre.isEmpty()) {
        imprimante.setDocName(d.titre);
    }
    int premiere = 1;
    int derniere = d.nombrePages();
    // Printer ranges are 1-based, and fromPage 0 means every page. With 5 pages and a range of 4
    // to 9, pages 4 and 5 print, at indexes 3 and 4. A range starting past the end leaves nothing
    // to print and fails below.
    if (imprimante.printRange() == QPrinter::PageRange && imprimante.fromPage() > 0) {
        premiere = std::max(1, imprimante.fromPage());
        derniere = std::min(derniere, std::max(imprimante.toPage(), premiere));
    }
    std::vector<int> pages;
    for (int i = premiere; i <= derniere; ++i) {
        pages.push_back(i - 1);
    }
    if (imprimante.pageOrder() == QPrinter::LastPageFirst) {
        std::reverse(pages.begin(), pages.end());
    }
    // Copies the printer does not make itself are printed here.
    const int copies = imprimante.supportsMultipleCopies() ? 1 : std::max(1, imprimante.copyCount());
    std::vector<int> suite;
    // With 3 pages and 2 copies, collated copies give 1,2,3,1,2,3. Uncollated copies give
    // 1,1,2,2,3,3.
    if (imprimante.collateCopies()) {
        for (int c = 0; c < copies; ++c) {
            suite.insert(suite.end(), pages.begin(), pages.end());
        }
    } else {
        for (int page : pages) {
            suite.insert(suite.end(), static_cast<size_t>(copies), page);
        }
    }
    if (suite.empty()) {
        if (erreur) {
            *erreur = QStringLiteral("Aucune page à imprimer dans l'intervalle choisi.");
        }
        return false;
    }
    QPainter p;
    if (!p.begin(&imprimante)) {
        if (erreur) {
            *erreur = imprimante.outputFormat() == QPrinter::PdfFormat
                          ? QStringLiteral("Impossible d'écrire le fichier « %1 ».")
                                .arg(imprimante.outputFileName())
                          : QStringLiteral("L'impression n'a pas pu commencer sur l'imprimante « %1 ».")
                                .arg(imprimante.printerName());
        }
        return false;
    }
    const double echelle = imprimante.resolution() / kPixelsParPouce;
    // begin opens the first page, so newPage comes only before the later ones. Each page's scale
    // sits between save and restore, so the scales do not multiply.
    for (size_t i = 0; i < suite.size(); ++i) {
        if (i > 0) {
            imprimante.newPage();
        }
        p.save();
        p.scale(echelle, echelle);
        PeintPage(p, d, suite[i]);
        p.restore();
    }
    return p.end();
}

bool EcritPdf(const Document& d, const QString& fichier, QString* erreur) {
    // QSaveFile replaces the target only on commit. Any failure before that leaves an existing
    // file untouched.
    QSaveFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly)) {
        if (erreur) {
            *erreur = QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
                          .arg(fichier, sortie.errorString());
        }
        return false;
    }
    {
        QPdfWriter pdf(&sortie);
        // At 1200 dots per inch the scale is 1200 / 96 = 12.5 device units per report pixel.
        pdf.setResolution(1200);
        pdf.setPageSize(taillePapier(d));
        pdf.setPageOrientation(orientationPage(d));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setTitle(d.titre);
        pdf.setCreator(QStringLiteral("Vinorium"));
        QPainter p;
        if (!p.begin(&pdf)) {
            if (erreur) {
                *erreur = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(fichier);
            }
            sortie.cancelWriting();
            return false;
        }
        const double echelle = pdf.resolution() / kPixelsParPouce;
        // A document with no pages still writes one blank page.
        for (int i = 0; i < std::max(1, d.nombrePages()); ++i) {
            if (i > 0) {
                pdf.newPage();
            }
            p.save();
            p.scale(echelle, echelle);
            PeintPage(p, d, i);
            p.restore();
        }
        p.end();
    }
    if (!sortie.commit()) {
        if (erreur) {
            *erreur = QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
                          .arg(fichier, sortie.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace vinorium::reports
