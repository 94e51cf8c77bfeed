#pragma once

// The definition of a banded report: the page (A4, margins, orientation),
// the bands and what they hold. A report is laid out from its lines by
// MiseEnPage (miseenpage.h) into pages of drawing instructions (document.h).
//
// Units: pixels at 96 per inch (report pixels), as the layouts of the
// program's reports are given; A4 portrait with margins of 10 mm left and
// right leaves 718 of them across, landscape 1047. An element's geometry is
// relative to the top-left corner of its band; a band spans the usable width.
//
// Bands, and when they print:
//
//   Titre          once, at the top of the first page (under the page header)
//   EnTetePage     at the top of every page
//   EnTeteGroupe   when the value of its group's expression changes, kept on
//                  the same page as the line that follows it; with
//                  reimprimeSurNouvellePage, also at the top of every new
//                  page while its group goes on (column headers)
//   Detail         once per line
//   PiedGroupe     when its group ends, after its last line
//   Resume         once, after the last line
//   PiedPage       at the bottom of every page, the last one included
//
// Before a band prints, its handler avantImpression (when set) runs with the
// current line: it may change the band's height and its elements (captions,
// positions, widths, enabled), as a report's code does between two
// printings; those changes stay for the band's next printing. It returns
// false to leave the band out this time. A group's footer sees the last line
// of its group.
//
//   Etat etat;
//   etat.orientation = Orientation::Portrait;
//   Bande& titre = etat.ajouteBande(GenreBande::Titre, "bndTitre", 60);
//   titre.ajouteLibelle("txtTitre", {1, 1, 300, 24}, "Ma cave", QFont("Century Gothic", 16), QColor(128, 0,
//   0)); Groupe& region = etat.ajouteGroupe("qryAffiche.Region"); etat.ajouteEnTeteGroupe(region, "bndGroup",
//   23).ajouteExpression("txtLibGroup", {0, 4, 300, 16},
//                                                                      "qryAffiche.Region", police);
//   Bande& detail = etat.ajouteBande(GenreBande::Detail, "bndDetail", 17);
//   detail.ajouteExpression("c1", {10, 0, 150, 12}, "qryAffiche.NomComplet", arial7);
//   detail.ajouteExpression("c2", {165, 0, 40, 12}, "qryAffiche.PrixBouteille + ' €'", arial7);

#include "reports/expression.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vinorium::reports {

inline constexpr double kPixelsParPouce = 96.0;
// Millimetres to report pixels.
double MmEnPixels(double mm);

enum class Orientation { Portrait, Paysage };
enum class GenreBande { Titre, EnTetePage, EnTeteGroupe, Detail, PiedGroupe, Resume, PiedPage };
enum class GenreElement { Libelle, Expression, Image, Forme, Degrade, Dessin };
enum class GenreForme { Rectangle, Ellipse, LigneHorizontale, LigneVerticale };
enum class Alignement { Gauche, Centre, Droite };
// How the preview first shows a report.
enum class ModeZoom { PageEntiere, LargeurPage, Pourcentage };

// A list of pictures shown by index (a report's image list). Each picture
// has a name saying what it stands for ("Rouge", "À boire"), which the text
// exports write in its place.
class ListeImages {
  public:
    explicit ListeImages(QString nom) : nom_(std::move(nom)) {}
    const QString& nom() const { return nom_; }
    void ajoute(const QImage& image, const QString& nomImage);
    int nombre() const { return static_cast<int>(images_.size()); }
    // An index out of the list gives a null image and an empty name.
    QImage image(int index) const;
    QString nomImage(int index) const;

  private:
    QString nom_;
    std::vector<std::pair<QImage, QString>> images_;
};

// What a band holds: a text (fixed caption or computed expression), a
// picture, a shape, a colour gradient or a recorded drawing. Fields are
// public, as a report's code sets them between printings; fields of other
// kinds are ignored.
class Element {
  public:
    Element(GenreElement genre, QString nom, const QRectF& geometrie);

    GenreElement genre() const { return genre_; }
    const QString& nom() const { return nom_; }

    QRectF geometrie;   // in the band; an element without width or height prints nothing
    int tag = 0;        // free for the report's code
    bool actif = true;  // printed

    // Libelle: the caption. Expression: the expression (expression.h).
    QString texte;
    QFont police;
    QColor couleur = Qt::black;  // text; shape outline
    Alignement alignement = Alignement::Gauche;
    bool transparent = true;  // otherwise the text's rectangle is filled with fond
    QColor fond = Qt::white;
    bool retourLigne = false;  // the text wraps at the width, else it is cut there
    bool etirement = false;    // the element, and its band, grow downwards to show all the text
    bool tailleAuto = false;   // the width follows the text (the aligned edge stays)

    // Image: a picture of a list, or a picture of its own.
    const ListeImages* liste = nullptr;
    int indexImage = 0;
    QImage image;
    QString nomImage;   // what a picture of its own stands for
    bool etire = true;  // stretched to the element, else drawn at its size, centred

    // Forme: outline in couleur (epaisseur 0: none), filled with remplissage when valid.
    GenreForme forme = GenreForme::Rectangle;
    double epaisseur = 1;
    QColor remplissage;

    // Degrade: horizontal, from couleur at the left edge to couleurFin at the
    // fraction milieu of the width, then couleurFin to the right edge.
    QColor couleurFin = Qt::white;
    double milieu = 0.5;

    // Dessin: a recorded drawing, scaled into the element; its bounding
    // rectangle is mapped onto the geometry.
    QPicture dessin;

    // The compiled expression (Expression elements), compiled again when
    // texte changed since the last compilation.
    Expression& expression();
    // The same, bound to the columns of a layout run (each run has its own
    // number): bound again after a change of texte or of run.
    Expression& expressionLiee(quint64 run, const QStringList& colonnes, const QString& nomDonnees);

  private:
    GenreElement genre_;
    QString nom_;
    Expression expression_;
    bool compilee_ = false;
    quint64 run_ = 0;
};

class Etat;
struct Groupe;

// What a band's handler can read.
class ContexteBande {
  public:
    virtual ~ContexteBande() = default;
    // A field of the current line by name (without case, no prefix); Null
    // before the first line, after the last and for an unknown name.
    virtual Valeur valeur(const QString& champ) const = 0;
    // The page the band goes on, from 1.
    virtual int numeroPage() const = 0;
    // The current line, from 1 (0 when there is none).
    virtual int numeroLigne() const = 0;
};

class Bande {
  public:
    using Gestionnaire = std::function<bool(Bande&, const ContexteBande&)>;

    Bande(Etat& etat, GenreBande genre, QString nom, double hauteur);

    GenreBande genre() const { return genre_; }
    const QString& nom() const { return nom_; }
    Etat& etat() const { return *etat_; }
    // The band's width: its report's usable width.
    double largeur() const;

    double hauteur;
    bool actif = true;
    bool reimprimeSurNouvellePage = false;  // group headers only
    bool titresColonnes = false;  // holds the column titles: the table exports take them as header row
    Gestionnaire avantImpression;

    Element& ajoute(GenreElement genre, const QString& nom, const QRectF& geometrie);
    Element& ajouteLibelle(const QString& nom, const QRectF& geometrie, const QString& texte,
                           const QFont& police, const QColor& couleur = Qt::black,
                           Alignement alignement = Alignement::Gauche);
    Element& ajouteExpression(const QString& nom, const QRectF& geometrie, const QString& expression,
                              const QFont& police, const QColor& couleur = Qt::black,
                              Alignement alignement = Alignement::Gauche);
    Element& ajouteImage(const QString& nom, const QRectF& geometrie, const ListeImages& liste,
                         int index = 0);
    Element& ajouteImage(const QString& nom, const QRectF& geometrie, const QImage& image,
                         const QString& nomImage = QString());
    Element& ajouteForme(const QString& nom, const QRectF& geometrie, GenreForme forme, const QColor& trait,
                         double epaisseur = 1, const QColor& remplissage = QColor());
    Element& ajouteDegrade(const QString& nom, const QRectF& geometrie, const QColor& debut,
                           const QColor& fin = Qt::white, double milieu = 0.5);
    Element& ajouteDessin(const QString& nom, const QRectF& geometrie, const QPicture& dessin);

    // The first element of that name, nullptr when none.
    Element* element(const QString& nom) const;
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

  private:
    Etat* etat_;
    GenreBande genre_;
    QString nom_;
    std::vector<std::unique_ptr<Element>> elements_;
};

// A level of grouping: the bands printed around the lines that share the
// value of the expression. Groups nest in the order they were added.
struct Groupe {
    QString expression;
    std::vector<Bande*> entetes;
    std::vector<Bande*> pieds;
};

class Etat {
  public:
    Etat();
    ~Etat();
    Etat(const Etat&) = delete;
    Etat& operator=(const Etat&) = delete;

    QString titre;
    Orientation orientation = Orientation::Portrait;
    QSizeF papierMm{210, 297};                          // portrait
    QMarginsF margesMm{10, 15, 10, 15};                 // left, top, right, bottom
    QString nomDonnees = QStringLiteral("qryAffiche");  // the prefix of field references
    bool imprimeSiVide = true;                          // title, summary and footers print without lines
    // The preview's first look.
    ModeZoom zoom = ModeZoom::Pourcentage;
    int pourcentageZoom = 100;
    bool apercuMaximise = true;

    // A band of kind Titre, EnTetePage, Detail, Resume or PiedPage (one of
    // each: adding a second replaces the first).
    Bande& ajouteBande(GenreBande genre, const QString& nom, double hauteur);
    // A level of grouping, inside the groups added before it.
    Groupe& ajouteGroupe(const QString& expression);
    Bande& ajouteEnTeteGroupe(Groupe& groupe, const QString& nom, double hauteur);
    Bande& ajoutePiedGroupe(Groupe& groupe, const QString& nom, double hauteur);
    ListeImages& ajouteListeImages(const QString& nom);

    Bande* bande(GenreBande genre) const;
    Bande* bande(const QString& nom) const;
    const std::vector<std::unique_ptr<Bande>>& bandes() const { return bandes_; }
    const std::vector<std::unique_ptr<Groupe>>& groupes() const { return groupes_; }
    ListeImages* listeImages(const QString& nom) const;
    // The group level of a group band, -1 for other bands.
    int niveauGroupe(const Bande& bande) const;

    // The page (oriented), its usable area (inside the margins) and width, in report pixels.
    QSizeF taillePage() const;
    QRectF zoneUtile() const;
    double largeurUtile() const { return zoneUtile().width(); }

  private:
    std::vector<std::unique_ptr<Bande>> bandes_;
    std::vector<std::unique_ptr<Groupe>> groupes_;
    std::vector<std::unique_ptr<ListeImages>> listes_;
};

// Text measures in report pixels, as the layout measures (and the pages
// print) them: the width of a line of text, and the height of a text wrapped
// at a width.
double LargeurTexte(const QFont& police, const QString& texte);
double HauteurTexte(const QFont& police, const QString& texte, double largeur);

}  // namespace vinorium::reports
