#pragma once

// What a report can be made of: the printable columns, the groupings and the
// sort keys, each row restricted or not to some report types; the occupied
// width of the chosen columns against the page, and the default title.
// Built once per report window; never shown as such.

#include "data/expressions.h"
#include "etats/parametres.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vinorium::etats {

// The report types, in the order the window offers them: one line per wine
// in the cellar, per entry, per exit, per movement of either sign.
QStringList TypesEtat();

// Restrictions of catalogue rows: none (every type), kEntreesSorties (every
// type but "Vins"), kVins (only "Vins").
inline const QString kEntreesSorties = QStringLiteral("EntreesSorties");
inline const QString kVins = QStringLiteral("Vins");
// Whether a row of that restriction applies to a report type.
bool AppliqueAuType(const QString& restriction, const QString& type);

// A printable column. In the expression "%s" stands for the data-set prefix;
// an expression "@@Name@@" is an icon column.
struct ColonneCatalogue {
    int numero;  // identity in stored definitions
    QString expression;
    QString libelle;  // shown in the column list, default header
    int largeur;      // in pixels of the printed page at 96 per inch
    bool parDefaut;
    QString entete;  // printed header instead of the label when not empty
    QString restriction;
};

// A grouping: a column of the report's source, or "expression AS alias".
struct RegroupementCatalogue {
    QString expression;
    QString libelle;
    QString restriction;
    QString champTri;  // the column the report is ordered by; empty: the expression
};

struct TriCatalogue {
    QString champ;
    QString libelle;
    QString restriction;
};

struct Catalogues {
    QList<ColonneCatalogue> colonnes;
    QList<RegroupementCatalogue> regroupements;
    QList<TriCatalogue> tris;

    // The three catalogues: custom field labels from libelleChampPerso (given
    // the field name ChampPerso1…5), the price-bracket and ageing groupings
    // from the option values and year given.
    static Catalogues Construit(const std::function<QString(const QString&)>& libelleChampPerso,
                                const OptionsClassement& options, int annee);

    // The column catalogue as a definition grid: number, expression, label,
    // width, default (1/0), header, restriction.
    GrilleDefinition grilleColonnes() const;
    // The first column of that label (custom labels may repeat a fixed one);
    // nullptr when none.
    const ColonneCatalogue* colonne(const QString& libelle) const;
    const RegroupementCatalogue* regroupement(const QString& libelle) const;
    const TriCatalogue* tri(const QString& libelle) const;

    // The column list of a type as first loaded: each applicable column in
    // catalogue order, checked when it is a default one.
    QList<ElementListe> colonnesParDefaut(const QString& type) const;
    // The grouping and sort labels offered for a type, "Aucun" first.
    QStringList libellesRegroupement(const QString& type) const;
    QStringList libellesTri(const QString& type) const;

    // Sum over the checked items of their column's width plus 5.
    int largeurOccupee(const QList<ElementListe>& elements) const;
};

// The page width the columns share: 718 pixels in portrait, 1047 in landscape.
int LargeurUtile(bool paysage);
// The share of the page the columns take, in whole per cent, at most 100.
int PourcentageOccupe(int largeurOccupee, bool paysage);

// The default title: "Liste des " + type, then " par " + the grouping unless
// there is none.
QString TitreEtat(const QString& type, const QString& regroupement);

}  // namespace vinorium::etats
