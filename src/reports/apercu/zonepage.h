#pragma once

// The page area of the preview: one page of a laid-out report at a zoom,
// on a grey desk, with scroll bars that follow the page. Pages are counted
// from 1; only the first nombrePages() of the document are shown (the one
// being filled while the layout goes on is not).

#include "reports/document.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <memory>

namespace vinorium::reports::apercu {

class ZonePage final : public QAbstractScrollArea {
    Q_OBJECT

  public:
    enum class Ajustement { Aucun, PageEntiere, LargeurPage };

    explicit ZonePage(QWidget* parent = nullptr);

    // Shows that document from page 1 (no page when count is 0).
    void setDocument(std::shared_ptr<Document> document, int nombrePages);
    const std::shared_ptr<Document>& document() const { return document_; }
    // More pages can be shown; the first of them is shown when none was.
    void setNombrePages(int nombrePages);
    int nombrePages() const { return nombrePages_; }

    // Paints the page shown again: it changed (totals written when their group ended).
    void rafraichit();

    // The page shown, from 1 (0: none).
    int page() const { return page_; }
    // Shows that page from its top-left corner; a page out of 1 to
    // nombrePages() is ignored (false).
    bool setPage(int page);

    // Zoom in per cent of the page's real size.
    double zoom() const { return zoom_; }
    void setZoom(double pourcent);
    // The whole page in the area, or its width; kept when the area is resized.
    void ajustePage();
    void ajusteLargeur();
    Ajustement ajustement() const { return ajustement_; }

    // The page's rectangle in the viewport, as painted.
    QRect rectanglePage() const;
    // What the viewport shows, as a picture (tests).
    QImage imageVue();

  signals:
    void pageChangee(int page);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    QSize taillePage() const;
    void appliqueAjustement();
    void metAJourBarres();

    std::shared_ptr<Document> document_;
    int nombrePages_ = 0;
    int page_ = 0;
    double zoom_ = 100;
    Ajustement ajustement_ = Ajustement::Aucun;
    QImage cache_;
    int pageCache_ = -1;
};

}  // namespace vinorium::reports::apercu
