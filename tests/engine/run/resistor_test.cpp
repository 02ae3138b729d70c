/*
 * Checks what resistance, noise traces and error messages resistor cards yield, by running small
 * decks through the engine. Most decks drive 1 A into node a, so that V(a) in volts reads directly
 * as the resistance in ohms; the noise deck drives none and looks at which traces exist.
 */
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;

ENGINE_TEST_SUITE(Resistor);

TEST_P(Resistor, ValueFollowsGeometryMultiplierAndTemperature) {
    // With both multipliers given, mfactor wins: 1k / 4 = 250. A resistor with m=0 conducts
    // nothing, so the 1 ohm part leaves 1k or 3k + 1k in charge. For tc=1m,2u, 100 degrees above
    // nominal give 1 + 0.1 + 0.02 = 1.12; tce=1 gives 1.01^10 over ten degrees. A model r of 0
    // does not scale the value to zero.
    const std::pair<const char*, double> cases[] = {
        {"R1 a 0 1k m=2", 500},
        {"R1 a 0 1k m=5 mfactor=4", 250},
        {"R1 a 0 1k\n R2 a 0 1 m=0", 1000},
        {"R1 a 0 1 m=0\n R2 a b 3k\n R3 b 0 1k", 4000},
        {"R1 a 0 1k tc=1m,2u temp=127", 1120},
        {"R1 a 0 1k tc1=1m tc2=2u\n .options temp=127", 1120},
        {"R1 a 0 1k tce=1 temp=37", 1104.622125},
        {"R1 a 0 sheet l=10u w=2u\n .model sheet res(rsh=100)", 500},
        {"R1 a 0 sheet l=19u\n .model sheet res(rsh=100 narrow=1u)", 200},
        {"R1 a 0 scaled 1k\n .model scaled res(r=2)", 2000},
        {"R1 a 0 scaled 1k\n .model scaled res(r=0)", 1000},
        {"R1 a 0 warm 1k\n .model warm res(tc1=0.01 t_rel_gobal=10)", 1100},
        {"R1 a 0 warm 1k\n .model warm res(tc1=0.01 tnom=25 t_abs=50 t_rel_local=5)", 1300},
    };
    for (const auto& [cards, ohms] : cases) {
        EXPECT_THAT(Simulate(fmt::format("I1 0 a 1\n {}\n .op", cards)).Value("V(a)"),
                    Within(ohms, 1e-6))
            << cards;
    }
}

// Each point of the sweep starts again from the given values, so a temperature comes back exactly.
TEST_P(Resistor, TemperatureSweepsReturnToTheSameValue) {
    const Results run = Simulate(
        "I1 0 a 1\n R1 a 0 1k tc1=1m\n I2 0 b 1\n R2 b 0 warm 1k\n"
        ".model warm res(tc1=1m tnom=77)\n .dc temp list 127 27 127");
    EXPECT_THAT(run.Values("V(a)"), testing::Pointwise(DoubleNear(1e-9), {1100, 1000, 1100}));
    // R2 is referred to tnom=77, so 127 and 27 lie 50 degrees either side: 1k * (1 +- 0.05).
    EXPECT_THAT(run.Values("V(b)"), testing::Pointwise(DoubleNear(1e-9), {1050, 950, 1050}));
}

TEST_P(Resistor, UnusableValuesEndTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"R1 a 0 0", "R1: Resistance must not be zero."},
        {"R1 a 0 sheet\n .model sheet res(rsh=100)", "Missing resistance value for \"R1\""},
        {"R1 a 0 1k tc=1m,2u tc1=1m", "R1: Either specify resistor instance tc as a vector"},
    };
    for (const auto& [cards, message] : cases) {
        EXPECT_THAT(FailureOf(fmt::format("I1 0 a 1\n {}\n .op", cards)), HasSubstr(message));
    }
}

TEST_P(Resistor, InertResistorsListTheirNoiseAndNoiselessOnesDoNot) {
    const Results run =
        Simulate("I1 0 a 0\n R1 a 0 1k noiseless\n R2 a 0 1k m=0\n .noise V(a) I1 list 1 2");
    EXPECT_FALSE(run.Has("V(r1)"));
    // With m=0 the trace remains and reads zero, whereas noiseless leaves no trace.
    EXPECT_EQ(run.At("V(r2)", 1), 0);
}

}  // namespace
}  // namespace vorna
