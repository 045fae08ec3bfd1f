/*
 * Builds message boxes from a style word and hands them, along with input prompts, file, folder,
 * printer and colour pickers and help, to the current prompter, which decides how each is
 * answered. MakeBox splits the style into buttons, icon and default button, and the Box lists its
 * answers, its default answer and a one-line description. An empty title is replaced by AppTitle,
 * which is the application name until SetAppTitle sets one.
 */
#include "platform/ui/msgbox.h"

#include "platform/ui/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {
namespace {

// A function-local static, so it exists before first use and is shared by every call.
QString& appTitle() {
    static QString title;
    return title;
}

QString titleOrApp(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

// The file as written, else a file of the same folder whose name differs
// only in letter case (help files are named in either case).
QString findFile(const QString& file) {
    // A relative name with no folder is looked up in the current directory.
    const QFileInfo info(file);
    if (info.isFile()) return file;
    const QDir dir = info.dir();
    // The first entry in listing order whose name matches without regard to case wins; "" when
    // none does.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files)) {
        if (entry.fileName().compare(info.fileName(), Qt::CaseInsensitive) == 0) return entry.filePath();
    }
    return QString();
}

}  // namespace

// The order matters: button n of the box answers with element n - 1.
std::vector<int> Box::answers() const {
    switch (buttons) {
    case Buttons::OKOnly: return {vbOK};
    case Buttons::OKCancel: return {vbOK, vbCancel};
    case Buttons::AbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case Buttons::YesNoCancel: return {vbYes, vbNo, vbCancel};
    case Buttons::YesNo: return {vbYes, vbNo};
    case Buttons::RetryCancel: return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int Box::defaultAnswer() const {
    const std::vector<int> a = answers();
    // A default beyond the last button falls back to the first, as the
    // original box did.
    if (defaultButton < 1 || defaultButton > static_cast<int>(a.size())) return a.front();
    return a[defaultButton - 1];
}

QString Box::toString() const {
    // Produces, for example, [Question YesNo default=2] "Title": text.
    return QStringLiteral("[%1 %2 default=%3] \"%4\": %5")
        .arg(ui::toString(icon), ui::toString(buttons), QString::number(defaultButton), title, text);
}

Box MakeBox(const QString& text, int style, const QString& title) {
    Box box;
    box.text = text;
    box.title = title;
    // The low four bits choose the buttons, bits 0x70 the icon and bits 0x300 the default button;
    // unknown values fall back to OKOnly, no icon and button 1.
    switch (style & 0x0F) {
    case vbOKCancel: box.buttons = Buttons::OKCancel; break;
    case vbAbortRetryIgnore: box.buttons = Buttons::AbortRetryIgnore; break;
    case vbYesNoCancel: box.buttons = Buttons::YesNoCancel; break;
    case vbYesNo: box.buttons = Buttons::YesNo; break;
    case vbRetryCancel: box.buttons = Buttons::RetryCancel; break;
    default: box.buttons = Buttons::OKOnly; break;
    }
    switch (style & 0x70) {
    case vbCritical: box.icon = Icon::Critical; break;
    case vbQuestion: box.icon = Icon::Question; break;
    case vbExclamation: box.icon = Icon::Exclamation; break;
    case vbInformation: box.icon = Icon::Information; break;
    default: box.icon = Icon::None; break;
    }
    switch (style & 0x300) {
    case vbDefaultButton2: box.defaultButton = 2; break;
    case vbDefaultButton3: box.defaultButton = 3; break;
    default: box.defaultButton = 1; break;
    }
    return box;
}

QString toString(Buttons b) {
    switch (b) {
    case Buttons::OKOnly: return "OKOnly";
    case Buttons::OKCancel: return "OKCancel";
    case Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::RetryCancel: return "RetryCancel";
    }
    return "?";
}

QString toString(Icon i) {
    switch (i) {
    case Icon::None: return "NoIcon";
    case Icon::Critical: return "Critical";
    case Icon::Question: return "Question";
    case Icon::Exclamation: return "Exclamation";
    case Icon::Information: return "Information";
    }
    return "?";
}

QString AnswerName(int answer) {
    switch (answer) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    }
    // Numbers outside the known answers are shown as their digits.
    return QString::number(answer);
}

void SetAppTitle(const QString& title) { appTitle() = title; }

QString AppTitle() {
    // Until SetAppTitle has set a title, the application name is used.
    return appTitle().isEmpty() ? QCoreApplication::applicationName() : appTitle();
}

int MsgBox(const QString& text, int style, const QString& title) {
    return prompter().msgBox(MakeBox(text, style, titleOrApp(title)));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    // A cancelled prompt gives "", the same as an empty entry.
    return prompter().inputBox(prompt, titleOrApp(title), defaultText).value_or(QString());
}

QString ShowOpen(const FileRequest& request) { return prompter().openFile(request); }
QString ShowSave(const FileRequest& request) { return prompter().saveFile(request); }
QString ShowFolder(const QString& title, const QString& startDir) {
    return prompter().chooseFolder(title, startDir);
}
std::optional<PrintChoice> ShowPrinter(const QString& title) { return prompter().choosePrinter(title); }
std::optional<QColor> ShowColor(const QColor& initial, const QString& title) {
    return prompter().chooseColor(initial, title);
}

bool ShowHelp(const QString& file, const QString& topic, const QString& missingMessage) {
    // An empty file name skips the search and goes straight to the message.
    const QString found = file.isEmpty() ? QString() : findFile(file);
    if (found.isEmpty()) {
        // Without a custom message, the text names the file that was asked for.
        MsgBox(missingMessage.isEmpty() ? "The help file could not be found: " + file : missingMessage,
               vbExclamation);
        return false;
    }
    prompter().showHelp(found, topic);
    return true;
}

}  // namespace ui
