/*
 * Takes the netlist window through whole simulations: editing, running, pausing, halting, and
 * showing waveforms, listings and errors. A test opens a netlist, which sets view, and sends
 * commands to that window; the engine works in the background, so results are awaited through the
 * run lock or the growing number of rows. The waveforms are reached through the results of view.
 * Most circuits are small enough for the expected voltages to be worked out by hand.
 */
#include "text_and_parts/editor/text/netlist_window.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <atomic>
#include <thread>

#include "base/path.h"
#include "engine/run/run_engine.h"
#include "platform/output/clipboard.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "tests/app/support/app_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;

// There is no analysis line, so tests append their own. The time constant is 1k * 1u = 1 ms, which
// the expected voltages rely on.
constexpr char kLowPass[] = "RC\nV1 in 0 1\nR1 in out 1k\nC1 out 0 1u\n";
// A million seconds of a 1 kHz sine will not finish during a test, so such a run has to be halted
// or ended by closing a window.
constexpr char kEndless[] = "Long\nV1 in 0 SINE(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n.tran 1e6\n";

class NetlistWindowTest : public AppTest {
protected:
    NetlistWindowTest() {
        settings.waveforms.startWithVisibleTraces = false;
        Start();
    }

    // Sets view, which the helpers below depend on. The name must be one that opens as a netlist,
    // since the cast is unchecked.
    void Open(const std::string& text, const char* name = "a.cir") {
        Document* document = Context().OpenDocumentFile(scratch.Write(name, text));
        view = static_cast<CNetListView*>(&document->GetView());
    }
    void Execute(const Command& command) {
        // A run may have brought the waveform window to the front, so the netlist is made active
        // before the command is sent. A failed ASSERT leaves just this helper, not the calling
        // test.
        view->Activate();
        ASSERT_TRUE(Context().Commands().Execute(command)) << command.text;
    }
    void Type(const char* text) {
        SetClipboardText(text);
        Execute(cmd::kPaste);
    }
    void AwaitEnd() {
        ASSERT_TRUE(WaitUntil([this] { return !Context().Runs().IsRunLocked(); }));
    }
    void RunToEnd() {
        Execute(cmd::kRun);
        AwaitEnd();
    }
    CRawDoc* Waveforms() { return view->Results().Waveforms(); }
    // Gives 0 while there is no waveform window yet, so AwaitMoreRows() can be called right after
    // a run was started.
    std::size_t ShownRows() { return Waveforms() ? Waveforms()->Dataset().RowCount() : 0; }
    void AwaitMoreRows() {
        // The row count is taken once, when the lambda is made, and compared with a fresh one at
        // each poll.
        ASSERT_TRUE(WaitUntil([this, before = ShownRows()] { return ShownRows() > before; }));
    }
    // The search is limited to the rows of one step, because time starts again with each step.
    // Interpolation is needed as the engine chooses its own time points.
    double OutputAt(double time, std::size_t step = 0) {
        RawDataset& data = Waveforms()->Dataset();
        data.LoadAll();
        return data.Interpolate(data.FindVariable("V(out)").value(),
                                data.FindRow(data.StepRows(step), time), time);
    }
    // The text is a regular expression, so parentheses must be escaped. Just the pointer is kept
    // until the dialog opens, so it has to stay valid until then; the tests pass literals.
    void WillReadListing(const char* part) {
        user.WillUseDialog([part](QDialog& dialog) {
            EXPECT_THAT(dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                        testing::ContainsRegex(part));
        });
    }

    CNetListView* view = nullptr;
};

TEST_F(NetlistWindowTest, RunSavesSimulatesAndShowsTheWaveformsLiveOrNot) {
    Open(kLowPass);
    Press("Ctrl+End");
    Type(".tran 5m uic");
    Press("Ctrl+R");
    AwaitEnd();
    // The typed line was not saved by hand, so finding it in the file shows that the run saved the
    // window first.
    EXPECT_THAT(scratch.Read("a.cir"), testing::EndsWith(".tran 5m uic\r\n"));
    ASSERT_TRUE(Waveforms());
    // With uic the capacitor starts empty, so after one time constant of 1 ms the output is 1 -
    // exp(-1), about 0.632.
    EXPECT_NEAR(OutputAt(1e-3), 1 - std::exp(-1), 1e-3);

    settings.operation.marchingWaveforms = false;
    // A second 1u capacitor doubles the time constant to 2 ms, so at 1 ms the output is 1 -
    // exp(-0.5), about 0.393. This value shows that the window holds the new run.
    Type("\nC2 out 0 1u");
    Waveforms()->GetView().Activate();
    // Sent directly, because Execute() would make the netlist active first, and here the command
    // has to work from the waveform window.
    EXPECT_TRUE(Context().Commands().Execute(cmd::kRun));
    AwaitEnd();
    // The second run must reuse the waveform window: the netlist and one set of waveforms make two
    // documents.
    EXPECT_EQ(Documents().All().size(), 2U);
    EXPECT_NEAR(OutputAt(1e-3), 1 - std::exp(-0.5), 1e-3);
}

TEST_F(NetlistWindowTest, NetlistOnTheCommandLineRunsAtOnceWithItsSteps) {
    const auto file =
        scratch.Write("a.cir",
                      "RC\nV1 in 0 1\nR1 in out {r}\nC1 out 0 1u\n.tran 5m uic\n.backanno\n"
                      ".step param r list 1k 2k 3k\n");
    Start({file});
    // Start() opened the file itself, so view has to be looked up instead of being set by Open().
    view = Documents().Views<CNetListView>().at(0);
    AwaitEnd();
    ASSERT_TRUE(Waveforms());
    EXPECT_EQ(Waveforms()->Steps().FormatStepRow(1, {}), "R=2K  (Run: 2/3)");
    // Steps count from 0, so step 1 has r = 2k and a time constant of 2k * 1u = 2 ms.
    EXPECT_NEAR(OutputAt(2e-3, 1), 1 - std::exp(-1), 1e-3);
    EXPECT_THAT(scratch.Read("a.log"), HasSubstr("has no meaning for netlists"));
}

TEST_F(NetlistWindowTest, ChoicesOfTheControlPanelReachTheNextRun) {
    std::vector<EngineSettings> runs;
    // Wraps the real engine: the settings of each request are noted and the run then goes on as
    // usual.
    Context().Runs().SetEngine(
        [&runs](const RunRequest& request, EngineHost& host, RunControl& control) {
            runs.push_back(request.settings);
            return RunEngine(request, host, control);
        });
    Open(std::string(kLowPass) + ".tran 5m uic\n");
    RunToEnd();
    // Counted now, because the second run writes to the same file.
    const std::size_t compressedRows = RawDataset(scratch / "a.raw").RowCount();

    user.WillUseDialog([](QDialog& panel) {
        auto& pages = *panel.findChild<QTabWidget*>();
        pages.setCurrentIndex(0);
        // The buttons are looked up in the current page, not in the whole panel. This click
        // switches the compression off, which the second run's settings confirm.
        Click(*pages.currentWidget(), "Enable 1st Order Compression");
        pages.setCurrentIndex(2);
        Click(*pages.currentWidget(), "Gear");
        pages.currentWidget()->findChild<QComboBox*>()->setCurrentText("Alternate");
        Click(panel, "OK");
    });
    Pick("Tools/Control Panel");
    view->Activate();
    RunToEnd();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].solver, Solver::Normal);
    EXPECT_EQ(runs[1].solver, Solver::Alternate);
    EXPECT_EQ(runs[1].options.method, IntegrationMethod::Gear);
    EXPECT_FALSE(runs[1].compression.firstOrder || runs[1].compression.secondOrder);
    // Without compression more points are stored for the same circuit, while the voltage checked
    // next stays the same.
    EXPECT_GT(RawDataset(scratch / "a.raw").RowCount(), compressedRows);
    EXPECT_NEAR(OutputAt(1e-3), 1 - std::exp(-1), 1e-3);
}

TEST_F(NetlistWindowTest, OperatingPointIsListed) {
    Open("Divider\nV1 in 0 3\nR1 in out 1k\nR2 out 0 2k\n.op\n");
    // The divider gives 3 V * 2k / (1k + 2k) = 2 V. With .op alone there is a listing and no
    // waveform window.
    WillReadListing("V\\(out\\): +2 +voltage");
    RunToEnd();
    EXPECT_FALSE(Waveforms());
    EXPECT_TRUE(view->Results().OperatingPoint());
}

TEST_F(NetlistWindowTest, FatalErrorIsShownOnceAndFreesTheLockEvenUnderDebugop) {
    for (const std::string options : {"", ".options debugop\n"}) {
        // Two sources hold node a at 1 V and at 2 V, which has no solution. The second round uses
        // another file name, as the first window is still open.
        Open("Short\nV1 a 0 1\nV2 a 0 2\n.op\n" + options, options.empty() ? "a.cir" : "b.cir");
        RunToEnd();
        ASSERT_EQ(user.messages.size(), 1U);
        EXPECT_EQ(user.messages[0].title, "Spice Error");
        WillReadListing("Fatal Error: ");
        Execute(cmd::kViewErrorLog);
        // Cleared so that the next round again finds exactly one message.
        user.messages.clear();
    }
}

TEST_F(NetlistWindowTest, EscMovesTheEngineOnOnlyWhileItOffersTo) {
    // These flags are shared between the test and the engine's thread, hence atomic.
    std::atomic<bool> offering = false;
    std::atomic<bool> heededEarly = false;
    std::atomic<bool> heeded = false;
    Context().Runs().SetEngine([&](const RunRequest&, EngineHost&, RunControl& control) {
        const auto await = [&control](const std::atomic<bool>& flag) {
            // Gives up after 10000 waits of at least 1 ms, or as soon as a halt is requested, so a
            // failure cannot block the test for ever.
            for (int tick = 0; tick < 10000 && !flag && !control.haltRequest; ++tick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        await(offering);
        heededEarly = control.escapeSkipRequest.load();
        control.escapeSkipOffered = true;
        await(control.escapeSkipRequest);
        heeded = control.escapeSkipRequest.load();
        return RunResult{};
    });
    Open(std::string(kLowPass) + ".op\n");
    Execute(cmd::kRun);
    // This key press comes before the engine offers to move on and must have no effect. The events
    // are settled before offering is set, so it cannot be mistaken for the second press.
    Press("Escape");
    SettleEvents();
    offering = true;
    ASSERT_TRUE(WaitUntil([this] {
        const RunControl* control = Context().Runs().Control();
        // Control() can be null, so it is checked before the flag is read.
        return control && control->escapeSkipOffered;
    }));
    Press("Escape");
    AwaitEnd();
    EXPECT_FALSE(heededEarly);
    EXPECT_TRUE(heeded);
}

TEST_F(NetlistWindowTest, MissingModelAsksWhetherToGoOn) {
    Open("Load\nI1 0 out 1m\nR1 out 0 nosuch 1k\n.tran 1m\n");
    // Cancel comes first, so that there are no waveforms from an earlier run to be mistaken for a
    // result.
    for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
        user.WillAnswer(answer);
        WillReadListing("nosuch");
        RunToEnd();
        EXPECT_EQ(Waveforms() != nullptr, answer == Answer::Ok);
    }
    EXPECT_THAT(user.MessageTexts(), testing::SizeIs(2));
}

TEST_F(NetlistWindowTest, ResultsNeverReplaceOrDeleteTheNetlist) {
    settings.operation.deleteLogFiles = AutoDelete::Yes;
    const std::string text = std::string(kLowPass) + ".tran 1m\n";
    // The netlist bears the name that its own log would get, and log files are set to be deleted.
    // Neither writing the log nor closing the window may touch it.
    Open(text, "x.log");
    RunToEnd();
    EXPECT_EQ(user.messages.size(), 1U);
    Execute(cmd::kClose);
    EXPECT_EQ(scratch.Read("x.log"), text);
}

TEST_F(NetlistWindowTest, NetlistThatCannotBeSavedIsNotRun) {
    Open(std::string(kLowPass) + ".tran 1m\n");
    // Changes the text, so the run has to save it first; the directory put in the file's place
    // then makes that fail.
    Type("*");
    fs::remove(scratch / "a.cir");
    fs::create_directory(scratch / "a.cir");
    RunToEnd();
    EXPECT_THAT(user.MessageTexts(),
                testing::Contains("Trouble writing file back to disk for spice RUN"));
    EXPECT_FALSE(FileExists(scratch / "a.raw"));
    // The failed start must not keep the run lock, or Run would stay disabled.
    EXPECT_TRUE(Context().Commands().State(cmd::kRun).enabled);
}

TEST_F(NetlistWindowTest, UntitledNetlistIsNamedFirst) {
    view = static_cast<CNetListView*>(
        &Documents().New(*Context().Template(TemplateId::Netlist))->GetView());
    Type("t\nI1 0 a 1\nR1 a 0 1\n.tran 1");
    // No name is chosen, so the run is dropped without a message. With a name, the results take it
    // over as named.raw.
    user.WillChooseFiles({});
    RunToEnd();
    EXPECT_TRUE(user.messages.empty());
    user.WillChooseFiles({scratch / "named.cir"});
    RunToEnd();
    EXPECT_TRUE(FileExists(scratch / "named.raw"));
}

TEST_F(NetlistWindowTest, LiveDisplayCatchesUpAfterPauses) {
    Open(kEndless);
    Execute(cmd::kRun);
    AwaitMoreRows();
    Execute(cmd::kPause);
    EXPECT_FALSE(Context().Commands().State(cmd::kHalt).enabled);
    Execute(cmd::kPauseMarching);
    // While a run is paused, this command continues it. The display stays paused, so the file may
    // grow but the rows shown may not.
    Execute(cmd::kRun);
    const auto size = fs::file_size(scratch / "a.raw");
    const std::size_t rows = ShownRows();
    WaitUntil([&] { return fs::file_size(scratch / "a.raw") > size; });
    EXPECT_EQ(ShownRows(), rows);

    Execute(cmd::kRestartMarching);
    AwaitMoreRows();
    Execute(cmd::kClearWaveforms);
    // The offset rises above 0 once the clearing has taken effect; new rows are counted from then
    // on.
    ASSERT_TRUE(WaitUntil([this] { return Waveforms()->Dataset().Header().offset > 0; }));
    AwaitMoreRows();
    Execute(cmd::kHalt);
    AwaitEnd();
    // Once the run has ended, the window must hold as many rows as the file.
    EXPECT_EQ(ShownRows(), RawDataset(scratch / "a.raw").RowCount());
}

TEST_F(NetlistWindowTest, ClosingAWindowOrTheProgramEndsTheRun) {
    settings.operation.deleteRawFiles = AutoDelete::Yes;
    Open(kEndless);
    Execute(cmd::kRun);
    AwaitMoreRows();
    // Closing the waveforms ends the run but leaves the netlist open, so one document remains.
    Waveforms()->Close();
    AwaitEnd();
    EXPECT_EQ(Documents().All().size(), 1U);

    Execute(cmd::kRun);
    AwaitMoreRows();
    Execute(cmd::kPause);
    // A paused run must end as well when its netlist closes. Nothing is awaited here: the windows
    // and the raw file have to be gone when the command returns.
    Execute(cmd::kClose);
    EXPECT_TRUE(Documents().All().empty());
    EXPECT_FALSE(FileExists(scratch / "a.raw"));

    Open(kEndless);
    Execute(cmd::kRun);
    AwaitMoreRows();
    // The lock is checked right after closing, so the frame must have ended the run by the time
    // close() returns.
    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(Context().Runs().IsRunLocked());
}

}  // namespace
}  // namespace vorna
