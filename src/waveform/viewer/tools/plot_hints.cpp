/*
 * Writes the hints of the status line and keeps them there for a while. HoverHint chooses a text
 * by what lies under the pointer, and ZoomBoxHint measures a box between two points. Both turn
 * pixels into values through the maps of the pane and use ListAxes to give one text for each shown
 * axis. StatusHint puts a text in the line and holds it until its timer runs out.
 */
#include "waveform/viewer/tools/plot_hints.h"

#include <fmt/printf.h>

#include "settings/profile_settings.h"
#include "shell/status_line.h"

namespace vorna {
namespace {

constexpr std::chrono::seconds kHintDuration{5};

/// One text for each shown axis, in the order of their label columns.
std::string ListAxes(const PlotPane& pane, std::string_view lead,
                     const std::function<std::string(std::size_t axis)>& describe) {
    // Slots of hidden axes stay empty and are erased below, so they leave no stray commas; with no
    // axis left the lead is dropped too.
    std::vector<std::string> texts(pane.yAxisCount);
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        if (pane.IsAxisShown(axis)) texts[AxisDisplayOrder(axis, pane.yAxisCount)] = describe(axis);
    }
    std::erase(texts, "");
    return texts.empty() ? "" : std::string(lead) + Join(texts, ", ");
}

std::string PositionHint(const PlotPane& pane, Point point, Notation notation) {
    const auto format = [&](const PlotAxis& axis, double value) {
        if (axis.mode == AxisMode::Decibel) value = DecibelsOf(value);
        // Real data on a linear axis keeps the prefix of that axis and gets two decimals more than
        // it has, so 1 becomes 3. Otherwise the suffix is chosen for each value.
        if (pane.Data().IsComplex() || !axis.IsLinear()) {
            return FormatValueWithSuffix(value, axis.unitText, notation, kAutomaticSuffix, 3);
        }
        return FormatValueWithSuffix(value, axis.unitText, notation, axis.prefix,
                                     axis.decimals + 2);
    };
    return "x = " + format(pane.xAxis, pane.XMap().ToValue(point.x)) +
           ListAxes(pane, "    y = ", [&](std::size_t axis) {
               return format(pane.yAxes[axis], pane.YMap(axis).ToValue(point.y));
           });
}

std::string TraceLabelHint(const PlotPane& pane, const PlotTrace& trace) {
    const bool integrates = !pane.ShowsEye() && !pane.IsParametric() && !pane.Data().IsStepped();
    const char* offer = integrates ? " Control-Left Click to integrate" : "";
    // A lone trace has no other to be drawn in front of, so the left click is not mentioned.
    if (pane.traces.size() < 2) return fmt::sprintf("Right-Click to edit expression.%s", offer);
    return fmt::sprintf("Left-Click to redraw %s[%s],  Right-Click to edit expression.%s",
                        trace.text, pane.yAxes[trace.axisIndex].unitText, offer);
}

const char* VerticalAxisHint(bool complex, bool left) {
    if (complex) {
        return left ? "Left-Click to set up magnitude plotting parameters"
                    : "Left-Click to set up phase/group delay plotting parameters";
    }
    return left ? "Left-Click to manually enter Left Vertical Axis Limits"
                : "Left-Click to manually enter Right Vertical Axis Limits";
}

}  // namespace

// `hit.pane` must be a valid index whatever the kind, as the pane is looked up before the kind is
// tested.
std::string HoverHint(const PlotModel& plot, const PlotHit& hit, Point point, Notation notation) {
    const PlotPane& pane = plot.Panes()[hit.pane];
    switch (hit.kind) {
        case PlotHit::Kind::Nothing: break;
        case PlotHit::Kind::Plot: return PositionHint(pane, point, notation);
        case PlotHit::Kind::TraceLabel: return TraceLabelHint(pane, pane.traces[hit.index]);
        case PlotHit::Kind::XTitle:
            return fmt::sprintf("Right-Click to edit expression: \"%s\"", pane.XTitle());
        case PlotHit::Kind::Cursor:
            return fmt::sprintf("Left-Click & drag to move Cursor %d", hit.index + 1) +
                   (plot.Data().IsStepped() ? ".  Right-Click to see .step/.temp/.dc values." : "");
        case PlotHit::Kind::VerticalAxis:
            // Axes with an even index stand on the left, so 0 and 2 are left, 1 and 3 right.
            return VerticalAxisHint(plot.Data().IsComplex(), hit.index % 2 == 0);
        case PlotHit::Kind::HorizontalAxis: return "Click to manually enter Horizontal Axis Limits";
    }
    return {};
}

std::string ZoomBoxHint(const PlotPane& pane, Point from, Point to,
                        const ProfileSettings& settings) {
    const Notation notation = settings.NumberNotation();
    const auto roughly = [&](double value, std::string_view unit) {
        return FormatValueWithSuffix(value, unit, notation, kAutomaticSuffix, 1);
    };
    const auto heightOn = [&](std::size_t axis) {
        // Both ends are converted before they are subtracted, as on a logarithmic axis equal pixel
        // distances are not equal differences. The sign is dropped, so the box may be drawn in
        // either direction.
        return std::abs(pane.YMap(axis).ToValue(to.y) - pane.YMap(axis).ToValue(from.y));
    };
    const std::string& xUnit = pane.xAxis.unitText;
    const double dx = std::abs(pane.XMap().ToValue(to.x) - pane.XMap().ToValue(from.x));

    std::string hint = "dx = " + FormatValueWithSuffix(dx, xUnit, notation);
    // A width in time is also given as a frequency: 2 ms adds 500 Hz. The test for a positive
    // width keeps the division from zero.
    if (EqualsNoCase(xUnit, "s") && dx > 0) {
        hint += '(' + FormatValueWithSuffix(1 / dx, "Hz", notation) + ')';
    }
    hint += ListAxes(pane, "    dy = ", [&](std::size_t axis) {
        const PlotAxis& scale = pane.yAxes[axis];
        // Only the first axis of complex data needs the cases below: a bare number if it is
        // linear, and otherwise the ratio of the two ends in decibels, which equals the difference
        // of their levels.
        if (pane.Data().IsReal() || axis > 0) return roughly(heightOn(axis), scale.unitText);
        if (scale.IsLinear()) return fmt::sprintf("%g", heightOn(axis));
        const double ratio = pane.YMap(axis).ToValue(to.y) / pane.YMap(axis).ToValue(from.y);
        return roughly(std::abs(DecibelsOf(ratio)), scale.unitText);
    });

    const double dy = heightOn(0);
    // What follows divides by the height on the first axis, so it needs that axis to be the only
    // one and the height not to be zero.
    if (pane.yAxisCount != 1 || dy == 0) return hint;
    if (const double current = settings.hacks.gateCurrent; current != 0) {
        // Capacitance as current times time over voltage: 1 mA for 1 us across 1 V gives 1 nF. A
        // current of zero in the settings leaves it out.
        hint += "  C=" + roughly(current * dx / dy, "F");
    }
    if (xUnit == "V" && pane.yAxes[0].unitText == "A") {
        // Volts across over amperes up is a resistance: 2 V by 0.5 A gives 4 ohms.
        hint += fmt::sprintf("    (slope = %g ohms)", dx / dy);
    }
    return hint;
}

StatusHint::StatusHint(StatusLine& status) : status_(status) {
    timer_.setSingleShot(true);
    // Running out only lifts the hold; the text itself is not erased here.
    timer_.callOnTimeout([this] { status_.SetHintHold(false); });
}

void StatusHint::Show(std::string_view text) {
    // An empty text changes nothing: the hint on show keeps its place and its remaining time.
    if (text.empty()) return;
    status_.ShowStatusTextOverHint(text);
    status_.SetHintHold(true);
    // Starting a timer that is running restarts it, so each new text gets the full time.
    timer_.start(kHintDuration);
}

void StatusHint::Clear() {
    // Stopped first, so that an old timeout can't lift the hold of a later hint.
    timer_.stop();
    status_.SetHintHold(false);
    status_.ShowStatusText({});
}

}  // namespace vorna
