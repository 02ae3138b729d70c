/*
 * Binds the commands that a schematic view has of itself, by giving the view one closure to run
 * for each command and, where needed, a test that says whether it is enabled. BindViewCommands is
 * the entry and calls one helper for each group. The closures run long after the helpers have
 * returned, so they hold references to the view and to objects reached through it, and copies of
 * local helpers. The tests read the state of the document, the run and the viewport when they are
 * asked, not when the command is bound.
 */
#include "schematic/editor/view/view_commands.h"

#include "platform/dialogs/messages.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/editor/view/navigation_tools.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

using namespace cmd::schematic;

// Undo and redo differ only in the two member pointers and the message. The refusal is kept as a
// bare pointer, so it must outlive the binding, as a string literal does.
void BindHistoryStep(CDrxView& view, const Command& command, void (CDrxDoc::*step)(),
                     bool (CDrxDoc::*isPossible)() const, const char* refusal) {
    // Modes are reset before the step, so that no tool goes on working on a document that has
    // changed under it.
    const auto run = [&view, step] {
        ResetAllSchematicModes(view.App());
        (view.Doc().*step)();
    };
    view.Bind(command, run)
        .EnabledWhen([&view, isPossible] {
            return !view.Run().saveNodeDialogOpen && (view.Doc().*isPossible)();
        })
        .OnKeyWhileDisabled([&view, refusal] {
            // The dialog also disables the command, and then the message about an empty history
            // would be wrong, so the key does nothing.
            if (!view.Run().saveNodeDialogOpen) ShowMessage(refusal);
        });
}

void BindNavigation(CDrxView& view) {
    // Removes a pan tool only: the typed lookup gives null for another navigation tool, such as
    // the one for a zoom area, which then stays.
    const auto endPan = [&view] {
        if (view.Tools().NavigationTool<PanTool>()) view.Tools().SetNavigationTool(nullptr);
    };
    const Viewport& viewport = view.GetViewport();

    view.Bind(kZoomArea,
              [&view] { view.Tools().SetNavigationTool(std::make_unique<ZoomAreaTool>(view)); });
    view.Bind(kPan, [&view] { view.Tools().SetNavigationTool(std::make_unique<PanTool>(view)); })
        .EnabledWhen([&viewport] { return viewport.CanScroll(); });

    // endPan is captured by copy, since the local one is gone by the time the command runs.
    const auto zoomBack = [&view, &viewport, endPan] {
        view.MoveViewport(&Viewport::ZoomBack);
        const Box visible = viewport.VisibleRect();
        // If adding the extent does not enlarge the visible box, everything is in view and panning
        // ends. With 0 to 100 visible, an extent of 20 to 80 ends it, while one of 20 to 150 gives
        // 0 to 150 and keeps the tool.
        Box withExtent = visible;
        withExtent.Extend(viewport.Extent());
        if (withExtent == visible) endPan();
    };
    view.Bind(kZoomBack, zoomBack).EnabledWhen([&viewport] { return viewport.CanZoomBack(); });

    const auto zoomToFit = [&view, endPan] {
        endPan();
        view.MoveViewport(&Viewport::ZoomToFit);
    };
    view.Bind(kZoomToFit, zoomToFit).EnabledWhen([&viewport] { return viewport.CanZoomToFit(); });
}

void BindDisplaySwitches(CDrxView& view) {
    ProfileSettings& settings = view.App().Settings();
    // These switches are settings of the application, so the change is announced there; the rating
    // marks below belong to this view's picture, and redrawing this view is enough.
    const auto redrawAll = [&view] { view.App().NotifySettingsChanged(); };
    view.BindToggle(kMarkUnconnectedPins, settings.drafting.markUnconnectedPins, redrawAll);
    view.BindToggle(kMarkTextAnchors, settings.drafting.markTextAnchors, redrawAll);
    view.BindToggle(kShowGrid, settings.drafting.showGrid, redrawAll);
    view.BindToggle(kShowRatingIssues, view.Picture().showRunMarks, [&view] { view.Redraw(); });
    view.Bind(kShowHiddenValues, [&view] { view.ShowHiddenAttributeValues(); });
}

void BindReports(CDrxView& view) {
    // The return type is spelled out because a lambda would otherwise return the binding by value,
    // and the EnabledWhen calls below would act on a copy.
    const auto bindToggle = [&view](const Command& command, ReportPanel& panel) -> CommandBinding& {
        const auto toggle = [&view, &panel] {
            panel.Toggle();
            view.Refit();
        };
        return view.Bind(command, toggle).CheckedWhen([&panel] { return panel.IsVisible(); });
    };
    ReportPanel& materials = view.Picture().reports.billOfMaterials;
    bindToggle(kShowBillOfMaterials, materials).EnabledWhen([&view] {
        return view.Doc().IsTopLevelDocument();
    });
    view.Bind(kCopyBillOfMaterials, [&materials] { materials.CopyToClipboard(); });

    ReportPanel& efficiency = view.Picture().reports.efficiency;
    // Shared by showing and copying, so both are disabled while a run has an owner, while the
    // panel is unfilled and in documents below the top level.
    const auto hasEfficiency = [&view, &efficiency] {
        return !view.Run().runOwner && efficiency.IsFilled() && view.Doc().IsTopLevelDocument();
    };
    bindToggle(kShowEfficiencyReport, efficiency).EnabledWhen(hasEfficiency);
    view.Bind(kCopyEfficiencyReport, [&efficiency] { efficiency.CopyToClipboard(); })
        .EnabledWhen(hasEfficiency);
}

void BindPictures(CDrxView& view) {
    view.Bind(cmd::kCopyBitmap, [&view] { view.CopyBitmapToClipboard(); }).EnabledWhen([&view] {
        return !view.App().Settings().modes.wine;
    });
    view.Bind(cmd::kWriteMetafile, [&view] { view.WriteMetafile(); });
}

void BindHierarchy(CDrxView& view) {
    view.Bind(kNewSheet, [&view] { NewSheetForHierarchy(view.Doc()); });
    // Tested once, at binding: without a symbol template the two symbol commands stay unbound for
    // this view, rather than bound and disabled.
    if (!view.App().Template(TemplateId::Symbol)) return;
    view.Bind(kOpenSheetSymbol, [&view] { OpenSheetSymbol(view.Doc()); });
    view.Bind(kNewBlockSymbol, [&view] { NewSymbolForHierarchy(view.Doc()); });
}

}  // namespace

void BindViewCommands(CDrxView& view) {
    BindHistoryStep(view, cmd::kUndo, &CDrxDoc::Undo, &CDrxDoc::CanUndo, "Nothing to Undo");
    BindHistoryStep(view, cmd::kRedo, &CDrxDoc::Redo, &CDrxDoc::CanRedo, "Nothing to Redo");
    BindNavigation(view);
    BindDisplaySwitches(view);
    BindReports(view);
    BindPictures(view);
    BindHierarchy(view);
}

}  // namespace vorna
