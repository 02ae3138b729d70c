// The steady-state detector against conditions whose course is known in closed form.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/api/run_control.h"
#include "engine/core/circuit/circuit.h"
#include "engine/core/steady/steady_state_detector.h"
#include "engine/frontend/deck.h"

namespace vorna::normal {
namespace {

using Verdict = SteadyStateDetector::Verdict;

constexpr Real kMicro = 1e-6;

class Detector : public testing::Test {
protected:
    /// Walks time in small even steps until the verdict is no longer `Unsettled`; returns when.
    Real SettlingTime(SteadyStateDetector& detector, Real until, bool accumulating = true) {
        constexpr Real kStep = 0.01 * kMicro;
        for (int k = 0; k * kStep <= until; ++k) {
            circuit.time = k * kStep;
            detector.Observe(circuit, accumulating);
            if (detector.Judge() != Verdict::Unsettled) return circuit.time;
        }
        return -1;
    }

    Deck deck;
    RunLog log;
    RunControl control;
    Circuit circuit{deck, {}, log, control};
};

/// A clock of 1 us that rises at every whole microsecond.
bool Clock(const Circuit& circuit) {
    return std::fmod(circuit.time / kMicro, 1.0) < 0.5;
}

TEST_F(Detector, AnErrorCurrentSettlesAfterTenCyclesWithinTheTolerance) {
    // 1 mA decaying with 10 us: a cycle from k us has the mean 0.9516 mA exp(-k / 10), which
    // drops below 1e-3 of the full scale of 1 mA from the cycle at 69 us on. The tenth such cycle
    // ends at 79 us.
    SteadyStateConditions conditions;
    conditions.RegisterErrorAmpCondition(
        {.name = "a1",
         .errorCurrent = [](const Circuit& c) { return 1e-3 * std::exp(-c.time / (10 * kMicro)); },
         .clockState = Clock,
         .fullScale = 1e-3});
    SteadyStateDetector detector(std::move(conditions), 1e-3);
    EXPECT_NEAR(SettlingTime(detector, 200 * kMicro), 79 * kMicro, 0.02 * kMicro);
    EXPECT_EQ(detector.Judge(), Verdict::ErrorAmpsSettled);

    // After a load step it takes ten cycles again.
    detector.Restart();
    EXPECT_EQ(detector.Judge(), Verdict::Unsettled);
}

TEST_F(Detector, EveryErrorAmplifierMustSettle) {
    SteadyStateConditions conditions;
    for (const Real current : {0.0, 1e-3}) {
        conditions.RegisterErrorAmpCondition(
            {.name = "a",
             .errorCurrent = [current](const Circuit&) { return current; },
             .clockState = Clock,
             .fullScale = 1e-3});
    }
    SteadyStateDetector detector(std::move(conditions), 1e-3);
    EXPECT_EQ(SettlingTime(detector, 50 * kMicro), -1);
}

TEST_F(Detector, NothingSettlesWhileNotAccumulating) {
    SteadyStateConditions conditions;
    conditions.RegisterErrorAmpCondition({.name = "a1",
                                          .errorCurrent = [](const Circuit&) { return 0.0; },
                                          .clockState = Clock,
                                          .fullScale = 1e-3});
    SteadyStateDetector detector(std::move(conditions), 1e-3);
    EXPECT_EQ(SettlingTime(detector, 50 * kMicro, false), -1);
}

TEST_F(Detector, BurstsRepeatOnceThreePeriodsAgree) {
    // Bursts of 1 us start at 0, 7, 15, 25, 35 and 45 us: the periods 10, 10 and 10 first agree
    // at the burst of 45 us.
    SteadyStateConditions conditions;
    conditions.RegisterBurstController({.name = "a1", .burstState = [](const Circuit& c) {
                                            const Real t = c.time / kMicro;
                                            for (const Real start : {0, 7, 15, 25, 35, 45, 55}) {
                                                if (t >= start && t < start + 1) return true;
                                            }
                                            return false;
                                        }});
    SteadyStateDetector detector(std::move(conditions), 1e-3);
    EXPECT_NEAR(SettlingTime(detector, 60 * kMicro), 45 * kMicro, 0.02 * kMicro);
    EXPECT_EQ(detector.Judge(), Verdict::BurstsRepeat);
}

TEST_F(Detector, SeventeenConditionsOfAKindAreTooMany) {
    SteadyStateConditions conditions;
    for (size_t i = 0; i < SteadyStateConditions::kMostOfAKind; ++i) {
        conditions.RegisterErrorAmpCondition({});
        conditions.RegisterBurstController({});
    }
    EXPECT_THROW(conditions.RegisterErrorAmpCondition({}), EngineError);
    EXPECT_THROW(conditions.RegisterBurstController({}), EngineError);
}

}  // namespace
}  // namespace vorna::normal
