// The chart painter's scene: layout of the title and the legend, the marks'
// texts, painting, the hit test, and the image and page entry points.

#include "graphs/peintreprive.h"

#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vinorium::graphs {

namespace detail {

namespace {

// A font set in points is converted at 96 dots per inch, never below 1 pixel; for example, 12 pt
// gives 16 px. A font already set in pixels is kept as it is.
QFont enPixels(QFont f) {
    if (f.pixelSize() <= 0) {
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pointSizeF() * 96.0 / 72.0))));
    }
    return f;
}

// The pie layout is used only when every series is a pie; any mix, and an empty chart, fall back
// to the Cartesian layout.
bool toutEnSecteurs(const Graphique& g) {
    return !g.series.isEmpty() && std::all_of(g.series.cbegin(), g.series.cend(),
                                              [](const Serie& s) { return s.type == TypeSerie::Secteur; });
}

}  // namespace

// Example: a 400×300 plot with profondeur3D 10 gives a depth of 30. The percentage is clamped to
// 0–100 first.
double Profondeur(const Graphique& g, const QSizeF& trace) {
    if (!g.vue3D) {
        return 0;
    }
    return std::max(0.0,
                    std::min(trace.width(), trace.height()) * std::clamp(g.profondeur3D, 0, 100) / 100.0);
}

// Whole values (within 1e-9 and below 1e15) are written as French-grouped integers. Others use
// three decimals with trailing zeros and a bare decimal separator removed: 2.5 gives "2,500", then
// "2,5".
QString FormateNombre(double v) {
    const QLocale fr(QLocale::French, QLocale::France);
    if (std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 1e15) {
        return fr.toString(static_cast<qlonglong>(std::llround(v)));
    }
    QString t = fr.toString(v, 'f', 3);
    while (t.endsWith(QLatin1Char('0'))) {
        t.chop(1);
    }
    if (t.endsWith(fr.decimalPoint())) {
        t.chop(fr.decimalPoint().size());
    }
    return t;
}

// Fonts are converted to pixels once. couleurs is index-aligned with series, and an uncoloured
// series takes the sequence colour of its own index: series 1 gets CouleurSequence(1) even when
// series 0 has a colour of its own.
Constructeur::Constructeur(const Graphique& graphique, Scene& scene)
    : g(graphique),
      s(scene),
      police(enPixels(graphique.police)),
      policeTitre(enPixels(graphique.policeTitre)),
      fm(police),
      fmTitre(policeTitre) {
    for (int i = 0; i < g.series.size(); ++i) {
        couleurs.append(g.series[i].couleur.isValid() ? g.series[i].couleur : CouleurSequence(i));
    }
}

// Drawings are appended in call order and painted in that order, so each one covers the earlier
// ones.
void Constructeur::forme(const QPainterPath& chemin, const QBrush& fond, const QPen& stylo) {
    Scene::Dessin d;
    d.chemin = chemin;
    d.fond = fond;
    d.trait = stylo;
    s.dessins.append(d);
}

// Each text is drawn with the chart's text colour as its pen; the angle is in degrees and is used
// by Scene::peint.
void Constructeur::texte(const QRectF& rect, int alignement, const QString& t, const QFont& f, qreal angle) {
    Scene::Dessin d;
    d.texte = t;
    d.rectTexte = rect;
    d.alignement = alignement;
    d.police = f;
    d.angle = angle;
    d.trait = QPen(g.couleurTexte);
    s.dessins.append(d);
}

void Constructeur::trait(const QPointF& a, const QPointF& b, const QPen& stylo) {
    QPainterPath p(a);
    p.lineTo(b);
    forme(p, Qt::NoBrush, stylo);
}

// The order of zones matters: touche searches them from the last one added.
void Constructeur::zone(int serie, int point, const QPainterPath& chemin) {
    s.zones.append({{serie, point}, chemin});
}

// The box is padded 6 px wide and 2 px high, centred horizontally on the anchor, and set 3 px
// above it, or below when dessous is true.
void Constructeur::marque(const QPointF& ancre, const QString& t, bool dessous) {
    const QSizeF taille(fm.horizontalAdvance(t) + 6, fm.height() + 2);
    ajouteMarque(QRectF(QPointF(ancre.x() - taille.width() / 2,
                                dessous ? ancre.y() + 3 : ancre.y() - 3 - taille.height()),
                        taille),
                 t);
}

// The box is centred vertically on the anchor and starts at it (to the right) or ends at it (to
// the left).
void Constructeur::marqueACote(const QPointF& ancre, const QString& t, bool aDroite) {
    const QSizeF taille(fm.horizontalAdvance(t) + 6, fm.height() + 2);
    ajouteMarque(
        QRectF(QPointF(aDroite ? ancre.x() : ancre.x() - taille.width(), ancre.y() - taille.height() / 2),
               taille),
        t);
}

// Marks are collected apart, and the Scene appends them after every shape so they are painted over
// bars and lines. Empty text adds nothing; otherwise a framed box and then its centred text are
// added.
void Constructeur::ajouteMarque(const QRectF& rect, const QString& t) {
    if (t.isEmpty()) {
        return;
    }
    Scene::Dessin cadre;
    cadre.chemin.addRect(rect);
    cadre.fond = kFondMarque;
    cadre.trait = QPen(kCadreMarque, 1);
    marques.append(cadre);
    Scene::Dessin d;
    d.texte = t;
    d.rectTexte = rect;
    d.alignement = Qt::AlignCenter;
    d.police = police;
    d.trait = QPen(g.couleurTexte);
    marques.append(d);
}

// A point's own colour, such as a pie slice's, takes precedence over its series' colour.
QColor Constructeur::couleurPoint(int serie, int point) const {
    const QColor propre = g.series[serie].points[point].couleur;
    return propre.isValid() ? propre : couleurs[serie];
}

namespace {

// The legend at the right of the zone: one entry per slice of the first pie
// for a pie chart, one per series otherwise. Returns the room left for the plot.
QRectF construitLegende(Constructeur& c, const QRectF& zone) {
    struct Entree {
        QString texte;
        QColor couleur;
        bool ligne;
    };
    QList<Entree> entrees;
    // For pies, only the first series' points are listed, each uncoloured slice taking the
    // sequence colour of its point index.
    if (toutEnSecteurs(c.g)) {
        const Serie& s = c.g.series.first();
        for (int i = 0; i < s.points.size(); ++i) {
            const QColor propre = s.points[i].couleur;
            entrees.append({s.points[i].libelle, propre.isValid() ? propre : CouleurSequence(i), false});
        }
    } else {
        for (int i = 0; i < c.g.series.size(); ++i) {
            entrees.append({c.g.series[i].titre, c.couleurs[i], c.g.series[i].type == TypeSerie::Courbe});
        }
    }
    if (entrees.isEmpty()) {
        return zone;
    }
    double largeurTexte = 0;
    for (const Entree& e : entrees) {
        largeurTexte = std::max(largeurTexte, c.fm.horizontalAdvance(e.texte));
    }
    const double symbole = 16;
    // The legend box is capped at a third of the zone's width; longer texts are elided to fit.
    const double largeur = std::min(zone.width() / 3, largeurTexte + symbole + 18);
    const double ligne = c.fm.height() + 4;
    // Only the rows that fit are shown, at least one; the rest are dropped. For example, a zone
    // 200 px high with 20 px rows shows (200-8)/20 = 9 rows.
    const int visibles = std::max(
        1, std::min(static_cast<int>(entrees.size()), static_cast<int>((zone.height() - 8) / ligne)));
    const double hauteur = visibles * ligne + 8;
    const QRectF boite(zone.right() - largeur, zone.center().y() - hauteur / 2, largeur, hauteur);
    QPainterPath cadre;
    cadre.addRect(boite);
    c.forme(cadre, Qt::white, QPen(kCouleurTraitAxe, 1));
    for (int i = 0; i < visibles; ++i) {
        const Entree& e = entrees[i];
        const double y = boite.top() + 4 + i * ligne;
        const double milieu = y + ligne / 2;
        if (e.ligne) {
            c.trait(QPointF(boite.left() + 5, milieu), QPointF(boite.left() + 5 + symbole, milieu),
                    QPen(e.couleur, 3));
        } else {
            QPainterPath carre;
            carre.addRect(QRectF(boite.left() + 5, milieu - 4, symbole, 8));
            c.forme(carre, e.couleur, QPen(e.couleur.darker(150), 1));
        }
        const QRectF rectTexte(boite.left() + 9 + symbole, y, boite.width() - symbole - 13, ligne);
        c.texte(rectTexte, Qt::AlignLeft | Qt::AlignVCenter,
                c.fm.elidedText(e.texte, Qt::ElideRight, rectTexte.width()), c.police);
    }
    // The plot keeps the zone minus the legend and an 8 px gap; its width is never negative.
    return QRectF(zone.left(), zone.top(), std::max(0.0, zone.width() - largeur - 8), zone.height());
}

}  // namespace

}  // namespace detail

using detail::Constructeur;

// The layout order is a 6 px margin, then the title strip, then the legend, then the plot. The
// plot is skipped when less than 4 px remains in either direction; marks are appended last.
Scene::Scene(const Graphique& graphique, const QRectF& rect) : cadre(rect), fond(graphique.fond) {
    Constructeur c(graphique, *this);
    QRectF zone = rect.adjusted(6, 6, -6, -6);
    if (!graphique.titre.isEmpty()) {
        const double h = c.fmTitre.height() + 4;
        c.texte(QRectF(zone.left(), zone.top(), zone.width(), h), Qt::AlignCenter,
                c.fmTitre.elidedText(graphique.titre, Qt::ElideRight, zone.width()), c.policeTitre);
        zone.setTop(zone.top() + h + 4);
    }
    if (graphique.legende) {
        zone = detail::construitLegende(c, zone);
    }
    if (zone.width() < 4 || zone.height() < 4) {
        return;
    }
    if (detail::toutEnSecteurs(graphique)) {
        detail::ConstruitSecteurs(c, zone);
    } else {
        detail::ConstruitCartesien(c, zone);
    }
    dessins.append(c.marques);
}

void Scene::peint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(cadre, Qt::IntersectClip);
    if (fond.isValid()) {
        painter.fillRect(cadre, fond);
    }
    for (const Dessin& d : dessins) {
        // Drawings without text are shapes; texts are told apart by their non-empty text.
        if (d.texte.isEmpty()) {
            painter.setPen(d.trait);
            painter.setBrush(d.fond);
            painter.drawPath(d.chemin);
            continue;
        }
        painter.setPen(d.trait);
        painter.setFont(d.police);
        if (d.angle == 0) {
            painter.drawText(d.rectTexte, d.alignement, d.texte);
        } else {
            // The rectangle is the text's place once turned: the text is
            // drawn in the unturned rectangle about the same centre.
            painter.save();
            // The text is turned about the rectangle's centre, and a positive angle turns it
            // counter-clockwise; the size is transposed because rectTexte is the already-turned
            // footprint.
            painter.translate(d.rectTexte.center());
            painter.rotate(-d.angle);
            const QSizeF t = d.rectTexte.size().transposed();
            painter.drawText(QRectF(-t.width() / 2, -t.height() / 2, t.width(), t.height()), d.alignement,
                             d.texte);
            painter.restore();
        }
    }
    painter.restore();
}

std::optional<PointGraphique> Scene::touche(const QPointF& position) const {
    // Searching from the last zone makes the topmost shape win where zones overlap.
    for (auto z = zones.crbegin(); z != zones.crend(); ++z) {
        if (z->chemin.contains(position)) {
            return z->cible;
        }
    }
    return std::nullopt;
}

// When several zones share a target, the first one's bounding rectangle is returned.
std::optional<QRectF> Scene::zone(const PointGraphique& point) const {
    for (const Zone& z : zones) {
        if (z.cible == point) {
            return z.chemin.boundingRect();
        }
    }
    return std::nullopt;
}

// Each target is listed once, in order of its first zone.
QList<PointGraphique> Scene::points() const {
    QList<PointGraphique> liste;
    for (const Zone& z : zones) {
        if (!liste.contains(z.cible)) {
            liste.append(z.cible);
        }
    }
    return liste;
}

void Peint(QPainter& painter, const QRectF& rect, const Graphique& graphique) {
    Scene(graphique, rect).peint(painter);
}

void PeintSurPage(QPainter& painter, const QRectF& rectDevice, const Graphique& graphique) {
    const QPaintDevice* device = painter.device();
    // A device without a logical DPI is drawn unscaled. On a 600 dpi printer, echelle is 6.25 and
    // the rectangle is divided by it, so the chart is laid out in 96-dpi units and its pixel fonts
    // keep their size relative to the page.
    const double echelle = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / 96.0 : 1.0;
    painter.save();
    painter.scale(echelle, echelle);
    Peint(painter, QRectF(rectDevice.topLeft() / echelle, rectDevice.size() / echelle), graphique);
    painter.restore();
}

std::optional<PointGraphique> Touche(const Graphique& graphique, const QRectF& rect,
                                     const QPointF& position) {
    // The whole scene is rebuilt for each query, so rect must match the rectangle used for
    // painting.
    return Scene(graphique, rect).touche(position);
}

QImage Image(const Graphique& graphique, const QSize& taille) {
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    // The white fill gives an opaque background even when the chart's fond is invalid and paints
    // nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    Peint(painter, QRectF(QPointF(0, 0), QSizeF(taille)), graphique);
    painter.end();
    return image;
}

bool EnregistrePng(const Graphique& graphique, const QSize& taille, const QString& chemin) {
    return Image(graphique, taille).save(chemin, "PNG");
}

QString TexteMarque(const Serie& serie, int point) {
    if (point < 0 || point >= serie.points.size()) {
        return {};
    }
    const Point& p = serie.points[point];
    // The percentage uses absolute values. For example, values 1, 2 and 3 give point 0 16.67,
    // written "16,67 %"; a total of zero gives "0 %".
    const auto pourcentage = [&serie, &p] {
        double total = 0;
        for (const Point& q : serie.points) {
            total += std::abs(q.valeur);
        }
        const double part = total > 0 ? std::abs(p.valeur) * 100.0 / total : 0.0;
        const QLocale fr(QLocale::French, QLocale::France);
        QString t = fr.toString(part, 'f', 2);
        while (t.endsWith(QLatin1Char('0'))) {
            t.chop(1);
        }
        if (t.endsWith(fr.decimalPoint())) {
            t.chop(fr.decimalPoint().size());
        }
        return t + QStringLiteral(" %");
    };
    switch (serie.marques) {
        case Marques::Aucune:
            return {};
        case Marques::Valeur:
            return detail::FormateNombre(p.valeur);
        case Marques::Pourcentage:
            return pourcentage();
        case Marques::Libelle:
            return p.libelle;
        case Marques::LibelleValeur:
            return p.libelle + QLatin1Char(' ') + detail::FormateNombre(p.valeur);
        case Marques::LibellePourcentage:
            return p.libelle + QLatin1Char(' ') + pourcentage();
    }
    // Reached only for a marques value outside the enumerators.
    return {};
}

}  // namespace vinorium::graphs
