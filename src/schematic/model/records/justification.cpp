/*
 * Answers questions about text placement from one table, kRows, with a row for each code that
 * gives a text a place. FindRow is the common way in; codes without a row, such as None and
 * Invisible, get a fallback that each function chooses for itself. Turning a text with its symbol
 * is a lookup by orientation in the row, and undoing the turn searches the same column for the
 * drawn code.
 */
#include "schematic/model/records/justification.h"

#include <array>

#include "base/text.h"

namespace vorna {
namespace {

using enum Justification;

struct JustificationRow {
    Justification code;
    std::string_view name;
    std::string_view pinName;
    Point textSide;                      ///< From the anchor toward the text.
    // The column is the numeric value of the orientation. Each column holds all ten codes once,
    // which is what makes a turn reversible; an edit must keep it so.
    std::array<Justification, 8> drawn;  ///< By `Orientation`; the first is the code itself.
};

// clang-format off
constexpr JustificationRow kRows[] = {
    //                                         R0       R90      R180     R270     M0       M90      M180     M270
    {Left,    "Left",    "LEFT",    { 1,  0}, {Left,    VRight,  Right,   VLeft,   Right,   VRight,  Left,    VLeft}},
    {Right,   "Right",   "RIGHT",   {-1,  0}, {Right,   VLeft,   Left,    VRight,  Left,    VLeft,   Right,   VRight}},
    {Top,     "Top",     "TOP",     { 0,  1}, {Top,     VBottom, Bottom,  VTop,    Top,     VTop,    Bottom,  VBottom}},
    {Bottom,  "Bottom",  "BOTTOM",  { 0, -1}, {Bottom,  VTop,    Top,     VBottom, Bottom,  VBottom, Top,     VTop}},
    {Center,  "Center",  "NONE",    { 0,  0}, {Center,  VCenter, Center,  VCenter, Center,  VCenter, Center,  VCenter}},
    {VTop,    "VTop",    "VTOP",    { 1,  0}, {VTop,    Top,     VBottom, Bottom,  VBottom, Top,     VTop,    Bottom}},
    {VBottom, "VBottom", "VBOTTOM", {-1,  0}, {VBottom, Bottom,  VTop,    Top,     VTop,    Bottom,  VBottom, Top}},
    {VRight,  "VRight",  "VRIGHT",  { 0,  1}, {VRight,  Right,   VLeft,   Left,    VRight,  Left,    VLeft,   Right}},
    {VLeft,   "VLeft",   "VLEFT",   { 0, -1}, {VLeft,   Left,    VRight,  Right,   VLeft,   Right,   VRight,  Left}},
    {VCenter, "VCenter", "NONE",    { 0,  0}, {VCenter, Center,  VCenter, Center,  VCenter, Center,  VCenter, Center}},
};
// clang-format on

const JustificationRow* FindRow(Justification code) {
    const auto row = std::ranges::find(kRows, code, &JustificationRow::code);
    return row == std::end(kRows) ? nullptr : row;
}

}  // namespace

bool IsPlaced(Justification code) {
    return FindRow(code) != nullptr;
}

Justification ParseJustification(std::string_view word) {
    for (const JustificationRow& row : kRows) {
        // Two letters are enough because no two names share them, while "V" alone would fit five
        // rows.
        if (HasPrefixNoCase(row.name.substr(0, 2), word)) return row.code;
    }
    return HasPrefixNoCase("in", word) ? Invisible : None;
}

std::string_view JustificationName(Justification code) {
    // Unplaced is negative too and is therefore also written as "Invisible". None passes this test
    // but has no row, so it ends up as "Left".
    if (!IsVisible(code)) return "Invisible";
    const JustificationRow* row = FindRow(code);
    return row ? row->name : "Left";
}

std::string_view PinLabelPositionName(Justification code) {
    const JustificationRow* row = FindRow(code);
    return row ? row->pinName : "NONE";
}

// Left under R90 becomes VRight, and under M0 Right. A code without a row comes back unchanged.
Justification OrientJustification(Justification code, Orientation orientation) {
    const JustificationRow* row = FindRow(code);
    return row ? row->drawn[static_cast<int>(orientation)] : code;
}

Justification OrientTextJustification(Justification code, Orientation orientation) {
    return IsCentered(code) ? code : OrientJustification(code, orientation);
}

// Undoes OrientJustification: VRight under R90 gives Left again. Centred texts that
// OrientTextJustification left alone are not covered, as Center under R90 gives VCenter here.
Justification UnorientJustification(Justification drawn, Orientation orientation) {
    for (const JustificationRow& row : kRows) {
        if (row.drawn[static_cast<int>(orientation)] == drawn) return row.code;
    }
    return drawn;
}

// Top with distance 8 moves {10, 20} to {10, 28}, since y grows downward. Centred codes have a
// zero side and do not move the point.
Point OffsetByJustification(Point point, int distance, Justification code) {
    const JustificationRow* row = FindRow(code);
    return row ? point + row->textSide * distance : point;
}

}  // namespace vorna
