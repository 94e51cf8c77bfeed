#pragma once

// The names of the appellation and region reference: how a typed name is
// cleaned, when two names count as the same, and what the editor says when it
// refuses a request. No widget here.

#include "data/dialogservice.h"

#include <QString>
#include <QStringList>

namespace vinorium::appellations {

// The longest appellation or region name the cellar holds (Appellations.Appellation,
// Appellations.Region and Vins.Appellation are 50 characters wide).
inline constexpr int kLongueurMaxNom = 50;

// A typed name as it is stored: blanks at both ends removed, every inner run
// of blanks, tabs or line breaks made one space.
//   "  Saint-Émilion \t grand cru " -> "Saint-Émilion grand cru"
QString NomSaisi(const QString& texte);

// The comparison key of a name: two names with one key are one name to the
// user. Case and accents are dropped, "œ" and "æ" spelled out, the typographic
// apostrophe made straight and hyphens made blanks.
//   "Côtes-du-Rhône", "cotes du rhone", "CÔTES DU RHÔNE" -> "cotes du rhone"
//   "L’Étoile" -> "l'etoile";  "Cœur" -> "coeur"
QString CleNom(const QString& nom);

// Position in liste of the first name with the same key as nom; -1 when none.
int IndexDuNom(const QStringList& liste, const QString& nom);

// Why the editor refuses a request.
enum class Refus {
    Aucun,
    RegionNonChoisie,
    AppellationNonChoisie,
    RegionVide,
    NouvelleRegionVide,
    AppellationVide,
    NouvelleAppellationVide,
    RegionExistante,
    RegionRenommeeExistante,
    AppellationExistante,
    RegionAvecAppellations,
    NomTropLong,
    AucuneAutreRegion,
    AucuneAutreAppellation,
};

// The field the user is sent back to after a refusal.
enum class Champ { Aucun, Region, Appellation };

// A refusal with what its message names.
struct Verdict {
    Refus refus = Refus::Aucun;
    QString nom{};     // the name typed
    QString forme{};   // the name found in the cellar, when it is spelled otherwise
    QString region{};  // the region of the appellation found
    Champ champ = Champ::Aucun;

    bool accepte() const { return refus == Refus::Aucun; }
};

// The message of a refusal, as the user reads it.
QString MessageRefus(const Verdict& verdict);
// Whether the text of the field is selected again after the message (the user
// then types a new name over it).
bool SelectionneApresRefus(Refus refus);

// The checks of a typed name, in order: not empty, not longer than the column.
// vide is the refusal of an empty name (each request words it its own way).
Verdict VerifieNom(const QString& nom, Refus vide, Champ champ);

}  // namespace vinorium::appellations
