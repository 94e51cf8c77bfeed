#pragma once

// The plain description of a chart that the chart painter draws: series of
// labelled values with their colours, and how to show them (kind, marks,
// legend, bottom axis, bar arrangement, pseudo-3D view). A window fills one
// from its query and hands it to the painter (graphs/peintre.h), to the
// chart widget (graphs/vuegraphique.h), to a PNG or to a printed page.
//
//   Graphique g;
//   g.series.append({.titre = "Bouteilles", .type = TypeSerie::Histogramme,
//                    .couleur = QColor(238, 21, 54),
//                    .points = {{"janv. 07", 4}, {"févr. 07", 2}}});
//   g.legende = false;

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace vinorium::graphs {

// Kind of a series: a line ("Courbe"), bars ("Histogramme"), a pie ("Secteur").
enum class TypeSerie { Courbe, Histogramme, Secteur };

// The small text shown at each point.
enum class Marques { Aucune, Valeur, Pourcentage, Libelle, LibelleValeur, LibellePourcentage };

// How several bar series share a slot: side by side, one behind the other
// at the same place (in 3D each series on its own depth plane), stacked.
enum class Disposition { CoteACote, FaceAFace, Empile };

// What the bottom axis shows: the points' labels, dates (the x values as day
// numbers, labelled with short French month names, "janv."), or nothing.
enum class AxeX { Libelles, Mois, Aucun };

struct Point {
    QString libelle;
    double valeur = 0;
    // Position along the bottom axis; without it the points of a series are
    // spaced evenly in their order. Dates are day numbers counted from
    // 30 December 1899 (the cellar's date numbers).
    std::optional<double> x{};
    // A colour of its own (a pie's slice); invalid: the series' colour.
    QColor couleur{};
};

struct Serie {
    QString titre;
    TypeSerie type = TypeSerie::Histogramme;
    // Invalid: the next colour of the chart's colour sequence.
    QColor couleur{};
    QList<Point> points;
    Marques marques = Marques::Aucune;
    // Width of a bar in per cent of its slot.
    int largeurBarres = 70;
    // Pen width of a line.
    int epaisseurTrait = 2;
};

struct Graphique {
    QString titre;
    QList<Serie> series;
    bool legende = false;
    // Bottom axis labels written upwards, at 90 degrees.
    bool libelles90 = false;
    AxeX axeX = AxeX::Libelles;
    // Value labels on the left, axis lines, horizontal grid lines.
    bool axeValeurs = true;
    bool traitsAxes = true;
    bool grille = false;
    Disposition disposition = Disposition::CoteACote;
    // Pseudo-3D view, orthogonal: the depth runs up and to the right at 45
    // degrees; its length is profondeur3D per cent of the plot's smaller side.
    bool vue3D = false;
    int profondeur3D = 10;
    // Range of x values the bottom axis covers at least, and the width of one
    // slot in x units (a month is about 30.44 days); unset: from the points.
    std::optional<double> xMin{};
    std::optional<double> xMax{};
    std::optional<double> largeurCase{};
    // Background; invalid: nothing painted (the surface shows through).
    QColor fond{};
    // Fonts, in pixels (a font in points is taken at 96 dots per inch).
    QFont policeTitre{};
    QFont police{};
    QColor couleurTexte{Qt::black};
};

// The colour of a wine type, exact text: "Rouge" (238, 21, 54), "Rosé"
// (255, 128, 128), "Blanc" (185, 235, 148), "Moelleux" (241, 218, 56),
// "Effervescent" (83, 169, 255), anything else (150, 0, 255).
QColor DonneCouleurType(const QString& type);

// The i-th colour of the sequence given to series (and pie slices) without
// a colour of their own.
QColor CouleurSequence(int i);

// A date as a day number and back (day 0 is 30 December 1899).
double NumeroJour(const QDate& date);
QDate DateDuNumero(double jour);

// The short French name of a month, 1 to 12 ("janv.", "févr.", "mars" ...).
QString NomMoisCourt(int mois);

}  // namespace vinorium::graphs
