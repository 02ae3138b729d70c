/*
 * Draws flags, texts, arcs and junctions into an off-screen image and compares the box around the
 * visible pixels with the expected one. InkOf does this for any drawing callback, and the helpers
 * for flags and texts place their item at the sheet origin, so the boxes are relative to the point
 * where the item is attached. The settings are shared with the drawing code, so a test changes
 * them before it draws. The remaining tests cover the find command, the grid spacing and the text
 * put on the clipboard.
 */
#include "schematic/drawing/sheet_drawing.h"

#include "platform/output/clipboard.h"
#include "schematic/drawing/flag_drawing.h"
#include "schematic/drawing/model_services.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/drawing/tabbed_text_block.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

// The worst deviation of the four edges, so that a test can allow for smoothing with a single
// tolerance.
int LargestDifference(const Box& a, const Box& b) {
    return std::max({std::abs(a.x1 - b.x1), std::abs(a.y1 - b.y1), std::abs(a.x2 - b.x2),
                     std::abs(a.y2 - b.y2)});
}

class DrawingTest : public GuiTest {
protected:
    /// The box around all that is drawn at scale 1, in sheet units.
    Box InkOf(const std::function<void(SheetPainter&)>& draw) {
        // The sheet origin lies in the middle of the image, which covers -200 to 199. Ink beyond
        // that is cut off and would make the box too small.
        constexpr int kReach = 200;
        QImage image(2 * kReach, 2 * kReach, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            SheetPainter sheetPainter(painter, {1, {kReach, kReach}}, services.Context());
            draw(sheetPainter);
        }
        Box ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Alpha alone tells ink from background, since the image starts out transparent.
                // Faint smoothed edges, at 100 of 255 or less, do not count.
                if (qAlpha(image.pixel(x, y)) > 100) ink.Extend(Point{x - kReach, y - kReach});
            }
        }
        return ink;
    }

    Box InkOfFlag(std::string name, DirectionMask mask, PortKind kind = PortKind::None) {
        return InkOf([&](SheetPainter& painter) { DrawFlag(painter, {{}, name, kind, mask}); });
    }

    Box InkOfText(std::string text, Justification justification) {
        return InkOf([&](SheetPainter& painter) {
            DrawSheetText(painter, {{}, justification, text});
        });
    }

    ModelServices& services = context.Shared<ModelServices>();
};

TEST_F(DrawingTest, GroundAndCommonGlyphsTurnWithTheirWire) {
    // The mask names the side on which the wire leaves, and y grows downwards: with the wire up,
    // ground occupies 0 to 18, below the point. The common glyph lies the other way round, and its
    // name matches in either case.
    const std::tuple<const char*, DirectionMask, Box> cases[] = {
        {"0", kDirectionUp, {-18, 0, 18, 18}},       {"0", kDirectionDown, {-18, -18, 18, 0}},
        {"gnd", kDirectionRight, {-18, -18, 0, 18}}, {"0", kDirectionLeft, {0, -18, 18, 18}},
        {"COM", kDirectionUp, {-18, -18, 18, 0}},    {"com", kDirectionDown, {-18, 0, 18, 18}},
    };
    for (const auto& [name, mask, box] : cases) {
        EXPECT_LE(LargestDifference(InkOfFlag(name, mask), box), 1) << name << ' ' << mask;
    }
}

TEST_F(DrawingTest, ProjectGlyphsNeedTheirDirection) {
    settings.modes.project = ProjectMode::Drx;
    // Each project net names the glyph to draw for it. The glyph appears only for the direction it
    // is made for; otherwise the net is drawn by name, which the height over 50 shows, as the
    // glyph is only 18 high.
    services.Project().globalNets = {{'c', "EARTH"}, {'q', "VDD"}};
    EXPECT_EQ(InkOfFlag("EARTH", kDirectionUp), (Box{-18, 0, 18, 12}));
    EXPECT_EQ(InkOfFlag("VDD", kDirectionDown), (Box{-18, -18, 18, 0}));
    EXPECT_GT(InkOfFlag("VDD", kDirectionUp).Height(), 50) << "the boxed name instead";
}

TEST_F(DrawingTest, LabelsAndPortsLieAwayFromTheirWire) {
    EXPECT_GT(InkOfFlag("name", kDirectionUp).y1, 0);
    EXPECT_LT(InkOfFlag("name", kDirectionDown).y2, 0);
    EXPECT_GT(InkOfFlag("name", kDirectionLeft).x1, 0);
    EXPECT_LT(InkOfFlag("name", kDirectionRight).x2, 0);
    const Box in = InkOfFlag("name", kDirectionLeft | kDirectionUp, PortKind::In);
    // The length of a port depends on the width of its name, so x2 is left out of the comparison.
    EXPECT_EQ((Box{in.x1, in.y1, 0, in.y2}), (Box{0, -14, 0, 14}));
    EXPECT_EQ(InkOfFlag("name", kDirectionLeft, PortKind::BiDir).x2, in.x2 + 14);
}

TEST_F(DrawingTest, TextsFillTheBoxesThatHitTestsUse) {
    using enum Justification;
    const SchematicFont font(settings.drafting, 1);
    for (const auto code :
         {Left, Right, Top, Bottom, Center, VTop, VBottom, VRight, VLeft, VCenter}) {
        SCOPED_TRACE(JustificationName(code));
        // Ink does not fill a text box exactly, hence the tolerance. The capital, the descender
        // and the bar in the text reach for its upper and lower edges.
        EXPECT_LE(LargestDifference(InkOfText("Wg|W", code), font.TextBox({}, code, "Wg|W")), 6);
    }
    const Box twoLines = InkOfText("one\r\ntwo", Bottom);
    // Bottom puts the anchor below the whole block, so both lines lie above it.
    EXPECT_TRUE(twoLines.y2 <= 0 && twoLines.y1 < -28);
}

TEST_F(DrawingTest, ALeadingUnderscoreBecomesAnOverbar) {
    const Box plain = InkOfText("RST", Justification::Left);
    const Box barred = InkOfText("_RST", Justification::Left);
    // The underscore takes no room of its own: the width stays and only the top edge rises.
    EXPECT_NEAR(barred.x2, plain.x2, 2);
    EXPECT_LT(barred.y1, plain.y1);
    // With two underscores the ink lies wholly below the anchor line, so no bar is drawn over it.
    EXPECT_GT(InkOfText("__", Justification::Left).y1, 0);
}

TEST_F(DrawingTest, AMirroredArcIsTheMirrorImage) {
    Graphics quarter;
    // A quarter of a circle of radius 50 with its box from (0, -50) to (50, 0), centred on (25,
    // -25). Mirroring reverses the sense of rotation; if the ends were not exchanged, the other
    // three quarters would be drawn, centred on (0, 0).
    quarter.arcs.push_back({{-50, -50}, {50, 50}, {50, 0}, {0, -50}});
    for (const auto& [orientation, x] : {std::pair{Orientation::R0, 25}, {Orientation::M0, -25}}) {
        const Box ink = InkOf([&](SheetPainter& painter) {
            DrawShapes(painter, quarter, {.placement = {orientation, {}}});
        });
        EXPECT_NEAR(CentreOf(ink).x(), x, 1);
        EXPECT_NEAR(CentreOf(ink).y(), -25, 1);
    }
}

TEST_F(DrawingTest, JunctionsGrowWithThePenAndTheGridThinsOut) {
    const auto junction = [](SheetPainter& painter) { painter.DrawJunction({}); };
    EXPECT_EQ(InkOf(junction), (Box{-4, -4, 4, 4}));
    settings.drafting.penWidth = 3;
    EXPECT_EQ(InkOf(junction), (Box{-6, -6, 6, 6}));
    EXPECT_EQ(GridSpacing(1), 16);
    // At half scale the spacing doubles, so that points stay 32 * 0.5 = 16 pixels apart.
    EXPECT_EQ(GridSpacing(0.5), 32);
}

TEST(Find, MatchesWholeWordsOfAttributes) {
    SymbolInstance instance;
    // The byte B5 is the micro sign in Latin-1, and "1u" has to find it.
    instance.attributes = {{AttributeId::InstName, "R10"},
                           {AttributeId::Value, "SINE(0 1\xB5 {f})"}};
    for (const char* text : {"r10", "sine", "1u", "f", "(0", "SINE("}) {
        EXPECT_TRUE(InstanceMatchesFind(instance, text)) << text;
    }
    // "R1" and "10" are only parts of the word R10, and an empty text matches nothing.
    for (const char* text : {"R1", "10", "sin", ""}) {
        EXPECT_FALSE(InstanceMatchesFind(instance, text)) << text;
    }
}

TEST_F(DrawingTest, AReportIsCopiedAsPlainLines) {
    TabbedTextBlock block;
    block.SetText("Caption", {});
    block.CopyToClipboard();
    EXPECT_EQ(ClipboardText(), "Caption\r\n");
    block.SetText("Caption", {"a\tb\r\nlost", ""});
    block.CopyToClipboard();
    // An empty line parts the caption from the rows, a row ends at its own line break, and an
    // empty last row adds nothing.
    EXPECT_EQ(ClipboardText(), "Caption\r\n\r\na\tb\r\n");

    const SchematicFont font(settings.drafting, 1);
    EXPECT_DOUBLE_EQ(block.Measure(font).height(), 5 * font.Height());
    // The tab puts "b" at eight widths of "Z", and a tenth is added to the total.
    EXPECT_DOUBLE_EQ(block.Measure(font).width(), 1.1 * (8 * font.Width("Z") + font.Width("b")));
}

}  // namespace
}  // namespace vorna
