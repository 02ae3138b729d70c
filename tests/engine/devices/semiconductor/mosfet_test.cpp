#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

constexpr double kVt = 0.025864953;
constexpr double kPi = 3.14159265358979323846;

MODEL_TEST_SUITE(Mosfet);

TEST_P(Mosfet, ClassicLevelsAreConsistentInEveryRegion) {
    const std::string common =
        " vto=.8 kp=50u gamma=.4 phi=.65 rd=10 rs=5 rg=20 rb=30 cbd=20f cbs=20f cgso=1n cgdo=1n"
        " cgbo=.2n tox=20n is=1f";
    const struct {
        std::string level;
        double tolerance;
    } levels[] = {
        // Level 6 has no small-signal analysis.
        {"level=1 lambda=.05", 0.01},
        // Their derivatives are approximations by design.
        {"level=2 lambda=.05 nsub=1e16 uo=600", 0.1},
        {"level=3 nsub=1e16 eta=.1 theta=.05 kappa=.3 vmax=1e5", 0.1},
    };
    for (const auto& [level, tolerance] : levels) {
        SCOPED_TRACE(level);
        const ModelCase device{.letter = 'M',
                               .probes = {"Id", "Ig", "Is", "Ib"},
                               .model = "nmos(" + level + common + ")",
                               .complement = "pmos(" + level + common + " vto=-.8)",
                               .instance = "l=2u w=20u",
                               // Saturation, linear, cut off, and the same with drain and
                               // source exchanged.
                               .biases = {{3, 2, 0, -1},
                                          {0.2, 2, 0, 0},
                                          {3, 0.2, 0, 0},
                                          {0, 2, 3, -1},
                                          {0, 2, 0.2, 0}},
                               .slopeTolerance = tolerance};
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Mosfet, Level1DrainCurrentFollowsTheSquareLaw) {
    // beta = kp w / l = 40 µA/V².
    const struct {
        const char* polarity;
        double vd, vg, vb;
        const char* model;
        const char* instance;
        double id;
    } cases[] = {
        {"nmos", 5, 3, 0, "vto=1 kp=20u", "", 0.5 * 40e-6 * 4},
        {"nmos", 5, 3, 0, "vto=1 kp=20u lambda=.1", "", 0.5 * 40e-6 * 4 * 1.5},
        {"nmos", 1, 3, 0, "vto=1 kp=20u", "", 40e-6 * 1 * (2 - 0.5)},
        {"nmos", 5, 3, 0, "vto=1 kp=20u", "m=2", 2 * 0.5 * 40e-6 * 4},
        {"nmos", 5, 1, 0, "vto=1 kp=20u", "", 0},
        // von = 1 + 0.5 (sqrt(1.6) - sqrt(0.6)).
        {"nmos", 5, 3, -1, "vto=1 kp=20u gamma=.5 phi=.6", "",
         0.5 * 40e-6 * std::pow(2 - 0.5 * (std::sqrt(1.6) - std::sqrt(0.6)), 2)},
        {"pmos", -5, -3, 0, "vto=-1 kp=20u", "", -0.5 * 40e-6 * 4},
    };
    for (const auto& [polarity, vd, vg, vb, model, instance, id] : cases) {
        const Results run = Simulate(
            fmt::format("Vd d 0 {}\n Vg g 0 {}\n Vb b 0 {}\n M1 d g 0 b mm l=10u w=20u {}\n"
                        " .model mm {}(level=1 {})\n.op",
                        vd, vg, vb, instance, polarity, model));
        // Beside the channel, Gmin across it and across the drain junction.
        EXPECT_NEAR(run.Value("Id(M1)"), id, 1e-4 * std::abs(id) + 1e-10) << model << instance;
    }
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
