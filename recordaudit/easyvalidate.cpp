/*
 * Runs the record edits either over a whole file, writing a text report, or over one record
 * string, returning the findings in two parallel lists. The MPAF entry points first store the
 * facility's MPAF option and AB5 flag with the validation settings. The entry points without Ver2
 * forward with IgnoreExtraData false, and every call runs inside a BatchCheckScope. The file check
 * loads the dictionary collections once and reads the file line by line. It sends A0 lines to the
 * header check, Z0 lines to the trailer check, and other classified lines through the parameters'
 * pass and the data check. It writes one block per record and then a summary.
 */
#include "recordaudit/easyvalidate.h"

#include "platform/runtime/strings.h"
#include "recordaudit/basassessmentparms.h"
#include "recordaudit/basheadertrailer.h"
#include "recordaudit/basmdsvalidshare.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/recordedits.h"

#include <QFile>
#include <cstdint>
#include <limits>

namespace {

// A failing edit ends itself; the file check goes on with the next step.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// An option outside these three cases leaves the stored MPAF option as it was. The AB5 flag is
// stored in every case.
void storeMpafSetting(MPAF_OPTION option, bool hasab5) {
    switch (option) {
    case MPAF_Minimum:
        mdsvalid::SetMPAFoption(QStringLiteral("M"));
        break;
    case MPAF_Minimum_Plus_Options_on_Quarterly:
        mdsvalid::SetMPAFoption(QStringLiteral("S"));
        break;
    case MPAF_Minimum_Plus_Full_on_Quarterly:
        mdsvalid::SetMPAFoption(QStringLiteral("F"));
        break;
    }
    mdsvalid::SetHasAB5(hasab5);
}

// Line-at-a-time reader over the whole file: a line ends at LF, with or
// without CR before it; a last line without an end still counts.
class LineReader {
public:
    // The whole file is held in memory and cut into lines, with Latin-1 mapping each byte to one
    // character.
    explicit LineReader(QByteArray data) : data_(std::move(data)) {}
    bool atEnd() const { return pos_ >= data_.size(); }
    QString next() {
        // For "A0x\r\nZ0y", the first call returns "A0x" and the second "Z0y". A CR is dropped
        // only just before the LF or the end of data, and a file that ends in LF yields no empty
        // last line.
        qsizetype end = data_.indexOf('\n', pos_);
        const qsizetype stop = end < 0 ? data_.size() : end;
        qsizetype len = stop - pos_;
        if (len > 0 && data_.at(pos_ + len - 1) == '\r') --len;
        QString line = QString::fromLatin1(data_.constData() + pos_, len);
        pos_ = end < 0 ? data_.size() : end + 1;
        return line;
    }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Counters of the check are 16-bit, as the report's readers expect.
struct CheckOverflow {};
// At 32767 the counter throws instead of wrapping. In CheckRecordFile that ends the loop before
// the summary, so a file of 32767 lines or more gets no summary.
void increment(std::int16_t& counter) {
    if (counter == std::numeric_limits<std::int16_t>::max()) throw CheckOverflow{};
    ++counter;
}

class Report {
public:
    // Each line is written as Latin-1 and ended with CR LF.
    void line(const QString& text) {
        out_ += text.toLatin1();
        out_ += "\r\n";
    }
    // A block is the title, then "   None" or each finding indented three spaces, then an empty
    // line. trimFindings strips the blanks around each finding's text.
    void block(const QString& title, const MDSErrorSet& errors, bool trimFindings) {
        line(title);
        if (errors.Count() == 0) line(QStringLiteral("   None"));
        for (const auto& e : errors)
            line("   " + (trimFindings ? rt::Trim(e->errorstring) : e->errorstring));
        line(QString());
    }
    const QByteArray& bytes() const { return out_; }

private:
    QByteArray out_;
};

// These codes are the quarter type the data check takes, and any value not listed gives an empty
// string.
QString quarterText(quartertype q) {
    switch (q) {
    case QuarterType_Standard: return QStringLiteral("STD");
    case QuarterType_RUG95: return QStringLiteral("RUG95");
    case QuarterType_RUG97: return QStringLiteral("RUG97");
    case QuarterType_State: return QStringLiteral("STATE");
    case QuarterType_MPAF: return QStringLiteral("MPAF");
    }
    return QString();
}

// Both T and U give "*", either one alone gives its letter, and excluded gives an empty string.
QString tandUText(T_and_U_Option t) {
    switch (t) {
    case T_and_U_Included: return QStringLiteral("*");
    case T_only_Included: return QStringLiteral("T");
    case U_only_Included: return QStringLiteral("U");
    case T_and_U_Excluded: break;
    }
    return QString();
}

}  // namespace

void CheckRecordFile(const QString& inputFile, const QString& reportFile, bool Include_Warnings,
                     const QString& applicationPath, bool AllowRapsOnOM, bool IgnoreExtraData) {
    // An input that cannot be read checks as an empty file.
    QByteArray input;
    {
        QFile in(inputFile);
        if (in.open(QIODevice::ReadOnly)) input = in.readAll();
    }
    // Any old report is removed first. If the new one then cannot be opened, the function returns
    // and leaves no report.
    if (FileExists(reportFile)) QFile::remove(reportFile);

    std::shared_ptr<MDSVarCollection> mdsVars;
    std::shared_ptr<HeaderTrailerCollection> headerVars;
    std::shared_ptr<HeaderTrailerCollection> trailerVars;
    {
        // The service is needed only to load the dictionary. The collections it returns are shared
        // pointers, so they stay usable after it is destroyed. The file name is joined to
        // applicationPath as is, so callers pass the path with a trailing backslash.
        MDSValidate service;
        service.LoadCollections(applicationPath + QStringLiteral("MDSDICT.MDB"), QString(),
                                applicationPath);
        mdsVars = service.MDSVars();
        headerVars = service.HeaderVars();
        trailerVars = service.TrailerVars();
    }

    QFile out(reportFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;

    Report report;
    try {
        std::int16_t lineNumber = 1;
        // running counts every record up to and including the current one, and it is the count the
        // trailer check receives.
        std::int16_t headers = 0, data = 0, trailers = 0, running = 0;
        // These are declared outside the loop and passed by reference to each data line's
        // parameters pass, so whatever one line leaves in them is still there for the next.
        bool hasAB = false, hasAC = false, hasSdata = false, hasab5 = false;
        QString facOp, raps, tandU, aa8a, aa8b;
        LineReader reader(std::move(input));
        while (!reader.atEnd()) {
            const QString line = reader.next();
            const QString number = QString::number(lineNumber);
            QString message;
            // A line that does not classify as a record gets no block, and message is not written
            // to the report. The line number still advances.
            if (ClassifyRecordLine(line, lineNumber, message, false)) {
                const QString kind = line.left(2);
                MDSErrorSet errors;
                if (kind == QLatin1String("A0")) {
                    guarded([&] { CheckHeaderRecord(line, *headerVars, errors); });
                    report.block("Error(s) for a header record (Line " + number + "):", errors,
                                 false);
                    // A header is counted after its check. A trailer is counted before its check,
                    // so the running count given to CheckTrailerRecord includes the trailer
                    // itself.
                    increment(headers);
                    increment(running);
                } else if (kind == QLatin1String("Z0")) {
                    increment(trailers);
                    increment(running);
                    guarded([&] { CheckTrailerRecord(running, line, *trailerVars, errors); });
                    report.block("Error(s) for a trailer record.  (Line " + number + "):", errors,
                                 false);
                } else {
                    increment(running);
                    increment(data);
                    // The items stay as the parameters' pass cut them: the record
                    // check takes the cut record and does not cut it again.
                    QString cut;
                    bool isCut = false;
                    // If the parameters' pass throws, isCut stays false and cut is ignored.
                    guarded([&] {
                        DeriveAssessmentParms(line, *mdsVars, hasAB, hasAC, hasSdata, facOp, raps,
                                              tandU, aa8a, aa8b, hasab5, &cut);
                        isCut = true;
                    });
                    // !isCut asks the data check to cut the raw line itself only when the pass
                    // failed. This call is not guarded, so an exception from it reaches the outer
                    // catch and ends the file.
                    CheckDataRecord(isCut ? cut : line, *mdsVars, hasAB, hasAC, errors, true,
                                    QString(), raps == QLatin1String("*"), !isCut, true, tandU,
                                    Include_Warnings, AllowRapsOnOM, IgnoreExtraData);
                    // The block title quotes the 18 characters at Mid position 167 of the raw
                    // line, trimmed.
                    report.block("Error(s) for an assessment record.  (" +
                                     rt::Trim(rt::Mid(line, 167, 18)) + ", line " + number + "):",
                                 errors, true);
                }
            }
            // Advanced for every line, classified or not, so block titles match the file's own
            // line numbers.
            increment(lineNumber);
        }
        // The three counts are summed as int, so the total is not held to 16 bits.
        report.line("Error Check Complete.  Checked " +
                    QString::number(int(headers) + int(data) + int(trailers)) + " records.");
        report.line("  Header records checked=" + QString::number(headers));
        report.line("  Data records checked=" + QString::number(data));
        report.line("  Trailer records checked=" + QString::number(trailers));
    } catch (...) {
        // The blocks written so far stay; no summary follows.
    }
    // The report is written once, at the end, and includes the blocks kept after any exception in
    // the loop.
    out.write(report.bytes());
    out.close();
}

// Forwards with IgnoreExtraData false. The forwarded call stores the MPAF settings.
void EasyValidate::Error_Check_MDS_File_MPAF(const QString& Input_Data_Path_FileName,
                                             const QString& Output_Error_Path_FileName,
                                             bool Include_Warnings,
                                             const QString& Application_Path, bool AllowRapsOnOM,
                                             MPAF_OPTION MPAFoption,
                                             const QString& GeneralXML_Parameters, bool hasab5) {
    Error_Check_MDS_File_MPAF_Ver2(Input_Data_Path_FileName, Output_Error_Path_FileName,
                                   Include_Warnings, Application_Path, AllowRapsOnOM, MPAFoption,
                                   GeneralXML_Parameters, hasab5, false);
}

// Leaves the stored MPAF option and AB5 flag as they are, then forwards with IgnoreExtraData
// false.
void EasyValidate::Error_Check_MDS_File(const QString& Input_Data_Path_FileName,
                                        const QString& Output_Error_Path_FileName,
                                        bool Include_Warnings, const QString& Application_Path,
                                        bool AllowRapsOnOM) {
    Error_Check_MDS_File_Ver2(Input_Data_Path_FileName, Output_Error_Path_FileName,
                              Include_Warnings, Application_Path, AllowRapsOnOM, false);
}

void EasyValidate::Error_Check_MDS_File_MPAF_Ver2(
    const QString& Input_Data_Path_FileName, const QString& Output_Error_Path_FileName,
    bool Include_Warnings, const QString& Application_Path, bool AllowRapsOnOM,
    MPAF_OPTION MPAFoption, const QString& GeneralXML_Parameters, bool hasab5,
    bool IgnoreExtraData) {
    Q_UNUSED(GeneralXML_Parameters);
    mdsvalid::BatchCheckScope batch;
    // The settings are stored inside this call's BatchCheckScope and before the file is read.
    storeMpafSetting(MPAFoption, hasab5);
    guarded([&] {
        // The path gets a trailing backslash because CheckRecordFile joins it directly to
        // MDSDICT.MDB and the report layout files.
        CheckRecordFile(Input_Data_Path_FileName, Output_Error_Path_FileName, Include_Warnings,
                        AppendBackslash(Application_Path), AllowRapsOnOM, IgnoreExtraData);
    });
}

void EasyValidate::Error_Check_MDS_File_Ver2(const QString& Input_Data_Path_FileName,
                                             const QString& Output_Error_Path_FileName,
                                             bool Include_Warnings,
                                             const QString& Application_Path, bool AllowRapsOnOM,
                                             bool IgnoreExtraData) {
    mdsvalid::BatchCheckScope batch;
    guarded([&] {
        CheckRecordFile(Input_Data_Path_FileName, Output_Error_Path_FileName, Include_Warnings,
                        AppendBackslash(Application_Path), AllowRapsOnOM, IgnoreExtraData);
    });
}

// This scope is still open when the forwarded chain reaches EasyMDSErrorCheck_Ver2, which opens
// its own.
rt::Variant EasyValidate::EasyMDSErrorCheck_MPAF(
    const QString& DataString, const QString& Path_To_MDSDICT_MDB,
    const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
    bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
    bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U, bool Include_Warnings,
    QStringList& Return_Array_Error_Text, QStringList& Return_Array_Error_Type,
    bool AllowRapsOnOM, MPAF_OPTION MPAFoption, const QString& GeneralXML_Parameters,
    bool hasab5) {
    Q_UNUSED(GeneralXML_Parameters);
    mdsvalid::BatchCheckScope batch;
    storeMpafSetting(MPAFoption, hasab5);
    return EasyMDSErrorCheck(DataString, Path_To_MDSDICT_MDB, Path_To_Application,
                             Section_AB_Optional, Section_AC_Optional, Include_SectionS,
                             Quarter_Type, RAP_Override, Ignored_Values_Not_Blank_That_Should_Be,
                             T_and_U, Include_Warnings, Return_Array_Error_Text,
                             Return_Array_Error_Type, AllowRapsOnOM);
}

rt::Variant EasyValidate::EasyMDSErrorCheck(
    const QString& DataString, const QString& Path_To_MDSDICT_MDB,
    const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
    bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
    bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U, bool Include_Warnings,
    QStringList& Return_Array_Error_Text, QStringList& Return_Array_Error_Type,
    bool AllowRapsOnOM) {
    return EasyMDSErrorCheck_Ver2(DataString, Path_To_MDSDICT_MDB, Path_To_Application,
                                  Section_AB_Optional, Section_AC_Optional, Include_SectionS,
                                  Quarter_Type, RAP_Override,
                                  Ignored_Values_Not_Blank_That_Should_Be, T_and_U,
                                  Include_Warnings, Return_Array_Error_Text,
                                  Return_Array_Error_Type, AllowRapsOnOM, false);
}

rt::Variant EasyValidate::EasyMDSErrorCheck_MPAF_Ver2(
    const QString& DataString, const QString& Path_To_MDSDICT_MDB,
    const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
    bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
    bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U, bool Include_Warnings,
    QStringList& Return_Array_Error_Text, QStringList& Return_Array_Error_Type,
    bool AllowRapsOnOM, MPAF_OPTION MPAFoption, const QString& GeneralXML_Parameters,
    bool hasab5, bool IgnoreExtraData) {
    Q_UNUSED(GeneralXML_Parameters);
    mdsvalid::BatchCheckScope batch;
    storeMpafSetting(MPAFoption, hasab5);
    return EasyMDSErrorCheck_Ver2(DataString, Path_To_MDSDICT_MDB, Path_To_Application,
                                  Section_AB_Optional, Section_AC_Optional, Include_SectionS,
                                  Quarter_Type, RAP_Override,
                                  Ignored_Values_Not_Blank_That_Should_Be, T_and_U,
                                  Include_Warnings, Return_Array_Error_Text,
                                  Return_Array_Error_Type, AllowRapsOnOM, IgnoreExtraData);
}

rt::Variant EasyValidate::EasyMDSErrorCheck_Ver2(
    const QString& DataString, const QString& Path_To_MDSDICT_MDB,
    const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
    bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
    bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U, bool Include_Warnings,
    QStringList& Return_Array_Error_Text, QStringList& Return_Array_Error_Type,
    bool AllowRapsOnOM, bool IgnoreExtraData) {
    mdsvalid::BatchCheckScope batch;
    const QString quarter = quarterText(Quarter_Type);
    const QString tandU = tandUText(T_and_U);
    MDSErrorSet errors;
    guarded([&] {
        MDSValidate service;
        // Path_To_MDSDICT_MDB names the folder, and the file name is added here. If loading fails,
        // the guarded block ends and this call adds no findings.
        service.LoadCollections(AppendBackslash(Path_To_MDSDICT_MDB) + "MDSDICT.MDB", QString(),
                                AppendBackslash(Path_To_Application));
        const QString kind = DataString.left(2);
        // The record kind comes from the first two characters, as in the file check. The trailer
        // check gets -1 in place of a running count.
        if (kind == QLatin1String("A0")) {
            auto header = service.HeaderVars();
            guarded([&] { CheckHeaderRecord(DataString, *header, errors); });
        } else if (kind == QLatin1String("Z0")) {
            auto trailer = service.TrailerVars();
            guarded([&] { CheckTrailerRecord(-1, DataString, *trailer, errors); });
        } else {
            auto items = service.MDSVars();
            CheckDataRecord(DataString, *items, Section_AB_Optional, Section_AC_Optional, errors,
                            Include_SectionS, quarter, RAP_Override, true,
                            Ignored_Values_Not_Blank_That_Should_Be, tandU, Include_Warnings,
                            AllowRapsOnOM, IgnoreExtraData);
        }
    });
    // Findings are appended after whatever the caller's lists already hold, with text and type at
    // the same index, and the lists are not cleared here. Findings made before a failure are still
    // returned. The return value is always an empty Variant.
    for (const auto& e : errors) {
        const qsizetype n = Return_Array_Error_Text.size();
        Return_Array_Error_Text.resize(n + 1);
        Return_Array_Error_Type.resize(n + 1);
        Return_Array_Error_Text[n] = e->errorstring;
        Return_Array_Error_Type[n] = e->errortype;
    }
    return {};
}
