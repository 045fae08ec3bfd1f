// The generator: case-table layout and the faults it refuses to ship.
#include "data/datagen/builder.h"

#include "platform/runtime/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>

namespace {

// ASSERT_TRUE in a void helper returns from the helper only, so after a failed open the calling
// test keeps running.
void WriteFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(text.toUtf8());
}

// Writes master.tsv under dir with the six headings LayoutCaseTables reads, then parses it back,
// so each test supplies only the rows.
datagen::TsvTable Master(const QString& dir, const QString& rows)
{
    const QString path = QDir(dir).filePath("master.tsv");
    WriteFile(path, "FIELDNAME\tFIELDLEN\tEDITTYPE\tPCFILE\tID\tMULTCHILD\n" + rows);
    return datagen::ReadTsv(path);
}

QStringList Names(const datagen::TableDef& t)
{
    QStringList out;
    for (const auto& f : t.fields)
        out << f.name;
    return out;
}

TEST(CaseTableLayout, FillsMainThenContinuationTablesAndOneTablePerGrid)
{
    QTemporaryDir dir;
    // four columns a table: the main table takes QID and three fields, a
    // continuation table QID, REABSTRA and two
    const auto master = Master(dir.path(),
                               "QID\t12\t18\tM\t1\tFalse\n"
                               "A\t1\t1\tM\t2\tFalse\n"
                               "B\t300\t18\tM\t3\tFalse\n"
                               "MEDS\t50\t3\tMML1\t4\tFalse\n"
                               "DOSE\t5\t18\tMML1\t5\tTrue\n"
                               "C\t2\t7\tM\t6\tFalse\n"
                               "D\t1\t1\tMS1\t7\tFalse\n"
                               "E\t1\t1\tMS1\t8\tFalse\n"
                               "F\t1\t1\tMS2\t9\tFalse\n"
                               "CORR\t1\t1\tMCORR\t\tFalse\n");
    // Trace with maxColumns 4. QID, A, B and C fill M. MEDS (edit type 3) opens MML1, takes DOSE
    // after it and uses no column of M. D and E fill MS1 beside QID and REABSTRA, and F opens MS2.
    // CORR has no ID, so it is left out and no MCORR table appears.
    const auto tables = datagen::LayoutCaseTables(master, "M", 4);
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0].name, "M");
    EXPECT_EQ(Names(tables[0]).join(';'), "QID;A;B;C");
    EXPECT_EQ(tables[0].fields[2].type, jet::FieldType::Memo);  // wider than a text column
    EXPECT_EQ(tables[1].name, "MML1");
    EXPECT_EQ(Names(tables[1]).join(';'), "QID;REABSTRA;MULTCNT;MEDS;DOSE");
    EXPECT_EQ(tables[2].name, "MS1");
    EXPECT_EQ(Names(tables[2]).join(';'), "QID;REABSTRA;D;E");
    EXPECT_EQ(tables[3].name, "MS2");
    EXPECT_EQ(Names(tables[3]).join(';'), "QID;REABSTRA;F");
}

TEST(CaseTableLayout, RefusesARowWhoseTableDisagreesWithTheLayout)
{
    QTemporaryDir dir;
    const auto master = Master(dir.path(), "QID\t12\t18\tM\t1\tFalse\nA\t1\t1\tMS1\t2\tFalse\n");
    try {
        // A follows QID in ID order, so the layout places it in M while its PCFILE says MS1.
        datagen::LayoutCaseTables(master, "M", 4);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains("field A is in table M")) << e.description().toStdString();
    }
}

// A copy of the shipped text with one change must not build, and must leave
// no half-built database behind.
TEST(BuildDatabases, RefusesBrokenText)
{
    // Works on copies of the real source tree under MDS_SOURCE_DIR, so each edit relies on the
    // shipped text containing the string it replaces; ASSERT_NE stops the test when an edit
    // changes nothing.
    const QString source = qEnvironmentVariable("MDS_SOURCE_DIR") + "/data";
    struct Case {
        const char* name;
        const char* file;
        std::function<QString(QString)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"item without a MASTER row", "mdsdict/mds_d110.tsv",
         [](QString t) { return t.replace("\tMDSAA2\n", "\tMDSAA2X\n"); }, "field MDSAA2X has no MASTER row"},
        {"record one character too wide", "mdsdict/mds_d110.tsv",
         [](QString t) { return t.replace("\tAA2\tGender\t1\t", "\tAA2\tGender\t2\t"); }, "1815 characters"},
        {"column missing from the store", "mds/schema.tsv",
         [](QString t) { return t.replace("MDSCORR\tMDSATSRC\tText\t1\t\t\n", ""); }, "no column MDSATSRC"},
        {"row with a field too many", "mdsdict/events.tsv",
         [](QString t) { return t + "99\t1\tTrue\tx\ty\tz\n"; }, "events.tsv:30: 6 fields"},
        {"rows for a table the schema lacks", "mdsdict/nosuch.tsv", [](QString) { return QString("A\n1\n"); },
         "no table nosuch"},
    };
    for (const Case& c : cases) {
        QTemporaryDir copy;
        // Copies only the .tsv files one folder deep, plus databases.tsv.
        for (const QString& sub : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(copy.filePath(sub));
            for (const QString& f : QDir(source + "/" + sub).entryList({"*.tsv"}, QDir::Files))
                QFile::copy(source + "/" + sub + "/" + f, copy.filePath(sub + "/" + f));
        }
        QFile::copy(source + "/databases.tsv", copy.filePath("databases.tsv"));
        QString text;
        {
            QFile f(copy.filePath(c.file));
            // For the nosuch.tsv case there is no file to open, so text stays empty and the edit
            // creates the file.
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                text = QString::fromUtf8(f.readAll());
        }
        const QString changed = c.edit(text);
        ASSERT_NE(changed, text) << c.name;
        QFile::remove(copy.filePath(c.file));
        WriteFile(copy.filePath(c.file), changed);

        const QString out = copy.filePath("bin");
        try {
            datagen::BuildDatabases(copy.path(), out);
            ADD_FAILURE() << c.name << ": built";
        } catch (const rt::Error& e) {
            EXPECT_TRUE(e.description().contains(c.message)) << c.name << ": " << e.description().toStdString();
        }
        // The output folder must hold no file at all, .new ones included, which exercises the
        // cleanup in BuildDatabases.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << c.name;
    }
}

TEST(PrintLayout, ListsEachItemWithStartEndAndWidth)
{
    // Opens the dictionary already built in MDS_BIN_DIR, not one built by this test.
    auto dict = jet::OpenDatabase(QDir(qEnvironmentVariable("MDS_BIN_DIR")).filePath("MDSDICT.MDB"), false, true);
    QString text;
    QTextStream out(&text);
    datagen::PrintLayout(*dict, out);
    const QStringList lines = text.split('\n');
    // A line matches when its blank-separated words are exactly item, start, end and width, so the
    // column padding does not matter.
    auto has = [&](const QString& item, int start, int end, int width) {
        const QStringList want = {item, QString::number(start), QString::number(end), QString::number(width)};
        for (const QString& l : lines)
            if (l.split(' ', Qt::SkipEmptyParts) == want)
                return true;
        return false;
    };
    EXPECT_TRUE(has("REC_ID", 1, 2, 2));
    EXPECT_TRUE(has("S", 903, 1202, 300));
    EXPECT_TRUE(has("LN_FD", 1814, 1814, 1));
    EXPECT_TRUE(has("HDR_FL", 577, 1811, 1235));
    EXPECT_TRUE(has("TOT_REC", 3, 8, 6));
}

}  // namespace
