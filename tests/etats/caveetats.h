/*
 * Test fixture base for the report tests: SetUp clears the program's global state, builds a
 * temporary cellar with two wines and three movements, opens it as programme().dbBase and points
 * programme().qryGeneral at a query this fixture owns, and TearDown undoes those steps in reverse.
 * The static helpers read back the EtatsGraphes rows that saved definitions produce, quote names
 * for SQL, and feed text to widgets one key at a time. Derived fixtures call the base SetUp first
 * and the base TearDown last, so their own objects live inside an open connection.
 */
#pragma once

// A cellar for the report window's tests, opened as the program's connection
// with the shared query object in place: two wines in stock, one of them
// with an exit.

#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vinorium::etats::test {

class CaveEtats : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset first so that nothing left by an earlier test reaches this one.
        reinitialiseProgramme();
        cellar_ =
            std::make_unique<vinorium::test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        const int margaux = cellar_->addWine({.nom = QStringLiteral("Château Margaux"),
                                              .appellation = QStringLiteral("Margaux"),
                                              .millesime = 2005});
        const int chablis = cellar_->addWine({.nom = QStringLiteral("Les Clos"),
                                              .appellation = QStringLiteral("Chablis"),
                                              .type = QStringLiteral("Blanc")});
        // Signed amounts: Margaux gets 6 in and then 2 out, and Chablis 12 in on the same day as
        // Margaux's entry.
        cellar_->addMovement(margaux, QDate(2020, 5, 2), 6);
        cellar_->addMovement(margaux, QDate(2021, 1, 9), -2);
        cellar_->addMovement(chablis, QDate(2020, 5, 2), 12);
        programme().dbBase.open(cellar_->path());
        // The query is bound to the connection, so it is made only after open.
        general_ = std::make_unique<data::Query>(&programme().dbBase);
        programme().qryGeneral = general_.get();
    }
    void TearDown() override {
        // Clearing the global pointer before destroying the query keeps it from ever pointing at a
        // freed object; the connection closes only once its query is gone.
        programme().qryGeneral = nullptr;
        general_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // The stored rows of a name and kind, as (Champ, Valeur), in storage order.
    static QList<QStringList> lignes(const QString& nom, const QString& type = QStringLiteral("Etat")) {
        return vinorium::test::selectRows(
            programme().dbBase,
            QStringLiteral("SELECT Champ, Valeur FROM EtatsGraphes WHERE Nom = ") + quote(nom) +
                QStringLiteral(" AND Type = '") + type + QStringLiteral("'"),
            {QStringLiteral("Champ"), QStringLiteral("Valeur")});
    }
    // Counts the rows of every name and kind together.
    static int nombreLignes() {
        return static_cast<int>(vinorium::test::selectRows(programme().dbBase,
                                                           QStringLiteral("SELECT Nom FROM EtatsGraphes"),
                                                           {QStringLiteral("Nom")})
                                    .size());
    }
    static QString quote(const QString& texte) {
        QString q = texte;
        // Doubling apostrophes turns L'été into 'L''été' once it is enclosed.
        q.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + q + QLatin1Char('\'');
    }

    // Types a text key by key, accented letters included (QTest::keyClicks
    // knows ASCII only).
    static void tapeTexte(QWidget* champ, const QString& texte) {
        for (const QChar c : texte) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(champ, c.toLatin1());
            } else {
                // Key_unknown with the character as its text still delivers that character to the
                // widget's input.
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // Members are destroyed in reverse order, so the cellar is released before the temporary
    // folders go.
    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    std::unique_ptr<data::Query> general_;
};

}  // namespace vinorium::etats::test
