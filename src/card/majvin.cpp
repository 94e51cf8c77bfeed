// The wine card turned into rows and back: the save prompt and its checks,
// the write of a wine and its movements, the tool-bar actions that create,
// save, duplicate and delete wines, and the name and appellation look-ups.

#include "card/ecriturevin.h"
#include "card/fichevin.h"
#include "card/frmentreecave.h"
#include "card/frmsaisie.h"
#include "card/requetesfiche.h"

#include "card/sablier.h"
#include "card/valeursql.h"
#include "data/dialogservice.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "navigation/listevins.h"
#include "plan/planfiche.h"
#include "ui/controles.h"
#include "ui/flatcontrols.h"
#include "ui/frmchoix.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTableWidget>

#include <utility>

namespace vinorium::card {

namespace {

using Answer = DialogService::Answer;

// Returns an empty string when the cell has no item, as for the cells of a row added by
// setRowCount before anything was written into it.
QString cellule(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* item = g->item(r, c);
    return item ? item->text() : QString();
}

// A row of a movement list that holds something: the blank row of an empty
// list does not count, a stored movement without date does.
bool ligneRemplie(const QTableWidget* g, int r) {
    // Stops at the first column whose text is not empty, so a row that holds only a quantity
    // already counts as filled.
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!cellule(g, r, c).isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Checks run in order (appellation, colour, years, bottles) and the first that fails shows its
// message and returns Cancel. A card that was not modified returns No at once, with no prompt and
// no check.
DialogService::Answer TfrmSaisie::ValideMaj(bool ask, bool withCancel) {
    if (!etat_.FicheModifiee) {
        return Answer::No;
    }
    // With ask false, as in the save and duplicate buttons, the prompt is skipped and the checks
    // run directly.
    if (ask) {
        const Answer reponse = dialogs().ask(
            QStringLiteral("Voulez-vous sauvegarder les modifications apportées au vin courant ?"),
            withCancel ? DialogService::Buttons::YesNoCancel : DialogService::Buttons::YesNo);
        if (reponse != Answer::Yes) {
            return reponse;
        }
    }
    FicheVin& f = *fiche;
    const QString appellation = f.lst_appellation->currentText();
    if (!appellation.isEmpty()) {
        // The appellation must be a row of Appellations; qryModif_ is closed before any return so
        // later look-ups can reopen it.
        OuvreRequete(*qryModif_,
                     QStringLiteral("SELECT * FROM Appellations WHERE Appellation = ") + Quote(appellation));
        const bool existe = qryModif_->isActive() && !qryModif_->eof();
        qryModif_->close();
        if (!existe) {
            dialogs().information(QStringLiteral("Cette appellation n'existe pas"));
            return Answer::Cancel;
        }
    } else {
        dialogs().information(QStringLiteral("Il faut indiquer une appellation"));
        return Answer::Cancel;
    }
    if (FicheVin::LitCoche(f.pnl_Type).isEmpty()) {
        dialogs().information(QStringLiteral("Il faut indiquer une couleur de vin"));
        return Answer::Cancel;
    }
    const QString boireAvant = f.txt_boireAvant->text();
    const QString attendre = f.txt_attendre->text();
    // The years are compared as texts, which orders four-digit years as numbers: "A boire avant"
    // 2024 with "A attendre" 2026 is refused.
    if (!boireAvant.isEmpty() && !attendre.isEmpty() && boireAvant < attendre) {
        dialogs().warning(
            QStringLiteral("L'année 'A attendre' doit être inférieur à l'année 'A boire avant'"));
        return Answer::Cancel;
    }
    // When entries already hold bottles the save goes ahead; with a remaining stock of "0" the
    // answer of the exhausted-wine question is returned as it is, so No means nothing is saved.
    if (CalculeQuantiteEntreeSortie(f.lst_entrees, QString()) != 0) {
        if (f.txt_QuantiteRestante->text() == QLatin1String("0")) {
            return dialogs().ask(
                QStringLiteral("Ce vin n'a plus de bouteille en cave. Il n'apparaitra plus dans la liste des "
                               "vins à moins de rechercher explicitement les vins épuisés. Voulez-vous "
                               "continuer ?"),
                DialogService::Buttons::YesNo);
        }
        return Answer::Yes;
    }
    // No bottle entered: how many go into the cellar?
    TfrmEntreeCave entree(this);
    // The dialog's result carries the count: SansBouteilles gives "0", and a result above
    // AvecBouteilles gives the difference, e.g. AvecBouteilles + 6 gives "6". Any other result,
    // AvecBouteilles itself included, cancels.
    const int resultat = dialogs().modal(&entree, entree.objectName());
    QString quantite;
    if (resultat == TfrmEntreeCave::SansBouteilles) {
        quantite = QStringLiteral("0");
    } else if (resultat > TfrmEntreeCave::AvecBouteilles) {
        quantite = QString::number(resultat - TfrmEntreeCave::AvecBouteilles);
    } else {
        return Answer::Cancel;
    }
    // The blank row of an empty list is reused as row 0; a list that already has a filled row gets
    // a new row appended at its end.
    QTableWidget* g = f.lst_entrees;
    int r = 0;
    if (g->rowCount() == 0) {
        g->setRowCount(1);
    } else if (ligneRemplie(g, 0)) {
        r = g->rowCount();
        g->insertRow(r);
    }
    // The new entry is dated today, with the counted bottles, the plan's selected position and an
    // empty comment.
    const QStringList valeurs{EcritDate(QDate::currentDate()), quantite, PositionSelectionnee(), QString()};
    for (int c = 0; c < 4; ++c) {
        g->setItem(r, c, new QTableWidgetItem(valeurs[c]));
    }
    // Kept so SauveVin can take this row back out when the write fails.
    ligneEntreeCave_ = r;
    return Answer::Yes;
}

// Takes the Tag of the first checked button among the plan group's descendants, in the order
// findChildren returns them.
QString TfrmSaisie::PositionSelectionnee() const {
    for (auto* cellule : fiche->plan->grp_Position->findChildren<ui::FlatSpeedButton*>()) {
        if (cellule->isChecked()) {
            return QString::number(ui::Tag(cellule));
        }
    }
    return QStringLiteral("0");
}

// The locate runs only when cptr reads as an integer, so an empty or non-numeric key leaves the
// reopened query wherever the open put it.
void TfrmSaisie::RouvreAffichage(const QString& cptr) {
    qryAffiche_->close();
    OuvreRequete(*qryAffiche_, SqlAffichage());
    bool ok = false;
    const qlonglong cle = cptr.toLongLong(&ok);
    if (ok && qryAffiche_->isActive()) {
        qryAffiche_->locate(QStringLiteral("cptr"), cle);
    }
}

bool TfrmSaisie::SauveVin() {
    FicheVin& f = *fiche;
    // Every saved wine has a packaging.
    const bool sansConditionnement = FicheVin::LitCoche(f.pnl_Conditionnement).isEmpty();
    if (sansConditionnement) {
        f.EcritCoche(f.pnl_Conditionnement, QStringLiteral("Standard"));
    }
    // The wine the card shows, read before anything is written: a failed save
    // puts the display query back on it, whichever branch ran (a duplicate goes
    // through the new-wine branch and stays on its source when it fails).
    const QString cleChargee = CptrAffiche();
    // EcritVin gets no key for a new wine and the loaded wine's key otherwise; an empty result
    // means nothing was written.
    const std::optional<QString> ecrite =
        EcritVin(programme().dbBase, f.LitEnregistrement(), MouvementsCarte(),
                 etat_.ModeNouveau ? std::nullopt : std::optional<QString>(cleChargee),
                 PositionSelectionnee(), QDate::currentDate());
    // std::exchange reads the added row and resets it to -1 in one step, so whatever the outcome
    // no later save acts on a stale index.
    const int ligneAjoutee = std::exchange(ligneEntreeCave_, -1);
    if (!ecrite) {
        // Nothing was written: the card stays as it was typed, without the
        // entry the bottle-count dialog added (the next save asks again).
        if (sansConditionnement) {
            f.EcritCoche(f.pnl_Conditionnement, QString());
        }
        // A row appended by ValideMaj is removed; row 0 was the reused blank row, so only its
        // items are deleted and the blank row stays as before.
        if (ligneAjoutee > 0) {
            f.lst_entrees->removeRow(ligneAjoutee);
        } else if (ligneAjoutee == 0) {
            for (int c = 0; c < f.lst_entrees->columnCount(); ++c) {
                delete f.lst_entrees->takeItem(0, c);
            }
        }
        RouvreAffichage(cleChargee);
        return false;
    }
    // On success the display query is reopened with no position before the card is emptied and the
    // panes refreshed.
    RouvreAffichage();
    EffaceVin();
    MajApresModif();
    return true;
}

// SimulerSortieChamp runs first so the exit checks of the field being typed apply before the save
// prompt.
void TfrmSaisie::btn_NouveauClick() {
    SimulerSortieChamp();
    const Answer reponse = ValideMaj(true, true);
    if (reponse == Answer::Cancel) {
        if (etat_.DernierChampSaisie) {
            etat_.DernierChampSaisie->setFocus();
        }
        return;
    }
    // No skips the save and empties the card, dropping the typed changes; a failed save returns
    // before the card is emptied.
    if (reponse == Answer::Yes && !SauveVin()) {
        return;  // the card keeps what was typed
    }
    EffaceVin();
}

void TfrmSaisie::btn_sauverClick() {
    SimulerSortieChamp();
    {
        // The Sablier lives in the inner block, so it is destroyed before RetabliBoutonsStandard
        // runs.
        Sablier sablier;
        // Without a prompt, No can only mean the card held nothing to save, so the focus goes back
        // to the last field typed.
        const Answer reponse = ValideMaj(false, false);
        if (reponse == Answer::Yes) {
            SauveVin();
        } else if (reponse == Answer::No && etat_.DernierChampSaisie) {
            etat_.DernierChampSaisie->setFocus();
        }
    }
    RetabliBoutonsStandard();
}

void TfrmSaisie::btn_dupliquerClick() {
    SimulerSortieChamp();
    {
        Sablier sablier;
        if (etat_.ModeNouveau) {
            dialogs().information(QStringLiteral("Il faut sélectionner le vin à dupliquer"));
        } else {
            // Marking the card modified makes ValideMaj run its checks even on an untouched card;
            // ModeNouveau then makes SauveVin insert a copy instead of updating the loaded wine.
            etat_.FicheModifiee = true;
            const Answer reponse = ValideMaj(false, false);
            if (reponse == Answer::Yes) {
                etat_.ModeNouveau = true;
                if (!SauveVin()) {
                    etat_.ModeNouveau = false;  // still the loaded wine, with its edits
                }
            } else if (reponse == Answer::No && etat_.DernierChampSaisie) {
                etat_.DernierChampSaisie->setFocus();
            }
        }
    }
    RetabliBoutonsStandard();
}

void TfrmSaisie::btn_supprimerClick() {
    SimulerSortieChamp();
    Sablier sablier;
    // There is nothing to delete for a new card or when the display query has no current row.
    if (etat_.ModeNouveau || !qryAffiche_->isActive() || qryAffiche_->eof()) {
        return;
    }
    FicheVin& f = *fiche;
    const QString cle = qryAffiche_->field(QStringLiteral("Cptr")).asString();
    const Answer reponse = dialogs().ask(
        QStringLiteral("Etes-vous sur de vouloir supprimer le vin '") + f.lst_nom->currentText() +
            QStringLiteral(" (") + f.lst_appellation->currentText() + QLatin1Char(' ') +
            f.txt_millesime->text() + QStringLiteral(")' ? Cette opération est irréversible"),
        DialogService::Buttons::YesNo);
    if (reponse != Answer::Yes) {
        if (etat_.DernierChampSaisie) {
            etat_.DernierChampSaisie->setFocus();
        }
        return;
    }
    // When the delete fails, the display query is put back on the same wine.
    const bool supprime = SupprimeVin(programme().dbBase, cle);
    if (!supprime) {
        RouvreAffichage(cle);
        return;
    }
    RouvreAffichage();
    EffaceVin();
    MajApresModif();
}

void TfrmSaisie::btn_supprimerToutClick() {
    SimulerSortieChamp();
    {
        Sablier sablier;
        // The lambda is invoked at once, so each early return still leaves the Sablier's block and
        // reaches RetabliBoutonsStandard.
        [this] {
            if (listeVins->NombreLignes() == 0) {
                return;
            }
            const Answer reponse = ValideMaj(true, true);
            if (reponse == Answer::Cancel) {
                if (etat_.DernierChampSaisie) {
                    etat_.DernierChampSaisie->setFocus();
                }
                return;
            }
            if (reponse == Answer::Yes && !SauveVin()) {
                return;
            }
            // The same condition text feeds the count shown to the user and the call to
            // SupprimeVins.
            const QString condition = etat_.ChaineSQLCourante;
            OuvreRequete(
                *qryModif_,
                QStringLiteral("SELECT COUNT(*) AS NbVins FROM RequeteInitiale AS TableSource WHERE ") +
                    condition);
            // When the count query does not open or returns no row, the message shows "0".
            const QString n = qryModif_->isActive() && !qryModif_->eof()
                                  ? qryModif_->field(QStringLiteral("NbVins")).asString()
                                  : QStringLiteral("0");
            qryModif_->close();
            if (dialogs().ask(QStringLiteral("Etes-vous sur de vouloir supprimer les ") + n +
                                  QStringLiteral(" vins de la sélection courante ?"),
                              DialogService::Buttons::YesNo) != Answer::Yes) {
                return;
            }
            // The second confirmation is shown as a warning; either No stops before anything is
            // deleted.
            if (dialogs().message(
                    DialogService::Kind::Warning, DialogService::title(),
                    QStringLiteral("Attention : cette opération est irréversible !! Voulez-vous "
                                   "vraiment tout supprimer ?"),
                    DialogService::Buttons::YesNo) != Answer::Yes) {
                return;
            }
            const bool supprime = SupprimeVins(programme().dbBase, condition);
            if (!supprime) {
                return;
            }
            RouvreAffichage();
            EffaceVin();
            MajApresModif();
        }();
    }
    RetabliBoutonsStandard();
}

// Returns true to let the window close: after No, or after a save that succeeded.
bool TfrmSaisie::FormCloseQuery() {
    const Answer reponse = ValideMaj(true, true);
    if (reponse == Answer::Cancel) {
        if (etat_.DernierChampSaisie) {
            etat_.DernierChampSaisie->setFocus();
        }
        return false;
    }
    if (reponse == Answer::Yes) {
        return SauveVin();  // a failed save keeps the window open with the card as typed
    }
    return true;
}

// When a wine with that name exists, the appellation of the first matching row is copied, then the
// region is filled without the case alignment of a real exit.
void TfrmSaisie::lst_nomExit() {
    FicheVin& f = *fiche;
    ui::AligneSurListe(f.lst_nom);
    const QString nom = f.lst_nom->currentText();
    if (nom.isEmpty()) {
        return;
    }
    OuvreRequete(*qryModif_, QStringLiteral("SELECT * FROM Vins WHERE Nom = ") + Quote(nom));
    const bool trouve = qryModif_->isActive() && !qryModif_->eof();
    const QString appellation =
        trouve ? qryModif_->field(QStringLiteral("appellation")).asString() : QString();
    qryModif_->close();
    if (trouve) {
        f.lst_appellation->setEditText(appellation);
        lst_appellationExit(false);
    }
}

void TfrmSaisie::lst_appellationExit(bool commeSortie) {
    FicheVin& f = *fiche;
    if (commeSortie) {
        ui::AligneSurListe(f.lst_appellation);
    }
    const QString appellation = f.lst_appellation->currentText();
    OuvreRequete(*qryModif_,
                 QStringLiteral("SELECT * FROM Appellations WHERE Appellation = ") + Quote(appellation));
    const bool trouve = qryModif_->isActive() && !qryModif_->eof();
    const QString region = trouve ? qryModif_->field(QStringLiteral("Region")).asString() : QString();
    qryModif_->close();
    // An empty or known appellation sets the region from the table; an empty appellation gives an
    // empty region.
    if (appellation.isEmpty() || trouve) {
        f.lst_region->setEditText(region);
        return;
    }
    if (dialogs().ask(QStringLiteral("Cette appellation n'existe pas dans la liste. Voulez-vous la créer ?"),
                      DialogService::Buttons::YesNo) != Answer::Yes) {
        f.lst_region->setEditText({});
        return;
    }
    QStringList regions;
    // An SQL error is shown and the choice dialog still opens, with the regions read so far,
    // possibly none.
    try {
        RemplitChainesSQL(regions, SqlRegions());
    } catch (const data::EngineError& e) {
        dialogs().error(TexteErreurSQL(SqlRegions(), e.message()));
    }
    ui::TfrmChoix choix(this);
    choix.lblChoix->setText(QStringLiteral("Sélectionner une région"));
    choix.lstChoix->addItems(regions);
    choix.lstChoix->setCurrentIndex(-1);
    // Choisit answers with a 1-based index, e.g. 2 picks regions[1]; any other value clears the
    // appellation.
    const int r = choix.Choisit();
    if (r >= 1 && r <= regions.size()) {
        ExecuteRequete(*qryModif_, QStringLiteral("INSERT INTO Appellations (Appellation, Region) VALUES (") +
                                       Quote(appellation) + QStringLiteral(", ") + Quote(regions[r - 1]) +
                                       QStringLiteral(")"));
        // The lists are refilled first so that the new appellation is among their items when it is
        // written back.
        RemplitListesAppellations();
        f.lst_appellation->setEditText(appellation);
    } else {
        f.lst_appellation->setEditText({});
    }
    // This second pass without alignment sets the region from the table for the appellation now in
    // the field, or for the emptied field.
    lst_appellationExit(false);
}

// Each appellation belongs to one region in Appellations, so a change of region empties the
// appellation.
void TfrmSaisie::lst_regionChange() {
    DetecteChangement();
    fiche->lst_appellation->setEditText({});
}

}  // namespace vinorium::card
