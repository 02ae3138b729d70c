/*
 * Checks that a window's plot settings survive being written to text or a file and read back, and
 * that the undo history restores the same settings. CaptureWindowSettings is the common ground:
 * its result is formatted, saved, applied again or compared state by state. A settings file has a
 * section for each kind of plot, and a reader names the section it wants. Malformed text ends in
 * an exception, whose message the tests obtain through ErrorOf.
 */
#include "base/file.h"
#include "tests/waveform/viewer/model/plot_fixture.h"
#include "waveform/viewer/model/annotations.h"
#include "waveform/viewer/model/commands/axis_commands.h"
#include "waveform/viewer/model/commands/zoom_commands.h"
#include "waveform/viewer/model/settings/plot_settings_file.h"

namespace vorna {
namespace {

/// Every kind of line a section can have; one unit holds a byte beyond ASCII.
constexpr std::string_view kEveryKey = R"plt([Transient Analysis]
{
   Npanes: 2
   Active Pane: 1
   {
      traces: 2 {524290,0,"V(a) + V(b)"} {1114115,1,"I(R1)"}
      Parametric: "V(in)"
      X: ('m',1,0,0.0005,0.005)
      Y[0]: (' ',1,-1.2345678,0.1,1)
      Y[1]: ('_',0,1e-06,0,1e+308)
      Volts: (' ',0,0,1,0,0.1,1)
      Amps: ('_',1,1,0,1e-06,0,1)
      Units: "" ('K',0,0,2,0,100,1000)
      Units: "V/Hz)plt"
                                       "\xBD"
                                       R"plt(" ('n',2,0,-1,1e-09,0,1e-06)
      Log: 1 0 1
      LargePixels: 1
      GridStyle: 1
      PltMag: 1
      PltPhi: 1
      PltDel: 1
      NeyeDiagPeriods: 3
      EyeDiagram: 1
      DontViewEyeDiag: 1
      EyeDiagPeriod: 1e-06
      EyeDiagDelay: 2e-07
      Line: "V" 1 0 (0,0) (0.001,0.5)
      Arrow: "A" 3 2 (1,2) (3,4)
      Circle: "V" 1 0 (1,2) (3,4)
      Rectangle: "V" 1 4 (1,2) (3,4)
      Text: "V" 13 (0.002,0.25) ;a "note"; with: marks
   },
   {
      traces: 0
      X: ('_',0,1,0,10)
      Y[0]: (' ',0,0,1,10)
      Y[1]: (' ',0,0,1,10)
      Log: 0 0 0
      PltReal: 1
      PltImag: 1
      Representation: 2
   }
}
)plt";

// Wraps lines for one pane in a section that is valid but untidy: the names are in lower case, the
// line ends are mixed and a comment looks like an X line. A reader that is strict about any of
// these fails the tests that expect success.
std::string FileWith(const std::string& paneLines) {
    return "[transient analysis]\r\n{\r\n npanes: 1\n {\n; X: a comment\n" + paneLines +
           "\n }\n}\n";
}

class PlotHistory : public PlotTest {
protected:
    // Turns the whole window into text, so that two states compare with a single string
    // comparison.
    std::string Snapshot() { return FormatPlotSettings(plot.CaptureWindowSettings(), "plot"); }
};

TEST(PlotSettingsFile, EveryKeyIsWrittenAsItWasRead) {
    const PlotSettings settings = ReadPlotSettings(kEveryKey, kTransientPlot);
    // The comparison covers each character, so the order of keys, the spacing, the number format
    // and the byte beyond ASCII all have to come back unchanged.
    EXPECT_EQ(FormatPlotSettings(settings, kTransientPlot), kEveryKey);
    EXPECT_EQ(settings.panes[0].traces[1].color, (TraceColor{3, true}));
    EXPECT_EQ(settings.panes[0].xAxis.high, 0.005);
}

TEST(PlotSettingsFile, MalformedAndOutOfRangeValuesAreRefused) {
    const auto errorOf = [](const std::string& text) {
        return ErrorOf([&] { ReadPlotSettings(text, kTransientPlot); });
    };
    // These values have a known key but are of the wrong type, too few, or out of range. The huge
    // and negative trace counts must be refused before they are used as a size.
    for (const char* line :
         {"traces: 1 {2,99,\"V(a)\"}", "traces: 1 {99,0,\"V(a)\"}", "traces: 2000000000",
          "traces: -1", "x: ('m',1,0,1)", "Y[0]: (' ',1,nan,1,1)", "Log: 0 0", "Log: 0 7 0",
          "Volts: (' ',0,0,1,0,1)", "GridStyle: on", "Nyquist: 3", "Line: \"V\" 99 0 (0,0) (1,1)",
          "Text: \"V\" 1 (0) ;a"}) {
        EXPECT_EQ(errorOf(FileWith(line)), "Plot setup file syntax Error") << line;
    }
    // These are tolerated: a count larger than the traces that follow, a key without a value, an
    // unknown key and a line without a colon.
    for (const char* line :
         {"traces: 3 {2,0,\"V(a)\"}", "GridStyle:", "Line: 1", "Other: 1", "x"}) {
        EXPECT_EQ(errorOf(FileWith(line)), "no error") << line;
    }
    EXPECT_EQ(errorOf(""), "Plot setup file syntax Error");
    // An enormous pane count gives the same syntax error as an empty text.
    EXPECT_EQ(errorOf("[Transient Analysis]\n{\nNpanes: 999999999\n}"), errorOf(""));
    // A well-formed file that only lacks the wanted section gets a message of its own, naming the
    // plot.
    EXPECT_EQ(errorOf("[AC Analysis]\n"), "No plot setting available for a Transient Analysis");
}

TEST(PlotSettingsFile, ASectionCutShortIsRefused) {
    // The text is cut behind its last brace, because losing just the final line break would still
    // leave a complete section.
    const std::string_view whole = kEveryKey.substr(0, kEveryKey.rfind('}') + 1);
    // Starts at the end of the first line, so the section name is complete in each piece and the
    // failure comes from the missing rest.
    for (std::size_t length = whole.find('\n'); length < whole.size(); ++length) {
        const std::string_view cut = whole.substr(0, length);
        EXPECT_EQ(ErrorOf([&] { ReadPlotSettings(cut, kTransientPlot); }),
                  "Plot setup file syntax Error")
            << cut;
    }
    // The whole text passes, which shows that the failures above come from the cut alone.
    EXPECT_EQ(ErrorOf([&] { ReadPlotSettings(whole, kTransientPlot); }), "no error");
}

TEST_F(PlotHistory, AnEyeWithoutAPeriodIsNotFolded) {
    Load(StepResponse());
    plot.ApplyPlotSettings(
        ReadPlotSettings(FileWith("traces: 1 {2,0,\"V(out)\"}\nEyeDiagram: 1"), kTransientPlot));
    Paint();
    // Without a period the time is drawn as it is: 1 ms of 5 ms is a fifth of 1000 pixels, 100 +
    // 200 = 300. The eye setting in the file has no effect on it.
    EXPECT_EQ(Pane().FoldedXToPixel(1e-3), 300);
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0, 1));
}

TEST_F(PlotHistory, LimitsWithoutALogarithmAreMadeAgainOnLogarithmicAxes) {
    // In the first case the vertical limits run from -60 to 0, and in the second both axes start
    // at 0. None of these ends has a logarithm.
    const struct {
        std::function<RawDataset()> data;
        const char* keys;
    } cases[] = {
        {FrequencyResponse,
         "X: ('_',0,1,0,100000)\nY[0]: (' ',0,-60,10,0)\nY[1]: (' ',0,-90,10,0)\nLog: 1 2 0"},
        {[] { return StepResponse(); },
         "X: ('_',0,0,0.001,0.005)\nY[0]: (' ',0,0,0.1,1)\nLog: 1 1 0"},
    };
    for (const auto& [data, keys] : cases) {
        SCOPED_TRACE(keys);
        Load(data());
        const std::string pane = std::string("traces: 1 {2,0,\"V(out)\"}\n") + keys;
        // The transient section is read even for the frequency data, because it is the one that
        // FileWith writes.
        plot.ApplyPlotSettings(ReadPlotSettings(FileWith(pane), kTransientPlot));
        Paint();
        for (const PlotAxis& axis : {Pane().xAxis, Pane().yAxes[0]}) {
            // The mode has to stay logarithmic. Falling back to a linear axis would also give
            // valid limits, but would lose the saved setting.
            EXPECT_NE(axis.mode, AxisMode::Linear);
            EXPECT_GT(axis.low, 0);
            EXPECT_GT(axis.high, axis.low);
        }
    }
}

TEST_F(PlotHistory, ASavedWindowComesBackBesideOtherPlots) {
    const ScratchDirectory directory;
    const auto path = DefaultPlotSettingsPath(directory / "rc.raw");
    Show(StepResponse(), {"V(out)", "I(R1)", "(V(in) - V(out))*I(R1)"});
    ZoomToBox(plot, Pane(), {300, 100}, {700, 400});
    AddAnnotation(Pane(), {{.kind = AnnotationKind::Arrow, .unit = "W"}, {200, 200}, {333, 300}});
    plot.AddPane();
    Add({"V(in)"});
    const std::string saved = Snapshot();
    // The axis itself is kept as well, because the snapshot holds only its printed text.
    const PlotAxis power = plot.Panes()[0].yAxes[2];

    const PlotSettings other{{PaneSettings{}}};
    // Both sections exist before the window is saved, so the third call has to replace the first
    // section and leave the other alone.
    SavePlotSettings(path, other, kTransientPlot);
    SavePlotSettings(path, other, kAcPlot);
    SavePlotSettings(path, plot.CaptureWindowSettings(), kTransientPlot);
    // Only the outer brace of a section stands alone at the start of a line, since those of panes
    // are indented. Two of them mean that the section was replaced and not added again.
    EXPECT_EQ(std::ranges::count(SplitLines(ReadFile(path)), "{"), 2);
    // Applying the empty pane first clears the window, so the later match can't come from what was
    // still there.
    plot.ApplyPlotSettings(LoadPlotSettings(path, kAcPlot));
    EXPECT_FALSE(plot.HasTraces());
    plot.ApplyPlotSettings(LoadPlotSettings(path, kTransientPlot));
    EXPECT_EQ(Snapshot(), saved);
    EXPECT_EQ(plot.Panes()[0].yAxes[2], power);
}

TEST_F(PlotHistory, EveryChangeIsUndoneAndRedone) {
    Show(StepResponse(), {"V(out)"});
    // The changes build on each other and their order matters: the zoom back needs the zoom, the
    // move needs the added pane as its target, and the deletion then removes the pane the trace
    // came from.
    const std::function<void()> changes[] = {
        [&] { ProbeTrace(plot, "I(R1)", false, true); },
        [&] {
            ZoomToBox(plot, Pane(), {300, 100}, {700, 400});
        },
        [&] { ZoomBack(plot, Pane()); },
        [&] {
            EditTrace(plot, Pane(), 0, "V(out)*I(R1)", {9, true});
        },
        [&] { ResetColors(plot); },
        [&] { SetHorizontalQuantity(plot, Pane(), "V(out)"); },
        [&] { plot.AddPane(); },
        [&] { MoveTrace(plot, plot.Panes()[0], 0, Pane()); },
        [&] { plot.DeletePane(0); }};
    // The first entry is the state before the changes, so nine changes give ten states, and state
    // n is the one after n changes.
    std::vector<std::vector<PaneSettings>> states{plot.CaptureWindowSettings().panes};
    for (const auto& change : changes) {
        change();
        // A change can alter the axes and the layout, and the next zoom is given in pixels, so the
        // pane is painted before the state is recorded.
        Paint();
        states.push_back(plot.CaptureWindowSettings().panes);
    }
    // The condition lowers the index before the body runs, so the comparison starts at the last
    // state but one and ends at state 0 without the unsigned index wrapping inside the loop.
    for (std::size_t state = states.size() - 1; state-- > 0;) {
        ASSERT_TRUE(plot.UndoPlot());
        EXPECT_TRUE(plot.CaptureWindowSettings().panes == states[state]) << state;
    }
    for (std::size_t state = 1; state < states.size(); ++state) {
        ASSERT_TRUE(plot.RedoPlot());
        EXPECT_TRUE(plot.CaptureWindowSettings().panes == states[state]) << state;
    }
    // A new change after an undo discards what could have been redone, since that state no longer
    // follows from the present one.
    plot.UndoPlot();
    ResetColors(plot);
    EXPECT_FALSE(plot.RedoPlot());
}

TEST(PlotUndo, KeepsAsManyChangesAsTheHistorySize) {
    // A model starts with one pane, and four additions make five. A history of 2 takes back the
    // last two and leaves three, while a history of 0 takes back none.
    for (const std::size_t historySize : {0, 2}) {
        PlotModel plot(historySize);
        for (int pane = 1; pane < 5; ++pane) plot.AddPane();
        while (plot.UndoPlot()) continue;
        EXPECT_EQ(plot.Panes().size(), 5 - historySize);
    }
}

}  // namespace
}  // namespace vorna
