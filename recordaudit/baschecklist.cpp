/*
 * Checks checklist groups and therapy minutes as the item pass reaches each item.
 * CheckChecklistItem gathers a group's values in the caller's ChecklistState until the closing
 * item (checklistcnt 1), then judges the group as a whole. CheckTherapyMinutes compares a minutes
 * item with the days item just before it. Items must arrive in position order with one state per
 * pass, because the open group, the MPAF blank list and the lazily built ranges all carry over
 * between calls.
 */
#include "recordaudit/baschecklist.h"

#include "platform/runtime/strings.h"
#include "recordaudit/mdserrordll.h"
#include "recordaudit/mdsvalidsettings.h"
#include "recordaudit/textis.h"

#include <QStringList>

using rt::Trim;

namespace {

// A missing end yields the default {1, 0}, whose contains() is false for every position, so the
// rule for that range never fires.
ChecklistRange range(MDSVarCollection& items, const QString& from, const QString& to) {
    const auto* first = items.Find(from);
    const auto* last = items.Find(to);
    if (!first || !last) return {};
    return {(*first)->ExportOrder, (*last)->ExportOrder};
}

ChecklistRanges rangesOf(MDSVarCollection& items) {
    return {range(items, QStringLiteral("AB10A"), QStringLiteral("AB10F")),
            range(items, QStringLiteral("A7A"), QStringLiteral("A7J")),
            range(items, QStringLiteral("I1A"), QStringLiteral("I1RR")),
            range(items, QStringLiteral("J3A"), QStringLiteral("J3J")),
            range(items, QStringLiteral("AT3A"), QStringLiteral("AT3E")),
            range(items, QStringLiteral("AT4A"), QStringLiteral("AT4D"))};
}

// Emptied, not freed: the next group reuses the room.
void clearGroup(ChecklistState& state) {
    state.groupValues.truncate(0);
    state.groupItems.clear();
}

bool mpafMinimum() {
    const QString option = mdsvalid::MPAFoption();
    return textIs(option, u"M") || textIs(option, u"S");
}

}  // namespace

void CheckChecklistItem(const clsMDSVar& item, int position, const QString& value,
                        MDSVarCollection& items, MDSErrorSet& errorSet, ChecklistState& state) {
    if (!textIs(rt::TrimmedView(item.fld_type), u"CHECKLIST")) return;
    const bool last = item.checklistcnt == 1;
    // A suspended group is dropped unchecked. Its closing item lifts the suspension and discards
    // what was gathered.
    if (state.extraData) {
        if (last) {
            state.extraData = false;
            clearGroup(state);
        }
        return;
    }
    const QStringView trimmedValue = rt::TrimmedView(value);
    // groupValues concatenates trimmed values, so its size counts non-blank characters: values 0,
    // blank, 1 give "01", size 2. groupItems keeps every item, blank ones too.
    state.groupValues += trimmedValue;
    state.groupItems.emplace_back(position, value);
    if (!state.ranges) state.ranges = rangesOf(items);
    const ChecklistRanges& r = *state.ranges;

    // AB10 and A7 groups are gathered and reset, but never judged.
    if (r.ab10.contains(position) || r.a7.contains(position)) {
        if (last) clearGroup(state);
        return;
    }

    const QString& G = state.groupValues;
    const QString& V = value;
    if (r.i1.contains(position)) {
        // Earlier I1 items only gather. The checks and the reset happen at I1RR whatever its
        // checklistcnt, and the blank list is kept.
        if (!textIs(item.location, u"I1RR")) return;
        // Example: values 0, -, 0 with I1RR 0 give a G that has a dash and no 1, and I1RR is not a
        // dash, so the UTD error fires.
        if (G.contains('-') && trimmedValue != u"-" && !G.contains('1'))
            AddValidationError(-2, "Some items for item I1 are UTD, so I1rr must also be UTD.",
                               "ERROR", errorSet);
        if (mpafMinimum() && G.size() >= 2 && trimmedValue.isEmpty() && !G.contains('1'))
            AddValidationError(
                -2, "The items for item I1 are all blank.  Check to make sure this is correct.",
                "WARNING", errorSet);
        clearGroup(state);
        return;
    }

    if (!last) {
        // checklist_noa names the group's none-of-the-above item, whose MPAF option or state
        // decides whether this option may be left off.
        const QStringView noaLocation = rt::TrimmedView(item.checklist_noa);
        if (!noaLocation.isEmpty() && mpafMinimum()) {
            const QString option = mdsvalid::MPAFoption();
            if (const auto* noa = items.Find(noaLocation.toString())) {
                const bool optional = ((*noa)->MPAFoption == u"S" && option == u"M") ||
                                      ((*noa)->mpafstate == u"S" && option == u"S");
                // V is untrimmed here, so only an exact "0" adds the location and a semicolon.
                if (optional && V == u"0") state.blankList += item.location + ";";
            }
        }
        return;
    }

    // This branch covers a checked closing item with two or more non-blank values in the group.
    // Each other option also at 1 is reported at its own position, except within J3, AT3 and AT4.
    // Example: values 1, 0, 1 give "101", so the first item is reported.
    if (textIs(V, u"1") && G.size() >= 2) {
        const bool exempt =
            r.j3.contains(position) || r.at3.contains(position) || r.at4.contains(position);
        if (!exempt) {
            for (const auto& [optionPos, optionValue] : state.groupItems) {
                if (optionPos == position || !textIs(optionValue, u"1")) continue;
                const auto& option = items.Item(optionPos);
                AddValidationError(
                    static_cast<std::int16_t>(optionPos),
                    "The value cannot be checked, since none of the above is also checked. (1)",
                    "ERROR", errorSet, option->location, option->form_desc);
            }
        }
    } else if (textIs(V, u"0") && G.size() >= 2) {
        if (!G.contains('1'))
            AddValidationError(
                static_cast<std::int16_t>(position),
                "There are no values for the checklist; at least one option must be checked. (0)",
                "ERROR", errorSet, item.location, item.form_desc);
    } else if (G.size() >= 2 && !G.contains('1') && trimmedValue.isEmpty() && mpafMinimum() &&
               !state.blankList.isEmpty()) {
        // Reached only with a blank closing item; chopped(1) drops the list's final semicolon.
        AddValidationError(-2,
                           "The following items are all blank: " + state.blankList.chopped(1) +
                               ".  Check to make sure this is correct.",
                           "WARNING", errorSet);
    }
    clearGroup(state);
    state.blankList.clear();
}

void CheckTherapyMinutes(const clsMDSVar& item, int position, MDSVarCollection& items,
                         MDSErrorSet& errorSet) {
    static const QStringList therapy = {"P1BAB", "P1BBB", "P1BCB", "P1BDB", "P1BEB"};
    const bool isTherapy = item.location.startsWith(u"P1B") && therapy.contains(item.location);
    if (!isTherapy && item.location != u"T1D") return;
    // Days come from the item at position - 1, so position 1 has no partner.
    if (position < 2) return;
    const auto& daysItem = items.Item(position - 1);
    const QString minutesText = Trim(item.data);
    const QString daysText = Trim(daysItem->data);
    if (minutesText.isEmpty() || daysText.isEmpty()) return;
    if (!rt::IsNumeric(rt::Variant(minutesText)) || !rt::IsNumeric(rt::Variant(daysText))) return;
    const double m = rt::CDbl(rt::Variant(minutesText));
    const double d = rt::CDbl(rt::Variant(daysText));
    const auto order = static_cast<std::int16_t>(position);
    auto onMinutes = [&](const QString& text) {
        AddValidationError(order, text + " (" + minutesText + ")", "ERROR", errorSet, item.location,
                           item.form_desc);
    };
    if (isTherapy) {
        if (m > 98 && d < 1)
            AddValidationError(static_cast<std::int16_t>(position - 1),
                               "The days must be >= 1 when the minutes exceed 98. (" + daysText + ")",
                               "ERROR", errorSet, daysItem->location, daysItem->form_desc);
        // Example: 3 days with 40 minutes needs at least 45, so this is an error; 6000 minutes
        // over 4 days is 1500 a day, which is above 1440.
        if (d * 15 > m) onMinutes("The minutes must be >= 15 * number of days administered.");
        if (d > 0 && m / d > 1440) onMinutes("Therapy minutes/days must be <= 1440.");
    } else if (d == 0 && m != 0) {
        // T1D needs minutes and days to be zero together: 0 days with 30 minutes fails here, and 0
        // minutes with 2 days fails below.
        onMinutes("The value must be 0 since the number of days is 0.");
    } else if (m == 0 && d != 0) {
        onMinutes("The value cannot be 0 since the number of days is not 0.");
    }
}
