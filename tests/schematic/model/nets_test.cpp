/*
 * Feeds small schematic texts through reading and normalization and checks which wires survive,
 * which nets wires and pins end up on, and which name a merged net keeps. Most cases go through
 * ReadNormalized from the fixture, whose settings, project and symbols a test changes before the
 * sheet is read. Expected names and wire lists depend on order, so a change in how nets are
 * numbered or wires are stored shows up here.
 */
#include <fmt/format.h>

#include "base/clock.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/files/schematic_text.h"
#include "schematic/model/nets/bus_names.h"
#include "schematic/model/nets/coupled_inductors.h"
#include "schematic/model/nets/net_names.h"
#include "schematic/model/nets/normalize.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using Names = std::vector<std::string>;
using Nets = ModelTest;

// Keeps the stored order of the wires and of their two ends, so [100 0 0 0] and [0 0 100 0] count
// as different results.
std::string Geometry(const Sheet& sheet) {
    std::string text;
    for (const Wire& wire : sheet.wires) {
        text += fmt::format("[{} {} {} {}]", wire.p1.x, wire.p1.y, wire.p2.x, wire.p2.y);
    }
    return text;
}

TEST_F(Nets, TheDividerIsWiredAsDrawn) {
    const Sheet sheet = ReadNormalized(kDividerSchematic);
    std::vector<Names> pinNets;
    for (const SymbolInstance& instance : sheet.instances) pinNets.push_back(instance.pinNets);
    EXPECT_THAT(pinNets,
                ElementsAre(Names{"N001", "0"}, Names{"P001", "N001"}, Names{"P001", "N002"},
                            Names{"N002", "0"}, Names{"0", "N002"}));
    EXPECT_THAT(sheet.junctions, ElementsAre(Field(&ConnectionPoint::position, Point{256, 0}),
                                             Field(&ConnectionPoint::position, Point{256, 96})));
    EXPECT_EQ(InstanceValue(sheet.instances[1], settings), "1k");
    EXPECT_EQ(InstanceValue(sheet.instances[4], settings), "1\xB5");
    EXPECT_THAT(host.shown, IsEmpty());
}

TEST_F(Nets, WiresAreSplitJoinedAndDropped) {
    // A flag or pin on a wire splits it, wires that meet end to end in a line join, and a plain
    // crossing does neither. The flag at (15,5) lies exactly on the wire to (30,10), as 15*10
    // equals 5*30, while (15,6) misses it. For wires 0 to 60 and 40 to 100, KeepOne gives 0 to
    // 100, and RemoveBoth cuts out the shared 40 to 60. The part tr has pins at y 0 and 64, so the
    // stretch between them is dropped.
    const struct {
        std::string_view drawn;
        DoubledWires doubled;
        std::string_view expected;
    } cases[] = {
        {"WIRE 0 0 100 0\nFLAG 50 0 a", DoubledWires::KeepOne, "[50 0 0 0][100 0 50 0]"},
        {"WIRE 0 0 30 0\nWIRE 60 0 100 0\nWIRE 60 0 30 0", DoubledWires::KeepOne, "[100 0 0 0]"},
        {"WIRE 0 0 60 0\nWIRE 40 0 100 0", DoubledWires::KeepOne, "[100 0 0 0]"},
        {"WIRE 0 0 60 0\nWIRE 40 0 100 0", DoubledWires::RemoveBoth, "[0 0 40 0][60 0 100 0]"},
        {"WIRE 0 0 100 0\nWIRE 100 0 0 0", DoubledWires::RemoveBoth, ""},
        {"WIRE 0 0 30 10\nFLAG 15 5 a", DoubledWires::KeepOne, "[15 5 0 0][30 10 15 5]"},
        {"WIRE 0 0 30 10\nFLAG 15 6 a", DoubledWires::KeepOne, "[30 10 0 0]"},
        {"WIRE 30 0 15 5\nWIRE 0 10 15 5", DoubledWires::KeepOne, "[0 10 30 0]"},
        {"WIRE -9 0 9 0\nWIRE 0 -9 0 9", DoubledWires::KeepOne, "[9 0 -9 0][0 9 0 -9]"},
        {"WIRE 0 0 16 0\nBUSTAP 16 0 0 0\nWIRE 5 5 5 5", DoubledWires::KeepOne, ""},
        {"WIRE 0 -16 0 80\nSYMBOL tr 0 0 R0", DoubledWires::KeepOne, "[0 0 0 -16][0 80 0 64]"},
    };
    for (const auto& [drawn, doubled, expected] : cases) {
        Sheet sheet = Read(drawn);
        NormalizeSheet(sheet, context, doubled);
        EXPECT_EQ(Geometry(sheet), expected) << drawn;
    }
    // Set after the loop because the last case there expects the stretch between a part's pins to
    // vanish; with this setting it stays.
    settings.drafting.allowDirectPinShorts = true;
    EXPECT_EQ(Geometry(ReadNormalized("WIRE 0 0 0 64\nSYMBOL tr 0 0 R0")), "[0 64 0 0]");
}

TEST_F(Nets, OnlyTheLastOfCoincidentFlagsAndTapsStays) {
    const Sheet sheet = ReadNormalized(
        "FLAG 0 0 a\nFLAG 0 0 b\nBUSTAP 0 8 16 8\nBUSTAP 32 8 16 8\nBUSTAP 32 8 48 8");
    EXPECT_THAT(sheet.flags, ElementsAre(Field(&NetFlag::name, "b")));
    // Taps coincide by their p2: the first two both end at (16,8), so the later one stays. The
    // last two share only p1, and both stay.
    EXPECT_THAT(sheet.busTaps,
                ElementsAre(Field(&BusTap::p1, Point{32, 8}), Field(&BusTap::p2, Point{48, 8})));
}

TEST_F(Nets, NamesAreRankedPortsGroundNumbersLabelsAutomatic) {
    Sheet sheet;
    sheet.portBindings = {"Port"};
    const Names ranked = {"port", "gnd", "12", "X", "N001"};
    for (std::size_t a = 0; a < ranked.size(); ++a) {
        for (std::size_t b = 0; b < ranked.size(); ++b) {
            // True means the second name is at least as good as the first: (gnd, port) gives true
            // and (port, gnd) false. The binding Port matches port, so case does not count.
            EXPECT_EQ(PreferNetName(sheet, ranked[a], ranked[b], project), b <= a) << a << b;
        }
    }
    EXPECT_FALSE(IsAutoNetName("N01"));
    project.groundNames = GroundNames::ContainingGnd;
    EXPECT_TRUE(IsGroundName("AGnd1", project));
}

TEST_F(Nets, AutomaticNamesAvoidLabels) {
    // The label n001 touches no wire, yet it takes N001 out of use for the whole sheet, whatever
    // its case.
    const Sheet sheet = ReadNormalized("WIRE 0 0 9 0\nWIRE 0 9 9 9\nFLAG 50 50 n001");
    EXPECT_THAT(sheet.wires, ElementsAre(Field(&Wire::net, "N002"), Field(&Wire::net, "N003")));
}

TEST_F(Nets, ASharedLabelJoinsNetsEvenWhenItLosesOnBoth) {
    const Sheet sheet = ReadNormalized(std::string(kDividerSchematic) +
                                       "FLAG 32 0 A\nFLAG 48 0 B\nFLAG 288 0 A\nFLAG 320 0 C\n");
    EXPECT_EQ(sheet.instances[1].PinNet(1), sheet.instances[2].PinNet(1));

    // The labels form a chain: a ties the first wire to the second, and b ties the second to the
    // third as B. Ground then outranks the 7, so all three wires are on net 0.
    const Sheet grounded = ReadNormalized(
        "WIRE 0 0 9 0\nFLAG 0 0 a\nFLAG 9 0 0\nWIRE 0 9 9 9\nFLAG 0 9 a\nFLAG 9 9 b\n"
        "WIRE 0 20 9 20\nFLAG 0 20 B\nFLAG 9 20 7");
    EXPECT_THAT(grounded.wires, Each(Field(&Wire::net, "0")));
}

TEST_F(Nets, VoltageReferencesFollowEveryMergedNet) {
    const Sheet sheet = ReadNormalized(
        "SYMBOL jumper 0 0 R0\nFLAG 0 0 vin\nFLAG 0 64 mid\n"
        "SYMBOL jumper 32 0 R0\nFLAG 32 0 mid\nFLAG 32 64 out\n"
        "SYMBOL jumper 64 0 R0\nFLAG 64 0 ref\nFLAG 64 64 0\n"
        "SYMBOL tv 99 0 R0\nSYMATTR Value V=V(VIN)*2+V(mid,ref)+inv(vin)+V(x)");
    const SymbolInstance& source = sheet.instances.back();
    // The jumpers make vin, mid and out one net called out, and turn ref into 0. The text inv(vin)
    // stays although it ends in v(vin), and x names no net here. The written file keeps the drawn
    // names, so the replacement must not reach the stored attribute.
    EXPECT_EQ(InstanceValue(source, settings), "V=V(out)*2+V(out,0)+inv(vin)+V(x)");
    EXPECT_THAT(WriteSchematicText(sheet, context), testing::HasSubstr("V=V(VIN)*2+V(mid,ref)"));
}

TEST_F(Nets, ComOnlyMergingReplacesNoOtherName) {
    const auto pinNets = [&](std::string_view first, std::string_view second) {
        const std::string text =
            fmt::format("SYMBOL jumper 0 0 R0\nFLAG 0 0 {}\nFLAG 0 64 {}", first, second);
        return ReadSchematicText(text, {}, context, JumperMerging::ComOnly)->instances[0].pinNets;
    };
    // COM gives way when it is on the jumper's first pin; on the second, the two nets stay apart.
    EXPECT_THAT(pinNets("COM", "Vx"), ElementsAre("Vx", "Vx"));
    EXPECT_THAT(pinNets("Vx", "COM"), ElementsAre("Vx", "COM"));
}

TEST_F(Nets, ABackslashPinNeitherTakesNorSpoilsAWiresNet) {
    AddSymbol("hidden", "PIN 0 0 NONE 0\nPINATTR PinName \\sub");
    // The wire's end, the hidden pin and the first pin of tr all meet at (0,0). The last empty
    // name below is tr's second pin, which nothing touches.
    const Sheet sheet = ReadNormalized("WIRE -9 0 0 0\nSYMBOL hidden 0 0 R0\nSYMBOL tr 0 0 R0");
    EXPECT_THAT(sheet.instances[0].pinNets, ElementsAre(""));
    EXPECT_THAT(sheet.instances[1].pinNets, ElementsAre("N001", ""));
}

TEST_F(Nets, FlagsKnowWhereTheirConnectionsLie) {
    const Sheet sheet = ReadNormalized(
        "WIRE 0 0 16 0\nWIRE 0 0 0 -16\nFLAG 0 0 corner\n"
        "SYMBOL tr 200 0 R90\nFLAG 200 0 pin\nFLAG 400 0 alone");
    // Up is towards smaller y: the wires from the corner run to (16,0) and (0,-16).
    EXPECT_EQ(sheet.flags[0].directionMask, kDirectionRight | kDirectionUp);
    EXPECT_EQ(sheet.flags[1].directionMask, kDirectionLeft);
    EXPECT_FALSE(sheet.flags[1].unconnected);
    EXPECT_TRUE(sheet.flags[2].unconnected);
}

TEST_F(Nets, InductorsCoupledAtTopLevelGetTheirDot) {
    AddSymbol("ind", "SYMATTR Prefix L");
    AddSymbol("ind2", "SYMATTR Prefix L");
    // The doubled backslashes put a literal \n into the file, so this is one directive of several
    // lines. K1 sits inside a subcircuit and does not count, and in k2 the list of inductors ends
    // at R1, which leaves L4 uncoupled.
    std::string text = "TEXT 0 0 Left 0 !.subckt x\\nK1 L3 L4 1\\n.ends\\n k2 L1 l2 R1 L4\n";
    for (int i = 1; i <= 4; ++i)
        text += fmt::format("SYMBOL ind 0 0 R0\nSYMATTR InstName L{}\n", i);
    const Sheet sheet = ReadNormalized(text);
    Names files;
    for (const SymbolInstance& instance : sheet.instances)
        files.push_back(instance.symbol->path.stem());
    EXPECT_THAT(files, ElementsAre("ind2", "ind2", "ind", "ind"));
    EXPECT_FALSE(IsInductorCoupled(sheet, "L3"));
}

TEST(Buses, NamesExpandToTheirConductors) {
    // A range may run either way and stops before passing its end: 7:0:3 gives 7, 4, 1. In a comma
    // list D[1] means D[1] down to D[0], though a single index on its own, like D[3] below, is no
    // bus. An empty item between commas keeps its place as an empty name.
    const std::pair<std::string_view, Names> cases[] = {
        {"D[0:2]", {"D[0]", "D[1]", "D[2]"}}, {"D[7:0:3]", {"D[7]", "D[4]", "D[1]"}},
        {"A{1-2}x", {"A[1]x", "A[2]x"}},      {"CLK,Q<1;0>", {"CLK", "Q<1>", "Q<0>"}},
        {"R(1,2)", {"R(1)", "R(2)"}},         {"D[1],,E", {"D[1]", "D[0]", "", "E"}},
    };
    for (const auto& [name, conductors] : cases) {
        EXPECT_TRUE(IsBusName(name)) << name;
        EXPECT_EQ(ExpandBusNames(name), conductors);
    }
    for (const char* single : {"D[3]", "D[0:3", "A,", "a-b"}) EXPECT_FALSE(IsBusName(single));
    for (const char* huge : {"D[0:2147483647]", "D[0:99999999999999999999]"}) {
        EXPECT_EQ(ExpandBusNames(huge), std::nullopt);
    }
}

TEST_F(Nets, ATappedWireIsABusAndNeedsABusLabel) {
    const Sheet sheet = ReadNormalized(
        "WIRE 0 0 64 0\nBUSTAP 32 0 32 16\nFLAG 0 0 data\nWIRE 32 16 32 48\n"
        "WIRE 0 99 64 99\nFLAG 0 99 A[0:1]");
    std::vector<bool> buses;
    for (const Wire& wire : sheet.wires) buses.push_back(wire.isBus);
    // The tap at (32,0) splits the first wire, so its two halves come first. The last wire is a
    // bus through its label alone.
    EXPECT_THAT(buses, ElementsAre(true, true, false, true));
    EXPECT_FALSE(CheckBusLabels(sheet, host));
    EXPECT_THAT(host.shown, ElementsAre("Netlist error: A net label, data, needs to be a BUS"));
}

TEST_F(Nets, ALargeSheetTakesNoPassOverAllPairs) {
    constexpr int kParts = 5000;
    std::string text;
    for (int i = 0; i < kParts; ++i) {
        // The rail at y 0 joins the first pins, and the labels chain the second pins: part 0 has
        // a0 and a1, part 1 has a1 and a2, and so on. The first and last part must therefore agree
        // on both nets. No wires merge, because a branch leaves the rail at each meeting point.
        text += fmt::format(
            "SYMBOL tr {0} 32 R0\nSYMATTR InstName R{2}\nWIRE {0} 0 {1} 0\nWIRE {0} 0 {0} 32\n"
            "WIRE {0} 96 {0} 128\nFLAG {0} 96 a{2}\nFLAG {0} 128 a{3}\n",
            32 * i, 32 * i + 32, i, i + 1);
    }
    const Stopwatch stopwatch;
    const Sheet sheet = ReadNormalized(text);
    EXPECT_LT(stopwatch.Seconds(), 10);
    EXPECT_EQ(sheet.wires.size(), 3u * kParts);
    EXPECT_EQ(sheet.instances.front().pinNets, sheet.instances.back().pinNets);
}

}  // namespace
}  // namespace vorna
