// The layout of reports: pages, band positions and texts, page breaks,
// groups and their totals, handlers, layout by steps.

#include "reports/miseenpage.h"

#include "etattest.h"

#include <gtest/gtest.h>

namespace vinorium::reports {
namespace {

// One fixed layout time for every test, so the dates in the footers and the compared documents
// never depend on the clock.
const QDateTime kMaintenant(QDate(2026, 7, 14), QTime(10, 0));

std::shared_ptr<Document> metEnPage(Etat& etat, SourceLignes& source) {
    MiseEnPage mise(etat, source, kMaintenant);
    // Runs the whole layout in one call. The by-steps test shows this gives the same document as
    // feeding lines in steps.
    mise.avance(0);
    // Any expression fault fails the calling test, but the document is still returned so the test
    // can go on checking it.
    EXPECT_TRUE(mise.erreurs().isEmpty()) << qPrintable(mise.erreurs().join(QLatin1Char('\n')));
    return mise.document();
}

// The names of the bands of a page, in order.
QStringList nomsBandes(const Page& page) {
    QStringList n;
    for (const BandePlacee& b : page.bandes) {
        n << b.nom;
    }
    return n;
}

// A4 at 96 pixels per inch is 210 mm by 297 mm, about 793.7 by 1122.5. The usable width is 793.7 -
// 718 = 75.7, about twice MmEnPixels(10), so 10 mm on each side. In landscape, 1122.5 - 1047 gives
// the same two margins.
TEST(Page, A4WithItsMarginsLeaves718PixelsAcrossInPortraitAnd1047InLandscape) {
    Etat etat;
    EXPECT_NEAR(etat.taillePage().width(), 793.7, 0.1);
    EXPECT_NEAR(etat.taillePage().height(), 1122.5, 0.1);
    EXPECT_EQ(etat.largeurUtile(), 718);
    EXPECT_NEAR(etat.zoneUtile().top(), MmEnPixels(15), 1e-9);
    EXPECT_NEAR(etat.zoneUtile().left(), MmEnPixels(10), 1e-9);
    etat.orientation = Orientation::Paysage;
    EXPECT_NEAR(etat.taillePage().width(), 1122.5, 0.1);
    EXPECT_EQ(etat.largeurUtile(), 1047);
    // A new Etat has no detail band; the bands come only from ajouteBande.
    EXPECT_EQ(etat.bande(GenreBande::Detail), nullptr);
}

TEST(MiseEnPage, PlacesTheBandsOfASmallReportOneUnderTheOther) {
    auto etat = test::etatCave();
    auto source = test::lignes(
        {{.region = "Bordeaux", .nom = "Château A", .millesime = 2005, .prix = "12,50", .quantite = 6},
         {.region = "Bordeaux", .nom = "Château B", .prix = "8,00", .quantite = 2, .type = "Blanc"},
         {.region = "Loire", .nom = "Vouvray", .millesime = 2010, .quantite = 3, .type = "Moelleux"}});
    const auto doc = metEnPage(*etat, *source);
    ASSERT_EQ(doc->nombrePages(), 1);
    const Page& p = doc->pages[0];
    EXPECT_EQ(nomsBandes(p),
              QStringList({"bndTitre", "bndGroup", "bndColonnes", "bndBlanc", "bndDetail", "bndDetail",
                           "bndGroup", "bndColonnes", "bndBlanc", "bndDetail", "bndPied"}));
    const QRectF zone = etat->zoneUtile();
    // Heights of the first ten bands: title 60, group header 23, column titles 16, blank 9, detail
    // 17 each. Each band starts where the one before it ends, from the top of the usable area.
    const double hauteurs[] = {60, 23, 16, 9, 17, 17, 23, 16, 9, 17};
    double y = zone.top();
    for (size_t i = 0; i < std::size(hauteurs); ++i) {
        EXPECT_NEAR(p.bandes[i].rect.top(), y, 1e-9) << i;
        EXPECT_NEAR(p.bandes[i].rect.height(), hauteurs[i], 1e-9) << i;
        EXPECT_EQ(p.bandes[i].rect.left(), zone.left());
        EXPECT_EQ(p.bandes[i].rect.width(), 718);
        y += hauteurs[i];
    }
    // The page footer is not placed after the last line; it is pinned so its bottom meets the
    // bottom of the usable area.
    EXPECT_NEAR(p.bandes.back().rect.bottom(), zone.bottom(), 1e-9);
    EXPECT_EQ(doc->textes(p, p.bandes[0]), QStringList({"Liste des Vins par Region"}));
    EXPECT_EQ(doc->textes(p, p.bandes[1]), QStringList({"Bordeaux", "2 vins / 8 bouteilles"}));
    EXPECT_EQ(doc->textes(p, p.bandes[2]), QStringList({"Nom", "Année", "Prix", "Quantité"}));
    EXPECT_EQ(doc->textes(p, p.bandes[4]), QStringList({"Château A", "2005", "12,50 €", "Qte : 6", "Rouge"}));
    // Château B has no vintage, so its year cell is empty. Vouvray has no price, which leaves only
    // " €".
    EXPECT_EQ(doc->textes(p, p.bandes[5]), QStringList({"Château B", "", "8,00 €", "Qte : 2", "Blanc"}));
    EXPECT_EQ(doc->textes(p, p.bandes[6]), QStringList({"Loire", "1 vins / 3 bouteilles"}));
    EXPECT_EQ(doc->textes(p, p.bandes[9]), QStringList({"Vouvray", "2010", " €", "Qte : 3", "Moelleux"}));
    EXPECT_EQ(doc->textes(p, p.bandes[10]), QStringList({"14/07/2026", "Page 1"}));
    EXPECT_EQ(p.bandes[4].ligne, 1);
    EXPECT_EQ(p.bandes[9].ligne, 3);
    EXPECT_TRUE(p.bandes[2].titresColonnes);

    // Cells at their x from the band's left; the strip only on red wines.
    const BandePlacee& ligne1 = p.bandes[4];
    // premiere is the index in the page's instruction list of the band's first instruction. For a
    // red wine that is the strip, 1 pixel below the band's top and 150 by 11.
    const Instruction& bande = p.instructions[static_cast<size_t>(ligne1.premiere)];
    EXPECT_EQ(bande.genre, GenreInstruction::Degrade);
    EXPECT_EQ(bande.rect, QRectF(zone.left(), ligne1.rect.top() + 1, 150, 11));
    // premiere + 3 is the price cell, 200 pixels from the band's left, 40 by 12.
    const Instruction& prix = p.instructions[static_cast<size_t>(ligne1.premiere + 3)];
    EXPECT_EQ(prix.rect, QRectF(zone.left() + 200, ligne1.rect.top(), 40, 12));
    // premiere and nombre span a band's instructions. For the white wine, none of them is a strip.
    for (int i = p.bandes[5].premiere; i < p.bandes[5].premiere + p.bandes[5].nombre; ++i) {
        EXPECT_NE(p.instructions[static_cast<size_t>(i)].genre, GenreInstruction::Degrade);
    }
    // The group line runs across the band, 2 pixels thick, at 22 (its shape's middle).
    const Instruction& trait = p.instructions[static_cast<size_t>(p.bandes[1].premiere + 2)];
    // The third instruction of the group header is its line, a rectangle with no height running
    // the full 718 pixels.
    EXPECT_EQ(trait.genre, GenreInstruction::Ligne);
    EXPECT_EQ(trait.rect, QRectF(QPointF(zone.left(), p.bandes[1].rect.top() + 22),
                                 QPointF(zone.left() + 718, p.bandes[1].rect.top() + 22)));
    EXPECT_EQ(trait.epaisseur, 2.0f);
}

TEST(MiseEnPage, BreaksPagesWithFootersEverywhereAndColumnTitlesAgain) {
    auto etat = test::etatCave();
    auto source = test::lignes(test::vins(130, 100));
    const auto doc = metEnPage(*etat, *source);
    const QRectF zone = etat->zoneUtile();
    // First page: 60 + 48 of furniture, then 51 lines of 17 fit above the 32 of the footer.
    const double corps = zone.height() - 32;
    // corps is the usable height less the 32-pixel footer. Title 60 and group furniture 48 (header
    // 23 + column titles 16 + blank 9) come off it. What is left holds 51 lines of 17.
    const int premiere = static_cast<int>((corps - 60 - 48) / 17);
    EXPECT_EQ(premiere, 51);
    // 130 lines need three pages: 51 on the first and the rest on two more.
    ASSERT_EQ(doc->nombrePages(), 3);
    int lignes = 0;
    for (int n = 0; n < doc->nombrePages(); ++n) {
        const Page& p = doc->pages[static_cast<size_t>(n)];
        const BandePlacee& pied = p.bandes.back();
        EXPECT_EQ(pied.nom, QStringLiteral("bndPied"));
        // On every page, whatever its content, the footer's top is 32 pixels above the usable
        // bottom.
        EXPECT_NEAR(pied.rect.top(), zone.bottom() - 32, 1e-9);
        EXPECT_EQ(doc->textes(p, pied).last(), QStringLiteral("Page %1").arg(n + 1));
        for (const BandePlacee& b : p.bandes) {
            EXPECT_LE(b.rect.bottom(), zone.bottom() + 1e-9);
            if (b.genre == GenreBande::Detail) {
                // Detail line numbers must follow on from page to page with no gap or repeat, and
                // every detail band must end above the footer.
                EXPECT_EQ(b.ligne, ++lignes);
                EXPECT_LE(b.rect.bottom(), zone.bottom() - 32 + 1e-9);
            }
        }
    }
    EXPECT_EQ(lignes, 130);
    // Page 2 goes on with group 1: its column titles again, then its lines.
    const Page& p2 = doc->pages[1];
    // A group that goes on over a page break repeats its column titles only, not its header or
    // blank band, and repetee marks them as repeated.
    EXPECT_EQ(nomsBandes(p2).mid(0, 2), QStringList({"bndColonnes", "bndDetail"}));
    EXPECT_TRUE(p2.bandes[0].repetee);
    EXPECT_NEAR(p2.bandes[0].rect.top(), zone.top(), 1e-9);
    EXPECT_EQ(p2.bandes[1].ligne, premiere + 1);
    // Page 3 goes on with group 2, which began on page 2.
    EXPECT_EQ(nomsBandes(doc->pages[2]).mid(0, 2), QStringList({"bndColonnes", "bndDetail"}));
    EXPECT_TRUE(doc->pages[2].bandes[0].repetee);
    // bandes(name) returns pairs of page index and placed band. The second group header is on page
    // index 1, the second page.
    EXPECT_EQ(doc->bandes(QStringLiteral("bndGroup"))[1].first, 1);
    // The group's total, in its header on page 1, counts all its lines.
    EXPECT_EQ(doc->textes(doc->pages[0], doc->pages[0].bandes[1]).last(),
              QStringLiteral("100 vins / 397 bouteilles"));
}

TEST(MiseEnPage, KeepsAGroupHeaderWithItsFirstLine) {
    auto etat = test::etatCave();
    // Room left on page 1 after title, footer and the first group's furniture.
    const double corps = etat->zoneUtile().height() - 32 - 60 - 48;
    // Enough lines in the first group to leave room for the group's headers (48)
    // but not for them and a line (65); then one group of one line.
    const int n = static_cast<int>((corps - 48) / 17);
    ASSERT_GE(corps - n * 17, 48);
    ASSERT_LT(corps - n * 17, 65);
    std::vector<test::Vin> vins = test::vins(n, n);
    vins.push_back({.region = QStringLiteral("Région 2"), .nom = QStringLiteral("Seul")});
    auto source = test::lignes(vins);
    const auto doc = metEnPage(*etat, *source);
    // Two pages: the second group's header is not left alone at the bottom of page 1 but moves to
    // page 2 with its line.
    ASSERT_EQ(doc->nombrePages(), 2);
    EXPECT_EQ(nomsBandes(doc->pages[0]).mid(doc->pages[0].bandes.size() - 2),
              QStringList({"bndDetail", "bndPied"}));
    EXPECT_EQ(nomsBandes(doc->pages[1]),
              QStringList({"bndGroup", "bndColonnes", "bndBlanc", "bndDetail", "bndPied"}));
    // On page 2 these column titles belong to the new group, so they are not marked as repeated.
    EXPECT_FALSE(doc->pages[1].bandes[1].repetee);

    // One line fewer: the second group starts on the first page.
    vins.erase(vins.begin());
    // With one line fewer there are 17 more pixels on page 1, at least 65, so header and first
    // line fit together.
    auto moins = test::lignes(vins);
    EXPECT_EQ(metEnPage(*etat, *moins)->nombrePages(), 1);
}

TEST(MiseEnPage, PrintsTitleAndFooterWithoutLinesOrNothingWhenAsked) {
    auto etat = test::etatCave();
    auto vide = test::lignes({});
    auto doc = metEnPage(*etat, *vide);
    ASSERT_EQ(doc->nombrePages(), 1);
    // With no lines, the page keeps its title and footer and shows no group header or detail.
    EXPECT_EQ(nomsBandes(doc->pages[0]), QStringList({"bndTitre", "bndPied"}));
    etat->imprimeSiVide = false;
    doc = metEnPage(*etat, *vide);
    // With imprimeSiVide off, an empty source gives a document with no page at all.
    EXPECT_EQ(doc->nombrePages(), 0);
}

TEST(MiseEnPage, GroupFootersAndSummarySeeTheirLastLineAndTheirTotals) {
    auto etat = test::etatCave();
    Groupe& region = *etat->groupes().front();
    // A footer for the region group, 14 high, whose SUM is taken over that group's lines only.
    Bande& pied = etat->ajoutePiedGroupe(region, QStringLiteral("bndPiedGroupe"), 14);
    pied.ajouteExpression(QStringLiteral("total"), {0, 0, 400, 12},
                          QStringLiteral("'Total ' + Region + ' : ' + SUM(QuantiteRestante)"), QFont());
    QStringList vus;
    // Records the line each call sees and its number. The footer handler gets the context of the
    // last line of its group.
    pied.avantImpression = [&vus](Bande&, const ContexteBande& ligne) {
        vus << ligne.valeur(QStringLiteral("NomComplet")).enTexte() +
                   QStringLiteral("@%1").arg(ligne.numeroLigne());
        return true;
    };
    Bande& resume = etat->ajouteBande(GenreBande::Resume, QStringLiteral("bndResume"), 14);
    resume.ajouteExpression(QStringLiteral("general"), {0, 0, 400, 12},
                            QStringLiteral("COUNT + ' lignes, ' + SUM(PrixBouteille) + ' €'"), QFont());
    auto source = test::lignes(test::vins(5, 2));
    const auto doc = metEnPage(*etat, *source);
    EXPECT_EQ(vus, QStringList({"Vin 2@2", "Vin 4@4", "Vin 5@5"}));
    const auto pieds = doc->bandes(QStringLiteral("bndPiedGroupe"));
    ASSERT_EQ(pieds.size(), 3u);
    // Each footer has its own total: the sums start again at every group.
    EXPECT_EQ(doc->textes(doc->pages[0], *pieds[0].second), QStringList({"Total Région 1 : 5"}));
    EXPECT_EQ(doc->textes(doc->pages[0], *pieds[2].second), QStringList({"Total Région 3 : 6"}));
    const auto resumes = doc->bandes(GenreBande::Resume);
    ASSERT_EQ(resumes.size(), 1u);
    // 11,50 + 12,50 + 13,50 + 14,50 + 15,50
    EXPECT_EQ(doc->textes(doc->pages[0], *resumes[0].second), QStringList({"5 lignes, 67,5 €"}));
    const QStringList ordre = nomsBandes(doc->pages[0]);
    // The summary comes after the last group footer and before the page footer.
    EXPECT_EQ(ordre.mid(ordre.size() - 3), QStringList({"bndPiedGroupe", "bndResume", "bndPied"}));
}

TEST(MiseEnPage, HandlersChangeTheirBandOrLeaveItOut) {
    auto etat = test::etatCave();
    Bande& titre = *etat->bande(QStringLiteral("bndTitre"));
    int fois = 0;
    // Runs before the title is placed. Changes made to the band here are what gets printed:
    // height, text and which elements are active.
    titre.avantImpression = [&fois](Bande& b, const ContexteBande& ctx) {
        ++fois;
        b.hauteur = 170;
        b.element(QStringLiteral("txtTitre"))->texte =
            QStringLiteral("Page %1, ligne %2").arg(ctx.numeroPage()).arg(ctx.numeroLigne());
        // With its shape turned off, the title band keeps one instruction, its text.
        b.element(QStringLiteral("shpVinRouge"))->actif = false;
        return true;
    };
    // Returning false leaves the band out: the second group has no blank band in the list below.
    etat->bande(QStringLiteral("bndBlanc"))->avantImpression = [](Bande&, const ContexteBande& ctx) {
        return ctx.valeur(QStringLiteral("region")).enTexte() != QStringLiteral("Région 2");
    };
    auto source = test::lignes(test::vins(4, 2));
    const auto doc = metEnPage(*etat, *source);
    // One page means one title, so the handler ran once. At that point no line has been read,
    // hence "ligne 0".
    EXPECT_EQ(fois, 1);
    const Page& p = doc->pages[0];
    EXPECT_EQ(p.bandes[0].rect.height(), 170);
    EXPECT_EQ(doc->textes(p, p.bandes[0]), QStringList({"Page 1, ligne 0"}));
    EXPECT_EQ(p.bandes[0].nombre, 1);
    EXPECT_EQ(nomsBandes(p),
              QStringList({"bndTitre", "bndGroup", "bndColonnes", "bndBlanc", "bndDetail", "bndDetail",
                           "bndGroup", "bndColonnes", "bndDetail", "bndDetail", "bndPied"}));
}

TEST(MiseEnPage, WrappedTextsGrowTheirBandAndWideColumnsStopAtTheBandsEdge) {
    Etat etat;
    Bande& detail = etat.ajouteBande(GenreBande::Detail, QStringLiteral("d"), 17);
    const QFont police(QStringLiteral("DejaVu Sans"), 7);
    Element& note =
        detail.ajouteExpression(QStringLiteral("note"), {10, 0, 100, 12}, QStringLiteral("Note"), police);
    // "large" runs from 650 to 800, past the 718-pixel width. "dehors" starts at 720, beyond it.
    detail.ajouteExpression(QStringLiteral("large"), {650, 0, 150, 12}, QStringLiteral("Note"), police);
    detail.ajouteExpression(QStringLiteral("dehors"), {720, 0, 100, 12}, QStringLiteral("Note"), police);
    LignesSimples lignes(
        {QStringLiteral("Note")},
        {{QStringLiteral("Un vin ample et long, aux notes de fruits noirs, de réglisse et de "
                         "sous-bois, à garder encore quelques années en cave.")},
         {QStringLiteral("Court")}});
    auto doc = metEnPage(etat, lignes);
    const Page& coupe = doc->pages[0];
    // Without wrapping, a long text neither grows its band nor adds lines.
    EXPECT_EQ(coupe.bandes[0].rect.height(), 17);
    // Two instructions: "note" and "large". "dehors", which starts outside the band, is not drawn
    // at all.
    ASSERT_EQ(coupe.bandes[0].nombre, 2);
    // "large" is cut at the band's right edge, left of the usable area plus 718.
    EXPECT_EQ(coupe.instructions[1].rect.right(), etat.zoneUtile().left() + 718);

    // With wrapping and stretching, the band grows to fit the wrapped text.
    note.retourLigne = true;
    note.etirement = true;
    doc = metEnPage(etat, lignes);
    const Page& p = doc->pages[0];
    const double hauteur =
        HauteurTexte(police, lignes.premiere() ? lignes.valeur(0).enTexte() : QString(), 100);
    EXPECT_GT(hauteur, 30);
    EXPECT_NEAR(p.bandes[0].rect.height(), std::ceil(hauteur), 1e-9);
    EXPECT_TRUE(p.instructions[0].retourLigne);
    // The short note fits in one row, so the next band keeps its 17 pixels and starts right under
    // the grown one.
    EXPECT_EQ(p.bandes[1].rect.height(), 17);
    EXPECT_EQ(p.bandes[1].rect.top(), p.bandes[0].rect.bottom());
}

TEST(MiseEnPage, ByStepsGivesTheSamePagesAndTellsHowFarItIs) {
    auto etat = test::etatCave();
    auto tout = test::lignes(test::vins(300, 120));
    const auto attendu = metEnPage(*etat, *tout);
    // A second, identical source feeds the stepped layout, so both documents are built from the
    // same lines.
    auto source = test::lignes(test::vins(300, 120));
    MiseEnPage mise(*etat, *source, kMaintenant);
    std::vector<int> progres;
    std::vector<int> pages;
    // Each call reads up to 60 more lines and returns true once the layout is done. 300 lines take
    // five calls, and the first four return false.
    while (!mise.avance(60)) {
        progres.push_back(mise.progression());
        pages.push_back(mise.pagesTerminees());
    }
    // Progress is the share of lines read, in percent: 60, 120, 180 and 240 of 300 give 20, 40, 60
    // and 80.
    EXPECT_EQ(progres, std::vector<int>({20, 40, 60, 80}));
    // A group's header holds its total until the group ends: the first page
    // is finished once line 121 is read, the third (where the second group
    // begins) only at the end.
    EXPECT_EQ(pages, std::vector<int>({0, 0, 2, 2}));
    EXPECT_EQ(mise.progression(), 100);
    EXPECT_EQ(mise.pagesTerminees(), mise.document()->nombrePages());
    // lignes() counts the source lines read, here all 300.
    EXPECT_EQ(mise.lignes(), 300);
    EXPECT_TRUE(mise.document()->memeContenu(*attendu));
}

TEST(MiseEnPage, ReportsTheFaultsOfItsExpressionsOnceAndPrintsTheRest) {
    auto etat = test::etatCave();
    // Replaces the text of cell c2 with an unknown field of the right source.
    etat->bande(GenreBande::Detail)->element(QStringLiteral("c2"))->texte =
        QStringLiteral("qryAffiche.Inconnu");
    // A group expression that cannot be parsed, added after the existing groups.
    etat->ajouteGroupe(QStringLiteral("IF(Type"));
    auto source = test::lignes(test::vins(3, 3));
    MiseEnPage mise(*etat, *source, kMaintenant);
    mise.avance(0);
    // Each fault is reported once, although the expressions meet three lines. Each message quotes
    // the expression and gives the reason.
    EXPECT_EQ(mise.erreurs(), QStringList({"Expression « IF(Type » : « ) » attendu en fin d'expression",
                                           "Expression « qryAffiche.Inconnu » : champ « Inconnu » inconnu"}));
    const auto lignes = mise.document()->bandes(GenreBande::Detail);
    ASSERT_EQ(lignes.size(), 3u);
    // The lines are still laid out: the faulty cell prints empty and the other cells print as
    // usual.
    EXPECT_EQ(mise.document()->textes(mise.document()->pages[0], *lignes[0].second),
              QStringList({"Vin 1", "", "11,50 €", "Qte : 2", "Rouge"}));
}

}  // namespace
}  // namespace vinorium::reports
