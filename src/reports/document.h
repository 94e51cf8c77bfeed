#pragma once

// A laid-out report: pages of drawing instructions in report pixels (96 per
// inch, origin at the paper's top-left corner). Instructions, not pictures:
// the same pages paint on the screen at any zoom, on a printer and into a
// PDF file (peinture.h), are saved in the program's report files
// (fichieretat.h) and exported as text, CSV or HTML (exports.h). Each page
// also lists the bands placed on it, with the range of their instructions,
// so that tests and exports know what every text belongs to.

#include "reports/etat.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace vinorium::reports {

enum class GenreInstruction : quint8 { Texte, Rectangle, Ellipse, Ligne, Degrade, Image, Dessin };

// One drawing instruction. Fields by kind:
//   Texte      rect, texte, police, couleur, fond (alpha 0: none), alignement,
//              retourLigne (else one line cut at the width)
//   Rectangle, Ellipse   rect, couleur outline of width epaisseur (0: none), fond fill (alpha 0: none)
//   Ligne      from rect's top-left to its bottom-right corner, couleur, epaisseur
//   Degrade    rect, from couleur at the left edge to fond at the fraction epaisseur of the width
//   Image      rect, image (index in the document's images), etire (else centred at its size),
//              texte: what the picture stands for
//   Dessin     rect, image (index in the document's drawings)
struct Instruction {
    GenreInstruction genre = GenreInstruction::Texte;
    Alignement alignement = Alignement::Gauche;
    bool retourLigne = false;
    bool etire = true;
    quint16 police = 0;
    QRgb couleur = 0xff000000;
    QRgb fond = 0;
    float epaisseur = 0;
    qint32 image = -1;
    QRectF rect;
    QString texte;

    bool operator==(const Instruction&) const = default;
};

// A band as placed on a page: its instructions are those of the page from
// premiere, nombre of them.
struct BandePlacee {
    GenreBande genre = GenreBande::Detail;
    QString nom;
    QRectF rect;
    int premiere = 0;
    int nombre = 0;
    int ligne = 0;  // the line it printed (details), from 1; 0 for other bands
    bool titresColonnes = false;
    bool repetee = false;  // a group header printed again at the top of a new page

    bool operator==(const BandePlacee&) const = default;
};

struct Page {
    std::vector<Instruction> instructions;
    std::vector<BandePlacee> bandes;

    bool operator==(const Page&) const = default;
};

struct ImageDocument {
    QImage image;
    QString nom;
};

class Document {
  public:
    QString titre;
    QSizeF taille;  // the page, oriented, in report pixels
    Orientation orientation = Orientation::Portrait;
    QDateTime date;  // of the print run
    // The first look of the preview.
    ModeZoom zoom = ModeZoom::Pourcentage;
    int pourcentageZoom = 100;
    bool apercuMaximise = true;

    std::vector<QFont> polices;
    std::vector<ImageDocument> images;
    std::vector<QPicture> dessins;
    std::vector<Page> pages;

    int nombrePages() const { return static_cast<int>(pages.size()); }
    // The index of a font, an image or a drawing, added when new.
    quint16 police(const QFont& f);
    qint32 image(const QImage& image, const QString& nom);
    qint32 dessin(const QPicture& dessin);

    // The texts of a placed band (texts and the names of its pictures), in
    // reading order: top to bottom, then left to right.
    QStringList textes(const Page& page, const BandePlacee& bande) const;
    // The placed bands of every page, of that name or kind, in order.
    std::vector<std::pair<int, const BandePlacee*>> bandes(const QString& nom) const;
    std::vector<std::pair<int, const BandePlacee*>> bandes(GenreBande genre) const;

    // Same pages, fonts, pictures and drawings (the pictures compared by their pixels).
    bool memeContenu(const Document& autre) const;
};

}  // namespace vinorium::reports
