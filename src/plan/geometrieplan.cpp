/*
 * The widget-free model of the plan editor. Local helpers compare two cells along a direction,
 * Voisin combines them to pick an arrow's target, and PlanCave keeps the cell list and selection,
 * applying each key in Touche and reporting its effect. Lit and Sauve move cells between that list
 * and table PLAN; Sauve replaces the whole table inside one transaction.
 */
#include "plan/geometrieplan.h"

#include "data/engine/database.h"
#include "data/engine/query.h"
#include "data/requetes.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vinorium::plan {

namespace {

bool horizontale(Direction d) {
    return d == Direction::Gauche || d == Direction::Droite;
}

// Whether c lies in direction d from s.
bool DansLaDirection(const Cellule& s, const Cellule& c, Direction d) {
    switch (d) {
        case Direction::Gauche:
            // c must start strictly before s and not reach past s's far edge. Example: s at 50
            // wide 20 (ends 70). c at 40 wide 30 (ends 70) is to the left; c at 40 wide 40 (ends
            // 80) is not.
            return c.gauche < s.gauche && c.gauche + c.largeur <= s.gauche + s.largeur;
        case Direction::Droite:
            return c.gauche >= s.gauche && s.gauche + s.largeur < c.gauche + c.largeur;
        case Direction::Haut:
            return c.haut < s.haut && c.haut + c.hauteur <= s.haut + s.hauteur;
        case Direction::Bas:
            return c.haut >= s.haut && s.haut + s.hauteur < c.haut + c.hauteur;
    }
    return false;
}

// Whether the rows (horizontal moves) or columns (vertical moves) of the two
// cells meet.
bool Recouvre(const Cellule& s, const Cellule& c, Direction d) {
    if (horizontale(d)) {
        // Last pixels are inclusive (-1), so cells that only touch do not meet. Example: s from
        // row 0, height 20, covers rows 0..19; c starting at row 20 shares none.
        return c.haut <= s.haut + s.hauteur - 1 && s.haut <= c.haut + c.hauteur - 1;
    }
    return c.gauche <= s.gauche + s.largeur - 1 && s.gauche <= c.gauche + c.largeur - 1;
}

// Distance along d between the facing edges.
int Ecart(const Cellule& s, const Cellule& c, Direction d) {
    switch (d) {
        case Direction::Gauche:
            // abs makes an overlap count like a gap of the same size. Example: s.gauche 50 with
            // c's right edge at 60 gives 10, the same as c ending at 40.
            return std::abs(s.gauche - (c.gauche + c.largeur));
        case Direction::Droite:
            return std::abs(c.gauche - (s.gauche + s.largeur));
        case Direction::Haut:
            return std::abs(s.haut - (c.haut + c.hauteur));
        case Direction::Bas:
            return std::abs(c.haut - (s.haut + s.hauteur));
    }
    return 0;
}

// How far from the direction c is seen from the centre of s: the smallest
// angle of its corners, in whole degrees. The centre is set off by 0.1 so
// that no corner is straight above or below it.
int Angle(const Cellule& s, const Cellule& c, Direction d) {
    const double cx = s.gauche + s.largeur / 2.0 + 0.1;
    const double cy = s.haut + s.hauteur / 2.0 + 0.1;
    double meilleur = 360.0;
    for (const int x : {c.gauche, c.gauche + c.largeur}) {
        for (const int y : {c.haut, c.haut + c.hauteur}) {
            // atan(dy/dx) is the angle from the horizontal, 0..90; for vertical moves 90 − a
            // measures from the vertical instead. Example: s = (0,0,20,20), centre (10.1,10.1),
            // corner (30,10): a ≈ 0.29°.
            const double a = std::abs(qRadiansToDegrees(std::atan((y - cy) / (x - cx))));
            meilleur = std::min(meilleur, horizontale(d) ? a : 90.0 - a);
        }
    }
    // Truncation makes 0.29° count as 0, so near cells can tie; Voisin's strict < then keeps the
    // first in creation order.
    return static_cast<int>(meilleur);
}

}  // namespace

int NouveauNumero(const QList<Cellule>& cellules) {
    QList<int> numeros;
    for (const Cellule& c : cellules) {
        if (c.indexe > 0) {
            numeros.append(c.indexe);
        }
    }
    std::sort(numeros.begin(), numeros.end());
    int attendu = 1;
    for (const int n : numeros) {
        // Sorted numbers are walked until one skips the expected value. Example: {1,1,2,4} gives
        // 2, 2, 3, then 4 > 3 stops, answer 3. {2,3} stops at once with 1. Duplicates are harmless
        // since attendu only becomes n+1.
        if (n > attendu) {
            break;
        }
        attendu = n + 1;
    }
    return attendu;
}

int Voisin(const QList<Cellule>& cellules, int s, Direction d) {
    if (s < 0 || s >= cellules.size()) {
        return -1;
    }
    const Cellule& sel = cellules[s];
    // choix is the best so far; recouvre tells whether it shares rows or columns with s. angle
    // starts at 180, above any value Angle returns (0..90), so the first angle candidate always
    // wins.
    int choix = -1;
    bool recouvre = false;
    int ecart = 0;
    int angle = 180;
    for (int i = 0; i < cellules.size(); ++i) {
        const Cellule& c = cellules[i];
        if (i == s || !DansLaDirection(sel, c, d)) {
            continue;
        }
        if (Recouvre(sel, c, d)) {
            const int e = Ecart(sel, c, d);
            // The first sharing cell displaces any angle-based choice; after that only a smaller
            // gap does.
            bool prend = !recouvre || e < ecart;
            if (recouvre && e == ecart) {
                const Cellule& actuel = cellules[choix];
                prend = horizontale(d) ? c.haut < actuel.haut : c.gauche < actuel.gauche;
            }
            if (prend) {
                choix = i;
                ecart = e;
                recouvre = true;
            }
        } else if (!recouvre) {
            const int a = Angle(sel, c, d);
            if (a < angle) {
                choix = i;
                angle = a;
            }
        }
    }
    return choix;
}

PlanCave::PlanCave(QList<Cellule> cellules) : cellules_(std::move(cellules)) {
    // A non-empty plan starts with its first cell selected.
    selection_ = cellules_.isEmpty() ? -1 : 0;
}

void PlanCave::Selectionne(int index) {
    // Any out-of-range index, -1 included, clears the selection.
    selection_ = (index >= 0 && index < cellules_.size()) ? index : -1;
}

PlanCave::Effet PlanCave::Touche(int key, bool shift, bool control) {
    const bool redimensionne = shift && !control;
    const bool edite = control && !shift;
    // Tested before the selection check, since an empty plan has no selection. The first cell is
    // 20 × 20 at the origin, numbered 1.
    if (key == Qt::Key_Insert && edite && cellules_.isEmpty()) {
        cellules_.append({0, 0, 20, 20, 1});
        selection_ = 0;
        return Effet::Ajout;
    }
    if (selection_ < 0) {
        return Effet::Aucun;
    }
    Cellule& c = cellules_[selection_];
    const Cellule avant = c;
    if (key == Qt::Key_Insert) {
        if (!edite) {
            return Effet::Aucun;
        }
        // The new cell copies the selected cell's size, starts at the origin and takes the lowest
        // free number. Being last and selected, it matches the button the window appends.
        cellules_.append({0, 0, c.largeur, c.hauteur, NouveauNumero(cellules_)});
        selection_ = static_cast<int>(cellules_.size()) - 1;
        return Effet::Ajout;
    }
    if (key == Qt::Key_Delete) {
        if (!edite) {
            return Effet::Aucun;
        }
        cellules_.removeAt(selection_);
        // After a deletion the selection goes to the first remaining cell, not to a neighbour.
        selection_ = cellules_.isEmpty() ? -1 : 0;
        return Effet::Suppression;
    }
    Direction d;
    switch (key) {
        case Qt::Key_Left:
            d = Direction::Gauche;
            break;
        case Qt::Key_Right:
            d = Direction::Droite;
            break;
        case Qt::Key_Up:
            d = Direction::Haut;
            break;
        case Qt::Key_Down:
            d = Direction::Bas;
            break;
        default:
            return Effet::Aucun;
    }
    // A cell of an old plan may already be smaller than the step or lie
    // partly outside the area: a key then never makes it worse, it leaves
    // the side or edge as it is rather than moving it the wrong way.
    const auto diminue = [](int& v, int plancher) { v = std::max(v - kPas, std::min(v, plancher)); };
    // diminue example: width 25, floor 10 gives 15; width 15 gives 10; width 6 stays 6. augmente
    // example: gauche 205 with largeur 20 has ceiling 200, so it stays 205.
    const auto augmente = [](int& v, int plafond) { v = std::max(v, std::min(v + kPas, plafond)); };
    if (redimensionne) {
        switch (d) {
            case Direction::Gauche:
                diminue(c.largeur, kPas);
                break;
            case Direction::Haut:
                diminue(c.hauteur, kPas);
                break;
            case Direction::Droite:
                // The ceiling keeps the right edge within 220.
                augmente(c.largeur, kLargeurPlan - c.gauche);
                break;
            case Direction::Bas:
                augmente(c.hauteur, kHauteurPlan - c.haut);
                break;
        }
    } else if (edite) {
        switch (d) {
            case Direction::Gauche:
                diminue(c.gauche, 0);
                break;
            case Direction::Haut:
                diminue(c.haut, 0);
                break;
            case Direction::Droite:
                // The ceiling keeps the whole cell inside the 220 × 140 area.
                augmente(c.gauche, kLargeurPlan - c.largeur);
                break;
            case Direction::Bas:
                augmente(c.haut, kHauteurPlan - c.hauteur);
                break;
        }
    } else {
        const int voisin = Voisin(cellules_, selection_, d);
        if (voisin < 0) {
            return Effet::Aucun;
        }
        selection_ = voisin;
        return Effet::Selection;
    }
    // Geometrie only when something changed, so a key pressed against a wall asks the window for
    // nothing.
    return c == avant ? Effet::Aucun : Effet::Geometrie;
}

QList<Cellule> PlanCave::Lit(data::Database& db) {
    data::Query query(&db);
    // Columns are read by name, in the order the engine returns the rows.
    query.setSql(QStringLiteral("SELECT * FROM PLAN"));
    query.open();
    QList<Cellule> cellules;
    const auto entier = [&query](const char* nom) {
        return static_cast<int>(query.field(QString::fromLatin1(nom)).asInteger());
    };
    while (!query.eof()) {
        cellules.append(
            {entier("Gauche"), entier("Haut"), entier("Largeur"), entier("Hauteur"), entier("Indexe")});
        query.next();
    }
    query.close();
    return cellules;
}

bool PlanCave::Sauve(data::Database& db, const QList<Cellule>& cellules) {
    // instruction is filled with each statement just before it runs; ExecuteTransaction receives
    // it by reference.
    const auto ecrit = [&](QString& instruction) {
        instruction = QStringLiteral("DELETE FROM Plan");
        db.execute(instruction);
        for (const Cellule& c : cellules) {
            instruction = QStringLiteral(
                              "INSERT INTO Plan (Gauche, Haut, Largeur, Hauteur, Indexe) VALUES (%1, "
                              "%2, %3, %4, %5)")
                              .arg(c.gauche)
                              .arg(c.haut)
                              .arg(c.largeur)
                              .arg(c.hauteur)
                              .arg(c.indexe);
            db.execute(instruction);
        }
    };
    return ExecuteTransaction(db, ecrit,
                              QStringLiteral("Le plan de cave n'a pas pu être enregistré : le plan précédent "
                                             "est conservé tel quel.\n\n"));
}

}  // namespace vinorium::plan
