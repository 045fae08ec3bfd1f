// The shipped dictionary and data store, as the build leaves them in the
// program folder.
#include "platform/jet/jet.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Every shipped file is looked up in the folder named by MDS_BIN_DIR.
QString Shipped(const QString& file)
{
    return QDir(qEnvironmentVariable("MDS_BIN_DIR")).filePath(file);
}

// One record item joined with its MASTER row. start is not read from the dictionary; it is summed
// from the widths of the items before it in export_order.
struct Item {
    QString location;
    int start = 0;
    int width = 0;
    QString fieldType;
    int checklistCount = 0;
    QString noneOfAbove;
    QString field;
    QString table;
    int fieldLength = 0;
};

class ShippedDictionary : public ::testing::Test {
protected:
    // Loads the items once for the whole suite into a heap vector that TearDownTestSuite deletes.
    // The members are static because SetUpTestSuite is static. The INNER JOIN drops items that
    // lack a MASTER row, so itemRows counts mds_d110 rows separately for comparison.
    static void SetUpTestSuite()
    {
        items = new std::vector<Item>;
        auto dict = jet::OpenDatabase(Shipped("MDSDICT.MDB"), false, true);
        // the statement the record checks load their items with
        auto rs = dict->OpenRecordset(
            "SELECT * FROM mds_d110 INNER JOIN MASTER ON mds_d110.FIELDNAME = MASTER.FIELDNAME ORDER BY export_order;",
            jet::RecordsetType::Snapshot);
        int start = 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            Item i;
            // Upper-cased so that Find can compare against upper-case literals.
            i.location = rs->Fields("location").toText().trimmed().toUpper();
            i.width = rs->Fields("Len").toText().toInt();
            i.start = start;
            start += i.width;
            i.fieldType = rs->Fields("fld_type").toText().trimmed();
            i.checklistCount = static_cast<int>(rs->Fields("checklistcnt").toLong());
            i.noneOfAbove = rs->Fields("checklist_noa").toText();
            // The qualified name picks MASTER's FIELDNAME, since both joined tables have that
            // column.
            i.field = rs->Fields("master.fieldname").toText();
            i.table = rs->Fields("PCFile").toText();
            i.fieldLength = static_cast<int>(rs->Fields("FIELDLEN").toLong());
            items->push_back(i);
        }
        itemRows = dict->OpenRecordset("SELECT COUNT(*) FROM mds_d110", jet::RecordsetType::Snapshot)->Fields(0).toLong();
    }
    static void TearDownTestSuite() { delete items; }

    // Linear search returning the first item with that location, or null when there is none.
    static const Item* Find(const QString& location)
    {
        for (const Item& i : *items)
            if (i.location == location)
                return &i;
        return nullptr;
    }

    static std::vector<Item>* items;
    static long itemRows;
};
std::vector<Item>* ShippedDictionary::items = nullptr;
long ShippedDictionary::itemRows = 0;

TEST_F(ShippedDictionary, RecordAddsUpTo1814AndEndsWithTheLineEnd)
{
    // A shortfall means the join dropped an item, and every later start would then shift.
    ASSERT_EQ(static_cast<long>(items->size()), itemRows) << "an item has no MASTER row";
    const Item& last = items->back();
    // The last item must end at column 1814; with LN_FD at width 1, that means it starts at 1814.
    EXPECT_EQ(last.start + last.width - 1, 1814);
    ASSERT_GE(items->size(), 3u);
    const Item& dataEnd = (*items)[items->size() - 3];
    EXPECT_EQ(dataEnd.location, "DATA_END");
    EXPECT_EQ(dataEnd.start, 1812);
    EXPECT_EQ((*items)[items->size() - 2].location, "CRG_RTN");
    EXPECT_EQ(last.location, "LN_FD");
    EXPECT_EQ(items->front().location, "REC_ID");

    QSet<QString> seen;
    for (const Item& i : *items) {
        EXPECT_FALSE(seen.contains(i.location)) << i.location.toStdString() << " repeats";
        seen.insert(i.location);
        // An item of width 0 would share its start with the next item.
        EXPECT_GT(i.width, 0) << i.location.toStdString();
    }
}

// Positions that programs cut from the record by number.
TEST_F(ShippedDictionary, FixedPositionsAreWhereTheProgramsCutThem)
{
    struct Pos {
        const char* location;
        int start;
        int width;
    };
    // Each entry gives a location, its expected start and its width, checked against the starts
    // summed from the dictionary.
    const Pos grouper[] = {
        {"AA8B", 262, 1}, {"B1", 418, 1}, {"B2A", 419, 1}, {"B4", 426, 1}, {"C4", 446, 1},
        {"E1A", 455, 1}, {"E1B", 456, 1}, {"E1C", 457, 1}, {"E1D", 458, 1}, {"E1E", 459, 1}, {"E1F", 460, 1},
        {"E1G", 461, 1}, {"E1H", 462, 1}, {"E1I", 463, 1}, {"E1J", 464, 1}, {"E1K", 465, 1}, {"E1L", 466, 1},
        {"E1M", 467, 1}, {"E1N", 468, 1}, {"E1O", 469, 1}, {"E1P", 470, 1},
        {"E4AA", 473, 1}, {"E4BA", 475, 1}, {"E4CA", 477, 1}, {"E4DA", 479, 1}, {"E4EA", 481, 1},
        {"G1AA", 503, 1}, {"G1AB", 504, 1}, {"G1BA", 505, 1}, {"G1BB", 506, 1}, {"G1HA", 517, 1}, {"G1IA", 519, 1},
        {"G1IB", 520, 1}, {"H3A", 564, 1}, {"H3B", 565, 1}, {"I1A", 575, 1}, {"I1R", 592, 1}, {"I1S", 593, 1},
        {"I1V", 596, 1}, {"I1W", 597, 1}, {"I1Z", 600, 1}, {"I2E", 623, 1}, {"I2G", 625, 1}, {"J1C", 669, 1},
        {"J1E", 671, 1}, {"J1H", 674, 1}, {"J1I", 675, 1}, {"J1J", 676, 1}, {"J1O", 681, 1}, {"K3A", 713, 1},
        {"K5A", 719, 1}, {"K5B", 720, 1}, {"K6A", 728, 1}, {"K6B", 729, 1}, {"M1A", 737, 1}, {"M1B", 738, 1},
        {"M1C", 739, 1}, {"M1D", 740, 1}, {"M2A", 741, 1}, {"M4B", 745, 1}, {"M4C", 746, 1}, {"M4G", 750, 1},
        {"M5A", 752, 1}, {"M5B", 753, 1}, {"M5C", 754, 1}, {"M5D", 755, 1}, {"M5E", 756, 1}, {"M5F", 757, 1},
        {"M5G", 758, 1}, {"M5H", 759, 1}, {"M6B", 763, 1}, {"M6C", 764, 1}, {"M6F", 767, 1}, {"N1A", 769, 1},
        {"N1B", 770, 1}, {"N1C", 771, 1}, {"O3", 797, 1}, {"P1AA", 803, 1}, {"P1AB", 804, 1}, {"P1AC", 805, 1},
        {"P1AG", 809, 1}, {"P1AH", 810, 1}, {"P1AI", 811, 1}, {"P1AJ", 812, 1}, {"P1AK", 813, 1}, {"P1AL", 814, 1},
        {"P1BAA", 822, 1}, {"P1BAB", 823, 4}, {"P1BBA", 827, 1}, {"P1BBB", 828, 4}, {"P1BCA", 832, 1},
        {"P1BCB", 833, 4}, {"P1BDA", 837, 1}, {"P3A", 853, 1}, {"P3B", 854, 1}, {"P3C", 855, 1}, {"P3D", 856, 1},
        {"P3E", 857, 1}, {"P3F", 858, 1}, {"P3G", 859, 1}, {"P3H", 860, 1}, {"P3I", 861, 1}, {"P3J", 862, 1},
        {"P7", 873, 2}, {"P8", 875, 2}, {"T1B", 1208, 1}, {"T1C", 1209, 2}, {"T1D", 1211, 4}};
    const Pos others[] = {
        {"REC_ID", 1, 2}, {"AA8A", 260, 2}, {"AB10A", 317, 1}, {"I1RR", 618, 1}, {"S", 903, 300},
        {"T1AA", 1203, 1}, {"T3MDCR", 1220, 5}, {"T3STATE", 1225, 5}, {"U01RA", 1230, 2}, {"VA01A", 1590, 1},
        {"VA18B", 1625, 1}, {"AA5B", 207, 12}, {"I3A", 632, 7}, {"DATA_END", 1812, 1}, {"AA1C", 167, 18},
        {"AT1", 91, 2}, {"CRG_RTN", 1813, 1}, {"LN_FD", 1814, 1}};
    auto check = [&](const Pos& p) {
        const Item* i = Find(p.location);
        ASSERT_NE(i, nullptr) << p.location;
        EXPECT_EQ(i->start, p.start) << p.location;
        EXPECT_EQ(i->width, p.width) << p.location;
    };
    for (const Pos& p : grouper)
        check(p);
    for (const Pos& p : others)
        check(p);
    EXPECT_EQ(std::size(grouper), 108u);  // the 109 grouper items less the one it never cuts
}

// Items as the published record layout gives them: place, picture, type,
// allowed values and status on each record kind (A AM AO Y YM YO Q QM QO O OM
// OO D R X; A active, I inactive, B blank, S state option, F facility option).
TEST_F(ShippedDictionary, ItemsMatchThePublishedLayout)
{
    struct Published {
        const char* location;
        int start;
        int width;
        const char* statuses;
        const char* picture;
        const char* fieldType;
        const char* range;
    };
    const Published published[] = {
        {"REC_ID", 1, 2, "AAAAAAAAAAAAAAA", "X(2)", "CODE", "B0,M0,X0"},
        {"REC_TYPE", 3, 2, "AAAAAAAAAAAAAAA", "X(2)", "CODE", "A,AM,AO,Y,YM,YO,Q,QM,QO,O,OM,OO,D,R,X"},
        {"P_REC_DT", 21, 8, "IIIAAAAAASISIIB", "YYYYMMDD", "DATE", "VALID DATE,SP"},
        // only the versions this system writes
        {"VCODE2", 42, 5, "AAAAAAAAAAAAAAA", "X(5)", "CODE", "1.10,1.20"},
        {"RES_ID", 77, 14, "AAAAAAAAAAAAAAA", "X(14)", "TEXT", "VALID CODE,SP"},
        {"AT2", 93, 1, "AAAAAAAAAAAAAAA", "X", "CODE", "1,2,SP"},
        {"AT3E", 98, 1, "AAAAAAAAAAAAAAB", "X", "CHECKLIST", "0,1,SP"},
        {"AT4D", 102, 1, "AAAAAAAAAAAAAAA", "X", "CHECKLIST", "0,1,SP"},
        {"AT6", 133, 8, "AAAAAAAAAAAAAAA", "YYYYMMDD", "DATE", "VALID DATE,SP"},
        {"SUB_REQ", 142, 1, "AAAAAAAAAAAAAAA", "X", "CODE", "1,2,3"},
        {"AA3", 189, 8, "AAAAAAAAAAAAAAB", "YYYYMMDD", "DATE", "VALID FULL OR PARTIAL DATE,-"},
        {"AA5A", 198, 9, "AAAAAAAAAAAAAAB", "X(9)", "TEXT", "VALID CODE,SP,-"},
        {"AA8B", 262, 1, "AAAAAAAAAAAABBB", "X", "CODE", "1,2,3,4,5,6,7,8,SP"},
        {"AB1", 263, 8, "AAAFFFFFFIFIAFB", "YYYYMMDD", "DATE", "VALID DATE"},
        {"AB5F", 283, 1, "AAAFFFFFFIFIFFB", "X", "CHECKLIST", "0,1,-"},
        {"AB8B", 307, 9, "AAAFFFFFFIFIFFB", "X(9)", "TEXT", "VALID TEXT,SP,-"},
        // the not-applicable box of a group whose other boxes may be left blank
        {"AB10A", 317, 1, "AAAFFFFFFIFIFFB", "X", "CHECKLIST", "0,1,-"},
        {"AC1R", 348, 1, "AAAFFFFFFIFIFFB", "X", "CHECKLIST", "0,1,-,SP"}};
    // The order in which the status_ columns are read and concatenated, one character each, so
    // statuses[0] is status_a and statuses[14] is status_x.
    const char* kinds[] = {"a", "am", "ao", "y", "ym", "yo", "q", "qm", "qo", "o", "om", "oo", "d", "r", "x"};
    auto dict = jet::OpenDatabase(Shipped("MDSDICT.MDB"), false, true);
    for (const Published& p : published) {
        const Item* i = Find(p.location);
        ASSERT_NE(i, nullptr) << p.location;
        EXPECT_EQ(i->start, p.start) << p.location;
        EXPECT_EQ(i->width, p.width) << p.location;
        // Looks the item up directly in mds_d110 by parameter, to read the picture, type, range
        // and status columns that Item does not keep.
        auto rs = dict->OpenRecordset("SELECT * FROM mds_d110 WHERE location = ?", jet::RecordsetType::Snapshot,
                                      {QString(p.location)});
        ASSERT_FALSE(rs->Eof()) << p.location;
        QString statuses;
        for (const char* k : kinds)
            statuses += rs->Fields(QString("status_") + k).toText();
        EXPECT_EQ(statuses.toStdString(), p.statuses) << p.location;
        EXPECT_EQ(rs->Fields("pict").toText().toStdString(), p.picture) << p.location;
        EXPECT_EQ(rs->Fields("fld_type").toText().toStdString(), p.fieldType) << p.location;
        EXPECT_EQ(rs->Fields("range").toText().toStdString(), p.range) << p.location;
    }
}

TEST_F(ShippedDictionary, EveryItemTheRecordChecksNameExists)
{
    const char* named[] = {
        "REC_ID", "REC_TYPE", "ASMT_LCK", "CARE_LCK", "P_REC_DT", "FAC_DOC_CD", "RES_ID", "AT1", "AT2", "AT3A",
        "AT3E", "AT4A", "AT4B", "AT4C", "AT4D", "AT5A", "AT6", "AT_SRC", "SUB_REQ", "CNT_FILLER", "AA1A", "AA1C",
        "AA3", "AA5A", "AA5B", "AA6A", "AA6B", "AA7", "AA8A", "AA8B", "AB1", "AB2", "AB3", "AB4", "AB5A", "AB5F",
        "AB6", "AB8A", "AB8B", "AB10A", "AB10B", "AB10C", "AB10D", "AB10E", "AB10F", "AB11", "AC1A", "AC1X", "AC1Y",
        "A3A", "A3B", "A4A", "A7A", "A7J", "B1", "B2A", "F3D", "E1A", "E1P", "E2", "G1AA", "G2A", "G2B", "G6F",
        "H2E", "H3J", "I1A", "I1RR", "I3A", "I3E", "J1P", "J2A", "J2B", "J3A", "J3J", "K5A", "K5B", "K5I", "K6A",
        "K6B", "M1A", "M1B", "M1C", "M1D", "M2A", "M2B", "N2", "N5B", "P1BAB", "P1BBB", "P1BCB", "P1BDB", "P1BEB",
        "R2B", "R4", "S", "T1AA", "T1B", "T1C", "T1D", "T3MDCR", "T3STATE", "U01RA", "U18RA", "U18NDC", "VA01A",
        "VA18B", "VA19A", "VA40B", "VB2", "VB4", "PRIOR_AA1A", "PRIOR_AA1C", "PRIOR_AA2", "PRIOR_AA3", "PRIOR_AA8A",
        "PRIOR_A3A", "PRIOR_A4A", "PRIOR_R4", "PRIOR_A3B", "VELD_OTHR", "FILLER2", "DATA_END", "CRG_RTN", "LN_FD"};
    // Every location the record checks refer to must be among the joined items.
    for (const char* location : named)
        EXPECT_NE(Find(location), nullptr) << location;

    // ranges the checks walk from one item to another must run forwards
    const std::pair<const char*, const char*> ranges[] = {
        {"ASMT_LCK", "P_REC_DT"}, {"AT3A", "AT3E"}, {"AA1A", "VB4"}, {"VELD_OTHR", "FILLER2"}, {"AT1", "CNT_FILLER"},
        {"PRIOR_AA1A", "PRIOR_A3B"}, {"AB1", "AB11"}, {"AC1A", "AC1Y"}, {"B2A", "F3D"}, {"N2", "N5B"},
        {"J2B", "J3J"}, {"T1AA", "T3STATE"}, {"U01RA", "U18NDC"}, {"VA19A", "VA40B"}, {"I3A", "I3E"}};
    // Only starts are compared, so a range fails when its first item sits at or after its last.
    for (const auto& [from, to] : ranges) {
        const Item* a = Find(from);
        const Item* b = Find(to);
        ASSERT_TRUE(a && b) << from << " " << to;
        EXPECT_LT(a->start, b->start) << from << " " << to;
    }
    // the prior-record items stay outside what an inactivation blanks
    EXPECT_GT(Find("PRIOR_AA1A")->start, Find("VB4")->start);
    // Together with the check above, this puts the prior-record items after VB4 and before
    // VELD_OTHR.
    EXPECT_LT(Find("PRIOR_A3B")->start, Find("VELD_OTHR")->start);
}

// One column holds a whole check list: box k of the column is the item whose
// number is k, the closing item being number 1.
TEST_F(ShippedDictionary, CheckListGroupsCloseWithBoxOne)
{
    // Check-list items are grouped by the MASTER field they share, and every item that is not a
    // check-list item must have a count of 0.
    std::map<QString, std::vector<const Item*>> groups;
    std::map<QString, size_t> firstIndex;
    for (size_t k = 0; k < items->size(); ++k) {
        const Item& i = (*items)[k];
        if (i.fieldType != "CHECKLIST") {
            EXPECT_EQ(i.checklistCount, 0) << i.location.toStdString();
            continue;
        }
        auto& g = groups[i.field];
        if (g.empty())
            firstIndex[i.field] = k;
        // An item must immediately follow the rest of its group in export_order: its index equals
        // the group's first index plus the number of items already in the group.
        EXPECT_EQ(k, firstIndex[i.field] + g.size()) << i.location.toStdString() << " is apart from its group";
        g.push_back(&i);
    }
    ASSERT_FALSE(groups.empty());
    for (const auto& [field, g] : groups) {
        // Within a group the counts run 2, 3 and so on in order, and the last item has 1, so a
        // three-item group reads 2, 3, 1. Every item names the last one as its none-of-the-above
        // box, and the field's length equals the group size.
        for (size_t k = 0; k + 1 < g.size(); ++k)
            EXPECT_EQ(g[k]->checklistCount, static_cast<int>(k) + 2) << g[k]->location.toStdString();
        EXPECT_EQ(g.back()->checklistCount, 1) << g.back()->location.toStdString();
        for (const Item* i : g)
            EXPECT_EQ(i->noneOfAbove, g.back()->location) << i->location.toStdString();
        EXPECT_EQ(g.front()->fieldLength, static_cast<int>(g.size())) << field.toStdString();
    }
    EXPECT_EQ(Find("AB10A")->checklistCount, 2);
    EXPECT_EQ(Find("AT3E")->checklistCount, 1);
}

class ShippedStore : public ::testing::Test {
protected:
    // Both shipped files are opened for each test.
    void SetUp() override
    {
        dict = jet::OpenDatabase(Shipped("MDSDICT.MDB"), false, true);
        store = jet::OpenDatabase(Shipped("MDS.MDB"), false, true);
    }
    std::shared_ptr<jet::Database> dict, store;
};

TEST_F(ShippedStore, EveryItemColumnIsInTheTableItsRowNames)
{
    auto rs = dict->OpenRecordset(
        "SELECT mds_d110.location, MASTER.FIELDNAME, MASTER.PCFILE FROM mds_d110 INNER JOIN MASTER "
        "ON mds_d110.FIELDNAME = MASTER.FIELDNAME",
        jet::RecordsetType::Snapshot);
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++n) {
        const QString table = rs->Fields(2).toText();
        ASSERT_TRUE(store->TableExists(table)) << rs->Fields(0).toText().toStdString();
        EXPECT_TRUE(store->FieldExists(table, rs->Fields(1).toText()))
            << rs->Fields(0).toText().toStdString() << " in " << table.toStdString();
    }
    // A minimum count, so that an empty or badly joined dictionary does not pass without checking
    // anything.
    EXPECT_GT(n, 700);
}

// The check start-up makes of a module's case tables against its field order.
TEST_F(ShippedStore, CaseTablesFollowTheFieldOrder)
{
    // Replays the generator's layout against the built store, using module MDS. Rows with an ID
    // are read in ID order. Ordinary fields fill MDS up to 250 columns and then MDSS1, MDSS2 and
    // so on, each starting QID and REABSTRA. Each edit type 3 or 5 field opens MDSMLj, followed by
    // its MULTCHILD columns.
    auto rs = dict->OpenRecordset("SELECT FIELDNAME, EDITTYPE, MULTCHILD, PCFILE FROM MASTER WHERE ID IS NOT NULL ORDER BY ID",
                                  jet::RecordsetType::Snapshot);
    QString table = "MDS";
    QStringList columns = store->FieldNames("MDS");
    ASSERT_EQ(columns.value(0).toUpper(), "QID");
    // p is the next column position in the current table, k the next continuation number and j the
    // next grid number.
    int p = 1, k = 1, j = 1;
    QStringList grid;
    int gridColumn = 0;
    // Skips the QID row, which was already checked as column 0 of MDS.
    rs->MoveNext();  // QID
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString f = rs->Fields(0).toText().toUpper();
        const int edittype = static_cast<int>(rs->Fields(1).toLong());
        if (rs->Fields(2).toBool()) {
            ASSERT_FALSE(grid.isEmpty()) << f.toStdString();
            EXPECT_EQ(grid.value(gridColumn++).toUpper(), f);
            continue;
        }
        // A field that is not a child closes the previous grid, and that grid's column count must
        // equal the key columns plus the children seen.
        if (!grid.isEmpty()) {
            EXPECT_EQ(grid.size(), gridColumn) << "extra grid columns";
            grid.clear();
        }
        if (edittype == 3 || edittype == 5) {
            grid = store->FieldNames(QString("MDSML%1").arg(j++));
            EXPECT_EQ(grid.mid(0, 4).join(';').toUpper(), "QID;REABSTRA;MULTCNT;" + f);
            gridColumn = 4;
            continue;
        }
        EXPECT_EQ(columns.value(p).toUpper(), f) << table.toStdString() << " column " << p;
        EXPECT_EQ(rs->Fields(3).toText().toUpper(), table.toUpper()) << f.toStdString();
        // When p reaches 250 the table is full (for MDS, QID plus 249 fields), so the next field
        // is expected at position 2 of the next continuation table.
        if (++p == 250) {
            EXPECT_LE(columns.size(), 250) << table.toStdString();
            table = QString("MDSS%1").arg(k++);
            columns = store->FieldNames(table);
            EXPECT_EQ(columns.mid(0, 2).join(';').toUpper(), "QID;REABSTRA");
            p = 2;
        }
    }
    // After the last row, the current table must hold exactly p columns, no more.
    EXPECT_EQ(columns.size(), p) << table.toStdString() << " has columns the dictionary lacks";
    EXPECT_EQ(store->FieldNames("MDS").size(), 250);
}

TEST_F(ShippedStore, NoPatchIsDueOnAFreshStore)
{
    // A freshly built store must already hold these tables and columns, with MDSCORR's columns in
    // exactly this order.
    EXPECT_TRUE(store->TableExists("ARCHIVES"));
    EXPECT_TRUE(store->FieldExists("MDSS1", "SUB_REQ"));
    EXPECT_TRUE(store->FieldExists("FACILITY", "TAG"));
    EXPECT_EQ(store->FieldNames("MDSCORR").join(';').toUpper(),
              "QID;REABSTRA;P_QID;P_AA1A;P_AA1B;P_AA1C;P_AA1D;P_AA2;P_AA3;P_AA5A;P_AA8A;P_AA8B;P_A3A;P_A4A;P_R4;P_A3B;"
              "MDSAT1;MDSAT2;MDSAT3;MDSAT3OT;MDSAT4;MDSAT4OT;MDSAT5A;MDSAT5B;MDSAT5C;MDSAT6;MDSATSRC");
}

TEST_F(ShippedStore, HeaderAndTrailerLayouts)
{
    struct Slot {
        QString location;
        int start;
        int width;
    };
    // Sums starts from widths in export_order, just as the record items do.
    auto layout = [&](const char* table) {
        std::vector<Slot> out;
        auto rs = dict->OpenRecordset(QString("SELECT location, Len FROM %1 ORDER BY export_order").arg(table),
                                      jet::RecordsetType::Snapshot);
        int start = 1;
        for (; !rs->Eof(); rs->MoveNext()) {
            out.push_back({rs->Fields(0).toText().toUpper(), start, rs->Fields(1).toText().toInt()});
            start += out.back().width;
        }
        return out;
    };
    const auto header = layout("mds_h110");
    const auto trailer = layout("mds_t110");
    // Returns start and width -1 for a missing location, so the checks that follow fail and name
    // it.
    auto at = [](const std::vector<Slot>& l, const QString& loc) {
        for (const Slot& s : l)
            if (s.location == loc)
                return s;
        return Slot{loc, -1, -1};
    };
    ASSERT_FALSE(header.empty());
    ASSERT_FALSE(trailer.empty());
    EXPECT_EQ(header.back().start + header.back().width - 1, 1814);
    EXPECT_EQ(trailer.back().start + trailer.back().width - 1, 1814);
    const std::tuple<const std::vector<Slot>*, const char*, int, int> fixed[] = {
        {&header, "REC_ID", 1, 2},    {&header, "FED_ID", 3, 12},    {&header, "FILE_DT", 568, 8},
        {&header, "TEST_SW", 576, 1}, {&header, "HDR_FL", 577, 1235}, {&header, "DATA_END", 1812, 1},
        {&trailer, "REC_ID", 1, 2},   {&trailer, "TOT_REC", 3, 6},    {&trailer, "FILLER1", 9, 1803},
        {&trailer, "DATA_END", 1812, 1}};
    for (const auto& [l, loc, start, width] : fixed) {
        const Slot s = at(*l, loc);
        EXPECT_EQ(s.start, start) << loc;
        EXPECT_EQ(s.width, width) << loc;
    }
    for (const char* loc : {"ST_ID", "FAC_ID", "AGT_ID", "SFW_ID", "FAC_ST", "AGT_ST", "SFW_ST", "FAC_ADDR_2",
                            "FAC_EXTEN", "FAC_PHONE", "AGT_PHONE", "SFW_PHONE", "FAC_NAME", "FAC_CNTCT", "AGT_EXTEN",
                            "SFW_NAME", "SFW_EXTEN"})
        EXPECT_GT(at(header, loc).start, 0) << loc;

    // the facility row is written into the header column by column
    const auto fields = store->Fields("FACILITY");
    size_t k = 0;
    // Finds FED_ID among FACILITY's columns, then walks the header items from index 1 (after
    // REC_ID) up to FILE_DT, in step with the following FACILITY columns. Names must match, and
    // each column's size must equal the header width.
    while (k < fields.size() && fields[k].name.toUpper() != "FED_ID")
        ++k;
    for (size_t h = 1; header[h].location != "FILE_DT"; ++h, ++k) {
        ASSERT_LT(k, fields.size());
        EXPECT_EQ(fields[k].name.toUpper(), header[h].location);
        EXPECT_EQ(fields[k].size, header[h].width) << header[h].location.toStdString();
    }
}

TEST(ShippedFiles, StartUpTablesHoldWhatTheProgramReads)
{
    auto dict = jet::OpenDatabase(Shipped("MDSDICT.MDB"), false, true);
    auto files = jet::OpenDatabase(Shipped("FILES.MDB"), false, true);
    auto track = jet::OpenDatabase(Shipped("MDSTRACK.MDB"), false, true);

    // Exactly one SYSTEM row, plus a sampreas row for study MDS.
    EXPECT_EQ(dict->OpenRecordset("SELECT * FROM SYSTEM", jet::RecordsetType::Snapshot)->RecordCount(), 1);
    auto study = files->OpenRecordset("SELECT * FROM sampreas where studyname ='MDS';", jet::RecordsetType::Snapshot);
    EXPECT_FALSE(study->Eof());

    // Collects the tracked object IDs while checking that each object's table in MDSTRACK.MDB has
    // its link fields and the five common event columns.
    QSet<long> objects;
    auto rs = dict->OpenRecordset("SELECT * FROM TRACKED_OBJECTS", jet::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        objects.insert(static_cast<long>(rs->Fields("ID").toLong()));
        const QString name = rs->Fields("Name").toText();
        ASSERT_TRUE(track->TableExists(name)) << name.toStdString();
        for (const QString& f : rs->Fields("LinkFields").toText().split(';', Qt::SkipEmptyParts))
            EXPECT_TRUE(track->FieldExists(name, f)) << f.toStdString();
        for (const char* f : {"event_id", "occurrence", "username", "event_date", "tag"})
            EXPECT_TRUE(track->FieldExists(name, f)) << f;
    }
    // every event the programs write belongs to a tracked object
    for (long id : {1, 4, 5, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28}) {
        // Each listed event ID must have an EVENTS row whose ObjectID is among those collected.
        auto ev = dict->OpenRecordset("SELECT ObjectID FROM EVENTS WHERE ID = ?", jet::RecordsetType::Snapshot, {id});
        ASSERT_FALSE(ev->Eof()) << id;
        EXPECT_TRUE(objects.contains(static_cast<long>(ev->Fields(0).toLong()))) << id;
    }
}

}  // namespace
