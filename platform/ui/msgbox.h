#pragma once
// Message boxes, input boxes, common dialogs and help, with the original
// button sets, icons, default buttons and numeric answers. Every call goes
// through the installed prompter (prompter.h): the program shows real
// windows, tests answer from a script.
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace ui {

// Style flags of MsgBox: one button set | one icon | one default button.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers of MsgBox.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

enum class Buttons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };

// One message box as shown (the title already resolved to the program's
// title when the caller gave none).
struct Box {
    QString text = {};
    QString title = {};
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OKOnly;
    int defaultButton = 1;  // 1, 2 or 3, counted from the left

    // The answers of the button set, left to right.
    std::vector<int> answers() const;
    // The answer of the default button.
    int defaultAnswer() const;
    // e.g. `[Question YesNo default=2] "Title": text`
    QString toString() const;
};

// Splits style flags into a Box (text and title as given).
Box MakeBox(const QString& text, int style, const QString& title);

QString toString(Buttons b);
QString toString(Icon i);
// "Yes", "No", "OK" ... for an answer number.
QString AnswerName(int answer);

// The program's title: used when a box or input box has none. Empty
// restores the default, the application name.
void SetAppTitle(const QString& title);
QString AppTitle();

// Shows a message box; returns the answer (vbOK ... vbNo).
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// Shows an input box; returns the text typed, or "" on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// File dialogs. `filter` is written as the original common dialog takes
// it: "Text files (*.txt)|*.txt|All files (*.*)|*.*". Each returns the
// chosen path, or "" when the user cancels.
struct FileRequest {
    QString title = {};
    QString filter = {};
    QString initDir = {};
    QString fileName = {};    // proposed file name
    QString defaultExt = {};  // added to a typed name without extension (save)
};
QString ShowOpen(const FileRequest& request);
QString ShowSave(const FileRequest& request);

// Folder dialog; "" on Cancel.
QString ShowFolder(const QString& title, const QString& startDir = QString());

// Printer dialog: the chosen printer and number of copies, nothing on Cancel.
struct PrintChoice {
    QString printerName = {};
    int copies = 1;
    bool operator==(const PrintChoice&) const = default;
};
std::optional<PrintChoice> ShowPrinter(const QString& title = QString());

// Colour dialog: the chosen colour, nothing on Cancel.
std::optional<QColor> ShowColor(const QColor& initial = QColor(), const QString& title = QString());

// Help: shows the help page `file` (an HTML page) at `topic` (a context
// number or keyword; empty for the contents) when the file exists and
// returns true. When it does not, shows `missingMessage` (or a message
// naming the file) as an exclamation box and returns false.
bool ShowHelp(const QString& file, const QString& topic = QString(), const QString& missingMessage = QString());

}  // namespace ui
