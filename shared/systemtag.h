#pragma once
// Writers of the dictionary's system flag string (TAG of the one row of
// table SYSTEM): ";"-closed keywords such as "TRACKING;" and valued
// entries such as "MDSARCSIZE:1000;". They never report an error: a row
// changed by another user (3197) makes them read the row again and
// repeat; any other failure leaves the tag as it was.
#include <QString>

namespace jet {
class Database;
}

namespace mds {

// Sets (appends unless present) or clears the flag, given with its ";".
// "CHECKONPICKONE;" is mirrored into the state Section S dictionary
// (<data-store folder>S<state>DICT.MDB) when the current facility uses
// Section S; clinicalData and dataStorePath locate it.
void SetSystemFlag(jet::Database& dictionary, const QString& flag, bool on,
                   jet::Database* clinicalData = nullptr, const QString& dataStorePath = QString());

// Replaces the keyword's entry (keyword with its ":") by keyword, the
// number and ";" at the end of the tag.
void SetSystemNumber(jet::Database& dictionary, const QString& keyword, long number);

// The same with a text value, trimmed.
void SetSystemValue(jet::Database& dictionary, const QString& keyword, const QString& value);

}  // namespace mds
