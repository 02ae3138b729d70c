/*
 * Tests how simulation runs are started, watched, halted and abandoned, with short scripts in
 * place of the engine. A script runs on another thread while the test processes events, so
 * progress, questions and results arrive during the waits. The run lock ties a run to its client:
 * it is taken before the start and given up at the end or when the client leaves. The last two
 * tests cover the files of a run and their deletion without running anything.
 */
#include "shell/run/run_controller.h"

#include <QCheckBox>

#include "base/path.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using Outcome = RunResult::Outcome;
using testing::ElementsAre;
using testing::StartsWith;

/// Plays the window, with a script in place of the engine.
class RunControllerTest : public GuiTest, public RunClient {
protected:
    // A script may still be running and using this object. Giving up the lock ends the run before
    // the members are destroyed.
    ~RunControllerTest() override { runs.ReleaseRunLock(*this); }

    void Start(const std::function<void(EngineHost&, RunControl&)>& script) {
        // The script is captured by copy, because the engine calls it after Start has returned.
        runs.SetEngine([=, this](const RunRequest&, EngineHost& host, RunControl& control) {
            RunResult outcome;
            try {
                script(host, control);
            } catch (const RunHalted&) {
                outcome.outcome = Outcome::Halted;
            }
            // Reached after a normal end and after a halt alike, so the count tells how many
            // scripts have really finished.
            ++endedRuns;
            return outcome;
        });
        Launch();
    }
    void Launch() {
        // Without this, AwaitEnd could return at once with the result of the run before.
        result.reset();
        ASSERT_TRUE(runs.AcquireRunLock(*this));
        files.SetRunFileNames(scratch / "a.asc");
        runs.StartSimulation(files);
    }
    Outcome AwaitEnd() {
        // If the wait times out, result stays empty and value() throws, so a stuck run fails the
        // test instead of hanging it.
        WaitUntil([this] { return result.has_value(); });
        EXPECT_FALSE(runs.IsRunLocked());
        return result.value().outcome;
    }

    RunKind Kind() const override { return kind; }
    QWidget& Window() const override { return context.Window(); }
    void BeginStep(const std::string&) override {}
    // Counts numbers and not rows, so one pair from StreamForever adds 2.
    void AppendLiveRows(std::span<const double> rows) override { values += rows.size(); }
    void DiscardLiveRows() override {}
    void CloseChartWindow() override {}
    void BackAnnotate(RawDataset&) override {}
    void ShowFrequencyResponse(const fs::path&, const std::vector<std::string>&) override {}
    void OnRunFinished(const RunResult& ended) override { result = ended; }

    RunController& runs = context.Runs();
    RunKind kind = RunKind::Schematic;
    // Built from kind, which must be declared before it.
    RunFiles files{kind, settings};
    std::optional<RunResult> result;
    std::size_t values = 0;
    // Incremented on the engine's thread and read by the test, hence atomic.
    std::atomic<int> endedRuns = 0;
};

// The check for a halt is the one way out of the loop, so a run with this script ends by being
// halted or not at all.
[[noreturn]] void StreamForever(EngineHost& host, RunControl& control) {
    host.BeginStep(1, 3, "r=2000");
    for (;;) {
        control.ThrowIfHalted();
        host.ShowStatus("Working");
        host.AppendLiveRows(std::vector{1.0, 2.0});
    }
}

TEST_F(RunControllerTest, ShowsProgressAndHaltsEvenWhenPaused) {
    Start(StreamForever);
    // The lock is refused even to the client that already holds it.
    EXPECT_FALSE(runs.AcquireRunLock(*this));
    ASSERT_TRUE(WaitUntil([this] { return values > 0; }));
    // Steps are counted from zero in the call and from one on display, so step 1 of 3 reads 2/3.
    EXPECT_EQ(context.Status().ShownText(), "[Run: 2/3] Working");

    // A paused engine has to be woken by the halt, or it would never reach its next check.
    runs.Control()->pauseRequest = true;
    runs.Halt();
    EXPECT_EQ(AwaitEnd(), Outcome::Halted);
    EXPECT_EQ(context.Status().ShownText(), "");
}

// The odd runs are abandoned at once, possibly before their script has begun, and the even ones
// after data has arrived. Every fourth run is paused as well.
TEST_F(RunControllerTest, AbandonedRunEndsBeforeTheNextStartsAndIsNotHeardAgain) {
    for (int run = 1; run <= 20; ++run) {
        Start(StreamForever);
        if (run % 2 == 0) WaitUntil([this, before = values] { return values > before; });
        runs.Control()->pauseRequest = run % 4 == 0;
        runs.ReleaseRunLock(*this);
        // Compared straight after the release, with no wait between, so ReleaseRunLock must not
        // return before the script has ended.
        EXPECT_EQ(endedRuns, run);
    }
    const std::size_t before = values;
    // Gives events still queued by abandoned runs a chance to arrive; they must neither add values
    // nor report a result.
    SettleEvents();
    EXPECT_EQ(values, before);
    EXPECT_FALSE(result);
}

TEST_F(RunControllerTest, EngineWaitsForAndObeysAnswers) {
    std::vector<bool> answers;
    for (const Answer answer : {Answer::Ok, Answer::Cancel, Answer::Ok, Answer::No}) {
        user.WillAnswer(answer);
    }
    Start([&](EngineHost& host, RunControl&) {
        // A braced list is evaluated from left to right, so the questions meet the queued answers
        // in order: Ok, Cancel, Ok and No give true, false, true and false.
        answers = {host.WarnMissingModel("2n2222", ""), host.WarnTimeDomainModel("smps", ".ac"),
                   host.WarnTempDcSweep(), host.ContinueAfterTinyStep("Why")};
    });
    EXPECT_EQ(AwaitEnd(), Outcome::Completed);
    EXPECT_THAT(answers, ElementsAre(true, false, true, false));
    // The model was asked for in lower case and is named in capitals in the message.
    EXPECT_THAT(user.messages[0].text, StartsWith("Can't find definition of model \"2N2222\"\n"));
    EXPECT_EQ(user.messages[3].title, "Time Step Too Small!");
}

// The engine is blocked on its question while the dialog handler acts, so both ways of stopping
// have to release it without an answer.
TEST_F(RunControllerTest, HaltOrClosingDuringAnOpenQuestionCancelsIt) {
    const auto warn = [](EngineHost& host, RunControl&) { host.WarnPreliminaryModel("new"); };
    user.WillUseDialog([this](QDialog&) { runs.Halt(); });
    Start(warn);
    EXPECT_EQ(AwaitEnd(), Outcome::Halted);

    user.WillUseDialog([this](QDialog&) { runs.ReleaseRunLock(*this); });
    Start(warn);
    // An abandoned run reports no result, so the test waits for the lock and not through AwaitEnd.
    ASSERT_TRUE(WaitUntil([this] { return !runs.IsRunLocked(); }));
    EXPECT_EQ(endedRuns, 2);
}

// In a netlist the tick silences one model, with case ignored: "a" asks, "A" does not, and "b"
// asks again, which uses up both dialogs. In a schematic one dialog is enough for all three, and
// the choice is kept in the settings.
TEST_F(RunControllerTest, PreliminaryWarningIsSilencedPerModelOrForAll) {
    const auto silence = [](QDialog& dialog) { dialog.findChild<QCheckBox*>()->setChecked(true); };
    const auto warn = [](EngineHost& host, RunControl&) {
        for (const char* model : {"a", "A", "b"}) host.WarnPreliminaryModel(model);
    };
    kind = RunKind::Netlist;
    user.WillAcceptDialog(silence);
    user.WillAcceptDialog();
    Start(warn);
    AwaitEnd();
    EXPECT_FALSE(settings.operation.noPreliminaryModelWarning);

    kind = RunKind::Schematic;
    user.WillAcceptDialog(silence);
    Start(warn);
    AwaitEnd();
    EXPECT_TRUE(settings.operation.noPreliminaryModelWarning);
}

TEST_F(RunControllerTest, SaveNodeDialogHandsBackTheChoiceOrGoesWithItsWindow) {
    std::vector<SaveNodeEntry> entries = {{"V(a)", true}, {"V(b)", false}};
    const auto ask = [&](EngineHost& host, RunControl&) { host.SelectSavedWaveforms(entries, ""); };
    const auto dialogOpens = [this] { return WaitUntil([this] { return runs.SaveNodeDialog(); }); };
    Start(ask);
    ASSERT_TRUE(dialogOpens());
    // Names are found regardless of case, and a name that is not in the list gives false.
    EXPECT_TRUE(runs.SaveNodeDialog()->SelectName("v(A)", true));
    EXPECT_TRUE(runs.SaveNodeDialog()->SelectName("V(b)", false));
    EXPECT_FALSE(runs.SaveNodeDialog()->SelectName("V(c)", false));
    runs.SaveNodeDialog()->accept();
    AwaitEnd();
    // Both entries have changed sides, so the choice reached the vector that the script passed in.
    EXPECT_TRUE(!entries[0].selected && entries[1].selected);

    Start(ask);
    ASSERT_TRUE(dialogOpens());
    // A QPointer turns null when its dialog is deleted, so the check below does not touch a dead
    // object.
    const QPointer dialog = runs.SaveNodeDialog();
    runs.ReleaseRunLock(*this);
    SettleEvents();
    EXPECT_FALSE(dialog);
}

using RunFilesTest = GuiTest;

TEST_F(RunFilesTest, UnwritableNamesGiveWayToTemporaryOnesThatGoWithTheWindow) {
    // Directories of these names keep files from being created there, which forces the netlist and
    // the waveforms to other names. The name of the log is free and stays.
    for (const char* name : {"a.net", "a.raw"}) fs::create_directory(scratch / name);
    RunFiles files(RunKind::Schematic, settings);
    files.SetRunFileNames(scratch / "a.asc");
    ASSERT_TRUE(files.WriteNetlist("* a"));
    files.PrepareOutputs();
    EXPECT_EQ(files.Log(), scratch / "a.log");
    // Creates the outputs that an engine would have written, so that the deletion has something to
    // remove.
    for (const fs::path& output : {files.Waveforms(), files.Log()}) SaveFile(output, "");

    files.AutoDeleteFiles();
    for (const fs::path& file : {files.Netlist(), files.Waveforms(), files.Log()}) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
}

TEST_F(RunFilesTest, AutoDeletionFollowsTheSettingsAndSparesWhatIsNotTheRuns) {
    settings.operation.deleteRawFiles = AutoDelete::Ask;
    settings.operation.deleteLogFiles = AutoDelete::Yes;
    for (const char* name : {"a.net", "a.raw", "a.log", "b.log"}) scratch.Write(name, "");
    // Plays the life of one window: it takes its names, perhaps prepares a run, and deletes on
    // closing.
    const auto close = [this](RunKind kind, const char* design, bool ran) {
        RunFiles files(kind, settings);
        files.SetRunFileNames(scratch / design);
        if (ran) files.PrepareOutputs();
        files.AutoDeleteFiles();
    };
    close(RunKind::Netlist, "a.net", false);
    // The log of this run would bear the name of the design itself, so deleting logs must not take
    // the user's own file.
    close(RunKind::Netlist, "b.log", true);
    EXPECT_EQ(ListDirectory(scratch.Path()).size(), 4U);

    // A schematic's window that never ran leaves the files of its name alone.
    close(RunKind::Schematic, "a.asc", false);
    EXPECT_EQ(ListDirectory(scratch.Path()).size(), 4U);
    // One answer is enough, as the waveforms are set to ask while the log goes without a question.
    user.WillAnswer(Answer::Yes);
    close(RunKind::Schematic, "a.asc", true);
    EXPECT_THAT(ListDirectory(scratch.Path()), ElementsAre(scratch / "a.net", scratch / "b.log"));
}

}  // namespace
}  // namespace vorna
