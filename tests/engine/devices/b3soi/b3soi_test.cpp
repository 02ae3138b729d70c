#include <cmath>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

/// A one-micron device with impact ionisation, junction and bipolar currents, gate-induced
/// leakage, overlap and substrate capacitances; each case adds its selectors.
constexpr std::string_view kCard =
    "level=9 vth0={} u0=.05 tox=5n tsi=1e-7 tbox=2e-7 nsub=1e16 alpha0=1e-4 beta0=0 beta1=0"
    " beta2=.3 isbjt=1e-6 isdif=1e-7 isrec=1e-5 agidl=1e-11 bgidl=2e9 cgso=2e-10 cgdo=2e-10"
    " cgsl=1e-11 cgdl=1e-11 cgeo=1e-11 csdesw=1e-11 {}";

std::string Card(bool n, std::string_view extra) {
    return fmt::format("{} {}", n ? "nmos" : "pmos",
                       fmt::format(fmt::runtime(kCard), n ? 0.5 : -0.5, extra));
}

/// Drain, gate, source and substrate, and the extra nodes that `instance` asks for.
ModelCase SoiCase(std::string_view extra, std::string_view instance = "", int extraNodes = 0) {
    ModelCase device{
        .letter = 'M',
        .probes = {"Id", "Ig", "Is", "Ib"},
        .model = Card(true, extra),
        .complement = Card(false, extra),
        .instance = fmt::format("l=1u w=10u ad=1e-11 as=1e-11 pd=12u ps=12u {}", instance),
        .biases = {{1.5, 1.2, 0, 0}, {0.1, 1, 0, -1}, {0.4, -0.3, 0, 0.5}, {0, 0.8, 1.2, 0}},
        .slopeTolerance = 1e-3,
        .hasMultiplier = false,
        .hasAc = false};
    for (int i = 0; i < extraNodes; ++i) {
        device.probes.push_back("");
        for (std::vector<double>& bias : device.biases) bias.push_back(0.1 * (i + 1));
    }
    return device;
}

class B3soiConsistency : public ModelTest {
protected:
    B3soiConsistency() { settings.frontEnd.mosfetTerminalCount = 7; }
};
INSTANTIATE_TEST_SUITE_P(, B3soiConsistency, testing::Values(Solver::Normal, Solver::Alternate),
                         SolverName);

TEST_P(B3soiConsistency, EveryFilmAndChargeModel) {
    // The substrate's flat band takes the polarity once more than the film's voltages, unless
    // substrate and film are doped alike.
    for (const char* selectors : {"", "capmod=3", "capmod=2 xpart=.5", "capmod=3 xpart=1",
                                  "soimod=1", "soimod=2 nsub=1.7e17", "xpart=-1 csdmin=0"}) {
        const ModelCase device = SoiCase(selectors);
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(B3soiConsistency, EveryBodyContactGateNetworkAndHeatPath) {
    const ModelCase cases[] = {
        SoiCase("rbody=100", "", 1),
        SoiCase("rbody=100", "", 2),
        SoiCase("rgatemod=1 rshg=10"),
        SoiCase("rgatemod=2 rshg=10 xrcrg1=12"),
        SoiCase("rgatemod=3 rshg=10 xrcrg1=12"),
        SoiCase("igbmod=1 igcmod=1 tox=2n"),
        SoiCase("shmod=1 rth0=.01"),
        SoiCase("rsh=10", "nrd=1 nrs=1 agbcp=1e-12 aebcp=1e-12"),
        // Every debug node is an equation of its own, in AC too.
        SoiCase("igbmod=1", "debug=1"),
    };
    for (const ModelCase& device : cases) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
    // The fifth node's voltage is the temperature rise, which keeps its sign in either polarity,
    // and the current into it is heat.
    ExpectAcMatchesDcSlopes(SoiCase("shmod=1 rth0=.01", "tnodeout", 1));
}

class B3soi : public EngineTest {
protected:
    B3soi() { settings.frontEnd.mosfetTerminalCount = 7; }
};
INSTANTIATE_TEST_SUITE_P(, B3soi, testing::Values(Solver::Normal, Solver::Alternate), SolverName);

/// A long channel in which only the square law is left.
constexpr std::string_view kSquareLaw =
    "level=9 tox=10n vth0={} k1=0 k2=0 dvt0=0 eta0=0 etab=0 cdsc=0 nfactor=0 u0=.04 ua=0 ub=0"
    " uc=0 ua1=0 ub1=0 uc1=0 kt1=0 kt2=0 at=0 vsat=1e9 a0=0 rdsw=0 pclm=1e-20 pdiblc1=0"
    " pdiblc2=0 {}";

TEST_P(B3soi, SelfHeatingLowersTheSlowTransconductanceOnly) {
    // With 1e5 K/W and 1e-10 J/K the heat follows the drain current below about 16 kHz. The
    // slopes were solved by hand from Id Vd Rth = dT and a mobility that falls as T^-1.5.
    for (const double polarity : {1.0, -1.0}) {
        const Results run = Simulate(fmt::format(
            "Vg g 0 {} ac 1\n Vd d 0 {}\n M1 d g 0 0 hot l=10u w=10u\n"
            ".model hot {} {}\n .ac list 1 10meg\n",
            1.5 * polarity, 2 * polarity, polarity > 0 ? "nmos" : "pmos",
            fmt::format(fmt::runtime(kSquareLaw), 0.5 * polarity, "shmod=1 rth0=1 xpart=-1")));
        const auto gm = [&](double f) { return -run.Ac("I(Vd)", f).real(); };
        EXPECT_THAT(gm(1), Within(124.8e-6, 2e-3)) << polarity;
        EXPECT_THAT(gm(10e6), Within(132.7e-6, 2e-3)) << polarity;
    }
}

TEST_P(B3soi, ChargesReturnOverAClosedLoop) {
    for (const char* selectors : {"capmod=2", "capmod=3", "capmod=2 xpart=1", "soimod=1"}) {
        // The body contact is the body, driven with the other terminals.
        const Results run = Simulate(fmt::format(
            "Vg g 0 SINE(0.5 1 1meg)\n Vd d 0 SINE(1 1 1meg 0 0 90)\n Vp p 0 SINE(-.3 .4 1meg "
            "0 0 45)\n Ve e 0 SINE(0 2 1meg 0 0 135)\n M1 d g 0 e p n l=1u w=10u\n"
            ".model n {}\n .options plotwinsize=0\n .tran .25n 3u 1u .25n\n",
            Card(true, fmt::format("{} cgdl=1e-10 cgsl=1e-10 csdesw=1e-10 alpha0=0 isbjt=0 isdif=0 "
                                   "isrec=0 istun=0 agidl=0",
                                   selectors))));
        for (const char* source : {"I(Vg)", "I(Vp)", "I(Ve)"}) {
            const auto [net, moved] = run.ChargeOf(source, 1e-6);
            // A charge that depended on the path would leave far more than the error of sampling.
            EXPECT_LT(std::abs(net), 2e-3 * moved) << selectors << " " << source;
        }
    }
}

TEST_P(B3soi, RingOfDefaultDevicesOscillates) {
    const auto period = [&](std::string_view options) {
        std::string cards = fmt::format(
            "Vdd vdd 0 1.8\n .model n nmos level=9\n .model p pmos level=9\n"
            ".subckt inv in out vdd\n Mp out in vdd vdd p l=.25u w=2u\n Mn out in 0 0 n l=.25u "
            "w=1u\n .ends\n {}\n .ic V(a)=0\n .tran 10p 10n\n",
            options);
        for (const char* stage : {"a b", "b c", "c a"}) {
            cards += fmt::format("X{} {} vdd inv\n", stage[0], stage);
        }
        const Results run = Simulate(cards);
        EXPECT_EQ(run.log.find("Time step too small"), std::string::npos) << run.log;
        EXPECT_LT(run.Min("V(a)", 3e-9), 0.1);
        EXPECT_GT(run.Max("V(a)", 3e-9), 1.7);
        const std::vector<double> time = run.Values("time", 3e-9);
        const std::vector<double> v = run.Values("V(a)", 3e-9);
        std::vector<double> rising;
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i - 1] < 0.9 && v[i] >= 0.9) {
                rising.push_back(time[i - 1] +
                                 (0.9 - v[i - 1]) * (time[i] - time[i - 1]) / (v[i] - v[i - 1]));
            }
        }
        EXPECT_GE(rising.size(), 4u);
        return (rising.back() - rising.front()) / (rising.size() - 1);
    };
    EXPECT_THAT(period(".options bypass"), Within(period(""), 0.01));
}

TEST_P(B3soi, ImpactIonisationLiftsAFloatingBodyAndKinksTheCurrent) {
    const std::string model = Card(true, "alpha0=1e-5 beta2=.25");
    const Results run = Simulate(fmt::format(
        "Vg g 0 1\n Vd d 0 0\n Mf d g 0 0 n l=1u w=10u debug=1\n Mt d g 0 0 0 n l=1u w=10u\n"
        "Mfd d g 0 0 fd l=1u w=10u\n .model n {}\n .model fd {} soimod=2\n .dc Vd 0 3 .05\n"
        ".save V(mf#Vbs) V(mf#Ids) Id(Mf) Id(Mt) Id(Mfd) V(mf#Body)\n",
        model, model));
    EXPECT_GT(run.At("V(mf#Body)", 3) - run.At("V(mf#Body)", 1), 0.1) << "the body rises";
    const auto excess = [&](double vd) { return run.At("Id(Mf)", vd) / run.At("Id(Mt)", vd); };
    EXPECT_GT(excess(3), excess(1) + 0.05)
        << "a floating body draws more than a grounded one: " << excess(1) << ", " << excess(3);
    // Without a body the curve bends only downwards in saturation.
    const auto bend = [&](std::string_view probe, double vd) {
        return run.At(probe, vd + 0.05) - 2 * run.At(probe, vd) + run.At(probe, vd - 0.05);
    };
    for (const double vd : {1.5, 2.0, 2.5}) EXPECT_LE(bend("Id(Mfd)", vd), 1e-9) << vd;
    EXPECT_NEAR(run.At("V(mf#Ids)", 0.5), run.At("Id(Mf)", 0.5) + 1e-14,
                1e-4 * run.At("Id(Mf)", 0.5))
        << "the debug node shows the channel current, which is the drain current below the kink";
}

TEST_P(B3soi, ChannelNoiseIsThatOfItsConductanceAtRestAndFlickerFollowsTheCurrent) {
    constexpr double kLoad = 1;  // ohm, between the drain and its source
    const auto run = [&](double vd, std::string_view analysis) {
        return Simulate(fmt::format(
            "Vg g 0 1.5\n Vd s 0 {}\n Rl s d {}\n M1 d g 0 0 ns l=10u w=10u\n .model ns nmos {}\n "
            "{}\n",
            vd, kLoad,
            fmt::format(fmt::runtime(kSquareLaw), 0.5, "kf=1e-25 af=1 ef=1 noif=0 fnoimod=0"),
            analysis));
    };
    // In equilibrium the channel's noise is the thermal noise of its conductance.
    const double gds =
        (run(1e-4, ".op").Value("Id(M1)") - run(-1e-4, ".op").Value("Id(M1)")) / 2e-4;
    const Results rest = run(0, ".noise V(d) Vg list 1k");
    const double shunt = kLoad / (1 + kLoad * gds);
    const double thermal = std::sqrt(kFourKT * gds) * shunt;
    EXPECT_THAT(rest.At("V(m1.id)", 1e3), Within(thermal, 1e-2));
    EXPECT_EQ(rest.At("V(m1.fb)", 1e3), 0) << "noif=0";
    EXPECT_EQ(rest.At("V(m1.rd)", 1e3), 0) << "no drain resistance";

    const double vd = 0.05;
    const double id = run(vd, ".op").Value("Id(M1)");
    const Results biased = run(vd, ".noise V(d) Vg list 10");
    const double load = kLoad / (1 + kLoad * gds);  // the output conductance hardly changes
    const double flicker = std::sqrt(1e-25 * id / (10 * 3.453133e-11 / 10e-9 * 1e-10)) * load;
    EXPECT_THAT(biased.At("V(m1.1overf)", 10), Within(flicker, 2e-2));
    // The instance's total is the sum of its generators' densities.
    double sum = 0;
    for (const char* suffix : {"rd", "rs", "rg", "id", "1overf", "fb", "igs", "igd", "igb"}) {
        sum += std::pow(biased.At(fmt::format("V(m1.{})", suffix), 10), 2);
    }
    EXPECT_THAT(biased.At("V(m1)", 10), Within(std::sqrt(sum), 1e-6));
}

TEST_P(B3soi, EachSegmentCarriesItsShareOfEveryCurrent) {
    // The two devices stand in either order, so that neither takes the other's size.
    for (const char* order : {"Ma d g 0 0 n l=1u w=10u nseg=2\n Mb d g 0 0 n l=1u w=10u\n",
                              "Mb d g 0 0 n l=1u w=10u\n Ma d g 0 0 n l=1u w=10u nseg=2\n"}) {
        const Results run =
            Simulate(fmt::format("Vg g 0 1.2\n Vd d 0 1.5\n {} .model n {}\n .op\n", order,
                                 Card(true, "igbmod=1 igcmod=1 tox=2n shmod=1 rth0=.01")));
        for (const char* probe : {"Id", "Ig", "Is"}) {
            const double whole = run.Value(fmt::format("{}(Mb)", probe));
            EXPECT_THAT(run.Value(fmt::format("{}(Ma)", probe)), Within(whole / 2, 1e-6))
                << probe << " with " << order;
        }
    }
}

}  // namespace
}  // namespace vorna
