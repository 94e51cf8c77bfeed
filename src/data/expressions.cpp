/*
 * Builds Jet SQL text for two computed classifications: price brackets of PrixBouteille cut by a
 * width, and ageing classes of BoireAvant measured against a year. Each function writes the option
 * numbers into a shared expression prefix, then switches on the role for the rest.
 */
#include "data/expressions.h"

#include <QDate>

namespace vinorium {

QString DonneExpressionTranchePrix(RoleExpression role, const OptionsClassement& options) {
    const QString w = QString::number(options.LargeurTranchePrix >= 1 ? options.LargeurTranchePrix : 5);
    const QString tranche = QStringLiteral("Int(PrixBouteille / ") + w + QStringLiteral(")");
    switch (role) {
        case RoleExpression::sEcran:
            return QStringLiteral("iif(PrixBouteille = 0, 'Sans prix', Format((") + tranche +
                   QStringLiteral(") * ") + w + QStringLiteral(", '00') + ' € à ' + Format((") + tranche +
                   QStringLiteral(" + 1) * ") + w + QStringLiteral(", '00') + ' €')");
        case RoleExpression::nTri:
            // Adding one places the first priced bracket at 1, above the 0 of unpriced bottles.
            return QStringLiteral("iif(PrixBouteille = 0, 0, ") + tranche + QStringLiteral(" + 1)");
        case RoleExpression::sTri:
            // Two digits of the bracket number, a slash and the width: "03/5".
            return QStringLiteral("iif(PrixBouteille = 0, '00', Format(") + tranche +
                   QStringLiteral(" + 1, '00')) + '/' + '") + w + QStringLiteral("'");
    }
    // Reached only for a role value outside the three enumerators.
    return {};
}

QString DonneExpressionVieillissement(RoleExpression role, const OptionsClassement& options, int annee) {
    const QString aBoire = QString::number(annee + options.AnneesABoire);
    const QString attendre = QString::number(annee + options.AnneesAttendre);
    // Shared by both roles; IsNull sends a missing BoireAvant to the first class. With the default
    // options, a BoireAvant of annee + 3 fails both tests, so it is shown 'Attendre' and sorts 2.
    const QString debut =
        QStringLiteral("iif(IsNull(BoireAvant) OR (BoireAvant <= ") + aBoire + QStringLiteral("), ");
    switch (role) {
        case RoleExpression::sEcran:
            return debut + QStringLiteral("'A boire', iif(BoireAvant > ") + attendre +
                   QStringLiteral(", 'Laisser en cave', 'Attendre'))");
        case RoleExpression::nTri:
            return debut + QStringLiteral("1, iif(BoireAvant > ") + attendre + QStringLiteral(", 3, 2))");
        case RoleExpression::sTri:
            // Falls through to the empty text below.
            break;
    }
    return {};
}

int AnneeCourante() {
    return QDate::currentDate().year();
}

}  // namespace vinorium
