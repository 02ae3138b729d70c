// Demo circuits: their header texts, and the window that runs the shipped step-down converter to
// its steady state and through its experiments.
#include <QListWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "engine/run/run_engine.h"
#include "schematic/editor/demo/demo_circuit.h"
#include "schematic/editor/demo/demo_commands.h"
#include "schematic/editor/demo/demo_runner.h"
#include "schematic/editor/demo/demo_window.h"
#include "schematic/editor/demo/xp_doc.h"
#include "schematic/editor/demo/xp_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "shell/run/run_controller.h"
#include "shell/run/select_saved_waveforms_dialog.h"
#include "tests/schematic/editor/plotted_traces.h"
#include "tests/schematic/editor/support/sheet_view_test.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/viewer/commands/plot_menus.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The header tests feed lines and small files to the parser and to the functions that turn a
// header into ratings and load values. The window tests open the shipped demo, which starts a run
// at once, so settings and engine must be in place before OpenDemo, and results may be read only
// after WaitForTheRun. Most use the real engine; one puts in an engine that merely waits for a
// request, to test the keys while a run is going on.
TEST(DemoHeader, TheHeaderIsATextThatBeginsWithAHash) {
    const struct {
        std::string_view line;
        // The hash must open the text, alone or behind '!'. Behind ';' the text is a comment, and
        // a line with no text or another keyword has no header either.
        std::optional<std::string_view> header;
    } kCases[] = {
        {"TEXT 40 16 Left 2 #device=U1", "device=U1"},
        {"text\t-8 16 Left 2 !#output=5", std::nullopt},  // One blank after the keyword.
        {"TEXT -8  16\tLeft 2 !#output=5", "output=5"},
        {"TEXT 40 16 Left 2 ;#desc=a comment", std::nullopt},
        {"TEXT 40 16 Left 2 ;A comment", std::nullopt},
        {"TEXT 40 16 Left", std::nullopt},
        {"TEXTS 40 16 Left 2 #device=U1", std::nullopt},
        {"FLAG 40 16 #out", std::nullopt},
    };
    for (const auto& [line, header] : kCases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(HeaderTextOfLine(line), header);
    }
}

TEST(DemoHeader, ALaterHeaderReplacesTheFieldsOfAnEarlierOne) {
    ScratchDirectory scratch;
    // Between lines the later one wins field by field, so device and input survive from the first.
    // Within a line the first of two equal keys wins: output is 5, not 12.
    const auto path = scratch.Write(
        "two.app",
        "TEXT 0 0 Left 2 #device=X input=4.5V to 5.5V output=3.3V@2A desc=Step-down demo\n"
        "TEXT 0 64 Left 2 !#output=5 output=12 desc=Second\n");
    const std::optional<DemoHeader> header = ReadDemoHeader(path);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->device, "X");
    // A value may contain blanks; it runs on to the next key.
    EXPECT_EQ(header->input, "4.5V to 5.5V");
    EXPECT_EQ(header->output, "5");
    EXPECT_EQ(header->description, "Second");
    EXPECT_FALSE(ReadDemoHeader(scratch.Path() / "missing.app"));
}

TEST(DemoHeader, TheOutputGivesVoltageAndLoadCurrent) {
    // The part before '@' is the voltage and the part after it the current. Without '@' the
    // current is 0, and without any output the voltage is 0 too.
    DemoHeader header{.output = "3.3V@2A"};
    EXPECT_DOUBLE_EQ(RatingOfHeader(header).outputVoltage, 3.3);
    EXPECT_DOUBLE_EQ(RatingOfHeader(header).loadCurrent, 2);
    header.output = "5";
    EXPECT_DOUBLE_EQ(RatingOfHeader(header).outputVoltage, 5);
    EXPECT_EQ(RatingOfHeader(header).loadCurrent, 0);
    EXPECT_EQ(RatingOfHeader({}).outputVoltage, 0);

    // The load steps between 10% and 90% of the rated current: 0.2 A and 1.8 A for 2 A.
    EXPECT_EQ(StepLoadValue(2), "step(0.2 1.8 0.2)");
    EXPECT_EQ(DcLoadValue(2), "2A");
    // Currents below 1 A are written in milliamperes, and so is zero.
    EXPECT_EQ(DcLoadValue(0.5), "500mA");
    EXPECT_EQ(DcLoadValue(0), "0mA");
}

class DemoWindowTest : public SheetViewTest {
protected:
    // Temporary files go to a directory of the test's own, so that TemporaryFiles sees nothing
    // else. It must exist before a demo is opened, as must the registered windows and the engine,
    // because opening starts the run.
    DemoWindowTest() {
        // Traces seen in a test are then those that the demo itself has put there.
        settings.waveforms.startWithVisibleTraces = false;
        settings.operation.tempDirectory = scratch.Path() / "tmp";
        std::filesystem::create_directory(settings.operation.tempDirectory);
        RegisterDemoWindow(context);
        RegisterWaveformTemplate(context);
        context.Runs().SetEngine(RunEngine);
    }

    CXpView& OpenDemo() {
        const auto path = SourceDirectory() / "lib/app/step_down.app";
        // A fatal assertion can't be used in a function that returns a reference, so failures are
        // thrown. The cast below throws as well if another kind of window is active.
        if (!context.OpenDocumentFile(path)) throw std::runtime_error("The demo did not open");
        SettleEvents();
        return dynamic_cast<CXpView&>(ActiveView());
    }
    // Returns false if the run is still locked after two minutes. Pending events are handled
    // before returning, so that the caller sees the window after it has reacted to the end of the
    // run.
    bool WaitForTheRun() const {
        const bool ended = WaitUntil([this] { return !context.Runs().IsRunLocked(); }, 120000);
        SettleEvents();
        return ended;
    }
    // The reference points into the sheet's own list, so a change made through it edits the
    // circuit. It must not be kept while instances are added or removed.
    SymbolInstance& Instance(std::string_view name) const {
        for (SymbolInstance& instance : GetSheet().instances) {
            if (InstanceName(instance) == name) return instance;
        }
        throw std::runtime_error("No such instance");
    }
    // Directories are listed as well as files, so an empty result means that no subdirectory is
    // left either.
    std::vector<std::filesystem::path> TemporaryFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(settings.operation.tempDirectory)) {
            files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(DemoWindowTest, OpeningRunsToTheSteadyStateAndTheReportBalances) {
    CXpView& view = OpenDemo();
    auto& document = dynamic_cast<CXpDoc&>(view.Doc());
    EXPECT_DOUBLE_EQ(document.Rating().outputVoltage, 3.3);
    EXPECT_DOUBLE_EQ(document.Rating().loadCurrent, 2);
    EXPECT_TRUE(context.Runs().IsRunLocked());
    ASSERT_TRUE(WaitForTheRun());

    auto* waveforms = dynamic_cast<CRawDoc*>(document.Results().Waveforms());
    ASSERT_TRUE(waveforms);
    EXPECT_THAT(PlottedTraces(*waveforms), ElementsAre("V(out)"));
    EXPECT_TRUE(view.Picture().reports.efficiency.IsVisible());

    // In regulation the divider holds V(out) at twice the 1.65 V reference.
    const Sheet& sheet = GetSheet();
    // The tolerance of 0.033 V is 1% of 3.3 V.
    EXPECT_NEAR(Instance("Iload").runPinData.at(0).voltage.mean, 3.3, 0.033);
    double input = 0;
    double output = 0;
    double losses = 0;
    for (const SymbolInstance& instance : sheet.instances) {
        const std::string_view name = InstanceName(instance);
        const double power = instance.averagePower;
        if (name == "Vin") {
            // Power counts as positive where it is absorbed. The source delivers, so its figure is
            // negative and the sign is turned.
            input = -power;
        } else if (name == "Iload") {
            output = power;
        } else {
            // Energy left in capacitors and inductors at the end of the interval came from the
            // input too. Divided by the interval it is a power, and without it the balance would
            // miss whatever was still being charged.
            losses += power + instance.storedEnergy / sheet.measurementInterval;
        }
    }
    // 2 A at 3.3 V, and the input power is that plus the losses within 1%.
    EXPECT_NEAR(output, 6.6, 0.1);
    EXPECT_NEAR(input / (output + losses), 1, 0.01);
    EXPECT_LT(output, input);
}

TEST_F(DemoWindowTest, APinOfTheControllerPlotsTheCurrentNamedAfterThePin) {
    // Set before OpenDemo, since the run that opening starts has to save these currents already.
    settings.save.subcircuitDeviceCurrents = true;
    OpenDemo();
    ASSERT_TRUE(WaitForTheRun());
    auto* waveforms = dynamic_cast<CRawDoc*>(Doc().Results().Waveforms());
    ASSERT_TRUE(waveforms);
    RawDataset& data = waveforms->Dataset();
    std::vector<std::string> pinCurrents;
    for (const RawVariable& variable : data.Variables()) {
        // The prefix is the first argument and the variable name the second.
        if (HasPrefixNoCase("Ix(U1:", variable.name)) pinCurrents.push_back(variable.name);
    }
    // The subcircuit's ports are fb, pwm and gnd; the symbol's pins are in capitals.
    using testing::EndsWith;
    EXPECT_THAT(pinCurrents, testing::UnorderedElementsAre(EndsWith(":FB)"), EndsWith(":PWM)"),
                                                           EndsWith(":GND)")));

    // U1 stands at (176, 528) with its FB pin 64 to the left.
    ClickAt({112, 528});
    EXPECT_THAT(PlottedTraces(*waveforms), testing::Contains(EndsWith(":FB)")));

    // What flows into the controller at its three pins adds up to nothing.
    data.LoadAll();
    // The last row is used, and the subtraction relies on there being at least one.
    const std::size_t last = data.RowCount() - 1;
    double sum = 0;
    double largest = 0;
    for (const std::string& name : pinCurrents) {
        // The names were collected from this same dataset, so the lookup finds each of them.
        const double current = data.ValueAt(*data.FindVariable(name), last);
        sum += current;
        largest = std::max(largest, std::abs(current));
    }
    // Without this check a row of zeros would satisfy the sum below.
    EXPECT_GT(largest, 0);
    // The sum is measured against the largest current, because rounding grows with it: for 1 mA it
    // may be about 1 nA off. The small constant keeps the limit above zero.
    EXPECT_LT(std::abs(sum), 1e-6 * largest + 1e-12);
}

TEST_F(DemoWindowTest, StepResponseStepsTheLoadAndClosingLeavesNoTemporaryFile) {
    CXpView& view = OpenDemo();
    ASSERT_TRUE(WaitForTheRun());
    // Shows that there is something to clean up, or the check after closing would prove nothing.
    EXPECT_THAT(TemporaryFiles(), Not(IsEmpty()));
    EXPECT_EQ(InstanceAttributeText(Instance("Iload"), AttributeId::Value), "2A");

    // The step response asks which waveforms to save, and the run waits for the answer.
    Execute(cmd::demo::kStepResponse);
    // The load is changed before the question is answered.
    EXPECT_EQ(InstanceAttributeText(Instance("Iload"), AttributeId::Value), "step(0.2 1.8 0.2)");
    // The dialog comes up only while events are being handled, so the test has to wait for it.
    ASSERT_TRUE(WaitUntil([&] { return view.Runner().Results().SaveNodeDialog() != nullptr; }));
    SelectSavedWaveformsDialog* dialog = view.Runner().Results().SaveNodeDialog();
    // Meanwhile a click on the sheet picks what is saved, here the wire of the input.
    MoveTo({200, 144});
    EXPECT_EQ(StatusText(), "Left click to save V(in).");
    // Clearing first leaves the click as the only source of the selection.
    dialog->findChild<QListWidget*>()->clearSelection();
    ClickAt({200, 144});
    std::vector<std::string> saved;
    for (const SaveNodeEntry& entry : dialog->Entries()) {
        if (entry.selected) saved.push_back(ToLower(entry.name));
    }
    EXPECT_THAT(saved, ElementsAre("v(in)"));
    // V(out) and I(Iload) are needed for the plot checked below, so everything is selected again
    // before the run goes on.
    dialog->findChild<QListWidget*>()->selectAll();
    dialog->accept();
    ASSERT_TRUE(WaitForTheRun());
    std::string netlist;
    for (const auto& file : TemporaryFiles()) {
        if (file.extension() == ".net") netlist = ReadFile(file);
    }
    // The netlist on disk shows that the new load value reached the engine's input and not only
    // the sheet.
    EXPECT_THAT(netlist, HasSubstr("Iload out 0 step(0.2 1.8 0.2)\n"));
    EXPECT_THAT(netlist, HasSubstr(".tran 100 step\n"));
    auto* waveforms = dynamic_cast<CRawDoc*>(Doc().Results().Waveforms());
    ASSERT_TRUE(waveforms);
    // The step response plots the load current beside the output voltage.
    EXPECT_THAT(PlottedTraces(*waveforms), ElementsAre("V(out)", "I(Iload)"));

    // Find Steady State gives a stepped load its direct current again.
    SetInstanceAttribute(Instance("Iload"), AttributeId::Value, "step(0 1 1m)");
    Execute(cmd::demo::kFindSteadyState);
    EXPECT_EQ(InstanceAttributeText(Instance("Iload"), AttributeId::Value), "2A");
    // The steady state itself does not matter here, so the run is cut short; it must still have
    // ended before the document is closed.
    Execute(cmd::kHalt);
    ASSERT_TRUE(WaitForTheRun());

    // Closing may leave work to the event loop, so events are settled before the directory is
    // looked at.
    Doc().Close();
    SettleEvents();
    EXPECT_THAT(TemporaryFiles(), IsEmpty());
}

TEST_F(DemoWindowTest, CtrlTThrowsTheStepAlsoWhereTheMenuItemIsDisabledAndCtrlPDoesNotPause) {
    // An engine that waits for the request, as a slow regulator still settling would.
    std::atomic<bool> thrown = false;
    context.Runs().SetEngine([&thrown](const RunRequest&, EngineHost&, RunControl& control) {
        // Ten seconds is well below the two minutes of WaitForTheRun, so a lost request shows up
        // as a failed check on the flag and not as a timeout.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!control.throwStepRequest && !control.haltRequest &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Stays false if the loop ended by a halt or by the time limit.
        thrown = control.throwStepRequest.load();
        return RunResult{};
    });
    OpenDemo();
    // The engine is still waiting for its request, so the checks up to Ctrl+T take place during a
    // run.
    ASSERT_TRUE(context.Runs().IsRunLocked());
    // Only a load step has a step to throw.
    EXPECT_FALSE(context.Commands().State(cmd::demo::kThrowStep).enabled);
    // Nor can a demo run be paused.
    TypeKey("Ctrl+P");
    EXPECT_FALSE(context.Runs().Control()->pauseRequest);
    // The key works although the command is disabled, and it is what lets the engine return.
    TypeKey("Ctrl+T");
    ASSERT_TRUE(WaitForTheRun());
    EXPECT_TRUE(thrown);
}

TEST_F(DemoWindowTest, SaveAsWritesADemoOrASchematicAndRefusesOtherNames) {
    OpenDemo();
    ASSERT_TRUE(WaitForTheRun());
    // A run writes results but does not count as an edit.
    EXPECT_FALSE(Doc().IsModified());

    // The answer is queued before the command. Save asks for a name here instead of writing over
    // the shipped demo.
    user.WillChooseFiles({scratch.Path() / "other.txt"});
    Execute(cmd::kSave);
    EXPECT_THAT(user.MessageTexts(),
                ElementsAre("The file name extension must be either \".app\" or \".asc\""));
    EXPECT_FALSE(FileExists(scratch.Path() / "other.txt"));

    // A demo circuit saved as a demo says that its description is no longer the original's.
    user.WillChooseFiles({scratch.Path() / "mine"});
    Execute(cmd::kSaveAs);
    EXPECT_THAT(scratch.Read("mine.app"), HasSubstr(" !#device=U1 input=4.5V to 5.5V "
                                                    "output=3.3V@2A desc=(mod.)Step-down demo"));
    // Reading the saved file back shows that the rewritten header can still be parsed.
    const std::optional<DemoHeader> header = ReadDemoHeader(scratch.Path() / "mine.app");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->output, "3.3V@2A");

    user.WillChooseFiles({scratch.Path() / "mine.asc"});
    Execute(cmd::kSaveAs);
    // A schematic keeps the plain description, without the mark that a saved demo gets.
    EXPECT_THAT(scratch.Read("mine.asc"), HasSubstr("desc=Step-down demo"));
    EXPECT_EQ(Doc().Path(), scratch.Path() / "mine.asc");
    // Saving under the other extension changes the path but not the kind of document that is open.
    EXPECT_TRUE(dynamic_cast<CXpDoc*>(&Doc()));
}

}  // namespace
}  // namespace vorna
