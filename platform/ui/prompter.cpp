/*
 * Shows the boxes and dialogs of msgbox.h as real Qt windows and holds the one process-wide
 * prompter that every call goes through. installed() keeps the slot, setPrompter swaps it and
 * prompter() reads it; until something else is installed the slot holds a QtPrompter. Each
 * QtPrompter method builds a modal Qt dialog parented to the active window, runs it with exec and
 * turns the outcome into an answer number, a path, an optional value, or an empty string on
 * Cancel. Help differs: one non-modal viewer window is reused across calls.
 */
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {
namespace {

// Built on first use, so prompter() works before any setPrompter call; returning the reference
// lets setPrompter assign the slot in place.
std::shared_ptr<Prompter>& installed() {
    static std::shared_ptr<Prompter> p = std::make_shared<QtPrompter>();
    return p;
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

// Texts are shown as written: never as rich text, line breaks as typed.
QString plain(const QString& text) {
    // Only CRLF pairs change, each to a single LF; markup is kept and then shown literally by the
    // plain-text formats that msgBox and inputBox set.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QMessageBox::StandardButton standardButton(int answer) {
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Returned raw and owned by the caller; runFileDialog wraps it in a unique_ptr at once. Open mode
// accepts only an existing file, save mode any name.
QFileDialog* fileDialog(const FileRequest& r, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parentWindow(), r.title);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!r.filter.isEmpty()) dialog->setNameFilter(QtFilter(r.filter));
    if (!r.initDir.isEmpty()) dialog->setDirectory(r.initDir);
    if (!r.fileName.isEmpty()) dialog->selectFile(r.fileName);
    if (!r.defaultExt.isEmpty()) dialog->setDefaultSuffix(r.defaultExt.startsWith('.') ? r.defaultExt.mid(1) : r.defaultExt);
    return dialog;
}

QString runFileDialog(const FileRequest& r, QFileDialog::AcceptMode mode) {
    std::unique_ptr<QFileDialog> dialog(fileDialog(r, mode));
    // Any result other than Accepted, and an accepted dialog with no selection, give the empty
    // string that callers treat as Cancel; only the first selected file is returned.
    if (dialog->exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

// One help window for the run, reused for every page.
class HelpViewer : public QDialog {
public:
    HelpViewer() {
        setWindowTitle(QStringLiteral("Help"));
        auto* layout = new QVBoxLayout(this);
        browser_ = new QTextBrowser(this);
        browser_->setOpenExternalLinks(false);
        layout->addWidget(browser_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        layout->addWidget(buttons);
        resize(640, 480);
    }
    // A relative file is resolved against the current directory and the topic becomes the URL
    // fragment: "help.html" with topic "42" opens .../help.html#42. show, raise and activateWindow
    // bring an already open viewer forward, and the call does not wait for the user.
    void showPage(const QString& file, const QString& topic) {
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        if (!topic.isEmpty()) url.setFragment(topic);
        browser_->setSource(url, QTextDocument::HtmlResource);
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* browser_;
};

}  // namespace

// A null argument installs a fresh QtPrompter, so the slot is never empty and prompter() can
// dereference it; the old prompter is returned so the caller can reinstall it later, as the test
// guard and fixture do.
std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> prompter) {
    std::shared_ptr<Prompter> previous = installed();
    installed() = prompter ? std::move(prompter) : std::make_shared<QtPrompter>();
    return previous;
}

Prompter& prompter() { return *installed(); }

// Pairs the '|'-separated parts as description and patterns, turns ';' into spaces and appends
// "(patterns)" unless the description already ends with it: "MDS files|*.mds;*.txt" gives "MDS
// files (*.mds *.txt)".
QString QtFilter(const QString& commonDialogFilter) {
    const QStringList parts = commonDialogFilter.split('|');
    QStringList filters;
    // A trailing part without a partner is dropped: "Text|*.txt|All" yields only "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        filters << (description.endsWith("(" + patterns + ")") ? description
                                                                  : description + " (" + patterns + ")");
    }
    return filters.join(QStringLiteral(";;"));
}

int QtPrompter::msgBox(const Box& box) {
    // Starts with no buttons and plain text, so the buttons come only from box.answers() in
    // left-to-right order and markup in the message is shown as typed.
    QMessageBox mb(qtIcon(box.icon), box.title, plain(box.text), QMessageBox::NoButton, parentWindow());
    mb.setTextFormat(Qt::PlainText);
    QAbstractButton* cancel = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int answer : box.answers()) {
        QAbstractButton* b = mb.addButton(standardButton(answer));
        buttons.emplace_back(b, answer);
        if (answer == vbCancel) cancel = b;
    }
    const int defaultAnswer = box.defaultAnswer();
    for (auto& [button, answer] : buttons) {
        if (answer == defaultAnswer) mb.setDefaultButton(static_cast<QPushButton*>(button));
    }
    // Escape answers Cancel where there is one, OK on a lone OK button.
    if (cancel) mb.setEscapeButton(cancel);
    else if (box.buttons == Buttons::OKOnly) mb.setEscapeButton(buttons.front().first);
    mb.exec();
    // Null when the box was closed without pressing a button, so no pair matches; a vbYesNo |
    // vbDefaultButton2 box closed that way answers vbNo.
    QAbstractButton* clicked = mb.clickedButton();
    for (auto& [button, answer] : buttons) {
        if (button == clicked) return answer;
    }
    // Closed without a button: the escape answer, else the default.
    return cancel ? vbCancel : defaultAnswer;
}

std::optional<QString> QtPrompter::inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(plain(prompt));
    dialog.setTextValue(defaultText);
    // Forces the prompt label to plain text; if no QLabel child is found, the prompt keeps Qt's
    // default format.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtPrompter::openFile(const FileRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtPrompter::saveFile(const FileRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptSave);
}

QString QtPrompter::chooseFolder(const QString& title, const QString& startDir) {
    return QFileDialog::getExistingDirectory(parentWindow(), title, startDir);
}

std::optional<PrintChoice> QtPrompter::choosePrinter(const QString& title) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parentWindow());
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return PrintChoice{printer.printerName(), printer.copyCount()};
}

std::optional<QColor> QtPrompter::chooseColor(const QColor& initial, const QString& title) {
    const QColor c = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::white), parentWindow(), title);
    if (!c.isValid()) return std::nullopt;
    return c;
}

void QtPrompter::showHelp(const QString& file, const QString& topic) {
    // The QPointer turns null once the viewer is deleted, which WA_DeleteOnClose causes when the
    // user closes it, so the next call builds a new window instead of using a freed one.
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->showPage(file, topic);
}

}  // namespace ui
