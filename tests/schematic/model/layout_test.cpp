/*
 * Checks how symbols, texts and pages take up room on a sheet: orientation arithmetic, text
 * measuring, bounds, placement of attribute windows and distances to shapes. The fixture's tests
 * read a small symbol, turn an instance of it and compare exact integer coordinates. Windows are
 * stored in the symbol's own coordinates, so expectations either pass through the instance's
 * transform or are given unturned. The y axis points down. Many expected numbers are built from
 * two sizes: 28 units for a line of text and 43 for the width of "abc" in the default font.
 */
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/layout/bounds.h"
#include "schematic/model/layout/distances.h"
#include "schematic/model/layout/text_metrics.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/records/sheet_operations.h"
#include "tests/schematic/support/model_fixture.h"

namespace vorna {
namespace {

using enum Justification;
using enum Orientation;

constexpr Orientation kAllOrientations[] = {R0, R90, R180, R270, M0, M90, M180, M270};

// Window 0 belongs to the instance name and window 3 to the value. The pins at y 0 and 64 reach
// beyond the rectangle, so they decide the length of the body.
class Layout : public ModelTest {
protected:
    Layout() {
        AddSymbol("part",
                  "RECTANGLE Normal -8 8 8 56\nWINDOW 0 16 16 Left 0\nWINDOW 3 16 48 Left 0\n"
                  "SYMATTR Value abc\nPIN 0 0 NONE 0\nPIN 0 64 NONE 0");
    }

    SymbolInstance Place(Orientation orientation) {
        SymbolInstance instance = Read("SYMBOL part 0 0 R0").instances[0];
        PlaceInstance(instance, {0, 0}, orientation);
        return instance;
    }
};

TEST(Orientations, ComposeAndInvertLikeTheirMatrices) {
    const Point point = {3, 7};
    for (const Orientation first : kAllOrientations) {
        EXPECT_EQ(InverseOrientPoint(OrientPoint(point, first), first), point);
        for (const Orientation second : kAllOrientations) {
            // Fixes the argument order: Compose(first, second) turns by first and then by second,
            // which matters once a mirror is involved.
            EXPECT_EQ(OrientPoint(point, Compose(first, second)),
                      OrientPoint(OrientPoint(point, first), second));
        }
    }
    EXPECT_EQ(Rotated(M270), M0);
    EXPECT_EQ(Mirrored(R90), M90);
}

TEST(Orientations, NamesAreReadLeniently) {
    RecordingHost host;
    EXPECT_EQ(OrientationFromName("mirror180", host), M180);
    // An unknown leading letter counts as unmirrored and keeps its angle, while an unknown angle
    // falls back to R0. The three reads leave two messages with the host.
    EXPECT_EQ(OrientationFromName("X90", host), R90);
    EXPECT_EQ(OrientationFromName("M45", host), R0);
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST(Orientations, ATurnedTextCoversTheTurnedBoxOfTheOriginal) {
    const TextExtent extent = {100, 20};
    for (const Justification code :
         {Left, Right, Top, Bottom, Center, VTop, VBottom, VRight, VLeft, VCenter}) {
        const Box box = TextBoxByJustification({0, 0}, extent, code);
        for (const Orientation orientation : kAllOrientations) {
            const Justification drawn = OrientJustification(code, orientation);
            // Turning can swap the smaller and larger corner, so Spanning has to sort them again
            // before the boxes compare equal.
            EXPECT_EQ(TextBoxByJustification({0, 0}, extent, drawn),
                      Box::Spanning(OrientPoint({box.x1, box.y1}, orientation),
                                    OrientPoint({box.x2, box.y2}, orientation)));
            EXPECT_EQ(UnorientJustification(drawn, orientation), code);
        }
    }
    // Unlike OrientJustification, this keeps Center at R90. There the 100 by 20 box becomes 20 by
    // 100, which needs a different code.
    EXPECT_EQ(OrientTextJustification(Center, R90), Center);
}

TEST_F(Layout, TextIsMeasuredByTheWidthTable) {
    EXPECT_EQ(MeasureSchematicText("", settings).width, 21);
    EXPECT_EQ(MeasureSchematicText("abc", settings).width, 43);
    // The blank line adds no height: 56 is two lines of 28.
    EXPECT_EQ(MeasureSchematicText("a\r\n\r\nb", settings).height, 56);
    settings.drafting.sansSerifFont = false;
    EXPECT_EQ(MeasureSchematicText("abc", settings).width, 58);
}

TEST_F(Layout, InstanceBoundsAddTheTurnedTextsToTheBody) {
    SymbolInstance instance = Place(R90);
    ComputeInstanceBounds(instance, settings);
    EXPECT_EQ(instance.bodyBounds, (Box{-64, -8, 0, 8}));
    // R90 takes (x, y) to (-y, x), so the value window at (16, 48) lands on (-48, 16). Its text
    // then runs down the sheet for 43 units, to 16 + 43 = 59.
    EXPECT_EQ(instance.bounds, (Box{-64, -8, 0, 16 + 43}));
}

TEST_F(Layout, SheetBoundsHoldWhatIsDrawn) {
    Sheet fresh;
    ComputeSheetBounds(fresh, context);
    EXPECT_EQ(fresh.bounds, (Box{-1, -1, 301, 501}));

    // The boxes are listed without the margin of one unit that Grown(1) adds below. "abc" centred
    // on 0 reaches 43 / 2 = 21 to either side, and the arc counts with its drawn quarter, not its
    // full circle.
    const std::pair<std::string_view, Box> cases[] = {
        {"FLAG 0 0 0", {-18, -18, 18, 18}},
        {"WIRE 0 0 16 0\nFLAG 0 0 abc", {-43 - 14, -28, 16, 28 + 28}},
        {"TEXT 0 0 Bottom 0 ;abc\\nabc", {-21, -56, 21, 0}},
        {"ARC Normal -10 -10 10 10 0 10 10 0", {0, 0, 10, 10}},
        {"WIRE 40000 0 40016 0", {40000, 0, 40016, 0}},
    };
    for (const auto& [text, box] : cases) EXPECT_EQ(Read(text).bounds, box.Grown(1)) << text;
    EXPECT_EQ(Read("WIRE 0 0 1001 0").width, 1004);

    // An empty page spans its whole size, and opening and saving it does not make it creep.
    Sheet empty = Read("SHEET 1 880 680");
    for (int pass = 0; pass < 2; ++pass) ComputeSheetBounds(empty, context);
    EXPECT_EQ(empty.bounds, (Box{-1, -1, 881, 681}));
    // The margin stays out of the page size: the bounds span 882 by 682 units, yet the page
    // remains 880 by 680.
    EXPECT_EQ(std::pair(empty.width, empty.height), std::pair(880, 680));
}

TEST_F(Layout, APartOnItsSideHasItsNameAboveAndItsValueBelow) {
    for (const Orientation orientation : {R90, R270, M90, M270}) {
        SymbolInstance instance = Place(orientation);
        AutoPlaceAttributeWindows(instance);
        const AttributeWindow name = *FindAttributeWindow(instance, AttributeId::InstName);
        const AttributeWindow value = *FindAttributeWindow(instance, AttributeId::Value);
        const Point middle = instance.transform.ToSheet({0, 32});
        // The offset of 8 is half the body's width, so both anchors lie on the long edges of the
        // turned body.
        EXPECT_EQ(instance.transform.ToSheet(name.position), (middle + Point{0, -8}));
        EXPECT_EQ(instance.transform.ToSheet(value.position), (middle + Point{0, 8}));
        EXPECT_EQ(OrientJustification(name.justification, orientation), Bottom);
        EXPECT_EQ(OrientJustification(value.justification, orientation), Top);
    }
}

TEST_F(Layout, TextsStayInReadingOrderOnAPartThatIsUpsideDown) {
    SymbolInstance before = Place(R180);
    AutoPlaceAttributeWindows(before);
    // The value takes the place of the symbol's name window. At R180 symbol y 16 is sheet y -16,
    // which lies below -48, so the value still reads second.
    EXPECT_EQ(FindAttributeWindow(before, AttributeId::Value)->position, (Point{16, 16}));

    // Unturned, or with its value hidden, a part keeps the windows of its symbol.
    SymbolInstance unturned = Place(R0);
    SymbolInstance hidden = Place(R180);
    SetInstanceAttributeWindow(hidden, AttributeId::Value, kHiddenWindow);
    for (SymbolInstance* instance : {&unturned, &hidden}) {
        AutoPlaceAttributeWindows(*instance);
        EXPECT_EQ(FindAttributeWindow(*instance, AttributeId::InstName)->position, (Point{16, 16}));
    }
    EXPECT_EQ(FindAttributeWindow(unturned, AttributeId::Value)->position, (Point{16, 48}));

    SymbolInstance after = before;
    EXPECT_FALSE(PlaceNewlyShownWindows(before, after, settings));
    SetInstanceAttribute(after, AttributeId::SpiceLine, "tol=1");
    SetInstanceAttributeWindow(after, AttributeId::SpiceLine, {{0, 0}, Center});
    EXPECT_TRUE(PlaceNewlyShownWindows(before, after, settings));
    // One text line further on: symbol y 16 - 28 = -12 is sheet y 12, below the value at -16.
    EXPECT_EQ(FindAttributeWindow(after, AttributeId::SpiceLine)->position, (Point{16, 16 - 28}));
}

TEST(Distances, AreSquaredAndEndNearTheShapesBox) {
    EXPECT_EQ(PointToSegmentDistanceSq({{0, 0}, {10, 0}}, {12, 1}), 5);
    // The true square is 9, but a point 3 units outside the segment's box is not measured, whereas
    // the 2 units of the case above still are.
    EXPECT_EQ(PointToSegmentDistanceSq({{0, 0}, {10, 0}}, {5, 3}), kFarAway);
    EXPECT_EQ(PointToSegmentDistanceSq({{0, 0}, {10, 10}}, {2, 8}), 18);
    EXPECT_EQ(PointToEllipseDistanceSq({{-20, -10}, {20, 10}}, {0, 0}), 100);
    EXPECT_EQ(PointToEllipseDistanceSq({{5, 5}, {5, 5}}, {6, 7}), 5);

    const GraphicArc lowerRightQuarter = {{-10, -10}, {10, 10}, {0, 10}, {10, 0}};
    EXPECT_EQ(PointToArcDistanceSq(lowerRightQuarter, {6, 8}), 0);
    // The point lies on the circle but off the drawn quarter, so the nearer arc end (0, 10)
    // counts: 100 + 100.
    EXPECT_EQ(PointToArcDistanceSq(lowerRightQuarter, {-10, 0}), 200);
}

}  // namespace
}  // namespace vorna
