/*
 * Tests the schematic view through what a user gets from it: pixels on the screen, the visible
 * part of the sheet, printed pages, the metafile and the clipboard. The fixture opens the divider
 * before each test body, and `view` stays bound to that sheet, so tests that open another one go
 * through ActiveView(). The view keeps its drawing between redraws, so a change made directly to
 * the sheet does not show until Redraw().
 */
#include <QClipboard>

#include "platform/output/clipboard.h"
#include "platform/qt_text.h"
#include "tests/schematic/editor/support/sheet_view_test.h"

namespace vorna {
namespace {

using namespace cmd::schematic;
using testing::ElementsAre;
using testing::HasSubstr;

class SchematicViewTest : public SheetViewTest {
protected:
    QColor Color(SchematicColor role) const { return ToQColor(settings.colors.schematic[role]); }
    Box Visible() const { return view.GetViewport().VisibleRect(); }

    CDrxView& view = Open(kDividerRecords);
};

class RecordingTool : public Tool {
public:
    // The log belongs to the test and has to outlive the tool.
    RecordingTool(CDrxView& view, std::vector<std::string>& log) : Tool(view), log_(log) {}
    void OnPress(const PointerEvent& event) override { Record("press", event); }
    void OnRelease(const PointerEvent& event) override { Record("release", event); }
    void Cancel() override { log_.push_back("cancel"); }

private:
    void Record(const char* what, const PointerEvent& event) {
        // An event's position has passed through whole pixels and may be slightly off, so it is
        // snapped back. Points clicked in a test must therefore lie on the grid to be logged as
        // given.
        const Point point = SnapToGrid(event.sheet, kPartGrid);
        log_.push_back(fmt::format("{} {} {}", what, point.x, point.y));
    }

    std::vector<std::string>& log_;
};

TEST_F(SchematicViewTest, ZoomAreaInterruptsAModeWhichThenGoesOn) {
    std::vector<std::string> log;
    view.BeginTool<RecordingTool>(log);
    TypeKey("Ctrl+Z");
    DragMouse({0, 0}, {160, 160});
    // The dragged area is 160 units high and now fills the height of the view, give or take the
    // rounding to pixels.
    EXPECT_NEAR(Visible().Height(), 160, 2);
    ClickAt({32, 48}, Qt::ShiftModifier);
    TypeKey("Return");
    RightClickAt({32, 48});
    // The zoom drag leaves no entry, which shows that the interrupted tool saw none of it. Return
    // and the right click together give a single cancel.
    EXPECT_THAT(log, ElementsAre("press 32 48", "release 32 48", "cancel"));

    user.WillPick("Zoom to Fit");
    // With the tool gone, a right click opens the menu from which the queued entry is picked.
    RightClickAt({96, 32});
    EXPECT_EQ(Visible(), view.GetViewport().Extent());
    EXPECT_FALSE(State(kZoomToFit).enabled);
    EXPECT_FALSE(State(kPan).enabled);
}

TEST_F(SchematicViewTest, GrabbingAndPanningScroll) {
    // Pan is disabled while the whole extent is shown, as the test above checks, so the zoom is
    // changed first.
    TurnWheel(-2);
    // Taken before the drag: the sheet point grabbed at (64, 96) has to end on the pixel that (96,
    // 128) had until then.
    const QPoint target = PixelOf({96, 128});
    DragMouse({64, 96}, {96, 128});
    EXPECT_LE((PixelOf({64, 96}) - target).manhattanLength(), 2);

    Execute(kPan);
    ClickAt({32, 64});
    EXPECT_LE((PixelOf({32, 64}) - view.rect().center()).manhattanLength(), 4);
}

TEST_F(SchematicViewTest, MovingThePointerRepaintsOnlyTheOverlay) {
    EXPECT_EQ(ColorAt({0, 200}), Color(SchematicColor::Wire));
    // Emptied behind the view's back. The point (0, 200) lies on the wire from (0, 256) to (0,
    // 144), whose old picture must survive the pointer move.
    GetSheet().wires.clear();
    MoveTo({50, 50});
    EXPECT_EQ(ColorAt({0, 200}), Color(SchematicColor::Wire));
    view.Redraw();
    EXPECT_EQ(ColorAt({0, 200}), Color(SchematicColor::Background));
}

TEST_F(SchematicViewTest, FindHighlightsANetUntilEscape) {
    // The blanks around the name are ignored, and GND finds the net that the sheet labels "0". The
    // point (20, 0) belongs to the net "in" and keeps its colour.
    view.FindNext(" GND ");
    EXPECT_EQ(ColorAt({0, 200}), Color(SchematicColor::Highlight));
    EXPECT_EQ(ColorAt({20, 0}), Color(SchematicColor::Wire));
    TypeKey("Esc");
    EXPECT_EQ(ColorAt({0, 200}), Color(SchematicColor::Wire));
}

/// They are drawn in the highlight colour. Pixels are not compared one by one, since the edges of
/// texts need not come out the same in two drawings.
TEST_F(SchematicViewTest, HiddenValuesShowUntilTheNextRedraw) {
    Open("SYMBOL res 0 0 R0\nSYMATTR InstName R1\nSYMATTR SpiceLine tol=1\n", "hidden.asc");
    const QRgb highlight = Color(SchematicColor::Highlight).rgb();
    const auto highlighted = [&] {
        const QImage shown = ActiveView().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto* pixels = reinterpret_cast<const QRgb*>(shown.constBits());
        // RGB32 takes four bytes a pixel, so rows have no padding and the image can be read as one
        // array. Both sides of the comparison have an opaque alpha.
        return std::count(pixels, pixels + shown.width() * shown.height(), highlight);
    };
    EXPECT_EQ(highlighted(), 0);
    TypeKey("Alt+Ctrl+Shift+H");
    EXPECT_GT(highlighted(), 20);
    ActiveView().Redraw();
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(SchematicViewTest, AMonochromePrintHasNoColouredPixel) {
    // The highlighted net and the run note bring colour onto the page, so that the zero at the end
    // means something.
    view.FindNext("out");
    GetSheet().instances[1].runNotes = {"too hot"};
    const auto countColoured = [&] {
        QImage page(600, 800, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        page.fill(Qt::white);
        QPainter painter(&page);
        view.PrintPage(painter, page.rect(), 0);
        const auto* pixels = reinterpret_cast<const QRgb*>(page.constBits());
        // Grey edges from smoothing have equal red, green and blue and do not count as coloured.
        return std::count_if(pixels, pixels + 600 * 800, [](QRgb rgb) { return !qIsGray(rgb); });
    };
    EXPECT_GT(countColoured(), 1000);
    settings.monochromePrinting = true;
    EXPECT_EQ(countColoured(), 0);
}

TEST_F(SchematicViewTest, ThePictureGoesToAMetafileAndTheClipboard) {
    user.WillChooseFiles({scratch / "sheet.wmf"});
    Execute(cmd::kWriteMetafile);
    const std::string file = scratch.Read("sheet.wmf");
    for (const char* text : {"R1", "3k", "out", ".op"}) EXPECT_THAT(file, HasSubstr(text));
    std::string wire;  // Its two points, as little-endian words.
    // The record runs from (160, 0) to (0, 0), but the label at (80, 0) ends the stretch looked
    // for here.
    for (const QPoint end : {PixelOf({160, 0}), PixelOf({80, 0})}) {
        // Low byte first, x before y: 300 is 0x012C and becomes 2C 01.
        for (const int word : {end.x(), end.y()}) wire += {char(word), char(word >> 8)};
    }
    EXPECT_THAT(file, HasSubstr(wire));

    Execute(cmd::kCopyBitmap);
    // The copied bitmap has the scale of the view, so the view's pixel positions apply to it as
    // well.
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(PixelOf({0, 200})),
              Color(SchematicColor::Wire));
}

TEST_F(SchematicViewTest, TheBillOfMaterialsMakesRoomForItself) {
    const Box plain = view.GetViewport().Extent();
    Execute(kShowBillOfMaterials);
    EXPECT_GT(view.GetViewport().Extent().y2, plain.y2 + 3 * 28);
    // The command is a toggle, and the second run must restore the extent exactly.
    Execute(kShowBillOfMaterials);
    EXPECT_EQ(view.GetViewport().Extent(), plain);

    // Copying works although the panel is hidden again by now.
    Execute(kCopyBillOfMaterials);
    EXPECT_THAT(ClipboardText(), testing::StartsWith("--- Bill of Materials ---\r\n\r\n"));
    EXPECT_THAT(ClipboardText(), HasSubstr("R2\t"));
    EXPECT_FALSE(State(kCopyEfficiencyReport).enabled);
}

/// Where the tab stops set the columns of a panel further apart than the estimate of its lines
/// allows, it is measured as drawn: on the screen at Zoom to Fit, and again with the printer's
/// font.
TEST_F(SchematicViewTest, TheBillOfMaterialsFitsOnTheScreenAndOnThePage) {
    // Columns from the first pixel that is not the background to the last.
    const auto inked = [](const QImage& image, QRgb background) {
        // Starts as an inverted range, so the first inked pixel sets both ends. Ink in columns 10
        // and 40 gives {10, 40}.
        std::pair<int, int> columns = {image.width(), -1};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == background) continue;
                columns = {std::min(columns.first, x), std::max(columns.second, x)};
            }
        }
        return columns;
    };
    Open(
        "SYMBOL cap 0 0 R0\nSYMATTR InstName C1\nSYMATTR Value 47u\n"
        "SYMBOL res 64 0 R0\nSYMATTR InstName R1\nSYMATTR Value 1k\n"
        "SYMATTR SpiceLine tol=1 pwr=0.25\n",
        "rated.asc");
    Execute(kShowBillOfMaterials);
    Execute(kZoomToFit);
    const QImage screen = ActiveView().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto [leftOnScreen, rightOnScreen] =
        inked(screen, Color(SchematicColor::Background).rgb());
    // At least one column of background on either side shows that the panel is not cut off.
    EXPECT_GT(leftOnScreen, 0);
    EXPECT_LT(rightOnScreen, screen.width() - 1);

    for (const QSize size : {QSize(600, 800), QSize(800, 600), QSize(2400, 3200)}) {
        SCOPED_TRACE(size.width());
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        ActiveView().PrintPage(painter, page.rect(), 0);
        // Ends the painting before the pixels are read.
        painter.end();
        const auto [left, right] = inked(page, qRgb(255, 255, 255));
        EXPECT_GT(left, 0);
        EXPECT_LT(right, size.width() - 1);
    }
}

TEST_F(SchematicViewTest, DeleteNetTakesOnlyTheWiresAndLabelsOfThatNet) {
    const std::string saved = SheetText();
    // Taken from the sheet before the deletion, because a record with a label along it can become
    // more than one wire.
    const auto others =
        std::ranges::count_if(GetSheet().wires, [](const Wire& wire) { return wire.net != "in"; });
    user.WillPick("Delete Net");
    RightClickAt({40, 0});
    for (const Wire& wire : GetSheet().wires) EXPECT_NE(wire.net, "in");
    for (const NetFlag& flag : GetSheet().flags) EXPECT_NE(flag.name, "in");
    EXPECT_EQ(std::ssize(GetSheet().wires), others);
    EXPECT_EQ(GetSheet().instances.size(), 3u);
    Execute(cmd::kUndo);
    EXPECT_EQ(SheetText(), saved);
}

}  // namespace
}  // namespace vorna
