/// Finds what lies under a point of a sheet. The results point into the sheet, and hold until it
/// gains or loses a record.
#pragma once

#include <optional>
#include <variant>

#include "schematic/drawing/schematic_font.h"
#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct FlagHit {
    NetFlag* flag;
};

struct BusTapHit {
    BusTap* tap;
};

struct PinHit {
    SymbolInstance* instance;
    std::size_t pin;  ///< Index into the symbol's pins.
};

struct WireHit {
    Wire* wire;
    int tieCount = 1;  ///< Above 1 when wires of other nets are just as near.
};

struct InstanceHit {
    SymbolInstance* instance;
};

struct WindowHit {
    SymbolInstance* instance;
    Attribute* attribute;
};

struct TextHit {
    SchematicText* text;
};

using SheetHit = std::variant<FlagHit, BusTapHit, PinHit, WireHit, InstanceHit, WindowHit, TextHit>;

class HitTester {
public:
    /// Texts are measured in `font`, which should be the one that they are shown in.
    HitTester(Sheet& sheet, SchematicFont font, const ModelContext& model);

    /// A flag, else a bus tap, a pin, a wire or an instance.
    std::optional<SheetHit> ObjectAt(Point point) const;
    /// An attribute window, else an object, else a text.
    std::optional<SheetHit> ObjectOrTextAt(Point point) const;

    std::optional<FlagHit> FindFlagAt(Point point) const;
    std::optional<BusTapHit> FindBusTapAt(Point point) const;
    /// The pins of a plain two-terminal device are never found: one current flows through it.
    std::optional<PinHit> FindPinAt(Point point) const;
    /// Of two wires that are equally near, one on ground loses.
    std::optional<WireHit> FindWireAt(Point point) const;
    /// The smallest one whose bounds hold the point.
    std::optional<InstanceHit> FindInstanceAt(Point point) const;
    std::optional<WindowHit> FindAttributeWindowAt(Point point) const;
    std::optional<TextHit> FindTextAt(Point point) const;

    /// These give null when no such shape passes near the point.
    GraphicShape* NearestLine(Point point) const;
    GraphicShape* NearestRectangleEdge(Point point) const;
    GraphicShape* NearestCircle(Point point) const;
    GraphicArc* NearestArc(Point point) const;

    /// Empty for what is not shown.
    Box AttributeWindowBox(const SymbolInstance& instance, const Attribute& attribute) const;
    std::vector<Box> TextLineBoxes(const SchematicText& text) const;

    /// False for a title block while those are hidden.
    bool IsShown(const SymbolInstance& instance) const;

    Sheet& GetSheet() const { return sheet_; }

private:
    Sheet& sheet_;
    SchematicFont font_;
    ModelContext model_;
};

}  // namespace vorna
