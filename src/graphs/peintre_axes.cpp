// Bar and line charts: the positions along the bottom axis, the value scale,
// the axes with their labels, the bars (side by side, one behind the other,
// stacked) and the lines, flat or in the orthogonal 3D view.
//
// In 3D a point (x, y) at depth z is drawn at (x + z, y - z): the depth runs
// up and to the right at 45 degrees. Each depth plane is as deep as the
// whole depth divided by the number of planes; bars one behind the other and
// lines take one plane per series (the first series in front), the others
// share the front plane. Shapes are listed from the back plane to the front
// one, and from left to right within a plane, so that nearer shapes cover
// farther ones.

#include "graphs/peintreprive.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>

namespace vinorium::graphs::detail {

namespace {

// A value scale: the axis runs from min at the bottom to max at the top, with a label and grid
// line every pas.
struct Echelle {
    double min = 0;
    double max = 1;
    double pas = 1;
};

// A round step (1, 2 or 5 times a power of ten) giving about n intervals;
// whole numbers only when every value is whole.
double pasRond(double etendue, int n, bool entiers) {
    // The caller makes etendue positive (calculeEchelle keeps haut above bas), so log10 stays
    // finite. Example: etendue 37 and n 5 give brut 7.4 and puissance 1; the factors 1, 2 and 5
    // stay below 7.4, so the step is 10.
    const double brut = etendue / std::max(1, n);
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    double pas = puissance;
    for (const double f : {1.0, 2.0, 5.0, 10.0}) {
        pas = f * puissance;
        if (pas >= brut) {
            break;
        }
    }
    // With whole values the step is rounded and kept at 1 or more. Example: etendue 3 and n 10
    // give a step of 0.5, which becomes 1.
    return entiers ? std::max(1.0, std::round(pas)) : pas;
}

// One point of a bar or line series, placed.
struct Place {
    int serie;
    int point;
    double x;     // along the bottom axis, in x units
    double base;  // where a bar starts (the stack below it, or 0)
    double haut;  // where it ends
};

struct Cartesien {
    Constructeur& c;
    // Pie series are left out, so an index into this list is the series' rank among the bar and
    // line series.
    QList<int> series;  // the bar and line series, by number
    QList<Place> places;
    bool avecX = true;
    double xMin = 0;
    double xMax = 0;
    // The width of one position along the bottom axis, in x units; each position sits in the
    // middle of its own case.
    double caseX = 1;
    Echelle y;
    QRectF zone;   // the room given to the plot and its axes
    QRectF trace;  // the front plane's plot rectangle
    // The depth of the 3D view, in pixels, shared among the planes.
    double profondeur = 0;
    int plans = 1;

    explicit Cartesien(Constructeur& constructeur) : c(constructeur) {}

    const Graphique& g() const { return c.g; }
    const Serie& serie(int i) const { return g().series[i]; }

    // The axis spans half a case beyond each end position. Example: xMin 0, xMax 4 and caseX 1
    // give [-0.5, 4.5], so x 0 lands a tenth of the width from the left edge.
    double X(double x) const {
        const double a = xMin - caseX / 2;
        const double b = xMax + caseX / 2;
        return trace.left() + (x - a) / (b - a) * trace.width();
    }
    double Y(double v) const { return trace.bottom() - (v - y.min) / (y.max - y.min) * trace.height(); }
    // Matches X: with xMin 0, xMax 4 and caseX 1, a case is a fifth of the plot width.
    double largeurCase() const { return caseX / (xMax - xMin + caseX) * trace.width(); }
    // In 3D, a line series, or any series when bars stand one behind the other, takes its rank as
    // its plane, with 0 in front; the rest share plane 0. Example: side-by-side bars as series 0
    // and lines as series 2 and 3 give planes 0, 1 and 2.
    int plan(int s) const {
        const bool propre = g().disposition == Disposition::FaceAFace || serie(s).type == TypeSerie::Courbe;
        return g().vue3D && propre ? static_cast<int>(series.indexOf(s)) : 0;
    }
    double profondeurPlan() const { return profondeur / plans; }
    QPointF projete(const QPointF& p, double z) const { return p + QPointF(z, -z); }

    void placePoints();
    void calculeEchelle();
    void dispose(const QRectF& zone);
    void construitAxes();
    void construitBarres();
    void construitCourbes();
    void construitLibellesX();
};

void Cartesien::placePoints() {
    // Must run before the other steps: the scale, the label room and the drawing all read series
    // and places.
    for (int s = 0; s < g().series.size(); ++s) {
        if (serie(s).type != TypeSerie::Secteur) {
            series.append(s);
        }
    }
    for (const int s : series) {
        for (const Point& p : serie(s).points) {
            // Given x values are used only when every bar and line point has one; otherwise each
            // point's index is its position.
            avecX = avecX && p.x.has_value();
        }
    }
    // Stacks per position: the sum of the positive values and of the
    // negative ones already placed.
    std::map<double, std::pair<double, double>> piles;
    const bool empile = g().disposition == Disposition::Empile;
    QList<double> xs;
    for (const int s : series) {
        const QList<Point>& points = serie(s).points;
        for (int i = 0; i < points.size(); ++i) {
            const double x = avecX ? *points[i].x : i;
            const double v = points[i].valeur;
            double base = 0;
            // Only stacked bars build on each other; lines and bars in the other layouts keep base
            // 0. Positive and negative values stack apart from each other. Example: 3, then 2,
            // then -1 at one position give the spans [0,3], [3,5] and [0,-1].
            if (empile && serie(s).type == TypeSerie::Histogramme) {
                auto& [positif, negatif] = piles[x];
                base = v >= 0 ? positif : negatif;
                (v >= 0 ? positif : negatif) += v;
            }
            places.append({s, i, x, base, base + v});
            xs.append(x);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // A given range can only widen the axis: the lines below stretch it to cover every position.
    xMin = g().xMin.value_or(xs.isEmpty() ? 0 : xs.first());
    xMax = g().xMax.value_or(xs.isEmpty() ? xMin : xs.last());
    if (!xs.isEmpty()) {
        xMin = std::min(xMin, xs.first());
        xMax = std::max(xMax, xs.last());
    }
    double ecart = 0;
    // The smallest gap between distinct positions. Example: positions 1, 2 and 4 give 1.
    for (int i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        ecart = ecart == 0 ? d : std::min(ecart, d);
    }
    // A positive given case width wins, then the smallest gap. With a single position the case is
    // the whole range, and at least 1.
    if (g().largeurCase && *g().largeurCase > 0) {
        caseX = *g().largeurCase;
    } else if (ecart > 0) {
        caseX = ecart;
    } else {
        caseX = std::max(1.0, xMax - xMin);
    }
}

void Cartesien::calculeEchelle() {
    // Starting at 0 keeps zero on the scale even when every value is positive or every value is
    // negative.
    double bas = 0;
    double haut = 0;
    bool entiers = true;
    for (const Place& p : places) {
        bas = std::min({bas, p.base, p.haut});
        haut = std::max({haut, p.base, p.haut});
        // Whole steps are chosen only when every bar top and line value is whole.
        entiers = entiers && std::abs(p.haut - std::round(p.haut)) < 1e-9;
    }
    // Equal or absent values still get a range of one unit.
    if (haut - bas <= 0) {
        haut = bas + 1;
    }
    // About one interval for every 2.2 text heights, between 1 and 10; this reads trace, so
    // dispose must set its first guess before the call.
    const int intervalles = std::clamp(static_cast<int>(trace.height() / (c.fm.height() * 2.2)), 1, 10);
    y.pas = pasRond(haut - bas, intervalles, entiers);
    // The 1e-9 keeps a bound that is already a multiple of the step from being pushed a step
    // further. Example: values -3 to 17 with a step of 5 give -5 to 20.
    y.min = std::floor(bas / y.pas + 1e-9) * y.pas;
    y.max = std::ceil(haut / y.pas - 1e-9) * y.pas;
    if (y.max <= y.min) {
        y.max = y.min + y.pas;
    }
}

// The bottom labels' room, the value labels' room, the depth, the room
// for the marks above the highest bar, then the plot rectangle.
void Cartesien::dispose(const QRectF& place) {
    zone = place;
    double bas = 0;
    if (g().axeX != AxeX::Aucun) {
        if (g().libelles90) {
            double plusLong = c.fm.horizontalAdvance(QStringLiteral("sept."));
            for (const Place& p : places) {
                plusLong = std::max(plusLong, c.fm.horizontalAdvance(serie(p.serie).points[p.point].libelle));
            }
            // Rotated labels stand as tall as the longest label, at least as tall as the text
            // sept. and at most a third of the room.
            bas = std::min(plusLong, zone.height() / 3) + 6;
        } else {
            bas = c.fm.height() + 4;
        }
    }
    const bool marques = std::any_of(series.cbegin(), series.cend(), [this](int s) {
        return serie(s).marques != Marques::Aucune && !serie(s).points.isEmpty();
    });
    // Without marks, half a text height is still kept so the top value label is not cut.
    const double hautMarques = marques ? c.fm.height() + 8 : c.fm.height() / 2;
    QRectF t(zone.left(), zone.top() + hautMarques, zone.width(), zone.height() - hautMarques - bas);
    profondeur = Profondeur(g(), t.size());
    // The depth takes room at the top and at the right, so that the back plane still fits in the
    // zone.
    t.adjust(0, profondeur, -profondeur, 0);
    trace = t;  // first guess, for the number of value labels
    calculeEchelle();
    // The left margin needs the scale's labels, and the scale needs the plot height; the height
    // found here does not change when the left edge moves, so the scale stays valid.
    double gauche = 0;
    if (g().axeValeurs && !places.isEmpty()) {
        for (double v = y.min; v <= y.max + y.pas / 2; v += y.pas) {
            gauche = std::max(gauche, c.fm.horizontalAdvance(FormateNombre(v)));
        }
        gauche += 6;
    }
    t.setLeft(t.left() + gauche);
    t.setRight(t.right() - c.fm.averageCharWidth() * 2);  // half a label at the right end
    // Keeps the plot at least 2 pixels each way, so X, Y and largeurCase never divide by zero.
    if (t.width() < 2 || t.height() < 2) {
        t = QRectF(t.topLeft(), QSizeF(std::max(2.0, t.width()), std::max(2.0, t.height())));
    }
    trace = t;
    // Counted once trace is final; profondeurPlan divides the depth by this count.
    for (const int s : series) {
        plans = std::max(plans, plan(s) + 1);
    }
}

void Cartesien::construitAxes() {
    const QPen axe(kCouleurTraitAxe, 1);
    if (g().grille && !places.isEmpty()) {
        // The half-step margin lets the last label in despite rounding in the repeated additions.
        for (double v = y.min; v <= y.max + y.pas / 2; v += y.pas) {
            const QPointF gauche(trace.left(), Y(v));
            const QPointF droite(trace.right(), Y(v));
            // In 3D a grid line runs from the left axis diagonally back along the floor of the
            // depth, then across the back wall.
            if (profondeur > 0) {
                c.trait(gauche, projete(gauche, profondeur), QPen(kCouleurGrille, 1));
            }
            c.trait(projete(gauche, profondeur), projete(droite, profondeur), QPen(kCouleurGrille, 1));
        }
    }
    if (g().traitsAxes) {
        c.trait(trace.bottomLeft(), trace.topLeft(), axe);
        c.trait(trace.bottomLeft(), trace.bottomRight(), axe);
        // With negative values a zero line separates the bars going up from those going down.
        if (y.min < 0) {
            c.trait(QPointF(trace.left(), Y(0)), QPointF(trace.right(), Y(0)), axe);
        }
    }
    if (g().axeValeurs && !places.isEmpty()) {
        const double h = c.fm.height();
        for (double v = y.min; v <= y.max + y.pas / 2; v += y.pas) {
            // Right-aligned in the room between the zone's left edge and 5 pixels before the axis.
            c.texte(QRectF(zone.left(), Y(v) - h / 2, std::max(1.0, trace.left() - 5 - zone.left()), h),
                    Qt::AlignRight | Qt::AlignVCenter, FormateNombre(v), c.police);
            if (g().traitsAxes) {
                c.trait(QPointF(trace.left() - 3, Y(v)), QPointF(trace.left(), Y(v)), axe);
            }
        }
    }
}

void Cartesien::construitLibellesX() {
    struct Libelle {
        double x;
        QString texte;
    };
    QList<Libelle> libelles;
    if (g().axeX == AxeX::Libelles) {
        for (const Place& p : places) {
            // One label per distinct position: the first point met there, in series order, gives
            // the text.
            if (std::none_of(libelles.cbegin(), libelles.cend(),
                             [&p](const Libelle& l) { return l.x == p.x; })) {
                libelles.append({p.x, serie(p.serie).points[p.point].libelle});
            }
        }
        std::stable_sort(libelles.begin(), libelles.end(),
                         [](const Libelle& a, const Libelle& b) { return a.x < b.x; });
    } else if (g().axeX == AxeX::Mois) {
        // Every first day of a month in the axis' range, or every second,
        // third... month when they would not fit side by side.
        const double debut = xMin - caseX / 2;
        const double fin = xMax + caseX / 2;
        // x values are day numbers here. The first label is the first first-of-month on or after
        // the axis' left end.
        QDate mois = DateDuNumero(std::ceil(debut));
        if (mois.day() != 1) {
            mois = QDate(mois.year(), mois.month(), 1).addMonths(1);
        }
        const double place =
            (g().libelles90 ? c.fm.height() : c.fm.horizontalAdvance(QStringLiteral("sept."))) + 6;
        // The width in pixels of an average month of 30.44 days.
        const double unMois = 30.44 / (fin - debut) * trace.width();
        int saut = 1;
        // The smallest jump in months whose labels fit side by side; 120 when none fits.
        for (const int k : {1, 2, 3, 4, 6, 12, 24, 60, 120}) {
            saut = k;
            if (k * unMois >= place) {
                break;
            }
        }
        // At most 2000 labels, whatever the range.
        for (; NumeroJour(mois) <= fin && libelles.size() < 2000; mois = mois.addMonths(saut)) {
            libelles.append({NumeroJour(mois), NomMoisCourt(mois.month())});
        }
    }
    const double h = c.fm.height();
    double finPrecedent = -1e300;
    for (const Libelle& l : libelles) {
        const double x = X(l.x);
        // Labels whose position falls outside the plot, and empty ones, are skipped together with
        // their tick.
        if (x < trace.left() - 1 || x > trace.right() + 1 || l.texte.isEmpty()) {
            continue;
        }
        if (g().libelles90) {
            const double largeur = std::min(c.fm.horizontalAdvance(l.texte), trace.height());
            // A label that would overlap the one before it is dropped; a rotated label is one text
            // height wide.
            if (x - h / 2 < finPrecedent) {
                continue;
            }
            c.texte(QRectF(x - h / 2, trace.bottom() + 4, h, largeur + 1), Qt::AlignRight | Qt::AlignVCenter,
                    l.texte, c.police, 90);
            finPrecedent = x + h / 2;
        } else {
            const double largeur = c.fm.horizontalAdvance(l.texte) + 2;
            // Flat labels also keep 4 pixels from the label before them.
            if (x - largeur / 2 < finPrecedent + 4) {
                continue;
            }
            c.texte(QRectF(x - largeur / 2, trace.bottom() + 3, largeur, h), Qt::AlignCenter, l.texte,
                    c.police);
            finPrecedent = x + largeur / 2;
        }
        if (g().traitsAxes) {
            c.trait(QPointF(x, trace.bottom()), QPointF(x, trace.bottom() + 3), QPen(kCouleurTraitAxe, 1));
        }
    }
}

QPolygonF quadrilatere(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
    QPolygonF q;
    q << a << b << c << d << a;
    return q;
}

void Cartesien::construitBarres() {
    QList<int> barres;
    for (const int s : series) {
        if (serie(s).type == TypeSerie::Histogramme) {
            barres.append(s);
        }
    }
    if (barres.isEmpty()) {
        return;
    }
    const bool cote = g().disposition == Disposition::CoteACote;
    struct Barre {
        Place p;
        int plan;
        QRectF face;
    };
    QList<Barre> liste;
    for (const Place& p : places) {
        // Zero-height bars get no shape, no zone and no mark.
        if (serie(p.serie).type != TypeSerie::Histogramme || p.haut == p.base) {
            continue;
        }
        // The group width comes from the first bar series. Example: a 60-pixel case at 80 % gives
        // 48 pixels; with 3 bar series side by side each bar is 16 wide, and the second one starts
        // 24 pixels left of the centre, plus 16.
        const double groupe = largeurCase() * std::clamp(serie(barres.first()).largeurBarres, 1, 100) / 100.0;
        const double largeur = cote ? groupe / barres.size() : groupe;
        const double gauche = X(p.x) - groupe / 2 + (cote ? barres.indexOf(p.serie) * largeur : 0);
        const double haut = Y(std::max(p.base, p.haut));
        const double bas = Y(std::min(p.base, p.haut));
        const int pl = plan(p.serie);
        // The front face is moved into its series' plane, up and to the right.
        const QRectF face = QRectF(gauche, haut, largeur, bas - haut)
                                .translated(pl * profondeurPlan(), -pl * profondeurPlan());
        liste.append({p, pl, face});
    }
    // Back planes first; left to right; a stack from its foot up.
    std::stable_sort(liste.begin(), liste.end(), [](const Barre& a, const Barre& b) {
        if (a.plan != b.plan) {
            return a.plan > b.plan;
        }
        return a.face.left() < b.face.left();
    });
    // With several planes each bar is 0.8 of its plane deep, leaving a gap before the plane behind
    // it.
    const double d = plans > 1 ? profondeurPlan() * 0.8 : profondeurPlan();
    for (const Barre& b : liste) {
        const QColor couleur = c.couleurPoint(b.p.serie, b.p.point);
        const QPen contour(couleur.darker(150), 1);
        QPainterPath prise;
        QPainterPath face;
        face.addRect(b.face);
        if (d > 0) {
            QPainterPath dessus;
            dessus.addPolygon(quadrilatere(b.face.topLeft(), b.face.topRight(), projete(b.face.topRight(), d),
                                           projete(b.face.topLeft(), d)));
            QPainterPath cote3D;
            cote3D.addPolygon(quadrilatere(b.face.topRight(), b.face.bottomRight(),
                                           projete(b.face.bottomRight(), d), projete(b.face.topRight(), d)));
            // The top and side faces go before the front face, which covers their shared edges.
            c.forme(dessus, couleur.darker(115), contour);
            c.forme(cote3D, couleur.darker(140), contour);
            prise.addPath(dessus);
            prise.addPath(cote3D);
        }
        c.forme(face, couleur, contour);
        prise.addPath(face);
        // Winding fill counts a click anywhere inside any of the three faces as a hit.
        prise.setFillRule(Qt::WindingFill);
        c.zone(b.p.serie, b.p.point, prise);
        const bool negatif = b.p.haut < b.p.base;
        // A negative bar's mark goes under its foot; a positive one goes above the middle of its
        // top face, half the depth back.
        const QPointF ancre = negatif ? QPointF(b.face.center().x(), b.face.bottom())
                                      : projete(QPointF(b.face.center().x(), b.face.top()), d / 2);
        c.marque(ancre, TexteMarque(serie(b.p.serie), b.p.point), negatif);
    }
}

void Cartesien::construitCourbes() {
    // Farther planes first.
    QList<int> courbes;
    for (const int s : series) {
        if (serie(s).type == TypeSerie::Courbe) {
            // Prepending reverses the series order, so the farthest plane is drawn first and
            // nearer lines cover it.
            courbes.prepend(s);
        }
    }
    for (const int s : courbes) {
        QList<Place> points;
        for (const Place& p : places) {
            if (p.serie == s) {
                points.append(p);
            }
        }
        // Points are joined by increasing x, whatever their order in the series.
        std::stable_sort(points.begin(), points.end(),
                         [](const Place& a, const Place& b) { return a.x < b.x; });
        const QColor couleur = c.couleurs[s];
        const double z = plan(s) * profondeurPlan();
        const double d = plans > 1 ? profondeurPlan() * 0.8 : profondeurPlan();
        QList<QPointF> sommets;
        for (const Place& p : points) {
            // Every vertex lies in the front of the series' own plane; the ribbon then runs d
            // deeper.
            sommets.append(projete(QPointF(X(p.x), Y(p.haut)), z));
        }
        const QPen stylo(couleur, std::max(1, serie(s).epaisseurTrait), Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin);
        if (d > 0) {
            // A ribbon: one face per segment, from left to right.
            for (int i = 0; i + 1 < sommets.size(); ++i) {
                QPainterPath ruban;
                ruban.addPolygon(quadrilatere(sommets[i], sommets[i + 1], projete(sommets[i + 1], d),
                                              projete(sommets[i], d)));
                // Rising segments are drawn darker, as a face turned away from the light.
                const bool monte = sommets[i + 1].y() < sommets[i].y();
                c.forme(ruban, monte ? couleur.darker(115) : couleur, QPen(couleur.darker(150), 1));
            }
        } else if (sommets.size() > 1) {
            QPainterPath ligne(sommets.first());
            for (int i = 1; i < sommets.size(); ++i) {
                ligne.lineTo(sommets[i]);
            }
            c.forme(ligne, Qt::NoBrush, stylo);
        }
        const double rayon = std::max(5.0, serie(s).epaisseurTrait + 3.0);
        for (int i = 0; i < points.size(); ++i) {
            // The zone and the mark sit halfway into the ribbon's depth, which in the flat view is
            // the vertex itself.
            const QPointF centre = projete(sommets[i], d / 2);
            // A single point draws no ribbon or line, so a small dot shows it.
            if (sommets.size() == 1) {
                QPainterPath seul;
                seul.addEllipse(centre, 3, 3);
                c.forme(seul, couleur, QPen(couleur.darker(150), 1));
            }
            QPainterPath prise;
            // The clickable circle is at least 5 pixels in radius, and wider for thick lines.
            prise.addEllipse(centre, rayon, rayon);
            c.zone(s, points[i].point, prise);
            c.marque(centre - QPointF(0, 2), TexteMarque(serie(s), points[i].point), false);
        }
    }
}

}  // namespace

void ConstruitCartesien(Constructeur& c, const QRectF& zone) {
    // The order matters: the points come before the layout, the layout before any drawing, and
    // axes and labels come first so that bars, then lines, are painted over them.
    Cartesien k(c);
    k.placePoints();
    k.dispose(zone);
    k.construitAxes();
    k.construitLibellesX();
    k.construitBarres();
    k.construitCourbes();
}

}  // namespace vinorium::graphs::detail
