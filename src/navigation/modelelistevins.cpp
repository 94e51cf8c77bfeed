/*
 * Holds the wine rows and column definitions behind the list view as a flat table model.
 * definitColonnes sets the columns, resetting the model and emptying the rows. remplace fills the
 * rows by removing, overwriting and inserting, so the view keeps its state for rows still present.
 * reordonne reorders them and moves persistent indexes along. Column 0 shows only the row's icon,
 * chosen from 26 resource images by IconeListe, with a spoken text from texteIcone. Every other
 * column shows the row's text for that column.
 */
#include "navigation/modelelistevins.h"

#include "ui/application.h"

#include <algorithm>

#include <QIcon>

namespace vinorium::navigation {

const QIcon& IconeListe(int numero) {
    // Built on the first call, after the resources are set up; every later call reuses the same
    // list.
    static const QList<QIcon> icones = [] {
        ui::initialiseResources();
        QList<QIcon> liste;
        for (int i = 0; i < 26; ++i) {
            liste << QIcon(QStringLiteral(":/vinorium/listicons/%1.svg").arg(i));
        }
        return liste;
    }();
    // A number outside 0 to 25 shows the icon at the nearer end.
    return icones[std::clamp(numero, 0, 25)];
}

namespace {

// What the icon says, for a screen reader: the colour and the ageing class.
QString texteIcone(int numero) {
    static const char* const couleurs[] = {"Rouge", "Rosé", "Blanc", "Moelleux", "Effervescent", "Autre"};
    static const char* const classes[] = {"A boire", "Attendre", "Laisser en cave"};
    // Icons 8 to 25 come in threes: the colour is n/3 and the ageing class is n%3. Icon 16 reads
    // "Blanc, Laisser en cave", while 7 and anything outside the range read "Type inconnu".
    const int n = numero - 8;
    if (n < 0 || n >= 18) {
        return QStringLiteral("Type inconnu");
    }
    return QString::fromUtf8(couleurs[n / 3]) + QStringLiteral(", ") + QString::fromUtf8(classes[n % 3]);
}

}  // namespace

ModeleListeVins::ModeleListeVins(QObject* parent) : QAbstractTableModel(parent) {}

int ModeleListeVins::rowCount(const QModelIndex& parent) const {
    // Flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int ModeleListeVins::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(colonnes_.size());
}

QVariant ModeleListeVins::data(const QModelIndex& index, int role) const {
    // An index past the current rows reads an empty value.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const LigneVin& l = ligne(index.row());
    const int colonne = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return colonne == 0 ? QVariant() : QVariant(l.texte(colonne));
        case Qt::DecorationRole:
            return colonne == 0 ? QVariant(IconeListe(l.icone)) : QVariant();
        case Qt::AccessibleTextRole:
            return colonne == 0 ? texteIcone(l.icone) : l.texte(colonne);
        case Qt::UserRole:
            // Every column of a row gives the cptr under UserRole.
            return l.cptr;
        default:
            return {};
    }
}

QVariant ModeleListeVins::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const QString& titre = colonnes_[section].titre;
    if (role == Qt::DisplayRole) {
        return titre;
    }
    if (role == Qt::AccessibleTextRole) {
        // The icon column has no visible title but is named for screen readers.
        return titre.isEmpty() ? QStringLiteral("Icône type et vieillissement") : titre;
    }
    return {};
}

Qt::ItemFlags ModeleListeVins::flags(const QModelIndex& index) const {
    // Items can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ModeleListeVins::definitColonnes(const QList<Colonne>& colonnes) {
    beginResetModel();
    // Rows are dropped along with the old columns, since their texts are indexed by column; a
    // later load must refill them.
    colonnes_ = colonnes;
    lignes_.clear();
    endResetModel();
}

void ModeleListeVins::definitEtat(int colonne, int etat) {
    if (colonne >= 0 && colonne < colonnes_.size()) {
        colonnes_[colonne].etat = etat;
    }
}

void ModeleListeVins::remplace(std::vector<LigneVin>&& lignes) {
    const int ancien = rowCount();
    const int nouveau = static_cast<int>(lignes.size());
    // Going from 5 rows to 3, rows 3 and 4 are removed and rows 0 to 2 are overwritten under one
    // dataChanged. Going from 3 rows to 5, rows 0 to 2 are overwritten and rows 3 and 4 are
    // inserted.
    if (nouveau < ancien) {
        beginRemoveRows({}, nouveau, ancien - 1);
        lignes_.resize(lignes.size());
        endRemoveRows();
    }
    const int communes = std::min(ancien, nouveau);
    for (int i = 0; i < communes; ++i) {
        lignes_[static_cast<size_t>(i)] = std::move(lignes[static_cast<size_t>(i)]);
    }
    // No dataChanged is sent when no row is shared or there are no columns, since index() would be
    // invalid then.
    if (communes > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(communes - 1, columnCount() - 1));
    }
    if (nouveau > ancien) {
        beginInsertRows({}, ancien, nouveau - 1);
        lignes_.insert(lignes_.end(), std::make_move_iterator(lignes.begin() + ancien),
                       std::make_move_iterator(lignes.end()));
        endInsertRows();
    }
}

void ModeleListeVins::reordonne(const std::vector<int>& ordre) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> place(ordre.size());
    std::vector<LigneVin> lignes;
    lignes.reserve(ordre.size());
    for (size_t k = 0; k < ordre.size(); ++k) {
        // ordre[k] is the old row shown at k, and place inverts it from old row to new. For ordre
        // {2, 0, 1}, place is {1, 2, 0}, so a current index on old row 0 moves to row 1.
        place[static_cast<size_t>(ordre[k])] = static_cast<int>(k);
        lignes.push_back(std::move(lignes_[static_cast<size_t>(ordre[k])]));
    }
    lignes_ = std::move(lignes);
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (const QModelIndex& i : avant) {
        apres << index(place[static_cast<size_t>(i.row())], i.column());
    }
    // Remapping the persistent indexes keeps the selection and the current row on the same wine
    // after the sort.
    changePersistentIndexList(avant, apres);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeleListeVins::ligneDe(const QString& cptr) const {
    // The first match wins; -1 when the cptr is absent.
    for (size_t i = 0; i < lignes_.size(); ++i) {
        if (lignes_[i].cptr == cptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace vinorium::navigation
