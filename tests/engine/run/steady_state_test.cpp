// Transient runs that end once a switching regulator has settled, account its power over the
// settled cycles, and throw load steps.
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

ENGINE_TEST_SUITE(SteadyState);

constexpr double kPeriod = 2e-6;

/// A synchronous step-down converter from 10 V to 5 V at 500 kHz. The error amplifier integrates
/// on Ccomp, so in regulation its mean current over a cycle is nothing; a gate buffers the clock
/// by which it is judged, and another one is the pulse-width comparator.
std::string Regulator(std::string_view load = "Rload out 0 5",
                      std::string_view errorAmp = "eaclk=a2") {
    return fmt::format(R"(V1 in 0 10
Vclk cp 0 PULSE(0 1 0 5n 5n 100n 2u)
A2 cp 0 0 0 0 0 clk 0 buf
Vramp ramp 0 PULSE(0 1 0 1.98u 10n 0 2u)
A1 fb ref 0 0 0 0 comp 0 ota g=100u iout=100u {}
Vref ref 0 2.5
Ccomp comp 0 50n
B1 err 0 V=V(comp)-V(ramp)+0.5
A3 err 0 0 0 0 0 pwm 0 buf tripdt=0.1n
S1 in sw pwm 0 SW
S2 sw 0 0 pwm SWN
.model SW sw(ron=0.05 roff=1meg vt=0.5 vh=0)
.model SWN sw(ron=0.05 roff=1meg vt=-0.5 vh=0)
L1 sw out 10u
C1 out 0 10u
{}
R1 out fb 10k
R2 fb 0 10k
)",
                       errorAmp, load);
}

TEST_P(SteadyState, ARegulatorEndsTenCyclesAfterItHasSettled) {
    const Results run = Simulate(Regulator() + ".tran 10m steady uic");
    EXPECT_THAT(run.log, HasSubstr("Steady state reached at"));
    // The rows before the steady state are dropped: the stored time spans the accounted cycles.
    EXPECT_EQ(run.data->AbscissaAt(0), 0);
    EXPECT_THAT(run.Max("time"), Within(10 * kPeriod, 1e-3));
    EXPECT_GT(run.data->Header().offset, 100 * kPeriod);
    EXPECT_THAT(run.At("V(out)", 5 * kPeriod), Within(5, 0.01));
    const PowerTable& table = run.result.powerTable.value();
    EXPECT_THAT(table.interval, Within(10 * kPeriod, 1e-3));
}

TEST_P(SteadyState, TheAccountedPowerBalances) {
    const PowerTable table =
        Simulate(Regulator() + ".tran 10m steady uic").result.powerTable.value();
    const double input = -table.FindPowerEntry("v1")->averagePower;
    const double output = table.FindPowerEntry("rload")->averagePower;
    double losses = 0;
    for (const PowerTableEntry& entry : table.entries) {
        if (entry.name == "v1" || entry.name == "rload") continue;
        losses += entry.averagePower + entry.storedEnergy / table.interval;
    }
    // 5 V on 5 ohms, through switches that lose little.
    EXPECT_THAT(output, Within(5, 0.02));
    EXPECT_THAT(input, Within(output + losses, 0.01));
    EXPECT_LT(output / input, 1);
    EXPECT_GT(output / input, 0.98);
    const PinStatistics& inductor = table.FindPowerEntry("l1")->pins[0];
    EXPECT_THAT(inductor.current.mean, Within(1, 0.02));
    EXPECT_LT(inductor.current.lowest, inductor.current.mean);
    EXPECT_GT(inductor.current.highest, inductor.current.mean);
    EXPECT_GE(inductor.current.rms, inductor.current.mean);
}

TEST_P(SteadyState, RepeatingBurstsAreASteadyState) {
    const Results run = Simulate(
        "Vb b 0 PULSE(0 1 0 1n 1n 1u 10u)\n A5 b 0 0 0 0 0 y 0 buf burst=yes\n Ry y 0 1k\n"
        ".tran 1 steady");
    EXPECT_THAT(run.log, HasSubstr("Steady state reached at"));
    // Ten bursts are accounted after the steady state.
    EXPECT_THAT(run.Max("time"), Within(100e-6, 1e-3));
    EXPECT_THAT(run.result.powerTable.value().FindPowerEntry("ry")->averagePower,
                Within(0.1e-3, 0.01));
}

TEST_P(SteadyState, NoDiscardKeepsTheWayToTheSteadyState) {
    const Results run = Simulate(Regulator() + ".tran 10m steady nodiscard uic");
    EXPECT_EQ(run.data->Header().offset, 0);
    EXPECT_GT(run.Max("time"), 100 * kPeriod);
    EXPECT_LT(run.Max("time"), 1e-3);
    EXPECT_NEAR(run.At("V(out)", 0), 0, 1e-6);
}

TEST_P(SteadyState, ACircuitWithoutConditionsRunsToItsStopTime) {
    const Results run = Simulate("V1 a 0 SINE(0 1 1k)\n R1 a 0 1\n .tran 3m steady");
    EXPECT_THAT(run.log, HasSubstr("No steady state condition"));
    EXPECT_THAT(run.Max("time"), Within(3e-3, 1e-9));
    // Its power is accounted over the whole run.
    EXPECT_THAT(run.result.powerTable.value().FindPowerEntry("r1")->averagePower,
                Within(0.5, 1e-3));
}

TEST_P(SteadyState, ALoadStepIsThrownAtEachSteadyState) {
    const Results run =
        Simulate(Regulator("Iload out 0 step(0.2 0.6)\n Rload out 0 5") + ".tran 20m step uic");
    const std::string& log = run.log;
    const size_t first = log.find("Steady state reached at");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("Steady state reached at", first + 1), std::string::npos);
    EXPECT_LT(run.Max("time"), 10e-3);
    // The regulator carries the load of the last step at the end, and did so after the first.
    EXPECT_THAT(run.At("I(Iload)", run.Max("time")), Within(0.6, 1e-3));
    EXPECT_THAT(run.At("I(Iload)", 0), Within(0.2, 1e-3));
    EXPECT_THAT(run.At("V(out)", run.Max("time")), Within(5, 0.01));
}

/// When each steady state was taken as reached, as the log says.
std::vector<double> SteadyTimes(const std::string& log) {
    constexpr std::string_view kReached = "Steady state reached at ";
    std::vector<double> times;
    for (size_t at = log.find(kReached); at != std::string::npos; at = log.find(kReached, at + 1)) {
        times.push_back(std::stod(log.substr(at + kReached.size())));
    }
    return times;
}

double FirstSteadyTime(const std::string& log) {
    const std::vector<double> times = SteadyTimes(log);
    return times.empty() ? -1 : times.front();
}

TEST_P(SteadyState, ThrowingTheStepTakesTheSteadyStateAsReached) {
    // The request arrives once, with the first status of the run, as a key typed then would.
    struct ThrowingHost : EngineHost {
        void ShowStatus(const std::string&) override {
            if (!thrown) *request = thrown = true;
        }
        std::atomic<bool>* request = nullptr;
        bool thrown = false;
    };
    const struct {
        std::string deck;
        bool stepsTheLoad;
    } kCases[] = {
        {Regulator() + ".tran 20m steady uic", false},
        {Regulator("Iload out 0 step(0.2 0.6)\n Rload out 0 5") + ".tran 20m step uic", true},
    };
    for (const auto& [deck, stepsTheLoad] : kCases) {
        SCOPED_TRACE(stepsTheLoad);
        ThrowingHost host;
        host.request = &control.throwStepRequest;
        const Results run = Run(deck, host);
        ASSERT_TRUE(host.thrown);
        // Left alone, the regulator takes more than a hundred cycles to settle.
        const double reached = FirstSteadyTime(run.log);
        EXPECT_GE(reached, 0);
        EXPECT_LT(reached, kPeriod);
        EXPECT_LT(run.data->Header().offset, kPeriod);
        if (!stepsTheLoad) continue;
        // The ten cycles after it are accounted at the first load, and then the load steps.
        EXPECT_THAT(run.At("I(Iload)", 5 * kPeriod), Within(0.2, 1e-3));
        EXPECT_THAT(run.At("I(Iload)", 15 * kPeriod), Within(0.6, 1e-3));
    }
}

TEST_P(SteadyState, AThrowOnceSettledIsNotKeptForTheNextStep) {
    // The request arrives just as the first steady state has been reached.
    struct ThrowingHost : EngineHost {
        bool BeginLiveWaveforms(const LiveWaveforms&) override { return true; }
        void DiscardLiveRows(double) override { *request = true; }
        std::atomic<bool>* request = nullptr;
    } host;
    host.request = &control.throwStepRequest;
    const Results run =
        Run(Regulator("Iload out 0 step(0.2 0.6)\n Rload out 0 5") + ".tran 20m step uic", host);
    const std::vector<double> reached = SteadyTimes(run.log);
    ASSERT_EQ(reached.size(), 2u) << run.log;
    // Ten cycles are accounted at the first load; the loop then needs more than a few cycles to
    // take up the step.
    EXPECT_GT(reached[1] - reached[0], 20 * kPeriod);
}

TEST_P(SteadyState, TheClockOfAnAmplifierInASubcircuitIsItsNeighbour) {
    const std::string deck = ".subckt reg out\n" + Regulator() +
                             ".ends\nX1 vout reg\nRl vout 0 1meg\n.tran 10m steady uic";
    const Results run = Simulate(deck);
    EXPECT_THAT(run.log, HasSubstr("Steady state reached at"));
}

TEST_P(SteadyState, MisfitConditionsAreRefused) {
    const struct {
        std::string errorAmp;
        std::string failure;
    } kCases[] = {
        {"eaclk=clock2", "A1: The clock \"Clock2\" named by eaclk is no special-function device."},
        {"eaclk=vclk", "A1: The clock \"Vclk\" named by eaclk"},
    };
    for (const auto& [errorAmp, failure] : kCases) {
        SCOPED_TRACE(errorAmp);
        EXPECT_THAT(FailureOf(Regulator("Rload out 0 5", errorAmp) + ".tran 10m steady uic"),
                    HasSubstr(failure));
    }
    const std::string gate = "Vg g 0 1\n A9 g 0 0 0 0 0 y 0 and eaclk=a2\n";
    EXPECT_EQ(FailureOf(Regulator() + gate + ".tran 10m steady uic"),
              "Model error, impossible error amp.");
    EXPECT_EQ(FailureOf(Regulator() + ".tran 10m step uic"),
              "Step load response simulation requested without defining a stepped load in "
              "circuit.");
    std::string many = Regulator();
    for (int i = 0; i < 16; ++i)
        many += fmt::format("A{0} 0 0 0 0 0 0 o{0} 0 ota eaclk=a2\nR{0} o{0} 0 1k\n", 10 + i);
    EXPECT_EQ(FailureOf(many + ".tran 10m steady uic"),
              "Too many error amp steady state conditions.");
}

/// An error amplifier with nothing at its inputs, clocked every 2 us by the gate A2.
std::string ClockedAmplifier(std::string_view option) {
    return fmt::format(
        "Vc c 0 PULSE(0 1 0 1n 1n 1u 2u)\n A2 c 0 0 0 0 0 clk 0 buf\n"
        "A1 0 0 0 0 0 0 o 0 ota g=1m iout=10u eaclk=a2 {}\n Ro o 0 1k\n.tran 200u steady",
        option);
}

TEST_P(SteadyState, AnAmplifierThatIsNotPoweredUpNeverSettles) {
    for (const char* powerup : {"1", "0"}) {
        SCOPED_TRACE(powerup);
        const Results run = Simulate(ClockedAmplifier(fmt::format("powerup={{{}}}", powerup)));
        // Unpowered, it reports the current of its low state, a full half of its scale.
        const bool settled = powerup[0] == '1';
        EXPECT_EQ(run.log.find("Steady state reached") != std::string::npos, settled);
        EXPECT_THAT(run.Max("time"), Within(settled ? 20e-6 : 200e-6, 1e-3));
    }
}

TEST_P(SteadyState, TheBuckCurrentIsAddedToTheErrorCurrent) {
    for (const char* ibuck : {"0", "10u"}) {
        SCOPED_TRACE(ibuck);
        const Results run = Simulate(ClockedAmplifier(fmt::format("ibuck={{{}}}", ibuck)));
        // A full scale of 10 uA added to every cycle's mean is as far from regulation as it gets.
        const bool settled = ibuck[0] == '0';
        EXPECT_EQ(run.log.find("Steady state reached") != std::string::npos, settled);
    }
}

TEST_P(SteadyState, AGateWithAFullScaleIsAnErrorAmplifier) {
    const std::string gate = "Vg g 0 0\n A9 g 0 0 0 0 0 y 0 and eaclk=a2 ierr=1\n Ry y 0 1k\n";
    EXPECT_THAT(Simulate(Regulator() + gate + ".tran 10m steady uic").log,
                HasSubstr("Steady state reached at"));
}

}  // namespace
}  // namespace vorna
