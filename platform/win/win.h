#pragma once
// The Windows services the programs rely on, on this platform: the
// Windows directory, the program folder, private-profile INI files,
// case-blind path lookup, processes and letting pending events run.
// Paths use "/".
#include <QString>
#include <QStringList>

namespace win {

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config
// (no trailing "/"). Empty when neither can be determined.
QString WindowsDirectory();

// The folder of the running program (no trailing "/"), or the folder set
// with SetProgramFolder. An empty text restores the default.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The path with "/" appended unless it ends with one; "" stays "".
QString AddBackslash(const QString& path);

// The path as it exists on disk: each component that does not exist as
// written is looked up in its folder without regard to case. Components
// that cannot be found are kept as written, so the result also serves to
// create a new file beside existing folders.
QString ResolvePath(const QString& path);

// GetPrivateProfileString: the value of key in section of the INI file,
// both names compared without regard to case; the default when the file,
// the section or the key is missing. Blanks around a value and one pair
// of enclosing quotes are removed. The result holds at most
// bufferLength - 1 characters, as the caller's buffer would.
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferLength,
                                const QString& fileName);

// WritePrivateProfileString: sets key = value in section, creating the
// file, the section and the key as needed and keeping the rest of the
// file (comments and order) as it was. An empty value is written as such.
// False when the file cannot be written (its folder is missing, no rights).
bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& fileName);

// Starts the program with the arguments (no shell between) and waits for
// it to end, letting pending events run meanwhile. Returns its exit
// code (-1 when it crashed); throws rt::Error 53 "File not found" when it cannot be started.
// timeoutMs < 0 waits without limit; on timeout the program is killed and
// rt::Error 5 is thrown.
int RunAndWait(const QString& program, const QStringList& arguments, int timeoutMs = -1);
// Starts the program without waiting; throws rt::Error 53 when it cannot
// be started.
void Start(const QString& program, const QStringList& arguments);

// Let pending window messages run.
void DoEvents();

}  // namespace win
