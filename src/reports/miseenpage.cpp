// The layout of a report: lines read forward, group changes, bands rendered
// into instructions (their handlers run first), page breaks, totals.

#include "reports/miseenpage.h"

#include "reports/polices.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <exception>

namespace vinorium::reports {

namespace {

// Each Impl takes the next value, starting at 1, as its run. The run is passed to expressionLiee
// together with the columns. The counter is atomic, so layouts built on different threads get
// distinct values.
std::atomic<quint64> prochainRun{1};

// A band rendered for one printing, before it is placed: x from the left of
// the usable area, y from the band's top.
struct BandeRendue {
    Bande* bande = nullptr;
    // False when the band is inactive or its handler refused it; place() then skips it.
    bool imprimee = false;
    double hauteur = 0;
    // Set when an expression of the band reads PAGENUMBER. assure() then renders the band again
    // after a page break.
    bool litPage = false;
    int niveau = -1;  // group level of a group header
    bool repetee = false;
    // Positions in the band, before placing. The y values are relative to the band's top.
    std::vector<Instruction> instructions;
    // Index in instructions and the element whose text is blank until its group ends.
    std::vector<std::pair<size_t, Element*>> differes;  // texts holding group totals
};

// A text of a group header whose totals are written when the group ends.
struct Differe {
    // page and instruction locate the placed text in doc->pages. niveau matches the level that
    // fermeGroupes closes.
    int niveau;
    int page;
    size_t instruction;
    Element* element;
};

int nombreDeLignes(const QString& t) {
    // Example: "a\nb" gives 2. An empty text still counts as one line.
    return static_cast<int>(t.count(QLatin1Char('\n'))) + 1;
}

}  // namespace

// Serves as the context both for expressions and for band handlers, and holds all the layout state
// between calls to avance.
struct MiseEnPage::Impl final : ContexteExpression, ContexteBande {
    Impl(Etat& e, SourceLignes& s, const QDateTime& m) : etat(e), source(s), instant(m), run(prochainRun++) {}

    struct Niveau {
        Groupe* groupe = nullptr;
        Expression expression;
        bool ouvert = false;
        // The key text of the open group, compared with each new line's key.
        QString valeur;
        // Elements with totals in this group's bands. They are reset when the group opens.
        std::vector<Element*> totaux;
    };

    Etat& etat;
    SourceLignes& source;
    QDateTime instant;
    quint64 run;
    std::shared_ptr<Document> doc;
    QStringList colonnes;
    QHash<QString, int> indexColonnes;
    QStringList erreurs;
    QRectF zone;
    bool demarre = false;
    bool termine = false;
    // True while the source is positioned on a line that has not been processed.
    bool aLigne = false;
    // The source's line count, for progression(); −1 until demarrer has read it.
    int nombre = -1;
    // Incremented as each line is processed, so during a line's bands it is that line's 1-based
    // number.
    int ligne = 0;
    // −1 before the first page; numeroPage() adds 1.
    int page = -1;
    double y = 0;
    // y just below the page header, title and repeated group headers. pageVide compares against
    // it.
    double debutCorps = 0;
    std::vector<Niveau> niveaux;
    std::vector<Element*> totauxEtat;
    std::vector<Differe> differes;
    // The previous line is copied only when group footers or a summary band may need it.
    bool instantaneRequis = false;
    // The values of the last processed line. Footers and the summary read them after the source
    // has moved on.
    std::vector<Valeur> precedente;
    // When set, champ reads from this copy instead of the source.
    const std::vector<Valeur>* lecture = nullptr;
    // Caches of font and drawing indexes in doc, keyed by element and checked against the
    // element's current font or data.
    QHash<const Element*, std::pair<QFont, quint16>> policesElements;
    QHash<const Element*, std::pair<const void*, qint32>> dessinsElements;

    // ------------------------------------------------ what expressions and handlers read

    Valeur champ(int colonne) const override {
        if (lecture) {
            // An out-of-range column reads as Null.
            return colonne >= 0 && static_cast<size_t>(colonne) < lecture->size()
                       ? (*lecture)[static_cast<size_t>(colonne)]
                       : Valeur();
        }
        return aLigne ? source.valeur(colonne) : Valeur();
    }
    int numeroPage() const override { return page + 1; }
    QDateTime maintenant() const override { return instant; }
    Valeur valeur(const QString& nom) const override {
        // Looks up the lowercased name. For duplicate column names, the first column wins, as
        // demarrer inserts only the first.
        const auto it = indexColonnes.constFind(nom.toLower());
        return it == indexColonnes.constEnd() ? Valeur() : champ(*it);
    }
    int numeroLigne() const override { return ligne; }

    // ------------------------------------------------ set-up

    void noteErreur(const QString& erreur) {
        // Keeps each message once, so an expression that fails on every line is reported once.
        if (!erreur.isEmpty() && !erreurs.contains(erreur)) {
            erreurs << erreur;
        }
    }

    // An invalid expression is still returned. It evaluates to Null, and its error is noted.
    Expression& expressionDe(Element& e) {
        Expression& x = e.expressionLiee(run, colonnes, etat.nomDonnees);
        if (!x.valide()) {
            noteErreur(x.erreur());
        }
        return x;
    }

    // Copies the report's settings into the document, binds groups and expressions, reads the
    // first line and opens page one. A source exception is noted, and the report then ends with no
    // lines.
    void demarrer() {
        demarre = true;
        doc->titre = etat.titre;
        doc->taille = etat.taillePage();
        doc->orientation = etat.orientation;
        doc->date = instant;
        doc->zoom = etat.zoom;
        doc->pourcentageZoom = etat.pourcentageZoom;
        doc->apercuMaximise = etat.apercuMaximise;
        zone = etat.zoneUtile();
        try {
            colonnes = source.colonnes();
            for (qsizetype i = 0; i < colonnes.size(); ++i) {
                if (!indexColonnes.contains(colonnes[i].toLower())) {
                    indexColonnes.insert(colonnes[i].toLower(), static_cast<int>(i));
                }
            }
            for (const auto& g : etat.groupes()) {
                Niveau n;
                n.groupe = g.get();
                n.expression = Expression::compile(g->expression);
                // A group expression that does not bind evaluates to Null on every line.
                if (!n.expression.lie(colonnes, etat.nomDonnees)) {
                    noteErreur(n.expression.erreur());
                }
                niveaux.push_back(std::move(n));
            }
            for (const auto& b : etat.bandes()) {
                const int niveau = etat.niveauGroupe(*b);
                for (const auto& e : b->elements()) {
                    if (e->genre() != GenreElement::Expression) {
                        continue;
                    }
                    Expression& x = expressionDe(*e);
                    // Totals go to their band's group level, to be reset when that group opens.
                    // Bands outside any group, where niveau is negative, feed the report-wide
                    // totals.
                    if (x.aDesTotaux()) {
                        x.remetAZero();
                        (niveau >= 0 ? niveaux[static_cast<size_t>(niveau)].totaux : totauxEtat)
                            .push_back(e.get());
                    }
                }
            }
            instantaneRequis = !niveaux.empty() || etat.bande(GenreBande::Resume) != nullptr;
            nombre = source.nombreLignes();
            aLigne = source.premiere();
        } catch (const std::exception& ex) {
            noteErreur(QString::fromUtf8(ex.what()));
            aLigne = false;
        }
        // With no line and imprimeSiVide off, the layout ends without opening any page.
        if (!aLigne && !etat.imprimeSiVide) {
            termine = true;
            return;
        }
        nouvellePage();
    }

    // ------------------------------------------------ rendering a band

    quint16 policeDe(const Element& e) {
        auto it = policesElements.find(&e);
        // Registers the font with the document again when the element's font has changed since the
        // last lookup.
        if (it == policesElements.end() || !(it->first == e.police)) {
            it = policesElements.insert(&e, {e.police, doc->police(e.police)});
        }
        return it->second;
    }

    qint32 dessinDe(const Element& e) {
        const void* donnees = e.dessin.data();
        auto it = dessinsElements.find(&e);
        // The drawing is compared by its data pointer. A picture with different data gets a fresh
        // index.
        if (it == dessinsElements.end() || it->first != donnees) {
            it = dessinsElements.insert(&e, {donnees, doc->dessin(e.dessin)});
        }
        return it->second;
    }

    // With gestionnaire false, avantImpression is skipped. assure uses that when re-rendering, so
    // the handler is not called twice for one printing.
    BandeRendue rendre(Bande& b, bool gestionnaire) {
        BandeRendue r;
        r.bande = &b;
        if (!b.actif) {
            return r;
        }
        // A handler returning false suppresses the band for this printing.
        if (gestionnaire && b.avantImpression && !b.avantImpression(b, *this)) {
            return r;
        }
        r.imprimee = true;
        const double largeur = zone.width();
        // A negative height counts as 0. Stretching elements may raise h below.
        double h = std::max(0.0, b.hauteur);
        for (const auto& pe : b.elements()) {
            Element& e = *pe;
            if (!e.actif) {
                continue;
            }
            QRectF g = e.geometrie;
            Instruction ins;
            switch (e.genre()) {
                case GenreElement::Libelle:
                case GenreElement::Expression: {
                    QString t;
                    bool differe = false;
                    if (e.genre() == GenreElement::Libelle) {
                        t = e.texte;
                    } else {
                        Expression& x = expressionDe(e);
                        t = x.evalue(*this).enTexte();
                        r.litPage = r.litPage || x.litNumeroPage();
                        // Totals in a group header cannot be known until the group ends, so the
                        // text is deferred.
                        differe = x.aDesTotaux() && b.genre() == GenreBande::EnTeteGroupe;
                    }
                    // The width comes from the widest line, rounded up, and the alignment decides
                    // which edge stays put. Example: right-aligned, right edge 200, text 57.3
                    // wide: width 58, left edge 142.
                    if (e.tailleAuto) {
                        double w = 0;
                        for (const QString& l : t.split(QLatin1Char('\n'))) {
                            w = std::max(w, LargeurTexte(e.police, l));
                        }
                        w = std::ceil(w);
                        switch (e.alignement) {
                            case Alignement::Gauche:
                                g.setWidth(w);
                                break;
                            case Alignement::Droite:
                                g.setLeft(g.right() - w);
                                break;
                            case Alignement::Centre:
                                g = QRectF(g.center().x() - w / 2, g.top(), w, g.height());
                                break;
                        }
                    }
                    // Empty elements and those starting past the usable width are skipped. Those
                    // crossing the right edge are clipped to it.
                    if (g.width() <= 0 || g.height() <= 0 || g.left() >= largeur) {
                        continue;
                    }
                    g.setRight(std::min(g.right(), largeur));
                    // The element's height grows to fit its text, wrapped to its width or one
                    // metric height per line. The band grows to the element's bottom.
                    if (e.etirement) {
                        const double ht = e.retourLigne ? HauteurTexte(e.police, t, g.width())
                                                        : nombreDeLignes(t) * Metriques(e.police).height();
                        if (ht > g.height()) {
                            g.setHeight(std::ceil(ht));
                        }
                        h = std::max(h, g.bottom());
                    }
                    ins.genre = GenreInstruction::Texte;
                    // A group's totals are written when the group ends: until
                    // then a page shown meanwhile holds none, not those of
                    // the lines read so far.
                    ins.texte = differe ? QString() : t;
                    ins.police = policeDe(e);
                    ins.couleur = e.couleur.rgba();
                    ins.fond = e.transparent ? 0 : e.fond.rgba();
                    ins.alignement = e.alignement;
                    ins.retourLigne = e.retourLigne;
                    if (differe) {
                        r.differes.emplace_back(r.instructions.size(), &e);
                    }
                    break;
                }
                case GenreElement::Image: {
                    const QImage image = e.liste ? e.liste->image(e.indexImage) : e.image;
                    if (image.isNull() || g.width() <= 0 || g.height() <= 0 || g.left() >= largeur) {
                        continue;
                    }
                    g.setRight(std::min(g.right(), largeur));
                    ins.genre = GenreInstruction::Image;
                    ins.texte = e.liste ? e.liste->nomImage(e.indexImage) : e.nomImage;
                    ins.image = doc->image(image, ins.texte);
                    ins.etire = e.etire;
                    break;
                }
                case GenreElement::Forme: {
                    if (g.left() >= largeur) {
                        continue;
                    }
                    g.setRight(std::min(g.right(), largeur));
                    ins.couleur = e.couleur.rgba();
                    ins.epaisseur = static_cast<float>(e.epaisseur);
                    ins.fond = e.remplissage.isValid() ? e.remplissage.rgba() : 0;
                    switch (e.forme) {
                        case GenreForme::Rectangle:
                        case GenreForme::Ellipse:
                            if (g.width() <= 0 || g.height() <= 0) {
                                continue;
                            }
                            ins.genre = e.forme == GenreForme::Rectangle ? GenreInstruction::Rectangle
                                                                         : GenreInstruction::Ellipse;
                            break;
                        case GenreForme::LigneHorizontale:
                            if (g.width() <= 0 || e.epaisseur <= 0) {
                                continue;
                            }
                            ins.genre = GenreInstruction::Ligne;
                            // Collapsed to a zero-height segment through the vertical centre. A
                            // vertical line is likewise collapsed to its horizontal centre below.
                            g = QRectF(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
                            break;
                        case GenreForme::LigneVerticale:
                            if (g.height() <= 0 || e.epaisseur <= 0) {
                                continue;
                            }
                            ins.genre = GenreInstruction::Ligne;
                            g = QRectF(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
                            break;
                    }
                    break;
                }
                case GenreElement::Degrade:
                    if (g.width() <= 0 || g.height() <= 0 || g.left() >= largeur) {
                        continue;
                    }
                    g.setRight(std::min(g.right(), largeur));
                    ins.genre = GenreInstruction::Degrade;
                    ins.couleur = e.couleur.rgba();
                    ins.fond = e.couleurFin.rgba();
                    // The gradient's midpoint travels in the epaisseur field.
                    ins.epaisseur = static_cast<float>(e.milieu);
                    break;
                case GenreElement::Dessin:
                    if (e.dessin.isNull() || g.width() <= 0 || g.height() <= 0 || g.left() >= largeur) {
                        continue;
                    }
                    ins.genre = GenreInstruction::Dessin;
                    ins.image = dessinDe(e);
                    break;
            }
            ins.rect = g;
            r.instructions.push_back(std::move(ins));
        }
        // What lies below the band's bottom does not print; what crosses it is cut.
        std::vector<Instruction> gardees;
        std::vector<std::pair<size_t, Element*>> gardesDifferes;
        gardees.reserve(r.instructions.size());
        // Example: with h = 20, a text from 15 to 30 is cut to 15–20, and a text starting at 20 is
        // dropped. A line starting at exactly 20 is kept when h > 0.
        for (size_t i = 0; i < r.instructions.size(); ++i) {
            Instruction& ins = r.instructions[i];
            if (ins.rect.top() >= h &&
                !(ins.genre == GenreInstruction::Ligne && ins.rect.top() <= h && h > 0)) {
                continue;
            }
            if (ins.genre != GenreInstruction::Ligne && ins.rect.bottom() > h) {
                ins.rect.setBottom(h);
            }
            // Deferred indexes are renumbered to positions in gardees, since dropped instructions
            // shift them.
            for (const auto& [index, element] : r.differes) {
                if (index == i) {
                    gardesDifferes.emplace_back(gardees.size(), element);
                }
            }
            gardees.push_back(std::move(ins));
        }
        r.instructions = std::move(gardees);
        r.differes = std::move(gardesDifferes);
        r.hauteur = h;
        return r;
    }

    // ------------------------------------------------ pages

    double limite() const {
        const Bande* pied = etat.bande(GenreBande::PiedPage);
        // Room for the active footer is kept free at the bottom of each page.
        return zone.bottom() - (pied && pied->actif ? std::max(0.0, pied->hauteur) : 0.0);
    }
    // The 0.001 tolerance absorbs floating-point rounding when a band exactly fills the space.
    bool tient(double h) const { return y + h <= limite() + 0.001; }
    bool pageVide() const { return y <= debutCorps + 0.001; }

    // Places the band at y, cut to bas, and moves its instructions from band coordinates to page
    // coordinates. The band's premiere and nombre record its slice of the page.
    void place(BandeRendue& r, double bas) {
        if (!r.imprimee) {
            return;
        }
        double h = r.hauteur;
        // Example: y = 700, band 150, bas = 800 gives a placed height of 100. The instructions are
        // cut a second time to that height below.
        if (y + h > bas) {  // too tall even for an empty page: cut at the footer
            h = std::max(0.0, bas - y);
        }
        Page& p = doc->pages[static_cast<size_t>(page)];
        BandePlacee bp;
        bp.genre = r.bande->genre();
        bp.nom = r.bande->nom();
        bp.rect = QRectF(zone.left(), y, zone.width(), h);
        bp.premiere = static_cast<int>(p.instructions.size());
        bp.ligne = bp.genre == GenreBande::Detail ? ligne : 0;
        bp.titresColonnes = r.bande->titresColonnes;
        bp.repetee = r.repetee;
        for (size_t i = 0; i < r.instructions.size(); ++i) {
            Instruction& ins = r.instructions[i];
            if (ins.rect.top() >= h && !(ins.genre == GenreInstruction::Ligne && ins.rect.top() <= h)) {
                continue;
            }
            if (ins.genre != GenreInstruction::Ligne && ins.rect.bottom() > h) {
                ins.rect.setBottom(h);
            }
            ins.rect.translate(zone.left(), y);
            for (const auto& [index, element] : r.differes) {
                if (index == i) {
                    // Records the page and final index, so fermeGroupes can write the text into
                    // the placed instruction.
                    differes.push_back({r.niveau, page, p.instructions.size(), element});
                }
            }
            p.instructions.push_back(std::move(ins));
        }
        bp.nombre = static_cast<int>(p.instructions.size()) - bp.premiere;
        // A band of zero height with no instructions is not recorded.
        if (h > 0 || bp.nombre > 0) {
            p.bandes.push_back(bp);
        }
        y += h;
    }

    void place(BandeRendue& r) { place(r, limite()); }

    // Opens a page with its header, and the title on the first page only. It then repeats the open
    // groups' headers marked reimprimeSurNouvellePage. debutCorps is set after each step, so a
    // page holding only these counts as empty.
    void nouvellePage() {
        doc->pages.emplace_back();
        ++page;
        y = zone.top();
        if (Bande* entete = etat.bande(GenreBande::EnTetePage)) {
            BandeRendue r = rendre(*entete, true);
            place(r);
        }
        if (page == 0) {
            if (Bande* titre = etat.bande(GenreBande::Titre)) {
                BandeRendue r = rendre(*titre, true);
                place(r);
            }
        }
        debutCorps = y;
        for (size_t n = 0; n < niveaux.size(); ++n) {
            if (!niveaux[n].ouvert) {
                continue;
            }
            for (Bande* b : niveaux[n].groupe->entetes) {
                if (b->reimprimeSurNouvellePage) {
                    BandeRendue r = rendre(*b, true);
                    r.niveau = static_cast<int>(n);
                    r.repetee = true;
                    place(r);
                }
            }
        }
        debutCorps = y;
    }

    void finPage() {
        if (Bande* pied = etat.bande(GenreBande::PiedPage)) {
            BandeRendue r = rendre(*pied, true);
            if (r.imprimee) {
                // The footer is pinned to the bottom of the page whatever y is, and cut only at
                // the page's usable bottom.
                y = zone.bottom() - r.hauteur;
                place(r, zone.bottom());
            }
        }
    }

    // A new page for bands of that height when they do not fit here; the
    // bands already rendered that show the page number are rendered again.
    void assure(std::vector<BandeRendue*> bandes) {
        double h = 0;
        for (const BandeRendue* r : bandes) {
            h += r->imprimee ? r->hauteur : 0;
        }
        // On an empty page the bands are placed anyway and cut by place(), since a new page would
        // not give more room.
        if (tient(h) || pageVide()) {
            return;
        }
        finPage();
        nouvellePage();
        for (BandeRendue* r : bandes) {
            if (r->imprimee && r->litPage) {
                const int niveau = r->niveau;
                *r = rendre(*r->bande, false);
                r->niveau = niveau;
            }
        }
    }

    // ------------------------------------------------ lines and groups

    void fermeGroupes(int depuis) {
        const std::vector<Valeur>* avant = lecture;
        lecture = &precedente;
        for (int n = static_cast<int>(niveaux.size()) - 1; n >= depuis; --n) {
            Niveau& niveau = niveaux[static_cast<size_t>(n)];
            if (!niveau.ouvert) {
                continue;
            }
            niveau.ouvert = false;
            for (Bande* b : niveau.groupe->pieds) {
                BandeRendue r = rendre(*b, true);
                assure({&r});
                place(r);
            }
            // The totals of its headers, now that the group is complete.
            for (auto it = differes.begin(); it != differes.end();) {
                if (it->niveau == n) {
                    Instruction& ins =
                        doc->pages[static_cast<size_t>(it->page)].instructions[it->instruction];
                    ins.texte = expressionDe(*it->element).evalue(*this).enTexte();
                    it = differes.erase(it);
                } else {
                    ++it;
                }
            }
        }
        lecture = avant;
    }

    void traiteLigne() {
        int rupture = -1;
        std::vector<QString> valeurs(niveaux.size());
        for (size_t n = 0; n < niveaux.size(); ++n) {
            valeurs[n] = niveaux[n].expression.evalue(*this).enTexte();
            // rupture is the outermost level whose key changed or that is not open; every inner
            // level breaks with it. Example: region unchanged, appellation changed gives rupture
            // 1.
            if (rupture < 0 && (!niveaux[n].ouvert || valeurs[n] != niveaux[n].valeur)) {
                rupture = static_cast<int>(n);
            }
        }
        if (rupture >= 0) {
            fermeGroupes(rupture);
        }
        ++ligne;
        if (rupture >= 0) {
            // Reopened levels start their totals afresh before the current line is added.
            for (size_t n = static_cast<size_t>(rupture); n < niveaux.size(); ++n) {
                for (Element* e : niveaux[n].totaux) {
                    expressionDe(*e).remetAZero();
                }
            }
        }
        // The line is accumulated before rendering, so its own headers and detail include it.
        for (Niveau& n : niveaux) {
            for (Element* e : n.totaux) {
                expressionDe(*e).accumule(*this);
            }
        }
        for (Element* e : totauxEtat) {
            expressionDe(*e).accumule(*this);
        }

        std::vector<BandeRendue> prets;
        if (rupture >= 0) {
            for (size_t n = static_cast<size_t>(rupture); n < niveaux.size(); ++n) {
                for (Bande* b : niveaux[n].groupe->entetes) {
                    // The new headers are rendered before the page check, together with the
                    // detail. A header then moves to the next page with its first line rather than
                    // ending a page alone.
                    BandeRendue r = rendre(*b, true);
                    r.niveau = static_cast<int>(n);
                    prets.push_back(std::move(r));
                }
            }
        }
        BandeRendue detail;
        if (Bande* b = etat.bande(GenreBande::Detail)) {
            detail = rendre(*b, true);
        }
        std::vector<BandeRendue*> ensemble;
        for (BandeRendue& r : prets) {
            ensemble.push_back(&r);
        }
        ensemble.push_back(&detail);
        assure(ensemble);
        // Levels are marked open only after assure. A page break there reprints only the groups
        // already open, so the new headers are not printed twice.
        if (rupture >= 0) {
            for (size_t n = static_cast<size_t>(rupture); n < niveaux.size(); ++n) {
                niveaux[n].ouvert = true;
                niveaux[n].valeur = valeurs[n];
            }
        }
        for (BandeRendue& r : prets) {
            place(r);
        }
        place(detail);
    }

    // Runs before suivante() moves the source, keeping this line for footers and the summary.
    void retientLigne() {
        if (!instantaneRequis) {
            return;
        }
        precedente.resize(static_cast<size_t>(colonnes.size()));
        for (qsizetype c = 0; c < colonnes.size(); ++c) {
            precedente[static_cast<size_t>(c)] = source.valeur(static_cast<int>(c));
        }
    }

    // Closes every group, renders the summary from the last line, then places the last page's
    // footer.
    void fin() {
        fermeGroupes(0);
        if (Bande* resume = etat.bande(GenreBande::Resume)) {
            lecture = &precedente;
            BandeRendue r = rendre(*resume, true);
            assure({&r});
            place(r);
            lecture = nullptr;
        }
        finPage();
        termine = true;
    }

    // lignes ≤ 0 processes every remaining line. The first call starts the layout, and the last
    // line leads to fin(). It returns whether the report is complete.
    bool avance(int lignes) {
        if (termine) {
            return true;
        }
        if (!demarre) {
            demarrer();
            if (termine) {
                return true;
            }
        }
        int k = 0;
        try {
            while (aLigne && (lignes <= 0 || k < lignes)) {
                traiteLigne();
                retientLigne();
                aLigne = source.suivante();
                ++k;
            }
        } catch (const std::exception& ex) {
            // A source that fails midway ends the report where it stopped.
            noteErreur(QString::fromUtf8(ex.what()));
            aLigne = false;
        }
        if (!aLigne) {
            fin();
        }
        return termine;
    }
};

MiseEnPage::MiseEnPage(Etat& etat, SourceLignes& source, const QDateTime& maintenant)
    : d_(std::make_unique<Impl>(etat, source, maintenant)) {
    d_->doc = std::make_shared<Document>();
}

MiseEnPage::~MiseEnPage() = default;

bool MiseEnPage::avance(int lignes) {
    return d_->avance(lignes);
}

bool MiseEnPage::termine() const {
    return d_->termine;
}

// Held at 99 until the layout ends. Example: 50 lines of 200 gives 25; the 64-bit product avoids
// overflow.
int MiseEnPage::progression() const {
    if (d_->termine) {
        return 100;
    }
    if (d_->nombre > 0) {
        return std::min(99, static_cast<int>(100LL * d_->ligne / d_->nombre));
    }
    return 0;
}

// Pages before the current one are complete, except that a page still waiting for a group total is
// not. Example: current index 5 and a deferred text on index 3 gives 3.
int MiseEnPage::pagesTerminees() const {
    if (d_->termine) {
        return d_->doc->nombrePages();
    }
    int p = std::max(0, d_->page);
    for (const Differe& d : d_->differes) {
        p = std::min(p, d.page);
    }
    return p;
}

int MiseEnPage::lignes() const {
    return d_->ligne;
}

const std::shared_ptr<Document>& MiseEnPage::document() const {
    return d_->doc;
}

const QStringList& MiseEnPage::erreurs() const {
    return d_->erreurs;
}

// Lays out the whole report in one call and returns its document.
std::shared_ptr<Document> MiseEnPage::execute(Etat& etat, SourceLignes& source, const QDateTime& maintenant) {
    MiseEnPage mise(etat, source, maintenant);
    mise.avance(0);
    return mise.document();
}

}  // namespace vinorium::reports
