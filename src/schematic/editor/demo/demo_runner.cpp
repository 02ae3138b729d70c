/*
 * Carries out the experiments of a demo circuit on top of RunResults, which does the running. Each
 * experiment first puts a suitable value on the load instance, then calls Start with its kind and
 * traces. Start records both and asks `results_` to run, which calls back into WriteNetlist for
 * the netlist of the recorded kind. The order matters, because the netlist is made from the sheet
 * and `experiment_` as they stand at that moment.
 */
#include "schematic/editor/demo/demo_runner.h"

#include "platform/dialogs/messages.h"
#include "schematic/editor/demo/demo_commands.h"
#include "schematic/editor/demo/xp_doc.h"
#include "schematic/editor/running/pin_current_names.h"
#include "schematic/editor/running/run_annotation.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"
#include "shell/run/run_controller.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {

using namespace cmd::demo;

DemoRunner::DemoRunner(CDrxView& view, CXpDoc& document)
    : view_(view),
      document_(document),
      results_(
          view, view.App(), RunKind::Demo,
          {.prepare = [this] { return WriteNetlist(); },
           .annotate =
               [this](RawDataset& dataset) {
                   RenameHierarchyPinCurrents(document_.GetSheet(), document_.Path(),
                                              document_.Model(), dataset);
               },
           .succeeded = [this](const RunResult& result) { AnnotateSheetFromRun(view_, result); },
           .changed = [this] { document_.Results().SetWaveforms(results_.Waveforms()); }}) {
    results_.BindCommands();
    // A demo run cannot be paused: Ctrl+P prints, as in the other windows.
    view.Bind(cmd::kPause, [] {}).EnabledWhen([] { return false; }).OnKeyWhileDisabled([&view] {
        view.App().Commands().Execute(cmd::kPrint);
    });
    // The lock belongs to the application, so a run in another window disables these commands here
    // too.
    const auto canStart = [this] { return !view_.App().Runs().IsRunLocked(); };
    view.Bind(kFindSteadyState, [this] { FindSteadyState(); }).EnabledWhen(canStart);
    view.Bind(kStartUpTransient, [this] { StartUpTransient(); }).EnabledWhen(canStart);
    view.Bind(kStepResponse, [this] { StepResponse(); }).EnabledWhen([this, canStart] {
        // With a current of 0 the load would get "step(0 0 0)", which steps nothing.
        return canStart() && document_.Rating().loadCurrent != 0;
    });
    view.Bind(cmd::kRun, [this] { Run(); }).EnabledWhen([this] { return results_.CanRun(); });
    // Its key throws the step of any experiment, whatever the menu says.
    view.Bind(kThrowStep, [this] { ThrowStep(); })
        .EnabledWhen(
            [this] { return results_.Control() && experiment_ == DemoRun::Kind::LoadStep; })
        .OnKeyWhileDisabled([this] { ThrowStep(); });
    view.Bind(cmd::schematic::kViewNetlist,
              [this] { ShowNetlistFile(results_.Files().Netlist()); });
    view.SetRunFlagsSource([this] {
        const bool running = results_.IsRunning();
        return ViewRunFlags{.runOwner = running,
                            .running = running,
                            .saveNodeDialogOpen = results_.SaveNodeDialog() != nullptr};
    });
}

void DemoRunner::FindSteadyState() {
    // The load is set before Start, since the netlist is written from the sheet. A step left by an
    // earlier step response is replaced here by the direct current.
    SetDirectLoad();
    Start(DemoRun::Kind::SteadyState, {"V(out)"});
}

void DemoRunner::StartUpTransient() {
    SetDirectLoad();
    Start(DemoRun::Kind::Startup, {"V(out)"});
}

// The load may keep its own step: only a value that is missing or does not step is replaced by one
// computed from the rating. Without a load nothing starts.
void DemoRunner::StepResponse() {
    SymbolInstance* load = FindLoadInstance(document_.GetSheet());
    if (!load) {
        Ask({"Couldn't find Iload", Buttons::Ok, MessageIcon::Warning});
        return;
    }
    const std::optional<std::string_view> value =
        InheritedAttributeValue(*load, AttributeId::Value);
    if (!value || !IsStepLoadValue(*value)) {
        // Taken before the change, so that undo brings the former value back.
        document_.PushUndo();
        SetInstanceAttribute(*load, AttributeId::Value,
                             StepLoadValue(document_.Rating().loadCurrent));
        document_.UpdateNetlist();
    }
    // The load is found by the beginning of its name, so its current may appear under either of
    // these two names.
    Start(DemoRun::Kind::LoadStep, {"V(out)", "I(Iload)", "I(Iload1)"});
}

void DemoRunner::ThrowStep() {
    // Only raises a flag for the run under way; without a run control it does nothing.
    if (RunControl* control = results_.Control()) control->throwStepRequest = true;
}

void DemoRunner::SetDirectLoad() {
    SymbolInstance* load = FindLoadInstance(document_.GetSheet());
    // A sheet without a load still runs, unlike in StepResponse.
    if (!load) return;
    const std::optional<std::string_view> value =
        InheritedAttributeValue(*load, AttributeId::Value);
    // A value such as "3A" stays as the user set it. With a rating of 2 A, a missing value or
    // "step(0.2 1.8 0.2)" becomes "2A".
    if (value && !IsStepLoadValue(*value)) return;
    document_.PushUndo();
    SetInstanceAttribute(*load, AttributeId::Value, DcLoadValue(document_.Rating().loadCurrent));
    document_.UpdateNetlist();
}

/// Nothing starts while another window's run holds the lock. Another experiment opens a new
/// waveform window on its own traces, even where the old one would have shown the run live.
void DemoRunner::Start(DemoRun::Kind experiment, std::vector<std::string> traces) {
    // Kind and traces are stored even when the lock then stops the start, so that Run can later
    // perform the experiment held back, such as the one tried on opening the window.
    const bool isAnother = experiment != std::exchange(experiment_, experiment);
    results_.SetInitialTraces(std::move(traces));
    if (view_.App().Runs().IsRunLocked()) return;
    if (CRawDoc* waveforms = results_.Waveforms(); waveforms && isAnother) {
        // Reached only with the lock free, so a start that is refused leaves the old waveforms
        // open.
        view_.App().Documents().Discard(*waveforms);
    }
    results_.Run();
}

// The prepare step of a run. It returns false once the user has been told what failed, either
// making the netlist or writing it.
bool DemoRunner::WriteNetlist() {
    AppContext& app = view_.App();
    ResetAllSchematicModes(app);
    ResetAllSchematicModes(app);
    app.Status().ShowStatusText("Starting SPICE run...");
    // The analysis of each experiment starts the output from the circuit's own operating point.
    const NetlistOptions options{.demo = DemoRun{.kind = experiment_}};
    // The sheet comes from the document in memory, so edits that are not saved count. The
    // directory of its file is passed along with it.
    const std::optional<SpiceNetlistOutput> netlist = NetlistHierarchy(
        document_.GetSheet(), document_.Path().parent_path(), document_.Model(), options);
    if (!netlist) {
        Ask({"Trouble Generating netlist", Buttons::Ok, MessageIcon::Error, "Error"});
        return false;
    }
    if (!results_.Files().WriteNetlist(netlist->text)) {
        Ask({"Trouble writing netlist", Buttons::Ok, MessageIcon::Error, "Error"});
        return false;
    }
    return true;
}

}  // namespace vorna
