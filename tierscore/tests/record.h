#pragma once
// Builds MDS records for the grouper tests: a full 1814-character record
// whose grouper items hold neutral answers (no therapy, no condition, every
// ADL independent), which a test then changes item by item.
#include "tierscore/items.h"

#include <QString>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tierscore::test {

inline int rowOf(const char* name) {
    for (int r = 1; r <= ItemCount; ++r)
        if (QLatin1String(ItemTable[r].name) == QLatin1String(name)) return r;
    ADD_FAILURE() << "no grouper item " << name;
    return 0;
}

class Rec {
public:
    Rec() : text_(1814, QLatin1Char(' ')) {
        aa8a("01");
        for (int r = 1; r <= ItemCount; ++r) {
            const ItemDef& d = ItemTable[r];
            if (d.position == 0 || r == row::aa8b) continue;
            text_.replace(d.position - 1, d.length, QString(d.length, QLatin1Char('0')));
        }
    }

    // Writes an item's value at its position; the value must fill the item.
    Rec& set(const char* item, const QString& value) {
        const ItemDef& d = ItemTable[rowOf(item)];
        EXPECT_EQ(value.size(), d.length) << item;
        EXPECT_NE(d.position, 0) << item << " is never cut";
        text_.replace(d.position - 1, d.length, value);
        return *this;
    }
    Rec& set(const char* item, const char* value) { return set(item, QString::fromLatin1(value)); }

    using Answers = std::vector<std::pair<const char*, const char*>>;
    Rec& set(const Answers& answers) {
        for (const auto& [item, value] : answers) set(item, value);
        return *this;
    }

    Rec& aa8a(const char* code) {
        text_.replace(259, 2, QString::fromLatin1(code));
        return *this;
    }

    // Sets the ADL items so that the bed mobility, transfer and toilet use
    // scores (1, 3, 4 or 5) and the eating score (1 to 3) come out as given.
    Rec& adl(int bed, int transfer, int toilet, int eating) {
        lateLoss("g1aa", "g1ab", bed);
        lateLoss("g1ba", "g1bb", transfer);
        lateLoss("g1ia", "g1ib", toilet);
        return set("g1ha", eating == 1 ? "0" : eating == 2 ? "2" : "3");
    }

    // Therapy minutes and days of speech, occupational and physical therapy.
    Rec& therapy(const char* speechMin, const char* speechDays, const char* otMin, const char* otDays,
                 const char* ptMin, const char* ptDays) {
        return set("p1bab", speechMin).set("p1baa", speechDays).set("p1bbb", otMin).set("p1bba", otDays)
            .set("p1bcb", ptMin).set("p1bca", ptDays);
    }

    const QString& text() const { return text_; }

    ByRow<QString> items() const {
        ItemTables t;
        InitItemTables(t);
        ParseMdsRecord(t, text_);
        return t.ItemValues;
    }

private:
    void lateLoss(const char* self, const char* support, int score) {
        switch (score) {
        case 1: set(self, "0").set(support, "0"); break;
        case 3: set(self, "2").set(support, "0"); break;
        case 4: set(self, "3").set(support, "2"); break;
        case 5: set(self, "3").set(support, "3"); break;
        default: ADD_FAILURE() << "no late-loss score " << score;
        }
    }

    QString text_;
};

}  // namespace tierscore::test
