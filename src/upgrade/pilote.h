#pragma once

// The upgrade run over one cellar folder, without any widget: it finds the
// cellar file, makes sure nobody else has it open, reads its layout, runs the
// migration steps on a working copy beside it, compacts the result and puts it
// in the cellar's place in one rename, keeps a backup of the original and
// writes the log LogMigrevin.txt. Whenever the process dies, the cellar file is
// either the original, byte for byte, or the complete upgraded cellar; the
// next run removes what the interrupted one left and says so. Messages go
// through dialogs(); the window follows the run through the callbacks.
//
// The run's files (see pilote_fichiers.cpp), in the chosen folder:
//   VINORIUM.MDB               the cellar (or a link to it: its target is upgraded, the link stays)
//   Vinorium_sauve_<n>.mdb     the backup of the original of layout n, kept after a successful run
//   LogMigrevin.txt            the log of the last run
// beside the cellar file itself (the link's target), while a run goes:
//   Vinorium_migration_<n>.tmp the working copy the steps run on
//   Compacte.MDB               the compacted result, renamed over the cellar

#include "upgrade/migration.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vinorium::data {
class FileHold;
}

namespace vinorium::upgrade {

struct FichiersMigration;

class PiloteMigrevin {
  public:
    // How a run ended. Every issue but Terminee and TermineeSansCompacter
    // leaves the cellar file as it was.
    enum class Issue {
        PasDeFichier,           // no cellar file in the folder: nothing done, nothing logged
        Indisponible,           // someone else has the file open
        Illisible,              // the file may not be read
        Vide,                   // the file is empty
        PasUneBase,             // the file is not a database
        Tronquee,               // the file was cut short
        Endommagee,             // the file's structure is damaged
        LectureSeule,           // the file may not be written
        DossierLectureSeule,    // the folder of the file (or of its link) may not be written
        VersionIllisible,       // layout unreadable
        VersionPlusRecente,     // layout above 30: a later program's cellar
        DejaAJour,              // layout 30
        Terminee,               // migrated and compacted
        TermineeSansCompacter,  // migrated, the compaction failed
        Restauree,              // a step failed: the cellar is the original
    };

    // What a run found of an earlier run that died (killed, power cut).
    enum class Reprise {
        Aucune,
        AvantRemplacement,  // it died before replacing the cellar: the original was untouched
        ApresRemplacement,  // it died after: the cellar was the complete upgraded one
    };

    struct Rappels {
        std::function<void(const QString& ligne)> ligne;  // a line added to the log
        std::function<void()> efface;                     // the log emptied
        std::function<void(bool occupe)> occupe;          // run starts (true) or ends (false)
        std::function<void(const QString& texte)> info;   // status text
    };

    // What the run needs to know of the cellar file before taking hold of it.
    struct EtatFichier {
        bool lisible = true;
        bool modifiable = true;
        QString dossierProtege;  // a folder the run must write to and may not; empty when none
        qint64 taille = 0;
        QByteArray entete;  // the file's first 100 bytes
    };

    static constexpr int VersionCible = 30;

    explicit PiloteMigrevin(Rappels rappels = {});

    // Called before each statement of the steps (see Migration) and before
    // each file operation of the run (copies, renames, removals), with a
    // description of it; it may throw to stop the run there, as a failing
    // statement would.
    void setAvantInstruction(Migration::AvantInstruction avant) { avant_ = std::move(avant); }

    // The upgrade run on the cellar of a folder.
    Issue cmdMAJ(const QString& dossier);

    // The log of the last run, line by line.
    const QStringList& journal() const { return journal_; }
    int versionActuelle() const { return VersionActuelle; }
    Reprise reprise() const { return reprise_; }

    // The cellar file of a folder: VINORIUM.MDB, its name compared without
    // case; empty when there is none.
    static QString chercheBase(const QString& dossier);
    // The refusal that a file's state calls for before anything is read or
    // written; nothing when the run may go on.
    static std::optional<Issue> examine(const EtatFichier& etat);
    // The layout of a held cellar: 11 without table Version, 0 when its row
    // cannot be read, else the number it holds.
    static int LitVersionBase(data::FileHold& base);
    // The layout a Version value gives: its text as a real number, truncated;
    // 0 when it is not a number.
    static int versionDepuisValeur(const QString& texte);
    // "1.1", "2.0", "3.0": the first digit, a point, the second digit.
    static QString texteVersion(int version);

  private:
    Issue execute(const FichiersMigration& f);
    Issue migre(const FichiersMigration& f, data::FileHold& original);
    // Shows and logs the message of a refusal; dossierProtege is the folder
    // that may not be written, for the refusal that names it.
    Issue refuse(Issue issue, const FichiersMigration& f, const QString& dossierProtege = {});
    void nettoieRestes(const FichiersMigration& f);
    QString interruptionApresRemplacement(const FichiersMigration& f) const;
    void avant(const QString& operation);
    void AjouteInfo(const QString& ligne);
    void ecritJournal(const QString& dossier);

    Rappels rappels_;
    Migration::AvantInstruction avant_;
    QStringList journal_;
    int VersionActuelle = 0;
    Reprise reprise_ = Reprise::Aucune;
    int versionInterrompue_ = 0;  // the layout an interrupted run started from
    QString journalAilleurs_;     // where the log goes when the folder refuses it
};

}  // namespace vinorium::upgrade
