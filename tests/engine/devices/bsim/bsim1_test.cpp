#include <fmt/format.h>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

MODEL_TEST_SUITE(Bsim1);

/// A card with every effect of the model switched on. The model raises a negative output
/// conductance to zero, so here the drain neither weakens velocity saturation (x3u1) nor slows
/// the carriers (mus > muz).
constexpr char kRich[] =
    "vfb=-.8 phi=.7 k1=.6 k2=.05 eta=.02 x2e=-.005 x3e=.001 dl=.5 dw=.3 muz=600 x2mz=10 mus=640"
    " x2ms=5 x3ms=20 u0=.05 x2u0=-.01 u1=.3 x2u1=.01 x3u1=0 n0=1.5 nb=.3 nd=.1 tox=.025 vdd=5"
    " cgso=3e-10 cgdo=3e-10 cgbo=2e-10 rsh=20 js=1e-4 cj=3e-4 cjsw=5e-10 pb=.8 pbsw=.9 mj=.5"
    " mjsw=.33 lk1=.05 wvfb=.02";

ModelCase Transistor(std::string_view parameters) {
    return {.letter = 'M',
            .probes = {"Id", "Ig", "Is", "Ib"},
            .model = fmt::format("nmos(level=4 {})", parameters),
            .complement = fmt::format("pmos(level=4 {})", parameters),
            .instance = "l=3u w=20u ad=40p as=40p pd=24u ps=24u",
            // Saturated, in the triode region, below threshold, and with drain and source
            // exchanged; terminals drain, gate, source, bulk.
            .biases = {{3, 2.5, 0, -1}, {0.3, 2.5, 0, -1}, {2, 0.3, 0, -0.3}, {0, 2.5, 2, -0.5}},
            .hasMultiplier = false,
            .hasAc = false};
}

TEST_P(Bsim1, IsConsistentInEveryRegion) {
    // Grading coefficients of 1 take the logarithmic limit of the junction charge.
    for (const char* variant : {"xpart=0", "xpart=1 mj=1 mjsw=1"}) {
        const ModelCase device = Transistor(fmt::format("{} {}", kRich, variant));
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

/// With no velocity saturation, no mobility degradation and no subthreshold current, BSIM1 is the
/// square law with beta = muz Cox W/L and the bulk-charge factor A = 1 + g k1 / (2 sqrt(phi)),
/// g = 1 - 1/(1.744 + 0.8364 phi).
constexpr char kSquareLaw[] = "vfb=-.3 phi=.7 k1=.5 tox=.02 muz=500 mus=500 vdd=5 n0=200";
constexpr double kBeta = 500 * 3.453e-13 / 0.02e-4;
const double kVth = -0.3 + 0.7 + 0.5 * std::sqrt(0.7);
const double kA = 1 + 0.5 * (1 - 1 / (1.744 + 0.8364 * 0.7)) * 0.5 / std::sqrt(0.7);

TEST_P(Bsim1, FollowsTheSquareLawWithoutSecondOrderEffects) {
    const Results run = Simulate(fmt::format(
        "Vg g 0 2.4\n Vd d 0 3\n Vl l 0 0.5\n Vp p 0 -3\n Vq q 0 -2.4\n"
        " M1 d g 0 0 b1 l=10u w=10u\n M2 l g 0 0 b1 l=10u w=10u\n M3 0 g d 0 b1 l=10u w=10u\n"
        " M4 p q 0 0 b1p l=10u w=10u\n"
        " .model b1 nmos level=4 {0}\n .model b1p pmos level=4 {0}\n .op",
        kSquareLaw));
    const double drive = 2.4 - kVth;
    const double saturated = kBeta * drive * drive / (2 * kA);
    EXPECT_THAT(saturated, Within(92.247e-6, 1e-4));
    EXPECT_THAT(run.Value("Id(M1)"), Within(saturated, 1e-5));
    EXPECT_THAT(run.Value("Id(M2)"), Within(kBeta * (drive - kA / 2 * 0.5) * 0.5, 1e-5));
    EXPECT_THAT(run.Value("Id(M2)"), Within(55.638e-6, 1e-4));
    // With drain and source exchanged, and mirrored.
    EXPECT_THAT(run.Value("Is(M3)"), Within(saturated, 1e-5));
    EXPECT_THAT(run.Value("Id(M4)"), Within(-saturated, 1e-5));
}

TEST_P(Bsim1, SizeSensitivitiesFollowLengthAndWidthButNotTheArea) {
    // lvfb = 1 raises vfb by 1/(L in micrometres) = 0.1 V; the card of BSIM2 (level 5) has an
    // lvfb of that scale too. Neither has a sensitivity to the area, so pvfb is an unknown name.
    for (const char* card :
         {"level=4 vfb=-.4 lvfb=1 phi=.7 k1=.5 tox=.02 muz=500 mus=500 vdd=5 n0=200 pvfb=5",
          "level=5 vfb=-.4 lvfb=1 phi=.7 k1=.5 tox=.02 mu0=500 mu20=0 mu30=0 ua0=0 u10=0 n0=0"
          " pvfb=5"}) {
        SCOPED_TRACE(card);
        const Results run =
            Simulate(fmt::format("Vg g 0 2.4\n Vd d 0 3\n M1 d g 0 0 b1 l=10u w=10u\n"
                                 " .model b1 nmos {}\n .op",
                                 card));
        EXPECT_THAT(run.log, HasSubstr("Unrecognized parameter \"pvfb\" - ignored"));
        EXPECT_THAT(run.Value("Id(M1)"), Within(92.247e-6, 1e-4));
    }
}

TEST_P(Bsim1, ThresholdFollowsTheBody) {
    // At vbs = -2 the threshold rises by k1 (sqrt(phi + 2) - sqrt(phi)).
    const Results run =
        Simulate(fmt::format("Vg g 0 2.4\n Vd d 0 3\n Vb b 0 -2\n M1 d g 0 b b1 l=10u w=10u\n"
                             " .model b1 nmos level=4 {}\n .op",
                             kSquareLaw));
    const double vpb = 2.7;
    const double a = 1 + 0.5 * (1 - 1 / (1.744 + 0.8364 * vpb)) * 0.5 / std::sqrt(vpb);
    const double drive = 2.4 - (-0.3 + 0.7 + 0.5 * std::sqrt(vpb));
    EXPECT_THAT(run.Value("Id(M1)"), Within(kBeta * drive * drive / (2 * a), 1e-5));
}

TEST_P(Bsim1, SubthresholdCurrentFallsByItsSlope) {
    // Far below threshold the added current is 6.04965 vt² beta0 exp((vgs - von) / (n vt)).
    const Results run = Simulate(
        "Vg g 0 0.3\n Vh h 0 0.4\n Vd d 0 3\n M1 d g 0 0 b1 l=10u w=10u\n M2 d h 0 0 b1 l=10u "
        "w=10u\n"
        " .model b1 nmos level=4 vfb=-.3 phi=.7 k1=.5 tox=.02 muz=500 mus=500 vdd=5 n0=1.5\n .op");
    // The source carries no junction current, which would hide it at the drain.
    const double vt = 0.025864952917090102;
    EXPECT_THAT(run.Value("Is(M2)") / run.Value("Is(M1)"),
                Within(std::exp(0.1 / (1.5 * vt)), 1e-3));
}

TEST_P(Bsim1, GateCapacitanceInAccumulationIsTheOxide) {
    // Cox W L = 1.7265e-7 F/cm² x 1e-6 cm² at 1 MHz.
    const Results run = Simulate(
        "Vg g 0 -3 AC 1\n M1 0 g 0 0 b1 l=10u w=10u\n"
        " .model b1 nmos level=4 vfb=-.3 phi=.7 k1=.5 tox=.02 muz=500 mus=500 vdd=5\n"
        " .ac list 1meg");
    const double capacitance = 3.453e-13 / 0.02e-4 * 1e-6;
    EXPECT_THAT(std::abs(run.Ac("I(Vg)", 1e6)), Within(2 * M_PI * 1e6 * capacitance, 1e-4));
}

TEST_P(Bsim1, RefusesWhatCannotBeComputed) {
    const std::string element = "Vd d 0 1\n M1 d d 0 0 b1 ";
    EXPECT_THAT(FailureOf(element + "\n .model b1 nmos level=4 muz=500\n .op"),
                HasSubstr("parameter tox must be positive"));
    EXPECT_THAT(FailureOf(element + "l=1u\n .model b1 nmos level=4 tox=.02 dl=1\n .op"),
                HasSubstr("Mosfet M1, model b1: Effective channel length <= 0"));
    EXPECT_THAT(FailureOf(element + "w=1u\n .model b1 nmos level=4 tox=.02 dw=2\n .op"),
                HasSubstr("Effective channel width <= 0"));
}

}  // namespace
}  // namespace vorna
