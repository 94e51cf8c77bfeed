// The upgrade run in the test process: the files it refuses and leaves as they
// were, failures that leave the original, a cellar reached through a link, the
// lock held by another process of the cellar manager.

#include "upgrade/pilote.h"

#include "data/engine/database.h"
#include "data/paths.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "upgradetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vinorium::test {
namespace {

using upgrade::PiloteMigrevin;
using Issue = PiloteMigrevin::Issue;
using Answer = DialogService::Answer;

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A cellar of a layout with two wines, one saved search and one old stock row.
void creeCave(const QString& fichier, int layout, const std::function<void(CellarFixture&)>& plus = {}) {
    CellarFixture cave(fichier, layout);
    Wine wine{.nom = "Ancien", .millesime = 1990};
    if (layout == 11) {
        wine.quantiteEntree = 6;
        wine.position = 4;
    }
    const int cptr = cave.addWine(wine);
    cave.addMovement(cptr, QDate(1998, 1, 1), layout == 11 ? 2 : -2);
    cave.addWine(Wine{.nom = "Autre", .appellation = "Chablis"});
    cave.addSelection("Rouges", "(Type = 'Rouge')",
                      CellarFixture::oldCriteriaText({{"Type", "=", "'Rouge'"}}, {}));
    if (plus) {
        plus(cave);
    }
    cave.close();
}

template <typename Cas>
std::string nomDuCas(const ::testing::TestParamInfo<Cas>& cas) {
    return cas.param.nom;
}

class DossierDeCave : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier_ = QFileInfo(folders_.scratch("cave")).absoluteFilePath();
        ASSERT_TRUE(QDir().mkpath(dossier_));
    }
    void TearDown() override {
        // What a test protected can be removed again.
        ::chmod(QFile::encodeName(dossier_).constData(), 0755);
        ::chmod(QFile::encodeName(fichier()).constData(), 0644);
    }

    QString fichier() const { return dossier_ + "/VINORIUM.MDB"; }

    void creeCave(int layout, const std::function<void(CellarFixture&)>& plus = {}) {
        test::creeCave(fichier(), layout, plus);
        original_ = contenuFichier(fichier());
    }

    // Nothing in the folder but the cellar as it was (and the log when asked).
    void attendLeDossierIntact(bool avecJournal) {
        EXPECT_EQ(contenuFichier(fichier()), original_);
        QStringList attendus = {"VINORIUM.MDB"};
        if (avecJournal) {
            attendus.prepend("LogMigrevin.txt");
        }
        EXPECT_EQ(QDir(dossier_).entryList(QDir::Files, QDir::Name), attendus);
    }

    TempFolders folders_;
    QString dossier_;
    QByteArray original_;
};

using Pilote = DossierDeCave;

// A file the run refuses, and leaves as it was.
struct CasRefus {
    const char* nom;
    int layout;                                 // the cellar made; 0: the file holds contenu
    const char* contenu;                        // when no cellar is made
    std::function<void(const QString&)> abime;  // changes the file afterwards
    int modeFichier;                            // permissions given to the file; -1: unchanged
    int modeDossier;                            // to the folder; -1: unchanged
    Issue issue;
    const char* message;      // %1 the file, %2 the folder, %3 the log in the data folder
    const char* ligne;        // the log line of the refusal; nullptr: the message
    QStringList lignesAvant;  // log lines before it, after "Ouvre ..."; "*" stands for any line
};

void tronqueAMoitie(const QString& fichier) {
    QFile f(fichier);
    const qint64 pages = f.size() / 4096;
    ASSERT_GT(pages, 2);
    ASSERT_TRUE(f.resize(pages / 2 * 4096));
}

// Every page but the first loses its header: the schema reads, the tables do not.
void abimePages(const QString& fichier) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    ASSERT_EQ(f.size() % page, 0);
    for (qint64 debut = page; debut < f.size(); debut += page) {
        f.seek(debut);
        f.write(QByteArray(12, '\x7f'));
    }
}

const char* const kDejaCompatibleLigne =
    "La version de la base de données Vinorium est déjà compatible avec la version du logiciel que vous "
    "utilisez";

const CasRefus kCasRefus[] = {
    {"notSqlite",
     0,
     "Ceci n'est pas une cave.\n",
     {},
     -1,
     -1,
     Issue::PasUneBase,
     "Le fichier %1 n'est pas une base de données Vinorium. Il n'a pas été modifié.",
     nullptr,
     {}},
    {"empty",
     0,
     "",
     {},
     -1,
     -1,
     Issue::Vide,
     "Le fichier %1 est vide : ce n'est pas une base de données Vinorium. Il n'a pas été modifié.",
     nullptr,
     {}},
    {"truncated",
     20,
     nullptr,
     tronqueAMoitie,
     -1,
     -1,
     Issue::Tronquee,
     "Le fichier %1 est incomplet : sa fin manque, par exemple après une copie interrompue. La base de "
     "données ne peut pas être mise à jour ; remplacez-la par une copie complète. Le fichier n'a pas été "
     "modifié.",
     nullptr,
     {}},
    {"corrupt",
     20,
     nullptr,
     abimePages,
     -1,
     -1,
     Issue::Endommagee,
     "Le fichier %1 est endommagé : la base de données ne peut pas être mise à jour ; remplacez-la par une "
     "copie de sauvegarde. Le fichier n'a pas été modifié.",
     nullptr,
     {"*"}},
    {"readOnlyFile",
     20,
     nullptr,
     {},
     0444,
     -1,
     Issue::LectureSeule,
     "Le fichier %1 est en lecture seule : la mise à jour doit le remplacer. Autorisez l'écriture de ce "
     "fichier puis recommencez. La base de données n'a pas été modifiée.",
     nullptr,
     {}},
    {"unreadableFile",
     20,
     nullptr,
     {},
     0,
     -1,
     Issue::Illisible,
     "Le fichier %1 ne peut pas être lu : l'accès en lecture est refusé. Vérifiez ses droits d'accès puis "
     "recommencez. La base de données n'a pas été modifiée.",
     nullptr,
     {}},
    {"readOnlyFolder",
     20,
     nullptr,
     {},
     -1,
     0555,
     Issue::DossierLectureSeule,
     "Le répertoire %2 est en lecture seule : la mise à jour doit y écrire la copie de sauvegarde et la "
     "nouvelle base. Autorisez l'écriture dans ce répertoire puis recommencez. La base de données n'a pas "
     "été "
     "modifiée. Le compte rendu de la mise à jour est dans le fichier %3.",
     nullptr,
     {}},
    {"newerLayout",
     30,
     nullptr,
     {},
     -1,
     -1,
     Issue::VersionPlusRecente,
     "La base de données Vinorium est en version 9.9, plus récente que celle que ce logiciel sait produire "
     "(3.0). Elle n'a pas été modifiée : ouvrez-la avec la version de Vinorium qui l'a créée.",
     nullptr,
     {"Recherche des informations ...", "Version de la base actuelle : 9.9"}},
    {"layout30",
     30,
     nullptr,
     {},
     -1,
     -1,
     Issue::DejaAJour,
     "La version de la base de données Vinorium est déjà compatible avec la version du logiciel que vous "
     "utilisez. Il n'est pas nécessaire de faire de mise à jour.",
     kDejaCompatibleLigne,
     {"Recherche des informations ...", "Version de la base actuelle : 3.0"}},
    {"emptyVersionTable",
     20,
     nullptr,
     {},
     -1,
     -1,
     Issue::VersionIllisible,
     "Impossible de récupérer la version de votre base de données. Contactez le support pour vérifier la "
     "validité de votre base de données.",
     "Impossible de récupérer la version de votre base de données",
     {"Recherche des informations ...", "Version de la base actuelle : 0."}},
};

class FichierRefuse : public DossierDeCave, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(FichierRefuse, OneClearMessageAndNothingTouched) {
    const CasRefus& c = GetParam();
    if (c.layout == 0) {
        QFile f(fichier());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenu);
    } else {
        creeCave(c.layout, [&](CellarFixture& cave) {
            if (QLatin1String(c.nom) == QLatin1String("newerLayout")) {
                cave.exec("UPDATE Version SET Version = 99");
            }
            if (QLatin1String(c.nom) == QLatin1String("emptyVersionTable")) {
                cave.exec("DELETE FROM Version");
            }
        });
    }
    if (c.abime) {
        c.abime(fichier());
    }
    original_ = contenuFichier(fichier());
    if (c.modeFichier >= 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(fichier()).constData(), static_cast<mode_t>(c.modeFichier)), 0);
    }
    if (c.modeDossier >= 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(dossier_).constData(), static_cast<mode_t>(c.modeDossier)), 0);
    }
    const QString journalAilleurs = QDir(paths::dataDir()).filePath("LogMigrevin.txt");
    const QString message = u(c.message)
                                .replace("%1", QDir::toNativeSeparators(fichier()))
                                .replace("%2", QDir::toNativeSeparators(dossier_))
                                .replace("%3", QDir::toNativeSeparators(journalAilleurs));

    ScriptedDialogs dlg;
    dlg.expectMessage(message, Answer::Ok);
    PiloteMigrevin pilote;
    EXPECT_EQ(pilote.cmdMAJ(dossier_), c.issue);
    EXPECT_EQ(dlg.messages(), QStringList{message});
    TearDown();

    const bool journalDansLeDossier = c.modeDossier < 0;
    attendLeDossierIntact(journalDansLeDossier);
    const QStringList journal =
        journalDansLeDossier ? journalMigrevin(dossier_) : journalMigrevin(QFileInfo(journalAilleurs).path());
    QStringList attendu = {u("Ouvre la base de données ...")};
    attendu << c.lignesAvant << (c.ligne ? u(c.ligne) : message) << u("Prêt");
    ASSERT_EQ(journal.size(), attendu.size()) << journal.join('\n').toStdString();
    for (qsizetype i = 0; i < attendu.size(); ++i) {
        if (attendu[i] != "*") {
            EXPECT_EQ(journal[i], attendu[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FichierRefuse, ::testing::ValuesIn(kCasRefus), nomDuCas<CasRefus>);

// The header of an SQLite file: page size 4096, its change counter, its page
// count and the counter the page count is valid for.
QByteArray entete(quint32 pages, quint32 compteur = 7, quint32 validePour = 7) {
    QByteArray h(100, '\0');
    h.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    auto mot = [&h](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            h[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
        }
    };
    h[16] = 0x10;
    h[17] = 0x00;
    mot(24, compteur);
    mot(28, pages);
    mot(92, validePour);
    return h;
}

PiloteMigrevin::EtatFichier etat(qint64 taille, const QByteArray& debut, bool lisible = true,
                                 bool modifiable = true, const QString& dossierProtege = {}) {
    PiloteMigrevin::EtatFichier e;
    e.lisible = lisible;
    e.modifiable = modifiable;
    e.dossierProtege = dossierProtege;
    e.taille = taille;
    e.entete = debut;
    return e;
}

struct CasExamen {
    const char* nom;
    PiloteMigrevin::EtatFichier etat;
    std::optional<Issue> issue;
};

class ExamenDuFichier : public ::testing::TestWithParam<CasExamen> {};

TEST_P(ExamenDuFichier, GivesTheRefusalTheFileCallsFor) {
    EXPECT_EQ(PiloteMigrevin::examine(GetParam().etat), GetParam().issue);
}

const CasExamen kCasExamen[] = {
    {"sound", etat(3 * 4096, entete(3)), std::nullopt},
    {"unreadableComesFirst", etat(0, {}, false, false), Issue::Illisible},
    {"empty", etat(0, {}, true, false), Issue::Vide},
    {"text", etat(5000, QByteArray(100, 'a')), Issue::PasUneBase},
    {"shortText", etat(3, "abc"), Issue::PasUneBase},
    {"headerCutShort", etat(20, QByteArray("SQLite format 3\0abcd", 20)), Issue::Tronquee},
    {"notWholePages", etat(3 * 4096 - 10, entete(3)), Issue::Tronquee},
    {"fewerPagesThanCounted", etat(2 * 4096, entete(3)), Issue::Tronquee},
    {"pageCountOfAnOldWriterIgnored", etat(2 * 4096, entete(3, 8, 7)), std::nullopt},
    {"badPageSize", etat(4096, entete(1).replace(16, 2, QByteArray("\x03\x00", 2))), Issue::PasUneBase},
    {"readOnly", etat(4096, entete(1), true, false), Issue::LectureSeule},
    {"notADatabaseBeforeReadOnly", etat(9, "123456789", true, false), Issue::PasUneBase},
    {"folderReadOnly", etat(4096, entete(1), true, true, "/cave"), Issue::DossierLectureSeule},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExamenDuFichier, ::testing::ValuesIn(kCasExamen), nomDuCas<CasExamen>);

TEST_F(Pilote, NoCellarFileInTheFolder) {
    // A cellar named after its alias is not the one the tool upgrades.
    CellarFixture(dossier_ + "/Cave2.mdb", 20).close();
    ScriptedDialogs dlg;
    dlg.expectMessage(u("Pas de fichier VINORIUM.MDB dans ce répertoire"), Answer::Ok);
    PiloteMigrevin pilote;
    EXPECT_EQ(pilote.cmdMAJ(dossier_), Issue::PasDeFichier);
    EXPECT_EQ(QDir(dossier_).entryList(QDir::Files), QStringList{"Cave2.mdb"});
}

TEST_F(Pilote, FailureLeavesTheOriginalFile) {
    const struct {
        const char* nom;
        int layout;
        const char* preparation;  // makes a statement of the steps fail
        const char* panneAvant;   // or: the operation before which the run fails
        const char* instruction;  // the statement logged; nullptr: none
    } cas[] = {
        {"injected in the middle of step 20", 11, nullptr, "RENAME sortie cave.Quantite sortie",
         "RENAME sortie cave.Quantite sortie"},
        {"engine error in step 20", 11, "CREATE TABLE ChampsPerso (Nom TEXT(15))", nullptr,
         "CREATE TABLE ChampsPerso (Nom TEXT(15) CONSTRAINT idxNom PRIMARY KEY, Libelle TEXT(20), Position "
         "TEXT(255), Recherche BIT)"},
        {"engine error in step 30", 20, "ALTER TABLE Vins ADD COLUMN Tempo LONG", nullptr,
         "ALTER TABLE [Vins] ADD COLUMN [Tempo] TEXT(255)"},
        {"the rename refused", 20, nullptr, "Remplace", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(dossier_).removeRecursively();
        QDir().mkpath(dossier_);
        creeCave(c.layout, [&](CellarFixture& cave) {
            if (c.preparation) {
                cave.exec(u(c.preparation));
            }
        });
        ScriptedDialogs dlg;
        dlg.expectMessage(
            u("Une erreur s'est produite pendant la mise à jour. La base de données initiale à été "
              "restaurée."),
            Answer::Ok);
        PiloteMigrevin pilote;
        int instructions = 0;
        pilote.setAvantInstruction([&](const QString& instruction) {
            ++instructions;
            if (c.panneAvant && instruction.startsWith(u(c.panneAvant))) {
                throw data::EngineError(u("Panne simulée du disque"));
            }
        });
        EXPECT_EQ(pilote.cmdMAJ(dossier_), Issue::Restauree);
        EXPECT_TRUE(dlg.done());
        EXPECT_GT(instructions, 3);
        // Neither the working files nor the backup stay.
        attendLeDossierIntact(true);
        // The log ends with the engine's message, the failed statement (when a
        // statement failed) and "Prêt".
        QStringList journal = journalMigrevin(dossier_);
        ASSERT_GE(journal.size(), 3);
        EXPECT_EQ(journal.takeLast(), u("Prêt"));
        if (c.instruction) {
            EXPECT_EQ(journal.takeLast(), u(c.instruction));
        }
        if (c.panneAvant) {
            EXPECT_EQ(journal.takeLast(), u("Panne simulée du disque"));
        } else {
            EXPECT_FALSE(journal.takeLast().isEmpty());
        }
    }
}

TEST_F(Pilote, TwoSavedSearchesOfOneNameKeepTheirOwnTexts) {
    creeCave(11, [](CellarFixture& cave) {
        cave.addSelection("rouges", "(Type = 'Rouge') AND (Position = 4)",
                          CellarFixture::oldCriteriaText({{"Position", "=", "4"}}, {}));
    });
    PiloteMigrevin pilote;
    ASSERT_EQ(pilote.cmdMAJ(dossier_), Issue::Terminee);
    data::Database db;
    db.open(fichier());
    QList<QStringList> lignes = selectRows(db, "SELECT Nom, ChaineSQL, ChaineCriteres FROM Selections",
                                           {"Nom", "ChaineSQL", "ChaineCriteres"});
    std::sort(lignes.begin(), lignes.end());
    EXPECT_EQ(lignes, (QList<QStringList>{
                          {"Rouges", "(Type = 'Rouge')", ",,Type,=,'Rouge'"},
                          {"rouges",
                           "(Type = 'Rouge') AND EXISTS (SELECT Cptr FROM [sortie cave] WHERE (Cptr = "
                           "TableSource.Cptr) AND (PositionEntreeSortie = 4) AND (QuantiteEntreeSortie > 0))",
                           ",,PositionEntreeSortie,=,4"}}));
}

TEST_F(Pilote, FailedCompactionKeepsTheMigratedData) {
    creeCave(20);
    // Something that is not a file stands where the compacted file goes.
    ASSERT_TRUE(QDir(dossier_).mkpath("Compacte.MDB/occupé"));
    ScriptedDialogs dlg;
    dlg.expectMessage(
        u("Une erreur s'est produite pendant le compactage de la base de données. Vos données ont "
          "malgré tout été mise à jour."),
        Answer::Ok);
    PiloteMigrevin pilote;
    EXPECT_EQ(pilote.cmdMAJ(dossier_), Issue::TermineeSansCompacter);
    EXPECT_TRUE(dlg.done());
    const QStringList journal = journalMigrevin(dossier_);
    ASSERT_GE(journal.size(), 3);
    EXPECT_EQ(journal.at(journal.size() - 3), u("Compactage de la base de données, Patientez S.V.P ..."));
    EXPECT_TRUE(journal.at(journal.size() - 2).contains("Compacte.MDB"))
        << journal.at(journal.size() - 2).toStdString();
    data::Database db;
    db.open(fichier());
    EXPECT_EQ(selectRows(db, "SELECT Version FROM Version", {"Version"}), (QList<QStringList>{{"30"}}));
    EXPECT_EQ(selectRows(db, "SELECT Count(*) AS n FROM RequeteListe", {"n"}), (QList<QStringList>{{"2"}}));
    EXPECT_EQ(contenuFichier(dossier_ + "/Vinorium_sauve_20.mdb"), original_);
    EXPECT_EQ(QDir(dossier_).entryList(QDir::Files, QDir::Name),
              (QStringList{"LogMigrevin.txt", "VINORIUM.MDB", "Vinorium_sauve_20.mdb"}));
}

TEST_F(Pilote, ALinkedCellarKeepsItsLinkAndItsTargetIsUpgraded) {
    const QString ailleurs = QFileInfo(folders_.scratch("ailleurs")).absoluteFilePath();
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    const QString cible = ailleurs + "/ma cave.db";
    test::creeCave(cible, 20);
    ASSERT_EQ(::chmod(QFile::encodeName(cible).constData(), 0604), 0);
    original_ = contenuFichier(cible);
    ASSERT_TRUE(QFile::link("../ailleurs/ma cave.db", fichier()));

    PiloteMigrevin pilote;
    ASSERT_EQ(pilote.cmdMAJ(dossier_), Issue::Terminee);

    const QFileInfo lien(fichier());
    EXPECT_TRUE(lien.isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(fichier()), cible);
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(cible).constData(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0604u);
    data::Database db;
    db.open(fichier());
    EXPECT_EQ(selectRows(db, "SELECT Version FROM Version", {"Version"}), (QList<QStringList>{{"30"}}));
    db.close();
    EXPECT_EQ(contenuFichier(dossier_ + "/Vinorium_sauve_20.mdb"), original_);
    // The working files went where the cellar is, and went away.
    EXPECT_EQ(QDir(ailleurs).entryList(QDir::Files), QStringList{"ma cave.db"});
    EXPECT_EQ(QDir(dossier_).entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList{"LogMigrevin.txt", "VINORIUM.MDB", "Vinorium_sauve_20.mdb"}));
    EXPECT_TRUE(
        journalMigrevin(dossier_).contains(u("La base de données d'origine est conservée dans le fichier ") +
                                           dossier_ + "/Vinorium_sauve_20.mdb"));
}

TEST_F(Pilote, RefusedWhileAnotherProcessHoldsTheCellar) {
    creeCave(20);
    // vinorium-sql keeps the cellar open while it waits for statements.
    QProcess autre;
    autre.start(programme("/src/tools/vinorium-sql"), {fichier()});
    ASSERT_TRUE(autre.waitForStarted());
    autre.write("SELECT * FROM Version\n");
    ASSERT_TRUE(autre.waitForReadyRead(30000));  // it has the file open now

    ScriptedDialogs dlg;
    dlg.expectMessage(
        u("La base de données Vinorium n'est pas disponible pour effectuer la mise à jour.Vérifiez "
          "que Vinorium n'est pas en cours d'exécution."),
        Answer::Ok);
    PiloteMigrevin pilote;
    EXPECT_EQ(pilote.cmdMAJ(dossier_), Issue::Indisponible);
    autre.closeWriteChannel();
    EXPECT_TRUE(autre.waitForFinished(30000));

    attendLeDossierIntact(true);
    const QStringList journal = journalMigrevin(dossier_);
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal.front(), u("Ouvre la base de données ..."));
    EXPECT_TRUE(journal.at(1).contains(u("déjà ouverte"))) << journal.at(1).toStdString();
    EXPECT_EQ(journal.back(), u("Prêt"));
}

}  // namespace
}  // namespace vinorium::test
