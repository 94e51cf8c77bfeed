/*
 * Holds the table of wine-card fields. Each entry ties a database column to its control name, its
 * kind and a flag. From an entry the file derives a search label and the SQL literal of a value.
 * ChampDeColonne looks an entry up by its column name.
 */
#include "card/champsvin.h"

#include "card/valeursql.h"

#include <array>

namespace vinorium::card {

namespace {

using G = GenreChamp;

// The array size must match the number of rows listed, since ChampsVin hands out the whole array.
constexpr std::array<ChampVin, 26> kChamps{{
    {"Nom", "lst_nom", G::Texte, true},
    {"Millesime", "txt_millesime", G::Nombre, true},
    {"Etiquette", "txt_etiquette", G::Texte, true},
    {"Recoltant", "lst_recoltant", G::Texte, true},
    {"Appellation", "lst_appellation", G::Texte, true},
    {"Type", "pnl_Type", G::Option, true},
    {"Conditionnement", "pnl_Conditionnement", G::Option, true},
    {"Cuvee", "txt_cuvee", G::Texte, true},
    {"Classement", "txt_classement", G::Texte, true},
    {"Prix", "txt_prix", G::Nombre, true},
    {"ChampPerso1", "lst_ChampPerso1", G::Perso, true},
    {"Offert", "btn_offert", G::Bascule, true},
    {"Vrac", "btn_vrac", G::Bascule, true},
    {"ChampPerso2", "lst_ChampPerso2", G::Perso, true},
    {"ChampPerso3", "lst_ChampPerso3", G::Perso, true},
    {"Robe", "txt_robe", G::Texte, true},
    {"Nez", "txt_nez", G::Texte, true},
    {"Bouche", "txt_bouche", G::Texte, true},
    {"QualitePrix", "lst_qualitePrix", G::Texte, true},
    {"Note", "txt_note", G::Texte, true},
    {"Attendre", "txt_attendre", G::Nombre, true},
    {"BoireAvant", "txt_boireAvant", G::Nombre, true},
    {"ChampPerso4", "lst_ChampPerso4", G::Perso, true},
    {"ChampPerso5", "lst_ChampPerso5", G::Perso, true},
    {"Region", "lst_region", G::Texte, false},
    {"QuantiteRestante", "txt_QuantiteRestante", G::Nombre, false},
}};

}  // namespace

std::span<const ChampVin> ChampsVin() {
    return kChamps;
}

const ChampVin* ChampDeColonne(const QString& colonne) {
    for (const ChampVin& c : kChamps) {
        // The comparison is exact and case-sensitive: "nom" does not find "Nom".
        if (colonne == QLatin1String(c.colonne)) {
            return &c;
        }
    }
    // An unknown column gives nullptr, so callers must check before using the result.
    return nullptr;
}

QString LibelleCritere(const ChampVin& champ) {
    // Dropping four characters removes the control prefix: "txt_millesime" gives "Millesime", and
    // "lst_qualitePrix" gives "QualitePrix".
    QString nom = QString::fromLatin1(champ.controle).mid(4);
    // The guard avoids indexing into an empty string when a control name is four characters or
    // shorter.
    if (!nom.isEmpty()) {
        nom[0] = nom[0].toUpper();
    }
    return nom;
}

QString LitteralChamp(const ChampVin& champ, const QString& valeur) {
    switch (champ.genre) {
        case GenreChamp::Nombre:
            return FormateValeurSQL(valeur, TypeValeur::Nombre);
        case GenreChamp::Option:
            return FormateValeurSQL(valeur, TypeValeur::Option);
        case GenreChamp::Bascule:
            // Unspecified is written as no.
            return valeur == QLatin1String("-1") ? QStringLiteral("-1") : QStringLiteral("0");
        case GenreChamp::Texte:
        case GenreChamp::Perso:
            break;
    }
    // Free text and the custom fields are formatted as text literals.
    return FormateValeurSQL(valeur, TypeValeur::Texte);
}

}  // namespace vinorium::card
