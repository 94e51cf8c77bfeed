/*
 * Turns a wine's "boire avant" year into a drinking-window state and maps each state to its
 * caption, hint and picture resource.
 */
#include "card/bouteille.h"

namespace vinorium::card {

EtatApogee CalculeEtatApogee(const QString& boireAvant, int annee, int anneesABoire, int anneesAttendre) {
    const QString texte = boireAvant.trimmed();
    bool ok = true;
    // An empty text counts as year 1, which is above 0 but not above annee plus an option for any
    // current year, so it gives ABoire. A text that is not a number gives Aucun.
    const int b = texte.isEmpty() ? 1 : texte.toInt(&ok);
    if (!ok) {
        return EtatApogee::Aucun;
    }
    EtatApogee etat = b > 0 ? EtatApogee::ABoire : EtatApogee::Aucun;
    // The tests run in sequence and each later one overrides the earlier. With annee 2005, options
    // 2 and 5, and b = 2009: 2009 > 0, then 2009 > 2007, but not > 2010, so the state is
    // AAttendre.
    if (b > annee + anneesABoire) {
        etat = EtatApogee::AAttendre;
    }
    if (b > annee + anneesAttendre) {
        etat = EtatApogee::AGarder;
    }
    return etat;
}

EtatApogee EtatApogeeSuivant(EtatApogee etat) {
    // Adding 1 modulo 4 wraps AGarder (3) back to Aucun (0).
    return static_cast<EtatApogee>((static_cast<int>(etat) + 1) % 4);
}

QString LegendeApogee(EtatApogee etat) {
    switch (etat) {
        case EtatApogee::ABoire:
            return QStringLiteral("A boire");
        case EtatApogee::AAttendre:
            return QStringLiteral("A attendre");
        case EtatApogee::AGarder:
            return QStringLiteral("A garder en cave");
        case EtatApogee::Aucun:
            break;
    }
    return {};
}

QString HintApogee(EtatApogee etat) {
    // The "|" separates the caption from the explanation that follows.
    return LegendeApogee(etat) +
           QStringLiteral(
               "|Indicateur d'apogée calculé à partir du champ 'Boire avant' de l'onglet "
               "'Dégustation' et des paramètres de la fenêtre 'Options'. Si le champ 'Boire avant' "
               "n'est pas renseigné, le vin est indiqué comme à boire.");
}

QString ImageApogee(EtatApogee etat) {
    switch (etat) {
        case EtatApogee::ABoire:
            return QStringLiteral(":/vinorium/pictures/bouteille_debout.svg");
        case EtatApogee::AAttendre:
            return QStringLiteral(":/vinorium/pictures/bouteille_inclinee.svg");
        case EtatApogee::AGarder:
            return QStringLiteral(":/vinorium/pictures/bouteille_couchee.svg");
        case EtatApogee::Aucun:
            break;
    }
    return {};
}

}  // namespace vinorium::card
