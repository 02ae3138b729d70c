/*
 * Draws a placed component in layers: body shapes, attribute windows, symbol texts, then pin marks
 * and labels, and last the run-notes badge. DrawSymbolInstance leads through these steps. The
 * functions for shapes, texts and pin labels take a bare placement rather than an instance, so
 * they also serve for a symbol that is not placed. The pen and the look are state of the painter,
 * so a pen is chosen before anything is drawn with it. DrawHiddenAttributeValues is a separate
 * pass for attributes whose windows are not visible.
 */
#include "schematic/drawing/symbol_drawing.h"

#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"

namespace vorna {
namespace {

/// A symbol text that stands for the maker's logo.
constexpr std::string_view kLogoText = "QJ";

// The extension .sym rules out a fill whatever the prefix is.
bool IsFilled(const SymbolInstance& instance) {
    return HasPrefixNoCase("X", InstancePrefix(instance)) &&
           !HasExtension(instance.symbol->path, ".sym");
}

void DrawAttributeWindows(SheetPainter& painter, const SymbolInstance& instance) {
    const ModelContext& model = painter.Model();
    for (const Attribute& attribute : instance.attributes) {
        if (!attribute.window.IsVisible()) continue;
        // Outside outline a window with an edit mark is left out, while an outline pass still
        // draws it along with the rest of the carried component.
        if (attribute.window.marks != EditMarks{} && !painter.IsOutline()) continue;
        // This tests the effective text, whereas DrawAttributeText fetches the shown text, so its
        // own check for comments does not replace this one.
        if (model.InProjectMode() &&
            EffectiveAttributeText(instance, attribute.id, model.settings).empty()) {
            continue;
        }
        DrawAttributeText(painter, instance, attribute);
    }
}

// The badge goes to the mean position of the wireable pins: pins at (0, 0) and (32, 48) put it at
// (16, 24). Without such pins there is no badge, and no division by zero.
void DrawRunNotesBadge(SheetPainter& painter, const SymbolInstance& instance) {
    Point sum;
    int count = 0;
    ForEachWireablePin(instance, [&](std::size_t, const SymbolPin&, Point position) {
        sum += position;
        ++count;
    });
    if (count > 0) painter.DrawRunNotesBadge({sum.x / count, sum.y / count});
}

bool IsWorthRevealing(const SymbolInstance& instance, AttributeId id) {
    switch (id) {
        case AttributeId::Type:
        case AttributeId::Prefix:
        case AttributeId::Description:
        case AttributeId::DefSubstrate: return false;
        // The one case that depends on the instance: the model is held back for device letter A
        // and revealed for the others.
        case AttributeId::SpiceModel: return InstanceDeviceLetter(instance) != 'A';
        default: return true;
    }
}

}  // namespace

void DrawShapes(SheetPainter& painter, const Graphics& graphics, const ShapeOptions& options) {
    const auto place = [&](Point point) { return options.placement.ToSheet(point); };
    // A placement can turn or mirror the shape, so the box is spanned anew from both placed
    // corners.
    const auto boxOf = [&](const GraphicShape& shape) {
        return Box::Spanning(place(shape.p1), place(shape.p2));
    };
    const auto drawEach = [&](const auto& shapes, auto draw) {
        for (const auto& shape : shapes) {
            if (options.skipEdited && shape.marks != EditMarks{}) continue;
            painter.UsePen(SchematicColor::ComponentBody, LineWeight::Normal, shape.lineStyle);
            draw(shape);
        }
    };
    // Rectangles come first, and each is filled before its border is drawn; otherwise a fill would
    // cover its own border or the lines, circles and arcs.
    drawEach(graphics.rectangles, [&](const GraphicShape& rectangle) {
        if (options.fillRectangles) painter.FillRectangle(boxOf(rectangle));
        painter.DrawRectangle(boxOf(rectangle));
    });
    drawEach(graphics.lines, [&](const GraphicShape& line) {
        painter.DrawSegment(place(line.p1), place(line.p2));
    });
    drawEach(graphics.circles,
             [&](const GraphicShape& circle) { painter.DrawEllipse(boxOf(circle)); });
    // Mirroring the four points reverses the sense in which the arc runs, so the painter has to be
    // told to draw it the other way round.
    drawEach(graphics.arcs, [&](const GraphicArc& arc) {
        painter.DrawArc({place(arc.p1), place(arc.p2), place(arc.p3), place(arc.p4)},
                        IsMirrored(options.placement.orientation));
    });
}

void DrawSymbolText(SheetPainter& painter, const SchematicText& text,
                    const InstanceTransform& placement, AnchorMark mark) {
    const Point anchor = placement.ToSheet(text.position);
    painter.UsePen(SchematicColor::ComponentText, LineWeight::Thin);
    // Tested before the visibility, so the logo appears even if the justification hides the text.
    if (text.text == kLogoText) return painter.DrawLogoMark(anchor);
    if (!IsVisible(text.justification)) return;
    painter.DrawJustifiedText(anchor, text.text,
                              OrientJustification(text.justification, placement.orientation), mark);
}

void DrawPinLabel(SheetPainter& painter, const SymbolPin& pin, const InstanceTransform& placement) {
    const Justification drawn = OrientTextJustification(pin.justification, placement.orientation);
    if (!IsPlaced(drawn)) return;
    painter.UsePen(SchematicColor::ComponentText, LineWeight::Thin);
    // The offset is applied after the placement and follows the turned justification; added to the
    // pin's position beforehand, it would be turned by the placement as well.
    painter.DrawJustifiedText(
        OffsetByJustification(placement.ToSheet(pin.position), pin.labelOffset, drawn), pin.name,
        drawn);
}

void DrawAttributeText(SheetPainter& painter, const SymbolInstance& instance,
                       const Attribute& attribute) {
    const std::string_view text = InstanceAttributeShownText(instance, attribute.id);
    if (!IsNonCommentText(text)) return;
    const AttributeWindow& window = attribute.window;
    painter.UsePen(SchematicColor::ComponentText, LineWeight::Thin);
    // The painter can mark anchors in outline, so passing No there keeps carried attributes free
    // of marks.
    painter.DrawJustifiedText(
        instance.transform.ToSheet(window.position), text,
        OrientJustification(window.justification, instance.transform.orientation),
        painter.IsOutline() ? AnchorMark::No : AnchorMark::Yes);
}

void DrawSymbolInstance(SheetPainter& painter, const SymbolInstance& instance,
                        const InstanceOptions& options) {
    if (!instance.symbol) return;
    const SymbolDef& symbol = *instance.symbol;
    DrawShapes(painter, symbol,
               {.placement = instance.transform,
                .fillRectangles = !symbol.rectangles.empty() && IsFilled(instance)});
    DrawAttributeWindows(painter, instance);
    for (const SchematicText& text : symbol.texts) {
        DrawSymbolText(painter, text, instance.transform, AnchorMark::No);
    }
    ForEachWireablePin(instance, [&](std::size_t index, const SymbolPin& pin, Point position) {
        // An empty net name is what tells that nothing is connected to the pin. The label is drawn
        // in either case.
        if (instance.PinNet(index).empty()) {
            painter.DrawUnconnectedMark(position, options.showPinMarks);
        }
        DrawPinLabel(painter, pin, instance.transform);
    });
    if (options.showRunMarks && !instance.runNotes.empty() && !painter.IsOutline()) {
        DrawRunNotesBadge(painter, instance);
    }
}

// Complements DrawAttributeWindows by taking just the attributes it skips as not visible.
// DrawAttributeText still drops comments among them.
void DrawHiddenAttributeValues(SheetPainter& painter, const SymbolInstance& instance) {
    if (!instance.symbol || IsValue2Subcircuit(instance)) return;
    for (const Attribute& attribute : instance.attributes) {
        if (!attribute.window.IsVisible() && IsWorthRevealing(instance, attribute.id)) {
            DrawAttributeText(painter, instance, attribute);
        }
    }
}

}  // namespace vorna
