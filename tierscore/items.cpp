/*
 * Holds the constant description of the 109 MDS items the grouper reads: name, 1-based position
 * and width in the fixed-width record, the string of permitted values, and an optional numeric
 * range. InitItemTables copies these into the QString arrays of an ItemTables. ParseMdsRecord cuts
 * each item's value out of a record into ItemValues, and CheckItems tests every value against the
 * copied sets and ranges, so InitItemTables must run before CheckItems. Every array is indexed by
 * the row numbers of items.h, so this table's order must match that enumeration entry for entry.
 */
#include "tierscore/items.h"

namespace tierscore {

namespace {
// A value set is searched as a substring, so a one-character item passes when its character
// appears anywhere in the set text. Multi-character items list their all-dash (and sometimes
// all-blank) forms the same way, e.g. "--" within "--,  ".
constexpr const char* YesNo = "01-";
constexpr const char* Mood = "012- ";
constexpr const char* Behaviour = "0123- ";
constexpr const char* Adl = "012348-";
constexpr const char* Support = "01238-";
constexpr const char* Days = "01234567-";
constexpr const char* Count = "0123456789-";
}  // namespace

// Entry 0 is a placeholder so that table index equals row number; every loop starts at row 1.
const std::array<ItemDef, ItemCount + 1> ItemTable = {{
    {"", 0, 0, "", "", ""},
    {"aa8b", 262, 1, "12345678 ", "", ""},
    {"b1", 418, 1, YesNo, "", ""},
    {"b2a", 419, 1, "01- ", "", ""},
    {"b4", 426, 1, "0123- ", "", ""},
    {"c4", 446, 1, "0123- ", "", ""},
    {"e1a", 455, 1, Mood, "", ""},
    {"e1b", 456, 1, Mood, "", ""},
    {"e1c", 457, 1, Mood, "", ""},
    {"e1d", 458, 1, Mood, "", ""},
    {"e1e", 459, 1, Mood, "", ""},
    {"e1f", 460, 1, Mood, "", ""},
    {"e1g", 461, 1, Mood, "", ""},
    {"e1h", 462, 1, Mood, "", ""},
    {"e1i", 463, 1, Mood, "", ""},
    {"e1j", 464, 1, Mood, "", ""},
    {"e1k", 465, 1, Mood, "", ""},
    {"e1l", 466, 1, Mood, "", ""},
    {"e1m", 467, 1, Mood, "", ""},
    {"e1n", 468, 1, Mood, "", ""},
    {"e1o", 469, 1, Mood, "", ""},
    {"e1p", 470, 1, Mood, "", ""},
    {"e4aa", 473, 1, Behaviour, "", ""},
    {"e4ba", 475, 1, Behaviour, "", ""},
    {"e4ca", 477, 1, Behaviour, "", ""},
    {"e4da", 479, 1, Behaviour, "", ""},
    {"e4ea", 481, 1, Behaviour, "", ""},
    {"g1aa", 503, 1, Adl, "", ""},
    {"g1ab", 504, 1, Support, "", ""},
    {"g1ba", 505, 1, Adl, "", ""},
    {"g1bb", 506, 1, Support, "", ""},
    {"g1ha", 517, 1, Adl, "", ""},
    {"g1ia", 519, 1, Adl, "", ""},
    {"g1ib", 520, 1, Support, "", ""},
    {"h3a", 564, 1, YesNo, "", ""},
    {"h3b", 565, 1, YesNo, "", ""},
    {"i1a", 575, 1, YesNo, "", ""},
    {"i1r", 592, 1, YesNo, "", ""},
    {"i1s", 593, 1, YesNo, "", ""},
    {"i1v", 596, 1, YesNo, "", ""},
    {"i1w", 597, 1, YesNo, "", ""},
    {"i1z", 600, 1, YesNo, "", ""},
    {"i2e", 623, 1, YesNo, "", ""},
    {"i2g", 625, 1, YesNo, "", ""},
    {"j1c", 669, 1, YesNo, "", ""},
    {"j1e", 671, 1, YesNo, "", ""},
    {"j1h", 674, 1, YesNo, "", ""},
    {"j1i", 675, 1, YesNo, "", ""},
    {"j1j", 676, 1, YesNo, "", ""},
    {"j1o", 681, 1, YesNo, "", ""},
    {"j5c", 0, 1, YesNo, "", ""},
    {"k3a", 713, 1, YesNo, "", ""},
    {"k5a", 719, 1, YesNo, "", ""},
    {"k5b", 720, 1, YesNo, "", ""},
    {"k6a", 728, 1, "01234- ", "", ""},
    {"k6b", 729, 1, "012345- ", "", ""},
    {"m1a", 737, 1, Count, "", ""},
    {"m1b", 738, 1, Count, "", ""},
    {"m1c", 739, 1, Count, "", ""},
    {"m1d", 740, 1, Count, "", ""},
    {"m2a", 741, 1, "01234-", "", ""},
    {"m4b", 745, 1, YesNo, "", ""},
    {"m4c", 746, 1, YesNo, "", ""},
    {"m4g", 750, 1, YesNo, "", ""},
    {"m5a", 752, 1, YesNo, "", ""},
    {"m5b", 753, 1, YesNo, "", ""},
    {"m5c", 754, 1, YesNo, "", ""},
    {"m5d", 755, 1, YesNo, "", ""},
    {"m5e", 756, 1, YesNo, "", ""},
    {"m5f", 757, 1, YesNo, "", ""},
    {"m5g", 758, 1, YesNo, "", ""},
    {"m5h", 759, 1, YesNo, "", ""},
    {"m6b", 763, 1, YesNo, "", ""},
    {"m6c", 764, 1, YesNo, "", ""},
    {"m6f", 767, 1, YesNo, "", ""},
    {"n1a", 769, 1, YesNo, "", ""},
    {"n1b", 770, 1, YesNo, "", ""},
    {"n1c", 771, 1, YesNo, "", ""},
    {"o3", 797, 1, Days, "", ""},
    {"p1aa", 803, 1, YesNo, "", ""},
    {"p1ab", 804, 1, YesNo, "", ""},
    {"p1ac", 805, 1, YesNo, "", ""},
    {"p1ag", 809, 1, YesNo, "", ""},
    {"p1ah", 810, 1, YesNo, "", ""},
    {"p1ai", 811, 1, YesNo, "", ""},
    {"p1aj", 812, 1, YesNo, "", ""},
    {"p1ak", 813, 1, YesNo, "", ""},
    {"p1al", 814, 1, YesNo, "", ""},
    {"p1baa", 822, 1, Days, "", ""},
    {"p1bab", 823, 4, "----", "0000", "9999"},
    {"p1bba", 827, 1, Days, "", ""},
    {"p1bbb", 828, 4, "----", "0000", "9999"},
    {"p1bca", 832, 1, Days, "", ""},
    {"p1bcb", 833, 4, "----", "0000", "9999"},
    {"p1bda", 837, 1, Days, "", ""},
    {"p3a", 853, 1, Days, "", ""},
    {"p3b", 854, 1, Days, "", ""},
    {"p3c", 855, 1, Days, "", ""},
    {"p3d", 856, 1, Days, "", ""},
    {"p3e", 857, 1, Days, "", ""},
    {"p3f", 858, 1, Days, "", ""},
    {"p3g", 859, 1, Days, "", ""},
    {"p3h", 860, 1, Days, "", ""},
    {"p3i", 861, 1, Days, "", ""},
    {"p3j", 862, 1, Days, "", ""},
    {"p7", 873, 2, "--", "00", "14"},
    {"p8", 875, 2, "--", "00", "14"},
    {"t1b", 1208, 1, "01- ", "", ""},
    {"t1c", 1209, 2, "--,  ", "00", "15"},
    {"t1d", 1211, 4, "----,    ", "0000", "9999"},
}};

// Fills only the constant columns and leaves ItemValues untouched. Calling it again between
// ParseMdsRecord and CheckItems keeps the parsed values.
void InitItemTables(ItemTables& t) {
    for (int r = 1; r <= ItemCount; ++r) {
        const ItemDef& d = ItemTable[r];
        t.ItemNames[r] = QString::fromLatin1(d.name);
        t.ItemSets[r] = QString::fromLatin1(d.valueSet);
        t.ItemLengths[r] = static_cast<int16_t>(d.length);
        t.ItemLows[r] = QString::fromLatin1(d.low);
        t.ItemHighs[r] = QString::fromLatin1(d.high);
    }
}

// Positions are 1-based, hence the -1: p7 at position 873 with width 2 takes indices 872 and 873.
// A record of 300 characters leaves every item placed after it empty.
void ParseMdsRecord(ItemTables& t, const QString& record) {
    for (int r = 1; r <= ItemCount; ++r) {
        const ItemDef& d = ItemTable[r];
        // Only j5c has position 0; its fixed "-" is within its own set.
        if (d.position == 0) {
            t.ItemValues[r] = QStringLiteral("-");
            continue;
        }
        // mid() gives the part that exists, down to an empty text.
        t.ItemValues[r] = record.mid(d.position - 1, d.length);
    }
}

namespace {
// Returns true for a bad value. A value found in its set passes at once; otherwise only items with
// a range can still pass. Such a value must lie between low and high in code-unit order and be all
// digits. Example: p7 "07" is not in "--", lies between "00" and "14" and is all digits, so it
// passes; "15" exceeds "14" and fails.
bool itemFails(const QString& value, const QString& set, const QString& low, const QString& high) {
    // An empty value is contained in every set.
    if (set.contains(value, Qt::CaseSensitive)) return false;
    // Items without a range fail on any value outside their set.
    if (low.isEmpty()) return true;
    // Plain code-unit order: a blank or "-" sorts before "0", letters after "9".
    if (QString::compare(value, low, Qt::CaseSensitive) < 0) return true;
    if (QString::compare(value, high, Qt::CaseSensitive) > 0) return true;
    // Catches values that compare inside the range yet hold other characters: "1-" sorts between
    // "00" and "14" but fails here.
    for (QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
    }
    return false;
}
}  // namespace

// Checks every item even after one fails; the result is true if any failed.
bool CheckItems(const ItemTables& t) {
    bool failed = false;
    for (int r = 1; r <= ItemCount; ++r) {
        if (itemFails(t.ItemValues[r], t.ItemSets[r], t.ItemLows[r], t.ItemHighs[r])) failed = true;
    }
    return failed;
}

}  // namespace tierscore
