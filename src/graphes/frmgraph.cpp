/*
 * Holds the graph generator dialog and the window that shows its chart. The user builds a sentence
 * from four lists (operation, measure, first axis, second axis), picks display options, and then
 * draws, prints or exports the chart, or saves and loads named parameter sets. The lists are
 * chained: the operation refills the measures, the measure refills both axes, and the first axis
 * refills the second. Each refill runs with signals blocked, keeps the previous choice when it is
 * still offered, and ends by recomputing the title. Drawing builds the SQL from the catalogues,
 * reads the result whole and hands the chart to the display window. Closing either window closes
 * both, and closing the generator shows the main window again.
 */
#include "graphes/frmgraph.h"

#include "data/dialogservice.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "etats/parametres.h"
#include "graphes/donneesgraphe.h"
#include "graphs/peintre.h"
#include "graphs/vuegraphique.h"
#include "reports/apercu.h"
#include "reports/travail.h"
#include "ui/accessibility.h"
#include "ui/controles.h"
#include "ui/fabrique.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vinorium::graphes {

namespace {

// The Type value of every saved row, which keeps graph parameters apart from those of other
// windows in the same table.
const QString kType = QStringLiteral("Graphique");

// The printed page: A4 landscape, 10 mm margins, one band of 1047 × 719
// report pixels (96 per inch).
constexpr double kPixelsParMm = 96.0 / 25.4;
// 297 mm is about 1122.5 pixels and 210 mm about 793.7 pixels.
const QSizeF kPagePaysage{297 * kPixelsParMm, 210 * kPixelsParMm};
// The band starts 10 mm (about 37.8 pixels) in, so it ends near 1084.8 × 756.8 and leaves roughly
// 37.7 pixels on the right and 36.9 at the bottom.
const QRectF kBandeImpression{10 * kPixelsParMm, 10 * kPixelsParMm, 1047, 719};

// The item texts in list order. They serve as the list of saved names and to find an operation's
// index.
QStringList elements(const QComboBox* combo) {
    QStringList textes;
    for (int i = 0; i < combo->count(); ++i) {
        textes << combo->itemText(i);
    }
    return textes;
}

}  // namespace

// ---------------------------------------------------------------------------
// Display window

TfrmGraphVisu::TfrmGraphVisu() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmGraphVisu"));
    setWindowTitle(QStringLiteral("Prévisualisation graphique"));
    rptGraph = new graphs::VueGraphique(this);
    rptGraph->setObjectName(QStringLiteral("rptGraph"));
    rptGraph->setAccessibleName(QStringLiteral("Graphique"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(rptGraph);
    resize(900, 600);
}

void TfrmGraphVisu::fermeParLeGenerateur() {
    // The flag is set before hiding so that closeEvent emits no fermee. Otherwise the generator,
    // which is already closing, would be asked to close again.
    parGenerateur_ = true;
    hide();
    close();
}

void TfrmGraphVisu::closeEvent(QCloseEvent* event) {
    // This is read before the base handler runs. A close coming from the generator, or a close of
    // a hidden window, emits nothing.
    const bool parUtilisateur = !parGenerateur_ && isVisible();
    QWidget::closeEvent(event);
    if (parUtilisateur) {
        emit fermee();
    }
}

void TfrmGraphVisu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through closeEvent, this emits fermee, which also closes the generator.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Graph window

TfrmGraph::TfrmGraph(const ContexteGraphes& contexte, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::WindowStaysOnTopHint),
      contexte_(contexte),
      catalogues_(CataloguesGraphe::Construit([](const QString& nom) { return DonneLibelleChampPerso(nom); },
                                              contexte.options, AnneeCourante())),
      qryGraph_(&programme().dbBase),
      qryParametres_(&programme().dbBase),
      enregistres_(qryParametres_, kType),
      visu_(std::make_unique<TfrmGraphVisu>()) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Générateur de graphiques"));
    construit();

    {
        const QSignalBlocker bloque(lstYOpe);
        lstYOpe->addItems(catalogues_.LibellesOperations());
        lstYOpe->setCurrentIndex(0);
    }
    // This runs once by hand because the change signals are connected only below. It fills the
    // measures, axes and title for the first operation.
    lstYOpeChange();
    RemplitNoms();
    // RemplitNoms keeps whatever text the combo had; the name box starts empty.
    cboNom->setCurrentText(QString());

    connect(lstYOpe, &QComboBox::currentIndexChanged, this, &TfrmGraph::lstYOpeChange);
    connect(lstY, &QComboBox::currentIndexChanged, this, &TfrmGraph::lstYChange);
    connect(lstX, &QComboBox::currentIndexChanged, this, &TfrmGraph::lstXChange);
    connect(lstZ, &QComboBox::currentIndexChanged, this, &TfrmGraph::lstZChange);
    for (ui::FlatRadioButton* option : {optType1, optType2, optType3}) {
        connect(option, &QRadioButton::toggled, this, &TfrmGraph::optTypeClick);
    }
    for (ui::FlatCheckBox* coche : {chkSelEnCours, chk3D, chkLegende, chkLib90}) {
        // Each box recolours itself when toggled; the lambda captures that box's pointer.
        connect(coche, &QCheckBox::toggled, this, [coche] { ui::CouleurCaseACocher(coche); });
    }
    connect(btnVisualiser, &QPushButton::clicked, this, &TfrmGraph::btnVisualiserClick);
    connect(btnImprimer, &QPushButton::clicked, this, &TfrmGraph::btnImprimerClick);
    connect(btnExporter, &QPushButton::clicked, this, &TfrmGraph::btnExporterClick);
    connect(btnFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(btnValideSelection, &QPushButton::clicked, this, &TfrmGraph::btnValideSelectionClick);
    connect(btnEnregistreSelection, &QPushButton::clicked, this, &TfrmGraph::btnEnregistreSelectionClick);
    connect(btnSupprimeSelection, &QPushButton::clicked, this, &TfrmGraph::btnSupprimeSelectionClick);
    // Closing the display window by hand closes the generator. The generator's closeEvent then
    // closes the display window through fermeParLeGenerateur, which emits nothing back.
    connect(visu_.get(), &TfrmGraphVisu::fermee, this, &QWidget::close);

    ui::nameControls(this);
    ui::nameControls(visu_.get());
    ui::AppliqueTheme(this, true, false);
    // The display window is opened maximized as soon as the generator is built, and it stays
    // beside it.
    visu_->showMaximized();
}

TfrmGraph::~TfrmGraph() = default;

void TfrmGraph::construit() {
    using ui::fabrique::bouton;
    using ui::fabrique::coche;
    using ui::fabrique::etiquette;
    using ui::fabrique::nomme;
    using ui::fabrique::option;
    const auto liste = [](QWidget* parent, const char* nom) {
        auto* c = ui::fabrique::liste(parent, nom);
        c->setMinimumWidth(170);
        return c;
    };

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(10, 8, 10, 10);
    racine->setSpacing(8);

    grpGraphes = new QGroupBox(QStringLiteral("Graphiques enregistrés :"), this);
    nomme(grpGraphes, "grpGraphes");
    lblNom = etiquette(grpGraphes, "lblNom", QStringLiteral("&Nom du graphique :"));
    cboNom = new ui::FlatComboBox(grpGraphes);
    nomme(cboNom, "cboNom");
    cboNom->setEditable(true);
    cboNom->setInsertPolicy(QComboBox::NoInsert);
    // Limits a typed name to 50 characters. DotMatchesEverythingOption lets line breaks count as
    // characters too.
    cboNom->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,50}"), QRegularExpression::DotMatchesEverythingOption),
        cboNom));
    cboNom->setMinimumWidth(200);
    lblNom->setBuddy(cboNom);
    btnValideSelection = bouton(grpGraphes, "btnValideSelection", QStringLiteral("Charger"),
                                QStringLiteral("Reprendre les paramètres du graphique de ce nom"));
    btnEnregistreSelection = bouton(grpGraphes, "btnEnregistreSelection", QStringLiteral("Enregistrer"),
                                    QStringLiteral("Enregistrer les paramètres actuels sous ce nom"));
    btnSupprimeSelection = bouton(grpGraphes, "btnSupprimeSelection", QStringLiteral("Supprimer"),
                                  QStringLiteral("Supprimer le graphique enregistré de ce nom"));
    {
        auto* h = new QHBoxLayout(grpGraphes);
        h->addWidget(lblNom);
        h->addWidget(cboNom, 1);
        h->addWidget(btnValideSelection);
        h->addWidget(btnEnregistreSelection);
        h->addWidget(btnSupprimeSelection);
    }
    racine->addWidget(grpGraphes);

    // The sentence: Calculer … de … par … et par …
    {
        auto* g = new QGridLayout;
        lblYOpe = etiquette(this, "lblYOpe", QStringLiteral("&Calculer"));
        lstYOpe = liste(this, "lstYOpe");
        lblY = etiquette(this, "lblY", QStringLiteral("&de"));
        lstY = liste(this, "lstY");
        lblX = etiquette(this, "lblX", QStringLiteral("&par"));
        lstX = liste(this, "lstX");
        lblZ = etiquette(this, "lblZ", QStringLiteral("&et par"));
        lstZ = liste(this, "lstZ");
        const QList<QPair<QLabel*, ui::FlatComboBox*>> phrase{
            {lblYOpe, lstYOpe}, {lblY, lstY}, {lblX, lstX}, {lblZ, lstZ}};
        // Rows 0 to 3 hold the sentence. Each label's buddy lets its & shortcut put focus in the
        // list beside it. Row 4 holds the selection box and row 5 the title.
        for (int i = 0; i < phrase.size(); ++i) {
            phrase[i].first->setBuddy(phrase[i].second);
            g->addWidget(phrase[i].first, i, 0);
            g->addWidget(phrase[i].second, i, 1);
        }
        lstZ->setAccessibleName(QStringLiteral("et par"));
        chkSelEnCours = coche(this, "chkSelEnCours", QStringLiteral("&Sélection en cours"), false);
        chkSelEnCours->setToolTip(QStringLiteral(
            "Sélection en cours|Coché : les vins de la sélection en cours de l'écran principal ; "
            "décoché : les vins encore en cave"));
        g->addWidget(chkSelEnCours, 4, 1);
        lblTitre = etiquette(this, "lblTitre", QStringLiteral("&Titre :"));
        txtTitre = new ui::FlatEdit(this);
        nomme(txtTitre, "txtTitre");
        txtTitre->setMaxLength(255);
        lblTitre->setBuddy(txtTitre);
        g->addWidget(lblTitre, 5, 0);
        g->addWidget(txtTitre, 5, 1);
        g->setColumnStretch(1, 1);
        racine->addLayout(g);
    }

    // Display choices.
    {
        auto* h = new QHBoxLayout;
        grpType = new QGroupBox(QStringLiteral("Type de graphique : "), this);
        nomme(grpType, "grpType");
        optType1 = option(grpType, "optType1", QStringLiteral("Courbe"));
        optType2 = option(grpType, "optType2", QStringLiteral("Histogramme"));
        optType3 = option(grpType, "optType3", QStringLiteral("Secteur"));
        // Bars are checked by default, which matches the default type of AffichageGraphe.
        optType2->setChecked(true);
        lstHisto = liste(grpType, "lstHisto");
        lstHisto->setMinimumWidth(120);
        lstHisto->addItems(
            {QStringLiteral("Côte à côte"), QStringLiteral("Face à face"), QStringLiteral("Empilé")});
        // Items 0 to 2 become disposition 0 to 2 in Dessine: side by side, one behind the other,
        // stacked.
        lstHisto->setCurrentIndex(0);
        lstHisto->setAccessibleName(QStringLiteral("Disposition des histogrammes"));
        {
            auto* v = new QVBoxLayout(grpType);
            v->addWidget(optType1);
            v->addWidget(optType2);
            v->addWidget(optType3);
            v->addWidget(lstHisto);
            v->addStretch(1);
        }
        h->addWidget(grpType);

        grpMarques = new QGroupBox(QStringLiteral("Style des marques : "), this);
        nomme(grpMarques, "grpMarques");
        optConditionnement1 = option(grpMarques, "optConditionnement1", QStringLiteral("Aucune"));
        optConditionnement2 = option(grpMarques, "optConditionnement2", QStringLiteral("Valeur"));
        optConditionnement3 = option(grpMarques, "optConditionnement3", QStringLiteral("Pourcentage"));
        optConditionnement4 = option(grpMarques, "optConditionnement4", QStringLiteral("Libellé"));
        optConditionnement5 = option(grpMarques, "optConditionnement5", QStringLiteral("Libellé et valeur"));
        optConditionnement6 =
            option(grpMarques, "optConditionnement6", QStringLiteral("Libellé et pourcentage"));
        // The six options follow the marks numbering of AffichageGraphe, from 1 none to 6 label
        // and percentage.
        optConditionnement1->setChecked(true);
        {
            auto* v = new QVBoxLayout(grpMarques);
            for (auto* o : {optConditionnement1, optConditionnement2, optConditionnement3,
                            optConditionnement4, optConditionnement5, optConditionnement6}) {
                v->addWidget(o);
            }
        }
        h->addWidget(grpMarques);

        auto* v = new QVBoxLayout;
        chk3D = coche(this, "chk3D", QStringLiteral("&3 dimensions"), true);
        chkLegende = coche(this, "chkLegende", QStringLiteral("&Légende"), true);
        chkLib90 = coche(this, "chkLib90", QStringLiteral("Libellés à &90°"), true);
        v->addWidget(chk3D);
        v->addWidget(chkLegende);
        v->addWidget(chkLib90);
        v->addStretch(1);
        h->addLayout(v);
        racine->addLayout(h);
    }

    {
        auto* h = new QHBoxLayout;
        btnVisualiser = bouton(this, "btnVisualiser", QStringLiteral("&Visualiser"),
                               QStringLiteral("Calculer et dessiner le graphique (Entrée)"));
        btnImprimer = bouton(this, "btnImprimer", QStringLiteral("&Imprimer"),
                             QStringLiteral("Imprimer le graphique affiché"));
        btnExporter = bouton(this, "btnExporter", QStringLiteral("E&xporter en image"),
                             QStringLiteral("Enregistrer le graphique affiché dans une image PNG"));
        btnFermer = bouton(this, "btnFermer", QStringLiteral("&Fermer"), QStringLiteral("Fermer (Echap)"));
        h->addWidget(btnVisualiser);
        h->addWidget(btnImprimer);
        h->addWidget(btnExporter);
        h->addStretch(1);
        h->addWidget(btnFermer);
        racine->addLayout(h);
    }
}

const graphs::Graphique& TfrmGraph::graphique() const {
    return visu_->rptGraph->graphique();
}

DefinitionGraphe TfrmGraph::Definition() const {
    // A second-axis list with no selection gives kAucunAxe rather than empty text.
    return {lstYOpe->currentText(), lstY->currentText(), lstX->currentText(),
            lstZ->currentIndex() < 0 ? kAucunAxe : lstZ->currentText(), chkSelEnCours->isChecked()};
}

int TfrmGraph::TypeGraphe() const {
    return ui::DonneNumeroCoche(grpType);
}

void TfrmGraph::RemplitListe(ui::FlatComboBox* liste, const QStringList& textes, const QString& retenu) {
    // Blocking keeps the refill from firing this list's own change slot; callers chain the next
    // refill themselves. When Reselectionne's result is not among the texts, indexOf gives -1 and
    // no item is selected.
    const QSignalBlocker bloque(liste);
    liste->clear();
    liste->addItems(textes);
    liste->setCurrentIndex(textes.indexOf(Reselectionne(textes, retenu)));
}

void TfrmGraph::RemplitAxesZ(const QString& retenu) {
    RemplitListe(lstZ, catalogues_.AxesZOfferts(lstY->currentText(), lstX->currentText()), retenu);
    // A pie has no second axis, so the list is forced back to its first item without firing
    // lstZChange.
    if (optType3->isChecked()) {
        const QSignalBlocker bloque(lstZ);
        lstZ->setCurrentIndex(0);
    }
}

void TfrmGraph::lstYOpeChange() {
    const QStringList mesures = catalogues_.MesuresOffertes(lstYOpe->currentText());
    // A new operation always starts on its first offered measure, and then lstYChange refills the
    // axes.
    RemplitListe(lstY, mesures, mesures.value(0));
    lstYChange();
}

void TfrmGraph::lstYChange() {
    // Both current choices are read before any refill so they can be kept when still offered.
    const QString x = lstX->currentText();
    const QString z = lstZ->currentText();
    RemplitListe(lstX, catalogues_.AxesXOfferts(lstY->currentText()), x);
    RemplitAxesZ(z);
    majTitre();
}

void TfrmGraph::lstXChange() {
    // Only the second axis's offer depends on the first axis.
    RemplitAxesZ(lstZ->currentText());
    majTitre();
}

void TfrmGraph::lstZChange() {
    majTitre();
}

void TfrmGraph::optTypeClick() {
    // lstZChange is blocked while the list is reset, so the title is recomputed here. The enable
    // states below are updated on every toggle, whether an option is being checked or unchecked.
    if (optType3->isChecked()) {
        {
            const QSignalBlocker bloque(lstZ);
            lstZ->setCurrentIndex(0);
        }
        majTitre();
    }
    lstZ->setEnabled(!optType3->isChecked());
    lstHisto->setEnabled(optType2->isChecked());
}

void TfrmGraph::majTitre() {
    txtTitre->setText(
        TitreGraphe(lstYOpe->currentText(), lstY->currentText(), lstX->currentText(), lstZ->currentText()));
}

void TfrmGraph::btnVisualiserClick() {
    const DefinitionGraphe definition = Definition();
    const RequeteGraphe requete =
        ConstruitRequeteGraphe(catalogues_, definition, contexte_.selectionCourante);
    // A refused statement only shows a message. An incomplete one runs no query and draws an empty
    // result, which gives a chart with its settings and no series.
    if (requete.genre == RequeteGraphe::Genre::Refusee) {
        dialogs().information(MessageRequeteComplexe());
        return;
    }
    // Clearing first means that if the query gives nothing, no series from the last drawing stays
    // on screen.
    visu_->rptGraph->setGraphique({});  // no series left from the last drawing
    ResultatGraphe resultat;
    if (requete.genre != RequeteGraphe::Genre::Incomplete) {
        OuvreRequete(qryGraph_, requete.sql);
        resultat = LitResultat(qryGraph_);
        // The result was copied whole, so the query can be closed before drawing.
        qryGraph_.close();
    }
    Dessine(resultat);
}

void TfrmGraph::Dessine(const ResultatGraphe& resultat) {
    AffichageGraphe a;
    // A title typed by the user replaces the computed one.
    a.titre = txtTitre->text();
    a.axeX = lstX->currentText();
    a.axeZ = lstZ->currentText();
    a.type = TypeGraphe();
    a.marques = ui::DonneNumeroCoche(grpMarques);
    // No selection (-1) becomes 0, side by side.
    a.disposition = std::max(0, lstHisto->currentIndex());
    a.vue3D = chk3D->isChecked();
    a.legende = chkLegende->isChecked();
    a.libelles90 = chkLib90->isChecked();
    visu_->rptGraph->setGraphique(ConstruitGraphique(resultat, a));
}

void TfrmGraph::btnImprimerClick() {
    // The chart on a one-page landscape report, as a drawing scaled to the band.
    auto document = std::make_shared<reports::Document>();
    document->titre = txtTitre->text();
    document->taille = kPagePaysage;
    document->orientation = reports::Orientation::Paysage;
    document->date = QDateTime::currentDateTime();
    document->zoom = reports::ModeZoom::PageEntiere;
    document->apercuMaximise = true;
    QPicture dessin;
    {
        QPainter p(&dessin);
        // The picture is drawn from the origin at the band's size; the instruction then places it
        // at the band's position on the page.
        p.fillRect(QRectF(QPointF(0, 0), kBandeImpression.size()), Qt::white);
        graphs::Peint(p, QRectF(QPointF(0, 0), kBandeImpression.size()), graphique());
    }
    reports::Page page;
    reports::Instruction instruction;
    instruction.genre = reports::GenreInstruction::Dessin;
    instruction.rect = kBandeImpression;
    instruction.image = document->dessin(dessin);
    instruction.texte = txtTitre->text();
    page.instructions.push_back(instruction);
    page.bandes.push_back(
        {reports::GenreBande::Detail, QStringLiteral("repGraph"), kBandeImpression, 0, 1, 1});
    document->pages.push_back(std::move(page));
    auto travail = std::make_shared<reports::TravailImpression>(document);
    travail->setTitre(txtTitre->text());

    // Both windows are hidden while the preview is shown.
    visu_->hide();
    // Hides the generator itself. Both windows come back whatever Apercoit returns.
    QWidget::setVisible(false);
    // A false return shows the error below.
    if (!reports::Apercoit(travail, true)) {
        dialogs().error(QStringLiteral("Aucun aperçu avant impression n'est disponible."));
    }
    visu_->showMaximized();
    QWidget::setVisible(true);
    raise();
    activateWindow();
}

void TfrmGraph::btnExporterClick() {
    // No series means nothing has been drawn yet, or the last drawing had an incomplete, empty or
    // too narrow result.
    if (graphique().series.isEmpty()) {
        dialogs().warning(QStringLiteral("Cliquez d'abord sur 'Visualiser' pour dessiner le graphique."));
        return;
    }
    const std::optional<QString> chemin =
        dialogs().file(DialogService::FileKind::Save, QStringLiteral("Exporter le graphique"),
                       QDir::homePath(), QStringLiteral("Images PNG (*.png)"));
    // A cancelled dialog or an empty path does nothing.
    if (!chemin || chemin->isEmpty()) {
        return;
    }
    QSize taille = visu_->rptGraph->size();
    // A view smaller than 300 × 200 is replaced by the print band's size, 1047 × 719.
    if (taille.width() < 300 || taille.height() < 200) {
        taille = kBandeImpression.size().toSize();
    }
    if (!graphs::EnregistrePng(graphique(), taille, *chemin)) {
        dialogs().error(QStringLiteral("Impossible d'enregistrer l'image dans le fichier ") +
                        QDir::toNativeSeparators(*chemin) + QStringLiteral("."));
    }
}

void TfrmGraph::RemplitNoms() {
    // Signals stay blocked while the list is rebuilt. The typed text is kept, and index -1 leaves
    // no saved name selected before that text is put back.
    const QSignalBlocker bloque(cboNom);
    const QString texte = cboNom->currentText();
    cboNom->clear();
    cboNom->addItems(enregistres_.Noms());
    cboNom->setCurrentIndex(-1);
    cboNom->setCurrentText(texte);
}

void TfrmGraph::btnEnregistreSelectionClick() {
    const QString nom = cboNom->currentText();
    if (enregistres_.Enregistre(nom, elements(cboNom), false,
                                [&] { etats::SauveParametres(qryParametres_, this, kType, {}, nom); })) {
        RemplitNoms();
    }
}

void TfrmGraph::btnValideSelectionClick() {
    const QString nom = cboNom->currentText();
    if (!enregistres_.PeutCharger(nom)) {
        return;
    }
    // The measure and axis lists depend on the operation and measure restored
    // before them: their stored values are parked, then chosen once each list
    // is rebuilt (kept when offered, else the first item).
    const QList<ui::FlatComboBox*> dependantes{lstY, lstX, lstZ};
    // Once marked, these three lists are parked by RestaureParametres instead of being selected. A
    // list with no stored row keeps the bare mark "_".
    for (ui::FlatComboBox* liste : dependantes) {
        etats::MarqueDifferee(liste);
    }
    // The current operation is kept so it can be restored if the saved one is no longer offered.
    const QString operation = lstYOpe->currentText();
    etats::RestaureParametres(qryParametres_, this, kType, {}, nom);
    const auto retenu = [](ui::FlatComboBox* liste) {
        const QString parque = etats::SelectionDifferee(liste);
        etats::SetSelectionDifferee(liste, QString());
        // The bare mark means nothing was parked, so the current text stays. Clearing the mark
        // makes the list ordinary again.
        return parque == QLatin1String("_") ? liste->currentText() : parque;
    };
    const QString mesure = retenu(lstY);
    const QString x = retenu(lstX);
    const QString z = retenu(lstZ);
    // A saved operation that is not among the items leaves no selection. The previous operation is
    // put back, or the first item when even that is not found.
    if (lstYOpe->currentIndex() < 0) {
        const QSignalBlocker bloque(lstYOpe);
        lstYOpe->setCurrentIndex(std::max(0, static_cast<int>(elements(lstYOpe).indexOf(operation))));
    }
    if (lstHisto->currentIndex() < 0) {
        lstHisto->setCurrentIndex(0);
    }
    // Restoring fires no change signals, so the chain is rerun here in order: measures from the
    // operation, the first axis from the measure, then the second axis from both.
    const QStringList mesures = catalogues_.MesuresOffertes(lstYOpe->currentText());
    RemplitListe(lstY, mesures, mesure);
    RemplitListe(lstX, catalogues_.AxesXOfferts(lstY->currentText()), x);
    RemplitAxesZ(z);
    // Applies the pie rule and the enable states for the restored type option, whose toggled
    // signal did not fire.
    optTypeClick();
    // The restored check states also fired no toggled signals, so their colours are refreshed by
    // hand.
    for (ui::FlatCheckBox* coche : {chkSelEnCours, chk3D, chkLegende, chkLib90}) {
        ui::CouleurCaseACocher(coche);
    }
    majTitre();
}

void TfrmGraph::btnSupprimeSelectionClick() {
    // On success the names are reloaded and the name box is emptied.
    if (enregistres_.Supprime(cboNom->currentText(), elements(cboNom))) {
        RemplitNoms();
        cboNom->setCurrentText(QString());
    }
}

void TfrmGraph::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The theme is applied again on every show, and focus goes to the name box.
    ui::AppliqueTheme(this, true, false);
    cboNom->setFocus();
}

bool TfrmGraph::event(QEvent* event) {
    // Each time the window is activated, focus returns to the name box.
    if (event->type() == QEvent::WindowActivate) {
        cboNom->setFocus();
    }
    return QDialog::event(event);
}

void TfrmGraph::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier, so it is accepted along with a plain Return.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            btnVisualiserClick();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TfrmGraph::closeEvent(QCloseEvent* event) {
    // The guard makes sure the display window is closed and the main window shown only once, even
    // if closeEvent runs more than once.
    if (!fermeture_) {
        fermeture_ = true;
        visu_->fermeParLeGenerateur();
        if (contexte_.principale) {
            // The main window was hidden when the generator opened, so it is shown again here.
            contexte_.principale->show();
        }
    }
    QDialog::closeEvent(event);
}

TfrmGraph* OuvreGenerateurGraphiques(const ContexteGraphes& contexte, bool vide) {
    // With no wine, only a message is shown, no window is made and nullptr is returned.
    if (vide) {
        dialogs().information(QStringLiteral("Vous devez créer au moins un vin pour générer un graphique"));
        return nullptr;
    }
    if (contexte.principale) {
        contexte.principale->hide();
    }
    auto* fenetre = new TfrmGraph(contexte, contexte.principale);
    // The dialog is deleted when it closes. The display window is held by a unique_ptr, so it goes
    // with it.
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    return fenetre;
}

}  // namespace vinorium::graphes
