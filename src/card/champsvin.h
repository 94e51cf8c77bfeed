#pragma once

// The wine card as data: one table of the card's wine fields, read by every
// part that walks them (loading, emptying and writing the card, the
// query-by-form search, the reports and the graphs), and the wine record
// those parts exchange. No widget here: FicheVin maps the table onto its
// controls by their names.

#include <QHash>
#include <QString>

#include <span>

namespace vinorium::card {

// How a field's value is held and written.
enum class GenreChamp {
    Texte,    // free text, written quoted
    Nombre,   // a year, a price or a count, written with a decimal point
    Option,   // an option group: the caption of the checked option
    Bascule,  // a three-state toggle: "-1" yes, "0" no, "1" unspecified
    Perso,    // a custom field: text held by its list control in both presentations
};

// One wine field of the card.
struct ChampVin {
    const char* colonne;   // column of Vins / RequeteInitiale
    const char* controle;  // object name of the card's control
    GenreChamp genre;
    bool ecrit;  // written by a save (Region and the remaining stock are read only)
};

// Every wine field of the card: first the written ones in the order of the
// save's statement, then the read-only ones.
std::span<const ChampVin> ChampsVin();
// The field of a column (exact name), or none.
const ChampVin* ChampDeColonne(const QString& colonne);
// The label of the field in the criteria of a search: its control's name
// without prefix, first letter upper-cased ("Millesime", "BoireAvant").
QString LibelleCritere(const ChampVin& champ);

// A wine as the card holds it: each field's text by column, as the card shows
// it (option captions without "&", toggles as "-1", "0" or "1").
using EnregistrementVin = QHash<QString, QString>;

// The SQL literal of a field's value in a save.
QString LitteralChamp(const ChampVin& champ, const QString& valeur);

}  // namespace vinorium::card
