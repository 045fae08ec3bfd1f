#include "recordaudit/basskippeditems.h"

#include "platform/runtime/strings.h"
#include "recordaudit/mdsvalidsettings.h"

using rt::Trim;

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
    for (int i = first; i <= last; ++i) items.Item(i)->skipme = m;
}

bool isAdmission(const QString& kind) { return kind == "A" || kind == "AM" || kind == "AO"; }

}  // namespace

void MarkSkippedItems(MDSVarCollection& items, const QString& kind, const QString& record,
                      const QString& aa8a, const QString& aa8b, bool ABoptional, bool ACoptional,
                      const QString& mdsTandU, bool AllowRapsOnOM, const QString& quartertype) {
    Q_UNUSED(quartertype);
    QString recId;
    step([&] { recId = value(items, "REC_ID"); });

    if (recId == "X0") {
        step([&] { markRange(items, "ASMT_LCK", "P_REC_DT", "Y"); });
        step([&] { markRange(items, "AT3A", "AT3E", "Y"); });
        step([&] { markRange(items, "AA1A", "VB4", "Y"); });
        step([&] { markRange(items, "VELD_OTHR", "FILLER2", "Y"); });
        return;
    }

    if (recId == "M0") step([&] { markRange(items, "AT4A", "AT4D", "Y"); });
    if (recId == "B0") {
        step([&] {
            const int first = position(items, "AT1");
            const int last = position(items, "CNT_FILLER");
            for (int i = first; i <= last; ++i) {
                auto& item = items.Item(i);
                if (item->location != "SUB_REQ") item->skipme = "Y";
            }
        });
        step([&] { markRange(items, "PRIOR_AA1A", "PRIOR_A3B", "Y"); });
    }
    if (!AllowRapsOnOM && kind == "OM") step([&] { mark(items, "CARE_LCK", "Y"); });
    const bool correction = aa8a == "04" || aa8a == "10";
    if (!correction && kind != "O" && kind != "OO") step([&] { mark(items, "P_REC_DT", "Y"); });
    if (correction) step([&] { mark(items, "P_REC_DT", "N"); });

    const bool admission = isAdmission(kind);
    if (!admission && !ABoptional) {
        step([&] {
            const int first = position(items, "AB1");
            const int last = position(items, "AB11");
            const bool ab5 = mdsvalid::HasAB5();
            for (int i = first; i <= last; ++i) {
                auto& item = items.Item(i);
                item->skipme = (item->location.startsWith("AB5") && ab5) ? "N" : "Y";
            }
        });
    } else {
        step([&] { markRange(items, "AB1", "AB11", "N"); });
    }
    const bool dischargeBeforeInitial = kind == "D" && aa8a == "08";
    if (admission || dischargeBeforeInitial) step([&] { mark(items, "AB1", "N"); });
    if (dischargeBeforeInitial) step([&] { mark(items, "AB2", "N"); });
    step([&] { mark(items, "AB8B", value(items, "AB8A") == "3" ? "N" : "Y"); });
    step([&] {
        if (value(items, "AB10A") == "1") markRange(items, "AB10B", "AB10F", "Y");
    });

    if (!admission && !ACoptional) {
        step([&] { markRange(items, "AC1A", "AC1Y", "Y"); });
    } else {
        step([&] { markRange(items, "AC1A", "AC1Y", "N"); });
        step([&] {
            if (value(items, "AC1Y") != "1") return;
            const int start = items.Item("AC1A")->StartPos;
            const int width = items.Item("AC1X")->EndPos - start + 1;
            if (rt::Mid(record, start, width) != rt::String(width, QChar('-')))
                markRange(items, "AC1A", "AC1X", "Y");
        });
    }
    if (kind == "D") step([&] { mark(items, "A4A", "Y"); });

    // Items opened only by an earlier answer on the record.
    bool comatose = false;
    step([&] { comatose = value(items, "B1") == "1"; });
    step([&] { markRange(items, "B2A", "F3D", comatose ? "Y" : "N"); });
    step([&] { markRange(items, "N2", "N5B", comatose ? "Y" : "N"); });
    step([&] { markRange(items, "J2B", "J3J", value(items, "J2A") == "0" ? "Y" : "N"); });
    step([&] {
        const bool open = value(items, "K5A") == "1" || value(items, "K5B") == "1";
        markRange(items, "K6A", "K6B", open ? "N" : "Y");
    });
    step([&] { mark(items, "T1B", (aa8b == "1" || aa8b == "5") ? "N" : "Y"); });
    step([&] {
        const QString t1b = value(items, "T1B");
        markRange(items, "T1C", "T1D", (t1b == "1" || t1b == "-") ? "N" : "Y");
    });

    // Section U medications: five items each, beginning with the route.
    step([&] {
        const int last = position(items, "U18RA");
        for (int p = position(items, "U01RA"); p <= last; p += 5) {
            const QString route = Trim(items.Item(p)->data);
            if (route.isEmpty() || route == "--") {
                for (int k = 1; k <= 4; ++k) items.Item(p + k)->skipme = "Y";
            } else {
                items.Item(p + 1)->skipme = "N";
                items.Item(p + 2)->skipme = "N";
                items.Item(p + 4)->skipme = "N";
                items.Item(p + 3)->skipme = Trim(items.Item(p + 1)->data) == "PR" ? "N" : "Y";
            }
        }
    });

    if (mdsTandU == "U" || mdsTandU.isEmpty()) step([&] { markRange(items, "T1AA", "T3STATE", "Y"); });
    if (mdsTandU == "T" || mdsTandU.isEmpty()) step([&] { markRange(items, "U01RA", "U18NDC", "Y"); });
    step([&] { markRange(items, "VA19A", "VA40B", "Y"); });
}
