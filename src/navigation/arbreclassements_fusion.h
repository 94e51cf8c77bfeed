#pragma once

// The merge rule of the classification tree, on plain data: what a node's
// value is as a Jet literal, and where a node of a given value goes among its
// siblings (the sibling it is, or the place a new node takes). The tree is
// rebuilt in place with this rule at every reload, so that what the user has
// opened stays open.

#include <QString>

#include <cstdint>

namespace vinorium::navigation {

// The data record of a node of the tree, owned by its node.
struct TDataNode {
    // The column or Jet expression the node's value filters on: "cptr" for a
    // wine, empty for a classification's top-level node.
    QString ChampFiltre;
    // The stored query the classification reads ("RequeteInitiale" or
    // "RequeteInitialePositions").
    QString SourceFiltre;
    // The value as a Jet literal ready after " = " ('Margaux', 2005), "Null"
    // for the missing value; the title of a top-level node, the name of a
    // region node, the key of a wine.
    QString ValeurFiltre;
    // 1 when the reload under way has placed the node; the nodes left at 0
    // go at its end.
    std::uint8_t Garde = 0;
};

// What the key column of a classification holds.
enum class GenreValeur {
    Texte,   // a text; the empty text is the missing value
    Nombre,  // a year; 0 is the missing value
    Entier,  // a plan position, taken as is (0 is "Ailleurs")
};

// How a node takes its place among its siblings.
enum class OrdreFreres {
    Titre,   // top-level and region nodes: by title, in ordinal text order
    Texte,   // value nodes of a text classification
    Nombre,  // value nodes of a year classification
    Entier,  // value nodes of the positions
    Vin,     // wine nodes: never before another one, always at the end
};

OrdreFreres OrdreDe(GenreValeur genre);

// The literal a value node holds for the key text k of its row:
//   Texte   "" -> Null, d'Arbois -> 'd''Arbois'
//   Nombre  "0" -> Null, 2005 -> 2005
//   Entier  0 -> 0 (the "Ailleurs" node filters Position = 0)
QString LitteralValeur(GenreValeur genre, const QString& cle);

// The condition that selects the wines of a value node:
//   Millesime, 2005            Millesime = 2005
//   Appellation, 'd''Arbois'   Appellation = 'd''Arbois'
//   Millesime, Null            (IsNull(Millesime) OR (Millesime = 0))
//   ChampPerso1, Null          (IsNull(ChampPerso1) OR (ChampPerso1 = ''))
// The missing value also takes the kind's empty value, which the cellar
// may hold in its place (a vintage of 0, an empty text): its node then lists
// those wines too rather than none.
QString ConditionValeur(const TDataNode& data, GenreValeur genre);

// What one sibling says about the node of value v being placed.
enum class Verdict {
    Suivant,  // look further
    Avant,    // the new node goes before this sibling
    Meme,     // this sibling is the node: it is reused
};

// The order test first, then the equality test. v is the key text of the
// row (the title of a top-level node, the region's name, a wine's key):
//   order     Titre: sibling's value > v, ordinal text order
//             Texte: sibling's value ("Null" read as "") > v in quotes
//             Entier: sibling's value > v, as integers
//             Nombre: the same with "Null" read as 0
//             Vin: never
//   equality  sibling's value is v, or v in quotes.
// The missing value's node ("Null") never equals its key ("" or "0"): it is
// made anew at each reload, after the previous one, which then goes with the
// untouched nodes.
Verdict EvalueFrere(const TDataNode& frere, OrdreFreres ordre, const QString& v);

// Where the node goes: sibling rang is the node (reutilise), or the new node
// is inserted at rang (rang == the number of siblings: appended).
struct PlaceNoeud {
    int rang = 0;
    bool reutilise = false;
    bool operator==(const PlaceNoeud&) const = default;
};

// Scans the siblings in order, skipping those without data (frere(i) null),
// and stops at the first that is the node or comes after it.
//   Millésimes holding Null, 2001, 2005: 2003 goes at 2 (before 2005), 2005
//   is sibling 2, and the missing value goes at 1, after the old Null node.
template <typename Acces>
PlaceNoeud CherchePlace(int nombre, Acces frere, OrdreFreres ordre, const QString& v) {
    for (int i = 0; i < nombre; ++i) {
        const TDataNode* d = frere(i);
        if (!d) {
            continue;
        }
        switch (EvalueFrere(*d, ordre, v)) {
            case Verdict::Avant:
                return {i, false};
            case Verdict::Meme:
                return {i, true};
            case Verdict::Suivant:
                break;
        }
    }
    return {nombre, false};
}

}  // namespace vinorium::navigation
