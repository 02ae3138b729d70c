/*
 * Checks how annotations are placed, hit, picked, moved and labelled. Shapes are added in pixels
 * and stored in axis values, and Pixels converts them back, so a changed axis shows up as a
 * changed pixel. The expected numbers rest on a plot whose right edge is at x = 1100 and on the
 * fixed text sizes in metrics.
 */
#include "waveform/viewer/model/annotations.h"

#include "tests/waveform/viewer/model/plot_fixture.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {
namespace {

class PlotAnnotations : public PlotTest {
protected:
    // Voltages use the first vertical axis and currents the second.
    void SetUp() override { Show(StepResponse(), {"V(out)", "I(R1)"}); }

    // The unit "-" is a filler: the new shape follows the pane's annotationUnit.
    void Draw(AnnotationKind kind, Point start, Point end) {
        AddAnnotation(Pane(), {{.kind = kind, .unit = "-", .text = "note"}, start, end});
    }
    PendingAnnotation Pixels(std::size_t index) {
        return AnnotationInPixels(Pane(), Pane().annotations.at(index));
    }

    // Eight pixels per character, whatever the font, keeps label positions predictable.
    const AnnotationMetrics metrics{
        8, {8, 16}, [](std::string_view text) { return 8 * static_cast<int>(text.size()); }};
};

TEST_F(PlotAnnotations, FollowTheAxisOfTheirUnit) {
    Pane().annotationUnit = "A";
    Draw(AnnotationKind::Line, {300, 450}, {500, 350});
    Pane().yAxes[0].high *= 4;
    EXPECT_EQ(Pixels(0).start, (Point{300, 450}));
    Pane().yAxes[1].high *= 2;
    // The point stood 100 pixels above the plot's bottom at 550. Doubling the range halves that to
    // 50.
    EXPECT_EQ(Pixels(0).start, (Point{300, 500}));
    // Keeps the pixel and recomputes the value: a tenth of the height on an axis now reaching 4 V
    // is 0.4.
    RetargetAnnotation(Pane(), Pane().annotations[0], "V");
    EXPECT_EQ(Pixels(0).start, (Point{300, 500}));
    EXPECT_NEAR(Pane().annotations[0].y1, 0.4, 1e-9);
}

TEST_F(PlotAnnotations, AreHitOnTheirOutlines) {
    using enum AnnotationKind;
    Draw(Text, {900, 100}, {});
    Draw(Circle, {600, 200}, {700, 300});
    Draw(Rectangle, {200, 200}, {300, 300});
    Draw(Arrow, {500, 400}, {400, 400});
    // Both arrow points lie 5 pixels off the shaft. Only the one near the tip at x = 400 hits, on
    // the barbs.
    const std::pair<Point, std::optional<AnnotationKind>> cases[] = {
        {{910, 105}, Text},      {{600, 250}, Circle}, {{650, 250}, std::nullopt},
        {{302, 250}, Rectangle}, {{415, 405}, Arrow},  {{485, 405}, std::nullopt}};
    for (const auto& [point, kind] : cases) {
        const auto hit = HitTestAnnotation(Pane(), point, metrics);
        EXPECT_EQ(hit ? std::optional(Pane().annotations[*hit].kind) : std::nullopt, kind);
    }
    // An arrow without length has no direction.
    EXPECT_EQ(ArrowBarbs({5, 5}, {5, 5}, 8), std::nullopt);
}

TEST_F(PlotAnnotations, DragTakesOneEndAndMoveOnlyWholeShapes) {
    Draw(AnnotationKind::Line, {300, 450}, {500, 350});
    const Box aroundEnd{490, 340, 510, 360};
    // The box holds just one end, so asking for whole shapes finds nothing.
    EXPECT_TRUE(PickAnnotationsInRect(Pane(), aroundEnd, true).empty());
    const PendingAnnotation moved =
        PickAnnotationsInRect(Pane(), aroundEnd, false).at(0).Moved({9, 9});
    // Saved while the line is picked, yet undo must bring it back unpicked.
    plot.PushPlotUndo();
    DeletePickedAnnotations(Pane());
    AddAnnotation(Pane(), moved);
    EXPECT_EQ(Pixels(0).start, (Point{300, 450}));
    EXPECT_EQ(Pixels(0).end, (Point{509, 359}));
    plot.UndoPlot();
    EXPECT_FALSE(Pane().annotations.at(0).picked);
}

TEST_F(PlotAnnotations, ACursorLabelStaysInsideThePlot) {
    AttachCursor(plot, Pane(), 0, 0);
    DragCursor(plot, Pane(), 0, 1100);
    AddCursorPositionLabel(Pane(), Cursor(), 1, metrics);
    EXPECT_EQ(Pixels(0).end, (Point{1100, 53}));
    EXPECT_EQ(Pixels(1).text, "5ms,993.262mV");
    // The 13 characters are 104 pixels wide, so the label's middle sits 52 + 8 pixels inside the
    // right edge.
    EXPECT_EQ(Pixels(1).start, (Point{1100 - 52 - 8, 53 + 32 + 8}));
}

}  // namespace
}  // namespace vorna
