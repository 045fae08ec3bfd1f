#pragma once
// A prompter for tests: it records every box and dialog and answers from
// a script of expectations, consumed in order. A prompt the script does
// not expect (none left, another kind, another text, an answer the box
// cannot give) is recorded as a failure, passed to the failure hook when
// one is set, and thrown as rt::Error so that the code under test stops.
// It does not depend on a test framework; see testing.h for GoogleTest.
#include "platform/ui/prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

class ScriptedPrompter : public Prompter {
public:
    enum class Kind { MsgBox, InputBox, OpenFile, SaveFile, Folder, Printer, Color, Help };

    // One prompt as it was shown, with the answer given.
    struct Prompt {
        explicit Prompt(Kind k, Box b = {}) : kind(k), box(std::move(b)) {}
        Kind kind;
        Box box;             // MsgBox: the box; otherwise text = prompt, title = title
        QString defaultText; // InputBox default, file name or start folder of a dialog
        QString answerText;  // text, path, printer name; "" on cancel
        int answer = 0;      // MsgBox answer
        QString toString() const;
    };

    // Error number thrown on an unexpected prompt.
    static constexpr long UnexpectedPromptError = 9999;

    // --- the script -------------------------------------------------------
    // A message box answered with `answer`: any text, the exact text, or a
    // text containing `part`.
    ScriptedPrompter& expectBox(int answer);
    ScriptedPrompter& expectBox(const QString& text, int answer);
    ScriptedPrompter& expectBoxContaining(const QString& part, int answer);
    // An input box answered with a text, or cancelled.
    ScriptedPrompter& expectInput(const QString& answer);
    ScriptedPrompter& expectInputCancel();
    // File and folder dialogs answered with a path ("" cancels).
    ScriptedPrompter& expectOpenFile(const QString& path);
    ScriptedPrompter& expectSaveFile(const QString& path);
    ScriptedPrompter& expectFolder(const QString& path);
    // Printer and colour dialogs (nothing cancels).
    ScriptedPrompter& expectPrinter(std::optional<PrintChoice> choice);
    ScriptedPrompter& expectColor(std::optional<QColor> color);

    // --- what happened ----------------------------------------------------
    const std::vector<Prompt>& prompts() const { return prompts_; }
    std::vector<Box> boxes() const;          // message boxes only, in order
    QStringList boxTexts() const;            // their texts
    std::vector<Prompt> helps() const;       // help pages shown (text = file, defaultText = topic)
    const QStringList& failures() const { return failures_; }
    // Expectations not yet consumed, described.
    QStringList unusedExpectations() const;
    // Forgets prompts, failures and remaining expectations.
    void reset();

    void setFailureHook(std::function<void(const QString&)> hook) { failureHook_ = std::move(hook); }

    // --- Prompter ---------------------------------------------------------
    int msgBox(const Box& box) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    std::optional<PrintChoice> choosePrinter(const QString& title) override;
    std::optional<QColor> chooseColor(const QColor& initial, const QString& title) override;
    // Help shows no question: it is recorded, never expected.
    void showHelp(const QString& file, const QString& topic) override;

private:
    enum class Match { Any, Exact, Contains };
    struct Expectation {
        explicit Expectation(Kind k, Match m = Match::Any, QString t = {}) : kind(k), match(m), text(std::move(t)) {}
        Kind kind;
        Match match = Match::Any;
        QString text;
        int answer = 0;
        QString answerText;
        bool cancel = false;
        std::optional<PrintChoice> printer;
        std::optional<QColor> color;
        QString toString() const;
    };

    Expectation take(Kind kind, const Prompt& shown);
    [[noreturn]] void fail(const QString& message);

    std::deque<Expectation> script_;
    std::vector<Prompt> prompts_;
    QStringList failures_;
    std::function<void(const QString&)> failureHook_;
};

QString toString(ScriptedPrompter::Kind kind);

}  // namespace ui
