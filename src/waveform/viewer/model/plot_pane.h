/// One pane of a waveform window: its settings bound to data, its cursors and its place on the
/// screen. Changes made here take no undo snapshot; those in commands/ do.
#pragma once

#include <functional>
#include <optional>

#include "waveform/viewer/model/cursors/plot_cursor.h"
#include "waveform/viewer/model/curves/plot_data.h"
#include "waveform/viewer/model/pane_layout.h"
#include "waveform/viewer/model/pane_settings.h"

namespace vorna {

using TextWidthFunction = std::function<int(std::string_view text)>;

class PlotPane : public PaneSettings {
public:
    /// Traces that do not compile against the data are dropped.
    explicit PlotPane(const PlotData& data, PaneSettings settings = {});

    std::size_t yAxisCount = 0;
    std::array<PlotCursor, kCursorCount> cursors;
    std::vector<bool> stepVisible;  ///< Steps beyond its end are visible.
    std::string annotationUnit;     ///< Of the axis that new annotations refer to.
    std::string probedText;         ///< The trace last probed from a schematic.
    PaneLayout layout;

    const PlotData& Data() const { return *data_; }
    PaneSettings CapturePaneSettings() const;

    // What it shows.

    bool IsNyquist() const { return ShowsComplexAs(Representation::Nyquist); }
    bool IsCartesian() const { return ShowsComplexAs(Representation::Cartesian); }
    bool IsBode() const { return ShowsComplexAs(Representation::Bode); }
    bool ShowsEye() const { return data_->IsReal() && eye.IsShown(); }
    /// The horizontal quantity of an X-Y plot; null in other panes.
    const TraceCurve* ParametricCurve() const;
    bool IsParametric() const { return ParametricCurve() != nullptr; }
    /// The X-Y quantity, else the name of the abscissa.
    std::string XTitle() const;

    bool IsAxisShown(std::size_t axis) const;
    /// What is drawn against an axis. Complex traces have a curve on each of the first two.
    CurvePart PartOnAxis(std::size_t axis) const;
    /// The first axis with exactly that unit; else 0.
    std::size_t AxisIndexOfUnit(std::string_view unit) const;

    bool IsStepVisible(std::size_t step) const {
        return step >= stepVisible.size() || stepVisible[step];
    }
    std::vector<RowRange> VisibleSteps() const;

    // Traces. Their texts are compared ignoring case.

    /// Null only without a data set, or if its file has become unreadable.
    const TraceCurve* CurveOf(const PlotTrace& trace) const { return data_->Curve(trace.text); }
    /// A variable or an expression; nothing if the text does not compile.
    std::optional<PlotTrace> MakeTrace(std::string_view text, TraceColor color = {}) const;
    bool AddTrace(std::string_view text, TraceColor color = {});
    /// Cursors on the trace go with it; others stay on theirs.
    void RemoveTrace(std::size_t index);
    void RemoveTracesIf(const std::function<bool(const PlotTrace&)>& isUnwanted);
    std::optional<std::size_t> FindTraceByText(std::string_view text) const;
    bool HasVoltageTrace() const;
    /// Finds the traces in a new data set by their texts.
    void RebindTraces();

    // Values and pixels, by the present limits and `layout.plotRect`.

    AxisMap XMap() const { return {xAxis, layout.plotRect.x1, layout.plotRect.x2}; }
    AxisMap YMap(std::size_t axis) const {
        return {yAxes[axis], layout.plotRect.y2, layout.plotRect.y1};
    }
    /// An abscissa folded into the eye's window; unchanged unless the eye diagram is shown.
    double EyeFoldX(double x) const;
    int FoldedXToPixel(double x) const { return XMap().ToPixel(EyeFoldX(x)); }

    /// The vertical axis whose labels lie under the point.
    std::optional<std::size_t> AxisAt(Point point) const;
    /// The trace whose name lies under the point.
    std::optional<std::size_t> LegendEntryAt(Point point, const TextWidthFunction& widthOf) const;

private:
    bool ShowsComplexAs(Representation way) const {
        return data_->IsComplex() && representation == way;
    }
    void RecreateTraces();

    const PlotData* data_;
};

/// Whether one horizontal axis cannot serve both panes.
bool XRangeDiffers(const PaneSettings& a, const PaneSettings& b);

}  // namespace vorna
