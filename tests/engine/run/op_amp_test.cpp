// Op-amp macromodels of the classic kind, driven into slewing and saturation: each run must reach
// its stop time without a rescue, and its waveforms must follow from the model's own values.

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "tests/engine/support/engine_test.h"
#include "tests/engine/support/measured_circuit.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Lt;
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
// into 1.5k and an inductance, so that an edge of 5 V/ns throws that base by 300 V at 0.3 H.
// Slewing, the pole node moves at 2 mS * 80 uA * 600 * 500/501 / 150 pF = 0.6387 V/us.
std::string CommonModeAmp(std::string_view name, std::string_view inductance) {
    return fmt::format(R"(
.subckt {} inp inn vcc vee out
Rin1 inp mid 300k
Rin2 mid inn 300k
Eofs ib inp POLY(1) cm 0 0.5m 1
Gcm 0 cm mid 0 2e-7
Rcm cm lx 1.5k
Lcm lx 0 {}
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
)",
                       name, inductance);
}

const std::string kCommonModeAmp = CommonModeAmp("cmamp", "0.3");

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

/// A general-purpose bipolar op-amp: an npn pair with 1.4k in each emitter on a 20 uA tail, a
/// common-mode error through R and L in series with the + input, 1 mS from the collectors into
/// 100 Meg || 200 pF, clamps 1.2 V inside the rails, and 40 ohm out with diodes that limit the
/// current to (0.35 V + 0.655 V) / 40 = 25 mA; the supplies carry the output current. Slewing, the
/// pole node moves at 1 mS * 20 uA * 5k * 250/251 / 200 pF = 0.498 V/us; unity gain lies near
/// 1 MHz, and the clamps stop that node at the rail less 1.2 V and plus a diode drop of 0.655 V.
const std::string kGeneralPurposeAmp = R"(
.subckt gpa inp inn vcc vee out
Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
Rcm1 inp cmx 2meg
Rcm2 cmx inn 2meg
Gcm mid cme cmx mid 1e-8
Rcme cme lcm 1k
Lcm lcm mid 15.9m
Rlp lcm mid 100k
Eos ip inp POLY(1) cme mid 0.8m 1
Q1 c1 ip e1 qg
Q2 c2 inn e2 qg
Re1 e1 e 1.4k
Re2 e2 e 1.4k
Itail e vee 20u
Rc1 vcc c1 5k
Rc2 vcc c2 5k
Cpr c1 c2 2p
Ga mid g POLY(1) c2 c1 0 1m
Rg g mid 100meg
Cg g mid 200p
Vcp vcc cp 1.2
Dcp g cp dcl
Vcn cn vee 1.2
Dcn cn g dcl
Eo o mid g mid 1
Vsn o o1 0
Ro o1 out 40
Dl1 g l1 dcl
Vl1 l1 out 0.35
Dl2 l2 g dcl
Vl2 out l2 0.35
Fo 0 fs Vsn 1
Dsp fs sp dcl
Vsp sp 0 0
Dsn sn fs dcl
Vsm 0 sn 0
Fvp vcc 0 Vsp 1
Fvn 0 vee Vsm 1
Gq vcc vee POLY(1) vcc vee 1.2m 10u
.model qg npn(bf=250 is=1e-16 cje=1p cjc=0.5p)
.model dcl d(is=1e-15)
.ends
)";

/// A JFET-input op-amp: a p-channel pair on a 100 uA tail into 2k loads (gm = 141 uS at 50 uA),
/// 0.65 mS into 200 Meg || 10 pF, 3 MHz of unity gain; slewing, 0.65 mS * 100 uA * 2k / 10 pF =
/// 13 V/us, less the current that charges the gate-source capacitance of the idle input. The
/// clamps stop the pole node 1.5 V inside the rails plus a drop of 0.662 V at 130 uA; 75 ohm out.
const std::string kJfetAmp = R"(
.subckt jfa inp inn vcc vee out
Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
Ecm cmx mid POLY(2) inp mid inn mid 0 0.5 0.5
Gcm mid cme cmx mid 3.16e-8
Rcme cme lcm 1k
Lcm lcm mid 5.3m
Rlp lcm mid 30k
Eos ip inp POLY(1) cme mid 2m 1
Itail vcc s 100u
J1 d1 ip s pj
J2 d2 inn s pj
Rd1 d1 vee 2k
Rd2 d2 vee 2k
Ga mid g POLY(1) d2 d1 0 0.65m
Rg g mid 200meg
Cg g mid 10p
Vcp vcc cp 1.5
Dcp g cp dcl
Vcn cn vee 1.5
Dcn cn g dcl
Eo o mid g mid 1
Vsn o o1 0
Ro o1 out 75
Dl1 g l1 dcl
Vl1 l1 out 0.84
Dl2 l2 g dcl
Vl2 out l2 0.84
Fsup vcc vee POLY(1) Vsn 0 0.5
Gq vcc vee POLY(2) vcc 0 vee 0 1.8m 5u -5u
.model pj pjf(vto=-1 beta=1e-4 lambda=1e-3 cgs=3p cgd=1p is=1e-14)
.model dcl d(is=1e-15)
.ends
)";

/// A fast op-amp: an npn pair with 267 ohm emitters on a 1 mA tail, 0.8 mS into 20 Meg || 2 pF and
/// a second pole at 400 MHz: 100 MHz of unity gain and 0.8 mS * 1 mA * 500 * 100/101 / 2 pF =
/// 198 V/us. Its clamps stop at the rail less 1.3 V plus 0.690 V at 396 uA; 15 ohm out.
const std::string kFastAmp = R"(
.subckt fsa inp inn vcc vee out
Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
Q1 c1 inp e1 qf
Q2 c2 inn e2 qf
Re1 e1 e 267
Re2 e2 e 267
Itail e vee 1m
Rc1 vcc c1 500
Rc2 vcc c2 500
Cpr c1 c2 0.5p
Ga mid g POLY(1) c2 c1 0 0.8m
Rg g mid 20meg
Cg g mid 2p
Vcp vcc cp 1.3
Dcp g cp dcl
Vcn cn vee 1.3
Dcn cn g dcl
Ep p2 mid g mid 1
Rp2 p2 g2 1k
Cp2 g2 mid 0.4p
Eo o mid g2 mid 1
Vsn o o1 0
Ro o1 out 15
Dl1 g l1 dcl
Vl1 l1 out 0.2
Dl2 l2 g dcl
Vl2 out l2 0.2
Fsup vcc vee POLY(1) Vsn 0 0.5
Gq vcc vee POLY(1) vcc vee 8m 50u
.model qf npn(bf=100 is=1e-16 cje=0.2p cjc=0.2p tf=20p)
.model dcl d(is=1e-15)
.ends
)";

/// A micropower op-amp: a pnp pair on a 1 uA tail into 100k loads, 10 uS into 5 G || 50 pF: 50 kHz
/// of unity gain and 10 uS * 1 uA * 100k * 120/121 / 50 pF = 0.0198 V/us. It works from the
/// negative rail up; its clamps stop at the rail less 0.9 V plus 0.537 V at 1 uA; 200 ohm out.
const std::string kMicropowerAmp = R"(
.subckt mpa inp inn vcc vee out
Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
Itail vcc e 1u
Re1 e e1 11.9k
Re2 e e2 11.9k
Q1 c1 inp e1 qmp
Q2 c2 inn e2 qmp
Rc1 c1 vee 100k
Rc2 c2 vee 100k
Ga mid g POLY(1) c2 c1 0 10u
Rg g mid 5g
Cg g mid 50p
Vcp vcc cp 0.9
Dcp g cp dcl
Vcn cn vee 0.9
Dcn cn g dcl
Eo o mid g mid 1
Vsn o o1 0
Ro o1 out 200
Dl1 g l1 dcl
Vl1 l1 out 0.46
Dl2 l2 g dcl
Vl2 out l2 0.46
Iq vcc vee 40u
.model qmp pnp(bf=120 is=1e-16)
.model dcl d(is=1e-15)
.ends
)";

/// A rail-to-rail CMOS op-amp: p- and n-channel pairs on MOSFET tails (which let go near the
/// rails), each with 20k loads into a transconductance of 50 uS, Miller-compensated by 20 pF around
/// a class-AB output of complementary MOSFETs whose gates ride 0.6 V from their rails; the gain
/// node is clamped 2 V and a diode from the mid-supply.
const std::string kRailToRailAmp = R"(
.subckt rra inp inn vcc vee out
Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
Vbp vcc bp 1
Mtp s bp vcc vcc pin l=2u w=22.2u
M1 d1 inp s s pin l=2u w=40u
M2 d2 inn s s pin l=2u w=40u
Rd1 d1 vee 20k
Rd2 d2 vee 20k
Vbn bn vee 1
Mtn sn bn vee vee nin l=2u w=11.1u
M5 dn1 inp sn sn nin l=2u w=20u
M6 dn2 inn sn sn nin l=2u w=20u
Rn1 vcc dn1 20k
Rn2 vcc dn2 20k
Ga mid g POLY(2) d1 d2 dn1 dn2 0 50u 50u
Rg g mid 100meg
Cc g od 20p
Vgp gp mid 2
Dgp g gp dcl
Vgn mid gn 2
Dgn gn g dcl
Ep vcc pg POLY(1) g mid 0.6 -1
En ng vee POLY(1) g mid 0.6 1
MP od pg vcc vcc pout l=1u w=500u
MN od ng vee vee nout l=1u w=250u
Ro od out 5
Iq vcc vee 200u
.model pin pmos(level=1 vto=-0.7 kp=40u lambda=0.02)
.model nin nmos(level=1 vto=0.7 kp=80u lambda=0.02)
.model pout pmos(level=1 vto=-0.5 kp=40u lambda=0.01)
.model nout nmos(level=1 vto=0.5 kp=80u lambda=0.01)
.model dcl d(is=1e-15)
.ends
)";

/// The mid-supply `mid` of a macromodel between its rails `vcc` and `vee`.
const std::string kMidSupply = "Emid mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5\n";

/// The diode model `dcl` of a macromodel's clamps, and the end of its subcircuit.
const std::string kClampDiodeAndEnd = ".model dcl d(is=1e-15)\n.ends\n";

/// Diodes that hold a macromodel's gain node `g` within `inside` volts and a drop of its rails.
std::string RailClamps(std::string_view inside) {
    return fmt::format("Vcp vcc cp {0}\nDcp g cp dcl\nVcn cn vee {0}\nDcn cn g dcl\n", inside);
}

/// Diodes from `node`, which drives a macromodel's output resistance, to its output: they take
/// the drive away once `volts` and a diode drop stand across that resistance.
std::string CurrentLimit(std::string_view node, std::string_view volts) {
    return fmt::format("Dl1 {0} l1 dcl\nVl1 l1 out {1}\nDl2 l2 {0} dcl\nVl2 out l2 {1}\n", node,
                       volts);
}

/// Diodes that hold a macromodel's output within `inside` volts and a drop of its rails.
std::string OutputClamps(std::string_view inside) {
    return fmt::format("Dop out op dcl\nVop vcc op {0}\nDon on out dcl\nVon on vee {0}\n", inside);
}

/// A bipolar op-amp of about 1 MHz: an npn pair on a 30 uA tail into 4k loads (2.32 V/V at the
/// collectors), 1 mS into 50 Meg || 370 pF, a second pole at 3 MHz through 1k and 53 pF, clamps
/// 1.5 V inside the rails, 25 ohm out with diodes that limit near 48 mA, and an offset of 1 mV
/// with a common-mode share of 1e-5. Slewing, 1 mS * 30 uA * 4k / 370 pF = 0.324 V/us; at rest
/// the clamp stops the pole node at the rail less 1.5 V plus 0.659 V at 0.12 mA. Each base draws
/// 75 nA.
const std::string kBipolarAmp = R"(
.subckt bja inp inn vcc vee out
)" + kMidSupply + R"(
Eos ip inp POLY(2) inp mid inn mid 1m 5u 5u
Q1 c1 ip e qin
Q2 c2 inn e qin
Rc1 vcc c1 4k
Rc2 vcc c2 4k
It e vee 30u
Ga mid g c2 c1 1m
Rg g mid 50meg
Cg g mid 370p
)" + RailClamps("1.5") + R"(
E2 o2 mid g mid 1
R2 o2 g2 1k
C2 g2 mid 53p
Eo o mid g2 mid 1
Ro o out 25
)" + CurrentLimit("g2", "0.5") + R"(
Iq vcc vee 1.5m
.model qin npn(bf=200 is=1e-16 cje=1p cjc=0.5p)
)" + kClampDiodeAndEnd;

/// A MOSFET-input op-amp: an n-channel pair (gm 0.5 mS at 50 uA) on a 100 uA tail into 10k loads,
/// 0.4 mS into 100 Meg || 105 pF (3.2 MHz of unity gain, 2e5 at DC), a zero through 1k and 5 pF,
/// a second pole at 16 MHz through 10 uH and 1k, clamps 1.2 V inside the rails, 50 ohm out, and an
/// offset of 0.5 mV that tracks the supplies, 0.8 mV on +-15 V. Slewing, 0.4 mS * 100 uA * 10k /
/// 105 pF = 3.8 V/us.
const std::string kMosInputAmp = R"(
.subckt moa inp inn vcc vee out
)" + kMidSupply + R"(
Eos ip inp POLY(2) vcc 0 vee 0 0.5m 10u -10u
M1 d1 ip s vee nin l=2u w=100u
M2 d2 inn s vee nin l=2u w=100u
Rd1 vcc d1 10k
Rd2 vcc d2 10k
It s vee 100u
Ga mid g POLY(2) d1 0 d2 0 0 -0.4m 0.4m
Rg g mid 100meg
Cg g mid 100p
Rz g z 1k
Cz z mid 5p
)" + RailClamps("1.2") + R"(
E2 o2 mid g mid 1
Lp o2 h 10u
Rp h mid 1k
Eo o mid h mid 1
Vs o o1 0
Ro o1 out 50
)" + CurrentLimit("g", "1") + R"(
Fsup vcc vee POLY(1) Vs 0.9m 0.5
.model nin nmos(level=1 vto=0.8 kp=50u lambda=0.01 cgso=1n cgdo=0.3n)
)" + kClampDiodeAndEnd;

/// An n-channel JFET-input op-amp: a pair with Idss 450 uA (gm 283 uS at 100 uA) on a 200 uA tail
/// into 3k loads, 0.5 mS into 100 Meg || 15 pF (4.5 MHz of unity gain), an offset of 3 mV and a
/// common-mode error of 1e-5 through 1k and 10 mH, 60 ohm out clamped by diodes 0.7 V inside the
/// rails. Slewing, 0.5 mS * 200 uA * 3k / 15 pF = 20 V/us.
const std::string kNChannelJfetAmp = R"(
.subckt jna inp inn vcc vee out
)" + kMidSupply + R"(
Rcm1 inp cmx 1g
Rcm2 cmx inn 1g
Gcm mid ce cmx mid 1e-8
Rce ce lc 1k
Lce lc mid 10m
Eos ip inp POLY(1) ce mid 3m 1
J1 d1 ip s jn
J2 d2 inn s jn
Rd1 vcc d1 3k
Rd2 vcc d2 3k
It s vee 200u
Ga mid g d2 d1 0.5m
Rg g mid 100meg
Cg g mid 15p
)" + RailClamps("1") + R"(
Eo o mid g mid 1
Ro o out 60
)" + OutputClamps("0.7") + R"(
Iq vcc vee 2.5m
.model jn njf(vto=-1.5 beta=2e-4 lambda=2e-3 cgs=4p cgd=2p is=1e-14)
)" + kClampDiodeAndEnd;

/// A behavioural op-amp: 2 Meg || 2 pF between the inputs, 1 mS from them, and 3 nS from the
/// supply, into 200 Meg || 160 pF (1 MHz of unity gain, 2e5 at DC; 90 uV of offset on 30 V, and no
/// limit on the slew), a second pole at 3.2 MHz through 100 uH and 2k, clamps 1 V inside the
/// rails, and 30 ohm out with diodes that limit near 40 mA.
const std::string kBehaviouralAmp = R"(
.subckt pba inp inn vcc vee out
)" + kMidSupply + R"(
Rin inp inn 2meg
Cin inp inn 2p
Gin mid g POLY(3) inp mid inn mid vcc vee 0 1m -1m 3e-9
Rg g mid 200meg
Cg g mid 160p
)" + RailClamps("1") + R"(
E2 a mid g mid 1
La a b 100u
Rb b mid 2k
Eo o mid POLY(1) b mid 0 1
Ro o out 30
)" + CurrentLimit("g", "0.6") + R"(
Iq vcc vee 1m
)" + kClampDiodeAndEnd;

/// A pnp-input op-amp: a pair on a 20 uA tail into 5k loads (1.93 V/V at the collectors), 0.5 mS
/// into 100 Meg || 50 pF, a second pole through 500 ohm and 100 pF, clamps 1.5 V inside the rails
/// at the gain node and 0.8 V inside them at the output, 40 ohm out, and an offset of 2 mV with a
/// common-mode share of 3e-5. Slewing, 0.5 mS * 20 uA * 5k * 150/151 / 50 pF = 0.993 V/us, less
/// the share of the tail that charges the emitter capacitance of the idle input.
const std::string kPnpInputAmp = R"(
.subckt bpn inp inn vcc vee out
)" + kMidSupply + R"(
Ecm cmx mid POLY(2) inp mid inn mid 0 0.5 0.5
Eos ip inp POLY(1) cmx mid 2m 3e-5
It vcc e 20u
Q1 c1 ip e qp
Q2 c2 inn e qp
Rc1 c1 vee 5k
Rc2 c2 vee 5k
Ga mid g c2 c1 0.5m
Rg g mid 100meg
Cg g mid 50p
)" + RailClamps("1.5") + R"(
E2 o2 mid g mid 1
R2 o2 g2 500
C2 g2 mid 100p
Eo o mid g2 mid 1
Ro o out 40
)" + OutputClamps("0.8") + R"(
Iq vcc vee 0.5m
.model qp pnp(bf=150 is=1e-16 cje=2p cjc=1p)
)" + kClampDiodeAndEnd;

/// A small-signal switching diode for the rectifiers, detectors and amplitude limits.
const std::string kSignalDiode = ".model dsw D(is=2.5n n=1.8 rs=0.6 cjo=4p tt=6n bv=100)\n";

/// An output loaded by 10k, run to `stop`, with its highest and lowest values from `from` on as
/// `vmax` and `vmin`.
std::string LoadedPeaks(std::string_view stop, std::string_view from) {
    return fmt::format(
        "RL out 0 10k\n.tran {0}\n.meas tran vmax MAX V(out) FROM={1}\n"
        ".meas tran vmin MIN V(out) FROM={1}\n",
        stop, from);
}

/// The rails of an amplifier on a split supply of +-`volts`.
std::string SplitSupply(std::string_view volts) {
    return fmt::format("Vp vp 0 {0}\nVn vn 0 -{0}\n", volts);
}

/// Rails of +-`volts` that rise from zero in `rise`.
std::string RampedSplitSupply(std::string_view volts, std::string_view rise) {
    return fmt::format("Vp vp 0 PULSE(0 {0} 0 {1} {1} 1 2)\nVn vn 0 PULSE(0 -{0} 0 {1} {1} 1 2)\n",
                       volts, rise);
}

/// The amplifier `name` amplifying `in` by 1 + `feedback` / `ground`, into `load`.
std::string NonInvertingStage(std::string_view name, std::string_view ground,
                              std::string_view feedback, std::string_view load) {
    return fmt::format("X1 in n vp vn out {0}\nR1 n 0 {1}\nR2 out n {2}\nRL out 0 {3}\n", name,
                       ground, feedback, load);
}

/// Two amplifiers `name` that give |V(in)| at `out`: an inverting half-wave rectifier (`vo1` is
/// -V(in) while it is positive, else 0) and a summer of -(V(in) + 2 V(vo1)).
std::string FullWaveRectifier(std::string_view name) {
    return fmt::format(R"(
R1 in m1 10k
D1 a1 m1 dsw
D2 vo1 a1 dsw
R2 m1 vo1 10k
X1 0 m1 vp vn a1 {0}
R3 in m2 20k
R4 vo1 m2 10k
R5 m2 out 20k
X2 0 m2 vp vn out {0}
)",
                       name) +
           kSignalDiode;
}

/// A Schmitt trigger of the amplifier `name` whose square wave `sq` a second one integrates
/// through 10k into `c`; the triangle `tri` that this gives sets the thresholds through 10k against
/// `r2` from the square: they lie at the square's level times 10k / `r2`.
std::string FunctionGenerator(std::string_view name, std::string_view r2, std::string_view c) {
    return fmt::format(R"(
X1 p 0 vp vn sq {0}
R1 tri p 10k
R2 p sq {1}
R3 sq m 10k
C1 m tri {2}
X2 0 m vp vn tri {0}
)",
                       name, r2, c);
}

/// A Wien-bridge oscillator of the amplifier `name`, of `r` and `c` in series and in parallel,
/// with a gain of 1 + (`rf1` + `rf2`) / `rg`, where diodes across `rf2` limit the amplitude.
std::string WienBridge(std::string_view name, std::string_view r, std::string_view c,
                       std::string_view rg, std::string_view rf1, std::string_view rf2) {
    return fmt::format(R"(
R1 out x {1}
C1 x p {2}
R2 p 0 {1}
C2 p 0 {2}
Rg n 0 {3}
Rf1 out f {4}
Rf2 f n {5}
D1 f n dsw
D2 n f dsw
X1 p n vp vn out {0}
)",
                       name, r, c, rg, rf1, rf2) +
           kSignalDiode;
}

/// The amplifier `name` inverting from `in` through `input` with `feedback`, into `load`.
std::string InvertingStage(std::string_view name, std::string_view input, std::string_view feedback,
                           std::string_view load) {
    return fmt::format("R1 in m {1}\nR2 m out {2}\nX1 0 m vp vn out {0}\nRL out 0 {3}\n", name,
                       input, feedback, load);
}

/// The amplifier `name` inverting by ten into 10k the square PULSE(`pulse`) until `stop`: its
/// output at `low` and at `high`, and the time of its rise from -`level` to +`level`.
std::string OverdrivenInverter(std::string_view name, std::string_view pulse, std::string_view stop,
                               std::string_view low, std::string_view high,
                               std::string_view level) {
    return fmt::format("\nVin in 0 PULSE({})\n", pulse) +
           InvertingStage(name, "10k", "100k", "10k") +
           fmt::format(
               ".tran {0}\n.meas tran vlo FIND V(out) AT={1}\n"
               ".meas tran vhi FIND V(out) AT={2}\n"
               ".meas tran tr TRIG V(out) VAL=-{3} RISE=1 TARG V(out) VAL={3} RISE=1\n",
               stop, low, high, level);
}

/// The amplifier `name` following `in`, into `load`.
std::string Follower(std::string_view name, std::string_view load) {
    return fmt::format("X1 in out vp vn out {}\nRL out 0 {}\n", name, load);
}

/// The amplifier `name` giving 10 V(b) - 10 V(a), from 1 V at `b` and a sine of 0.1 V at 2 kHz on
/// 1 V at `a`, under uic; measures the last quarter of the 2 ms.
std::string DifferenceAmplifier(std::string_view name) {
    return fmt::format(R"(
V1 a 0 SIN(1 0.1 2k)
V2 b 0 1
R1 a m 10k
R2 m out 100k
R3 b p 10k
R4 p 0 100k
X1 p m vp vn out {0}
.tran 2m uic
.meas tran vmax MAX V(out) FROM=1.5m
.meas tran vmin MIN V(out) FROM=1.5m
)",
                       name);
}

/// The amplifier `name` following 1 nF that a switch of 100 ohm samples a sine of 2 V at 1 kHz
/// onto for 20 us every 0.3 ms from 0.2 ms, under uic; measures two held values, each 80 us after
/// its sample ended (the switch opens 20.016 us after its pulse begins, when the gate falls to
/// 2 V).
std::string SampleAndHold(std::string_view name) {
    return fmt::format(R"(
Vin in 0 SIN(0 2 1k)
Vc c 0 PULSE(0 5 0.2m 10n 10n 20u 0.3m)
S1 in h c 0 ssh
Ch h 0 1n
X1 h out vp vn out {0}
RL out 0 10k
.model ssh sw(vt=2.5 vh=0.5 ron=100 roff=1e12)
.tran 2m uic
.meas tran h1 FIND V(out) AT=1.5m
.meas tran h2 FIND V(out) AT=1.8m
)",
                       name);
}

/// The amplifier `name` as a square-wave oscillator: `r` charges `c` from its output, and half of
/// the output, fed back to its non-inverting input, sets the thresholds. Measures the fifth period.
std::string RelaxationOscillator(std::string_view name, std::string_view r, std::string_view c,
                                 std::string_view stop) {
    return fmt::format(R"(
R1 out n {1}
C1 n 0 {2}
R2 out p 10k
R3 p 0 10k
X1 p n vp vn out {0}
.ic V(n)=1
.tran {3}
.meas tran per TRIG V(out) VAL=0 RISE=4 TARG V(out) VAL=0 RISE=5
)",
                       name, r, c, stop);
}

// Ten families of the classic kind, of the makes that engineers keep in their libraries, each in
// the circuits that they are used in: steps, squares and sines into the rails, heavy and
// capacitive loads, oscillators, filters, rectifiers and detectors, on several supplies, some of
// which rise from zero.
const MeasuredCircuit kMacromodelCircuits[] = {
    // 0.498 V/us into 10k after 40 ohm: 5 V in 10.08 us; the loop gain of 1.25e5 and the offset
    // leave the output within 5 mV.
    {"general-purpose: follower, 10 V steps",
     100e-6,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(-5 5 1u 1n 1n 50u 100u)
)" + Follower("gpa", "10k") +
         R"(.tran 100u
.meas tran tr TRIG V(out) VAL=-2.5 RISE=1 TARG V(out) VAL=2.5 RISE=1
.meas tran tf TRIG V(out) VAL=2.5 FALL=1 TARG V(out) VAL=-2.5 FALL=1
.meas tran vh FIND V(out) AT=45u
.meas tran vl FIND V(out) AT=95u
)",
     {{"tr", 9.78e-6, 10.38e-6},
      {"tf", 9.78e-6, 10.38e-6},
      {"vh", 4.995, 5.005},
      {"vl", -5.005, -4.995}}},
    // The clamp holds the pole node at 12 - 1.2 + 0.655 = 11.455 V, less 40 ohm of 1.2 mA: 11.41 V
    // either way; between, 0.498 V/us across 10 V.
    {"general-purpose: inverting x10 overdriven on +-12 V",
     400e-6,
     kGeneralPurposeAmp + SplitSupply("12") +
         OverdrivenInverter("gpa", "-2 2 0 1n 1n 100u 200u", "400u", "90u", "190u", "5"),
     {{"vlo", -11.50, -11.35}, {"vhi", 11.35, 11.50}, {"tr", 19.6e-6, 20.8e-6}}},
    // Held at 0 until 0.25 ms, then 1 V through 10k into 10 nF ramps 10 V/ms: -2.5 V at 0.5 ms,
    // +2.5 V at 1 ms.
    {"general-purpose: integrator with a reset switch",
     3e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(-1 1 0 1u 1u 0.499m 1m)
Vr r 0 PULSE(1 0 0.25m 1u 1u 10 20)
R1 in m 10k
C1 m out 10n
S1 m out r 0 swr
X1 0 m vp vn out gpa
RL out 0 10k
.model swr sw(vt=0.5 vh=0.1 ron=10 roff=1e12)
.tran 3m
.meas tran v1 FIND V(out) AT=0.5m
.meas tran v2 FIND V(out) AT=1m
.meas tran vmax MAX V(out) FROM=1m TO=3m
.meas tran vmin MIN V(out) FROM=1m TO=3m
.meas tran v0 FIND V(out) AT=0.2m
)",
     {{"v0", -0.01, 0.01},
      {"v1", -2.55, -2.45},
      {"v2", 2.44, 2.56},
      {"vmax", 2.44, 2.58},
      {"vmin", -2.58, -2.44}}},
    // The 25 mA limit ramps 1 uF at 25 V/ms: 10 V in 0.4 ms; at rest 15 - 1.2 + 0.655 = 14.455 V.
    {"general-purpose: open-loop comparator into 1 uF",
     20e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 1 100)
X1 in 0 vp vn out gpa
CL out 0 1u
.tran 20m
.meas tran tfall TRIG V(out) VAL=5 FALL=1 TARG V(out) VAL=-5 FALL=1
.meas tran vmax MAX V(out) FROM=2m TO=5m
.meas tran vmin MIN V(out) FROM=7m TO=10m
)",
     {{"tfall", 0.38e-3, 0.42e-3}, {"vmax", 14.35, 14.5}, {"vmin", -14.5, -14.35}}},
    // 4 V asks for 40 mA; the limit lets (0.35 + 0.655) / 40 = 25.1 mA through, 2.51 V.
    {"general-purpose: follower into 100 ohm, current-limited",
     400e-6,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(-4 4 0 1u 1u 100u 200u)
)" + Follower("gpa", "100") +
         R"(.tran 400u
.meas tran vlo FIND V(out) AT=190u
.meas tran vhi FIND V(out) AT=290u
)",
     {{"vhi", 2.45, 2.56}, {"vlo", -2.56, -2.45}}},
    // Thresholds of 14.455 V * 10k / 110k = 1.314 V; a 3 V sine at 500 Hz reaches them 0.144 ms
    // after its zero, and the output passes 0 some 29 us later.
    {"general-purpose: inverting Schmitt trigger",
     6e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 3 500)
X1 p in vp vn out gpa
R1 out p 100k
R2 p 0 10k
.tran 6m
.meas tran pmax MAX V(p) FROM=1m
.meas tran pmin MIN V(p) FROM=1m
.meas tran tsw WHEN V(out)=0 FALL=1 TD=1m
)",
     {{"pmax", 1.30, 1.33}, {"pmin", -1.33, -1.30}, {"tsw", 2.165e-3, 2.185e-3}}},
    // 2 RC ln 3 = 2.197 ms, and a little more for the 58 us of each slew.
    {"general-purpose: relaxation oscillator",
     20e-3,
     kGeneralPurposeAmp + SplitSupply("15") + RelaxationOscillator("gpa", "100k", "10n", "20m"),
     {{"per", 2.2e-3, 2.35e-3}}},
    // 1 / (2 pi 10k 15.9 nF) = 1.001 kHz: five periods in 5 ms. Its gain of 3.8 falls to 3 when
    // the diodes carry a share of the 10k: at least 8 V at the peak.
    {"general-purpose: Wien bridge, diode amplitude limit",
     30e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
R1 out x 10k
C1 x p 15.9n
R2 p 0 10k
C2 p 0 15.9n
Rg n 0 10k
Rf1 out f 18k
Rf2 f n 10k
D1 f n d1n
D2 n f d1n
X1 p n vp vn out gpa
.model d1n D(is=2.5n n=1.8 rs=1 cjo=2p tt=4n)
.ic V(x)=0.5
.tran 0 30m 0 10u uic
.meas tran per TRIG V(out) VAL=0 RISE=20 TARG V(out) VAL=0 RISE=25
.meas tran amp MAX V(out) FROM=25m
)",
     {{"per", 4.85e-3, 5.15e-3}, {"amp", 8, 12}}},
    // A gain of 1 + 20k / 2k = 11 on 0.2 V; the 5 V common-mode square does not show.
    {"general-purpose: instrumentation amplifier of three",
     3e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vcm cm 0 PULSE(0 5 0.2m 50u 50u 0.2m 0.5m)
Vd1 a cm SIN(0 0.1 1k)
Vd2 cm b SIN(0 0.1 1k)
X1 a n1 vp vn o1 gpa
X2 b n2 vp vn o2 gpa
R1 o1 n1 10k
Rg n1 n2 2k
R2 o2 n2 10k
R3 o1 m 10k
R4 m out 10k
R5 o2 q 10k
R6 q 0 10k
X3 q m vp vn out gpa
)" + LoadedPeaks("3m", "1m"),
     {{"vmax", 2.15, 2.25}, {"vmin", -2.25, -2.15}}},
    // The half-wave of an inverted 1 V sine: 1 V peaks and 0 between them.
    {"general-purpose: precision half-wave rectifier",
     5e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 1 1k)
R1 in m 10k
R2 vo m 10k
D1 m a fd
D2 a vo fd
X1 0 m vp vn a gpa
RL vo 0 10k
.model fd D(is=2.5n n=1.8 rs=1 cjo=2p tt=4n)
.tran 5m
.meas tran vmax MAX V(vo) FROM=1m
.meas tran vmin MIN V(vo) FROM=1m
)",
     {{"vmax", 0.98, 1.01}, {"vmin", -0.02, 0.02}}},
    // 1 V / 10k = 100 uA into 1k || 1 uF: 63.2 mV a time constant after the step; the output
    // stands at twice the load.
    {"general-purpose: Howland current source into 1k || 1 uF",
     5e-3,
     kGeneralPurposeAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(0 1 0.5m 1u 1u 10 20)
R1 n 0 10k
R2 out n 10k
R3 in l 10k
R4 out l 10k
X1 l n vp vn out gpa
RL l 0 1k
CL l 0 1u
.tran 5m
.meas tran v1 FIND V(l) AT=1.5m
.meas tran v2 FIND V(l) AT=5m
.meas tran vo FIND V(out) AT=5m
)",
     {{"v1", 0.062, 0.0645}, {"v2", 0.0975, 0.1}, {"vo", 0.196, 0.202}}},
    // 40 ohm and 1 nF add a pole at 4 MHz, which the follower survives with little overshoot.
    {"general-purpose: follower on a single 5 V supply into 1 nF",
     160e-6,
     kGeneralPurposeAmp + R"(
Vp vp 0 5
Vin in 0 PULSE(1.5 3.5 10u 100n 100n 40u 80u)
X1 in out vp 0 out gpa
CL out 0 1n
.tran 160u
.meas tran vh FIND V(out) AT=45u
.meas tran vl FIND V(out) AT=85u
.meas tran vmax MAX V(out)
)",
     {{"vh", 3.49, 3.51}, {"vl", 1.49, 1.51}, {"vmax", 3.49, 3.8}}},
    // 13 V/us less the gate-source depletion capacitance (3 pF at zero bias) of the idle input
    // that follows the output: 0.46 us for 5 V into 2k.
    {"JFET-input: follower, 10 V steps",
     40e-6,
     kJfetAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(-5 5 1u 1n 1n 10u 20u)
)" + Follower("jfa", "2k") +
         R"(.tran 40u
.meas tran tr TRIG V(out) VAL=-2.5 RISE=1 TARG V(out) VAL=2.5 RISE=1
.meas tran vh FIND V(out) AT=10u
.meas tran vl FIND V(out) AT=20u
)",
     {{"tr", 0.43e-6, 0.48e-6}, {"vh", 4.99, 5.01}, {"vl", -5.01, -4.99}}},
    // 8 V asks for 16 V; the clamp stops at 12 - 1.5 + 0.662 = 11.16 V, 11.08 V into 10k.
    {"JFET-input: Sallen-Key low-pass of gain 2 into saturation",
     10e-3,
     kJfetAmp + SplitSupply("12") + R"(
Vin in 0 PULSE(-8 8 0 1u 1u 2.5m 5m)
R1 in a 10k
R2 a p 10k
C1 a out 15.6n
C2 p 0 15.6n
Ra n 0 10k
Rb out n 10k
X1 p n vp vn out jfa
)" + LoadedPeaks("10m", "5m") + ".meas tran vend FIND V(out) AT=10m\n",
     {{"vmax", 10.9, 11.25}, {"vmin", -11.25, -10.9}, {"vend", -11.25, -10.9}}},
    // 10k * 1 nF * 40 V/ms = 0.4 V.
    {"JFET-input: differentiator, triangle",
     300e-6,
     kJfetAmp + SplitSupply("12") + R"(
Vin in 0 PULSE(-1 1 0 50u 50u 0 100u)
C1 in n 1n
R1 n out 10k
Cf n out 100p
X1 0 n vp vn out jfa
.tran 300u
.meas tran vr FIND V(out) AT=240u
.meas tran vf FIND V(out) AT=290u
)",
     {{"vr", -0.405, -0.395}, {"vf", 0.395, 0.405}}},
    // 2 RC ln 3 = 103.3 us, and a little more for the slews.
    {"JFET-input: relaxation oscillator",
     1e-3,
     kJfetAmp + SplitSupply("12") + RelaxationOscillator("jfa", "10k", "4.7n", "1m"),
     {{"per", 102e-6, 108e-6}}},
    // 1 V / (10k 22 nF) = 4.55 V/ms: 10 V in 2.2 ms, then 11.16 V into 2k through 75 ohm: 10.76 V.
    {"JFET-input: integrator into its clamps, from initial conditions",
     20e-3,
     kJfetAmp + SplitSupply("12") + R"(
Vin in 0 PULSE(-1 1 0 1u 1u 5m 10m)
R1 in m 10k
C1 m out 22n
X1 0 m vp vn out jfa
RL out 0 2k
.ic V(out)=0 V(m)=0
.tran 0 20m 0 20u uic
.meas tran ramp TRIG V(out) VAL=-5 RISE=1 TARG V(out) VAL=5 RISE=1
.meas tran vmin MIN V(out) FROM=3m TO=5m
.meas tran vmax MAX V(out) FROM=8m TO=10m
)",
     {{"ramp", 2.17e-3, 2.23e-3}, {"vmin", -10.85, -10.65}, {"vmax", 10.65, 10.85}}},
    // It holds the input at the ends of its samples, 2 sin(2 pi 1k t) at 0.22, 0.52 and 0.82 ms.
    {"JFET-input: sample-and-hold with a switch",
     1e-3,
     kJfetAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 2 1k)
Vc c 0 PULSE(0 5 0.2m 10n 10n 20u 0.3m)
S1 in h c 0 ssh
Ch h 0 1n
X1 h out vp vn out jfa
RL out 0 10k
.model ssh sw(vt=2.5 vh=0.5 ron=100 roff=1e12)
.tran 1m
.meas tran h1 FIND V(out) AT=0.4m
.meas tran h2 FIND V(out) AT=0.7m
.meas tran h3 FIND V(out) AT=0.95m
)",
     {{"h1", 1.95, 1.975}, {"h2", -0.26, -0.24}, {"h3", -1.82, -1.80}}},
    // 198 V/us over 2 V: 10 ns; then the gain of -1 holds it.
    {"fast: inverter on +-5 V, 2 V squares at 1 MHz",
     10e-6,
     kFastAmp + SplitSupply("5") + R"(
Vin in 0 PULSE(-2 2 0 1n 1n 0.5u 1u)
)" + InvertingStage("fsa", "1k", "1k", "1k") +
         R"(.tran 10u
.meas tran tf TRIG V(out) VAL=1 FALL=3 TARG V(out) VAL=-1 FALL=3
.meas tran vl FIND V(out) AT=2.45u
.meas tran vh FIND V(out) AT=2.95u
)",
     {{"tf", 9.5e-9, 11e-9}, {"vl", -2.01, -1.99}, {"vh", 1.99, 2.01}}},
    // A gain of -10 asks for 10 V; the clamp stops at 5 - 1.3 + 0.69 = 4.39 V, less 15 ohm of 5
    // mA.
    {"fast: multiple-feedback low-pass into saturation",
     3e-3,
     kFastAmp + SplitSupply("5") + R"(
Vin in 0 PULSE(-1 1 0 1u 1u 0.5m 1m)
R1 in a 1k
R2 a out 10k
R3 a m 10k
C1 a 0 10n
C2 m out 1n
X1 0 m vp vn out fsa
RL out 0 1k
.tran 3m
.meas tran vmax MAX V(out) FROM=1m
.meas tran vmin MIN V(out) FROM=1m
)",
     {{"vmax", 4.2, 4.45}, {"vmin", -4.45, -4.2}}},
    // The feedback puts 4.33 V * 1k / 11k on the + input; it follows the 10 us of the sine.
    {"fast: comparator with hysteresis at 100 kHz",
     50e-6,
     kFastAmp + SplitSupply("5") + R"(
Vin in 0 SIN(0 2 100k)
X1 p in vp vn out fsa
R1 out p 10k
R2 p 0 1k
RL out 0 1k
.tran 50u
.meas tran pmax MAX V(p) FROM=10u
.meas tran per TRIG V(out) VAL=0 RISE=2 TARG V(out) VAL=0 RISE=3
)",
     {{"pmax", 0.38, 0.41}, {"per", 9.99e-6, 10.01e-6}}},
    // 0.0198 V/us into 100k after 200 ohm: 1.5 V in 75.9 us.
    {"micropower: follower on a single 5 V supply",
     2e-3,
     kMicropowerAmp + R"(
Vp vp 0 5
Vin in 0 PULSE(1 4 10u 1n 1n 500u 1m)
X1 in out vp 0 out mpa
RL out 0 100k
.tran 2m
.meas tran tr TRIG V(out) VAL=1.75 RISE=1 TARG V(out) VAL=3.25 RISE=1
.meas tran vh FIND V(out) AT=500u
.meas tran vl FIND V(out) AT=1m
)",
     {{"tr", 73.5e-6, 78e-6}, {"vh", 3.99, 4.01}, {"vl", 0.99, 1.01}}},
    // The clamp stops at 5 - 0.9 + 0.537 = 4.637 V, less 200 ohm of 0.5 mA; 6 V of slew at 0.0198
    // V/us takes 303 us.
    {"micropower: inverting x10 overdriven on +-5 V",
     10e-3,
     kMicropowerAmp + SplitSupply("5") +
         OverdrivenInverter("mpa", "-1 1 0 1u 1u 2.5m 5m", "10m", "2.4m", "4.9m", "3"),
     {{"vlo", -4.65, -4.45}, {"vhi", 4.45, 4.65}, {"tr", 290e-6, 320e-6}}},
    // Its two pairs carry the inputs to within 0.1 V of either rail.
    {"rail-to-rail: follower from 0.1 V to 3.2 V on 3.3 V",
     160e-6,
     kRailToRailAmp + R"(
Vp vp 0 3.3
Vin in 0 PULSE(0.1 3.2 10u 10n 10n 40u 80u)
X1 in out vp 0 out rra
RL out 0 10k
.tran 160u
.meas tran vh FIND V(out) AT=45u
.meas tran vl FIND V(out) AT=85u
)",
     {{"vh", 3.19, 3.21}, {"vl", 0.09, 0.11}}},
    // A driving MOSFET in its linear region, gates 3.21 V from the rail and 20 mA/V2: 0.27 V from
    // the rail at 13 mA, less 5 ohm.
    {"rail-to-rail: inverter into 100 ohm at mid-supply, on 3.3 V",
     200e-6,
     kRailToRailAmp + R"(
Vp vp 0 3.3
Vr r 0 1.65
Vin in 0 PULSE(0.65 2.65 0 1u 1u 50u 100u)
R1 in m 10k
R2 m out 100k
X1 r m vp 0 out rra
RL out r 100
.tran 200u
.meas tran vlo FIND V(out) AT=45u
.meas tran vhi FIND V(out) AT=95u
)",
     {{"vlo", 0.29, 0.35}, {"vhi", 2.95, 3.01}}},
    // 2 RC ln 3 = 21.97 ms, and a little more for the 0.46 ms of each slew.
    {"micropower: relaxation oscillator on +-5 V, 100 ms",
     100e-3,
     kMicropowerAmp + SplitSupply("5") + R"(
R1 out n 100k
C1 n 0 100n
R2 out p 10k
R3 p 0 10k
X1 p n vp vn out mpa
.ic V(n)=1
.tran 100m
.meas tran per TRIG V(out) VAL=0 RISE=2 TARG V(out) VAL=0 RISE=3
)",
     {{"per", 21.9e-3, 23.0e-3}}},
    // It turns high where the input passes 2.5 V + 2.5 V * 10k / 100k = 2.75 V, 2.01 ms into the
    // second period of the 20 Hz sine; the output swings to within 12 mV of the rails into 10k.
    {"rail-to-rail: Schmitt trigger on a single 5 V supply",
     100e-3,
     kRailToRailAmp + R"(
Vp vp 0 5
Vr r 0 2.5
Vin in 0 SIN(2.5 1 20)
R1 in p 10k
R2 p out 100k
X1 p r vp 0 out rra
RL out 0 10k
.tran 100m
.meas tran t2 WHEN V(out)=2.5 RISE=1 TD=10m
.meas tran vmax MAX V(out) FROM=10m
.meas tran vmin MIN V(out) FROM=10m
)",
     {{"t2", 51.9e-3, 52.15e-3}, {"vmax", 4.95, 5.0}, {"vmin", -0.01, 0.05}}},
    // +-1 V through 100k into 100 nF over 5 ms: 0.5 V peak to peak (less 0.1% for the 1 Meg); the
    // first half period puts the middle 0.25 V low, which fades with 100 ms.
    {"rail-to-rail: integrator with a feedback resistor on 5 V, from initial conditions",
     100e-3,
     kRailToRailAmp + R"(
Vp vp 0 5
Vr r 0 2.5
Vin in 0 PULSE(1.5 3.5 0 1u 1u 5m 10m)
R1 in m 100k
C1 m out 100n
Rf m out 1meg
X1 r m vp 0 out rra
RL out 0 10k
.ic V(out)=2.5 V(m)=2.5
.tran 0 100m 0 50u uic
.meas tran pp PP V(out) FROM=90m TO=100m
.meas tran mid AVG V(out) FROM=90m TO=100m
)",
     {{"pp", 0.49, 0.52}, {"mid", 2.38, 2.5}}},
    // 11 times 50 mV; the offset of 1 mV, and 75 nA into 10k, move the middle by 11.75 mV.
    {"bipolar: non-inverting x11, 50 mV at 1 kHz",
     5e-3,
     kBipolarAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 50m 1k)
)" + NonInvertingStage("bja", "1k", "10k", "2k") +
         R"(.tran 5m
.meas tran vmax MAX V(out) FROM=1m
.meas tran vmin MIN V(out) FROM=1m
)",
     {{"vmax", 0.555, 0.567}, {"vmin", -0.544, -0.533}}},
    // |V(in)|: 1 V peaks, 2 / pi on average, plus the offsets of a few mV. Where the input turns
    // positive, the first amplifier's output must cross 1.2 V of diodes with its pair barely tilted
    // by 2/3 of the input: some 7 us, in which the output shows -V(in), down to about -45 mV.
    {"bipolar: precision full-wave rectifier, 1 V at 1 kHz",
     5e-3,
     kBipolarAmp + SplitSupply("15") + "Vin in 0 SIN(0 1 1k)\n" + FullWaveRectifier("bja") +
         R"(.tran 0.01m 5m
.meas tran vmax MAX V(out) FROM=1m
.meas tran vmin MIN V(out) FROM=1m
.meas tran vavg AVG V(out) FROM=1m TO=5m
)",
     {{"vmax", 0.995, 1.01}, {"vmin", -0.08, -0.02}, {"vavg", 0.630, 0.645}}},
    // It holds the 2 V peaks; between them 1 Meg drains 100 nF by 1 % in 1 ms, 20 mV.
    {"MOSFET-input: peak detector, 2 V at 1 kHz",
     5e-3,
     kMosInputAmp + SplitSupply("15") + kSignalDiode + R"(
Vin in 0 SIN(0 2 1k)
X1 in c vp vn a moa
D1 a c dsw
Ch c 0 100n
Rl c 0 1meg
.tran 5m
.meas tran vpk MAX V(c) FROM=4m
.meas tran vlow MIN V(c) FROM=4m
)",
     {{"vpk", 1.995, 2.003}, {"vlow", 1.975, 1.983}}},
    // The square stands at 14.1 V, the thresholds at half of it; its slew of 87 us adds half as
    // long again at 14.1 V / 1 ms to the peaks of the triangle, 0.3 V. Its integral over a slew is
    // nil, so each half period is the ramp of 2 RC / 2 = 1 ms and a slew: 2.17 ms.
    {"bipolar: square and triangle generator",
     20e-3,
     kBipolarAmp + SplitSupply("15") + FunctionGenerator("bja", "20k", "100n") + R"(
.ic V(tri)=0
.tran 20m
.meas tran per TRIG V(sq) VAL=0 RISE=3 TARG V(sq) VAL=0 RISE=4
.meas tran tmax MAX V(tri) FROM=5m
.meas tran tmin MIN V(tri) FROM=5m
)",
     {{"per", 2.13e-3, 2.21e-3}, {"tmax", 7.2, 7.5}, {"tmin", -7.5, -7.2}}},
    // 1 / (2 pi 10k 10 nF) = 1.59 kHz, 1 % lower for the amplifier's lag and the distortion: ten
    // periods in 6.2 to 6.5 ms. Its gain of 3.18 falls to 3 when the diodes take some 0.5 V across
    // 6.8k, which carries 0.227 of the output's swing: 2.2 to 3.5 V.
    {"behavioural: Wien bridge from supplies ramped from zero",
     40e-3,
     kBehaviouralAmp + RampedSplitSupply("12", "200u") +
         WienBridge("pba", "10k", "10n", "10k", "15k", "6.8k") + R"(
.tran 40m
.meas tran per TRIG V(out) VAL=0 RISE=40 TARG V(out) VAL=0 RISE=50
.meas tran amp MAX V(out) FROM=35m
)",
     {{"per", 6.2e-3, 6.5e-3}, {"amp", 2.2, 3.5}}},
    // 2 pi 10 kHz * 10k * 1 nF = 0.628, raised by 1 / (1 - (f / f0)^2) = 1.0063, f0 being where
    // the loop of 1 MHz meets the differentiator, 126 kHz; 1.75 mV of offset and base current.
    {"bipolar: differentiator, 1 V at 10 kHz",
     1e-3,
     kBipolarAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 1 10k)
C1 in m 1n
R1 m out 10k
Cf m out 47p
X1 0 m vp vn out bja
RL out 0 10k
.tran 1u 1m
.meas tran vmax MAX V(out) FROM=0.5m
.meas tran vmin MIN V(out) FROM=0.5m
)",
     {{"vmax", 0.626, 0.642}, {"vmin", -0.638, -0.622}}},
    // It turns where the sine passes -0.8 mV, the offset, 0.128 ms before each zero; then the pair
    // tilts with the input at 6.3 V/s and 2 mA/V into 105 pF, which takes 0.49 ms to carry the pole
    // node from the clamp at 14.41 V to 0. It stands at 14.41 V less 50 ohm of 1.43 mA.
    {"MOSFET-input: open-loop comparator, 10 mV at 100 Hz",
     30e-3,
     kMosInputAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 10m 100)
X1 in 0 vp vn out moa
RL out 0 10k
.tran 30m
.meas tran trise WHEN V(out)=0 RISE=1 TD=5m
.meas tran tfall WHEN V(out)=0 FALL=1
.meas tran vhi MAX V(out)
.meas tran vlo MIN V(out)
)",
     {{"trise", 10.30e-3, 10.40e-3},
      {"tfall", 5.55e-3, 5.66e-3},
      {"vhi", 14.30, 14.40},
      {"vlo", -14.40, -14.30}}},
    // Thresholds of 14.31 V * 10k / 47k = 3.045 V, which a 5 V sine at 1 kHz passes 0.104 ms
    // after its zero; the output then slews through 0 within 4 us.
    {"MOSFET-input: non-inverting Schmitt trigger, 5 V at 1 kHz",
     4e-3,
     kMosInputAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 5 1k)
R1 in p 10k
R2 p out 47k
X1 p 0 vp vn out moa
RL out 0 10k
.tran 4m
.meas tran tsw WHEN V(out)=0 RISE=1 TD=1m
.meas tran tdn WHEN V(out)=0 FALL=1 TD=1m
)",
     {{"tsw", 1.104e-3, 1.112e-3}, {"tdn", 1.604e-3, 1.612e-3}}},
    // f0 = 1 / (2 pi 10 nF sqrt(11.3k 22.6k)) = 996 Hz, Q = sqrt(22.6k / 11.3k) / 2 = 0.707: at
    // 500 Hz the gain is x^2 / |1 - x^2 + j x / Q| = 0.2444; 22.6k of 75 nA less 1 mV of offset.
    {"bipolar: Sallen-Key high-pass, 1 V at half its corner",
     10e-3,
     kBipolarAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 1 500)
C1 in a 10n
C2 a p 10n
R1 a out 11.3k
R2 p 0 22.6k
X1 p out vp vn out bja
)" + LoadedPeaks("10m", "4m"),
     {{"vmax", 0.238, 0.250}, {"vmin", -0.251, -0.239}}},
    // At f0 = sqrt((R1 + R3) / (R1 R2 R3)) / (2 pi C) = 1 kHz, with Q = 5, the gain is R2 / 2 R1 =
    // 10: 0.5 V, once 6 times 2 Q / w0 = 1.6 ms have passed.
    {"behavioural: multiple-feedback band-pass, 50 mV at its centre",
     20e-3,
     kBehaviouralAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 50m 1k)
R1 in a 7.958k
R3 a 0 1.9894k
C1 a m 10n
C2 a out 10n
R2 m out 159.15k
X1 0 m vp vn out pba
)" + LoadedPeaks("20m", "15m"),
     {{"vmax", 0.49, 0.505}, {"vmin", -0.505, -0.49}}},
    // -V(in) + 2 * 3 mV of offset on the positive halves, 0 between; the output crosses the two
    // diodes at 20 V/us in 60 ns, in which the input moves 4 mV.
    {"n-channel JFET: precision half-wave rectifier, 1 V at 10 kHz",
     0.5e-3,
     kNChannelJfetAmp + SplitSupply("15") + kSignalDiode + R"(
Vin in 0 SIN(0 1 10k)
R1 in m 10k
D1 a m dsw
D2 vo a dsw
R2 m vo 10k
X1 0 m vp vn a jna
RL vo 0 10k
.tran 0.5m
.meas tran vmax MAX V(vo) FROM=0.1m
.meas tran vmin MIN V(vo) FROM=0.1m
)",
     {{"vmax", 0, 0.01}, {"vmin", -0.999, -0.989}}},
    // It holds 2 sin(2 pi 1k t) from the ends of its samples, 0.11, 0.36 and 0.61 ms: 1.275,
    // 1.541 and -1.275 V.
    {"behavioural: sample-and-hold with a MOSFET switch",
     1e-3,
     kBehaviouralAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 2 1k)
Vg g 0 PULSE(-15 15 0.1m 20n 20n 10u 0.25m)
M1 in g h vn nsw l=2u w=200u
Ch h 0 1n
X1 h out vp vn out pba
RL out 0 10k
.model nsw nmos(level=1 vto=1 kp=50u lambda=0.01)
.tran 1m
.meas tran h1 FIND V(out) AT=0.3m
.meas tran h2 FIND V(out) AT=0.55m
.meas tran h3 FIND V(out) AT=0.8m
)",
     {{"h1", 1.270, 1.280}, {"h2", 1.536, 1.546}, {"h3", -1.280, -1.270}}},
    // A unity-gain inverter asked for 0.63 V/us can give 0.324, and less where its pair is not
    // steered through: integrating the pole node's current, 1 mS * 0.12 V tanh(V(m) / 2 vt), gives
    // +-0.755 V, less 25 ohm of 0.45 mA.
    {"bipolar: inverter slew-limited by 1 V at 100 kHz",
     100e-6,
     kBipolarAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 1 100k)
)" + InvertingStage("bja", "10k", "10k", "2k") +
         R"(.tran 100u
.meas tran vmax MAX V(out) FROM=50u
.meas tran vmin MIN V(out) FROM=50u
)",
     {{"vmax", 0.725, 0.765}, {"vmin", -0.765, -0.725}}},
    // Twice 1 V, once the rails have risen in 100 us; 90 uV of offset.
    {"behavioural: non-inverting x2 from supplies ramped from zero",
     5e-3,
     kBehaviouralAmp + RampedSplitSupply("15", "100u") + R"(
Vin in 0 SIN(0 1 1k)
)" + NonInvertingStage("pba", "10k", "10k", "2k") +
         R"(.tran 5m
.meas tran vmax MAX V(out) FROM=2m
.meas tran vmin MIN V(out) FROM=2m
)",
     {{"vmax", 1.995, 2.005}, {"vmin", -2.005, -1.995}}},
    // 16 times below the unity gain of 3.2 MHz: 0.9995 of 20 mV peak to peak.
    {"MOSFET-input: follower, 10 mV at 100 kHz",
     100e-6,
     kMosInputAmp + SplitSupply("5") + R"(
Vin in 0 SIN(0 10m 100k)
)" + Follower("moa", "10k") +
         R"(.tran 0.1u 100u
.meas tran pp PP V(out) FROM=50u
)",
     {{"pp", 19.9e-3, 20.05e-3}}},
    // 3 mV above the input. Edges of 10 V/us lie below its slew rate, so the output follows 0.35 V
    // behind them (their slope over 2 pi 4.5 MHz) and passes -2.5 V and 2.5 V 0.5 us apart.
    {"n-channel JFET: follower, 10 kHz squares, supplies ramped from zero",
     2e-3,
     kNChannelJfetAmp + RampedSplitSupply("12", "1m") + R"(
Vin in 0 PULSE(-5 5 0 1u 1u 50u 100u)
)" + Follower("jna", "2k") +
         R"(.tran 2m
.meas tran vh FIND V(out) AT=1.945m
.meas tran vl FIND V(out) AT=1.995m
.meas tran tr TRIG V(out) VAL=-2.5 RISE=1 TD=1.5m TARG V(out) VAL=2.5 RISE=1 TD=1.5m
)",
     {{"vh", 4.995, 5.01}, {"vl", -5.0, -4.99}, {"tr", 0.48e-6, 0.52e-6}}},
    // 1 / (2 pi 4.7k 33 nF) = 1.026 kHz: ten periods in 9.75 ms, 1 % longer for the lag and the
    // distortion. Its gain of 3.15 falls to 3 when the diodes take some 0.5 V across 3.3k.
    {"MOSFET-input: Wien bridge from initial conditions",
     30e-3,
     kMosInputAmp + SplitSupply("15") + WienBridge("moa", "4.7k", "33n", "4.7k", "6.8k", "3.3k") +
         R"(
.ic V(x)=0.1
.tran 0 30m 0 uic
.meas tran per TRIG V(out) VAL=0 RISE=20 TARG V(out) VAL=0 RISE=30
.meas tran amp MAX V(out) FROM=25m
)",
     {{"per", 9.6e-3, 10.0e-3}, {"amp", 2.0, 3.5}}},
    // The square stands at 11.7 V and the thresholds at 10/33 of it, 3.55 V, which the triangle
    // passes at 11.7 V / 47 us; the comparator, 6.25 V/us per volt on its input with positive
    // feedback of 10/43, takes 2.2 us to turn, for 0.56 V more: 66 us a period.
    {"behavioural: square and triangle generator at 15 kHz",
     1e-3,
     kBehaviouralAmp + SplitSupply("12") + FunctionGenerator("pba", "33k", "4.7n") + R"(
.ic V(tri)=1
.tran 1m
.meas tran per TRIG V(sq) VAL=0 RISE=5 TARG V(sq) VAL=0 RISE=8
.meas tran tmax MAX V(tri) FROM=0.3m
)",
     {{"per", 193e-6, 203e-6}, {"tmax", 3.85, 4.2}}},
    // |V(in)| of 100 mV: 63.7 mV on average, plus 1.6 mV of offset, less 2.5 mV for the 5.5 us in
    // which the first amplifier, tilted by 2/3 of the input, crosses its diodes.
    {"MOSFET-input: precision full-wave rectifier, 100 mV at 10 kHz",
     0.5e-3,
     kMosInputAmp + SplitSupply("15") + "Vin in 0 SIN(0 100m 10k)\n" + FullWaveRectifier("moa") +
         R"(.tran 0.5m
.meas tran vmax MAX V(out) FROM=0.1m
.meas tran vavg AVG V(out) FROM=0.1m TO=0.5m
)",
     {{"vmax", 0.099, 0.1045}, {"vavg", 0.061, 0.065}}},
    // 101 times 20 mV peak to peak, where the loop of 4.5 MHz / 101 = 45 kHz leaves 0.976 of it.
    {"n-channel JFET: non-inverting x101, 10 mV at 10 kHz",
     1e-3,
     kNChannelJfetAmp + SplitSupply("15") + R"(
Vin in 0 SIN(0 10m 10k)
)" + NonInvertingStage("jna", "1k", "100k", "10k") +
         R"(.tran 1m
.meas tran pp PP V(out) FROM=0.5m
)",
     {{"pp", 1.95, 1.985}}},
    // Thresholds of 1.41 V, which the 2 V squares cross; 14.16 V less 25 ohm of 1.54 mA.
    {"bipolar: Schmitt trigger, 1 kHz squares, supplies ramped from zero",
     3e-3,
     kBipolarAmp + RampedSplitSupply("15", "50u") + R"(
Vin in 0 PULSE(-2 2 0 1u 1u 0.5m 1m)
R1 in p 10k
R2 p out 100k
X1 p 0 vp vn out bja
RL out 0 10k
.tran 3m
.meas tran vh FIND V(out) AT=0.45m
.meas tran vl FIND V(out) AT=2.95m
)",
     {{"vh", 14.05, 14.2}, {"vl", -14.2, -14.05}}},
    // A gain of 101 on 0.3 V drives all three into their clamps: the last one's pair takes 7.35 mA
    // into its clamp, 1 V and 0.77 V beyond the rail's 15 V, less 30 ohm of 1.5 mA.
    {"behavioural: instrumentation amplifier of three, 1 kHz squares into saturation",
     3e-3,
     kBehaviouralAmp + SplitSupply("15") + R"(
Vd a b PULSE(-0.3 0.3 0 1u 1u 0.5m 1m)
Rb b 0 10k
X1 a n1 vp vn o1 pba
X2 b n2 vp vn o2 pba
R1 o1 n1 10k
Rg n1 n2 200
R2 o2 n2 10k
R3 o1 m 10k
R4 m out 10k
R5 o2 q 10k
R6 q 0 10k
X3 q m vp vn out pba
.tran 3m
.meas tran vh FIND V(out) AT=2.4m
.meas tran vl FIND V(out) AT=2.9m
)",
     {{"vh", -14.80, -14.65}, {"vl", 14.65, 14.80}}},
    // Under uic, with the rails still at zero, the clamps put 1.2 V on each of their diodes, 1.4e5
    // A: a solution that the junctions' limiting takes some twenty iterations to reach from zero.
    // Once the rails have risen, twice 1 V and the offset of 0.8 mV.
    {"MOSFET-input: non-inverting x2 from supplies ramped from zero, from initial conditions",
     5e-3,
     kMosInputAmp + RampedSplitSupply("15", "100u") + R"(
Vin in 0 SIN(0 1 1k)
)" + NonInvertingStage("moa", "10k", "10k", "2k") +
         R"(.tran 5m uic
.meas tran vmax MAX V(out) FROM=2m
.meas tran vmin MIN V(out) FROM=2m
)",
     {{"vmax", 1.999, 2.004}, {"vmin", -2.001, -1.996}}},
    // With the rails still near zero, both pairs of clamps conduct, the gain node's at 1.5 V a
    // diode: some 1e10 A beside the gain stage's microamperes. Once the rails have risen, 0.993
    // V/us into 2k after 40 ohm, less 4 % for the idle input's emitter capacitance of 0.7 pF: 5 V
    // in 5.3 us; at rest the offset of 2.15 mV.
    {"pnp-input: follower, 10 V steps, from supplies ramped from zero and initial conditions",
     1e-3,
     kPnpInputAmp + RampedSplitSupply("15", "100u") + R"(
Vin in 0 PULSE(-5 5 200u 1n 1n 100u 200u)
)" + Follower("bpn", "2k") +
         R"(.tran 1m uic
.meas tran vh FIND V(out) AT=290u
.meas tran vl FIND V(out) AT=390u
.meas tran tr TRIG V(out) VAL=-2.5 RISE=1 TD=150u TARG V(out) VAL=2.5 RISE=1 TD=150u
)",
     {{"vh", 4.997, 5.006}, {"vl", -5.003, -4.994}, {"tr", 5.0e-6, 5.6e-6}}},
    // With the rails near zero the gain node's clamps carry some 1e10 A, and a solve that carries
    // it into the rows of the output's current rounds that by far more than its tolerance. Once
    // the rails have risen, -sin: the pair's 1.553 V/V (0.99 of 500 ohm over 51.7 + 267) times
    // 0.8 mS into 20 Meg, 24850 with a pole at 3.98 kHz; its input resistance of 100 * 637 ohm
    // against 2 * 9.09k leaves 0.778 of it, and 1757 over the noise gain of 11 takes 1/1757 off
    // the gain of 10: a peak of 0.99943 V. Equal bias currents from equal resistances: no offset.
    {"fast: difference amplifier from supplies ramped from zero in 1 ms, from initial conditions",
     2e-3,
     kFastAmp + RampedSplitSupply("15", "1m") + DifferenceAmplifier("fsa"),
     {{"vmax", 0.998, 1.0005}, {"vmin", -1.0005, -0.998}}},
    // The same with the pnp pair, whose loop gain of 3.06 MHz / 2 kHz * 0.977 / 11 = 136 leaves
    // the sine within 3e-5 of 1 V, on 11 times the offset of 2 mV + 3e-5 * 0.909 V: 22.3 mV.
    {"pnp-input: difference amplifier from supplies ramped from zero in 100 us, from initial "
     "conditions",
     2e-3,
     kPnpInputAmp + RampedSplitSupply("15", "100u") + DifferenceAmplifier("bpn"),
     {{"vmax", 1.019, 1.025}, {"vmin", -0.981, -0.975}}},
    // It holds 2 sin(2 pi 1k t) at 1.420016 and 1.720016 ms, 0.96333 and -1.96461 V, which the
    // 100 ns of the switch and the capacitor lag by 1.10 and 0.24 mV, plus the offset of 2 mV:
    // 0.96643 and -1.96237 V.
    {"JFET-input: sample-and-hold from supplies ramped from zero, from initial conditions",
     2e-3,
     kJfetAmp + RampedSplitSupply("15", "100u") + SampleAndHold("jfa"),
     {{"h1", 0.9655, 0.9675}, {"h2", -1.9634, -1.9614}}},
    // As the JFET's, and the base current of 10 uA / 151 charges the 1 nF by 5.30 mV in 80 us:
    // 0.97173 and -1.95707 V.
    {"pnp-input: sample-and-hold from supplies ramped from zero, from initial conditions",
     2e-3,
     kPnpInputAmp + RampedSplitSupply("15", "100u") + SampleAndHold("bpn"),
     {{"h1", 0.9707, 0.9727}, {"h2", -1.9581, -1.9561}}},
};

TEST_P(OpAmp, MacromodelsOfTenFamiliesRunToTheirStopTimesWithinBounds) {
    for (const MeasuredCircuit& circuit : kMacromodelCircuits) {
        if (std::ranges::find(circuit.stallsToday, GetParam()) != circuit.stallsToday.end())
            continue;
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards + ".options plotwinsize=0\n"));
    }
}

// The common-mode path closes a loop through the pair: the base current that Q2 draws from the
// 9.09k at the inverting input moves the inputs' mid-point, and that moves Q1's base through the
// inductance, a gain of s * 2e-7 * L / 2 * 9.09k * 3.09 uS / 2 = s * 1.41e-9 * L at 40 uA a side
// and a beta of 500. No capacitance stops it: a mode that grows at 1.0e10 /s with 70 mH, and at
// 2.4e9 /s with 0.3 H. Beside it a unity gain of 0.928 * 2 mS / (2 pi 150 pF) = 1.97 MHz and a
// noise gain of 11 leave 0.9984 of -10 at 10 kHz: 1.997 V from a 0.2 V sine, on an offset of
// 11 * 0.5 mV + 100k * 80 nA = 13.5 mV.
std::string SmallSineStage(std::string_view inductance) {
    return CommonModeAmp("cms", inductance) + kSupplies + "Vin in 0 SIN(0 0.2 10k)\n" +
           InvertingStage("cms", "10k", "100k", "2k") + ".tran 300u\n";
}

void ExpectGainOfMinusTen(const Results& run) {
    ASSERT_FALSE(run.result.Failed()) << run.result.errorText;
    EXPECT_THAT(run.Max("time"), testing::DoubleNear(300e-6, 1e-12));
    const double high = run.Max("V(out)", 100e-6);
    const double low = run.Min("V(out)", 100e-6);
    EXPECT_NEAR((high - low) / 2, 1.997, 0.02);
    EXPECT_NEAR((high + low) / 2, 0.0135, 0.003);
}

// Its steps, long beside 1e-10 s from the start on, damp the fast mode instead of following it.
TEST_P(OpAmp, AnInvertingStageFollowsASmallSinePastAFastCommonModeMode) {
    const Results run = Run(SmallSineStage("70m"));
    EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
    ExpectGainOfMinusTen(run);
}

// The n-channel JFET amplifier has a mode of its own that grows near 1e10 /s, through its
// common-mode path and the gate capacitance of J2. Backward Euler follows it at steps shorter than
// some 0.15 ns and damps it beyond; the trapezoidal rule amplifies it at any step. After the edge
// at 100 us the trapezoidal rule rings at a step of 0.3 ns, and a retry only 17 % shorter finds a
// truncation error seven times larger: the steps stay beyond the mode's band instead of following
// it until the step is too small. Edges a little faster or slower lead to other steps after the
// ring, which may enter the band and follow the mode instead; their equations then change the sign
// of their determinant, and the steps stay beyond the band as well. The 10 kHz Butterworth low-pass
// (11.25k and 11.25k, 2 nF in the feedback and 1 nF to ground: a Q of 0.707) leaves 0.995 V peak
// to peak of a +-10 V square at 50 kHz, summed over its odd harmonics, whose edges of 5 to 12 ns
// take away less than a thousandth.
TEST_P(OpAmp, ASallenKeyLowPassStepsPastAGrowingModeAfterARing) {
    for (const std::string_view edge : {"10n", "5n", "11n", "12n"}) {
        const MeasuredCircuit circuit{
            "n-channel JFET: Sallen-Key low-pass, 50 kHz squares",
            200e-6,
            kNChannelJfetAmp + SplitSupply("12") +
                fmt::format("Vin in 0 PULSE(-10 10 0 {0} {0} 10u 20u)\n", edge) +
                R"(R1 in a 11.25k
R2 a p 11.25k
C1 a out 2n
C2 p 0 1n
X1 p out vp vn out jna
RL out 0 2k
.tran 200u
.meas tran vpp PP V(out) FROM=100u
)",
            {{"vpp", 0.98, 1.01}}};
        SCOPED_TRACE(edge);
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards));
    }
}

// From initial conditions the same amplifier's mode is thrown at once, and after the first ring
// the short tries that follow it fail to converge within a few ringing steps. The integrator of
// 10k and 10 nF ramps 1 V by 5 V in each half of the 1 kHz square, 1.003 times that for the
// offset of 3 mV at the inverting input. Without a reset it drifts by that offset and by the 2 mV
// by which the square's edges of 1 us shift its mean, 5 mV / 100 us = 50 V/s, so that after nine
// periods its tops lie 0.45 V above the 5.02 V of the first.
TEST_P(OpAmp, AJfetIntegratorFromInitialConditionsRampsPastTheAmplifiersOwnMode) {
    const MeasuredCircuit circuit{
        "n-channel JFET: integrator without reset, from initial conditions",
        10e-3,
        kNChannelJfetAmp + SplitSupply("15") + R"(
Vin in 0 PULSE(1 -1 0 1u 1u 0.5m 1m)
R1 in m 10k
C1 m out 10n
X1 0 m vp vn out jna
RL out 0 10k
.tran 10m uic
.meas tran pp PP V(out) FROM=9m TO=10m
.meas tran vtop MAX V(out) FROM=9m TO=10m
)",
        {{"pp", 4.99, 5.04}, {"vtop", 5.35, 5.55}}};
    ExpectFinishedWithinBounds(circuit, Run(circuit.cards + ".options plotwinsize=0\n"));
}

// From initial conditions every mode is thrown at once, and the first steps, cut tenfold at the
// start and a thousandth of the print step besides under uic, lie within the band of a mode that
// grows near 1e10 /s: they follow it into a failure before anything rings. The steps stay beyond
// the band from that failure on, at the step that the start asked for.
// - Inverting by 5 at 5 kHz, the unity gain of 1.97 MHz leaves 4.9994 of 5: 2.4997 V from 0.5 V,
//   sampled at no fewer than 20 points a period, cos(pi / 20) of it at worst.
// - Inverting by 10 at 10 kHz, as from an operating point above: 1.997 V on 13.5 mV, sampled at no
//   fewer than 33 points a period. The start's step of 3e-10 s lies so near the band that backward
//   Euler damps the mode by only a half a step there; the floor moves on beyond it.
// - The same two with 0.5 H, whose mode grows at 1.4e9 /s: backward Euler damps it only beyond
//   1.4 ns, which the floor reaches from the start's step by doubling. At the shorter steps of the
//   start the loop's gain of 1.41e-9 * L / h is far above one, and the first step from the initial
//   conditions fails before one converges: that is the start's own trouble, not the run's. At
//   10 kHz the common-mode path adds 2 pi 10 kHz * 1.41e-9 * 0.5 = 4.4e-5 of gain, and the
//   answers are those with 70 mH.
// - The integrator of 10k and 10 nF leaks through 100k, a time constant of 1 ms, towards -10 V(in):
//   from the edge at 50 ns on it falls by 10 (exp(-9.95 us / 1 ms) - exp(-39.95 us / 1 ms)) =
//   0.2926 V from 10 us to 40 us; from -0.3844 V at 60 us it rises towards 10 V by 10.384 (1 -
//   exp(-30 us / 1 ms)) = 0.3069 V by 90 us.
// - The JFET Wien bridge of 10k and 1.6 nF runs at 1 / (2 pi R C) = 9.947 kHz, ten periods in
//   1.005 ms, a little slower for the amplifier's lag: its unity gain of 4.5 MHz at a noise gain of
//   3.2 lags 7 mrad at 10 kHz, which the bridge's phase slope of 2/3 per share of its frequency
//   makes 1 % slower, and the diodes' charge and the clipping's harmonics slow it further. Its gain
//   of 2.5 below the diodes must make up 3 at the fundamental, so they carry a sixth of the
//   output's fundamental, clipped between 0.4 and 0.55 V: 2.4 to 3.3 V. Over 10 ms its steps are
//   longer, and the trapezoidal rule rings on the mode first, at 0.39 ns; the steps after the ring
//   follow the mode for half a nanosecond before one fails, and the first step at the ring's
//   floor then has far to go.
// - The JFET function generator's square rests near the clamp 1 V inside the rails, 0.683 V above
//   it for the 0.3 mA that its pole node sinks, less 60 ohm of some 1.8 mA: 11.57 V. The triangle's
//   thresholds lie at half of it, 5.8 V, and it ramps at 0.464 V/us. The comparator's swing of
//   23.2 V at 20 V/us turns that slope round in 1.16 us, which adds as much to each half period of
//   25 us and takes the triangle 0.135 V past the threshold. Before it, the JFET pair steers its
//   whole tail only across some 1 V between its gates, which p crosses at 0.31 V/us until the
//   square's own swing, a third of which comes back to p, takes over: up to 0.85 us more each
//   half, and 0.39 V further. So 52.3 to 54 us a period, and 11.8 to 12.6 V peak to peak.
TEST_P(OpAmp, RunsFromInitialConditionsKeepPastAFastModeFromTheirFirstSteps) {
    // The common-mode amplifier with `inductance` inverting SIN(`sine`) through 10k, under uic,
    // with its highest and lowest values from `from` on as `vmax` and `vmin`.
    const auto invertingOnSine = [](std::string_view sine, std::string_view feedback,
                                    std::string_view load, std::string_view stop,
                                    std::string_view from, std::string_view inductance = "70m") {
        return CommonModeAmp("cms", inductance) + kSupplies +
               fmt::format("Vin in 0 SIN({})\n", sine) +
               InvertingStage("cms", "10k", feedback, load) +
               fmt::format(
                   ".tran {0} uic\n.meas tran vmax MAX V(out) FROM={1}\n"
                   ".meas tran vmin MIN V(out) FROM={1}\n",
                   stop, from);
    };
    // The JFET Wien bridge from V(x) = 0.1 V, with its highest and lowest values from `from` on as
    // `vmax` and `vmin`, and the time of ten periods from its rise through 0 V numbered `rise` as
    // `ten`.
    const auto wienFromInitialConditions = [](std::string_view stop, std::string_view from,
                                              int rise) {
        return kNChannelJfetAmp + SplitSupply("15") +
               WienBridge("jna", "10k", "1.6n", "10k", "15k", "6.8k") +
               fmt::format(
                   ".ic V(x)=0.1\n.tran {0} uic\n.meas tran vmax MAX V(out) FROM={1}\n"
                   ".meas tran vmin MIN V(out) FROM={1}\n"
                   ".meas tran ten TRIG V(out) VAL=0 RISE={2} TARG V(out) VAL=0 "
                   "RISE={3}\n",
                   stop, from, rise, rise + 10);
    };
    const MeasuredCircuit circuits[] = {
        {"inverting x5 on a sine, under uic",
         1e-3,
         invertingOnSine("0 0.5 5k", "50k", "10k", "1m", "0.2m"),
         {{"vmax", 2.465, 2.51}, {"vmin", -2.51, -2.465}}},
        {"inverting x10 on a small sine, under uic",
         300e-6,
         invertingOnSine("0 0.2 10k", "100k", "2k", "300u", "100u"),
         {{"vmax", 1.995, 2.014}, {"vmin", -1.987, -1.971}}},
        {"inverting x5 on a sine, under uic, with 0.5 H",
         1e-3,
         invertingOnSine("0 0.5 5k", "50k", "10k", "1m", "0.2m", "0.5"),
         {{"vmax", 2.465, 2.51}, {"vmin", -2.51, -2.465}}},
        {"inverting x10 on a small sine, under uic, with 0.5 H",
         300e-6,
         invertingOnSine("0 0.2 10k", "100k", "2k", "300u", "100u", "0.5"),
         {{"vmax", 1.995, 2.014}, {"vmin", -1.987, -1.971}}},
        {"leaky integrator on a 10 kHz square, under uic",
         500e-6,
         kCommonModeAmp + kSupplies + R"(
Vin in 0 PULSE(-1 1 0 100n 100n 50u 100u)
R1 in m 10k
C1 m out 10n
R2 m out 100k
X1 0 m vp vn out cmamp
.tran 0 500u 0 0.5u uic
.meas tran v10 FIND V(out) AT=10u
.meas tran v40 FIND V(out) AT=40u
.meas tran v60 FIND V(out) AT=60u
.meas tran v90 FIND V(out) AT=90u
.meas tran fall PARAM='v40 - v10'
.meas tran rise PARAM='v90 - v60'
)",
         {{"fall", -0.2936, -0.2916}, {"rise", 0.3059, 0.3079}}},
        {"JFET Wien bridge from initial conditions",
         2.5e-3,
         wienFromInitialConditions("2.5m", "1.5m", 10),
         {{"vmax", 2.4, 3.3}, {"vmin", -3.3, -2.4}, {"ten", 1.0e-3, 1.035e-3}}},
        {"JFET Wien bridge from initial conditions, for 10 ms",
         10e-3,
         wienFromInitialConditions("10m", "8m", 80),
         {{"vmax", 2.4, 3.3}, {"vmin", -3.3, -2.4}, {"ten", 1.0e-3, 1.035e-3}}},
        {"JFET function generator from initial conditions",
         1e-3,
         kNChannelJfetAmp + SplitSupply("12") + FunctionGenerator("jna", "20k", "2.5n") +
             R"(.ic V(tri)=1
.tran 1m
.meas tran sqhi MAX V(sq) FROM=0.5m
.meas tran sqlo MIN V(sq) FROM=0.5m
.meas tran tripp PP V(tri) FROM=0.5m
.meas tran per TRIG V(sq) VAL=0 RISE=5 TARG V(sq) VAL=0 RISE=6
)",
         {{"sqhi", 11.45, 11.75},
          {"sqlo", -11.75, -11.45},
          {"tripp", 11.8, 12.6},
          {"per", 52.3e-6, 54e-6}}},
    };
    for (const MeasuredCircuit& circuit : circuits) {
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards + ".options plotwinsize=0\n"));
    }
}

// The slower mode grows within the steps that the sine asks for, and the run is rescued from it
// again and again, a few nanoseconds apart. Those rescues are in a row: each adds to the leakage
// until it damps the mode, and the run goes on, instead of starting afresh after every rescue
// and creeping from one to the next.
TEST_P(OpAmp, RescuesFromAGrowingModeAFewNanosecondsApartAreInARow) {
    const Results run = Run(SmallSineStage("0.3"));
    std::size_t rescues = 0;
    for (std::size_t at = run.log.find("reduced accuracy"); at != std::string::npos;
         at = run.log.find("reduced accuracy", at + 1)) {
        ++rescues;
    }
    EXPECT_LT(rescues, 100u);
    ASSERT_TRUE(run.data);
    EXPECT_LT(run.data->RowCount(), 60000u);
    ExpectGainOfMinusTen(run);
}

// The same stage on a square of +-0.5 V at 10 kHz into 2k, with a common-mode mode that grows at
// 1.8e10, 1.4e10 and 1.0e10 /s. After the first corners the trapezoidal rule rings at steps beyond
// the mode's band, and the short tries that follow the ring fail to converge: the steps stay
// beyond the band instead of following the mode down to the smallest. Between the edges the
// output rests at -10 V(in) on the offset of 13.5 mV, within 0.6 mV of it for a loop gain of
// 9.1e4 over a noise gain of 11: 5.013 and -4.986 V. Slewing, the pole node moves at 0.6387
// V/us and the output at 1964 / 1994 of it behind its 30 ohm, 0.629 V/us: 9.54 us from +3 to -3.
TEST_P(OpAmp, AnInvertingStageSlewsOnSquaresPastAFastCommonModeMode) {
    for (const char* inductance : {"40m", "50m", "70m"}) {
        const MeasuredCircuit circuit{inductance,
                                      300e-6,
                                      CommonModeAmp("cms", inductance) + kSupplies +
                                          "Vin in 0 PULSE(-0.5 0.5 0 1u 1u 49u 100u)\n" +
                                          InvertingStage("cms", "10k", "100k", "2k") + R"(
.tran 300u
.meas tran vlo FIND V(out) AT=145u
.meas tran vhi FIND V(out) AT=195u
.meas tran tf TRIG V(out) VAL=3 FALL=2 TARG V(out) VAL=-3 FALL=2
.meas tran tr TRIG V(out) VAL=-3 RISE=2 TARG V(out) VAL=3 RISE=2
)",
                                      {{"vlo", -4.991, -4.981},
                                       {"vhi", 5.008, 5.018},
                                       {"tf", 9.25e-6, 9.85e-6},
                                       {"tr", 9.25e-6, 9.85e-6}}};
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards));
    }
}

/// Halts a run once it has written more than `limit` rows, so that a run that would never end
/// fails the test instead of hanging it.
class RowLimit : public EngineHost {
public:
    RowLimit(RunControl& control, std::size_t limit) : control_(control), limit_(limit) {}

    bool BeginLiveWaveforms(const LiveWaveforms& live) override {
        width_ = live.header.RowWidth();
        return true;
    }
    void AppendLiveRows(std::span<const double> values) override {
        rows_ += values.size() / width_;
        if (rows_ > limit_) control_.haltRequest = true;
    }

private:
    RunControl& control_;
    std::size_t limit_;
    std::size_t width_ = 1;
    std::size_t rows_ = 0;
};

// A pair on an ideal 20 uA tail into 5k loads, 50 mS from the collectors into 2 Meg || 20 nF at
// the pole node, clamps 2 V inside each rail, and an output of 20 mS limited to 20 mA.
const std::string kPowerUpAmp = R"(
.subckt pua inp inn vcc vee out
Q1 c1 inp e qpu
Q2 c2 inn e qpu
Itail e vee 20u
Rc1 vcc c1 5k
Rc2 vcc c2 5k
)" + kMidSupply + R"(Ga mid g c2 c1 50m
Rg g mid 2meg
Cg g mid 20n
Ehi hi 0 POLY(1) vcc 0 -2 1
Elo lo 0 POLY(1) vee 0 2 1
Dh g hi dcl
Dl lo g dcl
Bo 0 out I=limit(0.02*(V(g)-V(out)), -20m, 20m)
Rl out mid 1meg
Dop out vcc dcl
Don vee out dcl
Rq vcc vee 20k
.model qpu npn(is=1e-16 bf=200 vaf=100 cje=1p cjc=0.5p)
)" + kClampDiodeAndEnd;

// A follower with its input at ground, whose rails rise from zero through emitter followers.
// While they are below 2 V the clamps overlap, and both carry currents many orders above the
// pair's microamperes into the pole node, which the pole capacitor ties to the mid-supply. The
// elimination rounds each solve by a share of its tolerance that differs from point to point;
// unrefined, the capacitor's truncation takes it for a change of its charge, and the steps shrink
// to nanoseconds. In the end each rail is 15 V less its follower's base-emitter drop at the 1.45
// mA that 20k across the rails and the pair draw, 0.665 V, and its base current across 1k: 7.3 mV
// at a gain of 200 and 9.7 mV at 150. The output stays at the grounded input.
TEST_P(OpAmp, RailsRisingFromZeroTakeAFewIterationsAPointInBothSolvers) {
    const std::string cards = kPowerUpAmp + R"(
Vrp rp 0 PWL(0 0 4m 15)
Vrn rn 0 PWL(0 0 4m -15)
Rbp rp bp 1k
Qp rp bp vcc qn
Cp vcc 0 10u
Rbn bn rn 1k
Qn rn bn vee qp
Cn vee 0 10u
X1 0 out vcc vee out pua
.model qn npn(is=1e-14 bf=200)
.model qp pnp(is=1e-14 bf=150)
.tran 0 5m 0 200u
)";
    settings.solver = Solver::Normal;
    const int normalIterations = Simulate(cards).NewtonIterations();
    settings.solver = GetParam();
    const Results run = Simulate(cards);
    EXPECT_NEAR(run.At("V(vcc)", 5e-3), 14.328, 5e-3);
    EXPECT_NEAR(run.At("V(vee)", 5e-3), -14.326, 5e-3);
    EXPECT_NEAR(run.At("V(out)", 5e-3), 0, 1e-3);
    EXPECT_THAT(normalIterations, Lt(1000));
    EXPECT_THAT(run.NewtonIterations(), Lt(3 * normalIterations));
}

// With 10 H the mode outgrows the leakage of every rescue. Between rescues the run creeps at
// steps near 1e-14 s, far above the smallest: each time its step has grown from the cut after a
// failure, Newton's iteration fails again. Such a run has no recovery to make, and must end with
// the step too small, naming what holds it up, after a few thousand points, not after millions.
TEST_P(OpAmp, ARunThatOnlyCreepsEndsWithTheStepTooSmall) {
    RowLimit host(control, 20000);
    const Results run = Run(SmallSineStage("10"), host);
    EXPECT_EQ(run.result.outcome, RunResult::Outcome::Failed);
    EXPECT_THAT(run.result.errorText, HasSubstr("Time step too small"));
    EXPECT_THAT(run.result.errorText, HasSubstr("x1:q"));
}

// With 20 mH the mode grows at 3.5e10 /s, and from initial conditions the run meets it at once,
// at the steps of 1e-11 s that its start asks for with a print step of 10 ns: deep within the band,
// where backward Euler follows the mode too.
// Each row of some twenty rescues lifts the leakage until the run gets a nanosecond further, and
// the mode is back as soon as the leakage is: leaps carry such a run, not its own steps, a
// nanosecond a row. It must end with the step too small, naming what holds it up, within a
// bounded number of attempts, not creep through the millisecond for an hour.
TEST_P(OpAmp, ARunCarriedOnlyByItsRescuesEndsWithTheStepTooSmall) {
    RowLimit host(control, 100000);
    const Results run = Run(CommonModeAmp("cms", "20m") + kSupplies + "Vin in 0 SIN(0 0.2 10k)\n" +
                                InvertingStage("cms", "10k", "100k", "2k") + ".tran 10n 1m uic\n",
                            host);
    EXPECT_EQ(run.result.outcome, RunResult::Outcome::Failed);
    EXPECT_THAT(run.result.errorText, HasSubstr("Time step too small"));
    EXPECT_THAT(run.result.errorText, HasSubstr("x1:"));
}

// An op-amp whose output is a current source of 40 mS from its gain node, limited to +-20 mA and
// clamped to the rails, with no capacitance at the output: 1 mS into 5 Meg || 1 nF, clamped 2 V
// and a diode drop inside the rails.
const std::string kCurrentOutputAmp = R"(
.subckt coa inp inn vcc vee out
)" + kMidSupply + R"(
Gin mid g inp inn 1m
Rg g mid 5meg
Cg g mid 1n
)" + RailClamps("2") + R"(
Bo 0 out I=limit(40m*(V(g)-V(out)), -20m, 20m)
Dop out vcc dcl
Don vee out dcl
)" + kClampDiodeAndEnd;

// `.ic` holds the output only while the operating point is sought; the source that drives it has
// then run into its limit against the hold. Driven 1 V below its input, the gain node rests on
// its clamp at -13 V less 0.715 V at 1 mA, and the output, which no charge holds, leaves 12 V at
// once for 40 / 40.1 of that into 10k: -13.68 V from the first step on. In the function generator
// the Schmitt trigger of 10k and 30k switches where the triangle reaches a third of the square,
// which stands at 13.6 V or a little more as its clamp's current falls to nothing at the switch:
// 4.53 V, and some 40 mV more for the ramp of 1.3 V/ms over the few microseconds in which the
// trigger regenerates. Each half period the triangle ramps twice that at the square over 47k and
// 220 nF, 13.72 V / 10.34 ms: 13.8 ms a period, less for the lower square at the switch.
TEST_P(OpAmp, OutputsHeldByInitialConditionsLeaveThemAtOnce) {
    const std::string supplies = SplitSupply("15") + ".options plotwinsize=0\n";
    const MeasuredCircuit circuits[] = {
        {"comparator whose output is held on the wrong rail",
         200e-6,
         kCurrentOutputAmp + supplies + R"(
Vm m 0 -1
X1 m 0 vp vn out coa
RL out 0 10k
.ic V(out)=12
.tran 200u
.meas tran v10n FIND V(out) AT 10n
.meas tran v1u FIND V(out) AT 1u
.meas tran vmax MAX V(out) FROM 10n
)",
         {{"v10n", -13.70, -13.66}, {"v1u", -13.70, -13.66}, {"vmax", -13.70, -13.66}}},
        {"function generator whose square is held near a rail",
         60e-3,
         kCurrentOutputAmp + supplies + R"(
X1 p 0 vp vn sq coa
R1 tri p 10k
R2 p sq 30k
X2 0 ii vp vn tri coa
Ri sq ii 47k
Ci ii tri 220n
.ic V(sq)=12
.tran 60m
.meas tran tmax MAX V(tri) FROM 30m
.meas tran tmin MIN V(tri) FROM 30m
.meas tran per TRIG V(sq) VAL=0 RISE=2 TARG V(sq) VAL=0 RISE=3
)",
         {{"tmax", 4.50, 4.65}, {"tmin", -4.65, -4.50}, {"per", 13.5e-3, 14.0e-3}}},
    };
    for (const MeasuredCircuit& circuit : circuits) {
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards));
    }
}

}  // namespace
}  // namespace vorna
