#pragma once

#include <QObject>

class QTreeWidget;
class QWidget;

namespace vinorium::navigation {

// The classification tree of the navigation column: the wines grouped by
// region, appellation, colour, vintage and the other classifications.
class ArbreClassements final : public QObject {
    Q_OBJECT

  public:
    explicit ArbreClassements(QWidget* parent);

    QTreeWidget* treIndexes;

    // Reloads the whole tree from the cellar, merging it in place; the
    // exhausted wines count when inclureEpuises is set. Run after every change
    // of the wine data and when the classifications switch is toggled.
    void ChargeClassements(bool inclureEpuises);
};

}  // namespace vinorium::navigation
