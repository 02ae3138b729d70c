/// Where a text lies relative to its anchor, and how that changes when its symbol is turned.
#pragma once

#include <string_view>

#include "schematic/model/records/orientation.h"

namespace vorna {

/// Named after the edge of the text that touches the anchor. Vertical text reads upward.
enum class Justification {
    Unplaced = -999,  ///< An attribute window that has not been given a place yet.
    Invisible = -1,
    None = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
    Center = 16,
    VTop = 33,
    VBottom = 34,
    VRight = 36,
    VLeft = 40,
    VCenter = 48,
};

constexpr bool IsVisible(Justification code) {
    return code >= Justification::None;
}

/// True for the ten codes that give a text a place of its own.
bool IsPlaced(Justification code);

constexpr bool IsCentered(Justification code) {
    return code == Justification::Center || code == Justification::VCenter;
}

constexpr bool IsVertical(Justification code) {
    return code >= Justification::VTop;
}

/// Reads a word by its first two letters; None when they name nothing.
Justification ParseJustification(std::string_view word);
std::string_view JustificationName(Justification code);
/// The upper-case name that a PIN line carries.
std::string_view PinLabelPositionName(Justification code);

/// The code under which a text is drawn so that it stays readable beside its turned symbol.
Justification OrientJustification(Justification code, Orientation orientation);
/// The same for attribute texts, which keep their direction when they are centred.
Justification OrientTextJustification(Justification code, Orientation orientation);
/// The stored code that is drawn as `drawn`.
Justification UnorientJustification(Justification drawn, Orientation orientation);

/// The point moved by `distance` toward the side on which the text lies.
Point OffsetByJustification(Point point, int distance, Justification code);

}  // namespace vorna
