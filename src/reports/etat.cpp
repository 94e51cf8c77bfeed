// The definition of a report: image lists, elements, bands, groups, the
// page's geometry and the text measures.

#include "reports/etat.h"

#include "reports/polices.h"

#include <algorithm>
#include <cmath>

namespace vinorium::reports {

// A millimetre is 1/25.4 inch, so at 96 pixels per inch 10 mm gives 37.8 report pixels and the 210
// mm width of A4 gives 793.7.
double MmEnPixels(double mm) {
    return mm * kPixelsParPouce / 25.4;
}

// ---------------------------------------------------------------- image lists

void ListeImages::ajoute(const QImage& image, const QString& nomImage) {
    images_.emplace_back(image, nomImage);
}

// The one bounds check covers both negative indexes and indexes from nombre() up, and returns a
// null image rather than failing.
QImage ListeImages::image(int index) const {
    if (index < 0 || index >= nombre()) {
        return {};
    }
    return images_[static_cast<size_t>(index)].first;
}

QString ListeImages::nomImage(int index) const {
    if (index < 0 || index >= nombre()) {
        return {};
    }
    return images_[static_cast<size_t>(index)].second;
}

// ---------------------------------------------------------------- elements

Element::Element(GenreElement genre, QString nom, const QRectF& geometrie_)
    : geometrie(geometrie_), genre_(genre), nom_(std::move(nom)) {}

// Recompiles only when nothing is cached yet or texte was edited since. Setting run_ back to 0
// marks the new compilation as unbound, so a later expressionLiee call with a nonzero run compiles
// and binds it again.
Expression& Element::expression() {
    if (!compilee_ || expression_.texte() != texte) {
        expression_ = Expression::compile(texte);
        compilee_ = true;
        run_ = 0;
    }
    return expression_;
}

// Within one run, every printing of the element reuses the same bound expression. A new run number
// or an edited texte gives a fresh compilation bound to that run's columns and data name.
Expression& Element::expressionLiee(quint64 run, const QStringList& colonnes, const QString& nomDonnees) {
    if (!compilee_ || run_ != run || expression_.texte() != texte) {
        expression_ = Expression::compile(texte);
        compilee_ = true;
        expression_.lie(colonnes, nomDonnees);
        run_ = run;
    }
    return expression_;
}

// ---------------------------------------------------------------- bands

Bande::Bande(Etat& etat, GenreBande genre, QString nom, double hauteur_)
    : hauteur(hauteur_), etat_(&etat), genre_(genre), nom_(std::move(nom)) {}

double Bande::largeur() const {
    return etat_->largeurUtile();
}

// Elements are held through unique_ptr, so the reference returned here stays valid when later
// additions make the vector reallocate.
Element& Bande::ajoute(GenreElement genre, const QString& nom, const QRectF& geometrie) {
    elements_.push_back(std::make_unique<Element>(genre, nom, geometrie));
    return *elements_.back();
}

Element& Bande::ajouteLibelle(const QString& nom, const QRectF& geometrie, const QString& texte,
                              const QFont& police, const QColor& couleur, Alignement alignement) {
    // Each ajoute helper sets only the fields its kind reads; every other field keeps its default.
    Element& e = ajoute(GenreElement::Libelle, nom, geometrie);
    e.texte = texte;
    e.police = police;
    e.couleur = couleur;
    e.alignement = alignement;
    return e;
}

Element& Bande::ajouteExpression(const QString& nom, const QRectF& geometrie, const QString& expression,
                                 const QFont& police, const QColor& couleur, Alignement alignement) {
    Element& e = ajoute(GenreElement::Expression, nom, geometrie);
    e.texte = expression;
    e.police = police;
    e.couleur = couleur;
    e.alignement = alignement;
    return e;
}

Element& Bande::ajouteImage(const QString& nom, const QRectF& geometrie, const ListeImages& liste,
                            int index) {
    Element& e = ajoute(GenreElement::Image, nom, geometrie);
    // Only a pointer to the list is kept: the list must outlive the element. Lists made by
    // Etat::ajouteListeImages stay at a fixed address while the report lives.
    e.liste = &liste;
    e.indexImage = index;
    return e;
}

Element& Bande::ajouteImage(const QString& nom, const QRectF& geometrie, const QImage& image,
                            const QString& nomImage) {
    Element& e = ajoute(GenreElement::Image, nom, geometrie);
    e.image = image;
    e.nomImage = nomImage;
    return e;
}

Element& Bande::ajouteForme(const QString& nom, const QRectF& geometrie, GenreForme forme,
                            const QColor& trait, double epaisseur, const QColor& remplissage) {
    Element& e = ajoute(GenreElement::Forme, nom, geometrie);
    e.forme = forme;
    e.couleur = trait;
    e.epaisseur = epaisseur;
    e.remplissage = remplissage;
    return e;
}

Element& Bande::ajouteDegrade(const QString& nom, const QRectF& geometrie, const QColor& debut,
                              const QColor& fin, double milieu) {
    Element& e = ajoute(GenreElement::Degrade, nom, geometrie);
    e.couleur = debut;
    e.couleurFin = fin;
    e.milieu = milieu;
    return e;
}

Element& Bande::ajouteDessin(const QString& nom, const QRectF& geometrie, const QPicture& dessin) {
    Element& e = ajoute(GenreElement::Dessin, nom, geometrie);
    e.dessin = dessin;
    return e;
}

// Linear search. Names need not be unique, and the first element added under a name shadows any
// later one.
Element* Bande::element(const QString& nom) const {
    for (const auto& e : elements_) {
        if (e->nom() == nom) {
            return e.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- the report

Etat::Etat() = default;
Etat::~Etat() = default;

// A band of a kind already present is replaced in place, so it keeps its position in bandes_.
// References to the old band dangle afterwards because it is destroyed.
Bande& Etat::ajouteBande(GenreBande genre, const QString& nom, double hauteur) {
    Q_ASSERT(genre != GenreBande::EnTeteGroupe && genre != GenreBande::PiedGroupe);
    auto nouvelle = std::make_unique<Bande>(*this, genre, nom, hauteur);
    // The reference is taken before the move, since nouvelle is empty once moved into the vector.
    Bande& b = *nouvelle;
    for (auto& existante : bandes_) {
        if (existante->genre() == genre) {
            existante = std::move(nouvelle);
            return b;
        }
    }
    bandes_.push_back(std::move(nouvelle));
    return b;
}

Groupe& Etat::ajouteGroupe(const QString& expression) {
    groupes_.push_back(std::make_unique<Groupe>());
    groupes_.back()->expression = expression;
    return *groupes_.back();
}

Bande& Etat::ajouteEnTeteGroupe(Groupe& groupe, const QString& nom, double hauteur) {
    // Group bands also go into bandes_, which owns them, so bande(nom) finds them. The group keeps
    // only raw pointers to them.
    bandes_.push_back(std::make_unique<Bande>(*this, GenreBande::EnTeteGroupe, nom, hauteur));
    groupe.entetes.push_back(bandes_.back().get());
    return *bandes_.back();
}

Bande& Etat::ajoutePiedGroupe(Groupe& groupe, const QString& nom, double hauteur) {
    bandes_.push_back(std::make_unique<Bande>(*this, GenreBande::PiedGroupe, nom, hauteur));
    groupe.pieds.push_back(bandes_.back().get());
    return *bandes_.back();
}

ListeImages& Etat::ajouteListeImages(const QString& nom) {
    listes_.push_back(std::make_unique<ListeImages>(nom));
    return *listes_.back();
}

// Returns the first band of that kind. For group headers and footers that is the earliest one
// added, whatever its group.
Bande* Etat::bande(GenreBande genre) const {
    for (const auto& b : bandes_) {
        if (b->genre() == genre) {
            return b.get();
        }
    }
    return nullptr;
}

Bande* Etat::bande(const QString& nom) const {
    for (const auto& b : bandes_) {
        if (b->nom() == nom) {
            return b.get();
        }
    }
    return nullptr;
}

ListeImages* Etat::listeImages(const QString& nom) const {
    for (const auto& l : listes_) {
        if (l->nom() == nom) {
            return l.get();
        }
    }
    return nullptr;
}

// The level is the group's index in groupes_, 0 for the outermost group. The search goes by
// address, so it must be a band of this report.
int Etat::niveauGroupe(const Bande& bande) const {
    for (size_t i = 0; i < groupes_.size(); ++i) {
        const Groupe& g = *groupes_[i];
        if (std::find(g.entetes.begin(), g.entetes.end(), &bande) != g.entetes.end() ||
            std::find(g.pieds.begin(), g.pieds.end(), &bande) != g.pieds.end()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Landscape swaps the two sides, turning A4's 793.7 × 1122.5 pixels into 1122.5 × 793.7.
QSizeF Etat::taillePage() const {
    const QSizeF portrait(MmEnPixels(papierMm.width()), MmEnPixels(papierMm.height()));
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QRectF Etat::zoneUtile() const {
    const QSizeF page = taillePage();
    const double gauche = MmEnPixels(margesMm.left());
    const double haut = MmEnPixels(margesMm.top());
    // Whole pixels across, as the layouts count them (718 in portrait).
    const double largeur = std::floor(page.width() - gauche - MmEnPixels(margesMm.right()) + 0.5);
    const double hauteur = page.height() - haut - MmEnPixels(margesMm.bottom());
    return {gauche, haut, largeur, hauteur};
}

// ---------------------------------------------------------------- measures

double LargeurTexte(const QFont& police, const QString& texte) {
    return Metriques(police).horizontalAdvance(texte);
}

// Empty text still measures one line, so an empty stretching element keeps a line's height. The
// width is at least 1, and the 1e6 box is tall enough that the wrapped text is never clipped.
double HauteurTexte(const QFont& police, const QString& texte, double largeur) {
    const QFontMetricsF& m = Metriques(police);
    if (texte.isEmpty()) {
        return m.height();
    }
    return m.boundingRect(QRectF(0, 0, std::max(1.0, largeur), 1e6), Qt::TextWordWrap | Qt::AlignLeft, texte)
        .height();
}

}  // namespace vinorium::reports
