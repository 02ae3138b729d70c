/*
 * Describes the demo window to the application: its menus, its tools, its context menu and the
 * factory for its documents. The layout begins as that of the schematic window, of which only
 * menus and tool items are replaced. The commands listed here get their behaviour from the view
 * and its collaborators.
 */
#include "schematic/editor/demo/demo_window.h"

#include "schematic/editor/demo/demo_commands.h"
#include "schematic/editor/demo/xp_doc.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/schematic_window.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

using namespace cmd::schematic;
using namespace cmd::demo;

MenuItems SimulateMenu() {
    return {
        kFindSteadyState, kStartUpTransient,  kStepResponse, cmd::kHalt,
        kSeparator,       EfficiencyMenu(),   kThrowStep,    cmd::kTurnOffSemiconductorCapacitance,
        kSeparator,       cmd::kControlPanel,
    };
}

}  // namespace

WindowLayout DemoWindowLayout() {
    WindowLayout layout = SchematicWindowLayout();
    layout.menus = {{"&Edit", SchematicEditMenu()},
                    {"&View", SchematicViewMenu()},
                    {"&Simulate", SimulateMenu()}};
    layout.toolItems = {cmd::kCopyBitmap, cmd::kWriteMetafile};
    return layout;
}

// Run is offered here but not in the Simulate menu; it repeats the last experiment.
MenuItems DemoContextMenu() {
    // clang-format off
    return {
        kZoomArea, kZoomBack, kZoomToFit, kPan, kShowRatingIssues, cmd::kVisibleTraces,
        kSetProbeReference, kSeparator,
        cmd::kRun, cmd::kHalt, EfficiencyMenu(), cmd::kClearWaveforms, kThrowStep, MarchingMenu(),
    };
    // clang-format on
}

void RegisterDemoWindow(AppContext& context) {
    // The factory keeps a reference to the context and uses it for each new document, so the
    // context must outlive the template.
    context.RegisterTemplate(TemplateId::Demo, DemoWindowLayout(),
                             [&context] { return std::make_unique<CXpDoc>(context); });
}

}  // namespace vorna
