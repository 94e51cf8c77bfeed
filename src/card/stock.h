#pragma once

// A wine's stock movements as values, and every count the card, the plan and
// the reports read from them. No widget here: the card's two grids show a
// list of movements, the functions below answer from it.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vinorium::card {

// Which way the bottles of a movement go.
enum class Sens {
    Entree,  // put into the cellar
    Sortie,  // taken out
};

// One movement as the card holds it. The count is positive both ways (the
// kind says which way); the position is the plan cell number as text, "0"
// for "Ailleurs", and positions compare as texts ("7" and "07" differ). The
// date is the text of the short date format, empty for a stored movement
// that has none.
struct Mouvement {
    Sens sens = Sens::Entree;
    QString date;
    int quantite = 0;
    QString position;
    QString commentaire;

    friend bool operator==(const Mouvement&, const Mouvement&) = default;
};

using Mouvements = QList<Mouvement>;

// Sum of the counts of one kind at a position; every position when it is empty.
int CalculeQuantiteEntreeSortie(const Mouvements& mouvements, Sens sens, const QString& position);

// Entries minus exits at a position (every position when it is empty),
// leaving out the movement at index exclue of the list (none when -1).
int CalculeQuantiteRestante(const Mouvements& mouvements, const QString& position, int exclue = -1);

// The bottles held at each position, entries minus exits, in the order the
// positions first appear (exits first, then entries, as the plan always read
// them). A position whose movements cancel out is listed with 0.
QList<QPair<QString, int>> BouteillesParPosition(const Mouvements& mouvements);

// Why an exit of n bottles at a position cannot be added (the warning the
// card shows), or nothing when it can.
std::optional<QString> RefusSortie(const Mouvements& mouvements, const QString& position, int n);

// Why the exit at index exclue cannot become n bottles at position p: the
// stock is checked at the position typed, the exit itself left out (it only
// counts where it already is).
std::optional<QString> RefusModifSortie(const Mouvements& mouvements, int exclue, const QString& p, int n);

// Why the entry at that index cannot be deleted: the exits of its position
// would outnumber the entries left there.
std::optional<QString> RefusSuppressionEntree(const Mouvements& mouvements, int index);

// Whether an exit is recorded at the position.
bool SortiesA(const Mouvements& mouvements, const QString& position);

}  // namespace vinorium::card
