/*
 * Keeps the process-wide dialog service: a pointer set by setDialogService, and a built-in
 * fallback that dialogs() returns while that pointer is null. The fallback shows nothing: it logs
 * each request with qWarning and answers as a closed box would. print and title are the base
 * class's own definitions, shared by every service that does not override them.
 */
#include "data/dialogservice.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace vinorium {

namespace {

// Used before a real service exists: nothing can be shown, so every dialog is
// reported on standard error and answered as a closed box would be.
class NoDialogs final : public DialogService {
  public:
    Answer message(Kind, const QString& boxTitle, const QString& text, Buttons buttons) override {
        qWarning("%s: %s", qPrintable(boxTitle), qPrintable(text));
        // These are the closed-box answers from the header's rule: Cancel where it is offered,
        // otherwise No, otherwise Ok.
        switch (buttons) {
            case Buttons::Ok:
                return Answer::Ok;
            case Buttons::YesNo:
                return Answer::No;
            case Buttons::OkCancel:
            case Buttons::YesNoCancel:
                return Answer::Cancel;
        }
        // Reached only for a Buttons value outside the four enumerators.
        return Answer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&) override {
        qWarning("input refused: %s", qPrintable(prompt));
        return std::nullopt;
    }
    std::optional<QString> file(FileKind, const QString& boxTitle, const QString&, const QString&) override {
        qWarning("file dialog refused: %s", qPrintable(boxTitle));
        return std::nullopt;
    }
    int modal(QObject*, const QString& name) override {
        qWarning("modal window refused: %s", qPrintable(name));
        return 0;
    }
};

NoDialogs noDialogs;
// Not owned. While it is null, dialogs() hands out noDialogs, so callers never see a null service.
DialogService* current = nullptr;

}  // namespace

bool DialogService::print(QPrinter&, const QString& boxTitle, int) {
    qWarning("print dialog refused: %s", qPrintable(boxTitle));
    return false;
}

QString DialogService::title() {
    const QString name = QCoreApplication::applicationName();
    // An empty application name, for example before the application object sets one, gives
    // "Vinorium".
    return name.isEmpty() ? QStringLiteral("Vinorium") : name;
}

DialogService& dialogs() {
    return current ? *current : static_cast<DialogService&>(noDialogs);
}

void setDialogService(DialogService* service) {
    current = service;
}

}  // namespace vinorium
