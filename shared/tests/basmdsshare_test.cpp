/*
 * Checks the assessment helpers against tables of inputs and expected outputs: the record kind
 * derived from the two reason codes, its type digit, the option defaults each kind forces, the
 * form and status texts, and the description DescribeAssessment appends to a string and can also
 * write into a DescribeGrid. Table tests loop under SCOPED_TRACE so a failure names its input. The
 * grid tests use a recording fake to see which column gets which text.
 */
#include "shared/basmdsshare.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Codes are read as numbers with blanks ignored, so "1" and "01" both give "A". A second code adds
// "M", or "O" for 6, to the family letter; pairs such as "01"/"2", "07"/"1", "09"/"5" and
// "05"/"9", the code "11", and blank or non-numeric codes give no kind.
TEST(RecordTypeFromRFA, KindsFromReasons) {
    const struct {
        const char* aa8a;
        const char* aa8b;
        const char* kind;
    } cases[] = {
        {"1", "", "A"},   {"01", "", "A"},   {"01", "1", "AM"}, {"01", "5", "AM"},
        {"01", "8", "AM"}, {"01", "6", "AO"}, {"01", "2", ""},   {"01", "4", ""},
        {"02", "", "Y"},  {" 03 ", " 4 ", "YM"}, {"04", "6", "YO"},
        {"05", "", "Q"},  {"10", "7", "QM"}, {"5", "6", "QO"},
        {"00", "", "O"},  {"00", "3", "OM"}, {"00", "6", "OO"},
        {"06", "", "D"},  {"07", "", "D"},   {"08", "", "D"},   {"07", "1", ""},
        {"09", "", "R"},  {"09", "5", ""},
        {"11", "", ""},   {"", "", ""},      {"05", "9", ""},   {"AB", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.aa8a) + "/" + c.aa8b);
        EXPECT_EQ(mds::RecordTypeFromRFA(c.aa8a, c.aa8b), QString::fromLatin1(c.kind));
    }
}

// Only the family letter counts, so "AO" gives 1 and "OO" gives 4; any other letter or an empty
// kind gives no type.
TEST(RecordTypeFromRFA, AssessmentTypeOfEachFamily) {
    EXPECT_EQ(mds::AssessmentTypeFromKind("AO"), "1");
    EXPECT_EQ(mds::AssessmentTypeFromKind("YM"), "2");
    EXPECT_EQ(mds::AssessmentTypeFromKind("Q"), "3");
    EXPECT_EQ(mds::AssessmentTypeFromKind("OO"), "4");
    EXPECT_EQ(mds::AssessmentTypeFromKind("D"), "5");
    EXPECT_EQ(mds::AssessmentTypeFromKind("R"), "6");
    EXPECT_EQ(mds::AssessmentTypeFromKind("X"), "");
    EXPECT_EQ(mds::AssessmentTypeFromKind(""), "");
}

// Each row passes facility option, T/U and RAPs in and checks all three out. "A" turns facility
// "0" into "3" and sets RAPs; "QM" turns "U" into "*" and fills an empty T/U with "T"; "O", "D"
// and "R" clear T/U and RAPs; "Q" and an empty kind change nothing.
TEST(SetRecordTypeDefaults, NormalisesOptionsPerKind) {
    const struct {
        const char* kind;
        const char* facIn;
        const char* tuIn;
        const char* rapsIn;
        const char* facOut;
        const char* tuOut;
        const char* rapsOut;
    } cases[] = {
        {"A", "0", "", "", "3", "", "*"},
        {"AM", "", "", "", "3", "T", "*"},
        {"QM", "5", "U", "", "5", "*", ""},
        {"QM", "", "", "*", "", "T", "*"},
        {"YM", "", "T", "", "", "T", "*"},
        {"OM", "3", "*", "", "3", "*", ""},
        {"OO", "3", "*", "*", "", "", "*"},
        {"O", "5", "T", "", "", "", ""},
        {"Y", "0", "U", "", "0", "U", "*"},
        {"D", "3", "*", "*", "3", "", ""},
        {"R", "", "T", "*", "", "", ""},
        {"Q", "3", "U", "*", "3", "U", "*"},
        {"", "3", "U", "*", "3", "U", "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QString fac = c.facIn, tu = c.tuIn, raps = c.rapsIn;
        mds::SetRecordTypeDefaults(c.kind, fac, tu, raps);
        EXPECT_EQ(fac, QString::fromLatin1(c.facOut));
        EXPECT_EQ(tu, QString::fromLatin1(c.tuOut));
        EXPECT_EQ(raps, QString::fromLatin1(c.rapsOut));
    }
}

// A screen set wins over the quick-entry letter ("4" with "M" gives "Full"). Without one, "S"
// gives "MPAF + Options" for "Q" but only "MPAF" for "O"; unknown screen sets and the "Y" family
// give no text.
TEST(AssessmentFormText, ByScreenSetOrQuickEntry) {
    const struct {
        const char* screens;
        const char* quick;
        const char* family;
        const char* text;
    } cases[] = {
        {"4", "M", "Q", "Full"},   {"22", "", "Q", "MPAF"},  {"19", "", "Q", "MPAF + Options"},
        {"7", "", "Q", ""},        {"", "", "Q", "Full"},    {"", "F", "Q", "Full"},
        {"", "M", "Q", "MPAF"},    {"", "S", "Q", "MPAF + Options"}, {"", "X", "Q", ""},
        {"5", "", "O", "Full"},    {"21", "", "O", "MPAF"},  {"20", "", "O", ""},
        {"", "", "O", "Full"},     {"", "S", "O", "MPAF"},   {"4", "", "Y", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screens) + "/" + c.quick + "/" + c.family);
        EXPECT_EQ(mds::AssessmentFormText(c.screens, c.quick, c.family), QString::fromLatin1(c.text));
    }
}

// The DescribeAssessment arguments that follow the text, in call order.
struct Row {
    const char* aa8a;
    const char* aa8b;
    const char* raps;
    const char* sectS;
    const char* tandU;
    const char* status;
    const char* qtype;
    const char* facOp;
    bool modification;
    bool inactivation;
    const char* screens;
    const char* quick;
};

// Runs without a grid, so only the string is checked; before is the text the description is
// appended to.
QString describe(const Row& r, const QString& before = QString()) {
    QString text = before;
    mds::DescribeAssessment(false, nullptr, text, r.aa8a, r.aa8b, r.raps, r.sectS, r.tandU, r.status,
                            r.qtype, r.facOp, r.modification, r.inactivation, r.screens, r.quick);
    return text;
}

// First row traced: kind "AM" gives "Admission", RAPs "*" gives "RAPs", Section S "*" with "T"
// gives "S&T", code "1" gives "5 day", status "2" gives "New".
TEST(DescribeAssessment, Descriptions) {
    const struct {
        Row row;
        const char* text;
    } cases[] = {
        {{"01", "1", "*", "*", "T", "2", "", "", false, false, "", ""},
         "Admission (RAPs, S&T, 5 day) (Status=New"},
        {{"07", "", "", "*", "", "5", "", "", false, false, "", ""},
         "Discharge Tracking(Sec. S, Rtn anticipated) (Status=Export Ready"},
        {{"05", "", "", "", "", "2", "", "", false, false, "", ""}, "Quarterly (Partial)() (Status=New"},
        {{"05", "", "", "", "", "3", "RUG97", "", false, false, "", ""},
         "Quarterly (Partial)(RUGIII-97) (Status=Exported"},
        {{"10", "", "*", "", "U", "0", "STATE", "", false, false, "", ""},
         "Quarterly (Partial)(RAPs, U, State, Sig. correct.) (Status=In Use"},
        {{"05", "1", "", "", "", "7", "", "", true, false, "21", ""},
         "Modification of Quarterly (MPAF)(T, 5 day) (Status=Modified"},
        {{"05", "1", "", "", "", "8", "", "", true, true, "", "S"},
         "Inactivation of Quarterly (MPAF + Options)(T, 5 day) (Status=Inactivated"},
        // An admission always shows RAPs: its kind sets the option.
        {{"01", "", "", "", "", "1", "", "", false, false, "", ""}, "Admission (RAPs) (Status=Completed DE"},
        {{"03", "6", "", "*", "*", "6", "", "", false, false, "", ""},
         "Full (RAPs, S&T&U, Sig. change, Other state) (Status=RAPs Review"},
        {{"02", "", "", "*", "U", "4", "", "", false, false, "", ""},
         "Full (RAPs, S&U, Annual) (Status=Hidden"},
        {{"00", "8", "", "", "", "2", "", "", false, false, "", "M"},
         "Other (MPAF)(T, Other Medcr) (Status=New"},
        {{"00", "6", "*", "", "*", "2", "", "", false, false, "", ""},
         "Other Assessment(RAPs, Other state) (Status=New"},
        {{"09", "", "*", "", "*", "2", "", "", false, false, "", ""}, "Reentry Tracking() (Status=New"},
        {{"06", "", "", "", "", "2", "", "", false, false, "", ""},
         "Discharge Tracking(Rtn not anticip.) (Status=New"},
        // No kind, unknown status: "Full (" and no status text.
        {{"01", "3", "", "", "", "9", "", "", false, false, "", ""}, "Full (60 day) (Status="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(c.row), QString::fromLatin1(c.text));
    }
}

TEST(DescribeAssessment, AppendsToTheGivenText) {
    const Row r{"05", "", "", "", "", "2", "", "", false, false, "", ""};
    EXPECT_EQ(describe(r, "12/01/2003 "), "12/01/2003 Quarterly (Partial)() (Status=New");
}

// Logs each setText as "column:text"; setCol throws while failSetCol is set.
class FakeGrid : public mds::DescribeGrid {
public:
    int col() const override { return col_; }
    void setCol(int c) override {
        if (failSetCol) throw std::runtime_error("no such column");
        col_ = c;
    }
    void setText(const QString& t) override {
        log << QStringLiteral("%1:%2").arg(col_).arg(t);
    }
    int col_ = 3;
    bool failSetCol = false;
    QStringList log;
};

// The grid gets an empty text and the description in starting column 3, then the status in column
// 5, where it is left.
TEST(DescribeAssessment, WritesDescriptionAndStatusIntoTheGrid) {
    FakeGrid grid;
    QString text = "x";
    mds::DescribeAssessment(true, &grid, text, "01", "1", "*", "*", "T", "2", "", "", false, false, "", "");
    EXPECT_EQ(text, "xAdmission (RAPs, S&T, 5 day) (Status=New");
    EXPECT_EQ(grid.log, QStringList({"3:", "3:Admission (RAPs, S&T, 5 day)", "5:New"}));
    EXPECT_EQ(grid.col_, 5);
}

// A throwing column move does not stop the call, and the string matches the one built with no
// grid.
TEST(DescribeAssessment, GridFailuresArePassedOver) {
    FakeGrid grid;
    grid.failSetCol = true;
    QString text;
    mds::DescribeAssessment(true, &grid, text, "05", "", "", "", "", "5", "", "", false, false, "", "");
    EXPECT_EQ(text, "Quarterly (Partial)() (Status=Export Ready");
    // The column did not move; the status text still went to the current cell.
    EXPECT_EQ(grid.log, QStringList({"3:", "3:Quarterly (Partial)()", "3:Export Ready"}));

    QString noGrid;
    mds::DescribeAssessment(true, nullptr, noGrid, "05", "", "", "", "", "5", "", "", false, false, "", "");
    EXPECT_EQ(noGrid, text);
}

TEST(StatusText, CodesAndUnknown) {
    const char* texts[] = {"In Use", "Completed DE", "New", "Exported", "Hidden",
                           "Export Ready", "RAPs Review", "Modified", "Inactivated"};
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(mds::AssessmentStatusText(QString::number(i)), texts[i]);
    EXPECT_EQ(mds::AssessmentStatusText("9"), "");
    EXPECT_EQ(mds::AssessmentStatusText(""), "");
    EXPECT_EQ(mds::AssessmentStatusText("22"), "");
}

// Checks the day against month and leap year, accepts one-digit month and day, rejects month 13
// and year 0099.
TEST(IsValidDate, Dates) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"02/29/2004", true}, {"02/30/2004", false}, {"01/01/0099", false}, {"2/3/2004", true},
        {"12/31/1999", true}, {"13/01/2000", false}, {"", false},           {"abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(mds::IsValidDate(c.text), c.valid) << c.text;
}

}  // namespace
