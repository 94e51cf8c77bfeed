#pragma once

// The two classifications of wines that exist nowhere in the cellar and are
// computed inside SQL: the price bracket ("Tranche de prix") and the ageing
// class ("Vieillissement"). The tree, the report grouping and the graph axes
// embed the same Jet expressions, built here from the option values the
// caller holds at the moment it asks, so a change in the options shows the
// next time a tree, report or graph is built.

#include <QString>

namespace vinorium {

// What an expression is for: the text shown (sEcran), a number that sorts the
// classes in their natural order (nTri), a text that sorts them and names the
// class (sTri).
enum class RoleExpression { sEcran, nTri, sTri };

// The option values the derived classifications read (table Options, rows
// "TranchePrix", "Aboire" and "Attendre").
struct OptionsClassement {
    int LargeurTranchePrix = 5;  // width of a price bracket, in euros
    int AnneesABoire = 2;        // BoireAvant up to the year + this: "A boire"
    int AnneesAttendre = 5;      // BoireAvant beyond the year + this: "Laisser en cave"
};

// The price bracket of PrixBouteille, for each of the three roles. With a
// width of 5, a bottle at 12.50 is shown "10 € à 15 €", sorts 3 and has the
// key "03/5"; a price of 0 is "Sans prix", 0, "00/5". A width below 1 (a
// damaged option row) counts as the default 5, so that no statement divides
// by zero.
QString DonneExpressionTranchePrix(RoleExpression role, const OptionsClassement& options);

// The ageing class of BoireAvant against the year: "A boire" (1) without a
// limit or up to annee + AnneesABoire, "Laisser en cave" (3) beyond annee +
// AnneesAttendre, "Attendre" (2) in between. Roles sEcran and nTri; sTri has
// no ageing expression and gives the empty text.
QString DonneExpressionVieillissement(RoleExpression role, const OptionsClassement& options, int annee);

// The year of the system date, which the ageing classes are measured from.
int AnneeCourante();

}  // namespace vinorium
