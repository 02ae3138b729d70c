/*
 * Binds one pane's settings to the data set and answers what the window asks of it: which traces,
 * axes and steps it has and what lies under a point. Traces are made only by `MakeTrace`, so each
 * had a curve in the data when it was made; when the data changes, `RebindTraces` makes them again
 * and drops those that no longer have one. Cursors refer to traces by index, so removal goes
 * through `RemoveTrace`, which corrects them.
 */
#include "waveform/viewer/model/plot_pane.h"

#include "waveform/viewer/model/annotations.h"

namespace vorna {

// The pane keeps only a pointer, so `data` must outlive it. Traces that the data cannot supply are
// dropped here, and `traces` may end up shorter than in the settings passed in.
PlotPane::PlotPane(const PlotData& data, PaneSettings settings)
    : PaneSettings(std::move(settings)), data_(&data) {
    RecreateTraces();
}

PaneSettings PlotPane::CapturePaneSettings() const {
    // Copies the base part alone, which leaves out cursors, layout and hidden steps.
    PaneSettings settings = *this;
    ClearAnnotationPicks(settings);
    return settings;
}

const TraceCurve* PlotPane::ParametricCurve() const {
    return data_->IsReal() ? data_->Curve(parametricText) : nullptr;
}

std::string PlotPane::XTitle() const {
    if (IsParametric()) return parametricText;
    return data_->Dataset() ? data_->Dataset()->Variables().front().name : "";
}

bool PlotPane::IsAxisShown(std::size_t axis) const {
    if (axis >= yAxisCount) return false;
    if (IsCartesian()) return axis == 0 ? showReal : showImaginary;
    if (IsBode()) return axis == 0 ? showMagnitude : showPhase || showGroupDelay;
    return true;
}

// With phase and group delay both switched on, the second Bode axis shows the group delay.
CurvePart PlotPane::PartOnAxis(std::size_t axis) const {
    if (IsBode() && axis == 0) return CurvePart::Magnitude;
    if (IsBode()) return showGroupDelay ? CurvePart::GroupDelay : CurvePart::Phase;
    return IsNyquist() || (IsCartesian() && axis != 0) ? CurvePart::Imaginary : CurvePart::Real;
}

std::size_t PlotPane::AxisIndexOfUnit(std::string_view unit) const {
    for (std::size_t axis = 0; axis < yAxisCount; ++axis) {
        if (yAxes[axis].unitText == unit) return axis;
    }
    return 0;
}

std::vector<RowRange> PlotPane::VisibleSteps() const {
    std::vector<RowRange> steps;
    for (std::size_t step = 0; step < data_->StepCount(); ++step) {
        if (IsStepVisible(step)) steps.push_back(data_->Dataset()->StepRows(step));
    }
    return steps;
}

// Variable index 0 marks an expression, which keeps its trimmed text, while a variable takes the
// data set's spelling. `axisIndex` stays 0 until someone assigns it.
std::optional<PlotTrace> PlotPane::MakeTrace(std::string_view text, TraceColor color) const {
    text = TrimBlanks(text);
    const TraceCurve* curve = data_->Curve(text);
    if (!curve) return std::nullopt;
    const std::size_t variable = curve->VariableIndex();
    return PlotTrace{
        .text = variable != 0 ? data_->Dataset()->Variables()[variable].name : std::string(text),
        .variableIndex = variable,
        .kind = curve->Kind(),
        .color = color};
}

bool PlotPane::AddTrace(std::string_view text, TraceColor color) {
    std::optional<PlotTrace> trace = MakeTrace(text, color);
    if (trace) traces.push_back(std::move(*trace));
    return trace.has_value();
}

// Cursors are corrected before the erase: one on the removed trace is detached, and one on trace 3
// moves to 2 when trace 1 goes. `index` must be valid.
void PlotPane::RemoveTrace(std::size_t index) {
    for (PlotCursor& cursor : cursors) {
        if (cursor.traceIndex == index) cursor.Detach();
        if (cursor.traceIndex > index) --cursor.traceIndex;
    }
    traces.erase(traces.begin() + index);
}

void PlotPane::RemoveTracesIf(const std::function<bool(const PlotTrace&)>& isUnwanted) {
    // Runs backwards because a removal shifts the later traces down; going forwards, the one after
    // a removed trace would be skipped.
    for (std::size_t index = traces.size(); index-- > 0;) {
        if (isUnwanted(traces[index])) RemoveTrace(index);
    }
}

// A variable matches by its index, however it is spelled. Index 0 also stands for "not found", so
// that case is left to the comparison of texts.
std::optional<std::size_t> PlotPane::FindTraceByText(std::string_view text) const {
    const std::size_t variable =
        data_->Dataset() ? data_->Dataset()->FindVariable(text).value_or(0) : 0;
    for (std::size_t index = 0; index < traces.size(); ++index) {
        const bool sameVariable = variable != 0 && traces[index].variableIndex == variable;
        if (sameVariable || EqualsNoCase(traces[index].text, text)) return index;
    }
    return std::nullopt;
}

bool PlotPane::HasVoltageTrace() const {
    return std::ranges::find(traces, QuantityKind::Voltage, &PlotTrace::kind) != traces.end();
}

void PlotPane::RebindTraces() {
    RecreateTraces();
    // Sample positions belong to the old rows.
    for (PlotCursor& cursor : cursors) cursor.sampleIndex = 0;
    if (!data_->Dataset()) return;

    const RawHeader& header = data_->Dataset()->Header();
    const bool hadEye = eye.available;
    eye.available = data_->IsReal() && header.baudRate > 0;
    if (eye.available) eye.period = 1 / header.baudRate;
    // The header's delay is taken only when an eye becomes available, so a delay set since then
    // survives a reread.
    if (eye.available && !hadEye) eye.delay = header.eyeDelay;
    if (!data_->IsStepped()) stepVisible.clear();
}

void PlotPane::RecreateTraces() {
    if (!data_->Dataset()) return;
    for (std::size_t index = traces.size(); index-- > 0;) {
        std::optional<PlotTrace> trace = MakeTrace(traces[index].text, traces[index].color);
        if (trace) {
            // `MakeTrace` does not know the axis, so it is carried over by hand.
            trace->axisIndex = traces[index].axisIndex;
            traces[index] = std::move(*trace);
        } else {
            RemoveTrace(index);
        }
    }
}

// Moves `x` back by whole windows until it is at most the axis's upper limit. With no delay, a
// window of 2 and a limit of 2, x = 5 gives 5 - 2 * ceil(3 / 2) = 1, while x = 4 lands on the
// limit itself.
double PlotPane::EyeFoldX(double x) const {
    if (!ShowsEye()) return x;
    const double delayed = std::abs(x) - eye.delay;
    if (delayed <= xAxis.high) return delayed;
    return delayed - eye.Window() * std::ceil((delayed - xAxis.high) / eye.Window());
}

std::optional<std::size_t> PlotPane::AxisAt(Point point) const {
    if (layout.InAxisArea(AxisSide::Left, point)) {
        return layout.AxisAt(AxisSide::Left, point.x, yAxisCount);
    }
    const bool hasRightAxis = !IsNyquist() && (data_->IsComplex() || yAxisCount > 1);
    if (!hasRightAxis || !layout.InAxisArea(AxisSide::Right, point)) return std::nullopt;
    return layout.AxisAt(AxisSide::Right, point.x, yAxisCount);
}

// The legend fills the strip between the pane's top and the plot's, row by row: with three
// columns, row 2 and column 1 give entry 7.
std::optional<std::size_t> PlotPane::LegendEntryAt(Point point,
                                                   const TextWidthFunction& widthOf) const {
    const Box legend{layout.plotRect.x1, layout.paneRect.y1, layout.plotRect.x2,
                     layout.plotRect.y1};
    if (layout.legendColumns <= 0 || layout.legendRows <= 0) return std::nullopt;
    const int cellWidth = legend.Width() / layout.legendColumns;
    const int cellHeight = legend.Height() / layout.legendRows;
    if (cellWidth <= 0 || cellHeight <= 0 || !legend.Contains(point)) return std::nullopt;

    const int column = (point.x - legend.x1) / cellWidth;
    const std::size_t index = (point.y - legend.y1) / cellHeight * layout.legendColumns + column;
    // Whole-pixel cells leave a remainder at the right: 303 pixels in 4 columns make cells of 75,
    // and offset 301 would fall into a fifth column.
    if (column >= layout.legendColumns || index >= traces.size()) return std::nullopt;
    // Texts are centred in their cells, and only the width of the text itself counts as a hit.
    const int centre = legend.x1 + column * cellWidth + cellWidth / 2;
    if (std::abs(point.x - centre) > widthOf(traces[index].text) / 2) return std::nullopt;
    return index;
}

bool XRangeDiffers(const PaneSettings& a, const PaneSettings& b) {
    return a.xAxis.low != b.xAxis.low || a.xAxis.high != b.xAxis.high ||
           a.xAxis.mode != b.xAxis.mode || !EqualsNoCase(a.parametricText, b.parametricText);
}

}  // namespace vorna
