/*
 * Implements MDSValidate as a thin layer over the record-audit routines. Each member forwards to
 * one routine, such as CheckDataRecord, CheckHeaderRecord or DeriveAssessmentParms, inside
 * guarded, which swallows any exception. The shorter entry points chain to the longer ones and
 * fill in defaults: IgnoreExtraData is false and hasab5 is discarded. The MPAF forms store the
 * MPAF option, and hasab5 where given, through mdsvalid before delegating, so those settings
 * outlive the call. One record builder, held in a function-local static, is shared by every
 * instance, and constructing an MDSValidate installs the library's builder when none is set.
 */
#include "recordaudit/mdsvalidate.h"

#include "recordaudit/basassessmentparms.h"
#include "recordaudit/build1814record.h"
#include "recordaudit/basheadertrailer.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/recordbuilder.h"
#include "recordaudit/recordedits.h"

namespace {

// Every member skips a failing step and returns normally.
template <typename F>
void guarded(F&& step) {
    // Catches everything, including non-standard exceptions; the caller cannot tell whether step
    // finished.
    try {
        step();
    } catch (...) {
    }
}

// Initialized on first use and shared by every MDSValidate and every caller of SetRecordBuilder.
RecordBuilder& builderSlot() {
    static RecordBuilder builder;
    return builder;
}

}  // namespace

// Hands back the previous builder so the caller can restore it. Passing an empty builder leaves
// the slot empty until the next MDSValidate is constructed.
RecordBuilder SetRecordBuilder(RecordBuilder builder) {
    RecordBuilder old = std::move(builderSlot());
    builderSlot() = std::move(builder);
    return old;
}

const RecordBuilder& CurrentRecordBuilder() { return builderSlot(); }

// All three collections are created here, so the accessors below normally find them already set.
MDSValidate::MDSValidate()
    : mdsVars_(std::make_shared<MDSVarCollection>()),
      headerVars_(std::make_shared<HeaderTrailerCollection>()),
      trailerVars_(std::make_shared<HeaderTrailerCollection>()) {
    // The record builder of this library, unless a caller installed another.
    if (!CurrentRecordBuilder()) InstallRecordBuilder();
}

MDSValidate::~MDSValidate() = default;

std::shared_ptr<MDSVarCollection> MDSValidate::MDSVars() {
    // Recreates the collection when the pointer is empty, so callers always receive a non-null
    // pointer.
    if (!mdsVars_) mdsVars_ = std::make_shared<MDSVarCollection>();
    return mdsVars_;
}

std::shared_ptr<HeaderTrailerCollection> MDSValidate::HeaderVars() {
    if (!headerVars_) headerVars_ = std::make_shared<HeaderTrailerCollection>();
    return headerVars_;
}

std::shared_ptr<HeaderTrailerCollection> MDSValidate::TrailerVars() {
    if (!trailerVars_) trailerVars_ = std::make_shared<HeaderTrailerCollection>();
    return trailerVars_;
}

void MDSValidate::LoadCollections(const QString& locdictpath, const QString& loctablename,
                                  const QString& apppath) {
    Q_UNUSED(apppath);
    // Each load has its own guard, so a failing data-item load still lets the header and trailer
    // loads run.
    guarded([&] { LoadDataItems(*MDSVars(), locdictpath, loctablename); });
    // Header and trailer loads pass the member pointers directly and differ only in the final
    // flag, which is true for the header.
    guarded([&] { LoadHeaderTrailerItems(locdictpath, QString(), headerVars_, true); });
    guarded([&] { LoadHeaderTrailerItems(locdictpath, QString(), trailerVars_, false); });
}

rt::Variant MDSValidate::Init_ArrayData_from_MDS_MDB(jet::Recordset& locmds,
                                                     jet::Recordset& locmds2,
                                                     MDSVarCollection& mds_vars,
                                                     QString& locexportrecord,
                                                     jet::Database& gdbclinicaldata) {
    // Stays false when no builder is installed or the builder throws, so the Variant holds false
    // in both cases.
    bool built = false;
    guarded([&] {
        const RecordBuilder& build = CurrentRecordBuilder();
        if (build)
            built = build(locmds, locmds2, mds_vars, locexportrecord, gdbclinicaldata,
                          mdsvalid::MPAFoption());
    });
    return rt::Variant(built);
}

bool MDSValidate::IsValidMDSString(const QString& locdatastring, std::int16_t loclinenumber,
                                   QString& loc_err_msg) {
    // Runs the full line classification, header check included.
    return IsValidMDSString2(locdatastring, loclinenumber, loc_err_msg, false);
}

rt::Variant MDSValidate::Errorcheck_MDS_Header(const QString& locdatastring,
                                               HeaderTrailerCollection& mds_header_vars,
                                               MDSErrorSet& loc_mds_error_set) {
    guarded([&] { CheckHeaderRecord(locdatastring, mds_header_vars, loc_mds_error_set); });
    // Always returns an empty Variant; the outcome reaches the caller only through
    // loc_mds_error_set.
    return {};
}

rt::Variant MDSValidate::Errorcheck_MDS_Trailer(std::int16_t locrecordnumber,
                                                const QString& locdatastring,
                                                HeaderTrailerCollection& mds_trailer_vars,
                                                MDSErrorSet& loc_mds_error_set) {
    guarded([&] {
        CheckTrailerRecord(locrecordnumber, locdatastring, mds_trailer_vars, loc_mds_error_set);
    });
    return {};
}

void MDSValidate::SetAssessmentParms(QString& locdatastring, MDSVarCollection& mds_vars,
                                     bool& hasAB, bool& hasAC, bool& hasSdata,
                                     QString& locmdsfacop, QString& mdsRAPs, QString& mdsTandU,
                                     QString& aa8a, QString& aa8b) {
    // The hasab5 value derived by the MPAF form is dropped here.
    bool hasab5 = false;
    SetAssessmentParms_MPAF(locdatastring, mds_vars, hasAB, hasAC, hasSdata, locmdsfacop, mdsRAPs,
                            mdsTandU, aa8a, aa8b, hasab5);
}

rt::Variant MDSValidate::Errorcheck_MDS(const QString& locdatastring, MDSVarCollection& mds_vars,
                                        bool ABoptional, bool ACoptional,
                                        MDSErrorSet& loc_mds_error_set, bool includeSectS,
                                        const QString& quartertype, bool RAPoverride,
                                        bool buildset, bool IgnoreValueShouldBeBlank,
                                        const QString& mdsTandU, bool show_warn,
                                        bool AllowRapsOnOM) {
    // IgnoreExtraData is passed as false.
    return Errorcheck_MDS_Ver2(locdatastring, mds_vars, ABoptional, ACoptional, loc_mds_error_set,
                               includeSectS, quartertype, RAPoverride, buildset,
                               IgnoreValueShouldBeBlank, mdsTandU, show_warn, AllowRapsOnOM, false);
}

rt::Variant MDSValidate::Init_ArrayData_from_1814String(QString& locdatastring,
                                                        MDSVarCollection& mds_vars) {
    guarded([&] { SplitRecordIntoItems(locdatastring, mds_vars); });
    return {};
}

rt::Variant MDSValidate::AsmtIsDupe(const QString& locdatastring, MDSVarCollection& mds_vars,
                                    jet::Database& gdbclinicaldata,
                                    MDSErrorSet& loc_mds_error_set, const QString& locAA8a,
                                    const QString& locaa8b, bool CalledFromDataEntry) {
    guarded([&] {
        CheckDuplicateAssessment(locdatastring, mds_vars, gdbclinicaldata, loc_mds_error_set,
                                 locAA8a, locaa8b, CalledFromDataEntry);
    });
    return {};
}

rt::Variant MDSValidate::Init_ArrayData_from_MDS_MDB_mpaf(
    jet::Recordset& locmds, jet::Recordset& locmds2, MDSVarCollection& mds_vars,
    QString& locexportrecord, jet::Database& gdbclinicaldata, const QString& MPAFoption,
    const QString& GeneralXML_Parameters) {
    Q_UNUSED(GeneralXML_Parameters);
    // Stored before the build so the builder reads this option; it stays stored for later calls.
    mdsvalid::SetMPAFoption(MPAFoption);
    return Init_ArrayData_from_MDS_MDB(locmds, locmds2, mds_vars, locexportrecord,
                                       gdbclinicaldata);
}

void MDSValidate::SetAssessmentParms_MPAF(QString& locdatastring, MDSVarCollection& mds_vars,
                                          bool& hasAB, bool& hasAC, bool& hasSdata,
                                          QString& locmdsfacop, QString& mdsRAPs,
                                          QString& mdsTandU, QString& aa8a, QString& aa8b,
                                          bool& hasab5) {
    guarded([&] {
        DeriveAssessmentParms(locdatastring, mds_vars, hasAB, hasAC, hasSdata, locmdsfacop,
                              mdsRAPs, mdsTandU, aa8a, aa8b, hasab5);
    });
}

rt::Variant MDSValidate::Errorcheck_MDS_MPAF(
    const QString& locdatastring, MDSVarCollection& mds_vars, bool ABoptional, bool ACoptional,
    MDSErrorSet& loc_mds_error_set, bool includeSectS, const QString& quartertype,
    bool RAPoverride, bool buildset, bool IgnoreValueShouldBeBlank, const QString& mdsTandU,
    bool show_warn, bool AllowRapsOnOM, const QString& MPAFoption,
    const QString& GeneralXML_Parameters, bool hasab5) {
    // Reaches Errorcheck_MDS_Ver2 with IgnoreExtraData false, after the Ver2 MPAF form stores the
    // option and hasab5.
    return Errorcheck_MDS_MPAF_Ver2(locdatastring, mds_vars, ABoptional, ACoptional,
                                    loc_mds_error_set, includeSectS, quartertype, RAPoverride,
                                    buildset, IgnoreValueShouldBeBlank, mdsTandU, show_warn,
                                    AllowRapsOnOM, MPAFoption, GeneralXML_Parameters, hasab5,
                                    false);
}

rt::Variant MDSValidate::Errorcheck_MDS_MPAF_Ver2(
    const QString& locdatastring, MDSVarCollection& mds_vars, bool ABoptional, bool ACoptional,
    MDSErrorSet& loc_mds_error_set, bool includeSectS, const QString& quartertype,
    bool RAPoverride, bool buildset, bool IgnoreValueShouldBeBlank, const QString& mdsTandU,
    bool show_warn, bool AllowRapsOnOM, const QString& MPAFoption,
    const QString& GeneralXML_Parameters, bool hasab5, bool IgnoreExtraData) {
    Q_UNUSED(GeneralXML_Parameters);
    // Both settings are stored before CheckDataRecord runs and are never reset. The non-MPAF
    // members here do not set them, so later calls keep the last values stored.
    mdsvalid::SetMPAFoption(MPAFoption);
    mdsvalid::SetHasAB5(hasab5);
    return Errorcheck_MDS_Ver2(locdatastring, mds_vars, ABoptional, ACoptional, loc_mds_error_set,
                               includeSectS, quartertype, RAPoverride, buildset,
                               IgnoreValueShouldBeBlank, mdsTandU, show_warn, AllowRapsOnOM,
                               IgnoreExtraData);
}

rt::Variant MDSValidate::Errorcheck_MDS_Ver2(
    const QString& locdatastring, MDSVarCollection& mds_vars, bool ABoptional, bool ACoptional,
    MDSErrorSet& loc_mds_error_set, bool includeSectS, const QString& quartertype,
    bool RAPoverride, bool buildset, bool IgnoreValueShouldBeBlank, const QString& mdsTandU,
    bool show_warn, bool AllowRapsOnOM, bool IgnoreExtraData) {
    guarded([&] {
        // A throw partway through leaves loc_mds_error_set holding whatever was added before it.
        CheckDataRecord(locdatastring, mds_vars, ABoptional, ACoptional, loc_mds_error_set,
                        includeSectS, quartertype, RAPoverride, buildset, IgnoreValueShouldBeBlank,
                        mdsTandU, show_warn, AllowRapsOnOM, IgnoreExtraData);
    });
    return {};
}

bool MDSValidate::IsValidMDSString2(const QString& locdatastring, std::int16_t loclinenumber,
                                    QString& loc_err_msg, bool SkipHeaderCheck) {
    // Any exception leaves valid false, so a line whose classification fails is reported as not
    // valid.
    bool valid = false;
    guarded([&] {
        valid = ClassifyRecordLine(locdatastring, loclinenumber, loc_err_msg, SkipHeaderCheck);
    });
    return valid;
}

void MDSValidate::SetAssessmentParms2(QString& locdatastring, MDSVarCollection& mds_vars,
                                      bool& hasAB, bool& hasAC, bool& hasSdata,
                                      QString& locmdsfacop, QString& mdsRAPs, QString& mdsTandU,
                                      QString& aa8a, QString& aa8b,
                                      const QString& DataDBPathAndFile, bool UseMDSDataSettings) {
    // As in SetAssessmentParms, the derived hasab5 is dropped.
    bool hasab5 = false;
    SetAssessmentParms2_MPAF(locdatastring, mds_vars, hasAB, hasAC, hasSdata, locmdsfacop,
                             mdsRAPs, mdsTandU, aa8a, aa8b, hasab5, DataDBPathAndFile,
                             UseMDSDataSettings);
}

void MDSValidate::SetAssessmentParms2_MPAF(QString& locdatastring, MDSVarCollection& mds_vars,
                                           bool& hasAB, bool& hasAC, bool& hasSdata,
                                           QString& locmdsfacop, QString& mdsRAPs,
                                           QString& mdsTandU, QString& aa8a, QString& aa8b,
                                           bool& hasab5, const QString& DataDBPathAndFile,
                                           bool UseMDSDataSettings) {
    // The derived values are written first; the facility settings read next overwrite mdsTandU and
    // mdsRAPs. If that read throws, the parameters keep whatever they held at that point.
    SetAssessmentParms_MPAF(locdatastring, mds_vars, hasAB, hasAC, hasSdata, locmdsfacop, mdsRAPs,
                            mdsTandU, aa8a, aa8b, hasab5);
    if (UseMDSDataSettings)
        guarded([&] { ReadFacilityRapSettings(DataDBPathAndFile, mdsTandU, mdsRAPs); });
}
