#pragma once

// The statements the main window reads its card's lists and wine from, each
// written once.

#include <QString>

namespace vinorium::card {

// The display query: every wine of the cellar, the card's wine found in it by key.
inline QString SqlAffichage() {
    return QStringLiteral("SELECT * FROM RequeteInitiale AS TableSource ORDER BY Appellation, Nom, Type");
}
// The region and appellation lists of the card (and the regions offered when
// an appellation is created).
inline QString SqlRegions() {
    return QStringLiteral("SELECT DISTINCT Region FROM Appellations ORDER BY Region");
}
inline QString SqlAppellations() {
    return QStringLiteral("SELECT DISTINCT Appellation FROM Appellations ORDER BY Appellation");
}
// The values already used in a column of Vins, once each, in order: the list
// of a name, grower, quality/price or custom-field combo.
inline QString SqlValeursUtilisees(const QString& colonne) {
    return QStringLiteral("SELECT DISTINCT ") + colonne + QStringLiteral(" FROM Vins WHERE (") + colonne +
           QStringLiteral(" <> '') ORDER BY ") + colonne;
}

}  // namespace vinorium::card
