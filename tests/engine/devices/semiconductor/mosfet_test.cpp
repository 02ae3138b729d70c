#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

constexpr double kVt = 0.025864953;
constexpr double kPi = 3.14159265358979323846;

MODEL_TEST_SUITE(Mosfet);

using Biases = std::vector<std::vector<double>>;

// Drain, gate, source and bulk. Saturated, linear, cut off, the bulk forward biased, and the same
// with drain and source exchanged.
const std::vector<double> kSaturated{3, 2, 0, -1}, kSaturatedReversed{0, 2, 3, -1};
const std::vector<double> kLinear{0.2, 2, 0, 0}, kLinearReversed{0, 2, 0.2, 0};
const std::vector<double> kCutOff{3, 0.2, 0, 0};
const std::vector<double> kForwardBulk{1, 2, 0, 0.7}, kForwardBulkReversed{0, 2, 1, 0.7};
const std::vector<double> kForwardBulkLinear{0.05, 1.5, 0, 0.3};
// The gate just below and just above a threshold of about 0.8 V.
const std::vector<double> kWeak{2, 0.65, 0, 0}, kWeakReversed{0, 0.65, 2, 0};
const std::vector<double> kWeakLinear{0.02, 0.65, 0, 0};
const std::vector<double> kOnset{2, 0.85, 0, 0}, kOnsetReversed{0, 0.85, 2, 0};
const std::vector<double> kOnsetLinear{0.02, 0.85, 0, 0};

TEST_P(Mosfet, ClassicLevelsAreConsistentInEveryRegion) {
    const Biases everyRegion{kSaturated,
                             kLinear,
                             kCutOff,
                             kForwardBulk,
                             kSaturatedReversed,
                             kLinearReversed,
                             kForwardBulkReversed,
                             kForwardBulkLinear};
    const std::string level2 = "level=2 lambda=.05 nsub=1e16 uo=600 vto=.8 tox=20n";
    const std::string richLevel2 =
        "level=2 nsub=1e17 tox=20n xj=.3u delta=.5 uexp=.1 ucrit=2e4 nfs=1e11 neff=2 vmax=5e4"
        " n=1.3";
    const std::string level3 =
        "level=3 nsub=1e16 tox=20n vto=.8 eta=.1 theta=.05 kappa=.3 vmax=1e5";
    const std::string richLevel3 =
        "level=3 nsub=1e17 tox=20n xj=.3u delta=.5 eta=.05 theta=.1 vmax=2e5 nfs=1e11";
    const struct {
        std::string model;
        Biases biases;
        double tolerance;
    } cases[] = {
        {"level=1 vto=.8 kp=50u gamma=.4 phi=.65 lambda=.05 n=1.2 tox=20n", everyRegion, 0.01},
        // Threshold, body factor and surface potential from the doping.
        {"level=1 nsub=1e17 tox=20n lambda=.02", everyRegion, 0.01},
        // Levels 2 and 3 state small-signal equations that are approximations of the slopes.
        {level2,
         {kSaturated, kLinear, kCutOff, kForwardBulk, kSaturatedReversed, kLinearReversed,
          kForwardBulkReversed},
         0.1},
        {richLevel2,
         {kSaturated, kCutOff, kForwardBulk, kSaturatedReversed, kForwardBulkReversed, kWeakLinear,
          kOnset, kOnsetReversed, kOnsetLinear},
         0.1},
        {level3,
         {kSaturated, kLinear, kCutOff, kSaturatedReversed, kLinearReversed, kForwardBulkReversed,
          kForwardBulkLinear},
         0.1},
        {richLevel3,
         {kSaturated, kCutOff, kSaturatedReversed, kForwardBulkLinear, kWeakLinear, kOnset,
          kOnsetReversed, kOnsetLinear},
         0.1},
        // Where those equations depart further, by their own amounts (the load follows them).
        // Level 2 takes the slope of a reverse-biased bulk charge by vds even where the bulk
        // is forward biased at the drain's end.
        {level2, {kForwardBulkLinear}, 0.15},
        // Its channel shortening keeps the slopes of its onset below saturation.
        {richLevel2, {kLinear, kLinearReversed, kForwardBulkLinear}, 0.35},
        // Its gds in weak inversion is nearly three times the slope.
        {richLevel2, {kWeak, kWeakReversed}, 2},
        // Level 3 leaves the mobility out of gmbs and keeps the reverse-bias slope of the
        // narrow-width charge, which a forward-biased source junction amplifies at the terminals.
        {level3, {kForwardBulk}, 0.6},
        {richLevel3, {kLinear, kLinearReversed, kForwardBulk, kForwardBulkReversed}, 0.25},
        // Its gds in weak inversion is about twice the slope.
        {richLevel3, {kWeak, kWeakReversed}, 1.2},
    };
    const std::string common =
        " rd=10 rs=5 rg=20 rb=30 cbd=20f cj=1e-4 cjsw=1e-10 cgso=1n cgdo=1n cgbo=.2n js=1e-5"
        " jssw=1e-11 tt=1n";
    for (const auto& [model, biases, tolerance] : cases) {
        SCOPED_TRACE(model);
        // The complement negates what the doping implies; a given threshold it is told.
        const bool givesThreshold = model.find("vto") != std::string::npos;
        const ModelCase device{
            .letter = 'M',
            .probes = {"Id", "Ig", "Is", "Ib"},
            .model = "nmos(" + model + common + ")",
            .complement = "pmos(" + model + common + (givesThreshold ? " vto=-.8)" : ")"),
            .instance = "l=2u w=20u ad=40p as=40p pd=24u ps=24u",
            .biases = biases,
            .slopeTolerance = tolerance};
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Mosfet, Level6IsConsistentInEveryRegion) {
    const std::string model =
        "level=6 kv=1.5 nv=.8 kc=1e-4 nc=1.3 gamma=.4 gamma1=.05 phi=.65 lambda0=.03 lambda1=.01"
        " rd=10 rs=5 cbd=20f cj=1e-4 cjsw=1e-10 cgso=1n cgdo=1n cgbo=.2n tox=20n js=1e-5";
    // It has neither a small-signal analysis nor a multiplier.
    const ModelCase device{
        .letter = 'M',
        .probes = {"Id", "Ig", "Is", "Ib"},
        .model = "nmos(" + model + " vto=.8)",
        .complement = "pmos(" + model + " vto=-.8)",
        .instance = "l=2u w=20u ad=40p as=40p pd=24u ps=24u",
        .biases = {kSaturated, kLinear, kCutOff, kForwardBulk, kSaturatedReversed, kLinearReversed},
        .hasMultiplier = false,
        .hasAc = false};
    ExpectSymmetries(device);
}

TEST_P(Mosfet, PowerMosfetIsConsistentInEveryRegion) {
    const std::string model =
        "vto=2 kp=10 lambda=.02 rd=.1 rs=.05 rg=2 rb=.2 rds=1k cgs=1n cgdmin=100p cgdmax=1n a=.5"
        " cjo=500p vj=.7 m=.4 tt=10n is=1e-12 n=1.2";
    const ModelCase device{
        .letter = 'M',
        .probes = {"Id", "Ig", "Is"},
        .model = "vdmos(" + model + ")",
        .complement = "vdmos(pchan " + model + " vto=-2)",
        // Drain, gate and source: saturated, linear, near the threshold, cut
        // off with the body diode reverse biased, the body diode conducting,
        // and the channel reversed.
        .biases = {{10, 4, 0}, {0.5, 5, 0}, {5, 2.1, 0}, {5, 1, 0}, {-0.8, 0, 0}, {-0.3, 5, 0}}};
    ExpectAcMatchesDcSlopes(device);
    ExpectSymmetries(device);
}

/// By how much a level-1 transistor without body effect (phi = 0.6) changes from 27 °C to
/// `kelvin`: its transconductance by a factor, its threshold by a shift.
struct Warmed {
    double kpFactor, vtoShift;
};
Warmed WarmedTo(double kelvin) {
    constexpr double kNominal = 300.15, kCharge = 1.602176462e-19;
    const auto bandGap = [](double t) { return 1.16 - 7.02e-4 * t * t / (t + 1108); };
    const auto pbfact = [&](double t) {
        const double vt = 8.617342301212761e-05 * t;
        const double arg = -bandGap(t) / (2 * kBoltzmann * t) + 1.3454172462336632e+20;
        return -2 * vt * (1.5 * std::log(t / kNominal) + kCharge * arg);
    };
    const double phio = 0.6 - pbfact(kNominal);
    const double phi = kelvin / kNominal * phio + pbfact(kelvin);
    const double ratio = kelvin / kNominal;
    return {1 / (ratio * std::sqrt(ratio)),
            0.5 * (bandGap(kNominal) - bandGap(kelvin)) + 0.5 * (phi - 0.6)};
}

TEST_P(Mosfet, Level1DrainCurrentFollowsTheSquareLaw) {
    // beta = kp w / l = 40 µA/V² with the usual geometry.
    const char* lw = "l=10u w=20u";
    // From nsub = 1e17 and tox = 20 nm at 27 °C.
    const double vt = 8.617342301212761e-05 * 300.15;
    const double cox = 3.45314379969e-11 / 20e-9;
    const double phi = 2 * vt * std::log(1e23 / 1.45e16);
    const double gamma = std::sqrt(3.3195274294587364e-23 * 1e17) / cox;
    const double gap = 1.16 - 7.02e-4 * 300.15 * 300.15 / (300.15 + 1108);
    const double vto = -gap / 2 - phi / 2 + gamma * std::sqrt(phi) + phi;
    const double doped = 0.5 * 600e-4 * cox * 2;  // beta / 2
    const Warmed at50 = WarmedTo(323.15), at37 = WarmedTo(310.15);
    const struct {
        const char* polarity;
        double vd, vg, vb;
        const char* model;
        const char* instance;
        double id;
    } cases[] = {
        {"nmos", 5, 3, 0, "vto=1 kp=20u", lw, 0.5 * 40e-6 * 4},
        {"nmos", 5, 3, 0, "vto=1 kp=20u lambda=.1", lw, 0.5 * 40e-6 * 4 * 1.5},
        {"nmos", 1, 3, 0, "vto=1 kp=20u", lw, 40e-6 * 1 * (2 - 0.5)},
        {"nmos", 5, 3, 0, "vto=1 kp=20u", "l=10u w=20u m=2", 2 * 0.5 * 40e-6 * 4},
        {"nmos", 5, 1, 0, "vto=1 kp=20u", lw, 0},
        // von = 1 + 0.5 (sqrt(1.6) - sqrt(0.6)).
        {"nmos", 5, 3, -1, "vto=1 kp=20u gamma=.5 phi=.6", lw,
         0.5 * 40e-6 * std::pow(2 - 0.5 * (std::sqrt(1.6) - std::sqrt(0.6)), 2)},
        {"pmos", -5, -3, 0, "vto=-1 kp=20u", lw, -0.5 * 40e-6 * 4},
        // The model's geometry serves an instance that gives none, and only that.
        {"nmos", 5, 3, 0, "vto=1 kp=20u l=10u w=40u", "", 0.5 * 80e-6 * 4},
        {"nmos", 5, 3, 0, "vto=1 kp=20u l=5u w=40u", lw, 0.5 * 40e-6 * 4},
        // Threshold, body factor, surface potential and kp from the doping and the oxide.
        {"nmos", 5, 3, 0, "nsub=1e17 tox=20n", lw, doped * std::pow(3 - vto, 2)},
        {"nmos", 5, 3, -1, "nsub=1e17 tox=20n", lw,
         doped * std::pow(3 - vto - gamma * (std::sqrt(phi + 1) - std::sqrt(phi)), 2)},
        {"nmos", 5, 3, 0, "vto=1 kp=20u rds=10k", lw, 0.5 * 40e-6 * 4 + 5 / 10e3},
        // 50 °C absolute, and 10 K above the circuit's 27 °C.
        {"nmos", 5, 3, 0, "vto=1 kp=20u t_abs=50", lw,
         0.5 * 40e-6 * at50.kpFactor * std::pow(2 - at50.vtoShift, 2)},
        {"nmos", 5, 3, 0, "vto=1 kp=20u t_rel_gobal=10", lw,
         0.5 * 40e-6 * at37.kpFactor * std::pow(2 - at37.vtoShift, 2)},
    };
    for (const auto& [polarity, vd, vg, vb, model, instance, id] : cases) {
        const Results run =
            Simulate(fmt::format("Vd d 0 {}\n Vg g 0 {}\n Vb b 0 {}\n M1 d g 0 b mm {}\n"
                                 " .model mm {}(level=1 {})\n.op",
                                 vd, vg, vb, instance, polarity, model));
        // Beside the channel, Gmin across it and across the drain junction.
        EXPECT_NEAR(run.Value("Id(M1)"), id, 1e-4 * std::abs(id) + 1e-10) << model << instance;
    }
}

TEST_P(Mosfet, Levels2And3FollowTheirEquationsWithoutBodyEffect) {
    // kp = u0 cox = 600 cm²/Vs 3.45314379969e-11 / 20 nm; w/l = 2, or 10 for the short channel.
    const double beta = 600e-4 * 3.45314379969e-11 / 20e-9 * 2;
    // The static feedback lowers the threshold by eta 8.15e-22 / (cox leff³) per volt of vds.
    const double feedback = 8.15e-22 / (3.45314379969e-11 / 20e-9 * 8e-18);
    const struct {
        double vd;
        const char* model;
        const char* geometry;
        double id;
    } cases[] = {
        // Level 2 shortens the channel by lambda vds: beta / (1 - lambda vds).
        {5, "level=2 lambda=.05", "l=10u w=20u", beta / 2 * 4 / (1 - 0.05 * 5)},
        {1, "level=2 lambda=.05", "l=10u w=20u", beta * (2 - 0.5) * 1 / (1 - 0.05 * 1)},
        // Level 3 slows the carriers by 1 / (1 + theta (vgs - vth)).
        {5, "level=3 theta=.1", "l=10u w=20u", beta / 2 * 4 / 1.2},
        {0.5, "level=3 theta=.1", "l=10u w=20u", beta * (2 - 0.25) * 0.5 / 1.2},
        {3, "level=3 eta=1", "l=2u w=20u", 5 * beta / 2 * std::pow(2 + feedback * 3, 2)},
    };
    for (const auto& [vd, model, geometry, id] : cases) {
        const Results run = Simulate(fmt::format(
            "Vd d 0 {}\n Vg g 0 3\n M1 d g 0 0 mm {}\n .model mm nmos({} vto=1 tox=20n)\n.op", vd,
            geometry, model));
        EXPECT_NEAR(run.Value("Id(M1)"), id, 1e-4 * id) << model << " at " << vd;
    }
}

TEST_P(Mosfet, GateBelowItsThresholdLiftsBothEndsOfAnIdleChannelTogether) {
    // The gate rises to the threshold over two unequal capacitors at the ends of a channel that
    // carries nothing, so that drain and source swap at every move. Between vgs = vto - phi/2 and
    // vto Meyer's source share is 4 cox u / (3 phi), u = vgs - vto + phi/2, and the ends move as
    // one: (ca + cb) dv = 4 cox u du / (3 phi), so v = 2 cox u^2 / (3 phi (ca + cb)) and
    // u + v = phi/2 at the top. With cox = 3.9 e0 / 20 nm times 100 um^2 = 172.66 fF: 56.61 mV.
    const double cox = 3.9 * 8.854214871e-12 / 20e-9 * 100e-12;
    const double a = 2 * cox / (3 * 0.7 * 250e-15);
    const double u = (std::sqrt(1 + 4 * a * 0.35) - 1) / (2 * a);
    for (const char* level : {"level=1", "level=2", "level=3"}) {
        const Results run = Simulate(fmt::format(
            "VG g 0 PWL(0 0 1n 0 11n 1)\n M1 a g b 0 nch l=10u w=10u\n CA a 0 100f\n CB b 0 150f\n"
            " .model nch nmos({} vto=1 kp=50u tox=20n phi=0.7 gamma=0)\n.tran 20n",
            level));
        ASSERT_FALSE(run.result.Failed()) << level << ": " << run.result.errorText;
        EXPECT_THAT(run.log, Not(HasSubstr("Time step too small"))) << level;
        EXPECT_THAT(run.At("V(a)", 20e-9), Within(0.35 - u, 1e-3)) << level;
        EXPECT_THAT(run.At("V(b)", 20e-9), Within(0.35 - u, 1e-3)) << level;
    }
}

TEST_P(Mosfet, AGateTurningOnOverAnIdleChannelWithJunctionsTakesNoFemtosecondSteps) {
    // The gate rises by 5 V in 1 ns over a channel whose ends hold only small capacitors and
    // their junctions, so that below the threshold the share that Meyer puts on the source lifts
    // whichever end is the source past the other. A Newton iteration that handed the share to and
    // fro would cut the step until the gate moved the ends by less than a microvolt in one, some
    // 1e-16 s at 5 V/ns; the ramp asks for nothing near that. Once on, the channel, through which
    // nothing flows, holds its ends together.
    const Results run = Simulate(
        "VG g 0 PWL(0 0 1n 0 2n 5)\n M1 a g b 0 nch l=1u w=4u ad=8p as=8p pd=10u ps=10u\n"
        " CA a 0 5f\n CB b 0 8f\n .model nch nmos(level=1 vto=0.7 kp=110u tox=10n phi=0.7"
        " gamma=0.4 cj=5e-4 cjsw=3e-10 cgso=3e-10 cgdo=3e-10 mj=0.5 mjsw=0.33 pb=0.9)\n"
        " .tran 5n\n .options plotwinsize=0");
    EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
    const std::vector<double> times = run.Values("time");
    double shortest = HUGE_VAL;
    for (std::size_t i = 1; i < times.size(); ++i) {
        shortest = std::min(shortest, times[i] - times[i - 1]);
    }
    EXPECT_GT(shortest, 1e-14);
    EXPECT_LT(run.NewtonIterations(), 4 * std::ssize(times));
    EXPECT_NEAR(run.At("V(a)", 5e-9), run.At("V(b)", 5e-9), 1e-3);
}

TEST_P(Mosfet, Level6CurrentFollowsPowersOfTheOverdrive) {
    // beta = kc w / l = 1 mA/V^nc. At vgs = 2 the overdrive is 1.2 V: idsat = 1 mA 1.2^1.3 and
    // vdsat = 1.5 1.2^0.8.
    const double idsat = 1e-3 * std::pow(1.2, 1.3);
    const double vdsat = 1.5 * std::pow(1.2, 0.8);
    const double fraction = 0.5 / vdsat;
    // Under vbs = -1, von = 0.8 + 0.4 (sqrt(1.65) - sqrt(0.65)) + 0.05 and lambda = 0.04.
    const double von = 0.8 + 0.4 * (std::sqrt(1.65) - std::sqrt(0.65)) + 0.05;
    // Without kc, 0.5 u0 cox = 0.5 600e-4 3.45314379969e-11 / 20n.
    const double kc = 0.5 * 600e-4 * 3.45314379969e-11 / 20e-9;
    const struct {
        const char* polarity;
        double vd, vg, vb;
        const char* extra;
        double id;
    } cases[] = {
        {"nmos", 3, 2, 0, "kc=1e-4", idsat * (1 + 0.03 * 3)},
        {"nmos", 0.5, 2, 0, "kc=1e-4", idsat * (1 + 0.03 * 0.5) * fraction * (2 - fraction)},
        {"nmos", 3, 2, -1, "kc=1e-4", 1e-3 * std::pow(2 - von, 1.3) * (1 + 0.04 * 3)},
        {"nmos", 3, 0.8, 0, "kc=1e-4", 0},
        {"nmos", 3, 2, 0, "", kc * 10 * std::pow(1.2, 1.3) * (1 + 0.03 * 3)},
        {"pmos", -3, -2, 0, "kc=1e-4", -idsat * (1 + 0.03 * 3)},
    };
    for (const auto& [polarity, vd, vg, vb, extra, id] : cases) {
        const double sign = polarity[0] == 'p' ? -1 : 1;
        const Results run = Simulate(fmt::format(
            "Vd d 0 {}\n Vg g 0 {}\n Vb b 0 {}\n M1 d g 0 b mm l=2u w=20u\n"
            " .model mm {}(level=6 vto={} kv=1.5 nv=.8 nc=1.3 gamma=.4 gamma1=.05 phi=.65"
            " lambda0=.03 lambda1=.01 tox=20n {})\n.op",
            vd, vg, vb, polarity, sign * 0.8, extra));
        EXPECT_NEAR(run.Value("Id(M1)"), id, 1e-5 * std::abs(id) + 1e-10)
            << polarity << " " << vd << " " << vg << " " << vb << " " << extra;
    }
}

TEST_P(Mosfet, CardsThatCannotBeSimulatedEndTheRunAndSayWhy) {
    const struct {
        const char* cards;
        const char* message;
    } cases[] = {
        {"M1 d d 0 0 mm\n .model mm nmos(level=2 nsub=1e9)\n.op", "mm: Nsub < Ni"},
        {"M1 d d 0 0 mm\n .model mm nmos(level=3 nsub=1e9)\n.op", "mm: Nsub < Ni"},
        {"M1 d d 0 0 mm\n .model mm nmos(level=6 nsub=1e9 tox=20n)\n.op", "mm: Nsub < Ni"},
        {"M1 d d 0 0 mm l=1u\n .model mm nmos(level=1 ld=.5u)\n.op",
         "M1: effective channel length less than zero"},
        {"M1 d d 0 0 mm w=1u\n .model mm nmos(level=2 wd=.6u)\n.op",
         "M1: effective channel width less than zero"},
        {"M1 d d 0 0 mm\n .model mm nmos(level=6)\n.ac list 1",
         "The level 6 MOS device is not supported in small signal AC analysis."},
        {"M1 d d 0 0 mm\n .model mm nmos(level=6)\n.noise V(d) Vd list 1",
         "The level 6 MOS device is not supported in noise analysis."},
        {"M1 d d 0 0 mm\n .model mm nmos(level=1 nlev=4)\n.noise V(d) Vd list 1",
         "mm: nlev=4\nnlev must be either 0, 1, 2 or 3"},
        // Its channel would conduct without limit.
        {"M1 d d 0 mm l=0\n .model mm vdmos\n.op", "M1: Length must not be zero."},
        {"M1 d d 0 0 mm ic=1,2,3,4\n .model mm nmos\n.op", "ic"},
    };
    for (const auto& [cards, message] : cases) {
        EXPECT_THAT(FailureOf(fmt::format("Vd d 0 1 ac 1\n {}", cards)), HasSubstr(message))
            << cards;
    }
}

TEST_P(Mosfet, NoticesInTheLogLeaveTheRunGoing) {
    const struct {
        const char* model;
        const char* instance;
        const char* notice;
    } cases[] = {
        {"nmos(level=1 nsub=1e9 tox=20n)", "", "mm: Nsub < Ni\n"},
        {"nmos(level=1)", "m=0", "M1: Setting m to zero removes the MOSFET from the circuit\n"},
        {"nmos(level=2)", "m=0", "M1: m-factor set to zero\n"},
        {"nmos(level=3)", "m=0", "M1: m-factor set to zero\n"},
        {"vdmos", "m=0", "M1: Setting m to zero removes the MOSFET from the circuit\n"},
        {"nmos(level=2 pbsw=.7)", "",
         "MOSFET model mm: pbsw is specified different than pb(unsupported).\n"},
        {"nmos(level=2 utra=1)", "", "Ignoring MOS2 model parameter UTRA\n"},
        {"nmos(level=2 xqc=1)", "", "Ignoring MOS2 model parameter XQC\n"},
        {"nmos(level=3 xqc=1)", "", "Ignoring MOS3 model parameter XQC\n"},
    };
    for (const auto& [model, instance, notice] : cases) {
        const bool removed = std::string_view(instance) == "m=0";
        const Results run =
            Simulate(fmt::format("Vd d 0 1\n R1 d 0 1k\n M1 d d 0 {} mm {}\n .model mm {}\n.op",
                                 model[0] == 'v' ? "" : "0", instance, model));
        EXPECT_THAT(run.log, HasSubstr(notice)) << model << " " << instance;
        // Without the transistor, only the resistor draws current.
        if (removed) {
            EXPECT_THAT(run.Value("I(Vd)"), Within(-1e-3, 1e-6)) << model;
        }
    }
}

TEST_P(Mosfet, ChannelNoiseFollowsTheVariantOfNlev) {
    // Saturated with beta = 40 µA/V² and an overdrive of 2 V: id = gm = 80 µA per device. The
    // drain sees only the noiseless 1 kΩ load.
    const double cox = 3.45314379969e-11 / 20e-9;
    const double area = 20e-6 * 10e-6;
    const double f = 10;
    const struct {
        const char* model;
        const char* instance;
        double thermal;  ///< A²/Hz
        double flicker;
        bool pChannel = false;  ///< at mirrored voltages
    } cases[] = {
        {"nlev=2 tox=20n", "", kFourKT * 2 / 3 * 80e-6, 1e-25 * 80e-6 * 80e-6 / (cox * f * area)},
        {"nlev=0 tox=20n", "", kFourKT * 2 / 3 * 80e-6, 1e-25 * 80e-6 / (cox * f * 1e-10)},
        {"nlev=1 tox=20n af=1.5", "", kFourKT * 2 / 3 * 80e-6,
         1e-25 * std::pow(80e-6, 1.5) / (cox * f * area)},
        // In saturation, gdsnoi (vgs - vto) 2/3 beta.
        {"nlev=3 gdsnoi=2 tox=20n", "", kFourKT * 2 / 3 * 2 * 2 * 40e-6,
         1e-25 * 80e-6 * 80e-6 / (cox * f * area)},
        {"nlev=3 gdsnoi=2 tox=20n", "", kFourKT * 2 / 3 * 2 * 2 * 40e-6,
         1e-25 * 80e-6 * 80e-6 / (cox * f * area), true},
        {"nlev=0 tox=20n", "", kFourKT * 2 / 3 * 80e-6, 1e-25 * 80e-6 / (cox * f * 1e-10), true},
        // Three devices in parallel make three times the noise power of one.
        {"nlev=2 tox=20n", "m=3", 3 * kFourKT * 2 / 3 * 80e-6,
         3 * 1e-25 * 80e-6 * 80e-6 / (cox * f * area)},
        // Without an oxide, the flicker noise takes that of 100 nm.
        {"nlev=2", "", kFourKT * 2 / 3 * 80e-6,
         1e-25 * 80e-6 * 80e-6 / (3.45314379969e-4 * f * area)},
    };
    for (const auto& [model, instance, thermal, flicker, pChannel] : cases) {
        const int sign = pChannel ? -1 : 1;
        const Results run = Simulate(fmt::format(
            "Vg g 0 {0}\n Vd v 0 {1}\n R1 v d 1k noiseless\n M1 d g 0 0 mm l=10u w=20u {2}\n"
            " .model mm {3}(level=1 vto={4} kp=20u kf=1e-25 {5})\n.noise V(d) Vg list {6}",
            3 * sign, 10 * sign, instance, pChannel ? "pmos" : "nmos", sign, model, f));
        EXPECT_THAT(run.At("V(m1.sid)", f), Within(1e3 * std::sqrt(thermal), 1e-3))
            << model << instance << sign;
        EXPECT_THAT(run.At("V(m1.fid)", f), Within(1e3 * std::sqrt(flicker), 1e-3))
            << model << instance << sign;
    }
    // Cut off, the third variant has no channel noise.
    const Results off = Simulate(
        "Vg g 0 0\n Vd v 0 10\n R1 v d 1k noiseless\n M1 d g 0 0 mm l=10u w=20u\n"
        " .model mm nmos(level=1 vto=1 kp=20u nlev=3)\n.noise V(d) Vg list 10");
    EXPECT_EQ(off.At("V(m1.sid)", 10), 0);
}

TEST_P(Mosfet, InitialGateVoltageIsReadAtTheOuterGate) {
    // Behind rg, only the outer gate has a value; a p-channel takes it as it stands.
    const Results run = Simulate(
        "Vd d 0 -5\n Cg g 0 1u\n M1 d g 0 0 mm l=10u w=20u\n"
        " .model mm pmos(level=1 vto=-1 kp=20u rg=1k)\n .ic V(g)=-3\n.tran 1n 10n uic");
    EXPECT_THAT(run.At("Id(M1)", 0), Within(-0.5 * 40e-6 * 4, 1e-4));
}

TEST_P(Mosfet, ZeroSeriesResistanceFallsBackOnTheSheetResistance) {
    // A channel of about 1/8 Ω behind rsh nrd = 1 kΩ, with rd written out as 0.
    const Results run = Simulate(
        "Vd d 0 1\n Vg g 0 5\n M1 d g 0 0 mm l=1u w=1u nrd=10\n"
        " .model mm nmos(level=1 vto=1 kp=2 rd=0 rsh=100)\n.op");
    EXPECT_THAT(run.Value("Id(M1)"), Within(1 / (1000 + 1 / 8.0), 1e-3));
    // A small-signal run counts one square at each end that gives none: 10 Ω at the drain and at
    // the source, about the channel's 1/8 Ω at vds = 0.
    const Results ac = Simulate(
        "Vd d 0 0 ac 1\n Vg g 0 5\n M1 d g 0 0 mm l=1u w=1u\n"
        " .model mm nmos(level=1 vto=1 kp=2 rd=0 rs=0 rsh=10)\n.ac list 1");
    EXPECT_THAT(ac.Ac("I(Vd)", 1), Within(-1 / (20 + 1 / 8.0), 1e-3));
}

TEST_P(Mosfet, ForwardCoefficientOfOneOrMoreIsRefused) {
    for (const char* card : {"M1 d d 0 0 mm\n .model mm nmos(level=1 fc=1 cbd=1p)",
                             "M1 d d 0 0 mm\n .model mm nmos(level=3 fc=1.5)",
                             "M1 d d 0 mm\n .model mm vdmos(fc=1 cjo=1n)"}) {
        EXPECT_THAT(FailureOf(fmt::format("Vd d 0 1\n {}\n.op", card)), HasSubstr("fc")) << card;
    }
}

constexpr const char* kPowerModel = "vto=2 kp=10 cgs=1n cgdmin=100p cgdmax=1n";

TEST_P(Mosfet, PowerChannelFollowsTheSquareLaw) {
    const Results run = Simulate(
        fmt::format("Vd d 0 10\n Vg g 0 4\n M1 d g 0 mv\n .model mv vdmos({})\n.op", kPowerModel));
    EXPECT_THAT(run.Value("Id(M1)"), Within(0.5 * 10 * 2 * 2, 1e-6));
}

TEST_P(Mosfet, GradingOfOneAndAFlatGateDrainLawTakeTheirLimits) {
    // A grading of 1 gives cj / (1 - v / pb); a = 0 leaves Cgd at cgdmin + 0.611 (cgdmax - cgdmin).
    const Results run = Simulate(
        "Vd d 0 5\n M1 d 0 0 0 mm\n M2 d 0 0 mv\n .model mm nmos(level=1 cbd=1p mj=1)\n"
        " .model mv vdmos(cjo=1n m=1 cgdmin=100p cgdmax=1n a=0)\n.op");
    EXPECT_THAT(run.log, ContainsRegex("Cgd: +6.50e-10\nCbody: +1.67e-10\n"));
    EXPECT_THAT(run.log, ContainsRegex("Cbd: +1.38e-13\n"));
}

TEST_P(Mosfet, Level3IgnoresTheEmissionCoefficient) {
    const auto drainCurrent = [&](const char* n) {
        return Simulate(fmt::format("Vd d 0 1\n Vg g 0 2\n Vb b 0 .5\n M1 d g 0 b mm\n"
                                    " .model mm nmos(level=3 vto=.8 is=1e-12 {})\n.op",
                                    n))
            .Value("Id(M1)");
    };
    EXPECT_EQ(drainCurrent("n=2"), drainCurrent(""));
}

TEST_P(Mosfet, OneWayPowerChannelLeavesReverseCurrentToTheBodyDiode) {
    // Source 0.3 V above the drain, which then acts as the source: the channel would carry
    // 10 (5.3 - 2 - 0.3/2) 0.3 A backwards.
    const double diode = 1e-14 * std::expm1(0.3 / kVt);
    const struct {
        const char* flags;
        double id;
    } cases[] = {{"", -10 * (3.3 - 0.15) * 0.3 - diode}, {"oneway", -diode}};
    for (const auto& [flags, id] : cases) {
        const Results run = Simulate(fmt::format(
            "Vd d 0 -.3\n Vg g 0 5\n M1 d g 0 mv\n .model mv vdmos(vto=2 kp=10 {})\n.op", flags));
        EXPECT_THAT(run.Value("Id(M1)"), Within(id, 1e-3)) << flags;
    }
}

TEST_P(Mosfet, PowerGateDrainCapacitanceMovesBetweenItsLimits) {
    // Cut off, lest the forced small series resistances carry a channel current. At vdg = 0:
    // cgdmin + (1 - 1/(1 + pi/2)) (cgdmax - cgdmin); far above, cgdmin.
    const struct {
        double vd;
        double cgd;
    } cases[] = {{1, 649.9e-12}, {11, 134.9e-12}};
    for (const auto& [vd, cgd] : cases) {
        const Results run = Simulate(fmt::format(
            "Vd d 0 {}\n Vg g 0 1 ac 1\n M1 d g 0 mv\n .model mv vdmos({})\n.ac lin 1 1k 1k", vd,
            kPowerModel));
        const double capacitance = std::abs(run.Ac("Ig(M1)", 1e3).imag()) / (2 * kPi * 1e3);
        EXPECT_THAT(capacitance, Within(1e-9 + cgd, 1e-4)) << vd;
    }
}

TEST_P(Mosfet, PowerBodyDiodeCountsTheMultiplierOnceInBothPolarities) {
    // 1 mA through two diodes of 1e-14 A each.
    const double forward = kVt * std::log(1e-3 / 2e-14);
    const struct {
        const char* polarity;
        const char* vto;
        double current;  ///< forced from ground into the source
        double vs;
    } cases[] = {{"nchan", "2", 1e-3, forward}, {"pchan", "-2", -1e-3, -forward}};
    for (const auto& [polarity, vto, current, vs] : cases) {
        const Results run =
            Simulate(fmt::format("I1 0 s {}\n M1 0 s s mv m=2\n .model mv vdmos({} vto={})\n.op",
                                 current, polarity, vto));
        EXPECT_THAT(run.Value("V(s)"), Within(vs, 1e-4)) << polarity;
        EXPECT_THAT(run.Value("Id(M1)"), Within(-current, 1e-6)) << polarity;
    }
}

}  // namespace
}  // namespace vorna
