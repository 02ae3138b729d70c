/*
 * Drives the schematic window with clicks, moves, keys and commands, and checks which expressions
 * probing offers and plots and what values the results give them. The fixture opens a sheet from
 * text records, a run fills a dataset, and the tests then read the status line, the trace texts
 * and computed samples. Answers to dialogs are set up before the step that raises them. The first
 * tests call the naming functions directly and need no run; later ones cover blocks, arrays,
 * buses, noise and the choice of what to save.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <QElapsedTimer>

#include "base/text.h"
#include "engine/run/run_engine.h"
#include "schematic/editor/probing/probe_hints.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/project_environment.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "shell/run/select_saved_waveforms_dialog.h"
#include "tests/schematic/editor/plotted_traces.h"
#include "tests/schematic/editor/support/sheet_view_test.h"
#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/viewer/commands/plot_menus.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

/// kDividerRecords with a capacitor for R2, a step for the source and a transient.
constexpr std::string_view kLowPassRecords = R"(WIRE 0 48 0 0
WIRE 160 0 0 0
WIRE 160 160 160 96
WIRE 0 256 0 144
FLAG 80 0 in
FLAG 160 128 out
FLAG 0 256 0
FLAG 160 256 0
SYMBOL voltage 0 96 R0
SYMATTR InstName V1
SYMATTR Value PULSE(0 1 0 1n 1n 1)
SYMBOL res 160 48 R0
SYMATTR InstName R1
SYMATTR Value 1k
SYMBOL cap 160 208 R0
SYMATTR InstName C1
SYMATTR Value 1u
TEXT 0 320 Left 0 !.tran 5m
)";

// Joins a sheet window to the engine and to the waveform window. A test opens records, calls
// RunToEnd, probes by mouse, and then compares Traces with the expected names and ValueAt with
// figures worked out by hand.
class ProbeTest : public SheetViewTest {
protected:
    ProbeTest() {
        // With no traces shown at the start, Traces holds just what the test itself has probed.
        settings.waveforms.startWithVisibleTraces = false;
        RegisterWaveformTemplate(context);
        context.Runs().SetEngine(RunEngine);
    }

    // The reference leads into the open sheet, so a change through it edits the sheet, and it
    // should not be kept while parts are added or removed. An unknown name throws, which ends the
    // test at once.
    SymbolInstance& Instance(std::string_view name) const {
        for (SymbolInstance& instance : GetSheet().instances) {
            if (InstanceName(instance) == name) return instance;
        }
        throw std::runtime_error("No such instance");
    }
    ProbeScope Scope() const { return {Doc().Block(), Doc().Model().project}; }
    // The ends may be given in either order but must match exactly. A label in the middle of a
    // drawn wire splits it, so ask for the pieces: {160, 96} to {160, 128}, not the whole line to
    // {160, 160}.
    Wire& WireAt(Point p1, Point p2) const {
        for (Wire& wire : GetSheet().wires) {
            if ((wire.p1 == p1 && wire.p2 == p2) || (wire.p1 == p2 && wire.p2 == p1)) return wire;
        }
        throw std::runtime_error("No such wire");
    }

    // Waits for the run lock to be released, then brings the sheet forward again so that the next
    // mouse events reach it. A failed ASSERT leaves just this helper, not the calling test, so
    // callers still check Waveforms() before they use it.
    void RunToEnd() {
        Execute(cmd::kRun);
        ASSERT_TRUE(WaitUntil([this] { return !context.Runs().IsRunLocked(); }));
        ActiveView().Activate();
        SettleEvents();
    }
    // Null when the results have no waveform window, as after an operating point. Traces and
    // ValueAt dereference it unchecked, so assert it first.
    CRawDoc* Waveforms() const { return dynamic_cast<CRawDoc*>(Doc().Results().Waveforms()); }
    std::vector<std::string> Traces() const { return PlottedTraces(*Waveforms()); }
    // Evaluates the expression at one moment of the first step, straight from the dataset, so it
    // need not be plotted. Names match regardless of case: V(X1:mid) finds what the plot calls
    // V(x1:mid).
    double ValueAt(const std::string& expression, double time) const {
        RawDataset& data = Waveforms()->Dataset();
        data.LoadAll();
        const RealWaveExpression wave(expression, data);
        const std::size_t row = data.FindRow(data.StepRows(0), time);
        const SamplePoint point = {row, time};
        double value = 0;
        wave.Evaluate(std::span(&point, 1), std::span(&value, 1));
        return value;
    }
};

TEST_F(ProbeTest, CurrentsAreNamedByTheDeviceAndItsPin) {
    Open(R"(SYMBOL npn 400 96 R0
SYMATTR InstName Q1
SYMBOL nmos 600 96 R0
SYMATTR InstName M1
SYMBOL res 800 96 R0
SYMATTR InstName R1
)");
    // A pin order of 0 asks for the current of the device as a whole, so M1 gives I(M1) and not a
    // terminal current. A two-pin part has one current whichever pin is meant, hence I(R1) for pin
    // 1.
    const struct {
        const char* instance;
        int pinOrder;
        const char* current;
        bool isTerminal;
    } cases[] = {
        {"Q1", 1, "Ic(Q1)", true}, {"Q1", 2, "Ib(Q1)", true}, {"Q1", 3, "Ie(Q1)", true},
        {"M1", 3, "Is(M1)", true}, {"M1", 0, "I(M1)", false}, {"R1", 1, "I(R1)", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.current);
        const ProbeCurrent current =
            ProbeCurrentName(Instance(test.instance), test.instance, test.pinOrder);
        EXPECT_EQ(current.name, test.current);
        EXPECT_EQ(current.isTerminal, test.isTerminal);
    }
    // A pin's current is positive into the device: the arrows point inward from each edge.
    const SymbolInstance& transistor = Instance("Q1");
    EXPECT_EQ(PinCurrentArrow(GetSheet(), transistor, 1), CurrentArrow::Down);
    EXPECT_EQ(PinCurrentArrow(GetSheet(), transistor, 2), CurrentArrow::Right);
    EXPECT_EQ(PinCurrentArrow(GetSheet(), transistor, 3), CurrentArrow::Up);
}

/// The arrow shows the way from pin 1 to pin 2 on the screen, however the part is turned.
TEST_F(ProbeTest, TheCurrentArrowPointsFromTheFirstPinToTheSecond) {
    Open(kDividerRecords);
    // A copy, so that turning it leaves the sheet as it was opened.
    SymbolInstance resistor = Instance("R1");
    for (int turn = 0; turn < 8; ++turn) {
        resistor.transform.orientation = static_cast<Orientation>(turn);
        SCOPED_TRACE(turn);
        const auto& pins = resistor.symbol->pins;
        // Sheet coordinates grow downward, so a positive y difference means Down. The expected
        // arrow comes from the pin positions themselves rather than from a table of orientations.
        const Point way = resistor.PinPosition(pins[1]) - resistor.PinPosition(pins[0]);
        const CurrentArrow expected = way.x > 0   ? CurrentArrow::Right
                                      : way.x < 0 ? CurrentArrow::Left
                                      : way.y > 0 ? CurrentArrow::Down
                                                  : CurrentArrow::Up;
        EXPECT_EQ(TwoPinCurrentArrow(resistor), expected);
    }
}

TEST_F(ProbeTest, DissipationIsTheVoltageAcrossTimesTheCurrent) {
    Open(std::string(kDividerRecords) + R"(SYMBOL nmos 480 96 R0
SYMATTR InstName M1
FLAG 480 48 d
FLAG 416 96 g
FLAG 480 144 0
)");
    // Null stands for having no results to ask about known currents. A grounded node drops out of
    // the voltage: R2 lies between out and ground and gives V(out), while R1 gives V(in,out). For
    // M1 the source is the common node, and being grounded it vanishes from both terms.
    const auto dissipation = [&](std::string_view name) {
        return DissipationExpression(Instance(name), Scope(), nullptr);
    };
    EXPECT_EQ(dissipation("R1"), "V(in,out)*I(R1)");
    EXPECT_EQ(dissipation("R2"), "V(out)*I(R2)");
    EXPECT_EQ(dissipation("V1"), "V(in)*I(V1)");
    EXPECT_EQ(dissipation("M1"), "V(d)*Id(M1)+V(g)*Ig(M1)");
}

/// The bulk of a four-pin transistor counts where it is wired and the results can tell its current.
TEST_F(ProbeTest, TheBulkTermNeedsAConnectedPinThatTheResultsKnow) {
    Open(R"(SYMBOL nmos4 480 96 R0
SYMATTR InstName M1
FLAG 480 48 d
FLAG 416 96 g
FLAG 480 144 s
FLAG 512 96 b
SYMBOL nmos4 640 96 R0
SYMATTR InstName M2
FLAG 640 48 d
FLAG 576 96 g
FLAG 640 144 s
)");
    // The answer is the same for whatever current is asked about, which separates the two
    // conditions. M1 has a label on its bulk pin, 32 to the right of its origin at {512, 96}; M2
    // has none at {672, 96}, so it lacks the term even when the current is known.
    const auto dissipation = [&](std::string_view name, bool known) {
        return DissipationExpression(Instance(name), Scope(),
                                     [known](const std::string&) { return known; });
    };
    EXPECT_EQ(dissipation("M1", true), "V(d,s)*Id(M1)+V(g,s)*Ig(M1)+V(b,s)*Ib(M1)");
    EXPECT_EQ(dissipation("M1", false), "V(d,s)*Id(M1)+V(g,s)*Ig(M1)");
    EXPECT_EQ(dissipation("M2", true), "V(d,s)*Id(M2)+V(g,s)*Ig(M2)");
}

/// The label "out" splits the wire from R1 to C1, and the side that carries it counts for nothing.
TEST_F(ProbeTest, AWireCarriesTheCurrentOfTheSideWithoutLabels) {
    Open(kLowPassRecords);
    const auto currentOf = [&](const Wire& wire) {
        return WireCurrentExpression(GetSheet(), wire, Scope());
    };
    EXPECT_EQ(currentOf(WireAt({160, 96}, {160, 128})), "I(R1)");
    EXPECT_EQ(currentOf(WireAt({160, 128}, {160, 160})), "I(C1)");
    EXPECT_EQ(currentOf(WireAt({0, 144}, {0, 256})), "I(V1)");
    // The point matters as well as the wire: {160, 144} is the middle of its piece, while {4, 0}
    // lies just 4 units from the corner at {0, 0} and does not qualify.
    EXPECT_TRUE(WireQualifiesForCurrent(GetSheet(), WireAt({160, 128}, {160, 160}), {160, 144}));
    EXPECT_FALSE(WireQualifiesForCurrent(GetSheet(), WireAt({0, 0}, {80, 0}), {4, 0}));

    // A detour beside the wires makes a loop, in which the current divides.
    Doc().PushUndo();
    GetSheet().wires.push_back({{160, 96}, {224, 96}});
    GetSheet().wires.push_back({{224, 96}, {224, 160}});
    GetSheet().wires.push_back({{224, 160}, {160, 160}});
    // The wires were added straight to the sheet, so the nets must be worked out again before the
    // current is asked for. With two ways from R1 to C1 no single part's current fits the wire,
    // and the expression is empty.
    Doc().UpdateNetlist();
    EXPECT_EQ(currentOf(WireAt({160, 128}, {160, 160})), "");
}

TEST_F(ProbeTest, HintsTellTheOperatingPoint) {
    Open(kDividerRecords);
    MoveTo({160, 112});
    EXPECT_EQ(StatusText(), "This is node out.");
    // An operating point has nothing to plot, so the run ends in a listing of values instead, and
    // Waveforms() stays null.
    user.WillUseDialog([](QDialog& listing) {
        EXPECT_THAT(listing.windowTitle().toStdString(), EndsWith("sheet.asc"));
    });
    RunToEnd();
    EXPECT_FALSE(Waveforms());
    // The pointer was left at {160, 112} before the run; going away and coming back makes a fresh
    // move, which brings a hint with the new results.
    MoveTo({160, 120});
    MoveTo({160, 112});
    EXPECT_THAT(StatusText(), EndsWith("DC operating point: V(out) = 7.5V"));
    MoveTo({160, 48});
    // 10 V across 1k + 3k gives 2.5 mA and 7.5 V at out. R1 drops the other 2.5 V, and 2.5 V * 2.5
    // mA = 6.25 mW.
    EXPECT_THAT(StatusText(), HasSubstr("I(R1) = 2.5mA"));
    EXPECT_THAT(StatusText(), HasSubstr("Dissipation=6.25mW"));
}

TEST_F(ProbeTest, ClicksPlotVoltagesCurrentsAndDissipation) {
    Open(kLowPassRecords);
    RunToEnd();
    ASSERT_TRUE(Waveforms());
    // R1 * C1 = 1k * 1u = 1 ms, so after one time constant V(out) has reached 1 - 1/e, about 0.632
    // V of the 1 V step.
    const double charged = 1 - std::exp(-1);

    // One gesture for each kind of probe: a click on a wire plots its voltage, a drag between two
    // nets their difference, a click on a part its current, and with Alt a part gives its
    // dissipation and a wire its current.
    ClickAt({160, 128});
    DragMouse({80, 0}, {160, 128});
    ClickAt({160, 48});
    ClickAt({160, 48}, Qt::AltModifier);
    MoveTo({160, 144}, Qt::AltModifier);
    EXPECT_EQ(StatusText(), "Click to plot wire current I(C1)");
    ClickAt({160, 144}, Qt::AltModifier);
    ASSERT_THAT(Traces(),
                UnorderedElementsAre("V(out)", "V(in,out)", "I(R1)", "V(in,out)*I(R1)", "I(C1)"));

    EXPECT_NEAR(ValueAt("V(out)", 1e-3), charged, 2e-3);

    // With Shift held, a press in the wire mode probes instead of drawing.
    const std::size_t wires = GetSheet().wires.size();
    Execute(cmd::schematic::kDrawWire);
    ClickAt({160, 128}, Qt::ShiftModifier);
    ClickAt({160, 128}, Qt::ShiftModifier);
    EXPECT_THAT(Traces(), ElementsAre("V(out)"));  // The same probe twice keeps only it.
    TypeKey("Esc");
    // Had either Shift click started a wire, the count would have grown.
    EXPECT_EQ(GetSheet().wires.size(), wires);
    // These expressions are no longer plotted, but the dataset still holds their signals. About
    // 0.368 V is left across R1, so R1 and C1 carry 0.368 mA and R1 dissipates 0.135 mW.
    EXPECT_NEAR(ValueAt("V(in,out)", 1e-3), 1 - charged, 2e-3);
    EXPECT_NEAR(ValueAt("I(R1)", 1e-3), (1 - charged) / 1e3, 2e-6);
    EXPECT_NEAR(ValueAt("I(C1)", 1e-3), (1 - charged) / 1e3, 2e-6);
    EXPECT_NEAR(ValueAt("V(in,out)*I(R1)", 1e-3), (1 - charged) * (1 - charged) / 1e3, 2e-6);
}

TEST_F(ProbeTest, VoltagesAreMeasuredAgainstTheReferenceNode) {
    Open(kLowPassRecords);
    RunToEnd();
    Execute(cmd::schematic::kSetProbeReference);
    MoveTo({160, 112});
    EXPECT_EQ(StatusText(), "Click to make node out the reference node.");
    ClickAt({160, 112});
    MoveTo({160, 150});
    EXPECT_EQ(StatusText(), "This is the reference node, V(out).");
    MoveTo({48, 0});
    EXPECT_EQ(StatusText(), "Click to plot V(in,out).");
    ClickAt({48, 0});
    ClickAt({160, 150});  // The reference itself plots nothing.
    // Ground measured against out is 0 - V(out), which is plotted as -V(out).
    ClickAt({0, 200});
    EXPECT_THAT(Traces(), UnorderedElementsAre("V(in,out)", "-V(out)"));

    // Dragging the marker onto ground takes the reference away.
    DragMouse({160, 112}, {0, 200});
    MoveTo({48, 0});
    EXPECT_EQ(StatusText(), "Click to plot V(in).");

    // Marking the net of a wire from its menu; a bus cannot be the reference.
    user.WillPick("Mark Reference");
    RightClickAt({160, 150});
    MoveTo({48, 0});
    EXPECT_EQ(StatusText(), "Click to plot V(in,out).");
    Doc().PushUndo();
    GetSheet().wires.push_back({{304, 0}, {400, 0}});
    GetSheet().flags.push_back({{400, 0}, "d[0:1]"});
    Doc().UpdateNetlist();
    user.WillPick("Mark Reference");
    RightClickAt({352, 0});
    EXPECT_THAT(user.MessageTexts(), Contains(HasSubstr("\"d[0:1]\" is a BUS.")));
    MoveTo({48, 0});
    // The refused bus does not leave the earlier mark on out in place: voltages are measured
    // against ground again.
    EXPECT_EQ(StatusText(), "Click to plot V(in).");
}

// The pins lie 32 to either side of the origin. Placed at {128, 48} in kBlockRecords, they meet
// the labels a at {96, 48} and y at {160, 48} without any wire.
constexpr std::string_view kDividerBlock = R"(Version 4
SymbolType BLOCK
RECTANGLE Normal -32 -16 32 16
PIN -32 0 LEFT 8
PINATTR PinName A
PINATTR SpiceOrder 1
PIN 32 0 RIGHT 8
PINATTR PinName Y
PINATTR SpiceOrder 2
)";

// Two 1k resistors in series from port A to port Y, with their junction labelled mid. The port
// labels repeat the pin names of kDividerBlock, which ties the sheet to its symbol.
constexpr std::string_view kDividerSheet = R"(Version 4
SHEET 1 880 680
WIRE 0 96 0 160
WIRE 0 256 0 320
FLAG 0 0 A
IOPIN 0 0 In
FLAG 0 128 mid
FLAG 0 320 Y
IOPIN 0 320 Out
SYMBOL res 0 48 R0
SYMATTR InstName R1
SYMATTR Value 1k
SYMBOL res 0 208 R0
SYMATTR InstName R2
SYMATTR Value 1k
)";

/// 10 V into the block X1, whose output drives 2k to ground.
constexpr std::string_view kBlockRecords = R"(FLAG 0 48 a
FLAG 0 144 0
FLAG 96 48 a
FLAG 160 48 y
FLAG 256 48 y
FLAG 256 144 0
SYMBOL voltage 0 96 R0
SYMATTR InstName V1
SYMATTR Value 10
SYMBOL div 128 48 R0
SYMATTR InstName X1
SYMBOL res 256 96 R0
SYMATTR InstName R3
SYMATTR Value 2k
TEXT 0 240 Left 0 !.tran 1m
)";

TEST_F(ProbeTest, ABlockOpensOnADoubleClickAndProbesTheTopLevelResults) {
    // V(X1:mid) belongs to a node inside the block, so the run has to save such voltages as well.
    settings.save.subcircuitNodeVoltages = true;
    // The symbol and its sheet must lie beside the top sheet before that is opened, because X1
    // refers to them by the name div.
    scratch.Write("div.asy", kDividerBlock);
    scratch.Write("div.asc", kDividerSheet);
    CDrxDoc& top = Open(kBlockRecords, "top.asc").Doc();
    DoubleClickAt({128, 48});
    CDrxDoc& block = Doc();
    ASSERT_NE(&block, &top);
    EXPECT_EQ(block.Title(), "div.asc -- Instance: X1");

    RunToEnd();
    // The probing must happen in the block's window, although the results belong to the top sheet.
    block.GetView().Activate();
    ASSERT_TRUE(Waveforms());
    MoveTo({0, 150});
    EXPECT_EQ(StatusText(), "Click to plot V(X1:mid).");
    ClickAt({0, 150});
    // This net is the block's port Y, so it is plotted under the name it has outside, V(y), while
    // the inner node mid gets the instance as a prefix.
    ClickAt({0, 280});
    EXPECT_THAT(Traces(), UnorderedElementsAre("V(x1:mid)", "V(y)"));
    // The block's 1k + 1k and the 2k of R3 make 4k, so 10 V drives 2.5 mA: mid lies 2.5 V below
    // the source, and y has 2.5 mA * 2k = 5 V.
    EXPECT_NEAR(ValueAt("V(X1:mid)", 5e-4), 7.5, 1e-6);
    EXPECT_NEAR(ValueAt("V(y)", 5e-4), 5, 1e-6);

    // An edit of the block that is not saved yet counts in the next run.
    block.PushUndo();
    // Instances stand in the order of their records, so index 1 is R2.
    SetInstanceAttribute(block.GetSheet().instances[1], AttributeId::Value, "7k");
    block.UpdateNetlist();
    RunToEnd();
    block.GetView().Activate();
    // With 7k in the block the total is 1k + 7k + 2k = 10k and the current 1 mA, which puts mid at
    // 9 V and y at 2 V. The old value would still give 7.5 V and 5 V.
    EXPECT_NEAR(ValueAt("V(X1:mid)", 5e-4), 9, 1e-6);
    EXPECT_NEAR(ValueAt("V(y)", 5e-4), 2, 1e-6);
}

TEST_F(ProbeTest, ADoubleClickOnAnArrayOfBlocksOpensTheChosenOne) {
    scratch.Write("div.asy", kDividerBlock);
    scratch.Write("div.asc", kDividerSheet);
    std::string records(kBlockRecords);
    records.replace(records.find("InstName X1"), 11, "InstName X[0:1]");
    CDrxDoc& top = Open(records, "top.asc").Doc();
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Instance");
        // The first entry would open X[0]; index 1 must lead to the title with X[1].
        dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    });
    DoubleClickAt({128, 48});
    ASSERT_NE(&Doc(), &top);
    EXPECT_EQ(Doc().Title(), "div.asc -- Instance: X[1]");
}

TEST_F(ProbeTest, ABlockSheetListsItselfAsTheSubcircuitOfItsSymbol) {
    scratch.Write("div.asy", kDividerBlock);
    scratch.Write("div.asc", kDividerSheet);
    Open(kBlockRecords, "top.asc");
    DoubleClickAt({128, 48});
    std::string netlist;
    user.WillUseDialog([&netlist](QDialog& dialog) {
        netlist = dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString();
    });
    Execute(cmd::schematic::kViewNetlist);
    // Seen on its own, the block's sheet is wrapped in a .subckt named after its symbol, with the
    // ports in the SpiceOrder of the pins, A before Y. The text shown must be the same as the file
    // div.net written beside the sheet.
    EXPECT_THAT(netlist, testing::StartsWith("* " + (scratch / "div.asc").string() +
                                             "\n\n.subckt div A Y\n"));
    EXPECT_THAT(netlist, HasSubstr("R1 A mid 1k\n"));
    EXPECT_THAT(netlist, HasSubstr(".ends div\n"));
    EXPECT_EQ(netlist, scratch.Read("div.net"));
}

/// A subcircuit with the pins of a resistor.
constexpr std::string_view kAmplifierSymbol = R"(Version 4
SymbolType BLOCK
PIN 0 -48 NONE 0
PINATTR PinName IN
PINATTR SpiceOrder 1
PIN 0 48 NONE 0
PINATTR PinName OUT
PINATTR SpiceOrder 2
SYMATTR Prefix X
SYMATTR SpiceModel amp
SYMATTR ModelFile amp.sub
)";

TEST_F(ProbeTest, PinCurrentsInsideABlockTakeTheNamesOfTheSymbolsPins) {
    settings.save.subcircuitDeviceCurrents = true;
    scratch.Write("div.asy", kDividerBlock);
    scratch.Write("amp.asy", kAmplifierSymbol);
    scratch.Write("amp.sub", ".subckt amp 1 2\nR1 1 2 1k\n.ends amp\n");
    std::string inside(kDividerSheet);
    // The amplifier's pins lie 48 above and below its origin, so at {0, 48} they meet label A at
    // {0, 0} and the wire that starts at {0, 96}, just where R1 was connected.
    inside.replace(inside.find("SYMBOL res 0 48"), 15, "SYMBOL amp 0 48");
    const std::string resistor = "InstName R1\nSYMATTR Value 1k";
    inside.replace(inside.find(resistor), resistor.size(), "InstName U1");
    scratch.Write("div.asc", inside);
    Open(kBlockRecords, "top.asc");
    RunToEnd();
    ASSERT_TRUE(Waveforms()) << testing::PrintToString(user.MessageTexts());
    EXPECT_TRUE(Waveforms()->HasTrace("Ix(X1:U1:IN)"));
    // The amplifier is 1k inside, so the chain is again 4k with 2.5 mA. Pin currents count as
    // positive into the part, and at OUT the current leaves it, hence the minus sign.
    EXPECT_NEAR(ValueAt("Ix(X1:U1:OUT)", 5e-4), -10.0 / 4e3, 1e-9);
}

TEST_F(ProbeTest, OneOfSeveralAnalysesIsChosenAndTheOthersAreCommentedOut) {
    std::string records(kLowPassRecords);
    records += "TEXT 0 384 Left 0 !.ac dec 10 1 1k\n";
    Open(records);
    const std::string saved = SheetText();

    user.WillUseDialog([](QDialog&) {});  // Cancel.
    Execute(cmd::kRun);
    // Backing out of the choice must free the run lock at once and leave the sheet's text
    // untouched.
    EXPECT_FALSE(context.Runs().IsRunLocked());
    EXPECT_EQ(SheetText(), saved);

    user.WillAcceptDialog([](QDialog& dialog) {
        QListWidget* list = dialog.findChild<QListWidget*>();
        list->setCurrentItem(list->findItems(".ac dec 10 1 1k", Qt::MatchExactly).front());
    });
    RunToEnd();
    // The analysis not chosen is kept on the sheet with its dot turned into a semicolon, so it
    // reaches the netlist no more but is not lost.
    EXPECT_THAT(SheetText(), HasSubstr("!;tran 5m"));
    const std::string netlist = scratch.Read("sheet.net");
    EXPECT_THAT(netlist, HasSubstr(".ac dec 10 1 1k"));
    EXPECT_THAT(netlist, testing::Not(HasSubstr(".tran")));
    // A single undo has to bring the sheet back to its earlier text.
    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), saved);
}

TEST_F(ProbeTest, ANoiseRunPlotsContributionsAndTheOutputNoise) {
    std::string records(kDividerRecords);
    // Replaces the operating point by a noise analysis, after which the same spots offer noise
    // instead: R1 its contribution to the output, and the net out the total. None of the voltages
    // or currents of a transient are offered there.
    records.replace(records.find("!.op"), 4, "!.noise V(out) V1 dec 10 1 1k");
    Open(records);
    RunToEnd();
    ASSERT_TRUE(Waveforms());
    MoveTo({160, 48});
    EXPECT_EQ(StatusText(),
              "Left-click to plot V(R1), the total output referred spectral noise density from "
              "R1.  Right click to edit.");
    MoveTo({160, 112});
    EXPECT_EQ(StatusText(), "Click to plot V(onoise), total output refered noise.");
    ClickAt({160, 48});
    ClickAt({160, 112});
    EXPECT_THAT(Traces(), UnorderedElementsAre("V(r1)", "V(onoise)"));
}

TEST_F(ProbeTest, PinCurrentsOfASubcircuitTakeTheNamesOfTheSymbolsPins) {
    scratch.Write("amp.asy", R"(Version 4
SymbolType BLOCK
RECTANGLE Normal -32 -16 32 16
PIN -32 0 LEFT 8
PINATTR PinName IN
PINATTR SpiceOrder 1
PIN 32 0 RIGHT 8
PINATTR PinName OUT
PINATTR SpiceOrder 2
SYMATTR Prefix X
SYMATTR SpiceModel amp
SYMATTR ModelFile amp.sub
)");
    // The subcircuit calls its ports 1 and 2, while the trace must use the symbol's names IN and
    // OUT. The .meas line added below checks that those names work in directives too.
    scratch.Write("amp.sub", ".subckt amp 1 2\nR1 1 2 1k\n.ends amp\n");
    std::string records(kBlockRecords);
    records.replace(records.find("SYMBOL div"), 10, "SYMBOL amp");
    records.replace(records.find("InstName X1"), 11, "InstName U1");
    records += "TEXT 0 288 Left 0 !.meas tran inward find Ix(U1:IN) at 0.5m\n";
    Open(records);
    RunToEnd();
    ASSERT_TRUE(Waveforms());
    EXPECT_TRUE(Waveforms()->HasTrace("Ix(U1:IN)"));
    // 1k inside the part and 2k in R3 give 10 V / 3k = 3.33 mA, positive because it flows into IN.
    // The log must report the same figure.
    EXPECT_NEAR(ValueAt("Ix(U1:IN)", 5e-4), 10.0 / 3e3, 1e-9);
    EXPECT_THAT(scratch.Read("sheet.log"), testing::ContainsRegex("inward: .*=0.00333333"));
}

TEST_F(ProbeTest, ASheetWithoutAnalysisAsksForOneAndKeepsIt) {
    std::string records(kDividerRecords);
    // The directive is the last record, so erasing from its start to the end of the text removes
    // nothing else.
    records.erase(records.find("TEXT 0 320"));
    Open(records);
    user.WillUseDialog([](QDialog&) {});  // Cancel.
    Execute(cmd::kRun);
    EXPECT_FALSE(context.Runs().IsRunLocked());
    // Cancelling adds no directive, and it must not leave an empty undo step behind either.
    EXPECT_FALSE(Doc().CanUndo());

    user.WillAcceptDialog(
        [](QDialog& dialog) { dialog.findChild<QPlainTextEdit*>()->setPlainText(".tran 1m"); });
    RunToEnd();
    ASSERT_EQ(GetSheet().texts.size(), 1u);
    EXPECT_TRUE(GetSheet().texts[0].isDirective);
    EXPECT_EQ(GetSheet().texts[0].text, ".tran 1m");
    // Below everything else, and on the grid of texts, so that it stays there when read back.
    const Point corner = GetSheet().texts[0].position;
    EXPECT_EQ(corner.x % 8, 0);
    EXPECT_EQ(corner.y % 8, 0);
    EXPECT_GT(corner.y, 256);
    EXPECT_THAT(SheetText(), HasSubstr(fmt::format("TEXT {} {} Left", corner.x, corner.y)));
    EXPECT_THAT(scratch.Read("sheet.net"), HasSubstr(".tran 1m"));
    EXPECT_TRUE(Waveforms());
    Execute(cmd::kUndo);
    EXPECT_TRUE(GetSheet().texts.empty());
}

TEST_F(ProbeTest, AClickOnAnArrayOfPartsAsksForOne) {
    std::string records(kDividerRecords);
    // Turns R2 into two parallel parts, so a click on the symbol cannot tell by itself which
    // current is meant.
    records.replace(records.find("InstName R2"), 11, "InstName R[0:1]");
    records.replace(records.find("!.op"), 4, "!.tran 1m");
    Open(records);
    RunToEnd();
    user.WillAcceptDialog([](QDialog& dialog) {
        QComboBox* members = dialog.findChild<QComboBox*>();
        ASSERT_EQ(members->count(), 2);
        members->setCurrentIndex(1);
    });
    ClickAt({160, 208});
    EXPECT_THAT(Traces(), ElementsAre("I(R[1])"));
    // Two 3k in parallel under 1k: 6 V across each.
    EXPECT_NEAR(ValueAt("I(R[1])", 5e-4), 6 / 3e3, 1e-9);
}

TEST_F(ProbeTest, AClickOnABusAsksForOneOfItsConductors) {
    std::string records(kDividerRecords);
    records.replace(records.find("FLAG 80 0 in"), 12, "FLAG 80 0 v[1]");
    records.replace(records.find("FLAG 160 128 out"), 16, "FLAG 160 128 v[2]");
    records.replace(records.find("!.op"), 4, "!.tran 1m");
    // The bus is not wired to the divider: its range v[1:2] covers the nets v[1] and v[2], the new
    // names of in and out. Choosing the second conductor therefore reads the divider's output, 7.5
    // V.
    records += "WIRE 320 64 448 64\nFLAG 320 64 v[1:2]\nBUSTAP 384 64 384 80\n";
    Open(records);
    RunToEnd();
    ASSERT_TRUE(Waveforms());
    MoveTo({416, 64});
    EXPECT_EQ(StatusText(), "This is bus v[1:2]");

    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Voltage");
        QComboBox* members = dialog.findChild<QComboBox*>();
        ASSERT_EQ(members->count(), 2);
        EXPECT_EQ(members->itemText(0), "V(v[1])");
        members->setCurrentIndex(1);
    });
    ClickAt({416, 64});
    EXPECT_THAT(Traces(), ElementsAre("V(v[2])"));
    EXPECT_NEAR(ValueAt("V(v[2])", 5e-4), 7.5, 1e-6);

    // Against a reference, each conductor is offered as a difference.
    Execute(cmd::schematic::kSetProbeReference);
    // This marks v[2] as the reference, so the first entry becomes V(v[1],v[2]). Accepting the
    // dialog without changing the choice then plots that entry.
    ClickAt({160, 112});
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>()->itemText(0), "V(v[1],v[2])");
    });
    ClickAt({416, 64});
    EXPECT_THAT(Traces(), testing::Contains("V(v[1],v[2])"));
}

/// An unnamed net on a bus pin is a bus of that name; its conductors are numbered from 0.
TEST_F(ProbeTest, AClickOnAnUnnamedBusAsksForOneOfItsConductors) {
    scratch.Write("two.asy", R"(Version 4
SymbolType BLOCK
RECTANGLE Normal -32 -16 32 16
PIN -32 0 LEFT 8
PINATTR PinName D[0:1]
PINATTR SpiceOrder 1
SYMATTR Prefix X
SYMATTR SpiceModel two
SYMATTR ModelFile two.sub
)");
    // The ports a and b take the two conductors of pin D in order. The source holds a at 10 V, and
    // 1k over 3k puts b at 7.5 V, so the conductor with index 1 is the one that reads 7.5 V.
    scratch.Write("two.sub", ".subckt two a b\nV1 a 0 10\nR1 a b 1k\nR2 b 0 3k\n.ends two\n");
    Open("WIRE 96 0 0 0\nSYMBOL two 128 0 R0\nSYMATTR InstName X1\nTEXT 0 320 Left 0 !.tran 1m\n");
    RunToEnd();
    ASSERT_TRUE(Waveforms());
    // No label names this net, so its name is taken from the wire after the netlist was made
    // rather than written into the test.
    const std::string bus = GetSheet().wires.front().net;
    MoveTo({48, 0});
    EXPECT_THAT(StatusText(), testing::StartsWith("Click to plot V("));

    user.WillAcceptDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Voltage");
        QComboBox* members = dialog.findChild<QComboBox*>();
        ASSERT_EQ(members->count(), 2);
        EXPECT_EQ(members->itemText(1).toStdString(), "V(" + bus + "[1])");
        members->setCurrentIndex(1);
    });
    ClickAt({48, 0});
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_NEAR(ValueAt(Traces().front(), 5e-4), 7.5, 1e-6);
}

TEST_F(ProbeTest, WhileARunAsksWhatToSaveAClickPicksTheNodeOrTheCurrent) {
    std::string records(kDividerRecords);
    records.replace(records.find("!.op"), 4, "!.tran 1m");
    records += "TEXT 0 400 Left 0 !.save dialogbox\n";
    Open(records);
    Execute(cmd::kRun);
    SelectSavedWaveformsDialog* dialog = nullptr;
    // The run stops to ask for its signals, so waiting for the lock to be released would not do
    // here. The events are handled in each pass until the dialog turns up among the window's
    // children, where it stays open while the sheet is probed.
    ASSERT_TRUE(WaitUntil([&] {
        SettleEvents();
        dialog = window.findChild<SelectSavedWaveformsDialog*>();
        return dialog != nullptr;
    }));
    // Starts from an empty selection, so that what is found later comes from the clicks below.
    dialog->findChild<QListWidget*>()->clearSelection();
    // Reads the entries anew at each call and in lower case, so the comparison does not depend on
    // how the names are spelled.
    const auto saved = [&] {
        std::vector<std::string> names;
        for (const SaveNodeEntry& entry : dialog->Entries()) {
            if (entry.selected) names.push_back(ToLower(entry.name));
        }
        return names;
    };

    MoveTo({160, 112});
    EXPECT_EQ(StatusText(), "Left click to save V(out).");
    MoveTo({0, 200});
    EXPECT_EQ(StatusText(), "This node is ground and is not saved.");
    MoveTo({160, 48});
    EXPECT_EQ(StatusText(), "Left-click to save the current through R1.");

    ClickAt({160, 112});
    ClickAt({0, 200});
    ClickAt({160, 48}, Qt::AltModifier);
    ClickAt({160, 208}, Qt::ControlModifier);  // Ctrl toggles, on and then off.
    ClickAt({160, 48}, Qt::ControlModifier);
    ClickAt({160, 208}, Qt::ControlModifier);
    // The two Ctrl clicks on R2 cancel each other. The click on ground adds nothing, and the Alt
    // click leaves no dissipation in the list.
    EXPECT_THAT(saved(), UnorderedElementsAre("v(out)", "i(r1)"));

    dialog->accept();
    ASSERT_TRUE(WaitUntil([this] { return !context.Runs().IsRunLocked(); }));
    SettleEvents();
    ASSERT_TRUE(Waveforms());
    EXPECT_TRUE(Waveforms()->HasTrace("V(out)"));
    EXPECT_TRUE(Waveforms()->HasTrace("I(R1)"));
    // The signals left out of the choice must be missing from the results, not merely hidden.
    EXPECT_FALSE(Waveforms()->HasTrace("V(in)"));
    EXPECT_FALSE(Waveforms()->HasTrace("I(R2)"));
}

TEST_F(ProbeTest, DuringARunAHintHoldsTheStatusLineForASecond) {
    // Without live waveforms no plot window opens in the middle of the run to take over from the
    // sheet.
    settings.operation.marchingWaveforms = false;
    std::string records(kDividerRecords);
    records.replace(records.find("!.op"), 4, "!.tran 1e6");
    records.replace(records.find("Value 10"), 8, "Value SINE(0 1 1k)");
    Open(records);
    Execute(cmd::kRun);
    // The hint must replace a progress text, so first wait until the run is under way and has
    // written to the status line.
    ASSERT_TRUE(WaitUntil([&] { return StatusText() != "" && ActiveView().Run().running; }));
    const std::string hint = "Right click to edit R1.";
    MoveTo({160, 40});
    MoveTo({160, 48});
    EXPECT_EQ(StatusText(), hint);
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(WaitUntil([&] { return StatusText() != hint; }, 5000));
    // The hint is held for about a second; 900 ms leaves some room for timer and event delays. The
    // transient is far too long to end by itself, so it is halted afterwards.
    EXPECT_GE(held.elapsed(), 900);
    Execute(cmd::kHalt);
    ASSERT_TRUE(WaitUntil([this] { return !context.Runs().IsRunLocked(); }));
}

}  // namespace
}  // namespace vorna
