#include <numbers>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

constexpr double kCharge = 1.602176462e-19;
/// The thermal voltage of this model's equations, at 27 °C.
constexpr double kVt = 300.15 * 8.617347890916739e-05;

MODEL_TEST_SUITE(Vbic);

ModelCase Transistor(std::string_view parameters) {
    return {.letter = 'Q',
            .probes = {"Ic", "Ib", "Ie", "Is"},
            .model = fmt::format("npn(level=4 {})", parameters),
            .complement = fmt::format("pnp(level=4 {})", parameters),
            .instance = "area=2 temp=50",
            // Terminals C, B, E, S: forward active, avalanche, saturation with the parasitic
            // transistor on, reverse active, off, emitter breakdown, forward substrate junction.
            .biases = {{3, 0.75, 0, -1},
                       {12, 0.7, 0, -1},
                       {0.1, 0.8, 0, -1},
                       {0, 0.7, 2, -1},
                       {3, -1, 0, -1},
                       {3, -3.1, 0, -1},
                       {0.3, 0.6, 0, 1}}};
}

TEST_P(Vbic, IsConsistentInEveryRegion) {
    const std::string currents =
        "is=1e-16 nf=1.02 nr=1.01 isrr=2 ibei=1e-18 nei=1.05 iben=1e-15 nen=2 ibci=1e-16 nci=1.02"
        " ibcn=1e-14 ncn=2 vef=40 ver=4 ikf=5m ikr=1m nkf=.6 avc1=.5 avc2=20 isp=1e-17 wsp=.9"
        " nfp=1.01 ikp=1m ibeip=1e-19 ibenp=1e-16 ibcip=1e-18 ncip=1.1 ibcnp=1e-16 vbbe=3"
        " nbbe=1.5 ";
    const std::string resistances =
        "rcx=5 rci=40 vo=2 gamm=1e-11 hrcf=2 rbx=20 rbi=50 re=2 rs=30 rbp=40 ";
    const std::string charges =
        "cje=1p cjc=.5p cjep=.3p cjcp=.8p qco=1e-13 cbeo=.1p cbco=.05p tf=10p qtf=.1 xtf=2"
        " vtf=3 itf=10m tr=1n ccso=.1p ";
    for (const ModelCase& device : {
             Transistor(currents + resistances + charges + "vrt=5 tnf=1e-4 tavc=1e-3"),
             Transistor(currents + resistances + charges +
                        "wbe=.8 aje=.2 ajc=.1 ajs=.1 vrt=3 art=.2 me=1 mc=1 qbm=1 tnom=50"
                        " dtemp=10 xrcx=1 xrbi=1 xvo=1 eaie=1.1 xii=4"),
             Transistor("cje=1p cjc=.5p tf=10p cbeo=.1p"),
         }) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

/// A forward-active transistor whose currents are small enough for the least series resistances
/// to drop no more than a microvolt.
std::string Active(std::string_view model, std::string_view instance = "", double vbe = 0.65) {
    return fmt::format("Vb b 0 {} AC 1\n Vc c 0 3\n Q1 c b 0 0 qm {}\n .model qm npn(level=4 {})\n",
                       vbe, instance, model);
}

TEST_P(Vbic, CurrentsFollowTheirEquations) {
    const double ideal = 1e-16 * std::exp(0.65 / kVt);
    const auto knee = [&](double ic, double ikf, double nkf) {
        return ic / (0.5 * (1 + std::pow(1 + 4 * ic / ikf, nkf)));
    };
    // At 127 °C: the saturation currents follow ratio^3 exp(ea (ratio - 1) / vt).
    const double ratio = 400.15 / 300.15;
    const double hotVt = kVt * ratio;
    const double activation = std::pow(ratio, 3) * std::exp(1.12 * (ratio - 1) / hotVt);
    const double hot = 1e-16 * activation * std::exp(0.5 / hotVt);
    const double hotBase = 1e-18 * activation * std::exp(0.5 / hotVt);
    const double breakdown = 1e-9 * (std::exp(0.2 / kVt) - std::exp(-3 / kVt));
    // Avalanche in the collector junction at Vbc = -2.35 V multiplies the transport current.
    const double left = 0.75 + 2.35;
    const double depth = 0.5 * (std::sqrt(left * left + 0.01) + left);
    const double avalanche = 0.5 * depth * std::exp(-2 * std::pow(depth, 0.33 - 1));
    const struct {
        const char* model;
        const char* instance;
        double vbe, ic, ib;
    } cases[] = {
        {"", "", 0.65, ideal, ideal / 100},
        {"", "area=2 m=3 off", 0.65, 6 * ideal, 0.06 * ideal},
        {"", "\n Q2 c b 0 0 qm m=0", 0.65, ideal, ideal / 100},
        {"nf=1.1 nei=1.2 ibei=1e-15", "", 0.65, 1e-16 * std::exp(0.65 / (1.1 * kVt)),
         1e-15 * std::exp(0.65 / (1.2 * kVt))},
        {"ikf=1u", "", 0.65, knee(ideal, 1e-6, 0.5), ideal / 100},
        {"ikf=1u nkf=.8", "", 0.65, knee(ideal, 1e-6, 0.8), ideal / 100},
        {"wbe=.3", "", 0.65, ideal, ideal / 100},
        {"iben=1e-14", "", 0.65, ideal, ideal / 100 + 1e-14 * std::exp(0.65 / (2 * kVt))},
        {"avc1=.5 avc2=2", "", 0.65, ideal * (1 + avalanche), ideal / 100 - ideal * avalanche},
        {"", "temp=127", 0.5, hot, hotBase},
        {"dtemp=100", "", 0.5, hot, hotBase},
        // The breakdown of the emitter junction, measured from zero bias.
        {"vbbe=3 ibbe=1n", "", -3.2, 0, -breakdown},
        {"vbbe=.1 ibbe=1m", "", 0, 0, 0},
        {"vbbe=.1 ibbe=100u ebbe=0", "", 0, 0, -1e-4 * std::exp(-0.1 / kVt)},
    };
    for (const auto& [model, instance, vbe, ic, ib] : cases) {
        SCOPED_TRACE(fmt::format("{} {} at {} V", model, instance, vbe));
        const Results run = Simulate(Active(model, instance, vbe) + ".op");
        // What Gmin adds is left out.
        EXPECT_NEAR(run.Value("Ic(Q1)"), ic, 2e-4 * std::abs(ic) + 1e-10);
        EXPECT_NEAR(run.Value("Ib(Q1)"), ib, 2e-4 * std::abs(ib) + 1e-10);
    }
}

/// Without Early effects, knees and charges, both models describe one ideal transistor. The least
/// resistances of the one are written out for the other; Gmin shunts more junctions in the one.
TEST_P(Vbic, AgreesWithGummelPoonWhereTheyMeanTheSame) {
    for (const char* temperature : {"27", "100"}) {
        for (const auto& [vc, vb, ve] :
             {std::tuple{3.0, 0.65, 0.0}, {0.1, 0.62, 0.0}, {0.0, 0.6, 2.0}, {3.0, -1.0, 0.0}}) {
            const Results run = Simulate(fmt::format(
                "Vc c 0 {}\n Vb b 0 {}\n Ve e 0 {}\n Q1 c b e gp\n Q2 c b e 0 vb\n"
                ".model gp npn(is=1e-16 bf=100 br=1 eg=1.12 rb=.2 re=.1 rc=.2)\n"
                ".model vb npn(level=4 is=1e-16 ibei=1e-18 ibci=1e-16)\n .temp {}\n .op",
                vc, vb, ve, temperature));
            for (const char* probe : {"Ic", "Ib", "Ie"}) {
                const double gummelPoon = run.Value(fmt::format("{}(Q1)", probe));
                EXPECT_NEAR(run.Value(fmt::format("{}(Q2)", probe)), gummelPoon,
                            1e-4 * std::abs(gummelPoon) + 2e-11)
                    << probe << " at " << vc << ", " << vb << ", " << ve << " V, " << temperature;
            }
        }
    }
}

TEST_P(Vbic, ParasiticTransistorDrawsTheSubstrateCurrent) {
    // Saturated, with the substrate below the collector: the parasitic transistor's base-emitter
    // junction is the forward collector junction, its collector the substrate.
    const double forward = std::exp(0.55 / kVt), reverse = std::exp(-0.1 / kVt);
    const auto knee = [](double current, double ikp) {
        return current / (0.5 * (1 + std::sqrt(1 + 4 * current / ikp)));
    };
    const double transport = 1e-16 * (forward - reverse);
    const struct {
        const char* model;
        double is;
    } cases[] = {
        {"isp=1e-16", -transport},
        {"isp=1e-16 wsp=.5 ikp=1u", -knee(transport, 1e-6)},
        {"isp=1e-16 nfp=1.1",
         -1e-16 * (std::exp(0.55 / (1.1 * kVt)) - std::exp(-0.1 / (1.1 * kVt)))},
    };
    for (const auto& [model, is] : cases) {
        const Results run = Simulate(fmt::format(
            "Vb b 0 .65\n Vc c 0 .1\n Q1 c b 0 0 qm\n .model qm npn(level=4 {})\n .op", model));
        EXPECT_THAT(run.Value("Is(Q1)"), Within(is, 1e-4)) << model;
    }
}

TEST_P(Vbic, EpitaxialCollectorIsAResistanceWhoseCarriersSaturate) {
    // Its conductivity grows with the charge injected across the inner and outer ends of the
    // collector junction, gamm exp(v / vt) each: here the inner end conducts.
    settings.save.internalDeviceVoltages = true;
    for (const double gamm : {0.0, 1e-3}) {
        const Results run =
            Simulate(fmt::format("Vb b 0 .75\n Vc c 0 1\n Q1 c b 0 0 qm\n"
                                 ".model qm npn(level=4 rci=1k vo=1 hrcf=2 gamm={})\n .op",
                                 gamm));
        const double base = run.Value("V(q1#baseBI)");
        const double outer = run.Value("V(q1#collector)"), inner = run.Value("V(q1#collCI)");
        const double drop = outer - inner;
        const double kbci = std::sqrt(1 + gamm * std::exp((base - inner) / kVt));
        const double kbcx = std::sqrt(1 + gamm * std::exp((base - outer) / kVt));
        const double ohmic = (drop + kVt * (kbci - kbcx - std::log((kbci + 1) / (kbcx + 1)))) / 1e3;
        const double saturation = 1e3 * ohmic / (1 + 0.25 * std::sqrt(drop * drop + 0.01));
        EXPECT_THAT(run.Value("Ic(Q1)"),
                    Within(ohmic / std::sqrt(1 + saturation * saturation), 1e-4))
            << gamm;
        EXPECT_GT(drop, 0.1);
        EXPECT_GE(kbci, gamm == 0 ? 1 : 1.2);
    }
}

TEST_P(Vbic, CapacitancesFollowTheirGradingAndReachThrough) {
    const double reverse = std::pow(1 + 3 / 0.75, -0.33);
    const std::tuple<double, const char*, double> cases[] = {
        {-3, "cje=10p", 1e-11 * reverse},
        {-3, "cje=10p me=1", 2e-12},
        // Beyond fc * pe the capacitance grows in a straight line.
        {0.7, "cje=10p me=.5 ibci=1e-20", 1e-11 * std::pow(0.1, -1.5) * (0.1 + 0.5 * 0.025 / 0.75)},
        {-3, "cjc=10p", 1e-11 * reverse},
        {-3, "cjc=10p mc=1", 2e-12},
        // Once the depletion layer reaches through, the capacitance stays as it was at -vrt.
        {-3, "cjc=10p vrt=2", 1e-11 * std::pow(1 + 2 / 0.75, -0.33)},
        // Smoothed knees, by the derivative of the charge formulas at one bias.
        {-3, "cje=10p aje=.2", 5.919409e-12},
        {0.8, "cje=10p aje=.2 is=1e-20 ibei=1e-20 ibci=1e-20", 1.912139e-11},
        {-3, "cjc=10p ajc=.1 vrt=2 art=.1", 6.493268e-12},
        {0.8, "cjc=10p ajc=.1 vrt=2 art=.1 is=1e-20 ibei=1e-20 ibci=1e-20", 2.007459e-11},
        // At 127 °C the built-in potentials fall, by their activation energies, to 0.596981 V
        // (eaie 1.12) and 0.636961 V (eaic 1).
        {-3, "cje=10p dtemp=100", 5.960883e-12},
        {-3, "cjc=10p eaic=1 dtemp=100", 5.939179e-12},
        {-3, "cbeo=1p cbco=2p", 3e-12},
        // The stored charge of the forward current.
        {0.65, "tf=1n ibci=1e-20", 1e-9 * 1e-16 * std::exp(0.65 / kVt) / kVt},
    };
    for (const auto& [volts, model, farads] : cases) {
        const Results run = Simulate(fmt::format(
            "Vb b 0 {} AC 1\n Q1 0 b 0 0 qm\n .model qm npn(level=4 {})\n .ac list 1meg", volts,
            model));
        EXPECT_THAT(run.Ac("Ib(Q1)", 1e6).imag() / (2e6 * std::numbers::pi), Within(farads, 1e-4))
            << model << " at " << volts << " V";
    }
    EXPECT_THAT(FailureOf(Active("fc=1") + ".op"), HasSubstr("qm: parameter fc must be below 1."));
}

TEST_P(Vbic, TransitChargeFollowsTheCollectorVoltage) {
    // tff = tf (1 + xtf exp(Vbc / (1.44 vtf))) without itf: the charge of the forward current
    // across the emitter junction moves with the collector voltage, and the base supplies it.
    const double ifi = 1e-16 * std::exp(0.7 / kVt);
    const double cross = 1e-9 * 10 * std::exp(-1.3 / 1.44) / 1.44 * ifi;
    const Results run = Simulate(
        "Vb b 0 .7\n Vc c 0 2 AC 1\n Q1 c b 0 0 qm\n"
        ".model qm npn(level=4 tf=1n xtf=10 vtf=1)\n .ac list 1meg");
    const double omega = 2e6 * std::numbers::pi;
    EXPECT_THAT(run.Ac("Ib(Q1)", 1e6).imag() / omega, Within(-cross, 1e-3));
    EXPECT_NEAR(run.Ac("Ic(Q1)", 1e6).imag() / omega, 0, 1e-2 * cross);
}

TEST_P(Vbic, AcCurrentsFlowThroughTheLeastResistances) {
    const double ic = 1e-16 * std::exp(0.65 / kVt);
    const Results run = Simulate(Active("") + ".ac list 1");
    EXPECT_THAT(run.Ac("Ic(Q1)", 1), Within(ic / kVt, 1e-3));
    EXPECT_THAT(run.Ac("Ib(Q1)", 1), Within(ic / (100 * kVt), 1e-3));
    EXPECT_THAT(run.Ac("Ie(Q1)", 1), Within(-1.01 * ic / kVt, 1e-3));
}

TEST_P(Vbic, NoiseGeneratorsReachTheCollector) {
    const Results run = Simulate(
        "Vb b 0 .65\n Vc v 0 3\n R1 v c 1k\n Q1 c b 0 0 qm\n Q2 c b 0 0 qm m=0\n"
        ".model qm npn(level=4 kfn=1e-12 bfn=2)\n .noise V(c) Vb list 10 100");
    const double ic = 1e-16 * std::exp(0.65 / kVt);
    const double ib = ic / 100;
    const double gain = 1e3 * ic / kVt;
    // Each of the three least resistances of 0.1 ohm lies in the loop of the base.
    const double thermal = gain * std::sqrt(kFourKT * 0.1);
    EXPECT_THAT(run.At("V(q1.ic)", 10), Within(1e3 * std::sqrt(2 * kCharge * ic), 1e-3));
    EXPECT_THAT(run.At("V(q1.rb)", 10), Within(thermal, 1e-3));
    EXPECT_THAT(run.At("V(q1.re)", 10), Within(thermal, 1e-3));
    EXPECT_THAT(run.At("V(q1.ib)", 10), Within(0.3 * gain * std::sqrt(2 * kCharge * ib), 1e-3));
    // kfn ib / f^bfn
    EXPECT_THAT(run.At("V(q1.1overfbe)", 10), Within(0.3 * gain * std::sqrt(1e-14 * ib), 1e-3));
    EXPECT_THAT(run.At("V(q1.1overfbe)", 100), Within(0.3 * gain * std::sqrt(1e-16 * ib), 1e-3));
    for (const char* generator : {"rc", "rci", "rbi", "rbp", "ibep", "1overfbep", "rs", "iccp"}) {
        EXPECT_TRUE(run.Has(fmt::format("V(q1.{})", generator))) << generator;
    }
    EXPECT_EQ(run.At("V(q2)", 10), 0);
}

TEST_P(Vbic, NoiseOfMultipliedDevicesIsThatOfDevicesInParallel) {
    // Every generator, flicker noise of an exponent other than 1 included.
    const auto noise = [&](std::string_view devices) {
        return Simulate(fmt::format(
            "Vb b 0 .65\n Vc v 0 3\n R1 v c 1k noiseless\n {}\n"
            ".model qm npn(level=4 rcx=5 rci=40 rbx=20 rbi=50 re=2 rs=30 rbp=40 isp=1e-17"
            " ibeip=1e-19 kfn=1e-12 afn=1.4 bfn=1.2)\n .noise V(c) Vb list 10 1meg",
            devices));
    };
    const Results multiplied = noise("Q1 c b 0 0 qm m=2");
    const Results parallel = noise("Q1 c b 0 0 qm\n Q2 c b 0 0 qm");
    for (const double frequency : {10.0, 1e6}) {
        EXPECT_THAT(multiplied.At("V(onoise)", frequency),
                    Within(parallel.At("V(onoise)", frequency), 1e-6))
            << frequency << " Hz";
    }
}

TEST_P(Vbic, InitialConditionsChargeTheJunctions) {
    const Results run = Simulate(
        "R1 b 0 1meg\n Q1 0 b 0 0 qm ic=2,0\n .model qm pnp(level=4 cje=1n me=0)\n .tran 1m uic");
    EXPECT_THAT(run.At("V(b)", 1e-3), Within(2 / std::numbers::e, 1e-3));
    EXPECT_THAT(FailureOf(Active("", "ic=1,2,3") + ".op"), HasSubstr("\"ic\""));
}

}  // namespace
}  // namespace vorna
