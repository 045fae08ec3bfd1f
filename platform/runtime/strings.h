#pragma once
// Text and number functions with the original runtime's semantics:
// positions are 1-based, Trim removes blanks (not tabs), a bad argument
// fails with error 5 and a text that is no number with error 13.
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace rt {

// Binary compares character codes; Text compares without regard to case.
enum class Compare { Binary, Text };

// Mid(s, start[, length]): start < 1 or length < 0 fail with 5; a start
// beyond the text gives "".
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
QString Left(const QString& s, int length);   // length < 0: error 5
QString Right(const QString& s, int length);  // length < 0: error 5

// Position of find in s from start (1-based), 0 when absent; an empty s
// or a start beyond s gives 0, an empty find gives start. start < 1: error 5.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find, Compare compare = Compare::Binary);
// Last position of find at or before start (-1: from the end), 0 when absent.
int InStrRev(const QString& s, const QString& find, int start = -1,
             Compare compare = Compare::Binary);

QString Trim(const QString& s);   // blanks (character 32) only
// Trim without a copy: the part of s inside the blanks around it. Inline:
// the record passes call it for every item.
inline QStringView TrimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.sliced(b, e - b);
}
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
int Len(const QString& s);
QString Space(int count);                        // count < 0: error 5
QString String(int count, QChar c);              // count < 0: error 5
QString String(int count, const QString& first); // first character of the text; "" fails with 5

// Replace(expr, find, repl, start, count): as the original, the result
// begins at start (the text before it is dropped); count -1 is all.
QString Replace(const QString& expr, const QString& find, const QString& repl, int start = 1,
                int count = -1, Compare compare = Compare::Binary);
// Split: an empty expr gives an empty list; an empty delimiter gives the
// whole expr as the one item; limit -1 is no limit.
QStringList Split(const QString& expr, const QString& delimiter = QStringLiteral(" "),
                  int limit = -1, Compare compare = Compare::Binary);
QString Join(const QStringList& items, const QString& delimiter = QStringLiteral(" "));

// Val: the leading number of the text, blanks, tabs and line feeds
// skipped anywhere ("12abc" -> 12, " 1 2" -> 12, "&H10" -> 16, "" -> 0).
double Val(const QString& s);

// IsNumeric: Empty and numbers are; a text is when, blanks around it
// aside, it is an optional sign, digits with at most one decimal point
// and an optional exponent, or a &H / &O number. Null, dates and "" are not.
bool IsNumeric(const Variant& v);

// CInt / CLng / CDbl: numbers and numeric texts; round half to even;
// Null fails with 94, a non-numeric text with 13, out of range with 6.
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
double CDbl(const Variant& v);

}  // namespace rt
