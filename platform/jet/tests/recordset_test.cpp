// Recordsets: moving, editing, Seek, Find, bookmarks.
#include "fixture.h"

using jet::FieldType;
using jet::RecordsetType;
using jettest::DbTest;
namespace err = jet::err;

namespace {

// Reads the name field of every row from the first onward and leaves the recordset at Eof, so a
// caller that goes on has to position it again. On an empty recordset MoveFirst raises
// NoCurrentRecord, as the empty case below expects.
QStringList names(jet::Recordset& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Fields("name").toString();
    return out;
}

}  // namespace

// The same walk runs over three recordset types, which must agree: three rows, "Baker" last and
// "Smith" first, and errors rather than wrapping at either end.
TEST_F(DbTest, MovesReportEndsAndNoCurrentRecord) {
    makePeople();
    for (RecordsetType t : {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::Table}) {
        // The enum goes in as a number so that a failing check names the type it ran under.
        SCOPED_TRACE(static_cast<int>(t));
        auto rs = db->OpenRecordset("people", t);
        EXPECT_FALSE(rs->Eof());
        EXPECT_EQ(rs->RecordCount(), 3);
        rs->MoveLast();
        EXPECT_EQ(rs->Fields("name").toString(), "Baker");
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(errorOf([&] { rs->Fields("name"); }), err::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
        // From Eof the first MovePrevious lands on the third row and the third lands on the first;
        // one more goes past it to Bof.
        rs->MovePrevious();
        rs->MovePrevious();
        rs->MovePrevious();
        EXPECT_EQ(rs->Fields("name").toString(), "Smith");
        rs->MovePrevious();
        EXPECT_TRUE(rs->Bof());
    }
    // No type is passed here. With no rows, Bof and Eof are both true at once, and even MoveFirst
    // has no row to reach.
    auto empty = db->OpenRecordset("SELECT * FROM people WHERE age > 100");
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), err::NoCurrentRecord);
    auto fwd = db->OpenRecordset("SELECT * FROM people ORDER BY age", RecordsetType::ForwardOnly);
    EXPECT_EQ(names(*fwd), QStringList({"adams", "Smith", "Baker"}));
    // A forward-only recordset refuses to move back with NotOfTableType, the same number Seek
    // gives on a recordset that is not of table type.
    EXPECT_EQ(errorOf([&] { fwd->MovePrevious(); }), err::NotOfTableType);
}

TEST_F(DbTest, ForwardOnlyRowsReadOverEachOtherKeepValuesCallersHold) {
    // Each row is read over the one before: texts of every length and kind
    // must come out whole, and a value taken from an earlier row must not
    // change under the caller.
    db->CreateTable("notes", {{"n", FieldType::Long}, {"note", FieldType::Memo}});
    // The texts shrink and grow from row to row and include an empty one, a Null and one with
    // non-ASCII characters. A reused read buffer therefore meets shorter, longer and non-ASCII
    // text in turn.
    const std::vector<rt::Variant> notes = {"a longer first text", "short", "", rt::Variant::Null(),
                                            QStringLiteral("Z\u00fcrich \u00bd"), "plain again after that", "x",
                                            "the last and longest text of them all"};
    // The loop index is also the stored n, so ordering by n gives back the vector's order.
    for (size_t i = 0; i < notes.size(); ++i)
        db->Execute("INSERT INTO notes (n, note) VALUES (?, ?)", {static_cast<long>(i), notes[i]});
    // note comes first in the column list, so Fields(0) is the memo and Fields(1) is n.
    auto rs = db->OpenRecordset("SELECT note, n FROM notes ORDER BY n", RecordsetType::ForwardOnly);
    std::vector<std::pair<size_t, rt::Variant>> held;
    for (size_t i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        ASSERT_LT(i, notes.size());
        EXPECT_EQ(rs->Fields("note"), notes[i]) << i;
        EXPECT_EQ(rs->Fields(1).toLong(), static_cast<long>(i));
        // Of the eight rows, those with i 0, 3 and 6 are kept: the long first text, the Null and
        // "x". They are checked only after later rows have been read over them.
        if (i % 3 == 0) held.emplace_back(i, rs->Fields(0));
    }
    for (const auto& [i, v] : held) EXPECT_EQ(v, notes[i]) << i;
}

TEST_F(DbTest, DynasetAddsEditsDeletesAndRequeries) {
    makePeople();
    // Name order ignores case, so lowercase "adams" sorts ahead of "Baker".
    auto rs = db->OpenRecordset("SELECT * FROM people WHERE age < 100 ORDER BY name");
    EXPECT_EQ(names(*rs), QStringList({"adams", "Baker", "Smith"}));
    // names has left the recordset at Eof, which AbsolutePosition reports as -1.
    EXPECT_EQ(rs->AbsolutePosition(), -1);

    // A new row is filled between AddNew and Update. SetField outside an AddNew or Edit raises
    // UpdateWithoutEdit, as checked further down.
    rs->AddNew();
    rs->SetField("name", "Clark");
    rs->SetField("age", "45");  // numeric text converts
    rs->SetField("flag", true);
    rs->Update();
    EXPECT_TRUE(rs->Eof());  // adding does not move
    // LastModified gives the bookmark of the added row, the way to reach it since adding left the
    // position at Eof. Its counter value 4 follows the three existing rows.
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("id").toLong(), 4);  // the counter numbered it
    EXPECT_EQ(rs->Fields("age").toLong(), 45);

    rs->MoveFirst();
    rs->Edit();
    rs->SetField("age", 31);
    EXPECT_EQ(rs->Fields("age").toLong(), 31);  // the edit buffer shows
    rs->Update();
    // A separate recordset reads the table, showing that Update wrote through rather than only
    // changing this recordset.
    EXPECT_EQ(db->OpenRecordset("SELECT age FROM people WHERE name = 'adams'")->Fields(0).toLong(), 31);

    // Positions are zero-based: the second row reports 1.
    rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->Delete();
    // The deleted row stays current, but reading it raises RecordDeleted; MoveNext from it still
    // works.
    EXPECT_EQ(errorOf([&] { rs->Fields("name"); }), err::RecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("name").toString(), "Smith");
    // Three rows, plus the added one, less the deleted one, gives 3. MoveNext from the deleted row
    // reached "Smith", so the added row was not slotted into name order before Requery.
    EXPECT_EQ(rs->RecordCount(), 3);

    rs->Edit();
    rs->SetField("name", "Zed");
    // CancelUpdate leaves edit mode, so both Update and SetField after it raise UpdateWithoutEdit.
    rs->CancelUpdate();
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->SetField("name", "x"); }), err::UpdateWithoutEdit);

    // Requery runs the query again, so the added row now sorts in by name and the deleted one is
    // gone.
    rs->Requery();
    EXPECT_EQ(names(*rs), QStringList({"adams", "Clark", "Smith"}));
}

TEST_F(DbTest, FieldWritesAreCheckedAgainstTheColumn) {
    makePeople();
    auto rs = db->OpenRecordset("SELECT *, age * 2 AS twice FROM people");
    rs->Edit();
    // Width and conversion errors come at SetField, before Update; 21 characters is more than the
    // name column holds.
    EXPECT_EQ(errorOf([&] { rs->SetField("name", QString(21, 'x')); }), err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { rs->SetField("age", "lots"); }), err::ConversionError);
    // A computed column and the counter column both refuse writes with the number 3164.
    EXPECT_EQ(errorOf([&] { rs->SetField("twice", 1); }), 3164);
    EXPECT_EQ(errorOf([&] { rs->SetField("id", 9); }), 3164);
    EXPECT_EQ(errorOf([&] { rs->SetField("ghost", 1); }), err::ItemNotFound);
    rs->SetField("name", "ADAMS");
    // Unique-key errors come only at Update. "ADAMS" collides with the stored "adams" because name
    // comparison ignores case.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::DuplicateKey);
    // CancelUpdate ends the failed edit so that AddNew can start.
    rs->CancelUpdate();
    rs->AddNew();
    rs->SetField("name", "baker");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::DuplicateKey);
    // Neither failed write changed the table.
    EXPECT_EQ(db->OpenRecordset("people")->RecordCount(), 3);

    auto snap = db->OpenRecordset("people", RecordsetType::Snapshot);
    EXPECT_FALSE(snap->Updatable());
    EXPECT_EQ(errorOf([&] { snap->AddNew(); }), err::ReadOnly);
    // Grouped results, like snapshots, are read-only.
    auto grouped = db->OpenRecordset("SELECT flag, count(*) AS n FROM people GROUP BY flag");
    EXPECT_FALSE(grouped->Updatable());
}

TEST_F(DbTest, SeekFindsByIndexWithEachComparison) {
    using jet::IndexDef;
    // main is a unique index over grp and then code, sought below with one or two keys.
    db->CreateTable("codes", {{"grp", FieldType::Text, 5}, {"code", FieldType::Text, 5}, {"n", FieldType::Long}},
                    {IndexDef{"main", {"grp", "code"}, true}, IndexDef{"byn", {"n"}}});
    for (auto [g, c, n] : {std::tuple{"A", "b", 1}, {"A", "d", 2}, {"B", "a", 3}, {"B", "c", 4}, {"c", "a", 5}})
        db->Execute("INSERT INTO codes VALUES (?, ?, ?)", {g, c, n});
    db->Execute("INSERT INTO codes (grp, code) VALUES ('D', 'z')");  // n Null: first in index "byn"

    auto rs = db->OpenRecordset("codes", RecordsetType::Table);
    // With no current index, Seek raises 3019.
    EXPECT_EQ(errorOf([&] { rs->Seek("=", "A"); }), 3019);
    // Index names match without regard to case.
    rs->setIndex("MAIN");
    struct Case { const char* op; std::vector<rt::Variant> keys; int n; };  // n 0 = NoMatch
    // Keys compare without regard to case and may be shorter than the index. ">" (a, d) lands on
    // the next row, (B, a), n 3. ">" (C) passes the c row and reaches (D, z), the row marked 6.
    // "<" (b, a) stops on (A, d), n 2. "<=" (zz) reaches the last row.
    const Case cases[] = {
        {"=", {"a", "D"}, 2},  {"=", {"b", "b"}, 0}, {"=", {"B"}, 3},     {">=", {"a", "c"}, 2},
        {">=", {"b", "b"}, 4}, {">", {"a", "d"}, 3}, {">", {"C"}, 6},     {"<=", {"b", "b"}, 3},
        {"<", {"b", "a"}, 2},  {"<", {"A"}, 0},      {"<=", {"zz"}, 6},   {">", {"d", "z"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.keys[0].toString().toStdString());
        rs->Seek(c.op, c.keys);
        EXPECT_EQ(rs->NoMatch(), c.n == 0);
        // After a failed Seek there is no current record.
        if (c.n == 0) EXPECT_EQ(errorOf([&] { rs->Fields("n"); }), err::NoCurrentRecord);
        else if (c.n == 6) EXPECT_TRUE(rs->Fields("n").isNull());
        else EXPECT_EQ(rs->Fields("n").toLong(), c.n);
    }
    // After a Seek, moves follow the index.
    rs->Seek(">=", {"B"});
    QList<long long> seen;
    // The Null n of the (D, z) row is recorded as 0.
    for (; !rs->Eof(); rs->MoveNext()) seen << (rs->Fields("n").isNull() ? 0 : rs->Fields("n").toLong());
    EXPECT_EQ(seen, QList<long long>({3, 4, 5, 0}));
    // "<" (B) lands on (A, d), n 2, so one MovePrevious reaches (A, b), n 1.
    rs->Seek("<", {"B"});
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("n").toLong(), 1);

    // Nulls come first; moving across them works both ways.
    rs->setIndex("byn");
    rs->MoveFirst();
    EXPECT_TRUE(rs->Fields("n").isNull());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("n").toLong(), 1);
    rs->MovePrevious();
    EXPECT_TRUE(rs->Fields("n").isNull());
    // Once 4 becomes 40 the row is last in byn, so MoveNext goes straight to Eof: moves follow the
    // row's new place in the index.
    rs->Seek("=", 4);
    rs->Edit();
    rs->SetField("n", 40);
    rs->Update();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());

    EXPECT_EQ(errorOf([&] { rs->setIndex("nosuch"); }), err::IndexNotFound);
    EXPECT_EQ(errorOf([&] { rs->Seek("~", 1); }), err::InvalidArgument);
    // A dynaset on the same table refuses Seek.
    auto dyn = db->OpenRecordset("codes");
    EXPECT_EQ(errorOf([&] { dyn->Seek("=", 1); }), err::NotOfTableType);
}

TEST_F(DbTest, TableTypeEditsAddsAndDeletesInPlace) {
    makePeople();
    auto rs = db->OpenRecordset("people", RecordsetType::Table);
    rs->setIndex("byname");
    // Seek matches "BAKER" to "Baker" without regard to case.
    rs->Seek("=", "BAKER");
    ASSERT_FALSE(rs->NoMatch());
    rs->AddNew();
    rs->SetField("name", "Brown");
    rs->Update();
    EXPECT_EQ(rs->Fields("name").toString(), "Baker");  // still on the row it was on
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("name").toString(), "Brown");
    rs->Delete();
    // In byname order the row after the deleted "Brown" is "Smith".
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("name").toString(), "Smith");
    // Three rows, plus the added one, minus the deleted one.
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(DbTest, FindWalksRowsByCriteria) {
    makePeople();
    // The doubled quote stores a single apostrophe.
    db->Execute("INSERT INTO people (name, age) VALUES ('O''Brien', 40)");
    auto rs = db->OpenRecordset("SELECT * FROM people ORDER BY name", RecordsetType::Snapshot);
    // The first row in name order with age 40 is "O'Brien", ahead of "Smith".
    rs->FindFirst("age = 40");
    EXPECT_EQ(rs->Fields("name").toString(), "O'Brien");
    const auto mark = rs->bookmark();
    // FindNext searches onward from the current row.
    rs->FindNext("age = 40");
    EXPECT_EQ(rs->Fields("name").toString(), "Smith");
    rs->FindNext("age = 40");
    EXPECT_TRUE(rs->NoMatch());
    // FindLast searches from the end; LIKE ignores case here, so 'A*' matches "adams".
    rs->FindLast("name LIKE 'A*'");
    EXPECT_EQ(rs->Fields("name").toString(), "adams");
    // Criteria take positional parameters, and the match ignores case. This lands on the row whose
    // bookmark was saved earlier.
    rs->FindFirst("name = ?", {"o'brien"});
    EXPECT_EQ(rs->bookmark(), mark);
    // FindPrevious searches backward from the current row and stops on the nearest earlier row
    // with flag True.
    rs->FindPrevious("flag = True");
    EXPECT_EQ(rs->Fields("name").toString(), "Baker");
    // A bookmark that names no row raises 3159.
    EXPECT_EQ(errorOf([&] { rs->setBookmark(99); }), 3159);
}
