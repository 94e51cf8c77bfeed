/*
 * Implements the program's dialog service with Qt's modal dialogs, each parented to the active
 * window and run with exec(), so every call blocks until the user closes the dialog. Each method
 * builds its dialog, sets French captions, and turns the outcome into the service's own answer
 * type: an Answer, an optional string, a bool or an int. Nothing is kept between calls, so the
 * methods may be called in any order.
 */
#include "ui/qtdialogservice.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace vinorium::ui {

namespace {

// When no window of the application is active, this is null and the dialogs open as top-level
// windows.
QWidget* parentWindow() {
    return QApplication::activeWindow();
}

QMessageBox::Icon iconFor(DialogService::Kind kind) {
    switch (kind) {
        case DialogService::Kind::Error:
            return QMessageBox::Critical;
        case DialogService::Kind::Warning:
            return QMessageBox::Warning;
        case DialogService::Kind::Information:
            return QMessageBox::Information;
        case DialogService::Kind::Confirmation:
            return QMessageBox::Question;
    }
    // Reached only for a value outside the four listed kinds.
    return QMessageBox::NoIcon;
}

}  // namespace

DialogService::Answer QtDialogService::message(Kind kind, const QString& title, const QString& text,
                                               Buttons buttons) {
    // NoButton leaves Qt's standard buttons out, so only the French buttons added below appear.
    QMessageBox box(iconFor(kind), title, text, QMessageBox::NoButton, parentWindow());
    box.setObjectName(QStringLiteral("boiteMessage"));
    const auto add = [&box](const QString& caption, QMessageBox::ButtonRole role) {
        QPushButton* button = box.addButton(caption, role);
        // The mnemonic marker is dropped from the accessible name: "&Oui" is read as "Oui".
        button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        return button;
    };
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (buttons) {
        case Buttons::Ok:
            ok = add(QStringLiteral("OK"), QMessageBox::AcceptRole);
            // With OK as the only button, Escape also answers OK.
            box.setEscapeButton(ok);
            break;
        case Buttons::OkCancel:
            ok = add(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = add(QStringLiteral("Annuler"), QMessageBox::RejectRole);
            break;
        case Buttons::YesNo:
            yes = add(QStringLiteral("&Oui"), QMessageBox::YesRole);
            no = add(QStringLiteral("&Non"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
        case Buttons::YesNoCancel:
            yes = add(QStringLiteral("&Oui"), QMessageBox::YesRole);
            no = add(QStringLiteral("&Non"), QMessageBox::NoRole);
            cancel = add(QStringLiteral("Annuler"), QMessageBox::RejectRole);
            break;
    }
    // Each of the four cases creates either ok or yes, so a default button is always set.
    box.setDefaultButton(ok ? ok : yes);
    if (cancel) {
        box.setEscapeButton(cancel);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok) {
        return Answer::Ok;
    }
    if (clicked == yes) {
        return Answer::Yes;
    }
    if (clicked == no) {
        return Answer::No;
    }
    // Once OK, Oui and Non are ruled out, any other way of closing the box counts as Cancel
    // whenever a Cancel button exists.
    if (cancel) {
        return Answer::Cancel;
    }
    // With no Cancel button, any other way of closing means No for a yes/no question and OK for a
    // single-button box.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

std::optional<QString> QtDialogService::input(const QString& title, const QString& prompt,
                                              const QString& initial) {
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Cancelling gives no value, while accepting an empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

std::optional<QString> QtDialogService::file(FileKind kind, const QString& title, const QString& folder,
                                             const QString& filter) {
    QString chosen;
    switch (kind) {
        // Both kinds show the same open dialog; only the caller's filter tells them apart.
        case FileKind::Open:
        case FileKind::Picture:
            chosen = QFileDialog::getOpenFileName(parentWindow(), title, folder, filter);
            break;
        case FileKind::Save: {
            // A name typed without extension takes that of the chosen file
            // type, before the dialog asks whether to overwrite it.
            QFileDialog dialog(parentWindow(), title, folder, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // "CSV (*.csv *.txt)" gives "csv".
            const auto suffix = [](const QString& typeFilter) {
                // The example traced: the part after '(' is "*.csv *.txt)", the part before ')' is
                // "*.csv *.txt", its first word is "*.csv", and the part after '.' is "csv". "Tous
                // les fichiers (*)" has no '.', so it gives no suffix.
                const QStringList patterns = typeFilter.section(QLatin1Char('('), 1)
                                                 .section(QLatin1Char(')'), 0, 0)
                                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                return patterns.isEmpty() ? QString() : patterns.first().section(QLatin1Char('.'), 1);
            };
            dialog.setDefaultSuffix(suffix(dialog.selectedNameFilter()));
            // The suffix follows the file type the user switches to; the connection is owned by
            // the dialog, so it ends with it.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, suffix](const QString& f) { dialog.setDefaultSuffix(suffix(f)); });
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                chosen = dialog.selectedFiles().first();
            }
            break;
        }
    }
    // A cancelled dialog leaves chosen empty, which becomes no value.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

bool QtDialogService::print(QPrinter& printer, const QString& title, int pageCount) {
    QPrintDialog dialog(&printer, parentWindow());
    dialog.setWindowTitle(title);
    // The page range is offered only when the page count is known, and it is then bounded to 1
    // through pageCount.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (pageCount > 0) {
        dialog.setMinMax(1, pageCount);
    }
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogService::modal(QObject* window, const QString&) {
    auto* dialog = qobject_cast<QDialog*>(window);
    // A null window, or one that is not a QDialog, gives 0 without showing anything; the name
    // argument is not used.
    return dialog ? dialog->exec() : 0;
}

}  // namespace vinorium::ui
