#pragma once
// Format(value, pattern) with the original runtime's pattern language,
// without locale: "/" and ":" are written as they stand, the decimal
// point is "." and the thousands separator ",".
//
// Date patterns (letters in either case): d dd ddd dddd, m mm mmm mmmm
// (minutes when they follow h or hh), yy yyyy, h hh, n nn, s ss, q, and
// the 12-hour markers AMPM ("AM"/"PM"), AM/PM, am/pm, A/P, a/p. Number
// patterns: 0 (digit), # (optional digit), ".", "," (thousands), "%",
// up to four sections split by ";" (positive;negative;zero;null).
// In both, "\" writes the next character and "..." writes its text.
//
// A text value is taken as a number for a number pattern and as a date
// for a date pattern when it reads as one; otherwise it is returned as
// it is. Null gives "" (or the fourth section of a number pattern).
// An empty pattern gives the value's plain text.
#include "platform/runtime/variant.h"

#include <QString>

namespace rt {

QString Format(const Variant& value, const QString& pattern = QString());

}  // namespace rt
