/// Writing test symbols and schematics by their connections instead of their geometry.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// A symbol whose pins lie 64 apart, going down from the origin. Each word of `pins` is a name,
/// which "=7" may follow to skip to that order. `attributes` are lines such as "Prefix R".
std::string SymbolText(std::string_view pins, std::string_view attributes = {});

/// A schematic of such symbols, side by side and connected by labels on their pins.
class SheetText {
public:
    /// Each word of `nets` labels the next pin; "-" leaves it open.
    SheetText& Part(std::string_view symbol, std::string_view name, std::string_view nets,
                    std::string_view attributes = {});
    SheetText& Directive(std::string_view lines);
    /// Further lines of the file, as they stand.
    SheetText& Records(std::string_view lines);

    operator std::string_view() const { return text_; }

private:
    std::string text_ = "Version 4\nSHEET 1 880 680\n";
    int nextX_ = 0;
};

/// "Half", a block of pins a and b that holds a resistor of {r}, by default 1k.
SheetText HalfBlockSheet();
/// 8 V across two of them, of 3k and 1k, with "mid" between.
SheetText TwoHalvesSheet();

}  // namespace vorna
