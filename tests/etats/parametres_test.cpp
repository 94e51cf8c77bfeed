// Saved screen parameters on a small definition window: what is written to
// EtatsGraphes, and what loading gives back.

#include "etats/parametres.h"

#include "caveetats.h"
#include "data/engine/query.h"
#include "etats/listeacocher.h"
#include "support/scripteddialogs.h"
#include "ui/flatcontrols.h"

#include <QLabel>
#include <QSignalSpy>

namespace vinorium::etats::test {
namespace {

// A definition window with one control of each kind, and some that are not saved.
class Formulaire : public QWidget {
  public:
    // Controls are created in this order, and saved rows follow it; cboNom, the empty editable
    // cboLibre, the spin box and the label get no row when saved.
    Formulaire() {
        cboNom = combo("cboNom", true, {});
        txtTitre = new ui::FlatEdit(this);
        txtTitre->setObjectName(QStringLiteral("txtTitre"));
        cboType = combo("cboType", false, {"Vins", "Entrées", "Sorties"});
        cboRegroup = combo("cboRegroup", false, {"Aucun", "Appellation"});
        // Once marked deferred, cboRegroup has its loaded value parked until
        // AppliqueSelectionsDifferees, instead of being selected at once.
        MarqueDifferee(cboRegroup);
        cboLibre = combo("cboLibre", true, {});
        chkTotal = new ui::FlatCheckBox(QStringLiteral("Total"), this);
        chkTotal->setObjectName(QStringLiteral("chkTotal"));
        // Checked by default so that remplit's unchecking is stored as 0.
        chkTotal->setChecked(true);
        rdoPortrait = new ui::FlatRadioButton(QStringLiteral("Portrait"), this);
        rdoPortrait->setObjectName(QStringLiteral("rdoPortrait"));
        rdoPortrait->setChecked(true);
        rdoPaysage = new ui::FlatRadioButton(QStringLiteral("Paysage"), this);
        rdoPaysage->setObjectName(QStringLiteral("rdoPaysage"));
        auto* marge = new ui::FlatSpinEditInteger(this);
        marge->setObjectName(QStringLiteral("spnMarge"));
        // It is given a value yet is still absent from the saved rows, so spin boxes are not
        // written.
        marge->setValue(7);
        auto* etiquette = new QLabel(QStringLiteral("Titre :"), this);
        etiquette->setObjectName(QStringLiteral("lblTitre"));
        lstColonnes = new ListeACocher(this);
        lstColonnes->setObjectName(QStringLiteral("lstColonnes"));
    }

    // Builds a named combo with the given items; saisie makes it editable.
    ui::FlatComboBox* combo(const char* nom, bool saisie, const QStringList& elements) {
        auto* c = new ui::FlatComboBox(this);
        c->setObjectName(QString::fromLatin1(nom));
        c->setEditable(saisie);
        c->addItems(elements);
        return c;
    }
    // Replaces the check list's items with the given texts and check states, in order.
    void colonnes(const QList<ElementListe>& elements) {
        lstColonnes->clear();
        for (const auto& [texte, coche] : elements) {
            lstColonnes->ajoute(texte, coche);
        }
    }
    // Reads each item's text and check state back in index order, so a whole list can be compared
    // at once.
    QList<ElementListe> colonnes() const {
        QList<ElementListe> elements;
        for (int i = 0; i < lstColonnes->count(); ++i) {
            elements.append({lstColonnes->item(i)->text(), lstColonnes->estCoche(i)});
        }
        return elements;
    }

    ui::FlatComboBox* cboNom;
    ui::FlatEdit* txtTitre;
    ui::FlatComboBox* cboType;
    ui::FlatComboBox* cboRegroup;
    ui::FlatComboBox* cboLibre;
    ui::FlatCheckBox* chkTotal;
    ui::FlatRadioButton* rdoPortrait;
    ui::FlatRadioButton* rdoPaysage;
    ListeACocher* lstColonnes;
};

// Each entry is key, field, label; the check list shows items by label but stores them by key,
// e.g. Cépage is stored as 17.
const GrilleDefinition kGrille = {
    {"1", "NomComplet", "Nom"}, {"2", "Appellation", "Appellation"}, {"17", "ChampPerso1", "Cépage"}};

class Parametres : public CaveEtats {
  protected:
    void SetUp() override {
        CaveEtats::SetUp();
        // The query is made after the base set-up and, in TearDown, dropped before the base
        // tear-down.
        query_ = std::make_unique<data::Query>(&programme().dbBase);
    }
    void TearDown() override {
        query_.reset();
        CaveEtats::TearDown();
    }
    // A window as the user leaves it before saving.
    void remplit() {
        // Set so the test can show that cboNom is not saved.
        f_.cboNom->setCurrentText(QStringLiteral("ne se sauve pas"));
        f_.txtTitre->setText(QStringLiteral("Vins d'été"));
        f_.cboType->setCurrentText(QStringLiteral("Sorties"));
        f_.cboRegroup->setCurrentText(QStringLiteral("Appellation"));
        f_.chkTotal->setChecked(false);
        f_.rdoPaysage->setChecked(true);
        // Stored by key in this order: Nom 1 checked, Cépage 17 not, Appellation 2 checked, giving
        // 1=1;17=0;2=1.
        f_.colonnes({{QStringLiteral("Nom"), true},
                     {QStringLiteral("Cépage"), false},
                     {QStringLiteral("Appellation"), true}});
    }
    std::unique_ptr<data::Query> query_;
    Formulaire f_;
};

TEST_F(Parametres, SavesOneRowPerValueInComponentOrderNameAndValuesQuoted) {
    remplit();
    // The name holds an apostrophe, as does the title, so both exercise the quoting of what is
    // written.
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("L'été"));
    // Rows follow component order; booleans are stored as 0 or 1, both radio buttons get a row,
    // and the check list is stored as key=state pairs joined by semicolons.
    const QList<QStringList> attendu = {
        {"txtTitre", "Vins d'été"}, {"cboType", "Sorties"}, {"cboRegroup", "Appellation"},  {"chkTotal", "0"},
        {"rdoPortrait", "0"},       {"rdoPaysage", "1"},    {"lstColonnes", "1=1;17=0;2=1"}};
    EXPECT_EQ(lignes(QStringLiteral("L'été")), attendu);
    EXPECT_EQ(nombreLignes(),
              attendu.size());  // nothing for cboNom, the empty combo, the spin box, the label
}

TEST_F(Parametres, LoadingGivesBackEveryValueWithTheCurrentLabelsAndParksDeferredOnes) {
    remplit();
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("L'été"));

    // Everything changed meanwhile, and the custom field relabelled.
    f_.txtTitre->setText(QStringLiteral("autre"));
    // Each control is moved off its saved value, so loading must put every one back.
    f_.cboType->setCurrentIndex(0);
    f_.cboRegroup->setCurrentIndex(0);
    f_.chkTotal->setChecked(true);
    f_.rdoPortrait->setChecked(true);
    f_.colonnes({{QStringLiteral("Appellation"), false}});
    GrilleDefinition renommee = kGrille;
    // Key 17 is relabelled Origine; loading looks items up by key, so that column comes back under
    // its new label.
    renommee[2][2] = QStringLiteral("Origine");
    // The spies start after the changes above, so they count only what loading emits.
    QSignalSpy typeChange(f_.cboType, &QComboBox::currentIndexChanged);
    QSignalSpy totalChange(f_.chkTotal, &QCheckBox::toggled);

    RestaureParametres(*query_, &f_, QStringLiteral("Etat"), renommee, QStringLiteral("L'été"));
    EXPECT_EQ(f_.txtTitre->text(), QStringLiteral("Vins d'été"));
    EXPECT_EQ(f_.cboType->currentText(), QStringLiteral("Sorties"));
    EXPECT_FALSE(f_.chkTotal->isChecked());
    EXPECT_TRUE(f_.rdoPaysage->isChecked());
    EXPECT_FALSE(f_.rdoPortrait->isChecked());
    const QList<ElementListe> colonnes = {{QStringLiteral("Nom"), true},
                                          {QStringLiteral("Origine"), false},
                                          {QStringLiteral("Appellation"), true}};
    // The one-item list is replaced by the stored three, in stored order.
    EXPECT_EQ(f_.colonnes(), colonnes);
    EXPECT_EQ(typeChange.count(), 0);  // values go in without change signals
    EXPECT_EQ(totalChange.count(), 0);

    // The deferred list keeps its selection and parks the stored value until
    // the window has rebuilt its items.
    EXPECT_EQ(f_.cboRegroup->currentText(), QStringLiteral("Aucun"));
    // The saved Appellation is parked rather than selected.
    EXPECT_EQ(SelectionDifferee(f_.cboRegroup), QStringLiteral("Appellation"));
    f_.cboRegroup->clear();
    // The rebuilt items put Appellation at index 2, not its saved index 1, so the parked value is
    // matched by text.
    f_.cboRegroup->addItems(
        {QStringLiteral("Aucun"), QStringLiteral("Millesime"), QStringLiteral("Appellation")});
    f_.cboRegroup->setCurrentIndex(0);
    AppliqueSelectionsDifferees(&f_);
    EXPECT_EQ(f_.cboRegroup->currentText(), QStringLiteral("Appellation"));
    // Once applied, the parked value becomes the marker _.
    EXPECT_EQ(SelectionDifferee(f_.cboRegroup), QStringLiteral("_"));
}

TEST_F(Parametres, EmptyTextsWriteNoRowAndMissingRowsLeaveControlsAlone) {
    // The cleared title and the never-filled check list both have empty text, so neither is
    // written.
    f_.txtTitre->clear();
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Sans titre"));
    for (const QStringList& ligne : lignes(QStringLiteral("Sans titre"))) {
        EXPECT_NE(ligne.first(), QStringLiteral("txtTitre"));
        EXPECT_NE(ligne.first(), QStringLiteral("lstColonnes"));  // an empty list is an empty text
    }

    f_.txtTitre->setText(QStringLiteral("Courant"));
    f_.colonnes({{QStringLiteral("Nom"), true}});
    // With no row for the title or the list, loading leaves the current Courant and the single
    // column as they are.
    RestaureParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Sans titre"));
    AppliqueSelectionsDifferees(&f_);
    EXPECT_EQ(f_.txtTitre->text(), QStringLiteral("Courant"));
    EXPECT_EQ(f_.lstColonnes->count(), 1);

    // A name with no rows at all: nothing changes but the deferred lists, whose
    // marker names no item.
    remplit();
    RestaureParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Inconnu"));
    AppliqueSelectionsDifferees(&f_);
    EXPECT_EQ(f_.txtTitre->text(), QStringLiteral("Vins d'été"));
    EXPECT_EQ(f_.cboType->currentText(), QStringLiteral("Sorties"));
    EXPECT_TRUE(f_.rdoPaysage->isChecked());
    EXPECT_EQ(f_.lstColonnes->count(), 3);
    EXPECT_EQ(f_.cboRegroup->currentIndex(), -1);
}

TEST_F(Parametres, SavedTwiceTheFirstRowWinsAndOtherKindsAreNotRead) {
    f_.txtTitre->setText(QStringLiteral("Premier"));
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Cave"));
    f_.txtTitre->setText(QStringLiteral("Second"));
    // A second save of the same kind and name adds rows rather than replacing the first ones.
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Cave"));
    f_.txtTitre->setText(QStringLiteral("Graphique"));
    f_.cboType->setCurrentIndex(2);
    // Same name, other kind, with a different title and type.
    SauveParametres(*query_, &f_, QStringLiteral("Graphique"), kGrille, QStringLiteral("Cave"));
    int titres = 0;
    for (const QStringList& ligne : lignes(QStringLiteral("Cave"))) {
        titres += ligne.first() == QLatin1String("txtTitre");
    }
    // The two Etat saves left two title rows under Cave.
    EXPECT_EQ(titres, 2);

    f_.txtTitre->clear();
    f_.cboType->setCurrentIndex(1);
    // Loading kind Etat takes the first title row, Premier, and the type saved with it, Vins; the
    // Graphique rows with Sorties are not read.
    RestaureParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Cave"));
    EXPECT_EQ(f_.txtTitre->text(), QStringLiteral("Premier"));
    EXPECT_EQ(f_.cboType->currentText(), QStringLiteral("Vins"));
}

TEST_F(Parametres, ValueTooLongForItsColumnShowsTheSqlErrorAndTheOthersAreWritten) {
    remplit();
    // 300 characters overflow the title column, so that one INSERT fails.
    f_.txtTitre->setText(QString(300, QLatin1Char('x')));
    vinorium::test::ScriptedDialogs dialogues;
    dialogues.expectMessage(QStringLiteral("Erreur SQL : INSERT INTO EtatsGraphes"),
                            DialogService::Answer::Ok);
    SauveParametres(*query_, &f_, QStringLiteral("Etat"), kGrille, QStringLiteral("Long"));
    EXPECT_TRUE(dialogues.done());
    // The six other rows are still written, and with the title's row missing, the first row is
    // cboType.
    EXPECT_EQ(lignes(QStringLiteral("Long")).size(), 6);
    EXPECT_EQ(lignes(QStringLiteral("Long")).first().first(), QStringLiteral("cboType"));
}

// The stored text of a check list read back: the items the grid knows, in the
// stored order; anything else is passed over.
TEST(TexteListeACocher, ReadsKnownKeysInOrderAndSkipsTheRest) {
    // Each case pairs a stored text with the items it should read back.
    struct Cas {
        const char* valeur;
        QList<ElementListe> attendu;
    };
    const QString nom = QStringLiteral("Nom");
    const QString app = QStringLiteral("Appellation");
    const QString cepage = QStringLiteral("Cépage");
    // Unknown keys, empty pieces and pieces without = are skipped; a state of x or an empty state
    // reads as unchecked.
    const Cas cas[] = {
        {"2=0;1=1", {{app, false}, {nom, true}}},
        {"17=1", {{cepage, true}}},
        {"", {}},
        {"99=1;1=1", {{nom, true}}},  // a column that no longer exists
        {"1=1;;2=1;", {{nom, true}, {app, true}}},
        {"Nom=1;1", {}},  // labels for keys, no "=": nothing known
        {"=1;1=x;2=", {{nom, false}, {app, false}}},
        {"1=1\n2=1", {{nom, true}}},  // only ";" separates items
    };
    for (const Cas& c : cas) {
        // The stored text is printed with any failing case.
        EXPECT_EQ(ElementsListeACocher(QString::fromUtf8(c.valeur), kGrille), c.attendu) << c.valeur;
    }
    // Items are written under the key of their label; Disparue has no grid entry and is dropped.
    EXPECT_EQ(TexteListeACocher({{app, true}, {QStringLiteral("Disparue"), true}, {cepage, false}}, kGrille),
              QStringLiteral("2=1;17=0"));
}

}  // namespace
}  // namespace vinorium::etats::test
