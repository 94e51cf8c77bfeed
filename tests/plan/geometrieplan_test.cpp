// The plan editor's geometry without its window: new cell numbers, the
// neighbour an arrow reaches, the keyboard edits with their bounds, and the
// whole-plan save of table PLAN on temporary cellars.

#include "plan/geometrieplan.h"

#include "data/engine/database.h"
#include "support/cellarfixtures.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vinorium::plan {

void PrintTo(const Cellule& c, std::ostream* os) {
    *os << "{" << c.gauche << ", " << c.haut << ", " << c.largeur << ", " << c.hauteur << ", n°" << c.indexe
        << "}";
}

namespace {

Cellule numero(int n) {
    return {0, 0, 20, 20, n};
}

// ---- New cell number ----

struct CasNumero {
    const char* nom;
    QList<int> numeros;
    int attendu;
};

class NouveauNumero_ : public ::testing::TestWithParam<CasNumero> {};

TEST_P(NouveauNumero_, PremierNumeroLibre) {
    QList<Cellule> cellules;
    for (const int n : GetParam().numeros) {
        cellules.append(numero(n));
    }
    EXPECT_EQ(NouveauNumero(cellules), GetParam().attendu);
}

const CasNumero kNumeros[] = {
    {"PlanVide", {}, 1},
    {"TrouApres2", {1, 2, 4}, 3},
    {"SansTrou", {1, 2, 3}, 4},
    {"UnManquant", {2, 3}, 1},
    {"DesordreEtDoublons", {4, 1, 2, 1}, 3},
    {"ZeroIgnore", {0, 1}, 2},
};
INSTANTIATE_TEST_SUITE_P(Plan, NouveauNumero_, ::testing::ValuesIn(kNumeros),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Neighbour of an arrow ----

struct CasVoisin {
    const char* nom;
    QList<Cellule> cellules;  // the first is the selected one
    Direction direction;
    int attendu;
};

class Voisin_ : public ::testing::TestWithParam<CasVoisin> {};

TEST_P(Voisin_, ChoisitLaBonneCellule) {
    EXPECT_EQ(Voisin(GetParam().cellules, 0, GetParam().direction), GetParam().attendu);
}

const CasVoisin kVoisins[] = {
    // A cell on other rows is nearer in a straight line, but the one sharing
    // the rows wins.
    {"DroitePrefereLesMemesLignes",
     {{0, 0, 20, 20, 1}, {25, 25, 20, 20, 2}, {150, 5, 20, 20, 3}},
     Direction::Droite,
     2},
    {"LePlusProcheSurLesMemesLignes",
     {{0, 0, 20, 20, 1}, {90, 0, 20, 20, 2}, {40, 10, 20, 20, 3}},
     Direction::Droite,
     2},
    // Same gap below: the left one, though it comes later.
    {"BasAEgaliteLaPlusAGauche",
     {{50, 0, 20, 20, 1}, {60, 40, 20, 20, 2}, {40, 40, 20, 20, 3}},
     Direction::Bas,
     2},
    {"GaucheAEgaliteLaPlusHaute",
     {{100, 20, 20, 20, 1}, {60, 30, 20, 20, 2}, {60, 10, 20, 20, 3}},
     Direction::Gauche,
     2},
    {"HautAEgaliteToutEgalLaPremiere",
     {{40, 100, 20, 20, 1}, {40, 50, 20, 20, 2}, {40, 50, 20, 20, 3}},
     Direction::Haut,
     1},
    // No cell shares the rows: the smallest angle from the direction.
    {"SansRecouvrementLePlusPetitAngle",
     {{0, 0, 20, 20, 1}, {100, 100, 20, 20, 2}, {40, 25, 20, 20, 3}},
     Direction::Droite,
     2},
    {"SansRecouvrementBasAngle",
     {{0, 0, 20, 20, 1}, {60, 30, 20, 20, 2}, {25, 100, 20, 20, 3}},
     Direction::Bas,
     2},
    // A cell sharing the rows, met after a nearer angled one, replaces it.
    {"LeRecouvrementRemplaceLAngle",
     {{0, 0, 20, 20, 1}, {25, 22, 20, 20, 2}, {180, 10, 20, 20, 3}},
     Direction::Droite,
     2},
    {"RienAGauche", {{0, 0, 20, 20, 1}, {40, 0, 20, 20, 2}}, Direction::Gauche, -1},
    {"RienEnHaut", {{0, 0, 20, 20, 1}, {0, 40, 20, 20, 2}}, Direction::Haut, -1},
    // A cell wider than the selected one, reaching past it, is not to its left.
    {"EnglobanteNiAGaucheNiADroite", {{50, 0, 20, 20, 1}, {40, 0, 100, 20, 2}}, Direction::Gauche, -1},
    {"SeulSurLePlan", {{0, 0, 20, 20, 1}}, Direction::Bas, -1},
};
INSTANTIATE_TEST_SUITE_P(Plan, Voisin_, ::testing::ValuesIn(kVoisins),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ---- Keys ----

struct CasTouche {
    const char* nom;
    QList<Cellule> cellules;
    int selection;
    int key;
    Qt::KeyboardModifiers modificateurs;
    QList<Cellule> attendu;
    int selectionAttendue;
};

class Touche_ : public ::testing::TestWithParam<CasTouche> {};

TEST_P(Touche_, ModifieLePlan) {
    const CasTouche& cas = GetParam();
    PlanCave plan(cas.cellules);
    plan.Selectionne(cas.selection);
    plan.Touche(cas.key, cas.modificateurs.testFlag(Qt::ShiftModifier),
                cas.modificateurs.testFlag(Qt::ControlModifier));
    EXPECT_EQ(plan.cellules(), cas.attendu);
    EXPECT_EQ(plan.selection(), cas.selectionAttendue);
}

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
const QList<Cellule> kDeux = {{0, 0, 20, 20, 1}, {40, 0, 30, 20, 2}};

const CasTouche kTouches[] = {
    {"ShiftGaucheRetrecit", {{0, 0, 30, 20, 1}}, 0, Qt::Key_Left, kShift, {{0, 0, 20, 20, 1}}, 0},
    {"ShiftGaucheNeDescendPasSous10", {{0, 0, 10, 20, 1}}, 0, Qt::Key_Left, kShift, {{0, 0, 10, 20, 1}}, 0},
    {"ShiftHautJusqua10", {{0, 0, 20, 15, 1}}, 0, Qt::Key_Up, kShift, {{0, 0, 20, 10, 1}}, 0},
    {"ShiftDroiteJusquauBord", {{195, 0, 20, 20, 1}}, 0, Qt::Key_Right, kShift, {{195, 0, 25, 20, 1}}, 0},
    {"ShiftDroiteAuBord", {{200, 0, 20, 20, 1}}, 0, Qt::Key_Right, kShift, {{200, 0, 20, 20, 1}}, 0},
    {"ShiftBasAuBord", {{0, 120, 20, 20, 1}}, 0, Qt::Key_Down, kShift, {{0, 120, 20, 20, 1}}, 0},
    {"CtrlDroiteDeplace", {{0, 0, 20, 20, 1}}, 0, Qt::Key_Right, kCtrl, {{10, 0, 20, 20, 1}}, 0},
    {"CtrlDroiteContreLeBord", {{200, 0, 20, 20, 1}}, 0, Qt::Key_Right, kCtrl, {{200, 0, 20, 20, 1}}, 0},
    {"CtrlDroiteJusquauBord", {{195, 0, 20, 20, 1}}, 0, Qt::Key_Right, kCtrl, {{200, 0, 20, 20, 1}}, 0},
    {"CtrlGaucheJusqua0", {{5, 0, 20, 20, 1}}, 0, Qt::Key_Left, kCtrl, {{0, 0, 20, 20, 1}}, 0},
    {"CtrlHautEn0", {{0, 0, 20, 20, 1}}, 0, Qt::Key_Up, kCtrl, {{0, 0, 20, 20, 1}}, 0},
    {"CtrlBasJusquauBord", {{0, 115, 20, 20, 1}}, 0, Qt::Key_Down, kCtrl, {{0, 120, 20, 20, 1}}, 0},
    // A cell of an old plan, outside the area or below the smallest side,
    // is left as it is rather than pushed the wrong way.
    {"HorsZoneNeRecourePas", {{230, 0, 20, 20, 1}}, 0, Qt::Key_Right, kCtrl, {{230, 0, 20, 20, 1}}, 0},
    {"TropEtroiteNeGrossitPas", {{0, 0, 5, 20, 1}}, 0, Qt::Key_Left, kShift, {{0, 0, 5, 20, 1}}, 0},
    {"GaucheNegativeNeRecoulePas", {{-5, 0, 20, 20, 1}}, 0, Qt::Key_Left, kCtrl, {{-5, 0, 20, 20, 1}}, 0},
    // Shift and Control together, or none: the arrow moves the selection.
    {"ShiftCtrlNavigue", kDeux, 0, Qt::Key_Right, kShift | kCtrl, kDeux, 1},
    {"FlecheSeuleNavigue", kDeux, 1, Qt::Key_Left, {}, kDeux, 0},
    {"AltNavigue", kDeux, 0, Qt::Key_Right, Qt::AltModifier, kDeux, 1},
    {"SansVoisinRienNeChange", kDeux, 1, Qt::Key_Right, {}, kDeux, 1},
    // Adding: the selected cell's size at (0, 0), the new number, selected.
    {"CtrlInsereAjoute", kDeux, 1, Qt::Key_Insert, kCtrl, kDeux + QList<Cellule>{{0, 0, 30, 20, 3}}, 2},
    {"CtrlInserePlanVide", {}, -1, Qt::Key_Insert, kCtrl, {{0, 0, 20, 20, 1}}, 0},
    {"InsereSansCtrlRien", kDeux, 0, Qt::Key_Insert, {}, kDeux, 0},
    {"ShiftInsereRien", kDeux, 0, Qt::Key_Insert, kShift, kDeux, 0},
    {"CtrlInsereSansSelectionRien", kDeux, -1, Qt::Key_Insert, kCtrl, kDeux, -1},
    {"CtrlFlecheSansSelectionRien", kDeux, -1, Qt::Key_Right, kCtrl, kDeux, -1},
    // Removing: the first cell is selected after.
    {"CtrlSupprimeRetire", kDeux, 1, Qt::Key_Delete, kCtrl, {{0, 0, 20, 20, 1}}, 0},
    {"CtrlSupprimeDerniere", {{0, 0, 20, 20, 1}}, 0, Qt::Key_Delete, kCtrl, {}, -1},
    {"SupprimeSansCtrlRien", kDeux, 1, Qt::Key_Delete, {}, kDeux, 1},
    {"AutreToucheRien", kDeux, 0, Qt::Key_A, kCtrl, kDeux, 0},
};
INSTANTIATE_TEST_SUITE_P(Plan, Touche_, ::testing::ValuesIn(kTouches),
                         [](const auto& cas) { return std::string(cas.param.nom); });

TEST(PlanCave, UnNumeroSupprimeEstRepris) {
    PlanCave plan({numero(1), numero(2), numero(3)});
    plan.Selectionne(1);
    plan.Touche(Qt::Key_Delete, false, true);
    plan.Touche(Qt::Key_Insert, false, true);
    ASSERT_EQ(plan.cellules().size(), 3);
    EXPECT_EQ(plan.cellules().last().indexe, 2);
    EXPECT_EQ(plan.selection(), 2);
}

// ---- Table PLAN ----

class PlanEnBase : public ::testing::Test {
  protected:
    void SetUp() override {
        cellar_ =
            std::make_unique<vinorium::test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        cellar_->addPlanCell(1, 0, 0, 40, 30);
        cellar_->addPlanCell(2, 50, 0, 40, 30);
        cellar_->addPlanCell(3, 0, 40, 90, 20);
        ancien_ = PlanCave::Lit(cellar_->db());
    }
    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    QList<Cellule> ancien_;
};

TEST_F(PlanEnBase, LitLesCellulesDansLOrdre) {
    EXPECT_EQ(ancien_, (QList<Cellule>{{0, 0, 40, 30, 1}, {50, 0, 40, 30, 2}, {0, 40, 90, 20, 3}}));
}

TEST_F(PlanEnBase, SauveRemplaceLePlanEntier) {
    const QList<Cellule> nouveau = {{10, 10, 20, 20, 7}, {200, 120, 20, 20, 2}};
    ASSERT_TRUE(PlanCave::Sauve(cellar_->db(), nouveau));
    EXPECT_EQ(PlanCave::Lit(cellar_->db()), nouveau);
    ASSERT_TRUE(PlanCave::Sauve(cellar_->db(), {}));
    EXPECT_TRUE(PlanCave::Lit(cellar_->db()).isEmpty());
}

TEST_F(PlanEnBase, UneInstructionEnEchecLaisseLAncienPlanEntier) {
    // A unique number index makes the second insert fail, after the delete
    // and a first insert have run.
    cellar_->exec(QStringLiteral("CREATE UNIQUE INDEX NumeroUnique ON PLAN (Indexe)"));
    vinorium::test::ScriptedDialogs dialogues;
    dialogues.expectMessage(QStringLiteral("Le plan de cave n'a pas pu être enregistré"),
                            DialogService::Answer::Ok);
    EXPECT_FALSE(PlanCave::Sauve(cellar_->db(), {{0, 0, 20, 20, 5}, {30, 0, 20, 20, 5}}));
    EXPECT_TRUE(dialogues.done());
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].contains(QStringLiteral("INSERT INTO Plan")))
        << dialogues.messages()[0].toStdString();
    EXPECT_EQ(PlanCave::Lit(cellar_->db()), ancien_);
    EXPECT_FALSE(cellar_->db().inTransaction());
}

}  // namespace
}  // namespace vinorium::plan
