/// The geometry of a pane's annotations: between plot units and pixels, hit tests and picking.
#pragma once

#include <array>
#include <optional>

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// As the unit of a new annotation: whichever is the default of the pane that gets it.
inline constexpr std::string_view kDefaultAxisName = "-";

/// An annotation in pixels, as it is drawn or while it follows the mouse.
struct PendingAnnotation : AnnotationLook {
    Point start;  ///< The centre of a text.
    Point end;
    bool startFollows = false;
    bool endFollows = false;

    /// With the points that follow the mouse moved by an offset.
    PendingAnnotation Moved(Point offset) const;
};

/// What the window's font makes of annotations.
struct AnnotationMetrics {
    int halfLabelHeight = 0;
    LabelSize letter;  ///< Of "X".
    TextWidthFunction textWidth;

    Box TextBox(Point centre, std::string_view text) const;
};

/// The ends of the two barbs at `end`; nothing for an arrow without length.
std::optional<std::array<Point, 2>> ArrowBarbs(Point start, Point end, int halfLabelHeight);

std::string DefaultAnnotationUnit(const PlotPane& pane);

PendingAnnotation AnnotationInPixels(const PlotPane& pane, const PlotAnnotation& annotation);
void AddAnnotation(PlotPane& pane, const PendingAnnotation& pending);

/// Ties it to the axis of another unit, while it keeps its place on the screen.
void RetargetAnnotation(const PlotPane& pane, PlotAnnotation& annotation, std::string unit);

/// An index into `annotations`.
std::optional<std::size_t> HitTestAnnotation(const PlotPane& pane, Point point,
                                             const AnnotationMetrics& metrics);

/// Marks those that have a point inside the box, or both points if `wholeOnly`, and returns them.
std::vector<PendingAnnotation> PickAnnotationsInRect(PlotPane& pane, Box box, bool wholeOnly);
PendingAnnotation PickAnnotation(PlotPane& pane, std::size_t index);
void ClearAnnotationPicks(PaneSettings& pane);
void DeletePickedAnnotations(PlotPane& pane);

/// Adds a text with the position of a shown cursor, and an arrow from it to the cursor.
void AddCursorPositionLabel(PlotPane& pane, const PlotCursor& cursor, std::size_t colorIndex,
                            const AnnotationMetrics& metrics);

}  // namespace vorna
