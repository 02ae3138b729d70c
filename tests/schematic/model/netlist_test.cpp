/*
 * Checks the netlister mostly by its exact output, from the sorting of directive lines to whole
 * hierarchies. Tests describe a sheet in text, and the fixture reads and normalizes it, runs
 * NetlistHierarchy and returns either the netlist or the message shown by the host, so refusals
 * are compared in the same way as results. Blocks are symbol and schematic pairs written to the
 * design directory before the netlist is asked for. Generated net names, the order of lines and
 * blank lines are all part of the expectation, so a change in any of them shows up here.
 */
#include <fmt/format.h>

#include "base/clock.h"
#include "base/natural_order.h"
#include "schematic/model/netlist/directives.h"
#include "tests/schematic/model/netlist_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

TEST(Directives, LinesAreClassifiedActiveOrCommentedOut) {
    using enum DirectiveAnalysis;
    // Each row gives the result for the line as it stands and for the line read as possibly
    // commented out. The keyword must be a whole word, so .transient is nothing. A semicolon may
    // replace the dot, but an asterisk must be followed by it directly, hence "* .op" is an
    // ordinary comment.
    const std::tuple<const char*, DirectiveAnalysis, DirectiveAnalysis> kCases[] = {
        {".TRAN 1m", Tran, Tran}, {". tran", Tran, Tran},   {".tran;x", Tran, Tran},
        {" ..ac", Ac, Ac},        {",dc", Dc, Dc},          {".transient", None, None},
        {";tran 1m", None, Tran}, {"*.noise", None, Noise}, {"* .op", None, None},
    };
    for (const auto& [line, active, commented] : kCases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(DirectiveAnalysisKind(line), active);
        EXPECT_EQ(CommentedAnalysisKind(line), commented);
    }
}

TEST(Directives, OnlyDefinitionsAndElementsTravelIntoASubcircuit) {
    for (const char* local : {".MODEL x d", ".params a=1", "\t.global vdd", ".include f", ".lib f",
                              ".ic V(a)=0", ".nodeset V(a)=0", ".func f(x) x", "R1 a b 1k"}) {
        EXPECT_TRUE(IsSubcircuitLocalDirective(local)) << local;
    }
    // Analyses and settings of a whole run stay outside. A doubled dot is tolerated for an
    // analysis, as in "..ac" above, but "..model" does not count as a definition.
    for (const char* global :
         {".tran 1", ".step param x 1 2 1", ".meas y", ".options gmin=0", ".backanno",
          "..model x d", " ;R1 a b 1", "*R1 a b 1", ",tran", ""}) {
        EXPECT_FALSE(IsSubcircuitLocalDirective(global)) << global;
    }
}

TEST_F(NetlistTest, AnalysesAreChangedInPlace) {
    Sheet sheet = Read(SheetText().Directive(".op\n.tran 1\n+ uic\n.ac list 1\n.param a=1"));
    const std::vector<DirectiveLine> lines = CollectRunAnalyses(sheet);
    // The operating point is left out as long as other analyses are active, so these are .tran and
    // .ac.
    ASSERT_EQ(lines.size(), 2u);
    CommentOutDirectiveAt(sheet, lines[0].position);
    // This position was collected before the first edit. It still holds because commenting out
    // swaps one character for another, in the continuation line too, and moves nothing.
    ReplaceDirectiveAt(sheet, lines[1].position, ";ac list 20");
    EXPECT_EQ(sheet.texts[0].text, ".op\r\n;tran 1\r\n; uic\r\n;ac list 20\r\n.param a=1");
    // Commented-out analyses are counted here, and with the other two inactive .op becomes the one
    // to run.
    EXPECT_EQ(CollectAnalysisDirectives(sheet).size(), 3u);
    EXPECT_EQ(CollectRunAnalyses(sheet).at(0).text, ".op");
}

TEST(NaturalOrder, NumbersCompareByValue) {
    EXPECT_LT(CompareNatural("R9", "r10"), 0);
    // Both numbers exceed 64 bits, so digits have to be compared without converting them to an
    // integer.
    EXPECT_LT(CompareNatural("x99999999999999999999", "x100000000000000000000"), 0);
    EXPECT_GT(CompareNatural("a1b10", "a1b2"), 0);
    EXPECT_EQ(CompareNatural("Lib1", "LIB1"), 0);
}

TEST_F(NetlistTest, TheDividerIsWrittenExactly) {
    // The micro sign is the single byte B5, not a UTF-8 pair.
    EXPECT_EQ(Netlist(kDividerSchematic),
              "*\nV1 N001 0 10\nR1 P001 N001 1k\nR2 P001 N002 1k\nR\xA7load N002 0 3k\n"
              "C1 0 N002 1\xB5\n* two\\nlines\n.op\n.tran 10m\n.backanno\n.end\n");
    settings.netlist.reverseComponentOrder = true;
    settings.netlist.noGreekMus = true;
    // ElementLine takes the first component line, which is C1, the last part, once the order is
    // reversed.
    EXPECT_EQ(ElementLine(kDividerSchematic), "C1 0 N002 1u");
}

TEST_F(NetlistTest, MergedNetsKeepOneNameEvenInExpressions) {
    // Label A stands in two places and joins their nets, which also carry B and C. C is the name
    // that remains.
    const std::string labelled =
        std::string(kDividerSchematic) + "FLAG 32 0 A\nFLAG 48 0 B\nFLAG 288 0 A\nFLAG 320 0 C\n";
    EXPECT_THAT(Netlist(labelled), HasSubstr("R1 P001 C 1k\nR2 P001 C 1k\n"));
    EXPECT_THAT(Netlist(SheetText()
                            .Part("jumper", "X1", "vin out")
                            .Part("tr", "B1", "y vin", "Prefix B\nValue V=V(vin)*2")),
                HasSubstr("B1 y out V=V(out)*2\n"));
}

TEST_F(NetlistTest, EachDeviceHasItsForm) {
    struct Case {
        const char* pins;
        const char* attributes;
        const char* name;
        const char* nets;
        const char* line;
    };
    // In pins, "=7" sets the pin number and later pins count on from there; in nets, "-" leaves a
    // pin open. For "a b=3 c" number 2 is missing and gives MP_01, while the open pin 4 gives
    // NC_02. A bipolar transistor without a substrate pin gets 0, and a MOSFET with three pins
    // repeats its source. A named substrate is put in brackets, a numbered one is not.
    const Case kCases[] = {
        {"C B E", "Prefix QN\nValue NPN", "Q1", "c b e", "Q1 c b e 0 NPN"},
        {"C B E S", "Prefix Q\nValue NPN", "Q1", "c b e SUB", "Q1 c b e [SUB] NPN"},
        {"C B E S", "Prefix Q\nValue NPN", "Q1", "c b e 12", "Q1 c b e 12 NPN"},
        {"D G S", "Prefix M\nValue NMOS", "M1", "d g s", "M1 d g s s NMOS"},
        {"D G S", "Prefix M\nDefSubstrate vss", "M1", "d - s", "M1 d unconnected_pin0 s vss"},
        {"a b y=7 com", "Prefix A\nSpiceModel and", "A1", "a b y -", "A1 a b 0 0 0 0 y 0 and"},
        {"a b y=4", "Prefix A", "A1", "a - com", "A1 a com com com"},
        {"a b c=4", "Prefix T\nValue ;off\nValue2 Td=1", "T1", "a - c", "T1 a u001 p002 c Td=1"},
        {"a b=3 c", "Prefix X\nValue amp", "X1", "a 0 -", "XX1 a MP_01 0 NC_02 amp"},
        {"a b", "Prefix X\nSpiceModel f.sub\nValue2 amp", "U1", "a b", "XU1 a b amp"},
        {"D[0:2]", "Prefix X", "U1", "Q[7:6]", "XU1 Q[7] Q[6] NC_01"},
        {"a b", "Prefix C", "C1", "a -", "Netlist error: C1: Missing capacitor Nodes"},
        {"a b", "Prefix M", "M1", "a b", "Netlist error: M1: Missing MOSFET Nodes"},
        {"a", "Prefix X", "U1", "B[0:1]",
         "Netlist error: A bus, B[0:1], is connected to single conductor pin XU1(a)"},
        {"D[0:1]", "Prefix X", "U[0:1]", "B[0:1]",
         "Netlist error: An array of components, XU[0:1], cannot have a BUS pins, D[0:1]"},
        {"D[0:1]", "Prefix X", "U1", "n", "Netlist error: A net label, n, needs to be a BUS"},
        {"a b", "Prefix R", "R[0:2147483647]", "a b",
         "Netlist error: R[0:2147483647] stands for more than 65536 names."},
        {"a b=9999999", "Prefix E", "E1", "a b",
         "Netlist error: E1: Pin number 9999999 is higher than 4096"},
    };
    int number = 0;
    for (const Case& c : kCases) {
        // Loaded symbols are shared by name, so each case gets a symbol of its own: part1, part2
        // and so on.
        const std::string symbol = fmt::format("part{}", ++number);
        design.Write(symbol + ".asy", SymbolText(c.pins, c.attributes));
        EXPECT_EQ(ElementLine(SheetText().Part(symbol, c.name, c.nets)), c.line);
    }
}

TEST_F(NetlistTest, ArraysAndUnlabelledBusesAreSpelledOut) {
    // Each member takes the bus wire of its own position. The bus has two wires for three members,
    // so the third gets NC_01, while the plain net n is repeated for all.
    EXPECT_THAT(Netlist(SheetText().Part("tr", "R1[0:2]", "B[0:1] n")),
                HasSubstr("R1[0] B[0] n 1k\nR1[1] B[1] n 1k\nR1[2] NC_01 n 1k\n"));
    AddSymbol("wide", SymbolText("A[2:3],clk", "Prefix X"));
    // An unlabelled bus uses the indices of the pin's range, and single names get the next free
    // ones: 2 and 3 are taken, so clk becomes 4.
    EXPECT_EQ(ElementLine(SheetText().Part("wide", "U1", "-").Records("WIRE 0 0 64 0")),
              "XU1 N001[2] N001[3] N001[4]");
    AddSymbol("leading", SymbolText("clk,A[0:1],en", "Prefix X"));
    // Pins keep their order but not their numbering: the range takes 0 and 1, then clk gets 2 and
    // en gets 3.
    EXPECT_EQ(ElementLine(SheetText().Part("leading", "U1", "-").Records("WIRE 0 0 64 0")),
              "XU1 N001[2] N001[0] N001[1] N001[3]");
}

TEST_F(NetlistTest, ModelsAndLibrariesFollowInOrder) {
    AddSymbol("three", SymbolText("a b c"));
    const std::string diodes = installation.Write("lib/cmp/standard.dio", "");
    paths.standard.diode = diodes;
    SheetText sheet;
    // The letters run against the order expected below, which shows that the models don't follow
    // the order of the parts.
    for (const std::string letter : {"M", "J", "Q", "D"}) {
        sheet.Part("three", letter + "1", "a b c", "Prefix " + letter);
    }
    sheet.Part("three", "U1", "a b c", "Prefix X\nModelFile lib10")
        .Part("three", "U2", "a b c", "Prefix X\nModelFile lib9")
        .Part("three", "U3", "a b c", "Prefix X\nModelFile lib9");
    // lib9 is written once for two parts, and before lib10 because the numbers are compared by
    // value.
    EXPECT_THAT(Netlist(sheet),
                EndsWith(".model D D\n.lib " + diodes +
                         "\n.model NPN NPN\n.model PNP PNP\n.model NJF NJF\n.model PJF PJF\n"
                         ".model NMOS NMOS\n.model PMOS PMOS\n.lib lib9\n.lib lib10\n"
                         ".backanno\n.end\n"));
}

TEST_F(NetlistTest, EachBlockIsDefinedOnce) {
    AddBlock("Half", "a b", HalfBlockSheet());
    // Differs from the block above in case alone. R9 must not appear in the netlist, as the name
    // is already taken by one definition.
    AddBlock("half", "a b", SheetText().Part("tr", "R9", "a b"));
    AddBlock("outer", "p", SheetText().Part("half", "U1", "p 0"));
    EXPECT_EQ(Netlist(TwoHalvesSheet().Part("outer", "U3", "mid")),
              "*\nV1 in 0 8\nXU1 in mid half params: r=3k\nXU2 mid 0 half\nXU3 mid outer\n"
              "\n* block symbol definitions\n"
              ".subckt half a b\nR1 a b {r}\n.param r=1k\n.ends half\n\n"
              ".subckt outer p\nXU1 p 0 half\n.ends outer\n\n"
              ".op\n.backanno\n.end\n");
    EXPECT_THAT(host.shown, ElementsAre());
}

TEST_F(NetlistTest, AnOpenBlockCountsWithItsUnsavedEdits) {
    // Answers every query with the same sheet, whatever the path. The pointer leads to the member,
    // so assigning to open changes what the next netlist sees.
    struct EditingHost : RecordingHost {
        const Sheet* FindOpenSchematicSheet(const std::filesystem::path&) override { return &open; }
        Sheet open;
    } editor;
    AddBlock("Half", "a b", HalfBlockSheet());
    editor.open = ReadNormalized(SheetText().Part("tr", "R7", "a b"));
    Sheet top = ReadNormalized(TwoHalvesSheet());
    const ModelContext editing{settings, paths, project, symbols, editor};
    EXPECT_THAT(NetlistHierarchy(top, design.Path(), editing).value().text,
                HasSubstr(".subckt half a b\nR7 a b 1k\n.ends"));
    // Netlisting the block alone takes its name and ports from the symbol of an instance, here
    // half with a and b.
    EXPECT_EQ(NetlistBlockSheet(editor.open, *top.instances[1].symbol, {}, context).value().text,
              "* \n\n.subckt half a b\nR7 a b 1k\n.ends half\n\n");

    // Opened on its own, the document takes its port GND for ground.
    const SheetText grounded =
        SheetText().Part("tr", "R1", "a -").Records("FLAG 0 64 GND\nIOPIN 0 64 BiDir");
    AddBlock("floating", "a GND", grounded);
    editor.open = ReadNormalized(grounded);
    top = ReadNormalized(SheetText().Part("floating", "U1", "x 0"));
    // As a block, the same sheet must write the port by its name again, because what GND is
    // connected to is decided by the call.
    EXPECT_THAT(NetlistHierarchy(top, design.Path(), editing).value().text,
                HasSubstr(".subckt floating a GND\nR1 a GND 1k\n.ends"));
}

TEST_F(NetlistTest, CardsAreKeptOrDroppedWhole) {
    AddBlock("cell", "a b",
             SheetText()
                 .Part("tr", "R1", "a b")
                 .Directive(".model m d\n* note\n+ is=1\n.step param x\n+ list 1 2\n"
                            ".subckt inner p\n.options x\nR1 p 0 1\n.ends\n.meas y"));
    EXPECT_THAT(
        Netlist(SheetText().Part("cell", "U1", "a b").Directive(".tran 1\n.ac dec\n+ 10 1 1k")),
        EndsWith("R1 a b 1k\n.model m d\n+ is=1\n.subckt inner p\n.options x\nR1 p 0 1\n.ends\n"
                 ".ends cell\n\n.tran 1\n.backanno\n.end\n"));
}

TEST_F(NetlistTest, PortsAreChecked) {
    AddBlock("spare", "a b c", HalfBlockSheet());
    // An unused port is a warning, and the netlist is still complete. Two ports on one net are an
    // error and leave the message alone.
    EXPECT_THAT(Netlist(SheetText().Part("spare", "U1", "x y z")), EndsWith(".end\n"));
    EXPECT_THAT(host.shown,
                ElementsAre("Netlist Warning(s) in block \"spare\":\n\n   Unused port: c"));
    AddBlock("short", "a b", SheetText().Part("jumper", "X1", "a b"));
    EXPECT_EQ(Netlist(SheetText().Part("short", "U1", "x y")),
              "Netlist Error(s) in block \"short\":\n\n   Port a is shorted to b");
    AddBlock("floating", "a GND",
             SheetText().Part("tr", "R1", "a -").Records("FLAG 0 64 GND\nIOPIN 0 64 BiDir"));
    EXPECT_THAT(Netlist(SheetText().Part("floating", "U1", "x y")), HasSubstr("R1 a GND 1k"));
}

TEST_F(NetlistTest, AFaultySheetGivesNoNetlist) {
    // r1 and R1 clash because names are compared without regard to case.
    EXPECT_THAT(Netlist(ReplaceAll(kDividerSchematic, "InstName R2", "InstName r1")),
                testing::StartsWith("Netlist error: Duplicated Instance Name, \""));
    EXPECT_EQ(Netlist(ReplaceAll(kDividerSchematic, "WIRE 352 0 352 32\n", "")),
              "Netlist error: C1: Missing capacitor Nodes");
    EXPECT_EQ(Netlist(SheetText().Part("gone", "U1", "a")),
              "Netlist error: U1: Missing symbol \"gone\"");
    // The symbol exists but its schematic does not. The block is used twice and still reported
    // once.
    design.Write("Half.asy", SymbolText("a b"));
    EXPECT_EQ(Netlist(TwoHalvesSheet()), "Missing schematic(s) of the hierarchy:\n     half");
}

TEST_F(NetlistTest, ASheetBecomesASubcircuitWithoutItsJig) {
    const NetlistOptions extraction{.form = NetlistForm::ExtractSubcircuit, .subName = "amp"};
    SheetText sheet = SheetText()
                          .Part("tr", "L1", "1 2", "Prefix L")
                          .Part("tr", "L2", "5 0", "Prefix L\nDefSubstrate exterior")
                          .Directive("K1 L1 L2 1\n.tran 1\n.ic V(1)=0\n;x\n.param a=1");
    // The ports are the numbered nets from 1 to the highest, so 3 and 4 are declared although
    // nothing uses them. Net 5 counts even though its part, marked exterior, is left out. K1 goes
    // as well, since it would couple to the missing L2.
    EXPECT_THAT(Netlist(sheet, extraction),
                EndsWith("\n*\n.subckt amp 1 2 3 4 5\nL1 1 2 1k\n.param a=1\n.ends amp\n"));
    EXPECT_THAT(Netlist(sheet, {.form = NetlistForm::ExtractSubcircuit}),
                EndsWith("\n*\n.subckt blank 1 2 3 4 5\nL1 1 2 1k\n.param a=1\n.ends blank\n"));
    EXPECT_EQ(Netlist(kDividerSchematic, extraction),
              "Subcircuit extraction error: Not enough pin numbers found amoung nets.");

    const SheetText declared = SheetText().Part("tr", "R1", "a b").Directive(".subckt own a\n+ b");
    // A .subckt card on the sheet supplies the name and ports itself, and the closing .ends takes
    // its name from there.
    EXPECT_THAT(Netlist(declared, {.subSwitch = true}),
                EndsWith("\n*\n.subckt own a\n+ b\nR1 a b 1k\n.ends own\n"));
}

TEST_F(NetlistTest, DemoRunsBringTheirOwnAnalysis) {
    using enum DemoRun::Kind;
    const SheetText sheet = SheetText().Directive(".ic V(a)=1\n..save x");
    // The load step starts from 4.95, just below the given 5. The sheet's own .ic is kept except
    // at startup, and its .save is dropped in all three runs.
    const std::pair<DemoRun, std::string> kCases[] = {
        {{LoadStep, 5},
         ".ic V(a)=1\n.save dialogbox out I(Iload)\n.options flagloads\n.ic V(out)=4.95\n"
         ".tran 100 step"},
        {{SteadyState}, ".ic V(a)=1\n.options flagloads\n.tran 100 steady"},
        {{Startup},
         ".save dialogbox out I(L1)\n.options flagloads\n.tran 100 steady nodiscard startup"},
    };
    for (const auto& [demo, lines] : kCases) {
        EXPECT_EQ(Netlist(sheet, {.demo = demo}), "*\n" + lines + "\n.backanno\n.end\n");
    }
}

TEST_F(NetlistTest, ALargeSheetTakesNoPassOverAllPairs) {
    SheetText sheet;
    // Neighbours share a net, so the parts form a chain from n0 to n5000.
    for (int part = 0; part < 5000; ++part) {
        sheet.Part("tr", fmt::format("R{}", part), fmt::format("n{} n{}", part, part + 1));
        sheet.Records(fmt::format("WIRE {0} 0 {0} -32", part * 128));
    }
    const Stopwatch watch;
    EXPECT_THAT(Netlist(sheet), HasSubstr("R4999 n4999 n5000 1k\n"));
    // 5000 parts make about 12.5 million pairs, so costly work on each pair would exceed this
    // limit. It is wall-clock time and therefore set generously.
    EXPECT_LT(watch.Seconds(), 10);
}

}  // namespace
}  // namespace vorna
