// The graph window as a user meets it, on a small cellar: opened from the
// main window, lists chosen with the keyboard, the chart drawn, printed,
// exported, saved and recalled by name.

#include "graphes/frmgraph.h"

#include "card/frmsaisie.h"
#include "cavegraphes.h"
#include "graphs/peintre.h"
#include "graphs/vuegraphique.h"
#include "navigation/listevins.h"
#include "reports/apercu.h"
#include "reports/apercu/apercuprogramme.h"
#include "reports/apercu/frmpreview.h"
#include "support/grab.h"
#include "support/scripteddialogs.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace vinorium::graphes::test {
namespace {

using Answer = DialogService::Answer;
using vinorium::test::ScriptedDialogs;

// The fixture adds to the CaveGraphes cellar a plain visible widget that serves as the main
// window, which the generator hides and shows again.
class Graphe_ : public CaveGraphes {
  protected:
    // The base SetUp runs first so that the cellar exists before any window opens; the widget is
    // shown so that tests can see the generator hide it.
    void SetUp() override {
        CaveGraphes::SetUp();
        principale_ = std::make_unique<QWidget>();
        principale_->resize(300, 200);
        principale_->show();
    }
    // The widget is destroyed before the base teardown, the reverse of SetUp.
    void TearDown() override {
        principale_.reset();
        CaveGraphes::TearDown();
    }
    // Opens the generator, with "bottles still in stock" as the default selection, and waits until
    // it is the active window so that focus checks and key clicks reach it. EXPECT is used here
    // instead of ASSERT because gtest's ASSERT macros only work in functions that return void.
    TfrmGraph* ouvre(const QString& selection = QStringLiteral("(QuantiteRestante > 0)")) {
        TfrmGraph* w = OuvreGenerateurGraphiques({principale_.get(), selection, {}}, false);
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Returns the combo's items in order, for comparisons and for failure messages.
    static QStringList elements(const QComboBox* combo) {
        QStringList textes;
        for (int i = 0; i < combo->count(); ++i) {
            textes << combo->itemText(i);
        }
        return textes;
    }
    // Picks an item of a list-only combo in its drop-down, as the user does
    // with the mouse (one change, whatever lies between).
    static void choisit(QComboBox* combo, const QString& texte) {
        // A missing item fails here and prints every item of the list; because this ASSERT sits in
        // a helper, it leaves only the helper and the test goes on.
        const int cible = combo->findText(texte);
        ASSERT_GE(cible, 0) << texte.toStdString() << " not in " << elements(combo).join('|').toStdString();
        combo->setFocus();
        combo->setCurrentIndex(cible);
    }
    // Selects and deletes the editable name first, so the typed name replaces whatever was in the
    // box.
    static void tapeNom(TfrmGraph* w, const QString& nom) {
        w->cboNom->lineEdit()->selectAll();
        QTest::keyClick(w->cboNom->lineEdit(), Qt::Key_Delete);
        // Key by key, accented letters included (QTest::keyClicks knows ASCII only).
        for (const QChar c : nom) {
            // ASCII characters go through keyClick; any other character is sent as a key event
            // with Key_unknown that carries the character as its text.
            if (c.unicode() < 0x80) {
                QTest::keyClick(w->cboNom->lineEdit(), c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, w->cboNom->lineEdit(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }
    // Series as "title: label=value …".
    static QStringList series(const graphs::Graphique& g) {
        QStringList textes;
        for (const graphs::Serie& s : g.series) {
            QStringList points;
            for (const graphs::Point& p : s.points) {
                points << p.libelle + QLatin1Char('=') + QString::number(p.valeur);
            }
            textes << s.titre + QStringLiteral(": ") + points.join(QLatin1Char(' '));
        }
        return textes;
    }

    // The main window that the generator hides while it is open and shows again when it closes.
    std::unique_ptr<QWidget> principale_;
};

// Covers the main path: open the generator, pick the four lists, draw, check the series and
// colours, switch to a pie and back, then close.
TEST_F(Graphe_, BouteillesParMillesimeEtParTypeUneSerieColoreeParType) {
    TfrmGraph* w = ouvre();
    // Opening hides the main window, shows the display window maximized, and keeps the generator
    // on top of it.
    EXPECT_FALSE(principale_->isVisible());
    EXPECT_TRUE(w->visu()->isVisible());
    EXPECT_TRUE(w->visu()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->visu()->windowTitle(), QStringLiteral("Prévisualisation graphique"));
    EXPECT_TRUE(w->cboNom->hasFocus());

    // Calculer le nombre de Bouteilles en cave par Millesime et par Type.
    choisit(w->lstYOpe, QStringLiteral("le nombre"));
    choisit(w->lstY, QStringLiteral("Bouteilles en cave"));
    choisit(w->lstX, QStringLiteral("Millesime"));
    choisit(w->lstZ, QStringLiteral("Type"));
    // The title follows the choices: the operation's noun, the measure, then "par" and "et par"
    // for the axes, all lower-cased after the first word.
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Nombre de bouteilles en cave par millesime et par type"));
    // The second marks option, which the check on marques below reads as Valeur.
    w->optConditionnement2->click();
    QTest::keyClick(w->lstZ, Qt::Key_Return);  // Enter runs "Visualiser"

    const graphs::Graphique& g = w->graphique();
    EXPECT_EQ(g.titre, w->txtTitre->text());
    // There is one series per Type (the second axis) and one point per vintage; empty crosstab
    // cells read 0, since 2005 has no white and 2018 has no red.
    EXPECT_EQ(series(g), QStringList({"Blanc: 2005=0 2018=11", "Rouge: 2005=7 2018=0"}));
    EXPECT_EQ(g.series[0].couleur, graphs::DonneCouleurType(QStringLiteral("Blanc")));
    EXPECT_EQ(g.series[1].couleur, graphs::DonneCouleurType(QStringLiteral("Rouge")));
    EXPECT_TRUE(g.vue3D && g.legende && g.libelles90);
    EXPECT_EQ(g.series[0].marques, graphs::Marques::Valeur);
    // What the display window paints: the red bar of 2005 is there.
    QCoreApplication::processEvents();
    // Zone {1, 0} is series 1 ("Rouge"), point 0 (2005), which is the only red bar with a value.
    const graphs::Scene& scene = w->visu()->rptGraph->scene();
    EXPECT_TRUE(scene.zone({1, 0}).has_value());
    vinorium::test::grabToPng(w, QStringLiteral("graphes-generateur"));
    vinorium::test::grabToPng(w->visu(), QStringLiteral("graphes-visu-millesime-type"));

    // A pie chooses no second axis and locks the list.
    w->optType3->click();
    // Choosing the pie resets the second axis to kAucunAxe and disables the list, so a pie is
    // always a single series.
    EXPECT_FALSE(w->lstZ->isEnabled());
    EXPECT_EQ(w->lstZ->currentText(), kAucunAxe);
    choisit(w->lstX, QStringLiteral("Type"));
    w->btnVisualiser->click();
    ASSERT_EQ(w->graphique().series.size(), 1);
    EXPECT_EQ(w->graphique().series[0].type, graphs::TypeSerie::Secteur);
    for (const graphs::Point& p : w->graphique().series[0].points) {
        EXPECT_EQ(p.couleur, graphs::DonneCouleurType(p.libelle));
    }
    vinorium::test::grabToPng(w->visu(), QStringLiteral("graphes-visu-secteurs"));
    // Going back to a histogram enables the second axis again.
    w->optType2->click();
    EXPECT_TRUE(w->lstZ->isEnabled());

    // Closing the display window closes the graph window and brings the main one back.
    QPointer<TfrmGraph> garde(w);
    w->visu()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
    EXPECT_TRUE(principale_->isVisible());
}

// The lists cascade: each choice changes what the lists below it offer, while a choice that is
// still offered is kept.
TEST_F(Graphe_, LesListesSuiventLesChoix) {
    TfrmGraph* w = ouvre();
    EXPECT_EQ(w->lstYOpe->currentText(), QStringLiteral("le nombre"));
    EXPECT_EQ(w->lstZ->currentText(), kAucunAxe);
    choisit(w->lstYOpe, QStringLiteral("la somme"));
    // "la somme" offers only Prix.
    EXPECT_EQ(elements(w->lstY), QStringList{"Prix"});

    choisit(w->lstYOpe, QStringLiteral("le nombre"));
    choisit(w->lstY, QStringLiteral("Vin"));
    choisit(w->lstX, QStringLiteral("Type"));
    choisit(w->lstZ, QStringLiteral("Millesime"));
    // Another measure keeps both axes while they are offered.
    choisit(w->lstY, QStringLiteral("Bouteilles sorties"));
    EXPECT_EQ(w->lstX->currentText(), QStringLiteral("Type"));
    EXPECT_EQ(w->lstZ->currentText(), QStringLiteral("Millesime"));
    EXPECT_TRUE(elements(w->lstX).contains(QStringLiteral("Mois et année")));
    // Millesime as measure takes it from the second axis: back to none.
    choisit(w->lstYOpe, QStringLiteral("le maximum"));
    choisit(w->lstY, QStringLiteral("Millesime"));
    EXPECT_EQ(w->lstX->currentText(), QStringLiteral("Type"));
    EXPECT_EQ(w->lstZ->currentText(), kAucunAxe);
    EXPECT_FALSE(elements(w->lstX).contains(QStringLiteral("Mois et année")));
    // Region as measure: neither Region nor Appellation as first axis.
    choisit(w->lstYOpe, QStringLiteral("le nombre"));
    // Region as the measure removes Region and Appellation from the first axis; with Appellation
    // as the first axis, Region leaves the second.
    choisit(w->lstY, QStringLiteral("Region"));
    EXPECT_FALSE(elements(w->lstX).contains(QStringLiteral("Appellation")));
    EXPECT_FALSE(elements(w->lstX).contains(QStringLiteral("Region")));
    choisit(w->lstY, QStringLiteral("Vin"));
    choisit(w->lstX, QStringLiteral("Appellation"));
    EXPECT_FALSE(elements(w->lstZ).contains(QStringLiteral("Region")));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Nombre de vin par appellation"));
    w->close();
}

// A selection with an EXISTS subquery can only run as a plain grouping, so it works without a
// second axis and is refused with one.
TEST_F(Graphe_, SelectionTropComplexeRefuseeAvecUnSecondAxe) {
    const QString existe = QStringLiteral(
        "(EXISTS (SELECT * FROM [Sortie cave] AS S WHERE S.Cptr = TableSource.Cptr AND "
        "S.QuantiteEntreeSortie < 0))");
    TfrmGraph* w = ouvre(existe);
    // Checking chkSelEnCours makes the statement use the window's selection instead of the stock
    // filter.
    w->chkSelEnCours->click();
    choisit(w->lstX, QStringLiteral("Type"));
    w->btnVisualiser->click();
    // These are the bottles in stock among wines that have an exit.
    EXPECT_EQ(series(w->graphique()), QStringList{"Type: Blanc=11 Rouge=4"});  // a plain grouping

    choisit(w->lstZ, QStringLiteral("Millesime"));
    // With a second axis the builder gives Refusee; the window shows an information message and
    // does not redraw.
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("La requête est trop complexe. Vous pouvez, soit :\n- décocher"),
                      Answer::Ok);
    w->btnVisualiser->click();
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(dlg.calls().front().kind, DialogService::Kind::Information);
    EXPECT_EQ(series(w->graphique()), QStringList{"Type: Blanc=11 Rouge=4"});  // the window stays as it was
    w->close();
}

TEST_F(Graphe_, EnregistreRappelleEtSupprimeParNom) {
    TfrmGraph* w = ouvre();
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Saisir un nom pour ce graphique"), Answer::Ok);
        w->btnEnregistreSelection->click();
        EXPECT_TRUE(dlg.done());
    }
    // Le maximum de Bouteilles entrées (its second measure) par Mois et année, secteurs, pourcentages.
    choisit(w->lstYOpe, QStringLiteral("le maximum"));
    choisit(w->lstY, QStringLiteral("Bouteilles entrées"));
    choisit(w->lstX, QStringLiteral("Mois et année"));
    w->optType1->click();
    w->optConditionnement3->click();
    w->chk3D->click();
    choisit(w->lstHisto, QStringLiteral("Empilé"));
    // The name holds an apostrophe and an accented letter, so it tests both the statement's
    // quoting and the non-ASCII typing.
    tapeNom(w, QStringLiteral("L'entrée"));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Sélection enregistrée"), Answer::Ok);
        w->btnEnregistreSelection->click();
        EXPECT_TRUE(dlg.done());
    }
    // The name combo lists the saved names.
    EXPECT_EQ(elements(w->cboNom), QStringList{"L'entrée"});
    w->close();
    // The closed window is deleted before the next one opens, so the next window starts fresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another window, as after a restart: the graph comes back.
    w = ouvre();
    EXPECT_EQ(elements(w->cboNom), QStringList{"L'entrée"});
    EXPECT_EQ(w->lstY->currentText(), QStringLiteral("Bouteilles en cave"));
    // The lists are changed before the recall, so the recall must overwrite both axes.
    choisit(w->lstX, QStringLiteral("Type"));
    choisit(w->lstZ, QStringLiteral("Region"));
    w->cboNom->setCurrentIndex(0);
    w->btnValideSelection->click();
    EXPECT_EQ(w->lstYOpe->currentText(), QStringLiteral("le maximum"));
    EXPECT_EQ(w->lstY->currentText(), QStringLiteral("Bouteilles entrées"));
    // The measure list is the one for "le maximum", which shows the operation was restored before
    // the measure.
    EXPECT_EQ(elements(w->lstY),
              QStringList({"Bouteilles sorties", "Bouteilles entrées", "Millesime", "Prix"}));
    EXPECT_EQ(w->lstX->currentText(), QStringLiteral("Mois et année"));
    EXPECT_EQ(w->lstZ->currentText(), kAucunAxe);
    EXPECT_TRUE(w->optType1->isChecked());
    EXPECT_TRUE(w->optConditionnement3->isChecked());
    // chk3D starts checked (the first test sees vue3D), so the click before saving stored it
    // unchecked.
    EXPECT_FALSE(w->chk3D->isChecked());
    EXPECT_EQ(w->lstHisto->currentText(), QStringLiteral("Empilé"));
    EXPECT_EQ(w->txtTitre->text(), QStringLiteral("Maximum de bouteilles entrées par mois et année"));
    w->btnVisualiser->click();
    // Only two months have entries; each value is the largest single entry in that month.
    EXPECT_EQ(series(w->graphique()), QStringList{"Mois et année: mars 2020=3 mai 2020=12"});

    // A name without rows changes nothing.
    tapeNom(w, QStringLiteral("Inconnu"));
    // An unknown name leaves every list as it was.
    w->btnValideSelection->click();
    EXPECT_EQ(w->lstY->currentText(), QStringLiteral("Bouteilles entrées"));
    EXPECT_EQ(w->lstX->currentText(), QStringLiteral("Mois et année"));

    // Overwriting asks first; Cancel keeps the rows.
    tapeNom(w, QStringLiteral("l'entrée"));
    {
        ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Ce nom est déjà utilisé"), Answer::Cancel);
        w->btnEnregistreSelection->click();
        EXPECT_TRUE(dlg.done());
    }
    // One queue of dialogs serves all the delete steps; each expectation is queued just before its
    // click.
    ScriptedDialogs dlg;
    // An empty name asks for a choice, an unknown name is reported, Cancel on the confirmation
    // keeps the row, and Ok deletes it.
    tapeNom(w, QString());
    dlg.expectMessage(QStringLiteral("Choisissez un graphique à supprimer"), Answer::Ok);
    w->btnSupprimeSelection->click();
    tapeNom(w, QStringLiteral("Autre"));
    dlg.expectMessage(QStringLiteral("Ce graphique n'existe pas"), Answer::Ok);
    w->btnSupprimeSelection->click();
    tapeNom(w, QStringLiteral("L'entrée"));
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer ce graphique ?"), Answer::Cancel);
    w->btnSupprimeSelection->click();
    EXPECT_EQ(elements(w->cboNom).size(), 1);
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer ce graphique ?"), Answer::Ok);
    w->btnSupprimeSelection->click();
    EXPECT_TRUE(dlg.done());
    // After the delete, the combo, its text and the EtatsGraphes table are all empty.
    EXPECT_TRUE(elements(w->cboNom).isEmpty());
    EXPECT_EQ(w->cboNom->currentText(), QString());
    EXPECT_TRUE(vinorium::test::selectRows(programme().dbBase, QStringLiteral("SELECT Nom FROM EtatsGraphes"),
                                           {QStringLiteral("Nom")})
                    .isEmpty());
    w->close();
}

// Printing hides both windows while the modal preview is open and shows them again afterwards,
// with the chart unchanged.
TEST_F(Graphe_, ImpressionPuisRetourDesDeuxFenetres) {
    // Installs the report preview, so that printing opens the frmPreview modal dialog expected
    // below.
    reports::apercu::InstalleApercu();
    TfrmGraph* w = ouvre();
    choisit(w->lstX, QStringLiteral("Type"));
    w->btnVisualiser->click();
    const QStringList avant = series(w->graphique());
    ScriptedDialogs dlg;
    // This callback runs while the preview is modal, and its return value serves as the dialog's
    // result.
    dlg.expectModal(QStringLiteral("frmPreview"), [&](QObject* o) {
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->visu()->isVisible());
        auto* apercu = qobject_cast<reports::apercu::TfrmPreview*>(o);
        EXPECT_NE(apercu, nullptr);
        if (apercu) {
            const reports::Document& d = *apercu->travail().document();
            EXPECT_EQ(d.nombrePages(), 1);
            // The chart prints on one landscape page as a single drawing titled like the chart.
            EXPECT_EQ(d.orientation, reports::Orientation::Paysage);
            EXPECT_GT(d.taille.width(), d.taille.height());
            EXPECT_EQ(d.dessins.size(), 1u);
            EXPECT_EQ(d.titre, QStringLiteral("Nombre de bouteilles en cave par type"));
            vinorium::test::grabToPng(apercu, QStringLiteral("graphes-apercu"));
        }
        return 0;
    });
    w->btnImprimer->click();
    EXPECT_TRUE(dlg.done());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->visu()->isVisible());
    EXPECT_FALSE(principale_->isVisible());
    EXPECT_EQ(series(w->graphique()), avant);
    w->close();
}

TEST_F(Graphe_, ExportEnPng) {
    TfrmGraph* w = ouvre();
    ScriptedDialogs dlg;
    // Exporting before anything is drawn only shows a message that points to Visualiser.
    dlg.expectMessage(QStringLiteral("Visualiser"), Answer::Ok);  // nothing drawn yet
    w->btnExporter->click();
    w->btnVisualiser->click();
    const QString chemin = folders_.scratch(QStringLiteral("graphe.png"));
    // The save dialog is answered with a scratch path; the export writes an image that QImage can
    // read back.
    dlg.expectFile(DialogService::FileKind::Save, chemin);
    w->btnExporter->click();
    const QImage image(chemin);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 300);
    vinorium::test::imageToPng(image, QStringLiteral("graphes-export"));
    // A folder that does not exist: a message, nothing else.
    dlg.expectFile(DialogService::FileKind::Save, folders_.scratch(QStringLiteral("absent/graphe.png")));
    dlg.expectMessage(QStringLiteral("Impossible d'enregistrer l'image"), Answer::Ok);
    w->btnExporter->click();
    EXPECT_TRUE(dlg.done());
    w->close();
}

// Tabbing from the start reaches every control, and every control except lstZ has an accessible
// name.
TEST_F(Graphe_, ChaqueControleANomAccessibleEtTabLesAtteint) {
    TfrmGraph* w = ouvre();
    QStringList atteints;
    // 40 Tab presses are more than the 18 controls checked, so the focus cycle is fully covered.
    for (int i = 0; i < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        // Climbs from the focused widget past unnamed widgets and Qt's internal "qt_" children to
        // the named control that owns them.
        for (; f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_")));
             f = f->parentWidget()) {
        }
        if (f && !atteints.contains(f->objectName())) {
            atteints << f->objectName();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* nom :
         {"cboNom", "btnValideSelection", "lstYOpe", "lstY", "lstX", "lstZ", "chkSelEnCours", "txtTitre",
          "optType1", "lstHisto", "optConditionnement1", "chk3D", "chkLegende", "chkLib90", "btnVisualiser",
          "btnImprimer", "btnExporter", "btnFermer"}) {
        EXPECT_TRUE(atteints.contains(QString::fromLatin1(nom))) << nom;
    }
    // The second axis reads as its label; on its blank "none" item the
    // platform speaks the item instead.
    EXPECT_EQ(w->lstZ->accessibleName(), QStringLiteral("et par"));
    EXPECT_EQ(ui::unnamedControls(w), QStringList{"lstZ"});
    EXPECT_EQ(ui::unnamedControls(w->visu()), QStringList());
    // Escape closes the generator, which brings the main window back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(principale_->isVisible());
}

// The main window's Ctrl+G.
class Ouverture_ : public CaveGraphes {};

// Ctrl+G in the real main window opens the generator as its child and hides the main window until
// the generator closes.
TEST_F(Ouverture_, CtrlGOuvreLeGenerateurEtCacheLaFenetrePrincipale) {
    auto w = std::make_unique<card::TfrmSaisie>();
    // ouvreAide is replaced by a lambda that does nothing.
    w->ouvreAide = [] {};
    w->show();
    w->Initialise();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The list must hold wines, because the generator is refused on an empty list (next test).
    ASSERT_GT(w->listeVins->NombreLignes(), 0);
    // The key goes to the focused widget, or to the window when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_G,
                    Qt::ControlModifier);
    auto* graphe = w->findChild<TfrmGraph*>();
    ASSERT_NE(graphe, nullptr);
    EXPECT_EQ(graphe->windowTitle(), QStringLiteral("Générateur de graphiques"));
    EXPECT_FALSE(w->isVisible());
    graphe->close();
    EXPECT_TRUE(w->isVisible());
}

// With an empty selection and true as the second argument, the generator shows an information
// message, returns null, and leaves the main window visible.
TEST_F(Ouverture_, UneListeVideRefuseLeGenerateur) {
    ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Vous devez créer au moins un vin pour générer un graphique"),
                      Answer::Ok);
    QWidget principale;
    principale.show();
    EXPECT_EQ(OuvreGenerateurGraphiques({&principale, {}, {}}, true), nullptr);
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(dlg.calls().front().kind, DialogService::Kind::Information);
    EXPECT_TRUE(principale.isVisible());
}

}  // namespace
}  // namespace vinorium::graphes::test
