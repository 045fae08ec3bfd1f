#pragma once
// Mouse pointer shape for the life of a scope (hourglass during long
// steps, the normal arrow while a question is up). Does nothing when no
// GUI application runs, so headless callers and tests are unaffected.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace ui {

class CursorScope {
public:
    explicit CursorScope(Qt::CursorShape shape = Qt::WaitCursor) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            active_ = true;
        }
    }
    ~CursorScope() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

private:
    bool active_ = false;
};

}  // namespace ui
