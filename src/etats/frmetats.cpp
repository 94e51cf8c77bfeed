/*
 * Runs the report generator dialog. The constructor builds the catalogues once and turns the
 * column catalogue into the grid used to save and restore values. It builds every widget in
 * construit and fills them for the first type, "Vins", connecting signals only afterwards so the
 * initial filling runs no handler. Changing the type reloads the column list, the grouping and
 * sort lists and the title. Saved definitions go through EtatsEnregistres on qryEtats_, with rows
 * written and read against this window's named controls. Visualising hands the window to the
 * installed GenerateurEtats, if any.
 */
#include "etats/frmetats.h"

#include "data/dialogservice.h"
#include "data/programme.h"
#include "data/requetes.h"
#include "etats/listeacocher.h"
#include "etats/parametres.h"
#include "ui/accessibility.h"
#include "ui/controles.h"
#include "ui/fabrique.h"
#include "ui/flatcontrols.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace vinorium::etats {

namespace {

// A function-local static: one generator shared by every window, null until
// InstalleGenerateurEtats sets it.
GenerateurEtats*& generateurInstalle() {
    static GenerateurEtats* generateur = nullptr;
    return generateur;
}

// Bar colour once the checked columns reach the full page width.
const QColor kRougeJauge{255, 0, 0};

}  // namespace

GenerateurEtats* generateurEtats() {
    return generateurInstalle();
}

void InstalleGenerateurEtats(GenerateurEtats* generateur) {
    generateurInstalle() = generateur;
}

// grille_ is built from catalogues_, and enregistres_ holds a reference to qryEtats_, so each
// needs the member it uses constructed first. Custom-field labels are read from the database here,
// once per window.
TfrmEtats::TfrmEtats(const ContexteEtats& contexte, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      contexte_(contexte),
      catalogues_(Catalogues::Construit([](const QString& nom) { return DonneLibelleChampPerso(nom); },
                                        contexte.options, AnneeCourante())),
      grille_(catalogues_.grilleColonnes()),
      qryEtats_(&programme().dbBase),
      enregistres_(qryEtats_) {
    setObjectName(QStringLiteral("frmEtats"));
    setWindowTitle(QStringLiteral("Générateur d'états"));
    construit();

    // Creation: the type "Vins", its column list, grouping and sort lists,
    // the stored names, the title, the first tab.
    {
        const QSignalBlocker bloque(cboType);
        cboType->setCurrentIndex(0);
    }
    ChargeCheckListe();
    RemplitListes();
    RemplitNoms();
    // RemplitNoms keeps whatever text the box held; emptying it here starts the window with no
    // name chosen.
    cboNom->setCurrentText(QString());
    majTitre();
    tabEtats->setCurrentIndex(0);

    connect(cboType, &QComboBox::currentIndexChanged, this, &TfrmEtats::cboTypeChange);
    connect(cboRegroup, &QComboBox::currentIndexChanged, this, &TfrmEtats::cboRegroupChange);
    connect(chkNomsColonnes, &QCheckBox::toggled, this, &TfrmEtats::chkNomsColonnesClick);
    connect(rdoPortrait, &QRadioButton::toggled, this, &TfrmEtats::MajJauge);
    connect(lstColonnes, &QListWidget::itemChanged, this, &TfrmEtats::MajJauge);
    connect(btnHaut, &QPushButton::clicked, this, &TfrmEtats::btnHautClick);
    connect(btnBas, &QPushButton::clicked, this, &TfrmEtats::btnBasClick);
    connect(btnDecocher, &QPushButton::clicked, this, &TfrmEtats::btnDecocherClick);
    connect(btnDefaut, &QPushButton::clicked, this, &TfrmEtats::btnDefautClick);
    connect(btnCharger, &QPushButton::clicked, this, &TfrmEtats::btnChargerClick);
    connect(btnEnregistrer, &QPushButton::clicked, this, &TfrmEtats::btnEnregistrerClick);
    connect(btnSupprimer, &QPushButton::clicked, this, &TfrmEtats::btnSupprimerClick);
    connect(btnVisualiser, &QPushButton::clicked, this, &TfrmEtats::btnVisualiserClick);
    connect(btnFermer, &QPushButton::clicked, this, &TfrmEtats::btnFermerClick);

    ui::nameControls(this);
}

TfrmEtats::~TfrmEtats() = default;

// Shown modally through the dialog service under the object name "frmEtats".
int TfrmEtats::Execute() {
    return dialogs().modal(this, objectName());
}

void TfrmEtats::construit() {
    using ui::fabrique::bouton;
    using ui::fabrique::coche;
    using ui::fabrique::etiquette;
    using ui::fabrique::groupe;
    using ui::fabrique::nomme;
    // Deferred lists are those rebuilt per type: the grouping and the three sorts. On a recall,
    // btnChargerClick applies their stored choices with AppliqueSelectionsDifferees once
    // RemplitListes has refilled them.
    const auto liste = [](QWidget* parent, const char* nom, bool differee) {
        auto* c = ui::fabrique::liste(parent, nom);
        if (differee) {
            MarqueDifferee(c);  // its items depend on the type
        }
        return c;
    };

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(10, 8, 10, 10);
    racine->setSpacing(8);

    // Saved definitions, above the tabs.
    grpEtats = groupe(this, "grpEtats", QStringLiteral(" Etats enregistrés :"));
    lblNom = etiquette(grpEtats, "lblNom", QStringLiteral("&Nom de l'état :"));
    cboNom = new ui::FlatComboBox(grpEtats);
    nomme(cboNom, "cboNom");
    cboNom->setEditable(true);
    cboNom->setInsertPolicy(QComboBox::NoInsert);
    // Names are typed up to 50 characters; a longer stored name chosen in the
    // list still comes whole (a length limit would cut it).
    cboNom->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,50}"), QRegularExpression::DotMatchesEverythingOption),
        cboNom));
    cboNom->setMinimumWidth(200);
    lblNom->setBuddy(cboNom);
    btnCharger = bouton(grpEtats, "btnCharger", QStringLiteral("Charger"),
                        QStringLiteral("Reprendre les paramètres de l'état de ce nom"));
    btnEnregistrer = bouton(grpEtats, "btnEnregistrer", QStringLiteral("Enregistrer"),
                            QStringLiteral("Enregistrer les paramètres actuels sous ce nom"));
    btnSupprimer = bouton(grpEtats, "btnSupprimer", QStringLiteral("Supprimer"),
                          QStringLiteral("Supprimer l'état enregistré de ce nom"));
    {
        auto* h = new QHBoxLayout(grpEtats);
        h->addWidget(lblNom);
        h->addWidget(cboNom, 1);
        h->addWidget(btnCharger);
        h->addWidget(btnEnregistrer);
        h->addWidget(btnSupprimer);
    }
    racine->addWidget(grpEtats);

    tabEtats = new ui::FlatTabControl(this);
    nomme(tabEtats, "tabEtats");
    auto* general = new QWidget;
    auto* affichage = new QWidget;
    auto* colonnes = new QWidget;
    tabEtats->addTab(general, QStringLiteral("&Général"));
    tabEtats->addTab(affichage, QStringLiteral("&Affichage"));
    tabEtats->addTab(colonnes, QStringLiteral("&Colonnes"));
    racine->addWidget(tabEtats, 1);

    // "Général": title, type, selection, grouping, sorting.
    {
        lblTitre = etiquette(general, "lblTitre", QStringLiteral("&Titre :"));
        txtTitre = new ui::FlatEdit(general);
        nomme(txtTitre, "txtTitre");
        txtTitre->setMaxLength(255);  // the stored value's limit
        lblTitre->setBuddy(txtTitre);
        lblType = etiquette(general, "lblType", QStringLiteral("T&ype :"));
        cboType = liste(general, "cboType", false);
        cboType->addItems(TypesEtat());
        lblType->setBuddy(cboType);
        chkSelection = coche(general, "chkSelection", QStringLiteral(" &Sélection en cours"), false);
        chkSelection->setToolTip(QStringLiteral(
            "Sélection en cours|Coché : les vins de la sélection en cours de l'écran principal ; "
            "décoché : les vins encore en cave"));

        grpRegroup = groupe(general, "grpRegroup", QStringLiteral("&Regroupement : "));
        cboRegroup = liste(grpRegroup, "cboRegroup", true);
        chkTotalVins = coche(grpRegroup, "chkTotalVins", QStringLiteral("Total des vins"), true);
        chkTotalBouteilles =
            coche(grpRegroup, "chkTotalBouteilles", QStringLiteral("Total des bouteilles"), true);
        chkMontantTotal = coche(grpRegroup, "chkMontantTotal", QStringLiteral("Montant total"), true);
        {
            auto* v = new QVBoxLayout(grpRegroup);
            v->addWidget(cboRegroup);
            v->addWidget(chkTotalVins);
            v->addWidget(chkTotalBouteilles);
            v->addWidget(chkMontantTotal);
        }

        grpTri = groupe(general, "grpTri", QStringLiteral("Tri :"));
        lblCriteres = etiquette(grpTri, "lblCriteres", QStringLiteral("Critères"));
        lblCroissant = etiquette(grpTri, "lblCroissant", QStringLiteral("Croissant"));
        auto* g = new QGridLayout(grpTri);
        g->addWidget(lblCriteres, 0, 0);
        g->addWidget(lblCroissant, 0, 1);
        // Pointers to the member pointers let one loop create, name and place the three criterion
        // rows and their ascending boxes. Row i + 1 leaves row 0 for the headings.
        ui::FlatComboBox** tris[] = {&cboTri1, &cboTri2, &cboTri3};
        ui::FlatCheckBox** sens[] = {&chkTri1, &chkTri2, &chkTri3};
        const char* nomsTri[] = {"cboTri1", "cboTri2", "cboTri3"};
        const char* nomsSens[] = {"chkTri1", "chkTri2", "chkTri3"};
        for (int i = 0; i < 3; ++i) {
            *tris[i] = liste(grpTri, nomsTri[i], true);
            (*tris[i])->setAccessibleName(QStringLiteral("Critère de tri %1").arg(i + 1));
            *sens[i] = coche(grpTri, nomsSens[i], QString(), true);
            (*sens[i])->setAccessibleName(QStringLiteral("Tri %1 croissant").arg(i + 1));
            g->addWidget(*tris[i], i + 1, 0);
            g->addWidget(*sens[i], i + 1, 1, Qt::AlignHCenter);
        }
        g->setColumnStretch(0, 1);

        auto* grille = new QGridLayout(general);
        grille->addWidget(lblTitre, 0, 0);
        grille->addWidget(txtTitre, 0, 1, 1, 2);
        grille->addWidget(lblType, 1, 0);
        grille->addWidget(cboType, 1, 1);
        grille->addWidget(chkSelection, 1, 2);
        grille->addWidget(grpRegroup, 2, 0, 1, 3);
        grille->addWidget(grpTri, 3, 0, 1, 3);
        grille->setRowStretch(4, 1);
        grille->setColumnStretch(1, 1);
    }

    // "Affichage": orientation, group headers, page furniture, lines.
    {
        grpOrientation = groupe(affichage, "grpOrientation", QStringLiteral("Orientation : "));
        rdoPortrait = new ui::FlatRadioButton(QStringLiteral("&Portrait"), grpOrientation);
        nomme(rdoPortrait, "rdoPortrait");
        // Portrait is checked at creation, so Paysage() starts false.
        rdoPortrait->setChecked(true);
        rdoPaysage = new ui::FlatRadioButton(QStringLiteral("Pa&ysage"), grpOrientation);
        nomme(rdoPaysage, "rdoPaysage");
        {
            auto* h = new QHBoxLayout(grpOrientation);
            h->addWidget(rdoPortrait);
            h->addWidget(rdoPaysage);
            h->addStretch(1);
        }
        grpGroupes = groupe(affichage, "grpGroupes", QStringLiteral("Groupes : "));
        chkNomsColonnes = coche(grpGroupes, "chkNomsColonnes", QStringLiteral("Afficher les en-têtes"), true);
        chkRupture = coche(grpGroupes, "chkRupture", QStringLiteral("Réafficher si rupture"), true);
        {
            auto* v = new QVBoxLayout(grpGroupes);
            v->addWidget(chkNomsColonnes);
            v->addWidget(chkRupture);
        }
        grpEnTete = groupe(affichage, "grpEnTete", QStringLiteral("En-tête, pied de page : "));
        chkStatGene = coche(grpEnTete, "chkStatGene", QStringLiteral("Stat. générales"), true);
        chkStatGraph = coche(grpEnTete, "chkStatGraph", QStringLiteral("Stat. graphiques"), true);
        chkPlan = coche(grpEnTete, "chkPlan", QStringLiteral("Plan de cave"), true);
        chkDatePage = coche(grpEnTete, "chkDatePage", QStringLiteral("Date et pagination"), true);
        {
            auto* v = new QVBoxLayout(grpEnTete);
            for (QWidget* w : {chkStatGene, chkStatGraph, chkPlan, chkDatePage}) {
                v->addWidget(w);
            }
        }
        grpLignes = groupe(affichage, "grpLignes", QStringLiteral("Lignes : "));
        chkCouleurs = coche(grpLignes, "chkCouleurs", QStringLiteral("Couleurs pour les types"), true);
        chkRetourLigne = coche(grpLignes, "chkRetourLigne", QStringLiteral("Retours à la ligne"), false);
        chkAjustePremiereColonne =
            coche(grpLignes, "chkAjustePremiereColonne", QStringLiteral("Ajuster première colonne"), false);
        {
            auto* v = new QVBoxLayout(grpLignes);
            for (QWidget* w : {chkCouleurs, chkRetourLigne, chkAjustePremiereColonne}) {
                v->addWidget(w);
            }
        }
        auto* grille = new QGridLayout(affichage);
        grille->addWidget(grpOrientation, 0, 0, 1, 2);
        grille->addWidget(grpGroupes, 1, 0);
        grille->addWidget(grpLignes, 1, 1);
        grille->addWidget(grpEnTete, 2, 0, 1, 2);
        grille->setRowStretch(3, 1);
    }

    // "Colonnes": the column list, its buttons and the gauge.
    {
        lblColonnes = etiquette(colonnes, "lblColonnes", QStringLiteral("Choix des c&olonnes :"));
        lstColonnes = new ListeACocher(colonnes);
        nomme(lstColonnes, "lstColonnes");
        lblColonnes->setBuddy(lstColonnes);
        btnHaut = bouton(colonnes, "btnHaut", QStringLiteral("Vers le &Haut"),
                         QStringLiteral("Monter la colonne choisie d'un rang"));
        btnBas = bouton(colonnes, "btnBas", QStringLiteral("Vers le &Bas"),
                        QStringLiteral("Descendre la colonne choisie d'un rang"));
        btnDecocher = bouton(colonnes, "btnDecocher", QStringLiteral("Tout &décocher"),
                             QStringLiteral("Décocher toutes les colonnes sauf la première"));
        btnDefaut = bouton(colonnes, "btnDefaut", QStringLiteral("Par défau&t"),
                           QStringLiteral("Reprendre les colonnes par défaut du type d'état"));
        lblEspace = etiquette(colonnes, "lblEspace", QStringLiteral("Espace libre :"));
        ggeEspace = new ui::FlatGauge(colonnes);
        nomme(ggeEspace, "ggeEspace");
        ggeEspace->setRange(0, 100);
        ggeEspace->setAccessibleName(QStringLiteral("Espace occupé par les colonnes"));
        auto* boutons = new QVBoxLayout;
        for (QWidget* w : {btnHaut, btnBas, btnDecocher, btnDefaut}) {
            boutons->addWidget(w);
        }
        boutons->addStretch(1);
        boutons->addWidget(lblEspace);
        boutons->addWidget(ggeEspace);
        auto* grille = new QGridLayout(colonnes);
        grille->addWidget(lblColonnes, 0, 0);
        grille->addWidget(lstColonnes, 1, 0);
        grille->addLayout(boutons, 1, 1);
        grille->setColumnStretch(0, 1);
    }

    btnVisualiser = bouton(this, "btnVisualiser", QStringLiteral("&Visualiser / imprimer"),
                           QStringLiteral("Mettre en page l'état décrit et l'afficher pour l'imprimer"));
    btnFermer = bouton(this, "btnFermer", QStringLiteral("&Fermer"), QStringLiteral("Fermer (Échap)"));
    // The generator is checked only once, at construction. btnVisualiserClick checks again and
    // does nothing without one.
    if (!generateurEtats()) {
        btnVisualiser->setEnabled(false);
        btnVisualiser->setToolTip(QStringLiteral("La mise en page des états n'est pas disponible"));
    }
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(btnVisualiser);
    bas->addWidget(btnFermer);
    racine->addLayout(bas);
    resize(520, 560);
}

// ---- Definition ----

QString TfrmEtats::Valeur(const QString& cle) const {
    // Looks a control up by object name, which is why construit names each one; an unknown name
    // gives the empty text.
    const QWidget* w = findChild<QWidget*>(cle);
    return w ? ValeurComposant(w, grille_) : QString();
}

// Reads the list as displayed, in its current order with its check states; this is what
// largeurOccupee measures.
QList<ElementListe> TfrmEtats::Colonnes() const {
    QList<ElementListe> elements;
    for (int i = 0; i < lstColonnes->count(); ++i) {
        elements.append({lstColonnes->item(i)->text(), lstColonnes->estCoche(i)});
    }
    return elements;
}

int TfrmEtats::CalculeLargeurOccupee() const {
    return catalogues_.largeurOccupee(Colonnes());
}

bool TfrmEtats::Paysage() const {
    // Removing the mnemonic '&' makes "&Portrait" compare as "Portrait". Any other text of the
    // checked button means landscape.
    return ui::DonneTexteCoche(grpOrientation).remove(QLatin1Char('&')) != QLatin1String("Portrait");
}

// ---- Type, grouping, title ----

void TfrmEtats::ChargeCheckListe() {
    {
        // Blocking keeps itemChanged from running MajJauge once per added item; the gauge is
        // updated once after the block ends.
        const QSignalBlocker bloque(lstColonnes);
        lstColonnes->clear();
        // The columns come from the type shown in cboType, so the type must be set before this
        // runs.
        for (const auto& [libelle, coche] : catalogues_.colonnesParDefaut(cboType->currentText())) {
            lstColonnes->ajoute(libelle, coche);
        }
        lstColonnes->fixe(0);
    }
    MajJauge();
}

void TfrmEtats::RemplitListes() {
    const QString type = cboType->currentText();
    const QStringList regroupements = catalogues_.libellesRegroupement(type);
    const QStringList tris = catalogues_.libellesTri(type);
    // Refilled under a signal blocker, so cboRegroup does not retitle the window mid-fill. Each
    // combo ends on row 0, "Aucun".
    const std::pair<ui::FlatComboBox*, const QStringList*> listes[] = {
        {cboRegroup, &regroupements}, {cboTri1, &tris}, {cboTri2, &tris}, {cboTri3, &tris}};
    for (const auto& [combo, libelles] : listes) {
        const QSignalBlocker bloque(combo);
        combo->clear();
        combo->addItems(*libelles);
        combo->setCurrentIndex(0);
    }
}

void TfrmEtats::majTitre() {
    txtTitre->setText(TitreEtat(cboType->currentText(), cboRegroup->currentText()));
}

void TfrmEtats::cboTypeChange() {
    // RemplitListes puts cboRegroup back on "Aucun" before majTitre reads it, so a type change
    // yields "Liste des " plus the type.
    ChargeCheckListe();
    RemplitListes();
    majTitre();
}

void TfrmEtats::cboRegroupChange() {
    majTitre();
}

void TfrmEtats::chkNomsColonnesClick() {
    // The repeat-on-break box is usable only while group headers are shown.
    chkRupture->setEnabled(chkNomsColonnes->isChecked());
}

// ---- Columns ----

void TfrmEtats::btnHautClick() {
    const int ligne = lstColonnes->currentRow();
    // A row moves only when it is both current and selected, so a current item whose selection was
    // cleared stays put; row 0 cannot rise.
    if (ligne > 0 && lstColonnes->currentItem()->isSelected()) {
        lstColonnes->echange(ligne, ligne - 1);
    }
}

void TfrmEtats::btnBasClick() {
    const int ligne = lstColonnes->currentRow();
    // The last row cannot go lower, and ligne >= 0 rules out a list with no current row.
    if (ligne >= 0 && ligne < lstColonnes->count() - 1 && lstColonnes->currentItem()->isSelected()) {
        lstColonnes->echange(ligne, ligne + 1);
    }
}

void TfrmEtats::btnDecocherClick() {
    {
        const QSignalBlocker bloque(lstColonnes);
        // Starts at row 1, leaving the first column as it is, and skips rows estModifiable
        // refuses.
        for (int i = 1; i < lstColonnes->count(); ++i) {
            if (lstColonnes->estModifiable(i)) {
                lstColonnes->setCoche(i, false);
            }
        }
    }
    MajJauge();
}

void TfrmEtats::btnDefautClick() {
    // Rebuilds the list for the current type, discarding the order and checks the user set.
    ChargeCheckListe();
}

void TfrmEtats::MajJauge() {
    // Example: only Nom and Appellation checked, in portrait, give 260 pixels and 36 % in the
    // accent colour. At 718 pixels or more the bar reaches 100 and turns red.
    const int pourcentage = PourcentageOccupe(CalculeLargeurOccupee(), Paysage());
    ggeEspace->setValue(pourcentage);
    ggeEspace->setBarColor(pourcentage >= 100 ? kRougeJauge : ui::palette().CouleurAccent);
}

// ---- Saved definitions ----

void TfrmEtats::RemplitNoms() {
    const QSignalBlocker bloque(cboNom);
    // The typed text survives clear(): index -1 selects no stored name, then the text is put back.
    const QString texte = cboNom->currentText();
    cboNom->clear();
    cboNom->addItems(enregistres_.Noms());
    cboNom->setCurrentIndex(-1);
    cboNom->setCurrentText(texte);
}

// Names as the combo holds them since the last RemplitNoms; Enregistre and Supprime test the typed
// name against this list.
static QStringList nomsDe(const QComboBox* combo) {
    QStringList noms;
    for (int i = 0; i < combo->count(); ++i) {
        noms << combo->itemText(i);
    }
    return noms;
}

void TfrmEtats::btnEnregistrerClick() {
    const QString nom = cboNom->currentText();
    // The callback runs only after the user has agreed and any old rows are deleted. It saves the
    // window through grille_ under this name as kind "Etat", and RemplitNoms then shows the new
    // name.
    if (enregistres_.Enregistre(nom, nomsDe(cboNom), chkSelection->isChecked(), [&] {
            SauveParametres(qryEtats_, this, QStringLiteral("Etat"), grille_, nom);
        })) {
        RemplitNoms();
    }
}

void TfrmEtats::btnChargerClick() {
    const QString nom = cboNom->currentText();
    if (!enregistres_.PeutCharger(nom)) {
        return;
    }
    // The restored title is kept as stored, because majTitre is not called on a recall.
    RestaureParametres(qryEtats_, this, QStringLiteral("Etat"), grille_, nom);
    if (cboType->currentIndex() < 0) {
        // A type this window no longer offers: the lists follow the first one.
        const QSignalBlocker bloque(cboType);
        cboType->setCurrentIndex(0);
    }
    // RemplitListes rebuilds the grouping and sort lists for the restored type and resets them to
    // row 0. AppliqueSelectionsDifferees then applies the stored choices to those deferred combos.
    RemplitListes();
    AppliqueSelectionsDifferees(this);
    for (ui::FlatComboBox* combo : {cboRegroup, cboTri1, cboTri2, cboTri3}) {
        if (combo->currentIndex() < 0) {
            // Nothing stored, or an item the type no longer offers.
            const QSignalBlocker bloque(combo);
            combo->setCurrentIndex(0);
        }
    }
    // Re-derives the enabled state of the repeat box from the restored header box.
    chkNomsColonnesClick();
    if (lstColonnes->count() == 0) {
        ChargeCheckListe();  // no column the catalogue still knows
    } else {
        // Keeps the first row as ChargeCheckListe leaves it and refreshes the gauge for the
        // restored columns.
        lstColonnes->fixe(0);
        MajJauge();
    }
}

void TfrmEtats::btnSupprimerClick() {
    if (enregistres_.Supprime(cboNom->currentText(), nomsDe(cboNom))) {
        RemplitNoms();
        // After a deletion the name box is emptied, so the deleted name is not left ready to
        // recall.
        cboNom->setCurrentText(QString());
    }
}

// ---- Running, closing ----

void TfrmEtats::btnVisualiserClick() {
    GenerateurEtats* generateur = generateurEtats();
    if (!generateur) {
        return;
    }
    // Orientation is read while the window is still shown; the generator receives it along with
    // the window itself.
    const bool paysage = Paysage();
    // QPointer turns null if the main window is destroyed during Visualise, so that window is
    // shown again only if it still exists.
    QPointer<QWidget> principale = contexte_.principale;
    // Hidden without leaving the modal loop this window runs in.
    QWidget::setVisible(false);
    if (principale) {
        principale->hide();
    }
    QString erreur;
    // Every exception is caught, so both windows come back whatever Visualise throws; the error is
    // shown only after they are back.
    try {
        generateur->Visualise(*this, paysage);
    } catch (const std::exception& e) {
        erreur = QString::fromUtf8(e.what());
    } catch (...) {
        erreur = QStringLiteral("erreur inconnue");
    }
    // Lets pending events run before the windows reappear.
    QCoreApplication::processEvents();
    if (principale) {
        principale->show();
    }
    QWidget::setVisible(true);
    // Brings the dialog back in front, with focus, after the generator's display.
    raise();
    activateWindow();
    if (!erreur.isEmpty()) {
        dialogs().error(QStringLiteral("L'état n'a pas pu être affiché : ") + erreur);
    }
}

void TfrmEtats::btnFermerClick() {
    // Closing rejects the dialog, so Execute returns the rejected result.
    reject();
}

void TfrmEtats::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The theme is applied at every showing, after the base class has handled the event.
    ui::AppliqueTheme(this, true, false);
    MajJauge();  // the theme gave the bar the accent colour
    // Focus starts on the name box.
    cboNom->setFocus();
}

}  // namespace vinorium::etats
