/*
 * Sends a right click on the sheet to the editor for whatever lies there. OnRightClick first edits
 * the object or text that was hit, then offers the click to the nearest shape, and reports whether
 * either was found. Components and nets are passed on to the component editor and the net menu,
 * while labels, texts and shapes are edited here. These push an undo step only once a dialog has
 * brought back an answer to apply.
 */
#include "schematic/editor/properties/item_editor.h"

#include "base/overloaded.h"
#include "base/text.h"
#include "schematic/editor/properties/component_editor.h"
#include "schematic/editor/properties/net_menu.h"
#include "schematic/editor/properties/net_name_dialog.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/netlist/directives.h"
#include "schematic/model/records/sheet_operations.h"
#include "shell/app_context.h"
#include "symbol/analysis/sim_command_dialog.h"
#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/line_style_dialog.h"

namespace vorna {
namespace {

// A text such as ".tran 1m" qualifies; with a second line below it the text goes to the plain
// editor, as a single command could not stand for both.
bool IsSingleAnalysis(const SchematicText& text) {
    return text.isDirective && text.text.find('\n') == kNotFound &&
           DirectiveAnalysisKind(text.text) != DirectiveAnalysis::None;
}

}  // namespace

// True means that a shape was there, even if its dialog was cancelled, and so ends the search in
// OnRightClick.
bool ItemEditor::EditShape(auto* shape) {
    if (!shape) return false;
    if (const auto edit = RunShapeStyleDialog(shape->lineStyle, view_.App().Settings())) {
        view_.Doc().PushUndo();
        shape->lineStyle = edit->style;
        if (edit->deleteRequested) DeleteSheetItem(view_.GetSheet(), shape);
        view_.Doc().TidyAndRefit();
    }
    return true;
}

/// A shape gets its turn after an item on top of it, or one under a title block never would.
bool ItemEditor::OnRightClick(const PointerEvent& event) {
    const HitTester hits = view_.Hits();
    const Point point = event.sheet;
    const std::optional<SheetHit> hit = hits.ObjectOrTextAt(point);
    if (hit) Edit(*hit, event);
    // The first shape found stops the chain, so one click edits at most one. The closing hit still
    // claims the click when no shape is near.
    return EditShape(hits.NearestLine(point)) || EditShape(hits.NearestRectangleEdge(point)) ||
           EditShape(hits.NearestCircle(point)) || EditShape(hits.NearestArc(point)) || hit;
}

void ItemEditor::Edit(const SheetHit& hit, const PointerEvent& event) {
    std::visit(
        Overloaded{
            [&](FlagHit found) { EditLabel(*found.flag); },
            [&](BusTapHit) {},
            [&](WireHit found) { netMenu_.Show(found.wire->net, event); },
            [&](PinHit found) { EditComponent(view_, *found.instance, event); },
            [&](InstanceHit found) { EditComponent(view_, *found.instance, event); },
            [&](WindowHit found) { EditAttributeWindow(view_, *found.instance, *found.attribute); },
            [&](TextHit found) {
                // Ctrl opens an analysis command as plain text.
                const bool guided = IsSingleAnalysis(*found.text) && !event.Ctrl();
                guided ? EditAnalysis(*found.text) : EditText(*found.text);
            },
        },
        hit);
}

void ItemEditor::EditLabel(NetFlag& flag) {
    const NetLabel before = {flag.name, flag.portKind};
    // Cancel yields the old label, so it ends in the same early return as an unchanged answer.
    const NetLabel label = RunNetNameDialog(before).value_or(before);
    if (label == before) return;
    view_.Doc().PushUndo();
    flag.name = label.name;
    flag.portKind = label.portKind;
    // An empty name removes the label, so the flag must not be touched after this.
    if (label.name.empty()) DeleteSheetItem(view_.GetSheet(), &flag);
    view_.Doc().UpdateNetlist();
}

void ItemEditor::EditText(SchematicText& text) {
    const SchematicTextFields before = {text.text, text.justification, !text.isDirective};
    const SchematicTextFields fields = RunSchematicTextDialog(before).value_or(before);
    if (fields == before) return;
    view_.Doc().PushUndo();
    // The dialog asks whether the text is a comment, the opposite of the stored isDirective. The
    // position is kept.
    text = {text.position, fields.justification, fields.text, !fields.isComment};
    view_.Doc().TidyAndRefit();
}

void ItemEditor::EditAnalysis(SchematicText& text) {
    const std::optional<std::string> command = RunSimCommandDialog(
        text.text, keptAnalysisFields_, view_.App().Settings().NumberNotation());
    if (!command || command == text.text) return;
    view_.Doc().PushUndo();
    text.text = *command;
    view_.Doc().TidyAndRefit();
}

}  // namespace vorna
