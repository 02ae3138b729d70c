/*
 * Connects a schematic window's commands to its run results and carries a sheet from netlist to
 * shared waveforms. A run started on a block sheet is handed to the window of its top-level
 * schematic. There RunResults calls back into PrepareRun, which settles on one analysis, builds
 * the netlist text and writes it under the run's file names. The callbacks given to RunResults
 * rename pin currents, annotate the sheet and pass the results on to the hierarchy. The run file
 * names follow the document's path, so they are set when the window opens, after a save under
 * another name and before each netlist is written.
 */
#include "schematic/editor/running/sheet_runner.h"

#include <QTimer>

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/document/asc_doc.h"
#include "schematic/editor/document/hierarchy.h"
#include "schematic/editor/running/lvs_lines.h"
#include "schematic/editor/running/pin_current_names.h"
#include "schematic/editor/running/run_annotation.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/netlist/directives.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "symbol/analysis/select_analysis_dialog.h"
#include "symbol/analysis/sim_command_dialog.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {
namespace {

// Null when the view is not a schematic one, so callers test the result before they use it.
SheetRunner* RunnerOf(View& view) {
    auto* sheetView = dynamic_cast<CDrxView*>(&view);
    return sheetView ? sheetView->Collaborator<SheetRunner>() : nullptr;
}

/// While the LVS netlist is written, values carry no micro sign.
class LvsSettings {
public:
    // The reference is declared before the kept value and so is bound first, which lets kept_ be
    // read through it. Both must be set before the body changes the setting.
    LvsSettings(ProfileSettings& settings, NetlistForm form)
        : noGreekMus_(settings.netlist.noGreekMus), kept_(noGreekMus_) {
        if (form == NetlistForm::Lvs) noGreekMus_ = true;
    }
    // A copy would write the kept value back a second time, at the end of its own life.
    LvsSettings(const LvsSettings&) = delete;
    LvsSettings& operator=(const LvsSettings&) = delete;
    // Runs on every way out of NetlistText, early returns included. For the simulation form it
    // writes back the value that was already there.
    ~LvsSettings() { noGreekMus_ = kept_; }

private:
    bool& noGreekMus_;
    bool kept_;
};

}  // namespace

// The callbacks reach the sheet through view_, which is declared before results_ and is therefore
// set when they are handed over.
SheetRunner::SheetRunner(CDrxView& view)
    : view_(view),
      results_(
          view, view.App(), RunKind::Schematic,
          {.prepare = [this] { return PrepareRun(); },
           .annotate =
               [this](RawDataset& dataset) {
                   RenameHierarchyPinCurrents(view_.Doc().GetSheet(), view_.Doc().Path(),
                                              view_.Doc().Model(), dataset);
               },
           .succeeded = [this](const RunResult& result) { AnnotateSheetFromRun(view_, result); },
           .changed = [this] { ShareResults(); }}) {
    using namespace cmd::schematic;
    // Has to come before the lookup of the pause binding below, which is dereferenced without a
    // test.
    results_.BindCommands();
    // Ctrl+P pauses a run; with none to pause it prints, as in the other windows.
    const CommandBinding pause = *view.FindBinding(cmd::kPause);
    // The new binding runs and enables itself through the copy taken above, so pausing works as
    // before and only the key pressed while it is disabled gains a meaning.
    view.Bind(cmd::kPause, [pause] { pause.Run(); })
        .EnabledWhen([pause] { return pause.State().enabled; })
        .OnKeyWhileDisabled([&view] { view.App().Commands().Execute(cmd::kPrint); });
    // A block sheet's own results say nothing about the run it would start in another window, so
    // there the application-wide run lock decides.
    view.Bind(cmd::kRun, [this] { Run(); }).EnabledWhen([this] {
        return view_.Doc().IsTopLevelDocument() ? results_.CanRun()
                                                : !view_.App().Runs().IsRunLocked();
    });
    view.Bind(kViewNetlist, [this] { ShowNetlist(); });
    view.Bind(cmd::kViewErrorLog,
              [this] { ShowErrorLog(ErrorLog(), LogTabWidth(RunKind::Schematic)); })
        .EnabledWhen([this] {
            // The log of a top-level sheet is withheld while its run goes on. For a block sheet
            // only the existence of the file counts.
            return (!view_.Doc().IsTopLevelDocument() || !results_.IsRunning()) &&
                   FileExists(ErrorLog());
        });
    // The action uses the waveforms without a test and relies on the condition that disables it
    // while there are none.
    view.Bind(kAutorangeYAxis, [this] { results_.Waveforms()->AutorangeY(); }).EnabledWhen([this] {
        return !results_.IsRunning() && results_.Waveforms();
    });
    view.SetRunFlagsSource([this] {
        const bool running = results_.IsRunning();
        return ViewRunFlags{.runOwner = running,
                            .running = running,
                            .saveNodeDialogOpen = results_.SaveNodeDialog() != nullptr};
    });
    // The hook belongs to the application and each new schematic window sets it again. It captures
    // nothing and finds the runner from the view it is given, so it doesn't depend on the window
    // that set it last.
    view.App().Hooks().showLvsNetlist = [](View& shown) {
        if (SheetRunner* runner = RunnerOf(shown)) runner->ShowNetlist(NetlistForm::Lvs);
    };
    // With the view as context object, Qt drops the connection when the view is destroyed, and the
    // captured pointer is not used after that.
    if (auto* document = dynamic_cast<CAscDoc*>(&view.Doc())) {
        QObject::connect(document, &CAscDoc::SavedAs, &view, [this] { OnSavedAs(); });
    }
}

/// Only the first schematic that opens runs for the switch "Run", once it is shown.
void SheetRunner::OnInitialUpdate() {
    results_.Files().SetRunFileNames(view_.Doc().Path());
    // The exchange reads the flag and clears it in one step, so the next schematic to open finds
    // it false.
    if (std::exchange(view_.App().Launch().runFirstSchematic, false)) {
        // A zero timer fires from the event loop, after the current call has returned. It is
        // dropped if the view is destroyed first.
        QTimer::singleShot(0, &view_, [this] { Run(); });
    }
}

// The deletions go by the names that the run files still hold, so they must come before
// SetRunFileNames replaces those names.
void SheetRunner::OnSavedAs() {
    RunFiles& files = results_.Files();
    files.DeleteNetlistAndLog();
    if (IsAppFile(view_.Doc().Path())) files.DeleteWaveforms();
    files.SetRunFileNames(view_.Doc().Path());
}

// For a block sheet control passes to the runner of the top-level window. If that schematic can't
// be opened, or its view has no runner, nothing runs.
void SheetRunner::Run() {
    CDrxDoc& document = view_.Doc();
    if (document.IsTopLevelDocument()) return results_.Run();
    CDrxDoc* topLevel = OpenOrActivateSchematic(view_.App(), document.TopLevelPath());
    if (SheetRunner* runner = topLevel ? RunnerOf(topLevel->GetView()) : nullptr) runner->Run();
}

/// A block sheet is run through its top-level schematic, and shows the log of that run.
fs::path SheetRunner::ErrorLog() {
    const CDrxDoc& document = view_.Doc();
    if (document.IsTopLevelDocument()) return results_.Files().Log();
    // A top-level path ending in main.asc gives main.log beside it.
    return WithExtension(document.TopLevelPath(), ".log");
}

// False means that the user cancelled a dialog. Both dialogs come before PushUndo, so cancelling
// changes nothing and leaves no undo step.
bool SheetRunner::ChooseAnalysis() {
    CDrxDoc& document = view_.Doc();
    Sheet& sheet = document.GetSheet();
    const std::vector<DirectiveLine> analyses = CollectRunAnalyses(sheet);
    // One analysis needs no question, and in project mode a sheet without any is accepted as it
    // is.
    if (analyses.size() == 1 || (analyses.empty() && document.Model().InProjectMode())) {
        return true;
    }
    if (analyses.empty()) {
        const std::optional<std::string> command =
            RunSimCommandDialog("", analysisFields_, view_.App().Settings().NumberNotation());
        if (!command) return false;
        document.PushUndo();
        const Box& extent = view_.GetViewport().Extent();
        // On the grid of texts, where reading the file back leaves it.
        const Point corner = {extent.x1 & -kTextGrid, (extent.y2 + 5 + kTextGrid - 1) & -kTextGrid};
        sheet.texts.push_back({corner, Justification::Left, *command, true});
        document.TidyAndRefit();
        return true;
    }
    std::vector<std::string> choices;
    // The choices keep the order of the analyses, so the index that the dialog returns is valid
    // for both lists.
    for (const DirectiveLine& line : analyses) choices.emplace_back(line.text);
    const std::optional<std::size_t> chosen = RunSelectAnalysisDialog(choices);
    if (!chosen) return false;
    // One undo step covers all the lines that are commented out below.
    document.PushUndo();
    // Commenting out keeps every line's length, so the positions stay valid.
    for (std::size_t index = 0; index < analyses.size(); ++index) {
        if (index != *chosen) CommentOutDirectiveAt(sheet, analyses[index].position);
    }
    document.TidyAndRefit();
    return true;
}

// The analysis is settled before the netlist is made, because ChooseAnalysis may add a command to
// the sheet or comment some out, and the netlist has to contain the result.
bool SheetRunner::PrepareRun() {
    ResetAllSchematicModes(view_.App());
    if (!ChooseAnalysis()) {
        view_.App().Status().ShowStatusText("");
        return false;
    }
    // A missing netlist is not saved, and either failure ends in the message below. It therefore
    // follows any more specific message that NetlistText or SaveNetlist has shown.
    const std::optional<std::string> netlist = NetlistText(NetlistForm::Simulation);
    if (netlist && SaveNetlist(*netlist, NetlistForm::Simulation)) return true;
    Ask({"Trouble Generating netlist for spice RUN", Buttons::Ok, MessageIcon::Error, "Error"});
    return false;
}

/// A block is written as the subcircuit of its symbol, so that it can be read on its own.
std::optional<std::string> SheetRunner::NetlistText(NetlistForm form) {
    CDrxDoc& document = view_.Doc();
    const fs::path directory = document.Path().parent_path();
    // Must be in place before either netlister is called, and lasts until the function returns.
    const LvsSettings lvs(view_.App().Settings(), form);
    std::optional<SpiceNetlistOutput> netlist;
    if (document.IsTopLevelDocument()) {
        netlist =
            NetlistHierarchy(document.GetSheet(), directory, document.Model(), {.form = form});
        // A top-level sheet that comes out as a subcircuit yields no simulation netlist, and no
        // message is shown here. The LVS form accepts it.
        if (netlist && netlist->isSubcircuit && form == NetlistForm::Simulation) return {};
    } else {
        const fs::path base = WithExtension(document.Path(), "");
        const fs::path& symbolPath = document.Block().symbolPath;
        // The symbol recorded for the block is preferred. Without one, a symbol is looked up under
        // the schematic's own name.
        const SymbolDef* symbol =
            symbolPath.empty()
                ? FindSymbol(SchematicNameFromPath(document.Path()), directory, document.Model())
                : FindSymbol(symbolPath.string(), directory, document.Model());
        if (!symbol) {
            ShowMessage("Trouble finding symbol \"%s\" against which to netlist this.",
                        base.string());
            return {};
        }
        netlist =
            NetlistBlockSheet(document.GetSheet(), *symbol, directory, document.Model(), form);
    }
    if (!netlist) return {};
    return form == NetlistForm::Lvs ? WrapLvsNetlistLines(netlist->text) : std::move(netlist->text);
}

// The names are set again from the document's path just before writing. The two extensions keep an
// LVS netlist from overwriting the one that a run reads.
bool SheetRunner::SaveNetlist(std::string_view text, NetlistForm form) {
    RunFiles& files = results_.Files();
    files.SetRunFileNames(view_.Doc().Path());
    if (files.WriteNetlist(text, form == NetlistForm::Lvs ? ".lvs" : ".net")) return true;
    ShowMessage("Trouble writting intermediate netlist file, \"%s\"", files.Netlist().string());
    return false;
}

void SheetRunner::ShowNetlist(NetlistForm form) {
    ResetAllSchematicModes(view_.App());
    const std::optional<std::string> netlist = NetlistText(form);
    // Ends without a message of its own. SaveNetlist has by then reported a failure to write.
    if (!netlist || !SaveNetlist(*netlist, form)) return;
    ShowNetlistFile(results_.Files().Netlist());
}

/// The operating point is read again for the sheets, which may outlive this window.
void SheetRunner::ShareResults() {
    HierarchyResults& shared = view_.Doc().Results();
    shared.SetWaveforms(results_.Waveforms());
    // Dropped before the new one is read, so a failure below leaves the sheets with no operating
    // point instead of that of an earlier run.
    shared.operatingPoint.reset();
    if (results_.OperatingPoint()) {
        try {
            auto operatingPoint = std::make_shared<RawDataset>(results_.Files().Waveforms());
            operatingPoint->LoadAll();
            // This dataset comes fresh from the file and has not passed through the annotate
            // callback, so its pin currents need the same renaming.
            RenameHierarchyPinCurrents(view_.Doc().GetSheet(), view_.Doc().Path(),
                                       view_.Doc().Model(), *operatingPoint);
            // Published only once it is loaded and renamed. A WaveformError on the way skips this
            // line, and the shared pointer stays empty.
            shared.operatingPoint = std::move(operatingPoint);
        } catch (const WaveformError&) {
        }
    }
    // Goes through all open schematic views, not just this one, so that a pointer at rest is
    // handled again with the new results in place.
    for (CDrxView* view : view_.App().Documents().Views<CDrxView>()) {
        view->Tools().RepeatPointerMove();
    }
}

}  // namespace vorna
