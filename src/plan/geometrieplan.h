#pragma once

// The cellar plan as the plan editor works on it, without widgets: the cells
// (numbered rectangles of the 220 × 140 plan area) in creation order, the one
// selected cell, the keyboard edits, and the reading and writing of table
// PLAN. The window only shows what this holds.

#include <QList>
#include <QString>

namespace vinorium::data {
class Database;
}

namespace vinorium::plan {

// One cell: a row of PLAN. indexe is the position number shown as caption.
struct Cellule {
    int gauche = 0;
    int haut = 0;
    int largeur = 0;
    int hauteur = 0;
    int indexe = 0;

    friend bool operator==(const Cellule&, const Cellule&) = default;
};

enum class Direction { Gauche, Droite, Haut, Bas };

// The plan area of the editor, in pixels.
inline constexpr int kLargeurPlan = 220;
inline constexpr int kHauteurPlan = 140;
// Step of moves and resizes, and the smallest side a resize leaves.
inline constexpr int kPas = 10;

// The smallest positive number no cell uses (numbers 0 are ignored); 1 on an
// empty plan.
int NouveauNumero(const QList<Cellule>& cellules);

// The cell the arrow d reaches from cell s: among the cells lying in that
// direction, those sharing rows (Left, Right) or columns (Up, Down) with s
// win, the nearest along d, on equal gaps the upper one (Left, Right) or the
// left one (Up, Down), else the first in creation order. With none sharing,
// the cell seen at the smallest angle from the direction. -1 when no cell
// lies that way.
int Voisin(const QList<Cellule>& cellules, int s, Direction d);

// The plan being edited.
class PlanCave {
  public:
    PlanCave() = default;
    explicit PlanCave(QList<Cellule> cellules);

    const QList<Cellule>& cellules() const { return cellules_; }
    // Index of the selected cell in creation order, -1 when none.
    int selection() const { return selection_; }
    void Selectionne(int index);

    // What a key did.
    enum class Effet { Aucun, Selection, Geometrie, Ajout, Suppression };
    // One key of the editor: arrows, Insert and Delete, with the Shift and
    // Control state. Shift alone with an arrow resizes, Control alone moves,
    // Control+Insert adds, Control+Delete removes; an arrow in any other
    // state moves the selection to the neighbour cell. Every other key, and
    // every edit with no selected cell, does nothing.
    Effet Touche(int key, bool shift, bool control);

    // Reads table PLAN in the engine's order, selecting the first cell.
    // Engine errors reach the caller.
    static QList<Cellule> Lit(data::Database& db);
    // Replaces table PLAN with these cells in one transaction. On a failing
    // statement nothing is written, the old plan stays whole, the user is
    // told in French and the answer is false.
    static bool Sauve(data::Database& db, const QList<Cellule>& cellules);

  private:
    QList<Cellule> cellules_;
    int selection_ = -1;
};

}  // namespace vinorium::plan
