/// The colours of the waveform, schematic and text windows, with their factory values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorna {

// A colour that keeps its channels apart, so that the two packed forms, which differ in the order
// of red and blue, can't be mixed up unnoticed. Code must choose the conversion that fits the
// number at hand.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    /// From 0xRRGGBB.
    static constexpr Rgb FromHex(std::uint32_t hex) {
        // Each cast keeps the lowest eight bits: 0x112233 gives 0x11, 0x22 and 0x33. Bits above
        // the lowest 24 are dropped.
        return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex)};
    }

    /// From the form that files hold, 0xBBGGRR.
    static constexpr Rgb FromStored(std::uint32_t stored) {
        // The number is read as if red came first, and then the outer channels are exchanged:
        // 0x0000ff gives blue 255 at first and red 255 in the end.
        const Rgb swapped = FromHex(stored);
        return {swapped.blue, swapped.green, swapped.red};
    }

    // The unsigned factors place each channel in its own byte, so the sum can't carry from one
    // into the next. FromHex undoes Hex, and FromStored undoes Stored.
    constexpr std::uint32_t Hex() const { return red * 0x10000U + green * 0x100U + blue; }
    constexpr std::uint32_t Stored() const { return blue * 0x10000U + green * 0x100U + red; }

    bool operator==(const Rgb&) const = default;
};

struct WaveformColorTable {
    /// Positions in `entries`.
    static constexpr std::size_t kBackground = 0;
    static constexpr std::size_t kAxis = 1;
    // Traces follow the two fixed entries. Trace 13 wraps to 13 % 12 = 1 and so takes entry 3,
    // which is blue at first.
    static constexpr std::size_t kFirstTrace = 2;
    static constexpr std::size_t kTraceCount = 12;

    // The order must match the positions above. If kTraceCount is raised without adding colours
    // here, the new entries are black.
    std::array<Rgb, kFirstTrace + kTraceCount> entries = {
        Rgb::FromHex(0x000000), Rgb::FromHex(0xafafaf), Rgb::FromHex(0x00ff00),
        Rgb::FromHex(0x0000ff), Rgb::FromHex(0xff0000), Rgb::FromHex(0x00afaf),
        Rgb::FromHex(0xff00ff), Rgb::FromHex(0x808080), Rgb::FromHex(0x008000),
        Rgb::FromHex(0x0000af), Rgb::FromHex(0xaf8000), Rgb::FromHex(0x800080),
        Rgb::FromHex(0x800000), Rgb::FromHex(0xafaf00),
    };
    Rgb grid = Rgb::FromHex(0x646464);
    Rgb inactiveAxis = Rgb::FromHex(0x969696);

    Rgb Background() const { return entries[kBackground]; }
    Rgb Axis() const { return entries[kAxis]; }

    /// Colour of the trace `index`, counted from 0; the colours repeat after the twelfth.
    Rgb Trace(std::size_t index) const { return entries[kFirstTrace + index % kTraceCount]; }

    bool operator==(const WaveformColorTable&) const = default;
};

/// The order is that of the settings keys.
enum class SchematicColor {
    // The values count from 0 and serve as positions in SchematicColorTable, so an item added or
    // moved here needs the same change in the entries there.
    Wire,
    Junction,
    ComponentBody,
    GraphicFlag,
    ComponentFill,
    ComponentText,
    FlagText,
    DirectiveText,
    CommentText,
    UnconnectedPin,
    Highlight,
    Grid,
    Background,
};

struct SchematicColorTable {
    std::array<Rgb, 13> entries = {
        Rgb::FromHex(0x0000ff),  // Wire
        Rgb::FromHex(0x0000ff),  // Junction
        Rgb::FromHex(0x00007f),  // ComponentBody
        Rgb::FromHex(0x0000ff),  // GraphicFlag
        Rgb::FromHex(0xffffc0),  // ComponentFill
        Rgb::FromHex(0x000000),  // ComponentText
        Rgb::FromHex(0x000000),  // FlagText
        Rgb::FromHex(0x000000),  // DirectiveText
        Rgb::FromHex(0x0000c8),  // CommentText
        Rgb::FromHex(0x0000ff),  // UnconnectedPin
        Rgb::FromHex(0xffff00),  // Highlight
        Rgb::FromHex(0x000000),  // Grid
        Rgb::FromHex(0xc0c0c0),  // Background
    };

    // The index is not checked; the enumerators run from 0 to 12 and fit the 13 entries exactly.
    Rgb operator[](SchematicColor item) const { return entries[static_cast<std::size_t>(item)]; }
    Rgb& operator[](SchematicColor item) { return entries[static_cast<std::size_t>(item)]; }

    bool operator==(const SchematicColorTable&) const = default;
};

struct NetlistTextColors {
    Rgb normal = Rgb::FromHex(0x000000);
    Rgb comment = Rgb::FromHex(0x008000);
    Rgb dotCommand = Rgb::FromHex(0x0000ff);
    Rgb continuation = Rgb::FromHex(0xff0000);
    Rgb background = Rgb::FromHex(0xffffff);

    bool operator==(const NetlistTextColors&) const = default;
};

// A default-constructed object holds the factory colours throughout, so comparing with one tells
// whether any colour differs from them.
struct ColorTables {
    WaveformColorTable waveform;
    SchematicColorTable schematic;
    NetlistTextColors netlist;

    bool operator==(const ColorTables&) const = default;
};

}  // namespace vorna
