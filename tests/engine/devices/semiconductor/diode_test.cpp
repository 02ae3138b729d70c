/*
 * Runs short netlists with one diode under test and compares currents, capacitances, noise,
 * ratings and log text with values worked out by hand. Where DiodeAt builds the netlist, V1 sits
 * straight across D1, so the chosen voltage is the diode's own; the recovery, noise and log tests
 * force a current instead. The suite's fixture supplies settings and control, and a change to
 * settings holds for the later runs of the same test.
 */
#include <numbers>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr double kCharge = 1.602176462e-19;
// k 300.15 K / q in volts, so it fits only devices at 27 °C.
constexpr double kVt = 0.025864953;

MODEL_TEST_SUITE(Diode);

// Gives no analysis card, so callers append one. The instance text goes in verbatim and may hold a
// line break and further cards. With AC 1 the small-signal I(D1) equals the admittance.
std::string DiodeAt(double volts, std::string_view model, std::string_view instance = "") {
    return fmt::format("V1 a 0 {} AC 1\n D1 a 0 dm {}\n .model dm d({})\n", volts, instance, model);
}

TEST_P(Diode, EveryKindIsConsistent) {
    // Biases are anode and cathode voltages: {0, 4.1} is 4.1 V in reverse, just past vrev=4 and
    // within revepsilon=.3.
    const ModelCase cases[] = {
        {.letter = 'D',
         .probes = {"I", ""},
         .model = "d(is=1p n=1.2 rs=2 trs1=5m isr=1n ikf=10m cjo=5p m=.4 tt=1n bv=5 ibv=1m nbv=2"
                  " ibvl=10u nbvl=9)",
         .instance = "area=2 rpar=1meg temp=80",
         .biases = {{0.9, 0}, {0.4, 0}, {-2, 0}, {-4.7, 0}, {-5.3, 0}}},
        {.letter = 'D',
         .probes = {"I", ""},
         .model = "d(cjo=5p m=1 tt=1n)",
         .biases = {{0.7, 0}, {-2, 0}}},
        {.letter = 'D',
         .probes = {"I", ""},
         .model = "d(ron=2 roff=1k vfwd=.7 vrev=4 rrev=5 ilimit=1 epsilon=.2 revepsilon=.3)",
         .biases = {{3, 0}, {0.8, 0}, {0, 1}, {0, 4.1}, {0, 6}}},
        {.letter = 'D',
         .probes = {"I", ""},
         .model = "d(level=2 w=100u l=100u er=8e7 jr=2e-10)",
         .biases = {{10, 0}, {0, 0}, {-9, 0}}},
    };
    for (const ModelCase& device : cases) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Diode, CurrentFollowsItsEquations) {
    const double diffusion = 1e-14 * std::exp(0.7 / kVt);
    const double tunnelling = 1e-4 * std::exp(-10);
    // Exponents are reduced by hand: 0.1 V past bv with nbv=2 gives 0.05 / kVt. With tbv1=1m, 100
    // K of warming moves bv from 5 to 5.5 V, where exactly ibv flows. Leakage is linear, 1u 5.3 /
    // 5 = 1.06u. A corner of epsilon=.2 gives 0.1² / (2 0.2) = 0.025 A inside it and lags the line
    // by 0.1 A beyond. In the last row xw widens both w and l, hence four times the area.
    const struct {
        double volts;
        const char* model;
        const char* instance;
        double amperes;
    } cases[] = {
        {0.7, "", "", diffusion},
        {0.7, "", "3 m=2 off", 6 * diffusion},
        {0.7, "", "rpar=100\n D2 a 0 dm m=0", diffusion + 7e-3},
        {0.7, "ikf=1m", "", diffusion / std::sqrt(1 + diffusion / 1e-3)},
        {-3, "isr=1u", "", -1e-6 * std::pow(16.005, 0.25)},
        {-5.1, "bv=5 ibv=-1m nbv=2", "", -1e-3 * std::exp(0.05 / kVt)},
        {-5.5, "bv=5 ibv=1m tbv1=1m", "temp=127", -1e-3},
        {-4, "bv=5 ibvl=1u nbvl=40", "", -1e-6 * (std::exp(-0.025 / kVt) - std::exp(-0.125 / kVt))},
        {-5, "bv=5 ibv=3u leakage=1u", "", -3e-6},
        {-5.3, "bv=5 leakage=1u", "", -1.06e-6 - 1e-10 * std::exp(0.3 / kVt)},
        {1.7, "ron=2 vfwd=.7 rs=100", "m=3", 1.5},
        {0.1, "ron=0", "", 100},
        {-7, "ron=2 vrev=5", "", -1},
        {-7, "ron=2 vrev=5 rrev=4 revilimit=.25", "", -0.25 * std::tanh(2)},
        {0.1, "ron=1 epsilon=.2", "", 0.025},
        {1, "ron=1 epsilon=.2", "", 0.9},
        {10, "level=2 w=1u l=1u", "", tunnelling},
        {-10, "level=2", "w=1u l=1u", -tunnelling},
        {-5, "level=2 tox=50 er=2e8 jr=1e-9 w=1u l=1u xw=1u", "", -4e-3 * std::exp(-20)},
    };
    for (const auto& [volts, model, instance, amperes] : cases) {
        EXPECT_THAT(Simulate(DiodeAt(volts, model, instance) + ".op").Value("I(D1)"),
                    Within(amperes, 1e-3))
            << model << " " << instance;
    }
    // Through 100 ohms from 5 V, an ideal diode settles on its forward line beyond 0.7 V.
    EXPECT_THAT(Simulate("V1 in 0 5\n R1 in a 100\n D1 a 0 dm\n"
                         ".model dm d(ron=1 roff=1meg vfwd=.7)\n .op")
                    .Value("I(D1)"),
                Within(4.3 / 101, 1e-4));
}

TEST_P(Diode, ConductanceStopsAtGmax) {
    for (const char* model : {"", "ikf=1m", "isr=1n", "bv=1"}) {
        // Only the breakdown branch conducts in reverse, so bv=1 needs -3 V to reach the cap.
        const double volts = std::string_view(model) == "bv=1" ? -3 : 3;
        const Results run = Simulate(DiodeAt(volts, model) + ".options gmax=10\n .ac list 1");
        EXPECT_THAT(run.Ac("I(D1)", 1), Within(10, 1e-3)) << model;
    }
}

TEST_P(Diode, RoundedCornerMeetsTheCurrentLimitSmoothly) {
    const auto at = [&](double volts) {
        return Simulate(DiodeAt(volts, "ron=.1 roff=50 ilimit=1 epsilon=.5") + ".op")
            .Value("I(D1)");
    };
    // The corner ends at epsilon = 0.5 V, so the 1 mV steps on either side of it must raise the
    // current almost equally.
    EXPECT_THAT(at(0.501) - at(0.5), Within(at(0.5) - at(0.499), 0.02));
}

TEST_P(Diode, CapacitanceFollowsItsGrading) {
    // With vj = 1, -3 V divides cjo by 4^m. Past fc vj the tangent takes over: at 0.6 V, (0.25 +
    // 0.3) / 0.5^1.5 = 1.1 sqrt(2).
    const std::tuple<double, const char*, double> cases[] = {
        {-3, "cjo=10p", 5e-12},
        {-3, "cjo=10p m=1", 2.5e-12},
        {0.6, "cjo=10p", 1e-11 * std::sqrt(2) * 1.1},
        {1, "level=2 w=1u l=1u", 3.453133e-15},
    };
    for (const auto& [volts, model, farads] : cases) {
        const Results run = Simulate(DiodeAt(volts, model) + ".ac list 1meg");
        EXPECT_THAT(run.Ac("I(D1)", 1e6).imag() / (2e6 * std::numbers::pi), Within(farads, 1e-4))
            << model;
    }
    // Away from tnom, below fc vj the capacitance keeps the shape (1 - v / vj)^-m of the given vj.
    const auto hot = [&](double volts) {
        return Simulate(DiodeAt(volts, "cjo=10p vj=.75", "temp=100") + ".ac list 1meg")
            .Ac("I(D1)", 1e6)
            .imag();
    };
    // The ratio cancels the change of cjo with temperature.
    EXPECT_THAT(hot(0.35) / hot(0), Within(1 / std::sqrt(1 - 0.35 / 0.75), 1e-4));
    settings.hacks.semiconductorCapacitance = false;
    EXPECT_EQ(Simulate(DiodeAt(-3, "cjo=10p") + ".ac list 1meg").Ac("I(D1)", 1e6).imag(), 0);
}

TEST_P(Diode, RecoversAfterItsStoredChargeIsGone) {
    const Results run =
        Simulate("I1 0 a PWL(0 10m 1p -10m)\n D1 a 0 dm\n .model dm d(tt=100n bv=5)\n .tran 200n");
    const double recovery = 100e-9 * std::numbers::ln2;
    EXPECT_GT(run.At("V(a)", 0.98 * recovery), 0.4);
    EXPECT_LT(run.At("V(a)", 1.02 * recovery), -4);
}

TEST_P(Diode, NoiseIsThermalShotAndFlicker) {
    const Results run = Simulate(
        "I1 0 a 1m\n D1 a 0 dm\n D2 a 0 dm m=0\n D3 0 a ideal\n .model dm d(rs=10 kf=1e-14)\n"
        ".model ideal d(ron=1)\n .noise V(a) I1 list 10 100");
    // The current source leaves the output loaded by the diode's slope resistance alone, 25.9 Ω at
    // 1 mA; D3 is reverse biased.
    const double resistance = kVt / 1e-3;
    EXPECT_THAT(run.At("V(d1.rs)", 10), Within(std::sqrt(4 * kCharge * kVt * 10), 1e-3));
    EXPECT_THAT(run.At("V(d1.sid)", 10), Within(resistance * std::sqrt(2e-3 * kCharge), 1e-3));
    EXPECT_THAT(run.At("V(d1.fid)", 10), Within(resistance * 1e-9, 1e-3));
    EXPECT_EQ(run.At("V(d2)", 10), 0);
    EXPECT_FALSE(run.Has("V(d3)"));
}

TEST_P(Diode, NotesRatingsThatAreApproached) {
    struct AccountingHost : EngineHost {
        explicit AccountingHost(RunControl& control) : control(control) {}
        bool BeginLiveWaveforms(const LiveWaveforms&) override {
            // Acts on the control passed in, by reference, so it must be the one the run uses.
            control.waveformRequest = WaveformRequest::StartAccounting;
            return false;
        }
        RunControl& control;
    } host(control);
    const auto notes = [&](double volts, const char* model) {
        const Results run = Run(DiodeAt(volts, model) + ".tran 1m", host);
        return std::ranges::find(run.result.powerTable.value().entries, "d1",
                                 &PowerTableEntry::name)
            ->notes;
    };
    EXPECT_THAT(notes(-9, "vpk=10"), ElementsAre("Reverse Voltage is 90% of 10V"));
    EXPECT_THAT(notes(-9, "vpk=10 type=Zener"), ElementsAre());
    EXPECT_THAT(notes(1.7, "ron=1 iave=2"), ElementsAre("Average Current is 85% of 2A"));
}

TEST_P(Diode, LogsItsTableAndItsCorrections) {
    const Results run = Simulate("I1 0 a 1m\n D1 a 0 dm\n .model dm d(tt=1n eg=0 fc=2)\n .op");
    EXPECT_THAT(run.log, HasSubstr("dm: activation energy, Eg=0, too small, limited to 0.1\n"));
    EXPECT_THAT(run.log, HasSubstr("dm: coefficient Fc too large, limited to 0.95\n"));
    // Req is kVt / 1 mA and CAP is tt / Req. The dot in the exponent stands for a plus sign, which
    // would be a quantifier.
    EXPECT_THAT(run.log, testing::ContainsRegex(
                             "Id: +1.00e-03\nVd: +6.55e-01\nReq: +2.59e.01\nCAP: +3.87e-11"));
}

}  // namespace
}  // namespace vorna
