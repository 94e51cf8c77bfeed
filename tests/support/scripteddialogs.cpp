/*
 * Answers dialog requests from a script for tests. Each request is recorded in calls_, then take()
 * compares it with the front of the script_ queue. A match consumes that step and answers from it;
 * a mismatch reports a failure and answers as if the dialog were dismissed. Each instance installs
 * itself when constructed and puts back the service it replaced when destroyed, so instances nest
 * and must be destroyed in the reverse order of their creation. StrictDialogsEnvironment keeps an
 * empty script installed under all tests.
 */
#include "support/scripteddialogs.h"

namespace vinorium::test {

namespace {

// The last ScriptedDialogs constructed and not yet destroyed; each new one saves it in previous_.
DialogService* installed = nullptr;

const char* typeName(ScriptedDialogs::Call::Type type) {
    switch (type) {
        case ScriptedDialogs::Call::Type::Message:
            return "message box";
        case ScriptedDialogs::Call::Type::Input:
            return "input box";
        case ScriptedDialogs::Call::Type::File:
            return "file dialog";
        case ScriptedDialogs::Call::Type::Modal:
            return "modal window";
        case ScriptedDialogs::Call::Type::Print:
            return "print dialog";
    }
    return "dialog";
}

// The answer a box gives when dismissed without a choice: Cancel where it is offered, No for
// Yes/No, and Ok for an Ok-only box.
DialogService::Answer closedBox(DialogService::Buttons buttons) {
    switch (buttons) {
        case DialogService::Buttons::Ok:
            return DialogService::Answer::Ok;
        case DialogService::Buttons::YesNo:
            return DialogService::Answer::No;
        case DialogService::Buttons::OkCancel:
        case DialogService::Buttons::YesNoCancel:
            return DialogService::Answer::Cancel;
    }
    return DialogService::Answer::Cancel;
}

// For example, Buttons::YesNo with Answer::Ok gives false.
bool offers(DialogService::Buttons buttons, DialogService::Answer answer) {
    using A = DialogService::Answer;
    using B = DialogService::Buttons;
    switch (buttons) {
        case B::Ok:
            return answer == A::Ok;
        case B::OkCancel:
            return answer == A::Ok || answer == A::Cancel;
        case B::YesNo:
            return answer == A::Yes || answer == A::No;
        case B::YesNoCancel:
            return answer == A::Yes || answer == A::No || answer == A::Cancel;
    }
    return false;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(installed) {
    installed = this;
    setDialogService(this);
}

// Each step still in script_ is reported before the previous service is put back.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Step& step : script_) {
        ADD_FAILURE() << "expected " << typeName(step.type) << " never shown: \"" << step.part.toStdString()
                      << "\"";
    }
    installed = previous_;
    setDialogService(previous_);
}

// Fields follow Step's order (type, part, fileKind, answer, text, driver, printDriver); the ones a
// kind of step does not use keep neutral values.
ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& textPart, Answer answer) {
    script_.push_back({Call::Type::Message, textPart, FileKind::Open, answer, std::nullopt, {}});
    return *this;
}

// input() later returns this optional unchanged, so std::nullopt here gives the caller the same
// value as an unmatched input box.
ScriptedDialogs& ScriptedDialogs::expectInput(const QString& promptPart, std::optional<QString> answer) {
    script_.push_back({Call::Type::Input, promptPart, FileKind::Open, Answer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFile(FileKind kind, std::optional<QString> answer) {
    script_.push_back({Call::Type::File, QString(), kind, Answer::Ok, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectModal(const QString& name, ModalDriver driver) {
    script_.push_back({Call::Type::Modal, name, FileKind::Open, Answer::Ok, std::nullopt, std::move(driver)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrint(PrintDriver driver) {
    script_.push_back(
        {Call::Type::Print, QString(), FileKind::Open, Answer::Ok, std::nullopt, {}, std::move(driver)});
    return *this;
}

// Built from calls_, so message boxes that failed to match are listed too.
QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Call& call : calls_) {
        if (call.type == Call::Type::Message) {
            texts << call.text;
        }
    }
    return texts;
}

// The call is recorded before matching, so calls() shows unexpected dialogs as well. A step
// matches when its type is the same, the shown text contains its part (a modal's name must equal
// it), and a file dialog's kind is the same. A mismatch leaves the script untouched, so the
// destructor reports the awaited step again. A script waiting for a message with "sauvegarder"
// that meets an input box therefore gives two failures.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(const Call& call) {
    calls_.push_back(call);
    const bool matches = !script_.empty() && script_.front().type == call.type &&
                         (call.type != Call::Type::Modal ? call.text.contains(script_.front().part)
                                                         : call.text == script_.front().part) &&
                         (call.type != Call::Type::File || script_.front().fileKind == call.fileKind);
    if (!matches) {
        ADD_FAILURE() << "unexpected " << typeName(call.type) << " \"" << call.title.toStdString() << "\": \""
                      << call.text.toStdString() << "\""
                      << (script_.empty()
                              ? std::string(" (the script expected nothing more)")
                              : " (the script expected a " + std::string(typeName(script_.front().type)) +
                                    " with \"" + script_.front().part.toStdString() + "\")");
        return std::nullopt;
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

// An unmatched box, or a scripted answer the buttons do not offer, falls back to closedBox:
// Answer::Yes scripted for an Ok box fails and returns Ok.
DialogService::Answer ScriptedDialogs::message(Kind kind, const QString& boxTitle, const QString& text,
                                               Buttons buttons) {
    const auto step = take({Call::Type::Message, kind, buttons, FileKind::Open, boxTitle, text});
    if (!step) {
        return closedBox(buttons);
    }
    if (!offers(buttons, step->answer)) {
        ADD_FAILURE() << "the script answers a button the box does not offer: \"" << text.toStdString()
                      << "\"";
        return closedBox(buttons);
    }
    return step->answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& boxTitle, const QString& prompt,
                                              const QString&) {
    const auto step =
        take({Call::Type::Input, Kind::Information, Buttons::OkCancel, FileKind::Open, boxTitle, prompt});
    return step ? step->text : std::nullopt;
}

// The title is recorded as the call's text too, so failure messages show it; folder and filter are
// ignored.
std::optional<QString> ScriptedDialogs::file(FileKind kind, const QString& boxTitle, const QString&,
                                             const QString&) {
    const auto step =
        take({Call::Type::File, Kind::Information, Buttons::OkCancel, kind, boxTitle, boxTitle});
    return step ? step->text : std::nullopt;
}

// Returns 0 when the step does not match or has no driver; otherwise it returns the result code of
// the driver that ran the window.
int ScriptedDialogs::modal(QObject* window, const QString& name) {
    const auto step = take({Call::Type::Modal, Kind::Information, Buttons::Ok, FileKind::Open, name, name});
    if (!step || !step->driver) {
        return 0;
    }
    return step->driver(window);
}

// Short-circuiting runs the driver only for a matched step that has one; otherwise the answer is
// false.
bool ScriptedDialogs::print(QPrinter& printer, const QString& boxTitle, int pageCount) {
    const auto step =
        take({Call::Type::Print, Kind::Information, Buttons::OkCancel, FileKind::Open, boxTitle, boxTitle});
    return step && step->printDriver && step->printDriver(printer, pageCount);
}

// Installs a script that expects nothing for the whole program; scripts that tests create nest on
// top of it.
void StrictDialogsEnvironment::SetUp() {
    strict_ = std::make_unique<ScriptedDialogs>();
}

// Destroying it puts back the service that was installed before SetUp.
void StrictDialogsEnvironment::TearDown() {
    strict_.reset();
}

}  // namespace vinorium::test
