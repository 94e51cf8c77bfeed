/*
 * setEtat is the one place where the button's icon, hint and accessible description change, and it
 * emits etatChange only when the state really differs.
 */
#include "card/boutonbouteille.h"

#include <QDate>
#include <QIcon>

namespace vinorium::card {

BoutonBouteille::BoutonBouteille(const EtatSaisie& etat, QWidget* parent)
    : ui::FlatButton(parent), saisie_(etat) {
    setObjectName(QStringLiteral("btn_Bouteille"));
    setFixedSize(35, 35);
    setIconSize(QSize(31, 31));
    setAccessibleName(QStringLiteral("Apogée"));
    connect(this, &QPushButton::clicked, this, &BoutonBouteille::btn_BouteilleClick);
    // etat_ is already Aucun here, so this sets the blank icon and hint without emitting
    // etatChange.
    setEtat(EtatApogee::Aucun);
}

void BoutonBouteille::setEtat(EtatApogee etat) {
    const bool change = etat != etat_;
    etat_ = etat;
    const QString image = ImageApogee(etat);
    setIcon(image.isEmpty() ? QIcon() : QIcon(image));
    setToolTip(HintApogee(etat));
    setAccessibleDescription(LegendeApogee(etat));
    if (change) {
        emit etatChange(etat);
    }
}

void BoutonBouteille::majBouteilleApogee(const QString& boireAvant) {
    // The year comes from the system date at each call.
    setEtat(CalculeEtatApogee(boireAvant, QDate::currentDate().year(), saisie_.AnneesABoire,
                              saisie_.AnneesAttendre));
}

void BoutonBouteille::btn_BouteilleClick() {
    // ModeNouveau is read at click time, so a loaded wine's computed state cannot be changed by
    // clicking.
    if (saisie_.ModeNouveau) {
        setEtat(EtatApogeeSuivant(etat_));
    }
}

}  // namespace vinorium::card
