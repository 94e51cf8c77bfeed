/*
 * Main window of the wine cellar program: it builds a navigation column (name search,
 * classification tree, wine list) beside a right pane (tool bar, wine card, information tabs),
 * reads options and per-user settings, and keeps the card in step with the selected wine. Row
 * changes in the list go through QuitteVinCourant's save prompt, then ChargeVin locates the wine
 * in qryAffiche_ and fills the card, its movement tables and its cellar positions. The etat_
 * structure carries the flags that the focus handler, the key handler and the list callbacks share
 * (FicheModifiee, ModeNouveau, ChangementOnglet, ToucheCtrl, DernierChampSaisie). An
 * application-wide event filter routes key presses, Ctrl releases, hover help and tooltips, but
 * only for widgets of this window. The constructor builds and names the widgets, installs the
 * filter and makes the links before FormCreate opens the queries and loads data; the destructor
 * undoes the filter and the shared query pointer.
 */
#include "card/frmsaisie.h"

#include "card/fichevin.h"
#include "card/requetesfiche.h"
#include "data/dialogservice.h"
#include "data/paths.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "data/settingsstore.h"
#include "etats/ouvertureetats.h"
#include "graphes/frmgraph.h"
#include "navigation/arbreclassements.h"
#include "navigation/historique.h"
#include "navigation/infobulles.h"
#include "navigation/infos.h"
#include "navigation/listevins.h"
#include "navigation/recherchenom.h"
#include "navigation/statistiques.h"
#include "plan/planfiche.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/controles.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vinorium::card {

namespace {

// Looks up the row whose Nom equals nom in an already open query and returns its Valeur as text;
// *trouve tells whether such a row exists, and an inactive query counts as not found and yields an
// empty string.
QString texteOption(data::Query& q, const char* nom, bool* trouve) {
    *trouve = q.isActive() && q.locate(QStringLiteral("Nom"), QString::fromLatin1(nom));
    return *trouve ? q.field(QStringLiteral("Valeur")).asString() : QString();
}

// The control a focus change is about: an editable combo box rather than its line edit.
QWidget* controle(QWidget* w) {
    // An editable combo box gives the focus to its inner line edit, so without this mapping
    // comparisons against the card's combo fields would never match; any other widget, and null,
    // come back unchanged.
    if (w && w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()) &&
        qobject_cast<QLineEdit*>(w)) {
        return w->parentWidget();
    }
    return w;
}

// Names for the inner parts of lists and combo boxes (their drop-down views,
// headers and corner buttons), after the control they belong to.
void nommeInternes(QWidget* fenetre) {
    // Names already set are kept; only empty ones get "Liste déroulante " followed by the combo's
    // object name.
    for (QComboBox* c : fenetre->findChildren<QComboBox*>()) {
        if (c->view()->accessibleName().isEmpty()) {
            c->view()->setAccessibleName(QStringLiteral("Liste déroulante ") + c->objectName());
        }
    }
    // Only direct children of each view are visited; unnamed headers and buttons (such as a
    // table's corner button) get "En-tête " plus the view's object name.
    for (QAbstractItemView* v : fenetre->findChildren<QAbstractItemView*>()) {
        for (QObject* child : v->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && (qobject_cast<QHeaderView*>(w) || qobject_cast<QAbstractButton*>(w)) &&
                w->accessibleName().isEmpty()) {
                w->setAccessibleName(QStringLiteral("En-tête ") + v->objectName());
            }
        }
    }
}

// A null widget on either side counts as outside the group.
bool dans(const QWidget* w, const QWidget* parent) {
    return w && parent && parent->isAncestorOf(w);
}

}  // namespace

// FormCreate runs last, once every widget exists, every control has its accessible name and every
// link below is made.
TfrmSaisie::TfrmSaisie(QWidget* parent) : QMainWindow(parent) {
    ui::initialiseResources();
    setObjectName(QStringLiteral("frmSaisie"));
    setMinimumSize(800, 600);
    resize(800, 600);
    // Help is opened through this replaceable callback; the help button calls it only when it is
    // set.
    ouvreAide = [] { ui::OuvreAide(paths::helpDir()); };
    construitFenetre();
    nommeInternes(this);
    ui::nameControls(this);
    // The filter sits on the whole application, so a key pressed in any child of this window
    // passes through FormKeyDown before the focused widget sees it; eventFilter lets events of
    // other windows through untouched.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* ancien, QWidget* nouveau) { ChangeFocus(ancien, nouveau); });
    relieActions();
    relieSelection();
    relieChamps();
    relieMouvements();
    FormCreate();
}

TfrmSaisie::~TfrmSaisie() {
    qApp->removeEventFilter(this);
    delete filtreChamps_;  // no field check while the window goes away
    filtreChamps_ = nullptr;
    // The shared pointer is cleared only when it still points at this window's query, which the
    // unique_ptr is about to free; a query set by someone else is left alone.
    if (programme().qryGeneral == qryGeneral_.get()) {
        programme().qryGeneral = nullptr;
    }
}

// Builds the two columns in a horizontal layout, then links the tab, list and information signals
// that keep the card and the list in step.
void TfrmSaisie::construitFenetre() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("pnlFond"));
    auto* fond = new QHBoxLayout(centre);
    fond->setContentsMargins(4, 4, 4, 4);
    fond->setSpacing(4);
    setCentralWidget(centre);

    // Navigation column: theme picture, name search, tree, splitter, wine list.
    pnlNavig = new ui::FlatPanel(centre);
    pnlNavig->setObjectName(QStringLiteral("pnlNavig"));
    pnlNavig->setMinimumWidth(259);
    auto* navig = new QVBoxLayout(pnlNavig);
    navig->setContentsMargins(4, 4, 4, 4);
    navig->setSpacing(4);
    pnlImageTheme_ = new QWidget(pnlNavig);
    pnlImageTheme_->setObjectName(QStringLiteral("pnlImageTheme"));
    pnlImageTheme_->setFixedHeight(120);
    auto* images = new QHBoxLayout(pnlImageTheme_);
    images->setContentsMargins(0, 0, 0, 0);
    // One label is made per theme picture and only the one matching the current palette's Image is
    // visible, so every theme's picture exists side by side.
    for (const QString& nom : ui::ImagesThemes()) {
        auto* image = new QLabel(pnlImageTheme_);
        image->setObjectName(nom);
        image->setPixmap(
            QIcon(QStringLiteral(":/vinorium/themes/") + nom + QStringLiteral(".svg")).pixmap(200, 120));
        image->setFixedSize(200, 120);
        image->setVisible(nom == ui::palette().Image);
        images->addWidget(image, 0, Qt::AlignCenter);
    }
    navig->addWidget(pnlImageTheme_);
    rechercheNom = new navigation::RechercheNom(pnlNavig, pnlNavig);
    navig->addWidget(rechercheNom);
    splitNavig = new ui::FlatSplitter(Qt::Vertical, pnlNavig);
    splitNavig->setObjectName(QStringLiteral("splitNavig"));
    splitNavig->setChildrenCollapsible(false);
    arbre = new navigation::ArbreClassements(splitNavig);
    // The splitter holds the views of ArbreClassements and ListeVins (treIndexes and
    // lstSelection), not those objects themselves.
    splitNavig->addWidget(arbre->treIndexes);
    listeVins = new navigation::ListeVins(splitNavig);
    splitNavig->addWidget(listeVins->lstSelection);
    // Only the list (index 1) stretches, so on resize the list grows while the tree keeps its
    // height; Initialise later sets the tree height from hauteurArbre_.
    splitNavig->setStretchFactor(1, 1);
    navig->addWidget(splitNavig, 1);
    fond->addWidget(pnlNavig, 1);

    // Right: tool bar, card, information tabs.
    auto* droite = new QWidget(centre);
    droite->setObjectName(QStringLiteral("pnlDroite"));
    droite->setMinimumWidth(525);
    auto* v = new QVBoxLayout(droite);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    construitOutils(droite);
    v->addWidget(pnlOutils);
    fiche = new FicheVin(etat_, droite);
    fiche->setMaximumHeight(560);  // beyond that the information tabs take the height
    v->addWidget(fiche, 3);
    infos = new navigation::Infos(droite);
    infos->tabInfos->setMinimumHeight(150);
    v->addWidget(infos->tabInfos, 2);
    // The navigation column has stretch 1 and the right pane 2, so extra width goes two thirds to
    // the card side.
    fond->addWidget(droite, 2);

    // Lifting the suggestions panel keeps it drawn above its siblings, such as the tree and the
    // list added after it.
    rechercheNom->pnlRecherche->raise();

    // Tab walks the window as it reads: the name search, the tree, the list,
    // the tool bar, the card, then the information tabs.
    setTabOrder(rechercheNom->txtRecherche, arbre->treIndexes);
    setTabOrder(arbre->treIndexes, listeVins->lstSelection);

    // Moving the focus to the tab bar makes ChangeFocus see ChangementOnglet and send the focus on
    // to the first field of the new page; while hidden only the flag is set, which FormCreate
    // clears after choosing page 0.
    connect(fiche->tab_vin, &QTabWidget::currentChanged, this, [this] {
        // tab_vinTabChanged: the next focus on the tabs opens the chosen page.
        etat_.ChangementOnglet = true;
        if (isVisible() && fiche->tab_vin->isVisible()) {
            fiche->tab_vin->tabBar()->setFocus(Qt::TabFocusReason);
        }
    });
    // The statistics layout is redone on each information tab change.
    connect(infos->tabInfos, &QTabWidget::currentChanged, this, [this] { infos->DisposeStatistiques(); });
    // Leaving the selected wine runs the save prompt once: Cancel keeps the
    // selection, Yes saves, No drops the edits (the new wine then loads).
    listeVins->ValideChangementSelection = [this] { return QuitteVinCourant(); };
    connect(listeVins, &navigation::ListeVins::triChange, this, [this] { CalculeOrdreListe(); });
    // Enlarging the list hides the right pane, the name search and the tree so the list takes the
    // window; false shows them again.
    connect(listeVins, &navigation::ListeVins::agrandissement, this, [this, droite](bool agrandi) {
        droite->setVisible(!agrandi);
        rechercheNom->setVisible(!agrandi);
        arbre->treIndexes->setVisible(!agrandi);
    });
    connect(listeVins, &navigation::ListeVins::vinCourantChange, this, [this](const QString& cptr) {
        // The current row only loads its wine when the card has no unsaved edits, so moving
        // through the list never drops them silently; clicks go through the save prompt instead.
        if (!cptr.isEmpty() && !etat_.FicheModifiee) {
            ChargeVin(cptr);
        }
    });
    // A click on a row brings its wine to the card when the card shows another
    // wine, a blank card or unsaved changes; changes go through the save prompt
    // first (Yes saves, No drops them, Cancel keeps the card as it is).
    connect(listeVins, &navigation::ListeVins::clicVin, this, [this](const QString& cptr) {
        // Example: the card shows wine 42 unmodified and not in new mode, so a click on row 42
        // does nothing; the same click while ModeNouveau is set reloads wine 42.
        if (cptr.isEmpty() || (!etat_.FicheModifiee && !etat_.ModeNouveau && CptrAffiche() == cptr)) {
            return;
        }
        // After Cancel or a failed save the focus returns to the last field typed into, since the
        // click had moved it to the list.
        if (!QuitteVinCourant()) {
            if (etat_.DernierChampSaisie) {
                etat_.DernierChampSaisie->setFocus();
            }
            return;
        }
        ChargeVin(cptr);
    });
}

// Each button starts disabled; the ones given an action in this file are enabled where they are
// connected.
void TfrmSaisie::construitOutils(QWidget* parent) {
    pnlOutils = new ui::FlatPanel(parent);
    pnlOutils->setObjectName(QStringLiteral("pnlOutils"));
    auto* h = new QHBoxLayout(pnlOutils);
    h->setContentsMargins(4, 3, 4, 3);
    h->setSpacing(1);
    const auto bouton = [this, h](const char* nom, const QString& hint) {
        auto* b = new ui::FlatSpeedButton(pnlOutils);
        const QString n = QString::fromLatin1(nom);
        b->setObjectName(n);
        b->setToolTip(hint);
        // The icon follows the object name: "btn_sauver" loads
        // ":/vinorium/toolbar/btn_sauver.svg".
        b->setIcon(QIcon(QStringLiteral(":/vinorium/toolbar/") + n + QStringLiteral(".svg")));
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(36, 34);
        // Reachable with Tab, but a mouse click leaves the focus on the field being edited.
        b->setFocusPolicy(Qt::TabFocus);
        b->setEnabled(false);
        h->addWidget(b);
        return b;
    };
    const auto separateur = [h] { h->addSpacing(8); };
    btn_Nouveau =
        bouton("btn_Nouveau", QStringLiteral("Nouveau (ctrl-N). | Vide la fiche pour entrer un nouveau "
                                             "vin ou saisir des critères de recherche."));
    btn_sauver =
        bouton("btn_sauver", QStringLiteral("Sauver (ctrl-S) | Enregistre les modifications apportées au "
                                            "vin en cours, ou ajoute le vin s'il s'agit d'une nouvelle "
                                            "saisie"));
    btn_dupliquer = bouton("btn_dupliquer", QStringLiteral("Dupliquer le vin en cours."));
    btn_supprimer =
        bouton("btn_supprimer", QStringLiteral("Supprimer le vin courant (ctrl-U). | Supprime le vin "
                                               "affiché dans la fiche. Cette opération est "
                                               "irréversible."));
    btn_supprimerTout =
        bouton("btn_supprimerTout", QStringLiteral("| Supprime tous les vins affichés dans la "
                                                   "liste. Cette opération est irréversible."));
    // The hint's short part before the bar is empty, so the tooltip shows nothing and the button
    // gets its accessible name here instead.
    btn_supprimerTout->setAccessibleName(QStringLiteral("Supprimer tous les vins de la liste"));
    separateur();
    btn_rechercher =
        bouton("btn_rechercher",
               QStringLiteral("Rechercher (ctrl-R) | Recherche les vins correspondants aux critères "
                              "saisis dans la fiche et affiche le résultat dans la liste de la "
                              "sélection en cours."));
    btn_rechercherIncremental =
        bouton("btn_rechercherIncremental",
               QStringLiteral("Ajoute les critères saisis dans la fiche à la sélection en cours."));
    btn_tous = bouton("btn_tous",
                      QStringLiteral("Charger tous les vins en cave (ctrl-T). | Recharge tous les vins en "
                                     "cave (quantité non nulle) dans la liste de la sélection en cours. "
                                     "Equivalent à lancer une recherche avec tous les champs de la fiche "
                                     "laissés vides."));
    btn_epuise =
        bouton("btn_epuise", QStringLiteral(" | Recharge tous les vins épuisés (plus de bouteilles en cave) "
                                            "dans la liste de la sélection en cours. Equivalent à lancer "
                                            "une recherche avec le champ 'Reste en cave' à 0"));
    btn_epuise->setAccessibleName(QStringLiteral("Charger les vins épuisés"));
    separateur();
    btn_appellations =
        bouton("btn_appellations", QStringLiteral("Appellations / Régions (ctrl-A) | Ouvre l'écran de "
                                                  "paramétrage des appellations et des régions."));
    btn_etats = bouton(
        "btn_etats", QStringLiteral("Générateur d'états (ctrl-E) | Ouvre l'écran de génération des états."));
    btn_graph =
        bouton("btn_graph", QStringLiteral("Générateur de graphiques (ctrl-G) | Ouvre l'écran de génération "
                                           "des graphiques."));
    btn_plan =
        bouton("btn_plan", QStringLiteral("Plan de cave (ctrl-P) | Ouvre l'écran de personnalisation du plan "
                                          "de cave."));
    btn_options = bouton("btn_options", QStringLiteral("Options (ctrl-O) | Ouvre l'écran des options"));
    h->addStretch(1);
    // This zero-size button is the hidden target SimulerSortieChamp moves the focus to, so the
    // field being edited receives a focus-out.
    btnFocus = new ui::FlatButton(pnlOutils);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setAccessibleName(QStringLiteral("Validation du champ en cours"));
    btnFocus->setFixedSize(0, 0);
    btnFocus->setFocusPolicy(Qt::ClickFocus);  // taken from code only, never a Tab stop
    h->addWidget(btnFocus);
    btn_aide = bouton("btn_aide", QStringLiteral("Afficher l'aide"));
    btn_quitter = bouton("btn_quitter", QStringLiteral("Quitter (ctrl-Q) | Sortie de Vinorium."));

    // These alternate buttons stay hidden except while Ctrl is held, when FormKeyDown swaps them
    // with their standard counterparts.
    for (ui::FlatSpeedButton* alterne :
         {btn_dupliquer, btn_supprimerTout, btn_rechercherIncremental, btn_epuise}) {
        alterne->hide();
    }
    btn_aide->setEnabled(true);
    btn_quitter->setEnabled(true);
    connect(btn_aide, &QToolButton::clicked, this, [this] {
        if (ouvreAide) {
            ouvreAide();
        }
    });
    // close() goes through closeEvent, so FormCloseQuery can still refuse and the settings are
    // saved on the way out.
    connect(btn_quitter, &QToolButton::clicked, this, &QWidget::close);
}

// The numbered steps depend on their order: the settings of step 4 set the check read in step 7,
// and step 7's filter is what step 8 and the list loads use.
void TfrmSaisie::FormCreate() {
    // 1. Focus and hint notifications are routed by the event filter and the
    // focus connection made at construction; numbers use a decimal comma.
    if (QLocale().decimalPoint() != QLatin1String(",")) {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    // 2.
    etat_.DernierChampSaisie = fiche->lst_nom;
    etat_.ToucheCtrl = false;
    etat_.RaccourciTraite = false;
    // 3.
    qryGeneral_ = std::make_unique<data::Query>(&programme().dbBase);
    programme().qryGeneral = qryGeneral_.get();
    listeVins->InitialiseColonnesListeSelection();  // the custom fields' labels need qryGeneral
    qryAffiche_ = std::make_unique<data::Query>(&programme().dbBase);
    qryModif_ = std::make_unique<data::Query>(&programme().dbBase);
    // 4.
    maximiseAuDemarrage_ = false;
    ChargeParamPerso();
    // 5.
    CalculeOrdreListe();
    // 6.
    LitOptions();
    // 7.
    etat_.TousLesVins = true;
    // The quantity filter depends on the multi-search menu's check, already restored from the
    // settings in step 4.
    etat_.ChaineSQLCourante = DonneFiltreQuantite(rechercheNom->mnuVinsEpuisesRechMulti->isChecked());
    // 8.
    RouvreAffichage();
    // 9.
    RemplitListesAppellations();
    RemplitListe(infos->cboSelection, QStringLiteral("SELECT Nom FROM Selections ORDER BY Nom"));
    // 10.
    fiche->plan->ConstruitPlans(*qryModif_);
    // 11.
    OuvreRequete(*qryModif_, QStringLiteral("SELECT Valeur FROM Options WHERE Nom = 'Couleur'"));
    QString theme = QStringLiteral("Végétal");
    // The theme comes from the Couleur option, falling back to "Végétal" when the query fails or
    // has no such row.
    if (qryModif_->isActive() && !qryModif_->eof()) {
        theme = qryModif_->field(QStringLiteral("Valeur")).asString();
    }
    qryModif_->close();
    ui::ChoisitTheme(theme);
    etat_.NomTheme = ui::palette().NomTheme;
    // The palette's mode is copied from the option read in step 6.
    ui::palette().ModeSaisie = etat_.ModeSaisie;
    ui::AppliqueTheme(this, true, false);
    fiche->plan->PeintCellules();
    etat_.ModeNouveau = true;
    // 12.
    infos->statistiques->txtNbMoisGraph->setEnabled(true);
    MajApresModif();
    fiche->MajChampsPerso();
    infos->InitialiseCriteres();
    fiche->tab_vin->setCurrentIndex(0);
    // Clears the flag the tab signal may have set above, so the first focus on the tabs is not
    // treated as a page change.
    etat_.ChangementOnglet = false;
    fiche->plan->PresseQuantites();
}

// Reads the whole Options table once and looks each option up by name with texteOption, falling
// back to a default for each missing one.
void TfrmSaisie::LitOptions() {
    OuvreRequete(*qryModif_, QStringLiteral("SELECT * FROM Options"));
    bool trouve = false;
    const QString couleur = texteOption(*qryModif_, "Couleur", &trouve);
    etat_.NomTheme = trouve ? couleur : QStringLiteral("Végétal");
    // trouve is shared by reference and rewritten by each lookup. Example: Aboire stored as "3 "
    // is trimmed and gives 3; a missing row or "abc" gives the default 2.
    const auto entier = [this, &trouve](const char* nom, int defaut) {
        const QString valeur = texteOption(*qryModif_, nom, &trouve);
        bool ok = false;
        const int n = valeur.trimmed().toInt(&ok);
        return trouve && ok ? n : defaut;
    };
    etat_.AnneesABoire = entier("Aboire", 2);
    etat_.AnneesAttendre = entier("Attendre", 5);
    etat_.LargeurTranchePrix = entier("TranchePrix", 5);
    const QString mode = texteOption(*qryModif_, "ModeSaisie", &trouve);
    // A missing ModeSaisie row means true; a present one goes through DonneBool.
    etat_.ModeSaisie = trouve ? DonneBool(mode) : true;
    qryModif_->close();
    // The statistics receive the two ageing spans, 2 and 5 years by default.
    infos->statistiques->FixeVieillissement(etat_.AnneesABoire, etat_.AnneesAttendre);
}

void TfrmSaisie::RemplitListe(QWidget* w, const QString& sql) {
    // The widget is cast to QComboBox, the type FicheVin::RemplitListe takes.
    fiche->RemplitListe(qobject_cast<QComboBox*>(w), sql);
}

void TfrmSaisie::RemplitListesAppellations() {
    RemplitListe(fiche->lst_region, SqlRegions());
    RemplitListe(fiche->lst_appellation, SqlAppellations());
}

// Clears the card, shows the first information tab and sets the tree height. Example:
// hauteurArbre_ 197 with a 500-pixel splitter gives {197, 303}; with 250 pixels the list still
// gets 100, giving {197, 100}.
void TfrmSaisie::Initialise() {
    EffaceVin();
    infos->tabInfos->setCurrentIndex(0);
    splitNavig->setSizes({hauteurArbre_, std::max(100, splitNavig->height() - hauteurArbre_)});
    if (maximiseAuDemarrage_) {
        showMaximized();
    }
    activateWindow();
    fiche->lst_nom->setFocus();
}

// Refills the combos of values already used, reloads the wine list and the classification tree,
// recounts quantities under ChaineSQLCourante and retitles the window.
void TfrmSaisie::MajApresModif() {
    fiche->MajComboPerso();
    RemplitListe(fiche->lst_nom, SqlValeursUtilisees(QStringLiteral("Nom")));
    RemplitListe(fiche->lst_recoltant, SqlValeursUtilisees(QStringLiteral("Recoltant")));
    RemplitListe(fiche->lst_qualitePrix, SqlValeursUtilisees(QStringLiteral("QualitePrix")));
    ChargeListeVins();
    ChargeClassements();
    infos->statistiques->Maj_quantites(etat_.ChaineSQLCourante);
    MajTitreFenetre();
}

void TfrmSaisie::ChargeVin(const QString& cptr) {
    bool ok = false;
    // A key that is not an integer, such as "" or "12a", leaves the card untouched; locate moves
    // qryAffiche_ onto the wine, and CptrAffiche reads from that current row.
    const qlonglong cle = cptr.toLongLong(&ok);
    if (!ok || !qryAffiche_->isActive() || !qryAffiche_->locate(QStringLiteral("cptr"), cle)) {
        return;
    }
    fiche->ChargeChamps(*qryAffiche_);
    ChargeListeSQLsEntreesSorties(cptr);
    AffichePositions();
    // The focus stays in the list when the user is moving through it, so arrow keys keep working
    // there.
    if (isActiveWindow() && QApplication::focusWidget() != listeVins->lstSelection) {
        fiche->lst_nom->setFocus();
    }
    // Called after the fields are filled, so any change flagged while they were loading is cleared
    // with FicheModifiee.
    Alternance_Nouveau_Courant(false);
    infos->historique->majHistorique(QStringLiteral("Affichage"),
                                     qryAffiche_->field(QStringLiteral("Nom")).asString(), cptr);
}

// Empty when the display query is closed or past its end.
QString TfrmSaisie::CptrAffiche() const {
    return qryAffiche_->isActive() && !qryAffiche_->eof()
               ? qryAffiche_->field(QStringLiteral("Cptr")).asString()
               : QString();
}

bool TfrmSaisie::QuitteVinCourant() {
    // Yes returns SauveVin's result, so a failed save keeps the current wine; No drops the edits;
    // Cancel and any other answer keep the card.
    switch (ValideMaj(true, true)) {
        case DialogService::Answer::Yes:
            return SauveVin();
        case DialogService::Answer::No:
            etat_.FicheModifiee = false;
            return true;
        default:
            return false;
    }
}

void TfrmSaisie::SelectionneVin(const QString& cptr) {
    if (!QuitteVinCourant()) {
        return;
    }
    ChargeVin(cptr);
    // The wine is loaded already: selecting its row must not load it again.
    const QSignalBlocker bloque(listeVins);
    listeVins->PositionneListeVin(cptr);
}

// Reads the wine's movements newest first and turns them into entries and exits. Example: quantity
// -3 becomes an exit of 3, +6 an entry of 6; a zero row is skipped and an invalid date gives empty
// text.
void TfrmSaisie::ChargeListeSQLsEntreesSorties(const QString& cptr) {
    OuvreRequete(*qryModif_,
                 QStringLiteral(
                     "SELECT [Sortie cave].Clé, [Sortie cave].DateEntreeSortie, "
                     "[Sortie cave].QuantiteEntreeSortie, [Sortie cave].PositionEntreeSortie, "
                     "[Sortie cave].CommentaireEntreeSortie FROM [Sortie cave] WHERE [Sortie cave].Cptr = ") +
                     cptr + QStringLiteral(" ORDER BY [Sortie cave].DateEntreeSortie DESC"));
    Mouvements mouvements;
    while (qryModif_->isActive() && !qryModif_->eof()) {
        const qlonglong q = qryModif_->field(QStringLiteral("QuantiteEntreeSortie")).asInteger();
        if (q != 0) {  // the placeholder of a wine without entries is not shown
            const QDateTime date = qryModif_->field(QStringLiteral("DateEntreeSortie")).asDateTime();
            mouvements.append(
                {q < 0 ? Sens::Sortie : Sens::Entree,
                 date.isValid() ? QLocale().toString(date.date(), QLocale::ShortFormat) : QString(),
                 static_cast<int>(q < 0 ? -q : q),
                 qryModif_->field(QStringLiteral("PositionEntreeSortie")).asString(),
                 qryModif_->field(QStringLiteral("CommentaireEntreeSortie")).asString()});
        }
        qryModif_->next();
    }
    qryModif_->close();
    AfficheMouvements(mouvements);
}

void TfrmSaisie::AfficheMouvements(const Mouvements& mouvements) {
    // Both tables are emptied first, so a wine with fewer movements leaves no rows of the previous
    // one.
    for (QTableWidget* g : {fiche->lst_entrees, fiche->lst_sorties}) {
        g->clearContents();
        g->setRowCount(0);
    }
    for (const Mouvement& m : mouvements) {
        QTableWidget* g = m.sens == Sens::Sortie ? fiche->lst_sorties : fiche->lst_entrees;
        const int r = g->rowCount();
        g->insertRow(r);
        // The four cells are date, quantity, position and comment, in column order.
        const QStringList cellules{m.date, QString::number(m.quantite), m.position, m.commentaire};
        for (int c = 0; c < 4; ++c) {
            g->setItem(r, c, new QTableWidgetItem(cellules[c]));
        }
    }
    // An empty list shows one blank row.
    for (QTableWidget* g : {fiche->lst_entrees, fiche->lst_sorties}) {
        if (g->rowCount() == 0) {
            g->setRowCount(1);
        }
    }
}

void TfrmSaisie::AffichePositions() {
    // Positions are rebuilt from the card's movements and handed to the plan.
    fiche->plan->AffichePositions(BouteillesParPosition(MouvementsCarte()));
}

void TfrmSaisie::EffaceVin() {
    // The fields are emptied before switching to new mode, so the switch also clears
    // FicheModifiee.
    fiche->EffaceChamps();
    Alternance_Nouveau_Courant(true);
    if (isActiveWindow() && QApplication::focusWidget() != listeVins->lstSelection) {
        fiche->lst_nom->setFocus();
    }
}

// Switches the card between a new entry (also used for search criteria) and an existing wine:
// comparator buttons appear only in new mode, the remaining quantity stays read-only in both, and
// theme and plan colours are repainted for the mode.
void TfrmSaisie::Alternance_Nouveau_Courant(bool nouveau) {
    etat_.ModeNouveau = nouveau;
    for (ui::FlatButton* b : fiche->comparateurs()) {
        b->setVisible(nouveau);
    }
    fiche->txt_QuantiteRestante->setReadOnly(true);
    etat_.FicheModifiee = false;
    MajTitreFenetre();
    ui::AppliqueTheme(this, !nouveau, true);
    fiche->plan->PeintCellules();
}

void TfrmSaisie::MajTitreFenetre() {
    // Example: a current selection with a loaded wine gives "Vinorium / Sélection en cours /
    // Modification d'un vin".
    setWindowTitle(QStringLiteral("Vinorium") +
                   (etat_.TousLesVins ? QStringLiteral(" / Tous les vins sélectionnés")
                                      : QStringLiteral(" / Sélection en cours")) +
                   (etat_.ModeNouveau ? QStringLiteral(" / Nouvelle saisie (recherche ou vin)")
                                      : QStringLiteral(" / Modification d'un vin")));
}

void TfrmSaisie::DetecteChangement() {
    // In this file the flag is cleared by Alternance_Nouveau_Courant and by a No at the save
    // prompt.
    etat_.FicheModifiee = true;
}

// Moves the focus to the hidden btnFocus and back, so the field being edited gets a focus-out and
// focus-in as if left; btnFocus sits in pnlOutils, so ChangeFocus does not record it as the last
// field.
void TfrmSaisie::SimulerSortieChamp() {
    QWidget* courant = QApplication::focusWidget();
    btnFocus->setFocus(Qt::OtherFocusReason);
    if (courant) {
        courant->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmSaisie::ChangeFocus(QWidget* ancien, QWidget* nouveau) {
    // Focus moves in other windows, or while this one is hidden, are ignored.
    if (!isVisible() || !nouveau || nouveau->window() != this) {
        return;
    }
    nouveau = controle(nouveau);
    ancien = controle(ancien);
    FicheVin& f = *fiche;
    if (nouveau == f.tab_vin || nouveau == f.tab_vin->tabBar()) {
        const QWidget* dernier = etat_.DernierChampSaisie;
        // Arriving from one of the pages' first fields means Shift+Tab came back through the tabs,
        // so the focus goes on to the field before them; otherwise (or after a page change) it
        // goes forward into the page.
        const bool enAvant =
            etat_.ChangementOnglet ||
            (dernier != f.champs[1].lst && dernier != f.champs[1].txt && dernier != f.txt_robe &&
             dernier != f.txt_DateEntree && dernier != f.txt_DateSortie);
        etat_.ChangementOnglet = false;
        if (enAvant) {
            const int page = f.tab_vin->currentIndex();
            // Pages 2 and 3 start on a date field; an empty one is filled with today's date in
            // ShortFormat as the focus enters.
            ui::FlatEdit* date = page == 2 ? f.txt_DateEntree : page == 3 ? f.txt_DateSortie : nullptr;
            if (date && date->text().isEmpty()) {
                date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
            }
            if (QWidget* premier = f.premierChampPage(page)) {
                premier->setFocus(Qt::TabFocusReason);
            }
        } else {
            f.champs[0].visible()->setFocus(Qt::BacktabFocusReason);
        }
        return;
    }
    if (nouveau == f.pnl_Type || nouveau == f.pnl_Conditionnement) {
        QWidget* groupe = nouveau;
        // Shift+Tab from an option lands on its panel, so the focus jumps past the group: to the
        // region before the type group, or to the type panel before the packaging group.
        if (dans(ancien, groupe)) {
            (groupe == f.pnl_Type ? static_cast<QWidget*>(f.lst_region) : f.pnl_Type)
                ->setFocus(Qt::BacktabFocusReason);
            return;
        }
        // The focus goes to the checked option, or to the first when none is checked, so entering
        // a group never lands on another option.
        QWidget* cible = groupe == f.pnl_Type ? static_cast<QWidget*>(f.optType1) : f.optConditionnement1;
        for (QObject* child : groupe->children()) {
            if (auto* o = qobject_cast<QRadioButton*>(child); o && o->isChecked()) {
                cible = o;
                break;
            }
        }
        cible->setFocus(Qt::TabFocusReason);
        return;
    }
    // The suggestions panel closes once the focus leaves the search field and its list.
    if (nouveau != rechercheNom->lstRecherche && nouveau != rechercheNom->txtRecherche) {
        rechercheNom->pnlRecherche->hide();
    }
    // The plan's popup closes and both position toggles are released once the focus leaves the
    // position fields and their buttons.
    if (nouveau != f.txt_PositionEntree && nouveau != f.btn_PositionEntreeOuvre &&
        nouveau != f.btn_PositionSortieOuvre && nouveau != f.txt_PositionSortie) {
        f.plan->CachePopup();
        f.btn_PositionEntreeOuvre->setChecked(false);
        f.btn_PositionSortieOuvre->setChecked(false);
    }
    // Tool bar buttons (btnFocus included) are never recorded, so focus restores always target a
    // card or navigation field.
    if (nouveau->parentWidget() != pnlOutils) {
        etat_.DernierChampSaisie = nouveau;
    }
}

// Undoes the Ctrl layout of the tool bar and clears ToucheCtrl, so the next Ctrl press swaps the
// buttons again.
void TfrmSaisie::RetabliBoutonsStandard() {
    for (ui::FlatSpeedButton* b : {btn_supprimer, btn_tous, btn_sauver, btn_rechercher}) {
        b->show();
    }
    for (ui::FlatSpeedButton* b : {btn_supprimerTout, btn_epuise, btn_dupliquer, btn_rechercherIncremental}) {
        b->hide();
    }
    etat_.ToucheCtrl = false;
}

// Returns true when the key is consumed; false lets the focused widget handle it as usual.
bool TfrmSaisie::FormKeyDown(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Control) {
        // Key repeat sends Ctrl again while held; ToucheCtrl makes the swap happen once, and false
        // lets Ctrl still reach the widget.
        if (!etat_.ToucheCtrl) {
            for (ui::FlatSpeedButton* b : {btn_supprimer, btn_tous, btn_sauver, btn_rechercher}) {
                b->hide();
            }
            for (ui::FlatSpeedButton* b :
                 {btn_supprimerTout, btn_epuise, btn_dupliquer, btn_rechercherIncremental}) {
                b->show();
            }
            etat_.ToucheCtrl = true;
        }
        etat_.RaccourciTraite = false;
        return false;
    }
    if (key == Qt::Key_F1) {
        btn_aide->click();
        etat_.RaccourciTraite = false;
        return true;
    }
    // The keypad flag is dropped so Ctrl+0 on the numeric keypad matches like the main row; the
    // match is exact, so Ctrl+Shift+S is no shortcut.
    const Qt::KeyboardModifiers modificateurs = e->modifiers() & ~Qt::KeypadModifier;
    if (modificateurs == Qt::ControlModifier) {
        const std::pair<int, ui::FlatSpeedButton*> raccourcis[] = {
            {Qt::Key_0, btn_epuise}, {Qt::Key_A, btn_appellations}, {Qt::Key_E, btn_etats},
            {Qt::Key_G, btn_graph},  {Qt::Key_N, btn_Nouveau},      {Qt::Key_O, btn_options},
            {Qt::Key_P, btn_plan},   {Qt::Key_Q, btn_quitter},      {Qt::Key_R, btn_rechercher},
            {Qt::Key_S, btn_sauver}, {Qt::Key_T, btn_tous},         {Qt::Key_U, btn_supprimer}};
        for (const auto& [touche, bouton] : raccourcis) {
            if (key == touche) {
                // The bar goes back to its standard layout before the button is clicked, even
                // though the button (say btn_epuise) may be one that is then hidden.
                RetabliBoutonsStandard();
                bouton->click();
                etat_.RaccourciTraite = true;
                return true;
            }
        }
    }
    etat_.RaccourciTraite = false;
    if (key == Qt::Key_Tab && modificateurs == Qt::NoModifier) {
        // Tab from custom field 1 goes on through the page tabs, which open
        // the page shown on its first field.
        const FicheVin& f = *fiche;
        QWidget* courant = controle(QApplication::focusWidget());
        if (courant == f.champs[0].lst || courant == f.champs[0].txt) {
            f.tab_vin->tabBar()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (key == Qt::Key_Backtab) {
        // Shift+Tab from a page's first field goes back through the page tabs.
        const FicheVin& f = *fiche;
        QWidget* courant = controle(QApplication::focusWidget());
        if (courant == f.champs[1].lst || courant == f.champs[1].txt || courant == f.txt_robe ||
            courant == f.txt_DateEntree || courant == f.txt_DateSortie) {
            f.tab_vin->tabBar()->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Shift+Tab from an option of a group goes to the field before the
        // group (through its panel for the packaging, which opens on the type's
        // checked option), never to another option: moving to an option must
        // not check it.
        if (qobject_cast<QRadioButton*>(courant) &&
            (dans(courant, f.pnl_Type) || dans(courant, f.pnl_Conditionnement))) {
            (dans(courant, f.pnl_Type) ? static_cast<QWidget*>(f.lst_region) : f.pnl_Type)
                ->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Coming back into the packaging group: its panel opens on its checked
        // option, as going forward.
        if (courant == f.txt_prix) {
            f.pnl_Conditionnement->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    // Enter clicks the focused push or tool button of this window, btnFocus excepted; in every
    // other widget Enter passes on.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modificateurs == Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        auto* bouton = qobject_cast<QAbstractButton*>(focus);
        if (bouton && (qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) &&
            bouton->window() == this && bouton != btnFocus) {
            bouton->click();
            return true;
        }
    }
    return false;
}

// Only widgets of this window are handled; everything else goes straight to the base class.
bool TfrmSaisie::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            if (FormKeyDown(static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
                RetabliBoutonsStandard();
            }
            break;
        case QEvent::Enter:
            if (!w->toolTip().isEmpty()) {
                // Hovering a widget with a hint shows the full hint text in the information panel.
                infos->AfficheAide(w->toolTip());
            }
            break;
        case QEvent::ToolTip: {
            if (navigation::AfficheInfobulleContenu(w, static_cast<QHelpEvent*>(event)->globalPos())) {
                return true;  // a field's content when it does not show whole
            }
            // Hints are written "short|long": the tooltip shows the short part.
            const QString court = ui::shortHint(w->toolTip()).trimmed();
            if (court.isEmpty()) {
                QToolTip::hideText();
            } else {
                // Example: "Sauver (ctrl-S) | Enregistre..." shows "Sauver (ctrl-S)" for ten
                // seconds; the event is always consumed so Qt never shows the raw two-part text.
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), court, w, {}, 10000);
            }
            return true;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmSaisie::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Once another window is active, the Ctrl release goes to it and this filter skips it, so
        // the bar is restored here instead.
        if (!isActiveWindow()) {
            RetabliBoutonsStandard();
        } else if (!focusWidget() || !focusWidget()->isVisible()) {
            // Keys typed as soon as the window shows go to the wine's name.
            fiche->lst_nom->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    QMainWindow::changeEvent(event);
}

void TfrmSaisie::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only shows asked for by the program, not ones from the window system, give the name field
    // the focus when none is set and bring the window forward.
    if (!event->spontaneous()) {
        if (!focusWidget()) {
            fiche->lst_nom->setFocus(Qt::OtherFocusReason);
        }
        raise();
        activateWindow();
    }
}

// The suggestions panel and the statistics layout depend on the window size, so both are
// recomputed.
void TfrmSaisie::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    rechercheNom->PlaceSuggestions();
    infos->DisposeStatistiques();
}

// Reads the per-user settings; an unopened key gives empty strings, so every setting below falls
// back to its default.
void TfrmSaisie::ChargeParamPerso() {
    SettingsStore store(SettingsRoot::CurrentUser);
    const bool ouverte = store.openKey(SettingsStore::userKey(), true);
    const auto lit = [&store, ouverte](const char* nom) {
        return ouverte ? store.readString(QString::fromLatin1(nom)) : QString();
    };

    const QString ecran = lit("Ecran");
    if (ecran.isEmpty()) {
        // No saved geometry: minimum size, centred. Example: an 800x600 window on a 1920x1080 area
        // at 0,0 moves to (560, 240).
        resize(minimumSize());
        const QRect ecranDispo = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
        move(std::max(0, ecranDispo.x() + (ecranDispo.width() - width()) / 2),
             std::max(0, ecranDispo.y() + (ecranDispo.height() - height()) / 2));
    } else if (ecran == QLatin1String("1")) {
        // "1" means the window was maximised; the maximising itself happens in Initialise.
        maximiseAuDemarrage_ = true;
    } else {
        // Four numbers separated by CR in the order y, x, width, height, as SauveParamPerso writes
        // them. Example: "40\r100\r1024\r768" gives size 1024x768 at x 100, y 40; fewer fields or
        // a non-number maximise instead.
        const QStringList lignes = ecran.split(QLatin1Char('\r'));
        int valeurs[4] = {0, 0, 0, 0};
        bool ok = lignes.size() >= 4;
        for (int i = 0; ok && i < 4; ++i) {
            valeurs[i] = lignes[i].trimmed().toInt(&ok);
        }
        if (ok) {
            resize(valeurs[2], valeurs[3]);
            move(valeurs[1], valeurs[0]);
        } else {
            maximiseAuDemarrage_ = true;
        }
    }

    const QStringList epuises = lit("Epuises").split(QLatin1Char('\r'));
    // Fewer than three flags, an empty setting included, leaves all three menus unchecked.
    const bool trois = epuises.size() >= 3;
    rechercheNom->mnuVinsEpuisesRechNom->setChecked(trois && DonneBool(epuises[0]));
    rechercheNom->mnuVinsEpuisesRechMulti->setChecked(trois && DonneBool(epuises[1]));
    rechercheNom->mnuVinsEpuisesClassements->setChecked(trois && DonneBool(epuises[2]));

    bool ok = false;
    const int splitter = lit("Splitter").toInt(&ok);
    // A missing, non-numeric or non-positive tree height falls back to 197.
    hauteurArbre_ = ok && splitter > 0 ? splitter : 197;
    listeVins->AfficheEnTetes(DonneBool(lit("EnTetesListeSelection")));
    const int mois = lit("NbMoisGraph").toInt(&ok);
    // The graph span falls back to 18 months.
    infos->statistiques->txtNbMoisGraph->setValue(ok ? mois : 18);
    listeVins->ChargeColonnes(lit("ColonnesListeSelection"));
    // Kept only to be written back when the window closes.
    etiquette_ = lit("Etiquette");
    rechercheNom->MajImageRecherche();
}

// Writes the settings ChargeParamPerso reads; nothing is written when the user key cannot be
// opened.
void TfrmSaisie::SauveParamPerso() {
    SettingsStore store(SettingsRoot::CurrentUser);
    if (!store.openKey(SettingsStore::userKey(), true)) {
        return;
    }
    const auto ecrit = [&store](const char* nom, const QString& valeur) {
        store.writeString(QString::fromLatin1(nom), valeur);
    };
    if (isMinimized()) {
        // A minimised window saves no geometry, so the next start centres at minimum size.
        ecrit("Ecran", QString());
    } else if (isMaximized()) {
        ecrit("Ecran", QStringLiteral("1"));
    } else {
        ecrit("Ecran", QString::number(y()) + QLatin1Char('\r') + QString::number(x()) + QLatin1Char('\r') +
                           QString::number(width()) + QLatin1Char('\r') + QString::number(height()));
    }
    ecrit("Epuises", DonneBoolSQL(rechercheNom->mnuVinsEpuisesRechNom->isChecked()) + QLatin1Char('\r') +
                         DonneBoolSQL(rechercheNom->mnuVinsEpuisesRechMulti->isChecked()) +
                         QLatin1Char('\r') +
                         DonneBoolSQL(rechercheNom->mnuVinsEpuisesClassements->isChecked()));
    // A hidden splitter keeps the tree height loaded at start.
    const int arbreHauteur = splitNavig->isVisible() ? arbre->treIndexes->height() : hauteurArbre_;
    ecrit("Splitter", QString::number(arbreHauteur));
    ecrit("EnTetesListeSelection", DonneBoolSQL(listeVins->EnTetesAffiches()));
    ecrit("ChoixBase", DonneBoolSQL(programme().ChoixBaseDemarrage));
    ecrit("LastBase", programme().DerniereBase);
    ecrit("NbMoisGraph", infos->statistiques->txtNbMoisGraph->text());
    // An empty value is not written, so the stored one stays.
    if (!etiquette_.isEmpty()) {
        ecrit("Etiquette", etiquette_);
    }
    ecrit("ColonnesListeSelection", listeVins->TexteColonnes());
}

void TfrmSaisie::relieActions() {
    // Each listed button is enabled and connected to its member slot.
    const std::pair<ui::FlatSpeedButton*, void (TfrmSaisie::*)()> actions[] = {
        {btn_Nouveau, &TfrmSaisie::btn_NouveauClick},
        {btn_sauver, &TfrmSaisie::btn_sauverClick},
        {btn_dupliquer, &TfrmSaisie::btn_dupliquerClick},
        {btn_supprimer, &TfrmSaisie::btn_supprimerClick},
        {btn_supprimerTout, &TfrmSaisie::btn_supprimerToutClick},
        {btn_appellations, &TfrmSaisie::btn_appellationsClick},
        {btn_options, &TfrmSaisie::btn_optionsClick}};
    for (const auto& [bouton, action] : actions) {
        bouton->setEnabled(true);
        connect(bouton, &QToolButton::clicked, this, action);
    }
    // The plan editor (Ctrl+P); the card's plans are rebuilt when it closes.
    btn_plan->setEnabled(true);
    connect(btn_plan, &QToolButton::clicked, fiche->plan, &plan::PlanFiche::Personnalise);
    // After the plan editor rebuilds the plans, positions, cell colours and the list are
    // refreshed.
    connect(fiche->plan, &plan::PlanFiche::planReconstruit, this, [this] {
        AffichePositions();
        fiche->plan->PeintCellules();
        listeVins->refreshListView();
    });
    // The report window (Ctrl+E); the list is refreshed when it closes.
    btn_etats->setEnabled(true);
    connect(btn_etats, &QToolButton::clicked, this, [this] {
        // Leaving the current field first makes its last typed value count before the report or
        // graph generator starts.
        SimulerSortieChamp();
        // The second argument is true when the wine list has no rows.
        etats::OuvreGenerateurEtats({this,
                                     etat_.ChaineSQLCourante,
                                     {etat_.LargeurTranchePrix, etat_.AnneesABoire, etat_.AnneesAttendre}},
                                    listeVins->NombreLignes() == 0);
        listeVins->refreshListView();
    });
    // The graph window (Ctrl+G) hides this window until it closes.
    btn_graph->setEnabled(true);
    connect(btn_graph, &QToolButton::clicked, this, [this] {
        SimulerSortieChamp();
        graphes::OuvreGenerateurGraphiques(
            {this,
             etat_.ChaineSQLCourante,
             {etat_.LargeurTranchePrix, etat_.AnneesABoire, etat_.AnneesAttendre}},
            listeVins->NombreLignes() == 0);
    });
}

void TfrmSaisie::closeEvent(QCloseEvent* event) {
    // A refusal keeps the window open; settings are saved only when the close goes ahead.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    SauveParamPerso();
    QMainWindow::closeEvent(event);
}

}  // namespace vinorium::card
