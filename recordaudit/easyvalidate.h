/*
 * Declares three option enums and a checking interface in two shapes. The whole-file members take
 * an input path, an output path and an application path. The single-record members take one data
 * string and return findings through two QStringList references plus an rt::Variant. Each shape
 * has a plain form and an MPAF form; the MPAF form adds an MPAF_OPTION, a GeneralXML_Parameters
 * text and hasab5. Ver2 forms of both add IgnoreExtraData. The enums are passed straight into the
 * single-record members, so their numeric values are what callers depend on.
 */
#pragma once
// A self-contained entry point for other programs: it loads the item
// dictionary itself and checks a whole submission file into a text report,
// or one record into two text arrays. Nothing it runs waits on a message
// box: every member runs as a batch check.
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>

// With explicit values and an int base, an option stored or passed as an integer maps back to the
// same enumerator.
enum MPAF_OPTION : int {
    MPAF_Minimum = 0,
    MPAF_Minimum_Plus_Options_on_Quarterly = 1,
    MPAF_Minimum_Plus_Full_on_Quarterly = 2,
};

// The five values run from 0 to 4 without gaps; an int outside that range names no enumerator.
enum quartertype : int {
    QuarterType_Standard = 0,
    QuarterType_RUG95 = 1,
    QuarterType_RUG97 = 2,
    QuarterType_State = 3,
    QuarterType_MPAF = 4,
};

// Four choices numbered 0 to 3, passed as the T_and_U argument of every single-record member.
enum T_and_U_Option : int {
    T_and_U_Included = 0,
    T_only_Included = 1,
    U_only_Included = 2,
    T_and_U_Excluded = 3,
};

// Checks a submission file into a report: one block of findings per
// accepted line and a summary of the records checked. applicationPath is
// the folder of MDSDICT.MDB with its closing separator.
void CheckRecordFile(const QString& inputFile, const QString& reportFile, bool Include_Warnings,
                     const QString& applicationPath, bool AllowRapsOnOM, bool IgnoreExtraData);

// Declares no data members; each call receives all of its inputs as arguments.
class EasyValidate {
public:
    // Takes the paths and flags of Error_Check_MDS_File, then the MPAF option,
    // GeneralXML_Parameters and hasab5.
    void Error_Check_MDS_File_MPAF(const QString& Input_Data_Path_FileName,
                                   const QString& Output_Error_Path_FileName,
                                   bool Include_Warnings, const QString& Application_Path,
                                   bool AllowRapsOnOM, MPAF_OPTION MPAFoption,
                                   const QString& GeneralXML_Parameters, bool hasab5);
    // Its Ver2 counterpart differs only by the trailing IgnoreExtraData flag.
    void Error_Check_MDS_File(const QString& Input_Data_Path_FileName,
                              const QString& Output_Error_Path_FileName, bool Include_Warnings,
                              const QString& Application_Path, bool AllowRapsOnOM);
    // Takes the same inputs as EasyMDSErrorCheck up to AllowRapsOnOM, then MPAFoption,
    // GeneralXML_Parameters and hasab5.
    rt::Variant EasyMDSErrorCheck_MPAF(
        const QString& DataString, const QString& Path_To_MDSDICT_MDB,
        const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
        bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
        bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U,
        bool Include_Warnings, QStringList& Return_Array_Error_Text,
        QStringList& Return_Array_Error_Type, bool AllowRapsOnOM, MPAF_OPTION MPAFoption,
        const QString& GeneralXML_Parameters, bool hasab5);
    // Appends each finding's text and type to the two arrays, after what they hold.
    rt::Variant EasyMDSErrorCheck(const QString& DataString, const QString& Path_To_MDSDICT_MDB,
                                  const QString& Path_To_Application, bool Section_AB_Optional,
                                  bool Section_AC_Optional, bool Include_SectionS,
                                  quartertype Quarter_Type, bool RAP_Override,
                                  bool Ignored_Values_Not_Blank_That_Should_Be,
                                  T_and_U_Option T_and_U, bool Include_Warnings,
                                  QStringList& Return_Array_Error_Text,
                                  QStringList& Return_Array_Error_Type, bool AllowRapsOnOM);
    // Error_Check_MDS_File_MPAF with IgnoreExtraData appended as the last argument.
    void Error_Check_MDS_File_MPAF_Ver2(const QString& Input_Data_Path_FileName,
                                        const QString& Output_Error_Path_FileName,
                                        bool Include_Warnings, const QString& Application_Path,
                                        bool AllowRapsOnOM, MPAF_OPTION MPAFoption,
                                        const QString& GeneralXML_Parameters, bool hasab5,
                                        bool IgnoreExtraData);
    // Takes CheckRecordFile's inputs in the same order, under different parameter names.
    void Error_Check_MDS_File_Ver2(const QString& Input_Data_Path_FileName,
                                   const QString& Output_Error_Path_FileName,
                                   bool Include_Warnings, const QString& Application_Path,
                                   bool AllowRapsOnOM, bool IgnoreExtraData);
    // The fullest single-record form: every MPAF input, plus IgnoreExtraData last.
    rt::Variant EasyMDSErrorCheck_MPAF_Ver2(
        const QString& DataString, const QString& Path_To_MDSDICT_MDB,
        const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
        bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
        bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U,
        bool Include_Warnings, QStringList& Return_Array_Error_Text,
        QStringList& Return_Array_Error_Type, bool AllowRapsOnOM, MPAF_OPTION MPAFoption,
        const QString& GeneralXML_Parameters, bool hasab5, bool IgnoreExtraData);
    // EasyMDSErrorCheck with IgnoreExtraData added after AllowRapsOnOM.
    rt::Variant EasyMDSErrorCheck_Ver2(
        const QString& DataString, const QString& Path_To_MDSDICT_MDB,
        const QString& Path_To_Application, bool Section_AB_Optional, bool Section_AC_Optional,
        bool Include_SectionS, quartertype Quarter_Type, bool RAP_Override,
        bool Ignored_Values_Not_Blank_That_Should_Be, T_and_U_Option T_and_U,
        bool Include_Warnings, QStringList& Return_Array_Error_Text,
        QStringList& Return_Array_Error_Type, bool AllowRapsOnOM, bool IgnoreExtraData);
};
