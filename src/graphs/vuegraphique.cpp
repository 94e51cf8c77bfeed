/*
 * Shows a chart in a widget and turns mouse and keyboard input into point reports. The laid-out
 * scene is built lazily from the stored chart and the widget's rectangle. invalide() drops it
 * whenever the chart or the size changes, so every hit test, paint and key step uses the current
 * layout. Two optional points are kept: courant_, the keyboard's point, outlined while the widget
 * has focus; and survole_, the hovered point, whose changes are signalled.
 */
#include "graphs/vuegraphique.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vinorium::graphs {

VueGraphique::VueGraphique(QWidget* parent) : QWidget(parent) {
    // Move events then arrive without a button held, which the hover signal needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);  // until it shows points to go through
    setMinimumSize(40, 40);
}

void VueGraphique::setGraphique(const Graphique& graphique) {
    graphique_ = graphique;
    courant_.reset();
    survole_.reset();
    const bool points = std::any_of(graphique_.series.cbegin(), graphique_.series.cend(),
                                    [](const Serie& s) { return !s.points.isEmpty(); });
    // Tab focus only, so a click never takes the focus, and Tab skips a chart without any point.
    setFocusPolicy(points ? Qt::TabFocus : Qt::NoFocus);
    invalide();
    // When the focus is already here, the cleared current point is replaced at once, since
    // focusInEvent will not run again.
    if (hasFocus() && !scene().points().isEmpty()) {
        courant_ = scene().points().first();
    }
}

const Scene& VueGraphique::scene() const {
    if (!scene_) {
        // Laid out in the rectangle the widget has now; the member is mutable so const readers can
        // build it.
        scene_.emplace(graphique_, QRectF(rect()));
    }
    return *scene_;
}

std::optional<PointGraphique> VueGraphique::pointSous(const QPointF& position) const {
    return scene().touche(position);
}

void VueGraphique::invalide() {
    scene_.reset();
    update();
}

void VueGraphique::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    scene().peint(painter);
    if (hasFocus() && courant_) {
        if (const auto zone = scene().zone(*courant_)) {
            painter.setPen(QPen(graphique_.couleurTexte, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // Three pixels outside the point's zone, so the outline does not cover the bar or
            // slice.
            painter.drawRect(zone->adjusted(-3, -3, 3, 3));
        }
    }
}

void VueGraphique::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalide();
}

void VueGraphique::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const auto point = pointSous(event->position())) {
            courant_ = point;
            update();
            emit pointClique(point->serie, point->point);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void VueGraphique::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<PointGraphique> point = pointSous(event->position());
    // The arrow setting means the caller keeps its own cursor, so the view never sets or unsets
    // one.
    if (curseurPoints_ != Qt::ArrowCursor) {
        if (point) {
            setCursor(curseurPoints_);
        } else {
            unsetCursor();
        }
    }
    if (point != survole_) {
        survole_ = point;
        emit pointSurvole(point ? point->serie : -1, point ? point->point : -1);
    }
    QWidget::mouseMoveEvent(event);
}

void VueGraphique::leaveEvent(QEvent* event) {
    if (survole_) {
        survole_.reset();
        emit pointSurvole(-1, -1);
    }
    QWidget::leaveEvent(event);
}

void VueGraphique::keyPressEvent(QKeyEvent* event) {
    const QList<PointGraphique> points = scene().points();
    if (points.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // -1 when there is no current point or it is no longer among the scene's points. Right then
    // gives the first point, and so does Left through the clamp at 0. With five points and i = 4,
    // Right stays on the last.
    const qsizetype i = courant_ ? points.indexOf(*courant_) : -1;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            courant_ = points[std::min(i + 1, points.size() - 1)];
            update();
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            courant_ = points[std::max<qsizetype>(i - 1, 0)];
            update();
            return;
        case Qt::Key_Home:
            courant_ = points.first();
            update();
            return;
        case Qt::Key_End:
            courant_ = points.last();
            update();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Only a point found in the scene is reported; otherwise the key goes on to the base
            // class.
            if (i >= 0) {
                emit pointClique(courant_->serie, courant_->point);
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void VueGraphique::focusInEvent(QFocusEvent* event) {
    if (!courant_ && !scene().points().isEmpty()) {
        courant_ = scene().points().first();
    }
    QWidget::focusInEvent(event);
    update();
}

void VueGraphique::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace vinorium::graphs
