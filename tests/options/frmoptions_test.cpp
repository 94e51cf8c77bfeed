// The options window as a user meets it from the main window: Ctrl+O, the
// three tabs typed and clicked, then the main window after "&Valider" or a
// switch of cellar.

#include "options/frmoptions.h"

#include "card/fichevin.h"
#include "card/frmentreecave.h"
#include "card/frmsaisie.h"
#include "data/defaultcellar.h"
#include "data/paths.h"
#include "data/programme.h"
#include "data/settingsstore.h"
#include "navigation/arbreclassements.h"
#include "navigation/listevins.h"
#include "startup/demarrage.h"
#include "support/cellarfixtures.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/frmchoix.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace vinorium::options {
namespace {

using Answer = DialogService::Answer;
using test::ScriptedDialogs;

// The default cellar "Vinorium" with one wine, registered, and the main
// window open on it as the start-up leaves it.
class Options_ : public ::testing::Test {
  public:
    // Builds the state the start-up would leave: the default cellar file is created in the data
    // folder, registered under the alias "Vinorium" and given one wine. It is then opened by alias
    // on the program's connection, and a main window is built on it and made active so that key
    // clicks reach it.
    void SetUp() override {
        // Program state and theme are reset first, because the first test expects the options
        // window to show Végétal as the current theme.
        reinitialiseProgramme();
        ui::ChoisitTheme(QStringLiteral("Végétal"));
        defaut_ = paths::dataDir() + QStringLiteral("/VINORIUM.MDB");
        data::createDefaultCellar(defaut_);
        {
            // The registry store lives in its own block, so it is gone before the cellar is opened
            // by its alias below.
            SettingsStore store(SettingsRoot::LocalMachine);
            ASSERT_TRUE(store.openKey(SettingsStore::aliasesKey() + QStringLiteral("Vinorium"), true));
            ASSERT_TRUE(store.writeString(QStringLiteral("Path"), defaut_));
        }
        // The wine goes in through a separate fixture connection, which is closed before the
        // program's connection opens the same file.
        auto cave = test::CellarFixture::open(defaut_);
        const int ville = cave->addWine(
            {.nom = QStringLiteral("Château de la ville"), .appellation = QStringLiteral("Margaux")});
        cave->addMovement(ville, QDate(2020, 5, 1), 3);
        cave->close();
        Programme& p = programme();
        p.dbBase.openAlias(QStringLiteral("Vinorium"));
        // These fields are set by hand as the start-up would set them. 30 is the version a fresh
        // default cellar holds, as the copy test of the cellar management reads it back.
        p.AliasCourant = p.DerniereBase = QStringLiteral("Vinorium");
        p.CheminBase = defaut_;
        p.VersionBase = 30;
        w_ = std::make_unique<card::TfrmSaisie>();
        w_->show();
        // Initialise runs on a shown window. The window must then be active, because Ctrl+O is
        // sent as a key event to one of its fields.
        w_->Initialise();
        QApplication::setActiveWindow(w_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    }
    void TearDown() override {
        // The window is destroyed before the connection it was built on is closed. The program and
        // theme are then reset so the next test starts like this one.
        w_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
        ui::ChoisitTheme(QStringLiteral("Végétal"));
    }

    // Ctrl+O on the main window, the options window driven by conduit.
    void ouvreOptions(ScriptedDialogs& dlg, const std::function<int(TfrmOptions*)>& conduit) {
        // The handler runs when the main window opens the modal named frmOptions. It shows and
        // activates the window, lets the conduit drive it and returns the conduit's value as the
        // modal result. dlg.done() afterwards checks that every expectation was used, including
        // those the conduit added.
        dlg.expectModal(QStringLiteral("frmOptions"), [conduit](QObject* o) {
            auto* f = qobject_cast<TfrmOptions*>(o);
            f->show();
            QApplication::setActiveWindow(f);
            // EXPECT rather than ASSERT: the lambda returns an int, and gtest's ASSERT macros only
            // compile in functions returning void.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            const int r = conduit(f);
            return r;
        });
        // The shortcut is sent to fiche->lst_nom, a field of the card, so it must work while a
        // card field gets the keys.
        QTest::keyClick(w_->fiche->lst_nom, Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(dlg.done());
    }
    // Replaces the whole text as a user would: select all, Delete, then one key per character. An
    // empty texte leaves the field empty. In "MILLÉSIMES" only É goes through the text-event
    // branch.
    static void tape(QLineEdit* e, const QString& texte) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar c : texte) {
            // The test keyboard knows ASCII only: other letters come as text events.
            if (c.unicode() < 128) {
                QTest::keyClick(e, c.toLatin1());
            } else {
                QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e, &appui);
            }
        }
    }
    // Selects the row by a mouse click at the centre of its rectangle. The name must match column
    // 0 exactly and only once, and a failing ASSERT only leaves this helper, not the calling test.
    static void choisitAlias(TfrmOptions* f, const QString& nom) {
        const auto items = f->lstAlias->findItems(nom, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << nom.toStdString();
        QTest::mouseClick(f->lstAlias->viewport(), Qt::LeftButton, {},
                          f->lstAlias->visualItemRect(items.first()).center());
    }
    // True when any column of the given row of the wine list shows exactly texte.
    bool ligneMontre(int ligne, const QString& texte) const {
        for (int c = 0; c < w_->listeVins->NombreColonnes(); ++c) {
            if (w_->listeVins->Texte(ligne, c) == texte) {
                return true;
            }
        }
        return false;
    }
    // Reads the stored value of one option straight from the Options table. With no such row, both
    // value(0) calls fall back to an empty string. The name is pasted into the SQL, so only plain
    // constants are passed.
    QString option(const char* nom) {
        return test::selectRows(
                   programme().dbBase,
                   QStringLiteral("SELECT Valeur FROM Options WHERE Nom = '%1'").arg(QLatin1String(nom)),
                   {QStringLiteral("Valeur")})
            .value(0)
            .value(0);
    }

    // Constructed with the fixture before SetUp runs, and destroyed after TearDown.
    test::TempFolders folders_;
    QString defaut_;
    // Owned here so TearDown can destroy it before closing the connection. The start-up test
    // replaces it with the window OuvreBase returns.
    std::unique_ptr<card::TfrmSaisie> w_;
};

// Checks the defaults read from the fresh default cellar and the accessible names. It also checks
// that Tab and Shift+Tab visit each page's controls in a fixed ring.
TEST_F(Options_, CtrlOOpensTheThreeTabsEveryControlNamedAndReachedByTab) {
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [](TfrmOptions* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(f->tabOptions->currentWidget(), f->pageGeneral);
        EXPECT_EQ(f->tabOptions->tabText(0), QStringLiteral("&Général"));
        EXPECT_EQ(f->tabOptions->tabText(1), QStringLiteral("&Champs personnalisés"));
        EXPECT_EQ(f->tabOptions->tabText(2), QStringLiteral("&Multi-bases"));
        EXPECT_EQ(f->lstCouleurs->currentText(), QStringLiteral("Végétal"));
        EXPECT_EQ(f->lstCouleurs->count(), 11);
        EXPECT_EQ(f->txtPrix->value(), 5);
        EXPECT_EQ(f->txtABoire->value(), 2);
        EXPECT_EQ(f->txtAttendre->value(), 5);
        // txtLaisser starts equal to txtAttendre and is absent from the tab order below; the
        // horizons test shows it following txtAttendre.
        EXPECT_EQ(f->txtLaisser->value(), 5);
        EXPECT_TRUE(f->chkModeSaisie->isChecked());
        // Both boxes start checked; the validation test unchecks each one and reads the change
        // back.
        EXPECT_TRUE(f->chkChoixBase->isChecked());
        EXPECT_EQ(f->txtLibChamp[0]->text(), QStringLiteral("Origine"));
        EXPECT_EQ(f->txtLibChamp[0]->maxLength(), 20);
        EXPECT_EQ(f->lstAlias->topLevelItemCount(), 1);
        EXPECT_EQ(f->lstAlias->topLevelItem(0)->text(0), QStringLiteral("Vinorium (base par défaut)"));
        EXPECT_EQ(f->lstAlias->topLevelItem(0)->text(1), QStringLiteral("Actif"));
        // unnamedControls lists the controls with no accessible name; joined into the failure
        // message, it tells which ones they are.
        EXPECT_TRUE(ui::unnamedControls(f).isEmpty()) << ui::unnamedControls(f).join(u' ').toStdString();
        EXPECT_EQ(f->txtLibChamp[2]->accessibleName(), QStringLiteral("Libellé du champ 3"));
        EXPECT_EQ(f->chkListe[2]->accessibleName(), QStringLiteral("Liste pour le champ 3"));
        // Typing does not change a spin box; its arrows do.
        f->txtPrix->setFocus();
        QTest::keyClicks(f->txtPrix, QStringLiteral("9"));
        EXPECT_EQ(f->txtPrix->value(), 5);
        QTest::keyClick(f->txtPrix, Qt::Key_Up);
        // The change to 6 is dropped by the Escape at the end, as the check on TranchePrix after
        // the window closes shows.
        EXPECT_EQ(f->txtPrix->value(), 6);

        // Tab walks every control of a page and the two buttons, then comes back.
        const QList<QList<QWidget*>> ordres{
            {f->lstCouleurs, f->txtPrix, f->txtABoire, f->txtAttendre, f->chkModeSaisie},
            {f->txtLibChamp[0], f->chkChamp[0], f->chkListe[0], f->txtLibChamp[1], f->chkChamp[1],
             f->chkListe[1], f->txtLibChamp[2], f->chkChamp[2], f->chkListe[2], f->txtLibChamp[3],
             f->chkChamp[3], f->chkListe[3], f->txtLibChamp[4], f->chkChamp[4], f->chkListe[4]},
            {f->lstAlias, f->btnCreer, f->btnRenommer, f->btnSupprimer, f->btnReconnecter, f->chkChoixBase}};
        // One screenshot name per page, in the order of the tabs.
        const QStringList noms{QStringLiteral("frmOptions_General"), QStringLiteral("frmOptions_Champs"),
                               QStringLiteral("frmOptions_MultiBases")};
        for (int page = 0; page < 3; ++page) {
            f->tabOptions->setCurrentIndex(page);
            // On the alias page, a current row is set before the screenshot and the walk.
            if (page == 2) {
                f->lstAlias->setCurrentItem(f->lstAlias->topLevelItem(0));
            }
            vinorium::test::grabToPng(f, noms.at(page));
            QList<QWidget*> ordre = ordres.at(page);
            // Each ring ends with the two buttons and the tab bar, after which Tab comes back to
            // the first control of the page.
            ordre << f->btnValider << f->btnFermer << f->tabOptions->tabBar();
            ordre.first()->setFocus();
            // i runs from 1 to size, so the last Tab wraps around. On the general page, 5 controls
            // plus 3 give 8 Tabs, and the eighth lands on lstCouleurs again.
            for (qsizetype i = 1; i <= ordre.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), ordre.at(i % ordre.size()))
                    << page << " " << i << " " << QApplication::focusWidget()->objectName().toStdString();
            }
            // Starting from that first control, Shift+Tab walks the ring backwards. The first
            // press lands on the tab bar at index size-1 and the last one back on index 0.
            for (qsizetype i = ordre.size() - 1; i >= 0; --i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(QApplication::focusWidget(), ordre.at(i))
                    << page << " " << i << " " << QApplication::focusWidget()->objectName().toStdString();
            }
        }
        // Escape closes the window without storing; the modal result goes back through the
        // conduit.
        QTest::keyClick(f, Qt::Key_Escape);
        return f->result();
    });
    EXPECT_EQ(option("TranchePrix"), QStringLiteral("5"));  // Escape stored nothing
}

// Changes one value of each kind and validates. It then checks the Options table, the custom field
// labels, the main window's state and the repainted neighbour window.
TEST_F(Options_, ValidatingStoresEverythingAndRelabelsTheMainWindow) {
    // Another window open beside the main window.
    ui::FlatPanel voisine;
    voisine.setObjectName(QStringLiteral("frmVoisine"));
    voisine.show();
    // Background of the Végétal theme set in SetUp, taken before any change.
    const QColor fondVegetal = voisine.palette().color(QPalette::Window);
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [](TfrmOptions* f) {
        f->lstCouleurs->setFocus();
        f->lstCouleurs->setCurrentIndex(f->lstCouleurs->findText(QStringLiteral("Café")));
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted by hand as the combo box would.
        emit f->lstCouleurs->activated(f->lstCouleurs->currentIndex());
        // Up raises the price step from 5 to 6 and Attendre from 5 to 6, while A boire stays at 2.
        QTest::keyClick(f->txtPrix, Qt::Key_Up);
        QTest::keyClick(f->txtAttendre, Qt::Key_Up);
        // The box starts checked, so one click stores ModeSaisie as 0.
        QTest::mouseClick(f->chkModeSaisie, Qt::LeftButton);
        f->tabOptions->setCurrentWidget(f->pageChamps);
        tape(f->txtLibChamp[0], QStringLiteral("Producteur d'or"));
        QTest::mouseClick(f->chkListe[1], Qt::LeftButton);  // field 2 becomes a free text
        QTest::mouseClick(f->chkChamp[2], Qt::LeftButton);  // field 3 joins the classifications
        f->tabOptions->setCurrentWidget(f->pageBases);
        // Unchecked here, and read back as programme().ChoixBaseDemarrage being false.
        QTest::mouseClick(f->chkChoixBase, Qt::LeftButton);
        QTest::mouseClick(f->btnValider, Qt::LeftButton);
        return f->result();
    });
    EXPECT_EQ(option("Couleur"), QStringLiteral("Café"));
    EXPECT_EQ(option("TranchePrix"), QStringLiteral("6"));
    EXPECT_EQ(option("Aboire"), QStringLiteral("2"));
    EXPECT_EQ(option("Attendre"), QStringLiteral("6"));
    EXPECT_EQ(option("ModeSaisie"), QStringLiteral("0"));
    // Rows come ordered by Nom, so row 0 is ChampPerso1 and column 1 is its Libelle.
    EXPECT_EQ(
        test::selectRows(programme().dbBase,
                         QStringLiteral("SELECT Nom, Libelle, Recherche, Liste FROM ChampsPerso WHERE Nom IN "
                                        "('ChampPerso1', 'ChampPerso2', 'ChampPerso3') ORDER BY Nom"),
                         {QStringLiteral("Nom"), QStringLiteral("Libelle"), QStringLiteral("Recherche"),
                          QStringLiteral("Liste")})
            .at(0)
            .at(1),
        QStringLiteral("Producteur d'or"));
    const card::EtatSaisie& e = w_->etat();
    EXPECT_EQ(e.NomTheme, QStringLiteral("Café"));
    EXPECT_EQ(e.LargeurTranchePrix, 6);
    EXPECT_EQ(e.AnneesAttendre, 6);
    EXPECT_FALSE(e.ModeSaisie);
    EXPECT_FALSE(programme().ChoixBaseDemarrage);
    EXPECT_EQ(ui::palette().NomTheme, QStringLiteral("Café"));
    // The neighbour, never touched by the options window, takes the new background of the global
    // palette.
    EXPECT_EQ(voisine.palette().color(QPalette::Window), ui::palette().CouleurFond);
    EXPECT_NE(voisine.palette().color(QPalette::Window), fondVegetal);
    EXPECT_EQ(w_->fiche->champs[0].lab->text(), QStringLiteral("Producteur d'or"));
    // Unticking Liste for field 2 swaps its list for a free text box on the card.
    EXPECT_FALSE(w_->fiche->champs[1].lst->isVisible());
    EXPECT_TRUE(w_->fiche->champs[1].txt->isVisible());
    // Field 3, flagged for searching, is a classification of the tree.
    QStringList classements;
    // Collects the first column of the tree's top rows; the label of field 3, Précision, must now
    // be among them.
    const QAbstractItemModel* arbre = w_->arbre->treIndexes->model();
    for (int r = 0; r < arbre->rowCount(); ++r) {
        classements << arbre->index(r, 0).data().toString();
    }
    EXPECT_TRUE(classements.contains(QStringLiteral("Précision"))) << classements.join(u',').toStdString();
    vinorium::test::grabToPng(w_.get(), QStringLiteral("frmSaisie_apresOptions"));
}

// Each refused label keeps the window open on the custom fields page, with focus on the faulty
// field, whichever tab was showing when Valider was clicked.
TEST_F(Options_, EmptyOrReservedLabelsAreRefusedAndNothingIsStored) {
    struct Cas {
        int ligne;
        QString libelle;
        QString message;
    };
    // Each case gives the row edited, the label typed and the message that must appear: an empty
    // label, then three reserved words in different cases.
    const QList<Cas> cas{
        {2, QString(), QStringLiteral("Les libellés de champs personnalisés ne peuvent être vides")},
        {1, QStringLiteral("Prix"), QStringLiteral("Ce nom est réservé")},
        {4, QStringLiteral("POSITION"), QStringLiteral("Ce nom est réservé")},
        {0, QStringLiteral("Millésimes"), QStringLiteral("Ce nom est réservé")}};
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [&cas, &dlg](TfrmOptions* f) {
        // All four messages are queued in order before the first click, each answered Ok.
        for (const Cas& c : cas) {
            dlg.expectMessage(c.message, Answer::Ok);
        }
        // A change on the general page, to see that it is stored once a valid Valider goes
        // through.
        QTest::keyClick(f->txtPrix, Qt::Key_Up);
        for (const Cas& c : cas) {
            // The old label is kept to be typed back, so each case fails only on its own label.
            const QString avant = f->txtLibChamp[static_cast<std::size_t>(c.ligne)]->text();
            tape(f->txtLibChamp[static_cast<std::size_t>(c.ligne)], c.libelle);
            // Switching to the general page shows that the refusal brings the custom fields page
            // back.
            f->tabOptions->setCurrentWidget(f->pageGeneral);
            QTest::mouseClick(f->btnValider, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible()) << c.libelle.toStdString();
            EXPECT_EQ(f->tabOptions->currentWidget(), f->pageChamps);
            EXPECT_EQ(QApplication::focusWidget(), f->txtLibChamp[static_cast<std::size_t>(c.ligne)]);
            tape(f->txtLibChamp[static_cast<std::size_t>(c.ligne)], avant);
        }
        // Four refusals give four messages, so none was shown twice or skipped.
        EXPECT_EQ(dlg.messages().size(), cas.size());
        // A single blank and capitals with an accent pass.
        tape(f->txtLibChamp[3], QStringLiteral(" "));
        tape(f->txtLibChamp[4], QStringLiteral("MILLÉSIMES"));
        QTest::mouseClick(f->btnValider, Qt::LeftButton);
        return f->result();
    });
    // Stored by the final Valider, after all the refusals.
    EXPECT_EQ(option("TranchePrix"), QStringLiteral("6"));
    EXPECT_EQ(w_->fiche->champs[3].lab->text(), QStringLiteral(" "));
    EXPECT_EQ(w_->fiche->champs[4].lab->text(), QStringLiteral("MILLÉSIMES"));
}

// Checks that the spin boxes keep A boire below Attendre and that Laisser follows Attendre. It
// then checks that a theme chosen and closed without validating changes the palette but not the
// stored option.
TEST_F(Options_, TheHorizonsStayPairedAndAThemeChosenStaysForLaterWindows) {
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [](TfrmOptions* f) {
        f->txtABoire->setFocus();
        // Five Up presses from 2 stop at 4: Attendre is 5, and A boire may not reach it.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(f->txtABoire, Qt::Key_Up);
        }
        EXPECT_EQ(f->txtABoire->value(), 4);  // 5 would reach Attendre
        f->txtAttendre->setFocus();
        QTest::keyClick(f->txtAttendre, Qt::Key_Down);
        EXPECT_EQ(f->txtAttendre->value(), 5);  // 4 would reach A boire
        QTest::keyClick(f->txtAttendre, Qt::Key_Up);
        // Attendre went back up from 5 to 6, and Laisser moved with it to 6.
        EXPECT_EQ(f->txtLaisser->value(), 6);
        // A theme repaints this window at once.
        const QColor avant = f->palette().color(QPalette::Window);
        f->lstCouleurs->setCurrentIndex(f->lstCouleurs->findText(QStringLiteral("Marine")));
        emit f->lstCouleurs->activated(f->lstCouleurs->currentIndex());
        // The choice takes effect on the global palette before any validation.
        EXPECT_EQ(ui::palette().NomTheme, QStringLiteral("Marine"));
        EXPECT_NE(f->palette().color(QPalette::Window), avant);
        // Closing without validating.
        QTest::mouseClick(f->btnFermer, Qt::LeftButton);
        return f->result();
    });
    // Nothing stored, but the colours stay for the windows opened later.
    EXPECT_EQ(option("Couleur"), QStringLiteral("Végétal"));
    EXPECT_EQ(option("Aboire"), QStringLiteral("2"));
    EXPECT_EQ(w_->etat().NomTheme, QStringLiteral("Végétal"));
    // The stored option and the main window's state stay on Végétal, yet the global palette keeps
    // Marine.
    EXPECT_EQ(ui::palette().NomTheme, QStringLiteral("Marine"));
    ScriptedDialogs encore;
    ouvreOptions(encore, [](TfrmOptions* f) {
        EXPECT_EQ(f->lstCouleurs->currentText(), QStringLiteral("Végétal"));  // the stored theme
        QTest::keyClick(f, Qt::Key_Escape);
        return f->result();
    });
}

TEST_F(Options_, TheButtonsOfTheAliasListActOnTheSelectedRow) {
    // Cave is created and registered next to the default cellar, so the list holds two rows.
    const QString cave = paths::dataDir() + QStringLiteral("/Cave.mdb");
    test::CellarFixture(cave).close();
    {
        SettingsStore store(SettingsRoot::LocalMachine);
        ASSERT_TRUE(store.openKey(SettingsStore::aliasesKey() + QStringLiteral("Cave"), true));
        ASSERT_TRUE(store.writeString(QStringLiteral("Path"), cave));
    }
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [&](TfrmOptions* f) {
        f->tabOptions->setCurrentWidget(f->pageBases);
        // Without a selected row the three buttons do nothing (no dialog).
        for (ui::FlatButton* b : {f->btnRenommer, f->btnSupprimer, f->btnReconnecter}) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // The default row refuses removal and, being the cellar in use, reconnection; both
        // messages are queued before the clicks.
        choisitAlias(f, QStringLiteral("Vinorium (base par défaut)"));
        dlg.expectMessage(QStringLiteral("L'alias de base par défaut n'est pas modifiable."), Answer::Ok)
            .expectMessage(QStringLiteral("Cette base est déjà connectée."), Answer::Ok);
        QTest::mouseClick(f->btnSupprimer, Qt::LeftButton);
        QTest::mouseClick(f->btnReconnecter, Qt::LeftButton);
        choisitAlias(f, QStringLiteral("Cave"));
        // Renaming Cave to Cellier renames its file too. Cellier sorts first, so it is now row 0.
        dlg.expectInput(QStringLiteral("Saisir un nom d'alias"), QStringLiteral("Cellier"));
        QTest::mouseClick(f->btnRenommer, Qt::LeftButton);
        EXPECT_EQ(f->lstAlias->topLevelItem(0)->text(0), QStringLiteral("Cellier"));
        EXPECT_EQ(f->lstAlias->topLevelItem(0)->text(2), paths::dataDir() + QStringLiteral("/Cellier.mdb"));
        // Once confirmed, the removal leaves only the default row.
        dlg.expectMessage(QStringLiteral("Etes-vous sûr de vouloir supprimer l'alias 'Cellier'"), Answer::Ok);
        QTest::mouseClick(f->btnSupprimer, Qt::LeftButton);
        EXPECT_EQ(f->lstAlias->topLevelItemCount(), 1);
        QTest::mouseClick(f->btnFermer, Qt::LeftButton);
        return f->result();
    });
    // The file of a removed alias stays on disk, while the alias is gone from the registry.
    EXPECT_TRUE(QFileInfo::exists(paths::dataDir() + QStringLiteral("/Cellier.mdb")));
    EXPECT_TRUE(data::Database::aliasPath(QStringLiteral("Cellier")).isEmpty());
}

// Creates a cellar by copy, switches to it, adds a wine there and switches back. It then restarts
// to see both cellars offered at start-up, with the last one preselected.
TEST_F(Options_, ASecondCellarHoldsOnlyItsOwnWinesAndIsOfferedAtStartUp) {
    const QString campagne = paths::dataDir() + QStringLiteral("/Maison de campagne.mdb");
    ScriptedDialogs dlg;
    ouvreOptions(dlg, [&](TfrmOptions* f) {
        // The name input and the copy question are queued before the Créer click they answer.
        dlg.expectInput(QStringLiteral("Saisir un nom pour le nouvel alias"),
                        QStringLiteral("Maison de campagne"))
            .expectMessage(QStringLiteral("Voulez-vous le créer par recopie"), Answer::Ok);
        f->tabOptions->setCurrentWidget(f->pageBases);
        QTest::mouseClick(f->btnCreer, Qt::LeftButton);
        EXPECT_EQ(f->lstAlias->topLevelItemCount(), 2);
        EXPECT_EQ(f->lstAlias->currentItem()->text(0), QStringLiteral("Maison de campagne"));
        EXPECT_EQ(f->lstAlias->currentItem()->text(2), campagne);
        // Reconnecting to the new row makes it the active one while the options window stays open.
        QTest::mouseClick(f->btnReconnecter, Qt::LeftButton);
        EXPECT_EQ(f->lstAlias->currentItem()->text(1), QStringLiteral("Actif"));
        vinorium::test::grabToPng(f, QStringLiteral("frmOptions_apresBascule"));
        QTest::mouseClick(f->btnFermer, Qt::LeftButton);
        return f->result();
    });
    EXPECT_EQ(programme().AliasCourant, QStringLiteral("Maison de campagne"));
    EXPECT_EQ(programme().dbBase.path(), campagne);
    // The copy of the default cellar took its wine along; the user enters one more.
    EXPECT_EQ(w_->listeVins->NombreLignes(), 1);
    card::FicheVin& fiche = *w_->fiche;
    fiche.lst_nom->setEditText(QStringLiteral("Vin de la campagne"));
    fiche.lst_appellation->setEditText(QStringLiteral("Chablis"));
    // After optType2 is clicked, the save opens the cellar entry window, which takes 6 bottles
    // before the list shows the new wine as a second row.
    QTest::mouseClick(fiche.optType2, Qt::LeftButton);
    ScriptedDialogs entree;
    entree.expectModal(QStringLiteral("frmEntreeCave"), [](QObject* o) {
        auto* d = qobject_cast<card::TfrmEntreeCave*>(o);
        d->txtNbBouteilles->setValue(6);
        d->btnEntree->click();
        return d->result();
    });
    w_->btn_sauver->click();
    EXPECT_EQ(w_->listeVins->NombreLignes(), 2);

    // Back to the default cellar: its own wine only.
    ScriptedDialogs retour;
    ouvreOptions(retour, [](TfrmOptions* f) {
        f->tabOptions->setCurrentWidget(f->pageBases);
        // Back on the default alias, the list shows its single wine and not the one added in the
        // copy.
        choisitAlias(f, QStringLiteral("Vinorium (base par défaut)"));
        QTest::mouseClick(f->btnReconnecter, Qt::LeftButton);
        QTest::mouseClick(f->btnFermer, Qt::LeftButton);
        return f->result();
    });
    EXPECT_EQ(programme().AliasCourant, QStringLiteral("Vinorium"));
    EXPECT_EQ(w_->listeVins->NombreLignes(), 1);
    EXPECT_TRUE(ligneMontre(0, QStringLiteral("Château de la ville")));
    w_->close();  // writes the last cellar and the start-up choice
    w_.reset();
    programme().dbBase.close();

    // The next start offers both cellars, the last one chosen.
    reinitialiseProgramme();
    ScriptedDialogs demarrage;
    demarrage.expectModal(QStringLiteral("frmChoix"), [](QObject* o) {
        auto* c = qobject_cast<ui::TfrmChoix*>(o);
        QStringList elements;
        for (int i = 0; i < c->lstChoix->count(); ++i) {
            elements << c->lstChoix->itemText(i);
        }
        // Both aliases are offered, the default one by its display name, and the last cellar used
        // is preselected.
        EXPECT_EQ(elements, (QStringList{QStringLiteral("Maison de campagne"),
                                         QStringLiteral("Vinorium (base par défaut)")}));
        EXPECT_EQ(c->lstChoix->currentText(), QStringLiteral("Vinorium (base par défaut)"));
        // Picking the first entry opens Maison de campagne, with its two wines.
        c->lstChoix->setCurrentIndex(0);
        QTest::mouseClick(c->FlatButton1, Qt::LeftButton);
        return c->result();
    });
    startup::Demarrage d;
    w_ = d.OuvreBase();
    ASSERT_TRUE(w_);
    EXPECT_EQ(programme().AliasCourant, QStringLiteral("Maison de campagne"));
    EXPECT_EQ(w_->listeVins->NombreLignes(), 2);
}

}  // namespace
}  // namespace vinorium::options
