/*
 * Binds the editing commands of one schematic window to the tools that carry them out. The
 * handlers that ask for a symbol, a label or a text first call ResetAllSchematicModes, and begin a
 * tool only if there is something to place. Commands bound through BindMode are off while the
 * save-node dialog is open, and Paste repeats that condition for itself. Rotate and Mirror start
 * nothing; they act on the drafting tool that is running.
 */
#include "schematic/editor/tools/editing_commands.h"

#include "base/path.h"
#include "platform/commands/standard_commands.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/properties/net_name_dialog.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/tools/carry_tool.h"
#include "schematic/editor/tools/placing_tools.h"
#include "schematic/editor/tools/select_tool.h"
#include "schematic/editor/tools/shape_tool.h"
#include "schematic/editor/tools/wire_tool.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/library/symbol_table.h"
#include "schematic/model/records/sheet_operations.h"
#include "shell/app_context.h"
#include "symbol/browser/symbol_browser_dialog.h"
#include "symbol/dialogs/justified_text_dialogs.h"
#include "symbol/dialogs/line_style_dialog.h"

namespace vorna {
namespace {

using namespace cmd::schematic;

/// What all schematic windows remember of the user's last choices.
struct DraftingChoices {
    explicit DraftingChoices(AppContext& /*app*/) {}

    // Offered as the proposal the next time a label is asked for, in whichever window that
    // happens.
    NetLabel lastLabel;
};

DraftingChoices& Choices(const CDrxView& view) {
    return view.App().Shared<DraftingChoices>();
}

/// While the user picks the waveforms to save, clicks on the sheet belong to that dialog.
void BindMode(CDrxView& view, const Command& command, std::function<void()> start) {
    // The run state is read each time the condition is asked, not once at binding, so the command
    // follows the dialog as it opens and closes.
    view.Bind(command, std::move(start)).EnabledWhen([&view] {
        return !view.Run().saveNodeDialogOpen;
    });
}

void StartPlacingSymbol(CDrxView& view, const fs::path& path) {
    ResetAllSchematicModes(view.App());
    // The tool keeps a pointer to this symbol, so the definition must outlive the tool. When the
    // lookup finds nothing, no tool starts and the modes stay reset.
    if (const SymbolDef* symbol = FindSymbol(path.string(), {}, view.Doc().Model())) {
        view.BeginTool<PlaceSymbolTool>(*symbol, path.string());
    }
}

void BrowseAndPlaceSymbol(CDrxView& view) {
    // Modes end before the dialog opens, so cancelling it leaves the window without a tool.
    ResetAllSchematicModes(view.App());
    if (const auto path = RunSymbolBrowserDialog(view.Doc().Path().parent_path(), view.App())) {
        StartPlacingSymbol(view, *path);
    }
}

void AskAndPlaceLabel(CDrxView& view) {
    ResetAllSchematicModes(view.App());
    const std::optional<NetLabel> label = RunNetNameDialog(Choices(view).lastLabel);
    // A cancelled dialog and an empty name both stop here, before the choice is stored, so the
    // last usable label remains the proposal.
    if (!label || label->name.empty()) return;
    Choices(view).lastLabel = *label;
    view.BeginTool<PlaceLabelTool>(label->name, label->portKind);
}

void AskAndPlaceText(CDrxView& view, bool isComment) {
    ResetAllSchematicModes(view.App());
    const auto fields = RunSchematicTextDialog({.isComment = isComment});
    if (!fields || fields->text.empty()) return;
    // The last field marks a directive, hence the negation. It follows the dialog's answer; the
    // parameter only presets the dialog.
    view.BeginTool<PlaceTextTool>(
        SchematicText{{}, fields->justification, fields->text, !fields->isComment});
}

void BindPlacing(CDrxView& view) {
    const auto bindDevice = [&view](const Command& command, const char* symbol) {
        // The pointer may be captured because the callers below pass string literals, which last
        // as long as the program. The library directory is looked up when the command runs, not
        // when it is bound.
        BindMode(view, command, [&view, symbol] {
            StartPlacingSymbol(view, view.Doc().Model().symbols.LibraryDirectory() / symbol);
        });
    };
    bindDevice(kResistor, "res");
    bindDevice(kCapacitor, "cap");
    bindDevice(kInductor, "ind");
    bindDevice(kDiode, "diode");
    BindMode(view, kComponent, [&view] { BrowseAndPlaceSymbol(view); });
    BindMode(view, kDrawWire, [&view] { view.BeginTool<WireTool>(); });
    BindMode(view, kLabelNet, [&view] { AskAndPlaceLabel(view); });
    // Ground is a label with the fixed name "0", so it needs no dialog and leaves the remembered
    // label alone.
    BindMode(view, kPlaceGround, [&view] { view.BeginTool<PlaceLabelTool>("0", PortKind::None); });
    BindMode(view, kText, [&view] { AskAndPlaceText(view, true); });
    BindMode(view, kDirective, [&view] { AskAndPlaceText(view, false); });
    view.Bind(kPlaceBusTap, [&view] { view.BeginTool<PlaceBusTapTool>(); });
}

void BindShapes(CDrxView& view) {
    const auto bindShape = [&view](const Command& command, ShapeKind kind) {
        view.Bind(command, [&view, kind] {
            view.BeginTool<ShapeTool>(kind, view.App().Shared<NewShapeStyle>().style);
        });
    };
    bindShape(kDrawLine, ShapeKind::Line);
    bindShape(kDrawRectangle, ShapeKind::Rectangle);
    bindShape(kDrawCircle, ShapeKind::Circle);
    bindShape(kDrawArc, ShapeKind::Arc);
    view.Bind(kLineStyle, [&view] {
        if (!ChooseNewShapeStyle(view.App())) return;
        // A shape that is half drawn takes the new style too, since ShapeTool reads its style only
        // when it adds or previews a shape.
        if (auto* tool = view.Tools().EditTool<ShapeTool>()) {
            tool->SetStyle(view.App().Shared<NewShapeStyle>().style);
        }
    });
}

/// The tool of another window that carries a selection, if there is one.
CarryTool* SelectionSource(const CDrxView& target) {
    for (CDrxView* view : target.App().Documents().Views<CDrxView>()) {
        auto* tool = view->Tools().EditTool<CarryTool>();
        // The target is skipped, so a window never pastes from its own tool. If several others
        // qualify, the first in the order of Views is taken.
        if (view != &target && tool && tool->CanBePasted()) return tool;
    }
    return nullptr;
}

void BindSelecting(CDrxView& view) {
    const auto selecting = [&view](EditOperation operation) {
        return [&view, operation] { view.BeginTool<SelectTool>(operation); };
    };
    BindMode(view, kDelete, selecting(EditOperation::Delete));
    BindMode(view, kDuplicate, selecting(EditOperation::Duplicate));
    BindMode(view, kMove, selecting(EditOperation::Move));
    BindMode(view, kDrag, selecting(EditOperation::Drag));
    view.Bind(cmd::kCut, selecting(EditOperation::Delete));
    // Besides putting a bitmap on the clipboard, this starts the duplicate mode. The CarryTool
    // that follows a selection there is what SelectionSource finds when another window pastes.
    view.Bind(cmd::kCopy, [&view] {
        view.CopyBitmapToClipboard();
        view.BeginTool<SelectTool>(EditOperation::Duplicate);
    });
    // The handler uses the source without testing it and relies on the condition below, which
    // makes the same search.
    view.Bind(cmd::kPaste, [&view] { SelectionSource(view)->PasteInto(view); })
        .EnabledWhen([&view] { return !view.Run().saveNodeDialogOpen && SelectionSource(view); });
}

void BindTurn(CDrxView& view, const Command& command, void (DraftingTool::*turn)()) {
    const auto run = [&view, turn] {
        if (auto* tool = view.Tools().EditTool<DraftingTool>()) (tool->*turn)();
        view.Tools().RepeatPointerMove();
    };
    // The same function serves the command and its key while disabled, because a tool may turn
    // without offering it in the menus. PlaceBusTapTool does so: it overrides Rotate and Mirror
    // but leaves OffersTurning false.
    view.Bind(command, run).OnKeyWhileDisabled(run).EnabledWhen([&view] {
        const auto* tool = view.Tools().EditTool<DraftingTool>();
        return tool && tool->OffersTurning();
    });
}

void Reannotate(CDrxView& view) {
    if (!Confirm("Reannotate all reference designators?")) return;
    ResetAllSchematicModes(view.App());
    // The undo state is taken after the modes have ended and before the first name changes, so one
    // undo step covers the whole renaming.
    view.Doc().PushUndo();
    ReannotateInstances(view.GetSheet());
    view.Doc().TidyAndRefit();
}

}  // namespace

void BindEditingCommands(CDrxView& view) {
    BindPlacing(view);
    BindShapes(view);
    BindSelecting(view);
    BindTurn(view, kRotate, &DraftingTool::Rotate);
    BindTurn(view, kMirror, &DraftingTool::Mirror);
    view.Bind(kReannotate, [&view] { Reannotate(view); });
}

}  // namespace vorna
