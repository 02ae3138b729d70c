#include "schematic/editor/running/sheet_runner.h"

#include "schematic/editor/view/drx_view.h"
#include "schematic/model/netlist/netlister.h"
#include "shell/app_context.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {

SheetRunner::SheetRunner(CDrxView& view)
    : view_(view),
      results_(
          view, view.App(), RunKind::Schematic,
          {.prepare = [this] { return WriteNetlist(); }, .changed = [this] { ShareResults(); }}) {
    results_.BindCommands();
    view.SetRunFlagsSource([this] {
        const bool running = results_.IsRunning();
        return ViewRunFlags{.runOwner = running,
                            .running = running,
                            .saveNodeDialogOpen = results_.SaveNodeDialog() != nullptr};
    });
}

void SheetRunner::OnInitialUpdate() {
    results_.Files().SetRunFileNames(view_.Doc().Path());
}

bool SheetRunner::WriteNetlist() {
    ResetAllSchematicModes(view_.App());
    CDrxDoc& document = view_.Doc();
    const std::optional<SpiceNetlistOutput> netlist =
        NetlistHierarchy(document.GetSheet(), document.Path().parent_path(), document.Model());
    if (!netlist || netlist->isSubcircuit) return false;
    return results_.Files().WriteNetlist(netlist->text);
}

/// The operating point is read again for the sheets, which may outlive this window.
void SheetRunner::ShareResults() {
    HierarchyResults& shared = view_.Doc().Results();
    shared.SetWaveforms(results_.Waveforms());
    shared.operatingPoint.reset();
    if (results_.OperatingPoint()) {
        try {
            auto operatingPoint = std::make_shared<RawDataset>(results_.Files().Waveforms());
            operatingPoint->LoadAll();
            shared.operatingPoint = std::move(operatingPoint);
        } catch (const WaveformError&) {
        }
    }
    for (CDrxView* view : view_.App().Documents().Views<CDrxView>()) {
        view->Tools().RepeatPointerMove();
    }
}

}  // namespace vorna
