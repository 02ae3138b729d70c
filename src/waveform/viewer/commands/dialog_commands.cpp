/*
 * Runs the dialogs of the waveform window, for traces, axes, measurements, annotations, spectra,
 * export and steps, and applies their answers. The constructor binds the commands and connects the
 * view's signals to the methods. A typical method fills a request from a pane, waits for the
 * dialog, stops if there is no answer, finds the pane again by its index and passes the answer to
 * a function of the model before redrawing. Annotation edits, cursor labels and eye changes push
 * an undo snapshot first. The cursor readouts and the eye window aren't waited for and report back
 * through handlers.
 */
#include "waveform/viewer/commands/dialog_commands.h"

#include <fmt/printf.h>
#include "platform/artwork.h"

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"
#include "shell/edit_plot_defs.h"
#include "waveform/data/measure/measure_script.h"
#include "waveform/data/spectra/fft_file.h"
#include "waveform/data/spectra/impulse_file.h"
#include "waveform/data/trace_names.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/dialogs/add_traces_dialog.h"
#include "waveform/viewer/dialogs/annotation_dialogs.h"
#include "waveform/viewer/dialogs/cursor_readouts.h"
#include "waveform/viewer/dialogs/export_dialog.h"
#include "waveform/viewer/dialogs/expression_editor.h"
#include "waveform/viewer/dialogs/eye_dialog.h"
#include "waveform/viewer/dialogs/fast_access_dialog.h"
#include "waveform/viewer/dialogs/measurement_dialog.h"
#include "waveform/viewer/dialogs/steps_dialog.h"
#include "waveform/viewer/dialogs/transform_dialog.h"
#include "waveform/viewer/dialogs/visible_traces_dialog.h"
#include "waveform/viewer/model/annotations.h"
#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/annotation_tools.h"

namespace vorna {
namespace {

// Works from the address, so the pane must be an element of the plot's own array and not a copy.
// The pane stored at data() + 2 has index 2. Methods take the index before a dialog, since a
// reference into the array would dangle if the panes were rearranged meanwhile.
std::size_t IndexOf(const PlotModel& plot, const PlotPane& pane) {
    return static_cast<std::size_t>(&pane - plot.Panes().data());
}

// The position in the list is the number of the axis. Entries of yAxes from yAxisCount on are not
// in use and are left out.
std::vector<std::string> AxisUnits(const PlotPane& pane) {
    std::vector<std::string> units;
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        units.push_back(pane.yAxes[axis].unitText);
    }
    return units;
}

}  // namespace

DialogCommands::DialogCommands(CRawView& view) : view_(view) {
    PlotModel& plot = view.Plot();
    // Created before the connection to CursorsChanged is made further down, because that handler
    // uses the readouts without testing for null.
    readouts_ = std::make_unique<CursorReadouts>(
        &view, CursorReadouts::Handlers{.closed =
                                            [this, &plot] {
                                                // Closing the readouts takes the cursors off the
                                                // plot as well; the view then has to show the new
                                                // state.
                                                DetachCursors(plot);
                                                view_.ShowCursors();
                                            },
                                        .sideChosen =
                                            [this, &plot](std::size_t cursor, AxisSide side) {
                                                SetCursorSide(plot, cursor, side);
                                                view_.ShowCursors();
                                                // The click gave the focus to the readouts. It goes
                                                // back to the plot so that the keyboard works there
                                                // again.
                                                view_.setFocus();
                                            }});

    // The conditions read the plot whenever they are tested, so they hold for data that is loaded
    // or replaced after the binding.
    const auto hasData = [&plot] { return plot.Data().Dataset() != nullptr; };
    view.Bind(cmd::plot::kAddTrace, [this, &plot] { AddTraces(plot.ActivePane()); })
        .EnabledWhen(hasData);
    view.Bind(cmd::plot::kAddTraceToThisPane,
              [this, &view] { AddTraces(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasData);
    view.Bind(cmd::plot::kManualLimits, [this, &plot] { EditManualLimits(plot.ActivePane()); })
        .EnabledWhen([&plot] { return plot.ActivePane().traces.size() > 0; });

    // Excludes X-Y panes, running simulations and analyses other than transient and AC. The name
    // of the analysis is compared without regard to case.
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

    // Returns a condition rather than a result, so that the active pane and the one under the
    // popup can share the test while each is looked up at the moment of asking.
    const auto hasEye = [&view](PaneChoice choice) {
        return [&view, choice] { return view.ChosenPane(choice).eye.available; };
    };
    view.Bind(cmd::plot::kEyeProperties, [this, &plot] { ShowEyeProperties(plot.ActivePane()); })
        .EnabledWhen(hasEye(PaneChoice::Active));
    view.Bind(cmd::plot::kEyePropertiesOfThisPane,
              [this, &view] { ShowEyeProperties(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasEye(PaneChoice::UnderPopup));
    // Needs real data not yet in Fast Access format, at least two rows and at least three
    // variables: with a horizontal variable and one trace, the size is 2 and the command stays
    // disabled.
    view.Bind(cmd::plot::kConvertToFastAccess, [this] { ConvertToFastAccess(); })
        .EnabledWhen([&view, &plot] {
            const RawDataset* dataset = plot.Data().Dataset();
            return dataset && !dataset->Header().flags.fastAccess && !dataset->IsComplex() &&
                   dataset->RowCount() >= 2 && dataset->Variables().size() >= 3 &&
                   !view.Doc().IsRunning();
        });

    view.Bind(cmd::plot::kExport, [this] { ExportTraces(); }).EnabledWhen(hasData);
    view.Bind(cmd::kVisibleTraces, [this, &plot] { EditVisibleTraces(plot.ActivePane()); })
        .EnabledWhen(hasData);
    view.Bind(cmd::plot::kVisibleTracesOfThisPane,
              [this, &view] { EditVisibleTraces(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasData);
    view.Bind(cmd::plot::kExecuteMeasScript, [this] { ExecuteMeasureScript(); })
        .EnabledWhen(hasData);

    // Both parts are needed: the data must be stepped, and the table must list at least two runs
    // to choose between.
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

    BindAnnotationCommands();

    // Turns the index sent with a signal into a pane, or null if the plot has no such pane; with
    // two panes, index 2 gives null and the click is dropped. The connections below take a copy of
    // this function, since the local one ends with the constructor.
    const auto pane = [&plot](std::size_t index) -> PlotPane* {
        return index < plot.Panes().size() ? &plot.Panes()[index] : nullptr;
    };
    QObject::connect(&view, &CRawView::VerticalAxisClicked, &view,
                     [this, pane](std::size_t index, std::size_t axis) {
                         if (PlotPane* clicked = pane(index)) EditVerticalAxis(*clicked, axis);
                     });
    QObject::connect(&view, &CRawView::HorizontalAxisClicked, &view,
                     [this, pane](std::size_t index) {
                         if (PlotPane* clicked = pane(index)) EditHorizontalAxis(*clicked);
                     });
    QObject::connect(&view, &CRawView::MeasurementRequested, &view,
                     [this, pane](std::size_t index, std::size_t trace) {
                         if (PlotPane* clicked = pane(index)) ShowMeasurement(*clicked, trace);
                     });
    QObject::connect(&view, &CRawView::TraceEditRequested, &view,
                     [this, pane](std::size_t index, std::size_t trace) {
                         if (PlotPane* clicked = pane(index)) EditTrace(*clicked, trace);
                     });
    QObject::connect(&view, &CRawView::HorizontalQuantityEditRequested, &view,
                     [this, pane](std::size_t index) {
                         if (PlotPane* clicked = pane(index)) EditHorizontalQuantity(*clicked);
                     });
    QObject::connect(&view, &CRawView::AnnotationEditRequested, &view,
                     [this, pane](std::size_t index, std::size_t annotation) {
                         if (PlotPane* clicked = pane(index)) EditAnnotation(*clicked, annotation);
                     });
    // Keeps the readouts in step with the cursors, whatever moved them.
    QObject::connect(&view, &CRawView::CursorsChanged, &view, [this] { UpdateCursorReadouts(); });
}

// Defined here, where the headers of the eye window and the readouts are included, because
// destroying them needs their complete types.
DialogCommands::~DialogCommands() = default;

// The drawing and moving commands install a tool in the view, which then handles the mouse. A new
// tool is made each time a command runs, so nothing is left over from the last use.
void DialogCommands::BindAnnotationCommands() {
    CRawView& view = view_;
    const auto hasTraces = [&view] { return view.Plot().HasTraces(); };
    // The first entry names std::pair so that the type of the list can be deduced; the others are
    // converted to it. The handler copies the kind, because the list is gone by the time that the
    // command runs.
    for (const auto& [command, kind] : {std::pair{&cmd::plot::kDrawLine, AnnotationKind::Line},
                                        {&cmd::plot::kDrawArrow, AnnotationKind::Arrow},
                                        {&cmd::plot::kDrawBox, AnnotationKind::Rectangle},
                                        {&cmd::plot::kDrawCircle, AnnotationKind::Circle}}) {
        view.Bind(*command,
                  [&view, kind] {
                      view.Tools().SetMode(std::make_shared<AnnotationDrawTool>(view, kind));
                  })
            .EnabledWhen(hasTraces);
    }
    // Both commands share one tool, and the flag alone tells them apart: false for moving, true
    // for dragging.
    for (const auto& [command, drag] :
         {std::pair{&cmd::plot::kMoveAnnotations, false}, {&cmd::plot::kDragAnnotations, true}}) {
        view.Bind(*command,
                  [&view, drag] {
                      view.Tools().SetMode(std::make_shared<AnnotationMoveTool>(view, drag));
                  })
            .EnabledWhen(hasTraces);
    }
    view.Bind(cmd::plot::kPlaceText, [this] { PlaceText(); }).EnabledWhen(hasTraces);
    // Has no condition, unlike its neighbours: the style of future annotations can be set while
    // the plot is still empty.
    view.Bind(cmd::plot::kAnnotationStyle, [this] { EditAnnotationDefaults(); });
    // Either cursor is enough. LabelCursorPosition settles which one is used if both are on.
    view.Bind(cmd::plot::kLabelCursor, [this] { LabelCursorPosition(); }).EnabledWhen([&view] {
        return view.Plot().FindEnabledCursor(0) || view.Plot().FindEnabledCursor(1);
    });
}

// Read anew for each dialog, so a changed notation or unit setting shows in the next one.
LimitFieldLook DialogCommands::Look() const {
    return {view_.Plot().Data().options.notation, view_.Settings().waveforms.useOmegaForOhm};
}

// Holds the current dataset pointer and options, so it is built for each dialog and not kept. The
// callback lets the dialog open the editor of plot definitions.
ExpressionChecker DialogCommands::Checker() const {
    return {view_.Plot().Data().Dataset(), view_.Plot().Data().options,
            [this] { EditPlotDefs(view_.Doc().Context()); }};
}

// Gives the ends of the data itself, which may lie outside the zoomed part, as texts with the unit
// of the horizontal axis.
DataRangeTexts DialogCommands::DataRange(const PlotPane& pane) const {
    const XRange range = DataXRange(pane);
    const Notation notation = view_.Plot().Data().options.notation;
    return {FormatValueWithSuffix(range.low, pane.xAxis.unitText, notation),
            FormatValueWithSuffix(range.high, pane.xAxis.unitText, notation)};
}

// Stops the marching display of a running simulation, so that it doesn't move on from limits just
// entered. The callers wait for an accepted answer first; without a running document or an owner
// there is nothing to stop.
void DialogCommands::PauseLiveDisplay() {
    CRawDoc& document = view_.Doc();
    if (document.IsRunning() && document.Owner() && document.Owner()->IsMarching()) {
        document.Owner()->SetMarching(false);
    }
}

void DialogCommands::AddTraces(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    AddTracesRequest request{.checker = Checker(),
                             .autorange = view_.Settings().waveforms.autoranging,
                             .sizeGrip = !view_.Settings().modes.wine};
    // Every variable is offered here, including the first, which the lists for spectra and export
    // leave out.
    for (const RawVariable& variable : dataset->Variables()) request.names.push_back(variable.name);
    // A stable sort keeps names that compare as equal in the order of the file.
    std::ranges::stable_sort(request.names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    const std::size_t index = IndexOf(plot, pane);
    const auto answer = RunAddTracesDialog(request);
    if (!answer) return;
    // The layout has to be up to date before the traces go in, since adding them may also fit the
    // limits.
    view_.EnsureLaidOut();
    // Inside the class the plain name means the member function, which takes other arguments, so
    // the model's function is named with its namespace.
    vorna::AddTraces(plot, plot.Panes()[index], answer->expressions, answer->autorange);
    view_.Redraw();
}

void DialogCommands::EditManualLimits(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    // Comes before the limits are read, so that the dialog starts from those of the current
    // layout.
    view_.EnsureLaidOut();
    PlotLimitsRequest request{.limits = ManualLimitsOf(pane),
                              .data = DataRange(pane),
                              .isComplex = plot.Data().IsComplex(),
                              .isNyquist = pane.IsNyquist()};
    // Which axes have limits to edit depends on the representation. Bode has magnitude on the left
    // and phase or group delay on the right; Cartesian has real on the left and imaginary on the
    // right. A Nyquist plot is reported by isNyquist instead.
    if (pane.IsBode()) {
        request.leftShown = pane.showMagnitude;
        request.rightShown = pane.showPhase || pane.showGroupDelay;
    } else if (pane.IsCartesian()) {
        request.leftShown = pane.showReal;
        request.rightShown = pane.showImaginary;
    }
    const std::size_t index = IndexOf(plot, pane);
    const auto limits = RunPlotLimitsDialog(request, Look());
    if (!limits) return;
    SetManualLimits(plot, plot.Panes()[index], *limits);
    view_.Redraw();
}

// Chooses between three dialogs. Complex data has one for axis 0 and one for axis 1; everything
// else gets the plain limits. The limit texts are taken beforehand, as all three need them.
void DialogCommands::EditVerticalAxis(PlotPane& pane, std::size_t axis) {
    PlotModel& plot = view_.Plot();
    const std::size_t index = IndexOf(plot, pane);
    const AxisLimitTexts limits = VerticalLimitTexts(pane, axis);
    if (plot.Data().IsComplex() && axis == 0) {
        // The left axis can be given up only if the right one is in use. In a Bode pane with phase
        // off but group delay on, canHide is true; with both off it is false, and the magnitude
        // has to stay.
        const bool canHide =
            pane.IsCartesian() ? pane.showImaginary : pane.showPhase || pane.showGroupDelay;
        const auto answer = RunLeftAxisDialog({limits, pane.representation, canHide}, Look());
        if (!answer) return;
        SetLeftAxis(plot, plot.Panes()[index], answer->limits, answer->representation,
                    answer->dontPlot);
    } else if (plot.Data().IsComplex() && axis == 1) {
        // The mirror image of the left axis: what counts is whether the real part or the magnitude
        // is still shown.
        const bool canHide = pane.IsCartesian() ? pane.showReal : pane.showMagnitude;
        const auto answer =
            RunRightAxisDialog({limits, pane.showGroupDelay, pane.IsCartesian(), canHide}, Look());
        if (!answer) return;
        SetRightAxis(plot, plot.Panes()[index], answer->limits, answer->groupDelay,
                     answer->dontPlot);
    } else {
        const auto answer = RunVerticalAxisDialog(limits, Look());
        if (!answer) return;
        // Done after the answer and before the new limits, so that the display is at rest when
        // they take effect.
        PauseLiveDisplay();
        SetVerticalLimits(plot, plot.Panes()[index], axis, *answer);
    }
    view_.Redraw();
}

void DialogCommands::EditHorizontalAxis(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    const std::size_t index = IndexOf(plot, pane);
    // An empty parametric text stands for the dataset's first variable, so the dataset needs at
    // least one.
    const std::string& firstVariable = dataset->Variables().front().name;
    HorizontalAxisRequest request{
        .limits = HorizontalLimitTexts(pane),
        .data = DataRange(pane),
        .quantity = pane.parametricText.empty() ? firstVariable : pane.parametricText,
        .firstVariable = firstVariable,
        .quantityEditable = plot.Data().IsReal() && !pane.ShowsEye(),
        .isComplex = plot.Data().IsComplex(),
        .representation = pane.representation,
        .checker = Checker()};
    const std::string shownQuantity(TrimBlanks(request.quantity));
    const auto answer = RunHorizontalAxisDialog(request, Look());
    if (!answer) return;
    PlotPane& edited = plot.Panes()[index];
    // One answer leads to one change. If the quantity differs, ignoring case and outer blanks, it
    // is set and the limits are left out, because they were typed for the former quantity. Going
    // from "time" to "V(in)" thus ignores them, while "Time" applies them.
    if (!EqualsNoCase(answer->quantity, shownQuantity)) {
        SetHorizontalQuantity(plot, edited, answer->quantity);
    } else {
        PauseLiveDisplay();
        SetHorizontalLimits(plot, edited, answer->limits);
    }
    view_.Redraw();
}

void DialogCommands::ShowMeasurement(PlotPane& pane, std::size_t trace) {
    // A measurement can end in three ways: a result, which is shown; no result, which passes
    // silently; or a WaveformError, whose text is shown. The running state is passed on because
    // the data may still be growing.
    try {
        if (const auto measurement = MeasureTrace(pane, trace, view_.Doc().IsRunning())) {
            RunMeasurementDialog(*measurement);
        }
    } catch (const WaveformError& error) {
        ShowMessage(error.what());
    }
}

void DialogCommands::EditTrace(PlotPane& pane, std::size_t trace) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    // The trace number comes from a click and may be out of date, so it is tested before use.
    if (!dataset || trace >= pane.traces.size()) return;
    const PlotTrace& edited = pane.traces[trace];
    ExpressionEditRequest request{.text = edited.text,
                                  .color = edited.color,
                                  .checker = Checker(),
                                  .sizeGrip = !view_.Settings().modes.wine};
    // Set just for a trace that plots a variable directly. Index 0 marks an expression, which has
    // no variable name of its own.
    if (edited.variableIndex != 0) request.variableName = edited.text;
    // A box is ticked if that cursor is on and sits on this very trace. A cursor on another trace
    // of the pane starts unticked.
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotCursor& shown = pane.cursors[cursor];
        request.cursors[cursor] = shown.shown && shown.traceIndex == trace;
    }
    const std::size_t index = IndexOf(plot, pane);
    const auto answer = RunExpressionEditor(request, view_.Settings().colors.waveform);
    if (!answer) return;
    view_.EnsureLaidOut();
    // The references taken before the dialog are not used from here on; pane and trace are reached
    // through their indexes.
    PlotPane& target = plot.Panes()[index];
    // Leaves at once, as the cursor choices in the answer have no trace left to refer to.
    if (answer->deleteRequested) {
        DeleteTrace(plot, target, trace, view_.Settings().waveforms.autoranging);
        return view_.Redraw();
    }
    // An emptied text doesn't remove the trace but keeps the former expression. The index that is
    // returned is used from here on, because the trace may not be where it was.
    const std::size_t now = vorna::EditTrace(
        plot, target, trace, answer->text.empty() ? request.text : answer->text, answer->color);
    // Acts only where the box and the present state differ, so a cursor that stays on the trace
    // isn't attached again. If cursor 0 was on it and the user ticks cursor 1 as well, just cursor
    // 1 is attached.
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotCursor& shown = target.cursors[cursor];
        const bool attached = shown.shown && shown.traceIndex == now;
        if (answer->cursors[cursor] && !attached) AttachCursor(plot, target, cursor, now);
        if (!answer->cursors[cursor] && attached) DetachCursor(plot, cursor);
    }
    view_.Redraw();
    view_.ShowCursors();
}

void DialogCommands::EditHorizontalQuantity(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    // Only real data can be plotted against a chosen quantity.
    if (!dataset || !plot.Data().IsReal()) return;
    const ExpressionEditRequest request{.text = pane.parametricText.empty()
                                                    ? dataset->Variables().front().name
                                                    : pane.parametricText,
                                        .horizontalAxis = true,
                                        .checker = Checker(),
                                        .sizeGrip = !view_.Settings().modes.wine};
    const std::size_t index = IndexOf(plot, pane);
    const auto answer = RunExpressionEditor(request, view_.Settings().colors.waveform);
    if (!answer) return;
    SetHorizontalQuantity(plot, plot.Panes()[index], answer->text);
    view_.Redraw();
}

// Edits one annotation with the dialog that suits its kind: text has its own, and lines, arrows,
// boxes and circles share the style dialog. Both branches make their change through the same
// helper, so each accepted answer is one step of undo.
void DialogCommands::EditAnnotation(PlotPane& pane, std::size_t annotation) {
    PlotModel& plot = view_.Plot();
    if (annotation >= pane.annotations.size()) return;
    const std::size_t index = IndexOf(plot, pane);
    const PlotAnnotation& shown = pane.annotations[annotation];
    const WaveformColorTable& colors = view_.Settings().colors.waveform;
    // The order matters: the snapshot is taken before the change, and the annotation is looked up
    // after it, by index, so that the reference passed on is a current one.
    const auto apply = [&](auto change) {
        view_.EnsureLaidOut();
        plot.PushPlotUndo();
        PlotPane& target = plot.Panes()[index];
        change(target, target.annotations[annotation]);
        view_.Redraw();
    };
    // Finds the position from the address, so the annotation must be an element of this pane's
    // list. Erasing ends the life of the reference, which is why the callers return straight away.
    const auto remove = [](PlotPane& target, const PlotAnnotation& edited) {
        target.annotations.erase(target.annotations.begin() +
                                 (&edited - target.annotations.data()));
    };
    if (shown.kind == AnnotationKind::Text) {
        const auto text = RunPlotTextDialog({{shown.text, shown.colorIndex, shown.unit},
                                             AxisUnits(pane),
                                             true,
                                             view_.Settings().waveforms.useOmegaForOhm},
                                            colors);
        if (!text) return;
        apply([&](PlotPane& target, PlotAnnotation& edited) {
            // A text of nothing but blanks would be invisible and impossible to click, so it is
            // treated like a request to delete.
            if (text->deleteRequested || TrimBlanks(text->text).empty())
                return remove(target, edited);
            edited.text = text->text;
            edited.colorIndex = text->colorIndex;
            // The unit decides which axis the annotation refers to, so a change of it goes through
            // the model and isn't simply assigned.
            RetargetAnnotation(target, edited, text->unit);
        });
        return;
    }
    const auto style = RunAnnotationStyleDialog(
        {{shown.lineStyle, shown.colorIndex, shown.unit}, AxisUnits(pane), false}, colors);
    if (!style) return;
    apply([&](PlotPane& target, PlotAnnotation& edited) {
        if (style->deleteRequested) return remove(target, edited);
        edited.lineStyle = style->lineStyle;
        edited.colorIndex = style->colorIndex;
        RetargetAnnotation(target, edited, style->unit);
    });
}

// Writes spectra for real data or impulse responses for complex data to a file, and opens that
// file in a window of its own. The plot it starts from is not changed.
void DialogCommands::LaunchFft(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    RawDataset* dataset = &view_.Doc().Dataset();
    if (!plot.Data().Dataset()) return;
    if (dataset->RowCount() <= 4) {
        return ShowMessage(
            "There are too few data points in the\ndata set to do a meaningfull FFT!");
    }
    WaveformSettings& remembered = view_.Settings().waveforms;
    TransformDialogRequest request{
        .impulseResponse = dataset->IsComplex(),
        .choices = {remembered.fftSamplesExponent, remembered.fftSmoothingPasses,
                    static_cast<FftWindow>(std::clamp(remembered.fftWindow, 0, 8)),
                    remembered.fftBeta},
        .notation = plot.Data().options.notation};
    const std::vector<RawVariable>& variables = dataset->Variables();
    // Starts at 1 because variable 0 is the horizontal quantity, which isn't transformed itself.
    for (std::size_t index = 1; index < variables.size(); ++index) {
        request.names.push_back(variables[index].name);
    }
    std::ranges::stable_sort(request.names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    // Built in the order of the sorted names, so the two lists must not be reordered separately.
    // Expressions have variable index 0 and never preselect a name, even one that is spelled
    // alike.
    for (const std::string& name : request.names) {
        request.preselected.push_back(std::ranges::any_of(pane.traces, [&](const PlotTrace& trace) {
            return trace.variableIndex != 0 && EqualsNoCase(trace.text, name);
        }));
    }
    const XRange extent = DataXRange(pane);
    request.extentStart = extent.low;
    request.extentEnd = extent.high;
    request.zoomStart = pane.xAxis.low;
    request.zoomEnd = pane.xAxis.high;

    const auto answer = RunTransformDialog(request);
    if (!answer) return;
    // An accepted dialog updates the settings even if no trace was picked, so the choices reappear
    // next time.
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
    for (const std::string& name : answer->chosen) {
        // An unknown name is left out silently. The sort then replaces the alphabetical order of
        // the dialog by that of the variables.
        if (const auto index = dataset->FindVariable(name)) transform.variables.push_back(*index);
    }
    std::ranges::sort(transform.variables);
    AppContext& context = view_.Doc().Context();
    try {
        // Ends with the try block, so the ordinary cursor is back when an error message appears.
        const WaitCursor waiting;
        std::filesystem::path written;
        if (dataset->IsComplex()) {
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
        CRawDoc::Open(context, written, {.generatedFft = !dataset->IsComplex()});
    } catch (const WaveformError& error) {
        context.Status().ShowStatusText({});
        ShowMessage(error.what());
    }
}

void DialogCommands::ShowEyeProperties(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    const std::size_t index = IndexOf(plot, pane);
    // It tunes the pane that it was opened for, which need not stay the active one.
    const auto apply = [this, &plot, index](const EyeProperties& properties) {
        // The callback can come long after the window was opened. If panes were removed since and
        // the index no longer exists, the change is dropped.
        if (index >= plot.Panes().size()) return;
        view_.EnsureLaidOut();
        // Each change from the window gets its own snapshot, taken while the old delay and periods
        // are still in the pane.
        plot.PushPlotUndo();
        EyeDiagram& eye = plot.Panes()[index].eye;
        eye.delay = properties.delay;
        eye.periods = properties.periods;
        plot.ZoomToFit();
        view_.Redraw();
    };
    // Replaces a window that is still open, which the assignment destroys once the new one exists.
    // The method returns while the window is showing, so the callback captures the pane's index
    // and not the pane.
    eyeWindow_ = std::make_unique<EyeDiagramDialog>(&view_, dataset->Header().baudRate,
                                                    EyeProperties{pane.eye.delay, pane.eye.periods},
                                                    plot.Data().options.notation, apply);
    eyeWindow_->show();
}

void DialogCommands::ConvertToFastAccess() {
    CRawDoc& document = view_.Doc();
    // Copied, because the dataset that it comes from is reloaded below.
    const std::filesystem::path path = document.Dataset().Path();
    if (RunFastAccessDialog(path, !view_.Settings().modes.wine)) document.ReloadRawFile(path);
}

// Collects names, ticks and runs for the export dialog, which calls back to do the writing. The
// plot itself is only read.
void DialogCommands::ExportTraces() {
    PlotModel& plot = view_.Plot();
    CRawDoc& document = view_.Doc();
    if (!plot.Data().Dataset()) return;
    RawDataset& dataset = document.Dataset();
    ExportDialogRequest request{.path = WithExtension(dataset.Path(), ".txt"),
                                .isComplex = dataset.IsComplex(),
                                .steps = &document.Steps(),
                                .sizeGrip = !view_.Settings().modes.wine};
    const std::vector<RawVariable>& variables = dataset.Variables();
    // Leaves out variable 0, the horizontal quantity. The expressions plotted in any pane are
    // added after the variables, and the sort then mixes the two.
    for (std::size_t index = 1; index < variables.size(); ++index) {
        request.names.push_back(variables[index].name);
    }
    for (const PlotPane& pane : plot.Panes()) {
        for (const PlotTrace& trace : pane.traces) {
            if (trace.variableIndex == 0) request.names.push_back(trace.text);
        }
    }
    std::ranges::stable_sort(request.names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    // A name is ticked if some pane has a trace with exactly that text, whether a variable or an
    // expression.
    for (const std::string& name : request.names) {
        request.plotted.push_back(std::ranges::any_of(plot.Panes(), [&](const PlotPane& pane) {
            return std::ranges::any_of(pane.traces,
                                       [&](const PlotTrace& trace) { return trace.text == name; });
        }));
    }
    // Panes without a selection of their own have an empty stepVisible. They are passed over once
    // another pane has one, as they would otherwise tick every run. With two runs, where one pane
    // shows just the first and another has no selection, the result is true, false.
    const bool anyHidden = std::ranges::any_of(
        plot.Panes(), [](const PlotPane& pane) { return !pane.stepVisible.empty(); });
    for (std::size_t run = 0; run < document.Steps().RunCount(); ++run) {
        request.shownSteps.push_back(
            !anyHidden || std::ranges::any_of(plot.Panes(), [&](const PlotPane& pane) {
                return !pane.stepVisible.empty() && pane.IsStepVisible(run);
            }));
    }
    ExpressionOptions options = plot.Data().options;
    // Refers to locals of this method, so the dialog must not keep it after returning.
    request.write = [&](ExportRequest exported) {
        const WaitCursor waiting;
        exported.options = options;
        vorna::ExportTraces(dataset, document.Steps(), exported);
    };
    RunExportDialog(request);
}

void DialogCommands::EditVisibleTraces(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    WaveformSettings& settings = view_.Settings().waveforms;
    VisibleTracesRequest request{.autorange = settings.autoranging,
                                 .startWithDialog = settings.startWithVisibleTraces,
                                 .firstShowing = !view_.HasPainted(),
                                 .sizeGrip = !view_.Settings().modes.wine};
    std::vector<std::string> names;
    for (std::size_t index = 1; index < dataset->Variables().size(); ++index) {
        names.push_back(dataset->Variables()[index].name);
    }
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    // Variables come first, each ticked if the pane plots it. The test of the variable index keeps
    // an expression with the same text from ticking the variable.
    for (const std::string& name : names) {
        const auto shown = pane.FindTraceByText(name);
        request.items.push_back({name, false, shown && pane.traces[*shown].variableIndex != 0});
    }
    // Expressions are listed just because they are plotted, so they start out ticked.
    for (const PlotTrace& trace : pane.traces) {
        if (trace.variableIndex == 0) request.items.push_back({trace.text, true, true});
    }
    // Opens the expression editor on top of this dialog. An empty result means that the editor was
    // cancelled, which differs from an answer with an empty text.
    request.editText = [this](const std::string& text) -> std::optional<std::string> {
        const auto answer = RunExpressionEditor({.text = text,
                                                 .textOnly = true,
                                                 .checker = Checker(),
                                                 .sizeGrip = !view_.Settings().modes.wine},
                                                view_.Settings().colors.waveform);
        return answer ? std::optional(answer->text) : std::nullopt;
    };
    const std::size_t index = IndexOf(plot, pane);
    const auto answer = RunVisibleTracesDialog(request);
    if (!answer) return;
    // Saved before the test for changes, since this choice can be made without touching the list.
    // Cancelling leaves it as it was.
    settings.startWithVisibleTraces = answer->startWithDialog;
    if (!answer->changed) return;
    // Just the ticked items are passed on, in the order of the list: of A, B and C with B
    // unticked, A and C remain.
    std::vector<std::string> texts;
    for (const VisibleTraceItem& item : answer->items) {
        if (item.shown) texts.push_back(item.text);
    }
    view_.EnsureLaidOut();
    SetVisibleTraces(plot, plot.Panes()[index], texts, answer->autorange);
    view_.Redraw();
}

void DialogCommands::ExecuteMeasureScript() {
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
         .filterIndex = measureFilterIndex_});
    if (choice.paths.empty()) return;
    measureFilterIndex_ = choice.filterIndex;
    // The dialog may return several paths; the first is used.
    const std::filesystem::path& script = choice.paths.front();
    const std::filesystem::path output = MeasureOutputPath(script);
    const auto problem = RunMeasureScript(
        script, output,
        {.dataset = document.Dataset(), .options = plot.Data().options, .steps = document.Steps()});
    // Problems of the script itself end here, with their own text. The two messages below concern
    // the report file, which may be absent or unreadable even though the script ran.
    if (problem) return ShowMessage(*problem);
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

void DialogCommands::SelectPaneSteps(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const StepTable& table = view_.Doc().Steps();
    if (!plot.Data().IsStepped() || table.RunCount() <= 1) return;
    WaveformSettings& remembered = view_.Settings().waveforms;
    // The choice for every pane is offered only if there is more than one.
    StepChoiceRequest request{.table = &table,
                              .offerAllPanes = plot.Panes().size() > 1,
                              .autorange = remembered.autoranging,
                              .applyToAllPanes = remembered.applyStepsToAllPanes};
    for (std::size_t run = 0; run < table.RunCount(); ++run) {
        request.chosen.push_back(pane.IsStepVisible(run));
    }
    const std::size_t index = IndexOf(plot, pane);
    const auto choice = RunStepsDialog(request);
    if (!choice) return;
    // Left alone if the option wasn't offered, so working with a single pane doesn't reset it.
    if (request.offerAllPanes) remembered.applyStepsToAllPanes = choice->applyToAllPanes;
    const bool allPanes = request.offerAllPanes && choice->applyToAllPanes;
    // Stops only if nothing could differ afterwards. An unchanged selection still goes on if the
    // limits are to be fitted or the other panes are to take it over.
    if (!choice->changed && !choice->autorange && !allPanes) return;
    view_.EnsureLaidOut();
    for (std::size_t other = 0; other < plot.Panes().size(); ++other) {
        if (other == index || allPanes) {
            SetVisibleSteps(plot.Panes()[other], choice->chosen, choice->autorange);
        }
    }
    view_.Redraw();
    // The cursors are shown again because the runs that they sat on may have been hidden.
    view_.ShowCursors();
}

void DialogCommands::ShowCursorStepInformation(bool ofFirst, bool ofSecond) {
    const PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    const StepTable& table = view_.Doc().Steps();
    if (!dataset || !plot.Data().IsStepped() || table.RunCount() == 0) return;
    std::string text;
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotPane* pane = plot.FindEnabledCursor(cursor);
        // Two tests in one: the cursor must be on in some pane, and it must be among those asked
        // about, where cursor 0 goes by ofFirst and the other by ofSecond.
        if (!pane || !(cursor == 0 ? ofFirst : ofSecond)) continue;
        const std::size_t run = dataset->CountStepsBefore(pane->cursors[cursor].sampleIndex);
        const std::string row = table.FormatStepRow(run, plot.Data().options.notation);
        if (row.empty()) continue;
        if (!text.empty()) text += "\r\n";
        // Cursors count from 0 in the code and from 1 for the user.
        text += fmt::sprintf("Cursor %d: %s", cursor + 1, row);
    }
    // No message appears if no cursor gave a row.
    if (text.empty()) return;
    Ask({.text = text, .icon = MessageIcon::Information, .title = "Cursor Step Information"});
}

void DialogCommands::PlaceText() {
    // Ends an earlier mode before the dialog opens, so it is over even if the dialog is cancelled.
    view_.Tools().EndMode();
    const PlotPane& pane = view_.Plot().ActivePane();
    const WaveformSettings& settings = view_.Settings().waveforms;
    const auto text =
        RunPlotTextDialog({{"", settings.annotationColorIndex, DefaultAnnotationUnit(pane)},
                           AxisUnits(pane),
                           false,
                           settings.useOmegaForOhm},
                          view_.Settings().colors.waveform);
    // A blank text would leave nothing to see at the mouse, so it counts as a cancel.
    if (!text || TrimBlanks(text->text).empty()) return;
    PendingAnnotation pending;
    pending.kind = AnnotationKind::Text;
    pending.text = text->text;
    pending.colorIndex = text->colorIndex;
    pending.unit = text->unit;
    // The annotation isn't part of the plot yet. The tool takes it over and holds it until it is
    // placed.
    view_.Tools().SetMode(std::make_shared<TextPlacementTool>(view_, std::move(pending)));
}

void DialogCommands::EditAnnotationDefaults() {
    PlotPane& pane = view_.Plot().ActivePane();
    WaveformSettings& settings = view_.Settings().waveforms;
    const auto style =
        RunAnnotationStyleDialog({{ClampLineStyle(settings.annotationLineStyle),
                                   settings.annotationColorIndex, DefaultAnnotationUnit(pane)},
                                  AxisUnits(pane),
                                  true},
                                 view_.Settings().colors.waveform);
    if (!style) return;
    // The line style and colour go to the settings and so hold for later annotations everywhere,
    // while the unit belongs to the active pane, whose axes it refers to. Nothing already drawn
    // changes, so there is no redraw and no undo step.
    settings.annotationLineStyle = static_cast<int>(style->lineStyle);
    settings.annotationColorIndex = style->colorIndex;
    pane.annotationUnit = style->unit;
}

void DialogCommands::LabelCursorPosition() {
    PlotModel& plot = view_.Plot();
    PlotPane* first = plot.FindEnabledCursor(0);
    PlotPane* second = plot.FindEnabledCursor(1);
    // With both cursors on, the second is used only if it is the selected one; otherwise the first
    // is. With just one on, that one is used, selected or not.
    const bool useSecond = second && (!first || second->cursors[1].selected);
    PlotPane* pane = useSecond ? second : first;
    if (!pane) return;
    view_.EnsureLaidOut();
    const std::size_t index = IndexOf(plot, *pane);
    // A copy, so the label's position doesn't depend on the pane's storage while the snapshot and
    // the label are added.
    const PlotCursor cursor = pane->cursors[useSecond ? 1 : 0];
    plot.PushPlotUndo();
    AddCursorPositionLabel(plot.Panes()[index], cursor,
                           view_.Settings().waveforms.annotationColorIndex,
                           view_.TextMeasure().ForAnnotations());
    view_.Redraw();
}

void DialogCommands::UpdateCursorReadouts() {
    // The title goes along so that the readouts can tell which document they belong to.
    readouts_->Update(view_.Plot(), ToQString(view_.Doc().Title()));
}

}  // namespace vorna
