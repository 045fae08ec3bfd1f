/*
 * Declares MDSValidate, which owns three shared collections: the record's data items, the header
 * items and the trailer items. It exposes the record edits as members that take, as arguments, the
 * collections and error set they work on. LoadCollections fills the held collections from the
 * dictionary, but the check members never read them; they use only the collections passed in. The
 * MPAF and Ver2 names add arguments, and each shorter form forwards to a longer one with defaults
 * filled in.
 */
#pragma once
// The validation service: holds the item collections of the record layout
// and runs the record edits. No member raises an error or shows a message:
// a failing step is skipped and findings come back in the caller's error set.
#include "platform/runtime/variant.h"
#include "recordaudit/clserror.h"
#include "recordaudit/clsheadertrailer.h"
#include "recordaudit/clsmdsvar.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace jet {
// Forward declarations suffice, since the members take these only by reference.
class Database;
class Recordset;
}  // namespace jet

class MDSValidate {
public:
    // Creates the three collections and installs the library's record builder if none is set.
    MDSValidate();
    ~MDSValidate();
    // With copying disabled, the collections are shared only through the pointers the accessors
    // return.
    MDSValidate(const MDSValidate&) = delete;
    MDSValidate& operator=(const MDSValidate&) = delete;

    // The held collections themselves; callers may keep them beyond the object.
    std::shared_ptr<MDSVarCollection> MDSVars();
    std::shared_ptr<HeaderTrailerCollection> HeaderVars();
    std::shared_ptr<HeaderTrailerCollection> TrailerVars();

    // apppath is accepted and not used.
    void LoadCollections(const QString& locdictpath, const QString& loctablename,
                         const QString& apppath);

    // The Variant holds the builder's bool, which is false when no builder is installed or the
    // builder fails.
    rt::Variant Init_ArrayData_from_MDS_MDB(jet::Recordset& locmds, jet::Recordset& locmds2,
                                            MDSVarCollection& mds_vars, QString& locexportrecord,
                                            jet::Database& gdbclinicaldata);

    // Same as IsValidMDSString2 with SkipHeaderCheck false.
    bool IsValidMDSString(const QString& locdatastring, std::int16_t loclinenumber,
                          QString& loc_err_msg);

    // Always returns an empty Variant; any findings are in loc_mds_error_set.
    rt::Variant Errorcheck_MDS_Header(const QString& locdatastring,
                                      HeaderTrailerCollection& mds_header_vars,
                                      MDSErrorSet& loc_mds_error_set);
    // Works like the header check, with the record number passed through as well.
    rt::Variant Errorcheck_MDS_Trailer(std::int16_t locrecordnumber, const QString& locdatastring,
                                       HeaderTrailerCollection& mds_trailer_vars,
                                       MDSErrorSet& loc_mds_error_set);

    // Derives the parameters through the MPAF form and discards its hasab5.
    void SetAssessmentParms(QString& locdatastring, MDSVarCollection& mds_vars, bool& hasAB,
                            bool& hasAC, bool& hasSdata, QString& locmdsfacop, QString& mdsRAPs,
                            QString& mdsTandU, QString& aa8a, QString& aa8b);

    // Equivalent to Errorcheck_MDS_Ver2 with IgnoreExtraData false.
    rt::Variant Errorcheck_MDS(const QString& locdatastring, MDSVarCollection& mds_vars,
                               bool ABoptional, bool ACoptional, MDSErrorSet& loc_mds_error_set,
                               bool includeSectS, const QString& quartertype, bool RAPoverride,
                               bool buildset, bool IgnoreValueShouldBeBlank,
                               const QString& mdsTandU, bool show_warn, bool AllowRapsOnOM);

    // Fills mds_vars from the record text and returns an empty Variant.
    rt::Variant Init_ArrayData_from_1814String(QString& locdatastring, MDSVarCollection& mds_vars);

    // Any duplicate finding goes to loc_mds_error_set; the Variant returned is always empty.
    rt::Variant AsmtIsDupe(const QString& locdatastring, MDSVarCollection& mds_vars,
                           jet::Database& gdbclinicaldata, MDSErrorSet& loc_mds_error_set,
                           const QString& locAA8a, const QString& locaa8b,
                           bool CalledFromDataEntry);

    // Stores MPAFoption as the thread's MPAF option first; GeneralXML_Parameters is not used.
    rt::Variant Init_ArrayData_from_MDS_MDB_mpaf(jet::Recordset& locmds, jet::Recordset& locmds2,
                                                 MDSVarCollection& mds_vars,
                                                 QString& locexportrecord,
                                                 jet::Database& gdbclinicaldata,
                                                 const QString& MPAFoption,
                                                 const QString& GeneralXML_Parameters);

    // Results come back only through the reference parameters; a failure is swallowed and leaves
    // them as they stood at that point.
    void SetAssessmentParms_MPAF(QString& locdatastring, MDSVarCollection& mds_vars, bool& hasAB,
                                 bool& hasAC, bool& hasSdata, QString& locmdsfacop,
                                 QString& mdsRAPs, QString& mdsTandU, QString& aa8a,
                                 QString& aa8b, bool& hasab5);

    // Store MPAFoption and hasab5 as the thread's MPAF setting first.
    rt::Variant Errorcheck_MDS_MPAF(const QString& locdatastring, MDSVarCollection& mds_vars,
                                    bool ABoptional, bool ACoptional,
                                    MDSErrorSet& loc_mds_error_set, bool includeSectS,
                                    const QString& quartertype, bool RAPoverride, bool buildset,
                                    bool IgnoreValueShouldBeBlank, const QString& mdsTandU,
                                    bool show_warn, bool AllowRapsOnOM, const QString& MPAFoption,
                                    const QString& GeneralXML_Parameters, bool hasab5);
    // Stores the settings as Errorcheck_MDS_MPAF does, then runs the Ver2 check with the given
    // IgnoreExtraData.
    rt::Variant Errorcheck_MDS_MPAF_Ver2(const QString& locdatastring, MDSVarCollection& mds_vars,
                                         bool ABoptional, bool ACoptional,
                                         MDSErrorSet& loc_mds_error_set, bool includeSectS,
                                         const QString& quartertype, bool RAPoverride,
                                         bool buildset, bool IgnoreValueShouldBeBlank,
                                         const QString& mdsTandU, bool show_warn,
                                         bool AllowRapsOnOM, const QString& MPAFoption,
                                         const QString& GeneralXML_Parameters, bool hasab5,
                                         bool IgnoreExtraData);
    // The one member that runs the record edits; every other Errorcheck form ends here.
    rt::Variant Errorcheck_MDS_Ver2(const QString& locdatastring, MDSVarCollection& mds_vars,
                                    bool ABoptional, bool ACoptional,
                                    MDSErrorSet& loc_mds_error_set, bool includeSectS,
                                    const QString& quartertype, bool RAPoverride, bool buildset,
                                    bool IgnoreValueShouldBeBlank, const QString& mdsTandU,
                                    bool show_warn, bool AllowRapsOnOM, bool IgnoreExtraData);

    // Returns false both for a line judged invalid and for one whose classification threw.
    bool IsValidMDSString2(const QString& locdatastring, std::int16_t loclinenumber,
                           QString& loc_err_msg, bool SkipHeaderCheck);

    // With UseMDSDataSettings the facility's settings in the data store
    // replace the derived mdsRAPs and mdsTandU.
    void SetAssessmentParms2(QString& locdatastring, MDSVarCollection& mds_vars, bool& hasAB,
                             bool& hasAC, bool& hasSdata, QString& locmdsfacop, QString& mdsRAPs,
                             QString& mdsTandU, QString& aa8a, QString& aa8b,
                             const QString& DataDBPathAndFile, bool UseMDSDataSettings);
    // hasab5 comes from the derivation alone; the facility settings do not touch it.
    void SetAssessmentParms2_MPAF(QString& locdatastring, MDSVarCollection& mds_vars, bool& hasAB,
                                  bool& hasAC, bool& hasSdata, QString& locmdsfacop,
                                  QString& mdsRAPs, QString& mdsTandU, QString& aa8a,
                                  QString& aa8b, bool& hasab5, const QString& DataDBPathAndFile,
                                  bool UseMDSDataSettings);

private:
    // Filled by LoadCollections through MDSVars(); it may also be held by any caller that took it
    // from there.
    std::shared_ptr<MDSVarCollection> mdsVars_;
    // LoadCollections hands this pointer and the trailer one straight to the loader, without the
    // null check of the accessors.
    std::shared_ptr<HeaderTrailerCollection> headerVars_;
    std::shared_ptr<HeaderTrailerCollection> trailerVars_;
};
