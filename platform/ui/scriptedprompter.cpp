/*
 * Answers every prompt from a queue of expectations and keeps a log of what was shown. The expect
 * methods append to script_; each Prompter override first appends a Prompt to prompts_, then
 * take() checks the front expectation against it and pops it, and finally the answer is written
 * back into that logged prompt. A prompt that does not fit goes to fail(), which logs it, calls
 * the hook and throws, leaving the script untouched. Help calls are only logged, and the query
 * methods filter the log.
 */
#include "platform/ui/scriptedprompter.h"

#include "platform/runtime/error.h"

#include <algorithm>

namespace ui {

QString toString(ScriptedPrompter::Kind kind) {
    using K = ScriptedPrompter::Kind;
    switch (kind) {
    case K::MsgBox: return "message box";
    case K::InputBox: return "input box";
    case K::OpenFile: return "open-file dialog";
    case K::SaveFile: return "save-file dialog";
    case K::Folder: return "folder dialog";
    case K::Printer: return "printer dialog";
    case K::Color: return "colour dialog";
    case K::Help: return "help";
    }
    return "?";
}

QString ScriptedPrompter::Prompt::toString() const {
    if (kind == Kind::MsgBox) return box.toString();
    // Non-message prompts show kind, title and text, where the text is the prompt, the file filter
    // or the help file.
    return QStringLiteral("%1 \"%2\": %3").arg(ui::toString(kind), box.title, box.text);
}

// Builds the description used in failure messages and by unusedExpectations: expectBox("Save?",
// vbYes) reads message box with text "Save?" answered Yes. For other kinds cancel wins over
// answerText, and an empty answerText adds nothing.
QString ScriptedPrompter::Expectation::toString() const {
    QString what = ui::toString(kind);
    if (match == Match::Exact) what += " with text \"" + text + "\"";
    if (match == Match::Contains) what += " containing \"" + text + "\"";
    if (kind == Kind::MsgBox) what += " answered " + AnswerName(answer);
    else if (cancel) what += " cancelled";
    else if (!answerText.isEmpty()) what += " answered \"" + answerText + "\"";
    return what;
}

// --- the script ---------------------------------------------------------

ScriptedPrompter& ScriptedPrompter::expectBox(int answer) {
    // Match::Any, so the box text is not checked. The answer is not checked here either; take
    // rejects it later if the shown box has no such button.
    Expectation e(Kind::MsgBox);
    e.answer = answer;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectBox(const QString& text, int answer) {
    Expectation e(Kind::MsgBox, Match::Exact, text);
    e.answer = answer;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectBoxContaining(const QString& part, int answer) {
    Expectation e(Kind::MsgBox, Match::Contains, part);
    e.answer = answer;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& answer) {
    // An empty answer still counts as accepted and returns an engaged optional; only
    // expectInputCancel yields nullopt.
    Expectation e(Kind::InputBox);
    e.answerText = answer;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInputCancel() {
    Expectation e(Kind::InputBox);
    e.cancel = true;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectOpenFile(const QString& path) {
    Expectation e(Kind::OpenFile);
    e.answerText = path;
    // The cancel flag only shapes the description; the dialog returns answerText, which is "" for
    // a cancelled path anyway.
    e.cancel = path.isEmpty();
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectSaveFile(const QString& path) {
    Expectation e(Kind::SaveFile);
    e.answerText = path;
    e.cancel = path.isEmpty();
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFolder(const QString& path) {
    Expectation e(Kind::Folder);
    e.answerText = path;
    e.cancel = path.isEmpty();
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPrinter(std::optional<PrintChoice> choice) {
    Expectation e(Kind::Printer);
    e.printer = choice;
    e.cancel = !choice;
    // The printer name is copied into answerText so that the logged prompt and the description
    // show it.
    if (choice) e.answerText = choice->printerName;
    script_.push_back(e);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectColor(std::optional<QColor> color) {
    Expectation e(Kind::Color);
    e.color = color;
    e.cancel = !color;
    // QColor::name() gives #rrggbb, so Qt::red is logged as #ff0000.
    if (color) e.answerText = color->name();
    script_.push_back(e);
    return *this;
}

// --- what happened --------------------------------------------------------

std::vector<Box> ScriptedPrompter::boxes() const {
    std::vector<Box> out;
    for (const Prompt& p : prompts_)
        if (p.kind == Kind::MsgBox) out.push_back(p.box);
    return out;
}

QStringList ScriptedPrompter::boxTexts() const {
    QStringList out;
    for (const Box& b : boxes()) out << b.text;
    return out;
}

std::vector<ScriptedPrompter::Prompt> ScriptedPrompter::helps() const {
    std::vector<Prompt> out;
    std::copy_if(prompts_.begin(), prompts_.end(), std::back_inserter(out),
                 [](const Prompt& p) { return p.kind == Kind::Help; });
    return out;
}

// take pops each consumed expectation, so whatever remains here was never shown.
QStringList ScriptedPrompter::unusedExpectations() const {
    QStringList out;
    for (const Expectation& e : script_) out << e.toString();
    return out;
}

void ScriptedPrompter::reset() {
    script_.clear();
    prompts_.clear();
    failures_.clear();
}

// --- answering ------------------------------------------------------------

void ScriptedPrompter::fail(const QString& message) {
    // Logging and the hook come before the throw, so the failure is reported even when the code
    // under test catches the rt::Error numbered UnexpectedPromptError.
    failures_ << message;
    if (failureHook_) failureHook_(message);
    throw rt::Error(UnexpectedPromptError, message);
}

// Takes the next expectation for a prompt already recorded; fails when
// there is none or it does not fit. A failing prompt consumes nothing.
ScriptedPrompter::Expectation ScriptedPrompter::take(Kind kind, const Prompt& shown) {
    // fail always throws, so each later check runs only when the earlier ones passed, and the
    // front is popped only after all of them pass.
    if (script_.empty()) fail("Unexpected " + shown.toString());
    const Expectation& next = script_.front();
    if (next.kind != kind)
        fail("Unexpected " + shown.toString() + " (expected " + next.toString() + ")");
    if (next.match == Match::Exact && shown.box.text != next.text)
        fail("Unexpected " + shown.toString() + " (expected " + next.toString() + ")");
    if (next.match == Match::Contains && !shown.box.text.contains(next.text))
        fail("Unexpected " + shown.toString() + " (expected " + next.toString() + ")");
    // The answer must be one of the shown box's buttons: expectBox(vbCancel) against a vbYesNo box
    // fails with "Cannot answer Cancel to ...".
    if (kind == Kind::MsgBox) {
        const std::vector<int> answers = shown.box.answers();
        if (std::find(answers.begin(), answers.end(), next.answer) == answers.end())
            fail("Cannot answer " + AnswerName(next.answer) + " to " + shown.toString());
    }
    // Copied before pop_front, which would invalidate the reference to the front element.
    Expectation e = next;
    script_.pop_front();
    return e;
}

int ScriptedPrompter::msgBox(const Box& box) {
    // Logged before take, so a prompt that fails still appears in prompts(), with answer 0 and no
    // answerText.
    prompts_.push_back(Prompt(Kind::MsgBox, box));
    const Expectation e = take(Kind::MsgBox, prompts_.back());
    prompts_.back().answer = e.answer;
    prompts_.back().answerText = AnswerName(e.answer);
    return e.answer;
}

std::optional<QString> ScriptedPrompter::inputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
    Prompt p(Kind::InputBox);
    p.box.text = prompt;
    p.box.title = title;
    p.defaultText = defaultText;
    prompts_.push_back(p);
    const Expectation e = take(Kind::InputBox, prompts_.back());
    // On cancel the logged prompt keeps an empty answerText.
    if (e.cancel) return std::nullopt;
    prompts_.back().answerText = e.answerText;
    return e.answerText;
}

namespace {
// Logs the filter in the text slot, and as defaultText the proposed file name or, when there is
// none, the start folder.
ScriptedPrompter::Prompt filePrompt(ScriptedPrompter::Kind kind, const FileRequest& r) {
    ScriptedPrompter::Prompt p(kind);
    p.box.title = r.title;
    p.box.text = r.filter;
    p.defaultText = r.fileName.isEmpty() ? r.initDir : r.fileName;
    return p;
}
}  // namespace

QString ScriptedPrompter::openFile(const FileRequest& request) {
    prompts_.push_back(filePrompt(Kind::OpenFile, request));
    const Expectation e = take(Kind::OpenFile, prompts_.back());
    prompts_.back().answerText = e.answerText;
    return e.answerText;
}

QString ScriptedPrompter::saveFile(const FileRequest& request) {
    prompts_.push_back(filePrompt(Kind::SaveFile, request));
    const Expectation e = take(Kind::SaveFile, prompts_.back());
    prompts_.back().answerText = e.answerText;
    return e.answerText;
}

QString ScriptedPrompter::chooseFolder(const QString& title, const QString& startDir) {
    Prompt p(Kind::Folder);
    p.box.title = title;
    p.defaultText = startDir;
    prompts_.push_back(p);
    const Expectation e = take(Kind::Folder, prompts_.back());
    prompts_.back().answerText = e.answerText;
    return e.answerText;
}

std::optional<PrintChoice> ScriptedPrompter::choosePrinter(const QString& title) {
    Prompt p(Kind::Printer);
    p.box.title = title;
    prompts_.push_back(p);
    const Expectation e = take(Kind::Printer, prompts_.back());
    prompts_.back().answerText = e.answerText;
    // nullopt when the expectation was built from an empty choice, the scripted cancel.
    return e.printer;
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor& initial, const QString& title) {
    Prompt p(Kind::Color);
    p.box.title = title;
    // An invalid initial colour is logged as an empty defaultText.
    p.defaultText = initial.isValid() ? initial.name() : QString();
    prompts_.push_back(p);
    const Expectation e = take(Kind::Color, prompts_.back());
    prompts_.back().answerText = e.answerText;
    return e.color;
}

// Never calls take, so help neither needs nor consumes an expectation and cannot fail.
void ScriptedPrompter::showHelp(const QString& file, const QString& topic) {
    Prompt p(Kind::Help);
    p.box.text = file;
    p.defaultText = topic;
    prompts_.push_back(p);
}

}  // namespace ui
