/*
 * Finds the item under the mouse by trying pins, texts, attribute windows, lines, circles, arcs
 * and rectangle edges in that order, and the first hit wins. Its dialog works on a copy of the
 * item's values. A result that differs is written into the symbol after PushUndo, so the undo step
 * holds the state before the change.
 */
#include "symbol/editor/item_edits.h"

#include "base/numeric.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/line_style_dialog.h"

namespace vorna {

bool EditSymbolItemAt(QPointF sheetPoint, const ItemEditContext& context) {
    SymbolDef& symbol = context.symbol;
    SymbolEditSession& session = context.session;
    const TextMeasure& measure = context.measure;
    // The shape tests take whole units, while pins, texts and windows are tested against the exact
    // point.
    const Point rounded{RoundToInt(sheetPoint.x()), RoundToInt(sheetPoint.y())};
    if (const auto index = HitPin(symbol, sheetPoint, measure)) {
        // The dialog's order field starts at 1, so a pin with order 0 is given a free number
        // first. This is an undo step of its own and remains after Cancel.
        if (symbol.pins[*index].spiceOrder == 0) {
            session.PushUndo();
            symbol.pins[*index].spiceOrder = NextFreeSpiceOrder(symbol);
        }
        // Read after the numbering above, so the new number does not count as the user's change.
        const PinFields before = FieldsOfPin(symbol.pins[*index]);
        const std::optional<PinFields> after =
            RunPinPropertiesDialog(before, context.pinDialogFocus);
        // Compares the joined position code, not its two parts: ticking "Vertical Text" on a pin
        // whose position code is 0 yields the same code and takes no undo step.
        if (after &&
            (after->label != before.label || PinLabelPosition(*after) != PinLabelPosition(before) ||
             after->offset != before.offset || after->netlistOrder != before.netlistOrder)) {
            session.PushUndo();
            SymbolPin& pin = symbol.pins[*index];
            pin.name = after->label;
            pin.justification = PinLabelPosition(*after);
            pin.labelOffset = after->offset;
            pin.spiceOrder = after->netlistOrder;
        }
        return true;
    }
    if (const auto index = HitText(symbol, sheetPoint, measure)) {
        const SchematicText& text = symbol.texts[*index];
        const JustifiedText before{text.text, text.justification};
        const std::optional<JustifiedText> after = RunSymbolTextDialog(before);
        if (after && *after != before) {
            session.PushUndo();
            // The dialog trims, so clearing the text or leaving just blanks removes the item.
            if (after->text.empty()) {
                symbol.texts.erase(symbol.texts.begin() + *index);
            } else {
                symbol.texts[*index].text = after->text;
                symbol.texts[*index].justification = after->justification;
            }
        }
        return true;
    }
    const auto windowText = [&](AttributeId id) { return AttributeWindowText(symbol, id); };
    if (const auto index = HitAttributeWindow(symbol, sheetPoint, measure, windowText)) {
        Attribute& attribute = symbol.attributes[*index];
        // Hidden windows may carry different codes, but the dialog returns Invisible for them.
        // Settling on that code first keeps an untouched OK from looking like a change.
        if (!attribute.window.IsVisible())
            attribute.window.justification = Justification::Invisible;
        const JustifiedText before{windowText(attribute.id), attribute.window.justification};
        // The text of InstName is shown but locked here; its justification can still be edited.
        const std::optional<JustifiedText> after =
            RunSymbolAttributeDialog({"<" + std::string(AttributeName(attribute.id)) + ">", before,
                                      attribute.id != AttributeId::InstName});
        if (after && *after != before) {
            session.PushUndo();
            Attribute& edited = symbol.attributes[*index];
            edited.window.justification = after->justification;
            // The placeholder that an empty window shows is not a value: only a changed text is
            // stored, so that re-justifying an empty window keeps it empty.
            if (after->text != before.text) SetSymbolAttribute(symbol, edited.id, after->text);
        }
        return true;
    }
    // Lines, circles and rectangles share one element type, so `shapes` points to the list that
    // was hit and `index` into it. Arcs live in a list of another kind and use `arc` instead. Past
    // the check below, exactly one of the two is set.
    std::optional<int> index;
    std::vector<GraphicShape>* shapes = nullptr;
    if ((index = HitLine(symbol, rounded))) {
        shapes = &symbol.lines;
    } else if ((index = HitCircle(symbol, rounded))) {
        shapes = &symbol.circles;
    }
    const std::optional<int> arc = shapes ? std::nullopt : HitArc(symbol, rounded);
    if (!shapes && !arc && (index = HitRectangleEdge(symbol, rounded))) shapes = &symbol.rectangles;
    // The one way to report that nothing was hit.
    if (!shapes && !arc) return false;
    const LineStyle style = shapes ? (*shapes)[*index].lineStyle : symbol.arcs[*arc].lineStyle;
    // An unchanged style comes back as an empty optional, so no undo step is taken for it.
    if (const std::optional<ShapeEdit> edit = RunShapeStyleDialog(style, context.settings)) {
        session.PushUndo();
        if (shapes) {
            if (edit->deleteRequested) {
                shapes->erase(shapes->begin() + *index);
            } else {
                (*shapes)[*index].lineStyle = edit->style;
            }
        } else if (edit->deleteRequested) {
            symbol.arcs.erase(symbol.arcs.begin() + *arc);
        } else {
            symbol.arcs[*arc].lineStyle = edit->style;
        }
    }
    // True after Cancel as well, because an item was hit.
    return true;
}

}  // namespace vorna
