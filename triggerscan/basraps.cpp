/*
 * Evaluates each RAP's trigger rules against the answers in the review context's item collection.
 * For every slot it writes a result code, a message with its cause text, and a list of the items
 * involved. A static table of rules is walked in slot order, each rule made of one or more parts
 * of item tests; slot 16 has its own routine, run just before slot 17. ItemEquals and ItemInSet
 * look up an answer and append to shared working strings: cause entries, item entries and a flag
 * for "-" answers. The rule evaluators reset these strings before each RAP and read them when they
 * write a slot, so the cause text follows test order.
 */
#include "triggerscan/basraps.h"

#include "platform/runtime/error.h"
#include "platform/ui/cursor.h"
#include "triggerscan/reviewcontext.h"

#include <exception>

namespace basRAPS {
namespace {

// Working state of the RAP being evaluated; one computation at a time.
bool raps_utd = false;   // some tested item of this RAP was answered "-"
QString raps_causes;     // "item=code," and "item= - ," entries in test order
QString raps_items;      // "item;" entries

// Each set is delimited on both sides so that only a whole code matches. An answer "12" is looked
// up as ";12;", which is not in ";1;2;".
const QString kSet12 = QStringLiteral(";1;2;");
const QString kSet123 = QStringLiteral(";1;2;3;");
const QString kSet1234 = QStringLiteral(";1;2;3;4;");
const QString kSet234 = QStringLiteral(";2;3;4;");
const QString kSet2348 = QStringLiteral(";2;3;4;8;");
const QString kSetDrugDays = QStringLiteral(";1;2;3;4;5;6;7;");

// Blanks only, as the record pads with blanks.
QString trimBlanks(const QString& s) {
    // Example: " 2 " gives "2". Tabs and other whitespace are kept.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ') ++b;
    while (e > b && s.at(e - 1) == u' ') --e;
    return s.mid(b, e - b);
}

// The item's stored answer; false when the collection does not hold the item.
bool answerOf(const QString& item, QString& answer) {
    // An answer is reported only when a collection is installed, the item is found, and its entry
    // is non-null. An absent item therefore neither matches nor counts as a "-" answer.
    const auto& items = rapContext().MDSVars;
    if (!items) return false;
    const auto* found = items->Find(item);
    if (!found || !*found) return false;
    answer = (*found)->data;
    return true;
}

// Deduplicates on the entry text. An item tested against several codes, such as B4 against "1",
// "2" and "3", adds "B4= - ," and "B4;" only once, but still sets the flag every time.
void recordUnable(const QString& item) {
    raps_utd = true;
    const QString entry = item + QStringLiteral("= - ,");
    if (!raps_causes.contains(entry)) {
        raps_causes += entry;
        raps_items += item + u';';
    }
}

// Every array access in this file goes through here, so an index outside the caller's arrays
// raises rt::Error rather than writing out of bounds.
QString& slotOf(std::vector<QString>& array, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= array.size())
        throw rt::Error(rt::err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return array[static_cast<size_t>(slot)];
}

// isSet chooses between ItemInSet and ItemEquals. The table keeps the tests in the order their
// causes should appear.
struct Test {
    QString item;
    QString value;   // the code, or the set for a set test
    bool isSet;
};

Test eq(const char* item, const char* code) { return {QString::fromLatin1(item), QString::fromLatin1(code), false}; }
Test in(const char* item, const QString& set) { return {QString::fromLatin1(item), set, true}; }

// Builds one test per item, all sharing the same code. Example: eachEq({"J4B", "J4A"}, "1") yields
// J4B=1 and then J4A=1.
std::vector<Test> eachEq(std::initializer_list<const char*> items, const char* code) {
    std::vector<Test> tests;
    for (const char* item : items) tests.push_back(eq(item, code));
    return tests;
}
std::vector<Test> eachIn(std::initializer_list<const char*> items, const QString& set) {
    std::vector<Test> tests;
    for (const char* item : items) tests.push_back(in(item, set));
    return tests;
}
// Concatenates in argument order, which lets one item be tested against several codes in sequence.
std::vector<Test> join(std::initializer_list<std::vector<Test>> lists) {
    std::vector<Test> all;
    for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
    return all;
}

struct Part {
    std::vector<Test> tests;
    QString triggered;
    QString unable;
    // With both left false, a part is met when any one of its tests holds. Only the second part of
    // slot 9 sets it.
    bool both = false;   // every test must hold (else any one)
};

struct Rule {
    int slot;
    std::vector<Part> parts;   // the second, when present, is appended
};

// Calls every test, also after one has matched, so that every match and every
// "-" answer of the part is recorded.
bool evaluateTests(const std::vector<Test>& tests, bool both) {
    // For "all", the fold starts at true and ANDs each result; for "any", it starts at false and
    // ORs them. An empty list therefore yields true under "all" and false under "any".
    bool met = both;
    for (const Test& t : tests) {
        const bool hit = t.isSet ? ItemInSet(t.item, t.value) : ItemEquals(t.item, t.value);
        met = both ? (met && hit) : (met || hit);
    }
    return met;
}

struct Arrays {
    std::vector<QString>& results;
    std::vector<QString>& message;
    std::vector<QString>& triggers;
};

void writeTriggered(Arrays& a, int slot, const QString& text, bool append) {
    // The cause text covers only the current part's causes, while the triggers slot receives the
    // whole item list built up so far in the RAP.
    const QString causes = TriggerCauseText(raps_causes);
    slotOf(a.results, slot) = QStringLiteral("1");
    QString& msg = slotOf(a.message, slot);
    // The first part replaces the caller's message; later parts append their text after it.
    msg = (append ? msg : QString()) + text + causes;
    slotOf(a.triggers, slot) = raps_items;
}

void writeUnable(Arrays& a, int slot, const QString& text, bool append) {
    const QString causes = TriggerCauseText(raps_causes);
    slotOf(a.results, slot) = QStringLiteral("-");
    QString& msg = slotOf(a.message, slot);
    msg = (append ? msg : QString()) + text + causes;
    slotOf(a.triggers, slot) = raps_items;
}

// A slot missing from any of the arrays stops the computation before the
// rule runs, whether or not the rule would write it.
void requireSlot(Arrays& a, int slot) {
    slotOf(a.results, slot);
    slotOf(a.message, slot);
    slotOf(a.triggers, slot);
}

// Writes "-" only when no part has set the slot to "1" and some item answered "-". A slot that an
// earlier part triggered is never downgraded.
void evaluatePart(Arrays& a, int slot, const Part& part, bool append) {
    if (evaluateTests(part.tests, part.both))
        writeTriggered(a, slot, part.triggered, append);
    else if (slotOf(a.results, slot) != QLatin1String("1") && raps_utd)
        writeUnable(a, slot, part.unable, append);
}

void evaluateRule(Arrays& a, const Rule& rule) {
    requireSlot(a, rule.slot);
    // The working state is reset here, after the slot check, so that the previous RAP's causes and
    // flag cannot leak into this one.
    raps_utd = false;
    raps_causes.clear();
    raps_items.clear();
    bool append = false;
    for (const Part& part : rule.parts) {
        if (append) raps_causes.clear();   // the item list and the "-" flag carry over
        evaluatePart(a, rule.slot, part, append);
        // Every part after the first appends, whether or not the earlier part wrote anything.
        append = true;
    }
}

// Psychotropic drug use: a drug gate, then three sub-parts whose causes each
// start from the drug entries.
void evaluatePsychotropic(Arrays& a, int slot) {
    requireSlot(a, slot);
    raps_utd = false;
    raps_causes.clear();
    raps_items.clear();

    // The gate is met when any of the three drug items answers 1 through 7. Its matches stay in
    // raps_causes, so the first sub-part's cause text also begins with them.
    const bool gate = evaluateTests(eachIn({"O4A", "O4B", "O4C"}, kSetDrugDays), false);
    if (!gate) {
        if (slotOf(a.results, slot) != QLatin1String("1") && raps_utd)
            writeUnable(a, slot, QStringLiteral(" Unable to determine potential for drug-related problem."), true);
        return;
    }
    // The snapshot lets every later sub-part restart its causes from the drug entries alone.
    const QString raps_drug_causes = raps_causes;

    evaluatePart(a, slot,
                 Part{join({eachEq({"E1N"}, "1"), eachEq({"E1N"}, "2"), eachIn({"G3B"}, kSet123),
                            eachEq({"I1I", "J1F", "J1M", "J1N", "J4A", "J4B", "J4C", "K1B"}, "1")}),
                      QStringLiteral("Potential for drug-related hypotension or gait disturbances."),
                      QStringLiteral("Unable to determine potential for drug-related hypotension or gait disturbances.")},
                 false);

    // The later sub-parts are unable only on a "-" answer of their own.
    const auto appendedSubPart = [&](const std::vector<Test>& tests, const QString& triggered,
                                     const QString& unable) {
        // When the tests fail under "any", every entry they added is a "-" entry. A changed cause
        // list therefore shows that this sub-part had its own "-" answer, and the flag alone does
        // not suffice, because it may carry over from earlier sub-parts.
        raps_causes = raps_drug_causes;
        if (evaluateTests(tests, false))
            writeTriggered(a, slot, triggered, true);
        else if (slotOf(a.results, slot) != QLatin1String("1") && raps_utd && raps_causes != raps_drug_causes)
            writeUnable(a, slot, unable, true);
    };
    appendedSubPart(join({eachEq({"B5B", "B5A", "B5C", "B5D", "B5E", "B5F", "B6", "C7", "E3", "E5"}, "2"),
                          eachEq({"I1EE", "J1I"}, "1")}),
                    QStringLiteral(" Potential for drug-related cognitive/behavioral impairment."),
                    QStringLiteral(" Unable to determine potential for drug-related cognitive/behavioral impairment."));
    appendedSubPart(eachEq({"H2D", "H2B", "J1K"}, "1"),
                    QStringLiteral(" Potential for drug-related discomfort."),
                    QStringLiteral(" Unable to determine potential for drug-related discomfort."));
}

// Built once on first use. Each entry gives the slot, followed by the parts that are evaluated in
// order and write into it.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {0, {{eachEq({"B5B", "B5A", "B5C", "B5D", "B5E", "B5F", "B6", "E3", "E5"}, "2"),
              QStringLiteral("Delirium problem suggested."),
              QStringLiteral("Delirium problem unable to determine.")}}},
        {1, {{join({eachEq({"B2B", "B2A", "B4"}, "1"), eachEq({"B4"}, "2"), eachEq({"B4"}, "3"),
                    eachEq({"C6"}, "1"), eachEq({"C6"}, "2"), eachEq({"C6"}, "3")}),
              QStringLiteral("Cognitive loss/dementia problem suggested"),
              QStringLiteral("Cognitive loss/dementia problem unable to determine")}}},
        {2, {{eachEq({"I1JJ", "D2A", "I1LL"}, "1"),
              QStringLiteral("Acute/reversible visual function problem suggested."),
              QStringLiteral("Acute/reversible visual function problem unable to determine.")},
             {join({eachEq({"D1"}, "1"), eachEq({"D1"}, "2"), eachEq({"D1"}, "3")}),
              QStringLiteral(" Potential for visual improvement suggested."),
              QStringLiteral(" Potential for visual improvement unable to determine.")}}},
        {3, {{join({eachEq({"C1"}, "1"), eachEq({"C1"}, "2"), eachEq({"C1"}, "3"),
                    eachEq({"C4"}, "1"), eachEq({"C4"}, "2"), eachEq({"C4"}, "3"),
                    eachEq({"C6"}, "1"), eachEq({"C6"}, "2"), eachEq({"C6"}, "3")}),
              QStringLiteral("Potential for improved communication suggested"),
              QStringLiteral("Potential for improved communication unable to determine")}}},
        {4, {{join({eachIn({"G1BA", "G1AA", "G1CA", "G1DA", "G1EA", "G1FA", "G1GA", "G1HA", "G1IA", "G1JA", "G2A"},
                           kSet1234),
                    eachEq({"G8A", "G8B"}, "1")}),
              QStringLiteral("Rehabilitation/restorative plans suggested."),
              QStringLiteral("Rehabilitation/restorative plans unable to determine.")},
             {eachEq({"B4"}, "3"),
              QStringLiteral(" Maintenance/complication avoidance suggested."),
              QStringLiteral(" Maintenance/complication avoidance unable to determine.")}}},
        {5, {{join({eachEq({"H1B"}, "3"), eachEq({"H1B"}, "2"), eachEq({"H1B"}, "4"),
                    eachEq({"H3C", "H3D", "H3E", "H3G"}, "1")}),
              QStringLiteral("Incontinence care plan suggested"),
              QStringLiteral("Incontinence care plan unable to determine")}}},
        {6, {{join({eachEq({"E1O"}, "1"), eachEq({"E1O"}, "2"),
                    eachEq({"F2A", "F2B", "F2C", "F2D", "F3B", "F3C"}, "1")}),
              QStringLiteral("Well-being problem suggested."),
              QStringLiteral("Well-being problem unable to determine.")},
             {eachEq({"F3A", "F1D"}, "1"),
              QStringLiteral(" Need to maintain psychosocial strengths suggested."),
              QStringLiteral(" Need to maintain psychosocial strengths unable to determine.")}}},
        {7, {{eachIn({"E1A", "E1O", "E1B", "E1C", "E1D", "E1E", "E1F", "E1G", "E1H", "E1I", "E1J", "E1K", "E1L",
                      "E1M", "E1N", "E1P", "E2"},
                     kSet12),
              QStringLiteral("Mood problem suggested."),
              QStringLiteral("Mood problem unable to determine.")}}},
        {8, {{join({eachIn({"E4BA", "E4AA", "E4CA", "E4DA", "E4EA"}, kSet123), eachEq({"E5"}, "1")}),
              QStringLiteral("Review of behavior status suggested."),
              QStringLiteral("Review of behavior status unable to determine.")}}},
        {9, {{join({eachEq({"N2"}, "3"), eachEq({"N2"}, "2"), eachEq({"N5A"}, "1"), eachEq({"N5A"}, "2"),
                    eachEq({"N5B"}, "1"), eachEq({"N5B"}, "2")}),
              QStringLiteral("Consider revising activity plan."),
              QStringLiteral("Unable to determine whether to consider revising activity plan.")},
             {join({eachEq({"N2"}, "0"), eachEq({"N1A"}, "1")}),
              QStringLiteral(" Review of activity plan suggested."),
              QStringLiteral(" Review of activity plan unable to determine."),
              true}}},
        {10, {{eachEq({"J4B", "J4A"}, "1"),
               QStringLiteral("Potential for additional falls suggested."),
               QStringLiteral("Potential for additional falls unable to determine.")},
              {join({eachIn({"E4AA"}, kSet123), eachEq({"J1F"}, "1"), eachIn({"P4C"}, kSet12),
                     eachIn({"O4B", "O4C"}, kSetDrugDays)}),
               QStringLiteral(" Risk of initial fall suggested."),
               QStringLiteral(" Risk of initial fall unable to determine.")}}},
        {11, {{join({eachEq({"K4A", "K3A", "K4C", "K5A", "K5C", "K5D", "K5E"}, "1"), eachIn({"M2A"}, kSet234)}),
               QStringLiteral("Malnutrition problem suggested."),
               QStringLiteral("Malnutrition problem unable to determine.")}}},
        {12, {{eachEq({"K5B"}, "1"),
               QStringLiteral("Consider efficacy and need for feeding tube."),
               QStringLiteral("Unable to determine efficacy and need for feeding tube.")}}},
        // Written in lower case: the names appear so in the cause text.
        {13, {{join({eachEq({"j1d", "j1c", "i2j", "j1a", "j1h", "j1j", "k5a", "k5b"}, "1"),
                     eachIn({"o4e"}, kSetDrugDays),
                     eachEq({"i3a", "i3b", "i3c", "i3d", "i3e"}, "276.5")}),
               QStringLiteral("Dehydration suggested."),
               QStringLiteral("Dehydration unable to determine.")}}},
        {14, {{join({eachEq({"L1F"}, "0"), eachEq({"L1A"}, "1")}),
               QStringLiteral("Dental care problem suggested."),
               QStringLiteral("Dental care problem unable to determine.")},
              {eachEq({"L1C", "K1C", "L1D", "L1E"}, "1"),
               QStringLiteral(" Oral health problem suggested."),
               QStringLiteral(" Oral health problem unable to determine.")}}},
        {15, {{eachIn({"M2A"}, kSet1234),
               QStringLiteral("Pressure Ulcer present."),
               QStringLiteral("Pressure Ulcer unable to determine.")},
              {join({eachIn({"G1AA"}, kSet2348), eachEq({"G6A"}, "1"), eachIn({"H1A"}, kSet1234),
                     eachEq({"I1J", "M3", "M4E"}, "1"), eachEq({"P4C"}, "2")}),
               QStringLiteral(" Risk for occurrence of pressure ulcer."),
               QStringLiteral(" Unable to determine risk for occurrence of pressure ulcer.")}}},
        // Slot 16 (psychotropic drug use) has its own order: evaluatePsychotropic.
        {17, {{eachIn({"P4D", "P4C", "P4E"}, kSet12),
               QStringLiteral("Review physical constraints for efficacy, side effects and alternatives."),
               QStringLiteral("Unable to determine necessity for review physical constraints for efficacy, "
                              "side effects and alternatives.")}}},
    };
    // Slot 16 has no entry here and is evaluated separately by the loop in ComputeRapTriggers.
    return table;
}

}  // namespace

bool ItemEquals(const QString& item, const QString& code) {
    QString answer;
    if (!answerOf(item, answer)) return false;
    // On a match, the expected code is recorded rather than the stored answer. Any answer that
    // contains a "-" anywhere counts as unable to determine.
    if (trimBlanks(answer) == code) {
        raps_causes += item + u'=' + code + u',';
        raps_items += item + u';';
        return true;
    }
    if (answer.contains(u'-')) recordUnable(item);
    return false;
}

bool ItemInSet(const QString& item, const QString& set) {
    QString answer;
    if (!answerOf(item, answer)) return false;
    // Example: answer "2 " is trimmed to "2", and ";2;" is found in ";1;2;3;". The recorded entry
    // keeps the stored answer with its padding, "G3B=2 ,".
    if (set.contains(u';' + trimBlanks(answer) + u';')) {
        raps_causes += item + u'=' + answer + u',';
        raps_items += item + u';';
        return true;
    }
    // Unlike ItemEquals, only an untrimmed answer of exactly "-" counts as unable to determine.
    if (answer == QLatin1String("-")) recordUnable(item);
    return false;
}

QString TriggerCauseText(const QString& list) {
    if (list.isEmpty()) return {};
    // Example: "B5B=2,E3=2," becomes "(Caused By: B5B=2,E3=2)".
    return QStringLiteral("(Caused By: ") + list.left(list.size() - 1) + u')';
}

bool ComputeRapTriggers(std::vector<QString>& raps_results, std::vector<QString>& raps_message,
                        std::vector<QString>& raps_triggers) {
    // The scope object is held for the whole computation, including the return paths.
    ui::CursorScope busy;
    try {
        // Without items every test would fail and every RAP would read as
        // "not triggered": that is no result, so say so.
        const auto& items = rapContext().MDSVars;
        // An installed but empty collection is reported like a missing one.
        if (!items || items->empty()) return false;

        Arrays arrays{raps_results, raps_message, raps_triggers};
        for (const Rule& rule : rules()) {
            // Placing this call before rule 17 keeps the slots in order: 0 through 15, then 16,
            // then 17.
            if (rule.slot == 17) evaluatePsychotropic(arrays, 16);
            evaluateRule(arrays, rule);
        }
        return true;
    } catch (const std::exception&) {
        // Slots written before the exception keep their values.
        return false;
    }
}

}  // namespace basRAPS
