// The main window's way into the appellation editor (Ctrl+A): what it does
// with the card first, and what it reloads when the editor changed the table.

#include "appellations/frmappellations.h"
#include "card/fichevin.h"
#include "card/frmsaisie.h"
#include "caveappellations.h"
#include "support/scripteddialogs.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace vinorium::appellations::test {
namespace {

using Answer = DialogService::Answer;
using vinorium::test::ScriptedDialogs;

class Ouverture_ : public CaveAppellations {
  protected:
    std::unique_ptr<card::TfrmSaisie> ouvre() {
        auto w = std::make_unique<card::TfrmSaisie>();
        w->ouvreAide = [] {};
        w->show();
        w->Initialise();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void ctrlA(card::TfrmSaisie* w) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_A,
                        Qt::ControlModifier);
    }
    static QStringList elements(const QComboBox* combo) {
        QStringList textes;
        for (int i = 0; i < combo->count(); ++i) {
            textes << combo->itemText(i);
        }
        return textes;
    }
};

// The editor renames "Bordeaux supérieur" as a user would, then closes.
int renommeBordeauxSuperieur(QObject* o) {
    auto* f = qobject_cast<TfrmAppellations*>(o);
    f->lstRegion->setCurrentItem(
        f->lstRegion->findItems(QStringLiteral("Bordeaux"), Qt::MatchExactly).first());
    f->lstAppellation->setCurrentItem(
        f->lstAppellation->findItems(QStringLiteral("Bordeaux supérieur"), Qt::MatchExactly).first());
    f->txtAppellation->setText(QStringLiteral("Bordeaux Supérieur"));
    f->btnRenommeAppellation->click();
    f->btnFermer->click();
    return f->result();
}

TEST_F(Ouverture_, CtrlAOpensTheEditorAndTheShownWineFollowsItsRenamedAppellation) {
    auto w = ouvre();
    card::FicheVin& f = *w->fiche;
    w->SelectionneVin(QString::number(superieurs_[0]));
    ASSERT_EQ(f.lst_appellation->currentText(), QStringLiteral("Bordeaux supérieur"));
    f.lst_nom->setFocus();
    {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmAppellations"), renommeBordeauxSuperieur);
        ctrlA(w.get());
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_FALSE(w->etat().ModeNouveau);
    EXPECT_FALSE(w->etat().FicheModifiee);
    EXPECT_EQ(f.lst_nom->currentText(), QStringLiteral("Château Haut-Perron"));
    EXPECT_EQ(f.lst_appellation->currentText(), QStringLiteral("Bordeaux Supérieur"));
    EXPECT_EQ(f.lst_region->currentText(), QStringLiteral("Bordeaux"));
    EXPECT_TRUE(elements(f.lst_appellation).contains(QStringLiteral("Bordeaux Supérieur")));
    EXPECT_FALSE(elements(f.lst_appellation).contains(QStringLiteral("Bordeaux supérieur")));
    EXPECT_EQ(w->CptrAffiche(), QString::number(superieurs_[0]));
}

TEST_F(Ouverture_, ListsAreReloadedOnlyWhenTheEditorChangedTheTable) {
    auto w = ouvre();
    card::FicheVin& f = *w->fiche;
    // An appellation appears while the editor is open (written here on the
    // program's connection); the editor itself changes nothing and answers 1:
    // the main window reloads nothing.
    {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmAppellations"), [](QObject* o) {
            programme().dbBase.execute(QStringLiteral(
                "INSERT INTO Appellations (Appellation, Region) VALUES ('Cahors', 'Sud-Ouest')"));
            auto* fenetre = qobject_cast<TfrmAppellations*>(o);
            fenetre->btnFermer->click();
            return fenetre->result();
        });
        w->btn_appellations->click();
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_FALSE(elements(f.lst_appellation).contains(QStringLiteral("Cahors")));
    EXPECT_FALSE(elements(f.lst_region).contains(QStringLiteral("Sud-Ouest")));

    // A change in the editor: both lists are read again.
    {
        ScriptedDialogs dlg;
        dlg.expectModal(QStringLiteral("frmAppellations"), renommeBordeauxSuperieur);
        w->btn_appellations->click();
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(elements(f.lst_appellation).contains(QStringLiteral("Cahors")));
    EXPECT_TRUE(elements(f.lst_region).contains(QStringLiteral("Sud-Ouest")));
    EXPECT_TRUE(w->etat().ModeNouveau);  // the card was blank and stays so
}

TEST_F(Ouverture_, TheFieldBeingTypedIsCheckedThenTheSavePromptMayKeepTheCard) {
    auto w = ouvre();
    card::FicheVin& f = *w->fiche;
    w->SelectionneVin(QString::number(margaux_));
    // The note is changed, then Cancel at the save prompt: the editor does not
    // open and the focus goes back to the note.
    QTest::mouseClick(f.txt_note, Qt::LeftButton);
    tapeTexte(f.txt_note, QStringLiteral("corsé"));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Voulez-vous sauvegarder les modifications apportées au vin courant ?"),
            Answer::Cancel);
        ctrlA(w.get());
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(w->etat().FicheModifiee);
    EXPECT_EQ(QApplication::focusWidget(), f.txt_note);

    // An unknown appellation typed in its field: its own check comes first,
    // then the save prompt; No drops the typed changes and the editor opens.
    QTest::mouseClick(f.lst_appellation->lineEdit(), Qt::LeftButton);
    f.lst_appellation->lineEdit()->selectAll();
    QTest::keyClicks(f.lst_appellation->lineEdit(), QStringLiteral("Inconnue"));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(
            QStringLiteral("Cette appellation n'existe pas dans la liste. Voulez-vous la créer ?"),
            Answer::No);
        dlg.expectMessage(
            QStringLiteral("Voulez-vous sauvegarder les modifications apportées au vin courant ?"),
            Answer::No);
        dlg.expectModal(QStringLiteral("frmAppellations"), [](QObject* o) {
            auto* fenetre = qobject_cast<TfrmAppellations*>(o);
            fenetre->btnFermer->click();
            return fenetre->result();
        });
        ctrlA(w.get());
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_TRUE(w->etat().ModeNouveau);  // the declined changes went with the card
    EXPECT_TRUE(f.lst_appellation->currentText().isEmpty());
    EXPECT_EQ(vins().at(3), (QStringList{QString::number(margaux_), QStringLiteral("Margaux")}));
}

}  // namespace
}  // namespace vinorium::appellations::test
