/*
 * Three mouse tools that share one path. A shape under way is a PendingAnnotation in window
 * pixels; it is painted over the plot while the mouse moves, and a click sends it to
 * CommitAnnotation, which finds the pane and adds it there. The drawing tool builds its shape from
 * the settings, the text tool is given one, and the move tool takes copies of annotations already
 * in the panes. An undo snapshot has to come before the first change to the plot.
 */
#include "waveform/viewer/tools/annotation_tools.h"

#include <QPainter>

#include "base/text.h"
#include "platform/qt_geometry.h"
#include "waveform/viewer/drawing/annotation_painter.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/zoom_box.h"

namespace vorna {
namespace {

std::optional<std::size_t> TargetPane(const PlotModel& plot, Point point) {
    // A single pane takes the shape without a test of the point, so even one whose middle lies
    // outside the pane is kept.
    if (plot.Panes().size() < 2) return 0;
    return plot.PaneAtPoint(point);
}

/// Texts are shown by their frame while they are on the move.
void DrawPending(const PlotCanvas& canvas, const PendingAnnotation& shape,
                 const AnnotationMetrics& metrics) {
    if (shape.kind != AnnotationKind::Text) return DrawAnnotation(canvas, shape);
    const Box frame = metrics.TextBox(shape.start, shape.text);
    DrawRubberBand(canvas, {frame.x1, frame.y1}, {frame.x2, frame.y2});
}

PendingAnnotation NewShape(const CRawView& view, AnnotationKind kind, Point at) {
    const WaveformSettings& settings = view.Settings().waveforms;
    PendingAnnotation shape;
    shape.kind = kind;
    shape.lineStyle = ClampLineStyle(settings.annotationLineStyle);
    shape.colorIndex = settings.annotationColorIndex;
    shape.unit = kDefaultAxisName;
    // Both ends start on one spot, so a second click there leaves a shape without length, which
    // CommitAnnotation refuses.
    shape.start = shape.end = at;
    shape.endFollows = true;
    return shape;
}

}  // namespace

bool CommitAnnotation(PlotModel& plot, const PendingAnnotation& shape, bool takeSnapshot) {
    const bool isText = shape.kind == AnnotationKind::Text;
    if (isText ? TrimBlanks(shape.text).empty() : shape.start == shape.end) return false;
    // The middle decides, so a line across two panes goes to the one that holds more of it. From
    // (10, 20) to (31, 40) it is (20, 30), as the shift rounds down.
    const Point middle =
        isText ? shape.start
               : Point{(shape.start.x + shape.end.x) >> 1, (shape.start.y + shape.end.y) >> 1};
    const std::optional<std::size_t> pane = TargetPane(plot, middle);
    if (!pane) return false;
    // Taken only after all the checks, so a refused shape leaves no undo step that changes
    // nothing.
    if (takeSnapshot) plot.PushPlotUndo();
    AddAnnotation(plot.Panes()[*pane], shape);
    return true;
}

// Drawing.

void AnnotationDrawTool::Press(const PlotPointerEvent& event) {
    if (!shape_) {
        shape_ = NewShape(view_, kind_, event.at);
        return view_.update();
    }
    // Set here as well as in Move, so the shape ends at the click even if no move came before it.
    shape_->end = event.at;
    CommitAnnotation(view_.Plot(), *shape_, true);
    shape_.reset();
    view_.Redraw();
    if (kind_ == AnnotationKind::Line) {
        // The next line starts where this one ended, even if this one was refused.
        shape_ = NewShape(view_, kind_, event.at);
    } else {
        view_.Tools().EndMode();
    }
}

void AnnotationDrawTool::Move(const PlotPointerEvent& event) {
    if (!shape_) return;
    shape_->end = event.at;
    view_.update();
}

// Gives up the unfinished line but not the mode: the next click starts a fresh line. Other shapes,
// and a line mode with nothing begun, answer false.
bool AnnotationDrawTool::StepBack() {
    if (kind_ != AnnotationKind::Line || !shape_) return false;
    shape_.reset();
    view_.update();
    return true;
}

void AnnotationDrawTool::Paint(const PlotCanvas& canvas) const {
    if (shape_) DrawPending(canvas, *shape_, view_.TextMeasure().ForAnnotations());
}

// Placing a text.

TextPlacementTool::TextPlacementTool(CRawView& view, PendingAnnotation text)
    : PlotTool(view), text_(std::move(text)) {
    text_.kind = AnnotationKind::Text;
    text_.startFollows = text_.endFollows = true;
}

void TextPlacementTool::Move(const PlotPointerEvent& event) {
    text_.start = text_.end = event.at;
    view_.update();
}

void TextPlacementTool::Press(const PlotPointerEvent& event) {
    text_.start = text_.end = event.at;
    CommitAnnotation(view_.Plot(), text_, true);
    view_.Redraw();
    view_.Tools().EndMode();
}

void TextPlacementTool::Paint(const PlotCanvas& canvas) const {
    // Until the mouse has moved, a text without a position would be drawn in the corner.
    if (text_.start != Point{}) DrawPending(canvas, text_, view_.TextMeasure().ForAnnotations());
}

// Moving and dragging.

void AnnotationMoveTool::Press(const PlotPointerEvent& event) {
    current_ = event.at;
    if (!picked_.empty()) {
        Commit();
        committed_ = true;
        return;
    }
    pressedAt_ = event.at;
}

void AnnotationMoveTool::Move(const PlotPointerEvent& event) {
    current_ = event.at;
    if (!picked_.empty() || pressedAt_) view_.update();
}

void AnnotationMoveTool::Release(const PlotPointerEvent& event) {
    current_ = event.at;
    // Without a noted press, as when the button went down before this mode began, there is no box
    // to pick from.
    if (std::exchange(committed_, false) || !pressedAt_) return;
    Pick(*std::exchange(pressedAt_, std::nullopt), event.at);
}

void AnnotationMoveTool::Pick(Point from, Point to) {
    PlotModel& plot = view_.Plot();
    const Box box = Box::Spanning(from, to);
    for (PlotPane& pane : plot.Panes()) {
        for (PendingAnnotation& shape : PickAnnotationsInRect(pane, box, !drag_)) {
            picked_.push_back(std::move(shape));
        }
    }
    // A plain click spans a box without size, which may catch nothing; the annotation under the
    // pointer is then taken instead.
    if (picked_.empty()) {
        if (const auto hit = FindAnnotationAt(plot, to, view_.TextMeasure())) {
            picked_.push_back(PickAnnotation(plot.Panes()[hit->pane], hit->index));
        }
    }
    // The offset starts at zero from here, so the picked shapes don't jump when the mouse first
    // moves.
    anchor_ = current_ = to;
    view_.Redraw();
}

// Replaces the picked originals by moved copies in one undo step. The flags are put aside, cleared
// for the snapshot and then set again by index, which works because no annotation is added or
// removed in between. The originals must go before the copies are added.
void AnnotationMoveTool::Commit() {
    PlotModel& plot = view_.Plot();
    // The snapshot shows them where they were, and not as picked.
    std::vector<std::vector<bool>> picks;
    for (PlotPane& pane : plot.Panes()) {
        picks.emplace_back();
        for (const PlotAnnotation& annotation : pane.annotations) {
            picks.back().push_back(annotation.picked);
        }
        ClearAnnotationPicks(pane);
    }
    plot.PushPlotUndo();
    for (std::size_t index = 0; index < plot.Panes().size(); ++index) {
        PlotPane& pane = plot.Panes()[index];
        for (std::size_t annotation = 0; annotation < pane.annotations.size(); ++annotation) {
            pane.annotations[annotation].picked = picks[index][annotation];
        }
        DeletePickedAnnotations(pane);
    }
    // Picked at (100, 50) and put down at (130, 40), the shapes move by (30, -10). Emptying
    // `picked_` lets the next press begin a new pick, and no further snapshot is taken, as the one
    // above covers them all.
    const Point offset = current_ - anchor_;
    for (const PendingAnnotation& shape : std::exchange(picked_, {})) {
        CommitAnnotation(plot, shape.Moved(offset));
    }
    view_.Redraw();
}

// The originals stay in their panes until Commit, so clearing the flags is enough to abandon a
// move.
void AnnotationMoveTool::Leave() {
    for (PlotPane& pane : view_.Plot().Panes()) ClearAnnotationPicks(pane);
    picked_.clear();
    view_.Redraw();
}

void AnnotationMoveTool::Paint(const PlotCanvas& canvas) const {
    if (pressedAt_ && picked_.empty()) DrawRubberBand(canvas, *pressedAt_, current_);
    const AnnotationMetrics metrics = view_.TextMeasure().ForAnnotations();
    for (const PendingAnnotation& shape : picked_) {
        DrawPending(canvas, shape.Moved(current_ - anchor_), metrics);
    }
}

}  // namespace vorna
