#pragma once

// The cellar report as built from a report definition, without any window:
// band heights, the printed cells and their headers, the grouping, the sort
// list, the source and condition, and the report's statement. Also the pieces
// of SQL and numbers the report computes while it prints (group filters,
// statistic bars).

#include "data/expressions.h"
#include "etats/catalogues.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace vinorium::livre {

// A report definition, by the values of the report window's keys.
struct DefinitionLivre {
    QString titre;
    QString type = QStringLiteral("Vins");  // "Vins", "Entrées", "Sorties", "Mouvements"
    bool selection = false;                 // restricted by the current selection
    QString selectionCourante;              // the main window's selection condition
    QString regroupement = QStringLiteral("Aucun");
    // Each total counts only when checked and enabled.
    bool totalVins = true;
    bool totalBouteilles = true;
    bool montantTotal = true;
    std::array<QString, 3> tris{QStringLiteral("Aucun"), QStringLiteral("Aucun"), QStringLiteral("Aucun")};
    std::array<bool, 3> croissants{true, true, true};
    bool paysage = false;
    bool nomsColonnes = true;
    bool rupture = true;  // checked and enabled
    bool couleurs = true;
    bool retourLigne = false;
    bool ajustePremiereColonne = false;
    bool statGene = true;
    bool statGraph = true;
    bool plan = true;
    bool datePage = true;
    QList<etats::ElementListe> colonnes;  // list order, with check states
    OptionsClassement options;            // drinking horizons of the line icons
};

// One printed column of the detail band.
struct CelluleLivre {
    QString expression;  // with the data-set prefix; empty for an icon
    QString icone;       // "Couleur", "Vieillissement" for an icon column
    int x = 0;
    int largeur = 0;        // the adjusted column takes the free width too
    QString entete;         // empty: no header label (icons, or headers off)
    int largeurEntete = 0;  // the catalogue width
};

struct ConstructionLivre {
    int hauteurGroupe = 23;
    int hauteurColonnes = 16;  // 0 without headers
    bool reimprimeColonnes = true;
    int hauteurPied = 32;  // 0 without date and page
    std::vector<CelluleLivre> cellules;
    bool positions = false;    // the Position column is printed
    QString champGroupe;       // "Vide" without grouping, else the column or alias
    QString expressionGroupe;  // the computed grouping's expression, else empty
    QString expressionBandes;  // "qryAffiche." + champGroupe
    QString listeTri;          // without " ORDER BY "
    QString source;            // "… AS TableSource"
    QString condition;         // without " WHERE "
    QString requete;           // the report's statement
    QString quantite;          // the quantity column of the type
};

inline const QString kVide = QStringLiteral("Vide");
inline const QString kPrefixe = QStringLiteral("qryAffiche.");
// The bottle price as a number: the sources give PrixBouteille as a text
// ("12,50"), which would order "100,00" before "20,00".
inline const QString kPrixNumerique = QStringLiteral("IIf(IsNull(Prix), 0, IIf(Vrac, 0.75, 1) * Prix)");

ConstructionLivre ConstruitLivre(const DefinitionLivre& definition, const etats::Catalogues& catalogues);

// How a group value compares in SQL.
enum class GenreValeurGroupe { Texte, Reel, Autre };
// " AND (" + column + " = " + value + ")", or " AND (ISNULL(column))" when
// the prepared value is empty: texts quoted (an empty text is ''), reals
// with a decimal point.
QString FiltreGroupe(const QString& colonne, const QString& valeur, GenreValeurGroupe genre);

// The length of a statistic bar for x per cent of the largest count: 0 for
// 0, else at least 5, rounded.
int LongueurBarre(double x);

// The group totals label: the counts asked for, joined by " / ".
QString TexteTotaux(const QString& vins, const QString& bouteilles, const QString& montant, bool totalVins,
                    bool totalBouteilles, bool montantTotal);

}  // namespace vinorium::livre
