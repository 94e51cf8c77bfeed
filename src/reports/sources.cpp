// The report's line sources: plain rows and the rows of a query.

#include "reports/sources.h"

#include "data/engine/query.h"

namespace vinorium::reports {

// ---------------------------------------------------------------- plain rows

LignesSimples::LignesSimples(QStringList colonnes, std::vector<QVariantList> lignes)
    : colonnes_(std::move(colonnes)) {
    for (const QVariantList& l : lignes) {
        ajoute(l);
    }
}

void LignesSimples::ajoute(const QVariantList& ligne) {
    std::vector<Valeur> valeurs;
    valeurs.reserve(static_cast<size_t>(ligne.size()));
    for (const QVariant& v : ligne) {
        valeurs.push_back(Valeur::depuis(v));
    }
    lignes_.push_back(std::move(valeurs));
}

bool LignesSimples::premiere() {
    courante_ = 0;
    return !lignes_.empty();
}

bool LignesSimples::suivante() {
    if (courante_ < lignes_.size()) {
        ++courante_;
    }
    return courante_ < lignes_.size();
}

Valeur LignesSimples::valeur(int colonne) const {
    if (courante_ >= lignes_.size() || colonne < 0) {
        return {};
    }
    const std::vector<Valeur>& l = lignes_[courante_];
    return static_cast<size_t>(colonne) < l.size() ? l[static_cast<size_t>(colonne)] : Valeur();
}

// ---------------------------------------------------------------- query rows

SourceRequete::SourceRequete(data::Query& requete, int nombreLignes)
    : requete_(requete), nombre_(nombreLignes) {}

QStringList SourceRequete::colonnes() const {
    return requete_.isActive() ? requete_.fieldNames() : QStringList();
}

bool SourceRequete::premiere() {
    active_ = false;
    if (!requete_.isActive()) {
        return false;
    }
    if (requete_.forwardOnly() && (requete_.recNo() > 0 || requete_.eof())) {
        requete_.close();
        requete_.open();
    } else {
        requete_.first();
    }
    active_ = !requete_.eof();
    return active_;
}

bool SourceRequete::suivante() {
    if (!active_) {
        return false;
    }
    requete_.next();
    active_ = !requete_.eof();
    return active_;
}

Valeur SourceRequete::valeur(int colonne) const {
    if (!active_) {
        return {};
    }
    const data::Field f = requete_.field(colonne);
    if (f.isNull()) {
        return {};
    }
    switch (f.kind()) {
        case data::FieldKind::Boolean:
            return Valeur::booleen(f.asBoolean());
        case data::FieldKind::Date:
            return Valeur::date(f.asDateTime());
        case data::FieldKind::Text:
            return Valeur::texte(f.asString());
        default:
            return Valeur::depuis(f.value());
    }
}

int SourceRequete::nombreLignes() const {
    if (nombre_ >= 0) {
        return nombre_;
    }
    if (requete_.isActive() && !requete_.forwardOnly()) {
        return requete_.recordCount();
    }
    return -1;
}

}  // namespace vinorium::reports
