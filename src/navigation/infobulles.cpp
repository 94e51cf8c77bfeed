/*
 * Turns a widget under the mouse into the tooltip it should show. AfficheInfobulleContenu first
 * climbs from the part that got the event to the control that owns it, then reads that control's
 * text and the width it has for it. TexteTronque decides whether that text needs a tooltip at all.
 * The tooltip is then shown or hidden accordingly. Only the control kinds it recognises return
 * true.
 */
#include "navigation/infobulles.h"

#include "ui/accessibility.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace vinorium::navigation {

std::optional<QString> TexteTronque(const QString& texte, const QFontMetrics& police, int largeur) {
    if (texte.isEmpty()) {
        return std::nullopt;
    }
    // Text with a line break always gets the tooltip, since one width measure cannot tell whether
    // several lines fit.
    const bool uneLigne = !texte.contains(QLatin1Char('\n')) && !texte.contains(QLatin1Char('\r'));
    if (uneLigne && police.horizontalAdvance(texte) <= largeur) {
        return std::nullopt;
    }
    return texte;
}

bool AfficheInfobulleContenu(QWidget* w, const QPoint& position) {
    if (!w) {
        return false;
    }
    // The event reaches the part under the mouse: a memo's or a grid's
    // viewport, an editable combo's line edit.
    QWidget* controle = w;
    // A viewport stands for its scroll area, so a memo or grid is read rather than its inner
    // widget.
    if (auto* zone = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); zone && zone->viewport() == w) {
        controle = zone;
    } else if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) {
        controle = w->parentWidget();
    }
    QString texte;
    int largeur = 0;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
        texte = memo->toPlainText();
        largeur = memo->width() - 10;
    } else if (auto* riche = qobject_cast<QTextEdit*>(controle)) {
        texte = riche->toPlainText();
        largeur = riche->width() - 10;
    } else if (auto* combo = qobject_cast<QComboBox*>(controle)) {
        texte = combo->currentText();
        largeur = combo->width() - 18;
    } else if (auto* edit = qobject_cast<QLineEdit*>(controle);
               edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
        texte = edit->text();
        largeur = edit->width() - 6;
    } else if (controle->objectName() == QLatin1String("lst_entrees")) {
        // For the entries grid, the text is the short form of the control's current tooltip,
        // trimmed.
        texte = ui::shortHint(controle->toolTip()).trimmed();
        largeur = 105;
    } else {
        return false;
    }
    if (const auto t = TexteTronque(texte, controle->fontMetrics(), largeur)) {
        // The last argument is in milliseconds: 100000 keeps the tooltip up for 100 seconds.
        QToolTip::showText(position, *t, controle, {}, 100000);
    } else {
        // A fitting text hides any tooltip already up, yet still returns true, so the control's
        // normal hint is not shown either.
        QToolTip::hideText();
    }
    return true;
}

}  // namespace vinorium::navigation
