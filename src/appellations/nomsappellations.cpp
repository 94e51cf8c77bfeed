/*
 * Cleans typed names and compares them through a key that ignores case, accents, ligatures,
 * apostrophe shapes and hyphens. It also checks a name's length and turns a refusal into the
 * message the user reads. A table ties each Refus to its base message and to whether the field
 * text is selected again. MessageRefus then appends the details the Verdict carries.
 */
#include "appellations/nomsappellations.h"

#include <QChar>

namespace vinorium::appellations {

namespace {

// One row per refusal: its message, and whether the field's text is selected
// again afterwards (the name was refused, not missing).
struct RegleRefus {
    Refus refus;
    const char* message;
    bool selectionne;
};

// regle searches this table by value, so the row order does not matter.
constexpr RegleRefus kRegles[] = {
    {Refus::Aucun, "", false},
    {Refus::RegionNonChoisie, "Choisir une région", false},
    {Refus::AppellationNonChoisie, "Choisir une appellation", false},
    {Refus::RegionVide, "Saisir un nom de région", false},
    {Refus::NouvelleRegionVide, "Saisir le nouveau nom dans le champ région", false},
    {Refus::AppellationVide, "Saisir un nom d'appellation", false},
    {Refus::NouvelleAppellationVide, "Saisir le nouveau nom dans le champ appellation", false},
    {Refus::RegionExistante, "Ce nom  de region existe déjà", true},
    {Refus::RegionRenommeeExistante, "Saisir un nom de région qui n'existe pas", true},
    {Refus::AppellationExistante, "Ce nom d'appellation existe déjà", true},
    {Refus::RegionAvecAppellations,
     "Supprimer ou réaffecter d'abord les appellations associées à cette région", false},
    {Refus::NomTropLong, "Le nom ne doit pas dépasser 50 caractères", true},
    {Refus::AucuneAutreRegion,
     "Aucune autre région ne peut recevoir cette appellation : ajouter d'abord une région.", false},
    {Refus::AucuneAutreAppellation,
     "Aucune autre appellation ne peut recevoir les vins de celle-ci : ajouter d'abord une appellation.",
     false},
};

const RegleRefus& regle(Refus refus) {
    for (const RegleRefus& r : kRegles) {
        if (r.refus == refus) {
            return r;
        }
    }
    // A Refus absent from the table falls back to the Aucun row, which has an empty message and no
    // selection.
    return kRegles[0];
}

QString entreApostrophes(const QString& texte) {
    return QLatin1Char('\'') + texte + QLatin1Char('\'');
}

}  // namespace

QString NomSaisi(const QString& texte) {
    return texte.simplified();
}

QString CleNom(const QString& nom) {
    // Decomposition splits an accented letter into its base and a combining mark, and case folding
    // lowers it. For example, "Ô" becomes "o" plus a mark, and the mark is dropped below.
    const QString decompose = nom.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString cle;
    cle.reserve(decompose.size());
    for (const QChar c : decompose) {
        switch (c.category()) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
                continue;  // the accent of the letter before
            default:
                break;
        }
        if (c == QChar(0x0153)) {  // œ
            cle += QLatin1String("oe");
        } else if (c == QChar(0x00E6)) {  // æ
            cle += QLatin1String("ae");
        } else if (c == QChar(0x2019) || c == QChar(0x2018) || c == QChar(0x02BC)) {
            cle += QLatin1Char('\'');
        } else if (c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011) || c == QChar(0x2013)) {
            cle += QLatin1Char(' ');
        } else {
            cle += c;
        }
    }
    // simplified merges the double blank left when a hyphen stood beside a space, as in "Côtes -
    // du".
    return cle.simplified();
}

int IndexDuNom(const QStringList& liste, const QString& nom) {
    // Each list entry's key is recomputed on every call. The first match wins, so among names with
    // one key the lowest index is returned.
    const QString cle = CleNom(nom);
    for (int i = 0; i < liste.size(); ++i) {
        if (CleNom(liste.at(i)) == cle) {
            return i;
        }
    }
    return -1;
}

QString MessageRefus(const Verdict& v) {
    // The table's messages are accented, so they are read as UTF-8.
    QString message = QString::fromUtf8(regle(v.refus).message);
    // The detail is added only when the stored spelling differs. For example, typing "cotes du
    // rhone" when "Côtes-du-Rhône" exists adds " sous la forme 'Côtes-du-Rhône'".
    const bool autreForme = !v.forme.isEmpty() && v.forme != v.nom;
    switch (v.refus) {
        case Refus::RegionExistante:
            if (autreForme) {
                message += QStringLiteral(" sous la forme ") + entreApostrophes(v.forme);
            }
            break;
        case Refus::RegionRenommeeExistante:
            if (autreForme) {
                message += QStringLiteral(" (la région ") + entreApostrophes(v.forme) +
                           QStringLiteral(" existe déjà)");
            }
            break;
        case Refus::AppellationExistante:
            // "Ce nom d'appellation existe déjà et est associé à la région 'Bordeaux'"
            if (autreForme) {
                message += QStringLiteral(" sous la forme ") + entreApostrophes(v.forme);
            }
            // The region is named on every AppellationExistante refusal, including when the
            // spelling matches.
            message += QStringLiteral(" et est associé à la région ") + entreApostrophes(v.region);
            break;
        case Refus::NomTropLong:
            // A 51-character name gives "... : celui-ci en compte 51.". size counts UTF-16 units.
            message += QStringLiteral(" : celui-ci en compte %1.").arg(v.nom.size());
            break;
        default:
            break;
    }
    return message;
}

bool SelectionneApresRefus(Refus refus) {
    return regle(refus).selectionne;
}

Verdict VerifieNom(const QString& nom, Refus vide, Champ champ) {
    // Emptiness is tested first, so an empty name gets the request's own refusal rather than
    // NomTropLong.
    if (nom.isEmpty()) {
        return {.refus = vide, .nom = nom, .champ = champ};
    }
    // The length is compared in UTF-16 units with the column width of 50, so a 51-unit name is
    // refused.
    if (nom.size() > kLongueurMaxNom) {
        return {.refus = Refus::NomTropLong, .nom = nom, .champ = champ};
    }
    // refus keeps its default of Aucun, so accepte() is true.
    return {.nom = nom, .champ = champ};
}

}  // namespace vinorium::appellations
