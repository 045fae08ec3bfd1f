// The submission file check, its report, the line test and the
// self-contained single-record check, over the shipped dictionary.
#include "platform/runtime/clock.h"
#include "platform/ui/testing.h"
#include "recordaudit/easyvalidate.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/mdsvalidsettings.h"
#include "samplerecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sample::Kind;

namespace {

// Each test gets the shipped dictionary's item, header and trailer collections. It also gets
// builders for sample lines and checkFile, which runs the whole-file check through a temporary
// input and report file. A prompt guard and a clock fixed at 9:00 on 1 Feb 2004 live for the whole
// test.
class FileCheck : public ::testing::Test {
protected:
    // The test is skipped when MDS_BIN_DIR is unset or holds no MDSDICT.MDB. The three collections
    // loaded here feed the header, record and trailer builders below.
    void SetUp() override {
        bin_ = qEnvironmentVariable("MDS_BIN_DIR");
        if (bin_.isEmpty() || !QFile::exists(QDir(bin_).filePath("MDSDICT.MDB")))
            GTEST_SKIP() << "no shipped dictionary";
        MDSValidate v;
        v.LoadCollections(QDir(bin_).filePath("MDSDICT.MDB"), QString(), bin_);
        items_ = v.MDSVars();
        header_ = v.HeaderVars();
        trailer_ = v.TrailerVars();
        // The MPAF option and the AB5 flag are process-wide settings that the file and
        // single-record checks store into, so each test starts from an empty option and no AB5.
        mdsvalid::SetMPAFoption(QString());
        mdsvalid::SetHasAB5(false);
    }

    QString admission(const QMap<QString, QString>& changes = {}) {
        return sample::Record(*items_, Kind::Admission, changes);
    }
    QString quarterly() { return sample::Record(*items_, Kind::Quarterly); }
    QString header() { return sample::Header(*header_); }
    // count is the record count the trailer claims. CleanFile uses 4 for a four-line file, which
    // includes the header and trailer; FindingsOfHeader uses 5 on a two-line file to force a count
    // mismatch.
    QString trailer(int count) { return sample::Trailer(*trailer_, count); }

    // Runs the file check on the lines and returns the report's lines.
    std::string checkFile(const QStringList& lines, bool warnings = true) {
        const QString input = dir_.filePath("in.txt");
        const QString report = dir_.filePath("report.txt");
        QFile in(input);
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        // Each line is written in Latin-1 and ended with CRLF. An empty list writes a zero-length
        // file.
        for (const QString& line : lines) in.write((line + "\r\n").toLatin1());
        in.close();
        // bin_ is passed as the directory the checker takes its dictionary from; warnings passes
        // through unchanged.
        EasyValidate().Error_Check_MDS_File(input, report, warnings, bin_, false);
        QFile out(report);
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(out.readAll());
        // The report must end with CRLF. Chopping that final terminator before splitting keeps the
        // split from yielding a trailing empty element, so the joined result compares directly
        // with sample::Lines.
        EXPECT_TRUE(text.endsWith("\r\n"));
        return text.chopped(2).split("\r\n").join('\n').toStdString();
    }

    QString bin_;
    QTemporaryDir dir_;
    std::shared_ptr<MDSVarCollection> items_;
    std::shared_ptr<HeaderTrailerCollection> header_;
    std::shared_ptr<HeaderTrailerCollection> trailer_;
    ui::testing::ScriptedPrompterGuard noBoxes_;  // a batch check never waits on a box
    // Pinning now to 1 Feb 2004 keeps date findings, such as the window date at R2B, independent
    // of the day the tests run.
    rt::ClockGuard clock_{
        std::make_shared<rt::FixedClock>(QDateTime(QDate(2004, 2, 1), QTime(9, 0)))};
};

TEST_F(FileCheck, CleanFileGivesOneBlockPerRecordAndTheSummary) {
    // With the trailer count matching all four lines, each record's block reads "None". The
    // summary then counts one header, two data records and one trailer.
    EXPECT_EQ(checkFile({header(), admission(), quarterly(), trailer(4)}),
              sample::Lines({"Error(s) for a header record (Line 1):", "   None", "",
                             "Error(s) for an assessment record.  (OBRIEN, line 2):", "   None", "",
                             "Error(s) for an assessment record.  (OBRIEN, line 3):", "   None", "",
                             "Error(s) for a trailer record.  (Line 4):", "   None", "",
                             "Error Check Complete.  Checked 4 records.",
                             "  Header records checked=1", "  Data records checked=2",
                             "  Trailer records checked=1"}));
}

TEST_F(FileCheck, RejectedLinesGetNoBlockAndEmptyLinesAreChecked) {
    const std::string report = checkFile({admission(), header(), header(), "C0" + admission().mid(2),
                                          admission({{"AA2", "3"}}), trailer(2), ""});
    const auto& aa2 = items_->Item("AA2");
    const std::string checked =
        sample::Lines({"Error(s) for an assessment record.  (OBRIEN, line 5):",
                       "   ERROR:The value is out of range. (3) (AA2." + aa2->form_desc + ")", "",
                       "Error(s) for a trailer record.  (Line 6):", "   None", "",
                       "Error(s) for an assessment record.  (, line 7):",
                       "   FATAL:The MDS data string is not the correct byte length.",
                       "   ERROR:The Data End character must be '%'.",
                       "   ERROR:A value is required for this field. (REC_ID.Record ID)"});
    const std::string summary =
        sample::Lines({"", "Error Check Complete.  Checked 3 records.", "  Header records checked=0",
                       "  Data records checked=2", "  Trailer records checked=1"});
    EXPECT_EQ(report.substr(0, checked.size()), checked);
    // An ASSERT is needed because substr with a start past the end throws, which would happen if
    // the report were shorter than the summary.
    ASSERT_GT(report.size(), summary.size());
    EXPECT_EQ(report.substr(report.size() - summary.size()), summary);
}

TEST_F(FileCheck, FindingsOfHeaderAndTrailerAndAnEmptyFile) {
    QString badHeader = header();
    // start_pos is 1-based, so one is subtracted to get the QString index of TEST_SW before its
    // single character is overwritten.
    badHeader.replace(header_->Item("TEST_SW")->start_pos - 1, 1, "2");
    const std::string report = checkFile({badHeader, trailer(5)});
    EXPECT_NE(report.find("Error(s) for a header record (Line 1):\n   ERROR:TEST_SW The value at "),
              std::string::npos);
    EXPECT_NE(report.find("   FATAL:The trailer record count does not match the number of "
                          "records imported.\n"),
              std::string::npos);
    // An empty file produces no blocks, only the summary with every count at zero.
    EXPECT_EQ(checkFile({}), sample::Lines({"Error Check Complete.  Checked 0 records.",
                                            "  Header records checked=0",
                                            "  Data records checked=0",
                                            "  Trailer records checked=0"}));
}

TEST_F(FileCheck, BatchCheckShowsNoBoxAndEndsClearedForInvalidWindowDates) {
    // Outside a batch check this date would stop on a message box.
    const std::string report = checkFile({header(), admission({{"R2B", "20040231"}}), trailer(3)});
    EXPECT_NE(report.find("Checked 3 records."), std::string::npos);
    // The batch flag must be clear once the file check returns, even after a date that would
    // otherwise have prompted.
    EXPECT_FALSE(mdsvalid::BatchCheck());
}

TEST_F(FileCheck, LineTest) {
    MDSValidate v;
    QString message = "unchanged";
    // "B0" plus line.mid(2) gives a 1812-character line of blanks, which the line test accepts.
    const QString line(1812, QChar(' '));
    EXPECT_TRUE(v.IsValidMDSString("B0" + line.mid(2), 2, message));
    // A passing line leaves message exactly as the caller set it.
    EXPECT_EQ(message, "unchanged");
    EXPECT_FALSE(v.IsValidMDSString("A0" + line.mid(2), 3, message));
    EXPECT_EQ(message, "Line 3starts with A0; only line 1 should start with A0.");
    EXPECT_FALSE(v.IsValidMDSString("B0" + line.mid(2), 1, message));
    EXPECT_EQ(message, "Line 1 should start with A0.  The A0 record contains facility information.");
    EXPECT_TRUE(v.IsValidMDSString2("B0" + line.mid(2), 1, message, true));
    EXPECT_FALSE(v.IsValidMDSString("C0" + line.mid(2), 4, message));
    EXPECT_EQ(message, "Line 4 does not start with A0, B0, M0, X0, or Z0.");
    // A short line returns true yet sets a notice that it is ignored, so a true result alone does
    // not mean the line has full length. The length notice also wins over the C0 prefix, which is
    // not reported.
    EXPECT_TRUE(v.IsValidMDSString("C0", 12, message));
    EXPECT_EQ(message, "The data on line 12 is not 1814 in length.  Ignoring.");
    // A trailing CRLF on a Z0 line does not make it fail.
    EXPECT_TRUE(v.IsValidMDSString("Z0" + line.mid(2) + "\r\n", 9, message));
}

TEST_F(FileCheck, SingleRecordCheckAppendsToTheCallersArrays) {
    EasyValidate easy;
    // All arguments except the record and the two lists are fixed here, so each call differs only
    // in what is checked and where findings go.
    auto check = [&](const QString& record, QStringList& text, QStringList& type) {
        easy.EasyMDSErrorCheck(record, bin_, bin_, false, false, true, QuarterType_Standard, true,
                               false, T_and_U_Excluded, true, text, type, false);
    };
    QStringList text = {"earlier 1", "earlier 2"};
    QStringList type = {"ERROR", "ERROR"};
    // The check appends to the caller's lists: the two earlier entries stay, and the single AA2
    // finding lands at index 2 with its type listed separately.
    check(admission({{"AA2", "3"}}), text, type);
    ASSERT_EQ(text.size(), 3);
    ASSERT_EQ(type.size(), 3);
    EXPECT_EQ(text.at(0), "earlier 1");
    EXPECT_EQ(text.at(2),
              "ERROR:The value is out of range. (3) (AA2." + items_->Item("AA2")->form_desc + ")");
    EXPECT_EQ(type.at(2), "ERROR");

    QStringList emptyText, emptyType;
    // Three planted faults give exactly three entries when the lists start empty.
    check(admission({{"AA2", "3"}, {"AA1A", "Mary"}, {"AA5A", "000123456"}}), emptyText,
          emptyType);
    EXPECT_EQ(emptyText.size(), 3);
    EXPECT_EQ(emptyType.size(), 3);
    // A trailer checked alone has no count to compare with.
    QStringList trailerText, trailerType;
    // The 99 would mismatch in a file check, but here it yields no findings and the batch flag
    // ends clear.
    check(trailer(99), trailerText, trailerType);
    EXPECT_EQ(trailerText, QStringList());
    EXPECT_FALSE(mdsvalid::BatchCheck());
}

TEST_F(FileCheck, MpafMembersStoreTheOption) {
    const QString empty = dir_.filePath("empty.txt");
    // The temporary QFile creates an empty file and closes it when the statement ends.
    QFile(empty).open(QIODevice::WriteOnly);
    EasyValidate easy;
    // The final true sets the AB5 flag, and the Minimum Plus Options choice is stored as option
    // "S".
    easy.Error_Check_MDS_File_MPAF(empty, dir_.filePath("r.txt"), false, bin_, false,
                                   MPAF_Minimum_Plus_Options_on_Quarterly, QString(), true);
    EXPECT_EQ(mdsvalid::MPAFoption(), "S");
    EXPECT_TRUE(mdsvalid::HasAB5());
    // An enum value of 7, outside the named choices, leaves the stored "S" in place, while the AB5
    // flag still follows the last argument, false.
    easy.Error_Check_MDS_File_MPAF(empty, dir_.filePath("r.txt"), false, bin_, false,
                                   static_cast<MPAF_OPTION>(7), QString(), false);
    EXPECT_EQ(mdsvalid::MPAFoption(), "S");
    EXPECT_FALSE(mdsvalid::HasAB5());
    QStringList text, type;
    // The single-record MPAF variant stores its option too: Full on Quarterly becomes "F".
    easy.EasyMDSErrorCheck_MPAF(trailer(1), bin_, bin_, false, false, true, QuarterType_Standard,
                                true, false, T_and_U_Excluded, true, text, type, false,
                                MPAF_Minimum_Plus_Full_on_Quarterly, QString(), false);
    EXPECT_EQ(mdsvalid::MPAFoption(), "F");
}

}  // namespace
