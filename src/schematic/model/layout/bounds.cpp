/*
 * Works out the rectangles that symbols, placed instances and whole sheets cover.
 * ComputeSheetBounds joins the boxes of texts, shapes, wires, flags, instances and junctions, and
 * on the way stores the bounds of the instances it measures through ComputeInstanceBounds. It then
 * records the result and enlarges the page where the contents reach past its right or bottom edge.
 * The functions for instances and sheets write to the object they are given, while the one for
 * symbols only returns a box.
 */
#include "schematic/model/layout/bounds.h"

#include <numbers>

#include "base/numeric.h"
#include "base/text.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/layout/text_metrics.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/nets/net_names.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// Gives 21 points on an arc, at most 18 degrees apart.
constexpr int kArcSteps = 20;
constexpr int kJunctionRadius = 4;
constexpr Box kNewSheetBox = {0, 0, 300, 500};

Box SquareAround(Point centre, int halfSize) {
    return Box::Spanning(centre, centre).Grown(halfSize);
}

/// The box of all shapes and arcs, once they are placed by `transform`.
Box ShapesBox(const Graphics& graphics, const InstanceTransform& transform = {},
              ArcBounds arcs = ArcBounds::Exact) {
    Box box;
    for (const auto* shapes : {&graphics.lines, &graphics.rectangles, &graphics.circles}) {
        for (const GraphicShape& shape : *shapes) {
            box.Extend(Box::Spanning(transform.ToSheet(shape.p1), transform.ToSheet(shape.p2)));
        }
    }
    for (const GraphicArc& arc : graphics.arcs) {
        const GraphicArc placed = {transform.ToSheet(arc.p1), transform.ToSheet(arc.p2),
                                   transform.ToSheet(arc.p3), transform.ToSheet(arc.p4)};
        // Mirroring reverses the way the arc runs, so ArcExtents has to be told of it. The other
        // mode takes the box of the whole circle and needs no angles.
        box.Extend(arcs == ArcBounds::Exact ? ArcExtents(placed, IsMirrored(transform.orientation))
                                            : Box::Spanning(placed.p1, placed.p2));
    }
    return box;
}

/// The box on the sheet of a text whose anchor and justification are given in the symbol.
Box InstanceTextBox(const SymbolInstance& instance, std::string_view text, Point anchor,
                    Justification code, const ProfileSettings& settings) {
    return TextBoxByJustification(instance.transform.ToSheet(anchor),
                                  MeasureSchematicText(text, settings),
                                  OrientJustification(code, instance.transform.orientation));
}

// The instance must have its symbol; ComputeInstanceBounds checks that before the call.
Box BodyBox(const SymbolInstance& instance, const ProfileSettings& settings, ArcBounds arcs) {
    Box box = ShapesBox(*instance.symbol, instance.transform, arcs);
    for (const SchematicText& text : instance.symbol->texts) {
        box.Extend(
            InstanceTextBox(instance, text.text, text.position, text.justification, settings));
    }
    ForEachWireablePin(instance, [&](std::size_t, const SymbolPin& pin, Point position) {
        box.Extend(position);
        if (pin.name.empty() || !IsPlaced(pin.justification) || IsCentered(pin.justification))
            return;
        // Takes pin.position, which is in the symbol's coordinates, because InstanceTextBox does
        // the placing; `position` is already placed and would be transformed twice.
        box.Extend(InstanceTextBox(instance, pin.name, pin.position, pin.justification, settings));
    });
    return box;
}

Box SheetTextBox(const SchematicText& text, const ProfileSettings& settings) {
    const int fontSize = settings.drafting.fontSize;
    Box box;
    Point anchor = FirstLineAnchor(text, fontSize);
    for (const std::string_view line : SchematicTextLines(text.text)) {
        const TextExtent extent = MeasureSchematicText(line, settings);
        box.Extend(TextBoxByJustification(anchor, extent, text.justification));
        anchor += LineAdvance(text.justification, fontSize);
    }
    return box;
}

/// The box of a global net's glyph, widened for the kinds that write the name beside it.
Box GlyphBox(Box box, char letter, TextExtent name) {
    const auto isOneOf = [&](std::string_view letters) {
        return letters.find(letter) != kNotFound;
    };
    // A letter in none of these lists leaves the box as it is, and 'p' and 'r' widen it as well as
    // making it taller. With 'p', a box from (-6, -6) to (6, 6) and a name of 30 by 10 become
    // (-21, -6) to (21, 16).
    if (isOneOf("bdf")) box.x2 += name.width;
    if (isOneOf("hjlnpr")) {
        box.x1 -= name.width / 2;
        box.x2 += name.width / 2;
    }
    if (letter == 'p') box.y2 += name.height;
    if (letter == 'r') box.y1 -= name.height;
    return box;
}

/// A label's name lies on the side away from its wire.
Justification LabelJustification(const NetFlag& flag) {
    // Only these exact masks are matched; an empty one or another mixture, such as left with
    // right, gives Bottom.
    switch (FlagLayoutMask(flag)) {
        case kDirectionUp: return Justification::VRight;
        case kDirectionDown: return Justification::VLeft;
        case kDirectionUp | kDirectionDown: return Justification::VBottom;
        case kDirectionRight: return Justification::Right;
        case kDirectionLeft: return Justification::Left;
        default: return Justification::Bottom;
    }
}

Box FlagBox(const NetFlag& flag, const ModelContext& context) {
    const int fontSize = context.settings.drafting.fontSize;
    const Box glyph = SquareAround(flag.position, 2 * fontSize / 3);
    // A port is not taken for ground whatever its name, but "com" gets the bare glyph box even on
    // a port. Both are settled before the name is measured, as it does not count for them.
    const bool isGround = !flag.IsPort() && IsGroundName(flag.name, context.project);
    if (isGround || EqualsNoCase(flag.name, "com")) return glyph;

    const TextExtent name = MeasureSchematicText(flag.name, context.settings);
    if (const char letter = context.project.FlagGlyphLetter(flag)) {
        return GlyphBox(glyph, letter, name);
    }
    const Box label = TextBoxByJustification(flag.position, name, LabelJustification(flag));
    if (flag.IsPort() || context.project.GlobalNetKind(flag.name)) return label.Grown(2 * fontSize);

    // Half of a font size of 1 is 0 in whole numbers, so the margin is held at 1 or more.
    Box box = label.Grown(std::max(fontSize / 2, 1));
    box.y2 += fontSize;
    return box;
}

/// Sheets grow in steps of four units and never shrink.
void GrowToHold(int& size, int edge) {
    // An edge at 301 gives 304, and one at 304 gives 308, so a page that grows ends beyond the
    // edge. A size equal to the edge is left alone.
    if (size < edge) size = edge / 4 * 4 + 4;
}

}  // namespace

// p1 and p2 are the corners of the circle's box, while p3 and p4 serve only for their angles. The
// radius is the mean of half the width and half the height: a box of 32 by 32 gives 64 / 4 = 16.
Box ArcExtents(const GraphicArc& arc, bool mirrored) {
    const double cx = (arc.p1.x + arc.p2.x) / 2.0;
    const double cy = (arc.p1.y + arc.p2.y) / 2.0;
    const double radius = (std::abs(arc.p2.x - arc.p1.x) + std::abs(arc.p2.y - arc.p1.y)) / 4.0;
    const auto angleOf = [&](Point p) { return std::atan2(p.y - cy, p.x - cx); };
    const double start = angleOf(mirrored ? arc.p3 : arc.p4);
    double end = angleOf(mirrored ? arc.p4 : arc.p3);
    // Keeps the sweep running forwards: from 170 to -170 degrees the end becomes 190, a sweep of
    // 20.
    if (end < start) end += 2 * std::numbers::pi;

    Box box;
    for (int i = 0; i <= kArcSteps; ++i) {
        const double angle = start + i * (end - start) / kArcSteps;
        box.Extend(Point{RoundToInt(radius * std::cos(angle) + cx),
                         RoundToInt(radius * std::sin(angle) + cy)});
    }
    return box;
}

// In the symbol's own coordinates, without its texts and pin names; a symbol with neither shapes
// nor wireable pins gives an empty box.
Box ComputeSymbolBounds(const SymbolDef& symbol) {
    Box box = ShapesBox(symbol);
    for (const SymbolPin& pin : symbol.pins) {
        if (pin.IsWireable()) box.Extend(pin.position);
    }
    return box;
}

void ComputeInstanceBounds(SymbolInstance& instance, const ProfileSettings& settings,
                           ArcBounds arcs) {
    instance.bounds = instance.bodyBounds =
        instance.symbol ? BodyBox(instance, settings, arcs) : Box{};
    if (!instance.symbol) return;

    for (const Attribute& attribute : instance.attributes) {
        const AttributeWindow& window = attribute.window;
        if (!window.IsVisible()) continue;
        // An absent or empty value still takes up the smallest width that a text can have.
        instance.bounds.Extend(InstanceTextBox(instance, attribute.value.value_or(""),
                                               window.position, window.justification, settings));
    }
    // An instance that shows nothing still covers its origin in `bounds`, while bodyBounds stays
    // empty.
    if (instance.bounds.IsEmpty()) instance.bounds.Extend(instance.transform.origin);
}

void ComputeSheetBounds(Sheet& sheet, const ModelContext& context) {
    const ProfileSettings& settings = context.settings;
    // A sheet that is not from a file covers 300 by 500 even without contents. The margin makes
    // the edges 301 and 501, so a smaller page grows to 304 by 504.
    Box box = sheet.fromFile ? Box{} : kNewSheetBox;

    for (SchematicText& text : sheet.texts) {
        if (text.justification == Justification::Invisible || text.text.empty()) continue;
        // This is written back to the sheet, so the text keeps Left afterwards.
        if (!IsPlaced(text.justification)) text.justification = Justification::Left;
        box.Extend(SheetTextBox(text, settings));
    }
    box.Extend(ShapesBox(sheet));
    for (const Wire& wire : sheet.wires) box.Extend(Box::Spanning(wire.p1, wire.p2));
    for (const NetFlag& flag : sheet.flags) box.Extend(FlagBox(flag, context));
    for (SymbolInstance& instance : sheet.instances) {
        // A skipped instance is not measured either and keeps the bounds that it had.
        if (IsPinlessMaster(instance) && !settings.drafting.showTitleBlocks) continue;
        // Comes before the measuring because it may change the value whose width is measured.
        NormalizeValueSuffix(instance, settings);
        ComputeInstanceBounds(instance, settings);
        box.Extend(instance.bounds);
    }
    for (const ConnectionPoint& junction : sheet.junctions) {
        box.Extend(SquareAround(junction.position, kJunctionRadius));
    }

    if (box.IsEmpty()) {
        // Nothing is drawn: the page itself is the extent, and the margin must not enlarge it,
        // or an empty page would grow with every reading and saving.
        sheet.bounds = Box{0, 0, sheet.width, sheet.height}.Grown(1);
        return;
    }
    sheet.bounds = box.Grown(1);
    GrowToHold(sheet.width, sheet.bounds.x2);
    GrowToHold(sheet.height, sheet.bounds.y2);
}

// A port with wires to the left and above counts as left only, which lets LabelJustification
// choose Left instead of Bottom. With wires on both horizontal sides or on neither, and for flags
// that are no ports, the mask stays whole.
DirectionMask FlagLayoutMask(const NetFlag& flag) {
    const DirectionMask horizontal = flag.directionMask & (kDirectionLeft | kDirectionRight);
    const bool oneSided = horizontal == kDirectionLeft || horizontal == kDirectionRight;
    return flag.IsPort() && oneSided ? horizontal : flag.directionMask;
}

}  // namespace vorna
