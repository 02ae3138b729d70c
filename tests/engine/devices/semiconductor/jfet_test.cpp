#include <numbers>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

constexpr double kVt = 0.025864953;

MODEL_TEST_SUITE(Jfet);

/// Drain, gate and source at fixed voltages.
std::string Biased(double vd, double vg, std::string_view model, std::string_view instance = "") {
    return fmt::format("Vd d 0 {}\n Vg g 0 {}\n J1 d g 0 jm {}\n .model jm njf({})\n", vd, vg,
                       instance, model);
}

TEST_P(Jfet, IsConsistentInEveryRegion) {
    const ModelCase device{
        .letter = 'J',
        .probes = {"Id", "Ig", "Is"},
        .model =
            "njf(vto=-2 beta=1m lambda=.05 b=.8 rd=10 rs=5 cgs=2p cgd=1p pb=.8 m=.4 is=1f"
            " n=1.2 isr=1p nr=2.5 alpha=1m vk=2 vtotc=-1m betatce=.3 kf=1e-15)",
        .complement =
            "pjf(vto=-2 beta=1m lambda=.05 b=.8 rd=10 rs=5 cgs=2p cgd=1p pb=.8 m=.4"
            " is=1f n=1.2 isr=1p nr=2.5 alpha=1m vk=2 vtotc=-1m betatce=.3 kf=1e-15)",
        .instance = "area=2 temp=50",
        // Saturation, linear, cut off, both again with drain and source exchanged, and a gate
        // that conducts.
        .biases = {{5, 0, 0}, {0.5, -0.5, 0}, {5, -3, 0}, {0, 0, 5}, {0, 0, 0.5}, {1, 0.6, 0}}};
    ExpectAcMatchesDcSlopes(device);
    ExpectSymmetries(device);
}

TEST_P(Jfet, DrainCurrentFollowsItsEquations) {
    const struct {
        double vd, vg;
        const char* model;
        const char* instance;
        double id;
    } cases[] = {
        {5, 0, "vto=-2 beta=1m", "", 4e-3},
        {5, 0, "vto=-2 beta=1m", "m=3 off", 12e-3},
        {5, 0, "vto=-2 beta=1m", "area=2\n J2 d g 0 big m=0\n .model big njf(rd=1 rs=1)", 8e-3},
        // bFactor = 1/6: 1.5m 4 (0.5 + 2/6) and 1.1m (1 (1/6 - 0.5) + 2 (1 + 0.5)).
        {5, 0, "vto=-2 beta=1m b=.5 lambda=.1", "", 5e-3},
        {1, 0, "vto=-2 beta=1m b=.5 lambda=.1", "", 1.1e-3 * (1.0 / 6 - 0.5 + 3)},
        {-5, -5, "vto=-2 beta=1m", "", -4e-3},
        {5, -2.5, "vto=-2 beta=1m", "", 0},
        {5, 0, "vto=-2 beta=1m vtotc=-1m", "temp=127", 1e-3 * 2.1 * 2.1},
        {5, 0, "vto=-2 beta=1m betatce=.5", "temp=127", 4e-3 * std::pow(1.01, 50)},
    };
    for (const auto& [vd, vg, model, instance, id] : cases) {
        const Results run = Simulate(Biased(vd, vg, model, instance) + ".op");
        EXPECT_NEAR(run.Value("Id(J1)"), id, 1e-4 * std::abs(id) + 1e-10) << model << instance;
    }
}

TEST_P(Jfet, GateCarriesJunctionAndIonisationCurrents) {
    const double forward = 1e-14 * std::expm1(0.5 / kVt);
    EXPECT_THAT(Simulate(Biased(0.5, 0.5, "") + ".op").Value("Ig(J1)"), Within(forward, 1e-3));
    // Recombination across both junctions at 0 V grows with (1.005)^(m/2) and is zero there; at
    // -3 V on the gate-drain junction it is -isr (16.005)^(m/2).
    EXPECT_THAT(Simulate(Biased(3, 0, "isr=1n is=1e-30") + ".op").Value("Ig(J1)"),
                Within(-1e-9 * std::pow(16.005, 0.25) - 3e-12, 1e-3));

    // alpha E vdif id flows from the drain into the gate, with vdif = vds - vgst = 3 V.
    const Results run = Simulate(Biased(5, 0, "vto=-2 beta=1m alpha=1m vk=1") + ".op");
    const double ionisation = 1e-3 * std::exp(-1.0 / 3) * 3 * 4e-3;
    EXPECT_THAT(run.Value("Id(J1)"), Within(4e-3 + ionisation, 1e-6));
    EXPECT_THAT(run.Value("Ig(J1)"), Within(-ionisation - 5.01e-12, 1e-4));
    EXPECT_THAT(Simulate(Biased(1, 0, "alpha=1m") + ".op").Value("Ig(J1)"),
                Within(-1.01e-12, 1e-3));
}

TEST_P(Jfet, SaturationCurrentsFollowTemperature) {
    // At 127 °C from a nominal 27 °C, with xti = 3 over n = 1 and nr = 2, and 1.11 eV.
    const double ratio = 400.15 / 300.15;
    const double vt = 8.617342301212761e-05 * 400.15;
    const double is = 1e-14 * std::pow(ratio, 3) * std::exp(1.11 * (ratio - 1) / vt);
    const double isr = 1e-9 * std::pow(ratio, 1.5) * std::exp(1.11 * (ratio - 1) / (2 * vt));
    EXPECT_THAT(Simulate(Biased(5, 0, "", "temp=127") + ".op").Value("Ig(J1)"),
                Within(-is - 5e-12, 1e-4));
    // A grading of 0 leaves the recombination current alone at any depth.
    const std::string recombining = Biased(3, 0, "isr=1n is=1e-30 m=0", "temp=127") + ".op";
    EXPECT_THAT(Simulate(recombining).Value("Ig(J1)"), Within(-isr - 3e-12, 1e-4));
    settings.hacks.noJfetIsrTemperatureScaling = true;
    EXPECT_THAT(Simulate(recombining).Value("Ig(J1)"), Within(-1e-9 - 3e-12, 1e-4));
}

TEST_P(Jfet, CapacitanceFollowsTemperature) {
    // At 127 °C, -1 V on the gate: the potential falls as n times the silicon potential shift,
    // and the capacitance is scaled by the grading m at tnom, by 1/2 at the device temperature.
    for (const auto& [tnom, farads] : {std::pair{27, 7.771877e-13}, {50, 7.687771e-13}}) {
        const Results run =
            Simulate(fmt::format("Vg g 0 -1 AC 1\n J1 0 g 0 jm temp=127\n"
                                 ".model jm njf(cgs=1p pb=.8 m=.4 n=1.2 tnom={})\n .ac list 1meg",
                                 tnom));
        EXPECT_THAT(run.Ac("Ig(J1)", 1e6).imag() / (2e6 * std::numbers::pi), Within(farads, 1e-5))
            << tnom;
    }
}

TEST_P(Jfet, ChannelNoiseIsThatOfTwoThirdsOfGm) {
    const Results run = Simulate(
        "Vg g 0 0\n Vd v 0 10\n R1 v d 1k noiseless\n J1 d g 0 jm\n .model jm njf(beta=1m)\n"
        ".noise V(d) Vg list 10 100");
    const double density = kFourKT * 2.0 / 3 * 4e-3;
    EXPECT_THAT(run.At("V(j1.sid)", 10), Within(1e3 * std::sqrt(density), 1e-3));
}

TEST_P(Jfet, NoiseOfMultipliedDevicesIsThatOfDevicesInParallel) {
    // Both types, with flicker noise whose exponent is not 1, at a flicker and a white frequency.
    const char* models[] = {"njf(beta=1m rd=10 rs=5 kf=1e-14 af=1.3)",
                            "nmf(rd=10 rs=5 kf=1e-14 af=1.3)"};
    for (const char* model : models) {
        const auto noise = [&](std::string_view devices) {
            return Simulate(
                fmt::format("Vg g 0 0\n Vd v 0 10\n R1 v d 1k noiseless\n {}\n"
                            ".model fm {}\n .noise V(d) Vg list 10 1meg",
                            devices, model));
        };
        const char letter = model[1] == 'j' ? 'J' : 'Z';
        const Results multiplied = noise(fmt::format("{}1 d g 0 fm m=2", letter));
        const Results parallel = noise(fmt::format("{0}1 d g 0 fm\n {0}2 d g 0 fm", letter));
        for (const double frequency : {10.0, 1e6}) {
            EXPECT_THAT(multiplied.At("V(onoise)", frequency),
                        Within(parallel.At("V(onoise)", frequency), 1e-6))
                << model << " at " << frequency << " Hz";
        }
    }
}

TEST_P(Jfet, ReportsItsCapacitancesAndCorrections) {
    const std::string log =
        Simulate(Biased(2, -1, "cgs=1p cgd=1p fc=.97") + "Vs s 0 0\n J2 d g s jm\n .op").log;
    EXPECT_THAT(log, HasSubstr("jm: Depletion cap. coefficient too large, limited to .95\n"));
    // 1p (1 + 1)^-0.5 at the gate-source junction, 1p (1 + 3)^-0.5 at the gate-drain one.
    EXPECT_THAT(log, ContainsRegex("Cgs: +7.07e-13 +7.07e-13\nCgd: +5.00e-13"));
    EXPECT_THAT(log, HasSubstr("Direct Newton iteration found the .op point."));
    // A grading of 1 takes the limit of the charge: its capacitance is cgs / (1 - v / pb).
    EXPECT_THAT(Simulate(Biased(2, -1, "cgs=1p m=1") + ".op").log,
                ContainsRegex("Cgs: +5.00e-13\n"));
    EXPECT_THAT(FailureOf(Biased(1, 0, "", "ic=1,2,3") + ".op"), HasSubstr("\"ic\""));
}

TEST_P(Jfet, HeldOffStillFindsTheOperatingPointDirectly) {
    const Results run = Simulate(Biased(5, 0, "", "off") + ".op");
    EXPECT_THAT(run.log, HasSubstr("Direct Newton iteration found the .op point."));
    EXPECT_THAT(run.Value("Id(J1)"), Within(4e-4, 1e-4));
}

TEST_P(Jfet, InitialConditionsChargeTheGate) {
    // The gate-source capacitance of a grading of 0 discharges through 1 MΩ from 2 V reverse.
    const Results run =
        Simulate("R1 g 0 1meg\n J1 0 g 0 jm ic=0,-2\n .model jm njf(cgs=1n m=0)\n .tran 1m uic");
    EXPECT_THAT(run.At("V(g)", 1e-3), Within(-2 / std::exp(1.0), 1e-3));
}

}  // namespace
}  // namespace vorna
