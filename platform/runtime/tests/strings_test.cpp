/*
 * Checks the text and number functions: 1-based positions with error 5 for bad arguments, searches
 * in both directions, blank-only trimming, Replace and Split edge cases, Val's lenient reading,
 * IsNumeric's strict one, and the rounding and errors of CInt, CLng and CDbl.
 */
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rt;

namespace {
// Returns the number of the rt::Error that f throws, or 0 when f returns normally.
long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

// Lengths past the end are clamped and a start past the end gives "", but a start below 1 or a
// negative length fails.
TEST(Strings, PositionsAreOneBasedAndBadArgumentsFailWith5) {
    EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
    EXPECT_EQ(Mid("ABCDEF", 4), "DEF");
    EXPECT_EQ(Mid("ABC", 5, 2), "");
    EXPECT_EQ(Mid("ABC", 2, 99), "BC");
    EXPECT_EQ(Left("ABC", 5), "ABC");
    EXPECT_EQ(Right("ABCDEF", 2), "EF");
    EXPECT_EQ(errorOf([] { Mid("ABC", 0, 1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Mid("ABC", 1, -1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Left("ABC", -1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { Space(-1); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { String(3, QString()); }), err::InvalidProcedureCall);
}

TEST(Strings, InStrAndInStrRev) {
    // The first ";" is at position 9, so searching again from 10 finds the next one at 18.
    EXPECT_EQ(InStr("TRACKING;DISPWARN;", ";"), 9);
    EXPECT_EQ(InStr(10, "TRACKING;DISPWARN;", ";"), 18);
    // Binary compare is case-sensitive; Text compare finds "B" at 2.
    EXPECT_EQ(InStr("abc", "B"), 0);
    EXPECT_EQ(InStr(1, "abc", "B", Compare::Text), 2);
    // An empty text gives 0 even for an empty find, while an empty find in a non-empty text gives
    // the start.
    EXPECT_EQ(InStr("", ""), 0);
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr(4, "abc", "c"), 0);
    EXPECT_EQ(InStrRev("a\\b\\c.txt", "\\"), 4);
    // From position 5 the match must end by 5, so "bc" at 5 and 6 is skipped and 2 is found.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);  // the match must end by position 5
    EXPECT_EQ(InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(errorOf([] { InStr(0, "abc", "a"); }), err::InvalidProcedureCall);
}

TEST(Strings, TrimRemovesBlanksOnlyAndCaseAndFill) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // Tabs are not blanks and are kept.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimmedView(u"  a b  "), u"a b");
    EXPECT_EQ(TrimmedView(u"\ta "), u"\ta");
    EXPECT_TRUE(TrimmedView(u"   ").isEmpty());
    EXPECT_EQ(UCase("o'Brien"), "O'BRIEN");
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Len("abc"), 3);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, QChar('-')), "---");
    EXPECT_EQ(String(2, "xyz"), "xx");
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("a;b;c;", ";", ","), "a,b,c,");
    EXPECT_EQ(Replace("aXbxc", "x", "-", 1, -1, Compare::Text), "a-b-c");
    EXPECT_EQ(Replace("a;b;c", ";", "", 1, 1), "ab;c");
    // Start 3 drops "ab" from the result, so "cabc" becomes "cXbc".
    EXPECT_EQ(Replace("abcabc", "a", "X", 3), "cXbc");  // the result begins at start
    // An empty find leaves the text unchanged, and a start past the end gives "".
    EXPECT_EQ(Replace("abc", "", "X"), "abc");
    EXPECT_EQ(Replace("abc", "b", "X", 4), "");

    EXPECT_EQ(Split("a,,b", ","), (QStringList{"a", "", "b"}));
    // A trailing delimiter yields a trailing empty item.
    EXPECT_EQ(Split("a;b;", ";"), (QStringList{"a", "b", ""}));
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("a b", ""), (QStringList{"a b"}));
    // With limit 2, the rest of the text stays in the last item.
    EXPECT_EQ(Split("a,b,c", ",", 2), (QStringList{"a", "b,c"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, Compare::Text), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Join({"a", "b"}, ";"), "a;b");
    EXPECT_EQ(Join({"a", "b"}), "a b");
}

// Val skips blanks, tabs and line feeds anywhere and stops at the first other character.
TEST(Strings, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},   {" 1 2", 12},   {"&H10", 16},      {"&hFFFF", -1},  {"&HFFFFF", 1048575},
        {"&O17", 15},    {"", 0},        {"abc", 0},        {"-3.5", -3.5},  {"- 3", -3},
        {".5", 0.5},     {"1e3", 1000},  {"1e", 1},         {"1D2", 100},    {"1,000", 1},
        {"12-34", 12},   {"+7", 7},      {"0012", 12},      {"1.2.3", 1.2},  {"\t4\n2", 42},
        {"-12 345", -12345},             {"123456789012345678", 123456789012345678.0},
        {"12345678901234567890", 12345678901234567890.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// Unlike Val, IsNumeric refuses blanks inside the number, trailing text and a lone sign or point.
TEST(Strings, IsNumericAcceptsSignDigitsPointExponentAndBlanksAround) {
    struct Case {
        Variant value;
        bool numeric;
    } cases[] = {
        {"12", true},     {" 12 ", true},     {"-1.5", true},   {"+.5", true},    {"1e5", true},
        {"&H1F", true},   {"12-34", false},   {"(12)", false},  {"", false},      {"  ", false},
        {"1 2", false},   {"12abc", false},   {"1.2.3", false}, {"1e", false},    {"-", false},
        {".", false},     {Variant(), true},  {Variant::Null(), false},           {7, true},
        {2.5, true},      {true, true},       {QDate(2004, 5, 19), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNumeric(c.value), c.numeric) << c.value.toText().toStdString();
}

// Halves round to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -3.5 gives -4.
TEST(Strings, CIntAndCLngRoundHalfToEvenAndOverflowWith6) {
    struct Case {
        Variant value;
        long expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.6, 3}, {"3.5", 4}, {" 12 ", 12},
        {true, -1}, {32767.4, 32767}, {-32768.5, -32768}, {"&H10", 16},
    };
    for (const Case& c : cases) EXPECT_EQ(CInt(c.value), c.expected) << c.value.toText().toStdString();
    EXPECT_EQ(CLng(70000.5), 70000);
    EXPECT_EQ(CLng(70001.5), 70002);
    EXPECT_EQ(CLng(Variant(static_cast<long long>(2147483647))), 2147483647);

    // 32767.5 rounds to 32768, just past the 16-bit range, so it overflows, while -32768.5 rounds
    // to -32768 and fits.
    EXPECT_EQ(errorOf([] { CInt(32767.5); }), err::Overflow);
    EXPECT_EQ(errorOf([] { CInt(40000); }), err::Overflow);
    EXPECT_EQ(errorOf([] { CLng(2147483648.0); }), err::Overflow);
    // Text with trailing letters, and empty text, fail with 13.
    EXPECT_EQ(errorOf([] { CInt("12abc"); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { CInt(""); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { CLng(Variant::Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CDbl("1,5"); }), err::TypeMismatch);
    EXPECT_DOUBLE_EQ(CDbl(" -1.25 "), -1.25);
    // Whole numbers round to the nearest double as any other text does.
    EXPECT_EQ(CDbl("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(CDbl("-000000000000000000012"), -12.0);
}
