// Op-amp macromodels of the classic kind, driven into slewing and saturation: each run must reach
// its stop time without a rescue, and its waveforms must follow from the model's own values.

#include <fmt/printf.h>

#include <optional>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

// An npn pair on a 20 uA tail into 5k loads; a transconductance of 1 mS into the dominant pole
// of 10 Meg and 30 pF, clamped by diodes 1.5 V inside the supplies; a buffer and 50 ohm out.
// Slewing, the pair steers its whole tail (times alpha = 200/201) into one load, so the pole
// node moves at 1 mS * 20 uA * 5k * alpha / 30 pF = 3.317 V/us.
const std::string kPairAmp = R"(
.subckt pairamp inp inn vcc vee out
Itail e vee 20u
Q1 c1 inp e qn
Q2 c2 inn e qn
Rc1 vcc c1 5k
Rc2 vcc c2 5k
Gm 0 g POLY(2) c1 0 c2 0 0 -1m 1m
Rg g 0 10meg
Cc g 0 30p
Vhi vcc h 1.5
Dh g h dc
Vlo l vee 1.5
Dl l g dc
Eb ob 0 POLY(1) g 0 0 1
Ro ob out 50
.model qn npn(bf=200 is=1e-15)
.model dc d(is=1e-14)
.ends
)";

// An npn pair on an 80 uA tail into 600 ohm loads, with an offset and a common-mode error in
// series with the non-inverting input: a transconductance of 200 nS from the inputs' mid-point
// into 1.5k and 0.3 H, so that an edge of 5 V/ns throws that base by 300 V. Slewing,
// the pole node moves at 2 mS * 80 uA * 600 * 500/501 / 150 pF = 0.6387 V/us.
const std::string kCommonModeAmp = R"(
.subckt cmamp inp inn vcc vee out
Rin1 inp mid 300k
Rin2 mid inn 300k
Eofs ib inp POLY(1) cm 0 0.5m 1
Gcm 0 cm mid 0 2e-7
Rcm cm lx 1.5k
Lcm lx 0 0.3
Itail e vee 80u
Q1 c1 ib e qc
Q2 c2 inn e qc
Rc1 vcc c1 600
Rc2 vcc c2 600
Cd c1 c2 40p
G2 0 g POLY(1) c2 c1 0 2m
Rg g 0 50meg
Cc g 0 150p
Vh vcc h 1.4
Dh g h dcl
Vl l vee 1.4
Dl l g dcl
Eo o 0 POLY(1) g 0 0 1
Ro o out 30
.model qc npn(bf=500)
.model dcl d(is=1e-15)
.ends
)";

const std::string kSupplies = "Vp vp 0 15\n Vn vn 0 -15\n .options plotwinsize=0\n";

/// The first time from `from` on at which a stored waveform crosses `level`, linearly between
/// its rows.
std::optional<double> Crossing(const Results& run, std::string_view name, double level,
                               double from) {
    const std::vector<double> times = run.Values("time", from);
    const std::vector<double> values = run.Values(name, from);
    for (std::size_t i = 1; i < times.size(); ++i) {
        if ((values[i - 1] - level) * (values[i] - level) > 0 || values[i] == values[i - 1]) {
            continue;
        }
        return times[i - 1] +
               (times[i] - times[i - 1]) * (level - values[i - 1]) / (values[i] - values[i - 1]);
    }
    return std::nullopt;
}

/// The rate at which a waveform passes from one level to another after `from`, in V/us.
double SlewRate(const Results& run, double first, double second, double from) {
    const std::optional<double> start = Crossing(run, "V(out)", first, from);
    const std::optional<double> end = Crossing(run, "V(out)", second, from);
    if (!start || !end) return 0;
    return std::abs(second - first) / (*end - *start) * 1e-6;
}

ENGINE_TEST_SUITE(OpAmp);

struct Follower {
    const std::string* amp;
    const char* name;
    double step;  ///< the input goes from -step to step and back
    const char* load;
    double slewRate;  ///< of the output, V/us
};

// The output moves at the pole node's rate times the divider of its resistance and the load; a
// loop gain above 1e4 leaves it within a millivolt of the input. Each edge throws one base of
// the common-mode amplifier's pair far beyond the other for a nanosecond.
const Follower kFollowers[] = {
    {&kPairAmp, "pairamp", 10, "2k", 3.317 * 2000 / 2050},
    {&kCommonModeAmp, "cmamp", 5, "10k", 0.6387 * 10000 / 10030},
};

TEST_P(OpAmp, FollowersSlewAcrossLargeStepsAndSettleOnThem) {
    for (const Follower& follower : kFollowers) {
        SCOPED_TRACE(follower.name);
        const Results run =
            Simulate(*follower.amp + kSupplies +
                     fmt::sprintf("Vin in 0 PULSE(-%g %g 1u 1n 1n 50u 100u)\n", follower.step,
                                  follower.step) +
                     fmt::sprintf("X1 in out vp vn out %s\n RL out 0 %s\n .tran 100u",
                                  follower.name, follower.load));
        const double half = follower.step / 2;
        EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
        EXPECT_THAT(SlewRate(run, -half, half, 1e-6), Within(follower.slewRate, 0.03));
        EXPECT_THAT(SlewRate(run, half, -half, 51e-6), Within(follower.slewRate, 0.03));
        EXPECT_NEAR(run.At("V(out)", 45e-6), follower.step, 0.01);
        EXPECT_NEAR(run.At("V(out)", 95e-6), -follower.step, 0.01);
    }
}

struct Inverter {
    const std::string* amp;
    const char* name;
    double halfPeriod;  ///< of the square wave, which rises at 0
    double clamp;       ///< where the output stops, V
    double slewRate;    ///< V/us
};

// A gain of -10 asks for 20 V. The pole node stops a diode drop above its clamp, at the current
// that the pair then drives into it, and the output follows it: 13.5 V + 0.6 V at 0.1 mA, and
// 13.6 V + 0.654 V at 2 mS * 80 uA * 600 = 96 uA. Each edge throws the common-mode amplifier's
// inductor far, and the fall of its voltage after the edge runs its pair's base current into a
// fold of the equations: the run must get over it without a rescue.
const Inverter kInverters[] = {
    {&kPairAmp, "pairamp", 20e-6, 14.1, 3.317},
    {&kCommonModeAmp, "cmamp", 50e-6, 14.254, 0.6387},
};

TEST_P(OpAmp, OverdrivenInvertersSlewBetweenTheirClamps) {
    for (const Inverter& inverter : kInverters) {
        SCOPED_TRACE(inverter.name);
        const double half = inverter.halfPeriod;
        const Results run = Simulate(
            *inverter.amp + kSupplies +
            fmt::sprintf("Vin in 0 PULSE(-2 2 0 1n 1n %g %g)\n R1 in m 10k\n", half, 2 * half) +
            fmt::sprintf("R2 m out 100k\n X1 0 m vp vn out %s\n .tran %g", inverter.name,
                         4 * half));
        EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
        EXPECT_NEAR(run.At("V(out)", 0), inverter.clamp, 0.1);
        EXPECT_NEAR(run.At("V(out)", 0.9 * half), -inverter.clamp, 0.1);
        EXPECT_NEAR(run.At("V(out)", 1.9 * half), inverter.clamp, 0.1);
        EXPECT_THAT(SlewRate(run, 5, -5, 0), Within(inverter.slewRate, 0.05));
        EXPECT_THAT(SlewRate(run, -5, 5, half), Within(inverter.slewRate, 0.05));
    }
}

// 1 V through 10k into 100 pF ramps the output at 1 V/us, less the 16 mV by which the inverting
// input leaves ground: the pole node's 30 pF then takes 30 uA, which tilts the pair by
// 2 vt atanh(30/99.5). Then the clamp holds it.
TEST_P(OpAmp, IntegratorRampsIntoItsClampsAndBack) {
    const Results run = Simulate(kPairAmp + kSupplies +
                                 "Vin in 0 PULSE(-1 1 0 1n 1n 50u 100u)\n R1 in m 10k\n"
                                 "C1 m out 100p\n X1 0 m vp vn out pairamp\n RL out 0 10k\n"
                                 ".tran 200u");
    EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
    EXPECT_THAT(SlewRate(run, 5, -5, 0), Within(0.984, 0.01));
    EXPECT_THAT(SlewRate(run, -5, 5, 50e-6), Within(0.984, 0.01));
    EXPECT_NEAR(run.At("V(out)", 45e-6), -14.05, 0.15);
    EXPECT_NEAR(run.At("V(out)", 95e-6), 14.05, 0.15);
}

}  // namespace
}  // namespace vorna
