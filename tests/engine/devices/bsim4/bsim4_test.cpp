#include <cmath>

#include "engine/devices/bsim/shared/model_check.h"
#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A long, wide channel in which only the square law, the body effect and the weak inversion are
/// left; every other effect is switched off.
constexpr std::string_view kLongChannel =
    "toxe=4n epsrox=3.9 ndep=1.7e17 phin=0 k1=.5 k2=0 k3=0 lpe0=0 dvt0=0 eta0=0 etab=0 cdsc=0"
    " nfactor=1 voff=-.08 minv=0 u0=.04 ua=0 ub=0 uc=0 vsat=1e9 a0=0 keta=0 rdsw=0 pclm=1e-20"
    " pdiblc1=0 pdiblc2=0 pscbe2=0 delta=.01";

std::string LongChannel(std::string_view extra = "", std::string_view type = "nmos",
                        double vth0 = 0.5) {
    return fmt::format(".model n4 {} level=14 paramchk=0 vth0={} {} {}\n", type, vth0, kLongChannel,
                       extra);
}

std::string Biased(double vg, double vd, double vb, std::string_view instance = "") {
    return fmt::format("Vg g 0 {}\n Vd d 0 {}\n Vb b 0 {}\n M1 d g 0 b n4 l=10u w=10u {}\n .op\n",
                       vg, vd, vb, instance);
}

constexpr double kGmin = 1e-12;
constexpr double kVt = 8.617087e-5 * 300.15;

/// A short-channel card of realistic values, to which each case adds its selectors.
constexpr std::string_view kRealistic =
    "level=54 toxe=1.8n toxp=1.5n toxm=1.8n ndep=2.8e18 xj=4e-8 vth0={} k1=.4 k2=.01 dvt0=1"
    " dvt1=2 u0={} ua=1e-10 ub=1e-18 uc=-3e-11 vsat=1.1e5 a0=1.5 ags=.2 keta=.04 rdsw=150"
    " pclm=1 pdiblc1=.1 pdiblc2=.001 pscbe1=5e8 pscbe2=1e-6 eta0=.05 etab=-.05 dsub=.6 voff=-.1"
    " nfactor=1.5 cgso=1.5e-10 cgdo=1.5e-10 cgsl=2e-11 cgdl=2e-11 cjs=1e-3 cjsws=1e-10"
    " cjswgs=2e-10 mjs=.4 mjsws=.3 agidl=1e-9 bgidl=2e9 alpha0=1e-6 beta0=15 {}";

std::string Realistic(std::string_view type, std::string_view extra) {
    const bool n = type == "nmos";
    return fmt::format("{} {}", type,
                       fmt::format(fmt::runtime(kRealistic), n ? 0.35 : -0.35, 0.03, extra));
}

ModelCase RealisticCase(std::string_view extra, std::string_view instance = "") {
    return {.letter = 'M',
            .probes = {"Id", "Ig", "Is", "Ib"},
            .model = Realistic("nmos", extra),
            .complement = Realistic("pmos", extra),
            .instance = fmt::format("l=90n w=1u as=1e-13 ad=1e-13 ps=2.2u pd=2.2u {}", instance),
            .biases = {{1, 1, 0, 0},
                       {0.6, 0.3, 0, -0.4},
                       {0.1, 0.05, 0, 0},
                       {-0.2, 0.9, 0.1, 0},
                       {0.8, 0, 1, 0}},
            .slopeTolerance = 1e-4};
}

MODEL_TEST_SUITE(Bsim4Consistency);

TEST_P(Bsim4Consistency, EveryCapmodAndPartition) {
    for (const char* selectors :
         {"capmod=0 xpart=0", "capmod=0 xpart=.5", "capmod=0 xpart=1", "capmod=1 xpart=0",
          "capmod=1 xpart=.5", "capmod=1 xpart=1", "capmod=2 xpart=0", "capmod=2 xpart=.5",
          "capmod=2 xpart=1 mobmod=1 tempmod=1", "diomod=0", "diomod=2",
          "ngate=5e19 cdscd=1e-3 dvtp0=1e-8 dvtp1=.5"}) {
        const ModelCase device = RealisticCase(selectors);
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
    // The published model gives the p-channel device another mobility at the same overdrive.
    ModelCase universal = RealisticCase("mobmod=2 eu=1.5");
    universal.complement.clear();
    ExpectAcMatchesDcSlopes(universal);
    ExpectSymmetries(universal);
}

TEST_P(Bsim4Consistency, EveryNetwork) {
    const ModelCase cases[] = {
        RealisticCase("rdsmod=1 rdsw=50 rsw=80 rdw=80 rsh=20", "nrs=1 nrd=1"),
        RealisticCase("rgatemod=1 rshg=10"),
        RealisticCase("rgatemod=2 rshg=10"),
        RealisticCase("rgatemod=3 rshg=10"),
        RealisticCase("rbodymod=1 rbpb=20 rbpd=30 rbps=30 rbdb=40 rbsb=40"),
        RealisticCase("igcmod=1 igbmod=1 toxe=1.2n toxp=1n toxm=1.2n"),
        RealisticCase("trnqsmod=1"),
        RealisticCase("acnqsmod=1"),
        RealisticCase("jtss=1e-4 jtssws=1e-9 njts=10 vtss=5 lambda=1e-10 vtl=2e5",
                      "nf=2 sa=1u sb=1u sd=.2u"),
    };
    for (const ModelCase& device : cases) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

ENGINE_TEST_SUITE(Bsim4);

TEST_P(Bsim4, ChannelAtZeroDrainVoltage) {
    // Fed by a current source alone, the drain sits at Vds = 0, where gds = u0 Coxeff Vgsteff.
    const double gds = 326.89e-6;
    const std::string cards =
        "Vg g 0 1.5\n I1 0 d 0 ac 1\n M1 d g 0 0 n4 l=10u w=10u\n" + LongChannel("ntnoi=1");
    const Results ac = Simulate(cards + ".ac lin 1 1k 1k\n");
    EXPECT_THAT(std::abs(ac.Ac("V(d)", 1e3)), Within(1 / gds, 1e-3));
    EXPECT_THAT(ac.Ac("Id(M1)", 1e3), Within(1.0, 1e-6));

    // The channel's thermal noise is that of u0 Coxeff Vgsteff, seen across 1 / gds. gds is less
    // by the slope of Vdseff at zero, Vdsat / (Vdsat + delta), with Vdsat = 1.052 V.
    const Results noise = Simulate(cards + ".noise V(d) I1 dec 1 1k 1k\n");
    const double inversion = gds * (1 + 0.01 / 1.052);
    const double density = std::sqrt(4 * 1.3806503e-23 * 300.15 * inversion) / gds;
    EXPECT_THAT(noise.At("V(onoise)", 1e3), Within(density, 2e-3));
    for (const char* generator : {"rd", "rs", "rg", "rbps", "rbpd", "rbpb", "rbsb", "rbdb", "sid",
                                  "fid", "sigs", "sigd", "sigb"}) {
        EXPECT_TRUE(noise.Has(fmt::format("V(m1.{})", generator))) << generator;
    }
    EXPECT_THAT(noise.At("V(m1)", 1e3), Within(density, 2e-3));
}

TEST_P(Bsim4, FlickerNoiseFollowsTheDrainCurrent) {
    // kf Id^af / (f^ef Coxe Leff^2), here in the linear region, where Id = 15.952 uA is far from
    // Id / Vdseff. The 1 ohm load, beside 1 / gds, carries it to the output.
    const double coxe = 3.9 * 8.85418e-12 / 4e-9;
    const double density = 1e-20 * 15.952e-6 / (1e3 * coxe * 1e-10);
    const Results run =
        Simulate("Vg g 0 1.5\n Vd dd 0 0.05\n R1 dd d 1\n M1 d g 0 0 n4 l=10u w=10u\n" +
                 LongChannel("kf=1e-20 af=1 ef=1 fnoimod=0") + ".noise V(d) Vd dec 1 1k 1k\n");
    const double load = 1 / (1 + 326.89e-6);
    EXPECT_THAT(run.At("V(m1.fid)", 1e3), Within(std::sqrt(density) * load, 2e-3));
}

TEST_P(Bsim4, ReportsItsOperatingPoint) {
    const std::string log = Simulate(Biased(1.5, 3, 0, "as=100p ad=100p") +
                                     LongChannel("cjd=1m pbd=1 mjd=.5 cjswd=0 cjswgd=0"))
                                .log;
    EXPECT_THAT(log, HasSubstr("--- BSIM4 MOSFETS ---"));
    // Vdsat = Vgsteff + 2 vt; Gm of the saturated square law; Cbd = Cj A / sqrt(1 + 3 V / pbd).
    EXPECT_THAT(log, HasSubstr("Vdsat:   1.05e+00"));
    EXPECT_THAT(log, HasSubstr("Gm:      3.40e-04"));
    EXPECT_THAT(log, HasSubstr("Cbd:     5.00e-14"));
}

TEST_P(Bsim4, ChannelChargeDividesByThePartition) {
    // The share of the drain in what the gate's voltage adds to the channel's charge, from the AC
    // currents of drain and source when the gate alone is driven.
    const auto drainShare = [&](double vd, std::string_view selectors) {
        const Results run = Simulate(
            fmt::format("Vg g 0 1.5 ac 1\n Vd d 0 {}\n Vs s 0 0\n M1 d g s 0 n4 l=10u w=10u\n",
                        vd) +
            LongChannel(fmt::format("cgso=0 cgdo=0 cgbo=0 cf=0 {}", selectors)) +
            ".ac lin 1 1k 1k\n");
        const double drain = run.Ac("I(Vd)", 1e3).imag();
        return drain / (drain + run.Ac("I(Vs)", 1e3).imag());
    };
    for (const char* capmod : {"capmod=0", "capmod=1", "capmod=2"}) {
        for (const auto& [xpart, saturated] : {std::pair{"xpart=0", 0.4}, {"xpart=.5", 0.5}}) {
            const std::string selectors = fmt::format("{} {}", capmod, xpart);
            EXPECT_NEAR(drainShare(0, selectors), 0.5, 1e-3) << selectors;
            EXPECT_NEAR(drainShare(3, selectors), saturated, 1e-2) << selectors;
        }
        EXPECT_NEAR(drainShare(3, fmt::format("{} xpart=1", capmod)), 0, 1e-2) << capmod;
    }
}

TEST_P(Bsim4, GateChargeReturnsOverAClosedLoop) {
    for (const char* capmod : {"capmod=0", "capmod=1", "capmod=2"}) {
        for (const char* xpart : {"xpart=0", "xpart=.5", "xpart=1"}) {
            const Results run = Simulate(
                "Vg g 0 SINE(0.5 1 1meg)\n Vd d 0 SINE(1 1 1meg 0 0 90)\n Vb b 0 SINE(-.5 .4 1meg "
                "0 0 45)\n M1 d g 0 b n4 l=1u w=10u\n" +
                LongChannel(fmt::format("{} {} cgso=1e-10 cgdo=1e-10 cgsl=1e-11", capmod, xpart)) +
                ".tran .25n 3u 1u .25n\n");
            const auto [net, moved] = run.ChargeOf("I(Vg)", 1e-6);
            // A charge that depended on the path would leave far more than the error of sampling.
            EXPECT_LT(std::abs(net), 2e-3 * moved) << capmod << " " << xpart;
        }
    }
}

TEST_P(Bsim4, RingOfDefaultDevicesOscillates) {
    const auto period = [&](std::string_view options) {
        std::string cards = fmt::format(
            "Vdd vdd 0 1.2\n .model n nmos level=54\n .model p pmos level=54\n"
            ".subckt inv in out vdd\n Mp out in vdd vdd p l=.1u w=2u\n Mn out in 0 0 n l=.1u "
            "w=1u\n .ends\n {}\n .ic V(a)=0\n .tran 1p 3n\n",
            options);
        for (const char* stage : {"a b", "b c", "c d", "d e", "e a"}) {
            cards += fmt::format("X{} {} vdd inv\n", stage[0], stage);
        }
        const Results run = Simulate(cards);
        EXPECT_LT(run.Min("V(a)", 1e-9), 0.05);
        EXPECT_GT(run.Max("V(a)", 1e-9), 1.15);
        const std::vector<double> time = run.Values("time", 1e-9);
        const std::vector<double> v = run.Values("V(a)", 1e-9);
        std::vector<double> rising;
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i - 1] < 0.6 && v[i] >= 0.6) {
                rising.push_back(time[i - 1] +
                                 (0.6 - v[i - 1]) * (time[i] - time[i - 1]) / (v[i] - v[i - 1]));
            }
        }
        EXPECT_GE(rising.size(), 4u);
        return (rising.back() - rising.front()) / (rising.size() - 1);
    };
    EXPECT_THAT(period(".options bypass"), Within(period(""), 0.01));
}

TEST_P(Bsim4, NonQuasiStaticChannelLags) {
    // tau = Coxe W L / (xrcrg1 (xrcrg2 vt beta + Ids)), Ids the current per Vdseff, which lies
    // delta-smoothly below Vdsat = 1.052 V.
    const double beta = 0.04 * 8.2499e-3;
    const double rounding = 1.052 - 2 - 0.01;
    const double vdseff =
        1.052 - (rounding + std::sqrt(rounding * rounding + 4 * 0.01 * 1.052)) / 2;
    const double ids = 173.51e-6 / vdseff;
    const double tau = 3.9 * 8.85418e-12 / 4e-9 * 1e-10 / (12 * (kVt * beta + ids));
    const auto drain = [&](std::string_view selectors) {
        return Simulate("Vg g 0 1.5 ac 1\n Vd d 0 2\n M1 d g 0 0 n4 l=10u w=10u\n" +
                        LongChannel(fmt::format("cgso=0 cgdo=0 cgbo=0 cf=0 {}", selectors)) +
                        ".ac lin 1 300meg 300meg\n")
            .Ac("I(Vd)", 3e8);
    };
    const std::complex<double> lag(1, 2 * M_PI * 3e8 * tau);
    EXPECT_THAT(drain("acnqsmod=1"), Within(drain("") / lag, 2e-3));
    // The charge node of trnqsmod takes no part in small-signal runs.
    EXPECT_THAT(drain("trnqsmod=1"), Within(drain(""), 1e-9));
}

TEST_P(Bsim4, NonQuasiStaticChannelFillsLate) {
    // A gate step fills the channel: with trnqsmod the drain takes the same charge, but spread
    // over the channel's time constant (some 0.2 ns here) instead of within the 10 ps rise.
    const auto drain = [&](std::string_view selectors) {
        const Results run =
            Simulate("Vg g 0 PULSE(0 1.5 1n 10p)\n Vd d 0 0\n M1 d g 0 0 n4 l=10u w=10u\n" +
                     LongChannel(fmt::format("cgso=0 cgdo=0 cgbo=0 cf=0 {}", selectors)) +
                     ".tran 2p 6n 0 2p\n");
        const std::vector<double> time = run.Values("time");
        const std::vector<double> current = run.Values("I(Vd)");
        double charge = 0;
        double peak = 0;
        for (size_t i = 1; i < time.size(); ++i) {
            charge += (time[i] - time[i - 1]) * (current[i] + current[i - 1]) / 2;
            peak = std::max(peak, std::abs(current[i]));
        }
        return std::pair{charge, peak};
    };
    const auto [quasiStatic, quasiStaticPeak] = drain("");
    const auto [relaxing, relaxingPeak] = drain("trnqsmod=1");
    EXPECT_THAT(relaxing, Within(quasiStatic, 1e-2));
    EXPECT_LT(relaxingPeak, quasiStaticPeak / 5);
}

TEST_P(Bsim4, SimpleChargeModelInAccumulationAndDepletion) {
    // Coxe W L, all of it between gate and bulk.
    const double capacitance = 3.9 * 8.85418e-12 / 4e-9 * 10e-6 * 10e-6;
    const std::string device =
        "M1 0 g 0 0 n4 l=10u w=10u\n" + LongChannel("capmod=0 vfbcv=-1 cgso=0 cgdo=0 cgbo=0 cf=0");
    const Results ac = Simulate("Vg g 0 -3 ac 1\n" + device + ".ac lin 1 1meg 1meg\n");
    EXPECT_THAT(ac.Ac("I(Vg)", 1e6),
                Within(std::complex<double>(0, -2e6 * M_PI * capacitance), 1e-3));
    const Results ramp = Simulate("Vg g 0 pwl(0 -4 2u -2)\n" + device + ".tran 10n 2u\n");
    EXPECT_THAT(ramp.At("I(Vg)", 1e-6), Within(-1e6 * capacitance, 1e-3));

    // Depleted, the charge of the bulk is that of the body's own voltage, even below the point
    // (some -4.9 V with k2 = -0.1) where its effective voltage stops: k1 / (2 sqrt(k1^2 / 4 + 7)).
    const Results depleted =
        Simulate("Vg g 0 0 ac 1\n Vb b 0 -6\n M1 0 g 0 b n4 l=10u w=10u\n" +
                 LongChannel("capmod=0 vfbcv=-1 cgso=0 cgdo=0 cgbo=0 cf=0 k2=-.1") +
                 ".ac lin 1 1meg 1meg\n");
    const double depletion = capacitance * 0.5 / (2 * std::sqrt(0.0625 + 7));
    EXPECT_THAT(depleted.Ac("I(Vg)", 1e6),
                Within(std::complex<double>(0, -2e6 * M_PI * depletion), 1e-3));
}

TEST_P(Bsim4, DirectCurrentsFollowTheirEquations) {
    const struct {
        std::string cards;
        const char* probe;
        double amperes;
    } cases[] = {
        // I = u0 Coxeff Vgsteff (1 - Vdseff / (2 (Vgsteff + 2 vt))) Vdseff, Coxeff = 8.2499e-3.
        {Biased(1.5, 0.05, 0) + LongChannel(), "Id(M1)", 15.952e-6},
        {Biased(1.5, 2, 0) + LongChannel(), "Id(M1)", 173.51e-6},
        {Biased(1.5, 2, -1) + LongChannel(), "Id(M1)", 106.42e-6},
        // Weak inversion, and gmin across the reverse-biased drain junction.
        {Biased(0.2, 1, 0) + LongChannel(), "Id(M1)", 20.40e-12 + kGmin},
        {Biased(1.5, 2, 0, "m=3") + LongChannel(), "Id(M1)", 3 * 173.51e-6},
        {Biased(1.5, 2, 0, "m=0") + LongChannel(), "Id(M1)", 173.51e-6},
        {"Vg g 0 1.5\n Vd d 0 2\n M1 d g 0 0 n4 l=10u w=20u nf=2\n .op\n" + LongChannel(), "Id(M1)",
         2 * 173.51e-6},
        {"Vg g 0 1.5\n Vd d 0 2\n M1 0 g d 0 n4 l=10u w=10u\n .op\n" + LongChannel(), "Is(M1)",
         173.51e-6},
        // Source and body on one node away from ground, which shares their entries.
        {"Vs s 0 1\n Vg g 0 2.5\n Vd d 0 3\n M1 d g s s n4 l=10u w=10u\n .op\n" + LongChannel(),
         "Id(M1)", 173.51e-6},
        {"Vg g 0 -1.5\n Vd d 0 -2\n M1 d g 0 0 n4 l=10u w=10u\n .op\n" +
             LongChannel("", "pmos", -0.5),
         "Id(M1)", -173.51e-6},
        // Both junctions conduct: 2e-14 A (exp(0.6 / vt) - 1).
        {Biased(0, 0, 0.6, "as=100p ad=100p") + LongChannel("jss=1e-4 jsws=0 jswgs=0 njs=1"),
         "Ib(M1)", 2e-14 * std::expm1(0.6 / kVt)},
        // 1e-6 exp(-1) 8 / 8.5 of gate-induced leakage, into the drain and out by the bulk.
        {Biased(0, 2, 0) + LongChannel("agidl=1n bgidl=1e8 cgidl=.5 egidl=.8"), "Id(M1)",
         1e-6 * std::exp(-1) * 8 / 8.5},
        {Biased(0, 2, 0) + LongChannel("agidl=1n bgidl=1e8 cgidl=.5 egidl=.8"), "Ib(M1)",
         -1e-6 * std::exp(-1) * 8 / 8.5},
    };
    for (const auto& [cards, probe, amperes] : cases) {
        EXPECT_THAT(Simulate(cards).Value(probe), Within(amperes, 2e-3)) << cards;
    }
}

int NewtonIterations(const Results& run) {
    constexpr std::string_view kLine = "Newton iterations: ";
    const size_t at = run.log.find(kLine);
    return at == std::string::npos ? -1 : std::stoi(run.log.substr(at + kLine.size()));
}

TEST_P(Bsim4, SourceAndBodyOnOneNodeStampLikeTwoJoinedNodes) {
    // A follower whose source and body share a node, or lie on two nodes that a source of 0 V
    // joins: one circuit, whose Newton steps go alike where the shared entries are right.
    for (const auto& [type, supply, low, high] :
         {std::tuple{"nmos", 1.8, 0.3, 1.5}, std::tuple{"pmos", -1.8, -0.3, -1.5}}) {
        const auto run = [&](std::string_view body, std::string_view join) {
            return Simulate(fmt::format(
                "Vd d 0 {}\n Vg g 0 pulse({} {} 1n .5n .5n 3n 8n)\n M1 d g s {} m l=.2u w=2u\n"
                " {}\n Rs s 0 5k\n Cs s 0 10f\n .model m {} level=14\n .tran 10p 10n\n",
                supply, low, high, body, join, type));
        };
        SCOPED_TRACE(type);
        const Results tied = run("s", "");
        const Results joined = run("b", "Vj s b 0");
        EXPECT_THAT(tied.At("V(s)", 6e-9), Within(joined.At("V(s)", 6e-9), 1e-5));
        EXPECT_LT(NewtonIterations(tied), 1.1 * NewtonIterations(joined));
    }
}

TEST_P(Bsim4, TerminalCurrentsSumToZero) {
    const Results run =
        Simulate(Biased(1.2, 1.5, -0.5, "as=1p ad=1p") +
                 LongChannel("igcmod=1 igbmod=1 agidl=1n bgidl=1e8 alpha0=1e-6 beta0=10 rdsmod=1"));
    const double sum =
        run.Value("Id(M1)") + run.Value("Ig(M1)") + run.Value("Is(M1)") + run.Value("Ib(M1)");
    // Results hold single-precision numbers.
    EXPECT_NEAR(sum, 0, 1e-6 * std::abs(run.Value("Id(M1)")));
    EXPECT_THAT(run.Value("Id(M1)"), Within(-run.Value("I(Vd)"), 1e-9));
    EXPECT_THAT(run.Value("Ig(M1)"), Within(-run.Value("I(Vg)"), 1e-9));
    EXPECT_THAT(run.Value("Ib(M1)"), Within(-run.Value("I(Vb)"), 1e-9));
}

TEST_P(Bsim4, ConvergesWithoutAnAbsoluteTolerance) {
    // The gate's and the bulk's leakage are switched off: their currents are none, and no test of
    // them can pass a tolerance of zero.
    const std::string cards = Biased(1, 1, 0) + LongChannel();
    const Results strict = Simulate(cards + ".options abstol=0\n");
    EXPECT_THAT(strict.Value("Id(M1)"), Within(Simulate(cards).Value("Id(M1)"), 1e-6));
}

TEST_P(Bsim4, WeakInversionFollowsTheSwingFactor) {
    // n = 1 + (epssi / Xdep0) / Coxe, with the depletion width at Phi = 0.821 V.
    const double xdep0 = std::sqrt(2 * 1.03594e-10 / (1.60219e-19 * 1.7e23)) * std::sqrt(0.82100);
    const double n = 1 + 1.03594e-10 / xdep0 / (3.9 * 8.85418e-12 / 4e-9);
    const auto current = [&](double vg) {
        return Simulate(Biased(vg, 1, 0) + LongChannel()).Value("Id(M1)") - kGmin;
    };
    EXPECT_THAT(current(0.05) / current(-0.05), Within(std::exp(0.1 / (n * kVt)), 5e-3));
}

TEST_P(Bsim4, ChecksTheModelCard) {
    const std::string device = Biased(1, 1, 0);
    EXPECT_THAT(Simulate(device + LongChannel("version=4.5")).log,
                HasSubstr("Warning: Wendril uses BSIM4 version 4.4.0. Your model specified an "
                          "unrecognized version number: 4.5\n"));
    EXPECT_THAT(Simulate(device + LongChannel("version=4.3.9")).log,
                Not(HasSubstr("unrecognized version")));
    EXPECT_THAT(Simulate(Biased(1, 1, 0) + ".model n4 nmos level=14 k2=0\n").log,
                HasSubstr("Warning: k1 should be specified with k2.\n"));
    EXPECT_THAT(Simulate(device + LongChannel("capmod=5")).log,
                HasSubstr("Warning: capMod has been set to its default value: 2.\n"));
    EXPECT_THAT(Simulate(Biased(1, 1, 0, "rgatemod=4") + LongChannel("rgatemod=2")).log,
                HasSubstr("Warning: rgateMod has been set to its global value 2.\n"));

    const Results fingers = Run(Biased(1, 1, 0, "nf=0.5") + LongChannel());
    EXPECT_THAT(fingers.log, HasSubstr("Fatal: Number of finger = 0.5 is smaller than one.\n"));
    EXPECT_THAT(fingers.result.errorText,
                HasSubstr("Fatal error(s) detected during BSIM4.4.0 parameter checking for M1 in "
                          "model n4"));
    EXPECT_THAT(FailureOf(device + LongChannel("lint=6u")),
                HasSubstr("Mosfet M1, model n4: Effective channel length <= 0"));
}

TEST_P(Bsim4, RepairsTheCardOnceAndDerivesFromTheRepair) {
    // Two devices of a model whose negative cgdo the check sets to 0: the overlap that remains is
    // the fringe's, cf W with cf = 2 eps0 epsrox / pi ln(1 + 4e-7 / toxe).
    const double fringe = 2 * 8.85418e-12 * 3.9 / 3.141592654 * std::log(1 + 4e-7 / 4e-9) * 10e-6;
    const Results run = Simulate(
        "Vg g 0 -3\n Vd d 0 0 ac 1\n M1 d g 0 0 n4 l=10u w=10u\n M2 d g 0 0 n4 l=10u w=10u\n"
        ".model n4 nmos level=14 " +
        std::string(kLongChannel) +
        " vth0=.5 capmod=0 cgdo=-1e-10 ngcon=1.5\n.ac lin 1 1meg 1meg\n");
    const std::string warning = "Warning: cgdo = -1e-10 is negative. Setting to zero.\n";
    EXPECT_EQ(run.log.find(warning), run.log.rfind(warning));
    EXPECT_THAT(run.log, HasSubstr("Warning: Ngcon must be equal to one or two.  Setting to 1.\n"));
    EXPECT_THAT(run.Ac("I(Vg)", 1e6),
                Within(std::complex<double>(0, 2e6 * M_PI * 2 * fringe), 1e-3));
}

TEST_P(Bsim4, StaysFiniteWhereThePublishedFormsBreak) {
    // A grading coefficient of 1 takes the limit -pb Cj ln(1 - v / pb): Cj A / (1 + 1 V / pb).
    EXPECT_THAT(
        Simulate(Biased(0, 0, -1, "as=100p") + LongChannel("cjs=1m mjs=1 pbs=1 cjsws=0 cjswgs=0"))
            .log,
        HasSubstr("Cbs:     5.00e-14"));
    // Far past breakdown the diode of diomod 0 goes on as a straight line from an exponent of
    // 100, where the plain exponential would overflow.
    const double nvt = kVt;
    const double exponent = (30 - 10) / nvt;
    const double breakdown = 1e-14 * std::exp(100) * (1 + exponent - 100);
    EXPECT_THAT(Simulate(Biased(0, 0, -30, "as=1p ad=1p") + LongChannel("diomod=0 jss=1e-2 bvs=10"))
                    .Value("Ib(M1)"),
                Within(-2 * breakdown, 1e-3));
    EXPECT_THAT(FailureOf(Biased(1, 1, 0, "nf=1e300") + LongChannel()),
                HasSubstr("the number of fingers nf = 1e+300 is too large"));
}

TEST_P(Bsim4, ReadsItsCardAsPublished) {
    const double reference = Simulate(Biased(1.5, 2, 0) + LongChannel()).Value("Id(M1)");
    // Dopings per cubic metre, the old name of vth0, and tnom in degrees Celsius.
    const std::string same[] = {
        LongChannel("ndep=1.7e23"), LongChannel("u0=400"),
        fmt::format(".model n4 nmos level=14 paramchk=0 vtho=0.5 {} tnom=27\n", kLongChannel)};
    for (const std::string& card : same) {
        EXPECT_THAT(Simulate(Biased(1.5, 2, 0) + card).Value("Id(M1)"), Within(reference, 1e-9))
            << card;
    }
    // Catalogue values and the bounds of size bins are taken and play no part.
    EXPECT_THAT(Simulate(Biased(1.5, 2, 0) + LongChannel("vds=20 ron=1 qg=1n mfg=acme lmin=1u"))
                    .Value("Id(M1)"),
                Within(reference, 1e-9));
}

TEST_P(Bsim4, PreparesTheModelAgainAtEveryTemperatureOfASweep) {
    const std::string device =
        "Vg g 0 1.2\n Vd d 0 1\n M1 d g 0 0 n4 l=1u w=10u sa=.5u sb=.5u\n"
        ".model n4 nmos level=54 ku0=1e-7 kvth0=1e-8 jss=1e-3 tcj=1e-3 ute=-1.2 kt1=-.2\n";
    const Results sweep = Simulate(device + ".dc temp 27 127 100\n");
    for (const double celsius : {27.0, 127.0}) {
        const Results point = Simulate(device + fmt::format(".temp {}\n .op\n", celsius));
        EXPECT_THAT(sweep.At("Id(M1)", celsius), Within(point.Value("Id(M1)"), 1e-6)) << celsius;
    }
    EXPECT_GT(std::abs(sweep.At("Id(M1)", 127) / sweep.At("Id(M1)", 27) - 1), 0.05);
}

TEST(Bsim4Version, AcceptsItsOwnAndEarlierReleases) {
    for (const char* accepted : {"", "4.4.0", "4.4", "4", "4.0", "4.3.9", " 4.4.0", "4 4 0", "4..4",
                                 "4.4.0.0", "4.4.0.0.7", "4.-1"}) {
        EXPECT_TRUE(normal::bsim::IsSupportedModelVersion("4.4.0", accepted)) << accepted;
    }
    // A sign is no digit: the component counts as 0, and the next one decides.
    for (const char* refused :
         {"4.4.1", "4.5", "4.40", "5", "3.6", "v4.4", "4.4.0.1", "-4", "4.4.-1.5"}) {
        EXPECT_FALSE(normal::bsim::IsSupportedModelVersion("4.4.0", refused)) << refused;
    }
}

}  // namespace
}  // namespace vorna
