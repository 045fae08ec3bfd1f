/*
 * Tests Run_RAPs from the outside, starting from a fixed-width record. A small item layout
 * supplies the field positions and builds records with chosen values. The collection is either
 * handed in directly or loaded from a Jet dictionary written to a temporary folder or taken from
 * the folder named by MDS_BIN_DIR. The tests check the four returned arrays, the collection left
 * in rapContext(), and that other context fields survive.
 */
#include "platform/jet/jet.h"
#include "triggerscan/mdsraps.h"
#include "recordaudit/mdsvalidate.h"
#include "triggerscan/reviewcontext.h"
#include "triggerscan/tests/ruleitems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Items the fixture record carries: a handful of rule items, the diagnosis
// block that keeps its blanks, and AA5B, which the record cutter looks up.
const std::vector<std::pair<QString, int>> kLayout = {
    {"AA5B", 1}, {"B5A", 1}, {"B5B", 1}, {"B6", 1}, {"C6", 1}, {"I3A", 6}, {"I3B", 6},
    {"I3C", 6}, {"I3D", 6}, {"I3E", 6}, {"M2A", 1}, {"P4C", 1}, {"VA01A", 1}};

// Items are laid end to end from position 1: AA5B takes 1, B5A 2, B5B 3, B6 4, C6 5, I3A 6–11, I3B
// 12–17, and so on up to VA01A at 38. ExportOrder counts from 1 in the same order.
std::shared_ptr<MDSVarCollection> layout() {
    auto items = std::make_shared<MDSVarCollection>();
    int pos = 1, order = 0;
    for (const auto& [location, width] : kLayout) {
        auto v = std::make_shared<clsMDSVar>();
        v->location = location;
        v->length = static_cast<std::int16_t>(width);
        v->StartPos = static_cast<std::int16_t>(pos);
        v->EndPos = static_cast<std::int16_t>(pos + width - 1);
        v->ExportOrder = static_cast<std::int16_t>(++order);
        pos += width;
        items->Add(v, location);
    }
    return items;
}

// The record of the layout with the given values placed in their items.
QString record(const std::vector<std::pair<QString, QString>>& values) {
    // The record is as long as all the widths together, 38 characters, and filled with blanks.
    // Each value overwrites value.size() characters from its item's start, so "276.5" in I3B fills
    // 5 of its 6 positions and leaves a trailing blank.
    const auto items = layout();
    int width = 0;
    for (const auto& v : *items) width += v->length;
    QString rec(width, u' ');
    for (const auto& [location, value] : values) rec.replace(items->Item(location)->StartPos - 1, value.size(), value);
    return rec;
}

// An item dictionary with the tables and columns the loader reads.
void createDictionary(const QString& path) {
    using jet::FieldType;
    // Writes a dictionary with the loader's four tables. Only mds_d110 and MASTER get rows; the
    // header and trailer tables stay empty.
    auto db = jet::CreateDatabase(path);
    std::vector<jet::FieldDef> d110 = {{"FIELDNAME", FieldType::Text, 50}, {"export_order", FieldType::Long},
                                       {"Len", FieldType::Text, 10},       {"location", FieldType::Text, 20},
                                       {"form_desc", FieldType::Text, 100}, {"range", FieldType::Text, 100},
                                       {"pict", FieldType::Text, 50},      {"fld_type", FieldType::Text, 20},
                                       {"checklistcnt", FieldType::Integer}};
    for (const char* s : {"a", "am", "ao", "y", "ym", "yo", "q", "qm", "qo", "o", "om", "oo", "d", "r", "x"})
        d110.push_back({QStringLiteral("status_") + QLatin1String(s), FieldType::Text, 5});
    for (const char* c : {"stateoption", "rug95option", "rug97option", "MPAFoption", "mpafstate", "checklist_noa"})
        d110.push_back({QLatin1String(c), FieldType::Text, 20});
    db->CreateTable("mds_d110", d110);
    db->CreateTable("MASTER", {{"FIELDNAME", FieldType::Text, 50},
                               {"edittype", FieldType::Integer},
                               {"PCFile", FieldType::Text, 20}});
    const std::vector<jet::FieldDef> headerTrailer = {
        {"export_order", FieldType::Long}, {"location", FieldType::Text, 20}, {"form_desc", FieldType::Text, 100},
        {"Len", FieldType::Text, 10},      {"range", FieldType::Text, 100},   {"pict", FieldType::Text, 50},
        {"fld_type", FieldType::Text, 20}};
    db->CreateTable("mds_h110", headerTrailer);
    db->CreateTable("mds_t110", headerTrailer);
    int order = 0;
    for (const auto& [location, width] : kLayout) {
        // Field names MDS1, MDS2, … tie each mds_d110 row to its MASTER row and follow the same
        // order as kLayout, so export_order matches the layout above.
        const QString field = QStringLiteral("MDS%1").arg(++order);
        db->Execute("INSERT INTO mds_d110 (FIELDNAME, export_order, Len, location, fld_type, checklistcnt) "
                    "VALUES (?, ?, ?, ?, 'CODE', 0)",
                    {field, order, QString::number(width), location});
        db->Execute("INSERT INTO MASTER (FIELDNAME, edittype, PCFile) VALUES (?, 1, 'MDS')", {field});
    }
    db->Close();
}

struct Result {
    std::vector<QString> results, fields, message, triggers;
    bool ok = false;
};

// The folder also serves as the application path. Arrays are taken by value so a test can pass in
// stale contents and check that they are replaced.
Result run(QString folder, QString rec, const std::shared_ptr<MDSVarCollection>& items,
           Result arrays = {}) {
    QString apppath = folder;
    // A temporary mdsRAPs is created for each call.
    arrays.ok = mdsRAPs().Run_RAPs(folder, rec, apppath, arrays.results, arrays.fields, arrays.message,
                                   arrays.triggers, items);
    return arrays;
}

class RunRaps : public ::testing::Test {
protected:
    void TearDown() override { rapContext().MDSVars.reset(); }
};

// Stale arrays of 3, 55 and 18 entries must come back with exactly 40, and only slot 0, from B5A=2
// with B6 "-", may carry a result.
TEST_F(RunRaps, ArraysComeBackWithFortyEntriesWhateverTheyHeld) {
    Result stale;
    stale.results = {"x", "y", "z"};
    stale.message.assign(55, QStringLiteral("old"));
    stale.triggers.assign(18, QStringLiteral("old;"));

    const Result r = run(QString(), record({{"B5A", "2"}, {"B6", "-"}}), layout(), stale);
    ASSERT_TRUE(r.ok);
    for (const auto* array : {&r.results, &r.fields, &r.message, &r.triggers}) ASSERT_EQ(array->size(), 40u);

    EXPECT_EQ(r.fields[0], "VA01a");
    EXPECT_EQ(r.fields[8], "VA09a");
    EXPECT_EQ(r.fields[9], "VA10a");
    EXPECT_EQ(r.fields[39], "VA40a");

    EXPECT_EQ(r.results[0], "1");
    EXPECT_EQ(r.message[0], "Delirium problem suggested.(Caused By: B5A=2,B6= - )");
    EXPECT_EQ(r.triggers[0], "B5A;B6;");
    for (size_t s = 1; s < 40; ++s) {
        EXPECT_EQ(r.results[s], "0") << "slot " << s;
        EXPECT_TRUE(r.message[s].isEmpty()) << "slot " << s;
        EXPECT_TRUE(r.triggers[s].isEmpty()) << "slot " << s;
    }
}

// A code in I3B, the second diagnosis field, is read from its own positions and reported under
// that lower-case name. M2A=3 triggers slots 15 and 11.
TEST_F(RunRaps, DiagnosisCodesReadFromTheRecordKeepTheirPlace) {
    const Result r = run(QString(), record({{"I3B", "276.5"}, {"M2A", "3"}}), layout());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message[13], "Dehydration suggested.(Caused By: i3b=276.5)");
    EXPECT_EQ(r.results[15], "1");
    EXPECT_EQ(r.results[11], "1");
}

// Both folder forms have to reach the same MDSDICT.MDB, and currentcase is set first to show that
// the run leaves other context fields alone.
TEST_F(RunRaps, LoadsTheDictionaryFromTheFolderWithOrWithoutSeparator) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    createDictionary(dir.filePath("MDSDICT.MDB"));
    const QString folder = QDir::cleanPath(dir.path());

    rapContext().currentcase = QStringLiteral("CASE7");
    for (const QString& given : {folder, folder + u'/'}) {
        const Result r = run(given, record({{"C6", "-"}}), nullptr);
        ASSERT_TRUE(r.ok) << given.toStdString();
        EXPECT_EQ(r.results[1], "-");
        EXPECT_EQ(r.message[1], "Cognitive loss/dementia problem unable to determine(Caused By: C6= - )");
        EXPECT_EQ(r.triggers[1], "C6;");
        // The loaded items stay in the context; nothing else of it changes.
        ASSERT_TRUE(rapContext().MDSVars);
        // The loaded collection holds exactly the 13 layout items, and C6 carries the "-" read
        // from the record.
        EXPECT_EQ(rapContext().MDSVars->Count(), static_cast<int>(kLayout.size()));
        EXPECT_EQ(rapContext().MDSVars->Item("C6")->data, "-");
        EXPECT_EQ(rapContext().currentcase, "CASE7");
    }
    // The context is shared across tests, so the case id set above is cleared.
    rapContext().currentcase.clear();
}

// The folder has no MDSDICT.MDB. The run must report failure even though a collection from an
// earlier call is still installed, while the arrays still come back with 40 slots and their field
// names.
TEST_F(RunRaps, DictionaryThatDoesNotLoadIsNoResult) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A collection from an earlier call must not stand in for the missing one.
    rapContext().MDSVars = layout();

    const Result r = run(dir.path(), record({{"B5A", "2"}}), nullptr);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.results.size(), 40u);
    ASSERT_EQ(r.fields.size(), 40u);
    for (const QString& v : r.results) EXPECT_EQ(v, "0");
    EXPECT_EQ(r.fields[17], "VA18a");
}

// Every item the rules test is in the shipped dictionary under the name the
// rules use: with every item answered "-" (and one drug given, to open the
// drug sub-parts) each RAP is unable to determine and lists all its items.
TEST_F(RunRaps, ShippedDictionaryHoldsEveryRuleItem) {
    // The shipped dictionary is found only through the MDS_BIN_DIR environment variable; without
    // it the test fails.
    const char* bin = std::getenv("MDS_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const QString folder = QString::fromLocal8Bit(bin);
    ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath("MDSDICT.MDB")));

    MDSValidate validate;
    validate.LoadCollections(QDir(folder).filePath("MDSDICT.MDB"), QString(), QString());
    const auto items = validate.MDSVars();
    ASSERT_GT(items->Count(), 0);
    // The record length is taken from the end position of the item at index Count, and the first
    // character of every item with a width is then set to "-".
    QString rec(items->Item(items->Count())->EndPos, u' ');
    for (const auto& v : *items)
        if (v->length > 0) rec[v->StartPos - 1] = u'-';
    // Setting O4A to "1" opens the drug sub-parts. Since O4A then only appears where it matched,
    // it is added to the listed set by hand below.
    rec[items->Item("O4A")->StartPos - 1] = u'1';

    const Result r = run(folder, rec, nullptr);
    ASSERT_TRUE(r.ok);
    QSet<QString> listed;
    // Slots 0 to 17 are the 18 RAPs the rules fill; each must read "-".
    for (int s = 0; s < 18; ++s) {
        EXPECT_EQ(r.results[s], "-") << "slot " << s;
        // Names are upper-cased because some lists, such as dehydration's, give item names in
        // lower case.
        for (const QString& item : r.triggers[s].split(u';', Qt::SkipEmptyParts)) listed.insert(item.toUpper());
    }
    listed.insert(QStringLiteral("O4A"));   // answered, so listed only where it matched
    EXPECT_EQ(listed, QSet<QString>(kRuleItems.begin(), kRuleItems.end()));
}

}  // namespace
