/*
 * Checks how waveform data is divided into steps, interpolated, and named. Small datasets and log
 * texts are built in place, with values chosen so that each expected number can be worked out by
 * hand.
 */
#include "tests/waveform/data/sample_data.h"
#include "waveform/data/interpolation.h"
#include "waveform/data/pin_currents.h"
#include "waveform/data/step_table.h"
#include "waveform/data/trace_names.h"

namespace vorna {
namespace {

TEST(Dataset, StepsStartWhereTheAbscissaTurnsBack) {
    for (const double sign : {1, -1}) {
        RawDataset dataset(MakeHeader(kDcSweepPlot, {"v1"}, {.stepped = true}));
        EXPECT_EQ(dataset.CountSteps(), 0u);
        // Steps start at rows 0, 4 and 8, where the value falls back to 0; equal neighbours start
        // none. The negative sign mirrors the values and must give the same steps.
        for (const double x : {0, 0, 1, 2, 0, 1, 1, 2, 0}) dataset.AppendRows(Values{sign * x});
        EXPECT_EQ(dataset.IsAxisAscending(), sign > 0);
        EXPECT_EQ(dataset.CountSteps(), 3u);
        EXPECT_EQ(dataset.CountStepsBefore(3), 0u);
        EXPECT_EQ(dataset.CountStepsBefore(4), 1u);
        EXPECT_EQ(dataset.StepStartIndex(6), 4u);
        EXPECT_EQ(dataset.StepEndIndex(6), 7u);
        // Step 1 holds 0, 1, 1, 2 in rows 4 to 7. For 1.5 the answer is row 6, the later of the
        // two equal ones, counted from the start of the dataset.
        EXPECT_EQ(dataset.FindRow(dataset.StepRows(1), sign * 1.5), 6u);
    }
    EXPECT_EQ(MakeDataset(MakeHeader(kTransientPlot, {"time"}), {0, -1, 2}).CountSteps(), 0u);
}

TEST(Interpolation, FollowsLinesAndParabolasAndStaysInsideTheRows) {
    // A negative abscissa marks the middle point of a parabola. Rows 0 to 2 are the points (0,0),
    // (1,1) and (3,9) of y = x², so 0.5 gives 0.25 and 2 gives 4.
    const Values x{0, -1, 3, 4, 4};
    const Values y{0, 1, 9, 5, 7};
    EXPECT_DOUBLE_EQ(InterpolateDoubleTrace(x, y, 0, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(InterpolateDoubleTrace(x, y, 1, 2), 4);
    EXPECT_DOUBLE_EQ(InterpolateDoubleTrace(x, y, 2, 3.5), 7);
    EXPECT_EQ(InterpolateDoubleTrace(x, y, 3, 4), 5);
    EXPECT_EQ(InterpolateDoubleTrace(x, y, 4, 4), 7);
    // Without a usable middle point the outer two are joined by a line, so 2 gives 9 * 2 / 3 = 6.
    EXPECT_DOUBLE_EQ(InterpolateDoubleTrace(x, Values{0, NAN, 9, 5, 7}, 0, 2), 6);
    // A growing file may end in the middle of a parabola.
    EXPECT_DOUBLE_EQ(InterpolateDoubleTrace(std::span(x).first(2), y, 0, 0.5), 0.5);
}

TEST(StepTable, ReadsLinesByPosition) {
    // The first line with parameters names the columns and later lines fill them by position, so
    // "y=2 z=3" after "x=1k" shows as X=2. A seventh parameter is dropped.
    const struct {
        std::vector<const char*> lines;
        const char* lastRow;
    } kCases[] = {
        {{"temp=27 r=1000", "temp=50 r=3300\r"}, "Temp=50 R=3.3K  (Run: 2/2)"},
        {{"  a =1   b=2"}, "A=1 B=2  (Run: 1/1)"},
        {{"a= 1 b=2"}, "A=0 1 b=2  (Run: 1/1)"},
        {{"", "x=1k", "y=2 z=3"}, "X=2  (Run: 2/2)"},
        {{"=5 b=2"}, " B=2  (Run: 1/1)"},
        {{"a=1 b=2 c=3 d=4 e=5 f=6 g=7"}, "A=1 B=2 C=3 D=4 E=5 F=6  (Run: 1/1)"},
    };
    const ScratchDirectory scratch;
    for (const auto& [lines, lastRow] : kCases) {
        // Neither an upper-case nor an indented .step counts as a run.
        std::string log = ".STEP no=1\n .step no=2\n";
        for (const char* line : lines) log += fmt::format(".step {}\nother text\n", line);
        const StepTable table = ReadStepTable(scratch.Write("run.log", log));
        EXPECT_EQ(table.FormatStepRow(table.RunCount() - 1, {}), lastRow);
    }
    EXPECT_EQ(ReadStepTable(scratch / "missing.log").RunCount(), 0u);
}

TEST(TraceNames, AreListedInOrder) {
    const char* kOrdered[] = {"V(3)",    "V(12)",   "V(a2)",   "V(a10)",     "V(zz)",
                              "V(x1:n)", "V(N001)", "V(N010)", "V(x1:n005)", "V(NC_01)",
                              "I(R2)",   "I(R10)",  "I(a:R1)"};
    for (std::size_t i = 0; i < std::size(kOrdered); ++i) {
        // Comparing all pairs, equal ones included, also shows that the order holds both ways
        // round.
        for (std::size_t j = 0; j < std::size(kOrdered); ++j) {
            EXPECT_EQ(CompareTraceNames(kOrdered[i], kOrdered[j]) < 0, i < j)
                << kOrdered[i] << kOrdered[j];
        }
    }
    EXPECT_EQ(ParseParenthesizedNumber("V)x("), 0);
    EXPECT_EQ(ParseParenthesizedNumber("V(1a)"), std::nullopt);
    EXPECT_FALSE(IsGeneratedNodeName("V(N0002)") || IsGeneratedNodeName("V(NC_7)") ||
                 IsGeneratedNodeName("V"));
}

TEST(PinCurrents, TakeTheNamesOfTheSymbolsPins) {
    RawHeader header = MakeHeader(kTransientPlot, {"time", "Ix(u1:1)", "Ix(u1:2)", "Ix(u1:3)"});
    header.backannotations = {{"u1", {"1", "2", "3"}}};
    RawDataset dataset(header);
    // The second pass meets names already changed and must leave them so. Pin 1 becomes "2", the
    // former name of pin 2, so the two must not be confused, and the empty name leaves pin 3
    // alone.
    for (int repeat = 0; repeat < 2; ++repeat) {
        RenamePinCurrents(dataset, "XU1", std::vector<std::string>{"2", "In+", ""});
        EXPECT_EQ(dataset.FindVariable("ix(XU1:2)"), 1u);
        EXPECT_EQ(dataset.Variables()[2].name, "Ix(u1:In+)");
        EXPECT_EQ(dataset.Variables()[3].name, "Ix(u1:3)");
    }
    const BusPinCurrent bus = IsValidPinCurrent("Ix(u1:x2:D[0:7])").value();
    EXPECT_EQ(bus.prefix + '|' + bus.bus, "Ix(u1:x2:|D[0:7]");
    EXPECT_FALSE(IsValidPinCurrent("Ix(u1:D[3])"));
}

}  // namespace
}  // namespace vorna
