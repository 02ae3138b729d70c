/// The line syntax that the older editor Drx uses in its text schematics and symbol libraries:
/// blank-separated fields, its two coordinate units, pin names and attribute lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/records/graphics.h"

namespace vorna {

/// Grid points (pins, ports, parts, wires): tenths of the grid, truncated, times 16.
constexpr int DrxGridToSheet(int value) {
    return value / 10 * 16;
}

/// Drawing points (graphics, texts, attribute positions): times 1.6, halves away from zero.
int DrxGraphicToSheet(double value);

/// Takes the fields of a line off its front, as a scan with "%d", "%s" and "%c" would.
class DrxFields {
public:
    explicit DrxFields(std::string_view text) : rest_(text) {}

    /// Nothing for a word that is no number or one beyond the size of any drawing.
    std::optional<int> Integer();
    /// The next word; empty at the end of the line.
    std::string_view Word();
    /// The next character that is not a blank.
    std::optional<char> Character();
    /// True when the next word is a number, which is passed over.
    bool SkipInteger() { return Integer().has_value(); }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

/// The line without its keyword: the rest when the line starts with it (in any letter case).
std::optional<std::string_view> AfterDrxKeyword(std::string_view line, std::string_view keyword);

/// A name with backslashes becomes '_' (the overbar mark) and the name without them; at most 31
/// characters.
std::string MakeDrxPinName(std::string_view text);

struct DrxAttributeLine {
    std::string name;
    std::string value;
    Point position;
};

/// An "a " line with a non-empty name. The justification word sets `justification` only when its
/// second character is c, l or r; otherwise the caller's value stays.
std::optional<DrxAttributeLine> ParseDrxAttributeLine(std::string_view line,
                                                      Justification& justification);

/// Adds the arc from the first point through the second to the third (points in drawing units);
/// three points on one line give the line from the first to the third.
void AddDrxArc(Graphics& graphics, Point p1, Point p2, Point p3);

/// The shapes that schematics and symbols draw alike. A schematic's lines carry two more words
/// after the keyword than a symbol's.
class DrxShapeReader {
public:
    explicit DrxShapeReader(int extraWords) : extraWords_(extraWords) {}

    /// True when the line was a polyline point, a polyline start, a circle, a rectangle or an arc.
    bool Read(std::string_view line, Graphics& graphics);
    /// A new section ends a polyline.
    void EndPolyline() { polylineEnd_.reset(); }

private:
    std::optional<DrxFields> Fields(std::string_view line, std::string_view keyword) const;

    int extraWords_;
    std::optional<Point> polylineEnd_;
};

}  // namespace vorna
