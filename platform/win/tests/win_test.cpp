/*
 * Tests the win layer: INI reading and writing in a fresh temporary folder, case-blind path
 * lookup, the configuration and program folders, and running child processes. The Ini fixture
 * gives each test its own QTemporaryDir, and path() builds names inside it. writeAll writes exact
 * bytes, including CRLF line ends, so the tests control the file layout, and readAll lets them
 * compare the rewritten file byte for byte.
 */
#include "platform/runtime/error.h"
#include "platform/win/win.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    // A missing file reads as "<missing>", so a comparison fails visibly instead of matching empty
    // text.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    // Because this is a void helper, ASSERT_TRUE returns only from the helper, not from the
    // calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class Ini : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(Ini, MissingFileSectionOrKeyGivesTheDefaultAndBufferCutsValues) {
    const QString ini = path("MDS.INI");
    // The file does not exist yet, so the default is returned.
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "ACROPATH", " ", 145, ini), " ");
    // The content covers several cases: blanks around ACROPATH's value, a quoted THISLOC, a
    // 200-character LONG, a commented ";PHONE", and PHONE in another section.
    writeAll(ini, "; settings\r\n[MDS]\r\nACROPATH = /opt/reader \r\nTHISLOC=\"North Wing\"\r\n"
                  "LONG=" + QByteArray(200, 'x') + "\r\n;PHONE=1\r\n[OTHER]\r\nPHONE=555\r\n");
    // The only PHONE in [MDS] is commented out, so the default is returned.
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "PHONE", " ", 145, ini), " ");
    EXPECT_EQ(win::GetPrivateProfileString("NOSECTION", "ACROPATH", "dflt", 145, ini), "dflt");
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "ACROPATH", " ", 145, ini), "/opt/reader");
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "THISLOC", " ", 145, ini), "North Wing");
    // A buffer of 145 keeps 144 characters of the 200.
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "LONG", " ", 145, ini), QString(144, 'x'));
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "ACROPATH", " ", 5, ini), "/opt");
    // The default is cut to the buffer as well: a buffer of 4 gives "abc".
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "NONE", "abcdef", 4, ini), "abc");
    // A buffer of 0 gives empty text, not the default.
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "ACROPATH", " ", 0, ini), "");
    EXPECT_EQ(win::GetPrivateProfileString("other", "phone", " ", 145, ini), "555");
}

// The file exists only in lower case and is read and written through an upper-case name.
TEST_F(Ini, SectionsKeysAndTheFileNameAreFoundWithoutRegardToCase) {
    writeAll(path("mds.ini"), "[Mds]\nAcroPath=/a\n");
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "ACROPATH", " ", 145, path("MDS.INI")), "/a");
    ASSERT_TRUE(win::WritePrivateProfileString("MDS", "ACROPATH", "/b", path("MDS.INI")));
    // The existing spellings "[Mds]" and "AcroPath" are kept, and only the value changes.
    EXPECT_EQ(readAll(path("mds.ini")), "[Mds]\nAcroPath=/b\n");
    EXPECT_FALSE(QFile::exists(path("MDS.INI")) && !QFile::exists(path("mds.ini")));
    // No second, upper-case file is created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mds.ini"});
}

TEST_F(Ini, WriteCreatesFileSectionAndKeyAndKeepsTheRest) {
    const QString ini = path("MDS.INI");
    ASSERT_TRUE(win::WritePrivateProfileString("MDS", "EXPORTPATH", "/data/export/", ini));
    ASSERT_TRUE(win::WritePrivateProfileString("MDS", "PHONE", "", ini));  // a blank setting is kept
    ASSERT_TRUE(win::WritePrivateProfileString("OTHER", "X", "1", ini));
    ASSERT_TRUE(win::WritePrivateProfileString("MDS", "THISLOC", "O'Brien Hall", ini));
    // Writing the same key under another case replaces its value and keeps the first spelling,
    // "EXPORTPATH".
    ASSERT_TRUE(win::WritePrivateProfileString("mds", "exportpath", "/x/", ini));
    EXPECT_EQ(readAll(ini), "[MDS]\nEXPORTPATH=/x/\nPHONE=\nTHISLOC=O'Brien Hall\n[OTHER]\nX=1\n");
    // A blank value reads back as empty text, not as the default.
    EXPECT_EQ(win::GetPrivateProfileString("MDS", "PHONE", " ", 145, ini), "");

    // A CRLF file with a comment and a blank line between its sections.
    writeAll(ini, "; keep me\r\n[MDS]\r\nA=1\r\n\r\n[B]\r\nC=2\r\n");
    ASSERT_TRUE(win::WritePrivateProfileString("MDS", "D", "3", ini));
    // The new key goes after A=1, before the blank line; the comment and the CRLF line ends are
    // kept.
    EXPECT_EQ(readAll(ini), "; keep me\r\n[MDS]\r\nA=1\r\nD=3\r\n\r\n[B]\r\nC=2\r\n");
}

TEST_F(Ini, WriteFailsWithoutFolderAndRefusesLineBreaks) {
    EXPECT_FALSE(win::WritePrivateProfileString("MDS", "A", "1", path("nofolder/MDS.INI")));
    const QString ini = path("MDS.INI");
    EXPECT_FALSE(win::WritePrivateProfileString("MDS", "A", "1\n[EVIL]\nB=2", ini));
    EXPECT_FALSE(win::WritePrivateProfileString("MDS", "A=B", "1", ini));
    EXPECT_FALSE(QFile::exists(ini));
}

TEST(Paths, ResolvePathFindsNamesThatDifferOnlyInCase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("MdsPrint/Sub");
    writeAll(dir.filePath("MdsPrint/Sub/mds.ini"), "x");
    const QString base = dir.path();
    EXPECT_EQ(win::ResolvePath(base + "/MDSPRINT/SUB/MDS.INI"), base + "/MdsPrint/Sub/mds.ini");
    // A trailing "/" in the input is kept in the result.
    EXPECT_EQ(win::ResolvePath(base + "/mdsprint/"), base + "/MdsPrint/");
    EXPECT_EQ(win::ResolvePath(base + "/MdsPrint/Sub/mds.ini"), base + "/MdsPrint/Sub/mds.ini");
    // Missing parts stay as written, after the parts that exist.
    EXPECT_EQ(win::ResolvePath(base + "/MDSPRINT/New/File.TXT"), base + "/MdsPrint/New/File.TXT");
    EXPECT_EQ(win::ResolvePath(""), "");
}

TEST(Paths, AddBackslashWindowsDirectoryAndProgramFolder) {
    EXPECT_EQ(win::AddBackslash(""), "");
    EXPECT_EQ(win::AddBackslash("/data"), "/data/");
    EXPECT_EQ(win::AddBackslash("/data/"), "/data/");

    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    // The trailing "/" is removed from $XDG_CONFIG_HOME.
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg/");
    EXPECT_EQ(win::WindowsDirectory(), "/tmp/cfg");
    // A relative value is ignored, so the result falls back to $HOME/.config.
    qputenv("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
    qputenv("HOME", "/home/u");
    EXPECT_EQ(win::WindowsDirectory(), "/home/u/.config");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(win::WindowsDirectory(), "");
    // isNull tells an unset variable from one that was set to empty, so the environment is
    // restored exactly for later tests.
    if (oldXdg.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldXdg);
    if (oldHome.isNull()) qunsetenv("HOME"); else qputenv("HOME", oldHome);

    EXPECT_FALSE(win::ProgramFolder().isEmpty());
    EXPECT_TRUE(QDir(win::ProgramFolder()).exists());
    win::SetProgramFolder("/opt/app/");
    EXPECT_EQ(win::ProgramFolder(), "/opt/app");
    // Setting an empty folder restores the default, so the result is no longer "/opt/app".
    win::SetProgramFolder("");
    EXPECT_NE(win::ProgramFolder(), "/opt/app");
}

TEST(Processes, RunAndWaitGivesTheExitCodeAndLetsEventsRun) {
    bool ticked = false;
    // A zero-delay timer fires only if events are processed while RunAndWait is waiting.
    QTimer::singleShot(0, [&] { ticked = true; });
    // The shell sleeps for 0.2 s and then exits with 3; that exit code is returned.
    EXPECT_EQ(win::RunAndWait("/bin/sh", {"-c", "sleep 0.2; exit 3"}), 3);
    EXPECT_TRUE(ticked);
    // Arguments reach the program as they are, with no shell between.
    EXPECT_EQ(win::RunAndWait("/bin/sh", {"-c", "test \"$0\" = 'a;b $(x)'", "a;b $(x)"}), 0);
    try {
        // A program that cannot be started throws FileNotFound instead of returning.
        win::RunAndWait("/nonexistent/program", {});
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::err::FileNotFound);
    }
}
