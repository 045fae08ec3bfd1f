/*
 * Implements the lock-retry rule. RunSql makes one attempt and records the error; RunSqlWithRetry
 * and RunStepWithRetry loop over it and pass each lock error to RetryOnLock. RetryOnLock frees
 * read locks, sleeps a random 1 to 5 seconds, then either allows a silent retry or asks Yes/No.
 * The limit is measured from one start time per operation, so every retry of that operation counts
 * against the same 30 seconds.
 */
#include "shared/lockretry.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/ui/cursor.h"
#include "platform/ui/msgbox.h"
#include "shared/messagetable.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace mds {

QString DataLockedPrompt() { return MessageTable(305); }
QString DatabaseLockedPrompt() { return MessageTable(313); }

bool IsLockError(long number) {
    switch (number) {
    case 3009: case 3046: case 3146: case 3186: case 3187:
    case 3188: case 3211: case 3212: case 3218: case 3260:
        return true;
    default:
        return false;
    }
}

QDateTime LockStartTime() { return rt::clock().now(); }

namespace {

// Milliseconds since start on the process clock; date changes (midnight)
// do not disturb it.
qint64 elapsedMs(const QDateTime& start) { return start.msecsTo(rt::clock().now()); }


}  // namespace

int RandomBetween(int bound1, int bound2) {
    const int lo = std::min(bound1, bound2);
    const int hi = std::max(bound1, bound2);
    const double r = rt::random().next();
    // Maps r onto lo..hi; for bounds 1 and 5 with r = 0.73: floor(5 × 0.73 + 1) = floor(4.65) = 4,
    // and the clamp keeps any result inside the bounds.
    const int drawn = static_cast<int>(std::floor((hi - lo + 1) * r + lo));
    return std::clamp(drawn, lo, hi);
}

void WaitSeconds(int seconds) {
    const QDateTime start = rt::clock().now();
    const qint64 target = static_cast<qint64>(seconds) * 1000;
    for (;;) {
        // Elapsed time is measured again after every slice of at most one second, so an early or
        // late wake-up only changes the number of slices; 3 seconds is three 1000 ms sleeps.
        const qint64 elapsed = elapsedMs(start);
        if (elapsed >= target) return;
        rt::clock().sleep(static_cast<int>(std::min<qint64>(target - elapsed, 1000)));
    }
}

bool RetryOnLock(const QString& message, const QString& errorNumber, int timeLimit,
                 const QString& errorText, const QDateTime& start) {
    try {
        jet::Idle(jet::dbFreeLocks);
        WaitSeconds(RandomBetween(1, 5));
        // The pause comes before the limit check, so the question is only asked after a pause that
        // ends past the limit; with timeLimit 30, a lock first met 31 seconds after start is asked
        // about.
        if (elapsedMs(start) <= static_cast<qint64>(timeLimit) * 1000) return true;
        const QString text = message + u'(' + errorText + u' ' + errorNumber + u')';
        return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
    } catch (const rt::Error& e) {
        ui::MsgBox(e.description(), ui::vbOKOnly);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromLocal8Bit(e.what()), ui::vbOKOnly);
    }
    // Reached only when the decision itself failed; the caller then retries.
    return true;
}

bool RetryForTenSeconds(const QString& message, const QString& errorText,
                        const QString& errorNumber, const QDateTime& start) {
    if (elapsedMs(start) <= 10 * 1000) return true;
    ui::MsgBox(message + QStringLiteral(" (") + errorText + u' ' + errorNumber + u')',
               ui::vbOKOnly | ui::vbQuestion);
    return false;
}

bool RunSql(jet::Database& db, const QString& sql, const jet::Params& params, long& errorNumber,
            QString* errorText) {
    try {
        db.Execute(sql, params);
        jet::Idle(jet::dbFreeLocks);
        errorNumber = 0;
        if (errorText) errorText->clear();
        return true;
    } catch (const rt::Error& e) {
        errorNumber = e.number();
        if (errorText) *errorText = e.description();
    } catch (const std::exception& e) {
        errorNumber = jet::err::Unexpected;
        if (errorText) *errorText = QString::fromLocal8Bit(e.what());
    }
    return false;
}

bool RunSqlWithRetry(jet::Database& db, const QString& sql, const jet::Params& params,
                     const QString& prompt, long& errorNumber, QString* errorText,
                     const QDateTime& start) {
    // An invalid start makes this call start its own clock, so a caller that passes no time still
    // gets the full window from here.
    const QDateTime began = start.isValid() ? start : LockStartTime();
    QString text;
    for (;;) {
        if (RunSql(db, sql, params, errorNumber, &text)) break;
        if (!IsLockError(errorNumber) ||
            !RetryOnLock(prompt, QString::number(errorNumber), kLockTimeLimit, text, began)) {
            break;
        }
    }
    if (errorText) *errorText = text;
    return errorNumber == 0;
}

void RunStepWithRetry(const std::function<void()>& step, const QString& prompt,
                      const QDateTime& start) {
    // The wait cursor is set only after the first accepted retry and is held for the rest of the
    // call.
    std::optional<ui::CursorScope> busy;
    for (;;) {
        try {
            step();
            return;
        } catch (const rt::Error& e) {
            if (e.number() == jet::err::WriteConflict) continue;
            if (!IsLockError(e.number())) throw;
            bool again;
            {
                // The arrow cursor is shown just for the question, so the user is not prompted
                // under the wait cursor.
                ui::CursorScope normal(Qt::ArrowCursor);
                again = RetryOnLock(prompt, QString::number(e.number()), kLockTimeLimit,
                                    e.description(), start);
            }
            if (!again) throw;
            if (!busy) busy.emplace(Qt::WaitCursor);
        }
    }
}

}  // namespace mds
