// The merge rule of the classification tree: value literals and the verdict
// of one sibling on a node being placed.

#include "navigation/arbreclassements_fusion.h"

#include "data/requetes.h"

namespace vinorium::navigation {

namespace {

// The literal a node holds for the missing value. It is compared with ValeurFiltre both here and
// when the wines' condition is built.
const QString kNull = QStringLiteral("Null");

// A value as an integer; what does not read (Null) is 0.
long long entier(const QString& texte) {
    return texte.toLongLong();
}

}  // namespace

OrdreFreres OrdreDe(GenreValeur genre) {
    switch (genre) {
        case GenreValeur::Texte:
            return OrdreFreres::Texte;
        case GenreValeur::Nombre:
            return OrdreFreres::Nombre;
        case GenreValeur::Entier:
            return OrdreFreres::Entier;
    }
    // Reached only for a value outside the three enumerators.
    return OrdreFreres::Texte;
}

QString LitteralValeur(GenreValeur genre, const QString& cle) {
    switch (genre) {
        case GenreValeur::Texte:
            return cle.isEmpty() ? kNull : Quote(cle);
        case GenreValeur::Nombre:
            // Only the year kind maps "0" to Null. The integer kind keeps 0 as a real value, so
            // the Ailleurs node stays distinct.
            return cle == QLatin1String("0") ? kNull : cle;
        case GenreValeur::Entier:
            return cle;
    }
    return cle;
}

QString ConditionValeur(const TDataNode& data, GenreValeur genre) {
    const QString& champ = data.ChampFiltre;
    if (data.ValeurFiltre != kNull) {
        return champ + QStringLiteral(" = ") + data.ValeurFiltre;
    }
    // The missing value matches both SQL null and the kind's empty value.
    const QString vide = genre == GenreValeur::Texte ? QStringLiteral("''") : QStringLiteral("0");
    return QStringLiteral("(IsNull(") + champ + QStringLiteral(") OR (") + champ + QStringLiteral(" = ") +
           vide + QStringLiteral("))");
}

Verdict EvalueFrere(const TDataNode& frere, OrdreFreres ordre, const QString& v) {
    const QString& valeur = frere.ValeurFiltre;
    bool apres = false;
    switch (ordre) {
        case OrdreFreres::Titre:
            apres = QString::compare(valeur, v, Qt::CaseSensitive) > 0;
            break;
        case OrdreFreres::Texte:
            // Both sides are compared in quoted form, and the Null node reads as empty, so it
            // sorts before every quoted text. Example: sibling 'Pauillac' against v Margaux gives
            // 'Pauillac' > 'Margaux', so the verdict is Avant.
            apres = QString::compare(valeur == kNull ? QString() : valeur, Quote(v), Qt::CaseSensitive) > 0;
            break;
        case OrdreFreres::Entier:
            apres = entier(valeur) > entier(v);
            break;
        case OrdreFreres::Nombre:
            // entier already reads "Null" as 0; the explicit test states the same rule.
            apres = (valeur == kNull ? 0 : entier(valeur)) > (v == kNull ? 0 : entier(v));
            break;
        case OrdreFreres::Vin:
            // apres stays false, so a wine sibling is only ever the node itself or one to pass.
            break;
    }
    if (apres) {
        return Verdict::Avant;
    }
    // The quoted form matches text nodes. Quote("") is never "Null", so the missing value's node
    // is never reused.
    return valeur == v || valeur == Quote(v) ? Verdict::Meme : Verdict::Suivant;
}

}  // namespace vinorium::navigation
