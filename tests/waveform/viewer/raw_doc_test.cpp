/*
 * Drives waveform documents in real windows: reloading after another run, saved plot settings,
 * minimised windows, generated files, and a plot that grows while its run is going on. The first
 * tests simulate a netlist and then work on `view`, which each opening points at the newest
 * window. LivePlot instead writes the rows itself and is also the owner of the window, so the
 * commands that steer a run end up in its `requests` and `marching`.
 */
#include "base/file.h"
#include "base/path.h"
#include "platform/documents/child_frame.h"
#include "tests/waveform/viewer/support/plot_window_test.h"
#include "waveform/data/file/raw_writer.h"

namespace vorna {
namespace {

using namespace cmd::plot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using WaveformDocument = PlotWindowTest;

TEST_F(WaveformDocument, ProbedTracesOutliveAnotherRunUnlessTheirNodesAreGone) {
    Show(kLowPass + "R2 out extra 1\n .tran 0 5m", {});
    CRawDoc& document = view->Doc();
    EXPECT_FALSE(document.AddProbeTrace("V(nowhere)"));
    for (const char* text : {"V(in,out)", "V(extra)", "I(R1)"}) {
        EXPECT_TRUE(document.AddProbeTrace(text));
    }
    // The new netlist has no R2 and so no node `extra`, which drops V(extra). The run is now an AC
    // analysis, hence the decibel axis.
    ASSERT_TRUE(document.ReloadRawFile(Simulate(kLowPass + ".ac dec 10 1 1k")));
    EXPECT_THAT(TraceTexts(), ElementsAre("V(in,out)", "I(R1)"));
    EXPECT_EQ(Pane().yAxes[0].mode, AxisMode::Decibel);

    // A failed reload must leave the traces alone: the removal below still finds I(R1) and leaves
    // V(in,out).
    EXPECT_FALSE(document.ReloadRawFile(scratch / "missing.raw"));
    document.AddProbeTrace("I(R1)", ProbeAction::Remove);
    EXPECT_THAT(TraceTexts(), ElementsAre("V(in,out)"));
}

TEST_F(WaveformDocument, SavedSettingsBringBackTracesAtOnceAndLimitsOnReload) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    Execute(kAddPane);
    view->Doc().AddProbeTrace("V(in)*I(R1)");
    Drag(At(1e-3, 0.8), At(3e-3, 0.4));
    Press("Ctrl+S");
    // Read back from the axis instead of assumed to be 3e-3, because the drag ends on a whole
    // pixel.
    const double zoomedEnd = Pane().xAxis.high;

    Open(scratch / "case.raw");
    EXPECT_THAT(TraceTexts(1), ElementsAre("V(in)*I(R1)"));
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 5e-3);
    Execute(kReloadSettings);
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, zoomedEnd);

    // This run replaces the transient one under the same name, so the saved settings no longer
    // fit. Opening stays silent about that; only the explicit command reports it.
    Show(kLowPass + ".ac dec 10 1 1k", {});
    EXPECT_THAT(user.messages, IsEmpty());
    Execute(kReloadSettings);
    EXPECT_THAT(user.MessageTexts(), ElementsAre(HasSubstr("No plot setting available for a AC")));
    EXPECT_FALSE(State(kReloadSettings).enabled);
}

TEST_F(WaveformDocument, RequestsOfASchematicBringAMinimisedWindowBack) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    CChildFrame& frame = *view->Frame();
    frame.showMinimized();
    view->Doc().AutorangeY();
    EXPECT_FALSE(frame.isMinimized());

    frame.showMinimized();
    // The check inside the handler shows that the window is back before the dialog appears, not
    // merely after it has closed.
    user.WillUseDialog([&](QDialog& dialog) {
        EXPECT_FALSE(frame.isMinimized());
        dialog.reject();
    });
    view->Doc().PickVisibleTraces();
    EXPECT_FALSE(frame.isMinimized());
}

TEST_F(WaveformDocument, AGeneratedFftFileIsDeletedWithItsWindowIfTheUserAgrees) {
    settings.operation.deleteFftFiles = AutoDelete::Ask;
    const fs::path file = Simulate(kLowPass + ".ac dec 10 1 1k");
    // No has to come first, since the file must survive to be opened the second time.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        Open(file, {.generatedFft = true});
        user.WillAnswer(answer);
        Execute(cmd::kClose);
        EXPECT_EQ(FileExists(file), answer == Answer::No);
    }
}

/// Plays the part of a run that writes the ramp V(a) = time, a row each second.
class LivePlot : public PlotWindowTest, public WaveformOwner {
protected:
    LivePlot() {
        // Base classes and members are built before this body, so `scratch` and `writer` are ready
        // when the window opens.
        Open(scratch / "live.raw", {.owner = this, .running = true});
        view->Doc().OnMarchingInitialize(scratch / "live.raw");
    }
    // The window was given this object as its owner, so it has to go while the object is still
    // whole; the base destructor runs only after the members here are gone.
    ~LivePlot() override { context.Documents().DestroyAll(); }

    void RunUntil(double end) {
        std::vector<double> rows;
        // `time` carries on between calls and `end` is included: RunUntil(100) writes the 101 rows
        // 0 to 100, and RunUntil(200) goes on at 101.
        for (; time <= end; ++time) {
            writer.WriteRow(std::array{time, time});
            rows.insert(rows.end(), 2, time);
        }
        // Flushed first, so that the rows have left the writer when the document hears of them.
        writer.Flush();
        view->Doc().OnMarchingUpdate(rows);
    }

    void RunSimulation() override { requests.push_back("run"); }
    void HaltSimulation() override { requests.push_back("halt"); }
    void AbortSimulation() override { requests.push_back("abort"); }
    bool IsMarching() const override { return marching; }
    void SetMarching(bool on) override { marching = on; }

    static RawHeader Header() {
        RawHeader header;
        header.plotName = kTransientPlot;
        header.variables = {{"time", "time"}, {"V(a)", "voltage"}};
        return header;
    }

    RawWriter writer{scratch / "live.raw", Header()};
    double time = 0;
    bool marching = true;
    std::vector<std::string> requests;
};

TEST_F(LivePlot, GrowsWithTheRunHoldsAZoomAndEndsLikeTheReopenedFile) {
    RunUntil(100);
    RunUntil(200);
    const PlotAxis roomy = Pane().xAxis;
    // The next step needs room to spare: rows up to 210 must fit without moving the axis.
    ASSERT_GT(roomy.high, 210);
    RunUntil(210);
    EXPECT_EQ(Pane().xAxis, roomy);
    EXPECT_TRUE(HasColorNear(At(208, 208), 2));

    // Converted before more rows arrive, so the release hits the pixel where (100, 20) lay when
    // the drag began, whatever the axes do meanwhile.
    const QPoint corner = At(100, 20);
    MouseDown(At(20, 100));
    RunUntil(400);
    MouseUp(corner);
    RunUntil(600);
    EXPECT_NEAR(Pane().xAxis.high, 100, 10);
    Execute(kZoomToFit);
    RunUntil(1000);
    EXPECT_GE(Pane().xAxis.high, 1000);

    view->Doc().SetRunning(false);
    view->Doc().RefreshViews();
    // Taken before Open, which points `view` at another window.
    const QImage live = Picture();
    Open(scratch / "live.raw");
    EXPECT_EQ(Picture(), live);
}

TEST_F(LivePlot, SteersItsRun) {
    EXPECT_FALSE(State(cmd::kRun).enabled);
    Execute(cmd::kPauseMarching);
    EXPECT_FALSE(marching);
    Execute(cmd::kRestartMarching);
    Press("Ctrl+H");
    Execute(cmd::kClose);
    EXPECT_THAT(requests, ElementsAre("halt", "abort"));
}

}  // namespace
}  // namespace vorna
