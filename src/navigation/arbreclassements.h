#pragma once

#include "data/expressions.h"
#include "navigation/arbreclassements_fusion.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QModelIndex;
class QTreeView;
class QWidget;

namespace vinorium::navigation {

class ModeleClassements;
struct NoeudClassement;

// The classification tree of the navigation column, treIndexes: under each
// classification of the cellar (appellations by region, vintages, colours,
// price brackets, plan positions, drink-before and wait-until years, custom
// fields flagged for searching) one node per value with its count of wines
// and bottles; a value node lists its wines when it is opened. The tree
// covers every wine in stock (every wine when exhausted ones are included),
// whatever the current selection. A reload merges the cellar into the nodes
// in place: what the user opened stays open and shows the current wines.
class ArbreClassements final : public QObject {
    Q_OBJECT

  public:
    explicit ArbreClassements(QWidget* parent);
    ~ArbreClassements() override;

    QTreeView* treIndexes;
    ModeleClassements* modele;

    // Reloads the whole tree from the cellar, with the exhausted wines when
    // inclureEpuises is set, the price brackets of the options, and the wines'
    // ageing classes measured from annee. Painting is frozen meanwhile. Run
    // after every change of the wine data and when the classifications switch
    // is toggled.
    void ChargeClassements(bool inclureEpuises, const OptionsClassement& options,
                           int annee = AnneeCourante());
    // Runs one classification query and merges its rows under parent, or
    // under the classification's top-level node (titre) when parent is null.
    // colonneGroupe, when given, groups the values under one node per value
    // of that column (the regions of the appellations).
    void AjouteBranche(NoeudClassement* parent, const QString& requete, const QString& source,
                       GenreValeur genre, const QString& champFiltre, const QString& colonneCle,
                       const QString& colonneGroupe, const QString& colonneLibelle, int icone,
                       const QString& titre);
    // (Re)reads the wines of a value node: those already there are renamed,
    // new ones appended.
    void MaJNoeud(NoeudClassement* valeur);
    // The statements sent since the last reload began, in order: one per
    // classification, the custom fields' flags, one per value node holding
    // wines (then one per node opened since).
    const QStringList& RequetesDerniereCharge() const { return requetes_; }

    // A node opened: its wines are read the first time.
    void treIndexesExpanding(const QModelIndex& index);
    // A double click (or Enter) on a wine asks for it in the card.
    void treIndexesDblClick();

  signals:
    // The wine of that key is to be shown in the card (after the save prompt).
    void selectionneVin(const QString& cptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool inclureEpuises_ = false;
    OptionsClassement options_;
    int annee_ = 0;
    QStringList requetes_;
};

}  // namespace vinorium::navigation
