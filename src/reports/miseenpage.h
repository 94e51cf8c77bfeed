#pragma once

// The layout of a report: reads the lines of a source once, forward, and
// places the bands on pages (etat.h says when each band prints) into a
// Document of drawing instructions. It works by steps, so that a preview
// can show the first pages while the rest is being laid out:
//
//   MiseEnPage mise(etat, source);
//   while (!mise.avance(200)) { /* show mise.progression(), pages 0 to mise.pagesTerminees() - 1 */ }
//   std::shared_ptr<Document> pages = mise.document();
//
// or all at once: MiseEnPage::execute(etat, source).
//
// Page breaks: a band that does not fit above the page footer goes to a new
// page (unless the page holds nothing else yet, in which case it is placed
// there and cut at the footer); the headers of a new group go to the next
// page together with the group's first line when they do not fit with it.
// Totals in a group's header are written when the group ends; the pages
// holding them count as finished only then.

#include "reports/document.h"
#include "reports/etat.h"
#include "reports/sources.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace vinorium::reports {

class MiseEnPage {
  public:
    // maintenant is the date and time the report prints (DATE, TIME).
    MiseEnPage(Etat& etat, SourceLignes& source, const QDateTime& maintenant = QDateTime::currentDateTime());
    ~MiseEnPage();
    MiseEnPage(const MiseEnPage&) = delete;
    MiseEnPage& operator=(const MiseEnPage&) = delete;

    // Lays out up to that many more lines (every line when 0 or less); true
    // once the report is complete.
    bool avance(int lignes = 0);
    bool termine() const;
    // How far the layout is, in per cent: lines read over the source's count;
    // when the count is unknown, 0 until complete. 100 once complete.
    int progression() const;
    // The pages that will not change any more: all of them once complete.
    int pagesTerminees() const;
    // The lines laid out so far.
    int lignes() const;
    const std::shared_ptr<Document>& document() const;
    // Faults of the report met so far, each once: expressions that do not
    // parse or name an unknown field (those cells print nothing).
    const QStringList& erreurs() const;

    static std::shared_ptr<Document> execute(Etat& etat, SourceLignes& source,
                                             const QDateTime& maintenant = QDateTime::currentDateTime());

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace vinorium::reports
