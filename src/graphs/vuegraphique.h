#pragma once

#include "graphs/peintre.h"

#include <QWidget>

namespace vinorium::graphs {

// A widget showing a chart. A click on a bar, a slice or a line point
// reports that point (the click does not take the focus); reached with the
// Tab key, the arrows go from point to point (the current one outlined) and
// Enter or the space bar reports it as a click would.
class VueGraphique : public QWidget {
    Q_OBJECT

  public:
    explicit VueGraphique(QWidget* parent = nullptr);

    void setGraphique(const Graphique& graphique);
    const Graphique& graphique() const { return graphique_; }
    // The scene as last laid out in the widget's rectangle.
    const Scene& scene() const;

    // The mouse cursor over a point (the arrow elsewhere); Qt::ArrowCursor
    // leaves it unchanged.
    void setCurseurPoints(Qt::CursorShape curseur) { curseurPoints_ = curseur; }

    // The point under a position of the widget, if any.
    std::optional<PointGraphique> pointSous(const QPointF& position) const;
    // The point the keyboard is on, if any.
    std::optional<PointGraphique> pointCourant() const { return courant_; }

  signals:
    void pointClique(int serie, int point);
    // The mouse went over another point, or off every point (-1, -1).
    void pointSurvole(int serie, int point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void invalide();

    Graphique graphique_;
    mutable std::optional<Scene> scene_;
    Qt::CursorShape curseurPoints_ = Qt::ArrowCursor;
    std::optional<PointGraphique> courant_;
    std::optional<PointGraphique> survole_;
};

}  // namespace vinorium::graphs
