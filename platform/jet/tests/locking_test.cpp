// Other connections and processes: changed rows (3197) and held locks.
#include "fixture.h"

#include <QProcess>

using jet::RecordsetType;
using jettest::DbTest;
namespace err = jet::err;

TEST_F(DbTest, UpdateOfARowChangedElsewhereFailsWith3197ThenRetrySucceeds) {
    makePeople();
    auto other = jet::OpenDatabase(path("MDS.MDB"));
    // The same conflict sequence runs for both recordset kinds; SCOPED_TRACE tags any failure with
    // the kind as an int.
    for (RecordsetType t : {RecordsetType::Dynaset, RecordsetType::Table}) {
        SCOPED_TRACE(static_cast<int>(t));
        auto rs = db->OpenRecordset("people", t);  // Smith, read now
        other->Execute("UPDATE people SET age = age + 1 WHERE name = 'Smith'");
        rs->Edit();
        rs->SetField("note", "mine");
        // The other connection changed Smith after rs read the row, so the first Update is
        // refused.
        EXPECT_EQ(errorOf([&] { rs->Update(); }), err::WriteConflict);
        auto check = other->OpenRecordset("SELECT age, note FROM people WHERE name = 'Smith'");
        EXPECT_TRUE(check->Fields("note").isNull());  // nothing written
        // The rule retries the statement at once: now it goes through, over the new values.
        rs->Update();
        check->Requery();
        EXPECT_EQ(check->Fields("note").toString(), "mine");
        EXPECT_EQ(rs->Fields("age").toLong(), check->Fields("age").toLong());
        // Clearing every note resets the state, so the next pass's Null check starts clean.
        other->Execute("UPDATE people SET note = Null");
    }
    // A row deleted elsewhere is reported as deleted.
    auto rs = db->OpenRecordset("SELECT * FROM people WHERE name = 'Baker'");
    other->Execute("DELETE FROM people WHERE name = 'Baker'");
    rs->Edit();
    rs->SetField("age", 1);
    // A row deleted by the other connection gives RecordDeleted rather than WriteConflict.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::RecordDeleted);
}

TEST_F(DbTest, ForwardOnlyReadNeverBlocksOurOwnWrites) {
    makePeople();
    auto other = jet::OpenDatabase(path("MDS.MDB"));
    auto rs = db->OpenRecordset("SELECT name FROM people ORDER BY name", RecordsetType::ForwardOnly);
    // ORDER BY ignores case, so the order is adams, Baker, Smith.
    EXPECT_EQ(rs->Fields(0).toString(), "adams");
    // Another connection of this process writes while the read is running.
    EXPECT_EQ(other->Execute("UPDATE people SET age = 0"), 3);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(0).toString(), "Baker");
    // A forward-only recordset cannot move back; MoveFirst raises NotOfTableType.
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), err::NotOfTableType);
    auto again = db->OpenRecordset("SELECT name FROM people ORDER BY name", RecordsetType::ForwardOnly);
    // After dbFreeLocks the later delete does not change what "again" returns: the loop still sees
    // all three names, and RecordCount is 3.
    jet::Idle(jet::dbFreeLocks);  // ends the read; the rows stay readable
    other->Execute("DELETE FROM people");
    QStringList seen;
    for (; !again->Eof(); again->MoveNext()) seen << again->Fields(0).toString();
    EXPECT_EQ(seen, QStringList({"adams", "Baker", "Smith"}));
    EXPECT_EQ(again->RecordCount(), 3);
}

namespace {

// A second process holding a lock on the file until it is told to stop.
class Holder {
public:
    // JET_LOCKHOLDER is the helper program's path. It waits up to 10 s to start and 10 s for
    // output, then keeps the first line, trimmed.
    Holder(const QString& file, const char* mode) {
        p_.start(QStringLiteral(JET_LOCKHOLDER), {file, QString::fromLatin1(mode)});
        // If either wait fails, started_ stays false, so holding() is false.
        started_ = p_.waitForStarted(10000) && p_.waitForReadyRead(10000);
        line_ = QString::fromLatin1(p_.readLine()).trimmed();
    }
    ~Holder() { release(); }
    // The helper prints "locked" once its lock is in place, or "error N" if its open or write
    // fails.
    bool holding() const { return started_ && line_ == "locked"; }
    QString line() const { return line_; }
    // The newline ends the helper's getline, so it rolls back any write, closes and exits. The
    // early return makes a second call, such as from the destructor, do nothing.
    void release() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.write("\n");
        p_.closeWriteChannel();
        p_.waitForFinished(10000);
    }

private:
    QProcess p_;
    bool started_ = false;
    QString line_;
};

}  // namespace

TEST_F(DbTest, AnotherProcessWritingMakesWritesFailWithLockErrors) {
    makePeople();
    // The recordset is opened before the other process takes its lock.
    auto rs = db->OpenRecordset("people");
    {
        // In "write" mode the helper holds an open transaction that adds 100 to every age.
        Holder h(path("MDS.MDB"), "write");
        ASSERT_TRUE(h.holding()) << h.line().toStdString();
        const long e1 = errorOf([&] { db->Execute("UPDATE people SET age = 1"); });
        EXPECT_EQ(e1, err::CouldNotUpdateLockedByUser);
        rs->Edit();
        rs->SetField("age", 2);
        const long e2 = errorOf([&] { rs->Update(); });
        EXPECT_EQ(e2, err::CouldNotUpdateLocked);
        // BeginTrans's exact number is not fixed here; the loop only requires that all three count
        // as lock errors.
        const long e3 = errorOf([&] { db->BeginTrans(); });
        for (long e : {e1, e2, e3}) EXPECT_TRUE(jet::IsLockError(e)) << e;
        // Reading still works while another process writes.
        EXPECT_EQ(db->OpenRecordset("SELECT * FROM people WHERE age < 100")->RecordCount(), 3);
        h.release();
        // Once the lock is gone the same steps go through.
        rs->Update();
        EXPECT_EQ(db->Execute("UPDATE people SET age = 1"), 3);
    }
    // The refused BeginTrans left no transaction open.
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(DbTest, ExclusiveOpenKeepsOthersOut) {
    makePeople();
    // Our handle is closed first so the helper's exclusive open can succeed.
    db->Close();
    {
        Holder h(path("MDS.MDB"), "exclusive");
        ASSERT_TRUE(h.holding()) << h.line().toStdString();
        EXPECT_EQ(errorOf([&] { jet::OpenDatabase(path("MDS.MDB")); }), err::FileInUse);
    }
    auto mine = jet::OpenDatabase(path("MDS.MDB"), true);
    // Now we hold the file exclusively, so the helper's open fails, it prints "error 3045", and
    // holding() would be false.
    Holder h(path("MDS.MDB"), "write");
    EXPECT_EQ(h.line(), "error 3045");
    // Our exclusive connection still updates all three rows.
    EXPECT_EQ(mine->Execute("UPDATE people SET age = 5"), 3);
}

TEST(LockErrors, TheTenNumbersCountAsLocks) {
    for (long n : {3009, 3046, 3146, 3186, 3187, 3188, 3211, 3212, 3218, 3260}) EXPECT_TRUE(jet::IsLockError(n)) << n;
    // 3197 (a changed row) and 0 (no error) are not lock errors, nor are 3022 and 3078.
    for (long n : {3197, 3022, 3078, 0}) EXPECT_FALSE(jet::IsLockError(n)) << n;
}
