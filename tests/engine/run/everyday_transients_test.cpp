// Circuits that engineers simulate every day, and that a time-step control finds hard: mains
// rectifiers with floating outputs and large capacitors, transformers coupled almost perfectly,
// op-amp macromodels driven into saturation, oscillators, Schmitt triggers and switching
// converters. Each must run to its stop time without giving up accuracy and land within bounds
// that follow from its physics.
#include "tests/engine/support/class_d_stage.h"
#include "tests/engine/support/engine_test.h"

#include <fmt/ranges.h>

#include <algorithm>

namespace vorna {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;
using testing::Not;

ENGINE_TEST_SUITE(EverydayTransients);

enum Measure {
    kAt,      ///< the value at a time
    kMax,     ///< the largest value from a time on
    kMin,     ///< the smallest value from a time on
    kMean,    ///< the time average from a time on
    kPeriod,  ///< between the last two rising crossings of a level
    /// From a time on, the largest change that the next point takes back: a node that can only
    /// jump one way must not swing to and fro between successive points.
    kSwingBack,
};

struct Bound {
    Measure measure;
    const char* trace;
    const char* reference;  ///< subtracted from the trace when not empty
    double at;              ///< the time, or the level of kPeriod
    double low;
    double high;
};

struct HardCircuit {
    const char* name;
    double stop;
    std::string cards;
    std::vector<Bound> bounds;
    /// The solvers in which the run still stalls, spins or takes far too long; it is skipped in
    /// them.
    std::vector<Solver> stallsToday = {};
    /// Started from the initial conditions rather than an operating point.
    bool uic = false;
    /// A run of these few cycles that needs more points than this takes too long to count as
    /// finished, even if it ends; more only where the comment counts the points that the
    /// circuit's own rings need.
    std::size_t mostPoints = 60000;
    /// The largest step, where an engineer gives one; 0 leaves it to the engine.
    double maxStep = 0;
};

const std::string kSupplies15 = "Vp vp 0 15\nVn vn 0 -15\n";
const std::string kSupplies12 = "Vp vp 0 12\nVn vn 0 -12\n";
const std::string kSupplies28 = "Vp vp 0 28\nVn vn 0 -28\n";
/// A collector-coupled astable whose transistors, of the model `qs`, are started one way by unequal
/// bases.
const std::string kTwoTransistorAstable = R"(Vcc vcc 0 12
Rc1 vcc c1 4.7k
Rc2 vcc c2 4.7k
Rb1 vcc b1 470k
Rb2 vcc b2 430k
C1 c1 b2 1u
C2 c2 b1 1u
Q1 c1 b1 0 qs
Q2 c2 b2 0 qs
)";

/// An op-amp of the classic kind: a differential pair with a tail current source drives a
/// transconductance into the dominant-pole node, which diodes clamp 1.5 V inside the rails and a
/// unity buffer takes out through 50 ohm. The pair's gain is (It/2 / Vt) Rc = 1.93 and the second
/// stage's 1 mS 100 Mohm: 106 dB in all, 1.93 mS / (2 pi 307 pF) = 1 MHz of unity gain, and a
/// slew rate of 1 mS It Rc / 307 pF = 0.32 V/us.
const std::string kOpAmp = R"(
.subckt oa inp inn vcc vee out
Q1 c1 inp e qin
Q2 c2 inn e qin
IT e vee 20u
RC1 vcc c1 5k
RC2 vcc c2 5k
EM mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
G1 mid g POLY(1) c2 c1 0 1m
RG g mid 100meg
CG g mid 307p
VCP vcc cp 1.5
DCP g cp dcl
VCN cn vee 1.5
DCN cn g dcl
EO o mid g mid 1
RO o out 50
RQ vcc vee 15k
.model qin npn(bf=200)
.model dcl d(is=1e-15)
.ends
)";

/// Another of the kind, with a p-n-p pair and its output current limited: diodes pull the gain
/// node back once the drop in the 75 ohm output resistance passes 1 V and a diode's. Its slew rate
/// is 0.8 mS 30 uA 4 kohm / 200 pF = 0.48 V/us, and a POLY current source draws a share of the
/// output current from the supplies.
const std::string kOpAmp2 = R"(
.subckt oa2 inp inn vcc vee out
IT vcc e 30u
Q1 c1 inp e qp
Q2 c2 inn e qp
RC1 c1 vee 4k
RC2 c2 vee 4k
CE c1 c2 10p
EREF mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
G1 mid g POLY(2) c1 0 c2 0 0 -0.8m 0.8m
RG g mid 80meg
CG g mid 200p
DP g cp dx
VP vcc cp 1.2
DN cn g dx
VN cn vee 1.2
EO o mid g mid 1
VS o o2 0
RO o2 out 75
DL1 g l1 dx
VL1 l1 out 1
DL2 l2 g dx
VL2 out l2 1
FQ vcc vee POLY(1) VS 1.5m 0.5
.model qp pnp(bf=150)
.model dx d(is=1e-14)
.ends
)";

/// The classic kind with Miller compensation: the pair's tail has a resistor and a capacitor
/// beside its source, a transconductance drives a node held near ground by the 61.6 pF that joins
/// it to an output stage of 50 S into 100 ohm, and diodes clamp that stage 1.6 V inside the
/// rails. Unity gain at gm1 / (2 pi C2) = 1 MHz.
const std::string kMillerOpAmp = R"(
.subckt oa3 inp inn vcc vee out
Q1 c1 inp e qn
Q2 c2 inn e qn
RC1 vcc c1 5.3k
RC2 vcc c2 5.3k
C1 c1 c2 5p
IEE e vee 20u
RE e vee 10meg
CE e vee 2p
GA g 0 c2 c1 188u
GCM 0 g e 0 6n
R2 g 0 100k
C2 g o2 61.6p
GB o2 0 g 0 50
RO2 o2 0 100
DC o2 cl1 dx
VC vcc cl1 1.6
DE cl2 o2 dx
VE cl2 vee 1.6
RO1 o2 out 50
.model qn npn(bf=200)
.model dx d(is=1e-15)
.ends
)";

/// An op-amp of another style: a p-channel pair with an n-channel mirror, whose output current a
/// zero-volt source takes at the mirror's own voltage and a current gain of 50 drives into the gain
/// node; a class-AB pair of emitter followers, biased by two diodes, takes it out through 22 ohm
/// each, and a transistor across each base and its emitter resistor limits the current to 30 mA.
/// The pair's gm = sqrt(2 kp W/L Id) = 224 uS gives 50 gm / (2 pi 1.78 nF) = 1 MHz of unity gain
/// and a slew rate of 50 It / Cg = 2.8 V/us; the gain node clamps 1.2 V less a diode's drop inside
/// the rails, which puts the output at +-14.45 V into 10 kohm.
const std::string kMosOpAmp = R"(
.subckt oam inp inn vcc vee out
IT vcc s 100u
M1 d1 inp s s pin l=1u w=10u
M2 d2 inn s s pin l=1u w=10u
M3 d1 d1 vee vee nld l=1u w=5u
M4 d2 d1 vee vee nld l=1u w=5u
EH x 0 d1 0 1
VS d2 x 0
EM mid 0 POLY(2) vcc 0 vee 0 0 0.5 0.5
F1 mid g VS 50
RG g mid 10meg
CG g mid 1.78n
DP g cp dx
VP vcc cp 1.2
DN cn g dx
VN cn vee 1.2
EB gb mid g mid 1
IB1 vcc bu 1m
DB1 bu gb dx
DB2 gb bl dx
IB2 bl vee 1m
QN vcc bu e1 qn
RE1 e1 out 22
QP vee bl e2 qp
RE2 e2 out 22
QL1 bu e1 out qn
QL2 bl e2 out qp
.model pin pmos(level=1 vto=-0.7 kp=50u lambda=0.02)
.model nld nmos(level=1 vto=0.7 kp=100u lambda=0.02)
.model dx d(is=1e-14)
.model qn npn(is=1e-14 bf=100)
.model qp pnp(is=1e-14 bf=100)
.ends
)";

/// Four diodes of one model that rectify what lies between nodes `a` and `b` onto `p` (+) and `n`
/// (-).
std::string Bridge(std::string_view a, std::string_view b, std::string_view model,
                   std::string_view p = "p", std::string_view n = "n") {
    return fmt::format("D1 {0} {3} {2}\nD2 {1} {3} {2}\nD3 {4} {0} {2}\nD4 {4} {1} {2}\n", a, b,
                       model, p, n);
}

/// A bridge of rectifiers `dr`, given by the `diode` card, from `a` and `b` into `capacitance`
/// and `load`, floating on 1 Mohm.
std::string FloatingBridge(std::string_view a, std::string_view b, std::string_view capacitance,
                           std::string_view load, std::string_view diode) {
    return Bridge(a, b, "dr") +
           fmt::format("C1 p n {}\nRL p n {}\nR0 n 0 1meg\n{}", capacitance, load, diode);
}

/// Rectifiers for the mains, of 1000 V.
const std::string kMainsRectifier =
    ".model dr D(is=5n n=1.8 rs=0.04 cjo=25p tt=3u bv=1000 ibv=5u)\n";

/// A bridge from `a` and `b` into 2200 uF and 100 ohm, floating on 1 Mohm, with rectifiers for
/// 400 V, behind the leakage of a loosely coupled winding or its equivalent choke.
std::string LeakyBridge(std::string_view a, std::string_view b) {
    return FloatingBridge(a, b, "2200u", "100",
                          ".model dr D(is=5n n=1.8 rs=0.02 cjo=100p tt=3u bv=400 ibv=10u)\n");
}

/// What the bridge behind 95 mH of leakage gives, 103.5 V peak behind it, with its current
/// carried through each zero of the source: 65.7 and 64.4 V.
const std::vector<Bound> kLeakyBridgeBounds = {{kMax, "V(p)", "V(n)", 0.18, 65.2, 66.3},
                                               {kMin, "V(p)", "V(n)", 0.18, 63.9, 65}};

/// A Cockcroft-Walton ladder of `stages` from node `source`: the pumping column x1, x2 ... over
/// capacitors from the source, the smoothing column y1, y2 ... from ground, and two diodes of
/// `model` a stage. Its output is the last y.
std::string CockcroftWalton(int stages, std::string_view source, std::string_view capacitance,
                            std::string_view model) {
    std::string cards;
    for (int k = 1; k <= stages; ++k) {
        const std::string x = fmt::format("x{}", k);
        const std::string y = fmt::format("y{}", k);
        const std::string pump = k == 1 ? std::string(source) : fmt::format("x{}", k - 1);
        const std::string below = k == 1 ? std::string("0") : fmt::format("y{}", k - 1);
        cards += fmt::format("CP{0} {1} {2} {5}\nCS{0} {3} {4} {5}\n", k, pump, x, below, y,
                             capacitance);
        cards += fmt::format("DA{0} {1} {2} {4}\nDB{0} {2} {3} {4}\n", k, below, x, y, model);
    }
    return cards;
}

const std::string kRectifierDiode =
    ".model rect D(is=7e-9 n=1.9 rs=0.04 cjo=15p tt=4u bv=1000 ibv=5u)\n";

/// A Villard stage and a peak detector from the winding s1a-s2, into 2200 uF and 470 ohm, floating
/// on 1 Mohm.
const std::string kDoublerStage = R"(C1 s1a x 2200u
D1 s2 x dr
D2 x out dr
C2 out s2 2200u
RL out s2 470
R0 s2 0 1meg
.model dr D(is=5n n=1.8 rs=0.04 cjo=50p tt=3u bv=400 ibv=10u)
)";

/// That stage on a floating winding of 23 V.
const std::string kHalfWaveDoubler = R"(V1 v 0 sin(0 325 50)
RP v pri 2
L1 pri 0 20
L2 s1 s2 100m
RW s1 s1a 0.5
K1 L1 L2 0.998
)" + kDoublerStage;

/// A winding of 19.98 V, coupled by 0.999, into a bridge and a 30 mH choke before 470 uF and 10
/// ohm, with `snubber` across the winding.
std::string ChokeInputBridge(std::string_view snubber) {
    return fmt::format(
               "V1 v 0 sin(0 325 50)\nRP v pri 1\nL1 pri 0 10\nL2 a b 37.87m\n"
               "K1 L1 L2 0.999\n{}D1 a p rect\nD2 b p rect\nD3 0 a rect\nD4 0 b rect\n"
               "LF p f 30m\nRF f f1 0.5\nC1 f1 0 470u\nRL f1 0 10\n",
               snubber) +
           kRectifierDiode;
}

/// A centre-tapped winding of 17.0 V a half, coupled by 0.998, into a full-wave rectifier, 2200 uF
/// and 100 ohm, floating on 1 Mohm, with `snubbers` across its halves.
std::string CentreTappedFullWave(std::string_view snubbers) {
    return fmt::format(
               "V1 v 0 sin(0 325 50)\nRP v pri 1\nL1 pri 0 10\nL2 a ct 27.36m\nL3 ct b 27.36m\n"
               "K1 L1 L2 L3 0.998\n{}D1 a p rect\nD2 b p rect\nC1 p ct 2200u\nRL p ct 100\n"
               "R0 ct 0 1meg\n",
               snubbers) +
           kRectifierDiode;
}

/// Each half gives k sqrt(L2/L1) 325 V = 17.0 V; one drop below it, and a droop of I/(2fC) = 0.7 V.
const std::vector<Bound> kCentreTappedBounds = {{kMax, "V(p)", "V(ct)", 0.08, 15.95, 16.45},
                                                {kMin, "V(p)", "V(ct)", 0.08, 15.3, 15.85}};
const std::string kFastDiode =
    ".model fast D(is=2.5e-9 n=1.75 rs=0.5 cjo=4p tt=5n bv=100 ibv=100n)\n";
const std::string kSchottkyDiode = ".model sch D(is=1e-5 n=1.05 rs=0.03 cjo=300p bv=40 ibv=1m)\n";

/// A flyback from 24 V, switched at 100 kHz for 4 us, into a secondary whose return s2 is held only
/// by 10 Mohm to `reference`. Over the steps of picoseconds at the switch's edges 220 uF is some
/// 1e8 S, whose currents of 5e8 A round by 6e-8 A: volts across 10 Mohm.
std::string FlybackHeldBy(std::string_view reference) {
    return fmt::format(R"(Vin in 0 24
Vg g 0 pulse(0 1 0 10n 10n 4u 10u)
S1 d 0 g 0 sws
Lp in d 200u
Ls s2 s1 50u
K1 Lp Ls 0.98
Cd d 0 100p
Do s1 out dd
Co out s2 220u
Rl out s2 20
Rref s2 {} 10meg
.model sws sw(ron=0.1 roff=1meg vt=0.5 vh=0)
.model dd d(is=1e-10 n=1.5 cjo=30p)
)",
                       reference);
}

/// Rref carries no current, so V(s2) equals the voltage of its other end, `reference`. The
/// switch's 4.01 us leave 24 V / 200 uH 4.01 us = 0.481 A in the primary, which the flux hands to
/// the secondary as M/Ls = 1.96 times as much, 0.943 A; it falls by (0.89 V + V(out,s2)) / 50 uH =
/// 18 mA/us while the diode drops 0.89 V, and puts 0.943 A less half of 99 mA over 5.49 us into Co
/// by 9.5 us: 22.3 mV, and no more than 0.943 A 5.49 us / 220 uF = 23.5 mV. The leakage's ring
/// with Cd can only stop the diode for a moment near its troughs. From then on Co only gains charge
/// through the diode and loses it through Rl, by e in 4.4 ms, and a winding without leakage would
/// lift it to 4.3 V in 20 periods.
std::vector<Bound> FlybackHeldByBounds(const char* reference) {
    return {{kMax, "V(s2)", reference, 0, -1e-3, 1e-3},
            {kMin, "V(s2)", reference, 0, -1e-3, 1e-3},
            {kAt, "V(out)", "V(s2)", 9.5e-6, 18e-3, 23.5e-3},
            {kMin, "V(out)", "V(s2)", 9.5e-6, 17e-3, 23.5e-3},
            {kMax, "V(out)", "V(s2)", 0, 18e-3, 4.3}};
}

/// Small-signal transistors, n-p-n and p-n-p, of 1 V of Vbe at 1 mA less a few tenths.
const std::string kSmallBipolars =
    ".model qn npn(is=1e-14 bf=200 br=4 vaf=100 rb=10 cje=8p cjc=4p tf=0.4n tr=50n)\n"
    ".model qp pnp(is=1e-14 bf=180 br=4 vaf=80 rb=10 cje=10p cjc=6p tf=0.6n tr=60n)\n";
/// Power transistors of a few amperes, whose gain falls past 3 A.
const std::string kPowerBipolars =
    ".model qpn npn(is=1e-12 bf=60 br=3 rb=2 rc=0.05 re=0.02 cje=300p cjc=150p tf=20n tr=1u vaf=80 "
    "ikf=3)\n"
    ".model qpp pnp(is=1e-12 bf=50 br=3 rb=2 rc=0.05 re=0.02 cje=400p cjc=200p tf=25n tr=1u vaf=60 "
    "ikf=3)\n";
/// An emitter-coupled Schmitt trigger of two transistors that hold no charge, from a 10 V
/// supply, its input at `in` and its output at `c2`.
const std::string kChargeFreeEmitterCoupledTrigger = R"(RC1 vcc c1 3.3k
R1 c1 b2 6.8k
R2 b2 0 10k
RC2 vcc c2 1.5k
RE e 0 1.5k
Q1 c1 in e qn
Q2 c2 b2 e qn
.model qn npn(is=1e-15 bf=100)
)";
/// Transistors of a 1 um CMOS process, without gate capacitances of their own.
const std::string kPlainCmos =
    ".model nch nmos(level=1 vto=0.8 kp=60u lambda=0.02 gamma=0.5 phi=0.7 cgso=3e-10 cgdo=3e-10 "
    "cbd=20f cbs=20f)\n"
    ".model pch pmos(level=1 vto=-0.9 kp=25u lambda=0.03 gamma=0.5 phi=0.7 cgso=3e-10 cgdo=3e-10 "
    "cbd=20f cbs=20f)\n";

/// Transistors of a 1 um CMOS process with gate capacitances.
const std::string kLevel2Cmos =
    ".model nch nmos(level=2 vto=0.8 kp=60u tox=2e-8 lambda=0.02 gamma=0.4 phi=0.7 uexp=0.1 "
    "ucrit=1e4\n+ cgso=2e-10 cgdo=2e-10 cj=4e-4 mj=0.5 cjsw=3e-10 pb=0.8)\n"
    ".model pch pmos(level=2 vto=-0.9 kp=25u tox=2e-8 lambda=0.03 gamma=0.5 phi=0.7 uexp=0.1 "
    "ucrit=1e4\n+ cgso=2e-10 cgdo=2e-10 cj=5e-4 mj=0.5 cjsw=3.5e-10 pb=0.8)\n";
/// A NAND gate of that process.
const std::string kNand = R"(.subckt nand a b y vdd
MP1 y a vdd vdd pch l=1u w=6u ad=12p as=12p pd=16u ps=16u
MP2 y b vdd vdd pch l=1u w=6u ad=12p as=12p pd=16u ps=16u
MN1 y a m 0 nch l=1u w=6u ad=12p as=12p pd=16u ps=16u
MN2 m b 0 0 nch l=1u w=6u ad=12p as=12p pd=16u ps=16u
.ends
)";

/// Transistors of a 0.5 um CMOS process, and an inverter of them.
const std::string kLevel3Cmos =
    ".model nch nmos(level=3 vto=0.6 kp=150u tox=1e-8 uo=450 vmax=1.5e5 theta=0.1 eta=0.02 "
    "kappa=0.2\n+ gamma=0.5 phi=0.8 cgso=3e-10 cgdo=3e-10 cj=9e-4 mj=0.4 cjsw=3e-10 mjsw=0.3 "
    "pb=0.9)\n"
    ".model pch pmos(level=3 vto=-0.7 kp=60u tox=1e-8 uo=180 vmax=1.2e5 theta=0.1 eta=0.02 "
    "kappa=0.2\n+ gamma=0.5 phi=0.8 cgso=3e-10 cgdo=3e-10 cj=1e-3 mj=0.45 cjsw=3.5e-10 mjsw=0.3 "
    "pb=0.9)\n";
const std::string kHalfMicronInverter =
    "MP y a vdd vdd pch l=0.5u w=4u ad=4p as=4p pd=10u ps=10u\n"
    "MN y a 0 0 nch l=0.5u w=2u ad=2p as=2p pd=6u ps=6u\n";

/// A ring of CMOS inverters of the given process from `n1` round to `n1`.
std::string Ring(int stages, std::string_view inverter) {
    std::string cards = fmt::format(".subckt inv a y vdd\n{}.ends\n", inverter);
    for (int i = 1; i <= stages; ++i) {
        cards += fmt::format("X{0} n{0} n{1} vdd inv\n", i, i % stages + 1);
    }
    return cards;
}

/// Transistors of a 0.35 um process for BSIM3, as a foundry hands them out.
const std::string kBsim3Cmos =
    ".model nch nmos level=49 version=3.3 tox=7.6e-9 xj=1.5e-7 nch=2.3e17 vth0=0.5 k1=0.6 "
    "k2=-0.02\n"
    "+ dvt0=2.2 dvt1=0.5 u0=420 ua=-1e-9 ub=2.3e-18 uc=4e-11 vsat=1.2e5 a0=1 ags=0.2 rdsw=700\n"
    "+ pclm=1.2 pdiblc1=0.02 pdiblc2=0.005 drout=0.5 eta0=0.1 etab=-0.05 dsub=0.56 nfactor=1\n"
    "+ cgso=2.4e-10 cgdo=2.4e-10 cgbo=1e-12 cj=9.5e-4 mj=0.37 cjsw=2.5e-10 mjsw=0.3 pb=0.85\n"
    "+ pbsw=0.85 capmod=3 mobmod=1\n"
    ".model pch pmos level=49 version=3.3 tox=7.6e-9 xj=1.5e-7 nch=8.5e16 vth0=-0.65 k1=0.45\n"
    "+ k2=-0.01 dvt0=2.2 dvt1=0.5 u0=140 ua=1e-9 ub=1e-21 uc=-5e-11 vsat=1e5 a0=1 rdsw=1800\n"
    "+ pclm=2 pdiblc1=0.02 pdiblc2=0.005 eta0=0.1 etab=-0.05 dsub=0.56 cgso=2.4e-10\n"
    "+ cgdo=2.4e-10 cgbo=1e-12 cj=1.2e-3 mj=0.45 cjsw=3e-10 mjsw=0.3 pb=0.9 pbsw=0.9 capmod=3\n";
const std::string kBsim3Inverter =
    "MP y a vdd vdd pch l=0.35u w=2.5u ad=2p as=2p pd=6u ps=6u\n"
    "MN y a 0 0 nch l=0.35u w=1u ad=1p as=1p pd=4u ps=4u\n";

/// Transistors of a 0.13 um process for BSIM4, at 1.2 V.
const std::string kBsim4Cmos =
    ".model nch nmos level=54 version=4.5 toxe=2.3e-9 toxp=1.8e-9 toxm=2.3e-9 xj=5e-8\n"
    "+ ndep=1.7e17 vth0=0.35 k1=0.45 k2=0.01 dvt0=1 dvt1=2 u0=0.03 vsat=1e5 rdsw=150 pclm=0.6\n"
    "+ eta0=0.05 cgso=1.5e-10 cgdo=1.5e-10 cjs=1e-3 mjs=0.4 cjsws=2e-10 pbs=0.8\n"
    ".model pch pmos level=54 version=4.5 toxe=2.4e-9 toxp=1.9e-9 toxm=2.4e-9 xj=5e-8\n"
    "+ ndep=1.5e17 vth0=-0.35 k1=0.45 k2=0.01 dvt0=1 dvt1=2 u0=0.01 vsat=8e4 rdsw=300 pclm=0.6\n"
    "+ eta0=0.05 cgso=1.5e-10 cgdo=1.5e-10 cjs=1.2e-3 mjs=0.45 cjsws=2.5e-10 pbs=0.8\n";

/// Transistors of a 1.2 um process for BSIM1 and BSIM2, at 5 V, and an inverter of them.
const std::string kBsim1Cmos =
    ".model nch nmos level=4 vfb=-0.9 phi=0.75 k1=1.1 k2=0.05 eta=0.001 muz=600\n"
    "+ dl=0.1 dw=0.2 u0=0.05 u1=0.05 x2mz=5 mus=650 x3ms=5 n0=1.2 nb=0 nd=0 tox=0.025\n"
    "+ temp=27 vdd=5 cgso=3e-10 cgdo=3e-10 cgbo=4e-10 xpart=1 cj=4e-4 mj=0.5\n"
    "+ cjsw=3e-10 mjsw=0.3 pb=0.8 pbsw=0.8\n"
    ".model pch pmos level=4 vfb=-0.3 phi=0.8 k1=0.45 k2=0 eta=0.001 muz=200 dl=0.1\n"
    "+ dw=0.2 u0=0.1 u1=0.03 x2mz=5 mus=220 x3ms=3 n0=1.3 nb=0 nd=0 tox=0.025 temp=27\n"
    "+ vdd=5 cgso=3e-10 cgdo=3e-10 cgbo=4e-10 xpart=1 cj=5e-4 mj=0.5 cjsw=3.5e-10\n"
    "+ mjsw=0.3 pb=0.8 pbsw=0.8\n";
const std::string kBsim2Cmos =
    ".model nch nmos level=5 vfb=-0.9 phi=0.75 k1=1.1 k2=0.05 eta0=0.001 dl=0.1\n"
    "+ dw=0.2 mu0=600 mus0=650 ua0=0.05 u10=0.05 n0=1.2 tox=0.025 temp=27 vdd=5 vgg=5\n"
    "+ vbb=-5 cgso=3e-10 cgdo=3e-10 cgbo=4e-10 xpart=1 cj=4e-4 mj=0.5 cjsw=3e-10\n"
    "+ mjsw=0.3 pb=0.8 pbsw=0.8\n"
    ".model pch pmos level=5 vfb=-0.3 phi=0.8 k1=0.45 k2=0 eta0=0.001 dl=0.1 dw=0.2\n"
    "+ mu0=200 mus0=220 ua0=0.1 u10=0.03 n0=1.3 tox=0.025 temp=27 vdd=5 vgg=5 vbb=-5\n"
    "+ cgso=3e-10 cgdo=3e-10 cgbo=4e-10 xpart=1 cj=5e-4 mj=0.5 cjsw=3.5e-10 mjsw=0.3\n"
    "+ pb=0.8 pbsw=0.8\n";
const std::string kMicronBsimInverter =
    "MP y a vdd vdd pch l=1.2u w=6u ad=9p as=9p pd=15u ps=15u\n"
    "MN y a 0 0 nch l=1.2u w=3u ad=4.5p as=4.5p pd=9u ps=9u\nCW y 0 30f\n";

/// A ring oscillator's first node swings from rail to rail of `vdd`, a little past on the coupling
/// of the gates, once it has started by `from`, at a period between `shortest` and `longest`.
std::vector<Bound> RingBounds(double vdd, double from, double shortest, double longest) {
    return {{kPeriod, "V(n1)", "", vdd / 2, shortest, longest},
            {kMax, "V(n1)", "", from, vdd - 0.05, vdd + 0.15},
            {kMin, "V(n1)", "", from, -0.15, 0.05}};
}

/// An n-channel transistor of an NMOS process with 50 nm of oxide, enhancement or depletion by
/// `vto`.
std::string NmosProcess(std::string_view name, double vto) {
    return fmt::format(
        ".model {} nmos(level=2 vto={} kp=25u tox=5e-8 gamma=0.4 phi=0.6 lambda=0.02 uexp=0.1\n"
        "+ ucrit=1e4 cgso=2e-10 cgdo=2e-10 cbd=20f cbs=20f)\n",
        name, vto);
}

/// A master-slave D flip-flop of transmission gates on `vdd`, clocked at 10 MHz, whose inverted
/// output feeds its input so that it toggles: Q has twice the clock's period. `nGeometry` and
/// `pGeometry` size every n- and p-channel transistor.
std::string ToggleFlipFlop(std::string_view vdd, std::string_view nGeometry,
                           std::string_view pGeometry) {
    return fmt::format(R"(VDD vdd 0 {0}
VCK ck 0 PULSE(0 {0} 50n 2n 2n 48n 100n)
.subckt inv a y vdd
MP y a vdd vdd pch {2}
MN y a 0 0 nch {1}
.ends
.subckt tg a b c cb vdd
MN a c b 0 nch {1}
MP a cb b vdd pch {2}
.ends
XCI ck ckb vdd inv
XT1 d m1 ckb ck vdd tg
XM1 m1 m2 vdd inv
XM2 m2 m3 vdd inv
XT2 m3 m1 ck ckb vdd tg
XT3 m2 s1 ck ckb vdd tg
XS1 s1 q vdd inv
XS2 q s3 vdd inv
XT4 s3 s1 ckb ck vdd tg
XQB q d vdd inv
CL q 0 20f
)",
                       vdd, nGeometry, pGeometry);
}

/// The flip-flop's Q toggles at every rising clock edge, 200 ns a period, from rail to rail.
std::vector<Bound> ToggleBounds(double vdd) {
    return {{kPeriod, "V(q)", "", vdd / 2, 199e-9, 201e-9},
            {kMax, "V(q)", "", 0.2e-6, vdd - 0.05, vdd + 0.1},
            {kMin, "V(q)", "", 0.2e-6, -0.1, 0.05}};
}

/// A bipolar op-amp of two stages: an n-p-n pair on a mirrored tail of 20 uA with a p-n-p mirror
/// for its load, a p-n-p voltage amplifier with a 30 pF Miller capacitor over a current sink, and
/// emitter followers biased by two diodes. gm1 / (2 pi Cc) = 2.1 MHz of unity gain.
const std::string kBipolarOpAmp = R"(
.subckt boa inp inn vcc vee out
RREF vcc ref 1.43meg
QT1 ref ref vee qn
QT2 tail ref vee qn
Q1 c1 inn tail qn
Q2 c2 inp tail qn
Q3 c1 c1 vcc qp
Q4 c2 c1 vcc qp
Q7 vh c2 vcc qp
CC c2 vh 30p
DB1 vh mb dn
DB2 mb vl dn
RS vl ref2 100
QS ref2 rsr vee qn
QS0 rsr rsr vee qn
RREF2 vcc rsr 56k
Q9 vcc vh e9 qn
RE9 e9 out 15
Q10 vee vl e10 qp
RE10 e10 out 15
.model qn npn(is=1e-15 bf=150 br=3 cje=1p cjc=0.8p tf=0.3n vaf=80)
.model qp pnp(is=1e-15 bf=60 br=2 cje=1.5p cjc=1.2p tf=1n vaf=50)
.model dn d(is=1e-15 cjo=1p tt=1n)
.ends
)";

/// A CMOS op-amp of two stages: an n-channel pair on a 20 uA tail with a p-channel mirror, a
/// p-channel second stage of 80 uA with a 5 pF Miller capacitor and nulling resistor. Slew rate
/// 20 uA / 5 pF = 4 V/us; gm1 / (2 pi Cc) = 4.7 MHz of unity gain.
const std::string kCmosOpAmpStages = R"(.subckt coa inp inn vdd vss out
RREF vdd nb 200k
M8 nb nb vss vss nch w=10u l=2u ad=50p as=50p pd=20u ps=20u
M5 tail nb vss vss nch w=10u l=2u ad=50p as=50p pd=20u ps=20u
M1 d1 inn tail vss nch w=20u l=2u ad=100p as=100p pd=30u ps=30u
M2 d2 inp tail vss nch w=20u l=2u ad=100p as=100p pd=30u ps=30u
M3 d1 d1 vdd vdd pch w=10u l=2u ad=50p as=50p pd=20u ps=20u
M4 d2 d1 vdd vdd pch w=10u l=2u ad=50p as=50p pd=20u ps=20u
M6 out d2 vdd vdd pch w=80u l=2u ad=400p as=400p pd=90u ps=90u
M7 out nb vss vss nch w=40u l=2u ad=200p as=200p pd=50u ps=50u
RZ d2 z 3k
CC z out 5p
)";
/// The op-amp with transistors of a 2 um process of its own.
const std::string kCmosOpAmp =
    "\n" + kCmosOpAmpStages +
    R"(.model nch nmos(level=1 vto=0.7 kp=110u lambda=0.04 gamma=0.4 phi=0.7 tox=2e-8
+ cgso=2e-10 cgdo=2e-10 cj=4e-4 mj=0.5 cjsw=3e-10 mjsw=0.33 pb=0.8)
.model pch pmos(level=1 vto=-0.8 kp=40u lambda=0.05 gamma=0.5 phi=0.7 tox=2e-8
+ cgso=2e-10 cgdo=2e-10 cj=5e-4 mj=0.5 cjsw=3.5e-10 mjsw=0.33 pb=0.8)
.ends
)";

/// An op-amp of one pole: 2 mS into 50 Mohm and 318 pF, limited to the 160 uA that slews it at
/// 0.5 V/us; behavioural sources clamp the pole node and keep the output 1.2 V inside the rails.
/// 1e5 of gain and 1 MHz of unity gain.
const std::string kSinglePoleOpAmp = R"(
.subckt sp inp inn vcc vee out
RIN inp inn 2meg
BG 0 n1 I=limit(2m*V(inp,inn),-160u,160u)
RN n1 0 50meg
CN n1 0 318p
BCL n1 0 I=10m*(max(V(n1)-V(vcc)+1,0)+min(V(n1)-V(vee)-1,0))
BO o 0 V=limit(V(n1),V(vee)+1.2,V(vcc)-1.2)
RO o out 75
.ends
)";

/// An op-amp of controlled sources: a POLY(2) transconductance of the two inputs into a first
/// stage of gain 15 that diodes clamp at 1.2 V, which sets a slew rate of 41.7 uS 1.2 V / 100 pF
/// = 0.5 V/us, and a pole node clamped 1.2 V less a diode inside the rails behind a buffer.
const std::string kPolyOpAmp = R"(
.subckt p2 inp inn vcc vee out
RIN inp inn 1meg
CIN inp inn 2p
G1 0 a POLY(2) inp 0 inn 0 0 100u -100u
RA a 0 151k
DA1 a ca dcl
VA1 ca 0 0.5
DA2 cb a dcl
VA2 0 cb 0.5
G2 0 b a 0 41.7u
RB b 0 159meg
CB b 0 100p
DB1 b cb1 dcl
VB1 vcc cb1 1.2
DB2 cb2 b dcl
VB2 cb2 vee 1.2
EO o 0 b 0 1
RO o out 100
.model dcl d(is=1e-15)
.ends
)";

/// A synchronous buck from 12 V: n-channel switches with body diodes, driven 130 and 240 ns apart.
const std::string kSynchronousBuck = R"(Vin in 0 12
VgH gh sw PULSE(0 10 100n 20n 20n 2.55u 10u)
VgL gl 0 PULSE(0 10 2.82u 20n 20n 7.0u 10u)
MH in gh sw sw nch l=1u w=1u
ML sw gl 0 0 nch l=1u w=1u
DH sw in dbody
DL 0 sw dbody
L1 sw out 10u
C1 out 0 220u
RL out 0 1.1
.model nch nmos(level=1 vto=2 kp=20 cgso=2n cgdo=500p cbd=500p)
.model dbody D(is=1e-12 n=1.1 rs=0.01 cjo=500p tt=40n bv=40 ibv=10u)
)";

/// Rectifiers, zeners and LEDs as their makers describe them: junction capacitance, transit time
/// and breakdown.
const std::string kVendorDiodes =
    ".model drect D(is=5n n=1.75 rs=0.035 cjo=18p m=0.33 vj=0.6 tt=3u bv=1000 ibv=5u)\n"
    ".model drect3 D(is=20n n=1.7 rs=0.012 cjo=60p m=0.35 vj=0.6 tt=4u bv=1000 ibv=10u)\n"
    ".model dsig D(is=3n n=1.9 rs=0.5 cjo=3p m=0.3 vj=0.65 tt=5n bv=100 ibv=1u)\n"
    ".model dsch D(is=30u n=1.05 rs=0.05 cjo=150p m=0.45 vj=0.35 bv=40 ibv=1m)\n"
    ".model dsch60 D(is=5u n=1.1 rs=0.02 cjo=400p m=0.5 vj=0.4 bv=60 ibv=1m)\n"
    ".model dfast D(is=1n n=1.7 rs=0.05 cjo=20p m=0.4 vj=0.6 tt=50n bv=600 ibv=5u)\n"
    ".model dz3v3 D(is=1e-14 rs=8 cjo=250p m=0.35 vj=0.75 bv=3.3 ibv=5m)\n"
    ".model dz5v6 D(is=1e-14 rs=4 cjo=180p m=0.35 vj=0.75 bv=5.6 ibv=5m)\n"
    ".model dz15 D(is=1e-14 rs=6 cjo=70p m=0.35 vj=0.75 bv=15 ibv=5m)\n"
    ".model dz24 D(is=1e-14 rs=4 cjo=60p m=0.35 vj=0.75 bv=24 ibv=5m)\n"
    ".model dwhite D(is=1e-19 n=3.2 rs=4 cjo=30p m=0.4 vj=2.5 bv=5 ibv=10u)\n";
/// Small-signal, driver and power transistors with their Early voltages, high-injection knees,
/// resistances, capacitances and transit times.
const std::string kVendorBipolars =
    ".model qsmn npn(is=7e-15 bf=300 nf=1 vaf=80 ikf=0.08 ise=1e-14 ne=1.4 br=3 nr=1 var=20\n"
    "+ ikr=0.1 isc=1e-13 nc=2 rb=10 re=0.2 rc=1 cje=5p vje=0.7 mje=0.35 cjc=4p vjc=0.7 mjc=0.3\n"
    "+ tf=350p tr=50n xtb=1.5)\n"
    ".model qsmp pnp(is=7e-15 bf=200 nf=1 vaf=60 ikf=0.08 ise=1e-14 ne=1.5 br=4 nr=1 var=20\n"
    "+ ikr=0.1 isc=1e-13 nc=2 rb=10 re=0.2 rc=1.5 cje=6p vje=0.7 mje=0.37 cjc=5p vjc=0.7 mjc=0.35\n"
    "+ tf=500p tr=60n xtb=1.5)\n"
    ".model qmpn npn(is=2e-13 bf=150 vaf=100 ikf=1 ise=1e-13 ne=1.5 br=5 rb=3 re=0.05 rc=0.2\n"
    "+ cje=80p vje=0.7 mje=0.4 cjc=30p vjc=0.6 mjc=0.35 tf=2n tr=100n xtb=1.5)\n"
    ".model qmpp pnp(is=2e-13 bf=120 vaf=80 ikf=1 ise=1e-13 ne=1.5 br=5 rb=3 re=0.05 rc=0.2\n"
    "+ cje=90p vje=0.7 mje=0.4 cjc=40p vjc=0.6 mjc=0.35 tf=3n tr=120n xtb=1.5)\n"
    ".model qpwn npn(is=5e-12 bf=80 vaf=80 ikf=5 ise=5e-11 ne=1.8 br=3 rb=1 re=0.01 rc=0.03\n"
    "+ cje=500p vje=0.7 mje=0.4 cjc=250p vjc=0.6 mjc=0.35 tf=25n tr=2u xtb=1.5)\n"
    ".model qpwp pnp(is=5e-12 bf=70 vaf=70 ikf=4 ise=5e-11 ne=1.8 br=3 rb=1 re=0.01 rc=0.04\n"
    "+ cje=600p vje=0.7 mje=0.4 cjc=350p vjc=0.6 mjc=0.35 tf=30n tr=2u xtb=1.5)\n";
/// A power MOSFET of 100 V: a level-3 core behind gate, drain and source resistances, a body
/// diode with its recovery, and a gate-drain capacitance that a diode makes fall as the drain
/// rises.
const std::string kPowerMosfet = R"(.subckt nmosp d g s
RG g gi 2
RD d di 15m
RS si s 8m
M1 di gi si si mcore l=2u w=1
CGS gi si 1.2n
CGX gi gx 1.5n
RGX gi gx 100meg
DGD gx di dcgd
DB si di dbody
.model mcore nmos(level=3 vto=3.6 uo=600 tox=100n theta=0.05 kappa=0.2 phi=0.6)
.model dcgd D(is=1e-12 cjo=600p m=0.5 vj=0.7 bv=1000)
.model dbody D(is=5e-10 n=1.3 rs=5m cjo=1n m=0.45 vj=0.8 tt=80n bv=110 ibv=250u)
.ends
)";
/// A small MOSFET of the same build on a level-1 core.
const std::string kLogicMosfet = R"(.subckt nmoss d g s
RG g gi 10
RD d di 0.5
RS si s 0.2
M1 di gi si si msm l=1u w=1m
CGS gi si 40p
CGX gi gx 60p
RGX gi gx 100meg
DGD gx di dsgd
DB si di dsb
.model msm nmos(level=1 vto=2.1 kp=0.3m lambda=0.01)
.model dsgd D(is=1e-14 cjo=30p m=0.5 vj=0.7 bv=1000)
.model dsb D(is=2e-12 n=1.2 rs=0.1 cjo=40p m=0.4 vj=0.8 tt=30n bv=70 ibv=10u)
.ends
)";
/// A thyristor: an n-p-n and a p-n-p transistor that hold each other on once the gate starts them.
const std::string kThyristor = R"(.subckt scr a g k
Q1 x g k qscrn
Q2 g x a qscrp
RGK g k 1k
.model qscrn npn(is=1e-14 bf=120 vaf=100 ikf=5 br=2 rb=0.05 re=5m rc=10m cje=100p cjc=50p
+ tf=50n tr=2u xtb=1.5)
.model qscrp pnp(is=1e-14 bf=1 vaf=100 ikf=5 br=1 rb=0.05 re=5m rc=10m cje=100p cjc=80p tf=200n
+ tr=5u xtb=1.5)
.ends
)";
/// A triac: two such pairs back to back, which a gate current of either sign fires, the negative
/// one through the base of the second pair's p-n-p.
const std::string kTriac = R"(.subckt triac mt2 g mt1
QA1 xa ga mt1 qtn
QA2 ga xa mt2 qtp
RA ga mt1 1k
QB1 xb gb mt2 qtn
QB2 gb xb mt1 qtp
RB gb mt2 1k
DG1 g ga dtg
DG2 xb g dtg
.model qtn npn(is=1e-14 bf=120 vaf=100 ikf=5 br=2 rb=0.05 re=5m rc=10m cje=100p cjc=50p
+ tf=50n tr=2u xtb=1.5)
.model qtp pnp(is=1e-14 bf=1 vaf=100 ikf=5 br=1 rb=0.05 re=5m rc=10m cje=100p cjc=80p tf=200n
+ tr=5u xtb=1.5)
.model dtg D(is=1e-12 n=1.5 rs=2 cjo=10p tt=20n bv=100 ibv=1u)
.ends
)";
/// A bilateral trigger: two latching pairs back to back, each fired by a 31 V zener.
const std::string kBilateralTrigger = R"(.subckt diac t1 t2
QA1 xa ga t2 qdn
QA2 ga xa t1 qdp
RA ga t2 10k
DZA ma t1 dzd
DA ma ga ddd
QB1 xb gb t1 qdn
QB2 gb xb t2 qdp
RB gb t1 10k
DZB mb t2 dzd
DB mb gb ddd
.model qdn npn(is=1e-14 bf=100 rb=5 cje=10p cjc=5p tf=10n tr=200n)
.model qdp pnp(is=1e-14 bf=20 rb=5 cje=10p cjc=8p tf=30n tr=300n)
.model dzd D(is=1e-14 rs=20 cjo=20p bv=31 ibv=10u)
.model ddd D(is=3n n=1.9 rs=0.5 cjo=3p tt=5n bv=100 ibv=1u)
.ends
)";
/// An optocoupler: the LED's current, through a current-controlled source, drives the base of the
/// phototransistor, for a transfer ratio of 100%.
const std::string kOptocoupler = R"(.subckt opto a k c e
DL a al dir
VS al k 0
FB 0 b VS 0.004
Q1 c b e qph
.model dir D(is=1e-15 n=1.5 rs=1 cjo=20p m=0.4 vj=1 bv=6 ibv=10u)
.model qph npn(is=2e-14 bf=250 vaf=100 ikf=0.05 br=5 rb=50 re=1 rc=10 cje=15p cjc=25p tf=3n
+ tr=1u xtb=1.5)
.ends
)";
/// A three-terminal series regulator of discrete parts: a Darlington pass behind a sense resistor,
/// a limiting transistor, and an error amplifier on a 3.3 V zener and the divider `rtop` / 10k.
/// It needs the vendor diodes and bipolars.
const std::string kDiscreteRegulator = R"(.subckt reg in out gnd params: rtop=20k rsc=0.47
RB in b 2.2k
Q1 in b e1 qmpn
Q2 in e1 e2 qpwn
RSC e2 out {rsc}
Q4 b e2 out qsmn
Q3 b fb z qsmn
DZ gnd z dz3v3
RZ out z 1k
R1 out fb {rtop}
R2 fb gnd 10k
CO out gnd 47u
.ends
)";
/// Five white LEDs in series.
const std::string kWhiteLeds = R"(.subckt led5 a k
D1 a 1 dwhite
D2 1 2 dwhite
D3 2 3 dwhite
D4 3 4 dwhite
D5 4 k dwhite
.ends
)";
/// A discrete power amplifier: a p-n-p pair, a voltage amplifier with a Miller capacitor and a
/// current-source load, a Vbe multiplier, drivers and power transistors, and feedback of 23 with
/// a Zobel network. It needs the vendor diodes and bipolars.
const std::string kDiscreteAmplifier = R"(.subckt amp in out vp vn
RT vp t 27k
Q1 c1 in t qsmp
Q2 c2 fb t qsmp
RC1 c1 vn 2.2k
RC2 c2 vn 2.2k
Q3 v1 c1 e3 qsmn
RE3 e3 vn 100
CM v1 c1 100p
DB1 vp bb dsig
DB2 bb b5 dsig
RBB b5 vn 22k
Q5 v2 b5 e5 qsmp
RE5 vp e5 100
Q6 v2 mb v1 qsmn
RM1 v2 mb 3k
RM2 mb v1 1k
CMX v2 v1 10u
Q7 vp v2 d1 qmpn
Q8 vn v1 d2 qmpp
RD1 d1 out 220
RD2 d2 out 220
Q9 vp d1 o1 qpwn
Q10 vn d2 o2 qpwp
RE1 o1 out 0.22
RE2 o2 out 0.22
RF out fb 22k
RG fb g 1k
CG g 0 47u
RZO out zo 10
CZO zo 0 100n
.ends
)";

/// The mains behind `rp` into a primary of `lp`, coupled by `k` to a winding from sa to `sb` of
/// `ls`, whose resistance `rw` leads to sx.
std::string MainsWinding(std::string_view rp, std::string_view lp, std::string_view ls,
                         std::string_view k, std::string_view rw, std::string_view sb = "sb") {
    return fmt::format(
        "V1 l 0 sin(0 325 50)\nRP l p1 {}\nL1 p1 0 {}\nL2 sa {} {}\nK1 L1 L2 {}\nRW sa sx {}\n", rp,
        lp, sb, ls, k, rw);
}

/// A capacitive dropper from the mains: `rf` and `cx`, bled by `rx`, into a bridge whose output
/// p, n floats.
std::string CapacitiveDropper(std::string_view rf, std::string_view cx, std::string_view rx) {
    return fmt::format("V1 l 0 sin(0 325 50)\nRF l l1 {}\nCX l1 a {}\nRX l1 a {}\n", rf, cx, rx) +
           Bridge("a", "0", "drect");
}

/// A half-wave rectifier into 4700 uF, raw to m, on a secondary of 22.9 V peak that floats.
const std::string kFloatingHalfWave = R"(V1 p 0 sin(0 325 50)
L1 p 0 12 rser=3
L2 a m 0.06 rser=0.3
K1 L1 L2 0.998
D1 a raw dr
C1 raw m 4700u
.model dr d(is=10n n=1.8 rs=20m)
)";

/// A 100 W lamp on the mains in series with a thyristor or triac `device` (anode, gate, cathode)
/// from node a, whose firing network starts with `r` from a to c and `c` from c to ground.
std::string PhaseControlledLamp(std::string_view device, std::string_view r, std::string_view c) {
    return fmt::format("V1 l 0 sin(0 325 50)\nRLAMP l a 529\nXT a g 0 {}\nRT a c {}\nCT c 0 {}\n",
                       device, r, c);
}

// The capacitors of a rectifier peak after its source, when the diodes' current has fallen to the
// load's, and so lower than the peak less the drops at that current; the bounds of the peaks and
// troughs come from the rectifier's own equations (a sine, exponential diodes with their series
// resistance, a capacitor and its load) integrated on their own, with the leakage inductance of
// a transformer allowed for on top.
const HardCircuit kCircuits[] = {
    // Rectifiers, transformers and multipliers.
    // The capacitor peaks after the source, once the diode's current has fallen to the load's:
    // about 12 - 0.8 V, and it droops by I/(fC) = 0.22 V in a cycle.
    {"half-wave, 12 V", 100e-3,
     R"(V1 a 0 sin(0 12 50)
RS a a1 0.2
D1 a1 out dm
C1 out 0 1000u
RL out 0 1k
.model dm D(is=1e-14)
)",
     {{kMax, "V(out)", "", 0.08, 11.05, 11.35},
      {kMin, "V(out)", "", 0.08, 10.85, 11.15}}},
    // Two diode drops below the peak, and a droop of I/(2fC) = 0.2 V.
    {"floating bridge, 15 V 60 Hz", 100e-3,
     R"(V1 a 0 sin(0 15 60)
RS a a1 0.1
)" + Bridge("a1", "0", "rect") + R"(C1 p n 2200u
RL p n 220
)" + kRectifierDiode,
     {{kMax, "V(p)", "V(n)", 0.08, 13, 13.35},
      {kMin, "V(p)", "V(n)", 0.08, 12.8, 13.15}}},
    // Two drops and the limiter's loss below the mains peak; a droop of I/(2fC) = 3 V.
    {"off-line bridge, 325 V", 100e-3,
     R"(V1 l 0 sin(0 325 50)
RS l l1 4.7
)" + Bridge("l1", "0", "rect") + R"(C1 p n 100u
RL p n 10k
R0 n 0 10meg
)" + kRectifierDiode,
     {{kMax, "V(p)", "V(n)", 0.08, 320.5, 322.8},
      {kMin, "V(p)", "V(n)", 0.08, 317.5, 320}}},
    // Two Schottky drops of about 0.35 V at 1 A, and a droop of I/(2fC) = 1 A / (100 Hz 10 mF) = 1
    // V.
    {"Schottky bridge, 10000 uF", 100e-3,
     R"(V1 a 0 sin(0 12 50)
RS a a1 0.05
)" + Bridge("a1", "0", "sch") + R"(C1 p n 10000u
RL p n 10
)" + kSchottkyDiode,
     {{kMax, "V(p)", "V(n)", 0.08, 10.7, 11},
      {kMin, "V(p)", "V(n)", 0.08, 9.9, 10.3}}},
    // Two drops of plain junctions below 24 V, and a droop of I/(2fC) = 0.1 V.
    // While every diode is off, only gmin holds the output pair to ground, far below the rounding
    // of the capacitor's companion conductance: an iterate must not throw both nodes to -1e8 V.
    {"floating bridge, plain junctions, 4700 uF", 100e-3,
     R"(V1 a 0 sin(0 24 50)
RS a a1 0.3
)" + Bridge("a1", "0", "dj") + R"(C1 p n 4700u
RL p n 47
.model dj D(is=1e-14)
)",
     {{kMax, "V(p)", "V(n)", 0.08, 21.4, 21.75},
      {kMin, "V(p)", "V(n)", 0.08, 20.6, 21}}},
    // Two drops below the mains peak, and a droop of I/(2fC) = 3 V.
    // Only R0 ties the circuit to ground, and with the capacitor's companion at 2C/h = 1e6 S its
    // common mode carries half a millivolt of rounding, above the voltage tolerance, which a cut of
    // the step only makes worse.
    {"mains bridge with a floating source", 100e-3,
     R"(V1 a b sin(0 325 50)
RS a a1 1
)" + Bridge("a1", "b", "dm") + R"(C1 p n 470u
RL p n 2.2k
R0 n 0 1meg
.model dm D(is=1e-9 n=1.7 rs=0.02 cjo=50p bv=1000 ibv=1e-5 tt=2u)
)",
     {{kMax, "V(p)", "V(n)", 0.08, 320.4, 322.7},
      {kMin, "V(p)", "V(n)", 0.08, 317.5, 320}}},
    // Both ends of the bridge reach the mains only through 100 ohm and 1 mH, so the same current
    // i enters by one line and leaves by the other: a = u - (R i + L di/dt), b = R i + L di/dt.
    // Off, a + b = u and |a - b| stays within V(p,n); on, a - b = V(p,n) + 2 Vd. Either way |V(a)|
    // stays within (325 + V(p,n) + 2 Vd) / 2, below 326 V, and at the peaks, where V(p,n) has
    // charged through R C = 2 ms to well above 300 V, above 300 V. The bridge's common voltage
    // rests on the lines' conductance of h / L: rounding moves it the more the shorter the step,
    // and the lines' currents with it, which truncation must not read as their change.
    {"mains bridge fed through both lines, floating output", 40e-3,
     R"(V1 u 0 sin(0 325 50)
RA u u1 100
LA u1 a 1m
RB 0 b1 100
LB b1 b 1m
)" + Bridge("a", "b", "dd") + R"(C1 p n 10u
RL p n 1meg
.model dd D(is=1n cjo=15p)
)",
     {{kMean, "V(p)", "V(n)", 30e-3, 300, 324.5},
      {kMax, "V(a)", "", 0, 300, 326},
      {kMin, "V(a)", "", 0, -326, -300}}},
    // 17.0 V from the winding, two drops at 0.3 A; a droop of I/(2fC) = 0.7 V.
    // With the diodes off, the winding's common mode hangs on their leakage, and rounding moves it
    // by half a millivolt from one iteration to the next.
    {"transformer bridge, plain junctions, k=0.999", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a b 27.36m
K1 L1 L2 0.999
)" + Bridge("a", "b", "dj") + R"(C1 p n 4700u
RL p n 47
R0 n 0 1meg
.model dj D(is=1e-14 rs=0.05)
)",
     {{kMax, "V(p)", "V(n)", 0.08, 15, 15.55},
      {kMin, "V(p)", "V(n)", 0.08, 14.45, 14.95}}},
    // The secondary's peak is k sqrt(L2/L1) 325 V = 17.0 V; one diode drop below it, and a droop
    // of I/(fC) = 0.7 V.
    // R0 alone joins the secondary to ground, so it carries no current and V(s2) stays at 0 V,
    // which the tie beside R0 holds against the rounding of 2C/h = 2e6 S.
    {"transformer, half-wave, floating secondary", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 2
L1 pri 0 20
L2 s1 s2 54.7m
K1 L1 L2 0.999
D1 s1 p rect
C1 p s2 1000u
RL p s2 470
R0 s2 0 1meg
)" + kRectifierDiode,
     {{kMax, "V(p)", "V(s2)", 0.08, 16, 16.5},
      {kMin, "V(p)", "V(s2)", 0.08, 15.35, 15.9}}},
    // The secondary's peak is k sqrt(L2/L1) 325 V = 32.47 V. Once the diode has turned off, near
    // 6.1 ms, the winding's leakage of (1 - k^2) L2 = 0.2 mH rings with the junction's few tens of
    // pF at some 4 MHz, damped by rs alone: by e in 2 L / rs = 2 ms. The ring starts within the
    // few volts that the junction moves from its forward drop to where the winding holds it, and
    // the widening depletion layer lifts it by at most (1 + 65 V / vj)^(3/8) = 4.8, so by the
    // trough at 15 ms it has fallen to e^-4.45 4.8 = 6 % of its start: V(s1) bottoms out within
    // half a volt of -32.47 V. A ring that the integration feeds swings 100 V there. The ring
    // takes four or five points a cycle while it lasts, some 60,000 points.
    {"transformer, half-wave, junction capacitance behind the leakage", 15.5e-3,
     R"(V1 l 0 sin(0 325 50)
RP l p1 0.5
L1 p1 0 10
L2 s1 0 100m
K1 L1 L2 0.999
D1 s1 out dr
C1 out 0 4700u
RL out 0 100
.model dr D(is=1e-9 n=1.8 cjo=50p rs=0.2)
)",
     {{kMin, "V(s1)", "", 10e-3, -33, -32}},
     {},
     false,
     100000},
    // The winding's k sqrt(L2/L1) 325 V = 16.6 V less a diode drop of 0.7 V to 1.1 V drives 470 uF
    // through 1.08 mH of leakage, which rings with it at 4.5 ms, short beside the mains' quarter:
    // each charge is a resonant step from where 100 ohm has let the capacitor droop, to
    // e^(-17 ms / 47 ms) = 0.7 of its peak, and overshoots the drive by at most as much as it
    // started below it: a peak under 2 x 15.9 V / 1.7 = 18.7 V. The diode has no capacitance, so
    // when its stored charge runs out at the end of reverse recovery, the leakage's current of
    // tt dI/dt, over ten milliamperes, has nothing to take it and the anode snaps towards
    // breakdown within nanoseconds.
    {"transformer, half-wave, diode without capacitance", 100e-3,
     R"(V1 src 0 sin(0 325 50)
RW src ac 1
LP ac 0 10
LS s 0 27.2m
K1 LP LS 0.98
D1 s o dr
C1 o 0 470u
RL o 0 100
.model dr D(is=5n rs=30m n=1.8 bv=1000 ibv=5u tt=5u)
)",
     {{kMax, "V(o)", "", 0.08, 15.5, 18.7}}},
    // Nothing joins the secondary to ground: the group is tied there at one of its nodes, and the
    // currents of its devices sum to nothing, so that node stays at 0 V and every other within the
    // winding's k sqrt(L2/L1) 325 V = 14.95 V and two drops of it, 2.3 V each at the first
    // peak's 40 A: within 20 V of ground. The capacitor peaks at 14.95 V less two drops of 1 V at
    // a few amperes, 0.1 V across the primary's 10 ohm seen through the turns, and some 0.3 V
    // across 42 uH of leakage. Over the steps of 0.1 us at the diodes' recovery, 10000 uF is
    // 2e5 S, whose rounding would set the group's common voltage were the tie only gmin.
    {"transformer bridge on a secondary that floats", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 10
L1 pri 0 5
L2 a b {5/471}
K1 L1 L2 0.998
)" + Bridge("a", "b", "dr") + R"(C1 p n 10000u
RL p n 10
.model dr D(is=5n n=1.8 rs=0.03 tt=4u)
)",
     {{kMax, "V(p)", "V(n)", 0.08, 11.5, 13.2},
      {kMax, "V(p)", "", 0, -20, 20},
      {kMin, "V(n)", "", 0, -20, 20},
      {kMax, "V(a)", "", 0, -20, 20},
      {kMin, "V(a)", "", 0, -20, 20}}},
    // Nothing joins this secondary to ground either: a half-wave rectifier feeds an emitter
    // follower. The transistor's substrate, at ground, has no junction, so it joins nothing: the
    // group is tied at one of its nodes, which stays at 0 V, and every other keeps within the
    // winding's k sqrt(L2/L1) 325 V = 22.9 V of ground, moving with the capacitor's ripple of
    // 0.44 A / 4700 uF = 94 V/s, a fraction of a volt over any step. The capacitor charges to that
    // peak less a drop of about 1 V and 0.3 ohm's share of the charging pulse; 1.5k and beta 50 put
    // the emitter at (V(raw,m) - 0.69 V) 51 15 / (1500 + 51 15) = 0.338 (V(raw,m) - 0.69 V), 6.0 to
    // 7.2 V for a capacitor between 18.5 and 22 V. Over the short steps at the diode's turn-on
    // 4700 uF is some 1e6 S, whose rounding would set the group's common voltage, tens of volts
    // from one point to the next, were the substrate taken to join the group to ground.
    {"emitter follower on a half-wave secondary that floats", 200e-3,
     kFloatingHalfWave + R"(Rb raw z 1.5k
Q1 raw z out qp
Rl out m 15
.model qp npn(is=1e-12 bf=50)
)",
     {{kMean, "V(out)", "V(m)", 0.15, 6.0, 7.2},
      {kSwingBack, "V(m)", "", 0, 0, 0.5},
      {kMax, "V(m)", "", 0, -23, 23},
      {kMin, "V(m)", "", 0, -23, 23},
      {kMax, "V(raw)", "", 0, -23, 23},
      {kMin, "V(raw)", "", 0, -23, 23}}},
    // A controlled source's input conducts nothing either, so a unity-gain copy of the output to
    // ground leaves the group isolated. The load of 2515 ohm keeps the capacitor within a drop of
    // some 0.7 V at the few tens of milliamperes that recharge it, less its ripple of
    // 9 mA / (50 Hz 4700 uF) = 37 mV, of the peak: V(x) = V(raw,m) 15 / 2515, 0.11 to 0.14 V for
    // 18.4 to 23.5 V.
    {"a copy of the output of a half-wave secondary that floats", 200e-3,
     kFloatingHalfWave + R"(Rb raw z 1.5k
Rq z out 1k
Rl out m 15
E1 x 0 out m 1
Rx x 0 1k
)",
     {{kMean, "V(x)", "", 0.15, 0.11, 0.14},
      {kSwingBack, "V(m)", "", 0, 0, 0.5},
      {kMax, "V(m)", "", 0, -23, 23},
      {kMin, "V(m)", "", 0, -23, 23}}},
    // 5 V edges through 20 ohm and 100 nF into a 1:1 winding that floats. The bridge clamps the
    // winding to the capacitor, which 1000 uF keeps below 0.1 V over 10 ms, plus two drops of at
    // most 1 V at the 0.25 A that the drive can give: under 2.1 V, and above two drops of 0.5 V at
    // each edge. The group's tied node stays at 0 V, so each other within those 2.1 V of ground.
    // Over the nanosecond steps at the edges 1000 uF is some 1e6 S, whose rounding would set the
    // common voltage, tens of volts away in both solvers, were the tie only gmin.
    {"pulse transformer into a bridge on a secondary that floats", 10e-3,
     R"(Vin in 0 pulse(0 5 0 1n 1n 50u 100u)
RO in out 20
CC out p 100n
L1 p 0 10m
L2 s1 s2 10m
K1 L1 L2 0.999
)" + Bridge("s1", "s2", "dsig", "pos", "neg") + R"(C1 pos neg 1000u
RL pos neg 1k
.model dsig D(is=2.5n n=1.8 rs=0.5 cjo=2p tt=4n bv=100)
)",
     {{kMax, "V(s1)", "V(s2)", 0, 1, 2.1},
      {kMax, "V(s1)", "", 0, -2.1, 2.1},
      {kMin, "V(s1)", "", 0, -2.1, 2.1},
      {kMax, "V(pos)", "", 0, -2.1, 2.1},
      {kMin, "V(neg)", "", 0, -2.1, 2.1}}},
    // Each half gives k sqrt(L2/L1) 325 V = 17.0 V; one drop below it, and a droop of I/(2fC) =
    // 0.7 V.
    // Without snubbers each turn-off rings the half's 0.11 mH of leakage with the other diode's
    // 2.7 pF at about 10 MHz, and only the diodes' 0.04 ohm damps it: Q = 1.5e5, 5 ms to fall by
    // e. The truncation error follows a ring whose swing is more than a hundredth of the
    // junction's charge, at 7 to 16 points a period, so it is followed for milliseconds after
    // every turn-off: two million points in 100 ms.
    {"centre-tapped transformer, full-wave", 100e-3,
     CentreTappedFullWave(""), kCentreTappedBounds, {Solver::Normal, Solver::Alternate}},
    // As without them: 100 nF and 10 ohm across each half of the winding draw 0.5 mA at 50 Hz, and
    // damp the ringing of its leakage inductance with the diodes' capacitance.
    {"centre-tapped transformer with snubbers", 100e-3,
     CentreTappedFullWave("CS1 a s1 100n\nRS1 s1 ct 10\nCS2 b s2 100n\nRS2 s2 ct 10\n"),
     kCentreTappedBounds},
    // Snubbers across the winding; 20 V from each half of the winding, one drop on each rail;
    // droops of I/(2fC) by each rail's load.
    {"split supply from a centre-tapped bridge", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a 0 37.87m
L3 0 b 37.87m
K1 L1 L2 L3 0.998
CS1 a s1 100n
RS1 s1 0 10
CS2 b s2 100n
RS2 s2 0 10
)" + Bridge("a", "b", "rect") + R"(C1 p 0 1000u
C2 0 n 1000u
RLP p 0 220
RLN 0 n 330
)" + kRectifierDiode,
     {{kMax, "V(p)", "", 0.08, 19, 19.5},
      {kMin, "V(p)", "", 0.08, 18.25, 18.8},
      {kMin, "V(n)", "", 0.08, -19.5, -19},
      {kMax, "V(n)", "", 0.08, -18.95, -18.45}}},
    // 8.0 V from the winding, two Schottky drops at 0.7 A, a droop of I/(2fC) = 1.4 V at most.
    {"transformer bridge, 5 V, k=0.9995", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a b 6.06m
K1 L1 L2 0.9995
)" + Bridge("a", "b", "sch") + R"(C1 p n 4700u
RL p n 10
R0 n 0 1meg
)" + kSchottkyDiode,
     {{kMax, "V(p)", "V(n)", 0.08, 7.15, 7.5},
      {kMin, "V(p)", "V(n)", 0.08, 6.05, 6.45}}},
    // 2 Vp less two drops, and the droop of I/(fC) = 0.18 V of a one-stage multiplier.
    {"half-wave voltage doubler", 20e-3,
     R"(V1 a 0 sin(0 10 1k)
C1 a x 10u
D1 0 x fast
D2 x out fast
C2 out 0 10u
RL out 0 10k
)" + kFastDiode,
     {{kMean, "V(out)", "", 0.018, 18.1, 18.5},
      {kMax, "V(out)", "", 0.018, 18.25, 18.55}}},
    // 4 Vp less four drops, less I/(fC) (2n^3/3 + n^2/2 - n/6) = 7 I/(fC) = 2.7 V for n = 2.
    {"two-stage voltage multiplier", 60e-3,
     R"(V1 a 0 sin(0 100 1k)
C1 a x1 1u
D1 0 x1 rect
D2 x1 y1 rect
C2 y1 0 1u
C3 x1 x2 1u
D3 y1 x2 rect
D4 x2 y2 rect
C4 y2 y1 1u
RL y2 0 1meg
)" + kRectifierDiode,
     {{kMean, "V(y2)", "", 0.058, 392.5, 396.5},
      {kMax, "V(y2)", "", 0.058, 393, 397.5}}},
    // Each capacitor charges to the peak less one drop and droops by I/(fC) = 3.5 V over a cycle.
    {"full-wave voltage doubler, 170 V", 100e-3,
     R"(V1 a 0 sin(0 170 60)
RS a a1 1
D1 a1 p rect
D2 n a1 rect
C1 p 0 470u
C2 0 n 470u
RL p n 3.3k
)" + kRectifierDiode,
     {{kMean, "V(p)", "V(n)", 0.0666667, 330, 334},
      {kMax, "V(p)", "", 0.08, 166.8, 168.4},
      {kMin, "V(n)", "", 0.08, -168.4, -166.8}}},
    // The zener holds bv + Vt ln(Iz/ibv) + rs Iz = 5.1 + 0.1 + 0.1 V at 48 mA.
    {"zener shunt regulator", 100e-3,
     R"(V1 a 0 sin(0 24 50)
D1 a b rect
C1 b 0 470u
R1 b z 330
DZ 0 z zen
RL z 0 1k
.model zen D(is=1e-14 rs=2 bv=5.1 ibv=1m)
)" + kRectifierDiode,
     {{kMin, "V(z)", "", 0.08, 5.15, 5.4},
      {kMax, "V(z)", "", 0.08, 5.2, 5.45},
      {kMax, "V(b)", "", 0.08, 22.9, 23.4}}},
    // The clamp holds the top of the wave one diode drop above ground, so the bottom is 10 V below
    // that.
    {"diode clamp on a square wave", 2e-3,
     R"(V1 a 0 PULSE(-5 5 0 100n 100n 50u 100u)
C1 a x 1u
D1 x 0 fast
RL x 0 100k
)" + kFastDiode,
     {{kMax, "V(x)", "", 0.0018, 0.3, 0.75},
      {kMin, "V(x)", "", 0.0018, -9.8, -9.2}}},
    // -(5 V - 2 Schottky drops), less the pump's droop I/(f C1) = 0.04 V.
    {"negative charge pump", 1e-3,
     R"(V1 a 0 PULSE(0 5 0 20n 20n 4.98u 10u)
C1 a x 1u
D1 x 0 sch
D2 out x sch
C2 out 0 2.2u
RL out 0 1k
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0009, -4.75, -4.35}}},
    // Op-amps in amplifiers, integrators, comparators and oscillators.
    // Slew rate = gm2 It Rc / Cg = 1 mS 20 uA 5 kohm / 307 pF = 0.32 V/us; the loop gain is 2e5.
    {"follower, 10 V steps", 100e-6,
     kSupplies15 + R"(Vin in 0 PULSE(-5 5 1u 1n 1n 50u 100u)
X1 in out vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 5e-07, -5.005, -4.995},
      {kAt, "V(out)", "", 1.6e-05, -0.5, 0.15},
      {kAt, "V(out)", "", 4.5e-05, 4.995, 5.005},
      {kAt, "V(out)", "", 6.6e-05, -0.15, 0.5},
      {kAt, "V(out)", "", 9.9e-05, -5.005, -4.995}}},
    // The clamps hold the gain node at 12 - 1.5 + 0.65 V; 50 ohm out into 1.8 kohm gives 10.86 V.
    // It slews 9.4 V in 30 us.
    {"non-inverting x2, square wave into saturation", 1e-3,
     kSupplies12 + R"(Vin in 0 PULSE(-8 8 0 1u 1u 250u 500u)
R1 m 0 10k
R2 out m 10k
X1 in m vp vn out oa
RL out 0 2k
)" + kOpAmp,
     {{kAt, "V(out)", "", 0.0002, 10.7, 11},
      {kAt, "V(out)", "", 0.00045, -11, -10.7},
      {kAt, "V(out)", "", 0.000281, 0.7, 2.2},
      {kAt, "V(out)", "", 0.0007, 10.7, 11}}},
    // Saturated at 15 - 1.5 + 0.65 V less the drop in 50 ohm: 14.08 V; 43.5 us after an edge it
    // has slewed halfway.
    {"inverting x10, square wave overdrive", 1e-3,
     kSupplies15 + R"(Vin in 0 PULSE(-2 2 0 1n 1n 250u 500u)
R1 in m 10k
R2 m out 100k
X1 0 m vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 0.0002, -14.3, -13.85},
      {kAt, "V(out)", "", 0.00045, 13.85, 14.3},
      {kAt, "V(out)", "", 0.0002935, -1, 0.9},
      {kAt, "V(out)", "", 0.00095, 13.85, 14.3}}},
    // -10 times 0.5 V; the base current of 50 nA through 100 kohm adds 5 mV.
    {"inverting x10, small step", 60e-6,
     kSupplies15 + R"(Vin in 0 PULSE(0 0.5 10u 1n 1n 1 2)
R1 in m 10k
R2 m out 100k
X1 0 m vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 5e-06, -0.002, 0.012},
      {kAt, "V(out)", "", 5.9e-05, -5.01, -4.98}}},
    // 1 V / (10 kohm 10 nF) = 10 V/ms for half a millisecond: a triangle of 5 V from peak to peak,
    // centred.
    {"integrator, square wave", 5e-3,
     kSupplies15 + R"(Vin in 0 PWL(0 0 1u 1 0.25m 1 repeat forever +1u -1 +0.499m -1 +1u 1 +0.499m 1 endrepeat)
R1 in m 10k
C1 m out 10n
RF m out 1meg
X1 0 m vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kMax, "V(out)", "", 0.003, 2.35, 2.6},
      {kMin, "V(out)", "", 0.003, -2.6, -2.35}}},
    // Ib RF = 0.5 V at rest, then -1 V/ms; once saturated the summing node charges to the input,
    // and after the input turns it takes RC ln 2 to come back before the ramp restarts.
    {"integrator into saturation and out", 26e-3,
     kSupplies15 + R"(V1 in x PULSE(0 1 0.1m 1u 1u 20m 100m)
V2 x 0 PULSE(0 -1 20.1m 1u 1u 20m 100m)
R1 in m 10k
C1 m out 100n
RF m out 10meg
X1 0 m vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 5e-05, 0.4, 0.6},
      {kAt, "V(out)", "", 0.0051, -4.6, -4.4},
      {kAt, "V(out)", "", 0.018, -14.3, -13.85},
      {kAt, "V(out)", "", 0.0251, -10.3, -9.3}}},
    // Thresholds at +-14.05 V / 2; the triangle crosses them 0.43 ms after each of its corners.
    {"inverting Schmitt trigger", 2e-3,
     kSupplies15 + R"(Vin in 0 PULSE(-10 10 0 0.5m 0.5m 0 1m)
R1 out p 10k
R2 p 0 10k
X1 p in vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 0.00035, 13.8, 14.3},
      {kAt, "V(out)", "", 0.00041, 13.8, 14.3},
      {kAt, "V(out)", "", 0.00055, -14.3, -13.8},
      {kAt, "V(out)", "", 0.0006, -14.3, -13.8},
      {kAt, "V(out)", "", 0.0009, -14.3, -13.8},
      {kAt, "V(out)", "", 0.0011, 13.8, 14.3},
      {kAt, "V(out)", "", 0.00141, 13.8, 14.3},
      {kAt, "V(out)", "", 0.0016, -14.3, -13.8}}},
    // Thresholds at +-11.1 V R1/R2 = 3.7 V, crossed 77 us after the sine's zeros.
    {"non-inverting Schmitt trigger", 2e-3,
     kSupplies12 + R"(Vin in 0 SIN(0 8 1k)
R1 in p 10k
R2 p out 30k
X1 p 0 vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 0.00045, 10.8, 11.3},
      {kAt, "V(out)", "", 0.00055, 10.8, 11.3},
      {kAt, "V(out)", "", 0.00075, -11.3, -10.8},
      {kAt, "V(out)", "", 0.00105, -11.3, -10.8},
      {kAt, "V(out)", "", 0.00125, 10.8, 11.3}}},
    // T = 2 RC ln((1 + b)/(1 - b)) = 2 10 ms ln 3 = 22.0 ms for b = 1/2, and the capacitor swings
    // between +-b Vsat.
    {"op-amp astable", 70e-3,
     kSupplies15 + R"(R1 out m 100k
C1 m 0 100n
R2 out p 10k
R3 p 0 10k
X1 p m vp vn out oa
RL out 0 10k
.ic V(m)=1
)" + kOpAmp,
     {{kPeriod, "V(out)", "", 0, 0.0215, 0.0226},
      {kMax, "V(m)", "", 0.02, 6.8, 7.3}}},
    // T = 4 R C R1/R2 = 20 ms, and the triangle turns at +-Vsat R1/R2 = 7.0 V.
    {"triangle and square generator", 50e-3,
     kSupplies15 + R"(Ikick 0 p PULSE(0 100u 0 1n 1n 1u 1)
R1 tri p 10k
R2 p sq 20k
X1 p 0 vp vn sq oa
R3 sq n 10k
C2 n tri 1u
RF n tri 10meg
X2 0 n vp vn tri oa
)" + kOpAmp,
     {{kPeriod, "V(sq)", "", 0, 0.0195, 0.0206},
      {kMax, "V(tri)", "", 0.01, 6.7, 7.3},
      {kMin, "V(tri)", "", 0.01, -7.3, -6.7}}},
    // The sine crosses the 0.5 V reference at 83 us and 417 us; the output takes 88 us to slew
    // between the rails.
    {"open-loop comparator", 2e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 1 1k)
Vr ref 0 0.5
X1 in ref vp vn out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 0.0002, 13.8, 14.3},
      {kAt, "V(out)", "", 0.00055, -14.3, -13.8},
      {kAt, "V(out)", "", 0.0012, 13.8, 14.3},
      {kAt, "V(out)", "", 0.0019, -14.3, -13.8}}},
    // The loop follows positive halves; on negative ones the diode is off and the output rests at
    // the clamp.
    {"precision half-wave rectifier", 20e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 1 100)
X1 in y vp vn o oa
D1 o y fast
RL y 0 10k
)" + kFastDiode + kOpAmp,
     {{kMax, "V(y)", "", 0.01, 0.985, 1.005},
      {kAt, "V(y)", "", 0.0175, -0.01, 0.01},
      {kMin, "V(o)", "", 0.01, -14.3, -14}}},
    // The output follows between 2 V and 10 V, clear of both rails.
    {"single-supply follower", 100e-6,
     R"(Vp vp 0 12
Vin in 0 PULSE(2 10 5u 1u 1u 45u 100u)
X1 in out vp 0 out oa
RL out 0 10k
)" + kOpAmp,
     {{kAt, "V(out)", "", 4e-06, 1.995, 2.005},
      {kAt, "V(out)", "", 5e-05, 9.99, 10.01},
      {kAt, "V(out)", "", 9.9e-05, 1.99, 2.01}}},
    // A p-n-p pair; slew rate 0.8 mS 30 uA 4 kohm / 200 pF = 0.48 V/us, times 2k/(2k + 75) at the
    // output.
    {"second op-amp: follower, square wave", 100e-6,
     kSupplies15 + R"(Vin in 0 PULSE(-10 10 0 1n 1n 50u 100u)
X1 in out vp vn out oa2
RL out 0 2k
)" + kOpAmp2,
     {{kAt, "V(out)", "", 2e-05, -1.3, -0.3},
      {kAt, "V(out)", "", 4.8e-05, 9.99, 10.01},
      {kAt, "V(out)", "", 7e-05, 0.3, 1.3},
      {kAt, "V(out)", "", 9.8e-05, -10.01, -9.99}}},
    // The limiting diodes hold the output's drop in 75 ohm at 1 V + 0.59 V: 21 mA into 100 ohm.
    {"second op-amp: inverter into current limit", 200e-6,
     kSupplies15 + R"(Vin in 0 PULSE(-1 1 0 1n 1n 100u 200u)
R1 in m 1k
R2 m out 10k
X1 0 m vp vn out oa2
RL out 0 100
)" + kOpAmp2,
     {{kAt, "V(out)", "", 9e-05, -2.25, -1.95},
      {kAt, "V(out)", "", 0.00019, 1.95, 2.25}}},
    // 30 V/ms ramps, clamped at 15 - 1.2 + 0.59 V; the ramp up leaves the clamp 16 us after the
    // input turns and crosses zero 0.475 ms later.
    {"second op-amp: integrator, square wave into saturation", 5e-3,
     kSupplies15 + R"(Vin in 0 PWL(0 0 1u 1 0.5m 1 repeat forever +1u -1 +0.999m -1 +1u 1 +0.999m 1 endrepeat)
R1 in m 10k
C1 m out 3.3n
RF m out 10meg
X1 0 m vp vn out oa2
)" + kOpAmp2,
     {{kMax, "V(out)", "", 0.001, 14.2, 14.55},
      {kMin, "V(out)", "", 0.001, -14.55, -14.2},
      {kPeriod, "V(out)", "", 0, 0.00199, 0.00201},
      {kAt, "V(out)", "", 0.002991, -0.6, 0.6}}},
    // T = 2 RC ln 5 + 2 ts/(1 + b) = 0.322 ms + 0.059 ms with b = 2/3 and ts = 49 us to slew
    // between the rails.
    {"second op-amp: relaxation oscillator", 1.5e-3,
     kSupplies12 + R"(R1 out m 10k
C1 m 0 10n
R2 out p 10k
R3 p 0 20k
X1 p m vp vn out oa2
.ic V(m)=-1
)" + kOpAmp2,
     {{kPeriod, "V(out)", "", 0, 0.00037, 0.000395}}},
    // Slew rate ga Rc (Iee + V(e)/RE) / C2 = 0.354 V/us up and 0.338 V/us down, the tail's
    // resistor adding to its source.
    {"Miller-compensated op-amp: follower, 10 V steps", 100e-6,
     kSupplies15 + R"(Vin in 0 PULSE(-5 5 1u 1n 1n 50u 100u)
X1 in out vp vn out oa3
RL out 0 10k
)" + kMillerOpAmp,
     {{kAt, "V(out)", "", 5e-07, -5.005, -4.995},
      {kAt, "V(out)", "", 1.6e-05, 0, 0.6},
      {kAt, "V(out)", "", 4.5e-05, 4.995, 5.005},
      {kAt, "V(out)", "", 6.6e-05, -0.3, 0.25},
      {kAt, "V(out)", "", 9.9e-05, -5.005, -4.995}}},
    // Saturated where the clamp carries gb 2 V = 100 A: 15 - 1.6 + 1.01 V. Leaving it, the gain
    // node first runs back 2 V at 0.32 V/us, then the output slews at 0.345 V/us.
    {"Miller-compensated op-amp: inverting x10, overdriven", 1e-3,
     kSupplies15 + R"(Vin in 0 PULSE(-2 2 0 1n 1n 250u 500u)
R1 in m 10k
R2 m out 100k
X1 0 m vp vn out oa3
RL out 0 10k
)" + kMillerOpAmp,
     {{kAt, "V(out)", "", 0.0002, -14.5, -14.1},
      {kAt, "V(out)", "", 0.00045, 14.1, 14.5},
      {kAt, "V(out)", "", 0.0002935, -1.8, 0.9},
      {kAt, "V(out)", "", 0.00095, 14.1, 14.5}}},
    // Bipolar astable and Schmitt trigger.
    // Each half lasts RB C ln((2 Vcc - Vbe - Vce,sat)/(Vcc - Vbe)) = 0.47 ms 0.72.
    {"BJT astable multivibrator", 3e-3,
     R"(VCC vcc 0 9
RC1 vcc c1 1k
RC2 vcc c2 1k
RB1 vcc b1 47k
RB2 vcc b2 47k
C1 c1 b2 10n
C2 c2 b1 10n
Q1 c1 b1 0 qn
Q2 c2 b2 0 qn
.ic V(b1)=0
.model qn npn(is=1e-14 bf=150 br=3 cje=10p cjc=5p tf=0.3n vaf=100)
)",
     {{kPeriod, "V(c1)", "", 4.5, 0.00064, 0.00072},
      {kMax, "V(c1)", "", 0.001, 8.8, 9.05},
      {kMin, "V(c1)", "", 0.001, 0, 0.2}}},
    // Without capacitances of their own the transistors switch over at once: the collector that
    // turns off jumps while the coupling capacitors hold their voltages, and drives the other base
    // down by its swing. The halves last RB C ln((2 Vcc - Vbe - Vce,sat) / (Vcc - Vbe(on))) =
    // RB 1 uF ln(23.2 / 11.4), 0.334 s and 0.306 s, for a period of 0.639 s; the unequal bases
    // start it one way from rest. A collector jumps one way only, and no point swings by a volt
    // and back.
    {"BJT astable of transistors without capacitances", 3,
     kTwoTransistorAstable + ".model qs npn(is=1e-14 bf=200)\n",
     {{kPeriod, "V(c1)", "", 6, 0.62, 0.66},
      {kPeriod, "V(c2)", "", 6, 0.62, 0.66},
      {kSwingBack, "V(c1)", "", 0, 0, 1},
      {kSwingBack, "V(c2)", "", 0, 0, 1}},
     {},
     true},
    // The same with a transit time of 1 ns. The stored charge of the transistor that switches off,
    // tf Ic = 1 ns 2.5 mA = 2.5 pC, is drawn out within nanoseconds as the other collector pulls
    // its base down through the coupling capacitor, and nothing else holds that base or that
    // collector: once the charge is gone, so is its current, no node swings back by a volt, and
    // the halves are as long as without it.
    {"BJT astable of transistors with a transit time only", 3,
     kTwoTransistorAstable + ".model qs npn(is=1e-14 bf=200 tf=1n)\n",
     {{kPeriod, "V(c1)", "", 6, 0.62, 0.66},
      {kPeriod, "V(c2)", "", 6, 0.62, 0.66},
      {kSwingBack, "V(c1)", "", 0, 0, 1},
      {kSwingBack, "V(c2)", "", 0, 0, 1},
      {kSwingBack, "V(b1)", "", 0, 0, 1},
      {kSwingBack, "V(b2)", "", 0, 0, 1}},
     {},
     true},
    // A MOSFET that turns on at 2 us draws the diode's stored charge out, 3 A from the source and
    // the rest through the diode, until it runs out. Then sw falls once to the MOSFET's on
    // voltage, where it takes the 3 A: beta = kp W / L = 0.5 A/V^2, and 0.5 (8 Vds - Vds^2 / 2) = 3
    // A gives Vds = 8 - sqrt(52) = 0.789 V. Nothing rings without an inductance: the diode, now
    // reverse-biased by 21.2 V, carries no forward current, and sw never falls below 0.789 V.
    {"diode's reverse recovery ended by a MOSFET without inductance", 5e-6,
     R"(I1 0 sw 3
D1 sw out dsr
Vo out 0 22
Vg g 0 pulse(0 10 2u 10n 10n 4u 10u)
M1 sw g 0 0 nsw W=20m L=2u
.model nsw nmos(level=1 vto=2 kp=50u)
.model dsr d(is=1e-10 n=1.5 rs=50m tt=500n cjo=20p bv=200)
)",
     {{kMin, "V(sw)", "", 2.05e-6, 0.74, 0.8},
      {kAt, "V(sw)", "", 4e-6, 0.785, 0.793},
      {kMax, "I(D1)", "", 2.05e-6, -0.1, 0.1}}},
    // Upper threshold Ve + Vbe = 5.0 + 0.65 V with Q2 on; lower one where Q1's collector brings
    // Q2's base down to the input, 1.5 V.
    {"emitter-coupled Schmitt trigger", 4e-3,
     R"(VCC vcc 0 12
Vin in 0 PULSE(0 7 0 1m 1m 0 2m)
RC1 vcc c1 10k
RC2 vcc c2 1k
R1 c1 b2 10k
R2 b2 0 20k
RE e 0 1k
Q1 c1 in e qn
Q2 c2 b2 e qn
.model qn npn(is=1e-14 bf=150 br=3 cje=10p cjc=5p tf=0.3n vaf=100)
)",
     {{kAt, "V(c2)", "", 0.000714, 6.7, 7.4},
      {kAt, "V(c2)", "", 0.0009, 11.8, 12.01},
      {kAt, "V(c2)", "", 0.001686, 11.8, 12.01},
      {kAt, "V(c2)", "", 0.001857, 6.7, 7.4},
      {kAt, "V(c2)", "", 0.0029, 11.8, 12.01}}},
    // Switching converters.
    // D Vin less the diode's share (1 - D) Vd of 0.39 V at 1.9 A: 5.76 V.
    {"buck with a switch", 1.5e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 5 0 10n 10n 9.99u 20u)
S1 in sw g 0 swm
D1 0 sw sch
L1 sw out 47u
C1 out 0 47u
RL out 0 3
.model swm sw(ron=0.05 roff=1meg vt=2.5 vh=0)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0013, 5.5, 6}}},
    // The gate's if() jumps 0 to 5 V, so every step that crosses an edge throws the switch across
    // its whole transition, 2 V to 3 V, at once. D (Vin - 1.8 A 0.1 ohm) less (1 - D) of the
    // diode's 0.88 V at 1.8 A: 5.29 V.
    {"buck with a smooth switch and a behavioural gate", 1.5e-3,
     R"(Vin in 0 24
Vr ramp 0 PULSE(0 1 0 9.99u 10n 0 10u)
Bg g 0 V=if(V(ramp)<0.25, 5, 0)
S1 in sw g 0 sws
D1 0 sw dfw
L1 sw out 100u
C1 out 0 47u
RL out 0 3
.model sws sw(ron=0.1 roff=1meg vt=2.5 vh=-0.5)
.model dfw D(is=1e-14 rs=0.02 cjo=100p)
)",
     {{kMean, "V(out)", "", 0.0013, 5.15, 5.45}}},
    // D Vin less the drop in 0.1 ohm and (1 - D) Vd: 5.76 V.
    {"buck with a p-channel MOSFET", 1.2e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(12 2 0 20n 20n 9.98u 20u)
M1 sw g in in pch l=1u w=1u
D1 0 sw sch
L1 sw out 100u
C1 out 0 22u
RL out 0 5
.model pch pmos(level=1 vto=-2 kp=1.25)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.001, 5.5, 6}}},
    // Vin / (1 - D) less the diode's drop of 0.34 V at 1 A: 9.6 V.
    {"boost with an n-channel MOSFET", 2.4e-3,
     R"(Vin in 0 5
Vg g 0 PULSE(0 10 0 20n 20n 9.98u 20u)
L1 in sw 220u
M1 sw g 0 0 nch l=1u w=1u
D1 sw out sch
C1 out 0 10u
RL out 0 20
.model nch nmos(level=1 vto=2 kp=2)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0022, 9.2, 9.9}}},
    // Each cycle the inductor ramps from nothing to Vin 33 us / L = 0.33 A, then hands the
    // unloaded capacitor L Ipk^2 / 2 (Vout + Vd - Vin) = 2.6 uC, Vd being the diode's 0.3 V on
    // the falling current: 100 cycles lift 220 uF from 30.2 V to 31.37 V. At each turn-on the
    // drain, which no capacitance holds, falls from 10 V to a few microvolts as the gate passes
    // the threshold, where past the swap of drain and source the channel's current grows as the
    // square of its voltage.
    {"discontinuous boost with a MOSFET and a diode without capacitances", 5e-3,
     R"(Vin in 0 10
Vg g 0 PULSE(0 10 0 10n 10n 33u 50u)
M1 sw g 0 0 nm
L1 in sw 1m
D1 sw out df
C1 out 0 220u
.ic V(out)=30.2
.model nm vdmos(vto=3 kp=2 rd=0.1)
.model df d(is=1u n=1.05 rs=20m)
)",
     {{kAt, "V(out)", "", 5e-3, 31.32, 31.42}}},
    // Vin / (1 - D) less 0.39 V of diode at 2 A: 23.5 V.
    {"boost with a switch, 12 V to 24 V", 2.8e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 5 0 10n 10n 9.99u 20u)
L1 in sw 100u
S1 sw 0 g 0 swm
D1 sw out sch
C1 out 0 10u
RL out 0 24
.model swm sw(ron=0.05 roff=1meg vt=2.5 vh=0)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0026, 23, 23.9}}},
    // -Vin D / (1 - D) plus the diode's drop: -11.5 V.
    {"inverting buck-boost with a switch", 3e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 5 0 10n 10n 9.99u 20u)
S1 in sw g 0 swm
L1 sw 0 100u
D1 out sw sch
C1 out 0 22u
RL out 0 12
.model swm sw(ron=0.05 roff=1meg vt=2.5 vh=0)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0028, -11.8, -11.2}}},
    // (Vout + Vd)(1 - D) = Vin (M/L1) D, less the 0.2 us of each 4 us on-time that the 2 uH of
    // leakage takes to hand the current back: 7.1 V. The clamp holds the drain near Vin + 27 V.
    // R0 alone joins the isolated secondary to ground, and the tie beside it holds V(rtn) at 0 V.
    {"flyback with a clamp and snubbers, isolated output", 0.7e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 10 0 20n 20n 3.98u 10u)
L1 in d 100u
L2 rtn sec 100u
K1 L1 L2 0.99
M1 d g 0 0 nch l=1u w=1u
CD d 0 220p
RSN d sn 68
CSN sn 0 1n
DC d cl fast
CC cl in 10n
RC cl in 2.2k
D2 sec out sch
RSS sec ss 56
CSS ss out 1n
C1 out rtn 4.7u
RL out rtn 10
R0 rtn 0 1meg
.model nch nmos(level=1 vto=2 kp=2)
)" + kFastDiode + kSchottkyDiode,
     {{kMean, "V(out)", "V(rtn)", 0.0005, 6.6, 7.8},
      {kMax, "V(d)", "", 0.0005, 20, 60}}},
    // Only Rref crosses a surface round the secondary, whose winding the primary drives through
    // the flux alone, so it carries no current and s2 sits at the voltage of Rref's other end at
    // every instant.
    {"flyback into a secondary held only by 10 Mohm", 200e-6, FlybackHeldBy("0"),
     FlybackHeldByBounds("")},
    {"flyback into a secondary held only by 10 Mohm to its input", 200e-6, FlybackHeldBy("in"),
     FlybackHeldByBounds("V(in)")},
    // More supplies, from the mains.
    // A Villard stage and a peak detector: 2 (325 V - 0.75 V) less I/(fC) = 0.65 mA / (50 Hz 10
    // uF) = 1.3 V that each cycle takes from C1, and C2 droops by as much between its charges.
    {"Greinacher doubler from the mains", 300e-3,
     R"(V1 l 0 sin(0 325 50)
RS l a 10
C1 a x 10u
D1 0 x rect
D2 x out rect
C2 out 0 10u
RL out 0 1meg
)" + kRectifierDiode,
     {{kMax, "V(out)", "", 0.28, 646, 648.2},
      {kMin, "V(out)", "", 0.28, 644.7, 646.9}}},
    // The choke keeps two diodes conducting all the time, so the mean is 2/pi of the winding's
    // 19.98 V, less two drops of 0.96 V at 1 A and 0.5 A in the choke's resistance: 10.27 V. Its
    // 100 Hz ripple of 0.42 Vp is cut by w^2 LC - 1 = 4.6 to 1.8 V.
    {"choke-input bridge with snubber", 120e-3,
     ChokeInputBridge("CS a s 100n\nRS s b 10\n"),
     {{kMean, "V(f1)", "", 0.1, 10, 10.5},
      {kMax, "V(f1)", "", 0.1, 11.6, 12.4}}},
    // As with the snubber, but the 76 uH of leakage rings with the two off diodes' 3.2 pF each at
    // 7 MHz from every commutation on, and the diodes' 0.04 ohm give Q = 8e4 and 3.4 ms to fall by
    // e: the ring lasts the half-cycle, and it is followed at 11 points a period, 60 000 points a
    // millisecond. At those steps the trapezoidal rule's error in the junctions' energy outweighs
    // that damping and grows the ring to 26 V, where steps of 5 ns keep it near 3.5 V.
    {"choke-input bridge without snubber", 120e-3,
     ChokeInputBridge(""),
     {{kMean, "V(f1)", "", 0.1, 10, 10.5}}, {Solver::Normal, Solver::Alternate}},
    // Steps of at most 5 ns, as an engineer who wants the ring resolved asks for: 800,000 points
    // in 4 ms. At 4 ms the winding gives 19.98 V sin(72 degrees) = 19.0 V, and the choke carries
    // 19.98 V (1 - cos(72 degrees)) / (w 30 mH), less what two drops take, about 1.2 A, at which
    // each diode drops 0.98 V: 17.05 V. Over such steps the off junctions' companions are steep
    // enough that the rounding of the choke's branch alone fails their own tests.
    {"choke-input bridge without snubber, steps of at most 5 ns", 4e-3,
     ChokeInputBridge(""),
     {{kAt, "V(p)", "", 4e-3, 16.8, 17.3}},
     {},
     false,
     810000,
     5e-9},
    // A three-phase bridge from a 230 V star through 0.1 ohm and 1 mH a line into 470 uF and 1k,
    // neither end grounded: the line-to-line peak of 563 V less two drops of 1.9 Vt ln(5 A / 7 nA)
    // + 0.2 V each, about 1.2 V, and 1 V in the lines: 559.5 V at the peaks, less half the ripple
    // of I / (6 f C) = 3.9 V, and the commutation's 3 w L I / pi = 0.17 V: a mean near 557 V. The
    // phases follow their sources within what the lines drop, and the common voltage of the bridge
    // stays between them. After a ring at its commutations, the floating bridge's equations go
    // singular at picosecond steps. The Alternate solver does not finish it within two minutes.
    // Both solvers now follow the ring that each diode's recovery leaves in the lines, 1.6 MHz at
    // a Q near 5e4 against 0.28 ohm, some 170,000 points in each 5 ms: tens of milliamperes in 1 mH
    // swing the phases by hundreds of volts about their sources, beyond the bounds above, and the
    // run takes far too long in both.
    {"three-phase bridge with a floating output",
     200e-3,
     R"(Va ua 0 sin(0 325 50 0 0 0)
Vb ub 0 sin(0 325 50 0 0 -120)
Vc uc 0 sin(0 325 50 0 0 120)
Ra ua a1 0.1
Rb ub b1 0.1
Rc uc c1 0.1
La a1 a 1m
Lb b1 b 1m
Lc c1 c 1m
D1 a p drect
D2 b p drect
D3 c p drect
D4 n a drect
D5 n b drect
D6 n c drect
C1 p n 470u
RL p n 1k
.model drect D(is=7n n=1.9 rs=0.04 cjo=15p m=0.33 vj=0.7 tt=4u bv=1000 ibv=5u)
)",
     {{kMean, "V(p)", "V(n)", 0.18, 550, 562},
      {kMax, "V(a)", "", 0, 324, 330},
      {kMin, "V(a)", "", 0, -330, -324}},
     {Solver::Normal, Solver::Alternate}},
    // 21.2 V from each half, one drop; the rails droop by I/(2fC) = 1.5 V and 1 V. Each follower
    // gives its zener's 15.64 V at 3 mA less a Vbe of 0.78 V at 0.15 A and 0.1 A.
    {"centre-tapped +-15 V supply with floating returns and followers", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a ct 42.8m
L3 ct b 42.8m
K1 L1 L2 L3 0.998
CS1 a s1 100n
RS1 s1 ct 10
CS2 b s2 100n
RS2 s2 ct 10
)" + Bridge("a", "b", "rect") + R"(C1 p ct 1000u
C2 ct n 1000u
RBP p bp 1k
DZP ct bp z15
QP p bp op qn
RLP op ct 100
RBN bn n 1k
DZN bn ct z15
QN n bn on qp
RLN ct on 150
R0 ct 0 1meg
.model z15 D(is=1e-14 rs=5 bv=15.6 ibv=1m)
.model qn npn(is=1e-14 bf=100)
.model qp pnp(is=1e-14 bf=100)
)" + kRectifierDiode,
     {{kMax, "V(p)", "V(ct)", 0.08, 20.2, 21.2},
      {kMin, "V(p)", "V(ct)", 0.08, 18.9, 19.9},
      {kMin, "V(op)", "V(ct)", 0.08, 14.7, 15},
      {kMax, "V(on)", "V(ct)", 0.08, -15, -14.7}}},
    // 470 nF passes 2/pi 48 mA = 31 mA on average; 12 mA to the load, and the rest holds the zener
    // at 12 V + Vt ln(Iz/ibv) + rs Iz, up to 12.24 V at the peaks; near the zeros C1 carries the
    // load and droops below bv.
    {"capacitive dropper with a zener", 150e-3,
     R"(V1 l 0 sin(0 325 50)
RS l a 100
CX a b 470n
RB a b 1meg
)" + Bridge("b", "0", "rect") + R"(C1 p n 100u
DZ n p z12
RL p n 1k
R0 n 0 10meg
.model z12 D(is=1e-14 rs=3 bv=12 ibv=1m)
)" + kRectifierDiode,
     {{kMax, "V(p)", "V(n)", 0.1, 12.05, 12.35},
      {kMin, "V(p)", "V(n)", 0.1, 11.6, 12.05}}},
    // The zener holds 6.2 V + Vt ln 9 + 4 ohm 9 mA = 6.29 V; the follower's Vbe is 0.76 V at
    // 0.55 A, and its rb and re take 0.04 V more. 16.55 V from the winding less two drops.
    {"bridge, zener and emitter-follower regulator", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a b 26m
K1 L1 L2 0.999
D1 a p rect
D2 b p rect
D3 0 a rect
D4 0 b rect
C1 p 0 2200u
RB p bz 470
DZ 0 bz z62
CZ bz 0 10u
Q1 p bz out qpow
RL out 0 10
.model z62 D(is=1e-14 rs=4 bv=6.2 ibv=1m)
.model qpow npn(is=1e-13 bf=80 rb=2 re=0.05 rc=0.1 cje=200p cjc=100p tf=20n)
)" + kRectifierDiode,
     {{kMin, "V(out)", "", 0.08, 5.4, 5.6},
      {kMax, "V(out)", "", 0.08, 5.4, 5.6},
      {kMax, "V(p)", "", 0.08, 14.5, 15.2},
      {kMin, "V(p)", "", 0.08, 12.2, 13.2}}},
    // The op-amp of MOSFETs and a class-AB output.
    // It slews at 2.8 V/us, so 1 us after the edge it is 2.8 V up; the loop gain is 1.1e5.
    {"MOSFET-input op-amp: follower, 10 V steps", 80e-6,
     kSupplies15 + R"(Vin in 0 PULSE(-5 5 1u 1n 1n 20u 40u)
X1 in out vp vn out oam
RL out 0 2k
)" + kMosOpAmp,
     {{kAt, "V(out)", "", 2e-06, -2.45, -1.95},
      {kAt, "V(out)", "", 1.8e-05, 4.995, 5.005},
      {kAt, "V(out)", "", 3.8e-05, -5.005, -4.995},
      {kAt, "V(out)", "", 7.9e-05, -5.005, -4.995}}},
    // Thresholds at (1 V 100k + Vout 10k) / 110k = 2.22 V and -0.41 V, which the sine crosses 73
    // us after its zero and 13 us after its half-period.
    {"MOSFET-input op-amp: comparator with hysteresis and a reference", 3e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 5 1k)
Vr r 0 1
R1 r p 10k
R2 p out 100k
X1 p in vp vn out oam
RL out 0 10k
)" + kMosOpAmp,
     {{kMax, "V(out)", "", 0.001, 14.3, 14.6},
      {kAt, "V(out)", "", 0.001065, 14.2, 14.6},
      {kAt, "V(out)", "", 0.00109, -14.6, -14.2},
      {kAt, "V(out)", "", 0.001505, -14.6, -14.2},
      {kAt, "V(out)", "", 0.00153, 14.2, 14.6}}},
    // T = 2 pi RC = 0.628 ms, lengthened by the amplifier's lag at a gain of 3 over 1 MHz; the
    // diodes shunt RF2 once the output passes about 1.6 V, and hold the gain at 3 a little above.
    {"MOSFET-input op-amp: Wien-bridge oscillator", 20e-3,
     kSupplies15 + R"(R1 out a 10k
C1 a p 10n
R2 p 0 10k
C2 p 0 10n
RG m 0 10k
RF1 out f 15k
RF2 f m 10k
DF1 f m dsig
DF2 m f dsig
X1 p m vp vn out oam
RL out 0 10k
.ic V(p)=0.5
.model dsig d(is=2.5e-9 n=1.75)
)" + kMosOpAmp,
     {{kPeriod, "V(out)", "", 0, 0.00062, 0.000655},
      {kMax, "V(out)", "", 0.015, 2, 4.5}}},
    // T = 2 pi RC sqrt(6) = 1.539 ms with an ideal amplifier, 1.57 ms with its 1 MHz at a noise
    // gain of 34; a loop gain of 33/29 lets it grow.
    {"MOSFET-input op-amp: phase-shift oscillator", 30e-3,
     kSupplies15 + R"(C1 out a 10n
R1 a 0 10k
C2 a b 10n
R2 b 0 10k
C3 b c 10n
R3 c m 10k
RF m out 330k
X1 0 m vp vn out oam
RL out 0 10k
.ic V(a)=0.1
)" + kMosOpAmp,
     {{kPeriod, "V(out)", "", 0, 0.00152, 0.00166}}},
    // -RC dVin/dt = -10 kohm 10 nF (+-4 V/ms) = -+0.4 V.
    {"MOSFET-input op-amp: differentiator, triangle", 3e-3,
     kSupplies15 + R"(Vin in 0 PULSE(-1 1 0 0.5m 0.5m 0 1m)
RIN in in0 1
R1 in0 c1 1k
C1 c1 m 10n
RF m out 10k
CF m out 100p
X1 0 m vp vn out oam
RL out 0 10k
)" + kMosOpAmp,
     {{kAt, "V(out)", "", 0.0014, -0.41, -0.39},
      {kAt, "V(out)", "", 0.0019, 0.39, 0.41},
      {kAt, "V(out)", "", 0.0029, 0.39, 0.41}}},
    // A half-wave stage with its diodes in the loop and a summer: |Vin|.
    {"MOSFET-input op-amp: precision full-wave rectifier", 6e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 1 500)
R1 in m1 10k
R2 m1 h 10k
D1 o1 m1 fast
D2 h o1 fast
X1 0 m1 vp vn o1 oam
R3 in m2 20k
R4 h m2 10k
R5 m2 out 20k
X2 0 m2 vp vn out oam
RL out 0 10k
)" + kFastDiode + kMosOpAmp,
     {{kMax, "V(out)", "", 0.002, 0.99, 1.005},
      {kAt, "V(out)", "", 0.0035, 0.99, 1.005},
      {kAt, "V(out)", "", 0.00425, 0.7, 0.712}}},
    // The hold capacitor keeps the input as it was where the switch opened, 5 us after each 0.1 ms,
    // less the follower's 0.16 us of lag: 2 sin(2 pi 1 kHz t).
    {"MOSFET-input op-amp: sample-and-hold with a switch", 3e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 2 1k)
Vs g 0 PULSE(0 5 0 50n 50n 4.9u 100u)
X1 in b vp vn b oam
S1 b h g 0 swm
CH h 0 1n
X2 h out vp vn out oam
RL out 0 10k
.model swm sw(ron=50 roff=1e12 vt=2.5 vh=0.5)
)" + kMosOpAmp,
     {{kAt, "V(out)", "", 0.00105, 0.055, 0.066},
      {kAt, "V(out)", "", 0.00115, 1.215, 1.23},
      {kAt, "V(out)", "", 0.00125, 1.91, 1.925},
      {kAt, "V(out)", "", 0.00155, -0.066, -0.055}}},
    // T = 2 RC ln((1 + b)/(1 - b)) = 0.968 ms ln 5.4 = 1.632 ms for b = 22/32, and the capacitor
    // turns at b 14.45 V.
    {"MOSFET-input op-amp: astable", 10e-3,
     kSupplies15 + R"(R1 out m 22k
C1 m 0 22n
R2 out p 10k
R3 p 0 22k
X1 p m vp vn out oam
RL out 0 10k
.ic V(m)=-1
)" + kMosOpAmp,
     {{kPeriod, "V(out)", "", 0, 0.0016, 0.00166},
      {kMax, "V(m)", "", 0.004, 9.7, 10.05}}},
    // Bipolar stages.
    // The sinks discharge C through the off side: T = 4 C Vs / I, where the swing Vs is the
    // collector clamp's 0.66 V less the Vbe by which the off side turns on first, 0.1 to 0.2 V.
    {"emitter-coupled astable", 200e-6,
     R"(VCC vcc 0 5
R1 vcc c1 1k
R2 vcc c2 1k
D1 vcc c1 dc
D2 vcc c2 dc
Q1 c1 c2 e1 qn
Q2 c2 c1 e2 qn
C1 e1 e2 10n
I1 e1 0 1m
I2 e2 0 1m
.ic V(e1)=4
.model dc d(is=1e-14)
.model qn npn(is=1e-14 bf=150 br=3 cje=2p cjc=1p tf=0.3n vaf=100)
)",
     {{kPeriod, "V(c1)", "", 4.6, 17.5e-6, 23e-6}}},
    // The followers follow the input, less Vbe - Vd = 0.13 V and 0.44 V in 0.47 ohm at 0.93 A
    // into the 8.6 ohm of the speaker.
    {"BJT push-pull into a speaker", 3e-3,
     kSupplies15 + R"(Vin in 0 SIN(0 8 1k)
RB1 vp b1 470
D1 b1 in dx
D2 in b2 dx
RB2 b2 vn 470
Q1 vp b1 e1 qpn
Q2 vn b2 e2 qpp
RE1 e1 out 0.47
RE2 e2 out 0.47
RSP out spk 8
LSP spk 0 0.5m
.model dx d(is=1e-14)
.model qpn npn(is=1e-13 bf=80 rb=2 cje=100p cjc=50p tf=10n)
.model qpp pnp(is=1e-13 bf=80 rb=2 cje=100p cjc=50p tf=10n)
)",
     {{kMax, "V(out)", "", 0.001, 7.2, 7.7},
      {kMin, "V(out)", "", 0.001, -7.7, -7.2}}},
    // Overdriven, each follower's base current is what its 470 ohm gives: (15 V - Vbe) / (470 +
    // 81 8.47) ohm = 12.3 mA, and 81 times that into 8 ohm is 7.96 V. At each edge the speaker's
    // current throws the output past the rail by at most a diode's 0.83 V at 1 A.
    {"BJT push-pull overdriven by a square wave, with catch diodes", 3e-3,
     kSupplies15 + R"(Vin in 0 PULSE(-20 20 0 100n 100n 0.5m 1m)
RI in i 100
RB1 vp b1 470
D1 b1 i dx
D2 i b2 dx
RB2 b2 vn 470
Q1 vp b1 e1 qpn
Q2 vn b2 e2 qpp
RE1 e1 out 0.47
RE2 e2 out 0.47
DC1 out vp dx
DC2 vn out dx
RSP out spk 8
LSP spk 0 0.5m
.model dx d(is=1e-14)
.model qpn npn(is=1e-13 bf=80 rb=2 cje=100p cjc=50p tf=10n)
.model qpp pnp(is=1e-13 bf=80 rb=2 cje=100p cjc=50p tf=10n)
)",
     {{kAt, "V(out)", "", 0.00145, 7.7, 8.2},
      {kAt, "V(out)", "", 0.00195, -8.2, -7.7},
      {kMax, "V(out)", "", 0.001, 15.2, 15.85},
      {kMin, "V(out)", "", 0.001, -15.85, -15.2}}},
    // The coil's current 0.12 (1 - exp(-t/1 ms)) A closes the contact at 60 mA, 0.69 ms after the
    // drive; at turn-off the diode holds the collector 0.86 V above the supply, and the current
    // (0.12 + Vd/R) exp(-t/1 ms) - Vd/R A falls to 30 mA 1.2 ms later. The switch has no step
    // control of its own, so it changes state within a step of 0.12 ms after its threshold.
    {"relay coil with a flyback diode and its contact", 12e-3,
     R"(VCC vcc 0 12
Vdr dr 0 PULSE(0 5 1m 1u 1u 5m 20m)
RBD dr b 2.2k
Q1 c b 0 qn
VSEN vcc cl 0
RCOIL cl cm 100
LCOIL cm c 100m
DF c vcc fast
W1 vcc lamp VSEN wm
RLAMP lamp 0 10
.model wm csw(ron=0.05 roff=1e9 it=0.045 ih=0.015)
.model qn npn(is=1e-14 bf=150 br=3 cje=10p cjc=5p tf=0.3n)
)" + kFastDiode,
     {{kMax, "V(c)", "", 0.001, 12.75, 12.95},
      {kAt, "V(lamp)", "", 0.0016, -0.01, 0.01},
      {kAt, "V(lamp)", "", 0.002, 11.9, 11.97},
      {kAt, "V(lamp)", "", 0.0068, 11.9, 11.97},
      {kAt, "V(lamp)", "", 0.0075, -0.01, 0.01}}},
    // Switching converters with MOSFETs.
    // (Vout + Vd)(1 - D) = Vin D, with D = 0.5 and 0.34 V of diode at 1 A: 11.66 V.
    {"SEPIC with an n-channel MOSFET", 3e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 10 0 20n 20n 9.98u 20u)
L1 in sw 470u
M1 sw g 0 0 nch l=1u w=1u
CS sw y 10u
L2 y 0 470u
D1 y out sch
C1 out 0 10u
RL out 0 24
.model nch nmos(level=1 vto=2 kp=2)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0025, 11.3, 11.9}}},
    // -(Vin D / (1 - D) - Vd) = -11.66 V.
    {"Cuk converter with an n-channel MOSFET", 2e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(0 10 0 20n 20n 9.98u 20u)
L1 in sw 220u
M1 sw g 0 0 nch l=1u w=1u
CS sw y 10u
D1 y 0 sch
L2 y out 220u
C1 out 0 10u
RL out 0 24
.model nch nmos(level=1 vto=2 kp=2)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0015, -11.95, -11.3}}},
    // D (n Vin - Vd) - (1 - D) Vd = 0.4 (12 - 0.35) - 0.6 0.35 V, less the on-time that the
    // leakage takes: 4.0 to 4.6 V.
    // At turn-on the reset winding's 10 uH of leakage rings with DR's 0.4 pF at 80 MHz against
    // DR's breakdown, and at turn-off with its 0.9 pF at 52 MHz for 0.3 us, at the shortest step
    // of each period of the rings: 800 points a cycle, 165 000 in the 2 ms that the output filter
    // needs to settle (0.4 ms to fall by e).
    {"forward converter with a reset winding", 2e-3,
     R"(Vin in 0 48
Vg g 0 PULSE(0 10 0 20n 20n 3.98u 10u)
L1 in d 1m
L3 0 rst 1m
L2 s 0 62.5u
K1 L1 L2 L3 0.995
M1 d g 0 0 nch l=1u w=1u
DR rst in fast
RSN d sn 100
CSN sn 0 470p
D2 s k sch
D3 0 k sch
LO k out 47u
C1 out 0 100u
RL out 0 2
CSS s ss 10n
RSS ss 0 10
.model nch nmos(level=1 vto=2 kp=2)
)" + kFastDiode + kSchottkyDiode,
     {{kMean, "V(out)", "", 0.0015, 4, 4.6},
      {kMax, "V(d)", "", 0.0015, 96, 130}},
     {},
     false,
     180000},
    // Each half of the secondary gives 50 V sqrt(40u/1m) = 10 V for 78% of the time, less a drop:
    // 7.45 V, less the leakage's commutation.
    // As in the forward converter, the edges ring the leakage at tens of megahertz: 335 points a
    // cycle, 67 000 in the 2 ms that the output filter needs to settle, and 2 s in the Alternate
    // solver.
    {"half-bridge into a centre-tapped transformer", 2e-3,
     R"(Vin in 0 100
CA in mid 10u
CB mid 0 10u
RA in mid 100k
RB mid 0 100k
VgH gh sw PULSE(0 10 0 20n 20n 3.9u 10u)
VgL gl 0 PULSE(0 10 5u 20n 20n 3.9u 10u)
MH in gh sw sw nch l=1u w=1u
ML sw gl 0 0 nch l=1u w=1u
CSW sw 0 470p
L1 sw mid 1m
L2 a ct 40u
L3 ct b 40u
K1 L1 L2 L3 0.995
D1 a k sch
D2 b k sch
LO k out 22u
C1 out ct 100u
RL out ct 2
R0 ct 0 1meg
CS1 a s1 10n
RS1 s1 ct 10
CS2 b s2 10n
RS2 s2 ct 10
.model nch nmos(level=1 vto=2 kp=2)
)" + kSchottkyDiode,
     {{kMean, "V(out)", "V(ct)", 0.0015, 7, 7.6}},
     {},
     false,
     80000},
    // The zener and a diode from drain to gate turn the MOSFET back on at turn-off, which holds
    // the drain at 36 V + 0.7 V + the Vgs of 2.95 V that carries the coil's 0.91 A.
    // Without any capacitance at the drain, the first iterate of the turn-on throws it to -5e5 V
    // against the coil's h/2L, and the node between the back-to-back diodes then comes 0.4 V down
    // the zener's exponential below vcrit, which its tangent does only one Vt an iteration.
    {"solenoid switched by a MOSFET with an active zener clamp", 3e-3,
     R"(VCC vcc 0 24
Vg g0 0 PULSE(0 10 0.1m 100n 100n 1m 3m)
RG g0 g 1k
M1 d g 0 0 nch l=1u w=1u
RS vcc ls 24
LS ls d 10m
DZ g k z36
DB d k dx
RGS g 0 10k
.model nch nmos(level=1 vto=2 kp=2)
.model z36 D(is=1e-14 rs=2 bv=36 ibv=1m)
.model dx d(is=1e-14)
)",
     {{kMax, "V(d)", "", 0.0005, 39, 40.5},
      {kAt, "V(d)", "", 0.001, 0.03, 0.1}}},
    // Circuits of another hand: supplies, op-amps of transistors and of controlled sources, oscillators,
    // a timer, logic and a switched-capacitor inverter.
    // Two drops below 17 V, and a droop at C1 of I/(2fC) = 1.8 V less the conduction time; the 47 mH
    // and 2200 uF pass only 1/(w^2 LC - 1) = 1/40 of that ripple, and the choke's 1.2 ohm drops 0.5 V.
    {"full-wave bridge with a CLC pi filter", 300e-3,
     R"(V1 a 0 sin(0 17 50)
RS a a1 0.3
)" + Bridge("a1", "0", "dr") + R"(C1 p n 2200u
L1 p l 47m
RL1 l out 1.2
C2 out n 2200u
RL out n 33
.model dr D(is=5n n=1.8 rs=0.04 cjo=25p tt=3u bv=400 ibv=5u)
)",
     {{kMax, "V(p)", "V(n)", 0.25, 14.3, 15.1},
      {kMin, "V(p)", "V(n)", 0.25, 12.9, 13.7},
      {kMax, "V(out)", "V(n)", 0.25, 13.2, 13.8},
      {kMin, "V(out)", "V(n)", 0.25, 13.15, 13.75}}},
    // Four times the peak less the drops, 4 (100 - 0.5) V, bounds it from above; after twenty cycles it
    // is past the doubler's 2 (100 - 0.5) V.
    {"Cockcroft-Walton quadrupler from the mains", 400e-3,
     R"(V1 a 0 sin(0 100 50)
RS a a1 47
)" + CockcroftWalton(2, "a1", "1u", "dhv") + R"(RL y2 0 10meg
.model dhv D(is=2n n=1.9 rs=0.5 cjo=10p tt=2u bv=1500 ibv=5u)
)",
     {{kMax, "V(y2)", "", 0.38, 200, 398},
      {kMin, "V(y2)", "", 0.38, 200, 398}}},
    // The output is (Vz + Vbe) (R1 + R2) / R2 = (5.70 + 0.69) 8 / 4.7 = 10.9 V, with Vz at the 9 mA
    // that the zener carries; the raw supply droops by I/(2fC) = 1 V from 16.3 V.
    {"bridge into a discrete series regulator", 100e-3,
     R"(V1 a 0 sin(0 18 50)
RS a a1 0.2
D1 a1 raw dr
D2 0 raw dr
D3 rn a1 dr
D4 rn 0 dr
C1 raw rn 2200u
R0 rn 0 1meg
* error amplifier Q2 pulls the pass transistor's base down
RB raw b 680
Q1 raw b out qpow
Q2 b fb z qsig
RZ out z 1k
DZ rn z dz
R1 out fb 3.3k
R2 fb rn 4.7k
CO out rn 100u
RL out rn 50
.model dr D(is=5n n=1.8 rs=0.04 cjo=25p tt=3u bv=400 ibv=5u)
.model dz D(is=1e-14 rs=5 bv=5.6 ibv=1m cjo=100p)
.model qpow npn(is=1e-13 bf=80 br=3 rb=2 rc=0.1 cje=200p cjc=80p tf=20n vaf=80)
.model qsig npn(is=1e-14 bf=200 br=4 cje=8p cjc=4p tf=0.4n vaf=100)
)",
     {{kMax, "V(out)", "V(rn)", 0.06, 10.7, 11.1},
      {kMin, "V(out)", "V(rn)", 0.06, 10.6, 11.1},
      {kMin, "V(raw)", "V(rn)", 0.06, 14.6, 16.3}}},
    // Charging 220 uF to 300 V in the first quarter cycle takes 13 A on average, and the cold 10.5 ohm
    // allows no more than 31 A; once cool, two drops below the peak and a droop below I/(2fC) = 14.5 V.
    {"off-line rectifier with an inrush limiter that cools", 200e-3,
     R"(V1 l 0 sin(0 325 50)
BNTC l l1 I=V(l,l1)/(0.5+10*exp(-time/20m))
)" + FloatingBridge("l1", "0", "220u", "1k", kMainsRectifier),
     {{kMax, "I(BNTC)", "", 0, 13, 31},
      {kMax, "V(p)", "V(n)", 0.16, 318, 324.5},
      {kMin, "V(p)", "V(n)", 0.16, 305, 314}}},
    // Each rail is the zener's 15.63 V less a Vbe of 0.73 V at 0.2 A; the raw supply is the winding's
    // 20.5 V less a drop and a droop of I/(2fC) = 0.9 V. Windings of 0.3 ohm and RC snubbers damp the
    // ringing of the leakage with the junctions, which would otherwise last for the whole run.
    {"+-15 V from a centre-tapped transformer and zener followers", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 8
L1 pri 0 10
L2 a1 ct 40m
L3 ct b1 40m
RW2 a1 a 0.3
RW3 b1 b 0.3
K1 L1 L2 L3 0.998
CSA a sa 1n
RSA sa ct 2.2k
CSB b sb 1n
RSB sb ct 2.2k
D1 a pr dr
D2 b pr dr
D3 nr a dr
D4 nr b dr
CP pr ct 2200u
CN ct nr 2200u
RG ct 0 1
* positive follower
RZP pr zp 1k
DZP ct zp dz
QP pr zp op qn
COP op ct 47u
RLP op ct 75
* negative follower
RZN zn nr 1k
DZN zn ct dz
QN nr zn on qpp
CON ct on 47u
RLN ct on 75
.model dr D(is=5n n=1.8 rs=0.04 cjo=25p tt=3u bv=400 ibv=5u)
.model dz D(is=1e-14 rs=8 bv=15.6 ibv=1m cjo=60p)
.model qn npn(is=1e-13 bf=100 br=3 rb=2 cje=150p cjc=60p tf=15n vaf=80)
.model qpp pnp(is=1e-13 bf=80 br=3 rb=2 cje=150p cjc=70p tf=20n vaf=60)
)",
     {{kMin, "V(op)", "V(ct)", 0.06, 14.7, 15.1},
      {kMax, "V(op)", "V(ct)", 0.06, 14.7, 15.1},
      {kMin, "V(on)", "V(ct)", 0.06, -15.1, -14.7},
      {kMax, "V(on)", "V(ct)", 0.06, -15.1, -14.7},
      {kMin, "V(pr)", "V(ct)", 0.06, 17.5, 20}}},
    // The Miller capacitor slews at the tail's 24 uA, less or more the 8 uA base current of the p-n-p
    // amplifier: 0.45 to 1.1 V/us; the output then settles within the gain's error.
    {"bipolar two-stage op-amp: follower, 10 V steps", 100e-6,
     kBipolarOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 PULSE(-5 5 2u 1n 1n 40u 80u)
X1 in out vp vn out boa
RL out 0 10k
CL out 0 100p
)",
     {{kAt, "V(out)", "", 7e-6, -2.75, -1.0},
      {kAt, "V(out)", "", 40e-6, 4.97, 5.03},
      {kAt, "V(out)", "", 80e-6, -5.03, -4.97}}},
    // Clipped at the rail less the amplifier's saturation, a Vbe and the drop in 15 ohm at 7 mA.
    {"bipolar two-stage op-amp: inverting x10, square wave overdrive", 400e-6,
     kBipolarOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 PULSE(-2 2 0 1n 1n 100u 200u)
R1 in m 10k
R2 m out 100k
X1 0 m vp vn out boa
RL out 0 2k
)",
     {{kMax, "V(out)", "", 20e-6, 13.4, 14.6},
      {kMin, "V(out)", "", 20e-6, -14.6, -13.4}}},
    // The tail's 20 uA into 5 pF slews 4 V/us; the step of 2.5 V is over in 0.7 us.
    {"CMOS two-stage op-amp: follower, steps", 40e-6,
     kCmosOpAmp + R"(Vdd vdd 0 2.5
Vss vss 0 -2.5
Vin in 0 PULSE(-1 1.5 1u 1n 1n 10u 20u)
X1 in out vdd vss out coa
RL out 0 100k
CL out 0 10p
)",
     {{kAt, "V(out)", "", 1.4e-6, -0.1, 0.9},
      {kAt, "V(out)", "", 10e-6, 1.48, 1.52},
      {kAt, "V(out)", "", 20e-6, -1.02, -0.98}}},
    // A gain of 10 behind a pole of 1 ms turns the square wave of 0.5 V into peaks of
    // 10 * 0.5 V * tanh(T / 4 tau) = 1.224 V once it has left the rail it starts on.
    {"CMOS two-stage op-amp: lossy integrator from saturation", 8e-3,
     kCmosOpAmp + R"(Vdd vdd 0 2.5
Vss vss 0 -2.5
Vin in 0 PULSE(-0.5 0.5 0 1u 1u 0.5m 1m)
R1 in m 10k
C1 m out 10n
R2 m out 100k
X1 0 m vdd vss out coa
RL out 0 100k
)",
     {{kMax, "V(out)", "", 6e-3, 1.19, 1.25},
      {kMin, "V(out)", "", 6e-3, -1.26, -1.19}}},
    // Clipped at the rails less 1.2 V, into 10 kohm behind 75 ohm: 13.70 V; early on the output is ten
    // times the input of 1.75 us before, the closed loop's time constant.
    {"single-pole op-amp: inverting x10, sine overdrive", 3e-3,
     kSinglePoleOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 sin(0 2.5 1k)
R1 in m 10k
R2 m out 100k
X1 0 m vp vn out sp
RL out 0 10k
)",
     {{kMax, "V(out)", "", 0, 13.6, 13.8},
      {kMin, "V(out)", "", 0, -13.8, -13.6},
      {kAt, "V(out)", "", 20e-6, -2.95, -2.78}}},
    // Q = sqrt(R1 R2 C1 C2) / (C2 (R1 + R2)) = 0.742 overshoots by exp(-pi z / sqrt(1 - z^2)) = 5.7%.
    {"single-pole op-amp: unity-gain Sallen-Key low-pass", 2e-3,
     kSinglePoleOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 PULSE(0 1 0.1m 1u 1u 2m 4m)
R1 in x 10k
R2 x y 10k
C1 x out 22n
C2 y 0 10n
X1 y out vp vn out sp
RL out 0 10k
)",
     {{kMax, "V(out)", "", 0, 1.045, 1.07},
      {kAt, "V(out)", "", 2e-3, 0.998, 1.002}}},
    // High outside 4 to 6 V, 80% of the triangle, at 11.44 V less 100 ohm and a diode: 10.7 V, less
    // the slewing of 0.5 V/us at each edge: a mean of 8.5 V.
    {"op-amp of controlled sources: window comparator", 20e-3,
     kPolyOpAmp + R"(Vp vp 0 12
Vn vn 0 -12
Vin in 0 PULSE(0 10 0 5m 5m 0 10m)
Vhi hi 0 6
Vlo lo 0 4
X1 in hi vp vn o1 p2
X2 lo in vp vn o2 p2
D1 o1 out dsig
D2 o2 out dsig
RL out 0 10k
.model dsig D(is=2n n=1.9 rs=1 cjo=2p tt=5n)
)",
     {{kMean, "V(out)", "", 10e-3, 8.2, 8.7},
      {kAt, "V(out)", "", 11e-3, 10.4, 11},
      {kAt, "V(out)", "", 12.5e-3, -0.01, 0.01}}},
    // The mean of |sin| is 2/pi; the first op-amp slews 1.2 V through its diodes at each crossing.
    {"single-pole op-amps: precision full-wave rectifier", 5e-3,
     kSinglePoleOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 sin(0 1 1k)
R1 in m1 10k
R2 m1 x 10k
D1 o1 m1 dsig
D2 x o1 dsig
X1 0 m1 vp vn o1 sp
R3 in m2 20k
R4 x m2 10k
R5 m2 out 20k
X2 0 m2 vp vn out sp
RL out 0 10k
.model dsig D(is=2n n=1.9 rs=1 cjo=2p tt=5n)
)",
     {{kMean, "V(out)", "", 1e-3, 0.625, 0.645},
      {kMax, "V(out)", "", 0, 0.99, 1.005},
      {kMin, "V(out)", "", 1e-3, -0.1, 0}}},
    // The peak of 3 V less the charge of 15 pC that the diode's junction takes back from 1 nF as its
    // anode falls to the rail; the switch empties it while the input is negative, and it follows again.
    {"op-amps of controlled sources: peak detector with reset", 6e-3,
     kPolyOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 sin(0 3 1k)
X1 in fb vp vn o1 p2
D1 o1 h dsig
C1 h 0 1n
X2 h fb vp vn fb p2
Vr r 0 PULSE(0 5 4.9m 1u 1u 50u 10m)
S1 h 0 r 0 swr
.model swr sw(vt=2.5 vh=0.2 ron=1 roff=1e9)
.model dsig D(is=2n n=1.9 rs=1 cjo=2p tt=5n)
)",
     {{kAt, "V(h)", "", 4e-3, 2.95, 3},
      {kAt, "V(h)", "", 4.94e-3, -0.01, 0.01},
      {kAt, "V(h)", "", 5.1e-3, 1.73, 1.79},
      {kAt, "V(fb)", "", 5.5e-3, 2.96, 3.005}}},
    // Thresholds of 6 V +- (V(out) - 6 V) / 11: 6.43 V rising and 5.56 V falling; the output sits
    // 1.2 V inside the supply.
    {"single-pole op-amp on one supply: Schmitt trigger, sine", 10e-3,
     kSinglePoleOpAmp + R"(Vp vp 0 12
Vin in 0 sin(6 2 500)
Vref ref 0 6
R1 ref p 10k
R2 p out 100k
X1 p in vp 0 out sp
RL out 0 10k
)",
     {{kMax, "V(out)", "", 1e-3, 10.6, 10.8},
      {kMin, "V(out)", "", 1e-3, 1.15, 1.25},
      {kAt, "V(out)", "", 4.5e-3, 1.15, 1.25},
      {kAt, "V(out)", "", 4.0318e-3, 10.5, 10.8},
      {kAt, "V(out)", "", 4.1e-3, 1.1, 1.3}}},
    // From the rail, 14.29 V into 10 kohm, the input node first takes ln 2 ms to reach ground through
    // 10 kohm and 100 nF, then the output ramps at 1 V/ms.
    {"op-amp of controlled sources: integrator in and out of saturation", 32e-3,
     kPolyOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 PULSE(-1 1 0 1u 1u 15m 30m)
R1 in m 10k
C1 m out 100n
X1 0 m vp vn out p2
RL out 0 10k
)",
     {{kAt, "V(out)", "", 8e-3, 6.85, 7.1},
      {kAt, "V(out)", "", 22e-3, 6.85, 7.1},
      {kMax, "V(out)", "", 25e-3, 14.2, 14.4},
      {kAt, "V(out)", "", 31e-3, 13.5, 13.9}}},
    // Between a third and two thirds of 12 V: (RA + RB) C ln 2 = 139 us up and RB C ln((8 - 0.1) /
    // (4 - 0.1)) = 71 us down.
    {"astable timer of switch comparators and a transistor latch", 2e-3,
     R"(VCC vcc 0 12
RD1 vcc th 5k
RD2 th tr 5k
RD3 tr 0 5k
RA vcc dis 10k
RB dis cap 10k
CT cap 0 10n
* latch: Q1 on means discharging
RC1 vcc c1 4.7k
RC2 vcc c2 4.7k
RF1 c2 b1 22k
RF2 c1 b2 22k
Q1 c1 b1 0 qs
Q2 c2 b2 0 qs
RB1 b1 0 47k
RB2 b2 0 47k
* the threshold comparator turns Q2 off, which turns Q1 on; the trigger turns Q1 off
S1 b2 0 cap th scmp
S2 b1 0 tr cap scmp
* Q2's collector is high while discharging: it drives the discharge transistor
RBD c2 bd 10k
QD dis bd 0 qs
.model scmp sw(vt=0 vh=5m ron=10 roff=100meg)
.model qs npn(is=1e-15 bf=120 br=2 cje=2p cjc=1.5p tf=0.5n tr=20n vaf=90)
.ic V(cap)=0
)",
     {{kPeriod, "V(cap)", "", 6, 200e-6, 218e-6},
      {kMax, "V(cap)", "", 0.5e-3, 7.95, 8.1},
      {kMin, "V(cap)", "", 0.5e-3, 3.9, 4.05}}},
    // Between a third and two thirds of 12 V the capacitor charges through RA + RB and discharges
    // through RB: ln 2 (RA + 2 RB) C = 101.2 ms. The latch has no delay and no charge, and its loop
    // gain at its middle is (5 * 20 / 4)^2 = 625, so each flip is a jump over a fold, at 7.99993 V
    // and 4.00007 V, where the comparators' outputs reach 2.48 V.
    {"slow astable timer of behavioural comparators and a behavioural latch", 1,
     R"(VCC vcc 0 12
RD1 vcc th 5k
RD2 th tr 5k
RD3 tr 0 5k
RA vcc dis 10k
RB dis cap 68k
CT cap 0 1u
BS s 0 V=5/(1+exp(-(V(tr)-V(cap))*200))
BR r 0 V=5/(1+exp(-(V(cap)-V(th))*200))
BQ q 0 V=5/(1+exp(-(2.5-V(r)-V(qb))*20))
BQB qb 0 V=5/(1+exp(-(2.5-V(s)-V(q))*20))
MD dis qb 0 0 nd
.model nd nmos level=1 vto=2 kp=2 lambda=0.01 cgso=1n cgdo=0.3n rd=0.05 rs=0.02
.ic V(cap)=0
)",
     {{kPeriod, "V(cap)", "", 6, 100.5e-3, 102e-3},
      {kMax, "V(cap)", "", 0.2, 7.9995, 8.0005},
      {kMin, "V(cap)", "", 0.2, 3.9995, 4.0005}}},
    // 2 pi sqrt(L C1 C2 / (C1 + C2)) = 0.628 us, and a little more for the transistor's capacitances.
    {"common-base Colpitts oscillator", 60e-6,
     R"(VCC vcc 0 12
R1 vcc b 22k
R2 b 0 10k
CB b 0 100n
RE e 0 1.5k
L1 vcc c 10u
RP vcc c 5k
C1 c e 2n
C2 e 0 2n
Q1 c b e qrf
IK 0 c PULSE(0 1m 0 10n 10n 100n 1)
.model qrf npn(is=2e-15 bf=150 br=3 cje=3p cjc=1.5p tf=0.2n vaf=100 rb=20)
)",
     {{kPeriod, "V(c)", "", 12, 0.615e-6, 0.645e-6}}},
    // 2 pi sqrt((La + Lb + 2M) C) = 0.770 us.
    {"Hartley oscillator with a tapped coil", 60e-6,
     R"(VCC vcc 0 9
R1 vcc b 47k
R2 b 0 10k
RE e 0 1k
CE e 0 100n
CBC bt b 10n
LA c vcc 5u
LB vcc bt 5u
K1 LA LB 0.5
CT c bt 1n
RT c bt 20k
Q1 c b e qrf
IK 0 c PULSE(0 1m 0 10n 10n 100n 1)
.model qrf npn(is=2e-15 bf=150 br=3 cje=3p cjc=1.5p tf=0.2n vaf=100 rb=20)
)",
     {{kPeriod, "V(c)", "", 9, 0.76e-6, 0.80e-6}}},
    // The anode fires a Veb of 0.58 V above the gate's 6 V; from a valley of 0.7 to 2.5 V the
    // capacitor takes R C ln((12 - Vv) / (12 - 6.58)) = 2.64 to 3.45 ms to get there again.
    {"relaxation oscillator with a unijunction of two transistors", 20e-3,
     R"(VCC vcc 0 12
R vcc a 47k
C a 0 100n
RG1 vcc g 470
RG2 g 0 470
Q1 nb g a qp
Q2 g nb k qn
RBE nb k 10k
RK k 0 47
.model qp pnp(is=1e-14 bf=50 br=2 cje=5p cjc=3p tf=5n)
.model qn npn(is=1e-14 bf=50 br=2 cje=5p cjc=3p tf=2n)
.ic V(a)=0
)",
     {{kPeriod, "V(k)", "", 1, 2.64e-3, 3.45e-3},
      {kMax, "V(a)", "", 10e-3, 6.45, 6.75}}},
    // The base of Q2 starts 8.2 V below ground and rises towards 9 V through 47 kohm to 0.65 V:
    // R C ln(17.2 / 8.35) = 0.747 ms after the trigger at 2.2 ms.
    {"collector-coupled monostable", 6e-3,
     R"(VCC vcc 0 9
RC1 vcc c1 2.2k
RC2 vcc c2 2.2k
RT vcc b2 47k
CT c1 b2 22n
RF c2 b1 22k
RB1 b1 0 47k
Q1 c1 b1 0 qs
Q2 c2 b2 0 qs
Vtr tr 0 PULSE(0 5 0.2m 100n 100n 5u 2m)
CTR tr t1 1n
RTR t1 0 10k
DTR t1 b1 dsw
.model qs npn(is=1e-15 bf=120 br=2 cje=2p cjc=1.5p tf=0.5n tr=20n vaf=90)
.model dsw D(is=2n n=1.9 rs=1 cjo=2p tt=5n)
)",
     {{kAt, "V(c2)", "", 2.9e-3, 8, 9},
      {kAt, "V(c2)", "", 3.0e-3, 0, 0.3}}},
    // Ten delays of C Vdd / 2 I, with 45 fF and about 1 mA: a few nanoseconds, from rail to rail.
    {"five-stage CMOS ring oscillator", 20e-9,
     "VDD vdd 0 3.3\n" + Ring(5, kHalfMicronInverter + "CW y 0 20f\n") + ".ic V(n1)=0\n" +
         kLevel3Cmos,
     {{kPeriod, "V(n1)", "", 1.65, 1e-9, 5e-9},
      {kMax, "V(n1)", "", 5e-9, 3.25, 3.4},
      {kMin, "V(n1)", "", 5e-9, -0.1, 0.05}}},
    // Set, reset and set again by pulses of 20 ns.
    {"set-reset latch of CMOS NAND gates", 800e-9,
     "VDD vdd 0 5\n" + kNand + R"(VS sn 0 PULSE(5 0 100n 2n 2n 20n 400n)
VR rn 0 PULSE(5 0 300n 2n 2n 20n 400n)
X1 sn qn q vdd nand
X2 rn q qn vdd nand
CQ q 0 50f
CQN qn 0 50f
)" + kLevel2Cmos,
     {{kAt, "V(q)", "", 250e-9, 4.95, 5.01},
      {kAt, "V(q)", "", 450e-9, -0.01, 0.05},
      {kAt, "V(q)", "", 650e-9, 4.95, 5.01},
      {kAt, "V(qn)", "", 250e-9, -0.01, 0.05}}},
    // Q1 turns on at 0.65 V on its base: the input rises through (0.65 * 57 - 0.1 * 10) / 47 = 0.77 V
    // and falls through (0.65 * 57 - 5 * 10) / 47 = -0.28 V.
    {"two-transistor Schmitt trigger, slow triangle", 4e-3,
     R"(VCC vcc 0 5
Vin in 0 PULSE(-2 2 0 1m 1m 0 2m)
RIN in b1 10k
RF out b1 47k
Q1 c1 b1 0 qs
RC1 vcc c1 4.7k
RB2 c1 b2 10k
Q2 out b2 0 qs
RC2 vcc out 1k
.model qs npn(is=1e-15 bf=150 br=3 cje=2p cjc=1.5p tf=0.4n tr=30n vaf=80)
)",
     {{kAt, "V(out)", "", 2.625e-3, 0, 0.3},
      {kAt, "V(out)", "", 2.75e-3, 4.5, 5},
      {kAt, "V(out)", "", 3.5e-3, 4.5, 5},
      {kAt, "V(out)", "", 3.85e-3, 0, 0.3}}},
    // Nothing holds charge, so Q2 turns off in a jump over a fold of the DC solution, where the
    // gain round the loop through both transistors passes one; the input crosses 1 mV in 0.29 us.
    // Both forward active, with Vbe = Vt ln(I / Is) at Vt = 25.86 mV, e at 1.5k 1.01 (I1 + I2),
    // and b2 on the divider from c1 less Q2's base current: Vin as a function of I1 peaks at
    // 4.6822 V (I1 = 17 uA, I2 = 2.67 mA), where a .dc sweep jumps too. 2 mV below it c2 lies at
    // 10 - 1.5k 2.683m = 5.98 V; 2 mV above it Q1 saturates and holds b2 far below e: 10 V.
    {"emitter-coupled Schmitt trigger without capacitances, rising ramp", 1e-3,
     "VCC vcc 0 10\nVIN in 0 PWL(0 2 1m 5.5)\n" + kChargeFreeEmitterCoupledTrigger,
     {{kAt, "V(c2)", "", 0.765765143e-3, 5.8, 6.2}, {kAt, "V(c2)", "", 0.766908e-3, 9.95, 10.01}}},
    // The same trigger on a triangle of 6 V/ms, so that it switches both ways over folds: up at
    // 4.6822 V, 0.780363 ms, as above. Falling, Vin as a function of I1 dips to 2.8311 V (I1 =
    // 1.375 mA, I2 = 16.5 uA), at 1.528145 ms: 2 mV above it Q2 is nearly off, c2 at 9.99 V; 2 mV
    // below it Q1 is off and Q2 draws 2.705 mA, e at 4.10 V: 10 - 1.5k 2.705m = 5.94 V.
    {"emitter-coupled Schmitt trigger without capacitances, triangle", 2e-3,
     "VCC vcc 0 10\nVIN in 0 PWL(0 0 1m 6 2m 0)\n" + kChargeFreeEmitterCoupledTrigger,
     {{kAt, "V(c2)", "", 0.7800300e-3, 5.8, 6.2},
      {kAt, "V(c2)", "", 0.7806967e-3, 9.95, 10.01},
      {kAt, "V(c2)", "", 1.5278117e-3, 9.95, 10.01},
      {kAt, "V(c2)", "", 1.5284783e-3, 5.8, 6.1}}},
    // High at 5 V less a Vbe and a diode at little current, low at a saturated transistor.
    {"chain of three TTL-like inverters", 800e-9,
     R"(VCC vcc 0 5
Vin in 0 PULSE(0.2 3.4 50n 5n 5n 200n 400n)
.subckt ttl a y vcc
R1 vcc b1 4k
Q1 c1 b1 a qt
R2 vcc c2 1.6k
Q2 c2 c1 e2 qt
R3 e2 0 1k
R4 vcc c3 130
Q3 c3 c2 e3 qt
D1 e3 y dt
Q4 y e2 0 qt
.model qt npn(is=1e-16 bf=50 br=0.5 rb=50 rc=20 cje=1p cjc=0.8p tf=0.2n tr=10n vaf=50)
.model dt D(is=1e-15 rs=5 cjo=1p tt=2n)
.ends
X1 in a vcc ttl
X2 a b vcc ttl
X3 b out vcc ttl
CL out 0 15p
)",
     {{kAt, "V(out)", "", 200e-9, 0, 0.3},
      {kAt, "V(out)", "", 400e-9, 3.4, 4.3},
      {kAt, "V(out)", "", 650e-9, 0, 0.3}}},
    // -5 V less 4.9 mA in 1/(f C) = 20 ohm and the switches' 15 ohm, and a ripple of I T / 2 C = 50 mV.
    // While all four switches are off, the flying capacitor's pair hangs on junctions alone, and rounding
    // moves it by more than the junctions' steep companions let their own tests accept.
    {"switched-capacitor inverter of four MOSFETs", 0.4e-3,
     R"(VDD vdd 0 5
VP2 p2 0 PULSE(0 5 10u 50n 50n 9.8u 20u)
VN1 n1 0 PULSE(5 0 0 50n 50n 9.8u 20u)
* phase 1: the flying capacitor charges from the supply
M1 vdd n1 cp vdd psw l=1u w=2m
VG2 g2 out PULSE(0 10 0 50n 50n 9.8u 20u)
M2 cn g2 0 out nsw l=1u w=1m
* phase 2: its top goes to ground, its bottom gives the output
M3 cp p2 0 0 nsw l=1u w=1m
VG4 g4 out PULSE(0 10 10u 50n 50n 9.8u 20u)
M4 cn g4 out out nsw l=1u w=1m
CF cp cn 1u
CR out 0 1u
RL out 0 1k
.model nsw nmos(level=1 vto=0.8 kp=100u lambda=0.02 cgso=1e-9 cgdo=1e-9 cbd=50p cbs=50p pb=0.8)
.model psw pmos(level=1 vto=-0.8 kp=40u lambda=0.02 cgso=1e-9 cgdo=1e-9 cbd=50p cbs=50p pb=0.8)
)",
     {{kMean, "V(out)", "", 0.3e-3, -4.93, -4.78},
      {kMax, "V(out)", "", 0.3e-3, -4.9, -4.7},
      {kMin, "V(out)", "", 0.3e-3, -5, -4.8}}},
    // A cell of the same kind, of switches that have no capacitances, the n-channel ones with their
    // bulks at ground, and no output capacitor. In phase 2 the drain junction of M1, forward from the supply into a, feeds
    // M2: 5 - a = Vt ln(Id / Is) with Id = 0.1 (9.3 a - a^2 / 2)(1 + 0.02 a), so a = 4.136 V at
    // 3.2 A. The junctions of M3 and M4 clamp b and out and carry the flying capacitor's
    // discharge: C du/dt = -3 Is exp(u / Vt) leaves u = Vt ln(C Vt / (3 Is t)) = 0.670 V after the
    // phase's 4.9 us, and the load and M4 move out from it by a few millivolts. While all four
    // switches are off, the pair's common voltage hangs on junction leakage alone. Over the short
    // steps after an edge the capacitor's C/h swamps that leakage in the stamps of a and b, so in
    // double the rounding of its companion current throws the common voltage by volts, and at a
    // few picoseconds the pair's pivot cancels to exactly zero: the Normal solver still gives up
    // steps there as singular, once after every edge.
    {"switched-capacitor cell of switches without capacitances", 0.1e-3,
     R"(V1 vin 0 5
Vp1 p1 0 PULSE(0 10 0 1n 1n 4.9u 10u)
Vp2 p2 0 PULSE(0 10 5u 1n 1n 4.9u 10u)
Vn1 p1n 0 PULSE(5 -5 0 1n 1n 4.9u 10u)
M1 vin p1n a a p1nc w=2000u l=1u
M2 a p2 0 0 n1nc w=1000u l=1u
M3 b p1 0 0 n1nc w=1000u l=1u
M4 b p2 out 0 n1nc w=1000u l=1u
C1 a b 1u
Rl out 0 1k
.model n1nc nmos level=1 vto=0.7 kp=100u lambda=0.02
.model p1nc pmos level=1 vto=-0.7 kp=40u lambda=0.02
)",
     {{kAt, "V(a)", "", 97e-6, 4.125, 4.145}, {kAt, "V(out)", "", 99.9e-6, -0.685, -0.655}},
     {Solver::Normal},
     false,
     60000,
     0.2e-6},
    // Three peaks less three drops of 0.67 V at 6.8 mA, and the droops of about I/(fC) = 0.36 V of the
    // doubler and the half-wave rectifier beneath it.
    {"voltage tripler from 400 Hz", 100e-3,
     R"(V1 a 0 sin(0 24 400)
RS a a1 2
C1 a1 x 47u
D1 0 x dsm
D2 x y dsm
C2 0 y 47u
D3 w a1 dsm
C3 w 0 47u
RL y w 10k
.model dsm D(is=4n n=1.8 rs=0.1 cjo=30p tt=4u bv=200 ibv=5u)
)",
     {{kMax, "V(y)", "V(w)", 0.09, 66.5, 70},
      {kMin, "V(y)", "V(w)", 0.09, 66, 70}}},
    // The diode clamp of the first stage at 1.15 to 1.2 V slews the follower at 0.48 to 0.5 V/us.
    {"op-amp of controlled sources: follower, square wave of 16 V", 300e-6,
     kPolyOpAmp + R"(Vp vp 0 12
Vn vn 0 -12
Vin in 0 PULSE(-8 8 0 10n 10n 50u 100u)
X1 in out vp vn out p2
RL out 0 2k
)",
     {{kAt, "V(out)", "", 220e-6, 1.6, 2},
      {kAt, "V(out)", "", 250e-6, 7.98, 8.02},
      {kAt, "V(out)", "", 300e-6, -8.02, -7.98}}},
    // 10 uA into 10 nF ramps 1 V/ms from each reset, which the switch ends 20 us after it begins.
    {"single-pole op-amp: integrator reset by a switch", 3e-3,
     kSinglePoleOpAmp + R"(Vp vp 0 15
Vn vn 0 -15
Vin in 0 -1
R1 in m 100k
C1 m out 10n
Vr r 0 PULSE(0 5 0.9m 1u 1u 20u 1m)
S1 m out r 0 srst
X1 0 m vp vn out sp
RL out 0 10k
.model srst sw(vt=2.5 vh=0.5 ron=100 roff=1e10)
)",
     {{kAt, "V(out)", "", 2.5e-3, 0.56, 0.6},
      {kMax, "V(out)", "", 1.5e-3, 0.95, 1.01},
      {kAt, "V(out)", "", 2.93e-3, 0, 0.02}}},
    // High at 3.6 V over 640 ohm into 10 kohm, low at a saturated transistor.
    {"chain of four RTL inverters", 8e-6,
     R"(VCC vcc 0 3.6
Vin in 0 PULSE(0 3.6 0.5u 20n 20n 2u 4u)
.subckt rtl a y vcc
RB a b 450
Q1 y b 0 qr
RC vcc y 640
.model qr npn(is=1e-15 bf=60 br=2 cje=3p cjc=2p tf=1n tr=50n vaf=60)
.ends
X1 in a vcc rtl
X2 a b vcc rtl
X3 b c vcc rtl
X4 c out vcc rtl
RLD out 0 10k
)",
     {{kAt, "V(out)", "", 2e-6, 3.3, 3.45},
      {kAt, "V(out)", "", 4e-6, 0, 0.2}}},
    // Gates driven by ideal comparators, with no resistance: each edge is a jump of 10 V. The
    // 0.4 V sine against the 1 V triangle sets D = 0.5 +- 0.2, so 40 V D - 20 V swings 8 V, which
    // the 41 kHz filter passes at 5 kHz with 1.008; 40 ns of dead band per edge take 0.4 V off the
    // peaks and the 250 kHz ripple, 40 V D (1 - D) / (8 L C f^2) = 1.1 V peak to peak, adds half.
    // Each edge of the gate drive moves the charge of a large gate at once, so that a step which
    // crosses it only converges when it is short; the run holds three hundred such edges.
    {"class-D half-bridge with ideal gate drives", 1.5e-3,
     R"(VP vp 0 24
VN vn 0 -24
VS sig 0 sin(0 0.4 2k)
VT tri 0 PULSE(-1 1 0 2.5u 2.5u 1p 5u)
BH gh sw V=if(V(sig)>V(tri)+0.03, 12, 0)
BL gl vn V=if(V(sig)<V(tri)-0.03, 12, 0)
)" + kClassDHalfBridge,
     // The switching node averages 24 V times the modulation, 9.6 V at its peak, which the filter
     // (41 kHz) passes at 2 kHz; its 200 kHz ripple adds about a volt, the drops of the switches
     // and the dead band take some tenths.
     {{kMax, "V(out)", "", 0.5e-3, 8.8, 11.2},
      {kMin, "V(out)", "", 0.5e-3, -11.2, -8.8}}},
    // The same stage oscillating by itself: the comparators hold 20 V(sig) - V(fb) + V(sw) / 100
    // within 30 mV of zero, where fb is the switching node through 100 us. So fb = 20 V(sig) +
    // V(sw) / 100 on average, and the switching node averages fb (1 + j w 100 us): 0.4 V at 2 kHz
    // gives 8.08 V at fb and 13.0 V at sw, which the filter passes with 1.002. Each edge throws
    // V(sw) / 100 by 0.48 V, which fb takes back in some 2 us: near 250 kHz, whose ripple, 24 V
    // 2 us / 22 uH / (8 250 kHz 680 nF), adds 0.8 V. Where a low side turns off, the inductor's
    // current moves to its diode, the node falls by 0.6 V and the comparator's input by 6 mV,
    // back past its threshold: the loop has no solution until fb has made that up, for some tens
    // of nanoseconds at each such edge, and only a step beyond that crosses the edge.
    {"self-oscillating class-D stage with hysteresis from the switching node", 1.5e-3,
     R"(VP vp 0 24
VN vn 0 -24
VS sig 0 sin(0 0.4 2k)
RF sw fb 100k
CF fb 0 1n
BH gh sw V=if(20*V(sig)-V(fb)+0.01*V(sw)>0.03, 12, 0)
BL gl vn V=if(20*V(sig)-V(fb)+0.01*V(sw)<-0.03, 12, 0)
)" + kClassDHalfBridge,
     {{kMax, "V(out)", "", 0.5e-3, 12.6, 14.6},
      {kMin, "V(out)", "", 0.5e-3, -14.6, -12.6}}},
    // A hysteretic buck that holds the current of an 8 V load: an ideal comparator, given
    // hysteresis about 0.3 V by 10k and 10 Mohm, turns a switch without charge on and off as the
    // drop across 0.2 ohm crosses its thresholds. Its loop gain, 12000 / 1001 at the centre, falls
    // to one where tanh = 0.9574, 0.96 mV inside each threshold, and there it snaps: at 11.744 V
    // out the drop is 0.31048 V, 1.5524 A, and at 0.256 V it is 0.30091 V, 1.5046 A. Each snap is
    // an instant jump of the loop, across which the inductor's current goes on unbroken.
    {"hysteretic buck with a behavioural comparator and a switch without charge", 0.3e-3,
     R"(Vin in 0 20
Rs in a 0.2
Vld a k 8
L1 k sw 500u
M1 sw g 0 nsw
Df sw in dfw
Es s 0 in a 1
Vr r 0 0.3
Rh1 r p 10k
Rh2 p g 10meg
Bc g 0 V=6+6*tanh(2000*(V(p)-V(s)))
.model nsw vdmos(vto=2 kp=10 rd=50m)
.model dfw d(is=1e-7 n=1.1 rs=20m)
)",
     {{kMax, "I(L1)", "", 0.15e-3, 1.550, 1.556},
      {kMin, "I(L1)", "", 0.15e-3, 1.501, 1.507}},
     {},
     true},
    // The same comparator, here about 0.35 V through 0.5 ohm, drives the gate of a switch with
    // capacitances directly, for a string of four LEDs that starts at rest. Its loop gain falls to
    // one at the same 0.957 mV inside each threshold: at 11.744 V out the drop is 0.36043 V,
    // 0.72085 A, and at 0.256 V it is 0.35086 V, 0.70173 A. Where the gate turns off, its drain's
    // charge through the gate-drain capacitance throws the drain onto the body diode, below ground,
    // until the inductor's current has lifted it onto the freewheel diode some tens of ns later:
    // the edges add a tenth of a milliampere at most. The run rings early on, as the string's
    // capacitances first take up the current, so its jumps over the folds need not resolve them.
    {"hysteretic LED driver whose comparator drives a gate with capacitances", 0.15e-3,
     R"(Vin in 0 24
Rs in k0 0.5
D1 k0 a1 dled
D2 a1 a2 dled
D3 a2 a3 dled
D4 a3 k dled
L1 k sw 1m
M1 sw c 0 nsw
Df sw in dfw
Es s 0 in k0 1
Vr r 0 0.35
Rh1 r p 10k
Rh2 p c 10meg
Bc c 0 V=6+6*tanh((V(p)-V(s))*2000)
.model dled d(is=1e-18 n=2 rs=1 cjo=100p)
.model nsw vdmos(vto=2 kp=10 rd=50m is=1e-12 cgs=300p cgdmax=300p cgdmin=20p cjo=200p)
.model dfw d(is=1e-7 n=1.1 rs=20m cjo=100p)
)",
     {{kMax, "I(L1)", "", 0.06e-3, 0.7208, 0.7211},
      {kMin, "I(L1)", "", 0.06e-3, 0.7016, 0.7018}},
     {},
     true},
    // A first-order sigma-delta modulator: the master takes the comparator's bit while the clock is
    // low, the slave hands it to the 1-bit DAC once the clock is high, so the DAC holds for a
    // whole clock what the integrator's sign was at its start. The integrator rises 0.35 V in a
    // clock at 0 and falls 0.65 V at 1, so it stays within 1 V, and the DAC averages the input
    // 0.35 to within 10 pF 1 V / (10 uS 90 us) = 0.011, and the leak's 1 / (10 uS 100 Mohm) of
    // the integrator's 0.65 V at most. The slave's 100 ohm and 1 pF settle in 100 ps, and where the bit changes, the
    // DAC's `if()` jumps 69 ps after the slave closes. A hundred points a clock leave room for its
    // four corners, its switches and that settling, which the trapezoidal rule follows in a few
    // dozen points; backward Euler, held until the jump is crossed, needs a hundred and more.
    {"sigma-delta modulator with a clocked latch and behavioural comparators", 100e-6,
     R"(Vin in 0 0.35
Gi 0 int in dac 10u
Ci int 0 10p
Rli int 0 100meg
Bcmp cmp 0 V=if(V(int)>0, 1, 0)
Vclk clk 0 PULSE(0 1 0 5n 5n 50n 1u)
Vck ck 0 PULSE(1 0 0 5n 5n 50n 1u)
S1 cmp m ck 0 swm
Cm m 0 1p
Em mb 0 m 0 1
S2 mb h clk 0 swm
Ch h 0 1p
Bdac dac 0 V=if(V(h)>0.5, 1, 0)
.model swm sw(ron=100 roff=1e12 vt=0.7 vh=0)
)",
     {{kMean, "V(dac)", "", 10e-6, 0.338, 0.362}},
     {},
     true,
     10000},
    // A behavioural comparator with a smooth edge, hysteresis by 20k / 80k from a 5 V reference,
    // and an RC timing network. Its loop gain through the divider, 5 V * 1000 / V * 0.2 = 1000,
    // folds the loop where 1000 sech^2(1000 u) = 1, u = 4.15 mV: the output switches once the
    // capacitor reaches 6 - 4.65 mV, or 4 + 4.65 mV, from 10 V or 0 V. Each half period is
    // R C ln(5.9953 / 4.0047) = 1.897 us, the period 3.793 us. The default step of 0.4 us crosses
    // each edge; spread over such a step, the switch would start the capacitor back before it had
    // reached the threshold and shorten the period by 9%.
    {"relaxation oscillator with a behavioural comparator and resistive hysteresis", 40e-6,
     R"(Vr r 0 5
Rh1 r p 20k
Rh2 p c 80k
Bc c 0 V=5+5*tanh(1000*(V(p)-V(s)))
R1 c s 4.7k
C1 s 0 1n
)",
     {{kPeriod, "V(c)", "", 5, 3.74e-6, 3.84e-6}},
     {},
     true},
    // Another, with hysteresis by 10k / 10k from 6 V, whose output also drives 10 ohm and 1 nF, as
    // of a gate. The loop gain, 6 V * 100 / V * 0.5 = 300, folds the loop where 300 sech^2(100 u)
    // = 1, u = 35.4 mV, 10 mV from a rail: the capacitor turns back at 3.005 + 0.0354 = 3.0405 V
    // and at 8.9595 V, each half period is R C ln(8.9595 / 3.0405) = 108.07 us, the period
    // 216.1 us. The ideal source drives the load without a say in the period, but the load's
    // charge, small next to the rail that it returns to, holds the steps before each rising edge
    // short enough that every try across it fails, and the points creep up to the fold; there the
    // jump over it starts with steps that the source rejects for a change of 12 V.
    {"relaxation oscillator with a behavioural comparator driving a gate's resistance and charge",
     2e-3,
     R"(V6 r6 0 6
Bop o 0 V=6+6*tanh(100*(V(p)-V(c)))
R1 o p 10k
R2 p r6 10k
Rt o c 10k
Ct c 0 10n
Rg o g 10
Cg g 0 1n
.ic V(c)=0
)",
     {{kPeriod, "V(o)", "", 6, 214e-6, 218e-6}}},
    // Discrete circuits.
    // A neon lamp: it strikes at 90 V and goes out at 60 V, burning at the zener's 55 V. C charges
    // from 60 V to 90 V in R C ln((150 - 60) / (150 - 90)) = 40.5 ms and empties through 210 ohm in
    // 41 us. The switch changes state once the last point lies within 0.05 V of a threshold, but
    // the trapezoidal step across its turn-off still carries half the lamp's current, which takes
    // C a few tenths of a volt below 60 V and lengthens the next charge by up to 0.6 ms. No
    // operating point exists, so the run starts from rest. When the lamp goes out, the zener
    // leaves breakdown with nothing but 1 Mohm to hold it, and must come down 55 V within a Newton
    // iteration's limit.
    {"neon-lamp relaxation oscillator", 0.3,
     R"(VB b 0 150
R1 b a 1meg
C1 a 0 100n
S1 a k a 0 sneon
DZ 0 k dz55
RK k 0 1meg
.model sneon sw(vt=75 vh=15 ron=200 roff=1e12)
.model dz55 D(is=1e-14 bv=55 ibv=1m rs=10)
)",
     {{kPeriod, "V(a)", "", 75, 40.45e-3, 41.3e-3}, {kMax, "V(a)", "", 0.05, 89.95, 90.05}},
     {},
     true},

    // Above two thirds of the supply the threshold pair sets the flip-flop and the discharge
    // transistor empties C through RB; below a third the trigger pair resets it. (RA + RB) C ln 2 =
    // 224 us up, and RB C ln((6 - 0.05) / (3 - 0.05)) = 154 us down, with a saturated discharge.
    {"astable timer of transistor comparators and a flip-flop", 5e-3,
     R"(VCC vcc 0 9
RD1 vcc th 5k
RD2 th tr 5k
RD3 tr 0 5k
RA vcc dis 4.7k
RB dis cap 10k
CT cap 0 22n
IT1 vcc e1 100u
Q1 s1 th e1 qp
Q2 x1 cap e1 qp
RX1 x1 0 20k
RS1 s1 0 20k
IT2 vcc e2 100u
Q3 s2 cap e2 qp
Q4 x2 tr e2 qp
RX2 x2 0 20k
RS2 s2 0 20k
RC5 vcc q 4.7k
RC6 vcc qb 4.7k
Q5 q b5 0 qn
Q6 qb b6 0 qn
RF5 qb b5 22k
RF6 q b6 22k
RB5 b5 0 47k
RB6 b6 0 47k
QS b6s s1 0 qn
RSS b6s b6 100
QR b5r s2 0 qn
RRR b5r b5 100
RBD qb bd 10k
RBD2 bd 0 10k
QD dis bd 0 qn
.ic V(cap)=0
)" + kSmallBipolars,
     {{kPeriod, "V(cap)", "", 4.5, 365e-6, 392e-6},
      {kMax, "V(cap)", "", 1e-3, 5.95, 6.1},
      {kMin, "V(cap)", "", 1e-3, 2.95, 3.06}}},
    // Six delays of C VDD / 2 I: about 77 fF, and 2 mA at the peak, half of it on average, give 90
    // to 300 ps. Three stages switch before their outputs settle, so they swing short of the rails
    // but well past the thresholds. From rest, with every node at 0 V.
    {"three-stage CMOS ring oscillator, level 1, from rest", 50e-9,
     R"(VDD vdd 0 5
M1 b a vdd vdd pm l=1u w=10u ad=20p as=20p pd=24u ps=24u
M2 b a 0 0 nm l=1u w=4u ad=8p as=8p pd=12u ps=12u
M3 c b vdd vdd pm l=1u w=10u ad=20p as=20p pd=24u ps=24u
M4 c b 0 0 nm l=1u w=4u ad=8p as=8p pd=12u ps=12u
M5 a c vdd vdd pm l=1u w=10u ad=20p as=20p pd=24u ps=24u
M6 a c 0 0 nm l=1u w=4u ad=8p as=8p pd=12u ps=12u
CL1 a 0 50f
CL2 b 0 50f
CL3 c 0 50f
.model nm nmos(level=1 vto=0.8 kp=60u gamma=0.5 phi=0.7 lambda=0.03 tox=2e-8 cgso=3e-10 cgdo=3e-10
+ cgbo=2e-10 cj=3e-4 mj=0.5 cjsw=3e-10 mjsw=0.33 pb=0.8)
.model pm pmos(level=1 vto=-0.9 kp=25u gamma=0.6 phi=0.7 lambda=0.04 tox=2e-8 cgso=3e-10 cgdo=3e-10
+ cgbo=2e-10 cj=4e-4 mj=0.5 cjsw=3.5e-10 mjsw=0.33 pb=0.8)
)",
     {{kPeriod, "V(a)", "", 2.5, 0.55e-9, 1.8e-9},
      {kMax, "V(a)", "", 10e-9, 3.5, 5.05},
      {kMin, "V(a)", "", 10e-9, -0.05, 1.5}},
     {},
     true},
    // Twenty-two delays of C VDD / 2 I: 36 fF of gates, overlaps and junctions, and 1 mA at the
    // peak that the bulk charge cuts by a third and the ramp of the gate halves again, give 4 ns,
    // within a factor of two. The edges of the neighbours throw each node 0.2 V past the rails
    // through the gate-drain overlaps.
    {"eleven-stage CMOS ring oscillator, level 2", 40e-9,
     "VDD vdd 0 3.3\n" +
         Ring(11, "MP y a vdd vdd pch l=0.8u w=6u ad=6p as=6p pd=14u ps=14u\n"
                  "MN y a 0 0 nch l=0.8u w=3u ad=3p as=3p pd=8u ps=8u\n") +
         R"(.ic V(n1)=0
.model nch nmos(level=2 vto=0.7 kp=80u tox=1.5e-8 gamma=0.45 phi=0.75 lambda=0.03 uo=500 ucrit=1e4
+ uexp=0.15 cgso=2.5e-10 cgdo=2.5e-10 cgbo=1e-10 cj=5e-4 mj=0.45 cjsw=3e-10 mjsw=0.3 pb=0.85)
.model pch pmos(level=2 vto=-0.8 kp=30u tox=1.5e-8 gamma=0.5 phi=0.75 lambda=0.04 uo=200 ucrit=1e4
+ uexp=0.15 cgso=2.5e-10 cgdo=2.5e-10 cgbo=1e-10 cj=6e-4 mj=0.45 cjsw=3.5e-10 mjsw=0.3 pb=0.85)
)",
     {{kPeriod, "V(n1)", "", 1.65, 2.5e-9, 9e-9},
      {kMax, "V(n1)", "", 10e-9, 3.25, 3.55},
      {kMin, "V(n1)", "", 10e-9, -0.25, 0.05}}},
    // The inverters of the five-stage ring without its wiring: fourteen delays of C VDD / 2 I,
    // with 25 fF of gates and junctions, and 1 mA at the peak that velocity saturation halves and
    // the ramp of the gate halves again: 1.15 ns. The edges of the neighbours throw each node past
    // the rails through the gate-drain overlaps. The supply ramps up in 1 ns from 0 V, where every
    // node rests.
    {"seven-stage CMOS ring oscillator, powered up by a ramp", 20e-9,
     "VDD vdd 0 3.3 PULSE(0 3.3 0 1n)\n" + Ring(7, kHalfMicronInverter) + kLevel3Cmos,
     {{kPeriod, "V(n1)", "", 1.65, 0.5e-9, 2.5e-9},
      {kMax, "V(n1)", "", 5e-9, 3.25, 3.55},
      {kMin, "V(n1)", "", 5e-9, -0.25, 0.05}}},
    // The tail takes (24 V - Vbe) / 11.3 kohm = 2 mA. With the input up, Q1 takes it and the mirror
    // drives the output into Q4's saturation, near 12 V; with it down, Q2 takes it into its own
    // saturation, a Vbe below its grounded base.
    {"long-tailed pair with a mirror load, overdriven by a square wave", 30e-6,
     R"(VCC vcc 0 12
VEE vee 0 -12
Vin in 0 PULSE(-1 1 0 20n 20n 5u 10u)
RS in b1 1k
Q1 c1 b1 e qn
Q2 c2 0 e qn
Q3 c1 c1 vcc qp
Q4 c2 c1 vcc qp
RREF vcc r 11.3k
Q5 r r vee qn
Q6 e r vee qn
RL c2 0 100k
CL c2 0 10p
)" + kSmallBipolars,
     {{kAt, "V(c2)", "", 14e-6, 11.85, 12.01},
      {kAt, "V(c2)", "", 19e-6, -0.85, -0.55}}},
    // The followers conduct only once the input is a Vbe from zero: 5 V less 0.72 V at 1 A, and
    // 0.05 V in rb and re. Near the zeros of the sine the output rests at 0 V.
    {"class-B push-pull into 4 ohm, with crossover", 3e-3,
     R"(VCC vcc 0 15
VEE vee 0 -15
Vin in 0 SIN(0 5 1k)
Q1 vcc in out qpn
Q2 vee in out qpp
RL out 0 4
)" + kPowerBipolars,
     {{kMax, "V(out)", "", 1e-3, 4.1, 4.35},
      {kMin, "V(out)", "", 1e-3, -4.35, -4.1},
      {kAt, "V(out)", "", 1.005e-3, -0.02, 0.02}}},
    // Each multiplier holds 1.85 Vbe = 1.28 V, which keeps the drivers and the outputs barely on;
    // at the peaks the output lies that far above the input, less the Vbe of a driver at 30 mA and
    // of an output at 1.8 A, and 0.4 V in its emitter resistor: 14.2 V.
    {"class-AB output stage with Vbe multipliers and drivers into 8 ohm", 2e-3,
     R"(VCC vcc 0 24
VEE vee 0 -24
Vin in 0 SIN(0 15 2k)
I1 vcc bu 5m
QMA bu ma in qn
RMA1 bu ma 850
RMA2 ma in 1k
QMB in mb bl qn
RMB1 in mb 850
RMB2 mb bl 1k
I2 bl vee 5m
QD1 vcc bu e1 qn
QD2 vee bl e2 qp
RD1 e1 out 220
RD2 e2 out 220
QO1 vcc e1 o1 qpn
QO2 vee e2 o2 qpp
RE1 o1 out 0.22
RE2 o2 out 0.22
RL out 0 8
)" + kSmallBipolars + kPowerBipolars,
     {{kMax, "V(out)", "", 0.5e-3, 13.9, 14.6},
      {kMin, "V(out)", "", 0.5e-3, -14.6, -13.9},
      {kAt, "V(out)", "", 1e-3, -0.05, 0.05}}},
    // Vz (1 + R1/R2) with the zener at 5.6 + Vt ln(5.6) + 28 mV = 5.67 V: 12.56 V, less or more the
    // pair's imbalance of Vt ln(1.5/0.8) at 18 V and Vt ln(1.64/0.66) at 22 V, times 2.21.
    {"series regulator with a differential error amplifier, line and load steps", 8e-3,
     R"(VIN in 0 PULSE(18 22 2m 100u 100u 2m 4m)
RZ in z 2.2k
DZ 0 z dz56
Q1 c1 fb e qn
Q2 in z e qn
RT e 0 2.2k
RC1 in c1 4.7k
Q3 in c1 b4 qn
Q4 in b4 out qpn
RB4 b4 out 2.2k
R1 out fb 6.8k
R2 fb 0 5.6k
CO out 0 100u
RL out 0 12
ILD out 0 PULSE(0 0.5 1m 10u 10u 1m 2m)
.model dz56 D(is=1e-14 rs=5 bv=5.6 ibv=1m)
)" + kSmallBipolars + kPowerBipolars,
     {{kAt, "V(out)", "", 0.9e-3, 12.4, 12.65},
      {kAt, "V(out)", "", 3.5e-3, 12.55, 12.8},
      {kMin, "V(out)", "", 0.5e-3, 12.2, 12.9}}},
    // 2 pi sqrt(L C) with C1 and cgs in series with C2, and cgd across the coil: 245 ns. From
    // rest, so that it starts.
    {"common-drain JFET Colpitts oscillator", 40e-6,
     R"(VDD vdd 0 12
L1 g 0 4.7u
C1 g s 470p
C2 s 0 1n
RG g 0 1meg
RS s 0 1k
J1 vdd g s jn
.model jn njf(vto=-2 beta=2m lambda=0.02 rd=10 rs=10 cgs=4p cgd=2p is=1e-14 pb=0.7)
)",
     {{kPeriod, "V(s)", "", 4, 240e-9, 252e-9}},
     {},
     true},
    // Twice 12 V less two Schottky drops of 0.3 V and 0.4 V in the inverter's switches at the
    // peaks of the pump's current, and its droop of I/(f C1) = 0.1 V.
    {"diode charge pump driven by a CMOS inverter", 20e-3,
     R"(VDD vdd 0 12
VCK ck 0 PULSE(0 12 0 50n 50n 49.9u 100u)
MP x ck vdd vdd pdrv l=2u w=400u
MN x ck 0 0 ndrv l=2u w=200u
C1 x f 10u
D1 vdd f dsch
D2 f out dsch
C2 out 0 22u
RL out 0 2.2k
.model ndrv nmos(level=1 vto=1.5 kp=50u lambda=0.02 cgso=5e-10 cgdo=5e-10 cbd=20p cbs=20p)
.model pdrv pmos(level=1 vto=-1.5 kp=20u lambda=0.02 cgso=5e-10 cgdo=5e-10 cbd=20p cbs=20p)
.model dsch D(is=5e-7 n=1.05 rs=0.1 cjo=50p bv=40 ibv=1m)
)",
     {{kMean, "V(out)", "", 15e-3, 22, 23.4}, {kMin, "V(out)", "", 15e-3, 21.9, 23.4}}},
    // Vin / (1 - D) less the diode's 0.35 V, where D grows from the drive's 0.5 by the storage
    // time of a transistor held in saturation by 41 mA of base current: up to 4.5 us with tr = 1 us
    // and the 7 mA that pull the base back, D = 0.72 at most.
    {"boost converter with a saturated bipolar switch", 5e-3,
     R"(VIN in 0 5
VDR dr 0 PULSE(0 5 0 20n 20n 9.9u 20u)
RBD dr b 100
L1 in sw 100u
Q1 sw b 0 qpn
D1 sw out dsch
CO out 0 100u
RL out 0 50
.model dsch D(is=5e-7 n=1.05 rs=0.05 cjo=100p bv=40 ibv=1m)
)" + kPowerBipolars,
     {{kMean, "V(out)", "", 4e-3, 9.6, 17.5}}},
    // (D 24 V - 6 V) / 2.17 ohm with D = 0.597 once the dead time is taken off, and 0.08 ohm in each
    // switch: 3.84 A, with a ripple of 9.7 V 30 us / 2 mH = 0.15 A. In the dead time the freewheel
    // diode holds the leg 0.9 V below ground.
    {"H-bridge driving a motor with freewheel diodes", 5e-3,
     R"(VS vs 0 24
VA ga 0 PULSE(0 10 0 100n 100n 29.8u 50u)
VB gb 0 PULSE(0 10 30u 100n 100n 19.8u 50u)
EPA vs pga ga 0 1
MPA a pga vs vs pch l=2u w=500m
MNA a gb 0 0 nch l=2u w=200m
VBON gbl 0 10
MNB b gbl 0 0 nch l=2u w=200m
MPB b vs vs vs pch l=2u w=500m
DA1 a vs dfw
DA2 0 a dfw
DB1 b vs dfw
DB2 0 b dfw
RM a m1 2
LM m1 m2 2m
VEMF m2 b 6
.model nch nmos(level=1 vto=2 kp=20u lambda=0.01 rd=10m rs=10m cgso=1n cgdo=0.3n cbd=500p pb=0.8)
.model pch pmos(level=1 vto=-2 kp=8u lambda=0.01 rd=10m rs=10m cgso=1n cgdo=0.3n cbd=800p pb=0.8)
.model dfw D(is=1e-11 n=1.2 rs=0.02 cjo=100p tt=50n bv=60 ibv=10u)
)",
     {{kMean, "I(LM)", "", 4e-3, 3.7, 3.95},
      {kMax, "I(LM)", "", 4e-3, 3.75, 4},
      {kMin, "I(LM)", "", 4e-3, 3.65, 3.9},
      {kMin, "V(a)", "", 4e-3, -1.1, -0.6}}},
    // A Wilson mirror of (12 V - 2 Vbe) / 11 kohm = 0.97 mA, a little less for its base currents,
    // ramps 10 nF at 97 V/ms from each reset.
    {"sawtooth from a Wilson current mirror and a reset transistor", 0.5e-3,
     R"(VCC vcc 0 12
RREF ref 0 11k
Q1 ref x vcc qp
Q2 x x vcc qp
Q3 ramp ref x qp
CT ramp 0 10n
VRS rs 0 PULSE(0 5 0 20n 20n 2u 100u)
RRS rs brs 1k
QR ramp brs 0 qn
)" + kSmallBipolars,
     {{kAt, "V(ramp)", "", 0.452e-3, 4.6, 4.9},
      {kMin, "V(ramp)", "", 0.2e-3, 0, 0.05},
      {kMax, "V(ramp)", "", 0.2e-3, 9, 9.6}}},
    // T = R1 C1 (ln((VDD + Vth) / Vth) + ln((2 VDD - Vth) / (VDD - Vth))) = 2.198 ms for the
    // inverter's threshold Vth = 4.8 V, where sqrt(60/48) (Vth - 1.5) = 8.5 - Vth. The outputs
    // stay within what R1's current, 50 uA at the end of each half, drops in a switch of 2 kohm.
    {"CMOS astable of two inverters", 20e-3,
     R"(VDD vdd 0 10
M1 y1 a vdd vdd pch l=5u w=20u
M2 y1 a 0 0 nch l=5u w=10u
M3 y2 y1 vdd vdd pch l=5u w=20u
M4 y2 y1 0 0 nch l=5u w=10u
R1 y1 x 100k
C1 x y2 10n
R2 x a 470k
DP1 a vdd dp
DN1 0 a dp
.model nch nmos(level=1 vto=1.5 kp=30u lambda=0.02 cgso=2e-10 cgdo=2e-10 cbd=50f cbs=50f)
.model pch pmos(level=1 vto=-1.5 kp=12u lambda=0.02 cgso=2e-10 cgdo=2e-10 cbd=50f cbs=50f)
.model dp D(is=1e-15 rs=100 cjo=2p)
.ic V(x)=0
)",
     {{kPeriod, "V(y2)", "", 5, 2.13e-3, 2.28e-3},
      {kMax, "V(y2)", "", 5e-3, 9.8, 10.01},
      {kMin, "V(y2)", "", 5e-3, -0.01, 0.15}}},
    // It runs between the resonator's series resonance, 1/(2 pi sqrt(LX CX)) = 455 kHz, and its
    // parallel one with C0 and the load of C1 and C2 in series, 455 kHz sqrt(1 + 17.5/250). From
    // rest, so that it starts.
    {"Pierce oscillator of a CMOS inverter and a ceramic resonator", 0.5e-3,
     R"(VDD vdd 0 5
MP o i vdd vdd pch l=1u w=40u
MN o i 0 0 nch l=1u w=20u
RF i o 1meg
LX i x1 7m
CX x1 x2 17.5p
RX x2 o2 10
C0 i o2 200p
RS o o2 220
C1 i 0 100p
C2 o2 0 100p
)" + kPlainCmos,
     {{kPeriod, "V(o)", "", 2.5, 2.124e-6, 2.198e-6}},
     {},
     true},
    // The collector's current ramps at (6 V - Vce) / 200 uH = 29 mA/us until the base current of
    // 0.5 to 1.2 mA, which RB's 0.8 mA sets on average, can no longer hold it at a gain of 100; the
    // flyback into the clamp then takes as long again times 6 V / 12 V. The clamp holds what the
    // coil brings, 0.5 Lp I^2 f = 0.13 W, at sqrt(0.13 W 1 kohm) = 11.4 V above the supply. From
    // rest, so that it starts.
    {"blocking oscillator with a transformer and a clamp", 200e-6,
     R"(VCC vcc 0 6
LP vcc c 200u
LB b2 bb 50u
K1 LP LB 0.95
RB vcc bb 10k
CB bb 0 10n
RBB b2 b 100
Q1 c b 0 qsw
DCL c cl dsw
RCL vcc cl 1k
CCL vcc cl 10n
.model qsw npn(is=1e-14 bf=100 br=3 rb=5 cje=20p cjc=10p tf=1n tr=100n vaf=100)
.model dsw D(is=2n n=1.9 rs=1 cjo=5p tt=10n)
)",
     {{kPeriod, "V(c)", "", 3, 2.55e-6, 6.1e-6}, {kMax, "V(c)", "", 50e-6, 16, 21}},
     {},
     true},
    // Four NAND gates make an exclusive or of two clocks, one at twice the other's rate: high while
    // just one input is.
    {"exclusive-or of four CMOS NAND gates", 400e-9,
     "VDD vdd 0 5\n" + kNand + R"(VA a 0 PULSE(0 5 20n 1n 1n 49n 100n)
VB b 0 PULSE(0 5 45n 1n 1n 99n 200n)
X1 a b n vdd nand
X2 a n p vdd nand
X3 b n q vdd nand
X4 p q y vdd nand
CY y 0 50f
)" + kLevel2Cmos,
     {{kAt, "V(y)", "", 40e-9, 4.95, 5.01},
      {kAt, "V(y)", "", 90e-9, 4.95, 5.01},
      {kAt, "V(y)", "", 140e-9, -0.01, 0.05},
      {kAt, "V(y)", "", 190e-9, -0.01, 0.05},
      {kAt, "V(y)", "", 290e-9, 4.95, 5.01}}},
    // The sink's self-bias x = I 1 kohm solves x = 1.5 mA 1 kohm (1 + lambda Vds) (2 - x)^2: 1.23 mA
    // with the output high and 1.19 mA with it low, and the follower sits |vgs| = 2 V (1 -
    // sqrt(I / Idss)) above its gate, with Idss = beta vto^2 (1 + lambda Vds): 1.17 V and 1.24 V. The
    // sink alone pulls 1 nF down, at 1.23 V/us.
    {"JFET source follower with a JFET current sink, square wave into 1 nF", 60e-6,
     R"(VDD vdd 0 15
VSS vss 0 -15
Vin in 0 PULSE(-5 5 0 100n 100n 10u 20u)
RG in g 1k
J1 vdd g s jn
J2 s vss k jn
RK k vss 1k
CL s 0 1n
.model jn njf(vto=-2 beta=1.5m lambda=0.02 rd=20 rs=20 cgs=5p cgd=2p is=1e-14 pb=0.7)
)",
     {{kAt, "V(s)", "", 9.9e-6, 6.05, 6.3},
      {kAt, "V(s)", "", 19.9e-6, -3.9, -3.65},
      {kAt, "V(s)", "", 14e-6, 1.2, 1.75}}},
    // The flip-flop takes its inverted output at each rising edge of the clock, so that q toggles
    // at half the clock's 10 MHz, from rail to rail. Meyer's capacitances give all of a channel's
    // share to the source below the threshold: a transmission gate near its threshold that holds
    // its two sides a few millivolts apart while the clock moves its gate lifts both together, and
    // they swap drain and source as it does.
    {"CMOS master-slave D flip-flop of transmission gates, toggling", 1e-6,
     ToggleFlipFlop("5", "l=1u w=2u ad=4p as=4p pd=8u ps=8u", "l=1u w=4u ad=8p as=8p pd=12u ps=12u") +
         kLevel2Cmos,
     ToggleBounds(5)},
    // A synchronous buck from 48 V at D = 0.46 of the drive, lengthened by the delays of the
    // drivers' transistors as they leave saturation, with a bootstrap capacitor that charges to
    // 12 V less a diode's drop whenever the low side conducts.
    {"half-bridge with a bootstrapped high-side drive", 0.4e-3,
     R"(VBUS bus 0 48
VDD vdd 0 12
VL inl 0 PULSE(0 12 0 20n 20n 4.6u 10u)
VH inh 0 PULSE(0 5 5u 20n 20n 4.6u 10u)
RL1 inl bl 1k
QL1 vdd bl gl qn
QL2 0 bl gl qp
RGL gl glo 10
ML sw glo 0 0 nfet l=2u w=100m
DB vdd boot dbs
CB boot sw 470n
RS1 inh inh2 4.7k
QS lvs inh2 0 qhv
RLS boot lvs 10k
RHB lvs x1 10k
DS1 x1 x2 dsig
DS2 x2 qib dsig
DQ sw qib dsig
RQI qib sw 10k
QI hb2 qib sw qn
RHI boot hb2 4.7k
QH1 boot hb2 gh qn
QH2 sw hb2 gh qp
RGH gh gho 10
MH bus gho sw sw nfet l=2u w=100m
LLOAD sw out 22u
RLOAD out 0 10
COUT out 0 4.7u
.model nfet nmos(level=1 vto=3 kp=20u lambda=0.01 rd=20m rs=20m cgso=2n cgdo=0.5n cbd=1n pb=0.8
+ is=1e-12)
.model qhv npn(is=1e-14 bf=100 br=2 vaf=200 rb=20 cje=10p cjc=3p tf=2n tr=200n)
.model dbs D(is=1e-9 n=1.8 rs=0.5 cjo=10p tt=20n)
.model dsig D(is=1e-14 rs=1 cjo=2p tt=5n)
)" + kSmallBipolars,
     {{kMean, "V(out)", "", 0.3e-3, 21, 26},
      {kMin, "V(boot)", "V(sw)", 0.3e-3, 11, 12},
      {kMax, "V(sw)", "", 0.3e-3, 47.5, 49}}},
    // Supplies of every size, and converters at transistor level, from startup and from a
    // steady state that initial conditions give.
    // The winding gives k sqrt(L2/L1) 325 V = 8.99 V behind 0.05 ohm and 3 uH; one drop at the
    // charging peaks of some amperes, and a droop of I/(fC) = 0.74 A / (50 Hz 47 mF) = 0.31 V,
    // less the conduction time. The peak and trough of the rectifier's own equations: 7.50 and
    // 7.22 V.
    {"half-wave from a 9 V winding into 47000 uF, k=0.9999", 150e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 2
L1 pri 0 20
L2 s1 s2x 15.3m
RW s2x s2 0.05
K1 L1 L2 0.9999
D1 s1 p dr
C1 p s2 47000u
RL p s2 10
R0 s2 0 1meg
.model dr D(is=5n n=1.8 rs=0.02 cjo=200p tt=3u bv=200 ibv=10u)
)",
     {{kMax, "V(p)", "V(s2)", 0.13, 7.4, 7.6},
      {kMin, "V(p)", "V(s2)", 0.13, 7.12, 7.32}}},
    // Two drops below 400 V, and a droop of I/(2fC) = 18 mA / (100 Hz 47 uF) = 3.8 V, less the
    // conduction time: 398.1 and 394.5 V by the rectifier's own equations.
    {"off-line bridge at 400 V from a floating source", 100e-3,
     R"(V1 a b sin(0 400 50)
RS a a1 2.2
)" + FloatingBridge("a1", "b", "47u", "22k", kMainsRectifier),
     {{kMax, "V(p)", "V(n)", 0.08, 397.5, 398.8},
      {kMin, "V(p)", "V(n)", 0.08, 393.8, 395.3}}},
    // Each half gives k sqrt(L2/L1) 325 V = 10.02 V behind 0.1 ohm and 1.9 uH; one drop, and a
    // droop of I/(2fC) = 0.7 A / (100 Hz 10 mF) = 0.7 V less the conduction time: 8.73 and
    // 8.19 V by the rectifier's own equations.
    {"centre-tapped full-wave into 10000 uF, k=0.9999", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 0.5
L1 pri 0 10
L2 a1 ct 9.5m
L3 ct b1 9.5m
RA a1 a 0.1
RB b1 b 0.1
K1 L1 L2 L3 0.9999
D1 a p dr
D2 b p dr
C1 p ct 10000u
RL p ct 12
R0 ct 0 1meg
.model dr D(is=5n n=1.8 rs=0.02 cjo=100p tt=3u bv=200 ibv=10u)
)",
     {{kMax, "V(p)", "V(ct)", 0.08, 8.6, 8.85},
      {kMin, "V(p)", "V(ct)", 0.08, 8.05, 8.3}}},
    // Seen from the bridge, the winding is k sqrt(L2/L1) 230 V = 103.5 V behind L2 (1 - k^2) =
    // 95 mH, 30 ohm at 50 Hz against a load of 100 ohm: the leakage, not the diodes, sets the
    // output. The bridge's own equations, with its current carried through each zero of the
    // source, give 65.7 and 64.4 V.
    {"bridge behind a transformer of coupling 0.9", 200e-3,
     R"(V1 v 0 sin(0 230 50)
RP v pri 1
L1 pri 0 2
L2 a b 0.5
K1 L1 L2 0.9
)" + LeakyBridge("a", "b"),
     kLeakyBridgeBounds},
    // The same bridge behind the equivalent of that transformer, a source and a choke, with the
    // same answer. Once all four diodes are off, the choke's ring with them asks for steps of
    // nanoseconds, over which the whole output side floats on the junctions' capacitance to
    // ground, where the core's test accepts what rounding still moves but the diodes' tests,
    // steep with their companions, may refuse it.
    {"bridge behind a choke of 95 mH, floating output", 200e-3,
     R"(V1 e 0 sin(0 103.5 50)
RT e e1 0.2025
LT e1 a 95m
)" + LeakyBridge("a", "0"),
     kLeakyBridgeBounds},
    // Each half gives 13.7 V behind 0.15 ohm and 0.18 mH; one drop on each rail, and droops of
    // I/(2fC) by each rail's load. Each rail on its own by the rectifier's equations: 12.56 and
    // 11.95 V, 12.59 and 12.15 V; the shared primary and the coupling of the halves take a little
    // more.
    // Without snubbers, the leakage of each half rings with the junctions at a megahertz after
    // every turn-off, Q near 9000 and so falling by e in 2.9 ms: a ring nearly all the time, some
    // 100,000 periods in 100 ms, followed at a few points a period.
    {"split supply from a bridge on a centre-tapped winding, no snubbers", 100e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 2
L1 pri 0 10
L2 a1 0 18m
L3 0 b1 18m
RA a1 a 0.15
RB b1 b 0.15
K1 L1 L2 L3 0.995
)" + Bridge("a", "b", "dr") + R"(C1 p 0 4700u
C2 0 n 4700u
RLP p 0 33
RLN 0 n 47
.model dr D(is=5n n=1.8 rs=0.02 cjo=100p tt=3u bv=200 ibv=10u)
)",
     {{kMax, "V(p)", "", 0.08, 12.3, 12.65},
      {kMin, "V(p)", "", 0.08, 11.75, 12.1},
      {kMin, "V(n)", "", 0.08, -12.7, -12.35},
      {kMax, "V(n)", "", 0.08, -12.3, -11.95}},
     {},
     false,
     300000},
    // The zener carries (Vraw - Vz)/47 less Vz/150: 114 mA, at which it holds bv + Vt
    // ln(Iz/ibv) + rs Iz = 12 + 0.08 + 0.17 V; the raw supply's droop of 0.4 V moves that by
    // 15 mV.
    {"bridge into 4700 uF and a 12 V zener shunt regulator", 100e-3,
     R"(V1 a 0 sin(0 24 50)
RS a a1 0.5
)" + Bridge("a1", "0", "dr") + R"(C1 p n 4700u
R1 p z 47
DZ n z z12
CZ z n 100u
RL z n 150
.model dr D(is=5n n=1.8 rs=0.04 cjo=50p tt=3u bv=200 ibv=10u)
.model z12 D(is=1e-14 n=1 rs=1.5 cjo=150p tt=50n bv=12 ibv=5m)
)",
     {{kMax, "V(z)", "V(n)", 0.08, 12.18, 12.32},
      {kMin, "V(z)", "V(n)", 0.08, 12.18, 12.32}}},
    // The zener's 6.2 V at 7 to 9 mA is 6.28 V; less Vbe = Vt ln(Ic/is) of Q1 at 42 mA, 0.75 V,
    // and of Q2 at 2 A with its base resistance, 0.77 V: 4.76 V into 2.5 ohm.
    {"5 V at 2 A from a bridge, 22000 uF and a Darlington follower", 150e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a b 12m
RW a a2 0.05
K1 L1 L2 0.999
)" + Bridge("a2", "b", "dr") + R"(C1 p n 22000u
RB p bz 330
DZ n bz z62
Q1 p bz e1 qd
Q2 p e1 out qp
RE1 e1 out 330
CO out n 470u
RL out n 2.5
R0 n 0 1meg
.model dr D(is=5n n=1.8 rs=0.02 cjo=200p tt=3u bv=200 ibv=10u)
.model z62 D(is=1e-14 rs=3 bv=6.2 ibv=1m cjo=100p)
.model qd npn(is=1e-14 bf=150 cje=10p cjc=5p tf=1n vaf=100)
.model qp npn(is=1e-12 bf=50 rb=1 rc=0.05 cje=300p cjc=100p tf=30n vaf=60)
)",
     {{kMax, "V(out)", "V(n)", 0.13, 4.68, 4.83},
      {kMin, "V(out)", "V(n)", 0.13, 4.68, 4.83}}},
    // The choke keeps one diode conducting: the mean is 2/pi of the half's 20.51 V, less a drop of
    // 0.89 V at 0.58 A and 0.58 V in the choke's resistance: 11.57 V. The 100 Hz ripple of
    // 4/(3 pi) 20.51 V = 8.7 V is cut by w^2 LC - 1 = 18.7 to 0.47 V.
    {"choke-input centre-tapped full-wave with an RC snubber", 150e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 1
L1 pri 0 10
L2 a ct 40m
L3 ct b 40m
K1 L1 L2 L3 0.998
CS a sx 47n
RSN b sx 22
D1 a k dr
D2 b k dr
LF k f 50m
RF f f1 1
C1 f1 ct 1000u
RL f1 ct 20
R0 ct 0 1meg
.model dr D(is=5n n=1.8 rs=0.04 cjo=50p tt=3u bv=200 ibv=10u)
)",
     {{kMean, "V(f1)", "V(ct)", 0.13, 11.3, 11.8},
      {kMax, "V(f1)", "V(ct)", 0.13, 11.8, 12.3}}},
    // At most six times the peak less six drops of 0.42 V at microamperes: 597.5 V; after ninety
    // cycles it is past the quadrupler's four.
    {"Cockcroft-Walton multiplier of three stages", 100e-3,
     R"(V1 a 0 sin(0 100 1k)
RS a a1 10
)" + CockcroftWalton(3, "a1", "1u", "dhv") + R"(RL y3 0 10meg
.model dhv D(is=2n n=1.9 rs=0.5 cjo=10p tt=2u bv=1500 ibv=5u)
)",
     {{kMax, "V(y3)", "", 0.09, 398, 597.5},
      {kMin, "V(y3)", "", 0.09, 398, 597.5}}},
    // At most twelve times the peak less twelve drops of 0.43 V: 594.9 V; after 110 cycles it is
    // past eight.
    {"Cockcroft-Walton multiplier of six stages", 12e-3,
     R"(V1 a 0 sin(0 50 10k)
RS a a1 5
)" + CockcroftWalton(6, "a1", "100n", "dhv") + R"(RL y6 0 10meg
.model dhv D(is=1n n=1.8 rs=1 cjo=5p tt=50n bv=1500 ibv=5u)
)",
     {{kMax, "V(y6)", "", 0.011, 396.6, 594.9},
      {kMin, "V(y6)", "", 0.011, 396.6, 594.9}}},
    // 2 (23 V - 0.75 V) less the droops of C1 and C2, I/(fC) = 90 mA / (50 Hz 2.2 mF) = 0.8 V
    // each.
    // The turn-off of each diode rings the winding's 0.4 mH of leakage with the junctions at
    // 1.29 MHz, Q near 6000, falling by e in 1.5 ms, and a ring follows every turn-off: 258,000
    // periods in 200 ms, which truncation follows at up to 14 points a period while the ring's
    // swing is near the junction's charge and at 2 or 3 once it has died to a hundredth of it.
    // Where the diodes' voltages were allowed the error of the floating winding's common
    // voltage, the ring grew to the full 43 V between the two diodes' clamps instead, and took
    // 1.6 million points.
    {"half-wave voltage doubler on a floating secondary", 200e-3,
     kHalfWaveDoubler,
     {{kMean, "V(out)", "V(s2)", 0.18, 41, 44.5}},
     {},
     false,
     1000000},
    // The same stage fed by the winding's own equivalent, 22.94 V behind its 0.4 mH of leakage,
    // two cycles from rest: once C1 has charged, the output is more than the winding's peak less
    // a drop, 22.2 V, and never more than twice that. The leakage rings as above, 54,000 periods
    // in 42 ms. The diodes' voltages settle within tolerance while rounding moves the whole
    // floating stage by millivolts.
    {"half-wave voltage doubler behind its leakage inductance", 42e-3,
     "V1 s1x s2 sin(0 22.94 50)\nLL s1x s1 0.4m\nRW s1 s1a 0.51\n" + kDoublerStage,
     {{kMax, "V(out)", "V(s2)", 0.04, 22.2, 44.4}},
     {},
     false,
     400000},
    // Each 20 ns edge of the drive, shorter than two periods of the ring, throws the winding's 1 uH
    // of leakage into a ring of volts with D1's junction, 20 pF at 0 V and 4 pF at 24 V: 35 to 80
    // MHz. C1 shorts R1 at those frequencies, so only Rser and rs, 20 mohm, damp the ring: by e
    // in 2 L / R = 100 us. While the drive is at 0 V the junction conducts on the ring's positive
    // peaks, which clip it down to where 1e-14 A e^(V / 26 mV) no longer drains much of its
    // energy in a period: 0.45 to 0.65 V, across 20 to 30 pF. The peak current is that voltage
    // times sqrt(Cj / L), 2 to 3.6 mA, some seventy periods in the last 2 us of the half-cycle; a
    // ring that backward Euler damped away leaves nanoamperes. Truncation follows the ring at
    // about a nanosecond a point, 5000 points a half-cycle: a million in the 1 ms, two seconds in
    // the Normal solver and five in the Alternate one.
    {"winding's leakage ringing with a diode's junction capacitance", 1e-3,
     R"(V1 in 0 PULSE(0 -24 0 20n 20n 4.98u 10u)
L1 in s 1u Rser=10m
D1 s out dj
C1 out 0 1u
R1 out 0 10
.model dj D(is=1e-14 rs=10m cjo=20p)
)",
     {{kMax, "I(L1)", "", 0.998e-3, 1e-3, 5e-3}},
     {},
     false,
     1100000},
    // Each capacitor charges to the winding's 24.0 V less a drop and droops by I/(fC) = 0.2 A /
    // (50 Hz 3.3 mF) = 1.3 V. The leakage rings as in the half-wave doubler, with both diodes
    // on the one winding, at every turn-off: a million points in 150 ms, six to thirteen seconds.
    {"full-wave voltage doubler on a floating 24 V winding", 150e-3,
     R"(V1 v 0 sin(0 325 50)
RP v pri 2
L1 pri 0 10
L2 s1 s2 54.7m
RW s1 s1a 0.3
K1 L1 L2 0.998
D1 s1a p dr
D2 n s1a dr
C1 p s2 3300u
C2 s2 n 3300u
RL p n 220
R0 s2 0 1meg
.model dr D(is=5n n=1.8 rs=0.04 cjo=50p tt=3u bv=400 ibv=10u)
)",
     {{kMean, "V(p)", "V(n)", 0.13, 42.5, 46.5}}, {Solver::Normal, Solver::Alternate}},
    // D (Vin - Vce) - (1 - D) Vd, with D = 0.497 and 0.01 more of storage time, and the diode's
    // 0.9 V at 1 A: 11.7 V.
    {"buck with a p-n-p switch, 24 V to 12 V", 4e-3,
     R"(Vin in 0 24
Vd dr 0 PULSE(24 18 0 50n 50n 9.9u 20u)
RB dr b 47
Q1 sw b in qsw
D1 0 sw dfr
L1 sw out 220u
C1 out 0 47u
RL out 0 12
.model qsw pnp(is=1e-13 bf=60 br=4 rb=1 rc=0.05 cje=200p cjc=100p tf=10n tr=20n vaf=100)
.model dfr D(is=1e-9 n=1.6 rs=0.05 cjo=60p tt=30n bv=100 ibv=10u)
)",
     // One period of the output filter, 0.64 ms, from 3.36 ms on.
     {{kMean, "V(out)", "", 3.36e-3, 11.3, 12.1}}},
    // Vin / (1 - D) less the Schottky's 0.4 V at 0.67 A, with D = 0.6 and 0.01 more of storage
    // time: 12.2 V. It starts from that steady state.
    {"boost with an n-p-n switch from its steady state", 1e-3,
     R"(Vin in 0 5
Vd dr 0 PULSE(0 5 0 50n 50n 11.9u 20u)
RB dr b 47
L1 in sw 100u
Q1 sw b 0 qsw
D1 sw out dsch
C1 out 0 47u
RL out 0 47
.model qsw npn(is=1e-13 bf=80 br=4 rb=1 rc=0.05 cje=200p cjc=100p tf=10n tr=20n vaf=100)
.model dsch D(is=1e-6 n=1.1 rs=0.03 cjo=150p bv=40 ibv=100u)
.ic V(out)=12.2 I(L1)=0.66
)",
     {{kMean, "V(out)", "", 0.5e-3, 11.8, 12.6}}, {}, true},
    // From rest, under a maximum step of 2 ms, so that only the drive's corners bound the steps.
    // The winding carries its mean of 14.4 V^2 / 120 ohm / 5 V = 0.35 A, 0.05 to 0.65 A over the
    // 0.6 A that 5 V lays on it in 12 us. 42 mA into the base, with bf = 100, holds that deep in
    // saturation, and brings the 6.5 nC that tf = 10 ns asks at 0.65 A and the 1.3 nC of the
    // junctions within 0.19 us: 300 ns after each rising corner the collector rests below the
    // 65 mV that rc = 0.1 ohm drops at 0.65 A and the few tens of mV of the junctions. A step
    // that crosses the edge leaves it near the output instead.
    {"boost with an n-p-n switch from rest, and a long maximum step", 4e-3,
     R"(Vin vin 0 5
Vg g 0 PULSE(0 5 0 50n 50n 12u 20u)
Rb g b 100
Q1 sw b 0 qsw
L1 vin sw 100u
D1 sw out dsch
C1 out 0 100u
RL out 0 120
.model qsw npn(is=1e-13 bf=100 br=5 rb=1 rc=0.1 cje=200p cjc=80p tf=10n tr=200n vaf=60)
.model dsch D(is=20u n=1.05 rs=0.02 cjo=300p bv=40)
)",
     {{kAt, "V(sw)", "", 2.0003e-3, 0, 0.3},
      {kAt, "V(sw)", "", 3.0003e-3, 0, 0.3},
      {kAt, "V(sw)", "", 3.9803e-3, 0, 0.3}},
     {},
     true,
     60000,
     2e-3},
    // -(Vin D / (1 - D) - Vd) with D = 0.401 and the diode's 0.87 V at 0.67 A: -7.1 V.
    {"inverting buck-boost with a p-channel MOSFET", 4e-3,
     R"(Vin in 0 12
Vg g 0 PULSE(12 0 0 30n 30n 7.97u 20u)
M1 sw g in in pch l=1u w=1u
L1 sw 0 150u
D1 out sw dfr
C1 out 0 22u
RL out 0 20
.model pch pmos(level=1 vto=-2 kp=2 cgso=1n cgdo=300p cbd=300p)
.model dfr D(is=1e-9 n=1.6 rs=0.05 cjo=60p tt=30n bv=100 ibv=10u)
)",
     {{kMean, "V(out)", "", 3.4e-3, -7.35, -6.85}}},
    // n Vin D / (1 - D) less the Schottky's drop: 0.2 48 V 0.35 / 0.65 - 0.45 V = 4.7 V, less the
    // leakage's commutation. The clamp holds the drain near Vin + 50 V.
    // The drain rings with the leakage at 13 MHz through every off time, some 85 periods of 6.5
    // us each, 17,000 in 2 ms, lightly damped by the secondary's diode; each peak touches the
    // clamp, whose diode's turn-on takes steps of a tenth of a nanosecond: 800 000 points in 2 ms.
    {"flyback with an RCD clamp, isolated 5 V", 2e-3,
     R"(Vin in 0 48
Vg g 0 PULSE(0 12 0 30n 30n 3.47u 10u)
L1 in d 200u
L2 rtn sec 8u
K1 L1 L2 0.985
M1 d g 0 0 nch l=1u w=1u
DC d cl dfr
CC cl in 22n
RC cl in 4.7k
D2 sec out dsch
C1 out rtn 220u
RL out rtn 2.5
R0 rtn 0 1meg
.model nch nmos(level=1 vto=3 kp=5 cgso=1n cgdo=200p cbd=150p)
.model dfr D(is=1e-9 n=1.6 rs=0.05 cjo=20p tt=30n bv=300 ibv=10u)
.model dsch D(is=1e-6 n=1.1 rs=0.02 cjo=300p bv=40 ibv=100u)
)",
     {{kMean, "V(out)", "V(rtn)", 1.5e-3, 4.2, 5},
      {kMax, "V(d)", "", 1.5e-3, 80, 125}}, {Solver::Normal, Solver::Alternate}},
    // D n Vin less a Schottky drop: 0.4 12 V - 0.45 V = 4.35 V. The reset winding holds the drain
    // at 2 Vin, and the 2 uH of leakage to it, with the 1.05 A of load and 0.19 A of magnetising
    // current at turn-off, add no more than sqrt(L/C) I = 52 V on the drain's 1 nF.
    // Every edge rings the leakages with the junctions: 900 000 points in 2 ms.
    {"forward converter with a reset winding, 24 V to 5 V", 2e-3,
     R"(Vin in 0 24
Vg g 0 PULSE(0 12 0 30n 30n 3.97u 10u)
L1 in d 500u
L3 0 rst 500u
L2 s 0 125u
K1 L1 L2 L3 0.998
M1 d g 0 0 nch l=1u w=1u
CD d 0 1n
DR rst in dfr
D2 s k dsch
D3 0 k dsch
LO k out 33u
C1 out 0 220u
RL out 0 2
.model nch nmos(level=1 vto=3 kp=5 cgso=1n cgdo=200p cbd=150p)
.model dfr D(is=1e-9 n=1.6 rs=0.05 cjo=20p tt=30n bv=300 ibv=10u)
.model dsch D(is=1e-6 n=1.1 rs=0.02 cjo=300p bv=40 ibv=100u)
)",
     {{kMean, "V(out)", "", 1.5e-3, 4, 4.6},
      {kMax, "V(d)", "", 1.5e-3, 48, 101}}, {Solver::Normal, Solver::Alternate}},
    // D Vin with D = 0.258 from the gates' thresholds, less the body diode's 0.85 V for the 3.7%
    // of dead time and 3 A in 6 mohm: 3.05 V.
    {"synchronous buck with dead time, 12 V to 3 V", 1.6e-3,
     kSynchronousBuck,
     // One period of the output filter, 0.295 ms, before the end.
     {{kMean, "V(out)", "", 1.305e-3, 2.95, 3.15}}},
    // As from startup, but from its steady state.
    {"synchronous buck from its steady state", 0.5e-3,
     kSynchronousBuck + ".ic V(out)=3.05 I(L1)=2.77\n",
     {{kMean, "V(out)", "", 0.205e-3, 2.95, 3.15}}, {}, true},
    // A fan-out of four at every stage of a 0.35 um process: each inverter's load is four gates of
    // 3.5 um^2 at 4.5 fF/um^2 and its own junctions, some 80 fF, which the 0.4 mA of its n-channel
    // transistor moves by half the supply in a few hundred picoseconds; long before each 5 ns half
    // period ends, every node lies at a rail: c and d follow the input inverted and not.
    {"inverter chain with a fan-out of four, BSIM3", 20e-9,
     "VDD vdd 0 3.3\nVIN in 0 PULSE(0 3.3 1n 100p 100p 4.9n 10n)\n.subckt inv a y vdd\n" +
         kBsim3Inverter + R"(.ends
X1 in a vdd inv
X2 a b vdd inv
X3 a b2 vdd inv
X4 a b3 vdd inv
X5 a b4 vdd inv
X6 b c vdd inv
X7 b c2 vdd inv
X8 b c3 vdd inv
X9 b c4 vdd inv
X10 c d vdd inv
)" + kBsim3Cmos,
     {{kAt, "V(c)", "", 5e-9, -0.01, 0.05},
      {kAt, "V(c)", "", 10e-9, 3.25, 3.31},
      {kAt, "V(d)", "", 10e-9, -0.01, 0.05},
      {kAt, "V(b)", "", 14e-9, 3.25, 3.31},
      {kAt, "V(b)", "", 19.5e-9, -0.01, 0.05}}},
    // Eighteen delays of C Vdd / 2 I, with some 30 fF a stage and 0.2 to 0.5 mA of drive, make a
    // period of one to six nanoseconds.
    {"nine-stage ring oscillator, BSIM3", 40e-9,
     "VDD vdd 0 3.3\n" + Ring(9, kBsim3Inverter + "CW y 0 20f\n") + ".ic V(n1)=0 V(n2)=3.3\n" +
         kBsim3Cmos,
     RingBounds(3.3, 10e-9, 1e-9, 6e-9)},
    // A NOR and a NAND gate of a 0.13 um process on 1.2 V: a low while any input (NOR) or both
    // (NAND) are high, a high otherwise; A is high from 1, 5, 9 ns for 2 ns, B from 2 ns for 4 ns.
    {"NOR and NAND gates, BSIM4", 16e-9,
     R"(VDD vdd 0 1.2
VA a 0 PULSE(0 1.2 1n 50p 50p 1.95n 4n)
VB b 0 PULSE(0 1.2 2n 50p 50p 3.95n 8n)
MP1 x a vdd vdd pch l=0.13u w=2u ad=0.6p as=0.6p pd=3u ps=3u
MP2 nor b x vdd pch l=0.13u w=2u ad=0.6p as=0.6p pd=3u ps=3u
MN1 nor a 0 0 nch l=0.13u w=0.5u ad=0.2p as=0.2p pd=1.5u ps=1.5u
MN2 nor b 0 0 nch l=0.13u w=0.5u ad=0.2p as=0.2p pd=1.5u ps=1.5u
MP3 nand a vdd vdd pch l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u
MP4 nand b vdd vdd pch l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u
MN3 nand a m 0 nch l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u
MN4 m b 0 0 nch l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u
C1 nor 0 5f
C2 nand 0 5f
)" + kBsim4Cmos,
     {{kAt, "V(nor)", "", 0.9e-9, 1.17, 1.21},
      {kAt, "V(nor)", "", 2.9e-9, -0.01, 0.03},
      {kAt, "V(nor)", "", 4.9e-9, -0.01, 0.03},
      {kAt, "V(nor)", "", 8.9e-9, 1.17, 1.21},
      {kAt, "V(nand)", "", 2.9e-9, -0.01, 0.03},
      {kAt, "V(nand)", "", 4.9e-9, 1.17, 1.21},
      {kAt, "V(nand)", "", 5.9e-9, -0.01, 0.03},
      {kAt, "V(nand)", "", 7.9e-9, 1.17, 1.21}}},
    // Ten delays of some 10 fF moved by half of 1.2 V at a few hundred microamperes: a period of
    // 0.1 to 2 ns.
    {"five-stage ring oscillator, BSIM4", 10e-9,
     "VDD vdd 0 1.2\n" +
         Ring(5,
              "MP y a vdd vdd pch l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u\n"
              "MN y a 0 0 nch l=0.13u w=0.5u ad=0.2p as=0.2p pd=1.5u ps=1.5u\nCW y 0 5f\n") +
         ".ic V(n1)=0\n" + kBsim4Cmos,
     RingBounds(1.2, 4e-9, 0.1e-9, 2e-9)},
    // The flip-flop of the level-2 entry in other processes' transistors. Level 3 shares level 2's
    // Meyer capacitances, and so does level 1 once it is given an oxide thickness, while these
    // level-1 transistors have overlaps alone.
    {"CMOS master-slave D flip-flop of transmission gates, toggling, level 1", 1e-6,
     ToggleFlipFlop("5", "l=1u w=2u ad=4p as=4p pd=8u ps=8u", "l=1u w=4u ad=8p as=8p pd=12u ps=12u") +
         kPlainCmos,
     ToggleBounds(5)},
    {"CMOS master-slave D flip-flop of transmission gates, toggling, level 3", 1e-6,
     ToggleFlipFlop("3.3", "l=0.5u w=1u ad=1p as=1p pd=4u ps=4u",
                    "l=0.5u w=2u ad=1p as=1p pd=4u ps=4u") +
         kLevel3Cmos,
     ToggleBounds(3.3)},
    {"CMOS master-slave D flip-flop of transmission gates, toggling, BSIM3", 1e-6,
     ToggleFlipFlop("3.3", "l=0.35u w=1u ad=1p as=1p pd=4u ps=4u",
                    "l=0.35u w=2.5u ad=1p as=1p pd=4u ps=4u") +
         kBsim3Cmos,
     ToggleBounds(3.3)},
    {"CMOS master-slave D flip-flop of transmission gates, toggling, BSIM4", 1e-6,
     ToggleFlipFlop("1.2", "l=0.13u w=0.5u ad=0.3p as=0.3p pd=2u ps=2u",
                    "l=0.13u w=1u ad=0.3p as=0.3p pd=2u ps=2u") +
         kBsim4Cmos,
     ToggleBounds(1.2)},
    // A pair on a mirrored tail of 20 uA with a p-channel mirror for its load, open loop against
    // 2.5 V: its output lies within a few tenths of 5 V while the input is below the reference.
    // Above it the reference side carries the whole tail, a Vgs of 1.02 V of threshold with the
    // body's 1.2 V and 0.26 V for 20 uA below 2.5 V, and the mirror's 20 uA flows in the input
    // side's linear region a few tens of millivolts above that: 1.25 V, a little more for the
    // level-2 mobility's fall at the input's peak of 3.5 V.
    {"differential pair with a mirror load as a comparator, level 2", 2e-3,
     R"(VDD vdd 0 5
VREF ref 0 2.5
VIN in 0 PULSE(1.5 3.5 0 0.5m 0.5m 0 1m)
IREF vdd nb 20u
M5 nb nb 0 0 nch l=4u w=10u ad=30p as=30p pd=16u ps=16u
M6 tail nb 0 0 nch l=4u w=10u ad=30p as=30p pd=16u ps=16u
M1 d1 ref tail 0 nch l=2u w=20u ad=60p as=60p pd=26u ps=26u
M2 out in tail 0 nch l=2u w=20u ad=60p as=60p pd=26u ps=26u
M3 d1 d1 vdd vdd pch l=2u w=20u ad=60p as=60p pd=26u ps=26u
M4 out d1 vdd vdd pch l=2u w=20u ad=60p as=60p pd=26u ps=26u
CL out 0 1p
)" + kLevel2Cmos,
     {{kAt, "V(out)", "", 0.5e-3, 1.15, 1.45}, {kMax, "V(out)", "", 0.75e-3, 4.5, 5.01}}},
    // Both halves of a cascode mirror carry the same current at the same gate and source voltages,
    // so its output copies the 50 uA in to a part in a few hundred while the output stays above
    // Vg2 - Vt4 = 2.7 - 1.07 = 1.6 V.
    {"cascode current mirror, level 1, output swept", 1e-3,
     R"(VDD vdd 0 5
IREF vdd g2 50u
M3 g2 g2 g1 0 nch l=2u w=20u
M1 g1 g1 0 0 nch l=2u w=20u
M4 out g2 s2 0 nch l=2u w=20u
M2 s2 g1 0 0 nch l=2u w=20u
VO vo 0 PULSE(2 5 0.1m 0.4m 0.4m 0.1m 1m)
VM vo out 0
)" + kPlainCmos,
     {{kAt, "I(VM)", "", 0.05e-3, 49.8e-6, 50.2e-6},
      {kAt, "I(VM)", "", 0.55e-3, 49.8e-6, 50.2e-6}}},
    // The two-stage CMOS op-amp in the transistors of smaller processes, on the tail of some
    // 10 to 20 uA that its 200 kohm sets: an open-loop gain of a few thousand leaves a follower
    // within a few millivolts of its input once it has slewed at 2 V/us or more, and an inverter
    // of gain -2 within 0.15 %.
    {"two-stage CMOS op-amp of BSIM3 transistors: follower, steps", 16e-6,
     "VDD vdd 0 1.65\nVSS vss 0 -1.65\nVIN in 0 PULSE(-0.5 0.5 1u 1n 1n 4u 8u)\n"
     "X1 in out vdd vss out coa\nCL out 0 2p\n" +
         kCmosOpAmpStages + ".ends\n" + kBsim3Cmos,
     {{kAt, "V(out)", "", 4.9e-6, 0.49, 0.51},
      {kAt, "V(out)", "", 8.9e-6, -0.51, -0.49},
      {kAt, "V(out)", "", 12.9e-6, 0.49, 0.51}}},
    {"two-stage CMOS op-amp of level-3 transistors: inverting x2, square wave", 200e-6,
     "VDD vdd 0 2.5\nVSS vss 0 -2.5\nVIN in 0 PULSE(-0.5 0.5 0 10n 10n 50u 100u)\n"
     "R1 in m 10k\nR2 m out 20k\nX1 0 m vdd vss out coa\nCL out 0 5p\n" +
         kCmosOpAmpStages + ".ends\n" + kLevel3Cmos,
     {{kAt, "V(out)", "", 45e-6, -1.01, -0.985},
      {kAt, "V(out)", "", 95e-6, 0.985, 1.01},
      {kAt, "V(out)", "", 145e-6, -1.01, -0.985}}},
    // Equal mirrored currents through a p-n-p and one of eight times its area set
    // I = Vt ln 8 / 5.38k = 10 uA; the third branch adds Vbe(10 uA) = Vt ln(1e-5 / 1e-16) = 0.655 V
    // to 10 uA 55k = 0.55 V: 1.204 V, a little more for the mirrors' channel-length modulation. The
    // start-up transistor pulls the mirror on as the supply ramps up and is off once it runs.
    {"bandgap reference with a start-up, powered up by a ramp", 200e-6,
     R"(VDD vdd 0 PULSE(0 3.3 0 10u)
M1 pg pg vdd vdd pch l=4u w=20u
M2 ng pg vdd vdd pch l=4u w=20u
M5 r pg vdd vdd pch l=4u w=20u
M3 ng ng e1 0 nch l=4u w=10u
M4 pg ng x 0 nch l=4u w=10u
Q1 0 0 e1 qp
R1 x e2 5.38k
Q2 0 0 e2 qp 8
R2 r e3 55k
Q3 0 0 e3 qp
RS vdd st 2meg
MS1 st ng 0 0 nch l=2u w=4u
MS2 pg st e1 0 nch l=2u w=2u
.model qp pnp(is=1e-16 bf=100)
.model nch nmos(level=1 vto=0.7 kp=110u lambda=0.01 gamma=0.4 phi=0.7 cgso=2e-10 cgdo=2e-10 cbd=10f cbs=10f)
.model pch pmos(level=1 vto=-0.8 kp=40u lambda=0.01 gamma=0.5 phi=0.7 cgso=2e-10 cgdo=2e-10 cbd=10f cbs=10f)
)",
     {{kAt, "V(r)", "", 100e-6, 1.18, 1.23},
      {kAt, "V(r)", "", 200e-6, 1.18, 1.23}}},
    // Two tanks of 10 uH and 1 nF ring at 2 pi sqrt(LC) = 628 ns, which the trapezoidal rule's
    // steps at the default tolerance lengthen by less than 2 %; a tail of 1 mA switched between the
    // 2 kohm tanks gives at most (2/pi) 1 mA 2k = 1.27 V a side, 2.55 V apart, a little less as the
    // transistors enter their linear region at the peaks.
    {"cross-coupled LC oscillator of n-channel transistors", 20e-6,
     R"(VDD vdd 0 3
L1 vdd d1 10u
L2 vdd d2 10u
RP1 vdd d1 2k
RP2 vdd d2 2k
C1 d1 0 1n
C2 d2 0 1n
M1 d1 d2 s 0 nch l=1u w=100u
M2 d2 d1 s 0 nch l=1u w=100u
IT s 0 1m
.model nch nmos(level=1 vto=0.7 kp=110u lambda=0.02 cgso=2e-10 cgdo=2e-10 cbd=100f cbs=100f)
.ic V(d1)=3.1 V(d2)=2.9
)",
     {{kPeriod, "V(d1)", "", 3, 0.62e-6, 0.64e-6},
      {kMax, "V(d1)", "V(d2)", 15e-6, 1.8, 2.6}},
     {},
     true},
    // A crystal of 0.1 H and 15.83 fF is in series resonance at 4.0000 MHz and oscillates just
    // above it, at fs (1 + Cm / 2 (C0 + CL)) = 4.0006 MHz with the 56 pF that loads it, and always
    // below its parallel resonance at 4.0063 MHz: a period between 249.6 and 250 ns. A Q of 5e4
    // needs milliseconds to start, so it starts with the motional current of about its swing; the
    // max step keeps the trapezoidal rule's phase error far below the crystal's pulling range.
    {"Colpitts crystal oscillator of an n-p-n transistor, 4 MHz", 20e-6,
     R"(VCC vcc 0 9
RB1 vcc b 47k
RB2 b 0 22k
Q1 vcc b e qn
RE e 0 2.2k
C1 b e 100p
C2 e 0 100p
LM b x1 0.1 ic=0.5m
CM x1 x2 15.83f
RM x2 0 50
C0 b 0 5p
.model qn npn(is=1e-14 bf=200 vaf=100 cje=4p cjc=2p tf=0.3n)
)",
     {{kPeriod, "V(b)", "", 2.8, 249.7e-9, 250.0e-9},
      {kMax, "V(b)", "", 10e-6, 3.0, 4.0}},
     {},
     true,
     60000,
     2e-9},
    // 0.77 mA of collector current gives gm = 29.8 mS into 5k || ro = 4.81 kohm at resonance,
    // 10.68 MHz: a gain of 143, less 3 % for detuning by 20 kHz at Q = 72. 1 mV in makes 138 to
    // 143 mV about 12 V.
    {"tuned amplifier at 10.7 MHz, common emitter", 15e-6,
     R"(VCC vcc 0 12
VIN in 0 SIN(0 1m 10.7meg)
CIN in b 10n
RB1 vcc b 82k
RB2 b 0 12k
Q1 c b e qn
RE e 0 1k
CE e 0 100n
L1 vcc c 1u
CT vcc c 221p
RT vcc c 5k
.model qn npn(is=1e-15 bf=150 vaf=100 rb=20 cje=2p cjc=1p tf=0.1n)
)",
     {{kMax, "V(c)", "", 12e-6, 12.12, 12.16},
      {kMin, "V(c)", "", 12e-6, 11.84, 11.88}}},
    // Y is low only while A and B are both high (2 to 3 and 5 to 6 us), when the transistor is
    // driven 1.3 mA into a collector current of 4.6 mA and saturates; the second gate inverts it.
    {"DTL NAND gate driving a second one", 16e-6,
     R"(VCC vcc 0 5
VA a 0 PULSE(0 5 1u 20n 20n 2u 4u)
VB b 0 PULSE(0 5 2u 20n 20n 4u 8u)
.subckt dtl a b y vcc
DA p a dsw
DB p b dsw
R1 vcc p 2k
D1 p q dsw
D2 q bb dsw
R2 bb 0 5k
Q1 y bb 0 qsw
RC vcc y 2k
.ends
X1 a b y vcc dtl
X2 y y z vcc dtl
.model dsw d(is=1e-14 cjo=2p tt=5n)
.model qsw npn(is=1e-15 bf=50 br=1 cje=2p cjc=2p tf=0.5n tr=20n)
)",
     {{kAt, "V(y)", "", 0.9e-6, 4.9, 5.01},
      {kAt, "V(y)", "", 2.9e-6, 0, 0.25},
      {kAt, "V(y)", "", 3.9e-6, 4.9, 5.01},
      {kAt, "V(y)", "", 6.9e-6, 4.9, 5.01},
      {kAt, "V(z)", "", 2.9e-6, 4.9, 5.01},
      {kAt, "V(z)", "", 0.9e-6, 0, 0.25}}},
    // The switched side carries (5.2 - 0.9 - 0.81) / 779 = 4.5 mA, or 4.0 mA from the reference
    // side, into 220 or 245 ohm, about 1 V; the followers take a Vbe of 0.8 V off: -0.81 and
    // -1.78 V.
    {"emitter-coupled logic OR/NOR gate on -5.2 V", 30e-9,
     R"(VEE vee 0 -5.2
VBB bb 0 -1.3
VIN in 0 PULSE(-1.75 -0.9 2n 0.5n 0.5n 4.5n 10n)
QA ca in e qe
QR cr bb e qe
RE e vee 779
RCA 0 ca 220
RCR 0 cr 245
QN 0 ca nor qe
QO 0 cr or qe
RN nor vee 1.5k
RO or vee 1.5k
.model qe npn(is=1e-16 bf=100 rb=50 cje=0.5p cjc=0.3p tf=20p)
)",
     {{kAt, "V(nor)", "", 1.9e-9, -0.95, -0.7},
      {kAt, "V(nor)", "", 6.5e-9, -1.95, -1.6},
      {kAt, "V(or)", "", 1.9e-9, -1.95, -1.6},
      {kAt, "V(or)", "", 6.5e-9, -0.95, -0.7}}},
    // The bootstrap holds 14.35 V less the follower's Vbe across the 100 kohm, so 10 nF ramps at
    // 13.7 V/ms less what the follower's base takes: integrated, 3.39 V 0.25 ms after the reset
    // ends at 1.05 ms and 5.94 V at 0.45 ms.
    {"bootstrapped sawtooth of an n-p-n follower, reset by a transistor", 3e-3,
     R"(VCC vcc 0 15
VR g 0 PULSE(0 5 1m 100n 100n 50u 1m)
RG g gb 1k
QR ramp gb 0 qn
CT ramp 0 10n
RT boot ramp 100k
DB vcc boot dsw
QF vcc ramp out qn
RE out 0 2.2k
CB out boot 10u
.model qn npn(is=1e-14 bf=200 vaf=100 cje=5p cjc=3p tf=1n tr=50n)
.model dsw d(is=1e-14)
.ic V(ramp)=0 V(out)=0 V(boot)=14.35
)",
     {{kAt, "V(ramp)", "", 1.03e-3, 0, 0.2},
      {kAt, "V(ramp)", "", 1.3e-3, 3.25, 3.5},
      {kAt, "V(ramp)", "", 1.5e-3, 5.75, 6.1},
      {kAt, "V(ramp)", "", 2.5e-3, 5.7, 6.1}},
     {},
     true},
    // I = beta (Vgs - Vto)^2 with Vgs = -500 I: 250 I^2 - 3 I + 0.004 = 0, I = 1.528 mA, which
    // ramps 1 uF at 1.528 V/ms.
    {"JFET current source ramping a capacitor", 5e-3,
     R"(VDD vdd 0 15
J1 vdd g s jn
RS s g 500
C1 g 0 1u
.model jn njf(vto=-2 beta=1e-3 lambda=0 cgs=5p cgd=3p)
.ic V(g)=0
)",
     {{kAt, "V(g)", "", 2e-3, 2.95, 3.15},
      {kAt, "V(g)", "", 5e-3, 7.45, 7.75}},
     {},
     true},
    // A drives the coil from b to a for 34 us of 50, B the other way for 10 us, and through the
    // dead times the body diodes carry it as B would: a mean of -8.5 V. The high sides' gates
    // return to the supply through 1 kohm and hold b up for 1.5 us after A lets go, 0.75 V
    // more: -9.2 V into 5.16 ohm, -1.79 A. The coil starts near it, and settles in L/R = 0.2 ms.
    {"MOSFET H-bridge with bipolar gate drivers and dead time, PWM into a coil", 1e-3,
     R"(VS vs 0 24
VDR vdr 0 12
VPA pa 0 PULSE(0 12 0 50n 50n 33.9u 50u)
VPB pb 0 PULSE(0 12 37u 50n 50n 9.9u 50u)
.subckt leg lo hi x vs vdr
RB lo b 2.2k
QN vdr b gl qn
QP 0 b gl qp
RGL gl gll 10
ML x gll 0 0 nch l=2u w=200m
DL 0 x dbody
RBI hi bi 10k
QI hc bi 0 qn
RC hc hg 1k
RHG vs hg 1k
MH x hg vs vs pch l=2u w=500m
DH x vs dbody
.ends
XA pa pb a vs vdr leg
XB pb pa b vs vdr leg
RM a m1 5
LM m1 b 1m ic=-1.75
.model qn npn(is=1e-14 bf=150 cje=5p cjc=3p tf=1n tr=50n)
.model qp pnp(is=1e-14 bf=120 cje=6p cjc=4p tf=1.5n tr=60n)
.model dbody d(is=1e-12 n=1.1 rs=0.01 cjo=500p tt=40n bv=60 ibv=10u)
.model nch nmos(level=1 vto=2 kp=20u lambda=0.01 rd=10m rs=10m cgso=1n cgdo=0.3n cbd=500p pb=0.8)
.model pch pmos(level=1 vto=-2 kp=8u lambda=0.01 rd=10m rs=10m cgso=1n cgdo=0.3n cbd=800p pb=0.8)
)",
     {{kMean, "I(LM)", "", 0.5e-3, -1.9, -1.65}},
     {},
     true},
    // The wide n-channel transistors overpower the cross-coupled p-channel ones, so each output
    // is pulled to 0 or 5 V as the 1.8 V input or its inverse turns its side on.
    {"level shifter from 1.8 V to 5 V of cross-coupled p-channel loads", 400e-9,
     R"(VDDL vddl 0 1.8
VDDH vddh 0 5
VIN in 0 PULSE(0 1.8 50n 2n 2n 98n 200n)
MPI inb in vddl vddl pch l=1u w=4u ad=8p as=8p pd=12u ps=12u
MNI inb in 0 0 nch l=1u w=2u ad=4p as=4p pd=8u ps=8u
MN1 x in 0 0 nch l=1u w=20u ad=40p as=40p pd=44u ps=44u
MN2 y inb 0 0 nch l=1u w=20u ad=40p as=40p pd=44u ps=44u
MP1 x y vddh vddh pch l=1u w=2u ad=4p as=4p pd=8u ps=8u
MP2 y x vddh vddh pch l=1u w=2u ad=4p as=4p pd=8u ps=8u
CL y 0 50f
)" + kPlainCmos,
     {{kAt, "V(y)", "", 40e-9, -0.01, 0.05},
      {kAt, "V(y)", "", 140e-9, 4.95, 5.01},
      {kAt, "V(y)", "", 240e-9, -0.01, 0.05},
      {kAt, "V(x)", "", 140e-9, -0.01, 0.05}}},
    // A depletion load saturated at some 44 uA against a driver of four times its width in its
    // linear region: a low of 44u / (25u 8 4) = 55 mV, half that with both NOR inputs high.
    {"NMOS logic with depletion loads: an inverter driving a NOR gate, level 2", 1.6e-6,
     R"(VDD vdd 0 5
VA a 0 PULSE(0 5 100n 5n 5n 195n 400n)
VB b 0 PULSE(0 5 300n 5n 5n 395n 800n)
ML1 vdd y y 0 dep l=8u w=4u
MD1 y a 0 0 enh l=2u w=16u
ML2 vdd z z 0 dep l=8u w=4u
MD2 z y 0 0 enh l=2u w=16u
MD3 z b 0 0 enh l=2u w=16u
CY y 0 50f
CZ z 0 50f
)" + NmosProcess("enh", 1) + NmosProcess("dep", -3),
     {{kAt, "V(y)", "", 290e-9, 0.05, 0.5},
      {kAt, "V(z)", "", 290e-9, 4.98, 5.01},
      {kAt, "V(z)", "", 490e-9, 0.01, 0.3}}},
    // Far from its thresholds, near the ends of each ramp, the output lies at the opposite rail.
    {"CMOS Schmitt trigger of six transistors, slow triangle, level 1", 2e-3,
     R"(VDD vdd 0 5
VIN in 0 PULSE(0 5 0 1m 1m 0 2m)
MP1 p1 in vdd vdd pch l=1u w=8u
MP2 y in p1 vdd pch l=1u w=8u
MP3 p1 y 0 vdd pch l=1u w=4u
MN1 n1 in 0 0 nch l=1u w=4u
MN2 y in n1 0 nch l=1u w=4u
MN3 n1 y vdd 0 nch l=1u w=2u
CL y 0 50f
)" + kPlainCmos,
     {{kAt, "V(y)", "", 0.1e-3, 4.98, 5.01},
      {kAt, "V(y)", "", 0.9e-3, -0.01, 0.02},
      {kAt, "V(y)", "", 1.1e-3, -0.01, 0.02},
      {kAt, "V(y)", "", 1.9e-3, 4.98, 5.01}}},
    // Nothing holds charge, so each switching is a jump over a fold of the DC solution, where the
    // gain round the loop through both transistors passes one; the input crosses 1 mV in 0.4 us.
    // With both saturated, I1 = 1m / 2 (Vin - Vs - 1)^2, Vs = 2k (I1 + I2), d1 at 10 - 10k (I1 +
    // V(d1) / 11k), and M2's gate at 10/11 of it; Vin as a function of I1 peaks at 3.4238 V (I1 =
    // 56 uA, I2 = 0.989 mA) and dips to 3.0802 V (I1 = 0.472 mA, I2 = 82 uA), where a .dc sweep
    // jumps too. 2 mV below the upper one d2 lies at 10 - 4.7k 1.018m = 5.21 V, and 2 mV above it
    // M1 is in its linear region with M2 off: 10 V. 2 mV above the lower one d2 lies at 9.72 V;
    // 2 mV below it M1 is off and M2 draws 1.129 mA: 4.69 V.
    {"source-coupled Schmitt trigger without capacitances, slow triangle, level 1", 2e-3,
     R"(VDD vdd 0 10
VIN in 0 PWL(0 2 1m 4.5 2m 2)
RD1 vdd d1 10k
R1 d1 g2 1k
R2 g2 0 10k
RD2 vdd d2 4.7k
RS s 0 2k
M1 d1 in s 0 nm w=100u l=100u
M2 d2 g2 s 0 nm w=100u l=100u
.model nm nmos level=1 vto=1 kp=1m
)",
     {{kAt, "V(d2)", "", 0.5687188e-3, 5.0, 5.5},
      {kAt, "V(d2)", "", 0.5703188e-3, 9.95, 10.01},
      {kAt, "V(d2)", "", 1.5671256e-3, 9.5, 9.9},
      {kAt, "V(d2)", "", 1.5687256e-3, 4.6, 4.8}}},
    // The bit lines overpower the cell's p-channel loads while the word line is high: the cell,
    // holding 0, is written 1 at 10 ns and 0 again at 50 ns, and holds each between.
    {"six-transistor SRAM cell written and read, BSIM3", 160e-9,
     R"(VDD vdd 0 3.3
VWL wl 0 PULSE(0 3.3 10n 0.2n 0.2n 4n 40n)
VBL bl 0 PULSE(0 3.3 5n 0.2n 0.2n 20n 80n)
VBLB blb 0 PULSE(3.3 0 5n 0.2n 0.2n 20n 80n)
MP1 q qb vdd vdd pch l=0.35u w=0.6u ad=0.5p as=0.5p pd=2u ps=2u
MN1 q qb 0 0 nch l=0.35u w=1.2u ad=1p as=1p pd=3u ps=3u
MP2 qb q vdd vdd pch l=0.35u w=0.6u ad=0.5p as=0.5p pd=2u ps=2u
MN2 qb q 0 0 nch l=0.35u w=1.2u ad=1p as=1p pd=3u ps=3u
MA1 bl wl q 0 nch l=0.35u w=0.8u ad=0.7p as=0.7p pd=2.5u ps=2.5u
MA2 blb wl qb 0 nch l=0.35u w=0.8u ad=0.7p as=0.7p pd=2.5u ps=2.5u
.ic V(q)=0 V(qb)=3.3
)" + kBsim3Cmos,
     {{kAt, "V(q)", "", 8e-9, -0.01, 0.05},
      {kAt, "V(q)", "", 30e-9, 3.25, 3.31},
      {kAt, "V(qb)", "", 30e-9, -0.01, 0.05},
      {kAt, "V(q)", "", 70e-9, -0.01, 0.05},
      {kAt, "V(qb)", "", 70e-9, 3.25, 3.31}}},
    // Fourteen delays of some 60 fF, the load and the next gates at 1.38 fF/um^2, moved by half
    // of 5 V at about 1 mA less the mobility's fall: near 2 ns, a few times that at most.
    {"seven-stage ring oscillator, BSIM1", 60e-9,
     "VDD vdd 0 5\n" + Ring(7, kMicronBsimInverter) + ".ic V(n1)=0\n" + kBsim1Cmos,
     RingBounds(5, 20e-9, 1.5e-9, 10e-9)},
    {"seven-stage ring oscillator, BSIM2", 60e-9,
     "VDD vdd 0 5\n" + Ring(7, kMicronBsimInverter) + ".ic V(n1)=0\n" + kBsim2Cmos,
     RingBounds(5, 20e-9, 1.5e-9, 10e-9)},
    // Ten delays of some 17 fF, the load and the next gates at 6.9 fF/um^2, moved by half of 1.5 V
    // at a few tenths of a milliampere: near a nanosecond. The n-channel bodies float, the
    // p-channel ones too, over an oxide on the grounded substrate. Newton's iteration alternates
    // between two solutions, the supply's current 5 % apart and a p-channel body between 0.85 and
    // 0.97 V, at every step length down to the smallest: the body term of the bulk charge factor,
    // 1/sqrt(1 - y), goes over at y = 0.96 into a form that meets it in value but rises ten times
    // as steeply (625 against 62.5), and the body's charge has a sharp extremum there, just short
    // of the charge that the step asks for. A join that meets the slope too runs the ring clean,
    // but changes the model's charges beyond the joint.
    {"five-stage ring oscillator of SOI transistors with floating bodies", 30e-9,
     "VDD vdd 0 1.5\n" +
         Ring(5,
              "MP y a vdd 0 pch l=0.25u w=2u ad=0.5p as=0.5p pd=3u ps=3u\n"
              "MN y a 0 0 nch l=0.25u w=1u ad=0.25p as=0.25p pd=2.5u ps=2.5u\nCW y 0 10f\n") +
         ".ic V(n1)=0\n"
         ".model nch nmos level=9 vth0=0.4 u0=0.04 tox=5n tsi=1e-7 tbox=2e-7 nsub=1e16 alpha0=1e-4\n"
         "+ beta0=0 beta1=0 beta2=0.3 isbjt=1e-6 isdif=1e-7 isrec=1e-5 cgso=2e-10 cgdo=2e-10\n"
         "+ cgeo=1e-11 csdesw=1e-11\n"
         ".model pch pmos level=9 vth0=-0.4 u0=0.015 tox=5n tsi=1e-7 tbox=2e-7 nsub=1e16\n"
         "+ alpha0=1e-4 beta0=0 beta1=0 beta2=0.3 isbjt=1e-6 isdif=1e-7 isrec=1e-5 cgso=2e-10\n"
         "+ cgdo=2e-10 cgeo=1e-11 csdesw=1e-11\n",
     RingBounds(1.5, 10e-9, 0.3e-9, 5e-9), {Solver::Normal, Solver::Alternate}},
    // Ten delays of some 40 fF moved by half of 3.3 V at a few hundred microamperes: 0.3 to 6 ns.
    {"five-stage ring oscillator of EKV transistors", 30e-9,
     "VDD vdd 0 3.3\n" +
         Ring(5, "MP y a vdd vdd pch l=0.5u w=4u\nMN y a 0 0 nch l=0.5u w=2u\nCW y 0 30f\n") +
         ".ic V(n1)=0\n"
         ".model nch nmos level=12 vto=0.6 kp=150u gamma=0.6 phi=0.8 lambda=0.05 theta=0.1 "
         "ucrit=2e6 cox=3.45e-3\n"
         ".model pch pmos level=12 vto=-0.7 kp=50u gamma=0.5 phi=0.8 lambda=0.05 theta=0.1 "
         "ucrit=2e6 cox=3.45e-3\n",
     RingBounds(3.3, 10e-9, 0.3e-9, 6e-9)},
    // The astable of 22 kohm and 1 nF a side runs at a period of 2 RB C ln((Vc + 5 - 0.1 - 0.7) /
    // (Vc - 0.7)), 35 us at Vc = 4.73 V; locked to the reference, the filter holds 2.73 V, about
    // which the detector's ripple moves it. The loop holds the mean period at the reference's
    // 35 us, and each cycle within a few tenths of a percent of it.
    {"phase-locked loop of behavioural pieces with a voltage-controlled bipolar astable", 3e-3,
     R"(VCC vcc 0 5
VREF ref 0 PULSE(0 5 0 100n 100n 17.4u 35u)
Q1 c1 b1 0 qn
Q2 c2 b2 0 qn
RC1 vcc c1 2.2k
RC2 vcc c2 2.2k
C1 c1 b2 1n
C2 c2 b1 1n
RB1 vc b1 22k
RB2 vc b2 22k
BPD pd 0 V=2.5*(1-tanh(10*(V(ref)-2.5))*tanh(10*(V(c2)-2.5)))
R1 pd f1 20k
CR f1 0 1n
R2 f1 f2 10k
CF f2 0 10n
EVC vc 0 VALUE={2+V(f1)}
.model qn npn(is=1e-14 bf=150 cje=3p cjc=2p tf=0.5n tr=30n)
.ic V(f1)=2.45 V(f2)=2.45
)",
     {{kPeriod, "V(c2)", "", 2.5, 34.85e-6, 35.15e-6}, {kMean, "V(f1)", "", 2e-3, 2.5, 2.95}}},
    // Supplies, drivers and power stages of parts modelled as their makers describe them. Each
    // regulator holds (Vz + Vbe) (1 + R1/R2): the 3.3 V zener at 10 mA is 3.40 V and the error
    // amplifier's Vbe at 1.5 mA 0.66 V, times 3 for 12.2 V and times 1.27 for 5.2 V; the follower
    // gives the 5.6 V zener at 6 mA, 5.63 V, less a Vbe of 0.79 V at 50 mA. RC snubbers across the
    // windings. It starts from rest, with every capacitor empty.
    {"four-winding transformer: +12 V and +5 V regulators and a -5 V follower, from rest", 0.1,
     std::string(R"(V1 l 0 sin(0 325 50)
RFU l l1 0.2
RPRI l1 p1 12
L1 p1 0 8
L2 s2a s2b 34.04m
L3 s3a 0 12.22m
L4 s4a 0 12.22m
K1 L1 L2 L3 L4 0.995
RW2 s2a s2x 0.5
RW3 s3a s3x 0.4
RW4 s4a s4x 0.4
CS2 s2x q2 100n
RS2 q2 s2b 10
CS3 s3x q3 100n
RS3 q3 0 10
CS4 s4x q4 100n
RS4 q4 0 10
)") + Bridge("s2x", "s2b", "drect", "r12", "0") + R"(C2 r12 0 2200u
X12 r12 o12 0 reg rtop=20k
RL12 o12 0 24
D5 s3x r5 drect
C3 r5 0 3300u
X5 r5 o5 0 reg rtop=2.7k
RL5 o5 0 10
D6 rn s4x drect
C4 0 rn 1000u
RZN bn rn 1k
DZN bn 0 dz5v6
QN rn bn on qsmp
CON on 0 10u
RLN on 0 100
)" + kVendorDiodes + kVendorBipolars + kDiscreteRegulator,
     {{kMean, "V(o12)", "", 0.06, 11.8, 12.8},
      {kMean, "V(o5)", "", 0.06, 4.9, 5.3},
      {kMean, "V(on)", "", 0.06, -5, -4.7}}, {}, true},
    // The limiting transistor holds its Vbe, 0.675 to 0.706 V at the 1.5 to 5 mA of its base
    // resistor, over 0.68 ohm: 0.99 to 1.04 A into the battery, whose own 12.2 V and 0.1 ohm would
    // take far more.
    {"constant-current charger of a 12 V battery, snubbed winding", 0.1,
     MainsWinding("6", "8", "34.04m", "0.99", "0.15") + std::string(R"(CSN sx sn 100n
RSN sn sb 10
)") + Bridge("sx", "sb", "drect3", "r", "0") + R"(C1 r 0 4700u
X1 r o 0 reg rtop=33k rsc=0.68
DB o bat drect3
RBAT bat bt 0.1
VBAT bt 0 12.2
)" + kVendorDiodes + kVendorBipolars + kDiscreteRegulator,
     {{kMean, "I(VBAT)", "", 0.06, 0.95, 1.06}}},
    // Each half cycle the 470 nF swings by 2 (Vp - Vo - 2 Vd), so the string takes 4 f C (325 V -
    // 68.2 V - 1.0 to 1.5 V) = 24.0 mA, at which each LED drops n Vt ln(I/is) + rs I = 3.41 V.
    {"capacitive dropper into a bridge and twenty white LEDs", 0.2,
     CapacitiveDropper("100", "470n", "1meg") + std::string(R"(C1 p n 10u
X1 p x1 led5
X2 x1 x2 led5
X3 x2 x3 led5
X4 x3 x4 led5
VM x4 n 0
)") + kVendorDiodes + kWhiteLeds,
     {
    {kMean, "I(VM)", "", 0.16, 0.0235, 0.0246}, {
        kMean, "V(p)", "V(n)", 0.16, 67, 68.5
    }}},
    // The sense transistor holds Vbe = 0.60 to 0.67 V over 10 ohm while the drive is high: 60 to 67
    // mA for 30% of each millisecond.
    {"three white LEDs on a PWM-switched two-transistor current sink", 0.005,
     std::string(R"(VB vb 0 14
VP pw 0 PULSE(0 5 0 100n 100n 0.3m 1m)
D1 vb a1 dwhite
D2 a1 a2 dwhite
D3 a2 c dwhite
Q1 c b e qmpn
RS e 0 10
RB pw b 4.7k
Q2 b e2 0 qsmn
RE2 e e2 1k
)") + kVendorDiodes + kVendorBipolars,
     {{kAt, "I(D1)", "", 0.0042, 0.06, 0.067},
      {kMean, "I(D1)", "", 0.003, 0.0175, 0.0205}}},
    // (Vz + Vbe) 1.27 = (3.35 + 0.70) 1.27 V = 5.14 V. Shorted by 0.1 ohm, the limiter's base sees
    // 0.9 of the emitter: I = (Vbe + 0.1 Vo) / (0.9 ohm), with its Vbe of 0.70 to 0.75 V at the 7
    // mA of the base resistor: 0.79 to 0.85 A; released, the 10 ohm load lies below the limit and
    // it recovers.
    {"series regulator with foldback current limiting, shorted and released", 0.006,
     std::string(R"(VIN vin 0 12
RIN vin in 0.2
CIN in 0 1000u
RB in b 1.5k
Q1 in b e1 qmpn
Q2 in e1 e2 qpwn
RSC e2 o 1
RF1 e2 bl 1k
RF2 bl 0 9k
Q4 b bl o qsmn
Q3 b fb z qsmn
DZ 0 z dz3v3
RZ o z 1k
R1 o fb 2.7k
R2 fb 0 10k
CO o 0 47u
RL o 0 10
S1 o 0 sc 0 ssh
VSC sc 0 PULSE(0 5 2m 1u 1u 2m 10)
.model ssh sw(vt=2.5 vh=0.2 ron=0.1 roff=1meg)
)") + kVendorDiodes + kVendorBipolars,
     {{kAt, "V(o)", "", 0.0019, 5, 5.3},
      {kAt, "I(RSC)", "", 0.0035, 0.78, 0.85},
      {kMean, "V(o)", "", 0.0055, 5, 5.3}}},
    // A gain of 1 + 22k/1k = 23 on the 0.8 V peak that 1 kohm and 22 kohm pass, 0.765 V: 17.6 V.
    {"class-AB amplifier with a Vbe multiplier and Darlington outputs into 8 ohm", 0.003,
     kSupplies28 + R"(VIN in 0 sin(0 0.8 1k)
RIN in b1 1k
RB1 b1 0 22k
X1 b1 out vp vn amp
RL out 0 8
)" + kVendorDiodes + kVendorBipolars + kDiscreteAmplifier,
     {{kMax, "V(out)", "", 0.001, 17.2, 17.8},
      {kMin, "V(out)", "", 0.001, -17.8, -17.2}}},
    // A gain of 1 + 47k/1k = 48 on 0.2 V: 9.6 V peak at the 8 ohm, about half of 30 V at the
    // capacitor; the output's 18 ms high-pass shifts the first cycles by at most 0.1 V.
    {"single-supply amplifier with a bootstrapped driver and an output capacitor", 0.005,
     std::string(R"(VCC vcc 0 30
VIN in 0 sin(0 0.2 1k)
CIN in b1 2.2u
RB1 vcc b1 100k
RB2 b1 0 100k
Q1 c1 b1 e qsmn
Q2 vcc fb e qsmn
RT e 0 10k
RC1 vcc c1 1.5k
Q3 v2 c1 e3 qsmp
RE3 vcc e3 100
CMI v2 c1 100p
Q6 v2 mb v1 qsmn
RM1 v2 mb 3k
RM2 mb v1 1k
CMX v2 v1 10u
RL1 v1 bs 1.5k
RL2 bs 0 1.5k
CB bs mid 100u
Q7 vcc v2 d1 qmpn
Q9 vcc d1 o1 qpwn
RE1 o1 mid 0.33
Q8 0 v1 d2 qmpp
Q10 0 d2 o2 qpwp
RE2 o2 mid 0.33
RD1 d1 mid 220
RD2 d2 mid 220
RF mid fb 47k
RG fb g 1k
CG g 0 47u
COUT mid out 2200u
RL out 0 8
)") + kVendorBipolars,
     {{kMax, "V(out)", "", 0.002, 9.2, 9.75},
      {kMin, "V(out)", "", 0.002, -9.75, -9.2},
      {kMean, "V(mid)", "", 0.002, 14.5, 15.5}}},
    // With every source at zero nothing charges the capacitor, which floats with the winding. Cold,
    // the 5 ohm of the limiter and the 4 ohm of the winding hold the first charge below 325 V / 9.1
    // ohm = 36 A; filling 10 mF, 91 uF seen from the primary, to 300 V in a quarter cycle takes 5.6
    // A. Bypassed, the 30.9 V of the winding less two drops of 0.9 V and the drop of the peaks in
    // 0.12 ohm.
    {"toroid supply with an NTC in the primary, bypassed after 100 ms, floating output", 0.2,
     std::string(R"(V1 l 0 sin(0 325 50)
RFU l l1 0.1
RNTC l1 l2 5
S1 l1 l2 ctl 0 sbyp
VCTL ctl 0 PULSE(0 5 100m 1m 1m 1 2)
RP l2 p1 4
L1 p1 0 4
L2 sa sb 36.39m
K1 L1 L2 0.998
RW sa sx 0.08
CSN sx sn 47n
RSN sn sb 22
)") + Bridge("sx", "sb", "drect3") + R"(C1 p n 10000u
RL p n 47
.model sbyp sw(vt=2.5 vh=0.5 ron=0.02 roff=10meg)
)" + kVendorDiodes,
     {{kAt, "V(p)", "V(n)", 0, -1e-3, 1e-3},
      {kMax, "I(RP)", "", 0, 5, 36},
      {kMean, "V(p)", "V(n)", 0.16, 27, 29.3}}},
    // Each 1 us of 12 V on 47 uH stores (Vin ton)^2 / 2L = 1.53 uJ, and the output takes f E Vo /
    // (Vo - Vin) = 0.72 W at Vo = 21.4 V, the string's 20.6 V at 32.7 mA with 10 ohm and a
    // Schottky: 32.7 mA, less the switch's and the coil's losses.
    {"discontinuous boost into six white LEDs, totem-pole gate drive and a snubbed MOSFET", 0.0008,
     std::string(R"(VIN in 0 12
VPWM pw 0 PULSE(0 12 0 20n 20n 1u 5u)
RPW pw tb 100
QH in tb gd qsmn
QL 0 tb gd qsmp
RG gd g 10
XM d g 0 nmoss
L1 in d 47u
RSN d sn 220
CSN sn 0 220p
D1 d out dsch
C1 out 0 2.2u
X1 out m1 led5
D6 m1 m dwhite
RSEN m 0 10
)") + kVendorDiodes + kVendorBipolars + kLogicMosfet + kWhiteLeds,
     {{kMean, "I(RSEN)", "", 0.0005, 0.03, 0.0345},
      {kMax, "V(d)", "", 0.0005, 21, 23.5}}},
    // 68 kohm and 220 nF lag the mains by 78 degrees, so the thyristor fires between 78 and 120
    // degrees: a mean of (325 V / 529 ohm)(1 + cos a) / 2 pi = 49 to 118 mA, and a peak of the
    // lamp's 325 V / 529 ohm times sin a at most.
    {"half-wave thyristor phase control of a 100 W lamp, fired by an RC network", 0.2,
     PhaseControlledLamp("scr", "68k", "220n") + "DT c gr dsig\nRGT gr g 1k\n" + kVendorDiodes +
         kThyristor,
     {{kMean, "I(RLAMP)", "", 0.1, 0.049, 0.118},
      {kMax, "I(RLAMP)", "", 0.1, 0.5, 0.615}}},
    // 100 kohm and 100 nF lag the mains by 72 degrees, and the 31 V trigger fires near 90 degrees
    // in each half: peaks of 0.5 to 0.615 A in the lamp either way.
    {"triac dimmer with a bilateral trigger, an RC phase shift and a snubber", 0.1,
     PhaseControlledLamp("triac", "100k", "100n") +
         "XD c gd diac\nRGS gd g 100\nRS a s 100\nCS s 0 47n\n" +
         kTriac + kBilateralTrigger,
     {{kMax, "I(RLAMP)", "", 0.04, 0.5, 0.615},
      {kMin, "I(RLAMP)", "", 0.04, -0.615, -0.5}}},
    // 12 V over 0.5 ohm into 24 ohm: 11.73 V. The zener and the gate trip it at 15 V + Vbe + 220
    // ohm 0.65 mA = 15.8 V, after which the latched pair carries the 35 A of the source at a volt
    // or two.
    {"thyristor crowbar across a 12 V rail, tripped by an input surge", 0.01,
     std::string(R"(VIN vin 0 PWL(0 12 2m 12 3m 20 10m 20)
RSRC vin in 0.5
RFUSE in o 0.05
CO o 0 100u
RL o 0 24
DZ gk o dz15
RG gk g 220
XC o g 0 scr
CG g 0 10n
)") + kVendorDiodes + kThyristor,
     {{kAt, "V(o)", "", 0.0019, 11.6, 11.8},
      {kMax, "V(o)", "", 0, 15.5, 16},
      {kMean, "V(o)", "", 0.006, 0.7, 3.5}}},
    // The mean across the motor is D Vin less (1 - D) Vd: (0.6 24 V - 8 V - 0.4 0.5 V) / 2 ohm =
    // 3.1 A; the diode holds the drain a Schottky drop above 24 V.
    {"PWM drive of a DC motor by a power MOSFET with a freewheel Schottky", 0.003,
     std::string(R"(VG gg 0 PULSE(0 12 0 100n 100n 30u 50u)
RGS gg g 22
VIN in 0 24
RPD g 0 10k
XM d g 0 nmosp
D1 d in dsch60
LM in m1 1m
RM m1 m2 2
VEMF m2 d 8
)") + kVendorDiodes + kPowerMosfet,
     {{kMean, "I(LM)", "", 0.002, 2.9, 3.25},
      {kMax, "V(d)", "", 0.002, 24, 24.8}}},
    // 16.9 V from the winding, less two drops of 0.97 V at the peaks, less their drop in 0.33 ohm,
    // and half the droop of I/(2fC) = 0.9 V.
    {"bridge with a capacitor across every diode, floating winding and output", 0.1,
     MainsWinding("10", "10", "27.36m", "0.995", "0.3") + Bridge("sx", "sb", "drect") +
         R"(CD1 sx p 47n
CD2 sb p 47n
CD3 n sx 47n
CD4 n sb 47n
C1 p n 4700u
RL p n 33
)" + kVendorDiodes,
     {{kMean, "V(p)", "V(n)", 0.06, 13.3, 15}}},
    // 24 V / 120 ohm = 0.2 A through the coil; at turn-off the snubber takes it, the drain rising
    // at first by I R = 20 V and at most by I sqrt(L/C) = 200 V above the supply, to which it
    // returns.
    {"solenoid switched by a MOSFET with only an RC snubber across it", 0.012,
     std::string(R"(VIN in 0 24
VG g 0 PULSE(0 10 1m 1u 1u 5m 20m)
XM d g 0 nmosp
RCOIL in k 120
LCOIL k d 100m
RSN d sn 100
CSN sn 0 100n
)") + kPowerMosfet,
     {{kAt, "I(LCOIL)", "", 0.0058, 0.195, 0.2},
      {kMax, "V(d)", "", 0.006, 44, 224},
      {kMean, "V(d)", "", 0.011, 23.9, 24.05}}},
    // 4 f C (325 V - 24 V - 2 Vd) = 41 mA on average into the zener, at most w C 325 V = 69 mA: 24
    // V + Vt ln(I/ibv) + rs I = 24.0 to 24.35 V; the coil's 1.2 kohm then takes 20 mA of the 41,
    // and the bus droops between the charges.
    {"capacitive dropper feeding a 24 V relay through a bridge, a zener and a transistor", 0.15,
     CapacitiveDropper("47", "680n", "470k") + std::string(R"(DZ n p dz24
C1 p n 47u
RCOIL p k 1.2k
LCOIL k c 1
DF c p dsig
VD in n PULSE(0 5 60m 1u 1u 1 2)
RBD in b 10k
Q1 c b n qsmn
)") + kVendorDiodes + kVendorBipolars,
     {{kAt, "V(p)", "V(n)", 0.05, 23.9, 24.4},
      {kMean, "V(p)", "V(n)", 0.12, 22, 24.2},
      {kMean, "I(LCOIL)", "", 0.13, 0.0183, 0.0202}}},
    // The thyristor conducts while the winding's 25.2 V exceeds the battery and a volt, behind 0.95
    // ohm: at most 12.7 A, and 2.7 A on average without the winding's 1 mH of leakage, which lowers
    // both.
    {"thyristor battery charger from an 18 V winding with a snubber", 0.2,
     MainsWinding("8", "8", "49.25m", "0.99", "0.3", "0") + std::string(R"(CSN sx sn 100n
RSN sn 0 22
XT sx g k scr
RK k bat 0.5
RBAT bat bt 0.1
VBAT bt 0 12.2
DG sx gr dsig
RGR gr g 1k
QS g sb 0 qsmn
RSB sb 0 4.7k
DZS sb st dz15
RST bat st 1k
)") + kVendorDiodes + kVendorBipolars + kThyristor,
     {{kMean, "I(VBAT)", "", 0.1, 2, 2.8},
      {kMax, "I(RK)", "", 0.1, 8, 12.7}}},
    // With every source at zero nothing charges the capacitor, whose only paths to ground are the
    // reverse rectifier and the off Darlington's junctions behind the coil. Once on, the coil
    // takes (V(raw) - Vce) / 470 ohm = (23.5 to 25.7 V - 0.8 V) / 470 ohm = 48 to 53 mA, and at
    // turn-off the clamp holds the collector a diode's 0.9 V and the zener's 24.25 V at 50 mA above
    // the supply.
    // Rounding lets a node that 1 mohm joins to others and only junctions hold move by volts,
    // which must not pass for convergence at an operating point 20 V off.
    {"Darlington relay driver with a diode and zener clamp on a snubbed half-wave supply", 0.1,
     MainsWinding("20", "10", "61.56m", "0.99", "1", "0") + R"(CSN sx sn 100n
RSN sn 0 22
D1 sx raw drect
C1 raw 0 1000u
RCOIL raw k1 470
LCOIL k1 c 0.4
DF c fz dsig
DZ raw fz dz24
VD in 0 PULSE(0 5 40m 1u 1u 30m 1)
RBD in b 4.7k
Q1 c b e1 qsmn
Q2 c e1 0 qmpn
RBE e1 0 10k
)" + kVendorDiodes + kVendorBipolars,
     {{kAt, "V(raw)", "", 0, -1e-3, 1e-3},
      {kAt, "I(LCOIL)", "", 0.065, 0.046, 0.054},
      {kMax, "V(c)", "", 0.06, 47, 51}}},
    // It rings at 1/(2 pi sqrt(Lp C)) = 25.2 kHz, 39.6 us, and the choke holds the centre tap's
    // mean at 12 V, so the primary's peak is pi 12 V = 37.7 V, within the few per cent that the
    // leakage of each half moves it. A symmetric circuit needs a push: one base starts at 0.8 V.
    {"current-fed Royer oscillator from 12 V with a resonant primary", 0.002,
     std::string(R"(VCC vcc 0 12
LCH vcc ct 1m
L1 c1 ct 100u
L2 ct c2 100u
LB1 bc b1 4u
LB2 b2 bc 4u
LS s1 s2 400u
K1 L1 L2 LB1 LB2 LS 0.99
CR c1 c2 100n
RB vcc bc 470
Q1 c1 b1 0 qmpn
Q2 c2 b2 0 qmpn
RL s1 s2 1k
.ic V(b1)=0.8 V(b2)=0
)") + kVendorBipolars,
     {{kMax, "V(c1)", "V(c2)", 0.0015, 35.5, 40},
      {kPeriod, "V(c1)", "V(c2)", 0, 3.6e-05, 4.4e-05}}, {}, true},
    // The pair holds the divider at the zener's 3.27 V at 1.2 mA: 3.27 V 1.51 = 4.94 V, and the
    // base current of the pair in 3.4 kohm adds 0.07 V; it holds as the cells sag to 5.3 V.
    {"low-dropout 5 V regulator of a p-n-p pass transistor from four cells", 0.01,
     std::string(R"(VBAT vb 0 PWL(0 6 4m 6 6m 5.3 10m 5.3)
RBAT vb in 0.3
CIN in 0 100u
QP o pb in qmpp
RPB in pb 1k
RDR pb dc 220
Q5 dc z te qsmn
Q3 in fb te qsmn
RT te 0 470
DZ 0 z dz3v3
RZ in z 2.2k
R1 o fb 5.1k
R2 fb 0 10k
CO o 0 47u
RL o 0 50
S1 o ls st 0 sld
RLS ls 0 15
VST st 0 PULSE(0 5 2m 1u 1u 5m 20m)
.model sld sw(vt=2.5 vh=0.2 ron=0.05 roff=10meg)
)") + kVendorDiodes + kVendorBipolars,
     {{kAt, "V(o)", "", 0.0019, 4.8, 5.2},
      {kMean, "V(o)", "", 0.008, 4.8, 5.2}}},
    // The zener's 5.61 V at 4 mA and the Vbe of 0.78 V at 0.5 A, with rb and re: 6.39 V.
    {"amplified-zener shunt regulator on a fully floating winding with a snubber", 0.1,
     MainsWinding("15", "10", "27.36m", "0.99", "0.5") + std::string(R"(CSN sx sn 100n
RSN sn sb 15
)") + Bridge("sx", "sb", "drect") + R"(C1 p n 1000u
RS p o 10
DZ bz o dz5v6
RZB bz n 1k
QZ o bz n qmpn
CO o n 220u
RL o n 47
)" + kVendorDiodes + kVendorBipolars,
     {{kMean, "V(o)", "V(n)", 0.06, 6.25, 6.55}}},
    // The phototransistor leaves saturation below 0.5 mA in the LED, which the mains gives below 49
    // V, 1 ms about each zero; the output ramps up and down within it: a mean of 0.24 to 0.49 V.
    {"mains zero-crossing detector through an optocoupler", 0.06,
     std::string(R"(V1 l 0 sin(0 325 50)
R1 l a 47k
R2 b 0 47k
D1 a p dsig
D2 b p dsig
D3 n a dsig
D4 n b dsig
XO p n out 0 opto
VCC vcc 0 5
RPU vcc out 10k
)") + kVendorDiodes + kOptocoupler,
     {{kMean, "V(out)", "", 0.02, 0.2, 0.55},
      {kMin, "V(out)", "", 0.02, 0, 0.3}}},
};

bool StallsToday(const HardCircuit& circuit, Solver solver) {
    return std::ranges::find(circuit.stallsToday, solver) != circuit.stallsToday.end();
}

/// The bound's trace, less its reference, at every stored row.
std::vector<double> Trace(const Results& run, const Bound& bound) {
    std::vector<double> values = run.Values(bound.trace);
    if (*bound.reference) {
        const std::vector<double> reference = run.Values(bound.reference);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] -= reference[i];
    }
    return values;
}

double Measured(const Results& run, const Bound& bound) {
    if (bound.measure == kAt) {
        const double value = run.At(bound.trace, bound.at);
        return *bound.reference ? value - run.At(bound.reference, bound.at) : value;
    }
    const std::vector<double> time = run.Values("time");
    const std::vector<double> value = Trace(run, bound);
    std::size_t first = std::ranges::lower_bound(time, bound.at) - time.begin();
    if (bound.measure == kPeriod) first = 0;
    if (first + 1 >= time.size()) throw std::out_of_range("no rows to measure");
    switch (bound.measure) {
        case kMax: return *std::max_element(value.begin() + first, value.end());
        case kMin: return *std::min_element(value.begin() + first, value.end());
        case kMean: {
            double area = 0;
            for (std::size_t i = first + 1; i < time.size(); ++i) {
                area += (time[i] - time[i - 1]) * (value[i] + value[i - 1]) / 2;
            }
            return area / (time.back() - time[first]);
        }
        case kSwingBack: {
            double largest = 0;
            for (std::size_t i = first + 1; i + 1 < time.size(); ++i) {
                const double change = value[i] - value[i - 1];
                const double next = value[i + 1] - value[i];
                if (change * next < 0) {
                    largest = std::max(largest, std::min(std::abs(change), std::abs(next)));
                }
            }
            return largest;
        }
        case kPeriod: {
            std::vector<double> rises;
            for (std::size_t i = 1; i < time.size(); ++i) {
                const double below = value[i - 1] - bound.at;
                const double above = value[i] - bound.at;
                if (below < 0 && above >= 0) {
                    rises.push_back(time[i - 1] -
                                    below * (time[i] - time[i - 1]) / (above - below));
                }
            }
            return rises.size() < 2 ? 0 : rises.back() - rises[rises.size() - 2];
        }
        case kAt: break;
    }
    return 0;
}

std::string MeasureName(const Bound& bound) {
    constexpr const char* kNames[] = {"at",        "max from",        "min from",
                                      "mean from", "period at level", "swing back from"};
    return fmt::format("{} of {}{}{} {}", kNames[bound.measure], bound.trace,
                       *bound.reference ? " - " : "", bound.reference, bound.at);
}

void ExpectToFinishWithinBounds(const HardCircuit& circuit, const Results& run) {
    SCOPED_TRACE(circuit.name);
    if (run.result.Failed() || !run.data) {
        ADD_FAILURE() << "the run failed: " << run.result.errorText;
        return;
    }
    EXPECT_THAT(run.Max("time"), testing::DoubleNear(circuit.stop, 1e-9 * circuit.stop));
    EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
    EXPECT_LE(run.data->RowCount(), circuit.mostPoints);
    for (const Bound& bound : circuit.bounds) {
        EXPECT_THAT(Measured(run, bound), AllOf(Ge(bound.low), Le(bound.high)))
            << MeasureName(bound);
    }
}

std::string TranCard(const HardCircuit& circuit) {
    const std::string steps = circuit.maxStep > 0
                                  ? fmt::format("{0} {1} 0 {0}", circuit.maxStep, circuit.stop)
                                  : fmt::format("{}", circuit.stop);
    return fmt::format(".tran {}{}\n", steps, circuit.uic ? " uic" : "");
}

TEST_P(EverydayTransients, RunToTheirStopTimesWithThePhysicalAnswers) {
    for (const HardCircuit& circuit : kCircuits) {
        if (StallsToday(circuit, GetParam())) continue;
        ExpectToFinishWithinBounds(
            circuit, Run(circuit.cards + TranCard(circuit) + ".options plotwinsize=0\n"));
    }
}

// Once D2 of the doubler has turned off, near 16.3 ms, the winding's leakage rings with the
// junctions at 1.29 MHz. Nothing drives the circuit near that frequency, so the ring can only die
// away, by e in some 1.5 ms, to half in a millisecond. Besides it the winding's 22.9 V at 50 Hz
// lifts x, by 0.8 V to 1.5 V in a quarter millisecond, the more steeply the later. So the span of
// the diodes' voltage over a quarter millisecond shrinks from one millisecond to the next, where a
// ring that the integration feeds fills the 11.6 V between the clamps.
TEST_P(EverydayTransients, TheRingOfAFloatingWindingDiesAway) {
    const Results run = Run(kHalfWaveDoubler + ".tran 0.0185\n.options plotwinsize=0\n");
    ASSERT_FALSE(run.result.Failed()) << run.result.errorText;
    const std::vector<double> time = run.Values("time");
    const std::vector<double> x = run.Values("V(x)");
    const std::vector<double> s2 = run.Values("V(s2)");
    const auto span = [&](double from, double to) {
        double low = HUGE_VAL;
        double high = -HUGE_VAL;
        for (std::size_t i = 0; i < time.size(); ++i) {
            if (time[i] < from || time[i] >= to) continue;
            low = std::min(low, x[i] - s2[i]);
            high = std::max(high, x[i] - s2[i]);
        }
        return high - low;
    };
    EXPECT_LT(span(17.5e-3, 17.75e-3), span(16.5e-3, 16.75e-3));
    EXPECT_LT(span(18e-3, 18.25e-3), span(17e-3, 17.25e-3));
}

// A class-D stage that oscillates by itself: the integrator sums 1 V at 1 kHz through 10k and the
// switching node through 100k, so the switching node averages -10 V sin, which the 15.6 kHz filter
// passes at 1 kHz with 1.003; its ripple, a square of 40 V near 100 kHz that the filter takes down
// some thirty times, adds under a volt. The comparators see a two-hundredth of the switching node.
// Where the low side turns off, the inductor's current moves to the diode, the node falls by the
// diode's drop less the switch's, half a volt, and the comparator's input falls back past its
// threshold, so the low side must turn on again: a loop with no delay, which has no solution
// for any step shorter than the integrator takes to make up those 2.5 mV, some 60 ns, at every
// such edge. The rescue must leap past that, not wait for its growing leakage to break the loop,
// which from a gmin of 1e-20 takes more rescues in a row than a run is granted. The rescues still
// warn of reduced accuracy, so the stage is not among the circuits above.
TEST_P(EverydayTransients, ASelfOscillatingStageLeapsPastEdgesWhereItsLoopHasNoSolution) {
    const Results run = Run(R"(VP vp 0 20
VN vn 0 -20
VS in 0 sin(0 1 1k)
RI in x 10k
RF sw x 100k
CI x int 4.7n
EA int 0 0 x 1e5
BH gh sw V=if(V(int)+0.005*V(sw)>0.005, 10, 0)
BL gl vn V=if(V(int)+0.005*V(sw)<-0.005, 10, 0)
MH vp gh sw sw pwr l=2u w=40m
ML sw gl vn vn pwr l=2u w=40m
DH sw vp dsw
DL vn sw dsw
L1 sw out 47u
C1 out 0 2.2u
RL out 0 8
.model pwr nmos(level=1 vto=2.5 kp=2e-5 rs=10m rd=10m cgso=1e-9 cgdo=4e-10 cbd=300p)
.model dsw D(is=1e-13 n=1.05 rs=20m cjo=150p tt=20n)
.options gmin=1e-20 plotwinsize=0
.tran 1.5m
)");
    ASSERT_FALSE(run.result.Failed()) << run.result.errorText;
    EXPECT_THAT(run.Max("time"), testing::DoubleNear(1.5e-3, 1e-12));
    EXPECT_THAT(run.Max("V(out)", 0.5e-3), AllOf(Ge(9), Le(11)));
    EXPECT_THAT(run.Min("V(out)", 0.5e-3), AllOf(Ge(-11), Le(-9)));
}

// Named here until the engine finishes them; each is then turned on where it is listed.
TEST_P(EverydayTransients, StillStall) {
    std::vector<std::string> names;
    for (const HardCircuit& circuit : kCircuits) {
        if (StallsToday(circuit, GetParam())) names.push_back(circuit.name);
    }
    if (!names.empty()) {
        GTEST_SKIP() << "skipped, as they still stall or take far too long: "
                     << fmt::format("{}", fmt::join(names, "; "));
    }
}

}  // namespace
}  // namespace vorna
