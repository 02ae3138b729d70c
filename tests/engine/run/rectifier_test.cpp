#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Lt;
using testing::Not;

ENGINE_TEST_SUITE(Rectifier);

struct Bridge {
    const char* name;
    const char* cards;
    double lowest;  ///< V(p,n) at 100 ms, after five cycles: the peak less two diodes and ripple
    double highest;
};

// The output of each bridge floats: while its diodes are off only their leakage holds the
// capacitor's two nodes, which the capacitor's companion conductance joins far more strongly.
// Their common voltage is then below what the Normal solver resolves, and must not hold it up.
const Bridge kBridges[] = {
    {"from a source", R"(
V1 a 0 sin(0 12 50)
RS a a1 0.5
D1 a1 p dm
D2 0 p dm
D3 n a1 dm
D4 n 0 dm
C1 p n 4700u
RL p n 100
.model dm D(is=1e-14)
.tran 100m)",
     9.5, 11.5},
    {"from the mains, with charged junctions", R"(
V1 a b sin(0 325 50)
RS a a1 0.5
D1 a1 p dm
D2 b p dm
D3 n a1 dm
D4 n b dm
C1 p n 4700u
RL p n 100
R0 n 0 1meg
.model dm D(is=1e-9 n=1.7 rs=0.02 cjo=50p bv=1000 ibv=1e-5 tt=2u)
.tran 100m)",
     300, 318},
    {"behind a transformer", R"(
V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a b 0.0136
K1 L1 L2 0.999
D1 a p dm
D2 b p dm
D3 n a dm
D4 n b dm
C1 p n 4700u
RL p n 100
R0 n 0 1meg
.model dm D(is=1e-14 rs=0.05)
.tran 100m)",
     9, 11.5},
};

TEST_P(Rectifier, AFloatingOutputChargesToThePeakWithoutStalling) {
    for (const Bridge& bridge : kBridges) {
        SCOPED_TRACE(bridge.name);
        const Results run = Simulate(bridge.cards);
        const double output = run.At("V(p)", 0.1) - run.At("V(n)", 0.1);
        EXPECT_GT(output, bridge.lowest);
        EXPECT_LT(output, bridge.highest);
        EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
        // A few per time point; a run that stalls takes millions.
        EXPECT_THAT(run.NewtonIterations(), Lt(20'000));
    }
}

// While the diodes are off the output only sags, and the steps grow to the largest. The rounding
// noise of its common voltage is no ringing that needs a short step.
TEST_P(Rectifier, RoundingNoiseOfAFloatingOutputIsNoRinging) {
    const Results run =
        Simulate(std::string(kBridges[1].cards) + "\n.options plotwinsize=0 method=modtrap");
    EXPECT_LT(run.data->RowCount(), 2000u);
}

}  // namespace
}  // namespace vorna
