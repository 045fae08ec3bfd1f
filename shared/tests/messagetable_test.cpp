/*
 * Checks the numbered message table: exact wording including blanks, that repeated texts keep
 * separate numbers, which numbers have entries and how long they are, and the error for a number
 * without one.
 */
#include "platform/runtime/error.h"
#include "shared/messagetable.h"

#include <gtest/gtest.h>

namespace {

// Texts are compared whole, leading and trailing blanks included; 886 only has to exist, being the
// last number.
TEST(MessageTable, KeepsBlanksAndExactWording) {
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {611, "Include Section S "},
        {748, "Records Imported:  "},
        {720, "Facility State Assigned Unique ID "},
        {856, "Add New Resident "},
        {820, "  - Describe:"},
        {824, "    --Need for referrals/further evaluation by appropriate health professionals."},
        {809, "-"},
        {766, "1."},
        {783, "18."},
        {115, "The Windows directory could not be determined.  See your Systems Administrator."},
        {305, "The data is currently locked by another user. Try again (recommended)?"},
        {313, "The database is currently locked by another user. Try again (recommended)?"},
        {100, "Data entry must be done on the assessment first."},
        {886, nullptr},  // last entry exists
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString text = mds::MessageTable(c.number);
        if (c.text) EXPECT_EQ(text, QString::fromLatin1(c.text));
        else EXPECT_FALSE(text.isEmpty());
    }
}

TEST(MessageTable, RepeatedTextsStaySeparateEntries) {
    EXPECT_EQ(mds::MessageTable(145), mds::MessageTable(165));
    EXPECT_EQ(mds::MessageTable(603), mds::MessageTable(690));
    EXPECT_EQ(mds::MessageTable(622), mds::MessageTable(695));
}

// The ranges hold 179, 28, 50 and 336 entries, 593 in all; 550 has none.
TEST(MessageTable, HasExactlyTheNumberedRanges) {
    int count = 0;
    for (int n = 0; n < 1000; ++n) {
        const bool expected = (n >= 100 && n <= 278) || (n >= 300 && n <= 327) ||
                              (n >= 500 && n <= 549) || (n >= 551 && n <= 886);
        EXPECT_EQ(mds::HasMessage(n), expected) << n;
        if (mds::HasMessage(n)) {
            ++count;
            EXPECT_LE(mds::MessageTable(n).size(), 232) << n;
        }
    }
    EXPECT_EQ(count, 593);
}

// Numbers just outside each range raise error 326 instead of returning empty text.
TEST(MessageTable, NumberWithoutEntryIsAnError) {
    for (int n : {99, 279, 550, 887}) {
        try {
            mds::MessageTable(n);
            ADD_FAILURE() << "no error for " << n;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), 326);
        }
    }
}

}  // namespace
