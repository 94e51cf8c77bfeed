#pragma once

#include "card/bouteille.h"
#include "card/etatsaisie.h"
#include "ui/flatcontrols.h"

namespace vinorium::card {

// The drinking-window indicator btn_Bouteille: a 35 × 35 flat button showing
// the bottle of its state (31 × 31) and, as its hint, the state's caption.
// On a loaded wine it shows what the wine's "A boire avant" year says; on a
// new card a click steps through the states, which the search reads as a
// criterion (etat()).
class BoutonBouteille final : public ui::FlatButton {
    Q_OBJECT

  public:
    BoutonBouteille(const EtatSaisie& etat, QWidget* parent);

    EtatApogee etat() const { return etat_; }
    // Shows a state: its picture, hint and accessible description.
    void setEtat(EtatApogee etat);

    // The state of an "A boire avant" text in the current year with the
    // cellar's options (the card's loading passes txt_boireAvant, its
    // emptying "0").
    void majBouteilleApogee(const QString& boireAvant);
    // The click: the next state on a new card; nothing on a loaded wine.
    void btn_BouteilleClick();

  signals:
    void etatChange(EtatApogee etat);

  private:
    const EtatSaisie& saisie_;
    EtatApogee etat_ = EtatApogee::Aucun;
};

}  // namespace vinorium::card
