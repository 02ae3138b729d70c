/*
 * Runs small netlists through the engine and checks what comes out: saved variables, row counts,
 * the log, the power table, and how a run ends when it is halted, cancelled or fails. The tests
 * set the fixture's settings first, then run the engine, since a run takes its compression and
 * save choices from there. Tests that must act in mid-run pass a host whose callbacks the engine
 * calls, and from those callbacks they raise requests on the shared control object. Some tests
 * read the files back from the test's own directory.
 */
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "base/clock.h"
#include "base/library_cipher.h"
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

ENGINE_TEST_SUITE(Output);

// A divider that can be checked by hand: 500 + 500 + 1k ohms across 4 V carry 2 mA, so out sits at
// 2 V. The text ends with a newline, so a test can append its own cards directly.
const std::string kHierarchy = R"(
    V1 in 0 4
    XU1 in out half
    Rload out 0 1k
    .subckt half a b
    R1 a mid 500
    R2 mid b 500
    .ends
)";
// The 1u maximum step over 5m forces at least 5000 time points, which gives the compression tests
// plenty of rows to drop.
const std::string kSine = "V1 a 0 SINE(0 1 1k)\n R1 a 0 1\n .tran 0 5m 0 1u\n";

std::vector<std::string> Names(const Results& run) {
    std::vector<std::string> names;
    for (const RawVariable& variable : run.data->Variables()) names.push_back(variable.name);
    return names;
}

/// Runs `onStart` when the rows are about to come, and keeps count of them.
struct WatchingHost : EngineHost {
    bool BeginLiveWaveforms(const LiveWaveforms& live) override {
        // The width must be known before rows arrive, because AppendLiveRows gets a flat run of
        // doubles and divides by it. The initial 1 keeps that division defined.
        width = live.header.RowWidth();
        if (onStart) onStart();
        return true;
    }
    void AppendLiveRows(std::span<const double> values) override { rows += values.size() / width; }
    void BeginStep(std::size_t, std::size_t, const std::string& values) override {
        steps.push_back(values);
    }
    bool SelectSavedWaveforms(std::vector<SaveNodeEntry>& entries, const std::string&) override {
        // An empty choice selects no named entry and returns false, which the engine takes as the
        // user cancelling.
        for (SaveNodeEntry& entry : entries) entry.selected = entry.name == choice;
        return !choice.empty();
    }

    std::function<void()> onStart;
    std::string choice;
    std::size_t width = 1;
    std::size_t rows = 0;
    std::vector<std::string> steps;
};

TEST_P(Output, SaveDefaultsAndSaveCardsChooseTheVariables) {
    const Results run = Simulate(kHierarchy + ".op");
    EXPECT_THAT(Names(run), UnorderedElementsAreArray(
                                {"V(in)", "V(out)", "I(V1)", "I(Rload)", "Ix(u1:a)", "Ix(u1:b)"}));
    EXPECT_THAT(run.Value("Ix(u1:a)"), Within(2e-3, 1e-6));
    // Currents count as positive into a pin, so the same 2 mA reads negative at b, where it leaves
    // the subcircuit.
    EXPECT_THAT(run.Value("Ix(u1:b)"), Within(-2e-3, 1e-6));

    settings.save = {
        .deviceCurrents = false, .subcircuitNodeVoltages = true, .subcircuitDeviceCurrents = true};
    EXPECT_THAT(
        Names(Simulate(kHierarchy + ".op")),
        UnorderedElementsAreArray({"V(in)", "V(out)", "V(u1:mid)", "I(u1:R1)", "I(u1:R2)"}));
    // The settings above still switch device currents off, yet I(Rload) is saved: .save cards
    // override them. In the pattern, * takes the R and ? takes the o.
    EXPECT_THAT(Names(Simulate(kHierarchy + ".save V(XU1:mid) I(*l?ad)\n .op")),
                ElementsAre("V(u1:mid)", "I(Rload)"));
}

TEST_P(Output, TheUserCanChooseWhatToSaveOrCancel) {
    WatchingHost host;
    EXPECT_EQ(Run(kHierarchy + ".save dialogbox\n .op", host).result.errorText,
              "Simulation cancelled");
    host.choice = "I(u1:R2)";
    // A .save card that matches nothing also leads to the host being asked, so the chosen current
    // is the one variable stored.
    EXPECT_THAT(Names(Run(kHierarchy + ".save V(nowhere)\n .op", host)), ElementsAre("I(u1:R2)"));
}

TEST_P(Output, CompressionFollowsItsSettings) {
    const auto rowCount = [&](CompressionSettings compression) {
        settings.compression = compression;
        const Results run = Simulate(kSine);
        // 4.125 ms is four whole periods and an eighth, so the sine stands at 45 degrees.
        // Compressed data must still interpolate to that value.
        EXPECT_THAT(run.At("V(a)", 4.125e-3), Within(std::sqrt(0.5), 5e-3));
        return run.data->RowCount();
    };
    const std::size_t all = rowCount({.firstOrder = false});
    const std::size_t lines = rowCount({.secondOrder = false});
    EXPECT_GT(all, 5000u);
    EXPECT_LT(lines, all);
    EXPECT_LT(rowCount({}), lines);
    // Text output keeps every row even with both compression orders left at their defaults.
    EXPECT_EQ(rowCount({.asciiFiles = true}), all);
    EXPECT_THAT(directory.Read("case.raw"), HasSubstr("\nValues:\n"));

    const char* ramp = "V1 a 0 0\n R1 a 0 1\n .dc V1 0 100 1";
    settings.compression = {};
    // A sweep from 0 to 100 in steps of 1 has 101 points. A straight line would compress to a few
    // rows, but by default only transient data is compressed.
    EXPECT_EQ(Simulate(ramp).data->RowCount(), 101u);
    settings.compression.transientOnly = false;
    EXPECT_LT(Simulate(ramp).data->RowCount(), 10u);
}

TEST_P(Output, LiveRowsAndStepsReachTheHost) {
    WatchingHost host;
    const Results run = Run(kSine + ".temp 0 50", host);
    // The host's count runs on across both temperature steps, so it must match the rows of the
    // whole data set.
    EXPECT_EQ(host.rows, run.data->RowCount());
    EXPECT_THAT(host.steps, ElementsAre("temp=0", "temp=50"));
}

TEST_P(Output, HaltKeepsWhatWasComputed) {
    WatchingHost host;
    host.onStart = [&] { control.haltRequest = true; };
    const Results run = Run(kSine, host);
    EXPECT_EQ(run.result.outcome, RunResult::Outcome::Halted);
    // The request is raised before the first row arrives, and that one row is still kept.
    EXPECT_EQ(run.data->RowCount(), 1u);
}

TEST_P(Output, TheLogOnDiskKeepsEachLineAsItIsWritten) {
    // A run killed by a signal never closes its log: what it wrote must already be on disk.
    WatchingHost host;
    std::string logSoFar;
    host.onStart = [&] { logSoFar = directory.Read("case.log"); };
    EXPECT_FALSE(Run(kSine, host).result.Failed());
    EXPECT_THAT(logSoFar, HasSubstr("Circuit: * test\n"));
}

TEST_P(Output, HaltEndsTheExpansionOfAHierarchyTooLargeToFlatten) {
    // Each level calls the next twice: 2^40 resistors, which would take all memory to list.
    std::string netlist = "V1 a 0 1\n X1 a 0 level1\n .op\n";
    for (int level = 1; level <= 40; ++level) {
        netlist += fmt::format(".subckt level{} p n\n", level);
        netlist += level < 40 ? fmt::format("X1 p n level{0}\n X2 p n level{0}\n", level + 1)
                              : std::string("R1 p n 1k\n");
        netlist += ".ends\n";
    }
    const auto peakMemory = [] {
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        // Linux reports ru_maxrss in kilobytes. It is a peak that never falls, so the difference
        // taken below is only what this run added to it.
        return usage.ru_maxrss * 1024.0;
    };
    const double memoryBefore = peakMemory();
    const Stopwatch stopwatch;
    // The halt has to come from another thread, because Run blocks this one. The jthread joins
    // when the test ends, before the fixture it uses goes away.
    const std::jthread user([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        control.haltRequest = true;
    });

    const Results run = Run(netlist);
    EXPECT_EQ(run.result.outcome, RunResult::Outcome::Halted) << run.result.errorText;
    EXPECT_THAT(run.log, HasSubstr("\nSimulation halted.\n"));
    // Flattening it as far as the deck may grow takes half a minute and gigabytes.
    EXPECT_LT(stopwatch.Seconds(), 5);
    EXPECT_LT(peakMemory() - memoryBefore, 1e9);
}

TEST_P(Output, ClearingThePastRestartsTheStoredTime) {
    struct ClearingHost : WatchingHost {
        void ShowSplash(const std::string& text) override { notice = text; }
        std::string notice;
    } host;
    host.onStart = [&] { control.waveformRequest = WaveformRequest::ClearPast; };
    const Results run = Run(kSine, host);
    EXPECT_THAT(host.notice, HasSubstr("Waveform Past cleared"));
    // The engine resets the request once it has served it, so one request clears once.
    EXPECT_EQ(control.waveformRequest, WaveformRequest::None);
    EXPECT_EQ(run.data->AbscissaAt(0), 0);
    EXPECT_EQ(host.rows, run.data->RowCount());
}

TEST_P(Output, PowerIsAccountedFromTheFirstMark) {
    WatchingHost host;
    host.onStart = [&] { control.waveformRequest = WaveformRequest::StartAccounting; };
    const Results run = Run(kHierarchy + "V2 b 0 PWL(0 0 1m 2)\n C1 b 0 1u\n .tran 1m", host);
    const PowerTable& table = run.result.powerTable.value();
    EXPECT_THAT(table.interval, Within(1e-3, 1e-9));
    // V1 delivers 4 V times 2 mA, hence -8 mW. U1 drops 2 V at 2 mA and absorbs 4 mW.
    EXPECT_THAT(table.FindPowerEntry("V1")->averagePower, Within(-8e-3, 1e-6));
    EXPECT_THAT(table.FindPowerEntry("U1")->averagePower, Within(4e-3, 1e-6));
    EXPECT_THAT(table.FindPowerEntry("U1")->pins[1].current.rms, Within(2e-3, 1e-6));
    // C1 ends at 2 V: half of 1u times 2 squared is 2 uJ. A ramp from 0 to 2 has an rms of 2 /
    // sqrt(3).
    EXPECT_THAT(table.FindPowerEntry("C1")->storedEnergy, Within(2e-6, 1e-6));
    EXPECT_THAT(table.FindPowerEntry("C1")->pins[0].voltage.rms, Within(2 / std::sqrt(3), 1e-6));
}

TEST_P(Output, AFullDiskFailsTheRun) {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{4096, limit.rlim_max};
    // Passing the file size limit raises SIGXFSZ, which by default kills the process. Ignored, it
    // lets the write fail with an error the engine can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string failure = FailureOf(kSine + ".options plotwinsize=0");
    // The limit holds for the whole process, so it is lifted before anything else writes. Only the
    // soft limit was lowered, which is why it can be raised again.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);
    EXPECT_THAT(failure, HasSubstr("Trouble writing"));
}

TEST_P(Output, ARunThatFailsUnderDebugopStillFailsWithItsText) {
    const std::string loop = "V1 a 0 1\n V2 a 0 2\n .op\n";
    for (const std::string options : {"", ".options debugop\n"}) {
        const Results run = Run(loop + options);
        EXPECT_TRUE(run.result.Failed());
        EXPECT_THAT(run.result.errorText, HasSubstr("Loop of voltage sources"));
    }
}

TEST_P(Output, ResultsNeverReplaceTheNetlist) {
    const std::string text = "* title\n" + kSine;
    EngineHost host;
    // With these names the deck sits where its own log or data file would go, so the run must fail
    // and leave the text unchanged.
    for (const char* name : {"deck.log", "deck.raw"}) {
        const RunRequest request = RunRequest::ForNetlist(directory.Write(name, text), settings);
        EXPECT_TRUE(RunEngine(request, host, control).Failed());
        EXPECT_EQ(directory.Read(name), text);
    }
}

TEST_P(Output, ARefusedModelWordIsLoggedUnlessItsCardIsEnciphered) {
    const std::string model = ".model m nmos level=3 xd=1\n";
    const std::string circuit = "V1 d 0 1\n M1 d d 0 0 m\n .op\n";
    EXPECT_THAT(Simulate(model + circuit).log,
                HasSubstr("model \"m\", no such input parameter \"xd\"\n    in "));
    settings.frontEnd.libraryKey = "key";
    directory.Write("secret.lib", EncipherLibraryText(model, "key"));
    const std::string log = Simulate(".lib secret.lib\n" + circuit).log;
    EXPECT_THAT(log, HasSubstr("model \"m\", no such input parameter \"...\"\n    in "));
    // Only the word itself: the log also names the deck's temporary folder, whose random name
    // may hold any two letters.
    EXPECT_THAT(log, testing::Not(HasSubstr("\"xd\"")));
    EXPECT_THAT(log, testing::Not(HasSubstr("xd=1")));
}

TEST_P(Output, AnUnknownModelWordIsLoggedOnceHoweverOftenItsCardIsRead) {
    const std::string log = Simulate(R"(
        V1 a 0 1
        D1 a 0 base
        D2 a 0 copy
        X1 a sub
        X2 a sub
        .subckt sub a
        D3 a 0 inner
        .model inner d(colour=2)
        .ends
        .model base d(colour=1)
        .model copy ako:base d(is=1e-15)
        .op
    )")
                                .log;
    EXPECT_THAT(log, HasSubstr(".model base d(colour=1)"));
    EXPECT_THAT(log, HasSubstr(".model inner d(colour=2)"));
    const auto count = [&log](std::string_view text) {
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    // Two models carry the word, so two messages are due: base is read again through copy, and
    // inner is used by both X1 and X2, without adding more.
    EXPECT_EQ(count("Unrecognized parameter \"colour\""), 2u) << log;
}

}  // namespace
}  // namespace vorna
