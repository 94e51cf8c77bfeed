#pragma once

// Where a report's lines come from: the rows of a query, or plain rows
// (tests, one-page reports such as a printed graph). The layout reads them
// once, forward, from the first.

#include "reports/valeur.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace vinorium::data {
class Query;
}

namespace vinorium::reports {

class SourceLignes {
  public:
    virtual ~SourceLignes() = default;
    // The column names, in order; expressions are bound to them.
    virtual QStringList colonnes() const = 0;
    // Goes to the first line; false when there is none.
    virtual bool premiere() = 0;
    // Goes to the next line; false after the last.
    virtual bool suivante() = 0;
    // A column of the current line.
    virtual Valeur valeur(int colonne) const = 0;
    // The number of lines when known (the preview's progress), else -1.
    virtual int nombreLignes() const { return -1; }
};

// Plain rows: each a list of values in the order of the columns (a row
// shorter than the columns reads Null in the missing ones).
class LignesSimples final : public SourceLignes {
  public:
    explicit LignesSimples(QStringList colonnes, std::vector<QVariantList> lignes = {});
    void ajoute(const QVariantList& ligne);

    QStringList colonnes() const override { return colonnes_; }
    bool premiere() override;
    bool suivante() override;
    Valeur valeur(int colonne) const override;
    int nombreLignes() const override { return static_cast<int>(lignes_.size()); }

  private:
    QStringList colonnes_;
    std::vector<std::vector<Valeur>> lignes_;
    size_t courante_ = 0;
};

// The rows of a query of the cellar engine. premiere() goes back to the
// first row (running the statement again for a forward-only query); a
// closed query (its statement failed) has no lines. nombreLignes is the
// count given, else the query's count when it keeps its rows, else unknown.
class SourceRequete final : public SourceLignes {
  public:
    explicit SourceRequete(data::Query& requete, int nombreLignes = -1);

    QStringList colonnes() const override;
    bool premiere() override;
    bool suivante() override;
    Valeur valeur(int colonne) const override;
    int nombreLignes() const override;

  private:
    data::Query& requete_;
    int nombre_;
    bool active_ = false;
};

}  // namespace vinorium::reports
