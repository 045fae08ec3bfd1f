/*
 * Sets skipme on ranges of items by record id, assessment kind, reason codes, options and answers
 * already on the record. Each rule runs inside step, so a missing item drops only that rule. Rules
 * run in order, and a later rule overwrites an earlier rule's marks on the same items, as the AB,
 * T and U rules near the end do. Ranges run between export orders but are walked by index, so the
 * collection must be in export order.
 */
#include "recordaudit/basskippeditems.h"

#include "platform/runtime/strings.h"
#include "recordaudit/mdsvalidsettings.h"

using rt::Trim;
using namespace Qt::Literals::StringLiterals;  // names without an allocation each

namespace {

// Each rule runs on its own: one that names an item the collection lacks is
// passed over and the next one runs.
template <typename F>
void step(F&& rule) {
    try {
        rule();
    } catch (...) {
    }
}

int position(MDSVarCollection& items, const QString& location) {
    return items.Item(location)->ExportOrder;
}

QString value(MDSVarCollection& items, const QString& location) {
    return Trim(items.Item(location)->data);
}

void mark(MDSVarCollection& items, const QString& location, const QString& m) {
    items.Item(location)->skipme = m;
}

void markRange(MDSVarCollection& items, const QString& from, const QString& to, const QString& m) {
    const int first = position(items, from);
    const int last = position(items, to);
    // Both ends are included; when from lies after to, nothing is marked.
    for (int i = first; i <= last; ++i) items.Item(i)->skipme = m;
}

bool isAdmission(const QString& kind) {
    return kind == u"A"_s || kind == u"AM"_s || kind == u"AO"_s;
}

}  // namespace

void MarkSkippedItems(MDSVarCollection& items, const QString& kind, const QString& record,
                      const QString& aa8a, const QString& aa8b, bool ABoptional, bool ACoptional,
                      const QString& mdsTandU, bool AllowRapsOnOM, const QString& quartertype) {
    Q_UNUSED(quartertype);
    QString recId;
    // When REC_ID is missing, recId stays empty and none of the record-id branches below apply.
    step([&] { recId = value(items, u"REC_ID"_s); });

    // X0 records mark four ranges and return, so no later rule runs on them.
    if (recId == u"X0"_s) {
        step([&] { markRange(items, u"ASMT_LCK"_s, u"P_REC_DT"_s, u"Y"_s); });
        step([&] { markRange(items, u"AT3A"_s, u"AT3E"_s, u"Y"_s); });
        step([&] { markRange(items, u"AA1A"_s, u"VB4"_s, u"Y"_s); });
        step([&] { markRange(items, u"VELD_OTHR"_s, u"FILLER2"_s, u"Y"_s); });
        return;
    }

    if (recId == u"M0"_s) step([&] { markRange(items, u"AT4A"_s, u"AT4D"_s, u"Y"_s); });
    if (recId == u"B0"_s) {
        step([&] {
            const int first = position(items, u"AT1"_s);
            const int last = position(items, u"CNT_FILLER"_s);
            for (int i = first; i <= last; ++i) {
                auto& item = items.Item(i);
                // SUB_REQ lies inside the range but keeps its mark.
                if (item->location != u"SUB_REQ"_s) item->skipme = u"Y"_s;
            }
        });
        step([&] { markRange(items, u"PRIOR_AA1A"_s, u"PRIOR_A3B"_s, u"Y"_s); });
    }
    if (!AllowRapsOnOM && kind == u"OM"_s) step([&] { mark(items, u"CARE_LCK"_s, u"Y"_s); });
    const bool correction = aa8a == u"04"_s || aa8a == u"10"_s;
    // O and OO records without a correction reason leave P_REC_DT's mark as it was.
    if (!correction && kind != u"O"_s && kind != u"OO"_s)
        step([&] { mark(items, u"P_REC_DT"_s, u"Y"_s); });
    if (correction) step([&] { mark(items, u"P_REC_DT"_s, u"N"_s); });

    const bool admission = isAdmission(kind);
    if (!admission && !ABoptional) {
        step([&] {
            const int first = position(items, u"AB1"_s);
            const int last = position(items, u"AB11"_s);
            // Only AB5 items stay kept, and only when the setting reports AB5 in use.
            const bool ab5 = mdsvalid::HasAB5();
            for (int i = first; i <= last; ++i) {
                auto& item = items.Item(i);
                item->skipme = (item->location.startsWith(u"AB5"_s) && ab5) ? u"N"_s : u"Y"_s;
            }
        });
    } else {
        step([&] { markRange(items, u"AB1"_s, u"AB11"_s, u"N"_s); });
    }
    const bool dischargeBeforeInitial = kind == u"D"_s && aa8a == u"08"_s;
    // These rules run after the AB block, so a discharge with reason 08 keeps AB1 and AB2 even
    // when the block marked them Y.
    if (admission || dischargeBeforeInitial) step([&] { mark(items, u"AB1"_s, u"N"_s); });
    if (dischargeBeforeInitial) step([&] { mark(items, u"AB2"_s, u"N"_s); });
    step([&] { mark(items, u"AB8B"_s, value(items, u"AB8A"_s) == u"3"_s ? u"N"_s : u"Y"_s); });
    step([&] {
        // Any other AB10A value leaves AB10B..AB10F as the AB block set them.
        if (value(items, u"AB10A"_s) == u"1"_s) markRange(items, u"AB10B"_s, u"AB10F"_s, u"Y"_s);
    });

    if (!admission && !ACoptional) {
        step([&] { markRange(items, u"AC1A"_s, u"AC1Y"_s, u"Y"_s); });
    } else {
        step([&] { markRange(items, u"AC1A"_s, u"AC1Y"_s, u"N"_s); });
        step([&] {
            if (value(items, u"AC1Y"_s) != u"1"_s) return;
            // The AC1 text is read straight from the record, from AC1A's start to AC1X's end. For
            // example, start 100 and end 123 compare 24 characters with 24 dashes, and any
            // difference marks AC1A..AC1X as skipped.
            const int start = items.Item(u"AC1A"_s)->StartPos;
            const int width = items.Item(u"AC1X"_s)->EndPos - start + 1;
            if (rt::Mid(record, start, width) != rt::String(width, QChar('-')))
                markRange(items, u"AC1A"_s, u"AC1X"_s, u"Y"_s);
        });
    }
    if (kind == u"D"_s) step([&] { mark(items, u"A4A"_s, u"Y"_s); });

    // Items opened only by an earlier answer on the record.
    bool comatose = false;
    // When B1 is missing, comatose stays false and the two ranges below are kept.
    step([&] { comatose = value(items, u"B1"_s) == u"1"_s; });
    step([&] { markRange(items, u"B2A"_s, u"F3D"_s, comatose ? u"Y"_s : u"N"_s); });
    step([&] { markRange(items, u"N2"_s, u"N5B"_s, comatose ? u"Y"_s : u"N"_s); });
    step([&] {
        markRange(items, u"J2B"_s, u"J3J"_s, value(items, u"J2A"_s) == u"0"_s ? u"Y"_s : u"N"_s);
    });
    step([&] {
        const bool open = value(items, u"K5A"_s) == u"1"_s || value(items, u"K5B"_s) == u"1"_s;
        markRange(items, u"K6A"_s, u"K6B"_s, open ? u"N"_s : u"Y"_s);
    });
    // aa8b decides T1B, and T1C..T1D then follow T1B's data, not its mark.
    step([&] { mark(items, u"T1B"_s, (aa8b == u"1"_s || aa8b == u"5"_s) ? u"N"_s : u"Y"_s); });
    step([&] {
        const QString t1b = value(items, u"T1B"_s);
        markRange(items, u"T1C"_s, u"T1D"_s, (t1b == u"1"_s || t1b == u"-"_s) ? u"N"_s : u"Y"_s);
    });

    // Section U medications: five items each, beginning with the route.
    step([&] {
        const int last = position(items, u"U18RA"_s);
        // Each group is a route followed by four items. With U01RA at export order 500, the group
        // runs from 500 to 504 and the next route is 505. A failure partway leaves the earlier
        // groups marked.
        for (int p = position(items, u"U01RA"_s); p <= last; p += 5) {
            const QString route = Trim(items.Item(p)->data);
            if (route.isEmpty() || route == u"--"_s) {
                for (int k = 1; k <= 4; ++k) items.Item(p + k)->skipme = u"Y"_s;
            } else {
                items.Item(p + 1)->skipme = u"N"_s;
                items.Item(p + 2)->skipme = u"N"_s;
                items.Item(p + 4)->skipme = u"N"_s;
                // The fourth item of a group is kept only when the second holds PR.
                items.Item(p + 3)->skipme =
                    Trim(items.Item(p + 1)->data) == u"PR"_s ? u"N"_s : u"Y"_s;
            }
        }
    });

    // An empty mdsTandU takes both branches, so sections T and U are skipped whole and the marks
    // made above are overwritten.
    if (mdsTandU == u"U"_s || mdsTandU.isEmpty())
        step([&] { markRange(items, u"T1AA"_s, u"T3STATE"_s, u"Y"_s); });
    if (mdsTandU == u"T"_s || mdsTandU.isEmpty())
        step([&] { markRange(items, u"U01RA"_s, u"U18NDC"_s, u"Y"_s); });
    // VA19A..VA40B are skipped on every record that reaches this point.
    step([&] { markRange(items, u"VA19A"_s, u"VA40B"_s, u"Y"_s); });
}
