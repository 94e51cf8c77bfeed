/*
 * Tests the bottle button that shows a card's drinking-window state. majBouteilleApogee takes a
 * year as text and sets the state, icon, tooltip and accessible description together. The
 * thresholds come from the EtatSaisie the button is given, so changing that object moves them.
 * Clicks cycle the state only while that EtatSaisie is in new-card mode.
 */
#include "card/boutonbouteille.h"

#include "support/grab.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

TEST(BoutonBouteille, ShowsTheStateOfTheYearWithItsPictureAndHint) {
    EtatSaisie saisie;
    BoutonBouteille b(saisie, nullptr);
    EXPECT_EQ(b.size(), QSize(35, 35));
    EXPECT_EQ(b.iconSize(), QSize(31, 31));
    // The cases are relative to the current year with a default EtatSaisie. Empty text through +2
    // is to drink, +3 to +5 is to wait, and +6 is to keep. The text "0" gives Aucun, the only
    // state with no icon.
    const int annee = QDate::currentDate().year();
    const struct {
        QString texte;
        EtatApogee etat;
    } cas[] = {
        {QString(), EtatApogee::ABoire},
        {QString::number(annee + 2), EtatApogee::ABoire},
        {QString::number(annee + 3), EtatApogee::AAttendre},
        {QString::number(annee + 5), EtatApogee::AAttendre},
        {QString::number(annee + 6), EtatApogee::AGarder},
        {QStringLiteral("0"), EtatApogee::Aucun},
    };
    for (const auto& c : cas) {
        b.majBouteilleApogee(c.texte);
        EXPECT_EQ(b.etat(), c.etat) << c.texte.toStdString();
        EXPECT_EQ(b.icon().isNull(), c.etat == EtatApogee::Aucun);
        EXPECT_EQ(b.toolTip(), HintApogee(c.etat));
        EXPECT_EQ(b.accessibleDescription(), LegendeApogee(c.etat));
    }
    // The cellar's options move the thresholds.
    saisie.AnneesABoire = 0;
    // With thresholds 0 and 1, next year already falls in the waiting range.
    saisie.AnneesAttendre = 1;
    b.majBouteilleApogee(QString::number(annee + 1));
    EXPECT_EQ(b.etat(), EtatApogee::AAttendre);
}

TEST(BoutonBouteille, ClicksCycleOnANewCardOnly) {
    EtatSaisie saisie;
    BoutonBouteille b(saisie, nullptr);
    QSignalSpy changes(&b, &BoutonBouteille::etatChange);
    b.majBouteilleApogee(QStringLiteral("0"));
    // Starting from Aucun, four clicks go round the whole cycle back to Aucun, and each click
    // emits etatChange.
    const EtatApogee suite[] = {EtatApogee::ABoire, EtatApogee::AAttendre, EtatApogee::AGarder,
                                EtatApogee::Aucun};
    for (EtatApogee attendu : suite) {
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(b.etat(), attendu);
    }
    EXPECT_EQ(changes.count(), 4);
    // A loaded wine: a click changes nothing.
    saisie.ModeNouveau = false;
    b.majBouteilleApogee(QString());
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(b.etat(), EtatApogee::ABoire);
}

}  // namespace
}  // namespace vinorium::card
