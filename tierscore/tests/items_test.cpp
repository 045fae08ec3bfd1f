#include "tierscore/items.h"
#include "tierscore/tests/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tierscore::test {
namespace {

bool fails(const QString& record) {
    ItemTables t;
    InitItemTables(t);
    ParseMdsRecord(t, record);
    return CheckItems(t);
}

TEST(GrouperItems, TableMatchesLayout) {
    // Items are cut by 1-based position; the last one ends at 1214 so a
    // record of 1812 characters holds every item whole.
    int last = 0;
    for (int r = 1; r <= ItemCount; ++r) {
        const ItemDef& d = ItemTable[r];
        EXPECT_EQ(QString::fromLatin1(d.low).size(), QString::fromLatin1(d.high).size()) << d.name;
        if (*d.low) {
            EXPECT_EQ(int(strlen(d.low)), d.length) << d.name;
        }
        last = std::max(last, d.position + d.length - 1);
    }
    EXPECT_EQ(last, 1214);
    EXPECT_EQ(rowOf("aa8b"), row::aa8b);
    EXPECT_EQ(rowOf("j5c"), row::j5c);
    EXPECT_EQ(rowOf("t1d"), row::t1d);
    EXPECT_EQ(row::t1d, ItemCount);
}

TEST(GrouperItems, CutsByPositionAndLength) {
    Rec rec;
    rec.set("aa8b", "5").set("p1bab", "0123").set("p7", "07").set("t1d", "0450").set("g1ha", "8");
    const ByRow<QString> v = rec.items();
    EXPECT_EQ(v[row::aa8b], "5");
    EXPECT_EQ(v[row::p1bab], "0123");
    EXPECT_EQ(v[row::p7], "07");
    EXPECT_EQ(v[row::t1d], "0450");
    EXPECT_EQ(v[row::g1ha], "8");
    EXPECT_EQ(v[row::j5c], "-");  // never cut

    // Values are taken unchanged and each cut replaces every earlier value.
    ItemTables t;
    InitItemTables(t);
    ParseMdsRecord(t, rec.text());
    ParseMdsRecord(t, rec.text().left(1209));
    EXPECT_EQ(t.ItemValues[row::t1c], "0");  // record ends inside t1c
    EXPECT_EQ(t.ItemValues[row::t1d], "");
    EXPECT_EQ(t.ItemValues[row::j5c], "-");
    ParseMdsRecord(t, QString());
    EXPECT_EQ(t.ItemValues[row::aa8b], "");
    EXPECT_EQ(t.ItemValues[row::p7], "");
}

TEST(GrouperItems, NeutralAndAllDashRecordsPass) {
    EXPECT_FALSE(fails(Rec().text()));

    // Every one-character item "-", the numeric items dashed, aa8b "1".
    Rec dashed;
    for (int r = 1; r <= ItemCount; ++r) {
        const ItemDef& d = ItemTable[r];
        if (d.position) dashed.set(d.name, QString(d.length, QLatin1Char('-')));
    }
    dashed.set("aa8b", "1");
    EXPECT_FALSE(fails(dashed.text()));
    EXPECT_FALSE(fails(dashed.text().left(1812)));
    // aa8b is the one set without a dash.
    EXPECT_TRUE(fails(dashed.set("aa8b", "-").text()));
}

TEST(GrouperItems, FormatCheckCases) {
    struct Case {
        const char* item;
        const char* value;
        bool passes;
    };
    const Case cases[] = {
        {"aa8b", "1", true}, {"aa8b", "8", true}, {"aa8b", " ", true}, {"aa8b", "0", false}, {"aa8b", "9", false},
        {"b1", " ", false}, {"b2a", " ", true}, {"b4", " ", true}, {"k6a", " ", true}, {"k6b", "5", true},
        {"t1b", " ", true}, {"g1aa", " ", false}, {"g1aa", "9", false}, {"g1aa", "8", true},
        {"g1ab", "4", false}, {"m1a", "9", true}, {"o3", "8", false}, {"e1a", "a", false}, {"i1a", "Y", false},
        // Two-digit items: text order against "00".."14", then every character a digit.
        {"p7", "07", true}, {"p7", "14", true}, {"p7", "00", true}, {"p7", "--", true}, {"p7", "15", false},
        {"p7", "7 ", false}, {"p7", " 7", false}, {"p7", "1 ", false}, {"p7", "0a", false}, {"p8", "1 ", false},
        {"p8", "15", false},
        {"t1c", "15", true}, {"t1c", "16", false}, {"t1c", "  ", true}, {"t1c", "-,", true},
        {"t1c", "-0", false},
        // Four-digit items.
        {"t1d", "0450", true}, {"t1d", "    ", true}, {"t1d", "45  ", false}, {"t1d", "-450", false},
        {"t1d", "----", true}, {"p1bab", "0000", true}, {"p1bab", "9999", true}, {"p1bab", "    ", false},
        {"p1bab", "12a4", false}, {"p1bcb", "----", true},
    };
    for (const Case& c : cases) {
        Rec rec;
        rec.set(c.item, c.value);
        EXPECT_EQ(!fails(rec.text()), c.passes) << c.item << " \"" << c.value << "\"";
    }
}

TEST(GrouperItems, ShortRecords) {
    const QString full = Rec().text();
    // Items beyond the end are empty and pass.
    EXPECT_FALSE(fails(full.left(262)));
    EXPECT_FALSE(fails(full.left(874)));  // p7 whole, p8 empty
    // A record ending inside t1d gives a shorter value, judged like any other.
    Rec rec;
    rec.set("t1d", "12  ");
    EXPECT_FALSE(fails(rec.text().left(1212)));  // t1d "12"
    EXPECT_TRUE(fails(rec.text().left(1213)));   // t1d "12 "
}

}  // namespace
}  // namespace tierscore::test
