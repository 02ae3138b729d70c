/// Turns the points of a curve, however many, into the few lines that show it: each pixel column
/// keeps its first, lowest, highest and last point, and what lies outside the plot is cut off.
#pragma once

#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <cmath>
#include <optional>

namespace vorna {

class PlotCanvas;

/// The part of a line that lies within the rectangle, edges included.
std::optional<QLineF> ClipSegment(const QLineF& line, const QRectF& bounds);

class CurveStroke {
public:
    CurveStroke(const PlotCanvas& canvas, const QRectF& plot, const QPen& pen);
    /// Draws what is left.
    ~CurveStroke();

    /// Continues the curve, or starts it after a `Lift`. A point that is not finite lifts the pen.
    void LineTo(double x, double y) {
        if (!(x >= columnLeft_ && x < columnRight_ && std::isfinite(y))) return StartColumn(x, y);
        last_ = {x, y};
        if (y < top_.y()) top_ = last_;
        if (y > bottom_.y()) bottom_ = last_;
    }
    void Lift();

    /// Marks a point of the data, if it lies inside the plot.
    void DrawPointMark(double x, double y);

private:
    void StartColumn(double x, double y);
    void FinishColumn();
    void DrawColumnAsBar();
    void Extend(QPointF point);
    void DrawLines();

    const PlotCanvas& canvas_;
    QRectF plot_;
    QPen pen_;
    double columnWidth_;

    double columnLeft_ = 0;  ///< Equal to the right edge while no column is open.
    double columnRight_ = 0;
    QPointF first_, top_, bottom_, last_;

    std::optional<QPointF> penPosition_;
    QPolygonF lines_;
    QPoint lastMark_{-1, -1};
};

}  // namespace vorna
