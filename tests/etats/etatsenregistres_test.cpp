// Saving, recalling and deleting named report definitions, with their
// questions and messages, on a temporary cellar and without a window.

#include "etats/etatsenregistres.h"

#include "caveetats.h"
#include "data/requetes.h"
#include "support/scripteddialogs.h"

namespace vinorium::etats::test {
namespace {

using Answer = DialogService::Answer;
using vinorium::test::ScriptedDialogs;

// Adds a second query and the saved-definition store over it, plus three saved rows: Cave as both
// an Etat and a Graphique, and Bilan as an Etat of type Sorties.
class Enregistres : public CaveEtats {
  protected:
    void SetUp() override {
        CaveEtats::SetUp();
        query_ = std::make_unique<data::Query>(&programme().dbBase);
        // Built without a kind, it lists Etat names, as the Graphique store below shows by listing
        // only Cave.
        etats_ = std::make_unique<EtatsEnregistres>(*query_);
        cellar_->addSavedSetting(QStringLiteral("Cave"), QStringLiteral("Etat"), QStringLiteral("txtTitre"),
                                 QStringLiteral("Ancien"));
        cellar_->addSavedSetting(QStringLiteral("Cave"), QStringLiteral("Graphique"),
                                 QStringLiteral("txtTitre"), QStringLiteral("Courbe"));
        cellar_->addSavedSetting(QStringLiteral("Bilan"), QStringLiteral("Etat"), QStringLiteral("cboType"),
                                 QStringLiteral("Sorties"));
    }
    void TearDown() override {
        // The store holds a reference to the query, so it goes first, and both go before the base
        // class closes the database.
        etats_.reset();
        query_.reset();
        CaveEtats::TearDown();
    }
    // Writes a title row under nom, as the window would.
    std::function<void()> ecrit(const QString& nom, const QString& titre) {
        // Each call is counted in ecritures_, letting tests prove that a refused save never ran
        // its writer.
        return [this, nom, titre] {
            ++ecritures_;
            ExecuteRequete(*query_,
                           QStringLiteral("INSERT INTO EtatsGraphes (Nom, Type, Champ, Valeur) VALUES (") +
                               Quote(nom) + QStringLiteral(", 'Etat', 'txtTitre', ") + Quote(titre) +
                               QStringLiteral(")"));
        };
    }
    std::unique_ptr<data::Query> query_;
    std::unique_ptr<EtatsEnregistres> etats_;
    int ecritures_ = 0;
};

TEST_F(Enregistres, NamesOfTheKindOnceEachInOrder) {
    // Sorted names; Cave is listed once for the Etat kind, though it also exists as a Graphique.
    EXPECT_EQ(etats_->Noms(), (QStringList{"Bilan", "Cave"}));
    data::Query q(&programme().dbBase);
    EXPECT_EQ(EtatsEnregistres(q, QStringLiteral("Graphique")).Noms(), QStringList{"Cave"});
}

TEST_F(Enregistres, SavingRefusesAnEmptyNameAndOverwritesOnlyWhenTheUserAgrees) {
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Saisir un nom pour cet état"), Answer::Ok);
        // A name of blanks counts as empty: the save is refused after the message and nothing is
        // written.
        EXPECT_FALSE(etats_->Enregistre(QStringLiteral("  "), etats_->Noms(), false, ecrit("", "x")));
    }
    {
        ScriptedDialogs dlg;  // the existing name, typed in other capitals
        dlg.expectMessage(QStringLiteral("Ce nom est déjà utilisé"), Answer::Cancel);
        // CAVE matches the stored Cave regardless of case, and answering Cancel to the overwrite
        // question refuses the save.
        EXPECT_FALSE(
            etats_->Enregistre(QStringLiteral("CAVE"), etats_->Noms(), false, ecrit("CAVE", "Neuf")));
        EXPECT_EQ(dlg.calls().front().buttons, DialogService::Buttons::OkCancel);
    }
    // Neither refusal reached the writer, and the old row is intact.
    EXPECT_EQ(ecritures_, 0);
    EXPECT_EQ(lignes(QStringLiteral("Cave")), (QList<QStringList>{{"txtTitre", "Ancien"}}));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Ce nom est déjà utilisé"), Answer::Ok);
        dlg.expectMessage(QStringLiteral("Sélection enregistrée"), Answer::Ok);
        // Agreeing to overwrite leads on to the confirmation; the old rows of that name are
        // removed, as only Neuf remains afterwards.
        EXPECT_TRUE(etats_->Enregistre(QStringLiteral("Cave"), etats_->Noms(), false, ecrit("Cave", "Neuf")));
    }
    EXPECT_EQ(lignes(QStringLiteral("Cave")), (QList<QStringList>{{"txtTitre", "Neuf"}}));
    // The removal before the overwrite touches only the Etat kind.
    EXPECT_EQ(lignes(QStringLiteral("Cave"), QStringLiteral("Graphique")),
              (QList<QStringList>{{"txtTitre", "Courbe"}}));  // a graph of the same name stays
}

TEST_F(Enregistres, AwkwardNamesAreSavedAndDeletedWithoutSqlError) {
    const QString apostrophes = QStringLiteral("L'été d'Yves");
    const QString long_ = QString(255, QLatin1Char('n'));
    // An apostrophe would break an unquoted statement, and 255 characters test the stored length.
    for (const QString& nom : {apostrophes, long_}) {
        ScriptedDialogs dlg;  // the current selection is explained first
        dlg.expectMessage(QStringLiteral("Vous avez coché la case 'Sélection en cours'"), Answer::Ok);
        dlg.expectMessage(QStringLiteral("Sélection enregistrée"), Answer::Ok);
        // Passing true for the current selection adds the explanatory message before the
        // confirmation.
        EXPECT_TRUE(etats_->Enregistre(nom, etats_->Noms(), true, ecrit(nom, nom)));
        EXPECT_EQ(lignes(nom), (QList<QStringList>{{"txtTitre", nom}}));
    }
    EXPECT_TRUE(etats_->Noms().contains(apostrophes));
    EXPECT_TRUE(etats_->Noms().contains(long_));
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer cet état ?"), Answer::Ok);
    EXPECT_TRUE(etats_->Supprime(apostrophes, etats_->Noms()));
    EXPECT_TRUE(lignes(apostrophes).isEmpty());
}

TEST_F(Enregistres, DeletingChecksTheNameAndAsksFirst) {
    struct Cas {
        QString nom;
        QString message;
        Answer reponse;
        bool supprime;
    };
    // Cases run in order on the same rows, so Cave survives the first three and only the last one
    // removes it.
    const Cas cas[] = {
        {QString(), QStringLiteral("Choisissez un état à supprimer"), Answer::Ok, false},
        {QStringLiteral("Inconnu"), QStringLiteral("Cet état n'existe pas"), Answer::Ok, false},
        {QStringLiteral("Cave"), QStringLiteral("Voulez-vous vraiment supprimer cet état ?"), Answer::Cancel,
         false},
        {QStringLiteral("Cave"), QStringLiteral("Voulez-vous vraiment supprimer cet état ?"), Answer::Ok,
         true},
    };
    for (const Cas& c : cas) {
        ScriptedDialogs dlg;
        dlg.expectMessage(c.message, c.reponse);
        EXPECT_EQ(etats_->Supprime(c.nom, etats_->Noms()), c.supprime) << c.message.toStdString();
        EXPECT_EQ(lignes(QStringLiteral("Cave")).isEmpty(), c.supprime) << c.message.toStdString();
    }
    // Deleting Cave as an Etat leaves its Graphique row and the other name.
    EXPECT_EQ(lignes(QStringLiteral("Cave"), QStringLiteral("Graphique")).size(), 1);
    EXPECT_EQ(lignes(QStringLiteral("Bilan")).size(), 1);

    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Saisir un nom pour cet état"), Answer::Ok);
    // The empty name uses the single scripted message and is refused; the unknown name is
    // accepted.
    EXPECT_FALSE(etats_->PeutCharger(QString()));
    EXPECT_TRUE(etats_->PeutCharger(QStringLiteral("Inconnu")));
}

}  // namespace
}  // namespace vinorium::etats::test
