#include "schematic/model/files/binary_symbol.h"
#include "base/file.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/library/symbol_loader.h"
#include "tests/schematic/model/netlist_fixture.h"

namespace vorna {
namespace {

using BinarySymbol = NetlistTest;

/// The same image with every 16-bit field in the other byte order.
std::string BigEndianTwin(std::string bytes, const std::vector<std::size_t>& wordOffsets) {
    for (const std::size_t offset : wordOffsets) std::swap(bytes[offset], bytes[offset + 1]);
    return bytes;
}

TEST_F(BinarySymbol, TheResistorTakesItsLayoutAndNetlistsAsItsTextDoes) {
    const std::string before = Netlist(kDividerSchematic);
    const std::optional<SymbolDef> text = ReadSymbolFile(paths.symbolDirectory / "tr.asy", context);
    ASSERT_TRUE(text);
    const std::string bytes = WriteBinarySymbol(*text).value();
    // Header 32, two pins of 10 with a SpiceOrder record of 6 each, "R" in 6, "1k" in 8, and the
    // rectangle in 12.
    ASSERT_EQ(bytes.size(), 90u);
    EXPECT_EQ(bytes.substr(0, 2), "\xAC\x57");
    EXPECT_EQ(bytes.substr(6, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 90);

    // Pins at 32 and 48, their orders at 42 and 58, values at 64 and 70, the rectangle at 78.
    const std::string twin = BigEndianTwin(bytes, {0,  10, 12, 22, 26, 30, 32, 34, 36, 38, 42, 48,
                                                   50, 52, 54, 58, 64, 70, 78, 80, 82, 84, 86, 88});
    for (const std::string& image : {bytes, twin}) {
        ReloadSymbolsNamedLike(design.Write("tr.sym", image), context);
        EXPECT_EQ(Netlist(kDividerSchematic), before);
        EXPECT_EQ(ReadNormalized(kDividerSchematic).instances[1].symbol->path, design / "tr.sym");
        const std::optional<SymbolDef> read = ReadBinarySymbol(image, "tr.sym", context);
        ASSERT_TRUE(read);
        EXPECT_EQ(WriteSymbolText(*read), WriteSymbolText(*text));
    }
}

TEST_F(BinarySymbol, TruncatedOrLoopingFilesEndCleanly) {
    SymbolDef symbol = ReadSymbolText(
        "SymbolType CELL\nLINE Normal 0 0 16 0\nARC Normal -8 -8 8 8 8 0 -8 0\nTEXT 0 8 Left 0 "
        "note\nSYMATTR Value 1k\nPIN 0 0 LEFT 8\nPINATTR PinName a\nPINATTR SpiceOrder 1\nPIN 16 0 "
        "LEFT 8\nPINATTR PinName b\nPINATTR SpiceOrder 2\n",
        "s.asy", context);
    const std::string bytes = WriteBinarySymbol(symbol).value();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::optional<SymbolDef> read =
            ReadBinarySymbol(std::string_view(bytes).substr(0, length), "s.sym", context);
        EXPECT_EQ(read.has_value(), length >= 32) << length;
    }
    // The second pin, after the first and its name and order records, links back to the first.
    std::string looping = bytes;
    const std::size_t second = 32 + 10 + 6 + 6;
    looping[second] = 32;
    looping[second + 1] = 0;
    const std::optional<SymbolDef> read = ReadBinarySymbol(looping, "s.sym", context);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pins.size(), 2u);
}

TEST_F(BinarySymbol, Version3IsScaledAndOnlyTheLowBitsOfAKindCount) {
    SymbolDef symbol;
    symbol.lines = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
    symbol.pins = {{.position = {2, 3},
                    .justification = Justification::Left,
                    .labelOffset = 2,
                    .spiceOrder = 1}};
    std::string bytes = WriteBinarySymbol(symbol).value();
    bytes[0] = '\xAA';
    bytes[1] = '\x55';
    // The pin and its order record take 16 bytes; the lines follow, their kind after the link.
    bytes[32 + 16 + 2] = 9;       // 9 is a line by its low three bits,
    bytes[32 + 16 + 12 + 2] = 5;  // 5 no shape at all.
    const std::optional<SymbolDef> read = ReadBinarySymbol(bytes, "s.sym", context);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, 4);
    ASSERT_EQ(read->lines.size(), 1u);
    EXPECT_EQ(read->lines[0].p2, (Point{12, 16}));
    EXPECT_EQ(read->pins[0].position, (Point{8, 12}));
    EXPECT_EQ(read->pins[0].labelOffset, 8);
}

TEST_F(BinarySymbol, PinNamesAreCutAndTheOverbarMarkIsOurs) {
    SymbolDef symbol;
    symbol.type = SymbolType::Cell;
    symbol.pins = {{.name = std::string(40, 'n'), .spiceOrder = 2},
                   {.name = "'CLK", .spiceOrder = 1}};
    const std::optional<SymbolDef> read =
        ReadBinarySymbol(WriteBinarySymbol(symbol).value(), "s.sym", context);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->pins.size(), 2u);
    EXPECT_EQ(read->pins[0].name, "_CLK");
    EXPECT_EQ(read->pins[1].name, std::string(31, 'n'));
}

}  // namespace
}  // namespace vorna
