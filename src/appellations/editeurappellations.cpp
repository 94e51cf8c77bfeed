/*
 * Holds the editor's state: the region list with its selected index, and the selected region's
 * appellations with theirs. Each request checks its input and, on a refusal, shows a message
 * through Refuse. Writes go through Execute as one transaction, and the lists are then reloaded
 * through RemplitRegions or ChargeAppellations. All reads share the single query_, which each
 * reader opens, walks and closes in turn, so one reader must never run while another is still
 * walking rows. Charge fills the lists before any request.
 */
#include "appellations/editeurappellations.h"

#include "data/dialogservice.h"
#include "data/engine/database.h"
#include "data/requetes.h"

namespace vinorium::appellations {

using Answer = DialogService::Answer;

// An empty region name matches both Null and '' rows, giving "(Region Is Null Or Region = '')".
// Any other name gives an equality test on the quoted name.
QString ConditionRegion(const QString& region) {
    if (region.isEmpty()) {
        return QStringLiteral("(Region Is Null Or Region = '')");
    }
    return QStringLiteral("Region = ") + Quote(region);
}

// query_ is built on the database's address, so db must outlive the editor.
EditeurAppellations::EditeurAppellations(data::Database& db, Choix choix)
    : db_(db), query_(&db), choix_(std::move(choix)) {}

void EditeurAppellations::Charge() {
    // Both selections are reset before ChoisitRegion(0), so an empty table leaves no region and no
    // appellation selected.
    regions_ = RegionsTable();
    region_ = -1;
    appellations_.clear();
    appellation_ = -1;
    if (!regions_.isEmpty()) {
        ChoisitRegion(0);
    }
    // Cleared last, so loading never counts as a change.
    modifie_ = false;
}

void EditeurAppellations::ChoisitRegion(int index) {
    // Any index out of range, -1 included, selects no region. ChargeAppellations then leaves the
    // appellation list empty.
    region_ = index >= 0 && index < regions_.size() ? index : -1;
    ChargeAppellations();
}

void EditeurAppellations::ChoisitAppellation(int index) {
    // Only the index changes; nothing is reloaded.
    appellation_ = index >= 0 && index < appellations_.size() ? index : -1;
}

QString EditeurAppellations::RegionChoisie() const {
    // Gives empty text when no region is selected.
    return region_ >= 0 ? regions_.at(region_) : QString();
}

QString EditeurAppellations::AppellationChoisie() const {
    return appellation_ >= 0 ? appellations_.at(appellation_) : QString();
}

// ---- Regions ----

EditeurAppellations::Resultat EditeurAppellations::AjouteRegion(const QString& saisie) {
    // A rejected name refuses at once; the verdict carries the message and the field to return to.
    Verdict v = VerifieNom(NomSaisi(saisie), Refus::RegionVide, Champ::Region);
    if (!v.accepte()) {
        return Refuse(v);
    }
    // A region already listed refuses, and its listed spelling is passed in v.forme for the
    // message.
    if (const int i = IndexDuNom(regions_, v.nom); i >= 0) {
        v.refus = Refus::RegionExistante;
        v.forme = regions_.at(i);
        return Refuse(v);
    }
    // Nothing is written: the region becomes real with its first appellation.
    regions_.append(v.nom);
    // Selects the new last entry, which also reloads its appellations from the table.
    ChoisitRegion(static_cast<int>(regions_.size()) - 1);
    return {};
}

EditeurAppellations::Resultat EditeurAppellations::SupprimeRegion() {
    if (region_ < 0) {
        return Refuse({.refus = Refus::RegionNonChoisie});
    }
    // Only a region with no appellation can go. Such a region lives only in regions_, so removing
    // it writes nothing.
    if (!appellations_.isEmpty()) {
        return Refuse({.refus = Refus::RegionAvecAppellations});
    }
    regions_.removeAt(region_);
    // Selecting -1 also clears the appellation list and its selection.
    ChoisitRegion(-1);
    return {};
}

EditeurAppellations::Resultat EditeurAppellations::RenommeRegion(const QString& saisie) {
    if (region_ < 0) {
        return Refuse({.refus = Refus::RegionNonChoisie});
    }
    Verdict v = VerifieNom(NomSaisi(saisie), Refus::NouvelleRegionVide, Champ::Region);
    if (!v.accepte()) {
        return Refuse(v);
    }
    const QString ancienne = RegionChoisie();
    // Identical text is treated as a cancel and writes nothing; a change of case alone goes on.
    if (v.nom == ancienne) {
        return {.issue = Issue::Abandonne};
    }
    // Another region of that name; the selected one may take another case or
    // accents ("bourgogne" -> "Bourgogne").
    const QString cle = CleNom(v.nom);
    // The selected region's own index is skipped, so only another region can clash with the new
    // name.
    for (int i = 0; i < regions_.size(); ++i) {
        if (i != region_ && CleNom(regions_.at(i)) == cle) {
            v.refus = Refus::RegionRenommeeExistante;
            v.forme = regions_.at(i);
            return Refuse(v);
        }
    }
    if (appellations_.isEmpty()) {
        // A region added here and not written yet: only the list changes.
        regions_[region_] = v.nom;
        return {};
    }
    // ConditionRegion(ancienne) lets a region with an empty name also match its Null rows.
    if (!Execute({QStringLiteral("UPDATE Appellations SET Region = ") + Quote(v.nom) +
                  QStringLiteral(" WHERE ") + ConditionRegion(ancienne)})) {
        // The old region is still selected, so its appellations are reloaded as they are in the
        // table.
        ChargeAppellations();
        return {.issue = Issue::Echec};
    }
    modifie_ = true;
    // The region list is reread from the table only, so any region added here without an
    // appellation drops out of the list.
    RemplitRegions(v.nom);
    return {};
}

// ---- Appellations ----

EditeurAppellations::Resultat EditeurAppellations::AjouteAppellation(const QString& saisie) {
    Verdict v = VerifieNom(NomSaisi(saisie), Refus::AppellationVide, Champ::Appellation);
    if (!v.accepte()) {
        return Refuse(v);
    }
    // The name is checked across every region before the selection is checked. The refusal names
    // the existing spelling and the region that holds it.
    if (const auto existantes = AppellationsDeCle(v.nom); !existantes.isEmpty()) {
        v.refus = Refus::AppellationExistante;
        v.forme = existantes.first().first;
        v.region = existantes.first().second;
        return Refuse(v);
    }
    if (region_ < 0) {
        return Refuse({.refus = Refus::RegionNonChoisie});
    }
    const QString region = RegionChoisie();
    if (!Execute({QStringLiteral("INSERT INTO Appellations (Appellation, Region) VALUES (") + Quote(v.nom) +
                  QStringLiteral(", ") + Quote(region) + QStringLiteral(");")})) {
        ChargeAppellations();
        return {.issue = Issue::Echec};
    }
    modifie_ = true;
    // The list is reread so that the region, now written, comes from the table. The appellation is
    // selected only after this, because ChoisitRegion clears that selection.
    RemplitRegions(region);
    appellation_ = IndexDuNom(appellations_, v.nom);
    return {};
}

EditeurAppellations::Resultat EditeurAppellations::RenommeAppellation(const QString& saisie) {
    if (appellation_ < 0) {
        return Refuse({.refus = Refus::AppellationNonChoisie});
    }
    Verdict v = VerifieNom(NomSaisi(saisie), Refus::NouvelleAppellationVide, Champ::Appellation);
    if (!v.accepte()) {
        return Refuse(v);
    }
    const QString ancienne = AppellationChoisie();
    if (v.nom == ancienne) {
        return {.issue = Issue::Abandonne};
    }
    // The appellation itself may take another case or accents
    // ("Bordeaux supérieur" -> "Bordeaux Supérieur"); any other of that name refuses.
    for (const auto& [appellation, region] : AppellationsDeCle(v.nom)) {
        // Rows whose name equals the old one, ignoring case, are skipped; every other row with the
        // same key refuses.
        if (appellation.compare(ancienne, Qt::CaseInsensitive) != 0) {
            v.refus = Refus::AppellationExistante;
            v.forme = appellation;
            v.region = region;
            return Refuse(v);
        }
    }
    // The wines follow their appellation in the same transaction.
    if (!Execute({QStringLiteral("UPDATE Appellations SET Appellation = ") + Quote(v.nom) +
                      QStringLiteral(" WHERE Appellation = ") + Quote(ancienne),
                  QStringLiteral("UPDATE Vins SET Appellation = ") + Quote(v.nom) +
                      QStringLiteral(" WHERE Appellation = ") + Quote(ancienne)})) {
        // Reloads with the old name still selected.
        ChargeAppellations(ancienne);
        return {.issue = Issue::Echec};
    }
    modifie_ = true;
    ChargeAppellations(v.nom);
    return {};
}

EditeurAppellations::Resultat EditeurAppellations::ReaffecteAppellation() {
    if (appellation_ < 0) {
        return Refuse({.refus = Refus::AppellationNonChoisie});
    }
    const QString appellation = AppellationChoisie();
    // Every listed region but the current one, those added here included: moving
    // an appellation into a new region makes that region real.
    QStringList cibles = regions_;
    // The current region is removed, so choix counts within the other regions, and cibles.at(choix
    // - 1) turns the 1-based answer into an index.
    cibles.removeAt(region_);
    if (cibles.isEmpty()) {
        return Refuse({.refus = Refus::AucuneAutreRegion});
    }
    const int choix = choix_(QString(), QStringLiteral("Sélectionner une région"), cibles);
    // A cancel gives -1; it and any out-of-range answer end the request without a write.
    if (choix < 1 || choix > cibles.size()) {
        return {.issue = Issue::Abandonne};
    }
    if (!Execute({QStringLiteral("UPDATE Appellations SET Region = ") + Quote(cibles.at(choix - 1)) +
                  QStringLiteral(" WHERE Appellation = ") + Quote(appellation)})) {
        ChargeAppellations(appellation);
        return {.issue = Issue::Echec};
    }
    modifie_ = true;
    // Nothing is selected afterwards because the moved appellation is no longer in this region's
    // list.
    ChargeAppellations();  // the moved appellation leaves the selected region
    return {};
}

EditeurAppellations::Resultat EditeurAppellations::SupprimeAppellation() {
    if (appellation_ < 0) {
        return Refuse({.refus = Refus::AppellationNonChoisie});
    }
    const QString appellation = AppellationChoisie();
    OuvreRequete(query_, QStringLiteral("SELECT * FROM Vins WHERE Appellation = ") + Quote(appellation));
    if (!query_.isActive()) {
        return {.issue = Issue::Echec};  // without the count, no wine may be left without appellation
    }
    // The number of rows of the SELECT is the number of wines naming this appellation.
    const int vins = query_.recordCount();
    query_.close();

    QStringList instructions;
    if (vins > 0) {
        // The candidates come from every region, minus the appellation being deleted.
        const QStringList autres =
            Colonne(QStringLiteral("SELECT DISTINCT Appellation FROM Appellations WHERE Appellation <> ") +
                    Quote(appellation) + QStringLiteral(" ORDER BY Appellation;"));
        if (autres.isEmpty()) {
            return Refuse({.refus = Refus::AucuneAutreAppellation});
        }
        if (dialogs().ask(QStringLiteral("Cette appellation est utilisée par ") + QString::number(vins) +
                          QStringLiteral(" vin(s). ") + QLatin1Char('\n') +
                          QStringLiteral("Si vous confirmer la suppression, les vins utilisant cette "
                                         "appellation seront réaffectés sur une autre appellation de votre "
                                         "choix. ") +
                          QStringLiteral("Voulez-vous vraiment supprimer cette appellation ?")) !=
            Answer::Yes) {
            return {.issue = Issue::Abandonne};
        }
        const int choix = choix_(QStringLiteral("Réaffectation d'appellation"),
                                 QStringLiteral("Sélectionner une appellation"), autres);
        if (choix < 1 || choix > autres.size()) {
            return {.issue = Issue::Abandonne};
        }
        // The wines' update goes first, so the DELETE in the same transaction never leaves a wine
        // naming a deleted appellation.
        instructions << QStringLiteral("UPDATE Vins SET Appellation = ") + Quote(autres.at(choix - 1)) +
                            QStringLiteral(" WHERE Appellation = ") + Quote(appellation);
    } else if (dialogs().ask(QStringLiteral("Voulez-vous vraiment supprimer l'appellation '") + appellation +
                             QStringLiteral("'?")) != Answer::Yes) {
        return {.issue = Issue::Abandonne};
    }
    // The wines move and the appellation goes in one transaction: no wine is
    // ever left naming an appellation that no longer exists.
    instructions << QStringLiteral("DELETE FROM Appellations WHERE Appellation = ") + Quote(appellation);
    if (!Execute(instructions)) {
        ChargeAppellations(appellation);
        return {.issue = Issue::Echec};
    }
    modifie_ = true;
    ChargeAppellations();
    return {};
}

// ---- Closing ----

bool EditeurAppellations::PeutFermer() {
    QStringList cles;
    // The regions in the table are compared by key, so a listed region that differs only by case
    // or accents still counts as written.
    for (const QString& region : Colonne(QStringLiteral("SELECT DISTINCT Region FROM Appellations"))) {
        cles << CleNom(region);
    }
    for (int i = 0; i < regions_.size(); ++i) {
        const QString& region = regions_.at(i);
        if (cles.contains(CleNom(region))) {
            continue;
        }
        // Yes closes at once without checking the later regions; No keeps the window open with
        // this region selected.
        if (dialogs().ask(
                QStringLiteral("La région '") + region +
                QStringLiteral("' n'a pas d'appellation associée. Elle ne sera pas prise en compte. "
                               "Confirmez-vous la sortie d'écran ?")) == Answer::Yes) {
            return true;
        }
        ChoisitRegion(i);
        return false;
    }
    return true;
}

// ---- Reading and writing ----

QStringList EditeurAppellations::Colonne(const QString& sql) {
    // Reading stops as soon as the query is inactive, so a failed SELECT gives the rows read up to
    // that point, or none.
    QStringList valeurs;
    OuvreRequete(query_, sql);
    while (query_.isActive() && !query_.eof()) {
        valeurs << query_.field(0).asString();
        query_.next();
    }
    // The query is always closed so that the next reader can reopen query_.
    query_.close();
    return valeurs;
}

QStringList EditeurAppellations::RegionsTable() {
    return Colonne(QStringLiteral("SELECT DISTINCT Region FROM Appellations ORDER BY Region"));
}

QList<QPair<QString, QString>> EditeurAppellations::AppellationsDeCle(const QString& nom) {
    // The table is a few hundred rows: read whole, compared without case or accents.
    const QString cle = CleNom(nom);
    QList<QPair<QString, QString>> trouvees;
    // Every row is read and compared by key, so matches from all regions come back, sorted by
    // appellation.
    OuvreRequete(query_, QStringLiteral("SELECT Appellation, Region FROM Appellations ORDER BY Appellation"));
    while (query_.isActive() && !query_.eof()) {
        const QString appellation = query_.field(0).asString();
        if (CleNom(appellation) == cle) {
            trouvees.append({appellation, query_.field(1).asString()});
        }
        query_.next();
    }
    query_.close();
    return trouvees;
}

bool EditeurAppellations::Execute(const QStringList& instructions) {
    // The lambda stores each statement in instruction before it runs, so on a failure the helper
    // knows which statement failed.
    return ExecuteTransaction(db_, [this, &instructions](QString& instruction) {
        for (const QString& sql : instructions) {
            instruction = sql;
            db_.execute(sql);
        }
    });
}

void EditeurAppellations::RemplitRegions(const QString& aSelectionner) {
    regions_ = RegionsTable();
    // IndexDuNom gives -1 for a name that is absent, which selects no region.
    ChoisitRegion(IndexDuNom(regions_, aSelectionner));
}

void EditeurAppellations::ChargeAppellations(const QString& aSelectionner) {
    // The list is cleared first, so with no region selected the editor is left with no
    // appellations.
    appellations_.clear();
    appellation_ = -1;
    if (region_ < 0) {
        return;
    }
    appellations_ = Colonne(QStringLiteral("SELECT Appellation FROM Appellations WHERE ") +
                            ConditionRegion(RegionChoisie()) + QStringLiteral(" ORDER BY Appellation"));
    // An empty name leaves nothing selected.
    if (!aSelectionner.isEmpty()) {
        appellation_ = IndexDuNom(appellations_, aSelectionner);
    }
}

EditeurAppellations::Resultat EditeurAppellations::Refuse(const Verdict& verdict) {
    dialogs().information(MessageRefus(verdict));
    // Issue is Refuse; champ is taken from the verdict, and whether its text is selected comes
    // from the kind of refusal.
    return {
        .issue = Issue::Refuse, .champ = verdict.champ, .selectionne = SelectionneApresRefus(verdict.refus)};
}

}  // namespace vinorium::appellations
