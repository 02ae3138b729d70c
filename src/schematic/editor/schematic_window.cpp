/*
 * Describes the schematic window as data: menus, toolbar, keys and context menu are lists of
 * commands, and what a command does is bound elsewhere, for example by SheetRunner.
 * SchematicWindowLayout gathers the lists into one layout, and RegisterSchematicWindow hands that
 * to the application with a factory for documents. The functions outside the unnamed namespaces
 * are shared through the header, so a change to one of the shared menus also reaches the demo
 * circuit's window.
 */
#include "schematic/editor/schematic_window.h"

#include "schematic/drawing/model_services.h"
#include "schematic/editor/document/asc_doc.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/schematic_commands.h"
#include "shell/app_context.h"

namespace vorna {

using namespace cmd::schematic;

// A title with a nested list makes a submenu. It is built anew for each menu that contains it,
// here the Simulate and the context menu.
MenuItem EfficiencyMenu() {
    return {"Efficiency Calculation", {cmd::kMarkEfficiencyStart, cmd::kMarkEfficiencyEnd}};
}

MenuItem MarchingMenu() {
    return {"Marching &Waves", {cmd::kRestartMarching, cmd::kPauseMarching}};
}

namespace {

// Private to this file, so a window that shares the Edit and View menus has to supply its own
// Simulate menu.
MenuItems SimulateMenu() {
    return {
        cmd::kRun,
        cmd::kPause,
        cmd::kHalt,
        kSeparator,
        cmd::kClearWaveforms,
        EfficiencyMenu(),
        cmd::kTurnOffSemiconductorCapacitance,
        kSeparator,
        cmd::kControlPanel,
        kEditSimulationCommand,
    };
}

}  // namespace

// clang-format off
MenuItems SchematicEditMenu() {
    // A command paired with a string appears under that label in this menu only, and the command
    // itself keeps its own. A string followed by a list is a submenu.
    return {
        {cmd::kUndo, "Und&o"}, {cmd::kRedo, "R&edo"}, kSeparator,
        kText, kDirective, {kEditSimulationCommand, "SPICE Analysis"}, kSeparator,
        kResistor, kCapacitor, kInductor, kDiode, kComponent, kRotate, kMirror, kSeparator,
        kDrawWire, kLabelNet, kPlaceGround, kPlaceBusTap, kSeparator,
        kDelete, kDuplicate, kMove, kDrag, cmd::kCut, cmd::kCopy, cmd::kPaste, kSeparator,
        {"Draw", {kDrawLine, kDrawRectangle, kDrawCircle, kDrawArc, kSeparator, kLineStyle}},
        cmd::kFind,
    };
}

MenuItems SchematicViewMenu() {
    // The two report submenus hold entries with identical labels, so their titles are needed to
    // tell the entries apart.
    return {
        kZoomArea, kZoomBack, kZoomToFit, kPan, kSeparator,
        kShowGrid, kMarkUnconnectedPins, kMarkTextAnchors, kShowRatingIssues, kSeparator,
        {"Bill of &Materials", {kShowBillOfMaterials, kCopyBillOfMaterials}},
        {"Efficiency &Report", {kShowEfficiencyReport, kCopyEfficiencyReport}},
        kViewNetlist, cmd::kViewErrorLog, kSeparator,
        cmd::kVisibleTraces, kAutorangeYAxis, MarchingMenu(), kSetProbeReference,
    };
}

namespace {

// Each button repeats a command of the Edit or View menu, so nothing here is reachable by the
// toolbar alone.
MenuItems ToolBar() {
    return {
        kDrawWire, kPlaceGround, kLabelNet, kResistor, kCapacitor, kInductor, kDiode, kComponent,
        kText, kDirective, kSeparator,
        kDelete, kDuplicate, kMove, kDrag, kRotate, kMirror, cmd::kUndo, cmd::kRedo, kSeparator,
        kZoomArea, kPan, kZoomBack, kZoomToFit,
    };
}
// clang-format on

std::vector<RemappableKey> Shortcuts() {
    using enum SchematicAction;
    // Pairs each action that can be given a key with the command it starts. The names need not
    // match: ResetTime starts the command that clears the waveforms. The names without a k are
    // enumerators, brought into scope by the using declaration above.
    return {
        {PlaceComponent, kComponent},
        {DrawWire, kDrawWire},
        {PlaceNetName, kLabelNet},
        {Delete, kDelete},
        {Duplicate, kDuplicate},
        {Move, kMove},
        {Drag, kDrag},
        {Undo, cmd::kUndo},
        {Redo, cmd::kRedo},
        {PlaceComment, kText},
        {PlaceDirective, kDirective},
        {MarkUnconnectedPins, kMarkUnconnectedPins},
        {MarkTextAnchors, kMarkTextAnchors},
        {PlaceGround, kPlaceGround},
        {PlaceResistor, kResistor},
        {PlaceCapacitor, kCapacitor},
        {PlaceInductor, kInductor},
        {PlaceDiode, kDiode},
        {DrawLine, kDrawLine},
        {DrawRectangle, kDrawRectangle},
        {DrawCircle, kDrawCircle},
        {DrawArc, kDrawArc},
        {ResetTime, cmd::kClearWaveforms},
        {ToggleGrid, kShowGrid},
        {Rotate, kRotate},
        {Mirror, kMirror},
        {ZoomArea, kZoomArea},
        {ZoomBack, kZoomBack},
        {Halt, cmd::kHalt},
        {Run, cmd::kRun},
        {PlaceBusTap, kPlaceBusTap},
    };
}

}  // namespace

// The designated initializers must keep the order in which WindowLayout declares its members. The
// fixed keys stand beside the remappable ones, so Del deletes whatever key the user gives to
// Delete. Ctrl+P belongs to pausing, and the binding made by SheetRunner prints when there is no
// run to pause.
WindowLayout SchematicWindowLayout() {
    return {
        .fileItems = {},
        .menus = {{"&Edit", SchematicEditMenu()},
                  {"H&ierarchy", {kOpenSheetSymbol, kNewBlockSymbol, kNewSheet}},
                  {"&View", SchematicViewMenu()},
                  {"&Simulate", SimulateMenu()}},
        .toolItems = {cmd::kCopyBitmap, cmd::kWriteMetafile, kExportNetlist},
        .toolbar = ToolBar(),
        .shortcuts = Shortcuts(),
        .fixedKeys = {{"Del", kDelete},
                      {"Ctrl+P", cmd::kPause},
                      {"Alt+Back Space", cmd::kUndo},
                      {"Alt+Ctrl+Shift+H", kShowHiddenValues},
                      {"Alt+Ctrl+Shift+R", kReannotate}},
    };
}

// Leaves out the editing commands and repeats those for running, zooming and viewing waveforms.
MenuItems SchematicContextMenu() {
    // clang-format off
    return {
        cmd::kRun, cmd::kHalt, EfficiencyMenu(), cmd::kClearWaveforms, MarchingMenu(),
        {kEditSimulationCommand, "Edit Simulation Cmd."}, kSeparator,
        kZoomArea, kZoomBack, kZoomToFit, kPan, kSeparator,
        kAutorangeYAxis, cmd::kVisibleTraces, kSetProbeReference,
    };
    // clang-format on
}

// Both functions keep a reference to the context and are called later, so the context has to
// outlive the template and the shared services. The sheet finder lets the model look up by path a
// sheet that is open in a window.
void RegisterSchematicWindow(AppContext& context) {
    context.RegisterTemplate(TemplateId::Schematic, SchematicWindowLayout(),
                             [&context] { return std::make_unique<CAscDoc>(context); });
    context.Shared<ModelServices>().SetSheetFinder([&context](const std::filesystem::path& path) {
        return FindOpenSchematicSheet(context, path);
    });
}

}  // namespace vorna
