/*
 * Carries points from plot units to pixels and feeds them to one stroke. Every point passes
 * through `Add`, which breaks the line at values it can't place, raises low ones to the floor, and
 * moves the eye window along before mapping. `last_` and `windowStart_` hold the state between
 * points, so points must come in the order of the curve.
 */
#include "waveform/viewer/drawing/curve_tracer.h"

#include "platform/qt_geometry.h"

namespace vorna {
namespace {

/// A line that crosses more windows of an eye diagram than this is drawn in the first and last.
constexpr int kMostWindowsCrossed = 256;

}  // namespace

CurveTracer::CurveTracer(const PlotCanvas& canvas, const PlotPane& pane, std::size_t axis,
                         const QPen& pen)
    : pane_(pane),
      xMap_(pane.XMap()),
      yMap_(pane.YMap(axis)),
      stroke_(canvas, ToQRectF(pane.layout.plotRect), pen),
      folds_(pane.ShowsEye() && !pane.IsParametric()) {
    if (pane.Data().IsReal() && !pane.yAxes[axis].IsLinear()) floor_ = pane.yAxes[axis].low;
}

QPointF CurveTracer::ToPixels(QPointF point) const {
    return {xMap_.ToPosition(point.x() - windowStart_), yMap_.ToPosition(point.y())};
}

double CurveTracer::PixelsBetween(QPointF a, QPointF b) const {
    return QLineF(ToPixels(a), ToPixels(b)).length();
}

void CurveTracer::Add(double x, double y, bool marked) {
    if (!std::isfinite(x) || !std::isfinite(y) || (x <= 0 && !pane_.xAxis.IsLinear())) {
        stroke_.Lift();
        last_.reset();
        return;
    }
    // A stretch that stays on the floor is broken at each point, while the lines down to it and up
    // from it are kept.
    if (floor_ && y < *floor_) {
        y = *floor_;
        if (last_ && last_->y() == y) stroke_.Lift();
    }
    // Must come before `last_` changes, since wrapping still needs the previous point.
    if (folds_) WrapToWindowOf({x, y});
    last_ = QPointF(x, y);

    const QPointF pixel = ToPixels(*last_);
    stroke_.LineTo(pixel.x(), pixel.y());
    if (marked) stroke_.DrawPointMark(pixel.x(), pixel.y());
}

/// The line to the point leaves each window on the right and enters the next on the left.
void CurveTracer::WrapToWindowOf(QPointF point) {
    const double window = pane_.eye.Window();
    const double finalStart = point.x() - pane_.EyeFoldX(point.x());
    const auto lineTo = [this](QPointF target) {
        const QPointF pixel = ToPixels(target);
        stroke_.LineTo(pixel.x(), pixel.y());
    };
    // Half a window of tolerance keeps rounding from counting as a crossing. With a window of 10,
    // a line from 8 to 23 whose final start is 20 is drawn in the windows at 0 and 10, and `Add`
    // ends it in the one at 20.
    for (int crossed = 1; last_ && std::abs(finalStart - windowStart_) > window / 2; ++crossed) {
        lineTo(point);
        stroke_.Lift();
        const bool walks = crossed < kMostWindowsCrossed && finalStart > windowStart_;
        windowStart_ = walks ? windowStart_ + window : finalStart;
        lineTo(*last_);
    }
    windowStart_ = finalStart;
}

}  // namespace vorna
