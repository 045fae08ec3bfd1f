/*
 * Exercises WriteTrackingEvent and LoadTrackedObjects against real databases built in a temporary
 * folder. The fixture creates a dictionary EVENTS table and a tracking database with resident and
 * assessment event tables, fills the tracked object list by hand and bundles both databases, the
 * list and a user name into a TrackingTarget. A fixed clock makes event_date predictable, rows()
 * reads a table back as text, and ScriptedPrompterGuard captures every message box. A last test
 * runs the shipped databases when they have been built.
 */
#include "shared/tracking.h"

#include "shared/clstrack.h"
#include "shared/lockretry.h"

#include "platform/jet/jet.h"
#include "platform/runtime/clock.h"
#include "platform/ui/testing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using jet::FieldType;

// A dictionary with a few events and a tracking database with the
// assessment and resident event tables, as the program has them.
class Tracking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dictionary = jet::CreateDatabase(dir.filePath("MDSDICT.MDB"));
        dictionary->CreateTable("EVENTS", {{"ID", FieldType::Integer}, {"ObjectID", FieldType::Integer},
                                           {"active", FieldType::Boolean}, {"Name", FieldType::Text, 50}});
        const struct {
            int id, object;
            bool active;
        } events[] = {{1, 1, true}, {13, 2, true}, {14, 2, true}, {15, 2, false}, {30, 9, true}};
        for (const auto& e : events)
            dictionary->Execute("INSERT INTO EVENTS (ID, ObjectID, active) VALUES (?, ?, ?)",
                                {e.id, e.object, e.active});

        tracking = jet::CreateDatabase(dir.filePath("MDSTRACK.MDB"));
        // Each event table starts with its own key columns and ends with the same five event
        // columns, so a row read back starts with the key values, then event_id and occurrence.
        auto eventColumns = [](std::vector<jet::FieldDef> keys) {
            keys.insert(keys.end(), {{"event_id", FieldType::Integer, 0, true},
                                     {"occurrence", FieldType::Long, 0, true},
                                     {"username", FieldType::Text, 20},
                                     {"event_date", FieldType::Text, 22},
                                     {"tag", FieldType::Memo}});
            return keys;
        };
        tracking->CreateTable("RESIDENT_EVENTS", eventColumns({{"kel_resid", FieldType::Text, 10, true}}));
        // qid holds at most 12 characters, so a longer key makes the insert fail with the engine's
        // FieldTooSmall number.
        tracking->CreateTable("ASSESSMENT_EVENTS", eventColumns({{"qid", FieldType::Text, 12, true},
                                                                 {"reabstra", FieldType::Text, 1, true}}));

        // Objects are keyed by the text of their ID, as LoadTrackedObjects keys them.
        objects.Add(object(1, "RESIDENT_EVENTS", "kel_resid;"), "1");
        objects.Add(object(2, "ASSESSMENT_EVENTS", "qid;reabstra;"), "2");
        // The user name carries blanks; the writer trims them, so the rows show "ADMIN".
        target = {dictionary.get(), tracking.get(), &objects, "  ADMIN "};
    }

    // Only ID, Name and LinkFields are set, the members the writer uses.
    static mds::clsTrack object(int id, const QString& name, const QString& links) {
        mds::clsTrack t;
        t.ID = static_cast<int16_t>(id);
        t.Name = name;
        t.LinkFields = links;
        return t;
    }

    // Rows of a table as "col=value|..." lines in insertion order; Null as <null>.
    QStringList rows(const QString& table) {
        QStringList out;
        // A snapshot read of the whole table; the expectations rely on rows coming back in
        // insertion order.
        auto rs = tracking->OpenRecordset("SELECT * FROM " + table, jet::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const rt::Variant v = rs->Fields(i);
                // Null cells appear as <null> so a stored Null can be told from an empty text.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toText());
            }
            out << cells.join('|');
        }
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<jet::Database> dictionary;
    std::shared_ptr<jet::Database> tracking;
    mds::TrackedObjectList objects;
    mds::TrackingTarget target;
    // The fixed clock gives every row the same event_date, written with a 12-hour clock and AM/PM.
    rt::ClockGuard clock{std::make_shared<rt::FixedClock>(QDateTime(QDate(2004, 2, 3), QTime(14, 5, 9)))};
};

TEST_F(Tracking, WritesOneRowPerEventNumberingOccurrencesPerEventAndKey) {
    ui::testing::ScriptedPrompterGuard prompts;
    // Occurrences count per event and key: the second event 13 for Q1;0 gets 2, while Q2, event 14
    // and reabstra 1 each start again at 1.
    mds::WriteTrackingEvent(target, 13, "Q1;0;", "AA8A:01;AA8B:1");
    mds::WriteTrackingEvent(target, 13, "Q1;0;", "");
    mds::WriteTrackingEvent(target, 13, "Q2;0", "");  // last value without ";"
    mds::WriteTrackingEvent(target, 14, "Q1;0;", "");
    mds::WriteTrackingEvent(target, 13, "Q1;1;", "");
    // A key containing an apostrophe is stored as given, because values are bound as parameters.
    mds::WriteTrackingEvent(target, 1, "O'Brien;", "O'Brien");

    // Columns are qid, reabstra, event_id, occurrence, username, event_date and tag; only the
    // first row has details, the rest store Null.
    EXPECT_EQ(rows("ASSESSMENT_EVENTS"),
              (QStringList{"Q1|0|13|1|ADMIN|02/03/2004 02:05:09 PM|AA8A:01;AA8B:1",
                           "Q1|0|13|2|ADMIN|02/03/2004 02:05:09 PM|<null>",
                           "Q2|0|13|1|ADMIN|02/03/2004 02:05:09 PM|<null>",
                           "Q1|0|14|1|ADMIN|02/03/2004 02:05:09 PM|<null>",
                           "Q1|1|13|1|ADMIN|02/03/2004 02:05:09 PM|<null>"}));
    EXPECT_EQ(rows("RESIDENT_EVENTS"), (QStringList{"O'Brien|1|1|ADMIN|02/03/2004 02:05:09 PM|O'Brien"}));
}

TEST_F(Tracking, BlankDetailsAreStoredAsNullOthersUnchanged) {
    ui::testing::ScriptedPrompterGuard prompts;
    const struct {
        const char* details;
        const char* stored;
    } cases[] = {{"", "<null>"}, {" ", "<null>"}, {"   ", "<null>"}, {" Smith ", " Smith "}, {"x", "x"}};
    for (const auto& c : cases) mds::WriteTrackingEvent(target, 1, "R1;", c.details);

    const QStringList stored = rows("RESIDENT_EVENTS");
    ASSERT_EQ(stored.size(), 5);
    // The tag is the last column, so each row must end in the expected stored text.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(stored[i].endsWith(QString("|") + cases[i].stored)) << stored[i].toStdString();
}

TEST_F(Tracking, InactiveOrMissingEventsWriteNothing) {
    ui::testing::ScriptedPrompterGuard prompts;
    mds::WriteTrackingEvent(target, 15, "Q1;0;", "");  // switched off: no row, no message
    EXPECT_TRUE(prompts->boxes().empty());

    // Unknown event 99 must show the missing-event box, and with a critical icon.
    prompts->expectBox(mds::kTrackingEventMissing, ui::vbOK);
    mds::WriteTrackingEvent(target, 99, "Q1;0;", "");
    EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);

    // Neither call wrote a row.
    EXPECT_TRUE(rows("ASSESSMENT_EVENTS").isEmpty());
}

TEST_F(Tracking, AFailedInsertNamesTheEngineErrorAndLeavesNoRow) {
    const struct {
        int event;
        const char* keys;
        // A failure whose engine number differs by setup is checked by the message start only.
        long number;  // 0: any engine number
    } cases[] = {
        {13, "QID-TOO-LONG-1;0;", jet::err::FieldTooSmall},  // wider than the key column
        {13, "Q1;0;X;", 0},                                  // more values than link fields
        {30, "Q1;0;", 0},                                    // object not among the loaded ones
    };
    for (const auto& c : cases) {
        // A new guard per case keeps each case's scripted box separate.
        ui::testing::ScriptedPrompterGuard prompts;
        // With a known number the message must be the fixed text followed by exactly that number.
        if (c.number)
            prompts->expectBox(mds::kTrackingInsertFailed + QString::number(c.number), ui::vbOK);
        else
            prompts->expectBoxContaining(mds::kTrackingInsertFailed, ui::vbOK);
        mds::WriteTrackingEvent(target, static_cast<int16_t>(c.event), c.keys, "");
    }
    // None of the failing cases left a row behind.
    EXPECT_TRUE(rows("ASSESSMENT_EVENTS").isEmpty());
}

// A clock that has moved on by more than the silent retry time at every
// reading, so the first lock goes straight to the question.
class HurryingClock : public rt::Clock {
public:
    // Every reading moves on 31 seconds, and sleeping only advances the time, so retry waits never
    // block the test.
    QDateTime now() const override { return now_ = now_.addSecs(31); }
    void sleep(int milliseconds) override { now_ = now_.addMSecs(milliseconds); }

private:
    // Mutable so the const now() can move the time on.
    mutable QDateTime now_{QDate(2004, 2, 3), QTime(9, 0)};
};

TEST_F(Tracking, GivingUpOnALockEndsQuietly) {
    // This guard replaces the fixture's fixed clock for the test's duration.
    rt::ClockGuard hurry(std::make_shared<HurryingClock>());
    // A second connection holds an uncommitted insert into RESIDENT_EVENTS, so the writer's insert
    // meets a lock.
    auto other = jet::OpenDatabase(dir.filePath("MDSTRACK.MDB"));
    other->BeginTrans();
    other->Execute("INSERT INTO RESIDENT_EVENTS (kel_resid, event_id, occurrence) VALUES ('R9', 1, 1)");

    ui::testing::ScriptedPrompterGuard prompts;
    // Answering No to the lock question must end the write without any further box.
    prompts->expectBoxContaining(mds::DatabaseLockedPrompt(), ui::vbNo);
    mds::WriteTrackingEvent(target, 1, "R1;", "");
    // Rolling back frees the lock and removes R9, so the table must end up empty.
    other->Rollback();

    EXPECT_TRUE(rows("RESIDENT_EVENTS").isEmpty());
}

TEST_F(Tracking, LoadsTheTrackedObjectsKeyedByTheirNumber) {
    dictionary->CreateTable("TRACKED_OBJECTS",
                            {{"ID", FieldType::Integer}, {"Name", FieldType::Text, 50}, {"PCDB", FieldType::Text, 50},
                             {"PCFile", FieldType::Text, 50}, {"LinkFields", FieldType::Text, 100},
                             {"RptFields", FieldType::Text, 255}, {"RptLabels", FieldType::Text, 255}});
    dictionary->Execute("INSERT INTO TRACKED_OBJECTS VALUES (2, 'ASSESSMENT_EVENTS', 'MDS.MDB', 'MDS', "
                        "'qid;reabstra;', 'qid;', 'Assessment;')");
    // A row with only ID and Name leaves the other text columns Null.
    dictionary->Execute("INSERT INTO TRACKED_OBJECTS (ID, Name) VALUES (1, 'RESIDENT_EVENTS')");

    ui::testing::ScriptedPrompterGuard prompts;
    const auto loaded = mds::LoadTrackedObjects(*dictionary);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Count(), 2);
    const mds::clsTrack& a = loaded->Item("2");
    EXPECT_EQ(a.ID, 2);
    EXPECT_EQ(a.Name, "ASSESSMENT_EVENTS");
    EXPECT_EQ(a.PCDB, "MDS.MDB");
    EXPECT_EQ(a.PCFile, "MDS");
    EXPECT_EQ(a.LinkFields, "qid;reabstra;");
    EXPECT_EQ(a.RptFields, "qid;");
    EXPECT_EQ(a.RptLabels, "Assessment;");
    // A Null column is read into the object as empty text.
    EXPECT_EQ(loaded->Item("1").LinkFields, "");  // Null read as empty

    // With the table gone loading must fail: no value and a critical box.
    dictionary->DropTable("TRACKED_OBJECTS");
    prompts->expectBox(ui::vbOK);
    EXPECT_FALSE(mds::LoadTrackedObjects(*dictionary).has_value());
    EXPECT_EQ(prompts->boxes().back().icon, ui::Icon::Critical);
}

// The shipped dictionary and tracking database work together: every
// event the program writes has its object and table.
TEST(ShippedTracking, EveryProgramEventWritesIntoItsTable) {
    // The folder of the built databases comes from MDS_BIN_DIR; without both files the test is
    // skipped.
    const QString bin = qEnvironmentVariable("MDS_BIN_DIR");
    if (!QFile::exists(bin + "/MDSDICT.MDB") || !QFile::exists(bin + "/MDSTRACK.MDB"))
        GTEST_SKIP() << "shipped databases not built";
    QTemporaryDir dir;
    // Only a copy of the tracking database is written to, leaving the shipped file unchanged.
    ASSERT_TRUE(QFile::copy(bin + "/MDSTRACK.MDB", dir.filePath("MDSTRACK.MDB")));
    auto dictionary = jet::OpenDatabase(bin + "/MDSDICT.MDB", false, true);
    auto tracking = jet::OpenDatabase(dir.filePath("MDSTRACK.MDB"));

    ui::testing::ScriptedPrompterGuard prompts;
    auto objects = mds::LoadTrackedObjects(*dictionary);
    ASSERT_TRUE(objects.has_value());
    // &*objects points the target at the loaded list inside the optional, which lives until the
    // test ends.
    const mds::TrackingTarget target{dictionary.get(), tracking.get(), &*objects, "ADMIN"};
    const struct {
        int event;
        const char* keys;
        const char* table;
    } cases[] = {{1, "101;", "RESIDENT_EVENTS"},   {4, "1", "FACILITY_EVENTS"},
                 {13, "101-00001;0;", "ASSESSMENT_EVENTS"}, {21, "101-00001;1;", "ASSESSMENT_EVENTS"},
                 {25, "JDOE", "EMPLOYEE_EVENTS"}, {28, "101;", "RESIDENT_EVENTS"}};
    for (const auto& c : cases) {
        mds::WriteTrackingEvent(target, static_cast<int16_t>(c.event), c.keys, "");
        // Counting rows of the case's event only shows that this one write landed in the expected
        // table.
        auto rs = tracking->OpenRecordset(QString("SELECT COUNT(*) FROM %1 WHERE event_id = ?").arg(c.table),
                                          jet::RecordsetType::Snapshot, {c.event});
        EXPECT_EQ(rs->Fields(0).toLong(), 1) << c.event;
    }
}

}  // namespace
