#pragma once
// The trigger rules of the 18 Resident Assessment Protocols, evaluated over
// the item collection installed in the review context.
//
// Result arrays are parallel, indexed from 0; slot s holds RAP s + 1.
// results: "1" triggered, "-" unable to determine; a slot no rule writes keeps
// the caller's value (callers start every slot at "0", messages and item
// lists empty, because messages are built by appending).
#include <QString>
#include <vector>

namespace basRAPS {

constexpr int RapCount = 18;

// Evaluates the 18 rules in slot order. False when it could not run through:
// no item collection installed, an empty one (the dictionary did not load),
// or arrays too short for the 18 slots. Slots written before a failure stay.
bool ComputeRapTriggers(std::vector<QString>& raps_results, std::vector<QString>& raps_message,
                        std::vector<QString>& raps_triggers);

// True when the item's answer, trimmed, equals code. Records the match, or a
// "-" answer, in the working cause and item lists of the RAP being evaluated.
bool ItemEquals(const QString& item, const QString& code);

// True when the item's answer, trimmed, is one of the codes of set
// (";1;2;3;" form). Same side effects as ItemEquals.
bool ItemInSet(const QString& item, const QString& set);

// "(Caused By: " + the list without its final "," + ")"; empty for an empty list.
QString TriggerCauseText(const QString& list);

}  // namespace basRAPS
