#pragma once
// The rule for writes that meet another user's lock: retry silently with
// a random pause of 1 to 5 whole seconds until 30 seconds have passed
// since the operation began, then ask the user after each further pause.
// A row changed by another user (3197) is retried at once in the
// procedure form; in the statement loop it ends the operation like any
// other error that is not a lock.
#include "platform/jet/jet.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace mds {

// Lock-prompt texts the callers pass.
QString DataLockedPrompt();      // message 305
QString DatabaseLockedPrompt();  // message 313
// The marking of an assessment as in use before data entry.
inline const QString kInUseLockedPrompt =
    QStringLiteral("Database currently locked by another user, try again(recommended)?");

// Seconds after the start time during which locks are retried silently.
constexpr int kLockTimeLimit = 30;

// The ten engine errors that count as "locked by another user".
bool IsLockError(long number);

// The start time of an operation: the clock now.
QDateTime LockStartTime();

// Whole number between the two bounds (either order), both included.
int RandomBetween(int bound1, int bound2);

// Blocks (letting no events run) until the given seconds have passed.
void WaitSeconds(int seconds);

// One retry decision after a lock error: frees read locks, pauses 1 to 5
// seconds, and answers True while no more than timeLimit seconds have
// passed since start; after that asks message + "(" + error text + " " +
// error number + ")" with Yes/No. Any failure inside shows its text and
// answers True.
bool RetryOnLock(const QString& message, const QString& errorNumber, int timeLimit,
                 const QString& errorText, const QDateTime& start);

// True while no more than 10 seconds have passed since start; after
// that shows message + " (" + error text + " " + number + ")" (question
// icon, OK only) and answers False. Neither waits nor frees locks.
bool RetryForTenSeconds(const QString& message, const QString& errorText,
                        const QString& errorNumber, const QDateTime& start);

// Runs one statement with fail-on-error. Success frees read locks, sets
// errorNumber to 0 and answers True; failure sets errorNumber (and
// errorText when given) and answers False, showing nothing.
bool RunSql(jet::Database& db, const QString& sql, const jet::Params& params, long& errorNumber,
            QString* errorText = nullptr);

// The statement loop: RunSql until it succeeds, retrying lock errors
// under RetryOnLock with the prompt. Answers True on success; False with
// errorNumber (and errorText) set when the error was not a lock or the
// user answered No. The caller shows its own message on False.
bool RunSqlWithRetry(jet::Database& db, const QString& sql, const jet::Params& params,
                     const QString& prompt, long& errorNumber, QString* errorText = nullptr,
                     const QDateTime& start = QDateTime());

// The procedure form for one step of a longer procedure: runs step; on
// 3197 runs it again at once; on a lock error asks RetryOnLock (prompt,
// limit 30, the given start time) and runs it again on True. Any other
// error, or No, is thrown on to the caller's handler as rt::Error. A step
// that can meet 3197 re-reads what it changes, since it runs again whole.
void RunStepWithRetry(const std::function<void()>& step, const QString& prompt,
                      const QDateTime& start);

}  // namespace mds
