// The model of the classification tree: its nodes seen by the view, and the
// operations of a reload (place, rename, sweep) told to the view as they go.

#include "navigation/arbreclassements_modele.h"

#include "navigation/modelelistevins.h"

#include <QIcon>

#include <algorithm>

namespace vinorium::navigation {

namespace {

// The filter field every wine node gets.
const QString kCptr = QStringLiteral("cptr");

// Clears the marks depth first over the whole subtree. A node without data has no mark to clear,
// but its children are still visited.
void effaceGardes(NoeudClassement* noeud) {
    for (const auto& enfant : noeud->enfants) {
        if (enfant->data) {
            enfant->data->Garde = 0;
        }
        effaceGardes(enfant.get());
    }
}

// A node without data counts as unmarked, so the sweep removes it.
bool garde(const NoeudClassement& noeud) {
    return noeud.data && noeud.data->Garde == 1;
}

}  // namespace

ModeleClassements::ModeleClassements(QObject* parent) : QAbstractItemModel(parent) {}

ModeleClassements::~ModeleClassements() = default;

// An invalid index stands for the root. The const_cast is needed because the root is a member of
// this const model.
NoeudClassement* ModeleClassements::noeud(const QModelIndex& index) const {
    return index.isValid() ? static_cast<NoeudClassement*>(index.internalPointer())
                           : const_cast<NoeudClassement*>(&racine_);
}

QModelIndex ModeleClassements::indexDe(const NoeudClassement* n) const {
    if (!n || n == &racine_) {
        return {};
    }
    // The row comes from rang, so rang must be current whenever an index is made; renumerote keeps
    // it so.
    return createIndex(n->rang, 0, const_cast<NoeudClassement*>(n));
}

QModelIndex ModeleClassements::index(int row, int column, const QModelIndex& parent) const {
    const NoeudClassement* p = noeud(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(p->enfants.size())) {
        return {};
    }
    return createIndex(row, 0, p->enfants[static_cast<size_t>(row)].get());
}

QModelIndex ModeleClassements::parent(const QModelIndex& child) const {
    return child.isValid() ? indexDe(noeud(child)->parent) : QModelIndex();
}

int ModeleClassements::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    return parent.column() > 0 ? 0 : static_cast<int>(noeud(parent)->enfants.size());
}

int ModeleClassements::columnCount(const QModelIndex&) const {
    return 1;
}

bool ModeleClassements::hasChildren(const QModelIndex& parent) const {
    const NoeudClassement* n = noeud(parent);
    // depliable lets the view draw an expand button on a value node whose wines are not yet read.
    // Opening it is what reads them.
    return !n->enfants.empty() || n->depliable;
}

QVariant ModeleClassements::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const NoeudClassement* n = noeud(index);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return n->libelle;
        case Qt::DecorationRole:
            return IconeListe(n->icone);
        default:
            return {};
    }
}

Qt::ItemFlags ModeleClassements::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ModeleClassements::renumerote(NoeudClassement* parent, int depuis) {
    // A negative start is clamped to 0; every rank from there on is rewritten to match its vector
    // position.
    for (size_t i = static_cast<size_t>(std::max(depuis, 0)); i < parent->enfants.size(); ++i) {
        parent->enfants[i]->rang = static_cast<int>(i);
    }
}

void ModeleClassements::insere(NoeudClassement* parent, int rang, std::unique_ptr<NoeudClassement> n) {
    n->parent = parent;
    // The row is announced under the parent's index before the vector changes. The following
    // siblings then shift and are renumbered before endInsertRows.
    beginInsertRows(indexDe(parent), rang, rang);
    parent->enfants.insert(parent->enfants.begin() + rang, std::move(n));
    renumerote(parent, rang);
    endInsertRows();
}

void ModeleClassements::change(NoeudClassement* n) {
    const QModelIndex i = indexDe(n);
    emit dataChanged(i, i);
}

NoeudClassement* ModeleClassements::Place(NoeudClassement* parent, OrdreFreres ordre, const QString& v,
                                          const TDataNode& data, const QString& libelle, bool* nouveau) {
    const auto& freres = parent->enfants;
    const PlaceNoeud place = CherchePlace(
        static_cast<int>(freres.size()),
        [&freres](int i) { return freres[static_cast<size_t>(i)]->data.get(); }, ordre, v);
    NoeudClassement* n = nullptr;
    if (nouveau) {
        *nouveau = !place.reutilise;
    }
    if (place.reutilise) {
        n = freres[static_cast<size_t>(place.rang)].get();
        *n->data = data;
        if (n->libelle != libelle) {
            n->libelle = libelle;
            // The view is told only when the caption really changed.
            change(n);
        }
    } else {
        auto cree = std::make_unique<NoeudClassement>();
        cree->data = std::make_unique<TDataNode>(data);
        cree->libelle = libelle;
        n = cree.get();
        insere(parent, place.rang, std::move(cree));
    }
    // Marked as placed by this reload, so SupprimeNonGardes spares the node.
    n->data->Garde = 1;
    return n;
}

void ModeleClassements::PlaceVins(NoeudClassement* valeur, const std::vector<VinNoeud>& vins) {
    auto& enfants = valeur->enfants;
    // The index is built lazily from the current children. It holds raw child pointers, which is
    // why balaye drops it once rows are removed.
    if (!valeur->indexVins) {
        // The first child of each key: the one the scan of the siblings would meet.
        valeur->indexVins = std::make_unique<QHash<QString, NoeudClassement*>>();
        valeur->indexVins->reserve(static_cast<qsizetype>(enfants.size()));
        for (const auto& e : enfants) {
            if (e->data && !valeur->indexVins->contains(e->data->ValeurFiltre)) {
                valeur->indexVins->insert(e->data->ValeurFiltre, e.get());
            }
        }
    }
    QHash<QString, NoeudClassement*>& parCle = *valeur->indexVins;
    const auto trouve = [&parCle](const QString& cle) -> NoeudClassement* {
        // A wine's key, or the same key in quotes, whichever comes first.
        NoeudClassement* simple = parCle.value(cle);
        // Also matches a child whose value holds the key in quotes, the form EvalueFrere treats as
        // equal.
        NoeudClassement* entreQuotes = parCle.value(QLatin1Char('\'') + cle + QLatin1Char('\''));
        if (simple && entreQuotes) {
            return simple->rang <= entreQuotes->rang ? simple : entreQuotes;
        }
        return simple ? simple : entreQuotes;
    };
    const int avant = static_cast<int>(enfants.size());
    std::vector<std::unique_ptr<NoeudClassement>> nouveaux;
    // These track the span of existing rows whose caption or icon changes, reported in one signal.
    // Example: rows 2 and 5 change, so rows 2 to 5 are reported, unchanged 3 and 4 included.
    int premierChange = avant;
    int dernierChange = -1;
    for (const VinNoeud& vin : vins) {
        NoeudClassement* n = trouve(vin.cptr);
        if (!n) {
            auto nouveau = std::make_unique<NoeudClassement>();
            nouveau->data = std::make_unique<TDataNode>();
            nouveau->parent = valeur;
            // The rank is set to the place the node will take once appended. A key repeated in
            // vins then finds this node through parCle and updates it without a second insertion.
            nouveau->rang = avant + static_cast<int>(nouveaux.size());
            n = nouveau.get();
            parCle.insert(vin.cptr, n);
            nouveaux.push_back(std::move(nouveau));
        } else if (n->rang < avant && (n->libelle != vin.libelle || n->icone != vin.icone)) {
            premierChange = std::min(premierChange, n->rang);
            dernierChange = std::max(dernierChange, n->rang);
        }
        n->data->ChampFiltre = kCptr;
        n->data->SourceFiltre.clear();
        n->data->ValeurFiltre = vin.cptr;
        n->data->Garde = 1;
        n->libelle = vin.libelle;
        n->icone = vin.icone;
    }
    // dataChanged goes out before the insertion, while the reported rows are all existing ones.
    if (dernierChange >= premierChange) {
        emit dataChanged(index(premierChange, 0, indexDe(valeur)), index(dernierChange, 0, indexDe(valeur)));
    }
    if (!nouveaux.empty()) {
        // All new wines are announced as one block at the end, after the previous children.
        beginInsertRows(indexDe(valeur), avant, avant + static_cast<int>(nouveaux.size()) - 1);
        std::move(nouveaux.begin(), nouveaux.end(), std::back_inserter(enfants));
        endInsertRows();
    }
}

void ModeleClassements::DefinitIcone(NoeudClassement* n, int icone) {
    if (n->icone != icone) {
        n->icone = icone;
        change(n);
    }
}

void ModeleClassements::DefinitDepliable(NoeudClassement* n) {
    if (!n->depliable) {
        n->depliable = true;
        // With children already present, hasChildren was true anyway, so the view only needs
        // telling when the flag alone flips it.
        if (n->enfants.empty()) {
            change(n);
        }
    }
}

void ModeleClassements::EffaceGardes() {
    effaceGardes(&racine_);
}

void ModeleClassements::SupprimeNonGardes() {
    balaye(&racine_);
}

void ModeleClassements::balaye(NoeudClassement* parent) {
    auto& enfants = parent->enfants;
    bool retires = false;
    // From the end, one removal per run of unmarked siblings.
    for (int fin = static_cast<int>(enfants.size()) - 1; fin >= 0; --fin) {
        if (garde(*enfants[static_cast<size_t>(fin)])) {
            continue;
        }
        int debut = fin;
        // Extends the run backwards while the previous sibling is unmarked too.
        while (debut > 0 && !garde(*enfants[static_cast<size_t>(debut - 1)])) {
            --debut;
        }
        beginRemoveRows(indexDe(parent), debut, fin);
        enfants.erase(enfants.begin() + debut, enfants.begin() + fin + 1);
        renumerote(parent, debut);
        endRemoveRows();
        retires = true;
        // After --fin the scan resumes just before the removed run, whose left neighbour is marked
        // or absent.
        fin = debut;
    }
    if (retires) {
        // The wine index may point at removed children, so it is dropped and rebuilt on the next
        // PlaceVins.
        parent->indexVins.reset();
    }
    for (const auto& enfant : enfants) {
        // Every survivor passed garde, which needs data, so data is not null here. The mark is
        // cleared for the next reload before its subtree is swept.
        enfant->data->Garde = 0;
        balaye(enfant.get());
    }
}

}  // namespace vinorium::navigation
