/*
 * Wraps QListWidget as a check-box list that the user reorders only by dragging within the same
 * list. Items are appended checkable, can later be fixed so their box can't be toggled, and can be
 * swapped from code. The check state and flags live on each QListWidgetItem, so they move with it
 * whether it is moved by a drag or by echange.
 */
#include "etats/listeacocher.h"

#include <QDropEvent>

namespace vinorium::etats {

ListeACocher::ListeACocher(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Moves within the list only: a drag from elsewhere, or onto another
    // control, is refused.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

QListWidgetItem* ListeACocher::ajoute(const QString& texte, bool coche) {
    auto* item = new QListWidgetItem(texte, this);
    // The flags are set outright rather than added to, so items are not editable and are not drop
    // targets.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                   Qt::ItemIsDragEnabled);
    item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool ListeACocher::estCoche(int ligne) const {
    const QListWidgetItem* i = item(ligne);
    return i && i->checkState() == Qt::Checked;
}

void ListeACocher::setCoche(int ligne, bool coche) {
    if (QListWidgetItem* i = item(ligne)) {
        i->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
}

bool ListeACocher::estModifiable(int ligne) const {
    const QListWidgetItem* i = item(ligne);
    return i && (i->flags() & Qt::ItemIsUserCheckable);
}

// Only the user-checkable flag is removed, so setCoche can still change the state from code.
void ListeACocher::fixe(int ligne) {
    if (QListWidgetItem* i = item(ligne)) {
        i->setFlags(i->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void ListeACocher::echange(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= count() || b >= count()) {
        return;
    }
    const int haut = std::min(a, b);
    const int bas = std::max(a, b);
    const int courant = currentRow();
    // The lower item is taken first so the upper row index stays valid. For example, with a=1 and
    // b=3: take row 3, then take row 1, insert the old row 3 at 1, then insert the old row 1 at 3,
    // and the count is back to what it was.
    QListWidgetItem* itemBas = takeItem(bas);
    QListWidgetItem* itemHaut = takeItem(haut);
    insertItem(haut, itemBas);
    insertItem(bas, itemHaut);
    if (courant == a || courant == b) {
        setCurrentRow(courant == a ? b : a);
    }
}

QStringList ListeACocher::textes() const {
    QStringList t;
    for (int i = 0; i < count(); ++i) {
        t << item(i)->text();
    }
    return t;
}

void ListeACocher::dropEvent(QDropEvent* event) {
    // Drops whose source is another widget are ignored, which backs up the InternalMove mode.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListWidget::dropEvent(event);
}

}  // namespace vinorium::etats
