/*
 * Builds three ordered catalogues for reports: printable columns, groupings and sort keys. Each
 * row carries a restriction that AppliqueAuType matches against a report type. The window reads
 * rows by label, taking the first row with that label, and filters them per type in catalogue
 * order. It also sums the widths of the checked columns to compare with the page width.
 * Custom-field rows take their labels from the callback at build time only, so later label changes
 * need a new catalogue.
 */
#include "etats/catalogues.h"

namespace vinorium::etats {

namespace {

// Label of the first grouping and sort rows, whose expression is empty. TitreEtat adds no " par "
// for it.
const QString kAucun = QStringLiteral("Aucun");

QString champPerso(int i) {
    return QStringLiteral("ChampPerso%1").arg(i);
}

// Linear search returning the first match, so a custom label equal to a fixed one resolves to the
// earlier row. The returned pointer is valid only while the list is unchanged.
template <typename Ligne>
const Ligne* parLibelle(const QList<Ligne>& lignes, const QString& libelle) {
    for (const Ligne& l : lignes) {
        if (l.libelle == libelle) {
            return &l;
        }
    }
    return nullptr;
}

// Keeps catalogue order, so "Aucun", listed first among both groupings and sorts, heads every
// list.
template <typename Ligne>
QStringList libellesPour(const QList<Ligne>& lignes, const QString& type) {
    QStringList libelles;
    for (const Ligne& l : lignes) {
        if (AppliqueAuType(l.restriction, type)) {
            libelles << l.libelle;
        }
    }
    return libelles;
}

}  // namespace

QStringList TypesEtat() {
    return {QStringLiteral("Vins"), QStringLiteral("Entrées"), QStringLiteral("Sorties"),
            QStringLiteral("Mouvements")};
}

// An empty restriction applies to every type, and kEntreesSorties to "Entrées", "Sorties" and
// "Mouvements" but not "Vins". kVins reaches only "Vins", through the equality test.
bool AppliqueAuType(const QString& restriction, const QString& type) {
    return restriction.isEmpty() || restriction == type || (restriction == kEntreesSorties && type != kVins);
}

Catalogues Catalogues::Construit(const std::function<QString(const QString&)>& libelleChampPerso,
                                 const OptionsClassement& options, int annee) {
    Catalogues c;
    // By default the header is empty, so the label is printed, and there is no restriction.
    const auto col = [&c](int numero, const char* expression, const QString& libelle, int largeur,
                          bool defaut, const char* entete = "", const QString& restriction = QString()) {
        c.colonnes.append({numero, QString::fromUtf8(expression), libelle, largeur, defaut,
                           QString::fromUtf8(entete), restriction});
    };
    const auto t = [](const char* texte) { return QString::fromUtf8(texte); };
    col(1, "NomComplet", t("Nom (vin ou récoltant)"), 150, true);
    col(2, "Appellation", t("Appellation"), 100, true);
    col(3, "Region", t("Region"), 100, true);
    // The IF shows a zero vintage as an empty cell rather than 0; Attendre and BoireAvant below do
    // the same.
    col(4, "IF(qryAffiche.Millesime=0,'',qryAffiche.Millesime)", t("Millesime"), 30, true, "Année");
    col(5, "Type", t("Type"), 50, false);
    col(6, "@@Couleur@@", t("Type (icône)"), 20, false);
    col(7, "%sPrixBouteille + ' €'", t("Prix"), 40, true);
    // Columns 8 and 9 appear only in entry, exit and movement reports, and columns 10 and 12 only
    // in "Vins".
    col(8, "DateEntreeSortie", t("Date"), 55, true, "", kEntreesSorties);
    col(9, "'Qte : ' + %sQuantiteEntreeSortie", t("Quantité entrée/sortie"), 45, true, "Quantité",
        kEntreesSorties);
    col(10, "'Qte : ' + %sQuantiteRestante", t("Quantité restante"), 45, true, "Quantité", kVins);
    col(11, "@@Vieillissement@@", t("Apogée (icône)"), 20, true);
    col(12, "IF(qryAffiche.Position=0,'Ailleurs','Pos° : ' + %sPosition)", t("Position"), 50, true, "",
        kVins);
    col(13, "Conditionnement", t("Conditionnement"), 50, true, "Condition.");
    col(14, "Recoltant", t("Recoltant"), 100, false);
    col(15, "IF(qryAffiche.Offert,'Offert','')", t("Offert"), 30, true);
    col(16, "IF(qryAffiche.Vrac,'Vrac','')", t("Vrac"), 30, true);
    // Custom fields take numbers 17 to 21 (16 + i), filling the gap between 16 and 22. Their
    // expression is the field name itself, and they are never checked by default.
    for (int i = 1; i <= 5; ++i) {
        c.colonnes.append(
            {16 + i, champPerso(i), libelleChampPerso(champPerso(i)), 100, false, QString(), QString()});
    }
    col(22, "IF(qryAffiche.Attendre=0,'',qryAffiche.Attendre)", t("Attendre"), 30, false, "Après");
    col(23, "IF(qryAffiche.BoireAvant=0,'',qryAffiche.BoireAvant)", t("Boire avant"), 30, false, "Avant");
    col(24, "Bouche", t("Bouche"), 100, false);
    col(25, "Classement", t("Classement"), 100, false);
    col(26, "Cuvee", t("Cuvée"), 100, false);
    col(27, "Nez", t("Nez"), 100, false);
    col(28, "Note", t("Note"), 30, false);
    col(29, "QualitePrix", t("Qualite/Prix"), 50, false);
    col(30, "Robe", t("Robe"), 100, false);

    const auto reg = [&c](const QString& expression, const QString& libelle,
                          const QString& restriction = QString(), const QString& tri = QString()) {
        c.regroupements.append({expression, libelle, restriction, tri});
    };
    // Date groupings are ordered by the date column itself, not by the year, quarter, month or
    // week text they group on.
    const QString date = QStringLiteral("DateEntreeSortie");
    reg(QString(), kAucun);
    reg(t("Appellation"), t("Appellation"));
    reg(t("Attendre"), t("Attendre"));
    reg(t("BoireAvant"), t("Boire avant"));
    reg(t("Conditionnement"), t("Conditionnement"));
    reg(t("AnneeEntreeSortie"), t("Date(année)"), kEntreesSorties, date);
    reg(t("TrimestreEntreeSortie"), t("Date(trimestre)"), kEntreesSorties, date);
    reg(t("MoisEntreeSortie"), t("Date(mois)"), kEntreesSorties, date);
    reg(t("SemaineEntreeSortie"), t("Date(semaine)"), kEntreesSorties, date);
    reg(t("Millesime"), t("Millesime"));
    reg(t("NomComplet"), t("Nom (vin ou récoltant)"));
    for (int i = 1; i <= 5; ++i) {
        reg(champPerso(i), libelleChampPerso(champPerso(i)));
    }
    reg(t("Position"), t("Position"));
    reg(t("PrixBouteille"), t("Prix"));
    reg(t("Recoltant"), t("Recoltant"));
    reg(t("Region"), t("Region"));
    // Computed groupings are inserted as "expression AS alias" and ordered by a plain column:
    // price brackets by PrixBouteille, ageing by BoireAvant. The ageing expression is fixed with
    // the year given to Construit.
    reg(DonneExpressionTranchePrix(RoleExpression::sEcran, options) + QStringLiteral(" AS Tranche"),
        t("Tranche de prix"), QString(), t("PrixBouteille"));
    reg(t("Type"), t("Type"));
    reg(DonneExpressionVieillissement(RoleExpression::sEcran, options, annee) +
            QStringLiteral(" AS Vieillissement"),
        t("Vieillissement"), QString(), t("BoireAvant"));
    reg(t("Vrac"), t("Vrac"));

    const auto tri = [&c](const QString& champ, const QString& libelle,
                          const QString& restriction = QString()) {
        c.tris.append({champ, libelle, restriction});
    };
    // Sorts offer Classement, Cuvee, Offert and QuantiteRestante besides the grouping fields. The
    // date row is the only restricted one.
    tri(QString(), kAucun);
    tri(t("Appellation"), t("Appellation"));
    tri(t("Attendre"), t("Attendre"));
    tri(t("BoireAvant"), t("Boire avant"));
    tri(t("Classement"), t("Classement"));
    tri(t("Conditionnement"), t("Conditionnement"));
    tri(t("Cuvee"), t("Cuvée"));
    tri(date, t("Date"), kEntreesSorties);
    tri(t("Millesime"), t("Millesime"));
    tri(t("NomComplet"), t("Nom (vin ou récoltant)"));
    tri(t("Offert"), t("Offert"));
    for (int i = 1; i <= 5; ++i) {
        tri(champPerso(i), libelleChampPerso(champPerso(i)));
    }
    tri(t("Position"), t("Position"));
    tri(t("PrixBouteille"), t("Prix"));
    tri(t("QuantiteRestante"), t("Quantité"));
    tri(t("Recoltant"), t("Recoltant"));
    tri(t("Region"), t("Region"));
    tri(t("Type"), t("Type"));
    tri(t("Vrac"), t("Vrac"));
    return c;
}

// One grid row per column, in catalogue order, with numbers and widths turned into decimal text.
GrilleDefinition Catalogues::grilleColonnes() const {
    GrilleDefinition grille;
    for (const ColonneCatalogue& c : colonnes) {
        grille.append({QString::number(c.numero), c.expression, c.libelle, QString::number(c.largeur),
                       c.parDefaut ? QStringLiteral("1") : QStringLiteral("0"), c.entete, c.restriction});
    }
    return grille;
}

const ColonneCatalogue* Catalogues::colonne(const QString& libelle) const {
    return parLibelle(colonnes, libelle);
}

const RegroupementCatalogue* Catalogues::regroupement(const QString& libelle) const {
    return parLibelle(regroupements, libelle);
}

const TriCatalogue* Catalogues::tri(const QString& libelle) const {
    return parLibelle(tris, libelle);
}

QList<ElementListe> Catalogues::colonnesParDefaut(const QString& type) const {
    QList<ElementListe> elements;
    for (const ColonneCatalogue& c : colonnes) {
        if (AppliqueAuType(c.restriction, type)) {
            elements.append({c.libelle, c.parDefaut});
        }
    }
    return elements;
}

QStringList Catalogues::libellesRegroupement(const QString& type) const {
    return libellesPour(regroupements, type);
}

QStringList Catalogues::libellesTri(const QString& type) const {
    return libellesPour(tris, type);
}

// Unchecked items and labels the catalogue does not know add nothing. Example: Nom (150) and
// Appellation (100) checked give 155 + 105 = 260.
int Catalogues::largeurOccupee(const QList<ElementListe>& elements) const {
    int largeur = 0;
    for (const auto& [libelle, coche] : elements) {
        if (!coche) {
            continue;
        }
        if (const ColonneCatalogue* c = colonne(libelle)) {
            largeur += c->largeur + 5;
        }
    }
    return largeur;
}

int LargeurUtile(bool paysage) {
    return paysage ? 1047 : 718;
}

// Integer division truncates, and negative widths count as 0. With 260, portrait gives 26000 / 718
// = 36, landscape 26000 / 1047 = 24, and any width of a full page or more gives 100.
int PourcentageOccupe(int largeurOccupee, bool paysage) {
    return std::min(100, 100 * std::max(0, largeurOccupee) / LargeurUtile(paysage));
}

// Example: "Vins" with "Appellation" gives "Liste des Vins par Appellation"; with "Aucun" or an
// empty grouping it gives "Liste des Vins".
QString TitreEtat(const QString& type, const QString& regroupement) {
    QString titre = QStringLiteral("Liste des ") + type;
    if (!regroupement.isEmpty() && regroupement != kAucun) {
        titre += QStringLiteral(" par ") + regroupement;
    }
    return titre;
}

}  // namespace vinorium::etats
