/*
 * Carries out the commands that treat the loaded data as a whole, from Fourier transforms and
 * export to measure scripts and the choice of runs. The constructor binds each command with a
 * condition that is tested against the current document, and the methods test the essential
 * conditions again, since they are public and can be called directly. Most of the work follows one
 * path: build a request from dataset and pane, run a dialog, store the choices in the settings,
 * then write a file or change the plot. The eye diagram's window is the exception: it stays open
 * and reports changes through a callback.
 */
#include "waveform/viewer/commands/data_commands.h"

#include <fmt/printf.h>

#include "base/file.h"
#include "base/path.h"
#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"
#include "waveform/data/measure/measure_script.h"
#include "waveform/data/spectra/fft_file.h"
#include "waveform/data/spectra/impulse_file.h"
#include "waveform/data/trace_names.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/commands/dialog_support.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/dialogs/export_dialog.h"
#include "waveform/viewer/dialogs/eye_dialog.h"
#include "waveform/viewer/dialogs/fast_access_dialog.h"
#include "waveform/viewer/dialogs/steps_dialog.h"
#include "waveform/viewer/dialogs/transform_dialog.h"
#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

namespace {

/// The filter of the last script chosen in this process; at first ".measure script files".
int measureFilterIndex = 2;

/// A window that shows an older file of that name shows the new one instead: left as it was, it
/// would show stale spectra, and closing it might delete the new file.
void ShowTransformFile(AppContext& context, const std::filesystem::path& path, bool generated) {
    // The search is limited to documents of the waveform template, which is what allows the
    // downcast. A null result stays null through the cast and is tested next.
    auto* shown = static_cast<CRawDoc*>(
        context.Documents().FindOpenDocument(*context.Template(TemplateId::Waveform), path));
    if (!shown) {
        CRawDoc::Open(context, path, {.generatedFft = generated});
        return;
    }
    context.Documents().Activate(*shown);
    // Traces that survive the reload are kept. The user is asked to pick some only if the reload
    // succeeded and left the plot without any.
    if (shown->ReloadRawFile(path) && !shown->PlotView().Plot().HasTraces()) {
        shown->PickVisibleTraces();
    }
}

}  // namespace

DataCommands::DataCommands(CRawView& view) : view_(view) {
    PlotModel& plot = view.Plot();
    const auto hasData = [&plot] { return plot.Data().Dataset() != nullptr; };
    // The active pane must plot against its ordinary horizontal variable, and the data must come
    // from a transient or an AC analysis. A simulation that is still running rules the command
    // out, as its data is not complete.
    const auto canTransform = [&view, &plot] {
        const RawDataset* dataset = plot.Data().Dataset();
        return dataset && !view.Doc().IsRunning() && !plot.ActivePane().IsParametric() &&
               (EqualsNoCase(dataset->Header().plotName, kTransientPlot) ||
                EqualsNoCase(dataset->Header().plotName, kAcPlot));
    };
    view.Bind(cmd::plot::kFft, [this, &plot] { LaunchFft(plot.ActivePane()); })
        .EnabledWhen(canTransform);
    view.Bind(cmd::plot::kFftOfThisPane,
              [this, &view] { LaunchFft(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen([&view, &plot] { return plot.Data().Dataset() && !view.Doc().IsRunning(); });

    // Makes a condition for the given choice of pane. The pane is looked up each time that the
    // condition is tested, so it follows a change of the active pane or of the one under the
    // popup.
    const auto hasEye = [&view](PaneChoice choice) {
        return [&view, choice] { return view.ChosenPane(choice).eye.available; };
    };
    view.Bind(cmd::plot::kEyeProperties, [this, &plot] { ShowEyeProperties(plot.ActivePane()); })
        .EnabledWhen(hasEye(PaneChoice::Active));
    view.Bind(cmd::plot::kEyePropertiesOfThisPane,
              [this, &view] { ShowEyeProperties(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasEye(PaneChoice::UnderPopup));
    view.Bind(cmd::plot::kConvertToFastAccess, [this] { ConvertToFastAccess(); })
        .EnabledWhen([&view, &plot] {
            // Refuses data that is already in this format, complex data, a single row, and fewer
            // than three variables, which means the one in slot 0 and at least two more.
            const RawDataset* dataset = plot.Data().Dataset();
            return dataset && !dataset->Header().flags.fastAccess && !dataset->IsComplex() &&
                   dataset->RowCount() >= 2 && dataset->Variables().size() >= 3 &&
                   !view.Doc().IsRunning();
        });

    view.Bind(cmd::plot::kExport, [this] { ExportTraces(); }).EnabledWhen(hasData);
    view.Bind(cmd::plot::kExecuteMeasScript, [this] { ExecuteMeasureScript(); })
        .EnabledWhen(hasData);

    // Stepped data with a single run offers nothing to choose from, so at least two runs are
    // needed.
    const auto isStepped = [&view, &plot] {
        return plot.Data().IsStepped() && view.Doc().Steps().RunCount() > 1;
    };
    view.Bind(cmd::plot::kSelectSteps, [this, &plot] { SelectPaneSteps(plot.ActivePane()); })
        .EnabledWhen(isStepped);
    view.Bind(cmd::plot::kSelectStepsOfThisPane,
              [this, &view] { SelectPaneSteps(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(isStepped);
    QObject::connect(
        &view, &CRawView::CursorStepsRequested, &view,
        [this](bool ofFirst, bool ofSecond) { ShowCursorStepInformation(ofFirst, ofSecond); });
}

DataCommands::~DataCommands() = default;

// The kind of data decides the direction: complex data is turned into impulse responses, real data
// into spectra. The choices made in the dialog are kept in the settings as the next proposal.
void DataCommands::LaunchFft(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    RawDataset* dataset = &view_.Doc().Dataset();
    if (!plot.Data().Dataset()) return;
    // Four rows are refused, five are accepted.
    if (dataset->RowCount() <= 4) {
        return ShowMessage(
            "There are too few data points in the\ndata set to do a meaningfull FFT!");
    }
    WaveformSettings& remembered = view_.Settings().waveforms;
    // The stored window number is clamped before the cast, so that a settings value out of range
    // still gives a usable choice: 12 becomes 8, and -1 becomes 0.
    TransformDialogRequest request{
        .impulseResponse = dataset->IsComplex(),
        .choices = {remembered.fftSamplesExponent, remembered.fftSmoothingPasses,
                    static_cast<FftWindow>(std::clamp(remembered.fftWindow, 0, 8)),
                    remembered.fftBeta},
        .notation = plot.Data().options.notation};
    request.names = ListedVariableNames(*dataset, 1);
    // The preselected flags run parallel to the names. A trace with variable index 0 is an
    // expression and selects nothing, so a pane with V(out) and V(out)*2 preselects V(out) alone.
    for (const std::string& name : request.names) {
        request.preselected.push_back(std::ranges::any_of(pane.traces, [&](const PlotTrace& trace) {
            return trace.variableIndex != 0 && EqualsNoCase(trace.text, name);
        }));
    }
    // The dialog gets both the full extent of the data and the part now zoomed into.
    const XRange extent = DataXRange(pane);
    request.extentStart = extent.low;
    request.extentEnd = extent.high;
    request.zoomStart = pane.xAxis.low;
    request.zoomEnd = pane.xAxis.high;

    const auto answer = RunTransformDialog(request);
    if (!answer) return;
    // Stored before the test for an empty selection, so the settings are remembered even if no
    // trace was chosen. Cancelling stores nothing.
    remembered.fftSamplesExponent = answer->choices.samplesExponent;
    remembered.fftSmoothingPasses = answer->choices.smoothingPasses;
    remembered.fftWindow = static_cast<int>(answer->choices.window);
    remembered.fftBeta = answer->choices.beta;
    if (answer->chosen.empty()) return;

    TransformRequest transform{.samplesExponent = answer->choices.samplesExponent,
                               .ascii = view_.Settings().compression.asciiFiles,
                               .showStatus = [this](const std::string& text) {
                                   view_.Doc().Context().Status().ShowStatusText(text);
                               }};
    // The dialog returns names in its own order. Names that the dataset doesn't know are skipped,
    // and the indexes found are sorted: 7, 2, 5 becomes 2, 5, 7.
    for (const std::string& name : answer->chosen) {
        if (const auto index = dataset->FindVariable(name)) transform.variables.push_back(*index);
    }
    std::ranges::sort(transform.variables);
    AppContext& context = view_.Doc().Context();
    try {
        // Lives inside the try block, so it is gone before a handler puts up its message.
        const WaitCursor waiting;
        std::filesystem::path written;
        if (dataset->IsComplex()) {
            // The larger magnitude of the two ends is passed, so a negative end counts too: a
            // range from -2 to 1 gives 2.
            written = WriteImpulseFile(*dataset, transform,
                                       std::max(std::abs(extent.low), std::abs(extent.high)));
        } else {
            written = WriteFftFile(*dataset, transform,
                                   {.startTime = answer->start,
                                    .endTime = answer->end,
                                    .smoothingPasses = answer->choices.smoothingPasses,
                                    .window = answer->choices.window,
                                    .beta = answer->choices.beta});
        }
        context.Status().ShowStatusText({});
        ShowTransformFile(context, written, !dataset->IsComplex());
    } catch (const WaveformError& error) {
        // Without this the last progress text would stay in the status bar after a failure.
        context.Status().ShowStatusText({});
        ShowMessage(error.what());
    }
}

void DataCommands::ShowEyeProperties(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    const std::size_t index = PaneIndexOf(plot, pane);
    // It tunes the pane that it was opened for, which need not stay the active one.
    const auto apply = [this, &plot, index](const EyeProperties& properties) {
        // The window remains open while the plot changes, so the pane may have been removed by
        // now. An index past the end is ignored.
        if (index >= plot.Panes().size()) return;
        view_.EnsureLaidOut();
        plot.PushPlotUndo();
        EyeDiagram& eye = plot.Panes()[index].eye;
        eye.delay = properties.delay;
        eye.periods = properties.periods;
        // Fitted after both values are in place, so that the fit takes the new delay and periods
        // into account. The snapshot above still has the old ones.
        plot.ZoomToFit();
        view_.Redraw();
    };
    // The new window is built first, and the assignment then destroys the former one. It starts
    // from copies of the pane's values and keeps no reference to the pane.
    eyeWindow_ = std::make_unique<EyeDiagramDialog>(&view_, dataset->Header().baudRate,
                                                    EyeProperties{pane.eye.delay, pane.eye.periods},
                                                    plot.Data().options.notation, apply);
    eyeWindow_->show();
}

void DataCommands::ConvertToFastAccess() {
    CRawDoc& document = view_.Doc();
    // A copy, so that the path doesn't depend on the dataset while the document reloads it.
    const std::filesystem::path path = document.Dataset().Path();
    const ProfileSettings& settings = view_.Settings();
    if (RunFastAccessDialog(path, settings.operation.fastAccessRam, !settings.modes.wine)) {
        document.ReloadRawFile(path);
    }
}

void DataCommands::ExportTraces() {
    PlotModel& plot = view_.Plot();
    CRawDoc& document = view_.Doc();
    if (!plot.Data().Dataset()) return;
    RawDataset& dataset = document.Dataset();
    ExportDialogRequest request{.path = WithExtension(dataset.Path(), ".txt"),
                                .isComplex = dataset.IsComplex(),
                                .steps = &document.Steps(),
                                .sizeGrip = !view_.Settings().modes.wine};
    // An expression plotted in two panes is listed twice.
    request.names = ListedVariableNames(dataset, 1);
    // Traces that are plain variables are in the list already, so just the expressions are added,
    // from every pane.
    for (const PlotPane& pane : plot.Panes()) {
        for (const PlotTrace& trace : pane.traces) {
            if (trace.variableIndex == 0) request.names.push_back(trace.text);
        }
    }
    std::ranges::stable_sort(request.names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    for (const std::string& name : request.names) {
        request.plotted.push_back(std::ranges::any_of(plot.Panes(), [&](const PlotPane& pane) {
            return std::ranges::any_of(pane.traces,
                                       [&](const PlotTrace& trace) { return trace.text == name; });
        }));
    }
    // An empty stepVisible means that the pane has no selection of its own. If no pane has one,
    // every run is proposed. Otherwise a run needs a pane with a selection that includes it: with
    // three runs, one pane without a selection and one showing only the second, the flags are
    // false, true, false.
    const bool anyHidden = std::ranges::any_of(
        plot.Panes(), [](const PlotPane& pane) { return !pane.stepVisible.empty(); });
    for (std::size_t run = 0; run < document.Steps().RunCount(); ++run) {
        request.shownSteps.push_back(
            !anyHidden || std::ranges::any_of(plot.Panes(), [&](const PlotPane& pane) {
                return !pane.stepVisible.empty() && pane.IsStepVisible(run);
            }));
    }
    ExpressionOptions options = plot.Data().options;
    // Captures locals by reference, so it may be called only until RunExportDialog returns. The
    // plot's options are filled in here, which spares the dialog from knowing them.
    request.write = [&](ExportRequest exported) {
        const WaitCursor waiting;
        exported.options = options;
        // The namespace is spelled out because the plain name would find the member function
        // first.
        vorna::ExportTraces(dataset, document.Steps(), exported);
    };
    RunExportDialog(request);
}

void DataCommands::ExecuteMeasureScript() {
    PlotModel& plot = view_.Plot();
    if (!plot.Data().Dataset()) return;
    CRawDoc& document = view_.Doc();
    const FileChoice choice = ChooseFiles(
        {.mode = FileDialogMode::Open,
         .title = "Execute .MEASURE statements from file:",
         .proposal = document.Dataset().Path().parent_path(),
         .filters = ParseFileFilters(
             "ASCII Text files (*.txt)|*.txt|Netlists (*.cir;*.net;*.sp)|*.cir;*.net;*.sp;*.spi|"
             ".measure script files (*.meas)|*.meas|All Files (*.*)|*.*||"),
         .filterIndex = measureFilterIndex});
    if (choice.paths.empty()) return;
    // Remembered as soon as a file is chosen, even if the script then fails.
    measureFilterIndex = choice.filterIndex;
    const std::filesystem::path& script = choice.paths.front();
    const std::filesystem::path output = MeasureOutputPath(script);
    const auto problem = RunMeasureScript(
        script, output,
        {.dataset = document.Dataset(), .options = plot.Data().options, .steps = document.Steps()});
    if (problem) return ShowMessage(*problem);
    // A script can finish without reporting a problem and still leave no output file. Reading it
    // can also fail after this test, hence the handler below.
    if (!FileExists(output)) {
        return ShowMessage("Trouble displaying .meas output file: \"%s\"", output.string());
    }
    try {
        ShowTextListing({.text = ReadFile(output),
                         .title = ".Measure Output File",
                         .file = output,
                         .tabWidth = 16});
    } catch (const FileError&) {
        ShowMessage("Trouble displaying .meas output file: \"%s\"", output.string());
    }
}

void DataCommands::SelectPaneSteps(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const StepTable& table = view_.Doc().Steps();
    if (!plot.Data().IsStepped() || table.RunCount() <= 1) return;
    WaveformSettings& remembered = view_.Settings().waveforms;
    StepChoiceRequest request{.table = &table,
                              .offerAllPanes = plot.Panes().size() > 1,
                              .autorange = remembered.autoranging,
                              .applyToAllPanes = remembered.applyStepsToAllPanes};
    // One flag for each run, in the order of the step table.
    for (std::size_t run = 0; run < table.RunCount(); ++run) {
        request.chosen.push_back(pane.IsStepVisible(run));
    }
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto choice = RunStepsDialog(request);
    if (!choice) return;
    // With a single pane the option isn't offered, and the remembered value must not be
    // overwritten by an answer that nobody gave.
    if (request.offerAllPanes) remembered.applyStepsToAllPanes = choice->applyToAllPanes;
    const bool allPanes = request.offerAllPanes && choice->applyToAllPanes;
    // Autorange alone is reason enough to go on, since the limits are then fitted even to an
    // unchanged selection. Applying to every pane is too, because the others may show different
    // runs.
    if (!choice->changed && !choice->autorange && !allPanes) return;
    view_.EnsureLaidOut();
    // A snapshot holds no steps, so undoing this shows them all again, with the limits of before.
    plot.PushPlotUndo();
    for (std::size_t other = 0; other < plot.Panes().size(); ++other) {
        if (other == index || allPanes) {
            SetVisibleSteps(plot.Panes()[other], choice->chosen, choice->autorange);
        }
    }
    view_.Redraw();
    view_.ShowCursors();
}

void DataCommands::ShowCursorStepInformation(bool ofFirst, bool ofSecond) {
    const PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    const StepTable& table = view_.Doc().Steps();
    if (!dataset || !plot.Data().IsStepped() || table.RunCount() == 0) return;
    std::string text;
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotPane* pane = plot.FindEnabledCursor(cursor);
        // The flags say which cursors were asked about. One that is asked about but not enabled is
        // passed over.
        if (!pane || !(cursor == 0 ? ofFirst : ofSecond)) continue;
        // The number of steps before the sample serves as the run's index, counted from zero.
        const std::size_t run = dataset->CountStepsBefore(pane->cursors[cursor].sampleIndex);
        const std::string row = table.FormatStepRow(run, plot.Data().options.notation);
        if (row.empty()) continue;
        // The line break goes between entries, so a single cursor gives one line with no break
        // around it.
        if (!text.empty()) text += "\r\n";
        text += fmt::sprintf("Cursor %d: %s", cursor + 1, row);
    }
    if (text.empty()) return;
    Ask({.text = text, .icon = MessageIcon::Information, .title = "Cursor Step Information"});
}

}  // namespace vorna
