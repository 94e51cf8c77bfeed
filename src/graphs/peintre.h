#pragma once

// The chart painter: turns a chart description (graphs/graphique.h) placed
// in a rectangle into a scene, an ordered list of shapes and texts in that
// rectangle's coordinates, with the zone of every point. Painting runs the
// list on any QPainter (a widget, an image, a printed page); the hit test
// reads the zones of the same scene, so that a click finds exactly the bar,
// slice or line point painted under it.
//
// Sizes are in pixels of a 96 dots-per-inch surface. PeintSurPage scales a
// painter of another resolution (a printer) so that the chart looks the same.

#include "graphs/graphique.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <optional>

class QPainter;

namespace vinorium::graphs {

// A point of a chart: series number and point number in that series.
struct PointGraphique {
    int serie = 0;
    int point = 0;
    friend bool operator==(const PointGraphique&, const PointGraphique&) = default;
};

class Scene {
  public:
    // A shape (filled and outlined path) or a text, in painting order.
    struct Dessin {
        QPainterPath chemin;
        QBrush fond;
        QPen trait{Qt::NoPen};
        QString texte;
        QRectF rectTexte;
        int alignement = 0;
        qreal angle = 0;  // texts: degrees, counter-clockwise, about the rectangle's centre
        QFont police;
    };
    // The zone of a point, where a click finds it.
    struct Zone {
        PointGraphique cible;
        QPainterPath chemin;
    };

    Scene() = default;
    Scene(const Graphique& graphique, const QRectF& rect);

    void peint(QPainter& painter) const;
    // The point painted at that place (the front-most one), if any.
    std::optional<PointGraphique> touche(const QPointF& position) const;
    // The bounding rectangle of a point's zone; none when the point is not drawn.
    std::optional<QRectF> zone(const PointGraphique& point) const;
    // The points that have a zone, in painting order.
    QList<PointGraphique> points() const;

    QList<Dessin> dessins;
    QList<Zone> zones;
    QRectF cadre;
    QColor fond;
};

void Peint(QPainter& painter, const QRectF& rect, const Graphique& graphique);
// Paints into a rectangle given in the painter's device pixels, at the
// device's resolution (a printer's page or band).
void PeintSurPage(QPainter& painter, const QRectF& rectDevice, const Graphique& graphique);
std::optional<PointGraphique> Touche(const Graphique& graphique, const QRectF& rect, const QPointF& position);

// The chart as an image of that size, on white where the chart has no background.
QImage Image(const Graphique& graphique, const QSize& taille);
// Saves that image as PNG; false when the file cannot be written.
bool EnregistrePng(const Graphique& graphique, const QSize& taille, const QString& chemin);

// The text of a point's mark for the series' marks style (empty for Aucune):
// the value ("12", "3,5"), the percentage of the series' total ("25 %"), the
// label, or the label followed by one of them ("Rouge 12", "Rouge 25 %").
QString TexteMarque(const Serie& serie, int point);

}  // namespace vinorium::graphs
