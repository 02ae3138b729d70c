/// Draws one step of a curve from points in plot units: maps them through the pane's axes, folds
/// them into an eye diagram, and marks those that are data.
#pragma once

#include "waveform/viewer/drawing/curve_stroke.h"
#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

class CurveTracer {
public:
    CurveTracer(const PlotCanvas& canvas, const PlotPane& pane, std::size_t axis, const QPen& pen);

    /// A row of the data.
    void AddRow(double x, double y) { Add(x, y, pane_.largePixels); }
    /// A point that was interpolated between rows.
    void AddBetween(double x, double y) { Add(x, y, false); }

    double PixelsBetween(QPointF a, QPointF b) const;

private:
    void Add(double x, double y, bool marked);
    void WrapToWindowOf(QPointF point);
    QPointF ToPixels(QPointF point) const;

    const PlotPane& pane_;
    AxisMap xMap_;
    AxisMap yMap_;
    CurveStroke stroke_;
    bool folds_;
    /// Real values below a logarithmic axis rest on its lower limit, and are not joined there.
    std::optional<double> floor_;

    std::optional<QPointF> last_;
    double windowStart_ = 0;  ///< The abscissa at the left edge of the eye diagram.
};

}  // namespace vorna
