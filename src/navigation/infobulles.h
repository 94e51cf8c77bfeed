#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class QFontMetrics;
class QWidget;

namespace vinorium::navigation {

// The tooltip of a control whose content may not show whole: the content
// itself, or none when it is empty or fits the width on one line.
std::optional<QString> TexteTronque(const QString& texte, const QFontMetrics& police, int largeur);

// The tooltip about to show over a widget of the main window. Over a memo,
// an edit, a combo box or the entries grid, it shows the whole content when
// it does not fit (for the grid, the comment of the row under the mouse, in
// 105 pixels), for up to 100 seconds, and nothing when it fits: true. Over
// any other control: false, its normal hint shows.
bool AfficheInfobulleContenu(QWidget* w, const QPoint& position);

}  // namespace vinorium::navigation
