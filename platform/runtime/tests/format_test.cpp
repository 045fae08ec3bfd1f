/*
 * Checks Format against date patterns, number patterns with their sections, and the empty pattern;
 * each case pairs a value, a pattern and the expected text.
 */
#include "platform/runtime/format.h"

#include <gtest/gtest.h>

using rt::Format;
using rt::Variant;

namespace {
struct Case {
    Variant value;
    const char* pattern;
    const char* expected;
};

// On failure, the message names the value as text together with the pattern.
void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), QString::fromUtf8(c.expected))
            << c.value.toText().toStdString() << " with " << c.pattern;
}
}  // namespace

// "MM" right after an hour reads as minutes; AMPM switches to a 12-hour clock with a leading zero,
// so 00:07 shows as 12:07 AM; a backslash or quotes output their text literally.
TEST(Format, DatePatterns) {
    const QDateTime pm(QDate(2004, 5, 9), QTime(15, 4, 5));
    const QDateTime am(QDate(2004, 12, 31), QTime(0, 7, 8));
    check({
        {pm, "MM/DD/YYYY", "05/09/2004"},
        {pm, "mm/dd/yyyy", "05/09/2004"},
        {pm, "M/D/YYYY", "5/9/2004"},
        {pm, "yyyymmdd", "20040509"},
        {pm, "hh:mm:ss", "15:04:05"},
        {pm, "HH:NN:SS", "15:04:05"},
        {pm, "HH:NN", "15:04"},
        {pm, "MM/DD/YYYY HH:MM:SS", "05/09/2004 15:04:05"},
        {pm, "mm/dd/yyyy hh:mm:ss AMPM", "05/09/2004 03:04:05 PM"},
        {am, "mm/dd/yyyy hh:mm:ss AMPM", "12/31/2004 12:07:08 AM"},
        {am, "h:nn am/pm", "12:07 am"},
        {pm, "h:nn A/P", "3:04 P"},
        {pm, "MM/DD/YY", "05/09/04"},
        {pm, "DD-MMM-YYYY", "09-May-2004"},
        {pm, "dddd, mmmm d", "Sunday, May 9"},
        {pm, "yyyy \\q q \"week\" ww", "2004 q 2 week 20"},
        {QDate(2004, 5, 9), "hh:mm:ss", "00:00:00"},
        {"5/9/2004", "MM/DD/YYYY", "05/09/2004"},
        {"02/30/2004", "MM/DD/YYYY", "02/30/2004"},  // not a date: returned as it is
        {Variant::Null(), "MM/DD/YYYY", ""},
    });
}

// "0" pads with zeros and "#" shows a digit only when needed; integer digits beyond the pattern
// are kept, as with 123456.
TEST(Format, NumberPatterns) {
    check({
        {12, "00000", "00012"},
        {"12", "00000", "00012"},
        {123456, "00000", "123456"},
        {5, "00", "05"},
        {0, "00", "00"},
        {-7, "000", "-007"},
        {12.5, "##0.#", "12.5"},
        {12.5, "0.#########################################################", "12.5"},
        {100, "0.###", "100."},
        {0.5, "#.#", ".5"},
        {0.5, "0.#", "0.5"},
        {2.5, "0", "3"},          // half away from zero
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {9.96, "0.0", "10.0"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999, "#,##0", "999"},
        {0.256, "0.0%", "25.6%"},
        {123456789, "000-00-0000", "123-45-6789"},
        {12.5, ".00", "12.50"},
        {-3, "0;(0)", "(3)"},
        {0, "0;(0);\"none\"", "none"},
        {Variant::Null(), "0;(0);zero;\"n/a\"", "n/a"},
        {Variant::Null(), "00000", ""},
        {"abc", "00000", "abc"},
        {true, "0", "-1"},
        {Variant(), "000", "000"},
    });
}

// Without a pattern the value comes back as its plain text.
TEST(Format, EmptyPatternGivesPlainText) {
    EXPECT_EQ(Format(12.5), "12.5");
    EXPECT_EQ(Format("abc"), "abc");
    EXPECT_EQ(Format(Variant::Null()), "");
}
