// The management of the cellars without a window: aliases and files on
// temporary folders, questions answered by script, failing steps put in by
// replacing one file or registry operation.

#include "options/gestionbases.h"

#include "data/defaultcellar.h"
#include "data/engine/database.h"
#include "data/paths.h"
#include "data/programme.h"
#include "data/settingsstore.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vinorium::options {
namespace {

using Answer = DialogService::Answer;
using test::ScriptedDialogs;

// Prompt of the name input on creation; its title is "Saisir un nom d'alias", as the creation test
// checks.
const QString kInviteCree = QStringLiteral("Saisir un nom pour le nouvel alias");

// Registry and file operations of which one can be told to fail.
class OperationsEnPanne : public OperationsBases {
  public:
    // Selects the failing operation; connecte also reacts to "reconnexion". Any other value lets
    // every call through to the real operation.
    QString panne;  // "copie", "creeAlias", "supprimeAlias", "renomme"
    // The counters move only while the matching failure is selected, because && stops before the
    // increment otherwise. With panne "renomme", the first call sees 0 and fails; the second sees
    // 1 and really renames.
    int renommages = 0;
    int suppressions = 0;

    bool copie(const QString& s, const QString& d, QString& raison) override {
        if (panne == QLatin1String("copie")) {
            // The reason is passed back to the caller, which shows it under its own message; the
            // copy case of the failing steps expects "\nAucun espace".
            raison = QStringLiteral("Aucun espace disponible sur le périphérique");
            return false;
        }
        return OperationsBases::copie(s, d, raison);
    }
    bool creeAlias(const QString& a, const QString& c) override {
        // With creeAlias selected, the real operation is never called, so no key is written.
        return panne != QLatin1String("creeAlias") && OperationsBases::creeAlias(a, c);
    }
    bool supprimeAlias(const QString& a) override {
        // Only the first removal fails: taking the new key back must work.
        if (panne == QLatin1String("supprimeAlias") && suppressions++ == 0) {
            return false;
        }
        return OperationsBases::supprimeAlias(a);
    }
    void connecte(data::Database& db, const QString& alias) override {
        // The program's connection cannot follow, though the trial could.
        if (panne == QLatin1String("reconnexion") && &db == &programme().dbBase &&
            alias != QLatin1String("Vinorium")) {
            throw data::EngineError(QStringLiteral("Le fichier est verrouillé"));
        }
        OperationsBases::connecte(db, alias);
    }
    bool renomme(const QString& de, const QString& vers) override {
        // Only the first rename fails: putting the file back must work.
        if (panne == QLatin1String("renomme") && renommages++ == 0) {
            return false;
        }
        return OperationsBases::renomme(de, vers);
    }
};

// A data folder holding the default cellar "Vinorium" and a cellar "Cave"
// with one wine, both registered; the program runs on "Vinorium".
class Bases_ : public ::testing::Test {
  public:
    // Builds the default cellar and Cave with one wine in the data folder, registers both, and
    // connects the program on Vinorium.
    void SetUp() override {
        reinitialiseProgramme();
        defaut_ = fichier(QStringLiteral("VINORIUM.MDB"));
        data::createDefaultCellar(defaut_);
        enregistre(QStringLiteral("Vinorium"), defaut_);
        cave_ = fichier(QStringLiteral("Cave.mdb"));
        {
            // The fixture's block ends before the alias is registered and before any test opens
            // the file.
            test::CellarFixture cave(cave_);
            cave.addWine({.nom = QStringLiteral("Château Cave")});
        }
        enregistre(QStringLiteral("Cave"), cave_);
        // Connected last, once both aliases exist.
        connecte(QStringLiteral("Vinorium"));
    }
    void TearDown() override {
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    static QString fichier(const QString& nom) { return paths::dataDir() + QLatin1Char('/') + nom; }
    // Creates the key of the alias when it is missing and writes its Path; a failing ASSERT ends
    // only this helper.
    static void enregistre(const QString& alias, const QString& chemin) {
        SettingsStore store(SettingsRoot::LocalMachine);
        ASSERT_TRUE(store.openKey(SettingsStore::aliasesKey() + alias, true));
        ASSERT_TRUE(store.writeString(QStringLiteral("Path"), chemin));
    }
    // Sets the program as the start-up would, taking CheminBase from the path the connection
    // actually opened.
    static void connecte(const QString& alias) {
        Programme& p = programme();
        p.dbBase.openAlias(alias);
        p.AliasCourant = alias;
        p.DerniereBase = alias;
        p.CheminBase = p.dbBase.path();
        p.VersionBase = 30;
    }
    // Everything an operation may change: the aliases with their paths, and
    // the files of the data folder.
    static std::string etat() {
        QStringList lignes;
        SettingsStore store(SettingsRoot::LocalMachine);
        EXPECT_TRUE(store.openKeyReadOnly(SettingsStore::aliasesKey()));
        // Aliases come in the order keyNames gives, each with the path it resolves to, so a key
        // left behind or a changed Path shows up in the comparison.
        for (const QString& alias : store.keyNames()) {
            lignes << alias + QLatin1Char('=') + data::Database::aliasPath(alias);
        }
        // Hidden files count too, so a temporary copy left in the folder would make the snapshots
        // differ.
        lignes << QDir(paths::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return lignes.join(u'\n').toStdString();
    }
    // Each row becomes "display name|status", the status being "Actif" for the connected cellar
    // and empty otherwise in the tests below.
    static QStringList noms(const GestionBases& g) {
        QStringList n;
        for (const LigneAlias& l : g.lignes()) {
            n << l.nomAffiche() + QLatin1Char('|') + l.statut;
        }
        return n;
    }
    // Finds a row by its stored name, not its display name, so the default row is looked up as
    // "Vinorium". A missing row fails the test and gives -1.
    static int ligne(const GestionBases& g, const QString& nom) {
        for (int i = 0; i < g.lignes().size(); ++i) {
            if (g.lignes().at(i).nom == nom) {
                return i;
            }
        }
        ADD_FAILURE() << "no row " << nom.toStdString();
        return -1;
    }
    // Opens the file by its path, not by alias, so it can still be counted after the alias is
    // gone.
    static int nbVins(const QString& chemin) {
        data::Database db;
        db.open(chemin);
        return static_cast<int>(
            test::selectRows(db, QStringLiteral("SELECT COUNT(*) AS n FROM Vins"), {QStringLiteral("n")})
                .at(0)
                .at(0)
                .toInt());
    }

    test::TempFolders folders_;
    QString defaut_;
    QString cave_;
};

TEST_F(Bases_, ListsEveryAliasWithTheDefaultRowAndTheCellarInUse) {
    // Two extra keys: one whose path has no file, and one without any Path value.
    enregistre(QStringLiteral("VinoriumBis"), fichier(QStringLiteral("VinoriumBis.mdb")));
    {
        SettingsStore store(SettingsRoot::LocalMachine);
        ASSERT_TRUE(store.openKey(SettingsStore::aliasesKey() + QStringLiteral("SansChemin"), true));
    }
    programme().AliasCourant = QStringLiteral("cave");  // the stored case may differ
    GestionBases g;
    // Rows come sorted by name: Cave, SansChemin, the default row, then VinoriumBis. Cave is
    // active although AliasCourant is "cave", so the match ignores case.
    g.Charge();
    // Only "Vinorium" itself is the default row, not a name beginning like it.
    EXPECT_EQ(noms(g),
              (QStringList{QStringLiteral("Cave|Actif"), QStringLiteral("SansChemin|"),
                           QStringLiteral("Vinorium (base par défaut)|"), QStringLiteral("VinoriumBis|")}));
    EXPECT_EQ(g.lignes().at(0).chemin, cave_);
    // A key without Path gives a row with an empty path.
    EXPECT_EQ(g.lignes().at(1).chemin, QString());
    EXPECT_EQ(g.lignes().at(2).chemin, defaut_);
}

TEST_F(Bases_, CreatingCopiesTheDefaultCellarNextToIt) {
    GestionBases g;
    g.Charge();
    ScriptedDialogs dlg;
    const QString nouveau = fichier(QStringLiteral("Maison de campagne.mdb"));
    // The copy question quotes the new path and the default cellar's path in full.
    dlg.expectInput(kInviteCree, QStringLiteral("Maison de campagne"))
        .expectMessage(QStringLiteral("Le fichier correspondant '") + nouveau +
                           QStringLiteral("' n'existe pas. Voulez-vous le créer par recopie de la base par "
                                          "défaut '") +
                           defaut_ + QStringLiteral("' ?"),
                       Answer::Ok);
    ASSERT_TRUE(g.Cree());
    EXPECT_TRUE(dlg.done());
    // The input's title differs from the prompt kept in kInviteCree.
    EXPECT_EQ(dlg.calls().at(0).title, QStringLiteral("Saisir un nom d'alias"));
    // The new row is appended at the end, after the default row, rather than placed in name order.
    EXPECT_EQ(g.lignes().last().nom, QStringLiteral("Maison de campagne"));
    EXPECT_EQ(g.lignes().last().chemin, nouveau);
    EXPECT_EQ(data::Database::aliasPath(QStringLiteral("Maison de campagne")), nouveau);
    data::Database db;
    db.openAlias(QStringLiteral("Maison de campagne"));
    // The copy carries the version table of the default cellar.
    EXPECT_EQ(
        test::selectRows(db, QStringLiteral("SELECT Version FROM Version"), {QStringLiteral("Version")}),
        QList<QStringList>{{QStringLiteral("30")}});
    // Only the new file and no leftover of the copy.
    EXPECT_EQ(QDir(paths::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Cave.mdb"), QStringLiteral("Maison de campagne.mdb"),
                           QStringLiteral("VINORIUM.MDB")}));
}

// Each case is typed into the name input. It must bring its message and leave the registry, the
// files and the rows as they were.
TEST_F(Bases_, NamesThatCannotBeAliasesAreRefusedAndNothingChanges) {
    struct Cas {
        QString nom;
        QString message;
    };
    const QString existe = QStringLiteral("Cet alias existe déjà.");
    const QString caracteres = QStringLiteral("ne peut contenir aucun des caractères");
    // For example, 200 x is refused by the 50-character limit while 50 y passes in the next test.
    // "Ca" is refused because the list's prefix search finds "Cave", whereas "Cave2" is accepted
    // since no existing name starts with it.
    const QList<Cas> cas{
        {QStringLiteral("a/b"), caracteres},
        {QStringLiteral("a\\b"), caracteres},
        {QStringLiteral("[Cave"), caracteres},
        {QStringLiteral("Cave]"), caracteres},
        {QStringLiteral("a=b"), caracteres},
        {QStringLiteral("tab\there"), caracteres},
        {QStringLiteral(".."), QStringLiteral("ni commencer par un point")},
        {QStringLiteral("a..b"), QStringLiteral("ni commencer par un point")},
        {QStringLiteral(".cachee"), QStringLiteral("ni commencer par un point")},
        {QStringLiteral(" Cellier"), QStringLiteral("ni commencer ni finir par un espace")},
        {QStringLiteral("Cellier "), QStringLiteral("ni commencer ni finir par un espace")},
        {QStringLiteral("   "), QStringLiteral("que d'espaces")},
        {QString(200, QLatin1Char('x')), QStringLiteral("dépasser 50 caractères")},
        {QStringLiteral("vinorium"), existe},
        {QStringLiteral("VINORIUM"), existe},
        {QStringLiteral("cave"), existe},  // differs only by case
        {QStringLiteral("Ca"), existe},    // the list's prefix search finds "Cave"
    };
    GestionBases g;
    g.Charge();
    const std::string avant = etat();
    for (const Cas& c : cas) {
        // A fresh script per case, so dlg.done() checks each case's two dialogs on their own.
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, c.nom).expectMessage(c.message, Answer::Ok);
        EXPECT_FALSE(g.Cree()) << c.nom.toStdString();
        EXPECT_TRUE(dlg.done()) << c.nom.toStdString();
        // Still the two rows loaded at the start.
        EXPECT_EQ(g.lignes().size(), 2);
        EXPECT_EQ(etat(), avant) << c.nom.toStdString();
    }
    // An empty answer or Cancel stops without a word.
    for (const std::optional<QString>& reponse :
         {std::optional<QString>(QString()), std::optional<QString>()}) {
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, reponse);
        EXPECT_FALSE(g.Cree());
    }
    EXPECT_EQ(etat(), avant);
}

// Each name is created by copy. A second GestionBases then loads the list from the registry, to
// show that each name and its path come back unchanged.
TEST_F(Bases_, AcceptedNamesGoThroughTheRegistryAndBackWhole) {
    GestionBases g;
    g.Charge();
    const QStringList acceptes{
        QStringLiteral("Cave2"), QStringLiteral("Cave d'été"),      QStringLiteral("#1"),
        QStringLiteral(";Chai"), QStringLiteral("Cave 50 % rouge"), QString(50, QLatin1Char('y'))};
    for (const QString& nom : acceptes) {
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, nom).expectMessage(QStringLiteral("n'existe pas"), Answer::Ok);
        EXPECT_TRUE(g.Cree()) << nom.toStdString();
    }
    GestionBases relue;
    relue.Charge();
    for (const QString& nom : acceptes) {
        const int i = ligne(relue, nom);
        ASSERT_GE(i, 0);
        // The file is named after the alias plus .mdb, in the data folder.
        EXPECT_EQ(relue.lignes().at(i).chemin, fichier(nom + QStringLiteral(".mdb")));
        EXPECT_TRUE(QFileInfo::exists(relue.lignes().at(i).chemin)) << nom.toStdString();
    }
}

TEST_F(Bases_, AnExistingFileIsAttachedAsItIsAndOutlivesItsAlias) {
    // A wine cellar with two wines exists before its alias does.
    const QString grenier = fichier(QStringLiteral("Grenier.mdb"));
    {
        test::CellarFixture f(grenier);
        f.addWine({.nom = QStringLiteral("Vin du grenier")});
        f.addWine({.nom = QStringLiteral("Autre vin")});
    }
    GestionBases g;
    g.Charge();
    const QString question = QStringLiteral("Voulez-vous associer le nouveau nom au fichier existant '") +
                             grenier + QStringLiteral("' ?");
    {
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, QStringLiteral("Grenier")).expectMessage(question, Answer::Ok);
        ASSERT_TRUE(g.Cree());
    }
    EXPECT_EQ(nbVins(grenier), 2);  // attached, not replaced by a copy
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Etes-vous sûr de vouloir supprimer l'alias 'Grenier' (le fichier de "
                           "base de données associé ne sera pas supprimé) ?"),
            Answer::Ok);
        // The removal question says the file is kept; once confirmed, only the key goes.
        ASSERT_TRUE(g.Supprime(ligne(g, QStringLiteral("Grenier"))));
    }
    EXPECT_TRUE(data::Database::aliasPath(QStringLiteral("Grenier")).isEmpty());
    EXPECT_EQ(nbVins(grenier), 2);
    // Created again, the name offers the same file.
    ScriptedDialogs dlg;
    dlg.expectInput(kInviteCree, QStringLiteral("Grenier")).expectMessage(question, Answer::Ok);
    EXPECT_TRUE(g.Cree());
    EXPECT_EQ(data::Database::aliasPath(QStringLiteral("Grenier")), grenier);
}

TEST_F(Bases_, AFileThatIsNotACellarIsNotAttached) {
    // A file with the cellar extension but text inside. The user agrees to attach it, then the
    // check of its content refuses it.
    const QString texte = fichier(QStringLiteral("Notes.mdb"));
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Des notes, pas une cave.\n");
    }
    GestionBases g;
    g.Charge();
    const std::string avant = etat();
    ScriptedDialogs dlg;
    dlg.expectInput(kInviteCree, QStringLiteral("Notes"))
        .expectMessage(QStringLiteral("Voulez-vous associer"), Answer::Ok)
        .expectMessage(QStringLiteral("ne peut pas être associé : ce n'est pas une base de vins"),
                       Answer::Ok);
    EXPECT_FALSE(g.Cree());
    // No alias was written for it.
    EXPECT_EQ(etat(), avant);
}

// Three stops in turn: the copy question cancelled, then the default file missing, then the
// default key missing.
TEST_F(Bases_, CreationStopsOnAMissingDefaultCellar) {
    GestionBases g;
    g.Charge();
    // Cancelling the copy question changes nothing.
    {
        const std::string avant = etat();
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, QStringLiteral("Cellier"))
            .expectMessage(QStringLiteral("n'existe pas. Voulez-vous le créer"), Answer::Cancel);
        EXPECT_FALSE(g.Cree());
        EXPECT_EQ(etat(), avant);
    }
    // The program's connection is on the default file and is closed before that file is removed.
    programme().dbBase.close();
    ASSERT_TRUE(QFile::remove(defaut_));
    {
        ScriptedDialogs dlg;
        dlg.expectInput(kInviteCree, QStringLiteral("Cellier"))
            .expectMessage(QStringLiteral("n'existe pas. Voulez-vous le créer"), Answer::Ok)
            .expectMessage(QStringLiteral("Le fichier de la base par défaut '") + defaut_ +
                               QStringLiteral("' est introuvable."),
                           Answer::Ok);
        EXPECT_FALSE(g.Cree());
    }
    {
        SettingsStore store(SettingsRoot::LocalMachine);
        ASSERT_TRUE(store.deleteKey(SettingsStore::aliasesKey() + QStringLiteral("Vinorium")));
    }
    ScriptedDialogs dlg;
    // With the key gone, the message comes straight after the name, before any question about the
    // file.
    dlg.expectInput(kInviteCree, QStringLiteral("Cellier"))
        .expectMessage(QStringLiteral("La clé de registre par défaut est introuvable."), Answer::Ok);
    EXPECT_FALSE(g.Cree());
    // No copy was made in any of the three stops.
    EXPECT_FALSE(QFileInfo::exists(fichier(QStringLiteral("Cellier.mdb"))));
}

// A step that fails halfway: the registry and the files are as they were.
struct Panne {
    const char* operation;  // "cree" or "renomme"
    // Mode given to OperationsEnPanne::panne.
    const char* panne;
    // Start of the message the failing step must show.
    const char* message;
};

// Reuses the Bases_ folder and aliases, and runs once per Panne value.
class Pannes_ : public Bases_, public ::testing::WithParamInterface<Panne> {};

// Runs the chosen operation towards "Cellier" with one step failing. It then checks that the
// registry, the files, the rows, and Cave's alias and wine are as before.
TEST_P(Pannes_, LeaveTheRegistryAndTheFilesAsTheyWere) {
    const Panne& p = GetParam();
    OperationsEnPanne ops;
    ops.panne = QString::fromLatin1(p.panne);
    // The GestionBases takes the failing operations in place of its own.
    GestionBases g(&ops);
    g.Charge();
    const QList<LigneAlias> lignesAvant = g.lignes();
    const std::string avant = etat();
    ScriptedDialogs dlg;
    // Creation answers the copy question before failing; a rename fails after the name alone.
    if (QLatin1String(p.operation) == QLatin1String("cree")) {
        dlg.expectInput(kInviteCree, QStringLiteral("Cellier"))
            .expectMessage(QStringLiteral("n'existe pas"), Answer::Ok)
            .expectMessage(QString::fromUtf8(p.message), Answer::Ok);
        EXPECT_FALSE(g.Cree());
    } else {
        dlg.expectInput(QStringLiteral("Saisir un nom d'alias"), QStringLiteral("Cellier"))
            .expectMessage(QString::fromUtf8(p.message), Answer::Ok);
        EXPECT_FALSE(g.Renomme(ligne(g, QStringLiteral("Cave"))));
    }
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(g.lignes().size(), lignesAvant.size());
    EXPECT_EQ(data::Database::aliasPath(QStringLiteral("Cave")), cave_);
    EXPECT_EQ(nbVins(cave_), 1);
}

// Five steps, two of creation and three of renaming; each must be undone so the state snapshot is
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Etapes, Pannes_,
    ::testing::Values(
        Panne{"cree", "copie", "Erreur lors de la recopie du fichier de base de données.\nAucun espace"},
        Panne{"cree", "creeAlias", "Erreur lors de création de la clé de registre."},
        Panne{"renomme", "renomme", "Erreur lors du renommage du fichier '"},
        Panne{"renomme", "creeAlias", "Erreur lors de la création de la clé de registre."},
        Panne{"renomme", "supprimeAlias", "Erreur lors de la suppression de la clé de registre."}));

// Renames Cave to Cellier with no confirmation, then tries a name whose file already exists.
TEST_F(Bases_, RenamingMovesTheAliasAndItsFileTogether) {
    GestionBases g;
    g.Charge();
    {
        ScriptedDialogs dlg;
        dlg.expectInput(QStringLiteral("Saisir un nom d'alias"), QStringLiteral("Cellier"));
        // Only the input appears: a rename that succeeds asks nothing else.
        ASSERT_TRUE(g.Renomme(ligne(g, QStringLiteral("Cave"))));
        EXPECT_EQ(dlg.calls().at(0).title, QStringLiteral("Saisir un nom d'alias"));
    }
    const QString cellier = fichier(QStringLiteral("Cellier.mdb"));
    // Cellier sorts before the default row, which stays active.
    EXPECT_EQ(noms(g),
              (QStringList{QStringLiteral("Cellier|"), QStringLiteral("Vinorium (base par défaut)|Actif")}));
    EXPECT_EQ(g.lignes().at(0).chemin, cellier);
    EXPECT_TRUE(data::Database::aliasPath(QStringLiteral("Cave")).isEmpty());
    EXPECT_EQ(data::Database::aliasPath(QStringLiteral("Cellier")), cellier);
    EXPECT_FALSE(QFileInfo::exists(cave_));
    EXPECT_EQ(nbVins(cellier), 1);

    // A file of the new name already there is never replaced.
    test::CellarFixture autre(fichier(QStringLiteral("Chai.mdb")));
    autre.close();
    const std::string avecChai = etat();
    ScriptedDialogs dlg;
    dlg.expectInput(QStringLiteral("Saisir un nom d'alias"), QStringLiteral("Chai"))
        .expectMessage(QStringLiteral("Le fichier '") + fichier(QStringLiteral("Chai.mdb")) +
                           QStringLiteral("' existe déjà. Supprimer ou renommer ce fichier d'abord."),
                       Answer::Ok);
    // Row 0 is Cellier.
    EXPECT_FALSE(g.Renomme(0));
    EXPECT_EQ(etat(), avecChai);
}

// Protection goes by file, not by alias name: Double points at the default file, and MaisonBis at
// the file in use.
TEST_F(Bases_, TheDefaultAndTheRunningCellarAreNeverRenamedNorRemoved) {
    // Two more aliases reaching the protected files by other names.
    enregistre(QStringLiteral("Double"), defaut_);
    const QString maison = fichier(QStringLiteral("Maison.mdb"));
    test::CellarFixture(maison).close();
    enregistre(QStringLiteral("Maison"), maison);
    enregistre(QStringLiteral("MaisonBis"), maison);
    // The program moves to Maison, so both Maison and MaisonBis reach the cellar in use.
    programme().dbBase.close();
    connecte(QStringLiteral("Maison"));

    const QString defautMsg = QStringLiteral("L'alias de base par défaut n'est pas modifiable.");
    const QString actifMsg = QStringLiteral(
        "L'alias en cours d'utilisation n'est pas modifiable. Reconnectez-vous "
        "avec l'alias par défaut avant de modifier cet alias.");
    GestionBases g;
    g.Charge();
    const std::string avant = etat();
    for (const auto& [nom, message] :
         {std::pair{QStringLiteral("Vinorium"), defautMsg}, std::pair{QStringLiteral("Double"), defautMsg},
          std::pair{QStringLiteral("Maison"), actifMsg}, std::pair{QStringLiteral("MaisonBis"), actifMsg}}) {
        ScriptedDialogs dlg;
        // Two messages per alias: one for the rename and one for the removal.
        dlg.expectMessage(message, Answer::Ok).expectMessage(message, Answer::Ok);
        EXPECT_FALSE(g.Renomme(ligne(g, nom))) << nom.toStdString();
        EXPECT_FALSE(g.Supprime(ligne(g, nom))) << nom.toStdString();
        EXPECT_TRUE(dlg.done()) << nom.toStdString();
    }
    EXPECT_EQ(etat(), avant);
    // Cancelling a removal keeps the alias.
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Etes-vous sûr de vouloir supprimer l'alias 'Cave'"), Answer::Cancel);
    // Cancel returns false and touches nothing.
    EXPECT_FALSE(g.Supprime(ligne(g, QStringLiteral("Cave"))));
    EXPECT_EQ(etat(), avant);
}

// The main window as the switch sees it.
class HoteTest : public HoteBascule {
  public:
    // No discards the card: the switch then calls EffaceVin.
    Answer reponse = Answer::No;
    bool sauveReussit = true;
    QStringList appels;

    void SimulerSortieChamp() override { appels << QStringLiteral("sortie"); }
    // The switch must ask, with a Cancel button.
    Answer ValideMaj(bool ask, bool withCancel) override {
        EXPECT_TRUE(ask);
        EXPECT_TRUE(withCancel);
        appels << QStringLiteral("valide");
        return reponse;
    }
    bool SauveVin() override {
        appels << QStringLiteral("sauve");
        return sauveReussit;
    }
    void EffaceVin() override { appels << QStringLiteral("efface"); }
    // Records the file the program's connection is on at the time of the call, so a test sees
    // which cellar the window was rebuilt on.
    void RecreeFenetre() override {
        appels << QStringLiteral("recree:") + QFileInfo(programme().dbBase.path()).fileName();
    }
};

// The order on a switch is: leave the field, ask about the card, clear or save it, then rebuild
// the window on the new cellar.
TEST_F(Bases_, SwitchingMovesTheConnectionAndRecreatesTheWindow) {
    GestionBases g;
    g.Charge();
    HoteTest hote;
    ASSERT_TRUE(g.Reconnecte(ligne(g, QStringLiteral("Cave")), hote));
    EXPECT_EQ(hote.appels, (QStringList{QStringLiteral("sortie"), QStringLiteral("valide"),
                                        QStringLiteral("efface"), QStringLiteral("recree:Cave.mdb")}));
    const Programme& p = programme();
    EXPECT_EQ(p.AliasCourant, QStringLiteral("Cave"));
    EXPECT_EQ(p.DerniereBase, QStringLiteral("Cave"));
    EXPECT_EQ(p.CheminBase, cave_);
    EXPECT_EQ(noms(g),
              (QStringList{QStringLiteral("Cave|Actif"), QStringLiteral("Vinorium (base par défaut)|")}));

    // Already connected.
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Cette base est déjà connectée."), Answer::Ok);
    // Row 0 is Cave, now active.
    EXPECT_FALSE(g.Reconnecte(0, hote));

    // Back to the default row, saving the card on Yes.
    hote.appels.clear();
    // Yes saves the card instead of clearing it.
    hote.reponse = Answer::Yes;
    ASSERT_TRUE(g.Reconnecte(ligne(g, QStringLiteral("Vinorium")), hote));
    EXPECT_EQ(hote.appels, (QStringList{QStringLiteral("sortie"), QStringLiteral("valide"),
                                        QStringLiteral("sauve"), QStringLiteral("recree:VINORIUM.MDB")}));
    EXPECT_EQ(p.AliasCourant, QStringLiteral("Vinorium"));
}

TEST_F(Bases_, AFailedSwitchLeavesTheProgramOnItsCellar) {
    // Builds three aliases that cannot be used: a cellar set to version 20, a text file, and a
    // path with no file.
    const QString ancienne = fichier(QStringLiteral("Ancienne.mdb"));
    data::createDefaultCellar(ancienne);
    {
        data::Database db;
        db.open(ancienne);
        // Version set to 20, while the program runs on 30.
        db.execute(QStringLiteral("UPDATE Version SET Version = 20"));
    }
    enregistre(QStringLiteral("Ancienne"), ancienne);
    const QString texte = fichier(QStringLiteral("Texte.mdb"));
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une cave");
    }
    enregistre(QStringLiteral("Texte"), texte);
    enregistre(QStringLiteral("Perdue"), fichier(QStringLiteral("Perdue.mdb")));

    struct Cas {
        QString alias;
        Answer reponse;
        bool sauveReussit;
        QStringList messages;
        QStringList appels;
    };
    // Calls made before the trial connection; when the connection fails after them, the window is
    // not rebuilt.
    const QStringList avantConnexion{QStringLiteral("sortie"), QStringLiteral("valide"),
                                     QStringLiteral("efface")};
    // Perdue stops before any host call, as its file is checked first. Cancel stops right after
    // the question, and a failing save stops right after the save. The version and content cases
    // fail after the card is cleared.
    const QList<Cas> cas{
        {QStringLiteral("Ancienne"),
         Answer::No,
         true,
         {QStringLiteral("La base de données 'Ancienne' (fichier '") + ancienne +
          QStringLiteral(
              "') n'est pas dans la bonne version. Essayez d'utiliser 'Migrevin' pour mettre à jour "
              "votre base")},
         avantConnexion},
        {QStringLiteral("Texte"),
         Answer::No,
         true,
         {QStringLiteral("Impossible de se connecter à la base de données \nLe fichier ")},
         avantConnexion},
        {QStringLiteral("Perdue"),
         Answer::No,
         true,
         {QStringLiteral("Le fichier '") + fichier(QStringLiteral("Perdue.mdb")) +
          QStringLiteral("' est introuvable")},
         {}},
        {QStringLiteral("Cave"),
         Answer::Cancel,
         true,
         {},
         {QStringLiteral("sortie"), QStringLiteral("valide")}},
        {QStringLiteral("Cave"),
         Answer::Yes,
         false,
         {},
         {QStringLiteral("sortie"), QStringLiteral("valide"), QStringLiteral("sauve")}},
    };
    GestionBases g;
    g.Charge();
    const QList<LigneAlias> avant = g.lignes();
    // One host and one script per case. Each must end with the program still on Vinorium at
    // version 30 and every status as before.
    for (const Cas& c : cas) {
        ScriptedDialogs dlg;
        for (const QString& m : c.messages) {
            dlg.expectMessage(m, Answer::Ok);
        }
        HoteTest hote;
        hote.reponse = c.reponse;
        hote.sauveReussit = c.sauveReussit;
        EXPECT_FALSE(g.Reconnecte(ligne(g, c.alias), hote)) << c.alias.toStdString();
        EXPECT_TRUE(dlg.done()) << c.alias.toStdString();
        EXPECT_EQ(hote.appels, c.appels) << c.alias.toStdString();
        const Programme& p = programme();
        EXPECT_EQ(p.AliasCourant, QStringLiteral("Vinorium"));
        EXPECT_EQ(p.dbBase.path(), defaut_);
        EXPECT_EQ(p.VersionBase, 30);
        // Statuses are compared row by row with the list loaded before any attempt.
        for (int i = 0; i < avant.size(); ++i) {
            EXPECT_EQ(g.lignes().at(i).statut, avant.at(i).statut);
        }
    }
}

TEST_F(Bases_, AReconnectionFailingAfterTheTrialGoesBackToTheCellarInUse) {
    // The trial connection passes, but the program's own connection to Cave throws.
    OperationsEnPanne ops;
    ops.panne = QStringLiteral("reconnexion");
    GestionBases g(&ops);
    g.Charge();
    ScriptedDialogs dlg;
    // The message names the alias and carries the engine error's text.
    dlg.expectMessage(
        QStringLiteral("Impossible de se connecter à la base de données 'Cave'.\nLe fichier est verrouillé"),
        Answer::Ok);
    HoteTest hote;
    EXPECT_FALSE(g.Reconnecte(ligne(g, QStringLiteral("Cave")), hote));
    // The window is created again on the cellar it had.
    EXPECT_EQ(hote.appels, (QStringList{QStringLiteral("sortie"), QStringLiteral("valide"),
                                        QStringLiteral("efface"), QStringLiteral("recree:VINORIUM.MDB")}));
    const Programme& p = programme();
    EXPECT_EQ(p.AliasCourant, QStringLiteral("Vinorium"));
    EXPECT_EQ(p.DerniereBase, QStringLiteral("Vinorium"));
    // The connection is open again, on the default file.
    EXPECT_TRUE(p.dbBase.isOpen());
    EXPECT_EQ(p.dbBase.path(), defaut_);
    EXPECT_EQ(noms(g),
              (QStringList{QStringLiteral("Cave|"), QStringLiteral("Vinorium (base par défaut)|Actif")}));
}

}  // namespace
}  // namespace vinorium::options
