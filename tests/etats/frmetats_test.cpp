// The report window as a user meets it: typed, clicked and walked with the
// keyboard on a temporary cellar, with a stand-in layout generator.

#include "etats/frmetats.h"

#include "caveetats.h"
#include "data/requetes.h"
#include "etats/listeacocher.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>

#include <stdexcept>

namespace vinorium::etats::test {
namespace {

using Answer = DialogService::Answer;
using vinorium::test::ScriptedDialogs;

// Records what the report window looks like while it hands its definition over.
class FauxGenerateur final : public GenerateurEtats {
  public:
    // Records the call count, the orientation, whether each window was visible at that moment, and
    // the title and column values read through Valeur; only after recording does it throw when
    // echec is set, so a failing preview still leaves its traces.
    void Visualise(TfrmEtats& fenetre, bool horizontal) override {
        ++appels;
        paysage = horizontal;
        fenetreVisible = fenetre.isVisible();
        principaleVisible = principale && principale->isVisible();
        titre = fenetre.Valeur(QStringLiteral("txtTitre"));
        colonnes = fenetre.Valeur(QStringLiteral("lstColonnes"));
        if (!echec.isEmpty()) {
            throw std::runtime_error(echec.toStdString());
        }
    }
    // Set by the fixture to its main window; left null, the main window is reported as hidden.
    QWidget* principale = nullptr;
    QString echec;
    int appels = 0;
    bool paysage = false;
    // Both visibility flags start true, so a false value can only come from a call made while that
    // window was hidden.
    bool fenetreVisible = true;
    bool principaleVisible = true;
    QString titre;
    QString colonnes;
};

class Fenetre_ : public CaveEtats {
  protected:
    // Shows a named 300 by 200 widget as the main window that the report window hides during
    // previews, and installs the recording generator for every window the test opens.
    void SetUp() override {
        CaveEtats::SetUp();
        principale_.setObjectName(QStringLiteral("frmSaisie"));
        principale_.resize(300, 200);
        principale_.show();
        generateur_.principale = &principale_;
        InstalleGenerateurEtats(&generateur_);
    }
    void TearDown() override {
        // Uninstalling first keeps the generator, which dies with the fixture, out of later tests.
        InstalleGenerateurEtats(nullptr);
        CaveEtats::TearDown();
    }
    std::unique_ptr<TfrmEtats> ouvre() {
        // The context gives the main window, a selection condition on remaining quantity, and an
        // empty last member.
        auto w = std::make_unique<TfrmEtats>(
            ContexteEtats{&principale_, QStringLiteral("(QuantiteRestante > 0)"), {}});
        w->show();
        // Activation is awaited so that key presses and focus checks reach this window; a failed
        // wait is recorded without stopping the test.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QStringList elements(const QComboBox* combo) {
        QStringList textes;
        for (int i = 0; i < combo->count(); ++i) {
            textes << combo->itemText(i);
        }
        return textes;
    }
    static QList<ElementListe> colonnes(const TfrmEtats& w) { return w.Colonnes(); }
    static int ligne(const ListeACocher* liste, const QString& texte) {
        // Gives -1 when the text is absent.
        return liste->textes().indexOf(texte);
    }
    // Picks an item of a list-only combo with the arrow keys, as the user does.
    static void choisit(QComboBox* combo, const QString& texte) {
        const int cible = combo->findText(texte);
        // The assertion returns from this helper only; the calling test goes on, and its later
        // expectations fail.
        ASSERT_GE(cible, 0) << texte.toStdString();
        combo->setFocus();
        // One arrow press per step, so each intermediate item goes through the combo's own change
        // handling, as it would for a user.
        while (combo->currentIndex() != cible) {
            QTest::keyClick(combo, combo->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    // Types a name in the name list.
    static void tapeNom(TfrmEtats* w, const QString& nom) {
        // Selecting all and deleting first, since tapeTexte only inserts at the cursor.
        w->cboNom->lineEdit()->selectAll();
        QTest::keyClick(w->cboNom->lineEdit(), Qt::Key_Delete);
        tapeTexte(w->cboNom->lineEdit(), nom);
    }
    // Clicks an item's row, then presses Space on it (toggles its check box).
    static void basculeCoche(ListeACocher* liste, int rang) {
        // The click makes the row current, and Space toggles the current item's check.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(rang)).center());
        QTest::keyClick(liste->viewport(), Qt::Key_Space);
    }
    // The control a Tab walk has reached: the focus widget or the named
    // control it belongs to (a combo's edit, a tab bar).
    static QString composantFocus() {
        // Climbs from the focus widget to the first ancestor whose name does not start with qt_,
        // the prefix Qt gives its internal children; returns empty if none is named.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
                return w->objectName();
            }
        }
        return QString();
    }

    // Declared before the generator that points to it.
    QWidget principale_;
    FauxGenerateur generateur_;
};

TEST_F(Fenetre_, OpensOnWineListDefaultsEveryControlNamedAndReachedByTab) {
    auto w = ouvre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Générateur d'états"));
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("Vins"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Vins"));
    EXPECT_EQ(w->tabEtats->currentIndex(), 0);
    EXPECT_EQ(composantFocus(), QStringLiteral("cboNom"));
    EXPECT_TRUE(w->cboNom->currentText().isEmpty());
    EXPECT_EQ(elements(w->cboNom), QStringList());
    // 28 rows, the wine list's share of the 30 catalogue columns.
    EXPECT_EQ(w->lstColonnes->count(), 28);
    // Row 0 cannot be changed by the user; row 1 can.
    EXPECT_FALSE(w->lstColonnes->estModifiable(0));
    EXPECT_TRUE(w->lstColonnes->estModifiable(1));
    // 700 pixels of default columns over a portrait page of 718: 70000 ÷ 718 gives 97.
    EXPECT_EQ(w->ggeEspace->value(), 97);
    EXPECT_EQ(w->ggeEspace->barColor(), ui::palette().CouleurAccent);
    EXPECT_TRUE(w->rdoPortrait->isChecked());
    EXPECT_TRUE(w->chkRupture->isEnabled());
    EXPECT_FALSE(w->chkRetourLigne->isChecked());
    for (QComboBox* c : {w->cboRegroup, w->cboTri1, w->cboTri2, w->cboTri3}) {
        EXPECT_EQ(c->currentText(), QStringLiteral("Aucun")) << c->objectName().toStdString();
    }
    // Every control must carry a name, since the Tab walk below finds controls by name.
    EXPECT_EQ(ui::unnamedControls(w.get()), QStringList());

    // Each tab's controls, the saved-definition row and the buttons are all
    // reached by Tab (an option group by its checked option).
    const QStringList communs = {"cboNom",   "btnCharger",    "btnEnregistrer", "btnSupprimer",
                                 "tabEtats", "btnVisualiser", "btnFermer"};
    const QList<QStringList> pages = {
        {"txtTitre", "cboType", "chkSelection", "cboRegroup", "chkTotalVins", "chkTotalBouteilles",
         "chkMontantTotal", "cboTri1", "chkTri1", "cboTri2", "chkTri2", "cboTri3", "chkTri3"},
        {"rdoPortrait", "chkNomsColonnes", "chkRupture", "chkCouleurs", "chkRetourLigne",
         "chkAjustePremiereColonne", "chkStatGene", "chkStatGraph", "chkPlan", "chkDatePage"},
        {"lstColonnes", "btnHaut", "btnBas", "btnDecocher", "btnDefaut"}};
    const char* grabs[] = {"frmetats_general", "frmetats_affichage", "frmetats_colonnes"};
    // For each tab: grab an image, start from the name field, and walk 40 steps forwards and then
    // 40 backwards, well beyond the 20 controls of the largest tab plus the common row, so every
    // control must turn up in each direction.
    for (int page = 0; page < 3; ++page) {
        w->tabEtats->setCurrentIndex(page);
        vinorium::test::grabToPng(w.get(), QString::fromLatin1(grabs[page]));
        w->cboNom->setFocus();
        QStringList atteints;
        for (int i = 0; i < 40; ++i) {
            // Keys go to whatever holds focus now, since each Tab moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            atteints << composantFocus();
        }
        for (const QString& nom : communs + pages[page]) {
            EXPECT_TRUE(atteints.contains(nom)) << "page " << page << ": " << nom.toStdString();
        }
        QStringList arrieres;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            arrieres << composantFocus();
        }
        for (const QString& nom : communs + pages[page]) {
            EXPECT_TRUE(arrieres.contains(nom)) << "page " << page << ", Maj+Tab: " << nom.toStdString();
        }
    }
}

TEST_F(Fenetre_, SwitchingTypeReplacesColumnsGroupingsAndSortKeysAndTheTitleFollows) {
    auto w = ouvre();
    choisit(w->cboRegroup, QStringLiteral("Appellation"));
    choisit(w->cboTri1, QStringLiteral("Prix"));
    // The default title follows the grouping while the user has not typed one.
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Vins par Appellation"));
    EXPECT_FALSE(elements(w->cboRegroup).contains(QStringLiteral("Date(mois)")));

    // Changing the type rebuilds columns, groupings and sort keys, and resets the choices made for
    // wines to Aucun.
    choisit(w->cboType, QStringLiteral("Sorties"));
    const QStringList textes = w->lstColonnes->textes();
    for (const char* absente : {"Quantité restante", "Position"}) {
        EXPECT_FALSE(textes.contains(QString::fromUtf8(absente))) << absente;
    }
    // Date and the quantity moved are checked by default for movements.
    EXPECT_TRUE(w->lstColonnes->estCoche(ligne(w->lstColonnes, QStringLiteral("Date"))));
    EXPECT_TRUE(w->lstColonnes->estCoche(ligne(w->lstColonnes, QStringLiteral("Quantité entrée/sortie"))));
    for (const char* date : {"Date(année)", "Date(trimestre)", "Date(mois)", "Date(semaine)"}) {
        EXPECT_TRUE(elements(w->cboRegroup).contains(QString::fromUtf8(date))) << date;
    }
    EXPECT_TRUE(elements(w->cboTri2).contains(QStringLiteral("Date")));
    EXPECT_EQ(w->cboRegroup->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(w->cboTri1->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Sorties"));

    choisit(w->cboRegroup, QStringLiteral("Date(mois)"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Sorties par Date(mois)"));
    // A typed title stays until the grouping or the type changes.
    w->txtTitre->selectAll();
    tapeTexte(w->txtTitre, QStringLiteral("Mes sorties"));
    // A sort change leaves the typed title alone, but the grouping change below brings the default
    // back.
    choisit(w->cboTri1, QStringLiteral("Date"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Mes sorties"));
    choisit(w->cboRegroup, QStringLiteral("Aucun"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Sorties"));

    // And back to wines.
    choisit(w->cboType, QStringLiteral("Vins"));
    EXPECT_TRUE(w->lstColonnes->textes().contains(QStringLiteral("Position")));
    EXPECT_FALSE(w->lstColonnes->textes().contains(QStringLiteral("Date")));
    EXPECT_FALSE(elements(w->cboRegroup).contains(QStringLiteral("Date(mois)")));
    EXPECT_FALSE(elements(w->cboTri3).contains(QStringLiteral("Date")));
    // Back on wines, the date rows and keys are gone again and the title is the default.
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Vins"));

    // The header box governs its companion.
    w->tabEtats->setCurrentIndex(1);
    // Unchecking the header box disables the break option; checking it again enables it.
    QTest::mouseClick(w->chkNomsColonnes, Qt::LeftButton);
    EXPECT_FALSE(w->chkRupture->isEnabled());
    QTest::mouseClick(w->chkNomsColonnes, Qt::LeftButton);
    EXPECT_TRUE(w->chkRupture->isEnabled());
}

TEST_F(Fenetre_, ColumnListEditingAndTheGauge) {
    auto w = ouvre();
    w->tabEtats->setCurrentIndex(2);
    ListeACocher* l = w->lstColonnes;
    const QStringList depart = l->textes();

    // Moves carry the check state; nothing moves past either end.
    basculeCoche(l, 4);  // "Type", unchecked: now checked
    ASSERT_EQ(l->item(4)->text(), QStringLiteral("Type"));
    EXPECT_TRUE(l->estCoche(4));
    // Type goes down with its check, and Type (icône) takes its place unchecked.
    QTest::mouseClick(w->btnBas, Qt::LeftButton);
    EXPECT_EQ(l->item(5)->text(), QStringLiteral("Type"));
    EXPECT_TRUE(l->estCoche(5));
    EXPECT_FALSE(l->estCoche(4));  // "Type (icône)" came up, unchecked
    // Seven presses from row 5: five reach the top, and the last two find nothing above and change
    // nothing.
    for (int i = 0; i < 7; ++i) {
        QTest::mouseClick(w->btnHaut, Qt::LeftButton);
    }
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("Type"));
    EXPECT_EQ(l->item(1)->text(), QStringLiteral("Nom (vin ou récoltant)"));
    // Down on the last row moves nothing either.
    l->setCurrentRow(l->count() - 1);
    QTest::mouseClick(w->btnBas, Qt::LeftButton);
    EXPECT_EQ(l->currentRow(), l->count() - 1);

    // The first loaded item keeps its check whatever the user does.
    QTest::mouseClick(w->btnDefaut, Qt::LeftButton);
    // Defaut restores the original order and checks.
    EXPECT_EQ(l->textes(), depart);
    // Row 0 is not modifiable, so the Space press leaves it checked.
    basculeCoche(l, 0);
    EXPECT_TRUE(l->estCoche(0));
    // Decocher clears every row but the first.
    QTest::mouseClick(w->btnDecocher, Qt::LeftButton);
    EXPECT_TRUE(l->estCoche(0));
    for (int i = 1; i < l->count(); ++i) {
        EXPECT_FALSE(l->estCoche(i)) << i;
    }
    // Only the first column is left, 155 pixels: 15500 ÷ 718 gives 21.
    EXPECT_EQ(w->ggeEspace->value(), 100 * 155 / 718);

    // Gauge: the defaults in portrait and landscape, red once the page is full.
    QTest::mouseClick(w->btnDefaut, Qt::LeftButton);
    EXPECT_EQ(w->ggeEspace->value(), 97);
    w->tabEtats->setCurrentIndex(1);
    QTest::mouseClick(w->rdoPaysage, Qt::LeftButton);
    // Landscape divides the same 700 pixels by 1047, giving 66; the measured width itself does not
    // change.
    EXPECT_EQ(w->ggeEspace->value(), 66);
    EXPECT_EQ(w->CalculeLargeurOccupee(), 700);
    QTest::mouseClick(w->rdoPortrait, Qt::LeftButton);
    w->tabEtats->setCurrentIndex(2);
    basculeCoche(l, ligne(l, QStringLiteral("Type")));  // + 55: 755 pixels
    // 755 pixels exceed the page, so the gauge stops at 100 and turns red.
    EXPECT_EQ(w->ggeEspace->value(), 100);
    EXPECT_EQ(w->ggeEspace->barColor(), QColor(255, 0, 0));
    vinorium::test::grabToPng(w.get(), QStringLiteral("frmetats_jauge_pleine"));
    basculeCoche(l, ligne(l, QStringLiteral("Type")));
    // Unchecking Type returns to 700 pixels, 97 and the accent colour.
    EXPECT_EQ(w->ggeEspace->value(), 97);
    EXPECT_EQ(w->ggeEspace->barColor(), ui::palette().CouleurAccent);

    // Dropping something that comes from outside the list changes nothing.
    auto* donnees = new QMimeData;
    donnees->setText(QStringLiteral("Robe"));
    // The data holds plain text only, so it cannot be a move of one of the list's own rows.
    QDropEvent depot(QPointF(l->visualItemRect(l->item(2)).center()), Qt::MoveAction, donnees, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(l->viewport(), &depot);
    EXPECT_EQ(l->textes(), depart);
    // The event does not own its data, so the test deletes it.
    delete donnees;
}

TEST_F(Fenetre_, SavedDefinitionComesBackInANewWindowAfterTheListsAreRebuiltForItsType) {
    const QString nom = QStringLiteral("Entrées d'été");
    {
        auto w = ouvre();
        tapeNom(w.get(), nom);
        choisit(w->cboType, QStringLiteral("Entrées"));
        choisit(w->cboRegroup, QStringLiteral("Date(mois)"));
        choisit(w->cboTri1, QStringLiteral("Date"));
        QTest::mouseClick(w->chkTri1, Qt::LeftButton);  // descending
        w->tabEtats->setCurrentIndex(1);
        QTest::mouseClick(w->rdoPaysage, Qt::LeftButton);
        QTest::mouseClick(w->chkCouleurs, Qt::LeftButton);
        w->tabEtats->setCurrentIndex(2);
        w->lstColonnes->setCurrentRow(ligne(w->lstColonnes, QStringLiteral("Prix")));
        // Prix moves up one row, which the stored list records as 7 before 6.
        QTest::mouseClick(w->btnHaut, Qt::LeftButton);
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Sélection enregistrée"), Answer::Ok);
        // Only the confirmation is scripted: a new name raises no overwrite question.
        QTest::mouseClick(w->btnEnregistrer, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
        // The saved name joins the list and stays in the field.
        EXPECT_EQ(elements(w->cboNom), QStringList{nom});
        EXPECT_EQ(w->cboNom->currentText(), nom);
    }
    QStringList champs;
    for (const QStringList& l : lignes(nom)) {
        champs << l.first();
    }
    // The name is the key of the stored rows, not one of their values.
    EXPECT_FALSE(champs.contains(QStringLiteral("cboNom")));
    EXPECT_TRUE(lignes(nom).contains(QStringList({"cboRegroup", "Date(mois)"})));
    // Column numbers with their checks, in list order; 10 and 12, the two rows not offered to
    // entries, are missing, and 7 before 6 is Prix moved up.
    EXPECT_TRUE(lignes(nom).contains(QStringList({"lstColonnes",
                                                  "1=1;2=1;3=1;4=1;5=0;7=1;6=0;8=1;9=1;11=1;13=1;"
                                                  "14=0;15=1;16=1;17=0;18=0;19=0;20=0;21=0;22=0;"
                                                  "23=0;24=0;25=0;26=0;27=0;28=0;29=0;30=0"})));

    // A fresh window reads the stored names when it opens.
    auto w = ouvre();
    EXPECT_EQ(elements(w->cboNom), QStringList{nom});
    tapeNom(w.get(), nom);
    QTest::mouseClick(w->btnCharger, Qt::LeftButton);
    // The lists are rebuilt for Entrées before the saved grouping and sort key are applied;
    // otherwise Date(mois) and Date would not be found.
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("Entrées"));
    EXPECT_EQ(w->cboRegroup->currentText(), QStringLiteral("Date(mois)"));
    EXPECT_EQ(w->cboTri1->currentText(), QStringLiteral("Date"));
    EXPECT_FALSE(w->chkTri1->isChecked());
    EXPECT_EQ(w->cboTri2->currentText(), QStringLiteral("Aucun"));
    EXPECT_TRUE(elements(w->cboRegroup).contains(QStringLiteral("Date(semaine)")));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Entrées par Date(mois)"));
    EXPECT_TRUE(w->rdoPaysage->isChecked());
    EXPECT_FALSE(w->chkCouleurs->isChecked());
    // Prix keeps its moved place, row 5.
    EXPECT_EQ(w->lstColonnes->item(5)->text(), QStringLiteral("Prix"));
    EXPECT_TRUE(w->lstColonnes->textes().contains(QStringLiteral("Date")));
    EXPECT_FALSE(w->lstColonnes->estModifiable(0));
    // Landscape, so the width is measured over 1047.
    EXPECT_EQ(w->ggeEspace->value(), 100 * w->CalculeLargeurOccupee() / 1047);

    // Deleted, the name leaves the list and the field.
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer cet état ?"), Answer::Ok);
    QTest::mouseClick(w->btnSupprimer, Qt::LeftButton);
    // Deleting clears the list and the field as well as the stored rows.
    EXPECT_EQ(elements(w->cboNom), QStringList());
    EXPECT_TRUE(w->cboNom->currentText().isEmpty());
    EXPECT_TRUE(lignes(nom).isEmpty());
}

TEST_F(Fenetre_, OldOrDamagedDefinitionsAreRecalledAsFarAsTheyGo) {
    // The custom field gets a label, so stored column 17 comes back as Cépage.
    cellar_->exec(QStringLiteral("UPDATE ChampsPerso SET Libelle = 'Cépage' WHERE Nom = 'ChampPerso1'"));
    ASSERT_EQ(DonneLibelleChampPerso(QStringLiteral("ChampPerso1")), QStringLiteral("Cépage"));
    const auto ligne_ = [this](const char* nom, const char* champ, const char* valeur) {
        cellar_->addSavedSetting(QString::fromUtf8(nom), QStringLiteral("Etat"), QString::fromUtf8(champ),
                                 QString::fromUtf8(valeur));
    };
    ligne_("Ancien", "cboType", "Entrées/Sorties");  // a type no longer offered
    ligne_("Ancien", "txtTitre", "Vieux titre");
    // The unknown number 99 and the non-numeric entry are dropped; only 17 checked and 1 unchecked
    // remain, in stored order.
    ligne_("Ancien", "lstColonnes", "99=1;17=1;1=0;Nom=1");
    ligne_("Ancien", "cboTri1", "Couleur");
    ligne_("Ancien", "chkNomsColonnes", "0");
    ligne_("Ancien", "chkVieux", "1");  // a control that no longer exists
    ligne_("Rien", "lstColonnes", "40=1;41=0");

    auto w = ouvre();
    choisit(w->cboType, QStringLiteral("Sorties"));
    choisit(w->cboRegroup, QStringLiteral("Date(année)"));
    tapeNom(w.get(), QStringLiteral("Ancien"));
    QTest::mouseClick(w->btnCharger, Qt::LeftButton);  // no dialog at all
    // The type no longer offered is not applied; the window shows Vins, not the Sorties chosen
    // before loading.
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("Vins"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Vieux titre"));
    EXPECT_EQ(colonnes(*w), (QList<ElementListe>{{QStringLiteral("Cépage"), true},
                                                 {QStringLiteral("Nom (vin ou récoltant)"), false}}));
    // The first loaded row, here Cépage, becomes the locked row.
    EXPECT_FALSE(w->lstColonnes->estModifiable(0));
    // Couleur is no sort key of the wine list, so the key falls back to Aucun.
    EXPECT_EQ(w->cboTri1->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(w->cboRegroup->currentText(), QStringLiteral("Aucun"));
    // The stored 0 for the header box disables its companion as a click would.
    EXPECT_FALSE(w->chkRupture->isEnabled());
    // Only Cépage is checked: its width of 100 plus 5 makes 105, and 10500 ÷ 718 gives 14.
    EXPECT_EQ(w->ggeEspace->value(), 100 * 105 / 718);

    // No known column: the type's defaults. A name without rows: the other
    // controls stay, the lists end on an item.
    tapeNom(w.get(), QStringLiteral("Rien"));
    // Rien holds only unknown numbers, so the list falls back to the type's 28 defaults.
    QTest::mouseClick(w->btnCharger, Qt::LeftButton);
    EXPECT_EQ(w->lstColonnes->count(), 28);
    choisit(w->cboType, QStringLiteral("Mouvements"));
    choisit(w->cboTri2, QStringLiteral("Date"));
    tapeNom(w.get(), QStringLiteral("Personne"));
    // Personne has no rows: type and title stay, and the grouping and sort lists end on Aucun.
    QTest::mouseClick(w->btnCharger, Qt::LeftButton);
    EXPECT_EQ(w->cboType->currentText(), QStringLiteral("Mouvements"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Liste des Mouvements"));
    for (QComboBox* c : {w->cboRegroup, w->cboTri1, w->cboTri2, w->cboTri3}) {
        EXPECT_EQ(c->currentText(), QStringLiteral("Aucun")) << c->objectName().toStdString();
    }
}

TEST_F(Fenetre_, TypedNamesStopAtFiftyCharactersLongerStoredOnesAreUsedWhole) {
    const QString long_ = QString(255, QLatin1Char('n'));
    cellar_->addSavedSetting(long_, QStringLiteral("Etat"), QStringLiteral("txtTitre"),
                             QStringLiteral("Long"));
    auto w = ouvre();
    // Sixty characters typed, fifty kept by the field's limit.
    tapeNom(w.get(), QString(60, QLatin1Char('x')));
    EXPECT_EQ(w->cboNom->currentText(), QString(50, QLatin1Char('x')));

    w->cboNom->setFocus();
    // Down picks the single stored name, whose 255 characters pass the limit because they were not
    // typed.
    QTest::keyClick(w->cboNom, Qt::Key_Down);  // the one stored name
    ASSERT_EQ(w->cboNom->currentText(), long_);
    QTest::mouseClick(w->btnCharger, Qt::LeftButton);
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Long"));
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer cet état ?"), Answer::Ok);
    // Deletion works with the full 255-character name.
    QTest::mouseClick(w->btnSupprimer, Qt::LeftButton);
    EXPECT_TRUE(lignes(long_).isEmpty());

    // Escape closes the window.
    QTest::keyClick(w->cboNom, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Fenetre_, PreviewHidesBothWindowsAndBringsThemBackEvenWhenItFails) {
    auto w = ouvre();
    w->tabEtats->setCurrentIndex(1);
    QTest::mouseClick(w->rdoPaysage, Qt::LeftButton);
    // The generator records both windows hidden during the call, and both are shown again
    // afterwards.
    QTest::mouseClick(w->btnVisualiser, Qt::LeftButton);
    EXPECT_EQ(generateur_.appels, 1);
    EXPECT_TRUE(generateur_.paysage);
    EXPECT_FALSE(generateur_.fenetreVisible);
    EXPECT_FALSE(generateur_.principaleVisible);
    EXPECT_EQ(generateur_.titre, QStringLiteral("Liste des Vins"));
    // The generator reads the same column string that a save would store.
    EXPECT_TRUE(generateur_.colonnes.startsWith(QStringLiteral("1=1;2=1;3=1;4=1;5=0")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(principale_.isVisible());

    // With echec set, the generator throws; its message is shown as a dialog and both windows come
    // back.
    generateur_.echec = QStringLiteral("imprimante absente");
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("imprimante absente"), Answer::Ok);
        QTest::mouseClick(w->btnVisualiser, Qt::LeftButton);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(generateur_.appels, 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(principale_.isVisible());
}

TEST_F(Fenetre_, APreviewDoesNotEndTheWindowsModalRun) {
    auto w = ouvre();
    // Hidden so that exec shows it and starts the modal loop.
    w->hide();
    bool enCours = false;
    bool ouverteApres = false;
    // The first timer fires inside exec; the nested one runs after the preview has hidden and
    // restored the window, checks that the loop is still going, then closes with Fermer.
    QTimer::singleShot(0, w.get(), [&] {
        w->btnVisualiser->click();
        QTimer::singleShot(0, w.get(), [&] {
            ouverteApres = enCours && w->isVisible();
            w->btnFermer->click();
        });
    });
    enCours = true;
    w->exec();
    // Reached only once Fermer has ended exec.
    enCours = false;
    EXPECT_EQ(generateur_.appels, 1);
    EXPECT_TRUE(ouverteApres);
}

TEST_F(Fenetre_, WithoutALayoutGeneratorThePreviewButtonIsDisabled) {
    InstalleGenerateurEtats(nullptr);
    // Removing the generator before the window opens is enough for the button to start disabled.
    auto w = ouvre();
    EXPECT_FALSE(w->btnVisualiser->isEnabled());
}

}  // namespace
}  // namespace vinorium::etats::test
