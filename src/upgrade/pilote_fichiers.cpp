// The files of an upgrade run: their names, what the run reads of the cellar
// file before holding it, the leftovers of a run that died, and the file
// operations that publish the upgraded cellar durably (rename, folder sync).

#include "upgrade/pilote_prive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vinorium::upgrade {

namespace {

// The %1 takes the layout number. restes() fills it with '*' to find working copies of any layout,
// and versionDuTravail's pattern must keep this same shape.
const char* const kTravail = "Vinorium_migration_%1.tmp";
const char* const kCompacte = "Compacte.MDB";

// Reads errno, so it must run before any other call that could overwrite the failing call's error.
QString erreurSysteme() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether the process may reach a path for mode (R_OK, W_OK) and some
// permission bit allows it at all.
bool accessible(const QString& chemin, int mode, mode_t bits) {
    // A path that stat cannot reach is never accessible. For a folder, X_OK is added to the mode,
    // so W_OK on a folder checks W_OK|X_OK. The bits test holds even for the administrator: a file
    // of mode 0444 asked for W_OK meets the mask 0222, gives 0 and counts as not writable.
    const QByteArray natifChemin = QFile::encodeName(chemin);
    struct stat st {};
    if (::stat(natifChemin.constData(), &st) != 0) {
        return false;
    }
    const int acces = S_ISDIR(st.st_mode) ? mode | X_OK : mode;
    return ::access(natifChemin.constData(), acces) == 0 && (st.st_mode & bits) != 0;
}

// The folder is opened read-only only to get a descriptor for fsync, which writes the folder's
// entries, and so a finished rename, to disk.
void synchroniseDossier(const QString& dossier) {
    // A file system that cannot sync a folder still did the rename.
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString natif(const QString& chemin) {
    return QDir::toNativeSeparators(chemin);
}

// canonicalFilePath follows links and is empty when the file does not exist, so cible then falls
// back to the path as given. A dossier/VINORIUM.MDB linking to /data/cave.mdb gives cible
// /data/cave.mdb and dossierCible /data.
FichiersMigration FichiersMigration::de(const QString& dossier, const QString& fichier) {
    FichiersMigration f;
    f.dossier = QDir(dossier).absolutePath();
    f.fichier = QFileInfo(fichier).absoluteFilePath();
    const QString cible = QFileInfo(f.fichier).canonicalFilePath();
    f.cible = cible.isEmpty() ? f.fichier : cible;
    f.dossierCible = QFileInfo(f.cible).absolutePath();
    return f;
}

QString FichiersMigration::sauvegarde(int version) const {
    return QDir(dossier).filePath(QStringLiteral("Vinorium_sauve_%1.mdb").arg(version));
}

// The .tmp suffix matches the pattern Vinorium_sauve_*.mdb.tmp in restes(), so a backup cut short
// is found by the next run.
QString FichiersMigration::sauvegardeEnCours(int version) const {
    return sauvegarde(version) + QStringLiteral(".tmp");
}

QString FichiersMigration::travail(int version) const {
    return QDir(dossierCible).filePath(QString::fromLatin1(kTravail).arg(version));
}

QString FichiersMigration::compacte() const {
    return QDir(dossierCible).filePath(QString::fromLatin1(kCompacte));
}

QStringList FichiersMigration::restes() const {
    // NoSymLinks keeps links out of the result. CaseSensitive limits matches to the exact case of
    // the names the run writes.
    const QDir::Filters fichiersSeuls = QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive;
    QStringList trouves;
    auto cherche = [&](const QString& ou, const QStringList& modeles) {
        const QDir d(ou);
        for (const QString& nom : d.entryList(modeles, fichiersSeuls, QDir::Name)) {
            const QString chemin = d.filePath(nom);
            if (!trouves.contains(chemin)) {
                trouves << chemin;
            }
        }
    };
    const QString travail = QString::fromLatin1(kTravail).arg(QLatin1Char('*'));
    const QString compacte = QString::fromLatin1(kCompacte);
    cherche(dossierCible,
            {travail, travail + QStringLiteral("-journal"), compacte, compacte + QStringLiteral("-journal")});
    cherche(dossier, {QStringLiteral("Vinorium_sauve_*.mdb.tmp")});
    return trouves;
}

int FichiersMigration::versionDuTravail(const QString& chemin) {
    // Matched on the file name alone: Vinorium_migration_12.tmp gives 12, while
    // Vinorium_migration_12.tmp-journal gives 0.
    static const QRegularExpression nom(QStringLiteral("^Vinorium_migration_(\\d+)\\.tmp$"));
    const QRegularExpressionMatch m = nom.match(QFileInfo(chemin).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

PiloteMigrevin::EtatFichier releveEtat(const FichiersMigration& f) {
    PiloteMigrevin::EtatFichier etat;
    etat.lisible = accessible(f.fichier, R_OK, S_IRUSR | S_IRGRP | S_IROTH);
    etat.modifiable = accessible(f.fichier, W_OK, S_IWUSR | S_IWGRP | S_IWOTH);
    // The chosen folder is checked before the cellar's own folder, and only the first one that may
    // not be written is kept.
    for (const QString& dossier : {f.dossier, f.dossierCible}) {
        if (!accessible(dossier, W_OK, S_IWUSR | S_IWGRP | S_IWOTH)) {
            etat.dossierProtege = dossier;
            break;
        }
    }
    QFile fichier(f.fichier);
    etat.taille = fichier.size();
    // A file that passed the permission check but fails to open is marked unreadable too. entete
    // is shorter than 100 bytes for a shorter file.
    if (etat.lisible && fichier.open(QIODevice::ReadOnly)) {
        etat.entete = fichier.read(100);
    } else {
        etat.lisible = false;
    }
    return etat;
}

void remplace(const QString& source, const QString& destination) {
    // rename() replaces the destination in one step only within one file system. Across two it
    // fails, and the destination stays as it was.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0) {
        throw ErreurFichier(QStringLiteral("Impossible de remplacer le fichier %1 par %2 : %3")
                                .arg(natif(destination), natif(source), erreurSysteme()));
    }
    synchroniseDossier(QFileInfo(destination).absolutePath());
}

bool supprime(const QString& chemin) {
    const QByteArray natifChemin = QFile::encodeName(chemin);
    struct stat st {};
    // lstat does not follow links. A path already gone counts as removed. Any other lstat failure,
    // a folder or a link gives false, and nothing is touched.
    if (::lstat(natifChemin.constData(), &st) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(st.st_mode) && ::unlink(natifChemin.constData()) == 0;
}

void donneDroitsDe(const QString& nouveau, const QString& modele) {
    struct stat st {};
    const QByteArray natifNouveau = QFile::encodeName(nouveau);
    if (::stat(QFile::encodeName(modele).constData(), &st) != 0) {
        return;
    }
    // The owner first: changing it may clear the set-id bits that chmod sets.
    if (::chown(natifNouveau.constData(), st.st_uid, st.st_gid) != 0) {
        // Only the administrator may give a file away; anyone else keeps it.
    }
    // 07777 copies the permission, set-id and sticky bits of the model. A failing chmod throws,
    // while a failing chown above is ignored.
    if (::chmod(natifNouveau.constData(), st.st_mode & 07777) != 0) {
        throw ErreurFichier(QStringLiteral("Impossible de donner au fichier %1 les droits de %2 : %3")
                                .arg(natif(nouveau), natif(modele), erreurSysteme()));
    }
}

}  // namespace vinorium::upgrade
