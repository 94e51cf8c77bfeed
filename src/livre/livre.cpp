/*
 * Builds the printable cellar report from a definition: a title band with statistics blocks and an
 * optional cellar plan, three group header bands, a detail band of cells, colour strips and icons,
 * and a page footer. TfrmLivre's constructor lays out the bands, opens the main query and loads
 * the plan; the caller then takes the report and its lines with prendEtat and prendLignes. The
 * shared Etat holds the definition, the construction and the three queries. Each before-print
 * handler and the line source keep a reference to it, so the report can print after TfrmLivre is
 * gone. At print time the handlers fill in counts, totals, bar widths, strips and icons, running
 * statements on qryStat.
 */
#include "livre/livre.h"

#include "data/engine/database.h"
#include "data/engine/query.h"
#include "data/requetes.h"
#include "reports/valeur.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace vinorium::livre {

using reports::Alignement;
using reports::Bande;
using reports::ContexteBande;
using reports::Element;
using reports::GenreBande;
using reports::GenreElement;
using reports::GenreForme;
using reports::Valeur;

namespace {

const QColor kRougeSombre{128, 0, 0};

QFont Police(const QString& famille, int points) {
    return QFont(famille, points);
}
QFont Arial(int points) {
    return Police(QStringLiteral("Arial"), points);
}
QFont Gothic(int points) {
    return Police(QStringLiteral("Century Gothic"), points);
}

// The six wine types of the statistics, in their order: the type text, the
// suffix of the controls' names, the bar colour.
struct TypeStat {
    const char* type;
    const char* suffixe;
    QColor couleur;
    // Top of the type's row in the title band; its bars sit 4 pixels lower.
    int haut;
};
const std::array<TypeStat, 6> kTypesStat{{
    {"Rouge", "Rouge", QColor(238, 21, 54), 73},
    {"Rosé", "Rose", QColor(255, 128, 128), 83},
    {"Blanc", "Blanc", QColor(185, 235, 148), 93},
    {"Moelleux", "Moelleux", QColor(241, 218, 56), 103},
    {"Effervescent", "Petillant", QColor(83, 169, 255), 113},
    {"Autre", "Autre", QColor(150, 0, 255), 123},
}};

// The line's colour strips and icons, by type index: the type text, the
// strip's name and its colour, the icon's colour.
struct TypeLigne {
    const char* type;
    const char* bande;
    QColor degrade;
    QColor icone;
};
// The order is the image index of imgCouleur and of the Couleur icon, so it differs from
// kTypesStat's.
const std::array<TypeLigne, 6> kTypesLigne{{
    {"Blanc", "picVert", QColor(96, 255, 190), QColor(185, 235, 148)},
    {"Rosé", "picRose", QColor(255, 175, 209), QColor(255, 128, 128)},
    {"Rouge", "picRouge", QColor(255, 93, 93), QColor(238, 21, 54)},
    {"Moelleux", "picJaune", QColor(255, 219, 93), QColor(241, 218, 56)},
    {"Effervescent", "picPetillant", QColor(98, 132, 252), QColor(83, 169, 255)},
    {"Autre", "picAutre", QColor(152, 5, 255), QColor(150, 0, 255)},
}};

const int kLargeurBande = 150;  // the colour strip spans the first catalogue column

QString TexteValeur(const Valeur& v) {
    // A boolean is written -1 or 0, so its group filter compares it as a number (column = -1).
    if (v.genre() == Valeur::Genre::Booleen) {
        return v.enCondition() ? QStringLiteral("-1") : QStringLiteral("0");
    }
    return v.enTexte();
}

// A label of the title band's statistics, right-aligned to end at x.
Element& NombreADroite(Bande& b, const QString& nom, double fin, double haut, double largeur, double hauteur,
                       const QFont& police, const QColor& couleur, int tag) {
    // The box ends at fin: fin 406 and largeur 60 give a box from 346 to 406. These are design
    // places, moved later with their block.
    Element& e = b.ajouteLibelle(nom, {fin - largeur, haut, largeur, hauteur}, QString(), police, couleur,
                                 Alignement::Droite);
    e.tag = tag;
    return e;
}

}  // namespace

struct TfrmLivre::Etat {
    // The three queries use the same database: qryAffiche reads the lines, qryStat runs each
    // statistic and qryPlan reads the plan.
    explicit Etat(data::Database& base) : qryAffiche(&base), qryStat(&base), qryPlan(&base) {}

    DefinitionLivre d;
    ConstructionLivre c;
    data::Query qryAffiche;
    data::Query qryStat;
    data::Query qryPlan;
    // Whether the statistics blocks have already been shifted to their centred place.
    bool place = false;
    // The current year, against which drinking horizons and ready bottles are measured.
    int annee = AnneeCourante();
    // The kind of the group column, read once from the report's lines.
    bool genreConnu = false;
    // True when the group column is a text column. It is read once, from the main query's current
    // row, the first time a group value is null.
    bool groupeTexte = false;

    // The first row's Valeur of a statistics statement; empty after a failure.
    QString valeurStat(const QString& sql) {
        OuvreRequete(qryStat, sql);
        // An inactive query or no row gives an empty text, which leaves the label blank.
        if (!qryStat.isActive() || qryStat.eof()) {
            return QString();
        }
        return qryStat.field(QStringLiteral("Valeur")).asString();
    }

    bool bndTitreBeforePrint(Bande& b, const ContexteBande&);
    bool bndGroupBeforePrint(Bande& b, const ContexteBande& ligne);
    bool bndDetailBeforePrint(Bande& b, const ContexteBande& ligne);
    void MaJ_quantites(Bande& titre);
    void ChargePlan(Bande& titre);
};

bool TfrmLivre::Etat::bndTitreBeforePrint(Bande& b, const ContexteBande&) {
    // 170 leaves room for the blocks and the plan; 60 holds the title alone.
    b.hauteur = (d.statGraph || d.statGene || d.plan) ? 170 : 60;
    const double largeur = b.largeur();
    // With the plan, the title and the blocks start 80 pixels further right.
    const int a = d.plan ? 80 : 1;
    if (Element* titre = b.element(QStringLiteral("txtTitre"))) {
        titre->texte = d.titre;
        // The title box fits its text plus 2 pixels, at most the width right of a, and is centred.
        // Width 718, plan on and w 300 give a left of 80 + 209 = 289.
        const double w = std::min(std::ceil(reports::LargeurTexte(titre->police, d.titre)) + 2, largeur - a);
        titre->geometrie.setRect(a + std::trunc((largeur - w) / 2), 1, w, titre->geometrie.height());
    }
    if (d.statGraph || d.statGene) {
        MaJ_quantites(b);
        if (!place) {
            // The blocks shown are centred; the general one takes the graphic
            // one's place when that is off. Only once: a second printing of
            // the report finds them placed.
            const double decalage =
                std::trunc((largeur - (d.statGraph ? 250 : 0) - (d.statGene ? 200 : 0)) / 2 + a) -
                (d.statGraph ? 0 : 250);
            // With width 718 and the plan on: both blocks give trunc(268 / 2 + 80) = 214; the
            // graphic block alone gives 314. The general block alone gives 339 − 250 = 89, which
            // moves its labels from 290 to 379.
            for (const auto& e : b.elements()) {
                if (e->tag > 0) {
                    e->geometrie.moveLeft(e->geometrie.left() + decalage);
                }
            }
        }
    }
    // The tags from ConstruitTitre pick each block's elements; those of a block that is off are
    // disabled, not removed.
    if (!(d.statGraph && d.statGene)) {
        for (const auto& e : b.elements()) {
            if ((e->tag == 1 && !d.statGraph) || (e->tag == 2 && !d.statGene)) {
                e->actif = false;
            }
        }
    }
    // Set even without statistics, so the shift is applied at most once per report.
    place = true;
    return true;
}

void TfrmLivre::Etat::MaJ_quantites(Bande& b) {
    const QString& q = c.quantite;
    const QString& s = c.source;
    const QString& w = c.condition;
    auto texte = [&b](const QString& nom, const QString& valeur) {
        if (Element* e = b.element(nom)) {
            e->texte = valeur;
        }
    };
    // Each appellation once, whatever the number of lines of its wines
    // (movements, positions).
    texte(QStringLiteral("labAppellation"),
          valeurStat(QStringLiteral("SELECT Count(*) AS Valeur FROM (SELECT DISTINCT Appellation FROM ") + s +
                     QStringLiteral(" WHERE ") + w + QStringLiteral(")")));
    texte(QStringLiteral("labValeur"),
          valeurStat(QStringLiteral("SELECT Sum(PrixBouteille * ") + q +
                     QStringLiteral(") \\ 1 AS Valeur FROM ") + s + QStringLiteral(" WHERE ") + w));
    // Bottles ready to drink: those whose Attendre is this year or earlier, or unset.
    texte(QStringLiteral("labPrete"),
          valeurStat(QStringLiteral("SELECT Sum(") + q + QStringLiteral(") AS Valeur FROM ") + s +
                     QStringLiteral(" WHERE ") + w + QStringLiteral(" AND ((Attendre <= ") +
                     QString::number(annee) + QStringLiteral(") OR ISNULL(Attendre))")));

    // Counts by type.
    for (const auto& e : b.elements()) {
        if (e->nom().startsWith(QLatin1String("txtVin")) ||
            e->nom().startsWith(QLatin1String("txtBouteille"))) {
            // Every count, totals included (txtVinTotal starts with txtVin), starts at 0. A type
            // absent from the results therefore prints blank after the last loop.
            e->texte = QStringLiteral("0");
        }
    }
    OuvreRequete(qryStat, QStringLiteral("SELECT Type, Count(Cptr) AS [QuantiteVins], Sum([") + q +
                              QStringLiteral("]) AS [QuantiteBouteilles] FROM ") + s +
                              QStringLiteral(" WHERE ") + w + QStringLiteral(" GROUP BY Type"));
    struct LigneType {
        QString type;
        data::Field vins;
        data::Field bouteilles;
    };
    // The rows are copied first so each of the six types can search them; a type takes the first
    // row whose text starts with its own.
    std::vector<LigneType> lignes;
    if (qryStat.isActive()) {
        for (qryStat.first(); !qryStat.eof(); qryStat.next()) {
            lignes.push_back({qryStat.field(QStringLiteral("Type")).asString(),
                              qryStat.field(QStringLiteral("QuantiteVins")),
                              qryStat.field(QStringLiteral("QuantiteBouteilles"))});
        }
    }
    std::array<double, 6> vins{};
    std::array<double, 6> bouteilles{};
    for (size_t i = 0; i < kTypesStat.size(); ++i) {
        const QString type = QString::fromUtf8(kTypesStat[i].type);
        const auto trouve = std::find_if(lignes.begin(), lignes.end(),
                                         [&type](const LigneType& l) { return l.type.startsWith(type); });
        if (trouve == lignes.end()) {
            continue;
        }
        const QString suffixe = QString::fromUtf8(kTypesStat[i].suffixe);
        texte(QStringLiteral("txtVin") + suffixe, trouve->vins.asString());
        texte(QStringLiteral("txtBouteille") + suffixe, trouve->bouteilles.asString());
        // Null counts are taken as 0 for the totals and bars.
        vins[i] = trouve->vins.isNull() ? 0 : trouve->vins.asFloat();
        bouteilles[i] = trouve->bouteilles.isNull() ? 0 : trouve->bouteilles.asFloat();
    }
    double totalVins = 0;
    double totalBouteilles = 0;
    double maxVins = 0;
    double maxBouteilles = 0;
    for (size_t i = 0; i < kTypesStat.size(); ++i) {
        totalVins += vins[i];
        totalBouteilles += bouteilles[i];
        maxVins = std::max(maxVins, vins[i]);
        maxBouteilles = std::max(maxBouteilles, std::abs(bouteilles[i]));
    }
    texte(QStringLiteral("txtVinTotal"), reports::TexteNombre(totalVins));
    texte(QStringLiteral("txtBouteilleTotal"), reports::TexteNombre(totalBouteilles));

    // Bars: the longest is 100 pixels; exits give negative sums, drawn by size.
    if (maxVins == 0) {
        // With nothing counted every value is 0, so any non-zero divisor gives zero-length bars
        // without dividing by 0.
        maxVins = 100000;
    }
    if (maxBouteilles == 0) {
        maxBouteilles = 100000;
    }
    for (size_t i = 0; i < kTypesStat.size(); ++i) {
        const QString suffixe = QString::fromUtf8(kTypesStat[i].suffixe);
        if (Element* e = b.element(QStringLiteral("shpVin") + suffixe)) {
            // With counts of 10 and 40, 40 being the largest, the bars are 25 and 100; a count of
            // 1 gives 2.5, raised to 5.
            e->geometrie.setWidth(LongueurBarre(100 * vins[i] / maxVins));
        }
        if (Element* e = b.element(QStringLiteral("shpBouteille") + suffixe)) {
            e->geometrie.setWidth(LongueurBarre(std::abs(100 * bouteilles[i]) / maxBouteilles));
        }
    }

    // Zero counts and totals print blank.
    for (const auto& e : b.elements()) {
        // Any element whose name starts with txt is blanked when it reads 0, whether it holds a
        // count or a total.
        if (e->nom().startsWith(QLatin1String("txt")) && e->texte == QLatin1String("0")) {
            e->texte.clear();
        }
    }
}

bool TfrmLivre::Etat::bndGroupBeforePrint(Bande& b, const ContexteBande& ligne) {
    const double largeur = b.largeur();
    // Lines span the band's actual width; the header line shrinks to 0 when column names are off.
    if (Element* trait = b.element(QStringLiteral("shpTrait"))) {
        trait->geometrie.setWidth(largeur);
    }
    if (Element* trait = b.element(QStringLiteral("shpTraitEnTete"))) {
        trait->geometrie.setWidth(d.nomsColonnes ? largeur : 0);
    }
    Element* libelle = b.element(QStringLiteral("txtLibGroup"));
    Element* totaux = b.element(QStringLiteral("txtNbBouteillesRegion"));
    if (!libelle || !totaux) {
        // The header and spacer bands of the group share the group's values.
        return true;
    }

    QString filtre;
    // Without grouping the label is hidden and no filter is added, so the totals cover the whole
    // condition.
    if (c.champGroupe == kVide) {
        libelle->texte.clear();
        libelle->actif = false;
    } else {
        libelle->actif = true;
        const Valeur v = ligne.valeur(c.champGroupe);
        const QString valeur = TexteValeur(v);
        libelle->texte = valeur.trimmed().isEmpty() ? QStringLiteral("Sans valeurs") : valeur.trimmed();
        GenreValeurGroupe genre = GenreValeurGroupe::Autre;
        if (v.genre() == Valeur::Genre::Texte) {
            genre = GenreValeurGroupe::Texte;
        } else if (v.genre() == Valeur::Genre::Reel) {
            genre = GenreValeurGroupe::Reel;
        } else if (v.estNul()) {
            if (!genreConnu && qryAffiche.isActive() && !qryAffiche.eof()) {
                const int index = qryAffiche.fieldIndex(c.champGroupe);
                groupeTexte = index >= 0 && qryAffiche.field(index).kind() == data::FieldKind::Text;
                genreConnu = true;
            }
            genre = groupeTexte ? GenreValeurGroupe::Texte : GenreValeurGroupe::Autre;
        }
        filtre =
            FiltreGroupe(c.expressionGroupe.isEmpty() ? c.champGroupe : c.expressionGroupe, valeur, genre);
    }

    const QString& q = c.quantite;
    // The group's totals come from the same source and condition, narrowed by the filter.
    OuvreRequete(qryStat,
                 QStringLiteral("SELECT SUM(") + q + QStringLiteral(") AS QuantiteBouteilles, SUM(") + q +
                     QStringLiteral(" * PrixBouteille) AS PrixBouteilles, COUNT(*) AS QuantiteVins FROM ") +
                     c.source + QStringLiteral(" WHERE ") + c.condition + filtre);
    QString vins;
    QString bouteilles;
    QString montant;
    if (qryStat.isActive() && !qryStat.eof()) {
        vins = qryStat.field(QStringLiteral("QuantiteVins")).asString();
        bouteilles = qryStat.field(QStringLiteral("QuantiteBouteilles")).asString();
        montant = qryStat.field(QStringLiteral("PrixBouteilles")).asString();
    }
    totaux->texte = TexteTotaux(vins, bouteilles, montant, d.totalVins, d.totalBouteilles, d.montantTotal);
    const double w = std::ceil(reports::LargeurTexte(totaux->police, totaux->texte)) + 2;
    // The totals box fits its text and ends at the band's right edge: width 718 and w 150 give a
    // left of 568.
    totaux->geometrie.setRect(largeur - w, totaux->geometrie.top(), w, totaux->geometrie.height());
    return true;
}

bool TfrmLivre::Etat::bndDetailBeforePrint(Bande& b, const ContexteBande& ligne) {
    const QString type = ligne.valeur(QStringLiteral("Type")).enTexte();
    int index = 0;
    // Only the strip of the line's type keeps 150 pixels, and only when colours are on. An unknown
    // type keeps index 0 for its icon and shows no strip.
    for (size_t i = 0; i < kTypesLigne.size(); ++i) {
        Element* bande = b.element(QString::fromUtf8(kTypesLigne[i].bande));
        const bool sienne = type == QString::fromUtf8(kTypesLigne[i].type);
        if (sienne) {
            index = static_cast<int>(i);
        }
        if (bande) {
            bande->geometrie.setWidth(sienne && d.couleurs ? kLargeurBande : 0);
        }
    }
    const double boireAvant = ligne.valeur(QStringLiteral("BoireAvant")).enNombre().value_or(0);
    // With AnneesAttendre 5 and AnneesABoire 2, a BoireAvant three years after annee gives 1 and
    // six years after gives 2. A missing one, read as 0, gives 0.
    const int vieillissement = boireAvant > annee + d.options.AnneesAttendre ? 2
                               : boireAvant > annee + d.options.AnneesABoire ? 1
                                                                             : 0;
    for (const auto& e : b.elements()) {
        if (e->genre() != GenreElement::Image) {
            continue;
        }
        // Icon cells are named after their icon, so these names find the Vieillissement and
        // Couleur images.
        if (e->nom() == QLatin1String("Vieillissement")) {
            e->indexImage = vieillissement;
        } else if (e->nom() == QLatin1String("Couleur")) {
            e->indexImage = index;
        }
    }
    return true;
}

void TfrmLivre::Etat::ChargePlan(Bande& titre) {
    OuvreRequete(qryPlan, QStringLiteral("SELECT * FROM PLAN"));
    if (!qryPlan.isActive()) {
        return;
    }
    QFont petite = Arial(5);
    int n = 0;
    for (qryPlan.first(); !qryPlan.eof(); qryPlan.next()) {
        // Plan coordinates are scaled to 80 per cent and truncated, and the top moves 10 pixels
        // down: Gauche 100 gives x 80, and Haut 50 gives y 50.
        auto echelle = [this](const char* champ) {
            return std::trunc(0.8 * qryPlan.field(QString::fromLatin1(champ)).asFloat());
        };
        const QRectF rect(echelle("Gauche"), echelle("Haut") + 10, echelle("Largeur"), echelle("Hauteur"));
        // Plan controls are numbered from 1 in the table's row order; each label shows the row's
        // Indexe over a white box.
        const QString suffixe = QString::number(++n);
        titre.ajouteForme(QStringLiteral("shpPlan") + suffixe, rect, GenreForme::Rectangle, Qt::black, 1,
                          Qt::white);
        Element& numero = titre.ajouteLibelle(QStringLiteral("lblPlan") + suffixe, rect,
                                              qryPlan.field(QStringLiteral("Indexe")).asString(), petite,
                                              Qt::black, Alignement::Centre);
        numero.transparent = true;
    }
}

namespace {

// Builds the title band's fixed controls: the title, the graphic block
// (tag 1) and the general block (tag 2), at their design places.
void ConstruitTitre(Bande& b) {
    // The title wraps and stretches downward when long; bndTitreBeforePrint sets its text, width
    // and left.
    Element& titre = b.ajouteLibelle(QStringLiteral("txtTitre"), {1, 1, 300, 24}, QString(), Gothic(16),
                                     kRougeSombre, Alignement::Centre);
    titre.retourLigne = true;
    titre.etirement = true;

    const QFont entete = Arial(10);
    // Tag 1 marks the graphic block and tag 2 the general one. bndTitreBeforePrint shifts every
    // tagged element and disables those of a block that is off.
    b.ajouteLibelle(QStringLiteral("lblVins"), {24, 53, 60, 16}, QStringLiteral("Vins"), entete, kRougeSombre)
        .tag = 1;
    b.ajouteLibelle(QStringLiteral("lblBouteilles"), {158, 53, 80, 16}, QStringLiteral("Bouteilles"), entete,
                    kRougeSombre)
        .tag = 1;
    NombreADroite(b, QStringLiteral("txtVinTotal"), 10, 53, 60, 16, entete, kRougeSombre, 1);
    NombreADroite(b, QStringLiteral("txtBouteilleTotal"), 150, 53, 60, 16, entete, kRougeSombre, 1);
    const QFont compte = Arial(7);
    for (const TypeStat& t : kTypesStat) {
        const QString suffixe = QString::fromUtf8(t.suffixe);
        NombreADroite(b, QStringLiteral("txtVin") + suffixe, 8, t.haut, 50, 11, compte, Qt::black, 1);
        NombreADroite(b, QStringLiteral("txtBouteille") + suffixe, 144, t.haut, 50, 11, compte, Qt::black, 1);
        // Bars start at zero width, 4 pixels below the row's top and 5 high; MaJ_quantites sets
        // their length.
        b.ajouteForme(QStringLiteral("shpVin") + suffixe, {10, t.haut + 4.0, 0, 5}, GenreForme::Rectangle,
                      t.couleur, 0, t.couleur)
            .tag = 1;
        b.ajouteForme(QStringLiteral("shpBouteille") + suffixe, {151, t.haut + 4.0, 0, 5},
                      GenreForme::Rectangle, t.couleur, 0, t.couleur)
            .tag = 1;
    }

    const QFont generale = Arial(8);
    const struct {
        const char* nom;
        const char* legende;
        const char* valeur;
        const char* unite;
        int haut;
    } lignes[] = {
        // The captions as the printed reports have always read, slips of the pen included.
        {"Appellations", "Appellations : ", "labAppellation", "appellations", 73},
        {"Valeur", "Valeur :", "labValeur", "€", 85},
        {"Prete", "Prêtes à boire : ", "labPrete", "bouteillles", 97},
    };
    for (const auto& l : lignes) {
        const QString nom = QString::fromUtf8(l.nom);
        b.ajouteLibelle(QStringLiteral("lbl") + nom, {290, double(l.haut), 90, 12},
                        QString::fromUtf8(l.legende), generale, kRougeSombre)
            .tag = 2;
        // The value ends at 406 and its unit label starts at 414.
        NombreADroite(b, QString::fromUtf8(l.valeur), 406, l.haut, 60, 12, generale, kRougeSombre, 2);
        b.ajouteLibelle(QStringLiteral("lblUnite") + nom, {414, double(l.haut), 70, 12},
                        QString::fromUtf8(l.unite), generale, kRougeSombre)
            .tag = 2;
    }
}

// The report's lines, keeping the handlers' state alive as long as they are read.
class LignesLivre final : public reports::SourceLignes {
  public:
    LignesLivre(std::shared_ptr<TfrmLivre::Etat> etat, data::Query& requete)
        : etat_(std::move(etat)), source_(requete) {}
    QStringList colonnes() const override { return source_.colonnes(); }
    bool premiere() override { return source_.premiere(); }
    bool suivante() override { return source_.suivante(); }
    reports::Valeur valeur(int colonne) const override { return source_.valeur(colonne); }
    int nombreLignes() const override { return source_.nombreLignes(); }

  private:
    // Declared before source_, so it is destroyed after it.
    std::shared_ptr<TfrmLivre::Etat> etat_;
    reports::SourceRequete source_;
};

}  // namespace

TfrmLivre::TfrmLivre(const DefinitionLivre& definition, const etats::Catalogues& catalogues,
                     data::Database& base)
    : e_(std::make_shared<Etat>(base)), rep_(std::make_unique<reports::Etat>()) {
    // The state gets its own copy of the definition and the construction; the locals below only
    // read them.
    e_->d = definition;
    e_->c = ConstruitLivre(definition, catalogues);
    const ConstructionLivre& c = e_->c;
    const DefinitionLivre& d = e_->d;
    reports::Etat& rep = *rep_;
    rep.titre = d.titre;
    rep.orientation = d.paysage ? reports::Orientation::Paysage : reports::Orientation::Portrait;
    rep.imprimeSiVide = true;
    rep.zoom = reports::ModeZoom::Pourcentage;
    rep.pourcentageZoom = 100;
    rep.apercuMaximise = true;

    reports::ListeImages& couleurs = rep.ajouteListeImages(QStringLiteral("imgCouleur"));
    // Six icons in kTypesLigne's order, so the index set by bndDetailBeforePrint selects the icon
    // of the line's type.
    for (int i = 0; i < 6; ++i) {
        couleurs.ajoute(IconeType(i), QString::fromUtf8(kTypesLigne[static_cast<size_t>(i)].type));
    }
    reports::ListeImages& ages = rep.ajouteListeImages(QStringLiteral("imgVieillissement"));
    // Indexes 0 to 2 match the vieillissement value set for each line.
    ages.ajoute(IconeVieillissement(0), QStringLiteral("À boire"));
    ages.ajoute(IconeVieillissement(1), QStringLiteral("Attendre"));
    ages.ajoute(IconeVieillissement(2), QStringLiteral("Laisser en cave"));

    // Each handler holds the state: the report may outlive this object.
    auto gestionnaire = [etat = e_](bool (Etat::*membre)(Bande&, const ContexteBande&)) {
        return [etat, membre](Bande& b, const ContexteBande& ligne) { return ((*etat).*membre)(b, ligne); };
    };

    // 60 is only the first height; bndTitreBeforePrint sets 170 or 60 each time the band prints.
    Bande& titre = rep.ajouteBande(GenreBande::Titre, QStringLiteral("bndTitre"), 60);
    ConstruitTitre(titre);
    titre.avantImpression = gestionnaire(&Etat::bndTitreBeforePrint);

    // Three group headers on one expression: the group's value and totals,
    // the column headers, a spacer.
    reports::Groupe& groupe = rep.ajouteGroupe(c.expressionBandes);
    // Without grouping the expression is qryAffiche.Vide, a constant, so the whole report is one
    // group.
    Bande& bndGroup = rep.ajouteEnTeteGroupe(groupe, QStringLiteral("bndGroup"), c.hauteurGroupe);
    bndGroup.ajouteLibelle(QStringLiteral("txtLibGroup"), {0, 4, 400, 16}, QString(), Gothic(10),
                           kRougeSombre);
    bndGroup.ajouteLibelle(QStringLiteral("txtNbBouteillesRegion"), {400, 4, 300, 16}, QString(), Gothic(10),
                           kRougeSombre, Alignement::Droite);
    bndGroup.ajouteForme(QStringLiteral("shpTrait"), {0, 21, 718, 0}, GenreForme::LigneHorizontale,
                         kRougeSombre, 2);
    Bande& bndColonnes = rep.ajouteEnTeteGroupe(groupe, QStringLiteral("bndColonnes"), c.hauteurColonnes);
    // Column headers are reprinted on a new page only when headers and the break are both on.
    bndColonnes.reimprimeSurNouvellePage = c.reimprimeColonnes;
    bndColonnes.titresColonnes = d.nomsColonnes;
    Bande& bndBlanc = rep.ajouteEnTeteGroupe(groupe, QStringLiteral("bndBlanc"), 9);
    for (Bande* b : {&bndGroup, &bndColonnes, &bndBlanc}) {
        // One handler serves the three bands: only bndGroup has the value and totals labels, and
        // the other two just get their lines sized.
        b->avantImpression = gestionnaire(&Etat::bndGroupBeforePrint);
    }

    Bande& detail = rep.ajouteBande(GenreBande::Detail, QStringLiteral("bndDetail"), 17);
    for (const TypeLigne& t : kTypesLigne) {
        // One strip per type, zero wide until the detail handler widens the line's own.
        detail.ajouteDegrade(QString::fromUtf8(t.bande), {0, 1, 0, 11}, t.degrade, Qt::white, 0.5);
    }
    const QFont petite = Arial(7);
    int n = 0;
    for (const CelluleLivre& cellule : c.cellules) {
        // n counts icon cells too, so qrExprN and lblColonneN carry the cell's rank in the list.
        ++n;
        if (!cellule.icone.isEmpty()) {
            // Any icon name but Couleur uses the ageing images.
            const reports::ListeImages& liste = cellule.icone == QLatin1String("Couleur") ? couleurs : ages;
            detail.ajouteImage(cellule.icone, {double(cellule.x), 1, double(cellule.largeur), 14}, liste, 0)
                .etire = false;
            continue;
        }
        Element& e = detail.ajouteExpression(QStringLiteral("qrExpr") + QString::number(n),
                                             {double(cellule.x), 1, double(cellule.largeur), 13},
                                             cellule.expression, petite);
        e.transparent = true;
        e.retourLigne = d.retourLigne;
        e.etirement = d.retourLigne;
        if (!cellule.entete.isEmpty()) {
            // The header label keeps the catalogue width, not the adjusted one.
            bndColonnes.ajouteLibelle(QStringLiteral("lblColonne") + QString::number(n),
                                      {double(cellule.x), 0, double(cellule.largeurEntete), 13},
                                      cellule.entete, petite, kRougeSombre);
        }
    }
    bndColonnes.ajouteForme(QStringLiteral("shpTraitEnTete"), {0, 14, 718, 0}, GenreForme::LigneHorizontale,
                            kRougeSombre, 2);
    detail.avantImpression = gestionnaire(&Etat::bndDetailBeforePrint);

    // A height of 0, when date and page are off, also disables the band.
    Bande& pied = rep.ajouteBande(GenreBande::PiedPage, QStringLiteral("bndPied"), c.hauteurPied);
    pied.actif = c.hauteurPied > 0;
    const QFont police = Gothic(8);
    pied.ajouteExpression(QStringLiteral("qrDate"), {0, 12, 200, 14}, QStringLiteral("DATE"), police);
    pied.ajouteExpression(QStringLiteral("qrPage"), {518, 12, 200, 14},
                          QStringLiteral("'Page ' + PAGENUMBER"), police, Qt::black, Alignement::Droite);
    pied.avantImpression = [](Bande& b, const ContexteBande&) {
        if (Element* page = b.element(QStringLiteral("qrPage"))) {
            // The page number's design place, 518 + 200, ends at 718; here it is moved to end at
            // the band's actual right edge.
            page->geometrie.moveLeft(b.largeur() - page->geometrie.width());
        }
        return true;
    };

    // The main statement opens before the lines wrap it; the plan goes into the title band built
    // above.
    OuvreRequete(e_->qryAffiche, c.requete);
    lignes_ = std::make_unique<LignesLivre>(e_, e_->qryAffiche);
    if (d.plan) {
        ChargePlan();
    }
}

TfrmLivre::~TfrmLivre() = default;

const ConstructionLivre& TfrmLivre::construction() const {
    return e_->c;
}

// Valid only before prendEtat, which leaves rep_ empty.
reports::Etat& TfrmLivre::repLivre() {
    return *rep_;
}

std::unique_ptr<reports::Etat> TfrmLivre::prendEtat() {
    return std::move(rep_);
}

std::unique_ptr<reports::SourceLignes> TfrmLivre::prendLignes() {
    return std::move(lignes_);
}

void TfrmLivre::ChargePlan() {
    // After prendEtat rep_ is empty and nothing is loaded.
    if (rep_) {
        if (Bande* titre = rep_->bande(GenreBande::Titre)) {
            e_->ChargePlan(*titre);
        }
    }
}

void TfrmLivre::MaJ_quantites() {
    if (rep_) {
        if (Bande* titre = rep_->bande(GenreBande::Titre)) {
            e_->MaJ_quantites(*titre);
        }
    }
}

QImage IconeType(int index) {
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Any index is clamped to the six types, so 7 draws the last one.
    const QColor couleur = kTypesLigne[static_cast<size_t>(std::clamp(index, 0, 5))].icone;
    p.setPen(QPen(couleur.darker(160), 1));
    p.setBrush(couleur);
    // A glass: the bowl and its stem.
    QPainterPath verre;
    // A 14-pixel glass: a bowl from y 1.5 to 8.5, then a stem and a foot.
    verre.moveTo(3, 1.5);
    verre.lineTo(11, 1.5);
    verre.cubicTo(11, 7, 9, 8.5, 7, 8.5);
    verre.cubicTo(5, 8.5, 3, 7, 3, 1.5);
    p.drawPath(verre);
    p.drawLine(QPointF(7, 8.5), QPointF(7, 12));
    p.drawLine(QPointF(4.5, 12.5), QPointF(9.5, 12.5));
    return image;
}

QImage IconeVieillissement(int index) {
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    static const std::array<QColor, 3> couleurs{QColor(46, 160, 67), QColor(240, 150, 20),
                                                QColor(60, 90, 200)};
    // The colour clamps the index to 0..2, and the glyph tests it the same way: 0 or less gives a
    // tick, 1 a clock, and more a bar.
    const QColor couleur = couleurs[static_cast<size_t>(std::clamp(index, 0, 2))];
    p.setPen(QPen(couleur.darker(150), 1));
    p.setBrush(couleur);
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.setPen(QPen(Qt::white, 1.6));
    if (index <= 0) {
        p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(6.2, 9.5), QPointF(10, 4.5)}));  // ready
    } else if (index == 1) {
        p.drawLine(QPointF(7, 4), QPointF(7, 7.5));  // a clock's hands: to wait for
        p.drawLine(QPointF(7, 7.5), QPointF(9.5, 9));
    } else {
        p.drawLine(QPointF(4, 7), QPointF(10, 7));  // keep
    }
    return image;
}

}  // namespace vinorium::livre
