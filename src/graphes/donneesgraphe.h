#pragma once

// The chart of a graph statement's result, without widgets: the result read
// whole (column 0 the point labels, column XVal their sort values, every
// further column one series) and turned into the chart painter's description
// with the display choices of the graph window: kind, marks, bar
// arrangement, 3D view, legend, upright labels, dates placed by their sort
// value, wine-type colours.

#include "graphs/graphique.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vinorium::data {
class Query;
}

namespace vinorium::graphes {

struct ResultatGraphe {
    QStringList colonnes;
    QList<QVariantList> lignes;
};

// Every row of an open query (nothing for a closed one); Null values stay
// invalid variants.
ResultatGraphe LitResultat(data::Query& query);

struct AffichageGraphe {
    QString titre{};
    QString axeX{};       // the first axis's label
    QString axeZ{};       // the second axis's label; blank: none
    int type = 2;         // 1 line, 2 bars, 3 pie
    int marques = 1;      // 1 none, 2 value, 3 percentage, 4 label, 5 label and value, 6 label and percentage
    int disposition = 0;  // bars: 0 side by side, 1 one behind the other, 2 stacked
    bool vue3D = true;
    bool legende = true;
    bool libelles90 = true;
};

// Whether points of that first axis are placed by their sort value (dates):
// its label speaks of years or months.
bool AxeDate(const QString& axeX);

// The chart: one series per value column (none when the result has fewer
// than three columns). A missing value counts 0.
graphs::Graphique ConstruitGraphique(const ResultatGraphe& resultat, const AffichageGraphe& affichage);

}  // namespace vinorium::graphes
