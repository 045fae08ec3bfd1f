#pragma once
// The clinical scores and category tests a resident's items give.
#include "tierscore/items.h"

#include <cstdint>

namespace tierscore {

enum class CalcMethod { Mcare, Hier, Index };

struct RugScores {
    int16_t BedMobilityScore = 0;
    int16_t TransferScore = 0;
    int16_t ToiletUseScore = 0;
    int16_t EatingScore = 0;
    int16_t AdlSum = 0;
    bool TubeFed = false;
    int16_t TherapyMinutes = 0;
    int16_t TherapyDays = 0;
    int16_t Disciplines3Days = 0;
    int16_t Disciplines5Days = 0;
    int16_t NursingRehab6 = 0;
    int16_t NursingRehab2 = 0;
    int16_t ExpectedDays = 0;
    int16_t ExpectedMinutes = 0;
    int16_t PhysicianVisits = 0;
    int16_t PhysicianOrders = 0;
    int16_t UlcerCount = 0;
    int16_t SkinTreatments = 0;
    bool Comatose = false;
    int16_t DepressionCount = 0;
    bool Depressed = false;
    int16_t ImpairmentCount = 0;
    int16_t SevereImpairmentCount = 0;
    int16_t Cps = 0;
    bool RehabUltraHigh = false;
    bool RehabVeryHigh = false;
    bool RehabHigh = false;
    bool RehabMedium = false;
    bool RehabLow = false;
    bool ExtensiveServices = false;
    bool SpecialCare = false;
    bool ClinicallyComplex = false;
    bool ImpairedCognition = false;
    bool BehaviourProblems = false;
    int16_t ExtensiveCount = 0;
};

// Expects item values that passed CheckItems (or are empty).
RugScores ComputeScores(const ByRow<QString>& items, CalcMethod method);

// The decimal number the leading digits of an item give; 0 without any.
int16_t ItemNumber(const QString& value);

}  // namespace tierscore
