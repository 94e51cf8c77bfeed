#pragma once

// Shared by the files of the chart painter: the builder that lays a chart out
// into a scene. peintre.cpp holds the scene, the layout of title and legend
// and the entry points; peintre_axes.cpp the bar and line charts (scale,
// axes, bars, lines); peintre_secteurs.cpp the pies.

#include "graphs/peintre.h"

#include <QFontMetricsF>

namespace vinorium::graphs::detail {

// Colours of the painter's own parts.
inline const QColor kCouleurTraitAxe{110, 110, 110};
inline const QColor kCouleurGrille{215, 215, 215};
inline const QColor kFondMarque{255, 255, 225};
inline const QColor kCadreMarque{150, 150, 150};

// Extra room the 3D view takes, up and right, in pixels for a plot of that size.
double Profondeur(const Graphique& g, const QSizeF& trace);

struct Constructeur {
    Constructeur(const Graphique& graphique, Scene& scene);

    const Graphique& g;
    Scene& s;
    QFont police;
    QFont policeTitre;
    QFontMetricsF fm;
    QFontMetricsF fmTitre;
    // The colour of each series, resolved (own colour or the sequence's).
    QList<QColor> couleurs;
    // Marks are painted after every shape, so that no bar hides one.
    QList<Scene::Dessin> marques;

    void forme(const QPainterPath& chemin, const QBrush& fond, const QPen& trait);
    void texte(const QRectF& rect, int alignement, const QString& t, const QFont& f, qreal angle = 0);
    void trait(const QPointF& a, const QPointF& b, const QPen& stylo);
    void zone(int serie, int point, const QPainterPath& chemin);
    // A mark centred horizontally on its anchor, above it or below it.
    void marque(const QPointF& ancre, const QString& t, bool dessous);
    // A mark beside its anchor: to the right of it, or to its left.
    void marqueACote(const QPointF& ancre, const QString& t, bool aDroite);
    // A mark's box and text in that rectangle; nothing for an empty text.
    void ajouteMarque(const QRectF& rect, const QString& t);
    // The colour of a point: its own, else its series'.
    QColor couleurPoint(int serie, int point) const;
};

// The bar and line series in that rectangle.
void ConstruitCartesien(Constructeur& c, const QRectF& zone);
// The pie series in that rectangle.
void ConstruitSecteurs(Constructeur& c, const QRectF& zone);

// A number as the marks and axes write it: French, grouped thousands, up to
// three decimals without trailing zeros ("1 234", "3,5").
QString FormateNombre(double v);

}  // namespace vinorium::graphs::detail
