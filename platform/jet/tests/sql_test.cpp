// Statements written in the engine's dialect, run against a small
// dictionary-like schema.
#include "fixture.h"

using jet::FieldType;
using jet::RecordsetType;
using jettest::DbTest;

namespace {

// Each test starts with the same ten tables and rows. SetUp runs the base SetUp first, then
// creates the tables and inserts the rows. Several column names are reserved words (order,
// default, group), which the queries use bare, bracketed and table-qualified.
class SqlTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // MASTER, VIEWS, SCREENS and SCREENSETS chain through FIELDNAME, SCREENNAME and
        // SCREENSETNAME, written in upper case here and in lower case in many queries, so the
        // joins must match names without regard to case. The first query joins all four and sorts
        // by SCREENSETS.order first, so the 'head' set's Q4A view leads its three rows.
        db->CreateTable("MASTER", {{"FIELDNAME", FieldType::Text, 20}, {"title", FieldType::Text, 40},
                                   {"edittype", FieldType::Long}, {"tag", FieldType::Memo}});
        // VIEWS and SCREENS both have a column named order, which the queries write after a table
        // name, as views.order, or bracketed as [order].
        db->CreateTable("VIEWS", {{"screenname", FieldType::Text, 20}, {"FIELDNAME", FieldType::Text, 20},
                                  {"order", FieldType::Long}, {"indent", FieldType::Long}, {"tag", FieldType::Memo}});
        db->CreateTable("SCREENS", {{"SCREENNAME", FieldType::Text, 20}, {"SCREENSETNAME", FieldType::Text, 20},
                                    {"order", FieldType::Long}, {"parentscreen", FieldType::Text, 20},
                                    {"tag", FieldType::Memo}, {"title", FieldType::Text, 40}});
        // header is Boolean and is stored from the -1 and 0 inserted below; header = True picks
        // the -1 row and header = False the 0 row.
        db->CreateTable("SCREENSETS", {{"SCREENSETNAME", FieldType::Text, 20}, {"modulename", FieldType::Text, 10},
                                       {"order", FieldType::Long}, {"header", FieldType::Boolean}});
        // default is a reserved word used unbracketed, both as a column here and in WHERE
        // DEFAULT='*'. The NOT LIKE count keeps only the C3 row, so loccnt is 1.
        db->CreateTable("CMI", {{"setcode", FieldType::Text, 10}, {"setname", FieldType::Text, 30},
                                {"default", FieldType::Text, 1}, {"defaultstate", FieldType::Text, 1}});
        // group is a reserved word too; NAME = 'WEIGHT' finds the row stored as 'weight'.
        db->CreateTable("tblConvertGroups", {{"name", FieldType::Text, 20}, {"group", FieldType::Text, 10}});
        // kel_resid holds numbers as text: as text '10' < '2' < '9', while Val orders them 2, 9,
        // 10. So max(val(kel_resid)) is 10, and TOP 2 by Val descending starts with '10'. Row '2'
        // has Null in both other columns, which drives the & cases: mdsaa1a & kel_resid gives '2',
        // Len(mdsaa1a & 'ab') gives 2, and only that row has mdsaa1a & mdsaa1a Null.
        db->CreateTable("residents", {{"kel_resid", FieldType::Text, 10}, {"mdsaa1a", FieldType::Text, 20},
                                      {"mdsaa8b", FieldType::Text, 10}});
        // Row 3-00001 has Null in every column but qid. actionrs <> '7' is not true for a Null, so
        // that row is left out, while actionrs & '' <> '7' compares '' and keeps it. In the
        // self-join, a.reabstra = b.reabstra drops the same row, leaving three. qid sorts as text,
        // so '1-00001', with actionrs 7, comes first.
        db->CreateTable("mds", {{"qid", FieldType::Text, 12}, {"reabstra", FieldType::Text, 1},
                                {"actionrs", FieldType::Text, 1}, {"mdsa3b", FieldType::Text, 8}});
        // category_id is a number, and Str puts a leading space before a positive one (Str(5)
        // gives ' 5'). The DISTINCT case therefore trims it before IN ('1','2'). The 12 row is
        // left out, and the two brand spellings that differ only in case count as one, giving 2
        // rows.
        db->CreateTable("category_brand", {{"category_id", FieldType::Long}, {"brand_description", FieldType::Text, 40}});
        // The pattern cases expect * to match any run, ? any one character, # a digit, [a-b] a
        // range and [!a] its complement, all without regard to case. % is no wildcard, so 'asp%'
        // finds nothing. Sorted by name, lowercase 'aspartame' comes first, and '[!a]*' leaves the
        // two names not starting with a or A, with 'Drug7' first.
        db->CreateTable("multum_drug_id", {{"drug_name", FieldType::Text, 40}});

        const char* rows[] = {
            "INSERT INTO MASTER VALUES ('AA1A', 'Name', 6, NULL)",
            "INSERT INTO MASTER VALUES ('B1', 'Weight', 7, NULL)",
            "INSERT INTO MASTER VALUES ('Q4A', 'Memory', 1, NULL)",
            "INSERT INTO VIEWS VALUES ('sect_b', 'B1', 2, 0, NULL)",
            "INSERT INTO VIEWS VALUES ('sect_b', 'AA1A', 1, 0, NULL)",
            "INSERT INTO VIEWS VALUES ('q4a', 'Q4A', 1, -1, NULL)",
            "INSERT INTO SCREENS VALUES ('sect_b', 'full', 2, '', NULL, 'Section B')",
            "INSERT INTO SCREENS VALUES ('q4a', 'head', 1, '', NULL, 'Header')",
            "INSERT INTO SCREENSETS VALUES ('full', 'MDS', 2, 0)",
            "INSERT INTO SCREENSETS VALUES ('head', 'MDS', 1, -1)",
            "INSERT INTO CMI VALUES ('A1', 'Federal', '*', '')",
            "INSERT INTO CMI VALUES ('B2', 'State', '', '*')",
            "INSERT INTO CMI VALUES ('C3', 'Other', '', '')",
            "INSERT INTO tblConvertGroups VALUES ('weight', 'KG')",
            "INSERT INTO residents VALUES ('9', 'Jones', ' x ')",
            "INSERT INTO residents VALUES ('10', 'adams', NULL)",
            "INSERT INTO residents VALUES ('2', NULL, NULL)",
            "INSERT INTO mds VALUES ('10-00002', '0', '5', '1')",
            "INSERT INTO mds VALUES ('10-00001', '0', '3', '1')",
            "INSERT INTO mds VALUES ('1-00001', '0', '7', '1')",
            "INSERT INTO mds VALUES ('3-00001', NULL, NULL, NULL)",
            "INSERT INTO category_brand VALUES (1, 'Tylenol')",
            "INSERT INTO category_brand VALUES (2, 'advil')",
            "INSERT INTO category_brand VALUES (2, 'Advil')",
            "INSERT INTO category_brand VALUES (12, 'Zantac')",
            "INSERT INTO multum_drug_id VALUES ('Aspirin')",
            "INSERT INTO multum_drug_id VALUES ('aspartame')",
            "INSERT INTO multum_drug_id VALUES ('Drug7')",
            "INSERT INTO multum_drug_id VALUES ('Ibuprofen')",
        };
        for (const char* r : rows) db->Execute(r);
    }
};

// One read case: a statement, the row count it must return, and optionally one field of the first
// row compared as text.
struct Case {
    const char* sql;
    long count;         // rows expected
    const char* field;  // field of the first row to check (nullptr: none)
    const char* value;  // its text
};

}  // namespace

// The first-row check reads the field with toText, so dates come back as 'yyyy-MM-dd HH:mm:ss' and
// numbers in their text form, for example 7 / 2 as '3.5'.
TEST_F(SqlTest, DialectStatementsRunAsWritten) {
    // By those binding rules, 1 + 2 & 'x' & 7 / 2 & 4 / 2 & -1 joins '3', 'x', '3.5', '2' and '-1'
    // into '3x3.52-1'. NOT actionrs & '' = '' reads as NOT ((actionrs & '') = ''), keeping the
    // three rows that have an actionrs. Mid('abcdef', 2, 3) gives 'bcd', and the chain continues
    // to 'bcdayz4abtQ'. Val(' 1 2x') skips spaces and stops at the x, giving 12.
    const Case cases[] = {
        // Joins, reserved words as names, qualified and bracketed.
        {"SELECT * FROM ((MASTER INNER JOIN VIEWS ON MASTER.FIELDNAME = VIEWS.FIELDNAME) INNER JOIN SCREENS ON "
         "VIEWS.SCREENNAME = SCREENS.SCREENNAME) INNER JOIN SCREENSETS ON SCREENS.SCREENSETNAME = "
         "SCREENSETS.SCREENSETNAME WHERE screensets.modulename='MDS' and (screensets.screensetname ='full' OR "
         "screensets.header = -1)  ORDER BY screensets.order, screens.order, views.order;",
         3, "views.fieldname", "Q4A"},
        {"select * FROM SCREENS WHERE screens.screensetname='FULL' and parentscreen='' ORDER BY [order];", 1,
         "screenname", "sect_b"},
        {"select * FROM SCREENSETS WHERE screensets.modulename='mds' ORDER BY screensets.order;", 2, "screensetname",
         "head"},
        {"select * from CMI WHERE DEFAULT='*'", 1, "setcode", "A1"},
        {"select * from CMI where defaultstate='*'", 1, "setname", "State"},
        {"SELECT GROUP FROM tblConvertGroups WHERE NAME = 'WEIGHT'", 1, "group", "KG"},
        {"select screens.screensetname as dscreensetname, screens.tag as dtag, screens.title as dtitle, screenname "
         "from SCREENS INNER JOIN SCREENSETS ON SCREENS.SCREENSETNAME = SCREENSETS.SCREENSETNAME WHERE "
         "screensets.modulename='MDS' ORDER BY screensets.order, screens.order;",
         2, "dtitle", "Header"},
        {"SELECT a.qid, a.actionrs from MDS a, mds b WHERE a.qid = b.qid AND a.reabstra = b.reabstra ORDER BY a.qid",
         3, "actionrs", "7"},
        // Wildcards, without regard to case.
        {"select * from views where screenname like 'Q4*' order by views.order", 1, "fieldname", "Q4A"},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE 'asp*' order by drug_name;", 2, "drug_name", "aspartame"},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE '?spirin'", 1, nullptr, nullptr},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE 'drug#'", 1, nullptr, nullptr},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE '[a-b]*'", 2, nullptr, nullptr},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE '[!a]*' ORDER BY drug_name", 2, "drug_name", "Drug7"},
        {"SELECT * from multum_drug_id WHERE drug_name LIKE 'asp%'", 0, nullptr, nullptr},
        {"select count(*) as loccnt from CMI where not setcode LIKE 'A*' and not setcode LIKE 'B*'", 1, "loccnt", "1"},
        {"select qid from MDS where qid like '10-*' order by qid", 2, "qid", "10-00001"},
        {"SELECT * FROM mds WHERE ACTIONRS <> '3' and actionrs <> '7' and actionrs <> '8' and qid like '10-*'", 1,
         "qid", "10-00002"},
        // Functions and their $ forms.
        {"SELECT DISTINCT brand_description from category_brand WHERE trim$(str$(category_id)) IN ('1','2') order "
         "by brand_description;",
         2, nullptr, nullptr},
        {"select max(val(kel_resid)) as max_cnt from residents", 1, "max_cnt", "10"},
        {"select * from master where ucase$(title)='WEIGHT'", 1, "fieldname", "B1"},
        {"SELECT Mid('abcdef', 2, 3) & Left$('abc', 1) & Right('xyz', 2) & Len('four') & LCase('AB') & "
         "Trim('  t  ') & UCase$(Mid$('xq', 2)) AS v FROM residents",
         3, "v", "bcdayz4abtQ"},
        {"SELECT IIf(Val(kel_resid) > 5, 'big', 'small') AS v FROM residents ORDER BY Val(kel_resid)", 3, "v", "small"},
        {"SELECT Nz(mdsaa1a, 'none') AS v FROM residents WHERE kel_resid = '2'", 1, "v", "none"},
        {"SELECT Str(5) & '|' & Str(-5) & '|' & Val(' 1 2x') AS v FROM residents WHERE kel_resid = '2'", 1, "v",
         " 5|-5|12"},
        {"SELECT kel_resid & '-' & mdsaa1a AS v FROM residents WHERE kel_resid='9'", 1, "v", "9-Jones"},
        // & reads Null as empty text (only Null & Null is Null), writes numbers
        // as text and binds more loosely than arithmetic, more tightly than
        // comparisons and the logical words.
        {"SELECT kel_resid & '-' & mdsaa1a AS v FROM residents WHERE kel_resid='2'", 1, "v", "2-"},
        {"SELECT mdsaa1a & kel_resid AS v, kel_resid FROM residents WHERE kel_resid='2'", 1, "v", "2"},
        {"SELECT * FROM residents WHERE mdsaa1a & mdsaa1a IS NULL", 1, "kel_resid", "2"},
        {"SELECT * FROM residents WHERE trim$(mdsaa8b & '') = '' ORDER BY kel_resid", 2, "kel_resid", "10"},
        {"SELECT '[' & trim$(mdsaa8b & '') & ']' AS v FROM residents WHERE kel_resid='9'", 1, "v", "[x]"},
        {"SELECT qid FROM mds WHERE actionrs & '' <> '7' AND qid = '3-00001'", 1, "qid", "3-00001"},
        {"SELECT qid FROM mds WHERE actionrs <> '7' AND qid = '3-00001'", 0, nullptr, nullptr},
        {"SELECT qid FROM mds WHERE NOT actionrs & '' = '' ORDER BY qid", 3, "qid", "1-00001"},
        {"SELECT 1 + 2 & 'x' & 7 / 2 & 4 / 2 & -1 AS v FROM residents WHERE kel_resid='9'", 1, "v", "3x3.52-1"},
        {"SELECT Len(mdsaa1a & 'ab') AS v FROM residents WHERE kel_resid='2'", 1, "v", "2"},
        {"SELECT TOP 1 kel_resid & 'z' AS v FROM residents WHERE '2' & '' = kel_resid & mdsaa1a", 1, "v", "2z"},
        {"SELECT * FROM residents WHERE mdsaa1a & '' BETWEEN 'J' & '' AND 'K' ORDER BY kel_resid & ''", 1,
         "kel_resid", "9"},
        {"SELECT (kel_resid & mdsaa1a) & (mdsaa1a & '!') AS v FROM residents WHERE kel_resid IN ('2' & '', '3')", 1,
         "v", "2!"},
        // TOP, DISTINCTROW, True/False, division, Mod, texts in double quotes.
        {"SELECT TOP 2 * FROM residents ORDER BY Val(kel_resid) DESC;", 2, "kel_resid", "10"},
        {"SELECT DISTINCTROW kel_resid FROM residents", 3, nullptr, nullptr},
        {"SELECT * FROM screensets WHERE header = True", 1, "screensetname", "head"},
        {"SELECT * FROM screensets WHERE header = False", 1, "screensetname", "full"},
        {"SELECT 7 / 2 AS v FROM residents WHERE kel_resid = '9'", 1, "v", "3.5"},
        {"SELECT 7 Mod 3 AS v FROM residents WHERE kel_resid = '9'", 1, "v", "1"},
        {"SELECT * FROM residents WHERE kel_resid = \"9\"", 1, "mdsaa1a", "Jones"},
        // = Null matches nothing, as in the original; Is Null finds the row.
        {"SELECT * FROM residents WHERE mdsaa1a = Null", 0, nullptr, nullptr},
        {"SELECT * FROM residents WHERE mdsaa1a Is Null", 1, "kel_resid", "2"},
        // Dates.
        {"SELECT * FROM mds WHERE #1/2/2002# > #12/31/2001#", 4, nullptr, nullptr},
        {"SELECT #2/29/2000 1:05:00 PM# AS v FROM residents WHERE kel_resid = '9'", 1, "v", "2000-02-29 13:05:00"},
        // Text compares without regard to case.
        {"SELECT * FROM residents WHERE mdsaa1a = 'ADAMS'", 1, "kel_resid", "10"},
        {"SELECT * FROM residents WHERE mdsaa1a IS NOT NULL ORDER BY mdsaa1a", 2, "mdsaa1a", "adams"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::unique_ptr<jet::Recordset> rs;
        try {
            rs = db->OpenRecordset(c.sql, RecordsetType::Snapshot);
        } catch (const rt::Error& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
            continue;
        }
        EXPECT_EQ(rs->RecordCount(), c.count);
        // The field check runs only when a first row exists; a case with no field, or with a count
        // of 0, checks the count alone.
        if (c.field && !rs->Eof()) {
            EXPECT_EQ(rs->Fields(c.field).toText().toStdString(), c.value);
        }
    }
}

// The statements run in order on the same rows, and later ones depend on earlier ones. The
// qualified UPDATE sets the q4a view's indent to 5, which the last UPDATE's join condition then
// needs.
TEST_F(SqlTest, DialectWritesRunAsWritten) {
    // Counts are rows touched. views.order = 1 matches one view in each screen, giving 2. The mds
    // UPDATE touches all four rows. DELETE with qid like '1-*' removes only '1-00001', since the
    // '10-' qids have 0 where the pattern needs '-'. The first join UPDATE writes both sect_b
    // views, setting B1's tag to 'Weight!'.
    const std::pair<const char*, long> cases[] = {
        {"UPDATE screens set tag='EXTERNAL:FIELD:MDSEXTER' where screenname='SECT_B'", 1},
        {"UPDATE VIEWS set tag='x' WHERE views.order = 1", 2},
        {"UPDATE mds SET mdsa3b = '0'", 4},
        {"INSERT INTO mds (qid, reabstra) VALUES('2-00001', '0')", 1},
        {"DELETE FROM mds where qid like '1-*'", 1},
        {"UPDATE CMI SET [default] = '' WHERE default = '*'", 1},
        {"DELETE * FROM multum_drug_id WHERE drug_name LIKE 'a*'", 2},
        // Qualified columns to set, and UPDATE over inner joins (the first
        // table is the one written).
        {"UPDATE VIEWS SET VIEWS.indent = 5, [views].[tag] = 'q' WHERE VIEWS.screenname = 'q4a'", 1},
        {"UPDATE VIEWS INNER JOIN MASTER ON VIEWS.FIELDNAME = MASTER.FIELDNAME SET VIEWS.tag = MASTER.title & '!' "
         "WHERE VIEWS.screenname = 'sect_b'",
         2},
        {"UPDATE (SCREENS INNER JOIN SCREENSETS ON SCREENS.SCREENSETNAME = SCREENSETS.SCREENSETNAME) INNER JOIN "
         "VIEWS ON (VIEWS.SCREENNAME = SCREENS.SCREENNAME AND VIEWS.indent = 5) SET SCREENS.title = 'Top'",
         1},
    };
    // Execute returns the number of rows the statement changed; a mismatch prints the statement.
    for (const auto& [sql, n] : cases) EXPECT_EQ(db->Execute(sql), n) << sql;
    // The CMI UPDATE emptied the one default of '*', so none is left.
    EXPECT_EQ(db->OpenRecordset("SELECT * FROM CMI WHERE default = '*'")->RecordCount(), 0);
    EXPECT_EQ(db->OpenRecordset("SELECT tag FROM VIEWS WHERE fieldname = 'B1'")->Fields(0).toString(), "Weight!");
    EXPECT_EQ(db->OpenRecordset("SELECT tag FROM VIEWS WHERE fieldname = 'Q4A'")->Fields(0).toString(), "q");
    // Only the q4a screen joins a view with indent 5, so only its title became 'Top'.
    EXPECT_EQ(db->OpenRecordset("SELECT * FROM SCREENS WHERE title = 'Top'")->Fields("screenname").toString(),
              "q4a");
}

// Where both joined tables have a column of the same name, each field is named table.column in the
// table's written casing. A name found in only one table stays bare, and lookups by name ignore
// case.
TEST_F(SqlTest, JoinFieldsAreNamedByTableWhereNamesRepeat) {
    auto rs = db->OpenRecordset("SELECT * FROM VIEWS INNER JOIN MASTER ON VIEWS.FIELDNAME = MASTER.FIELDNAME "
                                "where views.screenname ='sect_b' order by views.order;");
    // SELECT * puts VIEWS's columns first: screenname, then its FIELDNAME, qualified because
    // MASTER has one too.
    EXPECT_EQ(rs->FieldNames().mid(0, 2), QStringList({"screenname", "VIEWS.FIELDNAME"}));
    EXPECT_TRUE(rs->FieldNames().contains("MASTER.FIELDNAME"));
    EXPECT_EQ(rs->Fields("views.fieldname").toString(), "AA1A");
    EXPECT_EQ(rs->Fields("master.FieldName").toString(), "AA1A");
    EXPECT_EQ(rs->Fields("VIEWS.tag").isNull(), true);
    // title exists only in MASTER, so its bare name is enough.
    EXPECT_EQ(rs->Fields("title").toString(), "Name");
    EXPECT_EQ(errorOf([&] { rs->Fields("nosuch"); }), jet::err::ItemNotFound);
    // A field index past the end raises the same ItemNotFound as an unknown name.
    EXPECT_EQ(errorOf([&] { rs->Fields(99); }), jet::err::ItemNotFound);
    // An updatable join writes each field into its own table.
    rs->Edit();
    rs->SetField("views.tag", "v");
    rs->SetField("master.tag", "m");
    rs->Update();
    EXPECT_EQ(db->OpenRecordset("SELECT tag FROM VIEWS WHERE fieldname = 'AA1A'")->Fields(0).toString(), "v");
    EXPECT_EQ(db->OpenRecordset("SELECT tag FROM MASTER WHERE fieldname = 'AA1A'")->Fields(0).toString(), "m");
}

// IN with a quoted file name makes a statement read or write that database's table instead of the
// one in db.
TEST_F(SqlTest, InFileReadsAndWritesAnotherDatabase) {
    auto other = jet::CreateDatabase(path("ARCH.MDB"));
    other->CreateTable("mds", {{"qid", FieldType::Text, 12}, {"reabstra", FieldType::Text, 1},
                               {"actionrs", FieldType::Text, 1}, {"mdsa3b", FieldType::Text, 8}});
    // The other database is closed before db reaches it through IN.
    other->Close();
    // SqlQuote wraps the path in single quotes and doubles any quote inside it, so the whole path
    // stays one literal.
    const QString file = jet::SqlQuote(path("ARCH.MDB"));
    // Copies the two mds rows whose qid starts with '10-'.
    EXPECT_EQ(db->Execute("INSERT INTO mds IN " + file + " SELECT * FROM mds WHERE qid like '10-*'"), 2);
    auto rs = db->OpenRecordset("SELECT * FROM mds IN " + file + " WHERE actionrs = '5'", RecordsetType::Snapshot);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("qid").toString(), "10-00002");
    // Opening the file on its own shows that the two copied rows were written there.
    EXPECT_EQ(jet::OpenDatabase(path("ARCH.MDB"))->OpenRecordset("mds")->RecordCount(), 2);
    // A missing file named after IN raises FileNotFound.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset("SELECT * FROM mds IN " + jet::SqlQuote(path("NONE.MDB"))); }),
              jet::err::FileNotFound);
}

// Each statement fails in parsing: an unknown function, a date with month 13 and day 45, an
// unclosed quote, and & with an operand missing on one side.
TEST_F(SqlTest, UnknownFunctionsAndBadLiteralsAreSyntaxErrors) {
    for (const char* sql : {"SELECT Bogus$(kel_resid) FROM residents", "SELECT * FROM mds WHERE #13/45/2002# > 1",
                            "SELECT * FROM mds WHERE qid = 'open", "SELECT kel_resid & FROM residents",
                            "SELECT * FROM residents WHERE kel_resid = & 'x'", "SELECT Len(& 'x') FROM residents"})
        EXPECT_EQ(errorOf([&] { db->OpenRecordset(sql); }), jet::err::SyntaxError) << sql;
}
