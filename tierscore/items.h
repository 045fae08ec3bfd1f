#pragma once
// The MDS items the grouper cuts out of a record, their format check, and
// the row numbers by which every other routine reaches them.
#include <QString>

#include <array>
#include <cstdint>

namespace tierscore {

constexpr int ItemCount = 109;

// Row numbers of the item table; row N is always the same MDS item.
namespace row {
enum : int {
    aa8b = 1, b1, b2a, b4, c4,
    e1a, e1b, e1c, e1d, e1e, e1f, e1g, e1h, e1i, e1j, e1k, e1l, e1m, e1n, e1o, e1p,
    e4aa, e4ba, e4ca, e4da, e4ea,
    g1aa, g1ab, g1ba, g1bb, g1ha, g1ia, g1ib,
    h3a, h3b,
    i1a, i1r, i1s, i1v, i1w, i1z, i2e, i2g,
    j1c, j1e, j1h, j1i, j1j, j1o, j5c,
    k3a, k5a, k5b, k6a, k6b,
    m1a, m1b, m1c, m1d, m2a, m4b, m4c, m4g,
    m5a, m5b, m5c, m5d, m5e, m5f, m5g, m5h, m6b, m6c, m6f,
    n1a, n1b, n1c,
    o3,
    p1aa, p1ab, p1ac, p1ag, p1ah, p1ai, p1aj, p1ak, p1al,
    p1baa, p1bab, p1bba, p1bbb, p1bca, p1bcb, p1bda,
    p3a, p3b, p3c, p3d, p3e, p3f, p3g, p3h, p3i, p3j,
    p7, p8,
    t1b, t1c, t1d,
};
}  // namespace row

// One constant row of the item table. Position is 1-based in the record;
// 0 marks the one item that is never cut (it always holds "-").
struct ItemDef {
    const char* name;
    int position;
    int length;
    const char* valueSet;
    const char* low;   // "" when the item has no numeric range
    const char* high;
};

// Rows 1 to ItemCount; entry 0 is unused.
extern const std::array<ItemDef, ItemCount + 1> ItemTable;

template <class T>
using ByRow = std::array<T, ItemCount + 1>;

// The item set of the grouper: constant tables plus the values of the last
// record handed in.
struct ItemTables {
    ByRow<QString> ItemValues;
    ByRow<QString> ItemNames;
    ByRow<QString> ItemSets;
    ByRow<int16_t> ItemLengths{};
    ByRow<QString> ItemLows;
    ByRow<QString> ItemHighs;
};

void InitItemTables(ItemTables& t);
// Cuts every item out of the record; parts beyond its end come out short
// or empty.
void ParseMdsRecord(ItemTables& t, const QString& record);
// True when at least one item fails its format check.
bool CheckItems(const ItemTables& t);

}  // namespace tierscore
