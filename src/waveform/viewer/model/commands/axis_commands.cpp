/*
 * Turns axis limits into the texts of the dialogs, and typed texts back into limits. The commands
 * that set limits take the undo snapshot before the first change, write the limits, and then bring
 * the representation, the axis assignment, the saved axes and the cursors into line. A change of
 * scale or of the curve shown can also autorange the pane, so the old state has to be read before
 * the limits and flags are written.
 */
#include "waveform/viewer/model/commands/axis_commands.h"

#include "base/number_parse.h"
#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/model/scales/nice_range.h"
#include "waveform/viewer/model/scales/pane_axes.h"

namespace vorna {
namespace {

AxisLimitTexts FormatLimits(const PlotAxis& axis, Notation notation) {
    const auto format = [&](double value) {
        return FormatValueWithSuffix(value, TrimTrailingBlanks(axis.unitText), notation);
    };
    const bool decibels = axis.mode == AxisMode::Decibel;
    // The tick of a decibel axis is kept in decibels, so only its limits are converted.
    return {format(decibels ? DecibelsOf(axis.low) : axis.low),
            format(decibels ? DecibelsOf(axis.high) : axis.high), format(axis.tick), axis.mode};
}

void ApplyLimits(PlotAxis& axis, const AxisLimitTexts& limits, Notation notation) {
    const double low = ParseValueCaseSensitive(limits.low);
    const double high = ParseValueCaseSensitive(limits.high);
    const double tick = std::abs(ParseValueCaseSensitive(limits.tick));
    // The span is in the units typed, so on a decibel axis the tick comes out in decibels although
    // the limits are stored as plain values.
    const double span = std::abs(high - low);
    const bool decibels = limits.mode == AxisMode::Decibel;

    axis.mode = limits.mode;
    axis.low = decibels ? FromDecibels(low) : low;
    axis.high = decibels ? FromDecibels(high) : high;
    // The tick takes its sign from the direction of the axis. From 0 to 10 a tick of 0 becomes 1
    // and one of 20 becomes 10; from 10 to 0 a tick of 0 becomes -1.
    axis.tick = std::copysign(tick == 0 ? span / 10 : std::min(tick, span), high - low);
    // Decades are labelled each in its own scale, linear ticks all in one, as autoranging does.
    const bool decades = limits.mode == AxisMode::Logarithmic && !SpansUnderDecades(low, high);
    axis.prefix = decades ? kAutomaticSuffix : SuffixForMagnitude(low, high, notation);
}

Notation NotationOf(const PlotPane& pane) {
    return pane.Data().options.notation;
}

// The axes are assigned for the normalized representation and saved only after that. Cursors on
// complex data are detached when neither axis is shown, before the refresh can place them.
void EndAxisChange(PlotModel& plot, PlotPane& pane) {
    NormalizeRepresentation(pane);
    AssignPaneAxes(pane);
    SaveQuantityAxes(pane);
    if (plot.Data().IsComplex() && !pane.IsAxisShown(0) && !pane.IsAxisShown(1)) {
        for (PlotCursor& cursor : pane.cursors) cursor.Detach();
    }
    plot.RefreshCursors();
}

void ChangeRepresentation(PlotModel& plot, PlotPane& pane, Representation representation) {
    // Asks about the old representation, so it must come before the assignment below.
    if (pane.IsNyquist()) pane.xAxis.mode = AxisMode::Logarithmic;
    pane.representation = representation;
    if (pane.IsBode()) {
        // Phase and group delay share the right axis, so phase is turned on only if group delay is
        // off.
        pane.showPhase = !pane.showGroupDelay;
        pane.yAxes[0].mode = AxisMode::Decibel;
    }
    if (pane.IsCartesian()) pane.showImaginary = true;
    AutorangePane(pane, XRanging::Fit);
    plot.ShareHorizontalAxis(pane);
    plot.ZoomToFit();
}

}  // namespace

AxisLimitTexts VerticalLimitTexts(const PlotPane& pane, std::size_t axis) {
    const PlotAxis& shown = pane.yAxes[axis];
    AxisLimitTexts texts = FormatLimits(shown, NotationOf(pane));
    if (shown.mode == AxisMode::Logarithmic) {
        // Replaces the two texts made above, since the limits of a logarithmic axis are formatted
        // as a pair.
        std::tie(texts.low, texts.high) = FormatPairCommonPrecision(shown.low, shown.high);
    }
    return texts;
}

AxisLimitTexts HorizontalLimitTexts(const PlotPane& pane) {
    AxisLimitTexts texts = FormatLimits(pane.xAxis, NotationOf(pane));
    // Beyond one decade a single tick distance means nothing: 1 to 100 has none, while 1 to 5
    // keeps its own.
    if (!pane.xAxis.IsLinear() && pane.xAxis.high / pane.xAxis.low > 10)
        texts.tick = kNotApplicable;
    return texts;
}

void SetVerticalLimits(PlotModel& plot, PlotPane& pane, std::size_t axis,
                       const AxisLimitTexts& limits) {
    plot.PushPlotUndo();
    ApplyLimits(pane.yAxes[axis], limits, NotationOf(pane));
    EndAxisChange(plot, pane);
}

void SetHorizontalLimits(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits) {
    plot.PushPlotUndo();
    ApplyLimits(pane.xAxis, limits, NotationOf(pane));
    plot.ShareHorizontalAxis(pane);
    EndAxisChange(plot, pane);
}

ManualLimits ManualLimitsOf(const PlotPane& pane) {
    ManualLimits limits{HorizontalLimitTexts(pane), VerticalLimitTexts(pane, 0), std::nullopt};
    // Bode and Cartesian panes use the second axis for the other part of a complex curve, whatever
    // `yAxisCount` says.
    if (pane.yAxisCount > 1 || pane.IsBode() || pane.IsCartesian()) {
        limits.right = VerticalLimitTexts(pane, 1);
    }
    return limits;
}

void SetManualLimits(PlotModel& plot, PlotPane& pane, const ManualLimits& limits) {
    // One snapshot covers all the axes, so a single undo takes the whole dialog back.
    plot.PushPlotUndo();
    ApplyLimits(pane.xAxis, limits.horizontal, NotationOf(pane));
    ApplyLimits(pane.yAxes[0], limits.left, NotationOf(pane));
    if (limits.right) ApplyLimits(pane.yAxes[1], *limits.right, NotationOf(pane));
    EndAxisChange(plot, pane);
}

void SetHorizontalQuantity(PlotModel& plot, PlotPane& pane, std::string_view text) {
    if (!plot.Data().IsReal()) return;
    text = TrimBlanks(text);
    // The name of the abscissa counts as an empty text. This comes before the comparison below, so
    // that typing it into a pane that already uses the abscissa takes no snapshot.
    if (EqualsNoCase(text, plot.Data().Dataset()->Variables().front().name)) text = {};
    if (EqualsNoCase(text, pane.parametricText)) return;
    plot.PushPlotUndo();
    pane.parametricText = text;
    plot.ShareHorizontalAxis(pane);
    plot.ZoomToFit();
    plot.RefreshCursors();
}

void SetLeftAxis(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits,
                 Representation representation, bool dontPlot) {
    plot.PushPlotUndo();
    // Compared before ApplyLimits overwrites the mode. The typed limits are left without
    // autoranging only if both the mode and the representation stay the same.
    const bool rescaled = limits.mode != pane.yAxes[0].mode;
    ApplyLimits(pane.yAxes[0], limits, NotationOf(pane));
    (representation == Representation::Cartesian ? pane.showReal : pane.showMagnitude) = !dontPlot;
    if (representation != pane.representation) {
        ChangeRepresentation(plot, pane, representation);
    } else if (rescaled) {
        AutorangePane(pane);
    }
    EndAxisChange(plot, pane);
}

void SetRightAxis(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits, bool groupDelay,
                  bool dontPlot) {
    plot.PushPlotUndo();
    // What the axis shows is noted before the flags change, for the comparison at the end.
    const bool wasShown = pane.IsAxisShown(1);
    const CurvePart shownBefore = pane.PartOnAxis(1);
    ApplyLimits(pane.yAxes[1], limits, NotationOf(pane));
    if (pane.IsCartesian()) {
        pane.showImaginary = !dontPlot;
    } else {
        pane.showPhase = !dontPlot && !groupDelay;
        pane.showGroupDelay = !dontPlot && groupDelay;
    }
    // Autoranges only if the axis now shows something it did not, as when phase gives way to group
    // delay. The limits typed for a curve that was already there stay.
    if (!dontPlot && (!wasShown || pane.PartOnAxis(1) != shownBefore)) AutorangePane(pane);
    EndAxisChange(plot, pane);
}

void SetGrid(PlotPane& pane, bool on) {
    pane.showGrid = on;
    // Turning the grid off leaves the limits as they were rounded.
    if (!on) return;
    NiceXAxis(pane, true);
    NiceYAxes(pane);
    SaveQuantityAxes(pane);
}

}  // namespace vorna
