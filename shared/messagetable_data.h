#pragma once
// Storage of the numbered message table (see messagetable.h for the look-up).

namespace mds::detail {

struct MessageEntry {
    int number;
    const char* text;
};

// Sorted by number.
extern const MessageEntry kMessageEntries[];
extern const int kMessageEntryCount;

}  // namespace mds::detail
