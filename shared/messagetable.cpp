/*
 * Looks up message texts by binary search over the table sorted by number. MessageTable raises
 * error 326 for a missing number; HasMessage lets a caller test first.
 */
#include "shared/messagetable.h"

#include "platform/runtime/error.h"
#include "shared/messagetable_data.h"

#include <algorithm>

namespace mds {

namespace {

const detail::MessageEntry* findEntry(int number) {
    const auto* begin = detail::kMessageEntries;
    const auto* end = begin + detail::kMessageEntryCount;
    const auto* it = std::lower_bound(begin, end, number,
                                      [](const detail::MessageEntry& e, int n) { return e.number < n; });
    // lower_bound returns the first entry not below the number, so the number itself must still be
    // compared; a gap yields null.
    return (it != end && it->number == number) ? it : nullptr;
}

}  // namespace

QString MessageTable(int number) {
    const auto* e = findEntry(number);
    if (!e) {
        throw rt::Error(326, QStringLiteral("Resource with identifier '%1' not found").arg(number));
    }
    return QString::fromLatin1(e->text);
}

bool HasMessage(int number) { return findEntry(number) != nullptr; }

}  // namespace mds
