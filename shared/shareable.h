#pragma once
// Small shared routines for texts, ";"-closed lists, paths, files,
// database checks and windows. Paths use "/" and have no drive letters.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace mds {

// ---- Texts and lists ----

// The text followed by blanks up to the width; a longer text unchanged.
QString PadRight(const QString& text, int width);

// The number with leading zeros up to the width (12, 5 -> "00012"). A
// number with more digits than the width shows the error in a message
// box and gives "".
QString ZeroPad(int number, int width);

// How often the one-character text ch occurs in text (a longer ch never
// matches).
int CountChar(const QString& text, const QString& ch);

// The n-th (from 0) item of a delimiter-closed list; an item that no
// delimiter closes is never returned.
QString GetListItem(const QString& text, int index, const QString& delimiter);

// The text without the part from the keyword's first occurrence up to
// and including the next ";" (or to the end); unchanged when absent.
QString RemoveKeyword(const QString& flags, const QString& keyword);

// As RemoveKeyword with the given delimiter.
QString RemoveListItem(const QString& text, const QString& item, const QString& delimiter);

// From the first occurrence of search (included) up to, not including,
// the next stop character; "" when search does not occur.
QString ExtractFrom(const QString& text, const QString& search, const QString& stop);

// Position (1-based) of ch at or before start; start itself when ch is
// found only at position 1 or not at all.
int FindCharBackward(const QString& text, int start, const QString& ch);

// Appends text to lines cut into lines of exactly width characters, at
// blanks where possible and at CR LF line ends. text holds the last
// line afterwards, before padding.
void WrapText(QStringList& lines, QString& text, int width);

// Appends text as a new last element; an empty list stays empty.
void AppendToList(QStringList& lines, const QString& text);

// The field of a fixed-width record from start (1-based) for length,
// padded with blanks to exactly length characters.
QString GetFixedField(const QString& record, int start, int length);

// ---- Paths and files ----

// The path with "/" appended unless it ends with one; "" stays "".
QString AddBackslash(const QString& path);

// Folder (up to and including the last "/") and file name of a path; a
// path ending in "/" gives the file name "nofile", a path without "/" an
// empty folder.
QString SplitPath(const QString& path, QString& fileName);

// A readable, visible, regular file (names are matched case-blind).
bool FileExists(const QString& path);

// An existing folder (or file) at a path that IsValidPath accepts.
bool DirectoryExists(const QString& path);

// An absolute path ("/" first) without wildcards or empty folder names
// whose folder names use only the allowed characters.
bool IsValidPath(const QString& path);

// All lines of the file, each followed by CR LF; what was read so far
// when reading fails.
QString ReadTextFile(const QString& path);

// ---- Database checks ----

// The table (or stored query) exists in the database.
bool TableExists(const QString& tableName, jet::Database& db);

// The table exists and has every column of the ","-separated list.
bool FieldExists(const QString& columnList, const QString& tableName, jet::Database& db);

// Seeks with the index and the keys of the ";"-closed key list (no ";":
// the whole text is the one key; 1 to 5: that many keys; more: the first
// one only). "-" when no row matches, else the column's value as text
// ("" for Null or on any error).
QString SeekValue(jet::Recordset& rs, const QString& indexName, const QString& columnName,
                  const QString& comparison, const QString& keyList);

// ---- Checks of values ----

// One of the 53 two-letter codes (states, DC, PR, VI), upper case only.
bool IsStateCode(const QString& code);

// Whether value counts as the code for the dictionary edit type.
bool IsValidForEditType(int editType, const QString& value, const QString& code);

// ---- Windows ----

// Centres the window on its screen.
void CenterForm(QWidget* window);

// Lets the user pick a folder. Both arguments get a closing "/". The
// folder window is the caller's: it gets the start folder and returns
// the chosen folder (upper case, closing "/") or "None" on cancel.
QString ChooseDirectory(QString& folder, QString& defaultFolder,
                        const std::function<QString(const QString& startFolder)>& selectDir);

}  // namespace mds
