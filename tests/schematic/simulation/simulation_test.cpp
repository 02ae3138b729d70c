/// Schematics taken all the way through the netlister and the engine.
#include <fmt/format.h>

#include "base/path.h"
#include "engine/run/run_engine.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/netlist/netlister.h"
#include "schematic/model/reports/reports.h"
#include "tests/schematic/support/model_fixture.h"
#include "tests/schematic/support/sheet_text.h"
#include "tests/support/locations.h"

namespace vorna {
namespace {

/// What the symbols refer to and no standard library defines.
constexpr std::string_view kDefinitions = R"(V1 sense 0 0
Rsense sense 0 1
.model SW sw
.model CSW csw
.model NMF nmf
.model PMF pmf
.model URC urc
.model LTRA ltra(r=1 l=250n c=100p len=1)
.model TXL txl(r=1 l=250n g=0 c=100p length=1)
.model CPL cpl(r=1 0 1 l=250n 25n 250n g=0 0 0 c=100p -10p 100p length=1)
.tran 10n)";

/// Sets the first efficiency mark as each run begins.
struct AccountingHost : EngineHost {
    // Returning false leaves the host without live rows, while the request stored just before
    // still reaches the run through the shared control.
    bool BeginLiveWaveforms(const LiveWaveforms&) override {
        control.waveformRequest = WaveformRequest::StartAccounting;
        return false;
    }

    // Simulate hands this object to RunEngine next to the host that owns it, so a request made
    // from inside a callback acts on the run in progress.
    RunControl control;
};

// The inherited host hears the netlister, and engineHost hears the engine. A test looks at the
// right one to tell which stage complained.
class SchematicRun : public ModelTest {
protected:
    // Runs to the end before it returns. The settings are taken over at the time of the call, so a
    // test has to change them first.
    RunResult Simulate(Sheet& sheet) {
        const auto netlist = NetlistHierarchy(sheet, design.Path(), context);
        const RunRequest request = RunRequest::ForNetlist(
            design.Write("run.net", netlist.value().text), EngineSettings::From(settings, paths));
        return RunEngine(request, engineHost, engineHost.control);
    }

    /// The symbol with a net on each pin that a resistor ties to ground.
    Sheet PlaceInJig(const fs::path& file, const SymbolDef& symbol) {
        SheetText text;
        // In this symbol the pins whose order divides by three must sit on node 0. Orders 3 and 6,
        // for example, go to ground, while 4 becomes net n4 like a pin of any other symbol.
        const bool isCoupledLine = file.stem() == "cpline";
        for (const SymbolPin& pin : symbol.pins) {
            const bool mustBeGround = isCoupledLine && pin.spiceOrder % 3 == 0;
            const std::string net = mustBeGround ? "0" : fmt::format("n{}", pin.spiceOrder);
            text.Records(fmt::format("FLAG {} {} {}", pin.position.x, pin.position.y, net));
            // Order 4 gives "Rjign4 n4 0 1k", so the net keeps the resistor names apart. A
            // grounded pin gets none, as both ends would be node 0.
            if (!mustBeGround) text.Directive(fmt::format("Rjig{0} {0} 0 1k", net));
        }
        // This is the first part of the text, so the symbol stands unrotated at the origin, and
        // the pin positions used for the flags are sheet positions as they are. The empty net list
        // keeps Part from adding labels of its own.
        return ReadNormalized(text.Part(file.stem().string(), "U1", "").Directive(kDefinitions));
    }

    AccountingHost engineHost;
};

TEST_F(SchematicRun, TheEngineAcceptsEverySymbolOfTheLibrary) {
    // The fixture has already filled lib, so the two trees are merged, and the loop below meets
    // "tv", "tr" and "jumper" as well.
    fs::copy(SourceDirectory() / "lib", installation / "lib",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Three kinds of the special-function device are known only on request.
    settings.modes.extraSpecialFunctions = true;
    int placed = 0;
    for (const fs::path& file : fs::recursive_directory_iterator(installation / "lib/sym")) {
        if (!HasExtension(file, ".asy")) continue;
        SCOPED_TRACE(file);
        const SymbolDef* symbol = OpenSymbolFile(file, context);
        ASSERT_TRUE(symbol);
        Sheet sheet = PlaceInJig(file, *symbol);
        // The jig connects every pin, and a sample-and-hold takes a clock or a track input.
        EXPECT_THAT(
            Simulate(sheet).errorText,
            testing::AnyOf("", "U1: only one of S/H and CLK inputs must be connected, not both"));
        ++placed;
    }
    // Keeps the test from passing on an empty or misplaced library, where the loop would check
    // nothing.
    EXPECT_GT(placed, 50);
    EXPECT_THAT(host.shown, testing::IsEmpty());
}

TEST_F(SchematicRun, TheEfficiencyOfADividerIsItsRatio) {
    // The series path is 10 + 10 + 80 = 100 ohms, so 20 V drives 200 mA. That makes 4 W in, 0.2 *
    // 0.2 * 80 = 3.2 W at 16 V in the load, and 400 mW in each of the other two. X1 borrows the
    // resistor symbol for a subcircuit, which brings a hierarchical part into the table.
    Sheet sheet = ReadNormalized(SheetText()
                                     .Part("tv", "V1", "in 0", "Value 20")
                                     .Part("tr", "series", "in mid", "Value 10")
                                     .Part("tr", "X1", "mid out", "Prefix X\nValue drop")
                                     .Part("tr", "Rload", "out 0", "Value 80")
                                     .Directive(".subckt drop a b\nR1 a b 10\n.ends\n.tran 1m"));
    // The report is built from the sheet and the settings alone, so the power table of the run has
    // to be put on the instances first.
    ASSERT_TRUE(AnnotateInstancesFromRun(sheet, Simulate(sheet).powerTable.value()));
    settings.drafting.sansSerifFont = false;
    EXPECT_THAT(BuildEfficiencyReport(sheet, settings),
                testing::ElementsAre(
                    "Efficiency: 80.0%\r\n", "\r\n", "    Input: 4W @ 20V\r\n",
                    "   Output: 3.2W @ 16V\r\n", "\r\n", "Ref.\tIrms\tIpeak\tDissipation\r\n",
                    "series\t 200mA\t 200mA\t 400mW\r\n", "X1\t 200mA\t 200mA\t 400mW\r\n"));
}

}  // namespace
}  // namespace vorna
