// The upgrade run: the checks that refuse a file, the hold on the cellar, the
// leftovers of a run that died, the steps on the working copy and the
// publication of the result, the messages and the log.

#include "upgrade/pilote.h"

#include "data/dialogservice.h"
#include "data/engine/database.h"
#include "data/paths.h"
#include "upgrade/pilote_prive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace vinorium::upgrade {

namespace {

// The refusals of a file the run does not touch, with their message, shown in
// an error box and added to the log: %1 is the cellar file, %2 the folder that
// may not be written, %3 the layout found, %4 the layout produced.
struct Refus {
    PiloteMigrevin::Issue issue;
    const char* message;
};

const Refus kRefus[] = {
    {PiloteMigrevin::Issue::Illisible,
     "Le fichier %1 ne peut pas être lu : l'accès en lecture est refusé. Vérifiez ses droits d'accès puis "
     "recommencez. La base de données n'a pas été modifiée."},
    {PiloteMigrevin::Issue::Vide,
     "Le fichier %1 est vide : ce n'est pas une base de données Vinorium. Il n'a pas été modifié."},
    {PiloteMigrevin::Issue::PasUneBase,
     "Le fichier %1 n'est pas une base de données Vinorium. Il n'a pas été modifié."},
    {PiloteMigrevin::Issue::Tronquee,
     "Le fichier %1 est incomplet : sa fin manque, par exemple après une copie interrompue. La base de "
     "données ne peut pas être mise à jour ; remplacez-la par une copie complète. Le fichier n'a pas été "
     "modifié."},
    {PiloteMigrevin::Issue::Endommagee,
     "Le fichier %1 est endommagé : la base de données ne peut pas être mise à jour ; remplacez-la par une "
     "copie de sauvegarde. Le fichier n'a pas été modifié."},
    {PiloteMigrevin::Issue::LectureSeule,
     "Le fichier %1 est en lecture seule : la mise à jour doit le remplacer. Autorisez l'écriture de ce "
     "fichier puis recommencez. La base de données n'a pas été modifiée."},
    {PiloteMigrevin::Issue::DossierLectureSeule,
     "Le répertoire %2 est en lecture seule : la mise à jour doit y écrire la copie de sauvegarde et la "
     "nouvelle base. Autorisez l'écriture dans ce répertoire puis recommencez. La base de données n'a pas "
     "été "
     "modifiée."},
    {PiloteMigrevin::Issue::VersionPlusRecente,
     "La base de données Vinorium est en version %3, plus récente que celle que ce logiciel sait produire "
     "(%4). Elle n'a pas été modifiée : ouvrez-la avec la version de Vinorium qui l'a créée."},
};

const char* const kIndisponible =
    "La base de données Vinorium n'est pas disponible pour effectuer la mise à jour.Vérifiez que Vinorium "
    "n'est pas en cours d'exécution.";
const char* const kEchec =
    "Une erreur s'est produite pendant la mise à jour. La base de données initiale à été restaurée.";

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Puts the values in place of the markers %1 to %9 of a text, in one pass:
// each marker stands for its own value wherever it is and whichever others
// are there, and a value holding "%2" stays as it is.
//   remplitMarques("Le répertoire %2", {"a", "/b"}) == "Le répertoire /b"
QString remplitMarques(const QString& texte, const QStringList& valeurs) {
    QString sortie;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const qsizetype n = i + 1 < texte.size() ? texte.at(i + 1).digitValue() : -1;
        if (texte.at(i) == QLatin1Char('%') && n >= 1 && n <= valeurs.size()) {
            sortie += valeurs.at(n - 1);
            ++i;
        } else {
            sortie += texte.at(i);
        }
    }
    return sortie;
}

}  // namespace

PiloteMigrevin::PiloteMigrevin(Rappels rappels) : rappels_(std::move(rappels)) {}

QString PiloteMigrevin::chercheBase(const QString& dossier) {
    const QDir dir(dossier);
    if (dossier.isEmpty() || !dir.exists()) {
        return QString();
    }
    const QString nom = QStringLiteral("VINORIUM.MDB");
    if (QFileInfo(dir.filePath(nom)).isFile()) {
        return dir.filePath(nom);
    }
    const QStringList fichiers = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& fichier : fichiers) {
        if (fichier.compare(nom, Qt::CaseInsensitive) == 0) {
            return dir.filePath(fichier);
        }
    }
    return QString();
}

std::optional<PiloteMigrevin::Issue> PiloteMigrevin::examine(const EtatFichier& etat) {
    if (!etat.lisible) {
        return Issue::Illisible;
    }
    switch (data::Database::shapeOf(etat.entete, etat.taille)) {
        case data::Database::FileShape::Empty:
            return Issue::Vide;
        case data::Database::FileShape::NotSqlite:
            return Issue::PasUneBase;
        case data::Database::FileShape::Truncated:
            return Issue::Tronquee;
        case data::Database::FileShape::Sound:
            break;
    }
    if (!etat.modifiable) {
        return Issue::LectureSeule;
    }
    if (!etat.dossierProtege.isEmpty()) {
        return Issue::DossierLectureSeule;
    }
    return std::nullopt;
}

int PiloteMigrevin::versionDepuisValeur(const QString& valeur) {
    QString texte = valeur.trimmed();
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double nombre = texte.toDouble(&ok);
    if (!ok || !std::isfinite(nombre)) {
        return 0;
    }
    const double tronque = std::trunc(nombre);
    if (tronque >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (tronque <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(tronque);
}

int PiloteMigrevin::LitVersionBase(data::FileHold& base) {
    try {
        if (!base.hasTable(QStringLiteral("Version"))) {
            return 11;
        }
        const QVariant valeur = base.firstValue(QStringLiteral("Version"), QStringLiteral("Version"));
        return valeur.isNull() ? 0 : versionDepuisValeur(valeur.toString());
    } catch (const data::EngineError&) {
        return 0;
    }
}

QString PiloteMigrevin::texteVersion(int version) {
    const QString chiffres = QString::number(version);
    return chiffres.left(1) + QLatin1Char('.') + chiffres.mid(1, 1);
}

void PiloteMigrevin::AjouteInfo(const QString& ligne) {
    journal_ << ligne;
    if (rappels_.ligne) {
        rappels_.ligne(ligne);
    }
}

void PiloteMigrevin::avant(const QString& operation) {
    if (avant_) {
        avant_(operation);
    }
}

PiloteMigrevin::Issue PiloteMigrevin::cmdMAJ(const QString& dossier) {
    const QString fichier = chercheBase(dossier);
    if (fichier.isEmpty()) {
        dialogs().information(QStringLiteral("Pas de fichier VINORIUM.MDB dans ce répertoire"));
        return Issue::PasDeFichier;
    }
    if (rappels_.occupe) {
        rappels_.occupe(true);
    }
    journal_.clear();
    reprise_ = Reprise::Aucune;
    VersionActuelle = 0;
    journalAilleurs_.clear();
    if (rappels_.efface) {
        rappels_.efface();
    }
    AjouteInfo(QStringLiteral("Ouvre la base de données ..."));
    const FichiersMigration f = FichiersMigration::de(dossier, fichier);
    const Issue issue = execute(f);
    if (rappels_.info) {
        rappels_.info(QStringLiteral("Prêt"));
    }
    AjouteInfo(QStringLiteral("Prêt"));
    ecritJournal(f.dossier);
    if (rappels_.occupe) {
        rappels_.occupe(false);
    }
    return issue;
}

PiloteMigrevin::Issue PiloteMigrevin::refuse(Issue issue, const FichiersMigration& f,
                                             const QString& dossierProtege) {
    for (const Refus& r : kRefus) {
        if (r.issue != issue) {
            continue;
        }
        QString message =
            remplitMarques(u(r.message), {natif(f.fichier), natif(dossierProtege),
                                          texteVersion(VersionActuelle), texteVersion(VersionCible)});
        if (issue == Issue::DossierLectureSeule && dossierProtege == f.dossier) {
            // The log cannot go beside the cellar either.
            journalAilleurs_ = QDir(paths::dataDir()).filePath(QStringLiteral("LogMigrevin.txt"));
            message += QStringLiteral(" Le compte rendu de la mise à jour est dans le fichier %1.")
                           .arg(natif(journalAilleurs_));
        }
        AjouteInfo(message);
        dialogs().error(message);
        break;
    }
    return issue;
}

PiloteMigrevin::Issue PiloteMigrevin::execute(const FichiersMigration& f) {
    // What the file is, read before taking hold of it: once held, it is read
    // through the hold only (see data::FileHold).
    const EtatFichier etat = releveEtat(f);
    if (const std::optional<Issue> refus = examine(etat)) {
        return refuse(*refus, f, etat.dossierProtege);
    }
    // From here to the end of the run nobody else reads or writes the cellar:
    // neither Vinorium nor any other SQLite program.
    data::FileHold original;
    try {
        original.acquire(f.fichier);
    } catch (const data::FileHold::Refused& e) {
        AjouteInfo(e.message());
        if (e.refusal() == data::FileHold::Refusal::NotADatabase) {
            return refuse(Issue::Endommagee, f);
        }
        dialogs().error(u(kIndisponible));
        return Issue::Indisponible;
    }
    const QString defaut = original.check();
    if (!defaut.isEmpty()) {
        original.release();
        AjouteInfo(defaut);
        return refuse(Issue::Endommagee, f);
    }

    AjouteInfo(QStringLiteral("Recherche des informations ..."));
    VersionActuelle = LitVersionBase(original);
    AjouteInfo(QStringLiteral("Version de la base actuelle : ") + texteVersion(VersionActuelle));
    nettoieRestes(f);
    if (VersionActuelle < 1 || VersionActuelle >= VersionCible) {
        // Nothing to do: the cellar is free again while the message shows.
        original.release();
    }

    if (VersionActuelle < 1) {
        AjouteInfo(QStringLiteral("Impossible de récupérer la version de votre base de données"));
        dialogs().error(QStringLiteral(
            "Impossible de récupérer la version de votre base de données. Contactez le support "
            "pour vérifier la validité de votre base de données."));
        return Issue::VersionIllisible;
    }
    if (VersionActuelle > VersionCible) {
        return refuse(Issue::VersionPlusRecente, f);
    }
    if (VersionActuelle == VersionCible) {
        AjouteInfo(
            QStringLiteral("La version de la base de données Vinorium est déjà compatible avec la version du "
                           "logiciel que vous utilisez"));
        if (reprise_ == Reprise::ApresRemplacement) {
            dialogs().information(interruptionApresRemplacement(f));
        } else {
            dialogs().information(QStringLiteral(
                "La version de la base de données Vinorium est déjà compatible avec la version du "
                "logiciel que vous utilisez. Il n'est pas nécessaire de faire de mise à jour."));
        }
        return Issue::DejaAJour;
    }
    return migre(f, original);
}

void PiloteMigrevin::nettoieRestes(const FichiersMigration& f) {
    const QStringList restes = f.restes();
    if (restes.isEmpty()) {
        return;
    }
    versionInterrompue_ = 0;
    QStringList laisses;
    for (const QString& reste : restes) {
        versionInterrompue_ = std::max(versionInterrompue_, FichiersMigration::versionDuTravail(reste));
        if (!supprime(reste)) {
            laisses << natif(reste);
        }
    }
    // A run dies after the rename only once the cellar is the complete
    // upgraded one; before it, the cellar was never written.
    if (VersionActuelle == VersionCible && versionInterrompue_ > 0) {
        reprise_ = Reprise::ApresRemplacement;
        AjouteInfo(QStringLiteral(
            "Une mise à jour précédente a été interrompue après avoir remplacé la base de données : la base "
            "est complète et ses fichiers de travail ont été supprimés."));
    } else {
        reprise_ = Reprise::AvantRemplacement;
        AjouteInfo(
            QStringLiteral("Une mise à jour précédente a été interrompue avant de remplacer la base de "
                           "données : la base est "
                           "restée telle qu'elle était et ses fichiers de travail ont été supprimés."));
    }
    if (!laisses.isEmpty()) {
        AjouteInfo(QStringLiteral("Impossible de supprimer : %1").arg(laisses.join(QStringLiteral(", "))));
    }
}

QString PiloteMigrevin::interruptionApresRemplacement(const FichiersMigration& f) const {
    QString message = QStringLiteral(
        "Une mise à jour précédente a été interrompue juste avant sa fin, alors que la base de données était "
        "déjà remplacée par la base mise à jour : elle est complète et compatible avec la version du "
        "logiciel "
        "que vous utilisez.");
    const QString sauvegarde = f.sauvegarde(versionInterrompue_);
    if (QFileInfo(sauvegarde).isFile()) {
        message += QStringLiteral(" La base de données d'origine est conservée dans le fichier %1.")
                       .arg(natif(sauvegarde));
    }
    return message;
}

PiloteMigrevin::Issue PiloteMigrevin::migre(const FichiersMigration& f, data::FileHold& original) {
    const QString travail = f.travail(VersionActuelle);
    const QString sauvegarde = f.sauvegarde(VersionActuelle);
    const QString sauvegardeEnCours = f.sauvegardeEnCours(VersionActuelle);
    data::Database base;
    Migration migration(base, [this](const QString& ligne) { AjouteInfo(ligne); });
    migration.setAvantInstruction(avant_);
    data::FileHold publiee;  // the new cellar, from its check to the end of the run
    bool sauvegardee = false;
    bool etapesFinies = false;
    QString erreur;
    auto echec = [&]() {
        base.close();
        AjouteInfo(erreur);
        if (!etapesFinies && !migration.derniereInstruction().isEmpty()) {
            AjouteInfo(migration.derniereInstruction());
        }
        // The cellar was never written: the working files go, and the backup
        // of this run with them.
        QStringList fichiers = {travail, travail + QStringLiteral("-journal"), sauvegardeEnCours};
        if (sauvegardee) {
            fichiers << sauvegarde;
        }
        publiee.release();
        original.release();
        if (QFileInfo(f.compacte()).isFile()) {
            fichiers << f.compacte();
        }
        for (const QString& fichier : fichiers) {
            supprime(fichier);
        }
        dialogs().error(u(kEchec));
        return Issue::Restauree;
    };

    try {
        AjouteInfo(QStringLiteral("Copie de sauvegarde ..."));
        // The working copy first: from the moment it exists, a run that dies
        // leaves a trace that the next run finds.
        avant(QStringLiteral("Copie de travail ") + natif(travail));
        original.copyTo(travail);
        avant(QStringLiteral("Copie de sauvegarde ") + natif(sauvegardeEnCours));
        original.copyTo(sauvegardeEnCours);
        avant(QStringLiteral("Renomme ") + natif(sauvegardeEnCours));
        remplace(sauvegardeEnCours, sauvegarde);
        sauvegardee = true;
        AjouteInfo(QStringLiteral("La base de données d'origine est conservée dans le fichier %1")
                       .arg(natif(sauvegarde)));
        base.open(travail, true);
        // One transaction on the working copy: nothing reads it before the
        // end, and the steps are written to disk once.
        base.beginTransaction();
        if (VersionActuelle < 20) {
            migration.Etape20();
        }
        migration.Etape30();
        base.commit();
        base.close();
        etapesFinies = true;
    } catch (const data::EngineError& e) {
        erreur = e.message();
    } catch (const ErreurFichier& e) {
        erreur = e.message();
    } catch (const std::exception& e) {
        erreur = QString::fromLocal8Bit(e.what());
    }
    if (!erreur.isEmpty()) {
        return echec();
    }

    if (rappels_.info) {
        rappels_.info(QStringLiteral(" "));
    }
    AjouteInfo(QStringLiteral("Mise à jour terminée ..."));
    AjouteInfo(QStringLiteral("Compactage de la base de données, Patientez S.V.P ..."));
    QString nouvelle = f.compacte();
    QString erreurCompactage;
    try {
        avant(QStringLiteral("Compactage ") + natif(nouvelle));
        data::Database::compact(travail, nouvelle);
    } catch (const data::EngineError& e) {
        // The uncompacted working copy takes the cellar's place instead.
        erreurCompactage = e.message();
        supprime(nouvelle);
        nouvelle = travail;
    }

    // The new cellar is checked, written to disk and held before it takes
    // the cellar's place in one rename: whenever the process dies, the
    // cellar file is either the original or this one, whole.
    try {
        donneDroitsDe(nouvelle, f.cible);
        publiee.acquire(nouvelle);
        const QString defaut = publiee.check();
        if (!defaut.isEmpty()) {
            throw ErreurFichier(defaut);
        }
        if (LitVersionBase(publiee) != VersionCible) {
            throw ErreurFichier(QStringLiteral("La base mise à jour n'est pas en version %1")
                                    .arg(texteVersion(VersionCible)));
        }
        publiee.sync();
        avant(QStringLiteral("Remplace ") + natif(f.cible));
        remplace(nouvelle, f.cible);
    } catch (const data::EngineError& e) {
        erreur = e.message();
    } catch (const ErreurFichier& e) {
        erreur = e.message();
    }
    if (!erreur.isEmpty()) {
        return echec();
    }
    if (nouvelle != travail) {
        try {
            avant(QStringLiteral("Supprime ") + natif(travail));
        } catch (const std::exception&) {
            // The cellar is upgraded; a working copy left behind goes at the next run.
        }
        supprime(travail);
    }
    publiee.release();
    original.release();
    if (!erreurCompactage.isEmpty()) {
        AjouteInfo(erreurCompactage);
        dialogs().warning(QStringLiteral(
            "Une erreur s'est produite pendant le compactage de la base de données. Vos données ont "
            "malgré tout été mise à jour."));
        return Issue::TermineeSansCompacter;
    }
    return Issue::Terminee;
}

void PiloteMigrevin::ecritJournal(const QString& dossier) {
    QStringList destinations;
    if (!journalAilleurs_.isEmpty()) {
        destinations << journalAilleurs_;
    } else {
        destinations << QDir(dossier).filePath(QStringLiteral("LogMigrevin.txt"))
                     << QDir(paths::dataDir()).filePath(QStringLiteral("LogMigrevin.txt"));
    }
    for (const QString& destination : destinations) {
        QDir().mkpath(QFileInfo(destination).absolutePath());
        QSaveFile log(destination);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Text)) {
            continue;
        }
        for (const QString& ligne : journal_) {
            log.write(ligne.toUtf8());
            log.write("\n");
        }
        if (log.commit()) {
            return;
        }
    }
}

}  // namespace vinorium::upgrade
