/*
 * Checks the source waveforms from their parameter lists alone, without running a circuit. Small
 * factories build each shape, and the tests then ask it for values, for the corners where its
 * slope breaks and for step limits. Pulse timing is checked separately, because CheckPulseTimes
 * corrects the list of numbers itself and reports the changes in a log.
 */
#include "engine/devices/basic/sources/waveform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "engine/devices/basic/sources/pulse_check.h"
#include "engine/devices/basic/sources/pwl_waveform.h"

namespace vorna::VORNA_SOLVER {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;
using testing::Not;
using testing::Pointwise;
using Numbers = std::vector<Real>;

// Stands in for times left out of a list: Pulse({0, 1}) rises over 0.5 and is halfway at 0.25, and
// Exp({0, 1}) takes 0.5 as both its first delay and its time constant.
constexpr Real kPrintStep = 0.5;

std::shared_ptr<Waveform> Pulse(const Numbers& numbers) {
    return MakePulse(numbers, kPrintStep);
}
std::shared_ptr<Waveform> Sine(const Numbers& numbers) {
    return MakeSine(numbers);
}
std::shared_ptr<Waveform> Exp(const Numbers& numbers) {
    return MakeExponential(numbers, kPrintStep);
}
std::shared_ptr<Waveform> Sffm(const Numbers& numbers) {
    return MakeFrequencyModulated(numbers);
}
std::shared_ptr<Waveform> Pwl(const Numbers& numbers) {
    return std::make_shared<PwlWaveform>("v1", numbers, nullptr);
}

TEST(Waveform, Values) {
    struct Case {
        const char* name;
        std::shared_ptr<Waveform> waveform;
        Numbers times;
        Numbers values;
    };
    const Real e = std::numbers::e;
    // Times are picked where the result follows by hand. The pulse rises from 1 to 2, stays high
    // to 5 and falls until 7, so 6 gives 2, and 11.5 repeats 1.5 one period later. Three cycles of
    // 2 after a delay of 1 end at 7, so 7.5 is low. For sffm at 0.25 the carrier has made a whole
    // turn and the modulation adds pi/6, giving 1 + 2 * 0.5 = 2.
    const Case cases[] = {
        {"pulse", Pulse({1, 3, 1, 1, 2, 3, 10}), {0, 1.5, 4, 6, 8, 11.5}, {1, 2, 3, 2, 1, 2}},
        {"step", Pulse({0, 1}), {0, 0.25, 1e9}, {0, 0.5, 1}},
        {"three cycles", Pulse({0, 1, 1, 0.1, 0.1, 1, 2, 3}), {5.5, 7.5}, {1, 0}},
        {"cosine", Sine({1, 2, 1, 1, 0, 90}), {0, 1.25, 1.5}, {3, 1, -1}},
        {"damped burst", Sine({0, 1, 1, 0, 4, 0, 1}), {0.25, 1.25}, {1 / e, 0}},
        {"exp", Exp({0, 1, 1, 2, 99, 3}), {1, 3, 102}, {0, 1 - 1 / e, 1 / e}},
        {"exp by default", Exp({0, 1}), {0.5, 1}, {0, 1 - 1 / e}},
        {"sffm", Sffm({1, 2, 4, kPi / 6, 1}), {0, 0.25}, {1, 2}},
        {"pwl", Pwl({1, 5, 2, 7, 4, 3}), {0, 3, 1.5, 9}, {5, 5, 6, 3}},
    };
    for (const Case& test : cases) {
        Numbers values;
        for (const Real time : test.times) values.push_back(test.waveform->ValueAt(time));
        EXPECT_THAT(values, Pointwise(DoubleNear(1e-12), test.values)) << test.name;
    }
}

TEST(Waveform, EveryCornerIsFoundFromTheOneBeforeIt) {
    // Corners that coincide are listed once, as with the pulse of zero on-time. The pwl point at 2
    // is absent because the line runs straight through it.
    const std::pair<std::shared_ptr<Waveform>, Numbers> cases[] = {
        {Pulse({0, 1, 1, 0.1, 0.2, 0.3, 0.7, 2}), {1, 1.1, 1.4, 1.6, 1.7, 1.8, 2.1, 2.3, 2.4}},
        {Pulse({0, 1, 0, 1, 1, 0, 2, 2}), {1, 2, 3, 4}},
        {Pulse({0, 1, 2}), {2, 2.5}},
        {Sine({0, 1, 1, 3}), {3}},
        {Exp({0, 1, 1, 1, 5}), {1, 5}},
        {Pwl({0, 0, 1, 1, 2, 1, 3, 1, 4, 0}), {1, 3, 4}},
    };
    for (const auto& [waveform, expected] : cases) {
        Numbers corners;
        // The small nudge steps past the corner just found, which could otherwise be returned
        // again. It also means that a corner at time 0 is not reported. The bound of 100 ends the
        // search, so expected corners must lie below it.
        for (Real time = 0; (time = waveform->NextCorner(time + 1e-9)) < 100;) {
            corners.push_back(time);
        }
        EXPECT_THAT(corners, Pointwise(DoubleNear(1e-12), expected));
    }
}

TEST(Waveform, PulseTimesAreCorrectedAndLogged) {
    struct Case {
        Numbers given;
        Numbers corrected;
        const char* log;
    };
    // The first two rows give edges of 0.1, a tenth of the on time 1 and of the off time 10 - 9 =
    // 1. Where the period leaves no off time, the new rise is taken from the on time (2 becomes
    // 1.8), or from the fall if that is zero too (1 becomes 0.9).
    const Case cases[] = {
        {{0, 1, 0, 0, 0, 1, 3}, {0, 1, 0, 0.1, 0.1, 1, 3}, "fall time of source v1 to 0.1\n"},
        {{0, 1, 0, 0, 0, 9, 10}, {0, 1, 0, 0.1, 0.1, 9, 10}, "rise time of source v1 to 0.1\n"},
        {{0, 1, -1, 1, 1}, {0, 1, 0, 1, 1}, "Negative Tdelay given for v1, setting to zero\n"},
        {{0, 1, 0, 1, 1, 2, 3}, {0, 1, 0, 1, 1, 2, 4}, "Ton for v1.  Increasing period to 4\n"},
        {{0, 1, 0, 0, 1, 2, 3}, {0, 1, 0, 0.2, 1, 1.8, 3}, "rise time"},
        {{0, 1, 0, 0, 1, 0, 1}, {0, 1, 0, 0.1, 0.9, 0, 1}, "rise time"},
        {{0, 1, 0, 0}, {0, 1, 0, 1e-8}, "to 1e-08\n"},
        // The period becomes exactly Ton + Tfall, so there is no off time to take the edge from.
        {{-1, 1, -1e-6, -2e-9, 1e-9, 1e-6, 1e-9},
         {-1, 1, 0, 1e-7, 1e-9, 0.901e-6, 1.001e-6},
         "rise time of source v1 to 1e-07\n"},
    };
    // Copied, since CheckPulseTimes changes the list in place.
    for (Case test : cases) {
        std::ostringstream text;
        RunLog log(&text);
        CheckPulseTimes("v1", test.given, log);
        // Pointwise also compares lengths, so a short list must stay short.
        EXPECT_THAT(test.given, Pointwise(DoubleNear(1e-12), test.corrected));
        EXPECT_THAT(text.str(), HasSubstr(test.log));
    }

    // A period short only by rounding is lengthened without a word.
    Numbers nearlyLongEnough{0, 1, 0, 1, 1, 1, 2.999999};
    std::ostringstream text;
    RunLog log(&text);
    CheckPulseTimes("v1", nearlyLongEnough, log);
    // Exact, because the period becomes the sum 1 + 1 + 1.
    EXPECT_EQ(nearlyLongEnough[6], 3);
    EXPECT_THAT(text.str(), Not(HasSubstr("period")));
}

// V1 V2 Td1=1 Tau1=2 Td2=200 Tau2=3: the step grows with the age of each edge, in time constants.
TEST(Waveform, ExponentialStepsLengthenAsEachEdgeSettles) {
    const std::shared_ptr<Waveform> exp = Exp({0, 1, 1, 2, 200, 3});
    // On the first edge, ages of 1, 10 and 49.5 time constants allow steps of 0.1, 0.2 and 10 of
    // them. On the second, ages of 1, 20 and 50 allow 0.2, 1 and 30. Before the first edge, and
    // long after the second, there is no limit.
    const std::pair<Real, Real> cases[] = {
        {0.5, kInfinity}, {3, 0.2}, {21, 0.4}, {100, 20},
        {203, 0.6},       {260, 3}, {350, 90}, {600, kInfinity},
    };
    for (const auto& [time, limit] : cases) {
        EXPECT_DOUBLE_EQ(exp->StepLimit(time), limit) << time;
    }
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER
