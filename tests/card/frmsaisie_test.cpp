/*
 * Tests the main entry window and its wine card against a temporary cellar with two wines, three
 * plan cells and their movements, opened as the program's connection. Each test opens a fresh
 * window through ouvre(), which mimics start-up, and program state is reset around every test. The
 * tests cover loading and emptying the card and the table that maps wine columns to controls. They
 * also cover three-state toggles and option groups, the keyboard order across pages, custom
 * fields, the Control-swapped buttons and shortcuts, window settings kept in the user settings
 * store, cellar options and their defaults, and the save question when a changed wine is left.
 */
#include "card/frmsaisie.h"

#include "card/fichevin.h"
#include "data/programme.h"
#include "data/settingsstore.h"
#include "navigation/historique.h"
#include "navigation/infos.h"
#include "navigation/listevins.h"
#include "navigation/recherchenom.h"
#include "navigation/statistiques.h"
#include "plan/planfiche.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/accessibility.h"
#include "ui/controles.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Texts as texts in the failure messages.
static void PrintTo(const QString& texte, std::ostream* os) {
    *os << '"' << texte.toStdString() << '"';
}

namespace vinorium::card {
namespace {

// A cellar with two wines, opened as the program's connection.
class Saisie_ : public ::testing::Test {
  public:
    void SetUp() override {
        // Program state is reset before the cellar is built, so nothing from an earlier test
        // reaches this one.
        reinitialiseProgramme();
        cellar_ = std::make_unique<test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        // Three plan cells numbered 1 to 3, placed at x = 0, 45 and 90.
        cellar_->addPlanCell(1, 0, 0);
        cellar_->addPlanCell(2, 45, 0);
        cellar_->addPlanCell(3, 90, 0);
        // Château Margaux fills every field. It is offered and not bulk, and its price 7.5 is
        // shown as "7,50" on the card.
        margaux_ = cellar_->addWine(
            {.nom = QStringLiteral("Château Margaux"),
             .recoltant = QStringLiteral("Famille Mentzelopoulos"),
             .appellation = QStringLiteral("Margaux"),
             .type = QStringLiteral("Autre"),
             .conditionnement = QStringLiteral("Standard"),
             .millesime = 2005,
             .prix = 7.5,
             .vrac = false,
             .offert = true,
             .attendre = 2010,
             .boireAvant = 2030,
             .cuvee = QStringLiteral("Grand vin"),
             .classement = QStringLiteral("Premier grand cru classé"),
             .champsPerso = {QStringLiteral("Cadeau"), QStringLiteral("Cave du haut"),
                             QStringLiteral("Rang 2"), QStringLiteral("Dense"), QStringLiteral("À revoir")},
             .robe = QStringLiteral("Grenat"),
             .nez = QStringLiteral("Cassis"),
             .bouche = QStringLiteral("Ample"),
             .note = QStringLiteral("18/20"),
             .qualitePrix = QStringLiteral("Excellent")});
        // Six bottles in, then two out, leave four in stock at position 3. This gives the
        // remaining quantity 4 and the figure on plan cell 3.
        cellar_->addMovement(margaux_, QDate(2006, 3, 12), 6, 3);
        cellar_->addMovement(margaux_, QDate(2007, 1, 2), -2, 3, QStringLiteral("anniversaire"));
        // A wine with no type and only the first custom field set, with one bottle in.
        sansType_ = cellar_->addWine({.nom = QStringLiteral("Cuvée sans type"),
                                      .appellation = QStringLiteral("Margaux"),
                                      .type = QString(),
                                      .champsPerso = {QStringLiteral("Achat")}});
        cellar_->addMovement(sansType_, QDate(2008, 5, 1), 1, 0);
        // The cellar is opened as the program's database only after all its rows are written.
        programme().dbBase.open(cellar_->path());
    }
    void TearDown() override {
        // The connection is closed before the reset, which clears program state again for the next
        // test.
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // A window shown and active, as the start-up leaves it.
    std::unique_ptr<TfrmSaisie> ouvre() {
        auto w = std::make_unique<TfrmSaisie>();
        // The help hook only counts calls, so the help shortcut can be checked without opening
        // anything.
        w->ouvreAide = [this] { ++aides_; };
        w->show();
        // Initialise runs after show(), and the window is then made active, as start-up leaves it.
        w->Initialise();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QString registre(const char* nom) {
        SettingsStore store(SettingsRoot::CurrentUser);
        // "<aucune clé>" marks a missing key, so it is told apart from a stored empty value.
        return store.openKeyReadOnly(SettingsStore::userKey()) ? store.readString(QString::fromLatin1(nom))
                                                               : QStringLiteral("<aucune clé>");
    }
    static void ecritRegistre(const char* nom, const QString& valeur) {
        SettingsStore store(SettingsRoot::CurrentUser);
        // ASSERT_TRUE here returns only from this helper when the key cannot be opened or created.
        ASSERT_TRUE(store.openKey(SettingsStore::userKey(), true));
        store.writeString(QString::fromLatin1(nom), valeur);
    }

    test::TempFolders folders_;
    std::unique_ptr<test::CellarFixture> cellar_;
    int margaux_ = 0;
    int sansType_ = 0;
    int aides_ = 0;
};

// The displayed text of a list, line edit or memo. Any other control gives its class name in angle
// brackets, so a wrong control shows up in the failure.
QString texte(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        return c->currentText();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        return m->toPlainText();
    }
    return QStringLiteral("<%1>").arg(w->metaObject()->className());
}

// The control that has the focus: an editable combo box rather than its line edit.
QWidget* controle(QWidget* w) {
    // In an editable list the focus sits on its inner line edit, so that line edit is mapped back
    // to the list it belongs to.
    if (w && qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) {
        return w->parentWidget();
    }
    return w;
}

QStringList ligne(QTableWidget* g, int r) {
    QStringList cellules;
    for (int c = 0; c < g->columnCount(); ++c) {
        // A missing cell reads as an empty string, so blank rows compare as lists of empty
        // strings.
        cellules << (g->item(r, c) ? g->item(r, c)->text() : QString());
    }
    return cellules;
}

TEST_F(Saisie_, FreshWindowIsNewCardWithEveryControlNamedAndThemed) {
    auto w = ouvre();
    // The title names the selection and the new-card mode. The default selection holds only wines
    // in stock, ordered by full name.
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Vinorium / Tous les vins sélectionnés / Nouvelle saisie (recherche ou vin)"));
    EXPECT_EQ(w->size(), QSize(800, 600));
    EXPECT_EQ(w->minimumSize(), QSize(800, 600));
    EXPECT_TRUE(ui::unnamedControls(w.get()).isEmpty())
        << ui::unnamedControls(w.get()).join(u' ').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->fiche->lst_nom);
    EXPECT_EQ(w->etat().ChaineSQLCourante, QStringLiteral("(QuantiteRestante > 0)"));
    EXPECT_EQ(w->etat().OrdreListe, QStringLiteral(" ORDER BY NomComplet"));
    EXPECT_EQ(w->listeVins->NombreLignes(), 2);
    EXPECT_EQ(w->fiche->tab_vin->count(), 4);
    EXPECT_EQ(w->infos->tabInfos->tabText(3), QStringLiteral("Aide"));
    // On a new card every comparison button is shown, so the fields can serve as search criteria.
    for (ui::FlatButton* comp : w->fiche->comparateurs()) {
        EXPECT_FALSE(comp->isHidden()) << comp->objectName().toStdString();
    }
    // The default theme shows its own picture and hides the other theme's.
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("imgVegetal"))->isVisibleTo(w.get()));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgCafe"))->isVisibleTo(w.get()));
    EXPECT_EQ(w->pnlOutils->color(), ui::palette().CouleurAccent);
    EXPECT_TRUE(w->fiche->plan->btnQuantitePlan->isChecked());
    // The plan's position group has one button per cell plus one for elsewhere.
    EXPECT_EQ(w->fiche->plan->grp_Position->findChildren<ui::FlatSpeedButton*>().size(),
              4);  // 3 cells + elsewhere
    // A blank card with ModeSaisie on shows the theme's background in its fields.
    EXPECT_EQ(w->fiche->txt_prix->colorFlat(), ui::palette().CouleurFond);
    // Field lengths come from the column sizes, and the remaining quantity cannot be edited.
    EXPECT_EQ(w->fiche->lst_nom->lineEdit()->maxLength(), 255);
    EXPECT_EQ(w->fiche->txt_millesime->maxLength(), 4);
    EXPECT_EQ(w->fiche->lst_appellation->lineEdit()->maxLength(), 50);
    EXPECT_EQ(w->fiche->txt_prix->maxLength(), 6);
    EXPECT_EQ(w->rechercheNom->txtRecherche->maxLength(), 30);
    EXPECT_TRUE(w->fiche->txt_QuantiteRestante->isReadOnly());
}

TEST_F(Saisie_, LoadingAWineFillsEveryControlAndClosingAsksNothing) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    // The wine is loaded by its key as a string.
    w->ChargeVin(QString::number(margaux_));
    const std::pair<QWidget*, const char*> attendus[] = {
        {f.lst_nom, "Château Margaux"},
        {f.txt_millesime, "2005"},
        {f.lst_appellation, "Margaux"},
        {f.lst_region, "Bordeaux"},
        {f.txt_QuantiteRestante, "4"},
        {f.txt_prix, "7,50"},
        {f.txt_classement, "Premier grand cru classé"},
        {f.txt_cuvee, "Grand vin"},
        {f.lst_recoltant, "Famille Mentzelopoulos"},
        {f.champs[0].lst, "Cadeau"},
        {f.champs[0].txt, "Cadeau"},
        {f.champs[1].lst, "Cave du haut"},
        {f.champs[2].lst, "Rang 2"},
        {f.txt_robe, "Grenat"},
        {f.txt_nez, "Cassis"},
        {f.txt_bouche, "Ample"},
        {f.lst_qualitePrix, "Excellent"},
        {f.txt_note, "18/20"},
        {f.txt_attendre, "2010"},
        {f.txt_boireAvant, "2030"},
        {f.champs[3].lst, "Dense"},
        {f.champs[4].lst, "À revoir"},
    };
    for (const auto& [controle, valeur] : attendus) {
        EXPECT_EQ(texte(controle), QString::fromUtf8(valeur)) << controle->objectName().toStdString();
    }
    // The type "Autre" checks FlatRadioButton1. The packaging value keeps the caption's trailing
    // space, so "Standard " is compared exactly.
    EXPECT_TRUE(f.FlatRadioButton1->isChecked());
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QStringLiteral("Autre"));
    EXPECT_TRUE(f.optConditionnement1->isChecked());
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Conditionnement), QStringLiteral("Standard "));
    // The checked option takes the accent colour and the unchecked ones the medium colour.
    EXPECT_EQ(f.optConditionnement1->fontColor(), ui::palette().CouleurAccent);
    EXPECT_EQ(f.optConditionnement2->fontColor(), ui::palette().CouleurMoyenne);
    // A toggle reads -1 for yes and 0 for no, so offered gives -1 and not bulk gives 0.
    EXPECT_EQ(FicheVin::EtatOption(f.btn_offert), -1);
    EXPECT_EQ(FicheVin::EtatOption(f.btn_vrac), 0);
    // Columns are date, count, position and note. The exit of two bottles is listed as 2, not as a
    // negative count.
    EXPECT_EQ(ligne(f.lst_entrees, 0), (QStringList{QStringLiteral("12/03/2006"), QStringLiteral("6"),
                                                    QStringLiteral("3"), QString()}));
    EXPECT_EQ(ligne(f.lst_sorties, 0), (QStringList{QStringLiteral("02/01/2007"), QStringLiteral("2"),
                                                    QStringLiteral("3"), QStringLiteral("anniversaire")}));
    // The cell holding the wine is checked and shows the four bottles left. It keeps its own text
    // colour rather than the theme's.
    auto* cellule3 = f.plan->grp_Position->findChild<ui::FlatSpeedButton*>(QStringLiteral("btn_Position3"));
    ASSERT_TRUE(cellule3);
    EXPECT_TRUE(cellule3->isChecked());
    EXPECT_EQ(cellule3->colorDown(), ui::palette().CouleurTexte) << "plan cells keep their own colours";
    EXPECT_EQ(cellule3->text(), QStringLiteral("4"));
    // A loaded wine hides every comparison button.
    for (ui::FlatButton* comp : f.comparateurs()) {
        EXPECT_TRUE(comp->isHidden()) << comp->objectName().toStdString();
    }
    EXPECT_FALSE(w->etat().ModeNouveau);
    EXPECT_FALSE(w->etat().FicheModifiee);
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Vinorium / Tous les vins sélectionnés / Modification d'un vin"));
    // A loaded wine's fields are white, and each display adds an "Affichage" line to the history
    // with the wine's name and key.
    EXPECT_EQ(f.txt_prix->colorFlat(), QColor(Qt::white));
    QTreeWidgetItem* historique = w->infos->historique->lstHistorique->topLevelItem(0);
    ASSERT_TRUE(historique);
    EXPECT_EQ(historique->text(0), QStringLiteral("Affichage"));
    EXPECT_EQ(historique->text(1), QStringLiteral("Château Margaux"));
    EXPECT_EQ(historique->text(2), QString::number(margaux_));

    // A wine without type leaves the group empty; an unknown key changes nothing.
    w->ChargeVin(QString::number(sansType_));
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QString());
    // An unknown key leaves the previous wine on the card.
    w->ChargeVin(QStringLiteral("9999"));
    EXPECT_EQ(f.lst_nom->currentText(), QStringLiteral("Cuvée sans type"));

    // ScriptedDialogs with nothing expected fails on any dialog, so closing an unchanged card must
    // ask nothing and succeed.
    test::ScriptedDialogs dlg;  // nothing may be asked
    EXPECT_TRUE(w->close());
}

TEST_F(Saisie_, TheFieldTableMapsEveryWineFieldOntoItsControl) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    w->ChargeVin(QString::number(margaux_));
    // LitEnregistrement reads one value per field of ChampsVin, keyed by column name.
    const EnregistrementVin vin = f.LitEnregistrement();
    // One value per field of the table, each read from its control as the card shows it.
    struct Cas {
        const char* colonne;
        const char* valeur;
        const char* libelle;  // in the criteria of a search
    };
    for (const Cas& c :
         {Cas{"Nom", "Château Margaux", "Nom"}, Cas{"Millesime", "2005", "Millesime"},
          Cas{"Type", "Autre", "Type"}, Cas{"Conditionnement", "Standard ", "Conditionnement"},
          Cas{"Prix", "7,50", "Prix"}, Cas{"Offert", "-1", "Offert"}, Cas{"Vrac", "0", "Vrac"},
          Cas{"ChampPerso3", "Rang 2", "ChampPerso3"}, Cas{"QualitePrix", "Excellent", "QualitePrix"},
          Cas{"BoireAvant", "2030", "BoireAvant"}, Cas{"QuantiteRestante", "4", "QuantiteRestante"}}) {
        // Each listed column is found in the field table, reads as the card shows it, and keeps
        // its column name as its search label.
        const ChampVin* champ = ChampDeColonne(QString::fromLatin1(c.colonne));
        ASSERT_NE(champ, nullptr) << c.colonne;
        EXPECT_EQ(vin.value(QString::fromLatin1(c.colonne)).toStdString(), std::string(c.valeur))
            << c.colonne;
        EXPECT_EQ(LibelleCritere(*champ).toStdString(), std::string(c.libelle));
    }
    EXPECT_EQ(vin.size(), static_cast<qsizetype>(ChampsVin().size()));
    // Every field writes back what it reads, and emptying leaves each one blank.
    for (const ChampVin& champ : ChampsVin()) {
        ASSERT_NE(f.Controle(champ), nullptr) << champ.controle;
        f.EcritChamp(champ, f.LitChamp(champ));
        EXPECT_EQ(f.LitChamp(champ), vin.value(QString::fromLatin1(champ.colonne))) << champ.colonne;
    }
    w->EffaceVin();
    // After EffaceVin each toggle reads "1" and every other field reads empty.
    for (const ChampVin& champ : ChampsVin()) {
        EXPECT_EQ(f.LitChamp(champ).toStdString(), champ.genre == GenreChamp::Bascule ? "1" : "")
            << champ.colonne;
    }
}

TEST_F(Saisie_, EmptyingTheCardClearsEveryFieldAndReturnsToTheNewMode) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    w->ChargeVin(QString::number(margaux_));
    // The comparison text set here must be cleared by EffaceVin while the button stays visible.
    f.btn_millesime_comp->setText(QStringLiteral(">"));
    w->EffaceVin();
    for (QWidget* champ : std::initializer_list<QWidget*>{
             f.lst_nom, f.txt_millesime, f.lst_appellation, f.lst_region, f.txt_QuantiteRestante, f.txt_prix,
             f.txt_classement, f.txt_cuvee, f.lst_recoltant, f.champs[0].lst, f.champs[0].txt, f.txt_robe,
             f.lst_qualitePrix, f.txt_boireAvant, f.champs[4].lst, f.txt_etiquette}) {
        EXPECT_EQ(texte(champ), QString()) << champ->objectName().toStdString();
    }
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QString());
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Conditionnement), QString());
    // A cleared toggle is in state 1 and shows no text.
    EXPECT_EQ(FicheVin::EtatOption(f.btn_offert), 1);
    EXPECT_EQ(f.btn_offert->text(), QString());
    EXPECT_EQ(f.btn_millesime_comp->text(), QString());
    EXPECT_TRUE(f.btn_millesime_comp->isVisibleTo(w.get()));
    EXPECT_TRUE(ligne(f.lst_entrees, 0).join(QString()).isEmpty());
    EXPECT_FALSE(
        f.plan->grp_Position->findChild<ui::FlatSpeedButton*>(QStringLiteral("btn_Position3"))->isChecked());
    EXPECT_TRUE(w->etat().ModeNouveau);
    EXPECT_FALSE(w->etat().FicheModifiee);
    // Emptying leaves the card unmodified, and the first edit marks it modified.
    f.txt_note->setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(w->etat().FicheModifiee);
}

TEST_F(Saisie_, ToggleCyclesThreeStatesOnANewCardAndTwoOnAWine) {
    struct Cas {
        bool charge;
        std::vector<int> etats;  // after each click
    };
    const QColor marron(128, 0, 0);
    const QColor gris(128, 128, 128);
    // On a new card the toggle starts at 1 and cycles -1, 0, 1. On a loaded wine, which starts at
    // -1, it only alternates 0 and -1.
    for (const Cas& c : {Cas{false, {-1, 0, 1, -1}}, Cas{true, {0, -1, 0}}}) {
        auto w = ouvre();
        FicheVin& f = *w->fiche;
        if (c.charge) {
            w->ChargeVin(QString::number(margaux_));  // Offert is yes
        }
        for (int attendu : c.etats) {
            QTest::mouseClick(f.btn_offert, Qt::LeftButton);
            EXPECT_EQ(FicheVin::EtatOption(f.btn_offert), attendu) << c.charge;
            // Only state 1 has no text. State -1 is maroon and the other states grey.
            EXPECT_EQ(f.btn_offert->text().isEmpty(), attendu == 1);
            EXPECT_EQ(f.btn_offert->fontColor(), attendu == -1 ? marron : gris);
        }
        EXPECT_NE(f.btn_offert->text(), QString());
        EXPECT_TRUE(w->etat().FicheModifiee);
        // LitOption sets a toggle's state directly, and yes and no show different marks.
        f.LitOption(f.btn_vrac, -1);
        f.LitOption(f.btn_offert, 0);
        EXPECT_NE(f.btn_vrac->text(), f.btn_offert->text()) << "a check mark and a cross";
    }
}

TEST_F(Saisie_, SecondClickOrSpaceOnTheCheckedOptionClearsTheGroup) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    // Clicking an option checks it in the accent colour. Clicking the checked option again clears
    // the group and turns it back to the medium colour.
    QTest::mouseClick(f.optType3, Qt::LeftButton);
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QStringLiteral("Blanc"));
    EXPECT_EQ(f.optType3->fontColor(), ui::palette().CouleurAccent);
    EXPECT_TRUE(w->etat().FicheModifiee);
    QTest::mouseClick(f.optType1, Qt::LeftButton);
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QStringLiteral("Rouge"));
    QTest::mouseClick(f.optType1, Qt::LeftButton);
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QString());
    EXPECT_EQ(f.optType1->fontColor(), ui::palette().CouleurMoyenne);

    f.optConditionnement4->setFocus();
    // Space on the checked option clears the group, as a second click does.
    QTest::keyClick(f.optConditionnement4, Qt::Key_Space);
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Conditionnement), QStringLiteral("Magnum "));
    EXPECT_EQ(f.optConditionnement4->fontColor(), ui::palette().CouleurAccent);
    QTest::keyClick(f.optConditionnement4, Qt::Key_Space);
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Conditionnement), QString());
    EXPECT_EQ(f.optConditionnement4->fontColor(), ui::palette().CouleurMoyenne);

    // EcritCoche checks every option whose caption holds the value.
    f.EcritCoche(f.pnl_Conditionnement, QStringLiteral("Fillette"));
    EXPECT_TRUE(f.optConditionnement2->isChecked());
    f.EcritCoche(f.pnl_Conditionnement, QString());
    EXPECT_EQ(FicheVin::LitCoche(f.pnl_Conditionnement), QString());
}

TEST_F(Saisie_, GroupPanelsHandTheFocusOnAndBack) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    f.EcritCoche(f.pnl_Type, QStringLiteral("Blanc"));
    f.lst_region->setFocus();
    // Tab from the region goes to the group's checked option. In the packaging group, where
    // nothing is checked, it goes to the first option. Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.optType3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.optConditionnement1) << "none checked: the first";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.optType3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(controle(QApplication::focusWidget()), f.lst_region);
}

TEST_F(Saisie_, TabFromCustomField1OpensThePageOnItsFirstFieldAndShiftTabComesBack) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    // The entry and exit pages fill their date with today's date in the short locale format.
    const QString aujourdhui = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    struct Cas {
        int page;
        QWidget* premier;
        ui::FlatEdit* date;
    };
    for (const Cas& c :
         {Cas{0, f.champs[1].lst, nullptr}, Cas{1, f.txt_robe, nullptr},
          Cas{2, f.txt_QuantiteEntree, f.txt_DateEntree}, Cas{3, f.txt_QuantiteSortie, f.txt_DateSortie}}) {
        // From custom field 1, Tab opens the current page on its first field. On the movement
        // pages that is the count, past the date.
        f.tab_vin->setCurrentIndex(c.page);
        f.champs[0].lst->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(controle(QApplication::focusWidget()), c.premier) << c.page;
        EXPECT_EQ(f.tab_vin->currentIndex(), c.page);
        if (c.date) {
            EXPECT_EQ(c.date->text(), aujourdhui);
            // Shift+Tab from the page's first field in tab order: its date.
            c.date->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(controle(QApplication::focusWidget()), f.champs[0].lst)
            << c.page << " " << QApplication::focusWidget()->objectName().toStdString();
    }
}

// What a screen reader says of a control: its own name, the label it is the
// buddy of, or what its accessible interface gives.
QString nomAccessible(QWidget* w) {
    // The lookup order is the widget's accessible name, then the text of a label whose buddy it is
    // with '&' removed, then the accessible interface's name, then the object name in angle
    // brackets.
    if (!w) {
        return QStringLiteral("<aucun>");
    }
    if (!w->accessibleName().isEmpty()) {
        return w->accessibleName();
    }
    for (QLabel* l : w->window()->findChildren<QLabel*>()) {
        if (l->buddy() == w && !l->text().isEmpty()) {
            return l->text().remove(QLatin1Char('&'));
        }
    }
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    const QString nom = a ? a->text(QAccessible::Name) : QString();
    return nom.isEmpty() ? QLatin1Char('<') + w->objectName() + QLatin1Char('>') : nom;
}

// The controls Tab (or Shift+Tab) walks through from the focused one until it
// comes back to it, by accessible name.
QStringList chaineTab(bool enAvant, int maximum = 150) {
    // The walk stops when focus returns to the start or when a name has appeared three times,
    // which ends a loop that never gets back. It also stops after maximum steps, or as soon as no
    // widget has focus.
    QWidget* depart = controle(QApplication::focusWidget());
    QStringList noms;
    for (int i = 0; i < maximum; ++i) {
        QWidget* courant = QApplication::focusWidget();
        if (!courant) {
            noms << QStringLiteral("<aucun>");
            break;
        }
        if (enAvant) {
            QTest::keyClick(courant, Qt::Key_Tab);
        } else {
            QTest::keyClick(courant, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QWidget* suivant = controle(QApplication::focusWidget());
        noms << nomAccessible(suivant);
        if (suivant == depart || noms.count(noms.last()) > 2) {
            break;
        }
    }
    return noms;
}

TEST_F(Saisie_, TheWindowTakesTheKeyboardAsSoonAsItShows) {
    // With no Initialise and no explicit activation, showing the window alone puts the keyboard on
    // the name list.
    TfrmSaisie w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.fiche->lst_nom);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pomerol"));
    EXPECT_EQ(w.fiche->lst_nom->currentText(), QStringLiteral("Pomerol"));
}

TEST_F(Saisie_, TabWalksTheWholeWindowForwardAndBackPageByPage) {
    // A wine shown and selected in the list: reaching the list changes nothing.
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    // SelectionneVin both loads the wine and selects its row, so reaching the list loads nothing
    // new.
    w->SelectionneVin(QString::number(margaux_));
    // The tool bar's stops are its buttons that can act now.
    QStringList outils;
    // Only the tool buttons that are visible and enabled now are expected as stops.
    for (QWidget* b : w->pnlOutils->findChildren<ui::FlatSpeedButton*>()) {
        if (b->isVisible() && b->isEnabled()) {
            outils << nomAccessible(b);
        }
    }
    // Each option group is one stop, on its checked option.
    const QStringList identite{"Millésime",       "Appellation", "Région / Pays", "Autre",
                               "Standard (75cl)", "Prix",        "Offert",        "Vrac",
                               "Classement",      "Cuvée",       "Récoltant",     "Origine"};
    // The stops after the card run through the statistics, the name search and the list, then the
    // tool bar, and end back on the name.
    const QStringList apresLaFiche = QStringList{"Statistiques",
                                                 "Autre : les vins",
                                                 "Autre à attendre",
                                                 "Statistiques suivantes",
                                                 w->rechercheNom->txtRecherche->toolTip(),
                                                 "Classements",
                                                 "Liste des vins de la sélection en cours"}
                                     << outils << QStringLiteral("Nom");
    struct Cas {
        int page;
        QStringList champs;  // in Tab order
    };
    for (const Cas& c : {Cas{0, {"Commentaire", "Précision"}},
                         Cas{1,
                             {"Robe", "Nez", "Bouche", "Qualite/Prix", "Note", "A attendre", "A boire avant",
                              "Commentaire1", "Commentaire2"}},
                         // The movement pages open on their count, after their date.
                         Cas{2,
                             {"Nb", "Pos", "Note", "Entrer des bouteilles", "Modifier", "Supprimer",
                              "Liste des entrées de cave"}},
                         Cas{3,
                             {"Nb", "Pos", "Note", "Sortir des bouteilles", "Modifier", "Supprimer",
                              "Liste des sorties de cave"}}}) {
        f.tab_vin->setCurrentIndex(c.page);
        f.lst_nom->setFocus();
        // Forward: identity fields, then the page's fields, then the rest of the window.
        const QStringList avant = QStringList(identite) << c.champs << apresLaFiche;
        EXPECT_EQ(chaineTab(true).join(u'|').toStdString(), avant.join(u'|').toStdString()) << c.page;
        // Backward, the movement pages also stop on their date. The forward list ends on "Nom", so
        // reversing it puts "Nom" first; it is moved to the end, where the backward walk closes.
        QStringList arriere =
            c.page >= 2 ? QStringList(identite) << QStringLiteral("Date") << c.champs << apresLaFiche : avant;
        std::reverse(arriere.begin(), arriere.end());
        arriere.removeFirst();  // "Nom", where the walk starts
        arriere << QStringLiteral("Nom");
        f.lst_nom->setFocus();
        EXPECT_EQ(chaineTab(false).join(u'|').toStdString(), arriere.join(u'|').toStdString()) << c.page;
        // Walking through the type group leaves "Autre" checked and keeps the loaded wine, so
        // passing the list changed nothing either.
        EXPECT_EQ(FicheVin::LitCoche(f.pnl_Type), QStringLiteral("Autre"))
            << "passing a group checks nothing";
        EXPECT_FALSE(w->etat().ModeNouveau);
    }
    // The zero-size button that commits the field being edited is never a stop.
    EXPECT_FALSE(w->btnFocus->focusPolicy() & Qt::TabFocus);
}

TEST_F(Saisie_, PickingATabOpensItsPageOnItsFirstField) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    f.tab_vin->setCurrentIndex(1);
    f.txt_robe->setFocus();  // coming back from a page's first field would go back to custom field 1
    QTabBar* onglets = f.tab_vin->tabBar();
    // Clicking the exit tab focuses its count. Clicking the first tab focuses custom field 2's
    // list.
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(3).center());
    EXPECT_EQ(f.tab_vin->currentIndex(), 3);
    EXPECT_EQ(QApplication::focusWidget(), f.txt_QuantiteSortie);
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
    EXPECT_EQ(controle(QApplication::focusWidget()), f.champs[1].lst);
}

TEST_F(Saisie_, CustomFieldsTakeTheirLabelsAndPresentationsFromChampsPerso) {
    // Field 2 gets a label and becomes a memo (Liste = 0). Field 3 loses its row and keeps its
    // column name as label. Field 1 is renamed.
    cellar_->exec(
        QStringLiteral("UPDATE ChampsPerso SET Libelle = 'Cépage', Liste = 0 WHERE Nom = 'ChampPerso2'"));
    cellar_->exec(QStringLiteral("DELETE FROM ChampsPerso WHERE Nom = 'ChampPerso3'"));
    cellar_->exec(
        QStringLiteral("UPDATE ChampsPerso SET Libelle = 'Origine du vin' WHERE Nom = 'ChampPerso1'"));
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    EXPECT_EQ(f.champs[0].lab->text(), QStringLiteral("Origine du vin"));
    EXPECT_EQ(f.champs[1].lab->text(), QStringLiteral("Cépage"));
    EXPECT_EQ(f.champs[2].lab->text(), QStringLiteral("ChampPerso3"));
    const bool listes[] = {true, false, true, true, true};
    for (int i = 0; i < 5; ++i) {
        const ChampPerso& c = f.champs[static_cast<std::size_t>(i)];
        // Each custom field shows exactly one of its list and its memo.
        EXPECT_NE(c.lst->isHidden(), c.txt->isHidden()) << i;
        EXPECT_EQ(c.lst->isHidden(), !listes[i]) << i;
    }
    QStringList valeurs;
    for (int i = 0; i < f.champs[0].lst->count(); ++i) {
        valeurs << f.champs[0].lst->itemText(i);
    }
    // A custom list offers the distinct values found in the wines, sorted: "Achat" from one wine
    // and "Cadeau" from the other.
    EXPECT_EQ(valeurs, (QStringList{QStringLiteral("Achat"), QStringLiteral("Cadeau")}));

    w->ChargeVin(QString::number(margaux_));
    EXPECT_EQ(f.champs[1].txt->toPlainText(), QStringLiteral("Cave du haut"));
    // With field 2 a memo, the first field of the "Cave" page is the memo.
    f.tab_vin->setCurrentIndex(0);
    f.champs[0].lst->setFocus();
    // With field 2 a memo, the memo is the first stop of the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.champs[1].txt);
    // Leaving the memo copies its text into the list that holds the value.
    f.champs[1].txt->setPlainText(QStringLiteral("Cave du bas"));
    // Leaving the memo copies its text into the hidden list and marks the card modified.
    f.txt_cuvee->setFocus();
    EXPECT_EQ(f.champs[1].lst->currentText(), QStringLiteral("Cave du bas"));
    EXPECT_TRUE(w->etat().FicheModifiee);
}

TEST_F(Saisie_, ControlSwapsTheFourButtonsAndShortcutsPressTheirButton) {
    auto w = ouvre();
    // In each pair the second button replaces the first while Control is held.
    const std::pair<ui::FlatSpeedButton*, ui::FlatSpeedButton*> paires[] = {
        {w->btn_supprimer, w->btn_supprimerTout},
        {w->btn_tous, w->btn_epuise},
        {w->btn_sauver, w->btn_dupliquer},
        {w->btn_rechercher, w->btn_rechercherIncremental}};
    const auto standard = [&](bool attendu) {
        for (const auto& [normal, alterne] : paires) {
            EXPECT_EQ(normal->isVisibleTo(w.get()), attendu) << normal->objectName().toStdString();
            EXPECT_EQ(alterne->isVisibleTo(w.get()), !attendu) << alterne->objectName().toStdString();
        }
    };
    QWidget* champ = w->fiche->lst_nom;
    standard(true);
    // The key events go to the name list, and the window swaps its buttons from them.
    QTest::keyPress(champ, Qt::Key_Control, Qt::ControlModifier);
    standard(false);
    EXPECT_TRUE(w->etat().ToucheCtrl);
    QTest::keyRelease(champ, Qt::Key_Control);
    standard(true);
    QTest::keyPress(champ, Qt::Key_Control, Qt::ControlModifier);
    standard(false);
    // Another window taking activation while Control is held restores the standard buttons and
    // clears ToucheCtrl, since the release never reaches this window.
    QWidget autre;
    autre.show();
    QApplication::setActiveWindow(&autre);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    standard(true);
    EXPECT_FALSE(w->etat().ToucheCtrl);
    autre.close();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // Every shortcut presses its button, Control held or not; no other modifier may be held.
    int sauver = 0;
    int epuise = 0;
    // Both buttons are enabled and counted, so each shortcut is checked by its click count.
    w->btn_sauver->setEnabled(true);
    w->btn_epuise->setEnabled(true);
    QObject::connect(w->btn_sauver, &QToolButton::clicked, [&sauver] { ++sauver; });
    QObject::connect(w->btn_epuise, &QToolButton::clicked, [&epuise] { ++epuise; });
    champ->setFocus();
    // With Control already down, Ctrl+S clicks Save, marks the shortcut as handled, and restores
    // the standard buttons.
    QTest::keyPress(champ, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(champ, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(sauver, 1);
    standard(true);
    EXPECT_TRUE(w->etat().RaccourciTraite);
    // Ctrl+Shift+S is not a shortcut: Save is not clicked and RaccourciTraite goes back to false.
    QTest::keyClick(champ, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sauver, 1);
    EXPECT_FALSE(w->etat().RaccourciTraite);
    // Ctrl+0 clicks the exhausted-wines button, and its character does not reach the name list.
    QTest::keyClick(champ, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(epuise, 1);
    EXPECT_EQ(w->fiche->lst_nom->currentText(), QString()) << "the shortcut's character is swallowed";
    // Shift+Ctrl+F1 calls the help hook.
    QTest::keyClick(champ, Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(aides_, 1);

    // Enter on a focused push button clicks it.
    int entrees = 0;
    QObject::connect(w->fiche->btn_EntreeCave, &QPushButton::clicked, [&entrees] { ++entrees; });
    w->fiche->tab_vin->setCurrentIndex(2);
    w->fiche->btn_EntreeCave->setFocus();
    // A count of 2 is typed, so pressing Return on the entry button both clicks it and adds the
    // entry to the list.
    w->fiche->txt_QuantiteEntree->setText(QStringLiteral("2"));
    QTest::keyClick(w->fiche->btn_EntreeCave, Qt::Key_Return);
    EXPECT_EQ(entrees, 1);
    EXPECT_EQ(w->fiche->lst_entrees->item(0, 1)->text(), QStringLiteral("2")) << "the entry is listed";
}

TEST_F(Saisie_, SettingsRoundTripAndFallBacks) {
    {
        auto w = ouvre();
        const QRect ecran = w->screen()->availableGeometry();
        EXPECT_EQ(w->size(), QSize(800, 600));
        // The first window is 800 × 600, centred across the width of the available screen, and
        // never left of 0.
        EXPECT_EQ(w->x(), std::max(0, ecran.x() + (ecran.width() - 800) / 2));
        w->resize(900, 700);
        w->move(30, 40);
        w->rechercheNom->mnuVinsEpuisesRechMulti->setChecked(true);
        w->listeVins->AfficheEnTetes(true);
        w->infos->statistiques->txtNbMoisGraph->setValue(6);
        EXPECT_TRUE(w->rechercheNom->imgRecherchePlus->isVisibleTo(w.get()));
        w->close();
        // The screen setting is top, left, width and height, so move(30, 40) and 900 × 700 give
        // "40\r30\r900\r700".
        EXPECT_EQ(registre("Ecran"), QStringLiteral("40\r30\r900\r700"));
        // Three flags for the exhausted wines, the second set by checking multi-criteria search.
        EXPECT_EQ(registre("Epuises"), QStringLiteral("0\r-1\r0"));
        EXPECT_EQ(registre("EnTetesListeSelection"), QStringLiteral("-1"));
        EXPECT_EQ(registre("NbMoisGraph"), QStringLiteral("6"));
        EXPECT_EQ(registre("ColonnesListeSelection"),
                  QStringLiteral(",20,0\rNom,100,0\rAppellation,100,0\rMillésime,50,0\rQuantité,50,0"));
        EXPECT_EQ(registre("ChoixBase"), QStringLiteral("-1"));
        EXPECT_EQ(registre("Splitter"), QStringLiteral("197"));
    }
    {
        auto w = ouvre();
        // The second window takes back the stored size and flags. The multi-criteria flag widens
        // the selection to wines with no stock too.
        EXPECT_EQ(w->size(), QSize(900, 700));
        EXPECT_TRUE(w->rechercheNom->mnuVinsEpuisesRechMulti->isChecked());
        EXPECT_FALSE(w->rechercheNom->mnuVinsEpuisesRechNom->isChecked());
        EXPECT_EQ(w->etat().ChaineSQLCourante, QStringLiteral("(QuantiteRestante >= 0)"));
        EXPECT_TRUE(w->listeVins->EnTetesAffiches());
        EXPECT_EQ(w->infos->statistiques->txtNbMoisGraph->value(), 6);
        w->showMaximized();
        w->close();
        // Closing maximised stores "1" instead of a rectangle.
        EXPECT_EQ(registre("Ecran"), QStringLiteral("1"));
    }
    struct Cas {
        const char* ecran;
        bool maximise;
    };
    for (const Cas& c :
         {Cas{"1", true}, Cas{"pas un nombre", true}, Cas{"10\r20\r30", true}, Cas{"", false}}) {
        ecritRegistre("Ecran", QString::fromUtf8(c.ecran));
        // A two-part flags value is too short, so no flag is read from it.
        ecritRegistre("Epuises", QStringLiteral("-1\r-1"));
        // A width that does not read rejects the whole column setting, and the list keeps its five
        // default columns.
        ecritRegistre("ColonnesListeSelection", QStringLiteral(",20,0\rPrix,abc,2"));
        auto w = ouvre();
        EXPECT_EQ(w->isMaximized(), c.maximise) << c.ecran;
        if (!c.maximise) {
            EXPECT_EQ(w->size(), QSize(800, 600));
        }
        EXPECT_FALSE(w->rechercheNom->mnuVinsEpuisesRechNom->isChecked()) << "fewer than three lines";
        EXPECT_EQ(w->listeVins->NombreColonnes(), 5) << "unreadable columns give the default ones";
        // Closing minimised stores an empty screen value.
        w->showMinimized();
        w->close();
        EXPECT_EQ(registre("Ecran"), QString());
    }
}

TEST_F(Saisie_, OptionsOfTheCellarWithTheirDefaults) {
    struct Cas {
        // The cases run in order on one cellar: the second sets rows, and the third deletes them
        // again to reach the defaults.
        QList<QPair<QString, QString>> options;  // rows changed; a null value deletes the row
        const char* theme;
        const char* image;
        int aBoire;
        int attendre;
        int tranche;
        bool modeSaisie;
    };
    const QString nul;
    // An unknown colour falls back to the Végétal theme with the defaults 2, 5, 5 and entry mode
    // on.
    for (const Cas& c : {Cas{{{QStringLiteral("Couleur"), QStringLiteral("Inconnu")}},
                             "Végétal",
                             "imgVegetal",
                             2,
                             5,
                             5,
                             true},
                         Cas{{{QStringLiteral("Couleur"), QStringLiteral("Chocolat")},
                              {QStringLiteral("Aboire"), QStringLiteral("3")},
                              {QStringLiteral("Attendre"), QStringLiteral("8")},
                              {QStringLiteral("TranchePrix"), QStringLiteral("10")},
                              {QStringLiteral("ModeSaisie"), QStringLiteral("0")}},
                             "Chocolat",
                             "imgCafe",
                             3,
                             8,
                             10,
                             false},
                         Cas{{{QStringLiteral("Couleur"), nul},
                              {QStringLiteral("Aboire"), nul},
                              {QStringLiteral("Attendre"), nul},
                              {QStringLiteral("TranchePrix"), nul},
                              {QStringLiteral("ModeSaisie"), nul}},
                             "Végétal",
                             "imgVegetal",
                             2,
                             5,
                             5,
                             true}}) {
        for (const auto& [nom, valeur] : c.options) {
            if (valeur.isNull()) {
                cellar_->exec(QStringLiteral("DELETE FROM Options WHERE Nom = '%1'").arg(nom));
            } else {
                cellar_->setOption(nom, valeur);
            }
        }
        auto w = ouvre();
        const EtatSaisie& e = w->etat();
        EXPECT_EQ(ui::palette().NomTheme, QString::fromUtf8(c.theme));
        EXPECT_TRUE(w->findChild<QWidget*>(QString::fromLatin1(c.image))->isVisibleTo(w.get())) << c.image;
        EXPECT_EQ(e.AnneesABoire, c.aBoire);
        EXPECT_EQ(e.AnneesAttendre, c.attendre);
        EXPECT_EQ(e.LargeurTranchePrix, c.tranche);
        EXPECT_EQ(e.ModeSaisie, c.modeSaisie);
        // With ModeSaisie off a blank card looks like a loaded wine.
        EXPECT_EQ(w->fiche->txt_prix->colorFlat() == QColor(Qt::white), !c.modeSaisie) << c.theme;
        w->ChargeVin(QString::number(margaux_));
        EXPECT_EQ(w->fiche->txt_prix->colorFlat(), QColor(Qt::white));
        EXPECT_EQ(w->fiche->optType1->fontColor(), ui::palette().CouleurMoyenne)
            << "labels and options keep theirs";
    }
}

TEST_F(Saisie_, ListsAlignTheCaseOnLeavingAndATypedRegionEmptiesTheAppellation) {
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    w->ChargeVin(QString::number(margaux_));
    // Loading a wine fills the region without emptying its appellation.
    EXPECT_EQ(f.lst_appellation->currentText(), QStringLiteral("Margaux")) << "filling never empties it";
    f.lst_region->setFocus();
    f.lst_region->lineEdit()->selectAll();
    // Typing in the region empties the appellation. Leaving the region replaces "bordeaux" with
    // the list's own spelling "Bordeaux", and the field that took focus becomes
    // DernierChampSaisie.
    QTest::keyClicks(f.lst_region->lineEdit(), QStringLiteral("bordeaux"));
    EXPECT_EQ(f.lst_appellation->currentText(), QString());
    EXPECT_TRUE(w->etat().FicheModifiee);
    f.txt_prix->setFocus();
    EXPECT_EQ(f.lst_region->currentText(), QStringLiteral("Bordeaux"));
    EXPECT_EQ(w->etat().DernierChampSaisie, f.txt_prix);
    QStringList noms;
    for (int i = 0; i < f.lst_nom->count(); ++i) {
        noms << f.lst_nom->itemText(i);
    }
    // The name list holds the distinct names of the cellar, sorted.
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Château Margaux"), QStringLiteral("Cuvée sans type")}));
}

TEST_F(Saisie_, CommittingTheFieldRunsItsExitAndKeepsTheFocusAndLastField) {
    cellar_->exec(QStringLiteral("UPDATE ChampsPerso SET Liste = 0 WHERE Nom = 'ChampPerso1'"));
    auto w = ouvre();
    FicheVin& f = *w->fiche;
    f.champs[0].txt->setFocus();
    f.champs[0].txt->setPlainText(QStringLiteral("Héritage"));
    // SimulerSortieChamp runs the focused field's exit, here copying the memo into its list,
    // without moving the focus or the last field.
    w->SimulerSortieChamp();
    EXPECT_EQ(f.champs[0].lst->currentText(), QStringLiteral("Héritage"));
    EXPECT_EQ(QApplication::focusWidget(), f.champs[0].txt);
    EXPECT_EQ(w->etat().DernierChampSaisie, f.champs[0].txt);
    // The commit button has zero size, so it is never seen.
    EXPECT_TRUE(w->btnFocus->size().isNull());
}

TEST_F(Saisie_, TheHelpTabShowsTheLongHintAndTooltipsTheShortOne) {
    auto w = ouvre();
    EXPECT_EQ(w->infos->lblAide->text(),
              QStringLiteral("Déplacer la souris sur la zone où vous souhaitez avoir de l'aide"));
    // An Enter event on a control puts its long hint in the help tab.
    QEvent entre(QEvent::Enter);
    QApplication::sendEvent(w->btn_quitter, &entre);
    EXPECT_EQ(w->infos->lblAide->text(), QStringLiteral("Sortie de Vinorium."));
    QApplication::sendEvent(w->fiche->txt_prix, &entre);
    EXPECT_EQ(w->infos->lblAide->text(),
              QStringLiteral("Prix d'une bouteille, ou d'un litre de vin si la case 'Vrac' est cochée"));
}

// Pictures of the window as a user sees it, a wine loaded, in two themes and
// two sizes (written when VINORIUM_GRAB_DIR is set).
TEST_F(Saisie_, GrabsTheWindowWithAWineLoaded) {
    for (const char* theme : {"Végétal", "Chocolat"}) {
        // Each pass sets the cellar's colour before opening, so the window takes that theme.
        cellar_->setOption(QStringLiteral("Couleur"), QString::fromUtf8(theme));
        auto w = ouvre();
        EXPECT_EQ(ui::palette().NomTheme, QString::fromUtf8(theme));
        w->SelectionneVin(QString::number(margaux_));
        const QString nom = QStringLiteral("frmSaisie-") + ui::palette().Image;
        // qWait processes events for this many milliseconds before each grab, so the window is
        // laid out and painted.
        QTest::qWait(50);
        test::grabToPng(w.get(), nom + QStringLiteral("-800x600"));
        for (const auto& [page, suffixe] : {std::pair{1, "-degustation"}, std::pair{2, "-entrees"}}) {
            w->fiche->tab_vin->setCurrentIndex(page);
            QTest::qWait(20);
            test::grabToPng(w.get(), nom + QString::fromLatin1(suffixe));
        }
        w->fiche->tab_vin->setCurrentIndex(0);
        w->resize(1920, 1080);
        QTest::qWait(50);
        test::grabToPng(w.get(), nom + QStringLiteral("-1920x1080"));
        // The enlarged list with its headers, sorted by price descending.
        w->listeVins->AfficheEnTetes(true);
        // The columns are name, appellation and price, the price sorted descending. The second
        // trigger shrinks the list back before the blank card is grabbed.
        w->listeVins->ChargeColonnes(QStringLiteral(",20,0\rNom,160,0\rAppellation,120,0\rPrix,80,2"));
        w->listeVins->Recharge();
        w->listeVins->mnuAgrandir->trigger();
        QTest::qWait(20);
        test::grabToPng(w.get(), nom + QStringLiteral("-liste-agrandie"));
        w->listeVins->mnuAgrandir->trigger();
        w->EffaceVin();
        test::grabToPng(w.get(), nom + QStringLiteral("-nouveau"));
    }
}

}  // namespace
}  // namespace vinorium::card

namespace vinorium::card {
namespace {

TEST_F(Saisie_, LeavingAChangedWineInTheListAsksOnceThenKeepsSavesOrDrops) {
    auto w = ouvre();
    QTreeView* liste = w->listeVins->lstSelection;
    w->listeVins->PositionneListeVin(QString::number(margaux_));
    ASSERT_EQ(texte(w->fiche->lst_nom), QStringLiteral("Château Margaux"));
    // The click lands in column 1 of the row whose key matches. ADD_FAILURE marks the test when no
    // row has that key.
    const auto clicSur = [&](int cptr) {
        for (int i = 0; i < w->listeVins->NombreLignes(); ++i) {
            if (w->listeVins->CptrDe(i) == QString::number(cptr)) {
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                                  liste->visualRect(liste->model()->index(i, 1)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row for " << cptr;
    };
    // The cuvée is replaced by typing, and the ASSERT checks that the card now counts as modified.
    const auto modifie = [&](const QString& cuvee) {
        w->fiche->txt_cuvee->setFocus();
        w->fiche->txt_cuvee->selectAll();
        QTest::keyClicks(w->fiche->txt_cuvee, cuvee);
        ASSERT_TRUE(w->etat().FicheModifiee);
    };
    const QString question =
        QStringLiteral("Voulez-vous sauvegarder les modifications apportées au vin courant ?");

    // Cancel to the question keeps Margaux selected and the typed text on the card.
    modifie(QStringLiteral("Second vin"));
    {
        test::ScriptedDialogs dlg;
        dlg.expectMessage(question, DialogService::Answer::Cancel);
        clicSur(sansType_);
    }
    EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(margaux_));
    EXPECT_EQ(texte(w->fiche->txt_cuvee), QStringLiteral("Second vin")) << "nothing typed is lost";

    {
        test::ScriptedDialogs dlg;
        // No loads the other wine and leaves the stored cuvée of Margaux unchanged.
        dlg.expectMessage(question, DialogService::Answer::No);
        clicSur(sansType_);
    }
    EXPECT_EQ(texte(w->fiche->lst_nom), QStringLiteral("Cuvée sans type"));
    EXPECT_EQ(test::selectRows(programme().dbBase,
                               QStringLiteral("SELECT Cuvee FROM Vins WHERE Cptr = %1").arg(margaux_),
                               {QStringLiteral("Cuvee")}),
              QList<QStringList>{{QStringLiteral("Grand vin")}});

    // A click on the row already selected asks before it reloads the wine:
    // Cancel keeps what was typed.
    modifie(QStringLiteral("Autre cuvee"));
    {
        test::ScriptedDialogs dlg;
        dlg.expectMessage(question, DialogService::Answer::Cancel);
        clicSur(sansType_);
        EXPECT_TRUE(dlg.done());
    }
    EXPECT_EQ(texte(w->fiche->txt_cuvee), QStringLiteral("Autre cuvee"));
    // Selecting a wine from elsewhere asks first: Cancel changes nothing, No loads it and selects its row.
    {
        // SelectionneVin asks the same question. Cancel keeps both the row and the typed text.
        test::ScriptedDialogs dlg;
        dlg.expectMessage(question, DialogService::Answer::Cancel);
        w->SelectionneVin(QString::number(margaux_));
    }
    EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(sansType_));
    EXPECT_EQ(texte(w->fiche->txt_cuvee), QStringLiteral("Autre cuvee"));
    {
        test::ScriptedDialogs dlg;
        dlg.expectMessage(question, DialogService::Answer::No);
        w->SelectionneVin(QString::number(margaux_));
    }
    EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(margaux_));
    EXPECT_EQ(texte(w->fiche->lst_nom), QStringLiteral("Château Margaux"));
    // On a blank card, a click on the selected row brings its wine back.
    w->btn_NouveauClick();
    ASSERT_TRUE(w->etat().ModeNouveau);
    clicSur(margaux_);
    EXPECT_FALSE(w->etat().ModeNouveau);
    EXPECT_EQ(texte(w->fiche->lst_nom), QStringLiteral("Château Margaux"));
    // With changes, a click on the selected row: Yes saves them, No drops them;
    // either way the card then shows the row's wine as stored.
    for (const auto& [reponse, stockee] :
         {std::pair{DialogService::Answer::Yes, "Sauvee"}, std::pair{DialogService::Answer::No, "Sauvee"}}) {
        modifie(reponse == DialogService::Answer::Yes ? QStringLiteral("Sauvee") : QStringLiteral("Oubliee"));
        {
            test::ScriptedDialogs dlg;
            dlg.expectMessage(question, reponse);
            clicSur(margaux_);
            EXPECT_TRUE(dlg.done());
        }
        EXPECT_FALSE(w->etat().ModeNouveau);
        EXPECT_FALSE(w->etat().FicheModifiee);
        EXPECT_EQ(texte(w->fiche->lst_nom), QStringLiteral("Château Margaux"));
        EXPECT_EQ(texte(w->fiche->txt_cuvee), QString::fromUtf8(stockee));
        EXPECT_EQ(w->listeVins->CptrSelectionne(), QString::number(margaux_));
    }
}

TEST_F(Saisie_, ResetButtonsLoadTheExhaustedWinesThenEveryWineInStock) {
    // Two bottles in and two out leave this wine with no stock, so it is the only exhausted one.
    const int epuise = cellar_->addWine({.nom = QStringLiteral("Bu jusqu'au bout"),
                                         .appellation = QStringLiteral("Margaux"),
                                         .type = QStringLiteral("Rouge")});
    cellar_->addMovement(epuise, QDate(2008, 5, 1), 2, 0);
    cellar_->addMovement(epuise, QDate(2009, 5, 1), -2, 0);
    auto w = ouvre();
    const auto noms = [&w] {
        QStringList textes;
        for (int i = 0; i < w->listeVins->NombreLignes(); ++i) {
            textes << w->listeVins->Texte(i, 1);
        }
        return textes;
    };
    const auto critere = [&w] {
        QStringList champs;
        const QTreeWidgetItem* ligne = w->infos->lstCriteresSelection->topLevelItem(0);
        // The first criteria row is read over five columns, after the row count.
        for (int j = 0; ligne && j < 5; ++j) {
            champs << ligne->text(j);
        }
        return QStringList{QString::number(w->infos->lstCriteresSelection->topLevelItemCount())} + champs;
    };
    EXPECT_EQ(noms(), QStringList({"Château Margaux", "Cuvée sans type"}));

    w->btn_epuise->click();
    // The exhausted reset selects stock equal to zero. Its criterion is split into columns at
    // spaces.
    EXPECT_EQ(w->etat().ChaineSQLCourante, QStringLiteral("(QuantiteRestante = 0)"));
    EXPECT_EQ(noms(), QStringList({"Bu jusqu'au bout"}));
    EXPECT_EQ(critere(), QStringList({"1", "", "", "(QuantiteRestante", "=", "0)"}));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" / Sélection en cours")));

    // With the exhausted wines included in searches, the all-wines reset takes them too.
    w->rechercheNom->mnuVinsEpuisesRechMulti->setChecked(true);
    // With the multi-criteria flag on, the all-wines reset selects stock of zero or more, so all
    // three wines are listed by name.
    w->btn_tous->click();
    EXPECT_EQ(w->etat().ChaineSQLCourante, QStringLiteral("(QuantiteRestante >= 0)"));
    EXPECT_EQ(noms(), QStringList({"Bu jusqu'au bout", "Château Margaux", "Cuvée sans type"}));
    EXPECT_EQ(critere(), QStringList({"1", "", "", "Tous les vins", "", ""}));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" / Tous les vins sélectionnés")));
    w->rechercheNom->mnuVinsEpuisesRechMulti->setChecked(false);
    // The order follows the sorted column.
    w->listeVins->ClicEnTete(1);
    w->listeVins->ClicEnTete(1);
    w->btn_tous->click();
    EXPECT_EQ(w->etat().OrdreListe, QStringLiteral(" ORDER BY NomComplet DESC"));
    EXPECT_EQ(noms(), QStringList({"Cuvée sans type", "Château Margaux"}));
}

}  // namespace
}  // namespace vinorium::card
