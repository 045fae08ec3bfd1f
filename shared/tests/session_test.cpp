/*
 * Tests the session object and the system tag writers. clsSession finds MDS.INI in an MDSPRINT
 * folder under the Windows directory, which the fixture redirects through XDG_CONFIG_HOME: mode 1
 * creates that folder and stores it in INIPath, mode 2 reads the key a keyword names into its
 * member. Property and SetProperty reach members by name. The SystemTag tests build a dictionary
 * and a data store to check how the writers rewrite the tag and when CHECKONPICKONE is mirrored
 * into a state Section S dictionary.
 */
#include "shared/clssession.h"
#include "shared/messagetable.h"
#include "shared/systemtag.h"

#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/ui/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the Windows directory at a temporary folder for the test.
class IniSettings : public ::testing::Test {
protected:
    // Saving whether the variable existed lets TearDown restore or unset it for later tests.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", tmp.path().toLocal8Bit());
    }
    void TearDown() override {
        if (hadConfig) qputenv("XDG_CONFIG_HOME", oldConfig);
        else qunsetenv("XDG_CONFIG_HOME");
    }
    void writeIni(const QByteArray& content) {
        QDir().mkpath(tmp.path() + "/MDSPRINT");
        QFile f(tmp.path() + "/MDSPRINT/MDS.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir tmp;
    QByteArray oldConfig;
    bool hadConfig = false;
    mds::clsSession session;
};

TEST_F(IniSettings, ModeOneCreatesTheFolder) {
    ui::testing::ScriptedPrompterGuard prompts;
    EXPECT_TRUE(session.ReadIniSetting(1, ""));
    EXPECT_EQ(session.INIPath, tmp.path() + "/MDSPRINT/");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/MDSPRINT").isDir());
}

// ACROBAT reads ACROPATH and EXPORT reads EXPORTPATH; PHONE is cut to 144 characters, a missing
// BACKUP key leaves one blank, and an unknown keyword still returns true.
TEST_F(IniSettings, ReadsKeysIntoMembers) {
    ui::testing::ScriptedPrompterGuard prompts;
    const QByteArray longValue(200, 'x');
    writeIni("[MDS]\nACROPATH=/opt/reader/acroread\nEXPORTPATH=/data/export/\nTHISLOC=North Wing\n"
             "PHONE=" + longValue + "\nRAPSONOM=true\n");
    EXPECT_TRUE(session.ReadIniSetting(2, "ACROBAT"));
    EXPECT_EQ(session.AcrobatPathFilename, "/opt/reader/acroread");
    EXPECT_TRUE(session.ReadIniSetting(2, "EXPORT"));
    EXPECT_EQ(session.ExportPath, "/data/export/");
    EXPECT_TRUE(session.ReadIniSetting(2, "THISLOC"));
    EXPECT_EQ(session.LocationName, "North Wing");
    EXPECT_TRUE(session.ReadIniSetting(2, "PHONE"));
    EXPECT_EQ(session.LocationPhone, QString(144, 'x'));
    EXPECT_TRUE(session.ReadIniSetting(2, "BACKUP"));
    EXPECT_EQ(session.BackupPath, " ");  // missing key: one blank
    EXPECT_TRUE(session.ReadIniSetting(2, "RAPSONOM"));
    EXPECT_TRUE(session.AllowRAPsOnOM);
    EXPECT_TRUE(session.ReadIniSetting(2, "NOSUCHKEYWORD"));
    // Keywords are matched exactly: a lower-case one names no key.
    session.ExportPath = "kept";
    EXPECT_TRUE(session.ReadIniSetting(2, "export"));
    EXPECT_EQ(session.ExportPath, "kept");
}

// Both members start opposite to the expected result, so each row proves they are written: "ZIP"
// or a trimmed " true " selects compression, "exe" the EXE backup, "NO" or no key neither.
TEST_F(IniSettings, CompressionMapping) {
    ui::testing::ScriptedPrompterGuard prompts;
    const struct {
        const char* line;
        bool zip;
        bool exe;
    } cases[] = {
        {"COMPRESSION=ZIP\n", true, false}, {"COMPRESSION= true \n", true, false},
        {"COMPRESSION=exe\n", false, true}, {"COMPRESSION=NO\n", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        writeIni(QByteArray("[MDS]\n") + c.line);
        session.CompressMDB = !c.zip;
        session.BackupToEXE = !c.exe;
        EXPECT_TRUE(session.ReadIniSetting(2, "COMPRESSION")) << c.line;
        EXPECT_EQ(session.CompressMDB, c.zip) << c.line;
        EXPECT_EQ(session.BackupToEXE, c.exe) << c.line;
    }
}

// A missing ACROPATH shows message 112 as critical, yet the read succeeds.
TEST_F(IniSettings, BlankAcrobatPathWarnsButReads) {
    ui::testing::ScriptedPrompterGuard prompts;
    writeIni("[MDS]\nEXPORTPATH=/x/\n");
    prompts->expectBox(mds::MessageTable(112), ui::vbOK);
    EXPECT_TRUE(session.ReadIniSetting(2, "ACROBAT"));
    EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);
}

// Without MDS.INI the read returns false and leaves the member unchanged.
TEST_F(IniSettings, MissingIniFile) {
    ui::testing::ScriptedPrompterGuard prompts;
    session.ExportPath = "/kept/";
    EXPECT_FALSE(session.ReadIniSetting(2, "EXPORT"));
    EXPECT_EQ(session.ExportPath, "/kept/");
    prompts->expectBox(mds::MessageTable(112), ui::vbOK);
    EXPECT_FALSE(session.ReadIniSetting(2, "ACROBAT"));
}

// With both variables empty no folder is found: message 115 appears, the result is false and
// INIPath stays empty.
TEST_F(IniSettings, UnknownWindowsDirectory) {
    ui::testing::ScriptedPrompterGuard prompts;
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "");
    qputenv("HOME", "");
    prompts->expectBox(mds::MessageTable(115), ui::vbOK);
    const bool answer = session.ReadIniSetting(1, "");
    qputenv("HOME", home);
    EXPECT_FALSE(answer);
    EXPECT_EQ(session.INIPath, "");
    EXPECT_EQ(prompts->boxes().at(0).icon, ui::Icon::Critical);
}

// Names match in any letter case and "2000" is stored as a number; writing SoftwareVersionID
// raises 383 and an unknown name 438.
TEST(Session, DefaultsAndLateBoundMembers) {
    mds::clsSession s;
    EXPECT_EQ(s.SoftwareVersion(), "7.2");
    EXPECT_EQ(s.SoftwareVersionID(), "MDS72");
    EXPECT_EQ(s.SoftwareVersionDate(), QDate(2004, 5, 19));
    EXPECT_EQ(s.RUGSProgid, "tierscore.rug512");
    EXPECT_TRUE(s.ZipCodeLookupOn);

    s.SetProperty("zipcodelookupon", false);
    EXPECT_FALSE(s.ZipCodeLookupOn);
    s.SetProperty("ViewOnly", true);
    s.SetProperty("USERTAG", "S;");
    s.SetProperty("ArchiveSize", "2000");
    EXPECT_EQ(s.Property("viewonly"), rt::Variant(true));
    EXPECT_EQ(s.Property("UserTag"), rt::Variant("S;"));
    EXPECT_EQ(s.ArchiveSize, 2000);
    EXPECT_EQ(s.Property("softwareversionid"), rt::Variant("MDS72"));
    EXPECT_EQ(s.Property("TrackingEnabled"), rt::Variant(false));

    auto errorOf = [](auto&& f) -> long {
        try {
            f();
        } catch (const rt::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { s.SetProperty("SoftwareVersionID", "X"); }), 383);
    EXPECT_EQ(errorOf([&] { s.Property("NoSuchMember"); }), 438);
    EXPECT_EQ(s.SoftwareVersionID(), "MDS72");
}

// A dictionary with its SYSTEM row, and a data store with the current
// facility, for the tag writers.
class SystemTag : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        dict = makeDictionary(tmp.path() + "/MDSDICT.MDB", "DISPWARN;NOINUSE;SILENT;");
        data = jet::CreateDatabase(tmp.path() + "/MDS.MDB");
        data->CreateTable("facility", {{"fac_id", jet::FieldType::Text, 10},
                                       {"curfacil", jet::FieldType::Text, 1},
                                       {"fac_st", jet::FieldType::Text, 2},
                                       {"mdsSectSfull", jet::FieldType::Text, 1},
                                       {"mdsSectSquarter", jet::FieldType::Text, 1},
                                       {"mdsSectSdisch", jet::FieldType::Text, 1},
                                       {"mdsSectSreenter", jet::FieldType::Text, 1}});
    }
    static std::shared_ptr<jet::Database> makeDictionary(const QString& path, const rt::Variant& tag) {
        auto db = jet::CreateDatabase(path);
        db->CreateTable("SYSTEM", {{"ID", jet::FieldType::Long}, {"Tag", jet::FieldType::Text, 255}});
        db->Execute("insert into SYSTEM (ID, Tag) values (1, ?)", {tag});
        return db;
    }
    static QString tagOf(jet::Database& db) {
        auto rs = db.OpenRecordset("select Tag from SYSTEM", jet::RecordsetType::Snapshot);
        return rs->Fields("Tag").toText();
    }
    // A "*" in the quarterly Section S column means the current facility uses Section S; a blank
    // means it does not.
    void addFacility(const char* state, const char* sectSQuarter) {
        data->Execute("insert into facility (fac_id, curfacil, fac_st, mdsSectSquarter) values ('1', '*', ?, ?)",
                      {state, sectSQuarter});
    }
    QTemporaryDir tmp;
    std::shared_ptr<jet::Database> dict;
    std::shared_ptr<jet::Database> data;
};

// Setting a present flag leaves the tag alone; clearing removes just that entry, and clearing an
// absent one changes nothing.
TEST_F(SystemTag, FlagsAreSetOnceAndClearedInPlace) {
    mds::SetSystemFlag(*dict, "TRACKING;", true);
    mds::SetSystemFlag(*dict, "TRACKING;", true);
    EXPECT_EQ(tagOf(*dict), "DISPWARN;NOINUSE;SILENT;TRACKING;");

    mds::SetSystemFlag(*dict, "NOINUSE;", false);
    EXPECT_EQ(tagOf(*dict), "DISPWARN;SILENT;TRACKING;");
    mds::SetSystemFlag(*dict, "ARCWARN;", false);
    EXPECT_EQ(tagOf(*dict), "DISPWARN;SILENT;TRACKING;");
}

TEST_F(SystemTag, NullTagReadsAsEmpty) {
    dict->Execute("update SYSTEM set Tag = Null");
    mds::SetSystemFlag(*dict, "DISPWARN;", true);
    EXPECT_EQ(tagOf(*dict), "DISPWARN;");
}

// A replaced entry is removed and appended anew, so MDSARCSIZE moves behind SILENT; values are
// trimmed.
TEST_F(SystemTag, ValuedEntriesMoveToTheEnd) {
    dict->Execute("update SYSTEM set Tag = ?", {"DISPWARN;MDSARCSIZE:1000;SILENT;"});
    mds::SetSystemNumber(*dict, "MDSARCSIZE:", 2000);
    EXPECT_EQ(tagOf(*dict), "DISPWARN;SILENT;MDSARCSIZE:2000;");

    mds::SetSystemValue(*dict, "RUGS:", "  tierscore.rug512 ");
    mds::SetSystemValue(*dict, "RUGS:", "other.grouper");
    EXPECT_EQ(tagOf(*dict), "DISPWARN;SILENT;MDSARCSIZE:2000;RUGS:other.grouper;");
}

// Without a SYSTEM table the writers neither throw, prompt nor create it.
TEST_F(SystemTag, WritersEndSilentlyWithoutTheTable) {
    ui::testing::ScriptedPrompterGuard prompts;
    auto empty = jet::CreateDatabase(tmp.path() + "/EMPTY.MDB");
    mds::SetSystemFlag(*empty, "TRACKING;", true);
    mds::SetSystemNumber(*empty, "MDSARCSIZE:", 5);
    mds::SetSystemValue(*empty, "RUGS:", "x.y");
    EXPECT_FALSE(empty->TableExists("SYSTEM"));
}

// State NY selects SNYDICT.MDB; the folder works with or without a trailing "/". Reopening reads
// what was saved, and only CHECKONPICKONE reaches it.
TEST_F(SystemTag, CheckOnPickOneIsMirroredIntoTheSectionSDictionary) {
    addFacility("NY", "*");
    auto sectS = makeDictionary(tmp.path() + "/SNYDICT.MDB", "X;");
    sectS->Close();

    mds::SetSystemFlag(*dict, "CHECKONPICKONE;", true, data.get(), tmp.path() + "/");
    EXPECT_EQ(tagOf(*dict), "DISPWARN;NOINUSE;SILENT;CHECKONPICKONE;");
    auto reopened = jet::OpenDatabase(tmp.path() + "/SNYDICT.MDB");
    EXPECT_EQ(tagOf(*reopened), "X;CHECKONPICKONE;");
    reopened->Close();

    mds::SetSystemFlag(*dict, "CHECKONPICKONE;", false, data.get(), tmp.path());
    reopened = jet::OpenDatabase(tmp.path() + "/SNYDICT.MDB");
    EXPECT_EQ(tagOf(*reopened), "X;");
    reopened->Close();

    // Other flags stay in the main dictionary.
    mds::SetSystemFlag(*dict, "SILENT;", false, data.get(), tmp.path());
    reopened = jet::OpenDatabase(tmp.path() + "/SNYDICT.MDB");
    EXPECT_EQ(tagOf(*reopened), "X;");
}

TEST_F(SystemTag, NoMirrorWhenTheFacilityDoesNotUseSectionS) {
    addFacility("NY", " ");
    auto sectS = makeDictionary(tmp.path() + "/SNYDICT.MDB", "X;");
    mds::SetSystemFlag(*dict, "CHECKONPICKONE;", true, data.get(), tmp.path());
    EXPECT_EQ(tagOf(*sectS), "X;");
    EXPECT_EQ(tagOf(*dict), "DISPWARN;NOINUSE;SILENT;CHECKONPICKONE;");
}

}  // namespace
