#pragma once
// The numbered message table: user-visible texts looked up by number.
// The same texts under the same numbers in every component that links
// this library; texts keep their leading and trailing blanks.
#include <QString>

namespace mds {

// The text of one entry. A number without an entry is a programming
// error and raises rt::Error 326.
QString MessageTable(int number);

// Whether the number has an entry.
bool HasMessage(int number);

}  // namespace mds
