#pragma once

// The nodes of the classification tree and the model the tree view shows.
// The nodes own their data record and their children; the model places,
// renames and removes them with the merge rule and tells the view, which
// keeps what it shows (expanded nodes, the selection) across a reload.

#include "navigation/arbreclassements_fusion.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace vinorium::navigation {

struct NoeudClassement {
    NoeudClassement* parent = nullptr;
    int rang = 0;  // place among its siblings
    std::vector<std::unique_ptr<NoeudClassement>> enfants;
    std::unique_ptr<TDataNode> data;
    QString libelle;
    int icone = 0;  // number in the wine list's image list
    // What the value of a value node is (its classification's key column).
    GenreValeur genre = GenreValeur::Texte;
    // A value node shows its expand button before its wines are read.
    bool depliable = false;
    // The wine children by key (the first of each key), made when wines are
    // placed, dropped when children go.
    std::unique_ptr<QHash<QString, NoeudClassement*>> indexVins;
};

// One wine row to place under a value node.
struct VinNoeud {
    QString cptr;
    QString libelle;
    int icone = 7;
};

class ModeleClassements final : public QAbstractItemModel {
    Q_OBJECT

  public:
    explicit ModeleClassements(QObject* parent = nullptr);
    ~ModeleClassements() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    NoeudClassement* racine() { return &racine_; }
    const NoeudClassement* racine() const { return &racine_; }
    NoeudClassement* noeud(const QModelIndex& index) const;
    QModelIndex indexDe(const NoeudClassement* noeud) const;

    // Places the node of value v under parent (the root for a top-level
    // node): the sibling the merge rule finds is reused, its caption
    // replaced; otherwise a new node is inserted where the rule says. Either
    // way the node's data is overwritten and marked kept; nouveau tells
    // which.
    NoeudClassement* Place(NoeudClassement* parent, OrdreFreres ordre, const QString& v,
                           const TDataNode& data, const QString& libelle, bool* nouveau = nullptr);
    // Places the wines of a value node in their order: a wine already there
    // (same key) is reused and renamed, the others are appended at the end,
    // in one insertion. Each gets ChampFiltre "cptr", its key as value, its
    // icon and the kept mark.
    void PlaceVins(NoeudClassement* valeur, const std::vector<VinNoeud>& vins);
    void DefinitIcone(NoeudClassement* noeud, int icone);
    void DefinitDepliable(NoeudClassement* noeud);

    // The kept mark of every node cleared, before a reload.
    void EffaceGardes();
    // Every node left unmarked goes with its subtree; the others' marks are cleared.
    void SupprimeNonGardes();

  private:
    void insere(NoeudClassement* parent, int rang, std::unique_ptr<NoeudClassement> noeud);
    void change(NoeudClassement* noeud);
    void balaye(NoeudClassement* parent);
    static void renumerote(NoeudClassement* parent, int depuis);

    NoeudClassement racine_;
};

}  // namespace vinorium::navigation
