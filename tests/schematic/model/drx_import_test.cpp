/*
 * Checks the import of Drx text, from single fields and coordinates through symbols and libraries
 * up to a whole schematic on disk. The syntax and symbol tests hand strings straight to the
 * converters, while the schematic tests go through LoadSchematic and compare the sheet it returns.
 * That route finds parts in a library file and leaves the converted symbols as .asy files, to
 * which the instances then point. Since those files outlast an import, a second import in the same
 * test may depend on what the first one left behind.
 */
#include "base/file.h"
#include "base/path.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/schematic_files.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/import/drx_libraries.h"
#include "schematic/model/import/drx_schematic.h"
#include "schematic/model/import/drx_symbol.h"
#include "schematic/model/import/drx_syntax.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of GraphicShape. Inside the unnamed namespace below it would not be found, and a failed match
// would print raw bytes.
void PrintTo(const GraphicShape& shape, std::ostream* stream) {
    PrintTo(Box{shape.p1.x, shape.p1.y, shape.p2.x, shape.p2.y}, stream);
}

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using DrxImport = ModelTest;

// Compares just the two corner points, so a difference in another field of the shape does not fail
// a test. Used inside ElementsAre, it still checks the number and order of the shapes.
MATCHER_P2(Shape, p1, p2, "") {
    return arg.p1 == p1 && arg.p2 == p2;
}

// The definition starts empty and comes back whether or not the name was found, so a missing
// symbol shows up as one without pins.
SymbolDef ConvertSymbol(std::string_view text, std::string_view name = "s") {
    SymbolDef symbol;
    ConvertDrxSymbol(text, name, symbol);
    return symbol;
}

TEST(DrxSyntax, CoordinatesNamesAndAttributeLines) {
    struct Case {
        int drx, grid, graphic;
    };
    // Grid positions drop to whole tens towards zero and become multiples of 16, while graphics
    // are scaled by 1.6 and rounded. Thus 19 gives 16 on the grid but 30.4, so 30, as a graphic,
    // and -15 gives -16 and -24.
    for (const Case& c : {Case{10, 16, 16}, Case{19, 16, 30}, Case{-15, -16, -24}, Case{3, 0, 5},
                          Case{-3, 0, -5}, Case{5, 0, 8}}) {
        EXPECT_EQ(DrxGridToSheet(c.drx), c.grid) << c.drx;
        EXPECT_EQ(DrxGraphicToSheet(c.drx), c.graphic) << c.drx;
    }
    // A leading backslash marks an overbar and turns into an underscore, and the closing one is
    // dropped. Names are cut at 31 characters, the same length at which the binary symbols cut
    // theirs.
    EXPECT_EQ(MakeDrxPinName("\\RESET\\"), "_RESET");
    EXPECT_EQ(MakeDrxPinName(std::string(40, 'p')), std::string(31, 'p'));

    // The parser writes its result here but leaves the value alone when the line has no
    // justification it knows. The checks below therefore share one variable, and their order
    // matters.
    Justification justification = Justification::Left;
    const std::optional<DrxAttributeLine> line =
        ParseDrxAttributeLine("a 0 u 13 0 10 22 hcn 0 refdes=R1  \r", justification);
    ASSERT_TRUE(line);
    // The two blanks and the carriage return at the end of the line belong to neither the name nor
    // the value.
    EXPECT_EQ(line->name, "refdes");
    EXPECT_EQ(line->value, "R1");
    EXPECT_EQ(line->position, (Point{16, 16}));  // The baseline lies 12 below the point.
    EXPECT_EQ(justification, Justification::Center);
    // An attribute without "=" is still accepted, and "xx" leaves the Center set by the line
    // before.
    EXPECT_TRUE(ParseDrxAttributeLine("a 0 u 13 0 10 22 xx 0 model", justification));
    EXPECT_EQ(justification, Justification::Center);
    // Without a name after its numbers, or with numbers missing, the line is no attribute at all.
    EXPECT_FALSE(ParseDrxAttributeLine("a 0 u 13 0 10 22 hcn 0 ", justification));
    EXPECT_FALSE(ParseDrxAttributeLine("a 0 u 13 refdes=R1", justification));

    DrxFields fields("12 -7 x 2147483647");
    EXPECT_EQ(fields.Integer(), 12);
    EXPECT_EQ(fields.Integer(), -7);
    // A failed Integer does not move on: the "x" it refuses is still there for Word to take.
    EXPECT_FALSE(fields.Integer());
    EXPECT_EQ(fields.Word(), "x");
    EXPECT_FALSE(fields.Integer());  // Too large to be a coordinate.
}

TEST(DrxSyntax, AnArcPassesThroughItsThreePointsAndALineIsNoArc) {
    Graphics graphics;
    // The three points lie on a circle of radius 10 about the origin, which scales to the box from
    // -16 to 16. The arc keeps its first and last points as its ends, while the middle one serves
    // to find the circle.
    AddDrxArc(graphics, {10, 0}, {0, 10}, {-10, 0});
    ASSERT_EQ(graphics.arcs.size(), 1u);
    const GraphicArc& arc = graphics.arcs[0];
    EXPECT_EQ(arc.p1, (Point{-16, -16}));
    EXPECT_EQ(arc.p2, (Point{16, 16}));
    EXPECT_EQ(arc.p3, (Point{16, 0}));
    EXPECT_EQ(arc.p4, (Point{-16, 0}));

    // Three points in a row have no circle through them, so a straight line joins the first to the
    // last, and the arc count stays at one.
    AddDrxArc(graphics, {0, 0}, {5, 5}, {10, 10});
    EXPECT_EQ(graphics.arcs.size(), 1u);
    EXPECT_THAT(graphics.lines, ElementsAre(Shape(Point{0, 0}, Point{16, 16})));
}

TEST(DrxSymbols, PinStubsFollowTheKindOfPin) {
    const SymbolDef symbol = ConvertSymbol(R"(*symbol s
@pins
p 1 0 0 x 0 A n 10 0 h
p 1 0 0 x 0 CK c 10 30 h
p 1 0 0 x 0 \Q\ b 0 0 d
p 0 0 0 x 0 D z 0 50 u
p 1 0 0 xr 0 E l 0 70 q
a 0 u 0 0 0 0 x 0 pin=7
)");
    ASSERT_EQ(symbol.pins.size(), 5u);
    const SymbolPin& a = symbol.pins[0];
    EXPECT_EQ(a.position, (Point{16, 0}));
    EXPECT_EQ(a.justification, Justification::Left);
    // The label starts one unit past the stub, which is 16 long: 16 + 1 = 17. For CK the clock
    // mark reaches 4 past the stub, giving 16 + 4 = 20.
    EXPECT_EQ(a.labelOffset, 17);
    EXPECT_EQ(symbol.pins[1].labelOffset, 20);
    EXPECT_EQ(symbol.pins[2].name, "_Q");
    EXPECT_EQ(symbol.pins[2].justification, Justification::Top);
    EXPECT_EQ(symbol.pins[3].justification, Justification::None);  // Its number is 0.
    EXPECT_EQ(symbol.pins[3].labelOffset, 17);
    EXPECT_EQ(symbol.pins[4].justification, Justification::Right);
    // The "pin=7" line comes after E and so sets the order of that pin. D has no such line and
    // takes its place in the list, 4.
    EXPECT_EQ(symbol.pins[4].spiceOrder, 7);
    EXPECT_EQ(symbol.pins[3].spiceOrder, 4);
    EXPECT_THAT(
        symbol.lines,
        ElementsAre(Shape(Point{16, 0}, Point{32, 0}),    // A
                    Shape(Point{16, 48}, Point{32, 48}),  // CK and its clock mark
                    Shape(Point{36, 48}, Point{32, 52}), Shape(Point{36, 48}, Point{32, 44}),
                    Shape(Point{0, 0}, Point{0, 8})));  // Q up to its bubble; E has none
    // The bubble takes up the outer half of the stub: the line runs from 0 to 8 and the circle
    // from 8 to 16, so the whole is as long as a plain stub.
    EXPECT_THAT(symbol.circles, ElementsAre(Shape(Point{-4, 8}, Point{4, 16})));
}

TEST(DrxSymbols, AttributesInternalPinsAndGraphics) {
    // The symbols before and after "s" check that reading begins at the right "*symbol" line and
    // stops at the next one, since their pins W and Z would otherwise appear below.
    const SymbolDef symbol = ConvertSymbol(R"(*symbol other
@pins
p 1 0 0 x 0 W n 0 0 h
*symbol s b
d   An amplifier  
@attributes
a 0 u 0 0 10 22 hrn 0 refdes
a 0 u 0 0 10 32 hln 0 value=
a 0 u 0 0 10 42 hln 0 model=OPA
a 0 u 0 0 10 52 hln 0 template=X^@refdes %IN %OUT @model
a 0 u 0 0 10 52 hln 0 ipin(VCC)
@pins
p 1 0 0 x 0 IN n 0 0 h
p 1 0 0 x 0 vcc n 0 20 h
@graphics
v 1 0 0
10 0
10 10
x
5 5
c 1 10 10 5
r 1 0 0 10 10
s 1 20 40 0 0   hello there
@index
*symbol next
@pins
p 1 0 0 x 0 Z n 0 0 h
)");
    EXPECT_EQ(SymbolAttributeText(symbol, AttributeId::Description), "An amplifier");
    EXPECT_EQ(SymbolAttributeText(symbol, AttributeId::Value), "");
    EXPECT_EQ(SymbolAttributeText(symbol, AttributeId::SpiceModel), "OPA");
    EXPECT_EQ(SymbolAttributeText(symbol, AttributeId::Prefix), "X^@refdes %IN %OUT @model");
    // An attribute with no value still places its window. The baseline correction comes before
    // scaling: 22 - 12 = 10, which becomes 16.
    const AttributeWindow* name = FindSymbolAttributeWindow(symbol, AttributeId::InstName);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->position, (Point{16, 16}));
    EXPECT_EQ(name->justification, Justification::Right);
    EXPECT_TRUE(FindSymbolAttributeWindow(symbol, AttributeId::Value));
    // The "ipin(VCC)" attribute removes the pin "vcc", whose name is compared without regard to
    // case. Its stub goes with it, so the lines below hold a single one.
    EXPECT_THAT(symbol.pins, ElementsAre(Field(&SymbolPin::name, "IN")));
    // The polyline has three vertices and so two segments. The "x" ends it, and the "5 5" after
    // that adds no third segment.
    EXPECT_THAT(symbol.lines,
                ElementsAre(Shape(Point{0, 0}, Point{16, 0}),  // The pin's stub
                            Shape(Point{0, 0}, Point{16, 0}), Shape(Point{16, 0}, Point{16, 16})));
    // The circle is given by centre and radius: 10 - 5 = 5 and 10 + 5 = 15 scale to 8 and 24.
    EXPECT_THAT(symbol.circles, ElementsAre(Shape(Point{8, 8}, Point{24, 24})));
    EXPECT_THAT(symbol.rectangles, ElementsAre(Shape(Point{0, 0}, Point{16, 16})));
    ASSERT_EQ(symbol.texts.size(), 1u);
    EXPECT_EQ(symbol.texts[0].text, "hello there");
    EXPECT_EQ(symbol.texts[0].position, (Point{32, 64}));
}

TEST(DrxSymbols, AkoReadsTheBaseFirstAndACircleOfBasesEnds) {
    // Each symbol names the other as its base, so following the chain without a stop would not
    // end.
    const std::string_view library = R"(*symbol base ako s
@pins
p 1 0 0 x 0 B n 0 0 h
*symbol s b ako base
@pins
p 1 0 0 x 0 OWN n 0 10 h
)";
    const SymbolDef symbol = ConvertSymbol(library);
    EXPECT_THAT(symbol.pins,
                ElementsAre(Field(&SymbolPin::name, "B"), Field(&SymbolPin::name, "OWN")));
    // Orders go on counting across the base and the symbol itself, so the first pin of its own
    // gets 2.
    EXPECT_EQ(symbol.pins[1].spiceOrder, 2);
    EXPECT_THAT(ConvertSymbol(library, "missing").pins, IsEmpty());
}

TEST(DrxSymbols, TheTemplateOrdersThePinsAndDropsTheOthers) {
    SymbolDef symbol;
    for (const char* name : {"B", "A", "C"}) symbol.pins.push_back({.name = name});
    // "%a" finds the pin "A" whatever its case, and the name in "%B(x)" ends at the bracket. "C"
    // is not mentioned and is dropped, and the rest are numbered in the order of the template.
    SetSymbolAttribute(symbol, AttributeId::Prefix, "R^@refdes %a %B(x)");
    ApplyDrxTemplatePinOrder(symbol);
    EXPECT_THAT(symbol.pins,
                ElementsAre(AllOf(Field(&SymbolPin::name, "A"), Field(&SymbolPin::spiceOrder, 1)),
                            AllOf(Field(&SymbolPin::name, "B"), Field(&SymbolPin::spiceOrder, 2))));
}

/// A schematic with two library parts, a part of its own and a part whose symbol has no pins.
constexpr std::string_view kSchematic = R"(*version 1.2 0
@libraries
parts [the library of the design]
@attributes
a 0 u 0 0 0 0 hln 0 refdes=IGNORED
@ports
port 1 agnd 0 100
port 2 offpage 40 100
a 0 u 0 0 0 0 hln 0 LABEL=DATA
port 3 \EN\ 80 100
@parts
part 1 res 10 20 U
a 0 u 0 0 30 40 hln 0 refdes=R7
a 0 u 0 0 30 50 hln 0 value=2k
part 2 blk 100 20 d
*symbol blk
@pins
p 1 0 0 x 0 IN n 0 0 h
p 1 0 0 x 0 OUT n 20 0 h
@attributes
a 0 u 0 0 0 0 hln 0 template=X^@refdes %IN %OUT
*end symbol
a 0 u 0 0 30 40 hln 0 refdes=U1
a 0 u 0 0 30 50 hln 0 value=99
a 0 u 0 0 30 60 hln 0 template=X^@refdes %OUT
part 3 logo 0 0 x
@conn
s 10 20 30 20
@junction
s 0 0 10 10
@graphics
c x c 1 10 10 5
t x t 1 50 60 0 0
  A note  
)";

constexpr std::string_view kLibrary = R"(@index
symloc res:
symloc logo
@end
*symbol res
@attributes
a 0 u 0 0 10 30 hln 0 value=1k
a 0 u 0 0 0 0 hln 0 template=R^@refdes %2 %1
@pins
p 1 0 0 x 0 1 n 10 0 v
p 1 0 0 x 0 2 n 10 60 d
*symbol logo
@graphics
r 1 0 0 10 10
)";

class DrxSchematic : public ModelTest {
protected:
    // The library lies beside the schematic, so it is found by the name under "@libraries" with no
    // ini file set.
    DrxSchematic() {
        design.Write("parts.slb", kLibrary);
        design.Write("design.sch", kSchematic);
    }

    // Reads the file from disk again at each call, so a test can rewrite "design.sch" between two
    // imports.
    std::optional<Sheet> Import() {
        return LoadSchematic(design.Path(), design / "design.sch", context).sheet;
    }

    // The extension is appended, not exchanged, so a dot within a symbol name would survive.
    fs::path Translated(std::string_view name) const {
        return paths.symbolDirectory / "XlatedSymbols" / fs::path(name).concat(".asy");
    }
};

TEST_F(DrxSchematic, TheSchematicItsSymbolsAndItsLibrarySymbolsAreImported) {
    // The version is read without its dot: "1.2" gives 12.
    EXPECT_EQ(DrxTextVersion(design / "design.sch"), 12);
    const std::optional<Sheet> sheet = Import();
    ASSERT_TRUE(sheet);
    EXPECT_THAT(host.shown, IsEmpty());  // The schematic names a library, though no ini does.

    // The "s" line under "@junction" looks like that of a wire, but the section decides, and one
    // wire is the result.
    EXPECT_THAT(sheet->wires, ElementsAre(AllOf(Field(&Wire::p1, Point{16, 32}),
                                                Field(&Wire::p2, Point{48, 32}))));
    ASSERT_EQ(sheet->flags.size(), 3u);
    // The ground port becomes the net "0". The offpage port takes its name from its LABEL
    // attribute and becomes a BiDir port, while another port keeps its own name and has no port
    // kind.
    EXPECT_EQ(sheet->flags[0].name, "0");
    EXPECT_EQ(sheet->flags[0].position, (Point{0, 160}));
    EXPECT_EQ(sheet->flags[1].name, "DATA");
    EXPECT_EQ(sheet->flags[1].portKind, PortKind::BiDir);
    EXPECT_EQ(sheet->flags[2].name, "_EN");
    EXPECT_EQ(sheet->flags[2].portKind, PortKind::None);
    EXPECT_THAT(sheet->circles, ElementsAre(Shape(Point{8, 8}, Point{24, 24})));
    ASSERT_EQ(sheet->texts.size(), 1u);
    EXPECT_EQ(sheet->texts[0].text, "A note");
    EXPECT_FALSE(sheet->texts[0].isDirective);

    // The pinless logo is gone.
    ASSERT_EQ(sheet->instances.size(), 2u);
    const SymbolInstance& resistor = sheet->instances[0];
    ASSERT_TRUE(resistor.symbol);
    EXPECT_EQ(resistor.symbol->path, Translated("res"));
    EXPECT_EQ(resistor.transform.orientation, Orientation::M180);
    EXPECT_EQ(InstanceName(resistor), "R7");
    // The value on the part wins over the "1k" that the library symbol carries.
    EXPECT_EQ(InstanceAttributeText(resistor, AttributeId::Value), "2k");
    // The template puts pin 2 first; the origin has moved to pin 1, the leftmost and topmost.
    const std::vector<SymbolPin>& pins = resistor.symbol->pins;
    EXPECT_THAT(
        pins,
        ElementsAre(AllOf(Field(&SymbolPin::name, "2"), Field(&SymbolPin::position, Point{0, 96})),
                    AllOf(Field(&SymbolPin::name, "1"), Field(&SymbolPin::position, Point{0, 0}))));
    // The symbol file is written before the part is dropped for want of pins, so it exists
    // although no instance uses it.
    EXPECT_TRUE(FileExists(Translated("logo")));

    const SymbolInstance& block = sheet->instances[1];
    ASSERT_TRUE(block.symbol);
    // A symbol embedded in the schematic is stored next to it, not among the translated library
    // symbols.
    EXPECT_EQ(block.symbol->path, design / "blk.asy");
    EXPECT_EQ(block.symbol->type, SymbolType::Block);
    EXPECT_EQ(block.transform.orientation, Orientation::R90);
    // The part's own attributes after "*end" are not the symbol's.
    EXPECT_EQ(SymbolAttributeText(*block.symbol, AttributeId::Value), "");
    // The template on the part names one pin, but the pins follow the symbol's own template, which
    // names two.
    EXPECT_EQ(block.symbol->pins.size(), 2u);
    EXPECT_EQ(InstanceName(block), "U1");
    EXPECT_EQ(InstanceAttributeText(block, AttributeId::Value), "99");
}

TEST_F(DrxSchematic, LibrariesComeFromTheIniFileAndTranslationsAreKept) {
    // With the name under "@libraries" changed to "other", the name "parts" has to come from the
    // ini file, where it stands in quotes and with a bracketed note.
    design.Write("design.sch",
                 std::string(kSchematic).replace(kSchematic.find("parts ["), 5, "other"));
    const fs::path libraries = design.Write("drx/lib/parts.slb", kLibrary);
    const fs::path ini =
        design.Write("drx.ini", "[Drx]\nLIBPATH=\"" + libraries.parent_path().string() +
                                    "\" ; /nowhere\n[PART LIBS]\nLIB1 = \"parts[x]\"\n");
    settings.stored.Set(R"(Software\Drx\Setup)", "IniFile", ini.string());
    ASSERT_TRUE(Import());
    EXPECT_THAT(host.shown, IsEmpty());
    ASSERT_TRUE(FileExists(Translated("res")));

    // A translation that is already there counts as the user's file. The changed text must come
    // through the second import byte for byte.
    constexpr std::string_view kEdited = "Version 4\nSymbolType CELL\nPIN 0 0 NONE 0\n";
    SaveFile(Translated("res"), kEdited);
    ASSERT_TRUE(Import());
    EXPECT_EQ(ReadFile(Translated("res")), kEdited);

    settings.stored.Set(R"(Software\Drx\Setup)", "IniFile", "");
    std::string alone(kSchematic);
    // The 33 characters are the whole library entry, without its line end. The second find runs
    // after the first replace, so its position fits the shortened text. "logo" has to be renamed
    // because its translation from the earlier imports would still be found, as that of "res" is.
    alone.replace(alone.find("parts ["), 33, "").replace(alone.find("logo"), 4, "gone");
    design.Write("design.sch", alone);
    ASSERT_TRUE(Import());
    EXPECT_THAT(host.shown, ElementsAre("No Library(.slb,.plb) Files were found.",
                                        "Counldn't find definition of symbol \"gone\"",
                                        testing::StartsWith("Couldn't find symbol(s):")));
}

TEST_F(DrxImport, LibrariesAreLookedForInTheirOrderAndInMarkerLast) {
    const std::string_view index = "@index\nsymloc and2\n@symbols\n";
    const fs::path given = design.Write("given/gates.slb", index);
    // With both kinds of file present, the .slb is taken before the .plb.
    design.Write("given/gates.plb", index);
    const fs::path beside = design.Write("schematic/gates.plb", index);
    const fs::path marker = design.Write("path two/marker.slb", "@index\nsymloc nor9:7\n");
    // The path list mixes a quoted and an unquoted entry with blanks between them, and "path one"
    // does not exist, so the search has to go on to the second.
    DrxLibraries libraries{.libraryPath = "\"" + (design / "path one").string() + "\";  " +
                                          (design / "path two").string(),
                           .schematicDirectory = design / "schematic"};
    struct Case {
        std::string library;
        std::string symbol;
        std::optional<fs::path> found;
    };
    // A library given with a directory is looked for there alone: "nowhere/gates" fails although
    // "gates" beside the schematic holds the symbol. Symbol names ignore case but must match
    // whole, so "and" does not find "and2". The index entry "nor9:7" counts as "nor9".
    const Case cases[] = {
        {(design / "given/gates").string(), "AND2", given},
        {(design / "nowhere/gates").string(), "and2", std::nullopt},
        {"gates", "and2", beside},
        {"gates", "and", std::nullopt},
        {"gates", "nor9", marker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library + " " + c.symbol);
        libraries.names = {c.library};
        EXPECT_EQ(FindDrxSymbolLibrary(libraries, c.symbol), c.found);
    }
}

TEST_F(DrxSchematic, AnEmbeddedSymbolIsReadAfreshAtEveryImport) {
    ASSERT_EQ(Import().value().instances[1].symbol->pins.size(), 2u);
    std::string text(kSchematic);
    // The 25 characters are the complete line of the pin OUT with its line end. If the blk.asy of
    // the first import were reused, as library translations are, there would still be two pins.
    design.Write("design.sch", text.erase(text.find("p 1 0 0 x 0 OUT"), 25));
    EXPECT_EQ(Import().value().instances[1].symbol->pins.size(), 1u);
}

TEST_F(DrxSchematic, AFileCutAnywhereImportsWhatItHolds) {
    // Both ends of the range count: length 0 is an empty file and the last one the complete text.
    for (std::size_t length = 0; length <= kLibrary.size(); ++length) {
        SymbolDef symbol;
        ConvertDrxSymbol(kLibrary.substr(0, length), "res", symbol);
        ApplyDrxTemplatePinOrder(symbol);
        EXPECT_LE(symbol.pins.size(), 2u);
    }
    for (std::size_t length = 0; length <= kSchematic.size(); ++length) {
        design.Write("design.sch", kSchematic.substr(0, length));
        const std::optional<Sheet> sheet = Import();
        // The version line has 14 characters. From there on a sheet must come back, however little
        // follows, while a shorter piece may fail or not.
        EXPECT_TRUE(sheet || length < 14) << length;  // Shorter than its version line.
    }
}

TEST_F(DrxSchematic, ASymbolNameThatIsAPathWritesNothingOutside) {
    std::string text(kSchematic);
    // Taken as a path, this name would lead from "inner" up into the design directory, and the
    // library part below would leave the symbol directory.
    text.replace(text.find("*symbol blk"), 11, R"(*symbol ..\x)");
    text.replace(text.find("part 1 res"), 10, R"(part 1 ..\..\y)");
    design.Write("inner/design.sch", text);
    const std::optional<Sheet> sheet =
        LoadSchematic(design / "inner", design / "inner/design.sch", context).sheet;
    ASSERT_TRUE(sheet);
    EXPECT_THAT(host.shown, testing::Contains("Trouble creating file block symbol file for ..\\x"));
    EXPECT_FALSE(fs::exists(design / "x.asy"));
    EXPECT_FALSE(fs::exists(paths.symbolDirectory / "y.asy"));
    EXPECT_FALSE(fs::exists(design / "y.asy"));
    // The one entry is the schematic itself. This also rules out a file with the backslash as part
    // of its name.
    EXPECT_EQ(ListDirectory(design / "inner").size(), 1u);
}

}  // namespace
}  // namespace vorna
