#pragma once

// What a graph can be made of and the statement that computes it, without
// widgets: the four catalogues of the graph window (operations, measures with
// the operations they allow, first axis with its sort expressions and date
// rows, second axis), the rules that fill each list from the choices above
// it, the title the choices read as, and the one Jet statement (a cross-tab,
// or a plain grouping when the current selection holds a sub-query on stock
// movements) whose value columns become the chart's series.
//
//   const auto catalogues = CataloguesGraphe::Construit(DonneLibelleChampPerso, options, AnneeCourante());
//   const RequeteGraphe r = ConstruitRequeteGraphe(
//       catalogues, {.operation = "le nombre", .mesure = "Vin", .axeX = "Type"}, QString());
//   // r.sql: TRANSFORM Count(Cptr) AS Y SELECT Type, Type AS XVal FROM ... PIVOT 1

#include "data/expressions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vinorium::graphes {

// The label of the "none" row of the second axis.
inline const QString kAucunAxe = QStringLiteral(" ");

struct OperationGraphe {
    QString fonction;  // Count, Sum, Max, Min
    QString libelle;   // "le nombre" ...
};

struct MesureGraphe {
    QString expression;
    QString libelle;
    QString operations;  // the operation labels the measure is offered for
};

struct AxeGraphe {
    QString expression;
    QString libelle;
    QString tri;        // sort expression; empty: the expression itself
    bool date = false;  // a movement date axis, offered for entries and exits only

    const QString& expressionTri() const { return tri.isEmpty() ? expression : tri; }
};

struct CataloguesGraphe {
    QList<OperationGraphe> operations;
    QList<MesureGraphe> mesures;
    QList<AxeGraphe> axesX;
    QList<AxeGraphe> axesZ;  // the first row is the none row

    // The catalogues with the custom fields' labels (given ChampPerso1…5) and
    // the price-bracket and ageing expressions of these option values.
    static CataloguesGraphe Construit(const std::function<QString(const QString&)>& libelleChampPerso,
                                      const OptionsClassement& options, int annee);

    const OperationGraphe* operation(const QString& libelle) const;
    const MesureGraphe* mesure(const QString& libelle) const;
    const AxeGraphe* axeX(const QString& libelle) const;
    const AxeGraphe* axeZ(const QString& libelle) const;

    QStringList LibellesOperations() const;
    // The measures offered for an operation, in catalogue order.
    QStringList MesuresOffertes(const QString& operation) const;
    // The first axes offered for a measure: no date axis unless it counts
    // entries or exits, not the measure itself, not Appellation under Region.
    QStringList AxesXOfferts(const QString& mesure) const;
    // The second axes offered (the none row first): not the measure nor the
    // first axis, not Appellation under the measure Region, not Region under
    // the first axis Appellation.
    QStringList AxesZOfferts(const QString& mesure, const QString& axeX) const;
};

// The item a refilled list shows: the remembered one when the list still
// offers it, else its first item (empty for an empty list).
QString Reselectionne(const QStringList& liste, const QString& retenu);

// The title the choices read as: "Nombre de bouteilles sorties par mois et
// année" (operation without its article, then measure, axes; only the first
// letter upper case).
QString TitreGraphe(const QString& operation, const QString& mesure, const QString& axeX,
                    const QString& axeZ);

struct DefinitionGraphe {
    QString operation = QStringLiteral("le nombre");
    QString mesure{};
    QString axeX{};
    QString axeZ = kAucunAxe;
    bool selectionEnCours = false;

    bool avecAxeZ() const { return !axeZ.trimmed().isEmpty(); }
};

struct RequeteGraphe {
    // Croisee: TRANSFORM … PIVOT, value columns from index 2 (one named "1"
    // without second axis, one per second-axis value otherwise). Groupement:
    // a plain GROUP BY with the one value column Y. Refusee: too complex to
    // run (a selection on stock movements with a second axis); Incomplete: a
    // choice the catalogues do not hold (nothing to run). sql is empty for both.
    enum class Genre { Croisee, Groupement, Refusee, Incomplete };
    Genre genre = Genre::Refusee;
    QString sql;
};

// The message shown when a statement is refused as too complex.
QString MessageRequeteComplexe();

// The statement of a definition; selectionCourante is the main window's
// current condition, used when the definition restricts itself to it.
RequeteGraphe ConstruitRequeteGraphe(const CataloguesGraphe& catalogues, const DefinitionGraphe& definition,
                                     const QString& selectionCourante);

}  // namespace vinorium::graphes
