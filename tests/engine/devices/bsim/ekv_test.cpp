#include <fmt/format.h>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

MODEL_TEST_SUITE(Ekv);

/// Holes and electrons degrade differently by the vertical field, so only a model without that
/// degradation (e0 = 0) has a mirror image.
ModelCase Transistor(std::string_view parameters, bool mirrored) {
    return {.letter = 'M',
            .probes = {"Id", "Ig", "Is", "Ib"},
            .model = fmt::format("nmos(level=12 vto=.6 {})", parameters),
            .complement = mirrored ? fmt::format("pmos(level=12 vto=-.6 {})", parameters) : "",
            .instance = "l=2u w=20u ad=40p as=40p pd=24u ps=24u temp=60",
            // Saturated, in the linear region, in weak inversion, and with drain and source
            // exchanged; terminals drain, gate, source, bulk.
            .biases = {{3, 2, 0, -1}, {0.2, 2, 0, -1}, {2, 0.3, 0, -0.5}, {0, 2, 2, -0.5}},
            .hasAc = false};
}

TEST_P(Ekv, IsConsistentInEveryRegion) {
    const std::string common =
        "gamma=.7 phi=.8 kp=6e-5 cox=3e-3 ucrit=2e6 lambda=.4 weta=.2 leta=.3 rd=20 rs=15"
        " cj=4e-4 cjsw=3e-10 cgso=2e-10 cgdo=2e-10 cgbo=1e-10 js=1e-4 tnom=25 ";
    for (const ModelCase& device :
         {Transistor(common + "e0=0 q0=1e-4 lk=4e-7", true),
          Transistor(common + "e0=0 theta=.05 xti=2 bex=-1.2 ekvint=1", true),
          Transistor(common + "e0=1e9", false)}) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Ekv, DefaultModelGivesItsCurrentsAndSlope) {
    // Figures worked out by hand from the model's equations for the default card at 27 °C.
    const struct {
        double vgs, vds, vbs, current;
    } cases[] = {{2, 3, 0, 31.833e-6},
                 {2, 0.1, 0, 6.0805e-6},
                 {0.3, 1, 0, 0.90520e-9},
                 {2, 3, -1, 16.529e-6}};
    for (const char* noise : {"", "nlevel=2"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(fmt::format("{} at {} {} {}", noise, c.vgs, c.vds, c.vbs));
            const Results run = Simulate(
                fmt::format("Vg g 0 {}\n Vd d 0 {}\n Vb b 0 {}\n M1 d g 0 b me l=10u w=10u\n"
                            " .model me nmos level=12 {}\n .op",
                            c.vgs, c.vds, c.vbs, noise));
            // The source carries no junction current when it is at the bulk's potential.
            const double channel = c.vbs == 0 ? -run.Value("Is(M1)") : run.Value("Id(M1)");
            EXPECT_THAT(channel, Within(c.current, 1e-4));
        }
        const Results ac = Simulate(fmt::format(
            "Vg g 0 2 AC 1\n Vd d 0 3\n M1 d g 0 0 me l=10u w=10u\n .model me nmos level=12 {}\n"
            " .ac list 1",
            noise));
        EXPECT_THAT(-ac.Ac("I(Vd)", 1).real(), Within(44.394e-6, 1e-4));
    }
}

TEST_P(Ekv, ThresholdFollowsTemperatureWithThePolarityOfAGivenCoefficient) {
    // At 127 °C an n-channel vto of 0.5 falls by tcv to 0.4. A p-channel card without tcv mirrors
    // that; one that gives tcv = 1m has it negated, and its |vto| rises to 0.6.
    const Results run = Simulate(
        "Vg g 0 2\n Vd d 0 3\n Vq q 0 -2\n Vp p 0 -3\n"
        " M1 d g 0 0 n l=10u w=10u temp=127\n M2 p q 0 0 p l=10u w=10u temp=127\n"
        " M3 p q 0 0 pg l=10u w=10u temp=127\n M4 d g 0 0 nh l=10u w=10u temp=127\n"
        " .model n nmos level=12 e0=0\n .model p pmos level=12 e0=0\n"
        " .model pg pmos level=12 e0=0 tcv=1m\n .model nh nmos level=12 e0=0 tcv=-1m\n .op");
    EXPECT_THAT(run.Value("Is(M2)"), Within(-run.Value("Is(M1)"), 1e-6));
    EXPECT_THAT(run.Value("Is(M3)"), Within(-run.Value("Is(M4)"), 1e-6));
    EXPECT_LT(-run.Value("Is(M4)"), -run.Value("Is(M1)"));
}

TEST_P(Ekv, ImpactIonisationDrawsCurrentFromTheDrainIntoTheBulk) {
    const std::string cards =
        "Vg g 0 2\n Vd d 0 4\n M1 d g 0 0 me l=2u w=10u\n M2 d g 0 0 mi l=2u w=10u\n"
        " .model me nmos level=12\n .model mi nmos level=12 iba=5e8 ibb=1e8\n .op";
    const Results run = Simulate(cards);
    const double substrate = -run.Value("Ib(M2)");
    EXPECT_GT(substrate, 0.01 * run.Value("Id(M2)"));
    // The channel's own current is unchanged; what the drain adds leaves by the bulk.
    EXPECT_THAT(run.Value("Id(M2)") - substrate, Within(run.Value("Id(M1)"), 1e-6));
    EXPECT_THAT(-run.Value("Is(M2)"), Within(run.Value("Id(M1)"), 1e-6));
}

TEST_P(Ekv, SeriesResistancesNeedNoEffectiveSquares) {
    // With nrd = 0 the sheet gives no drain resistance; a given rd of 0 leaves the sheet's.
    const Results run = Simulate(
        "Vg g 0 2\n Vd d 0 0.1\n M1 d g 0 0 sheet l=10u w=10u nrd=0 nrs=0\n"
        " M2 d g 0 0 plain l=10u w=10u\n M3 d g 0 0 zero l=10u w=10u nrd=10 nrs=0\n"
        " M4 d g 0 0 plain l=10u w=10u\n R4 d 0 1g\n Vx x 0 0.1\n R5 x y 100\n"
        " M5 y g 0 0 plain l=10u w=10u\n"
        " .model sheet nmos level=12 rsh=10\n .model plain nmos level=12\n"
        " .model zero nmos level=12 rd=0 rsh=10\n .op");
    EXPECT_THAT(run.Value("Is(M1)"), Within(run.Value("Is(M2)"), 1e-9));
    EXPECT_THAT(run.Value("Is(M3)"), Within(run.Value("Is(M5)"), 1e-6));
}

TEST_P(Ekv, TemperatureSweepGivesWhatARunAtThatTemperatureGives) {
    // The series resistances follow temperature too: here they carry most of the drop.
    const std::string cards =
        "Vg g 0 2\n Vd d 0 0.1\n M1 d g 0 0 me l=10u w=10u\n"
        " .model me nmos level=12 rd=100k rs=50k tr1=3 tr2=1 js=1e-3 cj=1e-4 ad=1p as=1p\n";
    const Results swept = Simulate(cards + ".dc temp 27 127 100");
    const Results hot = Simulate(cards + ".temp 127\n .op");
    const Results cold = Simulate(cards + ".op");
    EXPECT_THAT(swept.At("Id(M1)", 127), Within(hot.Value("Id(M1)"), 1e-6));
    EXPECT_THAT(swept.At("Id(M1)", 27), Within(cold.Value("Id(M1)"), 1e-6));
    // (1 + x (tr1 + x tr2)) with x = 100/300.15 nearly halves the current.
    EXPECT_LT(hot.Value("Id(M1)"), 0.6 * cold.Value("Id(M1)"));
}

TEST_P(Ekv, ChannelNoiseOfTheSecondLevelIsThatOfItsConductance) {
    // At vds = 0 in strong inversion the channel is a resistor of 1 / gds, whose thermal noise,
    // 4kT gds (1 + 2 if) / (2 (1 + if)), is within a fraction of a per cent of 4kT gds. The drain
    // is held at 0 V through an inductance that is open at 1 kHz. Series resistances in the drain
    // and source add their own 4kT/R, so the whole path is noisy as a resistor of its conductance.
    for (const char* resistances : {"", "rd=5k rs=3k"}) {
        SCOPED_TRACE(resistances);
        const std::string model = fmt::format(" .model me nmos level=12 {}", resistances);
        const Results ac = Simulate("Vg g 0 2\n Vd d 0 0 AC 1\n M1 d g 0 0 me l=10u w=10u\n" +
                                    model + "\n .ac list 1k");
        const double conductance = -ac.Ac("I(Vd)", 1e3).real();
        const Results run = Simulate("Vg g 0 2\n L1 d 0 1g\n M1 d g 0 0 me l=10u w=10u\n" + model +
                                     " nlevel=2\n .noise V(d) Vg list 1k");
        const double fourKT = 4 * 1.380649e-23 * 300.15;
        EXPECT_THAT(run.At("V(onoise)", 1e3), Within(std::sqrt(fourKT / conductance), 5e-3));
    }
}

TEST_P(Ekv, FlickerNoiseFollowsTheFormOfItsLevel) {
    // In saturation a large kf makes flicker noise outweigh the thermal noise by four orders even
    // at 1 kHz. The drain is held at 3 V through an inductance that is open at that frequency.
    constexpr double kKf = 1e-22;
    constexpr double kArea = 10e-6 * 10e-6;
    constexpr double kCox = 7e-4;
    const std::string device = "M1 d g 0 0 me l=10u w=10u\n .model me nmos level=12 kf=1e-22 ";
    const Results dc = Simulate("Vg g 0 2\n Vd d 0 3\n " + device + "\n .op");
    const double id = dc.Value("Id(M1)");
    const Results byGate = Simulate("Vg g 0 2 AC 1\n Vd d 0 3\n " + device + "\n .ac list 10");
    const Results byDrain = Simulate("Vg g 0 2\n Vd d 0 3 AC 1\n " + device + "\n .ac list 10");
    const double gm = -byGate.Ac("I(Vd)", 10).real();
    const double gds = -byDrain.Ac("I(Vd)", 10).real();
    const struct {
        const char* level;
        double density;  ///< A²/Hz
    } cases[] = {{"", kKf * id / (10 * kCox * 10e-6 * 10e-6)},
                 {"nlevel=2", kKf * gm * gm / (10 * kArea * kCox)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Results run = Simulate(fmt::format(
            "Vg g 0 2\n Vs s 0 3\n L1 s d 1g\n {}{}\n .noise V(d) Vg list 10 1k", device, c.level));
        EXPECT_THAT(run.At("V(onoise)", 10), Within(std::sqrt(c.density) / gds, 2e-3));
        EXPECT_THAT(run.At("V(onoise)", 10) / run.At("V(onoise)", 1e3), Within(10, 2e-3));
    }
}

TEST_P(Ekv, ReportsItsHeadingWithoutColumns) {
    const Results run =
        Simulate("Vg g 0 2\n Vd d 0 1\n M1 d g 0 0 me\n .model me nmos level=12\n .op");
    EXPECT_THAT(run.log, HasSubstr("--- MOSFET Transistors ---"));
    EXPECT_THAT(run.log, testing::Not(HasSubstr("me ")));
}

TEST_P(Ekv, RefusesWhatCannotBeComputed) {
    const std::string element = "Vd d 0 1\n M1 d d 0 0 me ";
    EXPECT_THAT(FailureOf(element + "m=0\n .model me nmos level=12\n .op"),
                HasSubstr("EKV mfactor can not be specified as zero."));
    EXPECT_THAT(FailureOf(element + "m=-1\n .model me nmos level=12\n .op"),
                HasSubstr("mfactor can not be negative"));
    EXPECT_THAT(FailureOf(element + "l=1u\n .model me nmos level=12 dl=-1u\n .op"),
                HasSubstr("Me: effective channel length less than zero"));
    EXPECT_THAT(FailureOf(element + "w=1u\n .model me nmos level=12 dw=-2u\n .op"),
                HasSubstr("Me: effective channel width less than zero"));
}

}  // namespace
}  // namespace vorna
