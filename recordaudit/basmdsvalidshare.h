#pragma once
// Small shared routines of the validation library.
#include <QDate>
#include <QString>

// A real calendar date, written MM/DD/YYYY in the checks; a ten-character
// text whose year reads below 100 is refused.
bool IsValidMDSDate(const QString& date);
// The path with one closing "\" (unchanged when it has one; "" stays "").
QString AppendBackslash(const QString& path);
// True for an existing normal file; folders, hidden files and bad names are not.
bool FileExists(const QString& pathAndFile);

namespace mdsvalid {
// The platform's date recognition as the edits use it: a calendar date, or
// an invalid QDate when the text is none.
QDate ReadDate(const QString& text);
// The library's message box (OK button; critical icon when asked); silent
// while a batch check runs.
void ShowLibraryMessage(const QString& text, bool critical);
}  // namespace mdsvalid
