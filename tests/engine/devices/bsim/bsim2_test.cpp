#include <fmt/format.h>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

MODEL_TEST_SUITE(Bsim2);

/// Every effect of the model switched on, with a mobility that rises along the drain bias: the
/// model raises a negative output conductance to a token value.
constexpr char kRich[] =
    "vfb=-.9 phi=.75 k1=.8 k2=.05 eta0=.01 etab=-.002 dl=.4 dw=.2 mu0=450 mu0b=-5 mus0=600"
    " musb=-3 mu20=1.5 mu2b=.1 mu2g=.05 mu30=8 mu3b=.5 mu3g=-.2 mu40=.5 mu4b=.05 mu4g=.02"
    " ua0=.15 uab=-.01 ub0=.02 ubb=.002 u10=.08 u1b=.005 u1d=.3 n0=1.4 nb=.5 nd=.05 vof0=1.8"
    " vofb=.1 vofd=.05 ai0=2 aib=.1 bi0=5 bib=.2 tox=.025 cgso=3e-10 cgdo=3e-10 cgbo=2e-10"
    " rsh=20 js=1e-4 cj=3e-4 cjsw=5e-10 pb=.8 pbsw=.9 mj=.5 mjsw=.33 lk1=.05 wvfb=.02";

TEST_P(Bsim2, IsConsistentInEveryRegion) {
    const ModelCase device{
        .letter = 'M',
        .probes = {"Id", "Ig", "Is", "Ib"},
        .model = fmt::format("nmos(level=5 {})", kRich),
        .complement = fmt::format("pmos(level=5 {})", kRich),
        .instance = "l=3u w=20u ad=40p as=40p pd=24u ps=24u",
        // Saturated, in the triode region, below threshold, on the cubic between, and with drain
        // and source exchanged; terminals drain, gate, source, bulk.
        .biases = {{3, 2.5, 0, -1},
                   {0.3, 2.5, 0, -1},
                   {2, 0.6, 0, -1},
                   {2, 0.95, 0, -1},
                   {0, 2.5, 2, -0.5}},
        .hasMultiplier = false,
        .hasAc = false};
    ExpectAcMatchesDcSlopes(device);
    ExpectSymmetries(device);
}

/// Without velocity saturation, vertical-field degradation, drain dependence of the mobility or
/// subthreshold current, the square law remains, with beta = mu0 Cox W/L and
/// A = 1 + g k1 / (2 sqrt(phi)), g = 1 - 1/(1.744 + 0.8364 phi).
constexpr char kSquareLaw[] = "vfb=-.3 phi=.7 k1=.5 tox=.02 mu0=500 mu20=0 mu30=0 ua0=0 u10=0 n0=0";

TEST_P(Bsim2, FollowsTheSquareLawWithoutSecondOrderEffects) {
    const Results run = Simulate(fmt::format(
        "Vg g 0 2.4\n Vd d 0 3\n Vl l 0 0.5\n Vp p 0 -3\n Vq q 0 -2.4\n"
        " M1 d g 0 0 b2 l=10u w=10u\n M2 l g 0 0 b2 l=10u w=10u\n M3 p q 0 0 b2p l=10u w=10u\n"
        " .model b2 nmos level=5 {0}\n .model b2p pmos level=5 {0}\n .op",
        kSquareLaw));
    const double beta = 500 * 3.453e-13 / 0.02e-4;
    const double vth = -0.3 + 0.7 + 0.5 * std::sqrt(0.7);
    const double a = 1 + 0.5 * (1 - 1 / (1.744 + 0.8364 * 0.7)) * 0.5 / std::sqrt(0.7);
    const double drive = 2.4 - vth;
    EXPECT_THAT(run.Value("Id(M1)"), Within(beta * drive * drive / (2 * a), 1e-5));
    EXPECT_THAT(run.Value("Id(M1)"), Within(92.247e-6, 1e-4));
    EXPECT_THAT(run.Value("Id(M2)"), Within(beta * (drive - a / 2 * 0.5) * 0.5, 1e-5));
    EXPECT_THAT(run.Value("Id(M2)"), Within(55.638e-6, 1e-4));
    EXPECT_THAT(run.Value("Id(M3)"), Within(-beta * drive * drive / (2 * a), 1e-5));
}

TEST_P(Bsim2, BodyBiasIsBoundedBelowTwiceVbb) {
    // The default vbb is -5, so the body reaches -10 V before it is held.
    const std::string cards = fmt::format(
        "Vg g 0 2.4\n Vd d 0 3\n Vb b 0 -4\n Vc c 0 -12\n"
        " M1 d g 0 b b2 l=10u w=10u\n M2 d g 0 c b2 l=10u w=10u\n M3 d g 0 b b3 l=10u w=10u\n"
        " .model b2 nmos level=5 {0}\n .model b3 nmos level=5 {0} vbb=-1\n .op",
        kSquareLaw);
    const Results run = Simulate(cards);
    const double beta = 500 * 3.453e-13 / 0.02e-4;
    const auto saturated = [&](double vbs) {
        const double phisb = 0.7 - vbs;
        const double a = 1 + 0.5 * (1 - 1 / (1.744 + 0.8364 * phisb)) * 0.5 / std::sqrt(phisb);
        const double drive = 2.4 - (-0.3 + 0.7 + 0.5 * std::sqrt(phisb));
        return beta * drive * drive / (2 * a);
    };
    EXPECT_THAT(run.Value("Is(M1)"), Within(-saturated(-4), 1e-5));
    EXPECT_THAT(run.Value("Is(M2)"), Within(-saturated(-10), 1e-5));
    EXPECT_THAT(run.Value("Is(M3)"), Within(-saturated(-2), 1e-5));
}

TEST_P(Bsim2, SubthresholdCurrentFallsByItsSlope) {
    // Below vglow the current follows exp(vgst / (n vtm)), here with n = n0 + nb / sqrt(phi).
    const Results run = Simulate(
        "Vg g 0 0.3\n Vh h 0 0.35\n Vd d 0 3\n M1 d g 0 0 b2 l=10u w=10u\n"
        " M2 d h 0 0 b2 l=10u w=10u\n .model b2 nmos level=5 vfb=-.3 phi=.7 k1=.5 tox=.02\n .op");
    const double vtm = 300.15 * 8.625e-5;
    const double n = 1.4 + 0.5 / std::sqrt(0.7);
    EXPECT_THAT(run.Value("Is(M2)") / run.Value("Is(M1)"),
                Within(std::exp(0.05 / (n * vtm)), 1e-3));
}

TEST_P(Bsim2, BelowThresholdTheCurrentIsThatOfDiffusionWhateverTheBodyEffect) {
    // beta vtm^2 exp(vof + vgst / (n vtm)) (1 - exp(-vds / vtm)), which at vof = 1.8 is the
    // exponential current of BSIM1; the bulk-charge factor a, which divides the saturated
    // current above threshold, does not divide it.
    const Results run =
        Simulate(fmt::format("Vg g 0 0.5\n Vd d 0 3\n M1 d g 0 0 b2 l=10u w=10u\n .model b2 nmos "
                             "level=5 {} n0=1.4\n .op",
                             kSquareLaw));
    const double beta = 500 * 3.453e-13 / 0.02e-4;
    const double vtm = 300 * 8.625e-5;
    const double vgst = 0.5 - (-0.3 + 0.7 + 0.5 * std::sqrt(0.7));
    const double n = 1.4 + 0.5 / std::sqrt(0.7);
    // The source junction, at zero bias, adds nothing to the source current.
    EXPECT_THAT(-run.Value("Is(M1)"), Within(beta * vtm * vtm * std::exp(1.8 + vgst / (n * vtm)) *
                                                 (1 - std::exp(-3 / vtm)),
                                             1e-6));
}

TEST_P(Bsim2, SmallSignalCurrentsFlowThroughTheSeriesResistances) {
    // A card without rsh is given a token sheet resistance in AC runs, so that the drain and
    // source currents can be read.
    const Results run = Simulate(fmt::format(
        "Vg g 0 2.4 AC 1\n Vd d 0 3\n M1 d g 0 0 b2 l=10u w=10u\n .model b2 nmos level=5 {}\n"
        " .ac list 1k",
        kSquareLaw));
    const std::complex<double> drain = -run.Ac("I(Vd)", 1e3);
    EXPECT_GT(std::abs(drain), 1e-5);
    EXPECT_THAT(run.Ac("Id(M1)", 1e3), Within(drain, 1e-6));
    EXPECT_THAT(run.Ac("Is(M1)", 1e3), Within(-drain, 1e-3));
}

TEST_P(Bsim2, GateCapacitanceInAccumulationIsTheOxide) {
    const Results run = Simulate(
        "Vg g 0 -3 AC 1\n M1 0 g 0 0 b2 l=10u w=10u\n .model b2 nmos level=5 tox=.02\n"
        " .ac list 1meg");
    const double capacitance = 3.453e-13 / 0.02e-4 * 1e-6;
    EXPECT_THAT(std::abs(run.Ac("I(Vg)", 1e6)), Within(2 * M_PI * 1e6 * capacitance, 1e-4));
}

TEST_P(Bsim2, RefusesWhatCannotBeComputed) {
    const std::string element = "Vd d 0 1\n M1 d d 0 0 b2 ";
    EXPECT_THAT(FailureOf(element + "\n .model b2 nmos level=5 vbb=0\n .op"),
                HasSubstr("parameter vbb must be nonzero"));
    EXPECT_THAT(FailureOf(element + "\n .model b2 nmos level=5 tox=0\n .op"),
                HasSubstr("parameter tox must be positive"));
    EXPECT_THAT(FailureOf(element + "w=1u\n .model b2 nmos level=5 dw=1\n .op"),
                HasSubstr("Mosfet M1, model b2: Effective channel width <= 0"));
}

}  // namespace
}  // namespace vorna
