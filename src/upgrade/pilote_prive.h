#pragma once

// Internals of the upgrade run shared by its two files: pilote.cpp (the run)
// and pilote_fichiers.cpp (the run's files and the operations on them).

#include "upgrade/pilote.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace vinorium::upgrade {

// A file operation of the run that failed, with its French message.
class ErreurFichier : public std::runtime_error {
  public:
    explicit ErreurFichier(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// The files of one run. The working copy and the compacted file live beside
// the cellar file itself, so that the rename that publishes the upgraded
// cellar stays within one file system; the backup and the log live in the
// chosen folder, where the user looks.
struct FichiersMigration {
    QString dossier;       // the chosen folder
    QString fichier;       // its cellar file, maybe a link
    QString cible;         // the cellar file itself, links followed: the file replaced
    QString dossierCible;  // the folder of cible

    static FichiersMigration de(const QString& dossier, const QString& fichier);

    // Vinorium_sauve_<n>.mdb in the folder, and its copy under way.
    QString sauvegarde(int version) const;
    QString sauvegardeEnCours(int version) const;
    // Vinorium_migration_<n>.tmp beside the cellar: the working copy.
    QString travail(int version) const;
    // Compacte.MDB beside the cellar: the compacted result.
    QString compacte() const;

    // What a run that died may have left: its working copies and compacted
    // file with their journals, a backup half copied. Regular files only.
    QStringList restes() const;
    // The layout in the name of a working copy; 0 for any other file.
    static int versionDuTravail(const QString& chemin);
};

QString natif(const QString& chemin);

// Reads what examine() needs: permissions, size and the first bytes of the
// cellar, write permissions of the folders the run writes to. A file or
// folder that nobody may read or write (no permission bit at all) counts as
// such even for the administrator, who could otherwise override it: the user
// protected it on purpose.
PiloteMigrevin::EtatFichier releveEtat(const FichiersMigration& f);

// Renames source over destination in one step, then writes the folder of
// destination to disk, so that the rename survives a power cut.
void remplace(const QString& source, const QString& destination);
// Removes a regular file (never a folder or a link); true when none is left.
bool supprime(const QString& chemin);
// Gives a new file the permissions of the one it replaces, and its owner as
// far as the system allows (a run by the administrator leaves the user's
// cellar the user's).
void donneDroitsDe(const QString& nouveau, const QString& modele);

}  // namespace vinorium::upgrade
