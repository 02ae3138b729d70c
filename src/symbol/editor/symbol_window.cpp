/*
 * Describes the symbol window as tables of commands for its menus, toolbar and keys, and registers
 * them with a factory for its documents. The tables only name commands; what each does, and when
 * it is enabled, is bound in CasyView, so a command added here also needs a binding there.
 */
#include "symbol/editor/symbol_window.h"

#include "platform/commands/standard_commands.h"
#include "shell/app_context.h"
#include "shell/shell_commands.h"
#include "symbol/editor/symbol_commands.h"
#include "symbol/editor/symbol_document.h"

namespace vorna {
namespace {

using namespace cmd::symbol;

// clang-format off
MenuItems EditMenu() {
    // Entries with a text replace the command's caption in this menu, and the one with a list
    // opens a submenu.
    return {
        {cmd::kUndo, "Und&o"}, {cmd::kRedo, "R&edo"}, kSeparator,
        kMove, kDrag, kRotate, kMirror, kDelete, kDuplicate, kSeparator,
        {"Attributes", {kEditAttributes, kAttributeWindow}}, kPinTable,
    };
}

MenuItems DrawMenu() {
    return {kLine, kRectangle, kCircle, kArc, kSeparator, kText, kAddPin, kSeparator, kLineStyle};
}

MenuItems ViewMenu() {
    return {kZoomIn, kZoomToFit, kZoomOut, kSeparator, kAnchorPoints};
}

MenuItems ToolBar() {
    return {
        kLine, kRectangle, kCircle, kArc, kText, kAddPin, kSeparator,
        kDelete, kDuplicate, kMove, kDrag, kRotate, kMirror, cmd::kUndo, cmd::kRedo, kSeparator,
        kZoomIn, kZoomOut, kZoomToFit,
    };
}
// clang-format on

std::vector<RemappableKey> Shortcuts() {
    using enum SymbolAction;
    // Pairs each action with the command its key runs. Opening the schematic, the line style, zoom
    // to fit and copying the bitmap have no entry here.
    return {
        {ObjectAnchors, kAnchorPoints},
        {PlacePin, kAddPin},
        {Delete, kDelete},
        {Duplicate, kDuplicate},
        {Move, kMove},
        {Drag, kDrag},
        {Undo, cmd::kUndo},
        {Redo, cmd::kRedo},
        {PlaceComment, kText},
        {DrawLine, kLine},
        {DrawRectangle, kRectangle},
        {DrawArc, kArc},
        {DrawCircle, kCircle},
        {Rotate, kRotate},
        {Mirror, kMirror},
        {AttributeEditor, kEditAttributes},
        {AttributeWindow, kAttributeWindow},
        {ZoomBack, kZoomOut},
        {ZoomIn, kZoomIn},
        {ShowPinTable, kPinTable},
    };
}

}  // namespace

WindowLayout SymbolWindowLayout() {
    return {
        .menus = {{"&Edit", EditMenu()},
                  {"H&ierarchy", {kOpenSchematic}},
                  {"Draw", DrawMenu()},
                  {"&View", ViewMenu()}},
        .toolItems = {cmd::kCopyBitmap},
        .toolbar = ToolBar(),
        .shortcuts = Shortcuts(),
    };
}

void RegisterSymbolWindow(AppContext& context) {
    // The factory keeps a reference to the context, so the context must outlive the registration.
    // Each call makes a new document.
    context.RegisterTemplate(TemplateId::Symbol, SymbolWindowLayout(),
                             [&context] { return std::make_unique<CasyDoc>(context); });
}

}  // namespace vorna
