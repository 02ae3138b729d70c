#include <cmath>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

class B3soiCharges : public EngineTest {
protected:
    B3soiCharges() { settings.frontEnd.mosfetTerminalCount = 7; }
};
INSTANTIATE_TEST_SUITE_P(, B3soiCharges, testing::Values(Solver::Normal, Solver::Alternate),
                         SolverName);

TEST_P(B3soiCharges, NegativeDebugShowsTheChargesAtRestButNeverLoadsThem) {
    const auto run = [&](int debug, std::string_view analysis) {
        return Simulate(fmt::format(
            "Vg g 0 PULSE(0 1.5 .1n .1n .1n 1n)\n Vd d 0 1\n M1 d g 0 0 n l=1u w=10u debug={}\n"
            ".model n nmos level=9\n .save I(Vg) V(m1#Cbg) V(m1#Qbf)\n {}\n",
            debug, analysis));
    };
    // A gate that rises by 1.5 V in 0.1 ns over some 35 fF of oxide draws about half a milliamp.
    const Results loaded = run(1, ".tran 10p 1n");
    EXPECT_GT(loaded.Max("I(Vg)") - loaded.Min("I(Vg)"), 1e-4);
    const Results unloaded = run(-1, ".tran 10p 1n");
    EXPECT_LT(unloaded.Max("I(Vg)") - unloaded.Min("I(Vg)"), 1e-12)
        << "the gate holds its charge without drawing it";

    // At a DC operating point only a negative debug works the charges out.
    const Results shown = run(-1, ".op");
    EXPECT_GT(std::abs(shown.Value("V(m1#Cbg)")), 1e-17);
    EXPECT_GT(std::abs(shown.Value("V(m1#Qbf)")), 1e-17);
    const Results hidden = run(1, ".op");
    EXPECT_EQ(hidden.Value("V(m1#Cbg)"), 0);
    EXPECT_EQ(hidden.Value("V(m1#Qbf)"), 0);
}

TEST_P(B3soiCharges, TheChannelHoldsTheOxideCapacitanceSharedByDrainAndSource) {
    // With no overlaps and no fringe, a gate in strong inversion over a channel without drain
    // voltage sees the oxide alone, Cox W L, and drain and source each take half of its charge.
    constexpr double kOxide = 3.453133e-11 / 10e-9 * 10e-6 * 10e-6;
    constexpr double kOmega = 2 * 3.14159265358979 * 1e6;
    for (const double polarity : {1.0, -1.0}) {
        const Results run = Simulate(fmt::format(
            "Vg g 0 {} ac 1\n Vd d 0 0\n M1 d g 0 0 n l=10u w=10u\n .model n {} level=9 tox=10n "
            "vth0={} k1=0 cgso=0 cgdo=0 cgeo=0 cf=0 fbody=0\n .ac list 1meg\n",
            3 * polarity, polarity > 0 ? "nmos" : "pmos", 0.5 * polarity));
        EXPECT_THAT(-run.Ac("I(Vg)", 1e6).imag() / kOmega, Within(kOxide, 5e-3)) << polarity;
        EXPECT_THAT(run.Ac("I(Vd)", 1e6).imag() / kOmega, Within(kOxide / 2, 5e-3)) << polarity;
    }
}

}  // namespace
}  // namespace vorna
