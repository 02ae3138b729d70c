/// The named texts that a symbol or a placed component carries, and where they are shown.
#pragma once

#include <optional>
#include <string>

#include "schematic/model/records/graphics.h"

namespace vorna {

/// The ids that the program itself refers to. Every number of the attribute table is a valid id,
/// and the numbers are stored in files.
enum class AttributeId {
    InstName = 0,
    Type = 1,
    RefName = 2,
    Value = 3,
    Prefix = 8,
    Impedance = 34,
    Width = 35,
    Length = 36,
    Multi = 37,
    SpiceModel = 38,
    SpiceLine = 39,
    SpiceLine2 = 40,
    AreaS = 41,
    AreaD = 42,
    PeriS = 43,
    PeriD = 44,
    Nrs = 45,
    Nrd = 46,
    DefSubstrate = 47,
    Area = 122,
    Value2 = 123,
    DArea = 134,
    DPerim = 135,
    GateResize = 139,
    GateBp = 140,
    GateBn = 141,
    SimLevel = 144,
    SpiceLine3 = 150,
    XDefSub = 158,
    LvsType = 160,
    LvsLdd = 161,
    LvsRemove = 177,
    LvsShort = 178,
    LvsValueDelta = 179,
    Rtn = 190,
    Pwr = 191,
    XDefTub = 200,
    Description = 10000,
    ModelFile = 10001,
};

/// The place of an attribute's text, in symbol coordinates.
struct AttributeWindow {
    Point position;
    Justification justification = Justification::Unplaced;
    EditMarks marks = {};

    bool IsVisible() const { return vorna::IsVisible(justification); }
};

inline constexpr AttributeWindow kHiddenWindow = {{0, 0}, Justification::Invisible};

struct Attribute {
    AttributeId id = AttributeId::InstName;
    /// On an instance, no value means "the symbol's", whereas an empty one overrides it.
    std::optional<std::string> value = {};
    /// The value with its references and arithmetic worked out; project modes only.
    std::optional<std::string> derivedText = {};
    AttributeWindow window = {};
};

}  // namespace vorna
