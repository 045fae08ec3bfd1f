#pragma once
// The one replaceable prompter behind every box and dialog of msgbox.h.
#include "platform/ui/msgbox.h"

#include <QString>
#include <memory>
#include <optional>

namespace ui {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Returns the answer (vbOK ... vbNo); the box's title is already set.
    virtual int msgBox(const Box& box) = 0;
    // Returns the text, or nothing on Cancel.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Return the path, or "" on Cancel.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startDir) = 0;
    virtual std::optional<PrintChoice> choosePrinter(const QString& title) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial, const QString& title) = 0;
    // Shows an existing help file at a topic.
    virtual void showHelp(const QString& file, const QString& topic) = 0;
};

// Installs a prompter (nullptr restores the Qt one) and returns the one
// it replaces.
std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> prompter);
// The installed prompter (the Qt one unless replaced).
Prompter& prompter();

// Real windows: QMessageBox, QInputDialog, QFileDialog, QPrintDialog,
// QColorDialog and a help viewer, parented to the active window.
class QtPrompter : public Prompter {
public:
    int msgBox(const Box& box) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    std::optional<PrintChoice> choosePrinter(const QString& title) override;
    std::optional<QColor> chooseColor(const QColor& initial, const QString& title) override;
    void showHelp(const QString& file, const QString& topic) override;
};

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"
QString QtFilter(const QString& commonDialogFilter);

}  // namespace ui
