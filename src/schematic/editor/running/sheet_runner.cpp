#include "schematic/editor/running/sheet_runner.h"

#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/netlist/directives.h"
#include "schematic/model/netlist/netlister.h"
#include "shell/app_context.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "symbol/analysis/select_analysis_dialog.h"
#include "symbol/analysis/sim_command_dialog.h"
#include "waveform/data/pin_currents.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

/// The simulator names the currents into a subcircuit after its ports; the sheet knows the pins
/// of the symbol, which stand in the same order.
void RenameSheetPinCurrents(const Sheet& sheet, RawDataset& dataset) {
    for (const SymbolInstance& instance : sheet.instances) {
        const char letter = InstanceDeviceLetter(instance);
        if (!instance.symbol || (letter != 'X' && letter != '\0')) continue;
        std::vector<std::string> pinNames;
        for (const SymbolPin& pin : instance.symbol->pins) pinNames.push_back(pin.name);
        RenamePinCurrents(dataset, InstanceName(instance), pinNames);
    }
}

}  // namespace

SheetRunner::SheetRunner(CDrxView& view)
    : view_(view),
      results_(view, view.App(), RunKind::Schematic,
               {.prepare = [this] { return WriteNetlist(); },
                .annotate =
                    [this](RawDataset& dataset) {
                        RenameSheetPinCurrents(view_.Doc().GetSheet(), dataset);
                    },
                .changed = [this] { ShareResults(); }}) {
    results_.BindCommands();
    view.Bind(cmd::kRun, [this] { Run(); }).EnabledWhen([this] {
        return view_.Doc().IsTopLevelDocument() ? results_.CanRun()
                                                : !view_.App().Runs().IsRunLocked();
    });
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

void SheetRunner::Run() {
    CDrxDoc& document = view_.Doc();
    if (document.IsTopLevelDocument()) return results_.Run();
    CDrxDoc* topLevel = OpenOrActivateSchematic(view_.App(), document.TopLevelPath());
    auto* topView = topLevel ? dynamic_cast<CDrxView*>(&topLevel->GetView()) : nullptr;
    if (auto* runner = topView ? topView->Collaborator<SheetRunner>() : nullptr) runner->Run();
}

bool SheetRunner::ChooseAnalysis() {
    CDrxDoc& document = view_.Doc();
    Sheet& sheet = document.GetSheet();
    const std::vector<DirectiveLine> analyses = CollectRunAnalyses(sheet);
    if (analyses.size() == 1 || (analyses.empty() && document.Model().InProjectMode())) {
        return true;
    }
    if (analyses.empty()) {
        const std::optional<std::string> command =
            RunSimCommandDialog("", analysisFields_, view_.App().Settings().NumberNotation());
        if (!command) return false;
        document.PushUndo();
        const Box& extent = view_.GetViewport().Extent();
        const Point corner = {extent.x1 & ~1, (extent.y2 + 5 + 1) & ~1};
        sheet.texts.push_back({corner, Justification::Left, *command, true});
        document.TidyAndRefit();
        return true;
    }
    std::vector<std::string> choices;
    for (const DirectiveLine& line : analyses) choices.emplace_back(line.text);
    const std::optional<std::size_t> chosen = RunSelectAnalysisDialog(choices);
    if (!chosen) return false;
    document.PushUndo();
    // Commenting out keeps every line's length, so the positions stay valid.
    for (std::size_t index = 0; index < analyses.size(); ++index) {
        if (index != *chosen) CommentOutDirectiveAt(sheet, analyses[index].position);
    }
    document.TidyAndRefit();
    return true;
}

bool SheetRunner::WriteNetlist() {
    ResetAllSchematicModes(view_.App());
    if (!ChooseAnalysis()) {
        view_.App().Status().ShowStatusText("");
        return false;
    }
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
