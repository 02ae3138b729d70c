/// Which part of a drawing a window shows: fitting, zooming and scrolling, without any widget.
#pragma once

#include <QSize>

#include "schematic/drawing/view_transform.h"

namespace vorna {

/// The scale follows from the area that was last asked for, never from the one that is shown, so
/// resizing the window any number of times does not make the picture drift.
class Viewport {
public:
    /// In pixels. `maximum` is 0 when all that can be reached is in view.
    struct ScrollRange {
        int position = 0;
        int maximum = 0;
    };

    const ViewTransform& Transform() const { return transform_; }

    /// An empty size is ignored.
    void Resize(QSize size);
    /// Scrolling goes this much further right and down, past the bars that cover those edges.
    void SetScrollBarThickness(int pixels) { barThickness_ = pixels; }

    /// The area that holds the drawing. Changing it keeps the scale.
    const Box& Extent() const { return extent_; }
    void SetExtent(const Box& extent);

    /// The part of the reachable area that lies under the window.
    Box VisibleRect() const;

    bool CanZoomToFit() const { return freePan_ || asked_ != extent_; }
    bool CanZoomBack() const { return VisibleRect() != FreeArea(); }
    bool CanScroll() const;

    void ZoomToFit();
    /// Shows one and a half times the width and height.
    void ZoomBack();
    void ZoomTo(const Box& area);
    /// Shows half the width and height around the point, but nothing that was out of view.
    void ZoomInAt(Point point);
    /// `delta` is 120 for each notch away from the user, which zooms out.
    void ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers);

    ScrollRange Scrolling(Qt::Orientation axis) const;
    void ScrollBy(QPoint pixels);
    void ScrollToSheetPoint(Point point);

private:
    /// The extent with its own size added on every side.
    Box FreeArea() const;
    Box ReachableArea() const { return freePan_ ? FreeArea() : extent_; }
    /// By how many pixels the reachable area exceeds the window.
    int Overflow(Qt::Orientation axis) const;
    void ComputeTransforms();

    QSize size_{100, 100};
    int barThickness_ = 0;
    Box extent_{0, 0, 100, 100};
    Box asked_ = extent_;
    QPointF centre_ = CentreOf(extent_);
    bool freePan_ = false;  ///< Set by zooming out, cleared by fitting.
    ViewTransform transform_;
};

}  // namespace vorna
