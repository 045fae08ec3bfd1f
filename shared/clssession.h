#pragma once
// The settings of one run of the main program: software identity,
// folders, archive, user rights and the option flags for data entry,
// printing, tracking, archiving and the RUG grouper. A plain property bag;
// the members are also readable and writable by name (case-blind) for
// the libraries that take the session as a late-bound object.
#include "platform/runtime/variant.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace mds {

class clsSession {
public:
    clsSession() = default;

    // Fixed.
    QString SoftwareVersion() const { return QStringLiteral("7.2"); }
    QString SoftwareVersionID() const { return QStringLiteral("MDS72"); }
    QDate SoftwareVersionDate() const { return QDate(2004, 5, 19); }

    // Folders and INI settings.
    QString DataStorePath;
    QString INIPath;
    QString AcrobatPathFilename;
    QString ExportPath;
    QString BackupPath;
    QString ImportPath;
    QString PrintPath;
    QString LocationName;
    QString LocationPhone;
    bool CompressMDB = false;
    bool BackupToEXE = false;
    bool AllowRAPsOnOM = false;

    // Archive.
    bool ArchiveMode = false;
    QString ArchivePath;
    QString ArchiveDB;
    QString ArchiveSectSDB;
    int ArchiveSize = 0;
    bool WarnIfArchiveSizeExceeded = false;

    // Flags of the dictionary's system tag.
    bool DisplayAssessmentWarnings = false;
    bool RestrictNextAssessment = false;
    bool FailIfSectionSErrors = false;
    bool PrintSilent = false;
    bool TrackingEnabled = false;
    bool ShowColorTabs = false;
    bool UserOpenInUseAssessment = false;
    bool Is100PercentCertified = false;
    bool SubmissionIsRequiredByState = false;
    QString RUGSProgid = QStringLiteral("tierscore.rug512");

    // User and data entry.
    QString UserTag;
    bool UserMultipleLogon = false;
    bool ViewOnly = false;
    bool ViewOnly_Except_CaseStatus = false;
    bool ZipCodeLookupOn = true;

    // Reads MDS.INI (section MDS in folder MDSPRINT of the Windows
    // directory). Mode 1 only makes sure the folder exists and sets
    // INIPath. Otherwise reads the key of the keyword ("ACROBAT",
    // "EXPORT", "BACKUP", "IMPORT", "PRINT", "THISLOC", "PHONE",
    // "COMPRESSION", "RAPSONOM") into its member: a missing key reads as
    // one blank, values are cut at 144 characters. False when the Windows
    // directory is unknown (message 115), MDS.INI is missing (message 112
    // for "ACROBAT") or on any failure.
    bool ReadIniSetting(int mode, const QString& keyword);

    // Late-bound access by member name, without regard to case. Unknown
    // names fail with 438, writing a read-only member with 383.
    rt::Variant Property(const QString& name) const;
    void SetProperty(const QString& name, const rt::Variant& value);
    static QStringList PropertyNames();
};

}  // namespace mds
