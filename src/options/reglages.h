#pragma once

// The settings the options window edits, without the window: the values of
// the open cellar (table Options) and its five custom fields (table
// ChampsPerso), their checks, the pairing of the two drinking horizons, and
// the statements that store them.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vinorium::data {
class Database;
}

namespace vinorium::options {

// Bounds of the spin boxes.
inline constexpr int kTrancheMin = 1;
inline constexpr int kTrancheMax = 99;
inline constexpr int kABoireMin = 1;
inline constexpr int kAttendreMin = 2;
inline constexpr int kHorizonMax = 99;
// Longest custom-field label.
inline constexpr int kLongueurLibelle = 20;

// The option values of a cellar, as the main window keeps them.
struct ValeursOptions {
    QString theme = QStringLiteral("Végétal");
    int tranchePrix = 5;
    int aBoire = 2;
    int attendre = 5;
    bool modeSaisie = true;
};

// One custom field: its row in ChampsPerso.
struct ChampPerso {
    QString libelle = QStringLiteral(" ");  // as designed when the row is missing
    QString position;                       // shown as the tool tip of its label box
    bool recherche = false;                 // offered as a classification
    bool liste = false;                     // entered through a drop-down list
};
using ChampsPerso = std::array<ChampPerso, 5>;

// Reads the five custom fields ("ChampPerso1" to "ChampPerso5"); a missing row
// keeps its designed values. A failing read shows its "Erreur SQL" box.
ChampsPerso LitChampsPerso();

// Whether a label is one of the names the program already gives to its own
// classifications; only ASCII letters are put in lower case to compare.
bool EstLibelleReserve(const QString& libelle);

// The check of the five labels before saving: the message and the row (0 to
// 4) to go back to, or nothing when they pass. An empty label comes first
// (checked from the first row); then the last reserved one.
struct RefusLibelles {
    QString message;
    int ligne = -1;
};
std::optional<RefusLibelles> VerifieLibelles(const QStringList& libelles);

// The two horizons after a step of one of them: "A boire" stays below
// "Attendre". A step that would reach or pass the other is undone.
struct Horizons {
    int aBoire = 2;
    int attendre = 5;
};
Horizons ApresPasABoire(Horizons avant, int aBoire);
Horizons ApresPasAttendre(Horizons avant, int attendre);

// The statements that store the options and the custom fields, in the order
// they run: the theme, the price brackets, the two horizons, the entry mode,
// then the five fields.
QStringList InstructionsOptions(const ValeursOptions& valeurs);
QStringList InstructionsChampsPerso(const ChampsPerso& champs);

}  // namespace vinorium::options
