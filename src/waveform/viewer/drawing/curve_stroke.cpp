#include "waveform/viewer/drawing/curve_stroke.h"

#include <QPainter>

#include "waveform/viewer/drawing/plot_canvas.h"

namespace vorna {
namespace {

/// Rounding must not cut off a curve that runs along an edge.
constexpr double kEdgeSlack = 0.01;
/// Farther points are pulled in, so that the arithmetic of clipping stays exact to the pixel.
constexpr double kFarthestPixel = 1e12;
/// Smoothing an outline takes time that grows much faster than its length.
constexpr int kLongestSmoothRun = 24;
constexpr int kLongestRun = 4096;
/// In pixels: how far a curve must turn back within one column to be drawn as a bar there.
constexpr double kLeastBarSwing = 4;

}  // namespace

std::optional<QLineF> ClipSegment(const QLineF& line, const QRectF& bounds) {
    // The line is p1 + t (p2 - p1); each pair of edges narrows the range of t.
    double enter = 0;
    double leave = 1;
    const auto narrow = [&](double start, double change, double low, double high) {
        if (change == 0) return start >= low && start <= high;
        const double atLow = (low - start) / change;
        const double atHigh = (high - start) / change;
        enter = std::max(enter, std::min(atLow, atHigh));
        leave = std::min(leave, std::max(atLow, atHigh));
        return enter <= leave;
    };
    if (!narrow(line.x1(), line.dx(), bounds.left(), bounds.right()) ||
        !narrow(line.y1(), line.dy(), bounds.top(), bounds.bottom())) {
        return std::nullopt;
    }
    return QLineF(line.pointAt(enter), leave == 1 ? line.p2() : line.pointAt(leave));
}

CurveStroke::CurveStroke(const PlotCanvas& canvas, const QRectF& plot, const QPen& pen)
    : canvas_(canvas),
      plot_(plot.adjusted(-kEdgeSlack, -kEdgeSlack, kEdgeSlack, kEdgeSlack)),
      pen_(pen),
      columnWidth_(1 / canvas.Painter().device()->devicePixelRatioF()) {}

CurveStroke::~CurveStroke() {
    Lift();
}

void CurveStroke::Lift() {
    FinishColumn();
    DrawLines();
    penPosition_.reset();
}

void CurveStroke::StartColumn(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return Lift();
    FinishColumn();
    x = std::clamp(x, -kFarthestPixel, kFarthestPixel);
    columnLeft_ = (std::round(x / columnWidth_) - 0.5) * columnWidth_;
    columnRight_ = columnLeft_ + columnWidth_;
    first_ = top_ = bottom_ = last_ = {x, y};
}

void CurveStroke::FinishColumn() {
    if (columnLeft_ == columnRight_) return;
    columnLeft_ = columnRight_ = 0;
    const double swing = bottom_.y() - top_.y() - std::abs(last_.y() - first_.y());
    Extend(first_);
    if (swing > kLeastBarSwing && canvas_.IsScreen() && pen_.style() == Qt::SolidLine) {
        DrawColumnAsBar();
        return;
    }
    const bool endsLower = last_.y() > first_.y();
    Extend(endsLower ? top_ : bottom_);
    Extend(endsLower ? bottom_ : top_);
    Extend(last_);
}

/// Lines that run up and down one column fill it, which needs no smoothing.
void CurveStroke::DrawColumnAsBar() {
    const double x = std::round(first_.x() / columnWidth_) * columnWidth_;
    const double top = std::max(top_.y(), plot_.top());
    const double bottom = std::min(bottom_.y(), plot_.bottom());
    if (top <= bottom && x >= plot_.left() && x <= plot_.right()) {
        canvas_.Painter().fillRect(QRectF(x, top, 1, bottom - top + 1), pen_.color());
    }
    penPosition_.reset();
    Extend(last_);
}

void CurveStroke::Extend(QPointF point) {
    point.setY(std::clamp(point.y(), -kFarthestPixel, kFarthestPixel));
    const std::optional<QPointF> from = std::exchange(penPosition_, point);
    if (!from || *from == point) return;
    const std::optional<QLineF> visible = ClipSegment({*from, point}, plot_);
    if (!visible) return;
    if (lines_.isEmpty() || lines_.last() != visible->p1()) {
        DrawLines();
        lines_.append(visible->p1());
    }
    lines_.append(visible->p2());

    const bool smooth = canvas_.IsScreen() && pen_.widthF() > 1 && pen_.style() == Qt::SolidLine;
    if (lines_.size() == (smooth ? kLongestSmoothRun : kLongestRun)) {
        DrawLines();
        lines_ << visible->p1() << visible->p2();  // Overlapping runs leave no seam.
    }
}

void CurveStroke::DrawLines() {
    if (lines_.isEmpty()) return;
    QPainter& painter = canvas_.Painter();
    if (canvas_.IsScreen()) lines_.translate(0.5, 0.5);  // Through the middles of the pixels.
    painter.setPen(pen_);
    painter.setRenderHint(QPainter::Antialiasing, pen_.widthF() > 1);
    painter.drawPolyline(lines_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    lines_.clear();
}

void CurveStroke::DrawPointMark(double x, double y) {
    if (!std::isfinite(x + y) || !plot_.contains(x, y)) return;
    const QPoint center = QPointF(x, y).toPoint();
    if (std::exchange(lastMark_, center) == center) return;
    QPainter& painter = canvas_.Painter();
    if (canvas_.Medium() == PlotMedium::Printer) {
        const double radius = canvas_.TextHeight() / 8.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen_.color());
        painter.drawEllipse(QPointF(x, y), radius, radius);
        painter.setBrush(Qt::NoBrush);
    } else {
        constexpr int kReach = 2;
        painter.fillRect(QRect(center, center).adjusted(-kReach, -kReach, kReach, kReach),
                         pen_.color());
    }
}

}  // namespace vorna
