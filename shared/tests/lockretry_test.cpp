/*
 * Tests the lock retry rule: RunStepWithRetry and RunSqlWithRetry repeat a step failing with an
 * IsLockError code, pause one to five random seconds, stay silent while the operation is at most
 * 30 seconds old and then ask the user after each pause. Error 3197 is retried at once and any
 * other error ends the loop. The fixture installs a fixed clock and scripted random draws, so
 * pauses only move the clock and timings can be checked to the second. The last test uses the real
 * clock and a second process holding a lock.
 */
#include "shared/lockretry.h"

#include "platform/jet/jet.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/ui/testing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kLockText = "Could not update; currently locked.";

// A fixed clock starting shortly before midnight, so every elapsed time
// below also crosses a date change.
class LockRule : public ::testing::Test {
protected:
    // The guard keeps the fixed clock installed for the whole test, so waits move it instead of
    // sleeping.
    LockRule()
        : start(QDate(2004, 5, 19), QTime(23, 59, 45)),
          clock(std::make_shared<rt::FixedClock>(start)),
          clockGuard(clock) {}

    // Truncated whole seconds, so 10.001 s reads as 10.
    qint64 secondsSinceStart() const { return start.msecsTo(clock->now()) / 1000; }

    QDateTime start;
    std::shared_ptr<rt::FixedClock> clock;
    rt::ClockGuard clockGuard;
};

// For bounds 1 and 5 a draw r gives 1 + floor(r × 5): 0.19 gives 1, 0.2 gives 2, 0.5 gives 3.
TEST_F(LockRule, RandomBetweenTakesTheBoundsInEitherOrder) {
    const struct {
        double r;
        int drawn;
    } cases[] = {{0.0, 1}, {0.19, 1}, {0.2, 2}, {0.5, 3}, {0.79, 4}, {0.8, 5}, {0.9999, 5}};
    for (const auto& c : cases) {
        rt::RandomGuard random(std::make_shared<rt::ScriptedRandom>(std::initializer_list<double>{c.r}));
        EXPECT_EQ(mds::RandomBetween(1, 5), c.drawn) << c.r;
        EXPECT_EQ(mds::RandomBetween(5, 1), c.drawn) << c.r;
    }
    rt::RandomGuard random(std::make_shared<rt::ScriptedRandom>(std::initializer_list<double>{0.0}));
    EXPECT_EQ(mds::RandomBetween(-3, -3), -3);
}

TEST_F(LockRule, WaitSecondsWaitsTheWholeSeconds) {
    mds::WaitSeconds(3);
    EXPECT_EQ(start.msecsTo(clock->now()), 3000);
    mds::WaitSeconds(0);
    EXPECT_EQ(start.msecsTo(clock->now()), 3000);
}

// Every pause here lasts 5 s. Yes resumes the loop; No ends it by rethrowing the last error.
TEST_F(LockRule, SilentForThirtySecondsThenAsksAfterEveryPause) {
    ui::testing::ScriptedPrompterGuard prompts;
    rt::RandomGuard random(std::make_shared<rt::ScriptedRandom>(std::initializer_list<double>{0.8}));  // 5 s
    const QString expected = mds::DatabaseLockedPrompt() + "(" + kLockText + " 3260)";
    prompts->expectBox(expected, ui::vbYes).expectBox(expected, ui::vbNo);

    std::vector<qint64> attempts;
    try {
        mds::RunStepWithRetry(
            [&] {
                attempts.push_back(secondsSinceStart());
                throw rt::Error(3260, kLockText);
            },
            mds::DatabaseLockedPrompt(), start);
        ADD_FAILURE() << "No did not give up";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 3260);
    }
    // Attempts at 0 .. 30 are silent (30 exactly included); after the
    // pauses ending at 35 and 40 the user is asked.
    EXPECT_EQ(attempts, (std::vector<qint64>{0, 5, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(secondsSinceStart(), 40);
    ASSERT_EQ(prompts->boxes().size(), 2u);
    EXPECT_EQ(prompts->boxes()[0].icon, ui::Icon::Question);
    EXPECT_EQ(prompts->boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompts->boxes()[0].text,
              "The database is currently locked by another user. Try again (recommended)?"
              "(Could not update; currently locked. 3260)");
}

// Draws of 0.0 make each pause 1 s, so three lock failures cost 3 s and no prompt is reached.
TEST_F(LockRule, ReleasedLockNeverReachesTheUser) {
    ui::testing::ScriptedPrompterGuard prompts;
    rt::RandomGuard random(std::make_shared<rt::ScriptedRandom>(std::initializer_list<double>{0.0}));  // 1 s
    int calls = 0;
    mds::RunStepWithRetry(
        [&] {
            if (++calls <= 3) throw rt::Error(3218, kLockText);
        },
        mds::DataLockedPrompt(), start);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(secondsSinceStart(), 3);
}

// The clock stays at 0, so 3197 is repeated without a pause; 3078 is rethrown after one call.
TEST_F(LockRule, ChangedRowIsRetriedAtOnceAndOtherErrorsGiveUp) {
    ui::testing::ScriptedPrompterGuard prompts;
    int calls = 0;
    mds::RunStepWithRetry(
        [&] {
            if (++calls <= 2) throw rt::Error(3197, "changed by another user");
        },
        mds::DataLockedPrompt(), start);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(secondsSinceStart(), 0);

    calls = 0;
    try {
        mds::RunStepWithRetry(
            [&] {
                ++calls;
                throw rt::Error(3078, "The table does not exist.");
            },
            mds::DataLockedPrompt(), start);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(secondsSinceStart(), 0);
}

TEST_F(LockRule, LockErrorSet) {
    for (long n : {3009, 3046, 3146, 3186, 3187, 3188, 3211, 3212, 3218, 3260}) {
        EXPECT_TRUE(mds::IsLockError(n)) << n;
    }
    for (long n : {0, 3197, 3022, 3078, 3045, 3261}) EXPECT_FALSE(mds::IsLockError(n)) << n;
}

// At exactly 10 s the answer is true with no pause; one millisecond later an OK-only box appears
// and the answer is false.
TEST_F(LockRule, RetryForTenSeconds) {
    ui::testing::ScriptedPrompterGuard prompts;
    clock->advance(10000);
    EXPECT_TRUE(mds::RetryForTenSeconds("Could not save data. Try again", kLockText, "3260", start));
    EXPECT_EQ(secondsSinceStart(), 10);  // no pause
    clock->advance(1);
    prompts->expectBox("Could not save data. Try again (" + kLockText + " 3260)", ui::vbOK);
    EXPECT_FALSE(mds::RetryForTenSeconds("Could not save data. Try again", kLockText, "3260", start));
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_EQ(prompts->boxes()[0].icon, ui::Icon::Question);
    EXPECT_EQ(prompts->boxes()[0].buttons, ui::Buttons::OKOnly);
}

class StatementLoop : public LockRule {
protected:
    // A fresh file per test, holding one counter row with id 1 and value 0.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.path() + "/MDSTRACK.MDB";
        db = jet::CreateDatabase(path);
        db->CreateTable("counter", {{"id", jet::FieldType::Long}, {"v", jet::FieldType::Long}});
        db->Execute("insert into counter (id, v) values (1, 0)");
    }
    long value() {
        auto rs = db->OpenRecordset("select v from counter where id = 1", jet::RecordsetType::Snapshot);
        return static_cast<long>(rs->Fields("v").toLong());
    }
    QTemporaryDir tmp;
    QString path;
    std::shared_ptr<jet::Database> db;
};

// The ? markers are bound in list order; err is 0 on success.
TEST_F(StatementLoop, RunsBoundStatements) {
    ui::testing::ScriptedPrompterGuard prompts;
    long err = -1;
    EXPECT_TRUE(mds::RunSqlWithRetry(*db, "update counter set v = ? where id = ?", {7, 1},
                                     mds::DataLockedPrompt(), err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(value(), 7);
}

// A non-lock error returns false at once, filling err and the optional text, with no pause.
TEST_F(StatementLoop, NonLockErrorGivesUpAtOnce) {
    ui::testing::ScriptedPrompterGuard prompts;
    long err = 0;
    QString text;
    EXPECT_FALSE(mds::RunSqlWithRetry(*db, "update nosuchtable set v = 1", {}, mds::DataLockedPrompt(),
                                      err, &text));
    EXPECT_NE(err, 0);
    EXPECT_FALSE(mds::IsLockError(err));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(secondsSinceStart(), 0);
}

// Starting 28 s in, the first failure is silent and pauses 5 s; the failure at 33 s asks once, and
// No returns false with the lock error in err. The rollback shows neither update was kept.
TEST_F(StatementLoop, LockHeldByAnotherConnectionAndUserAnswersNo) {
    ui::testing::ScriptedPrompterGuard prompts;
    rt::RandomGuard random(std::make_shared<rt::ScriptedRandom>(std::initializer_list<double>{0.99}));  // 5 s
    auto other = jet::OpenDatabase(path);
    other->BeginTrans();
    other->Execute("update counter set v = 100 where id = 1");

    prompts->expectBoxContaining(mds::DataLockedPrompt() + "(", ui::vbNo);
    clock->advance(28000);  // the operation began 28 seconds ago
    long err = 0;
    EXPECT_FALSE(mds::RunSqlWithRetry(*db, "update counter set v = ? where id = 1", {5},
                                      mds::DataLockedPrompt(), err, nullptr, start));
    EXPECT_TRUE(mds::IsLockError(err)) << err;
    EXPECT_EQ(secondsSinceStart(), 33);
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_TRUE(prompts->boxes()[0].text.endsWith(" " + QString::number(err) + ")"));
    other->Rollback();
    EXPECT_EQ(value(), 0);
}

// Counts the pauses of the rule (one draw each).
class CountingRandom : public rt::Random {
public:
    double next() override {
        ++draws;
        return 0.0;
    }
    int draws = 0;
};

// Reading LOCKED first ensures the holder's lock is held when our update starts; 1 s pauses repeat
// it until the commit, long before 30 s, so no prompt appears.
TEST_F(StatementLoop, WriteSucceedsOnceAnotherProcessReleasesItsLock) {
    ui::testing::ScriptedPrompterGuard prompts;
    rt::ClockGuard realClock(std::make_shared<rt::SystemClock>());
    auto draws = std::make_shared<CountingRandom>();
    rt::RandomGuard random(draws);

    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + "/shared_lockholder", {path, "3000"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_TRUE(holder.readLine().startsWith("LOCKED"));

    long err = -1;
    EXPECT_TRUE(mds::RunSqlWithRetry(*db, "update counter set v = v + ? where id = 1", {1},
                                     mds::DataLockedPrompt(), err));
    EXPECT_EQ(err, 0);
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_GE(draws->draws, 1);  // the rule met the lock at least once
    EXPECT_EQ(value(), 11);      // the holder's +10, then ours
}

}  // namespace
