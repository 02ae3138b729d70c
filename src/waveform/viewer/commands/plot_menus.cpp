/*
 * Describes the menu bar, toolbar, keys and pane pop-up menu of the waveform window as plain data
 * built from command constants. No behavior is attached here: a command acts through whatever
 * handler the window binds to the same constant, so an entry and its binding must name the same
 * one. Submenus that appear in both the menu bar and the pop-up come from shared functions. The
 * finished layout is registered with the application together with a factory for new documents.
 */
#include "waveform/viewer/commands/plot_menus.h"

#include "shell/app_context.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

using namespace cmd::plot;

// Used by the Simulate menu and by the pane's pop-up, so a change here shows in both.
MenuItem MarchingMenu() {
    return {"Marching &Waveforms", {cmd::kRestartMarching, cmd::kPauseMarching}};
}

// The doubled ampersand displays as a single one; one alone would mark the next character as a
// mnemonic.
MenuItem AnnotationMenu() {
    return {"Notes && Annotations",
            {kLabelCursor, kPlaceText, kDrawArrow, kDrawLine, kDrawBox, kDrawCircle,
             kAnnotationStyle, kSeparator, kMoveAnnotations, kDragAnnotations, kRedraw}};
}

// Undo and Redo get labels of their own for this menu. In this window Cut starts the delete mode
// and Copy puts a picture of the window on the clipboard.
MenuItem EditMenu() {
    return {"&Edit",
            {{cmd::kUndo, "Und&o"}, {cmd::kRedo, "R&edo"}, kSeparator, cmd::kCut, cmd::kCopy}};
}

MenuItem ViewMenu() {
    const MenuItem eyeDiagram("Eye Diagram", {kEyeDiagram, kEyeProperties});
    return {"&View",
            {kZoomArea, kZoomBack, kZoomToFit, kPan, kAutorangeY, kManualLimits, kAutoranging,
             kSeparator, kGrid, kMarkPoints, eyeDiagram, kSeparator, kFft}};
}

// Save As writes the plot settings here, so the shared command is relabeled to say so.
MenuItem PlotSettingsMenu() {
    const MenuItem save(cmd::kSaveAs, "Save Plot Settings");
    return {"&Plot Settings",
            {cmd::kVisibleTraces, kAddTrace, kDeleteMode, kSelectSteps, kResetColors, kSeparator,
             kAddPane, kDeleteActivePane, kSyncAxes, kSeparator, AnnotationMenu(), kSeparator, save,
             kOpenSettings, kReloadSettings, kEditPlotDefs}};
}

// Pairs a remappable action with the command it triggers. Delete leads to a mouse mode, so its key
// arms the tool and does not remove anything by itself.
std::vector<RemappableKey> Shortcuts() {
    using enum WaveformAction;
    return {
        {ZoomExtents, kZoomToFit},
        {ZoomArea, kZoomArea},
        {ZoomBack, kZoomBack},
        {AutorangeVertically, kAutorangeY},
        {ToggleGrid, kGrid},
        {Delete, kDeleteMode},
        {AddTrace, kAddTrace},
        {AddPane, kAddPane},
        {Undo, cmd::kUndo},
        {Redo, cmd::kRedo},
        {Run, cmd::kRun},
        {Halt, cmd::kHalt},
        {OpenPlotSettings, kOpenSettings},
        {ReloadPlotSettings, kReloadSettings},
        {LabelCursor, kLabelCursor},
        {PlaceText, kPlaceText},
        {DrawArrow, kDrawArrow},
        {DrawLine, kDrawLine},
        {DrawBox, kDrawBox},
        {DrawCircle, kDrawCircle},
        {AnnotationStyle, kAnnotationStyle},
        {MoveAnnotations, kMoveAnnotations},
        {DragAnnotations, kDragAnnotations},
        {Redraw, kRedraw},
        {SelectSteps, kSelectSteps},
    };
}

// Designated initializers must follow the order in which WindowLayout declares its fields. The
// delete mode has two key entries: a remappable one through Shortcuts() and the fixed Del key.
WindowLayout WaveformLayout() {
    return {
        .saveText = "&Save Plot Settings",
        .saveAsText = "Save Plot Settings &As",
        .fileItems = {kExport, kExecuteMeasScript, kConvertToFastAccess},
        .menus = {EditMenu(),
                  ViewMenu(),
                  PlotSettingsMenu(),
                  {"&Simulate", {cmd::kRun, cmd::kHalt, kSeparator, MarchingMenu()}}},
        .toolItems = {cmd::kCopyBitmap, {cmd::kWriteMetafile, "Write plot to a .wmf file"}},
        .toolbar = {kZoomArea, kPan, kZoomBack, kZoomToFit, kAutorangeY, kSeparator,
                    cmd::kVisibleTraces, kAddTrace, kDeleteMode, kAddPane, kGrid, kFft, kSeparator,
                    cmd::kUndo, cmd::kRedo},
        .shortcuts = Shortcuts(),
        .fixedKeys = {{"Del", kDeleteMode}},
    };
}

}  // namespace

// Where a command has a variant for one pane, this menu must list that variant, or the entry would
// act on the active pane or on all panes.
MenuItems PanePopupItems() {
    const MenuItem eyeDiagram("Eye Diagram", {kEyeDiagramOfThisPane, kEyePropertiesOfThisPane});
    return {
        kZoomArea,
        kZoomBack,
        kFitThisPane,
        kPan,
        kAutorangeThisPane,
        kManualLimits,
        {kAutoranging, "Autoranging"},
        kSeparator,
        kVisibleTracesOfThisPane,
        kAddTraceToThisPane,
        kDeleteMode,
        kSelectStepsOfThisPane,
        kSeparator,
        kAddPane,
        kDeleteThisPane,
        kSyncAxes,
        kSeparator,
        MarchingMenu(),
        AnnotationMenu(),
        kSeparator,
        kGridOfThisPane,
        kResetColors,
        kMarkPointsOfThisPane,
        eyeDiagram,
        kSeparator,
        kFftOfThisPane,
    };
}

// The factory keeps a reference to the context, which must therefore outlive the registration.
void RegisterWaveformTemplate(AppContext& context) {
    context.RegisterTemplate(TemplateId::Waveform, WaveformLayout(),
                             [&context] { return std::make_unique<CRawDoc>(context); });
}

}  // namespace vorna
