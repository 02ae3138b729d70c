/*
 * Turns clicks on the axes, and the manual limits command, into dialogs and carries their answers
 * over to the plot. The constructor hooks the view's signals and the command to the editing
 * methods. Each of those fills a request from the pane, runs a dialog, leaves the plot alone when
 * no answer comes back, and otherwise calls a setter and redraws. A pane is remembered by its
 * index while a dialog is open and is looked up in the plot again afterwards. The object keeps no
 * state but its reference to the view.
 */
#include "waveform/viewer/commands/axis_dialog_commands.h"

#include "platform/qt_text.h"
#include "waveform/viewer/commands/dialog_support.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/dialogs/expression_editor.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

// The handlers capture this object, so it has to exist for as long as the view can call them. The
// active pane is looked up when the command runs, not when it is bound.
AxisDialogCommands::AxisDialogCommands(CRawView& view) : view_(view) {
    PlotModel& plot = view.Plot();
    view.Bind(cmd::plot::kManualLimits, [this, &plot] { EditManualLimits(plot.ActivePane()); })
        .EnabledWhen([&plot] { return plot.ActivePane().traces.size() > 0; });
    QObject::connect(&view, &CRawView::VerticalAxisClicked, &view,
                     [this, &plot](std::size_t index, std::size_t axis) {
                         if (PlotPane* pane = PaneOrNull(plot, index))
                             EditVerticalAxis(*pane, axis);
                     });
    QObject::connect(&view, &CRawView::HorizontalAxisClicked, &view,
                     [this, &plot](std::size_t index) {
                         if (PlotPane* pane = PaneOrNull(plot, index)) EditHorizontalAxis(*pane);
                     });
    QObject::connect(&view, &CRawView::HorizontalQuantityEditRequested, &view,
                     [this, &plot](std::size_t index) {
                         if (PlotPane* pane = PaneOrNull(plot, index))
                             EditHorizontalQuantity(*pane);
                     });
}

// The range comes from the pane's data, not from the limits now shown, and carries the unit of the
// horizontal axis.
DataRangeTexts AxisDialogCommands::DataRange(const PlotPane& pane) const {
    const XRange range = DataXRange(pane);
    const Notation notation = view_.Plot().Data().options.notation;
    return {FormatValueWithSuffix(range.low, pane.xAxis.unitText, notation),
            FormatValueWithSuffix(range.high, pane.xAxis.unitText, notation)};
}

// Does nothing unless the document is running and has an owner that is marching. It is called once
// a dialog has been accepted and before the limits are set, so cancelling leaves the display
// moving.
void AxisDialogCommands::PauseLiveDisplay() {
    CRawDoc& document = view_.Doc();
    if (document.IsRunning() && document.Owner() && document.Owner()->IsMarching()) {
        document.Owner()->SetMarching(false);
    }
}

void AxisDialogCommands::EditManualLimits(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    view_.EnsureLaidOut();
    PlotLimitsRequest request{.limits = ManualLimitsOf(pane),
                              .data = DataRange(pane),
                              .isComplex = plot.Data().IsComplex(),
                              .isNyquist = pane.IsNyquist()};
    // In a Bode plot the right axis counts as shown if either phase or group delay is: with phase
    // off and group delay on, rightShown is true. If the pane is neither Bode nor Cartesian, both
    // fields keep their defaults.
    if (pane.IsBode()) {
        request.leftShown = pane.showMagnitude;
        request.rightShown = pane.showPhase || pane.showGroupDelay;
    } else if (pane.IsCartesian()) {
        request.leftShown = pane.showReal;
        request.rightShown = pane.showImaginary;
    }
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto limits = RunPlotLimitsDialog(request, LimitLookOf(view_));
    if (!limits) return;
    SetManualLimits(plot, plot.Panes()[index], *limits);
    view_.Redraw();
}

void AxisDialogCommands::EditVerticalAxis(PlotPane& pane, std::size_t axis) {
    PlotModel& plot = view_.Plot();
    const std::size_t index = PaneIndexOf(plot, pane);
    const AxisLimitTexts limits = VerticalLimitTexts(pane, axis);
    if (plot.Data().IsComplex() && axis == 0) {
        // An axis may be hidden only while the opposite one still shows something. In a Cartesian
        // pane with showImaginary false, canHide is false for the left axis, so the pane can't be
        // left without a curve.
        const bool canHide =
            pane.IsCartesian() ? pane.showImaginary : pane.showPhase || pane.showGroupDelay;
        const auto answer =
            RunLeftAxisDialog({limits, pane.representation, canHide}, LimitLookOf(view_));
        if (!answer) return;
        SetLeftAxis(plot, plot.Panes()[index], answer->limits, answer->representation,
                    answer->dontPlot);
    } else if (plot.Data().IsComplex() && axis == 1) {
        const bool canHide = pane.IsCartesian() ? pane.showReal : pane.showMagnitude;
        const auto answer = RunRightAxisDialog(
            {limits, pane.showGroupDelay, pane.IsCartesian(), canHide}, LimitLookOf(view_));
        if (!answer) return;
        SetRightAxis(plot, plot.Panes()[index], answer->limits, answer->groupDelay,
                     answer->dontPlot);
    } else {
        // Real data comes here for every axis, complex data for an axis index of 2 or more.
        const auto answer = RunVerticalAxisDialog(limits, LimitLookOf(view_));
        if (!answer) return;
        PauseLiveDisplay();
        SetVerticalLimits(plot, plot.Panes()[index], axis, *answer);
    }
    view_.Redraw();
}

void AxisDialogCommands::EditHorizontalAxis(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    const std::size_t index = PaneIndexOf(plot, pane);
    const std::string& firstVariable = dataset->Variables().front().name;
    HorizontalAxisRequest request{
        .limits = HorizontalLimitTexts(pane),
        .data = DataRange(pane),
        .quantity = pane.parametricText.empty() ? firstVariable : pane.parametricText,
        .firstVariable = firstVariable,
        .quantityEditable = plot.Data().IsReal() && !pane.ShowsEye(),
        .isComplex = plot.Data().IsComplex(),
        .representation = pane.representation,
        .checker = ExpressionCheckerOf(view_)};
    // Taken before the dialog and trimmed, to be compared with the answer without regard to case.
    // If "time" was shown, "TIME" counts as unchanged and the limits are applied; "V(out)" changes
    // the quantity, and the limits in the answer, which belonged to the old one, are dropped.
    const std::string shownQuantity(TrimBlanks(request.quantity));
    const auto answer = RunHorizontalAxisDialog(request, LimitLookOf(view_));
    if (!answer) return;
    PlotPane& edited = plot.Panes()[index];
    if (!EqualsNoCase(answer->quantity, shownQuantity)) {
        SetHorizontalQuantity(plot, edited, answer->quantity);
    } else {
        PauseLiveDisplay();
        SetHorizontalLimits(plot, edited, answer->limits);
    }
    view_.Redraw();
}

void AxisDialogCommands::EditHorizontalQuantity(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    // Complex data keeps its own horizontal quantity, so the request is ignored for it.
    if (!dataset || !plot.Data().IsReal()) return;
    const ExpressionEditRequest request{.text = pane.parametricText.empty()
                                                    ? dataset->Variables().front().name
                                                    : pane.parametricText,
                                        .horizontalAxis = true,
                                        .checker = ExpressionCheckerOf(view_),
                                        .sizeGrip = !view_.Settings().modes.wine};
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto answer = RunExpressionEditor(request, view_.Settings().colors.waveform);
    if (!answer) return;
    SetHorizontalQuantity(plot, plot.Panes()[index], answer->text);
    view_.Redraw();
}

}  // namespace vorna
