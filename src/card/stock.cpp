/*
 * Answers every stock question from a plain list of movements, with no widget involved: sums by
 * kind, entries minus exits, per-position balances, and the reasons a change is refused. All
 * functions only read the list they are given, and most take a position that, when empty, stands
 * for every position through the matcher `a`. The refusal functions return the warning text to
 * show, or nothing when the change may go ahead.
 */
#include "card/stock.h"

#include <algorithm>

namespace vinorium::card {

namespace {

// An empty position matches every movement; any other position must be equal as text, so "7" and
// "07" do not match.
bool a(const Mouvement& m, const QString& position) {
    return position.isEmpty() || m.position == position;
}

}  // namespace

int CalculeQuantiteEntreeSortie(const Mouvements& mouvements, Sens sens, const QString& position) {
    int somme = 0;
    for (const Mouvement& m : mouvements) {
        if (m.sens == sens && a(m, position)) {
            somme += m.quantite;
        }
    }
    return somme;
}

// Both -1 and an index past the end leave nothing out. For example, an entry of 6 and an exit of 2
// at "4", with exclue set to the exit's index, give 6.
int CalculeQuantiteRestante(const Mouvements& mouvements, const QString& position, int exclue) {
    int reste = 0;
    for (qsizetype i = 0; i < mouvements.size(); ++i) {
        const Mouvement& m = mouvements[i];
        if (i != exclue && a(m, position)) {
            reste += m.sens == Sens::Entree ? m.quantite : -m.quantite;
        }
    }
    return reste;
}

// Each movement is looked up by a linear search of the positions found so far. Exits are added
// first, so the positions that have exits come first. For example, an exit of 1 at "2" and entries
// of 3 at "5" and 4 at "2" give ("2", 3) then ("5", 3).
QList<QPair<QString, int>> BouteillesParPosition(const Mouvements& mouvements) {
    QList<QPair<QString, int>> positions;
    const auto ajoute = [&positions](const Mouvement& m, int quantite) {
        auto it = std::find_if(positions.begin(), positions.end(),
                               [&m](const auto& p) { return p.first == m.position; });
        if (it == positions.end()) {
            positions.append({m.position, quantite});
        } else {
            it->second += quantite;
        }
    };
    for (const Mouvement& m : mouvements) {
        if (m.sens == Sens::Sortie) {
            ajoute(m, -m.quantite);
        }
    }
    for (const Mouvement& m : mouvements) {
        if (m.sens == Sens::Entree) {
            ajoute(m, m.quantite);
        }
    }
    return positions;
}

// The checks run in this order: no entry on the whole card, no entry at the position, nothing left
// there, then fewer left than asked.
std::optional<QString> RefusSortie(const Mouvements& mouvements, const QString& position, int n) {
    const bool sansEntree = std::none_of(mouvements.begin(), mouvements.end(),
                                         [](const Mouvement& m) { return m.sens == Sens::Entree; });
    if (sansEntree) {
        return QStringLiteral("Entrer des bouteilles en cave avant de saisir des sorties de cave");
    }
    if (CalculeQuantiteEntreeSortie(mouvements, Sens::Entree, position) == 0) {
        return QStringLiteral("Il n'y a pas de bouteilles à l'emplacement ") + position;
    }
    const int reste = CalculeQuantiteRestante(mouvements, position);
    if (reste == 0) {
        return QStringLiteral("Il ne reste plus de bouteilles à l'emplacement ") + position;
    }
    // For example, 3 left and an exit of 5 asked gives "Il ne reste que 3 bouteille(s) à
    // l'emplacement …".
    if (reste < n) {
        return QStringLiteral("Il ne reste que ") + QString::number(reste) +
               QStringLiteral(" bouteille(s) à l'emplacement ") + position;
    }
    return std::nullopt;
}

// Only the count is checked here: the position needs no earlier entry, as long as what remains
// there without the excluded exit covers n.
std::optional<QString> RefusModifSortie(const Mouvements& mouvements, int exclue, const QString& p, int n) {
    const int reste = CalculeQuantiteRestante(mouvements, p, exclue);
    if (reste < n) {
        return QStringLiteral("Il reste ") + QString::number(reste) +
               QStringLiteral(" bouteilles à l'emplacement ") + p +
               QStringLiteral(" ce qui n'est pas suffisant pour effectuer cette opération");
    }
    return std::nullopt;
}

std::optional<QString> RefusSuppressionEntree(const Mouvements& mouvements, int index) {
    // An index of -1, which the card gives for a blank row, is never refused.
    if (index < 0 || index >= mouvements.size()) {
        return std::nullopt;
    }
    const Mouvement& m = mouvements[index];
    // The remaining count includes the entry itself. With entries of 6 and 3 at "3" and exits of
    // 4, 5 remain, which is less than 6, so the deletion is refused: it would leave 3 bottles
    // against 4 exits.
    if (m.sens == Sens::Entree && CalculeQuantiteRestante(mouvements, m.position) < m.quantite) {
        return QStringLiteral("La quantité restante à l'emplacement ") + m.position +
               QStringLiteral(" n'est pas suffisante pour effectuer cette opération");
    }
    return std::nullopt;
}

bool SortiesA(const Mouvements& mouvements, const QString& position) {
    // The position is compared exactly here, and an empty position matches only exits stored with
    // an empty position.
    return std::any_of(mouvements.begin(), mouvements.end(), [&position](const Mouvement& m) {
        return m.sens == Sens::Sortie && m.position == position;
    });
}

}  // namespace vinorium::card
