#pragma once

// A small cellar for the graph tests, opened as the program's connection with
// the shared query object in place. In stock: two reds of 2005 (Margaux 4
// bottles at 40, Bordeaux 3 at 10), a white of 2018 (Chablis 11 at 20); a
// white of 2018 drunk out (Sancerre, no price). Movements in March, May and
// July 2020 and January 2021, none between August and December 2020.

#include "data/engine/query.h"
#include "data/programme.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace vinorium::graphes::test {

class CaveGraphes : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        cellar_ =
            std::make_unique<vinorium::test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        using vinorium::test::Wine;
        const int margaux = cellar_->addWine({.nom = QStringLiteral("Château Margaux"),
                                              .appellation = QStringLiteral("Margaux"),
                                              .millesime = 2005,
                                              .prix = 40});
        const int bordeaux = cellar_->addWine({.nom = QStringLiteral("Clos du Moulin"),
                                               .appellation = QStringLiteral("Bordeaux"),
                                               .millesime = 2005,
                                               .prix = 10});
        const int chablis = cellar_->addWine({.nom = QStringLiteral("Les Clos"),
                                              .appellation = QStringLiteral("Chablis"),
                                              .type = QStringLiteral("Blanc"),
                                              .millesime = 2018,
                                              .prix = 20});
        const int sancerre = cellar_->addWine({.nom = QStringLiteral("Chavignol"),
                                               .appellation = QStringLiteral("Sancerre"),
                                               .type = QStringLiteral("Blanc"),
                                               .millesime = 2018});
        cellar_->addMovement(margaux, QDate(2020, 5, 2), 6);
        cellar_->addMovement(margaux, QDate(2021, 1, 9), -2);
        cellar_->addMovement(bordeaux, QDate(2020, 3, 10), 3);
        cellar_->addMovement(chablis, QDate(2020, 5, 2), 12);
        cellar_->addMovement(chablis, QDate(2020, 7, 14), -1);
        cellar_->addMovement(sancerre, QDate(2020, 3, 1), 2);
        cellar_->addMovement(sancerre, QDate(2020, 7, 20), -2);
        programme().dbBase.open(cellar_->path());
        general_ = std::make_unique<data::Query>(&programme().dbBase);
        programme().qryGeneral = general_.get();
    }
    void TearDown() override {
        programme().qryGeneral = nullptr;
        general_.reset();
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    std::unique_ptr<data::Query> general_;
};

}  // namespace vinorium::graphes::test
