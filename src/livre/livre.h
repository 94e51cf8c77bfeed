#pragma once

// The cellar report TfrmLivre: built from a report definition on the cellar
// connection, it holds the report (bands, cells, image lists) and its lines
// (the statement opened on qryAffiche). While the report prints, the band
// handlers write the title band's statistics, the group totals and the line
// decorations.
//
//   TfrmLivre livre(definition, catalogues, programme().dbBase);
//   livre.repLivre().orientation = Orientation::Paysage;
//   auto travail = std::make_shared<TravailImpression>(livre.prendEtat(), livre.prendLignes());
//
// The report and its lines share the handlers' state: either may outlive
// the TfrmLivre that made them.

#include "livre/constructionlivre.h"
#include "reports/etat.h"
#include "reports/sources.h"

#include <QImage>

#include <memory>

namespace vinorium::data {
class Database;
}

namespace vinorium::livre {

class TfrmLivre {
  public:
    // Builds the report: bands, cells, the statement (run at once) and, when
    // asked, the cellar plan in the title band.
    TfrmLivre(const DefinitionLivre& definition, const etats::Catalogues& catalogues, data::Database& base);
    ~TfrmLivre();
    TfrmLivre(const TfrmLivre&) = delete;
    TfrmLivre& operator=(const TfrmLivre&) = delete;

    const ConstructionLivre& construction() const;
    // The report, until handed over.
    reports::Etat& repLivre();
    std::unique_ptr<reports::Etat> prendEtat();
    // The report's lines (the rows of qryAffiche), until handed over.
    std::unique_ptr<reports::SourceLignes> prendLignes();

    // The plan rows of table PLAN drawn in the title band at 0.8 scale.
    void ChargePlan();
    // The title band's counts, value and bars for the report's lines.
    void MaJ_quantites();

    struct Etat;

  private:
    std::shared_ptr<Etat> e_;
    std::unique_ptr<reports::Etat> rep_;
    std::unique_ptr<reports::SourceLignes> lignes_;
};

// The icons of the report's lines: a wine's colour by type (Blanc, Rosé,
// Rouge, Moelleux, Effervescent, Autre) and its drinking state (ready,
// to wait for, to keep), 14 by 14 pixels.
QImage IconeType(int index);
QImage IconeVieillissement(int index);

}  // namespace vinorium::livre
