/*
 * Runs the command line's batch jobs without a window: netlists, board netlists, simulations and
 * subcircuits for the library. A test writes its sheets into the design directory, calls Run()
 * with the switches, then checks the exit code, the files written beside the sheet and the
 * reported text. The code is 0 for success and 1 for failure. The text in errors adds up over
 * several runs, so it must be cleared before a later run's report is compared as a whole.
 */
#include <sstream>

#include "app/batch/batch_jobs.h"
#include "base/file.h"
#include "base/path.h"
#include "tests/schematic/support/model_fixture.h"
#include "tests/schematic/support/sheet_text.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class NetlistJobs : public ModelTest {
protected:
    // The same stream is passed twice, so a message is caught whichever of the two it goes to, and
    // one sent to both would show up twice.
    std::optional<int> Run(const std::vector<std::string>& arguments) {
        return RunBatchJob({CommandLineSwitches(arguments), settings, paths, errors, errors});
    }

    // The variable has to be loaded before its value can be read; the others stay unloaded. An
    // unknown name makes value() throw, which fails the test.
    double FirstValue(const fs::path& file, std::string_view name) {
        RawDataset data(design / file);
        const std::size_t variable = data.FindVariable(name).value();
        data.Load({&variable, 1});
        return data.ValueAt(variable, 0);
    }

    std::ostringstream errors;
};

TEST_F(NetlistJobs, ASchematicIsNetlistedExportedAndRun) {
    const std::string divider = design.Write("div.asc", kDividerSchematic);
    EXPECT_EQ(Run({"-netlist", divider}), 0);
    EXPECT_THAT(design.Read("div.net"), StartsWith("* " + divider + "\nV1 N001 0 10\n"));
    // Both kinds of netlist are written to div.net, so the first has to be checked before this run
    // replaces it.
    EXPECT_EQ(Run({"-PCBnetlist", divider}), 0);
    EXPECT_THAT(design.Read("div.net"), StartsWith("\"ExpressPCB Netlist\"\n"));
    ASSERT_EQ(Run({"-b", "-Run", divider}), 0) << errors.str();
    EXPECT_NEAR(FirstValue("div.raw", "V(N002)"), 6, 1e-5);
    EXPECT_NEAR(FirstValue("div.raw", "V(P001)"), 8, 1e-5);
}

TEST_F(NetlistJobs, ABoardNetlistFollowsTheChosenLayoutAndReportsAFaultOnce) {
    const std::string divider = design.Write("div.asc", kDividerSchematic);
    settings.netlist.defaultPcbFormat = 7;
    EXPECT_EQ(Run({"-PCBnetlist", divider}), 0);
    EXPECT_THAT(design.Read("div.net"), StartsWith("/N001     V1(1) R1(2);\n"));
    EXPECT_THAT(design.Read("div.cmp"), StartsWith("10  "));
    EXPECT_THAT(design.Read("div.net") + design.Read("div.cmp"), Not(HasSubstr("START OF")));

    // These are the nearest numbers outside the range 1 to 21.
    for (const int layout : {0, 22}) {
        // Removes what an earlier run left, so that finding no file afterwards proves that this
        // run wrote none.
        fs::remove(design / "div.net");
        settings.netlist.defaultPcbFormat = layout;
        EXPECT_EQ(Run({"-PCBnetlist", divider}), 1);
        EXPECT_EQ(errors.str(), "\"DefaultPCBnetlistFormat\" is " + std::to_string(layout) +
                                    ", but the PCB netlist layouts are numbered 1 to 21; no "
                                    "netlist was written.\n");
        EXPECT_FALSE(FileExists(design / "div.net"));
        errors.str("");
    }

    settings.netlist.defaultPcbFormat = 7;
    // A directory of that name makes writing the file fail. It can be created because the loop
    // above removed div.net and the refused runs did not bring it back.
    fs::create_directory(design / "div.net");
    EXPECT_EQ(Run({"-PCBnetlist", divider}), 1);
    EXPECT_EQ(errors.str(), "Trouble writing file: \"" + (design / "div.net").string() + "\"\n");
}

TEST_F(NetlistJobs, ANetlistThatFailsIsReportedByTheNetlisterAloneAndNotWritten) {
    // One end of C1, at 0,0, is wired to the ground flag; nothing is connected to the other, so
    // the netlister has to refuse the part.
    const std::string loose = design.Write("loose.asc", R"(Version 4
SHEET 1 880 680
WIRE 0 -32 0 0
FLAG 0 -32 0
SYMBOL tr 0 0 R0
SYMATTR InstName C1
SYMATTR Prefix C
SYMATTR Value 1u
TEXT 0 160 Left 0 !.op
)");
    EXPECT_EQ(Run({"-netlist", loose}), 1);
    EXPECT_EQ(errors.str(), "Netlist error: C1: Missing capacitor Nodes\n");
    EXPECT_FALSE(FileExists(design / "loose.net"));

    errors.str("");
    // A run adds its own line after the netlister's message, but must not repeat that message.
    EXPECT_EQ(Run({"-b", "-Run", loose}), 1);
    EXPECT_EQ(errors.str(),
              "Netlist error: C1: Missing capacitor Nodes\n"
              "Trouble Generating netlist for spice RUN\n");
}

TEST_F(NetlistJobs, AHierarchyRunsOnlyWhenItIsComplete) {
    const std::string top = design.Write("top.asc", TwoHalvesSheet());
    // The symbol exists but the sheet behind it does not yet, so the hierarchy is incomplete until
    // Half.asc is written below.
    design.Write("Half.asy", SymbolText("a b"));
    EXPECT_EQ(Run({"-netlist", top}), 1);
    EXPECT_THAT(errors.str(), HasSubstr("Missing schematic(s) of the hierarchy:"));
    EXPECT_FALSE(FileExists(design / "top.net"));

    design.Write("Half.asc", HalfBlockSheet());
    ASSERT_EQ(Run({"-b", "-Run", top}), 0) << errors.str();
    EXPECT_NEAR(FirstValue("top.raw", "V(mid)"), 2, 1e-5);
}

TEST_F(NetlistJobs, ASheetGoesIntoTheLibraryAsASubcircuitOnlyWhenItBecameOne) {
    // The nets flagged 1 and 2 become the pins of ".subckt amp 1 2". The .op line belongs to a
    // simulation and must not get into the subcircuit.
    const std::string amp = design.Write("amp.asc", R"(Version 4
SHEET 1 880 680
WIRE 0 -32 0 0
WIRE 0 64 0 96
FLAG 0 -32 1
FLAG 0 96 2
SYMBOL tr 0 0 R0
SYMATTR InstName R1
SYMATTR Value 1k
TEXT 0 160 Left 0 !.op
)");
    ASSERT_EQ(Run({"-sub", amp}), 0) << errors.str();
    const std::string subcircuit = design.Read("amp.sub");
    EXPECT_THAT(subcircuit, HasSubstr(".subckt amp 1 2\n"));
    EXPECT_THAT(subcircuit, HasSubstr("R1 1 2 1k\n"));
    EXPECT_THAT(subcircuit, Not(HasSubstr(".op")));
    EXPECT_EQ(ReadFile(paths.subcircuitDirectory / "amp.sub"), subcircuit);

    const std::string divider = design.Write("div.asc", kDividerSchematic);
    // Without enough numbered nets there is no subcircuit, and nothing may be put into the
    // library.
    EXPECT_EQ(Run({"-sub", divider}), 1);
    EXPECT_THAT(errors.str(), EndsWith("Not enough pin numbers found amoung nets.\n"));
    EXPECT_FALSE(FileExists(paths.subcircuitDirectory / "div.sub"));
}

}  // namespace
}  // namespace vorna
