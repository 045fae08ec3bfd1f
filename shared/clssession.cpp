/*
 * Publishes the session's settings by name and loads single settings from an INI file. Property
 * and SetProperty search a static table of getter/setter pairs by name, ignoring case. An entry
 * without a setter is read-only. ReadIniSetting first sets INIPath to an MDSPRINT folder under the
 * Windows directory and creates that folder when it is missing. It then reads one keyword's key
 * from the "MDS" section into the matching field or flags.
 */
#include "shared/clssession.h"

#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "platform/ui/msgbox.h"
#include "platform/win/win.h"
#include "shared/messagetable.h"
#include "shared/shareable.h"

#include <QDir>

#include <functional>
#include <vector>

namespace mds {

namespace {

struct Member {
    const char* name;
    std::function<rt::Variant(const clsSession&)> get;
    // The version entries leave this empty, and SetProperty rejects them with error 383.
    std::function<void(clsSession&, const rt::Variant&)> set;  // empty: read-only
};

template <class T>
Member text(const char* name, T clsSession::*field) {
    // The setter stores the variant's text form into whichever string-like member the pointer
    // names.
    return {name, [field](const clsSession& s) { return rt::Variant(s.*field); },
            [field](clsSession& s, const rt::Variant& v) { s.*field = v.toString(); }};
}

Member flag(const char* name, bool clsSession::*field) {
    return {name, [field](const clsSession& s) { return rt::Variant(s.*field); },
            [field](clsSession& s, const rt::Variant& v) { s.*field = v.toBool(); }};
}

const std::vector<Member>& members() {
    // The table is built once; its order is the order PropertyNames reports. ArchiveSize is the
    // only numeric entry and is converted with rt::CLng.
    static const std::vector<Member> list = {
        {"SoftwareVersion", [](const clsSession& s) { return rt::Variant(s.SoftwareVersion()); }, {}},
        {"SoftwareVersionID", [](const clsSession& s) { return rt::Variant(s.SoftwareVersionID()); }, {}},
        {"SoftwareVersionDate", [](const clsSession& s) { return rt::Variant(s.SoftwareVersionDate()); }, {}},
        text("DataStorePath", &clsSession::DataStorePath),
        text("INIPath", &clsSession::INIPath),
        text("AcrobatPathFilename", &clsSession::AcrobatPathFilename),
        text("ExportPath", &clsSession::ExportPath),
        text("BackupPath", &clsSession::BackupPath),
        text("ImportPath", &clsSession::ImportPath),
        text("PrintPath", &clsSession::PrintPath),
        text("LocationName", &clsSession::LocationName),
        text("LocationPhone", &clsSession::LocationPhone),
        flag("CompressMDB", &clsSession::CompressMDB),
        flag("BackupToEXE", &clsSession::BackupToEXE),
        flag("AllowRAPsOnOM", &clsSession::AllowRAPsOnOM),
        flag("ArchiveMode", &clsSession::ArchiveMode),
        text("ArchivePath", &clsSession::ArchivePath),
        text("ArchiveDB", &clsSession::ArchiveDB),
        text("ArchiveSectSDB", &clsSession::ArchiveSectSDB),
        {"ArchiveSize", [](const clsSession& s) { return rt::Variant(s.ArchiveSize); },
         [](clsSession& s, const rt::Variant& v) { s.ArchiveSize = rt::CLng(v); }},
        flag("WarnIfArchiveSizeExceeded", &clsSession::WarnIfArchiveSizeExceeded),
        flag("DisplayAssessmentWarnings", &clsSession::DisplayAssessmentWarnings),
        flag("RestrictNextAssessment", &clsSession::RestrictNextAssessment),
        flag("FailIfSectionSErrors", &clsSession::FailIfSectionSErrors),
        flag("PrintSilent", &clsSession::PrintSilent),
        flag("TrackingEnabled", &clsSession::TrackingEnabled),
        flag("ShowColorTabs", &clsSession::ShowColorTabs),
        flag("UserOpenInUseAssessment", &clsSession::UserOpenInUseAssessment),
        flag("Is100PercentCertified", &clsSession::Is100PercentCertified),
        flag("SubmissionIsRequiredByState", &clsSession::SubmissionIsRequiredByState),
        text("RUGSProgid", &clsSession::RUGSProgid),
        text("UserTag", &clsSession::UserTag),
        flag("UserMultipleLogon", &clsSession::UserMultipleLogon),
        flag("ViewOnly", &clsSession::ViewOnly),
        flag("ViewOnly_Except_CaseStatus", &clsSession::ViewOnly_Except_CaseStatus),
        flag("ZipCodeLookupOn", &clsSession::ZipCodeLookupOn),
    };
    return list;
}

const Member& member(const QString& name) {
    // The search is linear and stops at the first match, so names differing only in case would
    // shadow each other; an unknown name throws error 438.
    for (const Member& m : members()) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) return m;
    }
    throw rt::Error(438, QStringLiteral("Object doesn't support this property or method"));
}

}  // namespace

rt::Variant clsSession::Property(const QString& name) const { return member(name).get(*this); }

void clsSession::SetProperty(const QString& name, const rt::Variant& value) {
    const Member& m = member(name);
    // The read-only check comes before any conversion, so a read-only name never touches the
    // value.
    if (!m.set) throw rt::Error(383, QStringLiteral("Property is read-only"));
    m.set(*this, value);
}

QStringList clsSession::PropertyNames() {
    QStringList names;
    for (const Member& m : members()) names << QLatin1String(m.name);
    return names;
}

// Returns false on a missing Windows directory (after a message), a folder that cannot be created,
// a missing INI file, or any exception. Mode 1 stops once the folder exists, without reading the
// file.
bool clsSession::ReadIniSetting(int mode, const QString& keyword) {
    try {
        const QString windowsDir = win::WindowsDirectory();
        if (windowsDir.isEmpty()) {
            ui::MsgBox(MessageTable(115), ui::vbOKOnly | ui::vbCritical);
            return false;
        }
        const QString folder = AddBackslash(windowsDir) + QStringLiteral("MDSPRINT");
        INIPath = AddBackslash(folder);
        if (!DirectoryExists(folder) && !QDir().mkpath(win::ResolvePath(folder))) return false;
        if (mode == 1) return true;

        const QString iniFile = INIPath + QStringLiteral("MDS.INI");
        if (!FileExists(iniFile)) {
            // Only the ACROBAT keyword reports a missing INI file to the user; the others fail
            // silently.
            if (keyword == u"ACROBAT") ui::MsgBox(MessageTable(112), ui::vbOKOnly | ui::vbCritical);
            return false;
        }

        struct Key {
            const char* keyword;
            const char* key;
            QString clsSession::*field;  // null: handled below
        };
        static const Key keys[] = {
            {"ACROBAT", "ACROPATH", &clsSession::AcrobatPathFilename},
            {"EXPORT", "EXPORTPATH", &clsSession::ExportPath},
            {"BACKUP", "BACKUPPATH", &clsSession::BackupPath},
            {"IMPORT", "IMPORTPATH", &clsSession::ImportPath},
            {"PRINT", "PRINTPATH", &clsSession::PrintPath},
            {"THISLOC", "THISLOC", &clsSession::LocationName},
            {"PHONE", "PHONE", &clsSession::LocationPhone},
            {"COMPRESSION", "COMPRESSION", nullptr},
            {"RAPSONOM", "RAPSONOM", nullptr},
        };
        const Key* found = nullptr;
        // Keywords are matched case-sensitively. An unknown keyword returns true without reading
        // the file.
        for (const Key& k : keys) {
            if (keyword == QLatin1String(k.keyword)) found = &k;
        }
        if (!found) return true;

        // A missing key reads as one blank; the buffer holds 144 characters.
        const QString value = win::GetPrivateProfileString(
            QStringLiteral("MDS"), QLatin1String(found->key), QStringLiteral(" "), 145,
            win::ResolvePath(iniFile));
        // The upper-cased, trimmed value is used only for the two flag keywords.
        const QString upper = rt::UCase(rt::Trim(value));
        if (found->field) {
            // String fields keep the value untrimmed, so a missing key stores a single blank. A
            // blank Acrobat path shows a message but still returns true.
            this->*(found->field) = value;
            if (keyword == u"ACROBAT" && rt::Trim(value).isEmpty()) {
                ui::MsgBox(MessageTable(112), ui::vbOKOnly | ui::vbCritical);
            }
        } else if (keyword == u"COMPRESSION") {
            // Both flags are rewritten on each read, so "EXE" turns compression off and "ZIP"
            // turns the EXE backup off.
            CompressMDB = upper == u"ZIP" || upper == u"TRUE";
            BackupToEXE = upper == u"EXE";
        } else {
            // Only RAPSONOM reaches this branch, since COMPRESSION is the only other entry without
            // a field.
            AllowRAPsOnOM = upper == u"TRUE";
        }
        return true;
    } catch (...) {
        // INIPath may already have been changed when an exception lands here.
        return false;
    }
}

}  // namespace mds
