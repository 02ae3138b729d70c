/*
 * Checks how traces are probed, coloured, found again and read from a file. Each test fills a plot
 * through the fixture, changes it with calls such as ProbeTrace, EditTrace or Add, and reads the
 * panes back. State builds up within a test, so the order of its steps matters.
 */
#include "tests/waveform/viewer/model/plot_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using Traces = PlotTest;

TEST_F(Traces, ASecondProbeInARowIsolatesTheTraceInItsColour) {
    Show(StepResponse(), {"V(in)", "V(out)"});
    const TraceColor color = Pane().traces[1].color;
    EXPECT_FALSE(ProbeTrace(plot, "V(out)", false, true));
    EXPECT_TRUE(ProbeTrace(plot, "I(R1)", false, true));
    // I(R1) came in between, so this counts as a first probe again; the next, differing only in
    // case, is the second in a row.
    EXPECT_FALSE(ProbeTrace(plot, "V(out)", false, true));
    EXPECT_TRUE(ProbeTrace(plot, "v(OUT)", false, true));
    EXPECT_THAT(TraceTexts(), ElementsAre("V(out)"));
    EXPECT_EQ(Pane().traces[0].color, color);
    EXPECT_TRUE(ProbeTrace(plot, "V(out)", true, true));
    EXPECT_FALSE(plot.HasTraces());
}

TEST_F(Traces, ColoursAreSharedEvenlyButChosenOnesStay) {
    Load(StepResponse());
    for (int gain = 0; gain < 13; ++gain) Add({std::to_string(gain) + "*V(out)"});
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(Pane().traces[i].color.index, 2 + i % 12);

    EditTrace(plot, Pane(), 0, "", {2, true});
    // Trace 5 held colour 2 + 5 = 7. Trace 0 keeps its chosen 2, so trace 12, which shared it,
    // moves to the freed 7.
    DeleteTrace(plot, Pane(), 5, true);
    EXPECT_EQ(Pane().traces.front().color.index, 2u);
    EXPECT_EQ(Pane().traces.back().color.index, 7u);

    plot.AddPane();
    Add({"3*v(out)"});
    // Trace 3 of the first pane has this expression, and its colour is 2 + 3 = 5.
    EXPECT_EQ(Pane().traces[0].color.index, 5u);
}

TEST_F(Traces, AreFoundAgainByTextAfterANewRun) {
    Show(StepResponse(), {"V(in)", "V(out)", "2*V(out)", "I(R1)"});
    plot.SetDataset(nullptr);
    Paint();
    Load(FrequencyResponse());
    plot.RefreshAfterDocumentUpdate();
    EXPECT_THAT(TraceTexts(), ElementsAre("V(out)", "2*V(out)"));
    EXPECT_EQ(Pane().traces[0].color.index, 3u);
    EXPECT_EQ(Pane().traces[0].variableIndex, 1u);
    EXPECT_EQ(Pane().yAxes[0].unitText, "dB");
    EXPECT_THAT(Pane().xAxis, HasLimits(1, 1e5));
}

TEST_F(Traces, OnlyTheirVariablesAreReadFromTheFile) {
    const ScratchDirectory directory;
    const RawHeader header = MakeHeader(kTransientPlot, {"time", "V(a)", "V(b)", "V(c)"});
    const auto path = WriteRows(directory / "run.raw", header, {0, 1, 2, 3, 1, 4, 5, 6});
    Show(RawDataset(path), {"-V(b)"});
    EXPECT_THAT(Pane().yAxes[0], HasLimits(-5.1, -1.8));
    EXPECT_FALSE(dataset->IsLoaded(1));

    std::string message;
    plot.Data().showError = [&](const std::string& text) { message = text; };
    // Cutting the file is noticed only now because V(c) had not been read before.
    std::filesystem::resize_file(path, 10);
    Add({"V(c)"});
    EXPECT_EQ(message, "Trouble reading waveform file: " + path.string());
}

}  // namespace
}  // namespace vorna
