/*
 * Implements the registry and file steps on the local-machine settings store and the file system,
 * and the cellar management built on them. GestionBases keeps lignes_, a copy of the registry's
 * alias rows. Charge fills it; Cree, Renomme, Supprime and Reconnecte change it in place only
 * after their registry and file steps succeed, and only another Charge rereads it. Every registry
 * or file step goes through ops_, and every question or message through dialogs(), so a replaced
 * OperationsBases can make any single step fail. The row indexes the operations take are positions
 * in lignes_, so Charge has to run before them.
 */
#include "options/gestionbases.h"

#include "data/engine/database.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "data/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vinorium::options {

namespace {

// The statut marker of the cellar in use: Charge and Reconnecte set it, and Protegee and
// Reconnecte test rows against it.
const QString kActif = QStringLiteral("Actif");
const QString kParDefaut = QStringLiteral(" (base par défaut)");
const QString kTitreAlias = QStringLiteral("Saisir un nom d'alias");
const QString kExisteDeja = QStringLiteral("Cet alias existe déjà.");

// Longest alias: the name of a file and a registry key, shown in a list column.
constexpr qsizetype kLongueurMaxAlias = 50;

// The alias is appended to the aliases key as it stands, with no separator added here.
QString cleAlias(const QString& alias) {
    return SettingsStore::aliasesKey() + alias;
}

// Two paths naming the same file (both given).
bool memeFichier(const QString& a, const QString& b) {
    // With an empty path there is nothing to compare, so Protegee never refuses a row by file when
    // the default alias has no Path.
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Canonical paths resolve links and "." or ".." parts, so two spellings of one existing file
    // compare equal.
    if (fa.exists() && fb.exists()) {
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    }
    // A missing file has no canonical path, so the absolute paths are compared as text.
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The file of an alias: next to refFile, named after the alias.
QString fichierPour(const QString& refFile, const QString& alias) {
    // For example refFile "/caves/Vinorium.mdb" and alias "Bordeaux" give "/caves/Bordeaux.mdb".
    return QFileInfo(refFile).absolutePath() + QLatin1Char('/') + alias + QStringLiteral(".mdb");
}

}  // namespace

// ---------------------------------------------------------------------------
// Default operations.

std::optional<QStringList> OperationsBases::aliases() {
    SettingsStore store(SettingsRoot::LocalMachine);
    // An aliases key that cannot be opened gives no list at all, which Charge turns into an empty
    // list.
    if (!store.openKeyReadOnly(SettingsStore::aliasesKey())) {
        return std::nullopt;
    }
    return store.keyNames();
}

std::optional<QString> OperationsBases::cheminAlias(const QString& alias) {
    SettingsStore store(SettingsRoot::LocalMachine);
    // An empty alias is turned away before the store is opened, because cleAlias("") would name
    // the aliases key itself.
    if (alias.isEmpty() || !store.openKeyReadOnly(cleAlias(alias))) {
        return std::nullopt;
    }
    return store.readString(QStringLiteral("Path"));
}

bool OperationsBases::creeAlias(const QString& alias, const QString& chemin) {
    SettingsStore store(SettingsRoot::LocalMachine);
    // An existing alias is never written over.
    if (store.keyExists(cleAlias(alias))) {
        return false;
    }
    if (!store.openKey(cleAlias(alias), true)) {
        return false;
    }
    const bool ecrit = store.writeString(QStringLiteral("Path"), chemin);
    store.closeKey();
    // The Path is read back through cheminAlias, a virtual call, so a key that holds anything
    // other than chemin is removed and counts as a failure.
    if (!ecrit || cheminAlias(alias) != chemin) {
        store.deleteKey(cleAlias(alias));
        return false;
    }
    return true;
}

bool OperationsBases::supprimeAlias(const QString& alias) {
    SettingsStore store(SettingsRoot::LocalMachine);
    // Success needs both the delete to report success and the key to be gone afterwards.
    return store.deleteKey(cleAlias(alias)) && !store.keyExists(cleAlias(alias));
}

bool OperationsBases::existe(const QString& fichier) {
    // An empty name is never taken as an existing file.
    return !fichier.isEmpty() && QFileInfo::exists(fichier);
}

std::optional<QString> OperationsBases::refusBase(const QString& fichier) {
    try {
        data::Database db;
        db.open(fichier);
        // Any file that opens without a "Vins" table (in any case) is refused; an open that throws
        // gives the engine's message instead.
        if (!db.tableNames().contains(QStringLiteral("Vins"), Qt::CaseInsensitive)) {
            return QStringLiteral("Le fichier %1 n'est pas une base de cave")
                .arg(QDir::toNativeSeparators(fichier));
        }
        return std::nullopt;
    } catch (const data::EngineError& e) {
        return e.message();
    }
}

bool OperationsBases::copie(const QString& source, const QString& destination, QString& raison) {
    // This early check gives a clearer message than the failing rename below would.
    if (QFileInfo::exists(destination)) {
        raison = QStringLiteral("Le fichier %1 existe déjà").arg(QDir::toNativeSeparators(destination));
        return false;
    }
    // The copy is made beside its destination under a name of its own, then
    // takes its name in one rename that never replaces a file: a failure at any
    // point leaves no half-made cellar under the new name.
    const QString temporaire = QFileInfo(destination).absolutePath() + QStringLiteral("/.copie-") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    try {
        // The copy is made by compacting the source into the temporary file.
        data::Database::compact(source, temporaire);
    } catch (const data::EngineError& e) {
        QFile::remove(temporaire);
        raison = e.message();
        return false;
    }
    // The temporary file sits in the destination's directory, so the rename stays within one
    // directory, and QFile::rename fails rather than replace an existing destination.
    if (!QFile::rename(temporaire, destination)) {
        QFile::remove(temporaire);
        raison =
            QStringLiteral("Le fichier %1 ne peut pas être créé").arg(QDir::toNativeSeparators(destination));
        return false;
    }
    return true;
}

bool OperationsBases::renomme(const QString& de, const QString& vers) {
    return QFile::rename(de, vers);
}

bool OperationsBases::supprimeFichier(const QString& fichier) {
    return QFile::remove(fichier);
}

void OperationsBases::connecte(data::Database& db, const QString& alias) {
    db.openAlias(alias);
}

// ---------------------------------------------------------------------------

QString LigneAlias::nomAffiche() const {
    // The default row shows aliasParDefaut() and not its own nom, so a key spelled "VINORIUM" is
    // still shown as "Vinorium (base par défaut)".
    return parDefaut ? GestionBases::aliasParDefaut() + kParDefaut : nom;
}

std::optional<QString> RefusNomAlias(const QString& nom) {
    // The checks run in this order and the first failure is returned: " Rhône" fails the second
    // check, "a..b" only the last one. An empty name gets the first message.
    if (nom.trimmed().isEmpty()) {
        return QStringLiteral("Le nom d'alias ne peut pas être fait que d'espaces.");
    }
    if (nom != nom.trimmed()) {
        return QStringLiteral("Le nom d'alias ne peut ni commencer ni finir par un espace.");
    }
    // The length counts QString units, so a character outside the basic plane counts twice.
    if (nom.size() > kLongueurMaxAlias) {
        return QStringLiteral("Le nom d'alias ne peut pas dépasser %1 caractères.").arg(kLongueurMaxAlias);
    }
    static const QString interdits = QStringLiteral("/\\[]=:*?\"<>|");
    for (const QChar c : nom) {
        // Besides the listed characters, any control character (category Cc) is refused.
        if (interdits.contains(c) || c.category() == QChar::Other_Control) {
            return QStringLiteral(
                "Le nom d'alias ne peut contenir aucun des caractères / \\ [ ] = : * ? \" < > |.");
        }
    }
    if (nom.startsWith(QLatin1Char('.')) || nom.contains(QStringLiteral(".."))) {
        return QStringLiteral("Le nom d'alias ne peut ni commencer par un point ni contenir \"..\".");
    }
    return std::nullopt;
}

// An injected object is not owned and must outlive this management; without one, ops_ points at
// the member defaut_.
GestionBases::GestionBases(OperationsBases* ops) : ops_(ops ? ops : &defaut_) {}

void GestionBases::Charge() {
    // The list is emptied first, so a registry that cannot be read leaves an empty list, not the
    // old rows.
    lignes_.clear();
    const std::optional<QStringList> noms = ops_->aliases();
    if (!noms) {
        return;
    }
    bool defautVu = false;
    for (const QString& nom : *noms) {
        LigneAlias ligne;
        ligne.nom = nom;
        // The alias in use is matched without case, as in AliasExiste and Protegee.
        ligne.statut = nom.compare(programme().AliasCourant, Qt::CaseInsensitive) == 0 ? kActif : QString();
        ligne.chemin = ops_->cheminAlias(nom).value_or(QStringLiteral("?"));
        // The default row is the alias "Vinorium" itself, not any name that
        // begins like it.
        ligne.parDefaut = !defautVu && nom.compare(aliasParDefaut(), Qt::CaseInsensitive) == 0;
        // Only the first row named like the default alias, without case, is flagged, should the
        // registry hold two such names.
        defautVu = defautVu || ligne.parDefaut;
        lignes_ << ligne;
    }
}

bool GestionBases::AliasExiste(const QString& nom) const {
    // The default alias counts as taken even when no row holds it.
    if (nom.compare(aliasParDefaut(), Qt::CaseInsensitive) == 0) {
        return true;
    }
    for (const LigneAlias& ligne : lignes_) {
        // A prefix match is enough: with a row "Bordeaux", typing "bord" is refused as taken,
        // while "Bordeaux2" is accepted because "Bordeaux" does not begin with it.
        if (ligne.nomAffiche().startsWith(nom, Qt::CaseInsensitive) ||
            ligne.nom.startsWith(nom, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> GestionBases::DemandeNom(const QString& titre, const QString& invite) const {
    const std::optional<QString> saisi = dialogs().input(titre, invite, QString());
    // Cancelling and an empty entry both end silently; only a malformed or taken name shows a
    // message.
    if (!saisi || saisi->isEmpty()) {
        return std::nullopt;
    }
    if (const auto refus = RefusNomAlias(*saisi)) {
        dialogs().warning(*refus);
        return std::nullopt;
    }
    if (AliasExiste(*saisi)) {
        dialogs().information(kExisteDeja);
        return std::nullopt;
    }
    return saisi;
}

bool GestionBases::Cree() {
    const std::optional<QString> nom = DemandeNom(
        kTitreAlias,
        QStringLiteral("Saisir un nom pour le nouvel alias. Si un fichier avec ce nom existe déjà, il sera "
                       "associé au nouvel alias, sinon une nouvelle base de données sera créée avec ce nom "
                       "d'alias, par recopie de la base par défaut 'Vinorium'."));
    if (!nom) {
        return false;
    }
    // The default alias's Path gives both the directory of the new file and the source of the
    // copy.
    const std::optional<QString> defaut = ops_->cheminAlias(aliasParDefaut());
    if (!defaut || defaut->isEmpty()) {
        dialogs().error(QStringLiteral("La clé de registre par défaut est introuvable."));
        return false;
    }
    const QString& d = *defaut;
    const QString f = fichierPour(d, *nom);
    bool copiee = false;
    // An existing file is attached as it is, after confirmation and the cellar check; nothing is
    // copied over it.
    if (ops_->existe(f)) {
        if (dialogs().ask(QStringLiteral("Voulez-vous associer le nouveau nom au fichier existant '") + f +
                              QStringLiteral("' ?"),
                          DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
            return false;
        }
        // A file that is not a cellar would only fail later, at the switch.
        if (const auto refus = ops_->refusBase(f)) {
            dialogs().error(QStringLiteral("Le fichier '") + f +
                            QStringLiteral("' ne peut pas être associé : ce n'est pas une base de vins.\n") +
                            *refus);
            return false;
        }
    } else {
        if (dialogs().ask(QStringLiteral("Le fichier correspondant '") + f +
                              QStringLiteral("' n'existe pas. Voulez-vous le créer par recopie de la base "
                                             "par défaut '") +
                              d + QStringLiteral("' ?"),
                          DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
            return false;
        }
        // The copy source is checked only now, after the user has agreed to the copy.
        if (!ops_->existe(d)) {
            dialogs().error(QStringLiteral("Le fichier de la base par défaut '") + d +
                            QStringLiteral("' est introuvable."));
            return false;
        }
        QString raison;
        if (!ops_->copie(d, f, raison)) {
            dialogs().error(QStringLiteral("Erreur lors de la recopie du fichier de base de données.\n") +
                            raison);
            return false;
        }
        copiee = true;
    }
    if (!ops_->creeAlias(*nom, f)) {
        // Only a file copied here is removed; an existing file that was attached is left alone.
        if (copiee) {
            ops_->supprimeFichier(f);  // the copy made above, nobody else knows it yet
        }
        dialogs().error(QStringLiteral("Erreur lors de création de la clé de registre."));
        return false;
    }
    // The new row is appended without rereading the registry; it is neither active nor the
    // default.
    lignes_ << LigneAlias{*nom, QString(), f, false};
    return true;
}

bool GestionBases::Protegee(int i) const {
    const LigneAlias& ligne = lignes_.at(i);
    const Programme& p = programme();
    // A default alias whose key cannot be opened gives an empty path, which memeFichier never
    // matches.
    const QString fichierDefaut = ops_->cheminAlias(aliasParDefaut()).value_or(QString());
    if (ligne.parDefaut || ligne.nom.compare(aliasParDefaut(), Qt::CaseInsensitive) == 0 ||
        memeFichier(ligne.chemin, fichierDefaut)) {
        dialogs().warning(QStringLiteral("L'alias de base par défaut n'est pas modifiable."));
        return true;
    }
    // The file in use is the open connection's path, or CheminBase when no connection is open.
    const QString fichierCourant = p.dbBase.isOpen() ? p.dbBase.path() : p.CheminBase;
    if (ligne.statut == kActif || ligne.nom.compare(p.AliasCourant, Qt::CaseInsensitive) == 0 ||
        memeFichier(ligne.chemin, fichierCourant)) {
        dialogs().warning(
            QStringLiteral("L'alias en cours d'utilisation n'est pas modifiable. Reconnectez-vous avec "
                           "l'alias par défaut avant de modifier cet alias."));
        return true;
    }
    return false;
}

bool GestionBases::Renomme(int i) {
    // The index is checked before Protegee, which reads the row with at().
    if (i < 0 || i >= lignes_.size() || Protegee(i)) {
        return false;
    }
    const std::optional<QString> nom = DemandeNom(kTitreAlias, kTitreAlias);
    if (!nom) {
        return false;
    }
    const QString ancien = lignes_.at(i).nom;
    // The Path is reread from the registry rather than taken from the row, whose chemin may be
    // "?"; a key that cannot be opened ends the rename without a message.
    const std::optional<QString> chemin = ops_->cheminAlias(ancien);
    if (!chemin) {
        return false;
    }
    const QString& p = *chemin;
    const QString f = fichierPour(p, *nom);
    // For example renaming "Bordeaux" to "Loire" with Path "/caves/Bordeaux.mdb" targets
    // "/caves/Loire.mdb", and refuses if that file already exists.
    if (ops_->existe(f)) {
        dialogs().warning(QStringLiteral("Le fichier ") + Quote(f) +
                          QStringLiteral(" existe déjà. Supprimer ou renommer ce fichier d'abord."));
        return false;
    }
    // The file moves first; each later failure undoes the steps before it, in reverse order.
    if (p.isEmpty() || !ops_->renomme(p, f)) {
        dialogs().error(QStringLiteral("Erreur lors du renommage du fichier ") + Quote(p) +
                        QStringLiteral("."));
        return false;
    }
    // The new key is written before the old one goes, so that the cellar is
    // known under one name or the other at every moment; a failure puts the
    // file and the keys back.
    if (!ops_->creeAlias(*nom, f)) {
        ops_->renomme(f, p);
        dialogs().error(QStringLiteral("Erreur lors de la création de la clé de registre."));
        return false;
    }
    if (!ops_->supprimeAlias(ancien)) {
        // The rollback removes the new key before it moves the file back, the exact reverse of the
        // steps.
        ops_->supprimeAlias(*nom);
        ops_->renomme(f, p);
        dialogs().error(QStringLiteral("Erreur lors de la suppression de la clé de registre."));
        return false;
    }
    // The row keeps its position and parDefaut; Protegee has already refused the default and
    // active rows.
    LigneAlias& ligne = lignes_[i];
    ligne.nom = *nom;
    ligne.statut.clear();
    ligne.chemin = f;
    return true;
}

bool GestionBases::Supprime(int i) {
    if (i < 0 || i >= lignes_.size() || Protegee(i)) {
        return false;
    }
    const QString nom = lignes_.at(i).nom;
    if (dialogs().ask(QStringLiteral("Etes-vous sûr de vouloir supprimer l'alias '") + nom +
                          QStringLiteral("' (le fichier de base de données associé ne sera pas supprimé) ?"),
                      DialogService::Buttons::OkCancel) != DialogService::Answer::Ok) {
        return false;
    }
    // An alias whose key cannot be opened is left as it is, silently. Only the key is removed,
    // never the file.
    if (!ops_->cheminAlias(nom) || !ops_->supprimeAlias(nom)) {
        return false;
    }
    lignes_.removeAt(i);
    return true;
}

bool GestionBases::Reconnecte(int i, HoteBascule& hote) {
    if (i < 0 || i >= lignes_.size()) {
        return false;
    }
    Programme& p = programme();
    const LigneAlias ligne = lignes_.at(i);
    // Reconnecte does not call Protegee: switching to the default cellar is allowed.
    if (ligne.statut == kActif) {
        dialogs().information(QStringLiteral("Cette base est déjà connectée."));
        return false;
    }
    if (!ops_->existe(ligne.chemin)) {
        dialogs().error(QStringLiteral("Le fichier '") + ligne.chemin + QStringLiteral("' est introuvable"));
        return false;
    }
    // The field being edited is committed first, so the save prompt sees what was typed.
    hote.SimulerSortieChamp();
    switch (hote.ValideMaj(true, true)) {
        case DialogService::Answer::Cancel:
            return false;
        case DialogService::Answer::Yes:
            if (!hote.SauveVin()) {
                return false;  // the card keeps what was typed; the error has been shown
            }
            break;
        // Any answer other than Cancel or Yes clears the card without saving.
        default:
            hote.EffaceVin();
            break;
    }
    const QString alias = ligne.nom;
    const int versionCourante = p.VersionBase;
    {
        // The trial runs on a connection of its own, so a cellar that cannot be opened or has the
        // wrong layout never touches p.dbBase.
        data::Database essai;
        try {
            ops_->connecte(essai, alias);
        } catch (const data::EngineError& e) {
            dialogs().error(QStringLiteral("Impossible de se connecter à la base de données \n") +
                            e.message());
            return false;
        }
        // VerifieVersionBase runs on the trial connection; whatever it leaves in p.VersionBase is
        // then put back to the value saved above.
        const bool bonneVersion = VerifieVersionBase(essai);
        p.VersionBase = versionCourante;
        if (!bonneVersion) {
            dialogs().error(QStringLiteral("La base de données ") + Quote(alias) +
                            QStringLiteral(" (fichier ") + Quote(ligne.chemin) +
                            QStringLiteral(") n'est pas dans la bonne version. Essayez d'utiliser 'Migrevin' "
                                           "pour mettre à jour votre base"));
            return false;
        }
    }
    const QString ancienAlias = p.AliasCourant;
    // The previous file is taken before the switch, because a failed connecte may already have
    // changed p.dbBase.
    const QString ancienChemin = p.dbBase.isOpen() ? p.dbBase.path() : p.CheminBase;
    try {
        ops_->connecte(p.dbBase, alias);
    } catch (const data::EngineError& e) {
        // The cellar went away between the trial and now: back to the one in use.
        dialogs().error(QStringLiteral("Impossible de se connecter à la base de données ") + Quote(alias) +
                        QStringLiteral(".\n") + e.message());
        try {
            // A failure here is only reported: the window is recreated on whatever connection
            // remains.
            p.dbBase.open(ancienChemin);
        } catch (const data::EngineError& retour) {
            dialogs().error(QStringLiteral("Impossible de se reconnecter à la base de données ") +
                            Quote(ancienAlias) + QStringLiteral(".\n") + retour.message());
        }
        // The window is recreated on the failure path too, since p.dbBase may no longer be the
        // connection it was built on.
        hote.RecreeFenetre();
        return false;
    }
    p.AliasCourant = alias;
    p.DerniereBase = alias;
    p.CheminBase = p.dbBase.path();
    p.VersionBase = 30;
    // Exactly one row, row i, ends up marked active.
    for (qsizetype j = 0; j < lignes_.size(); ++j) {
        lignes_[j].statut = j == i ? kActif : QString();
    }
    hote.RecreeFenetre();
    return true;
}

}  // namespace vinorium::options
