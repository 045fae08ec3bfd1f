// Databases: files, schema, statements, errors, transactions.
#include "fixture.h"

#include <QFile>

using jet::FieldType;
using jettest::DbTest;
namespace err = jet::err;

// Each call runs inside errorOf, which returns the engine error number thrown, or 0 if none. The
// cases are a missing path, creating over MDS.MDB (which SetUp already made), and opening or
// repairing a file of 4096 'x' bytes that is not a database.
TEST_F(DbTest, OpenReportsMissingExistingAndForeignFiles) {
    EXPECT_EQ(errorOf([&] { jet::OpenDatabase(path("NOPE.MDB")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { jet::CreateDatabase(path("MDS.MDB")); }), err::DatabaseExists);
    QFile junk(path("JUNK.MDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(errorOf([&] { jet::OpenDatabase(path("JUNK.MDB")); }), err::UnrecognizedFormat);
    // Repair does not accept a foreign file either; it fails with the same error as opening one.
    EXPECT_EQ(errorOf([&] { jet::RepairDatabase(path("JUNK.MDB")); }), err::UnrecognizedFormat);
}

TEST_F(DbTest, SchemaIsListedAndRoundTripsThroughCopySchema) {
    makePeople();
    // The field has size 1 and default text "'0'". The loop below expects every copied
    // defaultValue to be empty, so CopySchema does not carry defaults across.
    db->AddField("people", {"extra", FieldType::Text, 1, false, "'0'"});
    db->CreateIndex("people", "pk", {"id"}, true, true);
    db->CreateTable("Other", {{"a", FieldType::Integer}, {"b", FieldType::Double}, {"c", FieldType::Currency},
                              {"d", FieldType::Byte}, {"e", FieldType::Single}});

    // TableNames keeps creation order and the spelling each name was given ("Other" keeps its
    // capital), while the Exists and Check lookups below ignore case.
    EXPECT_EQ(db->TableNames(), QStringList({"people", "Other"}));
    EXPECT_TRUE(db->TableExists("PEOPLE"));
    EXPECT_FALSE(db->TableExists("ghost"));
    EXPECT_TRUE(db->FieldExists("people", "NAME"));
    EXPECT_FALSE(db->FieldExists("people", "ghost"));
    EXPECT_FALSE(db->FieldExists("ghost", "name"));
    // CheckTable and CheckField match without regard to case and return the stored spelling, so
    // "PeOpLe" comes back as "people".
    EXPECT_EQ(db->CheckTable("PeOpLe"), "people");
    EXPECT_EQ(db->CheckField("people", "AGE"), "age");
    // A name that carries statement text matches no table, so it raises TableNotFound instead of
    // being passed on.
    EXPECT_EQ(errorOf([&] { db->CheckTable("x; DROP TABLE people"); }), err::TableNotFound);
    EXPECT_EQ(errorOf([&] { db->CheckField("people", "ghost"); }), err::ItemNotFound);
    EXPECT_TRUE(db->IndexExists("people", "BYNAME"));

    jet::CopySchema(*db, path("COPY.MDB"));
    auto copy = jet::OpenDatabase(path("COPY.MDB"));
    EXPECT_EQ(copy->TableNames(), db->TableNames());
    for (const QString& t : db->TableNames()) {
        // Fields are compared by position, so the copy must keep column order, not just the same
        // set of columns.
        const auto a = db->Fields(t), b = copy->Fields(t);
        ASSERT_EQ(a.size(), b.size()) << t.toStdString();
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(a[i].type, b[i].type) << a[i].name.toStdString();
            EXPECT_EQ(a[i].size, b[i].size) << a[i].name.toStdString();
            EXPECT_TRUE(b[i].defaultValue.isEmpty());
        }
    }
    const auto ix = copy->Indexes("people");
    // The fixture's unique "byname" and the primary "pk" come back in that order, with their flags
    // and key fields intact.
    ASSERT_EQ(ix.size(), 2u);
    EXPECT_EQ(ix[0].name, "byname");
    EXPECT_TRUE(ix[0].unique);
    EXPECT_FALSE(ix[0].primary);
    EXPECT_EQ(ix[1].name, "pk");
    EXPECT_TRUE(ix[1].primary);
    EXPECT_EQ(ix[1].fields, QStringList({"id"}));
    // No rows, and the copy keeps widths, counters and unique keys.
    EXPECT_EQ(copy->OpenRecordset("people")->RecordCount(), 0);
    // The name is 21 characters against name's Text width of 20, so the copy kept the width.
    EXPECT_EQ(errorOf([&] { copy->Execute("INSERT INTO people (name) VALUES ('abcdefghijklmnopqrstu')"); }),
              err::FieldTooSmall);
    copy->Execute("INSERT INTO people (name) VALUES ('x')");
    // 'X' collides with 'x' under byname's unique key, so uniqueness ignores case.
    EXPECT_EQ(errorOf([&] { copy->Execute("INSERT INTO people (name) VALUES ('X')"); }), err::DuplicateKey);
    // The only row has id 1, so the Counter restarted in the copy and the failed insert before it
    // used no value.
    EXPECT_EQ(copy->OpenRecordset("people")->Fields("id").toLong(), 1);
}

TEST_F(DbTest, SchemaErrors) {
    makePeople();
    // Table names clash without regard to case.
    EXPECT_EQ(errorOf([&] { db->CreateTable("PEOPLE", {{"a", FieldType::Long}}); }), err::ObjectExists);
    // A field name that differs from an existing one only in case is refused with error 3191.
    EXPECT_EQ(errorOf([&] { db->AddField("people", {"AGE", FieldType::Long}); }), 3191);
    EXPECT_EQ(errorOf([&] { db->AddField("ghost", {"a", FieldType::Long}); }), err::TableNotFound);
    // Reusing the name "byname" on the same table fails with 3284, even though the field differs.
    EXPECT_EQ(errorOf([&] { db->CreateIndex("people", "byname", {"age"}); }), 3284);
    EXPECT_EQ(errorOf([&] { db->CreateIndex("people", "x", {"ghost"}); }), err::ItemNotFound);
    // A unique index over duplicate data is refused and leaves nothing behind.
    db->Execute("INSERT INTO people (name, age) VALUES ('Young', 40)");
    // Smith and Young both have age 40, so building the unique index fails, and it is not left
    // half made.
    EXPECT_EQ(errorOf([&] { db->CreateIndex("people", "uage", {"age"}, true); }), err::DuplicateKey);
    EXPECT_FALSE(db->IndexExists("people", "uage"));
    // Index names belong to their table: two tables may use one name.
    db->CreateTable("pets", {{"name", FieldType::Text, 10}}, {{"byname", {"name"}}});
    EXPECT_TRUE(db->IndexExists("pets", "byname"));
    // A default that is not a plain value is refused with InvalidArgument and never reaches the
    // schema.
    EXPECT_EQ(errorOf([&] { db->AddField("people", {"bad", FieldType::Text, 5, false, "0); DROP TABLE people; --"}); }),
              err::InvalidArgument);
}

TEST_F(DbTest, ExecuteCountsRowsAndFailsAsTheEngineDid) {
    makePeople();
    // Smith (40) and Baker (50) pass age > 35; adams (30) does not, so 2 rows are counted, and
    // RecordsAffected repeats the last count.
    EXPECT_EQ(db->Execute("UPDATE people SET age = age + 1 WHERE age > 35"), 2);
    EXPECT_EQ(db->RecordsAffected(), 2);
    // Both "DELETE *" and plain "DELETE" are accepted, and 'ADAMS' matches 'adams'. That leaves
    // Smith and Baker for the rest of the test.
    EXPECT_EQ(db->Execute("DELETE * FROM people WHERE name = 'ADAMS'"), 1);

    // An unknown column name is treated as a missing parameter, just like an unbound "?", so both
    // give TooFewParameters. 'smith' collides with Smith under byname. Five copies of "Smith" make
    // 25 characters, over the width of 20. Two statements in one call give 3142.
    struct Case { const char* sql; long err; };
    const Case cases[] = {
        {"SELECT * FROM people", err::CannotExecuteSelect},
        {"UPDATE ghost SET a = 1", err::TableNotFound},
        {"UPDATE people SET ghost = 1", err::TooFewParameters},
        {"INSERT INTO people (name) VALUES ('smith')", err::DuplicateKey},
        {"INSERT INTO people (name) VALUES ('123456789012345678901')", err::FieldTooSmall},
        {"UPDATE people SET name = name & name & name & name & name", err::FieldTooSmall},
        {"DELETE FROM people; DROP TABLE people", 3142},
        {"UPDATE people SET age = ? WHERE name = ?", err::TooFewParameters},
        {"UPDATE people SET", err::SyntaxError},
    };
    // The message streamed after the check names the statement that failed.
    for (const Case& c : cases) EXPECT_EQ(errorOf([&] { db->Execute(c.sql); }), c.err) << c.sql;
    // A failed statement changes nothing, even when some rows would have passed.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE people SET name = name & '________________'"); }), err::FieldTooSmall);
    auto rs = db->OpenRecordset("SELECT name FROM people ORDER BY name", jet::RecordsetType::Snapshot);
    // Baker still sorts first, with adams gone, so the names were left as they were.
    EXPECT_EQ(rs->Fields("name").toString(), "Baker");
    // The two-statement case did not drop the table.
    EXPECT_TRUE(db->TableExists("people"));
}

TEST_F(DbTest, ValuesAreBoundAndStoredAsTyped) {
    makePeople();
    const QStringList tricky = {"O'Brien", "x' OR '1'='1", "a\"b", "[order]", "50% *?#", "semi; colon --"};
    // The second argument gives positional values for "?" markers, so each text goes in as data,
    // whatever quotes, brackets or semicolons it holds.
    for (const QString& t : tricky) db->Execute("INSERT INTO people (name) VALUES (?)", {t});
    for (const QString& t : tricky) {
        // Exactly one row must match, so the bound text is compared literally: %, *, ? and # do
        // not act as wildcards.
        auto rs = db->OpenRecordset("SELECT * FROM people WHERE name = ?", jet::RecordsetType::Snapshot, {t});
        ASSERT_EQ(rs->RecordCount(), 1) << t.toStdString();
        EXPECT_EQ(rs->Fields("name").toString(), t);
        // The quoting helper gives the same row when text must be built.
        auto q = db->OpenRecordset("SELECT * FROM people WHERE name = " + jet::SqlQuote(t), jet::RecordsetType::Snapshot);
        EXPECT_EQ(q->RecordCount(), 1) << t.toStdString();
    }
    // Named values, in any order, mixed with positional ones.
    jet::Params p;
    // bind attaches a named value and add appends the positional value that fills the one "?".
    // Both return the Params, so the calls chain.
    p.bind(":who", "O'Brien").add(7);
    EXPECT_EQ(db->Execute("UPDATE people SET age = ? WHERE name = :who", p), 1);
    // "@who" in the text finds the value bound as "who", and lowercase 'o'brien' still matches
    // because comparison ignores case.
    auto rs = db->OpenRecordset("SELECT age FROM people WHERE name = @who", jet::RecordsetType::Snapshot,
                                jet::Params().bind("who", "o'brien"));
    EXPECT_EQ(rs->Fields(0).toLong(), 7);
    EXPECT_EQ(jet::SqlName("order"), "[order]");
    // A name containing a closing bracket cannot be bracketed safely as one name, so it is
    // refused.
    EXPECT_EQ(errorOf([] { jet::SqlName("a]; DROP TABLE x"); }), err::InvalidArgument);
}

TEST_F(DbTest, TypesReadBackAsStored) {
    makePeople();
    // The note is 300 characters, well over a Text width, so this checks that the Memo field keeps
    // all of it.
    db->Execute("UPDATE people SET born = #12/31/1999 11:30:00 PM#, note = ? WHERE name = 'Smith'", {QString(300, 'n')});
    auto rs = db->OpenRecordset("SELECT * FROM people WHERE name = 'smith'");
    // Smith's flag was bound from 40 > 35, so it reads back as a true Boolean.
    EXPECT_EQ(rs->Fields("flag").type(), rt::Variant::Type::Boolean);
    EXPECT_TRUE(rs->Fields("flag").toBool());
    EXPECT_EQ(rs->Fields("born").toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 30)));
    EXPECT_EQ(rs->Fields("note").toString().size(), 300);
    EXPECT_EQ(rs->Fields("age").type(), rt::Variant::Type::Long);
    // Baker's born was never set, so it reads back as Null, not a default date.
    EXPECT_TRUE(db->OpenRecordset("SELECT born FROM people WHERE name = 'Baker'")->Fields(0).isNull());
    // True is stored as -1.
    auto raw = db->OpenRecordset("SELECT flag + 0 AS v FROM people WHERE name = 'Smith'", jet::RecordsetType::Snapshot);
    // Adding 0 exposes the stored number behind the Boolean.
    EXPECT_EQ(raw->Fields("v").toLong(), -1);
    // Dates compare by their stored text form.
    auto after = db->OpenRecordset("SELECT name FROM people WHERE born > #1/1/1999#", jet::RecordsetType::Snapshot);
    // Only Smith has a born value. Baker's Null does not compare greater, so one row is counted.
    EXPECT_EQ(after->RecordCount(), 1);
}

TEST_F(DbTest, TransactionsCommitRollBackAndGuardMisuse) {
    makePeople();
    db->BeginTrans();
    db->Execute("DELETE FROM people");
    // Rollback undoes the delete of every row, so all three come back.
    db->Rollback();
    EXPECT_EQ(db->OpenRecordset("people")->RecordCount(), 3);
    db->BeginTrans();
    db->Execute("DELETE FROM people WHERE name = 'Smith'");
    db->CommitTrans();
    EXPECT_EQ(db->OpenRecordset("people")->RecordCount(), 2);
    // After CommitTrans no transaction is open, so a second Commit or Rollback raises
    // NoTransaction.
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), err::NoTransaction);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), err::NoTransaction);
    // Closing with an open transaction discards it.
    db->BeginTrans();
    db->Execute("DELETE FROM people");
    // The db object still exists after Close, but any further use raises ObjectClosed.
    db->Close();
    EXPECT_EQ(errorOf([&] { db->Execute("DELETE FROM people"); }), err::ObjectClosed);
    // A fresh open reads the file itself: the committed delete of Smith stays, and the uncommitted
    // delete of all rows is gone.
    EXPECT_EQ(jet::OpenDatabase(path("MDS.MDB"))->OpenRecordset("people")->RecordCount(), 2);
}

TEST_F(DbTest, CompactCopiesRowsAndRepairKeepsThem) {
    makePeople();
    // The handle is closed before the file-level Repair and Compact work on MDS.MDB.
    db->Close();
    jet::RepairDatabase(path("MDS.MDB"));
    jet::CompactDatabase(path("MDS.MDB"), path("NEW.MDB"));
    // Compact will not overwrite an existing destination; it raises DatabaseExists.
    EXPECT_EQ(errorOf([&] { jet::CompactDatabase(path("MDS.MDB"), path("NEW.MDB")); }), err::DatabaseExists);
    auto c = jet::OpenDatabase(path("NEW.MDB"));
    EXPECT_EQ(c->OpenRecordset("people")->RecordCount(), 3);
    // Compaction carries indexes across as well as rows.
    EXPECT_TRUE(c->IndexExists("people", "byname"));
}

TEST_F(DbTest, ReadOnlyDatabaseRefusesWrites) {
    makePeople();
    db->Close();
    // The second argument (false) is the exclusive flag, as in the lock holder; the third (true)
    // opens the file read-only.
    auto ro = jet::OpenDatabase(path("MDS.MDB"), false, true);
    EXPECT_EQ(errorOf([&] { ro->Execute("DELETE FROM people"); }), err::ReadOnly);
    auto rs = ro->OpenRecordset("people");
    // Recordsets from a read-only database report not updatable, and Edit fails at once.
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), err::ReadOnly);
}
