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

}  // namespace
}  // namespace vorna
