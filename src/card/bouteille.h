#pragma once

// The drinking-window indicator of the card: its four states, how a wine's
// "A boire avant" year gives one, and what each shows. No widget here: the
// button (card/boutonbouteille.h) shows the state, the search reads it.

#include <QString>

namespace vinorium::card {

// The states, numbered as the indicator has always numbered them. On a new
// card the user picks one as a search criterion; Aucun sets none.
enum class EtatApogee {
    Aucun = 0,      // no picture
    ABoire = 1,     // upright bottle
    AAttendre = 2,  // tilted bottle
    AGarder = 3,    // bottle lying down
};

// The state of a wine from its "A boire avant" text, in year annee, with the
// cellar's options "Aboire" and "Attendre". An empty text counts as a year
// long past (the wine is to drink); 0 or a text that is not a year gives no
// state. Each test overrides the one before:
//   b > 0                       → ABoire
//   b > annee + anneesABoire    → AAttendre
//   b > annee + anneesAttendre  → AGarder
// In 2005 with the defaults (2, 5): up to 2007 ABoire, 2008 to 2010
// AAttendre, 2011 and later AGarder.
EtatApogee CalculeEtatApogee(const QString& boireAvant, int annee, int anneesABoire, int anneesAttendre);

// The click on a new card: Aucun → ABoire → AAttendre → AGarder → Aucun.
EtatApogee EtatApogeeSuivant(EtatApogee etat);

// The caption: "", "A boire", "A attendre", "A garder en cave".
QString LegendeApogee(EtatApogee etat);
// The hint: the caption, "|", then what the indicator is.
QString HintApogee(EtatApogee etat);
// The picture (a resource), empty for Aucun.
QString ImageApogee(EtatApogee etat);

}  // namespace vinorium::card
