#pragma once

// A small cellar for the cellar report's tests, opened as the program's
// connection: four wines in stock in three regions (one without price, one
// without vintage), one wine drunk to the last bottle.
//
//   region      wine              type          price  bottles  value
//   Bordeaux    Château Margaux   Rouge         100    6 - 2    400
//   Bordeaux    Pessac            Rouge         20     3        60
//   Bourgogne   Les Clos          Blanc         7.5    12       90
//   Champagne   Brut              Effervescent  -      2        0
//   Loire       Sancerre          Blanc         12     1 - 1    (none left)
//
// Margaux lies at position 3, Pessac at 4 (two) and 5 (one), the others elsewhere.

#include "data/programme.h"
#include "etats/catalogues.h"
#include "livre/constructionlivre.h"
#include "livre/livre.h"
#include "reports/document.h"
#include "reports/miseenpage.h"
#include "support/cellarfixtures.h"
#include "support/tempfolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vinorium::livre::test {

class CaveLivre : public ::testing::Test {
  protected:
    void SetUp() override {
        reinitialiseProgramme();
        cellar_ =
            std::make_unique<vinorium::test::CellarFixture>(folders_.scratch(QStringLiteral("cave.mdb")));
        const int margaux = cellar_->addWine({.nom = QStringLiteral("Château Margaux"),
                                              .appellation = QStringLiteral("Margaux"),
                                              .millesime = 2005,
                                              .prix = 100,
                                              .attendre = 2000,
                                              .boireAvant = 2999});
        const int pessac = cellar_->addWine({.nom = QStringLiteral("Pessac"),
                                             .appellation = QStringLiteral("Bordeaux"),
                                             .prix = 20,
                                             .attendre = 2990});
        const int clos = cellar_->addWine({.nom = QStringLiteral("Les Clos"),
                                           .appellation = QStringLiteral("Chablis"),
                                           .type = QStringLiteral("Blanc"),
                                           .millesime = 2018,
                                           .prix = 7.5});
        const int brut = cellar_->addWine({.nom = QStringLiteral("Brut"),
                                           .appellation = QStringLiteral("Champagne"),
                                           .type = QStringLiteral("Effervescent"),
                                           .millesime = 2015});
        const int sancerre = cellar_->addWine({.nom = QStringLiteral("Sancerre"),
                                               .appellation = QStringLiteral("Sancerre"),
                                               .type = QStringLiteral("Blanc"),
                                               .millesime = 2019,
                                               .prix = 12});
        cellar_->addMovement(margaux, QDate(2020, 5, 2), 6, 3);
        cellar_->addMovement(margaux, QDate(2021, 1, 9), -2, 3);
        cellar_->addMovement(pessac, QDate(2020, 5, 2), 2, 4);
        cellar_->addMovement(pessac, QDate(2020, 5, 2), 1, 5);
        cellar_->addMovement(clos, QDate(2020, 6, 2), 12);
        cellar_->addMovement(brut, QDate(2021, 2, 2), 2);
        cellar_->addMovement(sancerre, QDate(2021, 3, 1), 1);
        cellar_->addMovement(sancerre, QDate(2021, 4, 1), -1);
        programme().dbBase.open(cellar_->path());
        catalogues_ = etats::Catalogues::Construit([](const QString& nom) { return nom; }, {}, 2026);
    }
    void TearDown() override {
        programme().dbBase.close();
        reinitialiseProgramme();
    }

    // The definition a new report window starts from, for a type.
    DefinitionLivre definition(const QString& type = QStringLiteral("Vins")) const {
        DefinitionLivre d;
        d.type = type;
        d.titre = etats::TitreEtat(type, QStringLiteral("Aucun"));
        d.colonnes = catalogues_.colonnesParDefaut(type);
        return d;
    }

    // The report of a definition, laid out.
    struct Rendu {
        std::unique_ptr<reports::Etat> etat;
        std::shared_ptr<reports::Document> document;
    };
    Rendu rend(const DefinitionLivre& d) const {
        TfrmLivre livre(d, catalogues_, programme().dbBase);
        Rendu r;
        r.etat = livre.prendEtat();
        auto lignes = livre.prendLignes();
        r.document = reports::MiseEnPage::execute(*r.etat, *lignes);
        return r;
    }

    // The texts of every placed band of that name, in order.
    static std::vector<QStringList> textes(const reports::Document& doc, const QString& bande) {
        std::vector<QStringList> t;
        for (const auto& [page, b] : doc.bandes(bande)) {
            t.push_back(doc.textes(doc.pages[static_cast<size_t>(page)], *b));
        }
        return t;
    }

    vinorium::test::TempFolders folders_;
    std::unique_ptr<vinorium::test::CellarFixture> cellar_;
    etats::Catalogues catalogues_;
};

}  // namespace vinorium::livre::test
