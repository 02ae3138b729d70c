// Switching circuits built of switch elements and behavioural sources: pulse-width modulators,
// converters, a relay, a timer, a charge pump, an H-bridge, self-oscillating class-D stages. Each
// must run to its stop time without a rescue, in both solvers, and land within bounds that follow
// from its physics.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "tests/engine/support/class_d_stage.h"
#include "tests/engine/support/measured_circuit.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(SwitchTransients);

/// The power switch and the Schottky diode that the converters share.
const std::string kSwitchAndDiode =
    ".model smain sw(vt=2.5 vh=0.5 ron=0.05 roff=1meg)\n"
    ".model dsch D(is=1e-5 n=1.05 rs=0.03 cjo=300p bv=40 ibv=1m)\n";

/// A converter of the switch and the diode above, from `vin`, its switch driven at 200 kHz and on
/// for `on`, with the power stage `stage`: the mean of V(out) from `from` until `stop`.
std::string SwitchConverter(std::string_view vin, std::string_view on, std::string_view stage,
                            std::string_view stop, std::string_view from) {
    return fmt::format(
               "\nVin vin 0 {}\nVg g 0 PULSE(0 5 0 10n 10n {} 5u)\n{}.tran {}\n"
               ".meas tran vavg AVG V(out) FROM={} TO={}\n",
               vin, on, stage, stop, from, stop) +
           kSwitchAndDiode;
}

/// A buck from 12 V into 3 ohm whose main switch a hysteretic comparator drives through its
/// control node ctl, from the current of the coil L1 into the output node out, and what is
/// measured of it once it has settled.
const std::string kHystereticBuck = R"(
Vin vin 0 12
S1 vin sw ctl 0 smain
D1 0 sw dsch
C1 out 0 10u
RL out 0 3
.tran 0 1m 0 1u uic
.meas tran imax MAX I(L1) FROM=0.5m
.meas tran imin MIN I(L1) FROM=0.5m
.meas tran vavg AVG V(out) FROM=0.5m TO=1m
)" + kSwitchAndDiode;

/// The half-bridge of a class-D amplifier on +-24 V, its LC filter and an 8 ohm load, with the
/// 2 kHz signal and 25 times that, the output that the loop is to follow, as the reference. A deck
/// adds the drives of the gates gh (over the switching node sw) and gl (over the negative rail).
/// A loop that oscillates has no operating point, so the run starts from rest. The output is
/// measured against the reference over a whole period of the signal: the stage is symmetric, and
/// so is each drive below, so that the output is the negative of what it was half a period before,
/// and its error has no mean.
const std::string kClassDStage = R"(
VP vp 0 24
VN vn 0 -24
VS sig 0 sin(0 0.4 2k)
Eref ref 0 sig 0 25
Rref ref 0 1k
)" + kClassDHalfBridge + R"(.tran 1m uic
.meas tran err AVG V(out,ref) FROM=0.5m TO=1m
.meas tran vmax MAX V(out) FROM=0.5m
.meas tran vmin MIN V(out) FROM=0.5m
)";

/// The comparators of a self-oscillating class-D stage turn the high side off once the output
/// stands 0.48 V (0.02 of the switching node's 24 V) above the reference, less the 0.2 V of an
/// injected 200 kHz triangle and their dead band: at least 0.25 V above it. So near the peak of
/// the reference, 10 V, the output rises past 10 V, and by symmetry falls below -10 V.
const std::vector<MeasureBound> kClassDBounds = {
    {"err", -0.1, 0.1}, {"vmax", 10, 24}, {"vmin", -24, -10}};

const MeasuredCircuit kSwitchingCircuits[] = {
    // High while the 100 kHz triangle lies below 0.3 V: 30% of 5 V, 1.5 V, which 1k and 1 uF
    // smooth; tripdv and tripdt time its edges.
    {"PWM of a behavioural comparator, triangle against 0.3 V",
     6e-3,
     R"(
Vtri tri 0 PULSE(0 1 0 5u 5u 0 10u)
Vref ref 0 0.3
Bpwm pwm 0 V=if(V(ref) > V(tri), 5, 0) tripdv=0.5 tripdt=20n
R1 pwm f 1k
C1 f 0 1u
.tran 6m
.meas tran avg AVG V(pwm) FROM=5m TO=6m
.meas tran vf FIND V(f) AT=6m
)",
     {{"avg", 1.47, 1.53}, {"vf", 1.48, 1.51}}},
    // On from 0.71 V up and back down to 0.69 V, 30% of the time, so the pull-up stands at 5 V for
    // 70% of it: 3.5 V on average. The maximum step of 50 ns times the edges.
    {"PWM of a switch with hysteresis, triangle against 0.7 V",
     1e-3,
     R"(
Vcc vcc 0 5
Vtri tri 0 PULSE(0 1 0 5u 5u 0 10u)
Vref ref 0 0.7
Rp vcc o 1k
S1 o 0 tri ref scmp
.model scmp sw(vt=0 vh=0.01 ron=1 roff=1meg)
.tran 0 1m 0 50n
.meas tran avg AVG V(o) FROM=0.5m TO=1m
)",
     {{"avg", 3.45, 3.55}}},
    // 0.422 (12 V - 1 A 0.05 ohm) less 58% of the diode's 0.34 V at 1 A: 4.85 V.
    {"buck with a switch and a Schottky diode, 12 V at 42%",
     3e-3,
     SwitchConverter("12", "2.1u", R"(S1 vin sw g 0 smain
D1 0 sw dsch
L1 sw out 22u
C1 out 0 47u
RL out 0 5
)",
                     "3m", "2.5m"),
     {{"vavg", 4.70, 4.95}}},
    // (5 V - 0.5 * 0.96 A * 0.05 ohm) / 0.5 less the diode's 0.34 V: 9.61 V.
    {"boost with a switch, 5 V at 50%",
     6e-3,
     SwitchConverter("5", "2.49u", R"(L1 vin sw 47u
S1 sw 0 g 0 smain
D1 sw out dsch
C1 out 0 22u
RL out 0 20
)",
                     "6m", "5.5m"),
     {{"vavg", 9.45, 9.75}}},
    // -0.4 / 0.6 (12 V - 1.28 A 0.05 ohm) plus the diode's 0.357 V: -7.60 V.
    {"inverting buck-boost with a switch, 12 V at 40%",
     6e-3,
     SwitchConverter("12", "1.99u", R"(S1 vin sw g 0 smain
L1 sw 0 22u
D1 out sw dsch
C1 out 0 47u
RL out 0 10
)",
                     "6m", "5.5m"),
     {{"vavg", -7.8, -7.4}}},
    // The coil of 100 mH and 200 ohm reaches the 40 mA of pull-in after 0.549 ms of 60 mA; through
    // its flyback diode it falls from 58.9 mA to the 20 mA of drop-out in 0.483 ms.
    {"relay: a current-controlled contact on the coil current",
     5e-3,
     R"(
Vcc vcc 0 12
Vdr dr 0 PULSE(0 5 0.1m 1u 1u 2m 10m)
Sd vcc c dr 0 sdrv
Vs c c1 0
Lc c1 c2 100m
Rc c2 0 200
Df 0 c dfly
W1 lamp 0 Vs relay
Vl vl 0 12
Rl vl lamp 100
.model sdrv sw(vt=2.5 vh=0.5 ron=0.1 roff=10meg)
.model relay csw(it=30m ih=10m ron=0.1 roff=1e9)
.model dfly D(is=2.5n n=1.8 rs=0.5 cjo=4p tt=5n)
.tran 0 5m 0 1u
.meas tran ton TRIG V(dr) VAL=2.5 RISE=1 TARG V(lamp) VAL=6 FALL=1
.meas tran toff TRIG V(dr) VAL=2.5 FALL=1 TARG V(lamp) VAL=6 RISE=1
)",
     {{"ton", 0.545e-3, 0.553e-3}, {"toff", 0.475e-3, 0.49e-3}}},
    // Between a third and two thirds of 5 V: 0.693 * 20k * 10 nF = 138.6 us up and 0.693 * 10.01k
    // * 10 nF down.
    {"555-like astable of behavioural comparators and a NOR latch",
     2e-3,
     R"(
Vcc vcc 0 5
RA vcc dis 10k
RB dis thr 10k
C1 thr 0 10n
Bs s 0 V=if(V(thr) < V(vcc)/3, 5, 0)
Br r 0 V=if(V(thr) > 2*V(vcc)/3, 5, 0)
Bq q1 0 V=if(V(r) > 2.5, 0, if(V(qb) > 2.5, 0, 5))
Rq q1 q 100
Cq q 0 10p
Bqb qb1 0 V=if(V(s) > 2.5, 0, if(V(q) > 2.5, 0, 5))
Rqb qb1 qb 100
Cqb qb 0 10p
Sd dis 0 qb 0 sdis
.model sdis sw(vt=2.5 vh=0.2 ron=10 roff=100meg)
.tran 0 2m 0 1u uic
.meas tran per TRIG V(q) VAL=2.5 RISE=3 TARG V(q) VAL=2.5 RISE=4
.meas tran thi TRIG V(q) VAL=2.5 RISE=3 TARG V(q) VAL=2.5 FALL=3
)",
     {{"per", 204e-6, 212e-6}, {"thi", 136e-6, 141e-6}}},
    // Twice 5 V less 10 mA through an output resistance between 1 / (f C) = 10 ohm and 30 ohm, its
    // switches' share.
    {"switched-capacitor voltage doubler at 100 kHz",
     3e-3,
     R"(
Vin vin 0 5
Va a 0 PULSE(0 5 0 10n 10n 4.4u 10u)
Vb b 0 PULSE(0 5 5u 10n 10n 4.4u 10u)
S1 vin cp a 0 sw1
S2 cn 0 a 0 sw1
S3 vin cn b 0 sw1
S4 cp out b 0 sw1
Cf cp cn 1u
Co out 0 10u
RL out 0 1k
.model sw1 sw(vt=2.5 vh=0.5 ron=1 roff=100meg)
.tran 3m
.meas tran vout AVG V(out) FROM=2.5m TO=3m
)",
     {{"vout", 9.6, 9.92}}},
    // 24 V / 10.2 ohm tanh(1 ms / (4 * 0.98 ms)) = 0.5875 A; the diodes carry the current through
    // the dead times.
    {"H-bridge with dead time into 10 ohm and 10 mH",
     10e-3,
     R"(
Vdc vdc 0 24
Va a 0 PULSE(0 5 0 10n 10n 0.49m 1m)
Vb b 0 PULSE(0 5 0.5m 10n 10n 0.49m 1m)
S1 vdc x a 0 sh
S4 y 0 a 0 sh
S2 vdc y b 0 sh
S3 x 0 b 0 sh
D1 x vdc dfw
D3 0 x dfw
D2 y vdc dfw
D4 0 y dfw
RLd x m 10
Lld m y 10m
.model sh sw(vt=2.5 vh=0.5 ron=0.1 roff=1meg)
.model dfw D(is=2.5n n=1.8 rs=0.05 cjo=20p tt=50n)
.tran 10m
.meas tran imax MAX I(Lld) FROM=6m
.meas tran imin MIN I(Lld) FROM=6m
)",
     {{"imax", 0.575, 0.60}, {"imin", -0.60, -0.575}}},
    // 0.24 * 12 V less 0.94 A * 0.03 ohm and the body diode's 0.95 V for 2 * 50 ns of 5 us: 2.83
    // V.
    {"synchronous buck with dead time, 12 V at 24%",
     3e-3,
     R"(
Vin vin 0 12
Vh gh 0 PULSE(0 5 0 10n 10n 1.19u 5u)
Vl gl 0 PULSE(0 5 1.25u 10n 10n 3.69u 5u)
S1 vin sw gh 0 shs
S2 sw 0 gl 0 shs
Db 0 sw dbody
L1 sw out 22u
C1 out 0 47u
RL out 0 3
.model shs sw(vt=2.5 vh=0.5 ron=0.03 roff=1meg)
.model dbody D(is=1e-12 n=1.3 rs=0.02 cjo=200p tt=20n)
.tran 3m
.meas tran vavg AVG V(out) FROM=2.5m TO=3m
)",
     {{"vavg", 2.76, 2.90}}},
    // Charged from 1.5 V to 3.5 V, or at most vtol beyond it, through 10k into 10 nF: 84.7 to 88.1
    // us; discharged through 100 ohm in 0.87 us.
    {"relaxation oscillator of a switch with hysteresis",
     1e-3,
     R"(
Vcc vcc 0 5
R1 vcc c 10k
C1 c 0 10n
S1 c d c 0 shy
Rd d 0 100
.model shy sw(vt=2.5 vh=1 ron=1 roff=1e9)
.tran 0 1m 0 1u uic
.meas tran per TRIG V(c) VAL=3 FALL=3 TARG V(c) VAL=3 FALL=4
)",
     {{"per", 85.5e-6, 89.1e-6}}},
    // The switch opens at 1.2 A and closes at 0.8 A, so 1 A on average into 3 ohm.
    {"hysteretic current-mode buck with a current-controlled switch",
     1e-3,
     R"(
Vc5 v5 0 5
Rp v5 ctl 1k
W1 ctl 0 Vsense wtrip
Vsense sw x 0
L1 x out 22u
.model wtrip csw(it=1 ih=0.2 ron=1 roff=1e9)
)" + kHystereticBuck,
     {{"imax", 1.19, 1.3}, {"imin", 0.72, 0.81}, {"vavg", 2.9, 3.1}}},
    // Comparators whose hysteresis comes from the switching node that they drive: the jump of
    // their output moves their own input. In the first, both sides are off within 0.03 V of the
    // threshold.
    {"self-oscillating class-D, hysteresis from the switching node and a dead band", 1e-3,
     R"(
VT tri 0 PULSE(-1 1 0 2.5u 2.5u 1p 5u)
BH gh sw V=if(25*V(sig)-V(out)+0.02*V(sw)+0.2*V(tri)>0.03, 12, 0)
BL gl vn V=if(25*V(sig)-V(out)+0.02*V(sw)+0.2*V(tri)<-0.03, 12, 0)
)" + kClassDStage,
     kClassDBounds},
    {"self-oscillating class-D, hysteresis from the switching node, complementary gates", 1e-3,
     R"(
VT tri 0 PULSE(-1 1 0 2.5u 2.5u 1p 5u)
BH gh sw V=if(25*V(sig)-V(out)+0.02*V(sw)+0.2*V(tri)>0, 12, 0)
BL gl vn V=if(25*V(sig)-V(out)+0.02*V(sw)+0.2*V(tri)>0, 0, 12)
)" + kClassDStage,
     kClassDBounds},
    // The divider sets the thresholds at half the output, +-2.5 V, which the capacitor reaches
    // charging towards the other rail: 2 RC ln 3 = 219.7 us. The capacitor turns at the
    // threshold itself, since the comparator flips when it gets there.
    {"relaxation oscillator of a behavioural comparator, hysteresis by a divider",
     2e-3,
     R"(
Bo o 0 V=if(V(c) < V(th), 5, -5)
R1 o th 10k
R2 th 0 10k
R c o 10k
C c 0 10n
.tran 0 2m 0 1u uic
.meas tran per TRIG V(o) VAL=0 RISE=2 TARG V(o) VAL=0 RISE=3
.meas tran cmax MAX V(c) FROM=0.5m
.meas tran cmin MIN V(c) FROM=0.5m
)",
     {{"per", 219.3e-6, 220.2e-6}, {"cmax", 2.495, 2.505}, {"cmin", -2.505, -2.495}}},
    // The comparator's own output moves its threshold: on up to 1.2 A, off down to 0.8 A. The
    // current turns back within the step that the comparator flips in. 1 A on average into 3 ohm.
    {"hysteretic current-mode buck, behavioural comparator on the coil current",
     1e-3,
     R"(
Bc ctl 0 V=if(I(Vsense) < 0.8+0.08*V(ctl), 5, 0)
Vsense sw x 0
L1 x out 22u
)" + kHystereticBuck,
     {{"imax", 1.195, 1.205}, {"imin", 0.795, 0.805}, {"vavg", 2.95, 3.05}}},
    // The same with a voltage switch across the 0.1 ohm sense resistor as the comparator: it
    // closes at 0.12 V and opens at 0.08 V, and so holds the main switch off from 1.2 A to 0.8 A.
    {"hysteretic current-mode buck, voltage switch on the sense resistor",
     1e-3,
     R"(
Vc5 v5 0 5
Rp v5 ctl 1k
S2 ctl 0 x out scmp
L1 sw x 22u
Rs x out 0.1
.model scmp sw(vt=0.1 vh=0.02 ron=1 roff=1e9)
)" + kHystereticBuck,
     {{"imax", 1.195, 1.21}, {"imin", 0.79, 0.805}, {"vavg", 2.95, 3.05}}},
    // The integrating error amplifier holds the divided output at 2.5 V, so the output at 5 V on
    // average, once it has settled (crossover near 300 Hz). The ramp of 0 to 1 V makes the duty
    // the amplifier's output: (5 V + 0.34 V) / (12 V - 1 A 0.05 ohm + 0.34 V) = 0.434, the
    // switch's drop and the diode's over the time off counted.
    {"voltage-mode buck, error amplifier against a ramp driving a switch",
     4e-3,
     R"(
Vin vin 0 12
Vramp ramp 0 PULSE(0 1 0 9.98u 10n 1p 10u)
Vref ref 0 2.5
Gea 0 ea ref fb 100u
Cea ea 0 318n
Bc g 0 V=if(V(ea) > V(ramp), 5, 0)
S1 vin sw g 0 smain
D1 0 sw dsch
L1 sw out 22u
C1 out 0 47u
RL out 0 5
Rf1 out fb 10k
Rf2 fb 0 10k
.tran 0 4m 0 1u uic
.meas tran vavg AVG V(out) FROM=3m TO=4m
.meas tran duty AVG V(ea) FROM=3m TO=4m
)" + kSwitchAndDiode,
     {{"vavg", 4.95, 5.05}, {"duty", 0.42, 0.45}}},
};

TEST_P(SwitchTransients, RunToTheirStopTimesWithThePhysicalAnswers) {
    for (const MeasuredCircuit& circuit : kSwitchingCircuits) {
        ExpectFinishedWithinBounds(circuit, Run(circuit.cards + ".options plotwinsize=0\n"));
    }
}

}  // namespace
}  // namespace vorna
