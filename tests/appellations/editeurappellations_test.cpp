// The appellation editor's logic without its window, on temporary cellars:
// its lists, the checks and their messages, the statements and the
// transactions that keep Appellations and Vins together.

#include "appellations/editeurappellations.h"

#include "caveappellations.h"
#include "support/scripteddialogs.h"

#include <sqlite3.h>

#include <functional>
#include <ostream>

namespace vinorium::appellations::test {
namespace {

using Answer = DialogService::Answer;
using Issue = EditeurAppellations::Issue;

// The choices the editor asks for, answered from a script.
struct ChoixScriptes {
    // One call of the choice function as the editor made it, so the tests can check the title, the
    // prompt and the items offered.
    struct Appel {
        QString titre;
        QString invite;
        QStringList elements;
    };
    QList<Appel> appels;
    // The default answer is -1. The tests treat -1 as a cancelled choice, which makes the editor's
    // request end as Abandonne.
    std::function<int(const QStringList&)> reponse = [](const QStringList&) { return -1; };

    // The lambda captures this, so this ChoixScriptes must outlive the editor that holds the
    // function. Editeur_ declares choix_ before editeur_ and resets the editor first in TearDown.
    EditeurAppellations::Choix fonction() {
        return [this](const QString& titre, const QString& invite, const QStringList& elements) {
            appels.append({titre, invite, elements});
            return reponse(elements);
        };
    }
    // Answers by choosing that item.
    void choisira(const QString& element) {
        // Answers with a position counted from 1: choosing Médoc among {Alsace, Bourgogne,
        // Champagne, Loire, Rhône, Médoc} returns 5 + 1 = 6. An item not offered gives -1 + 1 = 0.
        reponse = [element](const QStringList& elements) {
            return static_cast<int>(elements.indexOf(element)) + 1;
        };
    }
};

class Editeur_ : public CaveAppellations {
  protected:
    void SetUp() override {
        CaveAppellations::SetUp();
        // Built only after CaveAppellations::SetUp has opened dbBase, since the editor works on
        // that connection, then loaded with Charge().
        editeur_ = std::make_unique<EditeurAppellations>(programme().dbBase, choix_.fonction());
        editeur_->Charge();
    }
    void TearDown() override {
        // The editor goes before the connection closes in the base TearDown.
        editeur_.reset();
        CaveAppellations::TearDown();
    }

    // Selects a region (none when empty), then an appellation of it (none when empty).
    void choisit(const QString& region, const QString& appellation = QString()) {
        // indexOf gives -1 for a name not listed, which passes as "no region". An empty name that
        // is listed, as an appellation without region makes it, gives 0 and selects that entry.
        // The ASSERT in this helper returns from the helper only, not from the test.
        const int r = static_cast<int>(editeur_->regions().indexOf(region));
        ASSERT_TRUE(region.isEmpty() || r >= 0) << region.toStdString();
        editeur_->ChoisitRegion(r);
        // The appellation is looked up only after the region is chosen, because appellations()
        // lists those of the current region.
        const int a = static_cast<int>(editeur_->appellations().indexOf(appellation));
        ASSERT_TRUE(appellation.isEmpty() || a >= 0) << appellation.toStdString();
        editeur_->ChoisitAppellation(a);
    }
    // Empty when nothing is selected, which lets the refusal test compare it with a case's empty
    // region name.
    QString regionCourante() const {
        return editeur_->regionCourante() >= 0 ? editeur_->regions().at(editeur_->regionCourante())
                                               : QString();
    }
    QString appellationCourante() const {
        return editeur_->appellationCourante() >= 0
                   ? editeur_->appellations().at(editeur_->appellationCourante())
                   : QString();
    }
    // A statement of the engine's own SQL, to make a statement fail on purpose.
    static void sqlite(const char* sql) {
        // Runs SQL straight on the engine's handle, outside the program's own layer. The Panne
        // cases use it to install triggers that make one statement fail. The engine's error text
        // is printed when it fails.
        char* erreur = nullptr;
        ASSERT_EQ(sqlite3_exec(programme().dbBase.handle(), sql, nullptr, nullptr, &erreur), SQLITE_OK)
            << erreur;
    }

    ChoixScriptes choix_;
    std::unique_ptr<EditeurAppellations> editeur_;
};

// The region, appellation and wine counts in these tests come from the fixture's default
// appellations plus Bordeaux supérieur. The first region is selected, but no appellation is.
TEST_F(Editeur_, OpensOnTheFirstRegionInFrenchOrderWithNothingChanged) {
    EXPECT_EQ(editeur_->regions(),
              (QStringList{QStringLiteral("Alsace"), QStringLiteral("Bordeaux"), QStringLiteral("Bourgogne"),
                           QStringLiteral("Champagne"), QStringLiteral("Loire"), QStringLiteral("Rhône")}));
    EXPECT_EQ(regionCourante(), QStringLiteral("Alsace"));
    EXPECT_EQ(editeur_->appellations(), QStringList{QStringLiteral("Crémant d'Alsace")});
    EXPECT_EQ(editeur_->appellationCourante(), -1);
    choisit(QStringLiteral("Bordeaux"));
    EXPECT_EQ(editeur_->appellations(),
              (QStringList{QStringLiteral("Bordeaux"), QStringLiteral("Bordeaux supérieur"),
                           QStringLiteral("Margaux"), QStringLiteral("Saint-Émilion grand cru"),
                           QStringLiteral("Sauternes")}));
    EXPECT_FALSE(editeur_->modifie());
    // ResultatFenetre is 1 while nothing was written. The tests that change the tables expect -1.
    EXPECT_EQ(editeur_->ResultatFenetre(), 1);
    EXPECT_TRUE(editeur_->PeutFermer());  // every listed region has appellations: no question
}

// ---- Refusals: a message, the field to correct, nothing written ----

enum class Requete {
    AjouteRegion,
    SupprimeRegion,
    RenommeRegion,
    AjouteAppellation,
    RenommeAppellation,
    Reaffecte,
    SupprimeAppellation
};

// The expected message and Resultat of one refusal. In kRefus, champ is Aucun exactly when no
// selection was made, and selectionne is true exactly when a field holds a non-blank text that was
// refused.
struct Refus_ {
    const char* nom;
    const char* region;       // selected before ("" none)
    const char* appellation;  // selected before ("" none)
    Requete requete;
    QString saisie;
    const char* message;
    Champ champ;
    bool selectionne;
};

// Lets gtest print a case by its name rather than by the struct's bytes.
void PrintTo(const Refus_& c, std::ostream* os) {
    *os << c.nom;
}

// 255 ASCII letters: the message reports 255 against the limit of 50.
const QString k255 = QString(255, QLatin1Char('x'));
// 51 characters of U+00E9, one over the limit. The message counts 51, not the 102 bytes of their
// UTF-8 form, so the length is measured in characters.
const QString k51 = QString(51, QChar(0xE9));

// Messages are compared in full, odd spacing included. The cases show that existing names are
// matched without case, accents, hyphens or repeated spaces: RHONE finds Rhône, and "saint emilion
// GRAND cru" finds Saint-Émilion grand cru.
const Refus_ kRefus[] = {
    {"region_vide", "Bordeaux", "", Requete::AjouteRegion, QStringLiteral("  \t "), "Saisir un nom de région",
     Champ::Region, false},
    {"region_existante", "", "", Requete::AjouteRegion, QStringLiteral("Loire"),
     "Ce nom  de region existe déjà", Champ::Region, true},
    {"region_sans_accent", "", "", Requete::AjouteRegion, QStringLiteral("RHONE"),
     "Ce nom  de region existe déjà sous la forme 'Rhône'", Champ::Region, true},
    {"region_trop_longue", "", "", Requete::AjouteRegion, k255,
     "Le nom ne doit pas dépasser 50 caractères : celui-ci en compte 255.", Champ::Region, true},
    {"retrait_sans_region", "", "", Requete::SupprimeRegion, {}, "Choisir une région", Champ::Aucun, false},
    {"retrait_region_occupee",
     "Bordeaux",
     "",
     Requete::SupprimeRegion,
     {},
     "Supprimer ou réaffecter d'abord les appellations associées à cette région",
     Champ::Aucun,
     false},
    {"renommer_sans_region", "", "", Requete::RenommeRegion, QStringLiteral("Val de Loire"),
     "Choisir une région", Champ::Aucun, false},
    {"renommer_region_vide",
     "Loire",
     "",
     Requete::RenommeRegion,
     {},
     "Saisir le nouveau nom dans le champ région",
     Champ::Region,
     false},
    {"renommer_region_existante", "Loire", "", Requete::RenommeRegion, QStringLiteral("Bordeaux"),
     "Saisir un nom de région qui n'existe pas", Champ::Region, true},
    {"renommer_region_autre_casse", "Loire", "", Requete::RenommeRegion, QStringLiteral("bourgogne"),
     "Saisir un nom de région qui n'existe pas (la région 'Bourgogne' existe déjà)", Champ::Region, true},
    {"appellation_vide",
     "Loire",
     "",
     Requete::AjouteAppellation,
     {},
     "Saisir un nom d'appellation",
     Champ::Appellation,
     false},
    {"appellation_d_une_autre_region", "Loire", "", Requete::AjouteAppellation, QStringLiteral("Margaux"),
     "Ce nom d'appellation existe déjà et est associé à la région 'Bordeaux'", Champ::Appellation, true},
    {"appellation_sans_accents_ni_tirets", "Loire", "", Requete::AjouteAppellation,
     QStringLiteral("saint emilion  GRAND cru"),
     "Ce nom d'appellation existe déjà sous la forme 'Saint-Émilion grand cru' et est associé à la région "
     "'Bordeaux'",
     Champ::Appellation, true},
    {"appellation_sans_region", "", "", Requete::AjouteAppellation, QStringLiteral("Vouvray"),
     "Choisir une région", Champ::Aucun, false},
    {"appellation_trop_longue", "Loire", "", Requete::AjouteAppellation, k51,
     "Le nom ne doit pas dépasser 50 caractères : celui-ci en compte 51.", Champ::Appellation, true},
    {"renommer_sans_appellation", "Bordeaux", "", Requete::RenommeAppellation, QStringLiteral("Pomerol"),
     "Choisir une appellation", Champ::Aucun, false},
    {"renommer_appellation_vide",
     "Bordeaux",
     "Margaux",
     Requete::RenommeAppellation,
     {},
     "Saisir le nouveau nom dans le champ appellation",
     Champ::Appellation,
     false},
    {"renommer_sur_une_autre", "Bordeaux", "Margaux", Requete::RenommeAppellation, QStringLiteral("Chablis"),
     "Ce nom d'appellation existe déjà et est associé à la région 'Bourgogne'", Champ::Appellation, true},
    {"renommer_trop_long", "Bordeaux", "Margaux", Requete::RenommeAppellation, k255,
     "Le nom ne doit pas dépasser 50 caractères : celui-ci en compte 255.", Champ::Appellation, true},
    {"reaffecter_sans_appellation",
     "Bordeaux",
     "",
     Requete::Reaffecte,
     {},
     "Choisir une appellation",
     Champ::Aucun,
     false},
    {"supprimer_sans_appellation",
     "Bordeaux",
     "",
     Requete::SupprimeAppellation,
     {},
     "Choisir une appellation",
     Champ::Aucun,
     false},
};

// One instance of the fixture per row of kRefus.
class Refus : public Editeur_, public ::testing::WithParamInterface<Refus_> {};

TEST_P(Refus, ShowsItsMessageSendsBackToTheFieldAndWritesNothing) {
    const Refus_& c = GetParam();
    // Both tables are read before anything is selected, so the final comparison covers every write
    // of the request.
    const auto table = tableAppellations();
    const auto avant = vins();
    choisit(QString::fromUtf8(c.region), QString::fromUtf8(c.appellation));
    // The region list is taken after the selection, because choosing may change what the editor
    // shows.
    const QStringList regions = editeur_->regions();

    // The scripted dialogs answer Ok to the one message expected. Its text and kind are checked
    // again below from the recorded calls.
    vinorium::test::ScriptedDialogs dlg;
    dlg.expectMessage(QString::fromUtf8(c.message), Answer::Ok);
    EditeurAppellations::Resultat r;
    switch (c.requete) {
        case Requete::AjouteRegion:
            r = editeur_->AjouteRegion(c.saisie);
            break;
        case Requete::SupprimeRegion:
            r = editeur_->SupprimeRegion();
            break;
        case Requete::RenommeRegion:
            r = editeur_->RenommeRegion(c.saisie);
            break;
        case Requete::AjouteAppellation:
            r = editeur_->AjouteAppellation(c.saisie);
            break;
        case Requete::RenommeAppellation:
            r = editeur_->RenommeAppellation(c.saisie);
            break;
        case Requete::Reaffecte:
            r = editeur_->ReaffecteAppellation();
            break;
        case Requete::SupprimeAppellation:
            r = editeur_->SupprimeAppellation();
            break;
    }
    ASSERT_TRUE(dlg.done());
    ASSERT_EQ(dlg.calls().size(), 1u);
    EXPECT_EQ(dlg.calls().front().text, QString::fromUtf8(c.message));  // the whole message
    EXPECT_EQ(dlg.calls().front().kind, DialogService::Kind::Information);
    EXPECT_EQ(r.issue, Issue::Refuse);
    EXPECT_EQ(r.champ, c.champ);
    EXPECT_EQ(r.selectionne, c.selectionne);
    // A refused request never reaches the choice function.
    EXPECT_TRUE(choix_.appels.isEmpty());
    EXPECT_EQ(editeur_->regions(), regions);
    // The selection made before the request is kept, or none is still selected when the case named
    // no region.
    EXPECT_EQ(regionCourante(), QString::fromUtf8(c.region));
    EXPECT_EQ(tableAppellations(), table);
    EXPECT_EQ(vins(), avant);
    EXPECT_FALSE(editeur_->modifie());
}

// Each instance is named after the case's nom. gtest accepts only letters, digits and underscores
// in these names, which the case names follow.
INSTANTIATE_TEST_SUITE_P(Editeur, Refus, ::testing::ValuesIn(kRefus),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Regions ----

TEST_F(Editeur_, AddedRegionLivesInTheListUntilItGetsAnAppellation) {
    const auto table = tableAppellations();
    // The typed name is trimmed before it is listed.
    ASSERT_EQ(editeur_->AjouteRegion(QStringLiteral("  Jura ")).issue, Issue::Fait);
    EXPECT_EQ(editeur_->regions().last(), QStringLiteral("Jura"));  // at the end, trimmed
    EXPECT_EQ(regionCourante(), QStringLiteral("Jura"));
    EXPECT_TRUE(editeur_->appellations().isEmpty());
    // A region without appellation has no row, because Appellations stores regions only through
    // the appellations that name them.
    EXPECT_EQ(tableAppellations(), table);  // nothing written
    EXPECT_FALSE(editeur_->modifie());

    // A region without appellation is removed from the list alone.
    ASSERT_EQ(editeur_->SupprimeRegion().issue, Issue::Fait);
    EXPECT_FALSE(editeur_->regions().contains(QStringLiteral("Jura")));
    EXPECT_EQ(editeur_->regionCourante(), -1);

    // Renamed before it holds anything: the list only.
    editeur_->AjouteRegion(QStringLiteral("Jura"));
    // Renaming a region that holds nothing changes the list only, so the table still matches its
    // first snapshot.
    ASSERT_EQ(editeur_->RenommeRegion(QStringLiteral("Jura et Savoie")).issue, Issue::Fait);
    EXPECT_EQ(regionCourante(), QStringLiteral("Jura et Savoie"));
    EXPECT_EQ(tableAppellations(), table);

    // Its first appellation makes it real; the apostrophe is kept as typed.
    ASSERT_EQ(editeur_->AjouteAppellation(QStringLiteral("L'Étoile")).issue, Issue::Fait);
    EXPECT_TRUE(tableAppellations().contains(
        QStringList({QStringLiteral("L'Étoile"), QStringLiteral("Jura et Savoie")})));
    EXPECT_EQ(regionCourante(), QStringLiteral("Jura et Savoie"));
    EXPECT_EQ(appellationCourante(), QStringLiteral("L'Étoile"));
    EXPECT_TRUE(editeur_->modifie());
    // Once a row is written, modifie() turns true and ResultatFenetre gives -1.
    EXPECT_EQ(editeur_->ResultatFenetre(), -1);
}

// Jura and Savoie exist only in the list. Writing Vouvray makes the editor refill its regions from
// the table, which has no row for them. Loire and its new appellation stay selected, listed by
// name as Sancerre, Vouvray.
TEST_F(Editeur_, RefillOfTheRegionListDropsTheAddedRegionsLeftEmpty) {
    editeur_->AjouteRegion(QStringLiteral("Jura"));
    editeur_->AjouteRegion(QStringLiteral("Savoie"));
    choisit(QStringLiteral("Loire"));
    ASSERT_EQ(editeur_->AjouteAppellation(QStringLiteral("Vouvray")).issue, Issue::Fait);
    EXPECT_FALSE(editeur_->regions().contains(QStringLiteral("Jura")));
    EXPECT_FALSE(editeur_->regions().contains(QStringLiteral("Savoie")));
    EXPECT_EQ(regionCourante(), QStringLiteral("Loire"));
    EXPECT_EQ(editeur_->appellations(), (QStringList{QStringLiteral("Sancerre"), QStringLiteral("Vouvray")}));
    EXPECT_EQ(appellationCourante(), QStringLiteral("Vouvray"));
}

TEST_F(Editeur_, RenamedRegionReachesEveryAppellationAndTheRegionOfEveryWine) {
    choisit(QStringLiteral("Bordeaux"));
    // The rename reaches every row of Bordeaux's appellations, and through them the region shown
    // for their wines.
    ASSERT_EQ(editeur_->RenommeRegion(QStringLiteral("Bordelais")).issue, Issue::Fait);
    EXPECT_EQ(regionCourante(), QStringLiteral("Bordelais"));
    EXPECT_FALSE(editeur_->regions().contains(QStringLiteral("Bordeaux")));
    EXPECT_EQ(editeur_->appellations().size(), 5);
    // Every visible wine but the Chablis belongs to an appellation of Bordeaux, so each must now
    // show Bordelais.
    for (const QStringList& vin : vinsVisibles()) {
        if (vin.at(0) != QString::number(chablis_)) {
            EXPECT_EQ(vin.at(2), QStringLiteral("Bordelais")) << vin.join(u'|').toStdString();
        }
    }
    // Five counts the three Bordeaux supérieur wines, the one typed in lower case included, plus
    // Margaux and Chablis.
    EXPECT_EQ(vinsVisibles().size(), 5);
    EXPECT_TRUE(editeur_->modifie());

    // Its own case or accents may change.
    ASSERT_EQ(editeur_->RenommeRegion(QStringLiteral("BORDELAIS")).issue, Issue::Fait);
    EXPECT_EQ(regionCourante(), QStringLiteral("BORDELAIS"));
}

// Médoc exists only in the list until Margaux moves to it. That move writes Médoc's first row.
TEST_F(Editeur_, MovedAppellationLeavesItsRegionAndMayMakeAnAddedRegionReal) {
    editeur_->AjouteRegion(QStringLiteral("Médoc"));
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Margaux"));
    choix_.choisira(QStringLiteral("Médoc"));
    ASSERT_EQ(editeur_->ReaffecteAppellation().issue, Issue::Fait);
    ASSERT_EQ(choix_.appels.size(), 1);
    EXPECT_EQ(choix_.appels[0].titre, QString());
    EXPECT_EQ(choix_.appels[0].invite, QStringLiteral("Sélectionner une région"));
    // Every listed region but the current one, the added one last.
    EXPECT_EQ(choix_.appels[0].elements,
              (QStringList{QStringLiteral("Alsace"), QStringLiteral("Bourgogne"), QStringLiteral("Champagne"),
                           QStringLiteral("Loire"), QStringLiteral("Rhône"), QStringLiteral("Médoc")}));
    EXPECT_EQ(regionCourante(), QStringLiteral("Bordeaux"));
    EXPECT_FALSE(editeur_->appellations().contains(QStringLiteral("Margaux")));
    EXPECT_TRUE(
        tableAppellations().contains(QStringList({QStringLiteral("Margaux"), QStringLiteral("Médoc")})));
    EXPECT_TRUE(vinsVisibles().contains(
        QStringList({QString::number(margaux_), QStringLiteral("Margaux"), QStringLiteral("Médoc")})));
    EXPECT_TRUE(editeur_->PeutFermer());  // Médoc holds an appellation now

    // Cancelled: nothing moves.
    const auto table = tableAppellations();
    // Sauternes is chosen here because Margaux has already left Bordeaux.
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Sauternes"));
    // A -1 answer cancels the move, so the table must match the snapshot just taken.
    choix_.reponse = [](const QStringList&) { return -1; };
    EXPECT_EQ(editeur_->ReaffecteAppellation().issue, Issue::Abandonne);
    EXPECT_EQ(tableAppellations(), table);
}

TEST_F(Editeur_, AppellationsWithoutRegionAreListedAndMayBeGivenOne) {
    // Null region: the appellation is listed under an empty region name.
    programme().dbBase.execute(
        QStringLiteral("INSERT INTO Appellations (Appellation, Region) VALUES ('Cahors', Null)"));
    editeur_->Charge();
    EXPECT_EQ(regionCourante(), QString());  // listed first, as an empty name
    EXPECT_EQ(editeur_->appellations(), QStringList{QStringLiteral("Cahors")});
    // Renaming the empty-named region gives the region to the appellations that had none, and the
    // empty entry leaves the list.
    ASSERT_EQ(editeur_->RenommeRegion(QStringLiteral("Sud-Ouest")).issue, Issue::Fait);
    EXPECT_TRUE(
        tableAppellations().contains(QStringList({QStringLiteral("Cahors"), QStringLiteral("Sud-Ouest")})));
    EXPECT_FALSE(editeur_->regions().contains(QString()));
    EXPECT_EQ(regionCourante(), QStringLiteral("Sud-Ouest"));
}

// ---- Appellations and their wines ----

TEST_F(Editeur_, RenamedAppellationReachesEveryWineWhateverItsCase) {
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Bordeaux supérieur"));
    // A change of case only is accepted for the appellation's own name. It must reach all three
    // wines, the one stored as "bordeaux supérieur" included.
    ASSERT_EQ(editeur_->RenommeAppellation(QStringLiteral("Bordeaux Supérieur")).issue, Issue::Fait);
    EXPECT_EQ(appellationCourante(), QStringLiteral("Bordeaux Supérieur"));
    EXPECT_TRUE(tableAppellations().contains(
        QStringList({QStringLiteral("Bordeaux Supérieur"), QStringLiteral("Bordeaux")})));
    for (int cptr : superieurs_) {
        EXPECT_TRUE(
            vins().contains(QStringList({QString::number(cptr), QStringLiteral("Bordeaux Supérieur")})))
            << cptr;
    }
    EXPECT_TRUE(vins().contains(QStringList({QString::number(margaux_), QStringLiteral("Margaux")})));
    EXPECT_EQ(vinsVisibles().size(), 5);  // no wine left out of the lists
    EXPECT_EQ(editeur_->ResultatFenetre(), -1);

    // A name with apostrophes, then the same name again: nothing to do.
    ASSERT_EQ(editeur_->RenommeAppellation(QStringLiteral("Côtes de l'Entre-deux-Mers d'en haut")).issue,
              Issue::Fait);
    EXPECT_EQ(vins().at(0).at(1), QStringLiteral("Côtes de l'Entre-deux-Mers d'en haut"));
    // Renaming to the name the appellation already holds writes nothing and ends as Abandonne.
    EXPECT_EQ(editeur_->RenommeAppellation(QStringLiteral("Côtes de l'Entre-deux-Mers d'en haut")).issue,
              Issue::Abandonne);
}

TEST_F(Editeur_, DeletingAnAppellationUsedByThreeWinesMovesThemFirst) {
    // Bordeaux supérieur has three wines. The scripted choice sends them to the appellation
    // Bordeaux.
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Bordeaux supérieur"));
    choix_.choisira(QStringLiteral("Bordeaux"));
    vinorium::test::ScriptedDialogs dlg;
    // The whole confirmation is given here as shown, its wording included.
    dlg.expectMessage(
        QStringLiteral("Cette appellation est utilisée par 3 vin(s). \nSi vous confirmer la "
                       "suppression, les vins utilisant cette appellation seront réaffectés sur "
                       "une autre appellation de votre choix. Voulez-vous vraiment supprimer cette "
                       "appellation ?"),
        Answer::Yes);
    ASSERT_EQ(editeur_->SupprimeAppellation().issue, Issue::Fait);
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(dlg.calls().front().kind, DialogService::Kind::Confirmation);
    EXPECT_EQ(dlg.calls().front().buttons, DialogService::Buttons::YesNo);
    ASSERT_EQ(choix_.appels.size(), 1);
    EXPECT_EQ(choix_.appels[0].titre, QStringLiteral("Réaffectation d'appellation"));
    EXPECT_EQ(choix_.appels[0].invite, QStringLiteral("Sélectionner une appellation"));
    EXPECT_FALSE(choix_.appels[0].elements.contains(QStringLiteral("Bordeaux supérieur")));
    // The table holds 12 appellations. The one being deleted is not offered, which leaves 11, with
    // Bordeaux first.
    EXPECT_EQ(choix_.appels[0].elements.size(), 11);
    EXPECT_EQ(choix_.appels[0].elements.first(), QStringLiteral("Bordeaux"));

    for (int cptr : superieurs_) {
        EXPECT_TRUE(vins().contains(QStringList({QString::number(cptr), QStringLiteral("Bordeaux")})))
            << cptr;
    }
    EXPECT_EQ(vinsVisibles().size(), 5);  // no wine left without appellation
    EXPECT_FALSE(editeur_->appellations().contains(QStringLiteral("Bordeaux supérieur")));
    // 12 rows minus the deleted one leave 11, and no wine is lost from the lists.
    EXPECT_EQ(tableAppellations().size(), 11);
    EXPECT_TRUE(editeur_->modifie());
}

// Three ways to stop a deletion. Answering No to the wine count stops before any choice. Answering
// Yes and then cancelling the choice with -1 stops too. An unused appellation gets a shorter
// question, and No stops it.
TEST_F(Editeur_, DeletionDeclinedOrItsChoiceCancelledChangesNothing) {
    const auto table = tableAppellations();
    const auto avant = vins();
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Margaux"));
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Cette appellation est utilisée par 1 vin(s)."), Answer::No);
        EXPECT_EQ(editeur_->SupprimeAppellation().issue, Issue::Abandonne);
        EXPECT_TRUE(choix_.appels.isEmpty());
    }
    {
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Cette appellation est utilisée par 1 vin(s)."), Answer::Yes);
        EXPECT_EQ(editeur_->SupprimeAppellation().issue, Issue::Abandonne);  // the choice answers -1
        EXPECT_EQ(choix_.appels.size(), 1);
    }
    {
        // Sancerre has no wine, so only the plain question is asked.
        choisit(QStringLiteral("Loire"), QStringLiteral("Sancerre"));
        vinorium::test::ScriptedDialogs dlg;
        dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer l'appellation 'Sancerre'?"),
                          Answer::No);
        EXPECT_EQ(editeur_->SupprimeAppellation().issue, Issue::Abandonne);
    }
    EXPECT_EQ(tableAppellations(), table);
    EXPECT_EQ(vins(), avant);
    EXPECT_FALSE(editeur_->modifie());
}

// Deleting Sancerre leaves Loire without appellation, yet still listed. Jura is added after it, so
// Loire comes first among the empty regions. Closing asks about Loire only: No keeps the window
// open with Loire selected, and Yes lets it close.
TEST_F(Editeur_, UnusedAppellationGoesAfterOneQuestionAndItsEmptiedRegionIsAskedAboutOnClosing) {
    choisit(QStringLiteral("Loire"), QStringLiteral("Sancerre"));
    vinorium::test::ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Voulez-vous vraiment supprimer l'appellation 'Sancerre'?"),
                      Answer::Yes);
    ASSERT_EQ(editeur_->SupprimeAppellation().issue, Issue::Fait);
    EXPECT_TRUE(editeur_->appellations().isEmpty());
    EXPECT_TRUE(editeur_->regions().contains(QStringLiteral("Loire")));  // until the list is refilled
    EXPECT_TRUE(choix_.appels.isEmpty());

    // Closing: the first listed region without appellation is asked about, once.
    editeur_->AjouteRegion(QStringLiteral("Jura"));
    choisit(QStringLiteral("Alsace"));
    const QString question = QStringLiteral(
        "La région 'Loire' n'a pas d'appellation associée. Elle ne sera pas prise en compte. Confirmez-vous "
        "la "
        "sortie d'écran ?");
    dlg.expectMessage(question, Answer::No);
    EXPECT_FALSE(editeur_->PeutFermer());
    EXPECT_EQ(regionCourante(), QStringLiteral("Loire"));
    EXPECT_TRUE(editeur_->appellations().isEmpty());
    dlg.expectMessage(question, Answer::Yes);
    EXPECT_TRUE(editeur_->PeutFermer());
    EXPECT_TRUE(dlg.done());
    EXPECT_EQ(editeur_->ResultatFenetre(), -1);
}

TEST_F(Editeur_, DeletionIsRefusedWhenNoOtherAppellationCanTakeTheWines) {
    // The rows are removed through the fixture, not the editor, so Charge() must reload the lists.
    // Only Margaux is left, with Bordeaux its only region.
    cellar_->exec(QStringLiteral("DELETE FROM Appellations WHERE Appellation <> 'Margaux'"));
    editeur_->Charge();
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Margaux"));
    vinorium::test::ScriptedDialogs dlg;
    dlg.expectMessage(QStringLiteral("Aucune autre appellation ne peut recevoir les vins de celle-ci"),
                      Answer::Ok);
    // With no other appellation to receive the wines, the deletion is refused before any choice is
    // asked.
    EXPECT_EQ(editeur_->SupprimeAppellation().issue, Issue::Refuse);
    dlg.expectMessage(QStringLiteral("Aucune autre région ne peut recevoir cette appellation"), Answer::Ok);
    // With no other region, the move is refused the same way.
    EXPECT_EQ(editeur_->ReaffecteAppellation().issue, Issue::Refuse);
    EXPECT_EQ(tableAppellations().size(), 1);
    EXPECT_TRUE(choix_.appels.isEmpty());
}

// ---- One transaction for both tables ----

struct Panne_ {
    const char* nom;
    const char* declencheur;  // makes one statement of the request fail
    const char* instruction;  // the start of the statement named in the error
    bool supprime;            // delete Bordeaux supérieur, its wines going to Bordeaux; else rename it
};

void PrintTo(const Panne_& c, std::ostream* os) {
    *os << c.nom;
}

// RAISE(ABORT) fails the statement with the text "disque plein".
// suppression_refusee_apres_les_vins fails the delete after the wines were moved, so the
// transaction must undo an update that had already succeeded.
const Panne_ kPannes[] = {
    {"renommer_vins_refuses",
     "CREATE TRIGGER panne BEFORE UPDATE ON Vins BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
     "Erreur SQL : UPDATE Vins SET Appellation = 'Bordeaux Supérieur' WHERE Appellation = 'Bordeaux "
     "supérieur'",
     false},
    {"renommer_appellation_refusee",
     "CREATE TRIGGER panne BEFORE UPDATE ON Appellations BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
     "Erreur SQL : UPDATE Appellations SET Appellation = 'Bordeaux Supérieur'", false},
    {"suppression_refusee_apres_les_vins",
     "CREATE TRIGGER panne BEFORE DELETE ON Appellations BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
     "Erreur SQL : DELETE FROM Appellations WHERE Appellation = 'Bordeaux supérieur'", true},
    {"suppression_vins_refuses",
     "CREATE TRIGGER panne BEFORE UPDATE ON Vins BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
     "Erreur SQL : UPDATE Vins SET Appellation = 'Bordeaux' WHERE Appellation = 'Bordeaux supérieur'", true},
};

// One instance of the fixture per row of kPannes.
class Panne : public Editeur_, public ::testing::WithParamInterface<Panne_> {};

TEST_P(Panne, LeavesBothTablesAsTheyWereAndSaysSoOnce) {
    const Panne_& c = GetParam();
    // The trigger goes in before the snapshots. It changes no row, only what later statements may
    // do.
    sqlite(c.declencheur);
    const auto table = tableAppellations();
    const auto avant = vins();
    choisit(QStringLiteral("Bordeaux"), QStringLiteral("Bordeaux supérieur"));
    vinorium::test::ScriptedDialogs dlg;
    EditeurAppellations::Resultat r;
    if (c.supprime) {
        choix_.choisira(QStringLiteral("Bordeaux"));
        // A deletion first asks for confirmation and the target appellation. The error comes only
        // after that, when the statements run.
        dlg.expectMessage(QStringLiteral("Cette appellation est utilisée par 3 vin(s)."), Answer::Yes);
        dlg.expectMessage(QString::fromUtf8(c.instruction), Answer::Ok);
        r = editeur_->SupprimeAppellation();
    } else {
        dlg.expectMessage(QString::fromUtf8(c.instruction), Answer::Ok);
        r = editeur_->RenommeAppellation(QStringLiteral("Bordeaux Supérieur"));
    }
    EXPECT_TRUE(dlg.done());
    // The last dialog is an error that carries the trigger's text, after the scripted start of the
    // failed statement.
    EXPECT_EQ(dlg.calls().back().kind, DialogService::Kind::Error);
    EXPECT_TRUE(dlg.calls().back().text.contains(QStringLiteral("disque plein")));
    EXPECT_EQ(r.issue, Issue::Echec);
    EXPECT_EQ(tableAppellations(), table);
    EXPECT_EQ(vins(), avant);
    // No transaction is left open after the failure, and both tables match their snapshots.
    EXPECT_FALSE(programme().dbBase.inTransaction());
    EXPECT_FALSE(editeur_->modifie());
    // The lists show the table as it is, the appellation still chosen.
    EXPECT_EQ(appellationCourante(), QStringLiteral("Bordeaux supérieur"));
    EXPECT_EQ(editeur_->appellations().size(), 5);
}

// Named after each case's nom, like the refusal cases.
INSTANTIATE_TEST_SUITE_P(Editeur, Panne, ::testing::ValuesIn(kPannes),
                         [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace vinorium::appellations::test
