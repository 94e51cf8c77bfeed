#pragma once

// Saved screen parameters: everything typed, chosen or ticked on a definition
// window (reports, graphs), stored under a name as one row per control value
// in table EtatsGraphes (Nom, Type, Champ, Valeur) and applied back later.
//
// The walk follows the window's component order (ui::ComposantsFenetre) and
// keeps five kinds of control; every other one, and the name combo cboNom,
// is left out:
//
// | Kind                      | Valeur                       | Applied on loading                        |
// |---------------------------|------------------------------|-------------------------------------------|
// | FlatEdit                  | its text                     | the text                                  |
// | FlatComboBox              | its text (list-only: the     | list-only and deferred: parked, see       |
// |                           | selected item)               | below; list-only: the item of that text   |
// |                           |                              | (none when absent); editable: the text    |
// | FlatCheckBox              | "1" checked, "0" otherwise   | checked when "1"                          |
// | FlatRadioButton           | "1" checked, "0" otherwise   | checked when "1"                          |
// | ListeACocher              | key=1 or key=0 per item in   | the list rebuilt in that order            |
// |                           | list order, ";" between      |                                           |
//
// An empty text gives no row; a check box or an option always gives one.
// Values are applied without the controls' change signals: the window brings
// the controls that depend on them up to date afterwards.
//
// A check list is saved through a definition grid: the key of an item is
// column 0 of the grid row whose column 2 is the item's text, and the text
// shown on loading is column 2 of the row whose column 0 is the key. Keys are
// stable while texts change (custom field labels).
//
// Deferred lists: a list-only combo whose items depend on another restored
// control carries the mark "_" (MarqueDifferee). Loading parks its value in
// the mark instead of selecting it; the window rebuilds its items, then
// AppliqueSelectionsDifferees selects the parked values and puts the marks back.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace vinorium::data {
class Query;
}

namespace vinorium::etats {

// Rows of fields; for check lists, column 0 the key and column 2 the text.
using GrilleDefinition = QList<QStringList>;

// The table that holds saved parameters.
inline const QString kTableParametres = QStringLiteral("EtatsGraphes");

// The deferred-selection mark of a combo (empty: not deferred).
QString SelectionDifferee(const QComboBox* combo);
void SetSelectionDifferee(QComboBox* combo, const QString& valeur);
// Makes a combo deferred: its mark becomes "_".
void MarqueDifferee(QComboBox* combo);

// One item of a check list: its text and check state.
using ElementListe = QPair<QString, bool>;
// The stored text of a check list (1=1;2=1;3=0); an item whose text the grid
// does not hold is left out.
QString TexteListeACocher(const QList<ElementListe>& elements, const GrilleDefinition& grille);
// The items a stored text describes, in its order: pieces without "=" and keys
// the grid does not hold are skipped.
QList<ElementListe> ElementsListeACocher(const QString& valeur, const GrilleDefinition& grille);

// The value a control would be saved with; empty for a control of no saved
// kind, and for cboNom.
QString ValeurComposant(const QWidget* composant, const GrilleDefinition& grille);

// Writes one row per saved control of the window (INSERT run with
// ExecuteRequete: a failure shows the SQL error box and the walk goes on).
void SauveParametres(data::Query& query, QWidget* fenetre, const QString& type,
                     const GrilleDefinition& grille, const QString& nom,
                     const QString& table = kTableParametres);
// Applies to each saved control of the window the first stored row of its name.
void RestaureParametres(data::Query& query, QWidget* fenetre, const QString& type,
                        const GrilleDefinition& grille, const QString& nom,
                        const QString& table = kTableParametres);
// Selects in every deferred list-only combo the item its mark names (none when
// absent), then puts the mark "_" back.
void AppliqueSelectionsDifferees(QWidget* fenetre);

}  // namespace vinorium::etats
