/*
 * Checks the keyed Collection and the Variant conversions: 1-based positions, keys matched without
 * regard to case, failures that leave the collection as it was, and how Null, Boolean, text and
 * date values convert.
 */
#include "platform/runtime/collection.h"
#include "platform/runtime/variant.h"

#include <gtest/gtest.h>

using rt::Collection;

TEST(Collection, KeepsInsertionOrderAndFindsKeysWithoutCase) {
    Collection<int> c;
    // Items may be added with or without a key; the unkeyed 20 is still reachable by position.
    c.Add(10, "AA8A");
    c.Add(20);
    c.Add(30, "rec_id");
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1), 10);
    EXPECT_EQ(c.Item(2), 20);
    EXPECT_EQ(c.Item("aa8a"), 10);
    EXPECT_EQ(c["REC_ID"], 30);
    int sum = 0;
    // Range-for visits the items in insertion order.
    for (int v : c) sum += v;
    EXPECT_EQ(sum, 60);
}

TEST(Collection, DuplicateOrAbsentKeyFailsAndLeavesItUnchanged) {
    Collection<int> c;
    c.Add(1, "a");
    // A key that differs only in case counts as a duplicate, so the add throws and the count stays
    // 1.
    EXPECT_THROW(c.Add(2, "A"), rt::Error);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Item("a"), 1);
    EXPECT_THROW(c.Item("b"), rt::Error);
    // Position 0 and positions past the end throw, while Find reports an absent key with nullptr
    // instead.
    EXPECT_THROW(c.Item(0), rt::Error);
    EXPECT_THROW(c.Item(2), rt::Error);
    EXPECT_EQ(c.Find("b"), nullptr);
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, RemoveReindexesKeys) {
    Collection<QString> c;
    c.Add("x", "k1");
    c.Add("y", "k2");
    c.Add("z", "k3");
    // Removing by key ignores case, and the later items shift down one position.
    c.Remove("K1");
    EXPECT_EQ(c.Item(1), "y");
    EXPECT_EQ(c.Item("k3"), "z");
    c.Remove(1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_FALSE(c.Contains("k2"));
}

TEST(Variant, NullAndConversions) {
    rt::Variant n = rt::Variant::Null();
    EXPECT_TRUE(n.isNull());
    EXPECT_THROW(n.toString(), rt::Error);
    EXPECT_EQ(n.toText(), "");
    EXPECT_EQ(rt::Variant().toString(), "");
    // True converts to -1, not 1.
    EXPECT_EQ(rt::Variant(true).toDouble(), -1.0);
    EXPECT_EQ(rt::Variant("2.5").toLong(), 2);
    // Texts round half to even: "2.5" gives 2 and "3.5" gives 4.
    EXPECT_EQ(rt::Variant("3.5").toLong(), 4);
    EXPECT_EQ(rt::Variant(12.0).toString(), "12");
    EXPECT_THROW(rt::Variant("abc").toDouble(), rt::Error);
}

TEST(Variant, RefusesNonNumbersAndUnguessableYears) {
    EXPECT_THROW(rt::Variant("nan").toDouble(), rt::Error);
    EXPECT_THROW(rt::Variant("inf").toDouble(), rt::Error);
    EXPECT_EQ(rt::Variant("&H10").toLong(), 16);
    // A two-digit-style year such as 0099 is refused rather than guessed.
    EXPECT_THROW(rt::Variant("12/31/0099").toDateTime(), rt::Error);
    EXPECT_EQ(rt::Variant("03/15/2004").toDateTime().date(), QDate(2004, 3, 15));
}
