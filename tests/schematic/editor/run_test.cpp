/*
 * Runs sheets through the engine and checks what happens around a run: the lock that allows one at
 * a time, pausing and halting, questions and errors, the files left on disk, and the efficiency
 * report. The fixture either waits for the lock to be released or, for a run too long to finish,
 * for more rows to reach the waveform window. The sheets are variants of one divider with 10 V, 1k
 * and 3k, changed by text replacement. A last test checks the line wrapping of the LVS listing
 * without a window.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "engine/run/run_engine.h"
#include "schematic/editor/running/lvs_lines.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "tests/schematic/editor/support/sheet_view_test.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/viewer/commands/plot_menus.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// kDividerRecords with a sine for the source and a transient that would last for days.
std::string EndlessRecords() {
    // Each pattern must occur in the records: std::string::replace throws std::out_of_range when
    // find gives npos, so a changed divider shows up at once.
    std::string records(kDividerRecords);
    records.replace(records.find("!.op"), 4, "!.tran 1e6");
    records.replace(records.find("Value 10"), 8, "Value SINE(0 1 1k)");
    return records;
}

class RunTest : public SheetViewTest {
protected:
    // The waveform window opens without traces of its own, and runs go to the real engine.
    RunTest() {
        settings.waveforms.startWithVisibleTraces = false;
        RegisterWaveformTemplate(context);
        context.Runs().SetEngine(RunEngine);
    }

    bool IsLocked() const { return context.Runs().IsRunLocked(); }
    void AwaitEnd() {
        ASSERT_TRUE(WaitUntil([this] { return !IsLocked(); }));
        SettleEvents();
    }
    /// Of a run with nothing to plot, whose values are listed.
    void RunOperatingPoint() {
        // The answer to the listing has to stand ready before the run starts. Questions that come
        // up earlier in the same run are set up by the test before it calls this.
        user.WillUseDialog([](QDialog&) {});
        Execute(cmd::kRun);
        AwaitEnd();
    }
    double OperatingPoint(std::string_view name) const {
        const std::shared_ptr<RawDataset>& values = Doc().Results().operatingPoint;
        if (!values) throw std::runtime_error("No operating point");
        // An operating point is a single row, so row 0 holds the value.
        return values->ValueAt(values->FindVariable(name).value(), 0);
    }

    /// Whichever window is active.
    CRawDoc* Waveforms() const {
        const std::vector<CRawDoc*> open = context.Documents().All<CRawDoc>();
        return open.empty() ? nullptr : open.front();
    }
    // Counts 0 while there is no waveform window, so AwaitMoreRows also covers the wait for it to
    // open.
    std::size_t ShownRows() const { return Waveforms() ? Waveforms()->Dataset().RowCount() : 0; }
    void AwaitMoreRows() {
        // The count is taken once, when the wait begins, so two calls in a row need two separate
        // arrivals of rows.
        ASSERT_TRUE(WaitUntil([this, before = ShownRows()] { return ShownRows() > before; }));
    }

    /// The netlist window's text, which the user then closes.
    void WillReadNetlist(std::string* text) {
        user.WillUseDialog([text](QDialog& dialog) {
            *text = dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString();
        });
    }
};

TEST_F(RunTest, ALiveRunPausesResumesAndEndsWithItsWindow) {
    settings.operation.marchingWaveforms = true;
    CDrxView& view = Open(EndlessRecords(), "endless.asc");
    Execute(cmd::kRun);
    AwaitMoreRows();

    view.Activate();
    EXPECT_EQ(context.Commands().KeyText(cmd::kPause), "Ctrl+P");
    TypeKey("Ctrl+P");
    EXPECT_FALSE(State(cmd::kPause).enabled);
    EXPECT_FALSE(State(cmd::kHalt).enabled);
    EXPECT_TRUE(State(cmd::kRun).enabled);
    // Events still pending are handled before the count is taken; otherwise rows that arrived
    // before the pause could look like a run that goes on.
    SettleEvents();
    const std::size_t rows = ShownRows();
    EXPECT_FALSE(WaitUntil([&] { return ShownRows() > rows; }, 500));
    Execute(cmd::kRun);
    AwaitMoreRows();

    // Closed while paused: the run ends at once, and another schematic may run straight away.
    view.Activate();
    Execute(cmd::kPause);
    ASSERT_TRUE(Doc().Close());
    EXPECT_FALSE(IsLocked());
    EXPECT_FALSE(FileExists(scratch / "endless.net"));
    Open(kDividerRecords);
    // This run succeeds only if closing the paused sheet has really freed the lock. 10 V across 4k
    // gives 2.5 mA and 7.5 V.
    RunOperatingPoint();
    EXPECT_NEAR(OperatingPoint("V(out)"), 7.5, 1e-6);
    EXPECT_NEAR(OperatingPoint("I(R1)"), 2.5e-3, 1e-9);
}

TEST_F(RunTest, TheSwitchRunRunsOnlyTheFirstSchematicThatOpens) {
    context.Launch().runFirstSchematic = true;
    user.WillUseDialog([](QDialog&) {});
    CDrxDoc& first = Open(kDividerRecords, "first.asc").Doc();
    ASSERT_TRUE(WaitUntil([&] { return first.Results().operatingPoint != nullptr; }));
    AwaitEnd();
    // The switch is used up by the first sheet, so the second must neither take the lock nor write
    // a netlist.
    Open(kDividerRecords, "second.asc");
    SettleEvents();
    EXPECT_FALSE(IsLocked());
    EXPECT_FALSE(FileExists(scratch / "second.net"));
}

TEST_F(RunTest, AMissingModelIsNamedAndCancelEndsTheRunQuietly) {
    std::string records(kDividerRecords);
    // R2 becomes a diode whose model is defined nowhere. The message names the model in capitals,
    // although the sheet has it in small letters.
    records.replace(records.find("SYMBOL res 160 208"), 18, "SYMBOL diode 160 208");
    records.replace(records.find("Value 3k"), 8, "Value qmissing");
    Open(records);
    user.WillAnswer(Answer::Cancel);
    Execute(cmd::kRun);
    AwaitEnd();
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_THAT(user.messages[0].text,
                HasSubstr("Can't find definition of model \"QMISSING\"\n\nSelect OK to continue"));
    EXPECT_FALSE(Waveforms());
    EXPECT_FALSE(Doc().Results().operatingPoint);

    // Each run asks again.
    user.WillAnswer(Answer::Cancel);
    Execute(cmd::kRun);
    AwaitEnd();
    EXPECT_EQ(user.messages.size(), 2U);
}

TEST_F(RunTest, TheEngineWaitsForTheAnswersAboutMarkedModels) {
    // The doubled backslashes put a literal \n into the record, so the call and the whole
    // subcircuit form one text on the sheet. The subcircuit has no elements, which leaves V(out)
    // at 7.5 V.
    Open(std::string(kDividerRecords) +
         "TEXT 0 400 Left 0 !X1 out s\\n.subckt s p\\n.mark preliminary\\n.mark timedomain\\n"
         ".ends\n");
    std::string warning;
    // The preliminary warning is a dialog with a checkbox, and ticking it sets
    // noPreliminaryModelWarning. The time domain warning is a plain message answered separately;
    // the run goes on to its listing after both.
    user.WillAcceptDialog([&warning](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            warning += label->text().toStdString() + "\n";
        }
        dialog.findChild<QCheckBox*>()->setChecked(true);
    });
    user.WillAnswer(Answer::Ok);
    RunOperatingPoint();
    EXPECT_THAT(warning, HasSubstr("This simulation calls a preliminary model, S\n"));
    EXPECT_TRUE(settings.operation.noPreliminaryModelWarning);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text,
              "This simulation calls a time domain model, S\n\nIt probably won't give meaningful "
              "results in a\n.op analysis because switching won't be modeled.");
    EXPECT_NEAR(OperatingPoint("V(out)"), 7.5, 1e-6);

    // Silenced, the preliminary model is not mentioned again; Cancel ends the run without a word.
    Doc().Results().operatingPoint.reset();
    user.WillAnswer(Answer::Cancel);
    Execute(cmd::kRun);
    AwaitEnd();
    EXPECT_EQ(user.messages.size(), 2U);
    EXPECT_FALSE(Doc().Results().operatingPoint);
}

TEST_F(RunTest, ANetlistThatCannotBeMadeIsReportedAndFreesTheLock) {
    std::string records(kDividerRecords);
    records.replace(records.find("SYMBOL res 160 208"), 18, "SYMBOL nosuchpart 160 208");
    Open(records);
    // Opening a sheet with an unknown symbol may itself give messages; dropping them leaves those
    // of the run.
    user.messages.clear();
    Execute(cmd::kRun);
    // No waiting here: the lock must be free as soon as the command returns, since the engine
    // never gets a netlist.
    EXPECT_FALSE(IsLocked());
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().text, "Trouble Generating netlist for spice RUN");
    EXPECT_EQ(user.messages.back().title, "Error");
}

TEST_F(RunTest, OnlyTheFilesThatTheWindowWroteAreDeleted) {
    settings.operation.deleteRawFiles = AutoDelete::Yes;
    settings.operation.deleteLogFiles = AutoDelete::Yes;
    for (const char* file : {"x.net", "x.raw", "x.log"}) scratch.Write(file, "made by hand");
    // Both deletion settings are on, yet no run takes place, so closing the sheet must leave all
    // three files alone.
    Open(kDividerRecords, "x.asc");
    ASSERT_TRUE(Doc().Close());
    for (const char* file : {"x.net", "x.raw", "x.log"}) {
        EXPECT_EQ(scratch.Read(file), "made by hand") << file;
    }

    // Save As takes the old name's netlist and log along only once a run has written them.
    Open(kDividerRecords, "y.asc");
    scratch.Write("y.log", "made by hand");
    std::string netlist;
    WillReadNetlist(&netlist);
    // Viewing the netlist writes y.net, so that file counts as the window's own, while y.log
    // remains the user's.
    Execute(cmd::schematic::kViewNetlist);
    EXPECT_THAT(netlist, HasSubstr("R2 out 0 3k"));
    // The folder does not exist, so saving fails, and a failed Save As must keep both the title
    // and the old netlist.
    user.WillChooseFiles({scratch / "gone" / "z.asc"});
    EXPECT_FALSE(Doc().SaveAs());
    EXPECT_EQ(Doc().Title(), "y.asc");
    EXPECT_TRUE(FileExists(scratch / "y.net"));
    user.WillChooseFiles({scratch / "z.asc"});
    ASSERT_TRUE(Doc().SaveAs());
    EXPECT_FALSE(FileExists(scratch / "y.net"));
    EXPECT_EQ(scratch.Read("y.log"), "made by hand");

    RunOperatingPoint();
    user.WillChooseFiles({scratch / "w.asc"});
    ASSERT_TRUE(Doc().SaveAs());
    // After a run the log is the window's own as well and goes with the netlist, but z.raw stays
    // behind on Save As. Closing the sheet, further down, deletes the raw file too.
    for (const char* file : {"z.net", "z.log"}) EXPECT_FALSE(FileExists(scratch / file)) << file;
    EXPECT_TRUE(FileExists(scratch / "z.raw"));

    RunOperatingPoint();
    ASSERT_TRUE(Doc().Close());
    for (const char* file : {"w.net", "w.raw", "w.log"}) {
        EXPECT_FALSE(FileExists(scratch / file)) << file;
    }
}

TEST_F(RunTest, TheLvsListingKeepsItsLinesShortAndItsOwnName) {
    std::string parameters = "!.param";
    // Makes a directive of about 400 characters, which has to be folded several times to stay
    // within 123 per line.
    for (int i = 0; i < 60; ++i) parameters += fmt::format(" p{}={}", i, i);
    Open("TEXT 0 320 Left 0 " + parameters + "\n", "long.asc");
    std::string listing;
    WillReadNetlist(&listing);
    context.Hooks().showLvsNetlist(ActiveView());
    EXPECT_THAT(listing, HasSubstr("* LVS netlist"));
    EXPECT_THAT(listing, HasSubstr("\n+ "));
    EXPECT_EQ(listing, scratch.Read("long.lvs"));
    for (const std::string_view line : SplitLines(listing)) EXPECT_LT(line.size(), 124U) << line;
    EXPECT_FALSE(FileExists(scratch / "long.net"));
    EXPECT_FALSE(settings.netlist.noGreekMus);
}

/// kDividerRecords with R1 = 1 and a load of 9 ohms, simulated with the analysis given. Whatever
/// the source, the load takes 90 % of the power.
std::string PowerRecords(std::string_view analysis) {
    std::string records(kDividerRecords);
    // Looking for "Value 1k" cannot hit the source's "Value 10", which keeps that one free for a
    // later replacement.
    records.replace(records.find("Value 1k"), 8, "Value 1");
    records.replace(records.find("InstName R2"), 11, "InstName Rload");
    records.replace(records.find("Value 3k"), 8, "Value 9");
    records.replace(records.find("!.op"), 4, "!" + std::string(analysis));
    return records;
}

std::string ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(RunTest, ARunThatAccountsPowerFillsTheEfficiencyReportUnderTheSheet) {
    settings.drafting.sansSerifFont = false;
    CDrxView& view = Open(PowerRecords(".tran 1m steady"));
    EXPECT_FALSE(State(cmd::schematic::kShowEfficiencyReport).enabled);
    Execute(cmd::kRun);
    AwaitEnd();

    // 10 V across 1 + 9 ohms: 1 A, 10 W in, 1 W lost in R1 and 9 W in the load.
    ASSERT_TRUE(State(cmd::schematic::kShowEfficiencyReport).enabled);
    // The height before the report is shown; the sheet's extent must grow with it and return to
    // exactly this value once it is gone.
    const int height = view.GetViewport().Extent().Height();
    Execute(cmd::schematic::kShowEfficiencyReport);
    EXPECT_TRUE(view.Picture().reports.efficiency.IsVisible());
    // The seven lines are the efficiency, input, output, table head, the row of R1 and two blank
    // ones. Copying puts a heading and another blank line before them. The load counts as output
    // and has no row of its own.
    EXPECT_EQ(view.Picture().reports.efficiency.Text().LineCount(), 7);
    EXPECT_GT(view.GetViewport().Extent().Height(), height);
    Execute(cmd::schematic::kCopyEfficiencyReport);
    EXPECT_EQ(ClipboardText(),
              "--- Efficiency Report ---\r\n"
              "\r\nEfficiency: 90.0%\r\n"
              "\r\n    Input: 10W @ 10V"
              "\r\n   Output: 9W @ 9V"
              "\r\n"
              "\r\nRef.\tIrms\tIpeak\tDissipation"
              "\r\nR1\t1000mA\t1000mA\t1000mW");

    // A run that accounts nothing takes the report away and leaves no figures behind.
    GetSheet().texts.back().text = ".op";
    // Edits the last text, the directive, directly on the sheet, so the next run is an operating
    // point.
    RunOperatingPoint();
    EXPECT_FALSE(State(cmd::schematic::kShowEfficiencyReport).enabled);
    EXPECT_FALSE(view.Picture().reports.efficiency.IsVisible());
    EXPECT_EQ(view.GetViewport().Extent().Height(), height);
    for (const SymbolInstance& instance : GetSheet().instances) {
        EXPECT_TRUE(instance.runPinData.empty());
    }
}

TEST_F(RunTest, PowerMeasuredBetweenTheMarksIsReported) {
    settings.drafting.sansSerifFont = false;
    settings.operation.marchingWaveforms = true;
    // An alternating source, so that the run takes small steps and lasts.
    std::string records = PowerRecords(".tran 1e6");
    records.replace(records.find("Value 10"), 8, "Value SINE(0 10 1k)");
    CDrxView& view = Open(records);
    Execute(cmd::kRun);
    AwaitMoreRows();
    view.Activate();
    Execute(cmd::kMarkEfficiencyStart);
    // Rows must arrive between the two marks so that they enclose some simulated time. Where
    // exactly they fall depends on the machine's speed, which does not matter, because the load's
    // share is 90 % at any moment with current.
    AwaitMoreRows();
    AwaitMoreRows();
    view.Activate();
    Execute(cmd::kMarkEfficiencyEnd);
    AwaitMoreRows();
    view.Activate();
    Execute(cmd::kHalt);
    AwaitEnd();
    view.Activate();
    Execute(cmd::schematic::kCopyEfficiencyReport);
    EXPECT_THAT(ClipboardText(), HasSubstr("\r\nEfficiency: 90.0%\r\n"));
}

TEST(LvsLines, LongLinesBreakAfterASeparatorAndCommentsAreCut) {
    const std::string comment = "* " + std::string(200, 'c');
    const std::string element = "  R1 a b " + std::string(130, '1') + " x=1  ";
    const std::string unbreakable(130, 'u');
    // The comment is cut to 123 characters, and the element loses its outer spaces and breaks
    // after "b ". A run of 130 characters has no place to break, so it is kept whole beyond the
    // limit. The last line gains a line end.
    EXPECT_EQ(WrapLvsNetlistLines(comment + "\n" + element + "\n" + unbreakable + "\nshort"),
              comment.substr(0, 123) + "\nR1 a b \n+ " + std::string(130, '1') + " x=1\n" +
                  unbreakable + "\nshort\n");
    // Breaks must fall after "=" and "," too. A continuation of "+ ", 120 letters and one
    // separator is 123 characters, which just fits.
    const std::string parameters = "X1 a b sub params: " + std::string(120, 'p') + "=" +
                                   std::string(120, 'q') + "," + std::string(120, 'r');
    for (const std::string_view line : SplitLines(WrapLvsNetlistLines(parameters))) {
        EXPECT_LT(line.size(), 124U) << line;
    }
}

}  // namespace
}  // namespace vorna
