/*
 * Pins the behaviour of the shared text, path, value and database helpers in namespace mds through
 * expected results, one test per group of routines. Text routines are checked with literal inputs.
 * The path tests build real folders and files in a QTemporaryDir, so case-blind lookup and
 * hidden-file handling run against the file system. Tests that may open a message box install a
 * ScriptedPrompterGuard and script the answer before the call. DatabaseChecks builds a fresh MDS
 * table with a two-column primary key and a one-column index for each test, so SeekValue can be
 * tried through both indexes.
 */
#include "shared/shareable.h"

#include "platform/jet/jet.h"
#include "platform/ui/testing.h"
#include "platform/win/win.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates a test file with the given bytes; a failed open is a fatal assertion that returns from
// this helper only, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(TextRoutines, ListItemsNeedTheirDelimiter) {
    // An item counts only when a delimiter closes it: index 2 of "A;B;C" is empty because "C" is
    // unclosed, while "A;B;C;" gives "C"; indexes start at 0.
    EXPECT_EQ(mds::GetListItem("A;B;C", 2, ";"), "");
    EXPECT_EQ(mds::GetListItem("A;B;C;", 2, ";"), "C");
    EXPECT_EQ(mds::GetListItem("A;B;C;", 0, ";"), "A");
    // An empty item between two delimiters comes back empty, and trailing blanks after the last
    // delimiter do not form a fourth item.
    EXPECT_EQ(mds::GetListItem("A;;C;", 1, ";"), "");
    EXPECT_EQ(mds::GetListItem("A;B;C;  ", 3, ";"), "");
    EXPECT_EQ(mds::GetListItem("   ", 0, ";"), "");

    EXPECT_EQ(mds::CountChar("TRACKING;DISPWARN;", ";"), 2);
    // A two-character search text gives 0 even though ";D" occurs once in the input.
    EXPECT_EQ(mds::CountChar("TRACKING;DISPWARN;", ";D"), 0);
    EXPECT_EQ(mds::CountChar("", ";"), 0);
}

TEST(TextRoutines, RemoveAndExtract) {
    // The keyword goes out with its value up to and including the next ";"; with no ";" after it,
    // as in "RUGS:x.y", everything to the end goes; an absent keyword leaves the text unchanged.
    EXPECT_EQ(mds::RemoveKeyword("DISPWARN;NOINUSE;SILENT;", "NOINUSE;"), "DISPWARN;SILENT;");
    EXPECT_EQ(mds::RemoveKeyword("DISPWARN;MDSARCSIZE:1000;SILENT;", "MDSARCSIZE:"), "DISPWARN;SILENT;");
    EXPECT_EQ(mds::RemoveKeyword("DISPWARN;RUGS:x.y", "RUGS:"), "DISPWARN;");
    EXPECT_EQ(mds::RemoveKeyword("DISPWARN;", "SILENT;"), "DISPWARN;");
    // The item is removed together with its delimiter.
    EXPECT_EQ(mds::RemoveListItem("a,b,c,", "b", ","), "a,c,");

    // The result runs from the start text up to, not including, the next delimiter, or to the end
    // of the text when none follows; an absent start text gives empty.
    EXPECT_EQ(mds::ExtractFrom("X;EXTERNAL:abc;Y;", "EXTERNAL:", ";"), "EXTERNAL:abc");
    EXPECT_EQ(mds::ExtractFrom("X;EXTERNAL:abc", "EXTERNAL:", ";"), "EXTERNAL:abc");
    EXPECT_EQ(mds::ExtractFrom("X;Y;", "EXTERNAL:", ";"), "");
}

TEST(TextRoutines, FindCharBackward) {
    // Positions are 1-based: the blank in "AB CD" is at 3. With no blank found the start position
    // itself comes back, and a start past the end still finds the blank at 2.
    EXPECT_EQ(mds::FindCharBackward("AB CD", 5, " "), 3);
    EXPECT_EQ(mds::FindCharBackward("ABCDE", 5, " "), 5);
    EXPECT_EQ(mds::FindCharBackward(" BCDE", 5, " "), 5);  // only at position 1
    EXPECT_EQ(mds::FindCharBackward("A BC", 10, " "), 2);  // start beyond the text
}

TEST(TextRoutines, PaddingAndFields) {
    // Padding fills with blanks up to the width and never shortens a longer text.
    EXPECT_EQ(mds::PadRight("AB", 5), "AB   ");
    EXPECT_EQ(mds::PadRight("ABCDEF", 3), "ABCDEF");
    // The start is 1-based and the result is always exactly the length: ("ABC", 2, 5) gives "BC"
    // and three blanks, and a start past the end gives only blanks.
    EXPECT_EQ(mds::GetFixedField("ABCDEFGH", 3, 4), "CDEF");
    EXPECT_EQ(mds::GetFixedField(" B  EFGH", 1, 4), " B  ");
    EXPECT_EQ(mds::GetFixedField("ABC", 2, 5), "BC   ");
    EXPECT_EQ(mds::GetFixedField("ABC", 9, 3), "   ");
}

TEST(TextRoutines, ZeroPad) {
    // The guard catches message boxes so the test can inspect them instead of a user answering.
    ui::testing::ScriptedPrompterGuard prompts;
    EXPECT_EQ(mds::ZeroPad(12, 5), "00012");
    EXPECT_EQ(mds::ZeroPad(7, 5), "00007");
    EXPECT_EQ(mds::ZeroPad(12345, 5), "12345");
    // A number wider than the width is not cut: one OK-only box appears and the result is empty.
    prompts->expectBox(ui::vbOK);
    EXPECT_EQ(mds::ZeroPad(123456, 5), "");
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_EQ(prompts->boxes()[0].buttons, ui::Buttons::OKOnly);
}

TEST(WrapText, LinesOfExactlyTheWidth) {
    // The list starts with one element; the wrapped lines are appended after it and the first
    // element is left alone.
    QStringList lines{""};
    QString text = "ALPHA BETA GAMMA";
    mds::WrapText(lines, text, 10);
    // Both lines are padded to exactly 10, the break falls at the blank after ALPHA, and the text
    // argument is left holding the last piece.
    EXPECT_EQ(lines, QStringList({"", "ALPHA     ", "BETA GAMMA"}));
    EXPECT_EQ(text, "BETA GAMMA");

    lines = QStringList{""};
    text = "ABCDEFGHIJKLMN";
    mds::WrapText(lines, text, 10);
    // A word longer than the width is cut at the width, and the rest is padded.
    EXPECT_EQ(lines, QStringList({"", "ABCDEFGHIJ", "KLMN      "}));

    lines = QStringList{""};
    text = "";
    mds::WrapText(lines, text, 4);
    // Empty text still adds one line of blanks of the width.
    EXPECT_EQ(lines, QStringList({"", "    "}));
}

TEST(WrapText, EveryLineEndStartsANewLine) {
    QStringList lines{""};
    QString text = "AB\r\nC\r\nD";
    mds::WrapText(lines, text, 10);
    // Each CRLF ends a line, and each piece is padded to the width.
    EXPECT_EQ(lines, QStringList({"", "AB        ", "C         ", "D         "}));
}

TEST(WrapText, ListWithoutElementsStaysEmpty) {
    // With no starting element nothing is appended.
    QStringList lines;
    QString text = "ALPHA BETA GAMMA";
    mds::WrapText(lines, text, 10);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(Paths, AddBackslashAndSplitPath) {
    // A "/" is added only to a non-empty path that does not already end in one.
    EXPECT_EQ(mds::AddBackslash(""), "");
    EXPECT_EQ(mds::AddBackslash("/a"), "/a/");
    EXPECT_EQ(mds::AddBackslash("/a/"), "/a/");

    QString file;
    // The folder comes back with its trailing "/" and the name goes into file; a path ending in
    // "/" sets file to "nofile"; a bare name gives an empty folder and the name as file.
    EXPECT_EQ(mds::SplitPath("/A/B.TXT", file), "/A/");
    EXPECT_EQ(file, "B.TXT");
    EXPECT_EQ(mds::SplitPath("/A/", file), "/A/");
    EXPECT_EQ(file, "nofile");
    EXPECT_EQ(mds::SplitPath("B.TXT", file), "");
    EXPECT_EQ(file, "B.TXT");
}

TEST(Paths, IsValidPath) {
    // Blanks (also leading and trailing), dots, tilde, parentheses and non-ASCII letters are
    // accepted; commas, doubled slashes including a leading "//", relative or empty paths,
    // wildcards, tabs and semicolons are rejected.
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"/MY DATA/", true},      {"/", true},           {" /data/sub ", true},
        {"/data/name.with.dots", true}, {"/~user/(x)/", true}, {"/\xC3\xBC" "ber/", true},
        {"/a,b/", false},          {"//server/share", false}, {"/data//x", false},
        {"relative/x", false},     {"", false},           {"/data/*.txt", false},
        {"/data/a?", false},       {"/tab\there", false}, {"/semi;colon", false},
    };
    // Streaming c.path names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(mds::IsValidPath(QString::fromUtf8(c.path)), c.valid) << c.path;
}

TEST(Paths, FilesAndFoldersCaseBlind) {
    // Folder "Data" holds a plain file and a dot-file; the checks below look them up in other
    // letter cases.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    ASSERT_TRUE(QDir(root).mkdir("Data"));
    writeFile(root + "/Data/MDS.INI", "x");
    writeFile(root + "/Data/.hidden", "x");

    EXPECT_TRUE(mds::DirectoryExists(root + "/data/"));
    EXPECT_TRUE(mds::DirectoryExists(root + "/DATA"));
    EXPECT_TRUE(mds::DirectoryExists(root + "/Data/mds.ini"));  // a file counts too
    // The root folder counts as existing.
    EXPECT_TRUE(mds::DirectoryExists("/"));
    EXPECT_FALSE(mds::DirectoryExists(root + "/nothere/"));
    // A relative name is not found even though the folder exists under root.
    EXPECT_FALSE(mds::DirectoryExists("Data"));

    EXPECT_TRUE(mds::FileExists(root + "/data/mds.ini"));
    EXPECT_FALSE(mds::FileExists(root + "/Data"));
    // A dot-file is reported as not existing.
    EXPECT_FALSE(mds::FileExists(root + "/Data/.hidden"));
    EXPECT_FALSE(mds::FileExists(root + "/Data/none.ini"));
    // A blank-only name is not a file.
    EXPECT_FALSE(mds::FileExists("  "));
}

TEST(Paths, ReadTextFileEndsEveryLineWithCrLf) {
    QTemporaryDir tmp;
    // The file mixes CRLF, bare LF and an unterminated last line; all three come back ending in
    // CRLF, and "A.TXT" finds "a.txt".
    writeFile(tmp.path() + "/a.txt", "one\r\ntwo\nthree");
    EXPECT_EQ(mds::ReadTextFile(tmp.path() + "/A.TXT"), "one\r\ntwo\r\nthree\r\n");
    writeFile(tmp.path() + "/empty.txt", "");
    // An empty file and a missing file both give empty text.
    EXPECT_EQ(mds::ReadTextFile(tmp.path() + "/empty.txt"), "");
    EXPECT_EQ(mds::ReadTextFile(tmp.path() + "/missing.txt"), "");
}

TEST(Paths, ChooseDirectory) {
    QTemporaryDir tmp;
    const QString existing = tmp.path() + "/";
    QString startSeen;
    // pick builds the chooser callback: it records the start folder it was offered and returns a
    // fixed answer.
    auto pick = [&](const QString& answer) {
        return [&startSeen, answer](const QString& start) {
            startSeen = start;
            return answer;
        };
    };

    QString folder = tmp.path();
    QString def = "/elsewhere";
    // The chooser is offered the existing folder, and its answer "None" keeps that folder as the
    // result; folder and default both come back with a trailing "/".
    EXPECT_EQ(mds::ChooseDirectory(folder, def, pick("None")), existing);
    EXPECT_EQ(folder, existing);
    EXPECT_EQ(def, "/elsewhere/");
    EXPECT_EQ(startSeen, existing);

    // With an empty folder and a missing default the chooser starts in the program folder, and its
    // answer is returned as given.
    folder = "";
    def = tmp.path() + "/missing";
    EXPECT_EQ(mds::ChooseDirectory(folder, def, pick("/CHOSEN/")), "/CHOSEN/");
    EXPECT_EQ(startSeen, win::AddBackslash(win::ProgramFolder()));
}

TEST(ValueChecks, StateCodes) {
    // Only upper-case two-letter codes are accepted; lower case, unknown, empty, one-letter and
    // ";"-suffixed codes are rejected.
    for (const char* code : {"NY", "PR", "VI", "DC", "WY"}) EXPECT_TRUE(mds::IsStateCode(code)) << code;
    for (const char* code : {"ny", "XX", "", "Y", "L;", "NY;"}) EXPECT_FALSE(mds::IsStateCode(code)) << code;
}

// Types 1 and 5 reject even a matching value; type 7 accepts the code alone, also with blanks and
// a trailing dot, but not with other characters; type 6 accepts a value that starts with the code;
// type -1 accepts "-" but not "a-".
TEST(ValueChecks, IsValidForEditType) {
    const struct {
        int type;
        const char* value;
        const char* code;
        bool result;
    } cases[] = {
        {1, "1", "1", false}, {5, "1", "1", false},
        {7, " 2. ", "2", true}, {7, "2", "2", true}, {7, "21", "2", false}, {7, "2.x", "2", false},
        {6, "2abc", "2", true}, {30, "x", "2", false}, {-1, "-", "-", true}, {-1, "a-", "-", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mds::IsValidForEditType(c.type, c.value, c.code), c.result) << c.type << " " << c.value;
    }
}

class DatabaseChecks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        db = jet::CreateDatabase(tmp.path() + "/MDS.MDB");
        // The primary key covers qid and reabstra, and qidx covers qid alone, so SeekValue takes
        // two key values through one index and one through the other.
        db->CreateTable("MDS",
                        {{"qid", jet::FieldType::Text, 20}, {"reabstra", jet::FieldType::Text, 2},
                         {"ActionRs", jet::FieldType::Text, 1}},
                        {jet::IndexDef{"PrimaryKey", {"qid", "reabstra"}, true, true, true},
                         jet::IndexDef{"qidx", {"qid"}}});
        db->Execute("insert into MDS (qid, reabstra, ActionRs) values (?, ?, ?)", {"A-00001", "0", "5"});
        // The second row's ActionRs is Null so SeekValue's Null case can be checked.
        db->Execute("insert into MDS (qid, reabstra, ActionRs) values (?, ?, ?)",
                    {"A-00002", "0", rt::Variant::Null()});
    }
    QTemporaryDir tmp;
    std::shared_ptr<jet::Database> db;
};

TEST_F(DatabaseChecks, TablesAndFields) {
    EXPECT_TRUE(mds::TableExists("MDS", *db));
    EXPECT_TRUE(mds::TableExists("mds", *db));
    EXPECT_FALSE(mds::TableExists("MDSCORR", *db));
    // A name with SQL appended is simply not found, and the next test line shows the table still
    // exists.
    EXPECT_FALSE(mds::TableExists("MDS; drop table MDS", *db));

    EXPECT_TRUE(mds::FieldExists("qid", "MDS", *db));
    // A comma list is accepted with blanks and brackets around names; every listed field must
    // exist, and a missing table gives false.
    EXPECT_TRUE(mds::FieldExists(" qid, [reabstra] ", "MDS", *db));
    EXPECT_FALSE(mds::FieldExists("qid, mdsrugs", "MDS", *db));
    EXPECT_FALSE(mds::FieldExists("qid", "MDSCORR", *db));
    EXPECT_TRUE(mds::TableExists("MDS", *db));
}

TEST_F(DatabaseChecks, SeekValueByKeyList) {
    auto rs = db->OpenRecordset("MDS", jet::RecordsetType::Table);
    // Keys are given as a ";"-closed list in index column order: a missing row gives "-", a Null
    // value empty, and an unknown index or column empty.
    EXPECT_EQ(mds::SeekValue(*rs, "PrimaryKey", "ActionRs", "=", "A-00001;0;"), "5");
    EXPECT_EQ(mds::SeekValue(*rs, "qidx", "ActionRs", "=", "A-00001"), "5");
    EXPECT_EQ(mds::SeekValue(*rs, "PrimaryKey", "ActionRs", "=", "A-00001;9;"), "-");
    EXPECT_EQ(mds::SeekValue(*rs, "PrimaryKey", "ActionRs", "=", "A-00002;0;"), "");  // Null
    EXPECT_EQ(mds::SeekValue(*rs, "PrimaryKey", "ActionRs", ">=", "A-00001;0;"), "5");
    // More than five keys: the first one only.
    EXPECT_EQ(mds::SeekValue(*rs, "qidx", "ActionRs", "=", "A-00001;a;b;c;d;e;"), "5");
    EXPECT_EQ(mds::SeekValue(*rs, "nosuchindex", "ActionRs", "=", "A-00001"), "");
    EXPECT_EQ(mds::SeekValue(*rs, "qidx", "nosuchcolumn", "=", "A-00001"), "");
}

}  // namespace
