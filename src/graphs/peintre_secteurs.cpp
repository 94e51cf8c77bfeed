// Pie charts: one pie per pie series, side by side, slices clockwise from
// the top in the order of the points. In 3D the pie is seen from above: an
// ellipse 0.6 times as high as it is wide, standing on a rim as thick as
// the depth; only the rim of the front half shows, so the rims are listed
// first and the tops over them.

#include "graphs/peintreprive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vinorium::graphs::detail {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAplatissement = 0.6;  // height of the pie's ellipse over its width, in 3D

// Angles are screen angles in radians, clockwise from 3 o'clock (y grows
// downwards), so that the front half of an ellipse is between 0 and pi.
QPointF surEllipse(const QPointF& centre, double rx, double ry, double angle) {
    return centre + QPointF(rx * std::cos(angle), ry * std::sin(angle));
}

QPainterPath tranche(const QPointF& centre, double rx, double ry, double debut, double fin) {
    QPainterPath p(centre);
    const QRectF ellipse(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    // Qt's angles are degrees counter-clockwise.
    p.arcTo(ellipse, -debut * 180 / kPi, -(fin - debut) * 180 / kPi);
    p.closeSubpath();
    return p;
}

// The visible rim of a slice: the part of its arc in the front half,
// extruded downwards by the thickness.
QPainterPath bord(const QPointF& centre, double rx, double ry, double epaisseur, double debut, double fin) {
    QPainterPath p;
    // A slice's angles lie between -pi/2 and 3pi/2; the front half is [0, pi].
    const double a = std::max(debut, 0.0);
    const double b = std::min(fin, kPi);
    if (b <= a) {
        return p;
    }
    const int pas = std::max(2, static_cast<int>((b - a) / (kPi / 90)));
    QPolygonF contour;
    for (int i = 0; i <= pas; ++i) {
        contour << surEllipse(centre, rx, ry, a + (b - a) * i / pas);
    }
    for (int i = pas; i >= 0; --i) {
        contour << surEllipse(centre, rx, ry, a + (b - a) * i / pas) + QPointF(0, epaisseur);
    }
    contour << contour.first();
    p.addPolygon(contour);
    return p;
}

}  // namespace

void ConstruitSecteurs(Constructeur& c, const QRectF& zone) {
    QList<int> pies;
    for (int s = 0; s < c.g.series.size(); ++s) {
        pies.append(s);
    }
    const double largeur = zone.width() / pies.size();
    for (int n = 0; n < pies.size(); ++n) {
        const int s = pies[n];
        const Serie& serie = c.g.series[s];
        QRectF cellule(zone.left() + n * largeur, zone.top(), largeur, zone.height());
        if (pies.size() > 1) {
            const double h = c.fm.height() + 2;
            c.texte(QRectF(cellule.left(), cellule.bottom() - h, cellule.width(), h), Qt::AlignCenter,
                    c.fm.elidedText(serie.titre, Qt::ElideRight, cellule.width()), c.police);
            cellule.setBottom(cellule.bottom() - h - 2);
        }
        double total = 0;
        for (const Point& p : serie.points) {
            total += std::abs(p.valeur);
        }
        const bool marques = serie.marques != Marques::Aucune;
        double reserveX = 0;
        if (marques) {
            for (int i = 0; i < serie.points.size(); ++i) {
                reserveX = std::max(reserveX, c.fm.horizontalAdvance(TexteMarque(serie, i)) + 20);
            }
            reserveX = std::min(reserveX, cellule.width() / 4);
        }
        const double reserveY = marques ? c.fm.height() + 14 : 4;
        const double epaisseur = Profondeur(c.g, cellule.size());
        const double aplati = c.g.vue3D ? kAplatissement : 1.0;
        const double rx =
            std::max(1.0, std::min((cellule.width() - 2 * reserveX) / 2,
                                   (cellule.height() - epaisseur - 2 * reserveY) / (2 * aplati)));
        const double ry = rx * aplati;
        const QPointF centre(cellule.center().x(), cellule.center().y() - epaisseur / 2);
        if (total <= 0) {
            continue;
        }
        struct Tranche {
            int point;
            double debut;
            double fin;
            QColor couleur;
        };
        QList<Tranche> tranches;
        double angle = -kPi / 2;
        for (int i = 0; i < serie.points.size(); ++i) {
            const double part = std::abs(serie.points[i].valeur) / total * 2 * kPi;
            if (part <= 0) {
                continue;
            }
            const QColor propre = serie.points[i].couleur;
            tranches.append({i, angle, angle + part, propre.isValid() ? propre : CouleurSequence(i)});
            angle += part;
        }
        QList<QPainterPath> bords;
        for (const Tranche& t : tranches) {
            QPainterPath b;
            if (epaisseur > 0) {
                b = bord(centre, rx, ry, epaisseur, t.debut, t.fin);
                if (!b.isEmpty()) {
                    c.forme(b, t.couleur.darker(140), QPen(t.couleur.darker(170), 1));
                }
            }
            bords.append(b);
        }
        for (int k = 0; k < tranches.size(); ++k) {
            const Tranche& t = tranches[k];
            const QPainterPath dessus = tranche(centre, rx, ry, t.debut, t.fin);
            c.forme(dessus, t.couleur, QPen(t.couleur.darker(160), 1));
            QPainterPath z = dessus;
            z.addPath(bords[k]);
            z.setFillRule(Qt::WindingFill);
            c.zone(s, t.point, z);
            if (marques) {
                const double milieu = (t.debut + t.fin) / 2;
                const double bas = std::sin(milieu) > 0 ? epaisseur : 0;
                const QPointF bordure = surEllipse(centre, rx, ry, milieu) + QPointF(0, bas);
                const QPointF ancre = surEllipse(centre, rx + 12, ry + 12, milieu) + QPointF(0, bas);
                c.trait(bordure, ancre, QPen(kCadreMarque, 1));
                c.marqueACote(ancre, TexteMarque(serie, t.point), std::cos(milieu) >= 0);
            }
        }
    }
}

}  // namespace vinorium::graphs::detail
