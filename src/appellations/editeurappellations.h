#pragma once

// What the appellation and region editor does, without its window: the two
// lists it shows, the checks of every request with their messages, the
// statements, and the transactions that keep Appellations and Vins together.
//
// A region exists only through the appellations that name it; a region the
// user adds is kept in the region list until an appellation is added to it
// (nothing is written before). A wine names its appellation, so renaming or
// deleting an appellation changes the wines in the same transaction: after a
// failure both tables are as they were.
//
// Messages go through the dialog service; the choice of a target appellation
// or region is asked through the Choix function the window gives.

#include "appellations/nomsappellations.h"
#include "data/engine/query.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace vinorium::data {
class Database;
}

namespace vinorium::appellations {

class EditeurAppellations {
  public:
    // Asks the user to pick one of the items: the position counted from 1, or
    // -1 when cancelled. titre empty keeps the dialog's own caption.
    using Choix =
        std::function<int(const QString& titre, const QString& invite, const QStringList& elements)>;

    // How a request ended.
    enum class Issue {
        Fait,       // the lists or the table changed
        Refuse,     // a check failed; its message was shown
        Abandonne,  // the user answered No or cancelled the choice
        Echec       // a statement failed; its error was shown and nothing was written
    };
    struct Resultat {
        Issue issue = Issue::Fait;
        Champ champ = Champ::Aucun;  // the field to go back to after a refusal
        bool selectionne = false;    // ... with its text selected
    };

    EditeurAppellations(data::Database& db, Choix choix);

    // Fills the region list from the table, selects the first region and
    // loads its appellations; nothing changed yet.
    void Charge();

    // The region list: the regions of the table, sorted, then the regions
    // added here that have no appellation yet.
    const QStringList& regions() const { return regions_; }
    int regionCourante() const { return region_; }
    // The appellations of the selected region, sorted.
    const QStringList& appellations() const { return appellations_; }
    int appellationCourante() const { return appellation_; }
    // Whether a request changed the table since Charge.
    bool modifie() const { return modifie_; }
    // The window's result: -1 when the table changed, 1 otherwise.
    int ResultatFenetre() const { return modifie_ ? -1 : 1; }

    // Selecting a region loads its appellations; -1 selects none.
    void ChoisitRegion(int index);
    void ChoisitAppellation(int index);

    // The requests, each with the name typed in its field where it takes one.
    Resultat AjouteRegion(const QString& saisie);
    Resultat SupprimeRegion();
    Resultat RenommeRegion(const QString& saisie);
    Resultat AjouteAppellation(const QString& saisie);
    Resultat RenommeAppellation(const QString& saisie);
    Resultat ReaffecteAppellation();
    Resultat SupprimeAppellation();

    // The closing check: asks about the first listed region that has no
    // appellation in the table. False keeps the window open, that region
    // selected.
    bool PeutFermer();

  private:
    // Column 0 of every row of a SELECT; a failure shows its error and gives none.
    QStringList Colonne(const QString& sql);
    QStringList RegionsTable();
    // The appellations of the table whose name has the key of nom, with their region.
    QList<QPair<QString, QString>> AppellationsDeCle(const QString& nom);
    // Runs the statements in one transaction; on a failure rolls back, shows
    // the failing statement's error and answers false.
    bool Execute(const QStringList& instructions);
    // Refills the region list from the table and selects the region of that
    // name (none when absent).
    void RemplitRegions(const QString& aSelectionner);
    void ChargeAppellations(const QString& aSelectionner = QString());
    Resultat Refuse(const Verdict& verdict);
    QString RegionChoisie() const;
    QString AppellationChoisie() const;

    data::Database& db_;
    data::Query query_;
    Choix choix_;
    QStringList regions_;
    int region_ = -1;
    QStringList appellations_;
    int appellation_ = -1;
    bool modifie_ = false;
};

// The condition of the rows of a region: a region read as empty text is a
// Null or empty one.
QString ConditionRegion(const QString& region);

}  // namespace vinorium::appellations
