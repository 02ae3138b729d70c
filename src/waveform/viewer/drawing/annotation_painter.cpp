/*
 * Draws a pane's annotations, or a single one, in pixels. DrawAnnotations clips to the plot
 * rectangle, converts each annotation that is not picked to pixels and passes it to
 * DrawAnnotation, which chooses the pen, places text itself and leaves the other kinds to
 * DrawShape. Both save and restore the painter, so the clip, pen, half-pixel shift and smoothing
 * set here do not reach what is drawn afterwards.
 */
#include "waveform/viewer/drawing/annotation_painter.h"

#include <QPainter>
#include <numbers>

#include "base/numeric.h"
#include "platform/qt_geometry.h"
#include "waveform/viewer/drawing/curve_stroke.h"
#include "waveform/viewer/drawing/plot_canvas.h"

namespace vorna {
namespace {

/// Zooming in can put the ends of a line millions of pixels away.
void DrawVisibleLine(QPainter& painter, QPointF from, QPointF to) {
    const QRectF bounds = painter.hasClipping() ? painter.clipBoundingRect() : painter.window();
    // A segment wholly outside the bounds gives no value and is skipped.
    if (const auto visible = ClipSegment({from, to}, bounds)) painter.drawLine(*visible);
}

/// Thirty-two chords, with the mean of the two half axes as radius, in the default pen.
void DrawCircleAsPolygon(const PlotCanvas& canvas, Point corner1, Point corner2) {
    constexpr int kChords = 32;
    const Point centre{(corner1.x + corner2.x) / 2, (corner1.y + corner2.y) / 2};
    // Corners (0, 0) and (40, 20) have half axes 20 and 10, so the radius is 60 / 4 = 15 around
    // (20, 10).
    const int radius = (corner2.x + corner2.y - corner1.x - corner1.y) / 4;
    QPolygon polygon;
    // The loop includes kChords itself: the 33rd point repeats the first, because a polyline does
    // not close by itself.
    for (int chord = 0; chord <= kChords; ++chord) {
        const double angle = 2 * std::numbers::pi * chord / kChords;
        polygon << QPoint(RoundToInt(centre.x + radius * std::cos(angle)),
                          RoundToInt(centre.y + radius * std::sin(angle)));
    }
    canvas.Painter().setPen(canvas.FinePen(canvas.AnnotationColor(0)));
    canvas.Painter().drawPolyline(polygon);
}

void DrawShape(const PlotCanvas& canvas, const PendingAnnotation& shape) {
    QPainter& painter = canvas.Painter();
    const QPointF start = ToQPoint(shape.start);
    const QPointF end = ToQPoint(shape.end);
    if (shape.kind == AnnotationKind::Circle && canvas.LacksEllipses()) {
        DrawCircleAsPolygon(canvas, shape.start, shape.end);
    } else if (shape.kind == AnnotationKind::Circle) {
        painter.drawEllipse(QRectF(start, end).normalized());
    } else if (shape.kind == AnnotationKind::Rectangle) {
        // Each of the two remaining corners is joined to both given ones, which makes the four
        // sides. Every side is clipped on its own, so one that crosses the plot is drawn even if
        // its ends are far outside.
        for (const QPointF corner : {QPointF(start.x(), end.y()), QPointF(end.x(), start.y())}) {
            DrawVisibleLine(painter, start, corner);
            DrawVisibleLine(painter, corner, end);
        }
    } else {
        DrawVisibleLine(painter, start, end);
    }
    // The shaft of an arrow was already drawn as a plain line above. Without barbs it stays that
    // line.
    if (shape.kind != AnnotationKind::Arrow) return;
    if (const auto barbs = ArrowBarbs(shape.start, shape.end, canvas.TextHeight() / 2)) {
        for (const Point barb : *barbs) DrawVisibleLine(painter, end, ToQPoint(barb));
    }
}

}  // namespace

void DrawAnnotation(const PlotCanvas& canvas, const PendingAnnotation& annotation) {
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setPen(canvas.FinePen(canvas.AnnotationColor(annotation.colorIndex),
                                  PenStyleOf(annotation.lineStyle)));
    if (annotation.kind == AnnotationKind::Text) {
        canvas.DrawText(ToQPoint(annotation.start), annotation.text, Qt::AlignCenter);
    } else {
        if (canvas.IsScreen()) painter.translate(0.5, 0.5);  // Through the middles of the pixels.
        painter.setRenderHint(QPainter::Antialiasing);
        DrawShape(canvas, annotation);
    }
    painter.restore();
}

void DrawAnnotations(const PlotCanvas& canvas, const PlotPane& pane) {
    // What a zoom leaves outside the plot would lie over the labels and the other panes.
    QPainter& painter = canvas.Painter();
    painter.save();
    // The extra pixel keeps the last column and row, where the frame's right and bottom lines run.
    // A clip that is already set is narrowed, not replaced.
    painter.setClipRect(ToQRectF(pane.layout.plotRect).adjusted(0, 0, 1, 1),
                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    for (const PlotAnnotation& annotation : pane.annotations) {
        if (!annotation.picked) DrawAnnotation(canvas, AnnotationInPixels(pane, annotation));
    }
    painter.restore();
}

}  // namespace vorna
