/*
 * Implements the grouper object over one process-wide GrouperState. Setters store the record, the
 * CMI set, the calculation type and the quarterly flag. RugCalc validates these inputs and
 * classifies, and the getters read back the group, CMI value, ADL and CPS sums and an error code.
 * The record is split into items as soon as it is set, and RugCalc checks the assessment type and
 * the item formats before calling ClassifyRug. Because the state is shared, every object sees the
 * inputs and results of every other, and constructing one resets them all.
 */
#include "tierscore/rug512.h"

#include "platform/runtime/error.h"
#include "tierscore/classify.h"
#include "tierscore/items.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace tierscore {

namespace {

struct GrouperState {
    QString record;
    QString calcType;
    int16_t quarterlyFlag = 0;
    CmiSet cmi{};
    QString group;
    float cmiValue = 0;
    int16_t adlSum = 0;
    int16_t cpsSum = 0;
    // 0 after any classification, the BC1 default included; 1 to 4 name the RugCalc check that
    // stopped it.
    int16_t error = 0;
    ItemTables items;
};

// One state for the whole process, as every grouper object sees it.
GrouperState& state() {
    static GrouperState s;
    return s;
}

// NaN, infinities and magnitudes beyond the float range raise Overflow instead of being narrowed.
float toSingle(const rt::Variant& v) {
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        throw rt::Error(rt::err::Overflow, QStringLiteral("Overflow"));
    return static_cast<float>(d);
}

// Accepts -32768 to 32767 only; 40000 raises Overflow.
int16_t toInteger(const rt::Variant& v) {
    const int64_t n = v.toLong();
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        throw rt::Error(rt::err::Overflow, QStringLiteral("Overflow"));
    return static_cast<int16_t>(n);
}

// Case-insensitive: "hier" and "HIER" both give Hier. Any other text leaves method unset and
// returns false.
bool normalise(const QString& calcType, CalcMethod& method) {
    const QString upper = calcType.toUpper();
    if (upper == QLatin1String("MCARE")) method = CalcMethod::Mcare;
    else if (upper == QLatin1String("HIER")) method = CalcMethod::Hier;
    else if (upper == QLatin1String("INDEX")) method = CalcMethod::Index;
    else return false;
    return true;
}

// Reads the characters at positions 260-261 and 262 straight from the record text. "05" or "10"
// counts only with a quarterly flag of 1, and "00" needs a blank or "6" at 262. A record too short
// to reach them gives empty parts and is never classifiable.
bool classifiableAssessment(const QString& record, int16_t quarterlyFlag) {
    const QString aa8a = record.mid(259, 2);
    const QString aa8b = record.mid(261, 1);
    auto oneOf = [](const QString& v, std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (v == QLatin1String(c)) return true;
        return false;
    };
    return oneOf(aa8a, {"01", "02", "03", "04"}) ||
           (oneOf(aa8a, {"05", "10"}) && quarterlyFlag == 1) ||
           oneOf(aa8b, {"1", "2", "3", "4", "5", "7", "8"}) ||
           (aa8a == QLatin1String("00") && oneOf(aa8b, {" ", "6"}));
}

}  // namespace

// Wipes the shared record, CMI set and results for every object, then refills the constant item
// columns.
Rug512::Rug512() {
    GrouperState& s = state();
    s = GrouperState{};
    InitItemTables(s.items);
}

// Returns all 50 entries, the unused entry 0 included.
QList<float> Rug512::CmiArray() const {
    const CmiSet& cmi = state().cmi;
    return QList<float>(cmi.begin(), cmi.end());
}

// List index 0 is skipped, so at least 50 elements are needed. Entries are written in order: a
// list of 30 updates entries 1 to 29 before the range error, and a value that toSingle rejects
// stops the loop the same way.
void Rug512::CmiArray(const QList<rt::Variant>& values) {
    CmiSet& cmi = state().cmi;
    for (int i = 1; i <= 49; ++i) {
        if (i >= values.size())
            throw rt::Error(rt::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        cmi[i] = toSingle(values[i]);
    }
}

QString Rug512::MdsRecord() const { return state().record; }

// Parsing happens here, so the items always follow the last record set.
void Rug512::MdsRecord(const rt::Variant& value) {
    GrouperState& s = state();
    s.record = value.toString();
    ParseMdsRecord(s.items, s.record);
}

QString Rug512::CalcType() const { return state().calcType; }
// Stored as given; RugCalc rejects unknown types with error 1.
void Rug512::CalcType(const rt::Variant& value) { state().calcType = value.toString(); }

int16_t Rug512::QuarterlyFlag() const { return state().quarterlyFlag; }
void Rug512::QuarterlyFlag(const rt::Variant& value) { state().quarterlyFlag = toInteger(value); }

void Rug512::RugCalc() {
    GrouperState& s = state();
    // Outputs are reset first so a stopped run never shows an earlier group; error is written on
    // every exit path.
    s.cmiValue = -1;
    s.group = QStringLiteral("   ");
    s.adlSum = 0;
    s.cpsSum = 0;

    CalcMethod method;
    if (!normalise(s.calcType, method)) {
        s.error = 1;
        return;
    }
    // Hier needs no index values; the other methods need a non-zero entry among 1 to 49.
    if (method != CalcMethod::Hier) {
        bool anySet = false;
        for (int i = 1; i <= 49; ++i)
            if (s.cmi[i] != 0.0f) anySet = true;
        if (!anySet) {
            s.error = 2;
            return;
        }
    }
    if (s.quarterlyFlag != 0 && s.quarterlyFlag != 1) {
        s.error = 3;
        return;
    }
    // Refills only the constant columns; the values parsed by MdsRecord stay.
    InitItemTables(s.items);
    if (!classifiableAssessment(s.record, s.quarterlyFlag)) {
        // Five blanks here, against the three set for the earlier stops.
        s.group = QStringLiteral("     ");
        s.error = 4;
        return;
    }

    // Default result: BC1 with the value of CMI entry 45, both sums zeroed, error 0.
    auto defaultGroup = [&s] {
        s.group = QStringLiteral("BC1");
        s.cmiValue = s.cmi[BC1Entry];
        s.adlSum = 0;
        s.cpsSum = 0;
        s.error = 0;
    };
    // Any item outside its set and range yields the default group rather than an error code.
    if (CheckItems(s.items)) {
        defaultGroup();
        return;
    }
    // A record cut short before the ADL items passes the format check but
    // fits no group; it gets the default group rather than a bogus index.
    if (!ClassifyRug(method, s.items.ItemValues, s.cmi, s.group, s.cmiValue, s.adlSum, s.cpsSum)) {
        defaultGroup();
        return;
    }
    s.error = 0;
}

QString Rug512::Rugs() const { return state().group; }
QString Rug512::RugsVersion() const { return QStringLiteral("07"); }
float Rug512::CmiValue() const { return state().cmiValue; }
int16_t Rug512::AdlSum() const { return state().adlSum; }
int16_t Rug512::CpsSum() const { return state().cpsSum; }
QString Rug512::DllVersion() const { return QStringLiteral("1.11"); }
int16_t Rug512::Error() const { return state().error; }

}  // namespace tierscore
