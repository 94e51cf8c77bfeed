// The stock movements of the card: adding, modifying and deleting entries and
// exits of bottles in the two lists, the stock checks that guard every change,
// the counts and the information labels.

#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "card/stock.h"
#include "data/dialogservice.h"
#include "ui/flatcontrols.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>

namespace vinorium::card {

namespace {

// Hands the events of the movement lists and comments to the window.
class FiltreMouvements final : public QObject {
  public:
    // The window is the filter's QObject parent, so the filter is deleted with the window.
    FiltreMouvements(QObject* parent, std::function<bool(QObject*, QEvent*)> filtre)
        : QObject(parent), filtre_(std::move(filtre)) {}

  protected:
    // A true result from the callback stops the event before the watched widget gets it.
    bool eventFilter(QObject* watched, QEvent* event) override { return filtre_(watched, event); }

  private:
    std::function<bool(QObject*, QEvent*)> filtre_;
};

// A negative row, which is what currentRow gives when nothing is selected, and a cell that was
// never set both read as an empty string.
QString texte(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* item = r >= 0 ? g->item(r, c) : nullptr;
    return item ? item->text() : QString();
}

// The list holds no row: only the blank row of the grid, with nothing in it.
bool listeVide(const QTableWidget* g) {
    // A grid reset by EffaceListesEntreesSorties has one row, so a grid with no rows at all is
    // treated the same way.
    if (g->rowCount() == 0) {
        return true;
    }
    // Two or more rows always count as a list in use, even when every cell is blank.
    if (g->rowCount() > 1) {
        return false;
    }
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!texte(g, 0, c).isEmpty()) {
            return false;
        }
    }
    return true;
}

// A row that holds something: the blank row of an empty list does not
// count, a stored movement without date does.
bool ligneRemplie(const QTableWidget* g, int r) {
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!texte(g, r, c).isEmpty()) {
            return true;
        }
    }
    return false;
}

// The selected row counts as empty when its date is empty.
bool selectionVide(const QTableWidget* g) {
    // This differs from ligneRemplie: a stored movement with no date is a filled row but an empty
    // selection, so it cannot be loaded, modified or deleted from the card.
    return texte(g, g->currentRow(), 0).isEmpty();
}

// An empty or non-numeric text fails the conversion.
bool estNombre(const QString& t) {
    bool ok = false;
    t.toInt(&ok);
    return ok;
}

}  // namespace

// A single filter object serves all four widgets, and filtreMouvements tells them apart by the
// watched pointer. fiche must already hold its widgets when this runs.
void TfrmSaisie::relieMouvements() {
    FicheVin& f = *fiche;
    auto* filtre =
        new FiltreMouvements(this, [this](QObject* o, QEvent* e) { return filtreMouvements(o, e); });
    for (QObject* o : std::initializer_list<QObject*>{f.lst_entrees, f.lst_sorties, f.txt_CommentaireEntree,
                                                      f.txt_CommentaireSortie}) {
        o->installEventFilter(filtre);
    }
    connect(f.btn_EntreeCave, &QAbstractButton::clicked, this, [this] { btn_EntreeCaveClick(); });
    connect(f.btn_SortieCave, &QAbstractButton::clicked, this, [this] { btn_SortieCaveClick(); });
    connect(f.btn_ModifEntreeCave, &QAbstractButton::clicked, this, [this] { btn_ModifEntreeCaveClick(); });
    connect(f.btn_ModifSortieCave, &QAbstractButton::clicked, this, [this] { btn_ModifSortieCaveClick(); });
    connect(f.btn_SupprEntreeCave, &QAbstractButton::clicked, this,
            [this] { SupprEntreeSortie(fiche->lst_entrees); });
    connect(f.btn_SupprSortieCave, &QAbstractButton::clicked, this,
            [this] { SupprEntreeSortie(fiche->lst_sorties); });
    // Only mouse clicks arrive here; keyboard moves through the list reach the same handlers
    // through the filter.
    connect(f.lst_entrees, &QTableWidget::cellClicked, this, [this] { lst_entreesClick(); });
    connect(f.lst_sorties, &QTableWidget::cellClicked, this, [this] { lst_sortiesClick(); });
}

bool TfrmSaisie::filtreMouvements(QObject* watched, QEvent* event) {
    FicheVin& f = *fiche;
    // The check is on key release because on key press the filter runs before the table has moved
    // its current row, and the old row would be loaded.
    if (event->type() == QEvent::KeyRelease && (watched == f.lst_entrees || watched == f.lst_sorties)) {
        // A row chosen from the keyboard is chosen as by a click: once the list
        // has moved its selection, the row goes into the page's fields.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                if (watched == f.lst_entrees) {
                    lst_entreesClick();
                } else {
                    lst_sortiesClick();
                }
                break;
            default:
                break;
        }
        // The release is not consumed, so the table still handles the key normally.
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* e = static_cast<QKeyEvent*>(event);
    // Return or keypad Enter in a comment box adds the movement instead of starting a new line;
    // returning true keeps the newline out of the text.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (watched == f.txt_CommentaireEntree) {
            btn_EntreeCaveClick();
            return true;
        }
        if (watched == f.txt_CommentaireSortie) {
            btn_SortieCaveClick();
            return true;
        }
    }
    // Delete on a list removes the selected movement and is not passed on to the table.
    if (e->key() == Qt::Key_Delete && (watched == f.lst_entrees || watched == f.lst_sorties)) {
        SupprEntreeSortie(static_cast<QTableWidget*>(watched));
        return true;
    }
    return false;
}

void TfrmSaisie::EffaceListesEntreesSorties() {
    for (QTableWidget* g : {fiche->lst_entrees, fiche->lst_sorties}) {
        // clearContents deletes the items but keeps the rows, and setRowCount(1) then leaves the
        // single blank row that listeVide reads as an empty list.
        g->clearContents();
        g->setRowCount(1);
    }
}

void TfrmSaisie::EffaceEntreeSortie(ui::FlatEdit* date, ui::FlatEdit* quantite, ui::FlatEdit* position,
                                    QPlainTextEdit* commentaire) {
    date->clear();
    quantite->clear();
    position->clear();
    commentaire->clear();
}

// All filled entries come first and then all filled exits, which is the order IndexMouvement
// relies on. A quantity that does not parse becomes 0.
Mouvements TfrmSaisie::MouvementsCarte() const {
    Mouvements mouvements;
    for (const auto& [g, sens] :
         {std::pair{fiche->lst_entrees, Sens::Entree}, std::pair{fiche->lst_sorties, Sens::Sortie}}) {
        for (int r = 0; r < g->rowCount(); ++r) {
            if (ligneRemplie(g, r)) {
                mouvements.append(
                    {sens, texte(g, r, 0), texte(g, r, 1).toInt(), texte(g, r, 2), texte(g, r, 3)});
            }
        }
    }
    return mouvements;
}

int TfrmSaisie::IndexMouvement(const QTableWidget* liste, int ligne) const {
    // Blank or out-of-range rows give -1, which the stock functions read as "leave nothing out".
    if (ligne < 0 || ligne >= liste->rowCount() || !ligneRemplie(liste, ligne)) {
        return -1;
    }
    int index = 0;
    // Exits are indexed after every filled entry. For example, with 3 filled entries, exit row 1
    // below a filled row 0 gets index 3 + 1 = 4.
    if (liste == fiche->lst_sorties) {
        for (int r = 0; r < fiche->lst_entrees->rowCount(); ++r) {
            index += ligneRemplie(fiche->lst_entrees, r) ? 1 : 0;
        }
    }
    for (int r = 0; r < ligne; ++r) {
        index += ligneRemplie(liste, r) ? 1 : 0;
    }
    return index;
}

// Any list other than lst_sorties is counted as entries.
int TfrmSaisie::CalculeQuantiteEntreeSortie(const QTableWidget* liste, const QString& position) const {
    return card::CalculeQuantiteEntreeSortie(
        MouvementsCarte(), liste == fiche->lst_sorties ? Sens::Sortie : Sens::Entree, position);
}

// exclue is a row of the list named by sens and is turned into a movement index; when sens is
// absent, nothing is left out.
int TfrmSaisie::CalculeQuantiteRestante(const QString& position, int exclue, std::optional<Sens> sens) const {
    const QTableWidget* liste = !sens                   ? nullptr
                                : *sens == Sens::Entree ? fiche->lst_entrees
                                                        : fiche->lst_sorties;
    return card::CalculeQuantiteRestante(MouvementsCarte(), position,
                                         liste ? IndexMouvement(liste, exclue) : -1);
}

bool TfrmSaisie::ValideModifEntreeSortieCave(QTableWidget* liste, const QString& date, const QString& kind,
                                             const QString& position, const QString& quantite) {
    // A non-null list means a modification, which needs a selected row that has a date; additions
    // pass nullptr and skip this check.
    if (liste && selectionVide(liste)) {
        dialogs().warning(QStringLiteral("Sélectionner une ligne non vide dans la liste"));
        return false;
    }
    if (date.isEmpty()) {
        dialogs().warning(QStringLiteral("Saisir une date"));
        return false;
    }
    // A non-numeric position also produces the quantity message.
    if ((!quantite.isEmpty() && !estNombre(quantite)) || (!position.isEmpty() && !estNombre(position))) {
        dialogs().warning(QStringLiteral("Quantité non valide"));
        return false;
    }
    if (quantite.isEmpty() || quantite.toInt() == 0) {
        dialogs().warning(QStringLiteral("Saisir une quantité non nulle"));
        return false;
    }
    // Only exits need a position; an entry typed without one is stored as "0".
    if (kind == QLatin1String("sortie") && position.isEmpty()) {
        dialogs().warning(QStringLiteral("Saisir une position"));
        return false;
    }
    return true;
}

void TfrmSaisie::ApresModifMouvement() {
    // The empty position makes this the stock of the whole wine, with no movement left out.
    fiche->txt_QuantiteRestante->setText(
        QString::number(card::CalculeQuantiteRestante(MouvementsCarte(), QString())));
    AffichePositions();
    // The card is marked as modified so that the save prompt asks about these grid changes.
    etat_.FicheModifiee = true;
}

void TfrmSaisie::ModifEntreeSortieClick(QTableWidget* liste, ui::FlatEdit* date, ui::FlatEdit* quantite,
                                        ui::FlatEdit* position, QPlainTextEdit* commentaire, bool ajout) {
    // For a modification this is the row being overwritten.
    int r = liste->currentRow();
    if (ajout) {
        // An addition to an empty list writes into its blank row rather than appending below it;
        // otherwise a new row goes at the end.
        if (listeVide(liste)) {
            liste->setRowCount(1);
            r = 0;
        } else {
            r = liste->rowCount();
            liste->insertRow(r);
        }
    }
    // Only a modification can get here with no current row, and then nothing is written.
    if (r < 0) {
        return;
    }
    // The cells follow the columns that MouvementsCarte reads: date, quantity, position and
    // comment, with an empty position written as "0".
    const QStringList cellules{date->text(), quantite->text(),
                               position->text().isEmpty() ? QStringLiteral("0") : position->text(),
                               commentaire->toPlainText()};
    for (int c = 0; c < 4; ++c) {
        liste->setItem(r, c, new QTableWidgetItem(cellules[c]));
    }
    liste->viewport()->update();
    // The fields are cleared once the row holds their values, and focus returns to the quantity
    // field for the next movement.
    EffaceEntreeSortie(date, quantite, position, commentaire);
    if (quantite->isVisible()) {
        quantite->setFocus(Qt::OtherFocusReason);
    }
    // This comes after the write so the totals are computed from the updated grids; the label then
    // reads the current row.
    ApresModifMouvement();
    MajLblEntreeSortie(liste);
}

void TfrmSaisie::btn_EntreeCaveClick() {
    FicheVin& f = *fiche;
    // An addition gets no stock check here, only the field validation.
    if (!ValideModifEntreeSortieCave(nullptr, f.txt_DateEntree->text(), QStringLiteral("entree"),
                                     f.txt_PositionEntree->text(), f.txt_QuantiteEntree->text())) {
        return;
    }
    ModifEntreeSortieClick(f.lst_entrees, f.txt_DateEntree, f.txt_QuantiteEntree, f.txt_PositionEntree,
                           f.txt_CommentaireEntree, true);
}

void TfrmSaisie::btn_SortieCaveClick() {
    FicheVin& f = *fiche;
    const QString p = f.txt_PositionSortie->text();
    const QString n = f.txt_QuantiteSortie->text();
    if (!ValideModifEntreeSortieCave(nullptr, f.txt_DateSortie->text(), QStringLiteral("sortie"), p, n)) {
        return;
    }
    // The check runs on the movements as they are, before the new exit row exists.
    if (const auto refus = RefusSortie(MouvementsCarte(), p, n.toInt())) {
        dialogs().warning(*refus);
        return;
    }
    ModifEntreeSortieClick(f.lst_sorties, f.txt_DateSortie, f.txt_QuantiteSortie, f.txt_PositionSortie,
                           f.txt_CommentaireSortie, true);
}

void TfrmSaisie::btn_ModifEntreeCaveClick() {
    FicheVin& f = *fiche;
    QTableWidget* g = f.lst_entrees;
    QString p = f.txt_PositionEntree->text();
    const QString n = f.txt_QuantiteEntree->text();
    if (!ValideModifEntreeSortieCave(g, f.txt_DateEntree->text(), QStringLiteral("entree"), p, n)) {
        return;
    }
    // The empty position is replaced here so that the comparison with the old position o matches
    // the value that will be written.
    if (p.isEmpty()) {
        p = QStringLiteral("0");  // the row is written with position 0
    }
    const int ligne = g->currentRow();
    const QString o = texte(g, ligne, 2);
    // r is the stock left at the old position without this entry. For example, with this entry of
    // 6 and exits of 4 at "3", r is -4.
    const int r = CalculeQuantiteRestante(o, ligne, Sens::Entree);
    const auto pasAssez = [](const QString& position) {
        dialogs().warning(QStringLiteral("Il ne reste pas assez de bouteilles à l'emplacement ") + position +
                          QStringLiteral(" pour effectuer cette opération"));
    };
    if (p != o) {
        // When the old position has no exits, the entry moves or changes with no check at all.
        if (SortiesA(MouvementsCarte(), o)) {
            const auto reponse =
                dialogs().ask(QStringLiteral("Voulez-vous déplacer toutes les entrées / sorties "
                                             "de l'emplacement ") +
                              o + QStringLiteral(" vers l'emplacement ") + p + QStringLiteral(" ?"));
            if (reponse == DialogService::Answer::Yes) {
                // Continuing the example: a new quantity of 3 gives 3 - 4 = -1, so the change is
                // refused.
                if (n.toInt() + r < 0) {
                    pasAssez(p);
                    return;
                }
                // Every filled row at the old position in both lists moves to the new one; the
                // selected entry is rewritten with the typed values just after.
                for (QTableWidget* liste : {f.lst_sorties, f.lst_entrees}) {
                    for (int i = 0; i < liste->rowCount(); ++i) {
                        if (texte(liste, i, 2) == o && !texte(liste, i, 1).isEmpty()) {
                            liste->setItem(i, 2, new QTableWidgetItem(p));
                        }
                    }
                }
            } else if (r < 0) {
                pasAssez(o);
                return;
            }
        }
    } else if (n.toInt() + r < 0) {
        pasAssez(p);
        return;
    }
    // false means the current row is overwritten instead of a new row being added.
    ModifEntreeSortieClick(g, f.txt_DateEntree, f.txt_QuantiteEntree, f.txt_PositionEntree,
                           f.txt_CommentaireEntree, false);
}

void TfrmSaisie::btn_ModifSortieCaveClick() {
    FicheVin& f = *fiche;
    QTableWidget* g = f.lst_sorties;
    const QString p = f.txt_PositionSortie->text();
    const QString n = f.txt_QuantiteSortie->text();
    if (!ValideModifEntreeSortieCave(g, f.txt_DateSortie->text(), QStringLiteral("sortie"), p, n)) {
        return;
    }
    // The stock is checked where the exit will be: the position typed, the
    // selected exit left out (it only counts when it already is there).
    if (const auto refus =
            RefusModifSortie(MouvementsCarte(), IndexMouvement(g, g->currentRow()), p, n.toInt())) {
        dialogs().warning(*refus);
        return;
    }
    ModifEntreeSortieClick(g, f.txt_DateSortie, f.txt_QuantiteSortie, f.txt_PositionSortie,
                           f.txt_CommentaireSortie, false);
}

void TfrmSaisie::SupprEntreeSortie(QTableWidget* liste) {
    const int ligne = liste->currentRow();
    // No selection, or a selected row without a date, does nothing.
    if (ligne < 0 || selectionVide(liste)) {
        return;
    }
    // Only entries are checked, because removing an exit can only raise the stock.
    if (liste == fiche->lst_entrees) {
        if (const auto refus = RefusSuppressionEntree(MouvementsCarte(), IndexMouvement(liste, ligne))) {
            dialogs().warning(*refus);
            return;
        }
    }
    // The last row is blanked rather than removed so that the list keeps its blank row.
    if (liste->rowCount() == 1) {
        liste->clearContents();
    } else {
        liste->removeRow(ligne);
    }
    ApresModifMouvement();
    MajLblEntreeSortie(liste);
}

void TfrmSaisie::lst_entreesClick() {
    FicheVin& f = *fiche;
    QTableWidget* g = f.lst_entrees;
    // A row without a date leaves the fields as they are, but the label is still updated.
    if (!selectionVide(g)) {
        const int r = g->currentRow();
        f.txt_DateEntree->setText(texte(g, r, 0));
        f.txt_QuantiteEntree->setText(texte(g, r, 1));
        f.txt_PositionEntree->setText(texte(g, r, 2));
        f.txt_CommentaireEntree->setPlainText(texte(g, r, 3));
    }
    MajLblEntreeSortie(g);
}

void TfrmSaisie::lst_sortiesClick() {
    FicheVin& f = *fiche;
    QTableWidget* g = f.lst_sorties;
    if (!selectionVide(g)) {
        const int r = g->currentRow();
        f.txt_DateSortie->setText(texte(g, r, 0));
        f.txt_QuantiteSortie->setText(texte(g, r, 1));
        f.txt_PositionSortie->setText(texte(g, r, 2));
        f.txt_CommentaireSortie->setPlainText(texte(g, r, 3));
    }
    MajLblEntreeSortie(g);
}

// The label sums the other kind of movement at the selected row's position. For example, with an
// entry selected at "5", exits of 2 there and 4 left, it reads "Position 5 : 2 bouteilles
// sortie(s), 4 restante(s)".
void TfrmSaisie::MajLblEntreeSortie(QTableWidget* liste) {
    FicheVin& f = *fiche;
    const bool entrees = liste == f.lst_entrees;
    QLabel* label = entrees ? f.lblEntree : f.lblSortie;
    const QTableWidget* autre = entrees ? f.lst_sorties : f.lst_entrees;
    // Nothing selected, or a row without a date, empties the label.
    if (selectionVide(liste)) {
        label->clear();
        return;
    }
    const QString p = texte(liste, liste->currentRow(), 2);
    // The remaining count here covers every movement at the position, the selected one included.
    label->setText(QStringLiteral("Position ") + p + QStringLiteral(" : ") +
                   QString::number(CalculeQuantiteEntreeSortie(autre, p)) + QStringLiteral(" bouteilles ") +
                   (entrees ? QStringLiteral("sortie") : QStringLiteral("entrée")) + QStringLiteral("(s), ") +
                   QString::number(CalculeQuantiteRestante(p)) + QStringLiteral(" restante(s)"));
}

}  // namespace vinorium::card
