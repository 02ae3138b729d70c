/*
 * Follows a drag with a dotted box and decides at release what it meant: a click on an axis, a
 * click in a pane, or a zoom. start_ stays where the button went down and end_ follows the
 * pointer; changes go to the plot model, after which the view is redrawn.
 */
#include "waveform/viewer/tools/zoom_box.h"

#include <QPainter>

#include "platform/qt_geometry.h"
#include "waveform/viewer/model/commands/zoom_commands.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {
namespace {

// These are compared with the shorter side: 0 to 4 may activate a pane, 10 or more may zoom, and 5
// to 9 does neither. A drag of 200 by 3 therefore still counts as a click.
constexpr int kThinnestBox = 10;
constexpr int kThickestClick = 4;

}  // namespace

void DrawRubberBand(const PlotCanvas& canvas, Point from, Point to) {
    canvas.Painter().setPen(canvas.FinePen(canvas.CursorColor(), Qt::DotLine));
    canvas.Painter().drawRect(ToQRectF({from.x, from.y, to.x, to.y}).toRect());
}

void ZoomBox::Move(const PlotPointerEvent& event) {
    end_ = event.at;
    const PlotModel& plot = view_.Plot();
    const PlotPane& pane = plot.Panes()[plot.PaneAtPoint(start_).value_or(plot.ActivePaneIndex())];
    view_.ShowHint(ZoomBoxHint(pane, start_, end_, view_.Settings()));
    view_.update();
}

void ZoomBox::Paint(const PlotCanvas& canvas) const {
    DrawRubberBand(canvas, start_, end_);
}

void ZoomBox::Release(const PlotPointerEvent& event) {
    end_ = event.at;
    if (Thickness() <= kThickestClick) ActivatePane();

    const PlotHit hit = view_.HitTest(end_);
    // Equal hits mean the same axis of the same pane, so even a long drag along one axis is a
    // click on it and does not zoom.
    const bool samePlace = hit == view_.HitTest(start_);
    if (samePlace && hit.kind == PlotHit::Kind::VerticalAxis) {
        emit view_.VerticalAxisClicked(hit.pane, hit.index);
    } else if (samePlace && hit.kind == PlotHit::Kind::HorizontalAxis) {
        emit view_.HorizontalAxisClicked(hit.pane);
    } else if (Thickness() >= kThinnestBox) {
        Zoom();
    }
}

int ZoomBox::Thickness() const {
    return std::min(std::abs(end_.x - start_.x), std::abs(end_.y - start_.y));
}

void ZoomBox::ActivatePane() {
    PlotModel& plot = view_.Plot();
    const std::optional<std::size_t> pane = plot.PaneAtPoint(start_);
    if (!pane || pane != plot.PaneAtPoint(end_) || pane == plot.ActivePaneIndex()) return;
    plot.SetActivePane(*pane);
    view_.Redraw();
}

/// The pane that holds the diagonal from a tenth of its length to eight tenths.
std::optional<std::size_t> ZoomBox::TargetPane() const {
    // For a drag from y = 100 to y = 300 the points tested are at 120 and 260, so the ends may
    // stick out of the pane a little.
    const auto paneAt = [this](double share) {
        const QPoint from = ToQPoint(start_);
        return view_.Plot().PaneAtPoint(ToPoint(from + (ToQPoint(end_) - from) * share));
    };
    return paneAt(0.1) == paneAt(0.8) ? paneAt(0.1) : std::nullopt;
}

/// A box across several panes zooms the horizontal axis that they share.
void ZoomBox::Zoom() {
    PlotModel& plot = view_.Plot();
    const std::optional<std::size_t> target = TargetPane();
    if (!target && !plot.SyncsHorizontalAxes()) return;
    // Without a target the active pane stands in, and the last argument is true.
    ZoomToBox(plot, plot.Panes()[target.value_or(plot.ActivePaneIndex())], start_, end_, !target);
    view_.Redraw();
}

}  // namespace vorna
