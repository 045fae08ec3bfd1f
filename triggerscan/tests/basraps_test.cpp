/*
 * Tests the trigger rules in basRAPS::ComputeRapTriggers directly, without parsing a record. The
 * fixture installs in rapContext() a collection holding each kRuleItems name with blank data. Each
 * test writes answers into chosen items and checks one slot's result, message and item list.
 * Parameterised cases cover how causes, "-" answers and appended sub-parts combine, plus one
 * triggering and one non-triggering assessment per protocol. Other tests cover a missing
 * dictionary entry, an absent or empty collection, short or uneven arrays, cursor restoration and
 * the cause-text helper.
 */
#include "triggerscan/basraps.h"
#include "triggerscan/reviewcontext.h"
#include "triggerscan/tests/ruleitems.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

using Answers = std::vector<std::pair<const char*, const char*>>;


// Mirrors the arrays as Run_RAPs hands them over: n slots, results preset to "0", messages and
// item lists empty. compute() takes the items from rapContext(), not from these arrays.
struct Arrays {
    explicit Arrays(size_t n = 40) : results(n, QStringLiteral("0")), message(n), triggers(n) {}
    std::vector<QString> results, message, triggers;
    bool compute() { return basRAPS::ComputeRapTriggers(results, message, triggers); }
};

// Each test gets a new collection, so answers set by one case never reach the next.
class RapRules : public ::testing::Test {
protected:
    void SetUp() override {
        items = std::make_shared<MDSVarCollection>();
        for (const QString& name : kRuleItems) {
            auto var = std::make_shared<clsMDSVar>();
            var->location = name;
            items->Add(var, name);
        }
        // The rules find the items only through the shared context, so installing the collection
        // here is what makes them visible.
        rapContext().MDSVars = items;
    }
    // The context outlives the test, so it is cleared to keep this collection from leaking into
    // later tests in the same process.
    void TearDown() override { rapContext().MDSVars.reset(); }

    // Each name must be one the fixture added from kRuleItems; values are stored exactly as given,
    // including "-" and trailing blanks.
    void answer(const Answers& answers) {
        for (const auto& [item, value] : answers) items->Item(QString::fromLatin1(item))->data = QString::fromLatin1(value);
    }

    std::shared_ptr<MDSVarCollection> items;
};

// With every item blank, no rule matches, so all 40 slots keep "0" and empty text.
TEST_F(RapRules, BlankAssessmentTriggersNothing) {
    Arrays a;
    ASSERT_TRUE(a.compute());
    for (int s = 0; s < 40; ++s) {
        EXPECT_EQ(a.results[s], "0") << "slot " << s;
        EXPECT_TRUE(a.message[s].isEmpty()) << "slot " << s;
        EXPECT_TRUE(a.triggers[s].isEmpty()) << "slot " << s;
    }
}

// slot is the zero-based array index, so slot 0 corresponds to field VA01a; result, message and
// items are the exact strings expected there.
struct Case {
    const char* name;
    Answers answers;
    int slot;
    const char* result;
    const char* message;
    const char* items;
};

// Lets googletest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RapCases : public RapRules, public ::testing::WithParamInterface<Case> {};

TEST_P(RapCases, SlotReadsAsExpected) {
    const Case& c = GetParam();
    answer(c.answers);
    Arrays a;
    ASSERT_TRUE(a.compute());
    EXPECT_EQ(a.results[c.slot], QString::fromLatin1(c.result));
    EXPECT_EQ(a.message[c.slot], QString::fromLatin1(c.message));
    EXPECT_EQ(a.triggers[c.slot], QString::fromLatin1(c.items));
}

// Case names become test names, so each must be unique within its suite and usable as an
// identifier.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// How causes, "-" answers and appended parts combine.
INSTANTIATE_TEST_SUITE_P(
    Combining, RapCases,
    ::testing::Values(
        Case{"MatchWinsOverDash", {{"B5A", "2"}, {"B6", "-"}}, 0, "1",
             "Delirium problem suggested.(Caused By: B5A=2,B6= - )", "B5A;B6;"},
        Case{"DashAloneIsUnable", {{"B6", "-"}}, 0, "-",
             "Delirium problem unable to determine.(Caused By: B6= - )", "B6;"},
        Case{"ItemTestedThriceListedOnce", {{"C6", "-"}}, 1, "-",
             "Cognitive loss/dementia problem unable to determine(Caused By: C6= - )", "C6;"},
        Case{"SecondPartAloneStartsWithBlank", {{"D1", "2"}}, 2, "1",
             " Potential for visual improvement suggested.(Caused By: D1=2)", "D1;"},
        Case{"TriggeredSecondPartOverridesUnableFirst", {{"I1JJ", "-"}, {"D1", "1"}}, 2, "1",
             "Acute/reversible visual function problem unable to determine.(Caused By: I1JJ= - )"
             " Potential for visual improvement suggested.(Caused By: D1=1)",
             "I1JJ;D1;"},
        Case{"UnableCarriesIntoAnsweredSecondPart", {{"I1JJ", "-"}, {"D1", "0"}}, 2, "-",
             "Acute/reversible visual function problem unable to determine.(Caused By: I1JJ= - )"
             " Potential for visual improvement unable to determine.",
             "I1JJ;"},
        Case{"TriggeredFirstPartSilencesUnableSecond", {{"G1AA", "2"}, {"B4", "-"}}, 4, "1",
             "Rehabilitation/restorative plans suggested.(Caused By: G1AA=2)", "G1AA;"},
        Case{"BothPartNeedsEveryTest", {{"N2", "0"}, {"N1A", "-"}}, 9, "-",
             " Review of activity plan unable to determine.(Caused By: N2=0,N1A= - )", "N2;N1A;"},
        Case{"BothPartMet", {{"N2", "0"}, {"N1A", "1"}}, 9, "1",
             " Review of activity plan suggested.(Caused By: N2=0,N1A=1)", "N2;N1A;"},
        Case{"BothFallsPartsMet", {{"J4A", "1"}, {"J1F", "1"}}, 10, "1",
             "Potential for additional falls suggested.(Caused By: J4A=1) Risk of initial fall suggested.(Caused By: J1F=1)",
             "J4A;J1F;"},
        Case{"SetMatchesAllCodesOfThePart", {{"E4AA", "2"}, {"O4B", "7"}}, 10, "1",
             " Risk of initial fall suggested.(Caused By: E4AA=2,O4B=7)", "E4AA;O4B;"},
        Case{"DiagnosisCodeTrimmedAndNameInLowerCase", {{"I3C", "276.5 "}}, 13, "1",
             "Dehydration suggested.(Caused By: i3c=276.5)", "i3c;"},
        Case{"DehydrationCauseKeepsLowerCase", {{"J1C", "1"}}, 13, "1", "Dehydration suggested.(Caused By: j1c=1)",
             "j1c;"},
        Case{"DrugGateDash", {{"O4A", "-"}, {"O4B", "0"}, {"O4C", "0"}}, 16, "-",
             " Unable to determine potential for drug-related problem.(Caused By: O4A= - )", "O4A;"},
        Case{"DrugWithGaitProblem", {{"O4A", "3"}, {"J1F", "1"}, {"B6", "-"}}, 16, "1",
             "Potential for drug-related hypotension or gait disturbances.(Caused By: O4A=3,J1F=1)", "O4A;J1F;"},
        Case{"DrugGateDashInsideMetGate", {{"O4B", "2"}, {"O4A", "-"}}, 16, "-",
             "Unable to determine potential for drug-related hypotension or gait disturbances.(Caused By: O4A= - ,O4B=2)",
             "O4A;O4B;"},
        Case{"DrugCognitiveDashOfItsOwn", {{"O4A", "3"}, {"B6", "-"}}, 16, "-",
             " Unable to determine potential for drug-related cognitive/behavioral impairment.(Caused By: O4A=3,B6= - )",
             "O4A;B6;"},
        Case{"DrugCognitiveAndDiscomfortAppend", {{"O4C", "7"}, {"B5A", "2"}, {"H2B", "1"}}, 16, "1",
             " Potential for drug-related cognitive/behavioral impairment.(Caused By: O4C=7,B5A=2)"
             " Potential for drug-related discomfort.(Caused By: O4C=7,H2B=1)",
             "O4C;B5A;H2B;"},
        Case{"EqualsSeesDashAnywhere", {{"K5B", "--"}}, 12, "-",
             "Unable to determine efficacy and need for feeding tube.(Caused By: K5B= - )", "K5B;"},
        Case{"SetSeesOnlyABareDash", {{"P4C", "--"}}, 17, "0", "", ""}),
    caseName);

// One realistic assessment per protocol that triggers it, and a near miss
// that does not.
INSTANTIATE_TEST_SUITE_P(
    Protocols, RapCases,
    ::testing::Values(
        Case{"DeliriumWorsenedSpeech", {{"B5C", "2"}, {"B6", "0"}}, 0, "1",
             "Delirium problem suggested.(Caused By: B5C=2)", "B5C;"},
        Case{"DeliriumLongstandingSpeech", {{"B5C", "1"}, {"B6", "0"}, {"E3", "0"}}, 0, "0", "", ""},
        Case{"CognitiveMemoryAndDecisions", {{"B2A", "1"}, {"B4", "2"}, {"C6", "0"}}, 1, "1",
             "Cognitive loss/dementia problem suggested(Caused By: B2A=1,B4=2)", "B2A;B4;"},
        Case{"CognitiveIndependent", {{"B2A", "0"}, {"B2B", "0"}, {"B4", "0"}, {"C6", "0"}}, 1, "0", "", ""},
        Case{"VisionCataracts", {{"I1JJ", "1"}, {"D1", "0"}}, 2, "1",
             "Acute/reversible visual function problem suggested.(Caused By: I1JJ=1)", "I1JJ;"},
        Case{"VisionAdequate", {{"I1JJ", "0"}, {"D2A", "0"}, {"I1LL", "0"}, {"D1", "0"}}, 2, "0", "", ""},
        Case{"CommunicationSometimesUnderstood", {{"C1", "0"}, {"C4", "2"}, {"C6", "0"}}, 3, "1",
             "Potential for improved communication suggested(Caused By: C4=2)", "C4;"},
        Case{"CommunicationClear", {{"C1", "0"}, {"C4", "0"}, {"C6", "0"}}, 3, "0", "", ""},
        Case{"AdlExtensiveBedMobility", {{"G1AA", "3"}, {"G8A", "0"}, {"B4", "0"}}, 4, "1",
             "Rehabilitation/restorative plans suggested.(Caused By: G1AA=3)", "G1AA;"},
        Case{"AdlActivityDidNotOccur", {{"G1AA", "8"}, {"G2A", "0"}, {"G8A", "0"}, {"G8B", "0"}}, 4, "0", "", ""},
        Case{"IncontinenceOccasional", {{"H1B", "2"}, {"H3C", "0"}}, 5, "1",
             "Incontinence care plan suggested(Caused By: H1B=2)", "H1B;"},
        Case{"IncontinenceUsuallyContinent", {{"H1B", "1"}, {"H3C", "0"}, {"H3D", "0"}}, 5, "0", "", ""},
        Case{"WellBeingConflictAndStrengths", {{"F2A", "1"}, {"F3A", "1"}}, 6, "1",
             "Well-being problem suggested.(Caused By: F2A=1)"
             " Need to maintain psychosocial strengths suggested.(Caused By: F3A=1)",
             "F2A;F3A;"},
        Case{"WellBeingSettled", {{"E1O", "0"}, {"F2A", "0"}, {"F3A", "0"}, {"F1D", "0"}}, 6, "0", "", ""},
        Case{"MoodNegativeStatements", {{"E1A", "1"}, {"E2", "0"}}, 7, "1", "Mood problem suggested.(Caused By: E1A=1)",
             "E1A;"},
        Case{"MoodNoIndicators", {{"E1A", "0"}, {"E1N", "0"}, {"E2", "0"}}, 7, "0", "", ""},
        Case{"BehaviorWandering", {{"E4AA", "1"}, {"E5", "0"}}, 8, "1",
             "Review of behavior status suggested.(Caused By: E4AA=1)", "E4AA;"},
        Case{"BehaviorDeterioratedOnly", {{"E4AA", "0"}, {"E5", "2"}}, 8, "0", "", ""},
        Case{"ActivitiesLittleInvolvement", {{"N2", "2"}, {"N1A", "1"}}, 9, "1",
             "Consider revising activity plan.(Caused By: N2=2)", "N2;"},
        Case{"ActivitiesSomeInvolvement", {{"N2", "1"}, {"N5A", "0"}, {"N5B", "0"}, {"N1A", "1"}}, 9, "0", "", ""},
        Case{"FallsRecentFall", {{"J4A", "1"}, {"J1F", "0"}}, 10, "1",
             "Potential for additional falls suggested.(Caused By: J4A=1)", "J4A;"},
        Case{"FallsNoRisk", {{"J4A", "0"}, {"J4B", "0"}, {"J1F", "0"}, {"P4C", "0"}, {"O4B", "0"}, {"O4C", "0"}}, 10,
             "0", "", ""},
        Case{"NutritionWeightLoss", {{"K3A", "1"}, {"M2A", "0"}}, 11, "1",
             "Malnutrition problem suggested.(Caused By: K3A=1)", "K3A;"},
        Case{"NutritionStageOneUlcerOnly", {{"K3A", "0"}, {"M2A", "1"}}, 11, "0", "", ""},
        Case{"FeedingTube", {{"K5B", "1"}}, 12, "1", "Consider efficacy and need for feeding tube.(Caused By: K5B=1)",
             "K5B;"},
        Case{"FeedingByMouth", {{"K5B", "0"}}, 12, "0", "", ""},
        Case{"DehydrationLowFluidIntake", {{"J1C", "1"}, {"I3A", "428.0"}}, 13, "1",
             "Dehydration suggested.(Caused By: j1c=1)", "j1c;"},
        Case{"DehydrationOtherDiagnosis", {{"J1C", "0"}, {"I3A", "276.51"}, {"O4E", "0"}}, 13, "0", "", ""},
        Case{"DentalDebris", {{"L1A", "1"}, {"L1F", "0"}}, 14, "1",
             "Dental care problem suggested.(Caused By: L1F=0,L1A=1)", "L1F;L1A;"},
        Case{"DentalNoneOfAbove", {{"L1A", "0"}, {"L1F", "1"}, {"L1C", "0"}, {"K1C", "0"}}, 14, "0", "", ""},
        Case{"PressureUlcerStageTwo", {{"M2A", "2"}, {"H1A", "0"}}, 15, "1", "Pressure Ulcer present.(Caused By: M2A=2)",
             "M2A;"},
        Case{"PressureUlcerNoneNoRisk", {{"M2A", "0"}, {"G1AA", "1"}, {"H1A", "0"}, {"P4C", "1"}}, 15, "0", "", ""},
        Case{"PsychotropicWithDizziness", {{"O4A", "7"}, {"J1F", "1"}}, 16, "1",
             "Potential for drug-related hypotension or gait disturbances.(Caused By: O4A=7,J1F=1)", "O4A;J1F;"},
        Case{"PsychotropicNoDrugs", {{"O4A", "0"}, {"O4B", "0"}, {"O4C", "0"}, {"J1F", "1"}}, 16, "0", "", ""},
        Case{"RestraintTrunkDaily", {{"P4C", "2"}, {"P4D", "0"}}, 17, "1",
             "Review physical constraints for efficacy, side effects and alternatives.(Caused By: P4C=2)", "P4C;"},
        Case{"RestraintNone", {{"P4C", "0"}, {"P4D", "0"}, {"P4E", "0"}}, 17, "0", "", ""}),
    caseName);

// Only B6 is present and it is answered "0", so every other item the rules test is absent from the
// dictionary, and the expected result is that nothing triggers.
TEST_F(RapRules, ItemMissingFromTheDictionaryIsNoMatch) {
    // A dictionary that lacks every tested item but one: nothing triggers.
    items->Clear();
    auto var = std::make_shared<clsMDSVar>();
    var->location = QStringLiteral("B6");
    var->data = QStringLiteral("0");
    items->Add(var, var->location);

    Arrays a;
    ASSERT_TRUE(a.compute());
    // basRAPS::RapCount bounds the loop, so only slots the rules can write are checked.
    for (int s = 0; s < basRAPS::RapCount; ++s) EXPECT_EQ(a.results[s], "0") << "slot " << s;
}

// An absent collection and an empty installed one both make the computation return false and leave
// slot 0 at its preset "0" and empty message.
TEST_F(RapRules, WithoutItemsNothingIsComputed) {
    answer({{"B5A", "2"}});
    for (bool installed : {false, true}) {
        if (installed) {
            items->Clear();
            rapContext().MDSVars = items;
        } else {
            rapContext().MDSVars.reset();
        }
        Arrays a;
        EXPECT_FALSE(a.compute()) << "collection installed: " << installed;
        EXPECT_EQ(a.results[0], "0");
        EXPECT_TRUE(a.message[0].isEmpty());
    }
}

// With 10-slot arrays the computation returns false, yet slot 0 already reads "1". The rules
// therefore write slot by slot and stop rather than writing past the end, and the arrays are not
// resized.
TEST_F(RapRules, ShortArraysStopTheComputationWithoutOverrun) {
    answer({{"B5A", "2"}, {"P4C", "1"}});
    Arrays a(10);
    EXPECT_FALSE(a.compute());
    EXPECT_EQ(a.results[0], "1");
    EXPECT_EQ(a.results.size(), 10u);

    // Parallel arrays of unequal length fail the same way.
    Arrays uneven;
    // Only the item-list array is short here; a length mismatch between the parallel arrays alone
    // is enough to fail.
    uneven.triggers.resize(5);
    EXPECT_FALSE(uneven.compute());

    // Also when no rule has anything to write past the end of the short one.
    answer({{"B5A", "0"}, {"P4C", "0"}});
    Arrays shortMessages;
    shortMessages.message.resize(10);
    EXPECT_FALSE(shortMessages.compute());
}

// After a failed computation, a successful one must leave no override cursor set, so the wait
// cursor is expected to be restored on both paths.
TEST_F(RapRules, PointerIsRestoredAfterTheComputation) {
    Arrays failing(3);
    answer({{"B5A", "2"}});
    EXPECT_FALSE(failing.compute());
    Arrays a;
    EXPECT_TRUE(a.compute());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An empty list yields an empty string; otherwise the trailing comma is dropped and the list is
// wrapped, e.g. "B5B=2,B6= - ," becomes "(Caused By: B5B=2,B6= - )".
TEST(RapCauseText, WrapsTheListWithoutItsLastComma) {
    EXPECT_EQ(basRAPS::TriggerCauseText(QString()), QString());
    EXPECT_EQ(basRAPS::TriggerCauseText(QStringLiteral("B5B=2,B6= - ,")), "(Caused By: B5B=2,B6= - )");
}

}  // namespace
