// The upgrade run killed at each of its operations in turn, in a child
// process, and the run that follows; the run beside other SQLite programs: one
// writing to the cellar, one that died in the middle of a write.

#include "upgrade/pilote.h"

#include "data/engine/database.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "upgradetest.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vinorium::test {
namespace {

using upgrade::PiloteMigrevin;
using Issue = PiloteMigrevin::Issue;
using Reprise = PiloteMigrevin::Reprise;
using Answer = DialogService::Answer;

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Runs corps in a child process and returns its wait status; a child that
// has not ended after a minute is killed and reported as such.
int dansUnProcessus(const std::function<void()>& corps) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        corps();
        ::_exit(0);
    }
    int statut = 0;
    for (int essai = 0; essai < 6000; ++essai) {
        if (::waitpid(pid, &statut, WNOHANG) == pid) {
            return statut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &statut, 0);
    ADD_FAILURE() << "the child process did not end";
    return statut;
}

bool tueParSigkill(int statut) {
    return WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL;
}

// A layout-11 cellar: every statement of both steps runs on it.
void creeCave11(const QString& fichier) {
    CellarFixture cave(fichier, 11);
    Wine wine{.nom = "Ancien", .millesime = 1990};
    wine.quantiteEntree = 6;
    wine.position = 4;
    wine.champsPerso = {"Cave de Pierre", "au fond"};
    const int cptr = cave.addWine(wine);
    cave.addMovement(cptr, QDate(1998, 1, 1), 2, 0, "anniversaire");
    cave.addWine(Wine{.nom = "Autre", .appellation = "Chablis"});
    cave.addSelection("Position 4", "((QuantiteRestante > 0) OR (IsNull(QuantiteEntree))) AND (Position = 4)",
                      CellarFixture::oldCriteriaText({{"Position", "=", "4"}}, {}));
    cave.close();
}

class Interruption : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier_ = QFileInfo(folders_.scratch("cave")).absoluteFilePath();
        ASSERT_TRUE(QDir().mkpath(dossier_));
    }
    QString fichier() const { return dossier_ + "/VINORIUM.MDB"; }
    QStringList fichiersDuDossier() const { return QDir(dossier_).entryList(QDir::Files, QDir::Name); }

    TempFolders folders_;
    QString dossier_;
};

TEST_F(Interruption, KilledAtAnyPointTheCellarIsTheOriginalOrTheUpgradedOneAndTheNextRunSaysWhatHappened) {
    creeCave11(fichier());
    const QByteArray original = contenuFichier(fichier());

    // The run to the end: its operations, in order, and the cellar it makes.
    QStringList operations;
    {
        PiloteMigrevin pilote;
        pilote.setAvantInstruction([&](const QString& operation) { operations << operation; });
        ASSERT_EQ(pilote.cmdMAJ(dossier_), Issue::Terminee);
    }
    const QStringList miseAJour = contenuBase(fichier());
    ASSERT_NE(miseAJour, contenuBase(dossier_ + "/Vinorium_sauve_11.mdb"));
    qsizetype remplacement = -1;
    for (qsizetype i = 0; i < operations.size(); ++i) {
        if (operations[i].startsWith(u("Remplace "))) {
            remplacement = i;
        }
    }
    ASSERT_GT(remplacement, 50) << operations.join('\n').toStdString();
    ASSERT_LT(remplacement, operations.size() - 1);

    QStringList restesPrecedents = {"<aucun>"};
    for (qsizetype point = 0; point < operations.size(); ++point) {
        SCOPED_TRACE(QStringLiteral("killed before %1: %2").arg(point).arg(operations[point]).toStdString());
        ASSERT_TRUE(QDir(dossier_).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dossier_));
        {
            QFile f(fichier());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(original);
        }

        const int statut = dansUnProcessus([&] {
            qsizetype vues = 0;
            PiloteMigrevin pilote;
            pilote.setAvantInstruction([&](const QString&) {
                if (vues++ == point) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            pilote.cmdMAJ(dossier_);
        });
        ASSERT_TRUE(tueParSigkill(statut)) << statut;

        // Until the rename the cellar is the original; from it on, the upgraded one.
        const bool remplacee = point > remplacement;
        if (remplacee) {
            EXPECT_EQ(contenuBase(fichier()), miseAJour);
        } else {
            EXPECT_EQ(contenuFichier(fichier()), original);
        }
        // The next run puts things right and says what it found. What it
        // finds is the files left: it runs to its end at the first point of
        // each set of files left, and elsewhere stops at its first operation of
        // its own, once it has cleared the leftovers.
        const QStringList restes = fichiersDuDossier();
        const bool jusquAuBout = remplacee || restes != restesPrecedents;
        restesPrecedents = restes;
        ScriptedDialogs dlg;
        if (remplacee) {
            dlg.expectMessage(
                u("Une mise à jour précédente a été interrompue juste avant sa fin, alors que la base "
                  "de données était déjà remplacée par la base mise à jour : elle est complète et "
                  "compatible avec la version du logiciel que vous utilisez. La base de données "
                  "d'origine est conservée dans le fichier ") +
                    dossier_ + "/Vinorium_sauve_11.mdb.",
                Answer::Ok);
        } else if (!jusquAuBout) {
            dlg.expectMessage(u("Une erreur s'est produite pendant la mise à jour."), Answer::Ok);
        }
        PiloteMigrevin suivant;
        if (!jusquAuBout) {
            suivant.setAvantInstruction([](const QString&) { throw data::EngineError(u("Arrêt")); });
        }
        EXPECT_EQ(suivant.cmdMAJ(dossier_), remplacee     ? Issue::DejaAJour
                                            : jusquAuBout ? Issue::Terminee
                                                          : Issue::Restauree);
        EXPECT_TRUE(dlg.done());
        // Nothing is left behind before the working copy exists.
        const Reprise attendue = point == 0  ? Reprise::Aucune
                                 : remplacee ? Reprise::ApresRemplacement
                                             : Reprise::AvantRemplacement;
        EXPECT_EQ(suivant.reprise(), attendue) << restes.join(' ').toStdString();
        const QStringList journal = journalMigrevin(dossier_);
        if (attendue == Reprise::AvantRemplacement) {
            EXPECT_TRUE(journal.contains(
                u("Une mise à jour précédente a été interrompue avant de remplacer la base de données : la "
                  "base est "
                  "restée telle qu'elle était et ses fichiers de travail ont été supprimés.")));
        } else if (attendue == Reprise::ApresRemplacement) {
            EXPECT_TRUE(journal.contains(
                u("Une mise à jour précédente a été interrompue après avoir remplacé la base de données : la "
                  "base est complète et ses fichiers de travail ont été supprimés.")));
        }
        if (jusquAuBout) {
            EXPECT_EQ(contenuBase(fichier()), miseAJour);
            EXPECT_EQ(contenuFichier(dossier_ + "/Vinorium_sauve_11.mdb"), original);
            EXPECT_EQ(fichiersDuDossier(),
                      (QStringList{"LogMigrevin.txt", "VINORIUM.MDB", "Vinorium_sauve_11.mdb"}));
        } else {
            // A backup the killed run completed stays; nothing else of it does.
            EXPECT_EQ(contenuFichier(fichier()), original);
            QStringList attendus = {"LogMigrevin.txt", "VINORIUM.MDB"};
            if (restes.contains("Vinorium_sauve_11.mdb")) {
                attendus << "Vinorium_sauve_11.mdb";
                EXPECT_EQ(contenuFichier(dossier_ + "/Vinorium_sauve_11.mdb"), original);
            }
            EXPECT_EQ(fichiersDuDossier(), attendus);
        }
        if (HasFailure()) {
            break;
        }
    }
}

int compareOctets(void*, int n1, const void* a, int n2, const void* b) {
    const int commun = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
    return commun != 0 ? commun : n1 - n2;
}

// A connection of another SQLite program, in a child process: it opens the
// file, runs its first statements, and ends with its last ones once told to.
class AutreProgramme {
  public:
    AutreProgramme(const QString& fichier, const char* debut, const char* fin) {
        if (::pipe(versEnfant_) != 0 || ::pipe(versParent_) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            int rc =
                sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            if (rc == SQLITE_OK) {
                // The cellar's text columns name the engine's collation: any order will do here.
                rc = sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, compareOctets);
            }
            if (rc == SQLITE_OK) {
                rc = sqlite3_exec(db, debut, nullptr, nullptr, nullptr);
            }
            if (rc != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            }
            const char pret = rc == SQLITE_OK ? 'p' : 'e';
            (void)!::write(versParent_[1], &pret, 1);
            char ordre = 0;
            (void)!::read(versEnfant_[0], &ordre, 1);
            rc = sqlite3_exec(db, fin, nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(rc == SQLITE_OK ? 0 : 1);
        }
        char pret = 0;
        EXPECT_EQ(::read(versParent_[0], &pret, 1), 1);
        EXPECT_EQ(pret, 'p');
    }
    // Runs the last statements; true when they succeeded.
    bool termine() {
        const char ordre = 'f';
        EXPECT_EQ(::write(versEnfant_[1], &ordre, 1), 1);
        int statut = 0;
        ::waitpid(pid_, &statut, 0);
        pid_ = -1;
        return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }
    ~AutreProgramme() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {versEnfant_[0], versEnfant_[1], versParent_[0], versParent_[1]}) {
            ::close(fd);
        }
    }

  private:
    int versEnfant_[2] = {-1, -1};
    int versParent_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST_F(Interruption, AnotherSqliteProgramWritingKeepsItsJournalAndItsWrite) {
    CellarFixture(fichier(), 20).close();
    AutreProgramme autre(fichier(),
                         "BEGIN IMMEDIATE; INSERT INTO Appellations (Appellation, Region) VALUES ('Irancy', "
                         "'Bourgogne')",
                         "COMMIT");
    const QString journalSqlite = fichier() + "-journal";
    ASSERT_TRUE(QFileInfo::exists(journalSqlite));
    const QByteArray cave = contenuFichier(fichier());
    const QByteArray journal = contenuFichier(journalSqlite);

    ScriptedDialogs dlg;
    dlg.expectMessage(
        u("La base de données Vinorium n'est pas disponible pour effectuer la mise à jour.Vérifiez "
          "que Vinorium n'est pas en cours d'exécution."),
        Answer::Ok);
    PiloteMigrevin pilote;
    EXPECT_EQ(pilote.cmdMAJ(dossier_), Issue::Indisponible);
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(contenuFichier(journalSqlite), journal);
    EXPECT_EQ(contenuFichier(fichier()), cave);
    EXPECT_EQ(journalMigrevin(dossier_),
              (QStringList{
                  u("Ouvre la base de données ..."),
                  u("La base ") + fichier() + u(" est utilisée par un autre programme, qui y lit ou y écrit"),
                  u("Prêt")}));

    ASSERT_TRUE(autre.termine());
    data::Database db;
    db.open(fichier());
    EXPECT_EQ(selectRows(db, "SELECT Region FROM Appellations WHERE Appellation = 'Irancy'", {"Region"}),
              (QList<QStringList>{{"Bourgogne"}}));
    EXPECT_EQ(fichiersDuDossier(), (QStringList{"LogMigrevin.txt", "VINORIUM.MDB"}));
}

TEST_F(Interruption, AWriteLeftHalfDoneByAProgramThatDiedIsUndoneFirst) {
    CellarFixture(fichier(), 20).close();
    const QByteArray avant = contenuFichier(fichier());
    // A small page cache makes the other program write into the file before
    // it commits; it dies before it does.
    {
        AutreProgramme autre(
            fichier(),
            "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 3000) INSERT INTO Appellations (Appellation, Region) SELECT "
            "'Perdue ' || i, printf('%040d', i) FROM n",
            "COMMIT");
    }
    ASSERT_TRUE(QFileInfo::exists(fichier() + "-journal"));
    ASSERT_NE(contenuFichier(fichier()), avant);

    PiloteMigrevin pilote;
    ASSERT_EQ(pilote.cmdMAJ(dossier_), Issue::Terminee);
    data::Database db;
    db.open(fichier());
    EXPECT_EQ(
        selectRows(db, "SELECT Count(*) AS n FROM Appellations WHERE Appellation LIKE 'Perdue*'", {"n"}),
        (QList<QStringList>{{"0"}}));
    EXPECT_EQ(selectRows(db, "SELECT Version FROM Version", {"Version"}), (QList<QStringList>{{"30"}}));
    EXPECT_FALSE(QFileInfo::exists(fichier() + "-journal"));
}

}  // namespace
}  // namespace vinorium::test
