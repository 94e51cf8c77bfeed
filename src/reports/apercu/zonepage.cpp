/*
 * Paints one page of a laid-out Document inside a scroll area and keeps the scroll bars matched to
 * the zoomed page. The page is painted once into cache_, an image at device-pixel resolution, and
 * later paints reuse it. Setting pageCache_ to -1 forces a repaint; a change of page, zoom or
 * document, a call to rafraichit, or a change in size does that. A fit mode recomputes the zoom
 * from the viewport on every resize, and setZoom switches back to a fixed percentage. Scrolling
 * only asks for an update, because rectanglePage reads the scroll bar values on every paint.
 */
#include "reports/apercu/zonepage.h"

#include "reports/peinture.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vinorium::reports::apercu {

namespace {

// The desk around the page, in screen pixels.
constexpr int kMarge = 12;
// Zoom bounds in per cent, applied both by setZoom and by the fit modes.
constexpr double kZoomMin = 5;
constexpr double kZoomMax = 800;
const QColor kBureau(128, 128, 128);

}  // namespace

ZonePage::ZonePage(QWidget* parent) : QAbstractScrollArea(parent) {
    // Keeping the vertical bar always on stops the viewport width from changing with the page
    // height, which the width fit depends on.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);
    // 20-pixel steps; the preview's Up and Down keys scroll by this amount.
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // paintEvent fills the whole viewport with the desk colour, so the background is not filled
    // first.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void ZonePage::setDocument(std::shared_ptr<Document> document, int nombrePages) {
    document_ = std::move(document);
    // E.g. a 10-page document given a count of 12 shows 10 pages, and a negative count shows none;
    // a null document always has 0.
    nombrePages_ = document_ ? std::clamp(nombrePages, 0, document_->nombrePages()) : 0;
    page_ = nombrePages_ > 0 ? 1 : 0;
    pageCache_ = -1;
    // The fit is applied before the bars are reset to 0, so their ranges already match the new
    // zoom.
    appliqueAjustement();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Emitted even when the page number stays the same, so listeners refresh for the new document.
    emit pageChangee(page_);
}

void ZonePage::setNombrePages(int nombrePages) {
    if (!document_) {
        return;
    }
    nombrePages_ = std::clamp(nombrePages, 0, document_->nombrePages());
    // Only the first pages to arrive move the view to page 1; otherwise the page shown stays as it
    // is.
    if (page_ == 0 && nombrePages_ > 0) {
        page_ = 1;
        pageCache_ = -1;
        metAJourBarres();
        viewport()->update();
        emit pageChangee(page_);
    }
}

void ZonePage::rafraichit() {
    pageCache_ = -1;
    viewport()->update();
}

bool ZonePage::setPage(int page) {
    // With no page available, every page is rejected; no signal is sent on rejection.
    if (page < 1 || page > nombrePages_) {
        return false;
    }
    if (page != page_) {
        page_ = page;
        pageCache_ = -1;
        viewport()->update();
    }
    // Returns to the top-left corner even when the page does not change.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    emit pageChangee(page_);
    return true;
}

QSize ZonePage::taillePage() const {
    if (!document_ || document_->taille.isEmpty()) {
        return {};
    }
    // Document size scaled by the zoom, e.g. 800×1100 at 50 % gives 400×550.
    return {qRound(document_->taille.width() * zoom_ / 100),
            qRound(document_->taille.height() * zoom_ / 100)};
}

void ZonePage::setZoom(double pourcent) {
    // Switches to a fixed percentage, so later resizes no longer refit the page.
    ajustement_ = Ajustement::Aucun;
    const double z = std::clamp(pourcent, kZoomMin, kZoomMax);
    if (z != zoom_) {
        zoom_ = z;
        pageCache_ = -1;
    }
    metAJourBarres();
    viewport()->update();
}

void ZonePage::ajustePage() {
    ajustement_ = Ajustement::PageEntiere;
    appliqueAjustement();
}

void ZonePage::ajusteLargeur() {
    ajustement_ = Ajustement::LargeurPage;
    appliqueAjustement();
}

void ZonePage::appliqueAjustement() {
    if (document_ && !document_->taille.isEmpty() && ajustement_ != Ajustement::Aucun) {
        const QSize vue = viewport()->size();
        // E.g. a viewport of 600×400 and a page of 800×1100: width gives (600−24)×100/800 = 72 and
        // height gives 376×100/1100 ≈ 34.2. The page fit takes 34.2 and the width fit takes 72.
        const double largeur = (vue.width() - 2 * kMarge) * 100.0 / document_->taille.width();
        const double hauteur = (vue.height() - 2 * kMarge) * 100.0 / document_->taille.height();
        const double z =
            std::clamp(ajustement_ == Ajustement::LargeurPage ? largeur : std::min(largeur, hauteur),
                       kZoomMin, kZoomMax);
        // The cached image is dropped only when the zoom actually changes.
        if (std::abs(z - zoom_) > 1e-9) {
            zoom_ = z;
            pageCache_ = -1;
        }
    }
    metAJourBarres();
    viewport()->update();
}

void ZonePage::metAJourBarres() {
    const QSize page = taillePage();
    const QSize vue = viewport()->size();
    // The content is the page plus a 12-pixel margin on each side. With no page, both ranges
    // become 0.
    const QSize contenu = page.isEmpty() ? QSize() : page + QSize(2 * kMarge, 2 * kMarge);
    horizontalScrollBar()->setRange(0, std::max(0, contenu.width() - vue.width()));
    horizontalScrollBar()->setPageStep(vue.width());
    verticalScrollBar()->setRange(0, std::max(0, contenu.height() - vue.height()));
    verticalScrollBar()->setPageStep(vue.height());
}

QRect ZonePage::rectanglePage() const {
    const QSize page = taillePage();
    if (page.isEmpty() || page_ == 0) {
        return {};
    }
    const int largeurVue = viewport()->width();
    // Centred across when narrower than the area.
    const int x = page.width() + 2 * kMarge < largeurVue ? (largeurVue - page.width()) / 2
                                                         : kMarge - horizontalScrollBar()->value();
    const int y = kMarge - verticalScrollBar()->value();
    return {QPoint(x, y), page};
}

void ZonePage::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kBureau);
    const QRect rect = rectanglePage();
    // Also skips pages past the document's end.
    if (rect.isEmpty() || !document_ || page_ > document_->nombrePages()) {
        return;
    }
    // Rebuilt when the page changed or when the size in device pixels no longer matches, which
    // covers zoom and screen-ratio changes.
    if (pageCache_ != page_ || cache_.size() != rect.size() * devicePixelRatioF()) {
        const double ratio = devicePixelRatioF();
        cache_ = QImage(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::white);
        QPainter peintre(&cache_);
        // The scale lets PeintPage draw in document units; it takes a page index counted from 0.
        peintre.scale(zoom_ / 100, zoom_ / 100);
        PeintPage(peintre, *document_, page_ - 1);
        peintre.end();
        pageCache_ = page_;
    }
    // A dark shadow 3 pixels down and right is drawn before the page covers most of it.
    p.fillRect(rect.translated(3, 3), QColor(70, 70, 70));
    p.drawImage(rect.topLeft(), cache_);
    p.setPen(QColor(40, 40, 40));
    // The rectangle is narrowed by one pixel so the border stays inside the page's rectangle.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}

void ZonePage::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Refits on every resize while a fit mode is active, and updates the scroll ranges in any
    // case.
    appliqueAjustement();
}

void ZonePage::scrollContentsBy(int, int) {
    // The deltas are unused: the whole viewport is repainted at the position the bars now give.
    viewport()->update();
}

QImage ZonePage::imageVue() {
    return viewport()->grab().toImage();
}

}  // namespace vinorium::reports::apercu
