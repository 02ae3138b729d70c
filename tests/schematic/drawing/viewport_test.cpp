/*
 * Checks the arithmetic between sheet and window: fitting, zooming, scrolling and resizing. Most
 * tests start from Fitted, which shows a known extent in a window of known size, and then compare
 * the visible rectangle with one worked out by hand.
 */
#include "schematic/drawing/viewport.h"

#include <gtest/gtest.h>

namespace vorna {
namespace {

// Fitting depends on both the window size and the extent, so ZoomToFit comes last.
Viewport Fitted(const Box& extent, QSize window) {
    Viewport viewport;
    viewport.Resize(window);
    viewport.SetExtent(extent);
    viewport.ZoomToFit();
    return viewport;
}

TEST(ViewTransform, TruncatesTowardZeroAndSnapsToTheNearestGridPoint) {
    // Consistent with adding a half before truncating: -1.7 + 0.5 = -1.2 gives -1, and 1.7 + 0.5 =
    // 2.2 gives 2.
    EXPECT_EQ(ViewTransform().ToDevice(QPointF(-1.7, 1.7)), QPoint(-1, 2));
    // On a grid of 16, 23 is nearest to 16, while -24 lies midway between two points and goes to
    // the lower one.
    EXPECT_EQ(SnapToGrid({23, -24}, kPartGrid), (Point{16, -32}));
}

TEST(Viewport, CentresASmallSheetAtTheLargestScale) {
    const Viewport viewport = Fitted({-6, -6, 886, 686}, {5000, 4000});
    // The sheet is 892 by 692, so the window would allow a scale of about 5.6; the limit is 5.
    EXPECT_EQ(viewport.Transform().scale, 5);
    EXPECT_EQ(viewport.Transform().ToDevice(Point{440, 340}), QPoint(2500, 2000));
    EXPECT_FALSE(viewport.CanScroll());
    EXPECT_FALSE(viewport.CanZoomToFit());
}

TEST(Viewport, ResizingDoesNotDrift) {
    Viewport viewport = Fitted({0, 0, 3001, 2003}, {800, 600});
    viewport.ZoomTo({1000, 700, 1777, 1111});
    const Box before = viewport.VisibleRect();
    for (int step = 0; step < 50; ++step) viewport.Resize({533 + step, 811 - step});
    // An empty window must not spoil the view, which has to return exactly once the old size is
    // back.
    viewport.Resize({0, 0});
    viewport.Resize({800, 600});
    EXPECT_EQ(viewport.VisibleRect(), before);
}

TEST(Viewport, ZoomBackGrowsByHalfUpToThreeExtents) {
    Viewport viewport = Fitted({0, 0, 400, 200}, {400, 200});
    viewport.ZoomBack();
    // Both sides grow by half about the centre (200, 100): 400 becomes 600 and 200 becomes 300.
    EXPECT_EQ(viewport.VisibleRect(), (Box{-100, -50, 500, 250}));
    for (int step = 0; step < 5; ++step) viewport.ZoomBack();
    // A third step would reach 1.5 * 1.5 * 1.5 = 3.375 extents and is held at 3, which is 1200 by
    // 600.
    EXPECT_EQ(viewport.VisibleRect(), (Box{-400, -200, 800, 400}));
    EXPECT_FALSE(viewport.CanZoomBack());
}

TEST(Viewport, AClickZoomsInTwofold) {
    Viewport viewport = Fitted({0, 0, 400, 200}, {400, 200});
    viewport.ZoomInAt({200, 100});
    EXPECT_EQ(viewport.VisibleRect(), (Box{100, 50, 300, 150}));
}

TEST(Viewport, TheWheelMovesEverySide) {
    const Box whole = {0, 0, 1000, 800};
    const std::pair<Qt::KeyboardModifiers, int> cases[] = {
        {Qt::NoModifier, 40},
        {Qt::ControlModifier, 5},
        {Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const auto& [modifiers, growth] : cases) {
        Viewport viewport = Fitted(whole, {1000, 800});
        // 120 is one notch of an ordinary wheel. A plain notch moves each side out by 40 units, so
        // the height goes from 800 to 880.
        viewport.ZoomByWheel(120, modifiers);
        EXPECT_EQ(viewport.VisibleRect().Height(), whole.Grown(growth).Height());
    }
    Viewport viewport = Fitted(whole, {1000, 800});
    // Thirty notches of 40 units would carry the sides past each other; the view must stay upright
    // and keep its centre.
    viewport.ZoomByWheel(-120 * 30, {});
    EXPECT_GT(viewport.Transform().scale, 1);
    EXPECT_TRUE(viewport.VisibleRect().Contains({500, 400}));
}

TEST(Viewport, ScrollingLeavesTheExtentOnlyAfterZoomingOut) {
    Viewport viewport = Fitted({0, 0, 1000, 800}, {500, 400});
    viewport.ZoomTo({250, 200, 750, 600});
    viewport.ScrollBy({-9999, 9999});
    // The scroll is stopped at the extent, so the lower left corner of the window shows the lower
    // left corner of the sheet.
    EXPECT_EQ(viewport.Transform().ToSheet(QPointF(0, 400)), (Point{0, 800}));
    viewport.ZoomByWheel(120, {});
    viewport.ScrollBy({-9999, 0});
    // Once zoomed out, the view may go beyond the extent, here by one extent width to the left.
    EXPECT_EQ(viewport.VisibleRect().x1, -1000);
}

}  // namespace
}  // namespace vorna
