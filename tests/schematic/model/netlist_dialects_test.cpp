/*
 * Checks what the project modes change in a netlist: units, shrink factors, layout parameters and
 * the passing of supplies. Most tests go through a table of FormCase rows, and Check turns each
 * row into a sheet with one part, netlists it with shrinking off and on, and compares the
 * component's line or the refusal. The fixture starts in Drx mode with shrink 0.9 and resize 0.1,
 * and these two numbers recur in the expected expressions. SetProjectOption moves the rest of a
 * test into Dorvane mode, so rows for Drx have to run before it.
 */
#include "schematic/model/netlist/elements/condition.h"
#include "schematic/model/netlist/elements/project_forms.h"
#include "tests/schematic/model/netlist_fixture.h"

namespace vorna {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// One part on the nets a, 0 and c. An empty shrunk text means that shrinking must leave the plain
// line as it is.
struct FormCase {
    std::string name;  ///< Its first letter is the prefix.
    std::string attributes;
    std::string plain;
    std::string shrunk;
};

class NetlistDialects : public NetlistTest {
protected:
    NetlistDialects() {
        AddSymbol("three", SymbolText("a b c"));
        settings.modes.project = ProjectMode::Drx;
        project.globalConstants = {{1, "shrink", "0.9"}, {2, "resize", "0.1"}};
    }

    void SetProjectOption(std::string_view key, std::string_view value) {
        // Changes the mode as well as the option, and nothing in the fixture changes it back
        // within a test.
        settings.modes.project = ProjectMode::Dorvane;
        settings.stored.Set(R"(Software\QJX\Dorvane\ActiveProject)", key, value);
    }

    void Check(const FormCase& c, NetlistForm form) {
        const SheetText sheet =
            SheetText().Part("three", c.name, "a 0 c", "Prefix " + c.name + "\n" + c.attributes);
        settings.netlist.allowShrink = false;
        EXPECT_EQ(ElementLine(sheet, form), c.plain);
        settings.netlist.allowShrink = true;
        EXPECT_EQ(ElementLine(sheet, form), c.shrunk.empty() ? c.plain : c.shrunk);
    }
};

TEST(Conditions, OnlyWellFormedExpressionsAreAccepted) {
    // "0" is in this list because the result tells whether the text is a valid expression, not
    // whether its value is true.
    for (const char* text : {"1", "2.5u", "3k4", "1meg", "1e-3", "W*2", "(a+b)/2", "a==1", "0",
                             "a<=b&c>d", "-x", "f(1,2)", "sqrt (2)+1", "{a}*2", "2**-x"}) {
        EXPECT_TRUE(EvaluateCondition(text, {})) << text;
    }
    // A single equals sign is refused while == is accepted, and a comma is valid between the
    // arguments of a function but not on its own.
    for (const char* text :
         {"", "a=1", "!a", "a?b:c", "1,2", "1..2", "1e", "(a+b", "a b", "(a)(b)", "a+", "f()"}) {
        EXPECT_FALSE(EvaluateCondition(text, {})) << text;
    }
    // A parser that recursed once per sign without a limit could exhaust the stack here. The input
    // has to come back as refused instead.
    EXPECT_FALSE(EvaluateCondition(std::string(100000, '-') + "1", {}));
}

TEST(ProjectValues, EachModeAttachesTheUnitInItsOwnWay) {
    // For "2u", Drx sees the unit and keeps it, while Dorvane appends another. For {a*1e-6} it is
    // the other way round: Dorvane leaves the scaled value alone and Drx scales it again.
    const std::array<const char*, 4> kCases[] = {
        {"1", "u", "1u", "1u"},
        {"2u", "u", "2u", "2uu"},
        {"{a+b}", "u", "{(a+b)*1u}", "{(a+b)*1E-6}"},
        {"{a}", "p", "{a*1p}", "{a*1p}"},
        {"{a}*{b}", "p", "{({a}*{b})*1p}", "{({a}*{b})*1p}"},
        {"{a*1e-6}", "u", "{(a*1e-6)*1u}", "{a*1e-6}"},
        {"(a)", "u", "{((a))*1u}", "{((a))*1u}"},
    };
    for (const auto& [value, unit, drx, dorvane] : kCases) {
        EXPECT_EQ(FormatValueInUnit(value, unit, ProjectMode::Drx), drx);
        EXPECT_EQ(FormatValueInUnit(value, unit, ProjectMode::Dorvane), dorvane);
    }
}

TEST_F(NetlistDialects, ProjectFormsScaleWithTheShrink) {
    // Lengths shrink once and lose the resize, (1*0.9)-0.1 = 0.8. Areas shrink twice, 4*0.9*0.9 =
    // 3.24, and perimeters gain the resize, 2*0.9+0.1 = 1.9. NRS is not scaled. Width a=1 is no
    // valid expression and Multi is 0, so neither appears on the line.
    const FormCase kCases[] = {
        {"M1", "SpiceModel n\nLength 1\nWidth a=1\nMulti 0", "M1 a 0 c c n L=1u",
         "M1 a 0 c c n L={((1*0.9)-0.1)*1u}"},
        {"M1", "AreaS {x}\nAreaD 4\nPeriS 2\nNRS 3", "M1 a 0 c c AS={x*1p} AD=4p PS=2u NRS=3",
         "M1 a 0 c c AS={{x}*0.9*0.9} AD={(4*0.9*0.9)*1p} PS={((2*0.9)+0.1)*1u} NRS=3"},
        {"J1", "Width 2", "J1 a 0 c W=2u", "J1 a 0 c W={(2*0.9)*1u}"},
        {"C1", "Value 1p", "C1 a 0 1p", "C1 a 0 {1p*(0.9*0.9)}"},
        {"D1", "SpiceModel d\nMulti 2", "D1 a 0 d 2", "D1 a 0 d {2*0.9*0.9}"},
        {"Q1", "Multi 2", "Q1 a 0 c 0 2", "Q1 a 0 c 0 {2*(0.9*0.9)}"},
        {"R1", "Value 5\nMulti 2", "R1 a 0 5 m=2", ""},
        {"T1", "Value 1n\nImpedance 50", "T1 a 0 c z0=50 td=1n", ""},
    };
    for (const FormCase& c : kCases) Check(c, NetlistForm::Simulation);
    // Switched off in the project, shrinking has no effect even while the netlist settings allow
    // it.
    SetProjectOption("Shrunk", "0");
    Check({"M1", "Length 1", "M1 a 0 c c L=1u", ""}, NetlistForm::Simulation);
}

TEST_F(NetlistDialects, LvsFormsCarryLayoutParameters) {
    // Net 0 is written as GND here. LVS_Remove Y keeps the part as a comment line, and a delta of
    // 5 raises the value by 5 percent. The transistor's length subtracts 0, not the resize
    // constant that the simulation form uses.
    const FormCase kCases[] = {
        {"C1", "Value 1u\nLVS_Remove Y\nLVS_Type mim", "*XC1 a GND 1u $[mim]",
         "*XC1 a GND 1U*0.9*0.9 $[mim]"},
        {"C1", "LVS_Remove N", "C1 a GND", ""},
        {"R1", "Value 10\nLVS_Short Y\nWidth { w }\nLength {l}", "R1 a GND 10 0.01 $W=w $L={l}",
         "R1 a GND 10 0.01 $W=w*0.9 $L={l}*0.9"},
        {"L1", "Value {l}\nLVS_Value_Delta 5", "L1 a GND L*(1+(5)/100)", ""},
        {"D1", "LVS_Type dn\nDArea 2\nDPerim 6", "D1 a GND DN 2 6", "D1 a GND DN 2*0.9*0.9 6*0.9"},
        {"M1", "LVS_Type n\nLength 1\nWidth 2\nLVS_LDD Y", "M1 a GND c c n L=1 W=2 $LDD[n]",
         "M1 a GND c c n L=(1*0.9)-0 W=2*0.9 $LDD[n]"},
        {"Q1", "Area {x}\nMulti 2", "Q1 a GND c $EA=X M=2", "Q1 a GND c $EA=(X)*(0.9*0.9) M=2"},
        {"V1", "", "Netlist error: V1: Voltage sources are not allowed in LVS netlists.", ""},
        {"I1", "", "Netlist error: I1: Current sources are not allowed in LVS netlists.", ""},
        {"T1", "", "Netlist error: T1: Transmission devices are not allowed in LVS netlists.", ""},
    };
    for (const FormCase& c : kCases) Check(c, NetlistForm::Lvs);
    // With this option a bipolar transistor reports its width in place of its area: 2*0.9 less the
    // Gate_Resize of 1.
    SetProjectOption("WLBip", "1");
    Check({"Q1", "Area 3\nWidth 2\nGate_Resize 1", "Q1 a GND c W=2", "Q1 a GND c W=(2*0.9)-1"},
          NetlistForm::Lvs);
}

TEST_F(NetlistTest, LvsWrapsTheSheetAsItsOwnSymbol) {
    Sheet sheet = ReadNormalized(SheetText().Part("tr", "load", "a 0"));
    // Netlists the sheet afresh at each call, so the changes made to it in between take effect.
    const auto lvs = [&] {
        return NetlistHierarchy(sheet, {}, context, {.form = NetlistForm::Lvs}).value().text;
    };
    sheet.flags.at(0).portKind = PortKind::In;
    // A sheet without a path is called IC, and its ports come from the flags that have a port
    // kind.
    EXPECT_THAT(lvs(), EndsWith("\n\n.SUBCKT IC a\nRload a GND 1K\n.ENDS IC\n"));
    sheet.path = design / "pad.asc";
    design.Write("pad.asy", SymbolText("a D[0:1]", "SpiceLine2 + w=1"));
    // With a symbol of the same name beside the path, the name and ports come from that symbol:
    // the bus is spelled out and the plus sign of SpiceLine2 is dropped.
    EXPECT_THAT(lvs(), HasSubstr(".SUBCKT pad a D[0] D[1] w=1\n"));
}

TEST_F(NetlistDialects, DorvanePassesSuppliesAndCopiesSubcircuitFiles) {
    SetProjectOption("XGNDXto0", "1");
    project.globalNets = {{'n', "VCC"}};
    AddBlock("gate", "a b", SheetText().Part("three", "U1", "a b AGND", "Prefix X\nXDef_Sub sub"),
             "Prefix X\nPWR VCC\nGATE_BP GATE_BP\nSpiceLine2 w=1");
    const std::string file = design.Write("three.p", "* note\n\t.subckt three $G_a\n.ends\n");
    const SheetText sheet = SheetText().Part("gate", "U1", "x y", "SpiceLine w=2");
    // The call puts the two supplies before the pins, matching the definition's PWR and GATE_BP.
    // Inside the block AGND becomes 0 because of XGNDXto0. The copied file loses its comment line
    // and the $G_ of its port.
    EXPECT_EQ(Netlist(sheet),
              "*\nXU1 VCC VCC x y gate w=2\n\n* block symbol definitions\n"
              ".subckt gate PWR GATE_BP a b params: w=1\nXU1 a b 0 sub three\n.ends gate\n\n"
              "\n* subcircuit definitions\n\n* " +
                  file + "\n.subckt three a\n.ends\n.global VCC\n.backanno\n.end\n");

    settings.netlist.libraryDialect = LibraryDialect::HSpice;
    settings.netlist.suppressWarnings = false;
    // This dialect looks for three.h, so the three.p written above no longer serves. The netlist
    // is still produced, with the error as a comment in it, and the host gets a warning because
    // warnings are no longer suppressed.
    EXPECT_THAT(Netlist(sheet), HasSubstr("* ERROR:  Couldn't find subcircuit definition file, "
                                          "three.h, for symbol: three\n"));
    EXPECT_EQ(host.shown.back(),
              "WARNING: Possible missing subcircuit definition file:\n     three.h");
}

}  // namespace
}  // namespace vorna
