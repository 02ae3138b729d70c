/*
 * Simulates short netlists with bipolar transistors and compares currents, voltages, noise and log
 * text with closed-form values. Most cases start from Active, which fixes vbe at 0.75 V and vbc at
 * -5 V, so the collector current of a default model is kIdeal and its base current a hundredth of
 * that. Transistor instead describes a device for the shared consistency and symmetry checks. The
 * macro MODEL_TEST_SUITE sets up the parameterised suite that every test here belongs to.
 */
#include <numbers>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

constexpr double kCharge = 1.602176462e-19;
// Thermal voltage at 27 °C; it makes kIdeal about 0.39 mA.
constexpr double kVt = 0.025864953;

/// The collector current of the default model at vbe = 0.75 V.
const double kIdeal = 1e-16 * std::exp(0.75 / kVt);

MODEL_TEST_SUITE(Bipolar);

// The model text ends up between the parentheses of npn(), so it may close them itself to add
// further devices; the caller appends the analysis line.
std::string Active(std::string_view model, std::string_view instance = "") {
    return fmt::format("Vb b 0 0.75 AC 1\n Vc c 0 5.75\n Q1 c b 0 qm {}\n .model qm npn({})\n",
                       instance, model);
}

// The biases, in the order of the probes, put the device in forward active operation, saturation,
// reverse operation and cut-off. The prefix "l" makes the pair lnpn and lpnp.
ModelCase Transistor(std::string_view prefix, std::string_view parameters) {
    return {.letter = 'Q',
            .probes = {"Ic", "Ib", "Ie", "Is"},
            .model = fmt::format("{}npn({})", prefix, parameters),
            .complement = fmt::format("{}pnp({})", prefix, parameters),
            .instance = "area=2 temp=50",
            .biases = {{3, 0.75, 0, -1}, {0.2, 0.75, 0, -1}, {0, 0.7, 2, -1}, {3, -1, 0, -1}}};
}

TEST_P(Bipolar, IsConsistentInEveryRegion) {
    const std::string common =
        "is=1f vaf=50 var=20 ikf=10m ikr=5m nk=.7 ise=10f isc=20f br=3 cje=2p cjc=1p cjs=1p mjs=.3"
        " tf=.3n xtf=2 vtf=4 itf=20m tr=5n ";
    for (const ModelCase& device : {
             Transistor("", common + "rb=5 rbm=4.5 irb=1m re=1 rc=4 xcjc=.6 ptf=30"),
             Transistor("", common + "xcjc=.5 mje=1"),
             Transistor("", common + "rco=80 vo=3 gamma=1n qco=1p quasimod=1 cn=2 rc=2 xcjc2=.4"),
             Transistor("l", common + "rco=80 qco=1p rb=5"),
         }) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

// In the vaf and var case the Early terms cancel, 5 / 50 against 0.75 / 7.5, leaving the doubling
// by ibe. An ise of 100 is read as a multiple of is, 100 * 1e-16, and so matches the case of
// 1e-14.
TEST_P(Bipolar, CurrentsFollowTheirEquations) {
    const double ratio = 400.15 / 300.15;
    const double hot =
        1e-16 * std::pow(ratio, 3) * std::exp((1.11 * (ratio - 1) + 0.75) / (kVt * ratio));
    // The leakage emission coefficient defaults to 1.5, and 0.75 / 1.5 = 0.5.
    const double leakage = std::exp(0.5 / kVt);
    const struct {
        const char* model;
        const char* instance;
        double ic, ib;
    } cases[] = {
        {"", "2 m=3 off", 6 * kIdeal, 0.06 * kIdeal},
        {"", "\n Q2 c b 0 big m=0\n .model big npn(rb=1 rc=1 rco=1)", kIdeal, kIdeal / 100},
        {"vaf=50 var=7.5 ibe=2e-16", "", 2 * kIdeal, kIdeal / 50},
        {"ikf=1m nk=.8", "", 2 * kIdeal / (1 + std::pow(1 + 4e3 * kIdeal, 0.8)), kIdeal / 100},
        {"ise=1e-14", "", kIdeal, kIdeal / 100 + 1e-14 * leakage},
        {"ise=100", "", kIdeal, kIdeal / 100 + 1e-14 * leakage},
        {"xtb=2", "temp=127", hot, hot / (100 * ratio * ratio)},
    };
    for (const auto& [model, instance, ic, ib] : cases) {
        const Results run = Simulate(Active(model, instance) + ".op");
        EXPECT_THAT(run.Value("Ic(Q1)"), Within(ic, 1e-4)) << model << instance;
        EXPECT_THAT(run.Value("Ib(Q1)"), Within(ib, 1e-4)) << model << instance;
    }
}

TEST_P(Bipolar, BaseResistanceIsHalfwayDownNearIrb) {
    const auto baseVoltage = [&](const char* model) {
        return Simulate(fmt::format("I1 0 b 1m\n V1 c 0 5\n Q1 c b 0 qm\n .model qm npn({})\n .op",
                                    model))
            .Value("V(b)");
    };
    // z = 1.2125 at ib = irb, where 3 (tan z - z) / (z tan² z) = 0.5058.
    EXPECT_THAT(baseVoltage("rb=110 rbm=10 irb=1m") - baseVoltage(""), Within(0.06058, 2e-3));
}

TEST_P(Bipolar, EpitaxialLayerIsAResistanceWhoseCarriersSaturate) {
    settings.save.internalDeviceVoltages = true;
    const Results run = Simulate(Active("rco=1k vo=2") + ".op");
    const double ohmic = 1e3 * kIdeal;
    // Solves I = V / (rco (1 + V / vo)) for the drop V: 0.39 V ohmic becomes about 0.49 V.
    EXPECT_THAT(5.75 - run.Value("V(q1#quasi)"), Within(ohmic / (1 - ohmic / 2), 1e-3));
}

TEST_P(Bipolar, SubstrateJunctionIsSavedOnlyWhereItExists) {
    // The collector sits 3 V below the base, which forward biases that junction; ibc=1e-90 keeps
    // its current negligible even so.
    const auto biased = [&](const char* model) {
        return Simulate(
            fmt::format("V1 s 0 -.6\n V2 c 0 -3\n Q1 c 0 0 [s] qm\n .model qm {}\n .op", model));
    };
    EXPECT_THAT(biased("lnpn(iss=1f ns=1.2 ibc=1e-90)").Value("Is(Q1)"),
                Within(-1e-15 * std::exp(0.5 / kVt), 1e-3));
    EXPECT_FALSE(biased("pnp").Has("Is(Q1)"));
}

TEST_P(Bipolar, ExcessPhaseDelaysTheCollectorCurrent) {
    // ptf in radians times tf, about 0.785 ns.
    constexpr double kDelay = 1e-9 * std::numbers::pi / 4;
    const Results ac = Simulate(Active("tf=1n ptf=45") + ".ac list 100meg");
    EXPECT_THAT(ac.Ac("Ic(Q1)", 1e8),
                Within(std::polar(kIdeal / kVt, -2e8 * std::numbers::pi * kDelay), 1e-3));

    const Results ramp = Simulate(
        "Vb b 0 PWL(0 .7 100n .8)\n Vc c 0 5\n Q1 c b 0 qm\n .model qm npn(tf=1n ptf=45)\n"
        ".tran 0 100n 0 .05n");
    // The ramp passes 0.75 V at 50 ns, and the collector current follows one delay later.
    EXPECT_THAT(ramp.At("Ic(Q1)", 50e-9 + kDelay), Within(kIdeal, 2e-3));
}

TEST_P(Bipolar, NoiseGeneratorsReachTheCollector) {
    const Results run = Simulate(
        "Vb b 0 .75\n Vc v 0 5\n R1 v c 1k\n Q1 c b 0 qm\n Q2 c b 0 qm m=0\n"
        ".model qm npn(rb=1 kf=1e-12)\n"
        ".noise V(c) Vb list 10 100");
    // Load resistance times transconductance, about 15. It carries base-side noise to the output,
    // where the base current's noise first becomes a voltage across rb = 1 Ω.
    const double gain = 1e3 * kIdeal / kVt;
    EXPECT_THAT(run.At("V(q1.sic)", 10), Within(1e3 * std::sqrt(2 * kCharge * kIdeal), 1e-3));
    EXPECT_THAT(run.At("V(q1.rb)", 10), Within(gain * std::sqrt(4 * kCharge * kVt), 1e-3));
    EXPECT_THAT(run.At("V(q1.sib)", 10), Within(gain * std::sqrt(0.02 * kCharge * kIdeal), 3e-3));
    // kf Ib / f = 1e-12 * kIdeal / 100 / 10.
    EXPECT_THAT(run.At("V(q1.fib)", 10), Within(gain * std::sqrt(1e-15 * kIdeal), 3e-3));
}

TEST_P(Bipolar, InitialConditionsChargeTheJunctions) {
    const Results run =
        Simulate("R1 b 0 1meg\n Q1 0 b 0 qm ic=2,0\n .model qm pnp(cje=1n mje=0)\n .tran 1m uic");
    // With mje=0 the capacitance stays at 1 nF, so 1 MΩ discharges it with a time constant of 1
    // ms.
    EXPECT_THAT(run.At("V(b)", 1e-3), Within(2 / std::numbers::e, 1e-3));
    EXPECT_THAT(FailureOf(Active("", "ic=1,2,3") + ".op"), HasSubstr("\"ic\""));
}

TEST_P(Bipolar, NegativeCollectorResistanceLeavesTheCollectorConnected) {
    // Said once: the model has no collector resistance left for the others.
    const Results run =
        Simulate(Active("rc=10 trc1=-1 tnom=25") + "Q2 c b 0 qm temp=25\n Q3 c b 0 qm\n .op");
    // 2 K above tnom the factor is 1 - 2 = -1, which makes rc -10 Ω.
    EXPECT_THAT(run.log, HasSubstr("BJT Q1: Tempco's effect negative Rc at T=27"));
    EXPECT_THAT(run.log, testing::Not(HasSubstr("BJT Q2")));
    EXPECT_THAT(run.log, testing::Not(HasSubstr("BJT Q3")));
    EXPECT_THAT(run.Value("Ic(Q1)") / run.Value("Ib(Q1)"), Within(100, 1e-3));
}

TEST_P(Bipolar, LogsItsTableAndItsCorrections) {
    const std::string log =
        Simulate("I1 0 b 10u\n V1 c 0 5\n Q1 c b 0 qm\n .model qm npn(tf=1n subs=1 fc=1)\n .op")
            .log;
    EXPECT_THAT(log, HasSubstr("Ignoring BJT parameter SUBS\n"));
    EXPECT_THAT(log, HasSubstr("BJT model qm, parameter Fc limited to 0.9999"));
    // 10 µA times 100 is 1 mA, hence Gm = 1 mA / kVt and Rpi = 100 / Gm; Ft is 1 / (2π tf).
    EXPECT_THAT(log, ContainsRegex("BetaDC: +1.00e.02\nGm: +3.87e-02\nRpi: +2.59e.03\nRx:\n"));
    EXPECT_THAT(log, ContainsRegex("Ft: +1.59e.08"));
    EXPECT_THAT(Simulate(Active("tf=1n ptf=-10") + ".tran 1u").log, HasSubstr("Clearing to zero."));
}

}  // namespace
}  // namespace vorna
