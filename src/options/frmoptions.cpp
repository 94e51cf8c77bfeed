/*
 * Builds the options dialog with three tabs (general settings, five custom field labels, and the
 * list of cellar bases) and keeps each control mirroring a value held by the host, the programme
 * or the bases manager. The constructor creates every page before it connects any signal. It then
 * fills the controls through ChargeValeurs and loads the base rows from gestion_. "&Valider"
 * checks the labels, writes the options and custom fields as database statements, and then tells
 * the host to refresh. The shared flag chargement_ keeps the two ageing handlers quiet while
 * values are loaded, and horizons_ holds the ageing pair that the three year boxes show.
 */
#include "options/frmoptions.h"

#include "data/dialogservice.h"
#include "data/engine/query.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "options/hoteoptions.h"
#include "ui/accessibility.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vinorium::options {

namespace {

// Creates a label owned by parent and named from the Latin-1 nom. construitChamps passes an empty
// nom and sets the object name afterwards, because its name is built at run time.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

// A paragraph of explanation.
QLabel* explication(QWidget* parent, const char* nom, const QString& texte) {
    QLabel* l = etiquette(parent, nom, texte);
    l->setWordWrap(true);
    return l;
}

// An integer spin box 60 pixels wide, held to [min, max]. The price bracket uses it as well as the
// ageing horizons.
ui::FlatSpinEditInteger* annees(QWidget* parent, const char* nom, int min, int max) {
    auto* s = new ui::FlatSpinEditInteger(parent);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(min, max);
    // Changed only by its arrows (buttons or keys), never typed.
    if (auto* texte = s->findChild<QLineEdit*>()) {
        texte->setReadOnly(true);
    }
    s->setFixedWidth(60);
    return s;
}

ui::FlatButton* bouton(QWidget* parent, const char* nom, const QString& texte, const QString& aide) {
    auto* b = new ui::FlatButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    // With autoDefault off, a button does not become the dialog's default when it gets focus, so
    // Enter does not press whichever button was focused last.
    b->setAutoDefault(false);
    b->setToolTip(aide);
    return b;
}

}  // namespace

// The window flags keep only a title bar and a close button. The widgets must exist before the
// connections below, because those connections dereference lstCouleurs, txtABoire and the base
// buttons created by the construit* methods.
TfrmOptions::TfrmOptions(HoteOptions& hote, QWidget* parent, OperationsBases* ops)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      hote_(hote),
      gestion_(ops) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));

    tabOptions = new ui::FlatTabControl(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    tabOptions->setAccessibleName(QStringLiteral("Onglets des options"));
    pageGeneral = new QWidget;
    pageGeneral->setObjectName(QStringLiteral("pageGeneral"));
    pageChamps = new QWidget;
    pageChamps->setObjectName(QStringLiteral("pageChamps"));
    pageBases = new QWidget;
    pageBases->setObjectName(QStringLiteral("pageBases"));
    tabOptions->addTab(pageGeneral, QStringLiteral("&Général"));
    tabOptions->addTab(pageChamps, QStringLiteral("&Champs personnalisés"));
    tabOptions->addTab(pageBases, QStringLiteral("&Multi-bases"));
    // Each builder fills its own page and sets the member pointers that ChargeValeurs and the
    // handlers read later.
    construitGeneral();
    construitChamps();
    construitBases();

    btnValider = bouton(this, "btnValider", QStringLiteral("&Valider"),
                        QStringLiteral("Enregistrer les options et fermer"));
    btnFermer = bouton(this, "btnFermer", QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer sans enregistrer (Échap)"));
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(btnValider);
    bas->addWidget(btnFermer);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addWidget(tabOptions, 1);
    v->addLayout(bas);
    resize(640, 470);

    // activated fires only on a user's choice, never on setCurrentIndex. Because of that,
    // ChargeValeurs can select the saved theme without re-applying it through this handler.
    connect(lstCouleurs, &QComboBox::activated, this, &TfrmOptions::lstCouleursChange);
    // valueChanged also fires when the code calls setValue, which is why both ageing handlers
    // return early while chargement_ is set.
    connect(txtABoire, &QSpinBox::valueChanged, this, &TfrmOptions::txtABoireChange);
    connect(txtAttendre, &QSpinBox::valueChanged, this, &TfrmOptions::txtAttendreChange);
    connect(btnValider, &QPushButton::clicked, this, &TfrmOptions::btnValiderClick);
    connect(btnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCreer, &QPushButton::clicked, this, &TfrmOptions::btnCreerClick);
    connect(btnRenommer, &QPushButton::clicked, this, &TfrmOptions::btnRenommerClick);
    connect(btnSupprimer, &QPushButton::clicked, this, &TfrmOptions::btnSupprimerClick);
    connect(btnReconnecter, &QPushButton::clicked, this, &TfrmOptions::btnReconnecterClick);

    // Values are loaded after the connections, under the chargement_ guard. The bases manager is
    // loaded before the list is drawn, and -1 leaves no row chosen, so the base buttons act on
    // nothing until a row is picked.
    ChargeValeurs();
    gestion_.Charge();
    AfficheAlias(-1);
    ui::AppliqueTheme(this, true, false);
    ui::nameControls(this);
    tabOptions->setCurrentIndex(0);
    lstCouleurs->setFocus();
}

void TfrmOptions::construitGeneral() {
    QWidget* p = pageGeneral;
    lblCouleurs = etiquette(p, "lblCouleurs", QStringLiteral("Couleurs :"));
    lstCouleurs = new ui::FlatComboBox(p);
    lstCouleurs->setObjectName(QStringLiteral("lstCouleurs"));
    lstCouleurs->setEditable(false);
    lstCouleurs->addItems(ui::NomsThemes());
    lblCouleurs->setBuddy(lstCouleurs);

    grpPrix = new QGroupBox(QStringLiteral("Prix :"), p);
    grpPrix->setObjectName(QStringLiteral("grpPrix"));
    lblExplicationPrix = explication(
        grpPrix, "lblExplicationPrix",
        QStringLiteral(
            "Personnalisez la valeur utilisée pour regrouper les vins par intervalle de prix (utilisé "
            "dans la liste des classements ainsi que les états et graphiques)"));
    lblPrix = etiquette(grpPrix, "lblPrix", QStringLiteral("Tranche de prix :"));
    // The price bracket shares the year box helper, but its own limits kTrancheMin to kTrancheMax
    // apply.
    txtPrix = annees(grpPrix, "txtPrix", kTrancheMin, kTrancheMax);
    lblPrix->setBuddy(txtPrix);
    auto* gp = new QGridLayout(grpPrix);
    gp->addWidget(lblExplicationPrix, 0, 0, 1, 3);
    gp->addWidget(lblPrix, 1, 0);
    gp->addWidget(txtPrix, 1, 1);
    gp->addWidget(etiquette(grpPrix, "lblEuro", QStringLiteral("€")), 1, 2);
    gp->setColumnStretch(2, 1);

    grpVieillissement = new QGroupBox(QStringLiteral("Vieillissement :"), p);
    grpVieillissement->setObjectName(QStringLiteral("grpVieillissement"));
    lblExplicationVieillissement =
        explication(grpVieillissement, "lblExplicationVieillissement",
                    QStringLiteral("Personnalisez l'indication de vieillisement des vins, déterminé par "
                                   "comparaison entre les valeurs ci-dessous et, pour chaque vin, la valeur "
                                   "saisie dans le champ 'Boire avant'"));
    lblABoire = etiquette(grpVieillissement, "lblABoire", QStringLiteral("A boire :"));
    txtABoire = annees(grpVieillissement, "txtABoire", kABoireMin, kHorizonMax);
    lblAttendre = etiquette(grpVieillissement, "lblAttendre", QStringLiteral("Attendre :"));
    txtAttendre = annees(grpVieillissement, "txtAttendre", kAttendreMin, kHorizonMax);
    lblLaisser = etiquette(grpVieillissement, "lblLaisser", QStringLiteral("Laisser en cave :"));
    // txtLaisser only displays the "attendre" horizon compared with ">". It has the same range as
    // txtAttendre, so copying that value never clamps it differently.
    txtLaisser = annees(grpVieillissement, "txtLaisser", kAttendreMin, kHorizonMax);
    // Read-only, with no arrows and no focus, this box can change only when ChargeValeurs or the
    // two ageing handlers set it.
    txtLaisser->setReadOnly(true);
    txtLaisser->setButtonSymbols(QAbstractSpinBox::NoButtons);
    txtLaisser->setFocusPolicy(Qt::NoFocus);
    lblABoire->setBuddy(txtABoire);
    lblAttendre->setBuddy(txtAttendre);
    lblLaisser->setBuddy(txtLaisser);
    auto* gv = new QGridLayout(grpVieillissement);
    gv->addWidget(lblExplicationVieillissement, 0, 0, 1, 5);
    // Lays out one ageing row: the label in column 0, the comparison sign in 1, the box in 2 and
    // "an(s)" in 3. Column 4 stretches to push the row to the left.
    const auto ligne = [&](int r, QLabel* l, const char* nomSigne, const QString& signe,
                           ui::FlatSpinEditInteger* s, const char* nomUnite) {
        gv->addWidget(l, r, 0);
        gv->addWidget(etiquette(grpVieillissement, nomSigne, signe), r, 1);
        gv->addWidget(s, r, 2);
        gv->addWidget(etiquette(grpVieillissement, nomUnite, QStringLiteral("an(s)")), r, 3);
    };
    ligne(1, lblABoire, "lblSigneABoire", QStringLiteral("<="), txtABoire, "lblAnsABoire");
    ligne(2, lblAttendre, "lblSigneAttendre", QStringLiteral("<="), txtAttendre, "lblAnsAttendre");
    // The third row repeats the "attendre" value with ">", for wines beyond that horizon.
    ligne(3, lblLaisser, "lblSigneLaisser", QStringLiteral(">"), txtLaisser, "lblAnsLaisser");
    gv->setColumnStretch(4, 1);

    chkModeSaisie =
        new ui::FlatCheckBox(QStringLiteral("Différencier le mode nouveau/recherche et modification"), p);
    chkModeSaisie->setObjectName(QStringLiteral("chkModeSaisie"));

    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    h->addWidget(lblCouleurs);
    h->addWidget(lstCouleurs);
    h->addStretch(1);
    v->addLayout(h);
    v->addWidget(grpPrix);
    v->addWidget(grpVieillissement);
    v->addWidget(chkModeSaisie);
    v->addStretch(1);
}

void TfrmOptions::construitChamps() {
    QWidget* p = pageChamps;
    auto* v = new QVBoxLayout(p);
    v->addWidget(
        explication(p, "lblExplicationLibelles",
                    QStringLiteral("Les libellés des champs personnalisables apparaitront dans la fiche "
                                   "de saisie, ainsi que dans les listes de critères des états et "
                                   "graphiques.")));
    v->addWidget(
        explication(p, "lblExplicationRecherche",
                    QStringLiteral("Cochez la case 'Rechercher' si vous voulez ajouter le champ dans la "
                                   "liste des classements.")));
    v->addWidget(
        explication(p, "lblExplicationListe",
                    QStringLiteral("Cochez la case 'Liste' pour que le champ apparaisse sous forme de "
                                   "liste déroulante, permettant de faciliter le choix d'une valeur "
                                   "déjà saisie.")));
    auto* g = new QGridLayout;
    g->addWidget(etiquette(p, "lblTitreLibelle", QStringLiteral("Libellé du champ")), 0, 1);
    g->addWidget(etiquette(p, "lblTitreRecherche", QStringLiteral("Recherche")), 0, 2, Qt::AlignHCenter);
    g->addWidget(etiquette(p, "lblTitreListe", QStringLiteral("Liste")), 0, 3, Qt::AlignHCenter);
    // Builds five rows. Index i (0 to 4) is shown as i+1, and that same index ties an edit to its
    // two check boxes and to entry i of ChampsPerso.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        // The label is created with an empty name, and its real name "lblChamp" plus the number is
        // set on the next line.
        QLabel* numero = etiquette(p, "", n + QStringLiteral(" :"));
        numero->setObjectName(QStringLiteral("lblChamp") + n);
        auto* e = new ui::FlatEdit(p);
        e->setObjectName(QStringLiteral("txtLibChamp") + n);
        // kLongueurLibelle limits each label's length at typing time, before VerifieLibelles sees
        // it.
        e->setMaxLength(kLongueurLibelle);
        e->setAccessibleName(QStringLiteral("Libellé du champ ") + n);
        numero->setBuddy(e);
        auto* r = new ui::FlatCheckBox(p);
        r->setObjectName(QStringLiteral("chkChamp") + n);
        r->setAccessibleName(QStringLiteral("Recherche sur le champ ") + n);
        auto* l = new ui::FlatCheckBox(p);
        l->setObjectName(QStringLiteral("chkListe") + n);
        l->setAccessibleName(QStringLiteral("Liste pour le champ ") + n);
        g->addWidget(numero, i + 1, 0);
        g->addWidget(e, i + 1, 1);
        g->addWidget(r, i + 1, 2, Qt::AlignHCenter);
        g->addWidget(l, i + 1, 3, Qt::AlignHCenter);
        // These arrays are the only way ChargeValeurs and btnValiderClick reach the row widgets.
        txtLibChamp[static_cast<std::size_t>(i)] = e;
        chkChamp[static_cast<std::size_t>(i)] = r;
        chkListe[static_cast<std::size_t>(i)] = l;
    }
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
}

void TfrmOptions::construitBases() {
    QWidget* p = pageBases;
    auto* v = new QVBoxLayout(p);
    v->addWidget(
        explication(p, "lblExplicationBases",
                    QStringLiteral("Pour pouvoir travailler sur plusieurs base de vins, par exemple si "
                                   "plusieurs propriétaires de cave utilisent ce poste, vous devez créer "
                                   "un nom pour chaque base.")));
    v->addWidget(
        explication(p, "lblExplicationAlias",
                    QStringLiteral("Chaque nouveau nom est associé à une base existante ou à une nouvelle "
                                   "base, créée par duplication de la base par défaut (Vinorium).")));
    // Rows are added in the order of gestion_.lignes(), so a row's top-level index is the index
    // passed to Renomme, Supprime and Reconnecte.
    lstAlias = new QTreeWidget(p);
    lstAlias->setObjectName(QStringLiteral("lstAlias"));
    lstAlias->setAccessibleName(QStringLiteral("Bases de vins"));
    lstAlias->setColumnCount(3);
    lstAlias->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Status"), QStringLiteral("Chemin")});
    lstAlias->setRootIsDecorated(false);
    lstAlias->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAlias->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No in-place editing: names change only through "&Renommer".
    lstAlias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstAlias->setColumnWidth(0, 185);
    lstAlias->setColumnWidth(1, 50);
    lstAlias->header()->setStretchLastSection(true);
    // btnCreer and the three buttons below are connected in the constructor, so they must be set
    // here, before it reaches the connections.
    btnCreer =
        bouton(p, "btnCreer", QStringLiteral("&Créer"),
               QStringLiteral("Créer une base, par recopie de la base par défaut, ou associer un fichier "
                              "existant"));
    btnRenommer = bouton(p, "btnRenommer", QStringLiteral("&Renommer"),
                         QStringLiteral("Renommer la base choisie et son fichier"));
    btnSupprimer = bouton(p, "btnSupprimer", QStringLiteral("&Supprimer"),
                          QStringLiteral("Supprimer le nom de la base choisie (le fichier est gardé)"));
    btnReconnecter = bouton(p, "btnReconnecter", QStringLiteral("&Se reconnecter"),
                            QStringLiteral("Travailler sur la base choisie"));
    auto* h = new QHBoxLayout;
    h->addWidget(lstAlias, 1);
    auto* boutons = new QVBoxLayout;
    for (ui::FlatButton* b : {btnCreer, btnRenommer, btnSupprimer, btnReconnecter}) {
        boutons->addWidget(b);
    }
    boutons->addStretch(1);
    h->addLayout(boutons);
    v->addLayout(h, 1);
    chkChoixBase = new ui::FlatCheckBox(QStringLiteral("Choisir la base au démarrage"), p);
    chkChoixBase->setObjectName(QStringLiteral("chkChoixBase"));
    v->addWidget(chkChoixBase);
}

int TfrmOptions::Execute() {
    // The dialog is shown modally through the dialog service, under its object name, and the
    // service's result is returned as is.
    return dialogs().modal(this, objectName());
}

// Sets chargement_ for the whole load so that the setValue calls below do not run txtABoireChange
// or txtAttendreChange.
void TfrmOptions::ChargeValeurs() {
    chargement_ = true;
    const ValeursOptions valeurs = hote_.Options();
    const int theme = lstCouleurs->findText(valeurs.theme);
    // A saved theme missing from the list falls back to "Végétal". If that name is missing too,
    // findText gives -1 and the combo box shows no entry.
    lstCouleurs->setCurrentIndex(theme >= 0 ? theme : lstCouleurs->findText(QStringLiteral("Végétal")));
    // horizons_ is set from the stored pair before the boxes, so the first arrow click starts from
    // the loaded values.
    horizons_ = {valeurs.aBoire, valeurs.attendre};
    txtABoire->setValue(valeurs.aBoire);
    txtAttendre->setValue(valeurs.attendre);
    txtLaisser->setValue(txtAttendre->value());
    txtPrix->setValue(valeurs.tranchePrix);
    chkModeSaisie->setChecked(valeurs.modeSaisie);
    chkChoixBase->setChecked(programme().ChoixBaseDemarrage);
    const ChampsPerso champs = LitChampsPerso();
    for (std::size_t i = 0; i < 5; ++i) {
        txtLibChamp[i]->setText(champs[i].libelle);
        // The edit's tooltip shows the field's stored position, which this form never changes.
        txtLibChamp[i]->setToolTip(champs[i].position);
        chkChamp[i]->setChecked(champs[i].recherche);
        chkListe[i]->setChecked(champs[i].liste);
    }
    chargement_ = false;
}

void TfrmOptions::lstCouleursChange() {
    // The chosen theme is selected and the window repainted at once, before anything is saved.
    ui::ChoisitTheme(lstCouleurs->currentText());
    ui::AppliqueTheme(this, true, false);
}

void TfrmOptions::txtABoireChange() {
    if (chargement_) {
        return;
    }
    // ApresPasABoire takes the previous pair and the new "à boire" value and returns the pair to
    // show. All three boxes then take that pair, so any change it makes to "attendre" appears too.
    horizons_ = ApresPasABoire(horizons_, txtABoire->value());
    // The blockers keep these setValue calls from re-entering the two handlers; they are released
    // when the function returns.
    const QSignalBlocker a(txtABoire);
    const QSignalBlocker b(txtAttendre);
    txtABoire->setValue(horizons_.aBoire);
    txtAttendre->setValue(horizons_.attendre);
    txtLaisser->setValue(horizons_.attendre);
}

void TfrmOptions::txtAttendreChange() {
    if (chargement_) {
        return;
    }
    // The same as for "à boire", driven by the "attendre" step through ApresPasAttendre.
    horizons_ = ApresPasAttendre(horizons_, txtAttendre->value());
    const QSignalBlocker a(txtABoire);
    const QSignalBlocker b(txtAttendre);
    txtABoire->setValue(horizons_.aBoire);
    txtAttendre->setValue(horizons_.attendre);
    txtLaisser->setValue(horizons_.attendre);
}

// The labels are collected in row order, so a refusal's ligne is an index into txtLibChamp.
void TfrmOptions::btnValiderClick() {
    QStringList libelles;
    for (const ui::FlatEdit* e : txtLibChamp) {
        libelles << e->text();
    }
    // On a refusal, the custom fields tab is shown, the failing edit gets focus, the message is
    // shown, and the dialog stays open with nothing written.
    if (const auto refus = VerifieLibelles(libelles)) {
        tabOptions->setCurrentWidget(pageChamps);
        txtLibChamp[static_cast<std::size_t>(refus->ligne)]->setFocus();
        dialogs().warning(refus->message);
        return;
    }
    ValeursOptions valeurs;
    valeurs.theme = lstCouleurs->currentText();
    valeurs.tranchePrix = txtPrix->value();
    valeurs.aBoire = txtABoire->value();
    valeurs.attendre = txtAttendre->value();
    valeurs.modeSaisie = chkModeSaisie->isChecked();
    // The start-up base choice goes straight to programme(), not through the statements below.
    programme().ChoixBaseDemarrage = chkChoixBase->isChecked();
    // The custom fields are read back from storage, so anything this form does not edit, such as
    // the position, keeps its stored value. Only the label and the two flags are replaced.
    ChampsPerso champs = LitChampsPerso();
    for (std::size_t i = 0; i < 5; ++i) {
        champs[i].libelle = libelles.at(static_cast<qsizetype>(i));
        champs[i].recherche = chkChamp[i]->isChecked();
        champs[i].liste = chkListe[i]->isChecked();
    }
    // Each statement on its own: one that fails has shown its box and the
    // others still run.
    data::Query q(&programme().dbBase);
    for (const QString& sql : InstructionsOptions(valeurs) + InstructionsChampsPerso(champs)) {
        ExecuteRequete(q, sql);
    }
    // The theme, the host's options and its custom field views are updated after the statements
    // have run, and then the dialog closes as accepted.
    ui::ChoisitTheme(valeurs.theme);
    hote_.FixeOptions(valeurs);
    hote_.MajChampsPerso();
    hote_.MajComboPerso();
    accept();
}

int TfrmOptions::LigneChoisie() const {
    QTreeWidgetItem* item = lstAlias->currentItem();
    // A current item that is not selected counts as no choice. Otherwise its top-level index is
    // returned, and it matches the bases manager's row index.
    return item && item->isSelected() ? lstAlias->indexOfTopLevelItem(item) : -1;
}

// Rebuilds every row from gestion_.lignes(); the full path also goes in the third column's
// tooltip.
void TfrmOptions::AfficheAlias(int selection) {
    lstAlias->clear();
    for (const options::LigneAlias& l : gestion_.lignes()) {
        auto* item = new QTreeWidgetItem(lstAlias, {l.nomAffiche(), l.statut, l.chemin});
        item->setToolTip(2, l.chemin);
    }
    // The list is cleared first, so a selection out of range, such as 3 with three rows or -1,
    // leaves no row current.
    if (selection >= 0 && selection < lstAlias->topLevelItemCount()) {
        lstAlias->setCurrentItem(lstAlias->topLevelItem(selection));
    }
}

void TfrmOptions::btnCreerClick() {
    if (gestion_.Cree()) {
        // After a creation the last row is chosen. With an empty list that index is -1, and no row
        // is chosen.
        AfficheAlias(static_cast<int>(gestion_.lignes().size()) - 1);
    }
}

void TfrmOptions::btnRenommerClick() {
    const int i = LigneChoisie();
    // Does nothing without a chosen row or when Renomme returns false. After a rename the same row
    // stays chosen.
    if (i >= 0 && gestion_.Renomme(i)) {
        AfficheAlias(i);
    }
}

void TfrmOptions::btnSupprimerClick() {
    const int i = LigneChoisie();
    if (i >= 0 && gestion_.Supprime(i)) {
        // After a deletion the row indices shift, so no row is chosen.
        AfficheAlias(-1);
    }
}

void TfrmOptions::btnReconnecterClick() {
    const int i = LigneChoisie();
    if (i >= 0 && gestion_.Reconnecte(i, hote_)) {
        // The window now stands for the new cellar: its options and custom
        // fields are shown, so that "&Valider" never writes the former
        // cellar's settings into it.
        AfficheAlias(i);
        ChargeValeurs();
        // ChargeValeurs only moves the theme combo box, and activated does not fire for that, so
        // the window is repainted here.
        ui::AppliqueTheme(this, true, false);
    }
}

}  // namespace vinorium::options
