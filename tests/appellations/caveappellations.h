#pragma once

// A cellar for the appellation editor's tests, opened as the program's
// connection: the fixture's appellations plus "Bordeaux supérieur", three
// wines of that appellation (one typed in lower case), one Margaux, one
// Chablis, no wine of Sancerre.

#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vinorium::appellations::test {

class CaveAppellations : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        auto appellations = vinorium::test::CellarFixture::defaultAppellations();
        appellations.append({QStringLiteral("Bordeaux supérieur"), QStringLiteral("Bordeaux")});
        cellar_ = std::make_unique<vinorium::test::CellarFixture>(
            folders_.scratch(QStringLiteral("cave.mdb")), 30, appellations);
        superieurs_ = {
            cellar_->addWine({.nom = QStringLiteral("Château Haut-Perron"),
                              .appellation = QStringLiteral("Bordeaux supérieur"),
                              .millesime = 2015}),
            cellar_->addWine({.nom = QStringLiteral("Clos des Aubiers"),
                              .appellation = QStringLiteral("bordeaux supérieur"),
                              .millesime = 2016}),
            cellar_->addWine({.nom = QStringLiteral("Domaine de l'Estey"),
                              .appellation = QStringLiteral("Bordeaux supérieur"),
                              .millesime = 2018}),
        };
        margaux_ = cellar_->addWine({.nom = QStringLiteral("Château Margaux"),
                                     .appellation = QStringLiteral("Margaux"),
                                     .millesime = 2005});
        chablis_ = cellar_->addWine({.nom = QStringLiteral("Les Clos"),
                                     .appellation = QStringLiteral("Chablis"),
                                     .type = QStringLiteral("Blanc")});
        for (int cptr : {superieurs_[0], superieurs_[1], superieurs_[2], margaux_, chablis_}) {
            cellar_->addMovement(cptr, QDate(2020, 5, 2), 6);
        }
        programme().dbBase.open(cellar_->path());
    }
    void TearDown() override {
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // Every row of Appellations: name and region, by name.
    static QList<QStringList> tableAppellations() {
        return vinorium::test::selectRows(
            programme().dbBase,
            QStringLiteral("SELECT Appellation, Region FROM Appellations ORDER BY Appellation"),
            {QStringLiteral("Appellation"), QStringLiteral("Region")});
    }
    // Every wine: key and appellation, by key.
    static QList<QStringList> vins() {
        return vinorium::test::selectRows(programme().dbBase,
                                          QStringLiteral("SELECT Cptr, Appellation FROM Vins ORDER BY Cptr"),
                                          {QStringLiteral("Cptr"), QStringLiteral("Appellation")});
    }
    // The wines the lists show (those whose appellation exists), with their region.
    static QList<QStringList> vinsVisibles() {
        return vinorium::test::selectRows(
            programme().dbBase,
            QStringLiteral("SELECT Cptr, Appellation, Region FROM RequeteInitiale ORDER BY Cptr"),
            {QStringLiteral("Cptr"), QStringLiteral("Appellation"), QStringLiteral("Region")});
    }

    // Types a text key by key, accented letters included (QTest::keyClicks
    // knows ASCII only).
    static void tapeTexte(QWidget* champ, const QString& texte) {
        for (const QChar c : texte) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(champ, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    QList<int> superieurs_;
    int margaux_ = 0;
    int chablis_ = 0;
};

}  // namespace vinorium::appellations::test
