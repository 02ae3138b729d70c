/*
 * Converts annotations between plot units, in which a pane stores them, and pixels, in which they
 * are drawn, hit and dragged. Picking only flags the stored annotation and hands out a pixel copy
 * that says which of its points follow the mouse. The copy can be moved and added as a new
 * annotation, while the flagged original stays in the pane until it is deleted or its flag is
 * cleared. An annotation's unit decides which vertical axis converts it.
 */
#include "waveform/viewer/model/annotations.h"

#include "schematic/model/layout/distances.h"
#include "waveform/viewer/model/cursors/cursor_motion.h"

namespace vorna {
namespace {

// Twenty degrees to either side of the shaft, in radians.
constexpr double kBarbAngle = 20 / kDegreesPerRadian;

PlotAnnotation InPlotUnits(const PlotPane& pane, const PendingAnnotation& pending) {
    const AxisMap x = pane.XMap();
    const AxisMap y = pane.YMap(pane.AxisIndexOfUnit(pending.unit));
    // A text has only its centre, which is stored as both points; whatever `end` holds is ignored.
    const Point end = pending.kind == AnnotationKind::Text ? pending.start : pending.end;
    return {pending, x.ToValue(pending.start.x), y.ToValue(pending.start.y), x.ToValue(end.x),
            y.ToValue(end.y)};
}

bool IsBetween(int a, int value, int b) {
    return std::min(a, b) < value && value < std::max(a, b);
}

// A point must be near one edge and strictly between the two edges that cross it. With corners
// (10,10) and (50,40) and a tolerance of 4, (12,25) hits the left edge, while (8,8) lies between
// neither pair and misses.
bool IsOnOutline(Point a, Point b, Point point, int tolerance) {
    const auto near = [tolerance](int value, int edge1, int edge2) {
        return std::abs(value - edge1) < tolerance || std::abs(value - edge2) < tolerance;
    };
    return (near(point.x, a.x, b.x) && IsBetween(a.y, point.y, b.y)) ||
           (near(point.y, a.y, b.y) && IsBetween(a.x, point.x, b.x));
}

bool IsHit(const PendingAnnotation& shape, Point point, const AnnotationMetrics& metrics) {
    const int tolerance = metrics.halfLabelHeight / 2;
    const auto onLineToEnd = [&](Point from) {
        return PointToSegmentDistanceSq({from, shape.end}, point) < tolerance;
    };
    switch (shape.kind) {
        case AnnotationKind::Line: return onLineToEnd(shape.start);
        case AnnotationKind::Arrow: {
            const auto barbs = ArrowBarbs(shape.start, shape.end, metrics.halfLabelHeight);
            // Both barbs end at the arrow's tip, so the test for the shaft serves for them too. An
            // arrow without length has no barbs and is tested by its shaft alone.
            return onLineToEnd(shape.start) || (barbs && std::ranges::any_of(*barbs, onLineToEnd));
        }
        case AnnotationKind::Rectangle:
            return IsOnOutline(shape.start, shape.end, point, tolerance);
        case AnnotationKind::Circle:
            return PointToEllipseDistanceSq({shape.start, shape.end}, point) < tolerance;
        case AnnotationKind::Text:
            return metrics.TextBox(shape.start, shape.text).Grown(-1).Contains(point);
    }
    return false;
}

/// "1ms,632.121mV"
std::string PositionText(const PlotPane& pane, const PlotCursor& cursor, const PlotAxis& axis) {
    const Notation notation = pane.Data().options.notation;
    const double value = axis.mode == AxisMode::Decibel ? DecibelsOf(cursor.value) : cursor.value;
    return FormatValueWithSuffix(cursor.plottedX, pane.xAxis.unitText, notation) + "," +
           FormatValueWithSuffix(value, TrimTrailingBlanks(axis.unitText), notation);
}

}  // namespace

// Works on a copy, so an offset counts from where the drag began and not from the last position.
// If just one point follows, the shape is stretched instead of moved.
PendingAnnotation PendingAnnotation::Moved(Point offset) const {
    PendingAnnotation moved = *this;
    if (startFollows) moved.start += offset;
    if (endFollows) moved.end += offset;
    return moved;
}

Box AnnotationMetrics::TextBox(Point centre, std::string_view text) const {
    // Whole-number halves: a text 41 wide and 12 high gets a box from 20 left to 20 right of the
    // centre, and from 6 above to 6 below.
    const Point half{textWidth(text) / 2, letter.height / 2};
    return Box::Spanning(centre - half, centre + half);
}

std::optional<std::array<Point, 2>> ArrowBarbs(Point start, Point end, int halfLabelHeight) {
    if (start == end) return std::nullopt;
    // The angle points from the tip back to the start, so the barbs lie beside the shaft. From
    // (0,0) to (100,0) with a half height of 6 the angle is 180 degrees and the length 12, which
    // puts the barbs at (89,-4) and (89,4).
    const double shaftAngle = std::atan2(start.y - end.y, start.x - end.x);
    const auto barb = [&](double angle) {
        const double length = 2.0 * halfLabelHeight;
        return end +
               Point{RoundToInt(length * std::cos(angle)), RoundToInt(length * std::sin(angle))};
    };
    return std::array{barb(shaftAngle + kBarbAngle), barb(shaftAngle - kBarbAngle)};
}

std::string DefaultAnnotationUnit(const PlotPane& pane) {
    return pane.yAxes[pane.AxisIndexOfUnit(pane.annotationUnit)].unitText;
}

PendingAnnotation AnnotationInPixels(const PlotPane& pane, const PlotAnnotation& annotation) {
    const AxisMap x = pane.XMap();
    const AxisMap y = pane.YMap(pane.AxisIndexOfUnit(annotation.unit));
    return {annotation,
            {x.ToPixel(annotation.x1), y.ToPixel(annotation.y1)},
            {x.ToPixel(annotation.x2), y.ToPixel(annotation.y2)}};
}

void AddAnnotation(PlotPane& pane, const PendingAnnotation& pending) {
    PendingAnnotation added = pending;
    // This must come before the conversion, which finds the vertical axis by the unit. Any unit
    // that begins with the placeholder counts as the placeholder.
    if (added.unit.starts_with(kDefaultAxisName)) added.unit = DefaultAnnotationUnit(pane);
    // An arrow added here does not keep palette entry 0; it gets entry 1.
    if (added.kind == AnnotationKind::Arrow && added.colorIndex == 0) added.colorIndex = 1;
    pane.InsertAnnotation(InPlotUnits(pane, added));
}

void RetargetAnnotation(const PlotPane& pane, PlotAnnotation& annotation, std::string unit) {
    // Both axes are looked up before `unit` is moved from. If they are the same, only the text of
    // the unit changes and the values stay.
    const std::size_t oldAxis = pane.AxisIndexOfUnit(annotation.unit);
    const std::size_t newAxis = pane.AxisIndexOfUnit(unit);
    annotation.unit = std::move(unit);
    if (oldAxis == newAxis) return;
    // Each value goes through its position on the screen: 5 on a linear axis from 0 to 10 is
    // halfway up, and becomes 50 on one from 0 to 100.
    for (double* y : {&annotation.y1, &annotation.y2}) {
        *y = pane.YMap(newAxis).ToValue(pane.YMap(oldAxis).ToPosition(*y));
    }
}

std::optional<std::size_t> HitTestAnnotation(const PlotPane& pane, Point point,
                                             const AnnotationMetrics& metrics) {
    using enum AnnotationKind;
    // The order of the kinds decides between overlapping shapes: a line wins over a text on top of
    // it. Within a kind the lowest index wins. Picked annotations are passed over, as their copies
    // are already in use.
    for (const AnnotationKind kind : {Line, Arrow, Circle, Rectangle, Text}) {
        for (std::size_t index = 0; index < pane.annotations.size(); ++index) {
            const PlotAnnotation& annotation = pane.annotations[index];
            if (annotation.kind != kind || annotation.picked) continue;
            if (IsHit(AnnotationInPixels(pane, annotation), point, metrics)) return index;
        }
    }
    return std::nullopt;
}

std::vector<PendingAnnotation> PickAnnotationsInRect(PlotPane& pane, Box box, bool wholeOnly) {
    // Points on the left or top edge of the box do not count as inside.
    const Box inside{box.x1 + 1, box.y1 + 1, box.x2, box.y2};
    std::vector<PendingAnnotation> picked;
    for (PlotAnnotation& annotation : pane.annotations) {
        PendingAnnotation pending = AnnotationInPixels(pane, annotation);
        pending.startFollows = inside.Contains(pending.start);
        pending.endFollows = inside.Contains(pending.end);
        // Sets the flag either way, so an earlier pick outside the box is dropped. Without
        // `wholeOnly` a line with one end inside is picked with just that end following.
        annotation.picked = wholeOnly ? pending.startFollows && pending.endFollows
                                      : pending.startFollows || pending.endFollows;
        if (annotation.picked) picked.push_back(std::move(pending));
    }
    return picked;
}

// Both points follow, so the annotation moves as a whole. Other picks stay, and the index must be
// valid.
PendingAnnotation PickAnnotation(PlotPane& pane, std::size_t index) {
    PendingAnnotation pending = AnnotationInPixels(pane, pane.annotations[index]);
    pane.annotations[index].picked = pending.startFollows = pending.endFollows = true;
    return pending;
}

// Brings the annotations back within reach of HitTestAnnotation.
void ClearAnnotationPicks(PaneSettings& pane) {
    for (PlotAnnotation& annotation : pane.annotations) annotation.picked = false;
}

void DeletePickedAnnotations(PlotPane& pane) {
    std::erase_if(pane.annotations, std::mem_fn(&PlotAnnotation::picked));
}

void AddCursorPositionLabel(PlotPane& pane, const PlotCursor& cursor, std::size_t colorIndex,
                            const AnnotationMetrics& metrics) {
    const PlotAxis& axis = pane.yAxes[CursorAxis(pane, cursor)];
    const std::string text = PositionText(pane, cursor, axis);
    const Point point = CursorPixel(pane, cursor);

    // Above and to the right of the point, unless that leaves the plot.
    const Box& plot = pane.layout.plotRect;
    const int halfWidth = metrics.textWidth(text) / 2;
    // With a text 100 wide and letters 8 wide, the reach is 58, so the text starts one letter to
    // the right of the point. At x 700 in a plot that ends at 800 it would run to 808, so its
    // centre goes to 642 instead.
    const int reach = halfWidth + metrics.letter.width;
    const int height = metrics.letter.height;
    const int column = point.x + (point.x + reach + halfWidth > plot.x2 ? -reach : reach);
    // Three letter heights are needed above the point: two for the arrow and one for the text. If
    // they do not fit, both go below.
    const int away = point.y - 3 * height < plot.y1 ? 1 : -1;
    const Point tail{column, point.y + away * 2 * height};
    const Point centre{column, tail.y + away * (height / 2)};

    AnnotationLook look{AnnotationKind::Arrow, LineStyle::Solid, colorIndex, axis.unitText, ""};
    PlotAnnotation arrow = InPlotUnits(pane, {look, tail, point});
    // The tip takes the cursor's own values, since the way through whole pixels has rounded them.
    arrow.x2 = pane.EyeFoldX(cursor.plottedX);
    arrow.y2 = cursor.value;
    // Inserted directly, because AddAnnotation would convert from pixels again and lose the exact
    // tip.
    pane.InsertAnnotation(std::move(arrow));

    look.kind = AnnotationKind::Text;
    look.text = text;
    AddAnnotation(pane, {look, centre, centre});
}

}  // namespace vorna
