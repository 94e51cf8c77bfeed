#pragma once

// A small report like the program's cellar lists, for the engine's tests:
// a title band, groups by region (a header with the region and its totals,
// column titles printed again on new pages, a spacer), a detail line with a
// colour strip, a type icon and four cells, a page footer with the date and
// the page number; and the lines it reads.

#include "reports/etat.h"
#include "reports/sources.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include <ostream>

// Texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vinorium::reports::test {

struct Vin {
    QString region;
    QString nom;
    std::optional<int> millesime{};
    QString prix{};  // as the cellar's queries give it: "12,50"
    int quantite = 1;
    QString type = QStringLiteral("Rouge");
    bool offert = false;
};

// Columns: Vide, Region, NomComplet, Millesime, PrixBouteille, QuantiteRestante, Type, Offert.
std::unique_ptr<LignesSimples> lignes(const std::vector<Vin>& vins);
// n wines, parRegion to a region ("Région 1", "Région 2"…), named "Vin 1"…,
// vintage 2000 + i % 20, price "1i,50", i % 7 + 1 bottles.
std::vector<Vin> vins(int n, int parRegion);

inline const QColor kRougeBarre{238, 21, 54};
inline const QColor kRougeBande{255, 93, 93};
inline const QColor kBleuIcone{83, 169, 255};

// A CSV text read as spreadsheets read it: fields separated by ",", inside
// double quotes when quoted (a doubled quote is a quote), records ending
// with CR LF. A last record without its CR LF fails the test.
std::vector<QStringList> litCsv(const QString& texte);

// The heights: title 60, group 23, column titles 16, spacer 9, line 17, footer 32.
std::unique_ptr<Etat> etatCave(Orientation orientation = Orientation::Portrait);

}  // namespace vinorium::reports::test
