/*
 * Runs the symbol editor as a user would, with commands, mouse events, keys and scripted dialogs,
 * then checks the symbol in memory or the saved file. Each editor test opens a symbol from a
 * scratch file, and View() and Symbol() always refer to the active window. Dialog scripts are
 * queued before the command or click that opens the dialog. Later tests cover the binary format,
 * the pin dialogs and, without a window, the functions that duplicate, transform and undo.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "base/file.h"
#include "platform/commands/standard_commands.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "symbol/attributes/attribute_list.h"
#include "symbol/editor/pin_dialogs.h"
#include "symbol/editor/symbol_commands.h"
#include "symbol/editor/symbol_document.h"
#include "symbol/editor/symbol_view.h"
#include "symbol/editor/symbol_window.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using namespace cmd::symbol;

// The exact text expected of the drawn cell, with the line ends and record order of a saved file.
// The same text is expected after the trip through the binary format. The second pin differs from
// the first as a duplicate does: name A1 and the next free order.
constexpr std::string_view kCellRecords =
    "Version 4\r\nSymbolType CELL\r\nRECTANGLE Normal -32 -16 32 16\r\nSYMATTR Prefix X\r\n"
    "PIN -32 0 LEFT 8\r\nPINATTR PinName A\r\nPINATTR SpiceOrder 1\r\n"
    "PIN 32 0 LEFT 8\r\nPINATTR PinName A1\r\nPINATTR SpiceOrder 2\r\n";

class SymbolEditorTest : public GuiTest {
protected:
    // The window type has to be registered before OpenDocumentFile can show a symbol.
    SymbolEditorTest() { RegisterSymbolWindow(context); }

    // Throws when opening fails, since there would be no view to return. A second symbol in the
    // same test needs another name, or its text would overwrite the first file.
    CasyView& Open(std::string_view text, const std::filesystem::path& name = "cell.asy") {
        if (!context.OpenDocumentFile(scratch.Write(name, text))) {
            throw std::runtime_error("The symbol did not open");
        }
        return View();
    }

    // Looked up anew on each call, so it follows the active window when a test opens or activates
    // another one.
    CasyView& View() const {
        auto* view = dynamic_cast<CasyView*>(context.Documents().ActiveView());
        if (!view) throw std::runtime_error("The active window is no symbol");
        return *view;
    }
    SymbolDef& Symbol() const { return View().SymbolDocument().Symbol(); }
    const ModelContext& Model() { return context.Shared<ModelServices>().Context(); }

    // Positions are given in symbol coordinates and converted with the current transform, so the
    // tests do not depend on zoom or window size. sendEvent delivers at once; the effect can be
    // checked on the next line.
    void Send(QEvent::Type type, Qt::MouseButton button, Point point) {
        const QPointF at = View().Transform().ToDevice(point);
        // A press reports its own button as held, a release and a move report none. The moves
        // within DragMouse therefore come without a held button too.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, at, View().mapToGlobal(at), button, held, {});
        QApplication::sendEvent(&View(), &event);
    }
    void MoveTo(Point point) { Send(QEvent::MouseMove, Qt::NoButton, point); }
    void ClickAt(Point point, Qt::MouseButton button = Qt::LeftButton) {
        // The view gets the position as a move first, as it would from a real mouse, so whatever
        // follows the pointer is in place before the press.
        MoveTo(point);
        Send(QEvent::MouseButtonPress, button, point);
        Send(QEvent::MouseButtonRelease, button, point);
    }
    void DragMouse(Point from, Point to) {
        MoveTo(from);
        Send(QEvent::MouseButtonPress, Qt::LeftButton, from);
        MoveTo(to);
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
};

TEST_F(SymbolEditorTest, CellDrawnByMouseIsSavedLineForLineAndSurvivesBinary) {
    Open("Version 4\r\nSymbolType BLOCK\r\n");
    Execute(kRectangle);
    ClickAt({-32, -16});
    ClickAt({32, 16});
    // Queued ahead of kAddPin, which asks for the pin's properties before the pin is placed.
    user.WillAcceptDialog([](QDialog& dialog) {
        Fill(dialog, "Label", "A");
        Click(dialog, "LEFT");
    });
    Execute(kAddPin);
    // A pin on its way to its place; the click after it decides the position.
    MoveTo({-30, 2});
    ClickAt({-32, 0});
    Execute(kDuplicate);
    // The first click picks up the pin to copy, the second drops the copy.
    ClickAt({-32, 0});
    ClickAt({32, 0});
    user.WillAcceptDialog([](QDialog& dialog) {
        Fill(dialog, "Symbol Type", "Cell");
        auto& list = *dialog.findChild<AttributeList*>();
        list.Select(AttributeId::Prefix);
        // The field beside the list bears the name of the selected attribute as its label, so the
        // attribute has to be selected first.
        Fill(dialog, list.currentItem()->text(0), "X");
    });
    Execute(kEditAttributes);
    ASSERT_TRUE(View().SymbolDocument().Save());
    const std::filesystem::path asy = scratch / "cell.asy";
    EXPECT_EQ(ReadFile(asy), kCellRecords);

    const std::filesystem::path sym = scratch / "cell.sym";
    // The same symbol is written under a .sym name and read back. Comparing it as text shows what
    // the binary form might have lost.
    ASSERT_TRUE(SaveSymbolDocument(Symbol(), sym));
    const std::optional<SymbolDef> binary = LoadSymbolDocument(sym, Model());
    ASSERT_TRUE(binary);
    EXPECT_EQ(WriteSymbolText(*binary), kCellRecords);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(SymbolEditorTest, UndoMarksTheSymbolModifiedAndRedoComesBack) {
    Open("Version 4\r\nSymbolType CELL\r\n");
    Execute(kLine);
    // Each click after the first completes one segment and starts the next, so three clicks give
    // two lines and a third one dangling.
    ClickAt({0, 0});
    ClickAt({32, 0});
    ClickAt({32, 32});
    ClickAt({0, 0}, Qt::RightButton);  // Drops the dangling segment, keeps the tool.
    EXPECT_EQ(View().Session().Mode(), SymbolMode::Line);
    ClickAt({0, 0}, Qt::RightButton);
    EXPECT_EQ(View().Session().Mode(), SymbolMode::Idle);
    ASSERT_EQ(Symbol().lines.size(), 2u);
    // Saving clears the modified mark. The undo that follows leaves the saved state and has to set
    // it again.
    ASSERT_TRUE(View().SymbolDocument().Save());
    Execute(cmd::kUndo);
    EXPECT_EQ(Symbol().lines.size(), 1u);
    EXPECT_TRUE(View().SymbolDocument().IsModified());
    Execute(cmd::kRedo);
    EXPECT_EQ(Symbol().lines.size(), 2u);
    EXPECT_FALSE(State(cmd::kRedo).enabled);
    // The menu command is disabled by now, but the key still gets through and is answered with a
    // message.
    PressKey(View(), "Shift+F9");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Nothing to Redo");
}

TEST_F(SymbolEditorTest, DeletingByBandTakesVisibleWindowsWithTheirValuesOnly) {
    Open(
        "Version 4\r\nSymbolType CELL\r\nWINDOW 3 0 8 Left 0\r\nSYMATTR Value 1k\r\n"
        "SYMATTR Prefix X\r\n");
    Execute(kDelete);
    // The band encloses (0, 8), where window 3 shows the Value, so the window and the value go
    // together. Prefix has no window on the sheet and survives.
    DragMouse({-8, -8}, {8, 16});
    ASSERT_TRUE(View().SymbolDocument().Save());
    EXPECT_EQ(ReadFile(scratch / "cell.asy"),
              "Version 4\r\nSymbolType CELL\r\nSYMATTR Prefix X\r\n");
}

TEST_F(SymbolEditorTest, DragStretchesTheEnclosedEndAndMoveTakesTheWhole) {
    Open("Version 4\r\nSymbolType CELL\r\nLINE Normal 0 0 64 0\r\nLINE Normal 0 32 64 32\r\n");
    Execute(kDrag);
    DragMouse({-8, -8}, {8, 8});  // Only the first end of the first line.
    // Dropped at (16, 16) after a pickup at (8, 8), so the enclosed end moves by (8, 8) and the
    // far end stays at (64, 0).
    ClickAt({16, 16});            // Picked up where the band ended.
    EXPECT_EQ(Symbol().lines[0].p1, (Point{8, 8}));
    EXPECT_EQ(Symbol().lines[0].p2, (Point{64, 0}));
    Execute(kMove);
    ClickAt({32, 32});  // A click picks the one line under it.
    // From (32, 32) to (32, 48) is 16 down, which both ends of the line follow.
    ClickAt({32, 48});
    EXPECT_EQ(Symbol().lines[1].p1, (Point{0, 48}));
    EXPECT_EQ(Symbol().lines[1].p2, (Point{64, 48}));
    EXPECT_EQ(Symbol().lines[0].p1, (Point{8, 8}));
}

TEST_F(SymbolEditorTest, RotatingACarriedPinTurnsItsLabelAndFourTurnsComeBack) {
    Open(
        "Version 4\r\nSymbolType CELL\r\nPIN 0 0 LEFT 8\r\nPINATTR PinName A\r\n"
        "PINATTR SpiceOrder 1\r\n");
    Execute(kMove);
    ClickAt({0, 0});
    // One quarter turn per step, starting from Left. Two turns give Right, so the label stays on
    // the proper side of its pin.
    const Justification cycle[] = {Justification::VRight, Justification::Right,
                                   Justification::VLeft, Justification::Left};
    for (const Justification expected : cycle) {
        Execute(kRotate);
        // Drops the pin. The turn is checked on the symbol at rest, and the pin is picked up again
        // for the next turn.
        ClickAt({0, 0});
        EXPECT_EQ(Symbol().pins[0].justification, expected);
        ClickAt({0, 0});  // Picks it up again.
    }
    // The symbol counts as modified although four turns brought the pin back to its start.
    EXPECT_TRUE(View().SymbolDocument().IsModified());
    // The last click of the loop left the pin in hand; Escape puts it back where it lay.
    PressKey(View(), "Esc");
    EXPECT_EQ(Symbol().pins[0].position, (Point{0, 0}));
}

TEST_F(SymbolEditorTest,
       DuplicatePicturesTheWindowEscapeDropsCopiesAndShapesTakeTheStyleOfTheirTime) {
    Open("Version 4\r\nSymbolType CELL\r\nLINE Normal 0 0 64 0\r\n");
    // Emptied so that a picture left from before cannot satisfy the size check.
    QGuiApplication::clipboard()->clear();
    Execute(kDuplicate);
    EXPECT_EQ(QGuiApplication::clipboard()->pixmap().size(), View().size());
    ClickAt({32, 0});
    // The copy is already part of the symbol while it is carried, so Escape has to remove it and
    // clear the marks of the original.
    ASSERT_EQ(Symbol().lines.size(), 2u);
    PressKey(View(), "Esc");
    ASSERT_EQ(Symbol().lines.size(), 1u);
    EXPECT_EQ(Symbol().lines[0].marks, EditMarks{});

    // With nothing selected, the chosen style becomes the one for shapes drawn from now on: index
    // 1 is Dash, 2 is Dot.
    user.WillAcceptDialog(
        [](QDialog& dialog) { Control<QComboBox>(dialog, "Line Style").setCurrentIndex(1); });
    Execute(kLineStyle);
    Execute(kCircle);
    ClickAt({-16, -16});
    ClickAt({16, 16});
    ASSERT_EQ(Symbol().circles.size(), 1u);
    EXPECT_EQ(Symbol().circles[0].lineStyle, LineStyle::Dash);

    // A style chosen while lines are drawn holds from the next segment on.
    Execute(kLine);
    // Begins a segment while Dash is still the current style. It keeps Dash although the style
    // changes before its second click.
    ClickAt({0, 32});
    user.WillAcceptDialog([](QDialog& dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, "Line Style").currentIndex(), 1);
        Control<QComboBox>(dialog, "Line Style").setCurrentIndex(2);
    });
    Execute(kLineStyle);
    ClickAt({32, 32});
    ClickAt({32, 64});
    // Drops the dangling segment, leaving the line from the file and the two drawn here.
    ClickAt({32, 64}, Qt::RightButton);
    ASSERT_EQ(Symbol().lines.size(), 3u);
    EXPECT_EQ(Symbol().lines[1].lineStyle, LineStyle::Dash);
    EXPECT_EQ(Symbol().lines[2].lineStyle, LineStyle::Dot);
}

TEST_F(SymbolEditorTest, ArcTextAndANewWindowArePlacedByClicks) {
    Open("Version 4\r\nSymbolType CELL\r\n");
    Execute(kArc);
    // The first two clicks span the box of the ellipse, the third sets the start and the fourth
    // the end, stored as p4.
    for (const Point point : {Point{-16, -16}, Point{16, 16}, Point{16, 0}, Point{-16, 0}}) {
        ClickAt(point);
    }
    ASSERT_EQ(Symbol().arcs.size(), 1u);
    EXPECT_EQ(Symbol().arcs[0].p4, (Point{-16, 0}));

    user.WillAcceptDialog([](QDialog& dialog) { dialog.findChild<QLineEdit*>()->insert("QJ"); });
    Execute(kText);
    ClickAt({0, 40});
    ASSERT_EQ(Symbol().texts.size(), 1u);
    EXPECT_EQ(Symbol().texts[0].position, (Point{0, 40}));

    user.WillAcceptDialog([](QDialog& dialog) {
        dialog.findChild<AttributeList*>()->Select(AttributeId::SpiceModel);
    });
    Execute(kAttributeWindow);
    ClickAt({48, 8});
    const AttributeWindow* window = FindSymbolAttributeWindow(Symbol(), AttributeId::SpiceModel);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->position, (Point{48, 8}));
    EXPECT_EQ(window->justification, Justification::Left);
    // Placing a window is done after one click, and the tool ends by itself.
    EXPECT_EQ(View().Session().Mode(), SymbolMode::Idle);
}

TEST_F(SymbolEditorTest, EscapeHidesAgainAWindowThatWasShownToBePlaced) {
    // The value has no WINDOW record, so it exists without being shown.
    constexpr std::string_view kHidden = "Version 4\r\nSymbolType CELL\r\nSYMATTR Value 1k\r\n";
    Open(kHidden);
    const auto chooseValue = [](QDialog& dialog) {
        dialog.findChild<AttributeList*>()->Select(AttributeId::Value);
    };
    user.WillAcceptDialog(chooseValue);
    // The window is shown in order to be carried. Escape must take it away again, or the saved
    // file would gain a WINDOW record.
    Execute(kAttributeWindow);
    MoveTo({32, 32});
    PressKey(View(), "Esc");
    ASSERT_TRUE(View().SymbolDocument().Save());
    EXPECT_EQ(ReadFile(scratch / "cell.asy"), kHidden);

    user.WillAcceptDialog(chooseValue);
    Execute(kAttributeWindow);
    ClickAt({32, 32});
    ASSERT_TRUE(View().SymbolDocument().Save());
    EXPECT_THAT(ReadFile(scratch / "cell.asy"), testing::HasSubstr("WINDOW 3 32 32 Center 0"));
}

TEST_F(SymbolEditorTest, ItemsAtRestFollowTheAnchorMarksWhileOthersAreCarried) {
    Open(
        "Version 4\r\nSymbolType CELL\r\nRECTANGLE Normal -32 -16 32 16\r\n"
        "PIN 32 0 NONE 0\r\nPINATTR SpiceOrder 1\r\n");
    // Counts pure red pixels in a square of 25 by 25 around the upper left corner of the
    // rectangle, where an anchor mark would be painted. That corner is far enough from the carried
    // pin that the pin's own marks do not count.
    const auto redNearCorner = [this] {
        const QImage picture = View().grab().toImage();
        const QPoint corner = View().Transform().ToDevice(Point{-32, -16});
        int count = 0;
        for (int dx = -12; dx <= 12; ++dx) {
            for (int dy = -12; dy <= 12; ++dy) {
                count += picture.pixelColor(corner + QPoint(dx, dy)) == QColor(255, 0, 0);
            }
        }
        return count;
    };
    Execute(kMove);
    ClickAt({32, 0});
    MoveTo({48, 16});
    EXPECT_GT(redNearCorner(), 0);
    // Switches the marks off in the middle of a move. The rectangle is at rest, yet it has to be
    // painted anew without them.
    Execute(kAnchorPoints);
    MoveTo({48, 32});
    EXPECT_EQ(redNearCorner(), 0);
}

TEST_F(SymbolEditorTest, TheMousePositionLeavesTheStatusLineWithTheWindowsTurn) {
    CasyView& first = Open("Version 4\r\nSymbolType CELL\r\n");
    MoveTo({16, -32});
    EXPECT_EQ(context.Status().GetStatusText(), "(16, -32)");
    // The new window becomes active, and the first view takes back the position it had put into
    // the status line.
    Open("Version 4\r\nSymbolType CELL\r\n", "other.asy");
    EXPECT_EQ(context.Status().GetStatusText(), "");

    // A text that another window showed since then stays.
    MoveTo({0, 0});
    context.Status().ShowStatusText("Reading file");
    // The second view loses its turn, but the text shown is no longer its own, so it must leave it
    // alone.
    first.Activate();
    EXPECT_EQ(context.Status().GetStatusText(), "Reading file");
}

TEST_F(SymbolEditorTest, ZoomStepsAndStopsAtBothEnds) {
    Open("Version 4\r\nSymbolType CELL\r\nLINE Normal 0 0 160 40\r\n");
    // ZoomFactor counts from this fitted scale, which is factor 1.
    const double fitted = View().Transform().scale;
    const QPointF middle(View().width() / 2.0, View().height() / 2.0);
    const QPointF centre = View().Transform().ToSheetExactly(middle);
    // Each step doubles the factor up to 8, where the command is disabled.
    for (const double expected : {2.0, 4.0, 8.0}) {
        Execute(kZoomIn);
        EXPECT_EQ(View().ZoomFactor(), expected);
    }
    EXPECT_FALSE(State(kZoomIn).enabled);
    EXPECT_DOUBLE_EQ(View().Transform().scale, fitted * 8);
    const QPointF zoomedCentre = View().Transform().ToSheetExactly(middle);
    // A tolerance of one unit allows for scroll bars that move in whole steps.
    EXPECT_NEAR(zoomedCentre.x(), centre.x(), 1);
    EXPECT_NEAR(zoomedCentre.y(), centre.y(), 1);
    Execute(kZoomToFit);
    // Downwards the factor halves and stops at 0.25.
    for (const double expected : {0.5, 0.25}) {
        Execute(kZoomOut);
        EXPECT_EQ(View().ZoomFactor(), expected);
    }
    EXPECT_FALSE(State(kZoomOut).enabled);
    EXPECT_DOUBLE_EQ(View().Transform().scale, fitted / 4);

    // Back from 4 to 2 the middle of the window stays on the middle of the symbol.
    Execute(kZoomToFit);
    // Two steps in and one out: 1, 2, 4, then 2.
    for (const QString key : {"Ctrl+Z", "Ctrl+Z", "Ctrl+B"}) PressKey(View(), key);
    EXPECT_EQ(View().ZoomFactor(), 2);
    const QPointF backCentre = View().Transform().ToSheetExactly(middle);
    EXPECT_NEAR(backCentre.x(), centre.x(), 1);
    EXPECT_NEAR(backCentre.y(), centre.y(), 1);

    // So does a point scrolled to the middle.
    PressKey(View(), "Ctrl+Z");
    for (QScrollBar* bar : View().findChildren<QScrollBar*>()) bar->setValue(bar->maximum() / 3);
    const QPointF scrolledCentre = View().Transform().ToSheetExactly(middle);
    // Makes sure that scrolling really moved the view. Near the old centre, the check below would
    // pass even if the zoom went back to the middle of the symbol.
    ASSERT_GT(std::abs(scrolledCentre.x() - centre.x()), 10);
    PressKey(View(), "Ctrl+B");
    const QPointF keptCentre = View().Transform().ToSheetExactly(middle);
    EXPECT_NEAR(keptCentre.x(), scrolledCentre.x(), 1);
    EXPECT_NEAR(keptCentre.y(), scrolledCentre.y(), 1);
}

TEST_F(SymbolEditorTest, ReJustifyingAnEmptyValueWindowStoresNoValue) {
    Open("Version 4\r\nSymbolType CELL\r\nWINDOW 3 0 40 Left 0\r\n");
    user.WillAcceptDialog([](QDialog& dialog) { Click(dialog, "Vertical Text"); });
    // The point lies just beside the anchor of the window at (0, 40). Accepting the dialog changes
    // the justification, and no SYMATTR Value with an empty text may be written.
    ASSERT_TRUE(View().EditItemAt({1, 40}));
    ASSERT_TRUE(View().SymbolDocument().Save());
    EXPECT_EQ(ReadFile(scratch / "cell.asy"),
              "Version 4\r\nSymbolType CELL\r\nWINDOW 3 0 40 VLeft 0\r\n");
}

TEST_F(SymbolEditorTest, FilesThatCannotBeReadOrWrittenAreReported) {
    EXPECT_FALSE(context.OpenDocumentFile(scratch / "missing.asy"));
    EXPECT_FALSE(context.OpenDocumentFile(scratch.Write("bad.sym", "short")));
    // The number of messages is left open, since just the last one, from the unreadable binary
    // file, is compared.
    ASSERT_GE(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.back().text, "Trouble reading binary symbol symbol format.");

    SymbolDef symbol;
    // The directory "no" does not exist, so the file cannot be created.
    EXPECT_FALSE(SaveSymbolDocument(symbol, scratch / "no" / "such.sym"));
    EXPECT_THAT(user.messages.back().text,
                testing::StartsWith("Trouble writing binary symbol symbol format."));
}

TEST_F(SymbolEditorTest, BinaryKeepsEveryKindOfRecordAndEndsALoopingChain) {
    // One record of each kind, in the order in which WriteSymbolText puts them, so that the result
    // can be compared as a whole.
    const std::string_view text =
        "Version 4\r\nSymbolType BLOCK\r\nLINE Normal -16 0 16 0\r\n"
        "RECTANGLE Normal -32 -16 32 16\r\nCIRCLE Normal -8 -8 8 8\r\n"
        "ARC Normal -8 -8 8 8 8 0 -8 0\r\nTEXT 0 -32 VCenter 0 hello\r\n"
        "WINDOW 0 40 0 Left 0\r\nWINDOW 3 40 16 Right 0\r\nSYMATTR Value 1k\r\n"
        "PIN 0 32 BOTTOM 4\r\nPINATTR PinName _CLK\r\nPINATTR SpiceOrder 1\r\n";
    const SymbolDef symbol = ReadSymbolText(text, scratch / "a.asy", Model());
    std::string bytes = WriteBinarySymbol(symbol).value();
    ASSERT_EQ(bytes.substr(0, 2), "\xAC\x57");
    // Bytes 10 and 11 hold the size of the whole file, low byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8,
              static_cast<int>(bytes.size()));
    const std::optional<SymbolDef> read = ReadBinarySymbol(bytes, scratch / "a.sym", Model());
    ASSERT_TRUE(read);
    EXPECT_EQ(WriteSymbolText(*read), text);

    // Each of the three copies changes one value, so the refusal can have no other cause. A text
    // of 256 characters, the coordinate 40000, which is above the signed 16-bit limit of 32767,
    // and a label offset of 256, one more than a byte holds, are refused rather than cut.
    SymbolDef tooLong = symbol;
    tooLong.texts[0].text = std::string(256, 'x');
    EXPECT_FALSE(WriteBinarySymbol(tooLong));
    SymbolDef tooFar = symbol;
    tooFar.lines[0].p2.x = 40000;
    EXPECT_FALSE(WriteBinarySymbol(tooFar));
    SymbolDef farLabel = symbol;
    farLabel.pins[0].labelOffset = 256;
    EXPECT_FALSE(WriteBinarySymbol(farLabel));

    // The first text record links back to itself.
    const int first = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29])
                                                                  << 8;
    bytes[first] = bytes[28];
    bytes[first + 1] = bytes[29];
    // The reader has to notice the repeated record: it keeps the one text and returns instead of
    // following the chain forever.
    EXPECT_EQ(ReadBinarySymbol(bytes, scratch / "a.sym", Model()).value().texts.size(), 1u);
}

TEST_F(SymbolEditorTest, PinDialogRefusesBadLabelsAndAsksAboutABus) {
    user.WillUseDialog([](QDialog& dialog) {
        // The blanks are trimmed before the check, so this counts as "0", which no pin may be
        // called.
        Fill(dialog, "Label", "  0 ");
        dialog.accept();
        Fill(dialog, "Label", "A:B");
        dialog.accept();
        Fill(dialog, "Label", "D[0:1]");
        dialog.accept();
    });
    // One answer for three messages: the two refusals ask nothing, just the array question needs a
    // reply.
    user.WillAnswer(Answer::Yes);
    PinDialogFocus focus = PinDialogFocus::Label;
    const std::optional<PinFields> fields = RunPinPropertiesDialog({}, focus);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->label, "D[0:1]");
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, "A pin can not be called \"0\"");
    EXPECT_THAT(user.messages[1].text, testing::StartsWith("The colon character"));
    EXPECT_EQ(user.messages[2].text,
              "\"D[0:1]\" is an array of parts:\n\n   D[0] and D[1]\n\n Is this what you want?");
}

TEST_F(SymbolEditorTest, PinDialogLimitsTheLabelAndRefusesAnOrderOutOfRange) {
    user.WillUseDialog([](QDialog& dialog) {
        auto& label = Control<QLineEdit>(dialog, "Label");
        label.clear();
        // Twenty letters are typed and the field stops taking them after the fifteenth.
        QTest::keyClicks(&label, "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(label.text(), "ABCDEFGHIJKLMNO");
        auto& order = Control<QSpinBox>(dialog, "Netlist Order");
        order.selectAll();
        // The spin box takes 999 while it is typed, although the limit is 512. The check comes
        // with accept(), which reports the range and keeps the dialog open.
        QTest::keyClicks(&order, "999");
        EXPECT_EQ(order.text(), "999");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // The arrows keep within the range.
        order.stepUp();
        EXPECT_EQ(order.value(), 512);
        dialog.accept();
    });
    PinDialogFocus focus = PinDialogFocus::Label;
    const std::optional<PinFields> fields = RunPinPropertiesDialog({}, focus);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Please enter an integer between 1 and 512.");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->label, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(fields->netlistOrder, 512);
}

TEST_F(SymbolEditorTest, PinDialogKeepsAnUntouchedOrderAndOffsetBeyondItsRanges) {
    user.WillAcceptDialog();
    PinDialogFocus focus = PinDialogFocus::Label;
    // The order 600 lies beyond the 512 the dialog allows. Since neither field is touched, both
    // values must come back as they were, neither clamped nor refused.
    const PinFields fields{.label = "D", .netlistOrder = 600, .offset = 64};
    EXPECT_EQ(RunPinPropertiesDialog(fields, focus), fields);
}

TEST_F(SymbolEditorTest, PinDialogReturnsToTheFieldLastEdited) {
    // A widget gets the keyboard focus only in an active window, so the dialog is activated and
    // the pending events are handled before focus is set or read.
    const auto focusAfterShowing = [](QDialog& dialog) {
        dialog.activateWindow();
        QApplication::processEvents();
    };
    user.WillAcceptDialog([&](QDialog& dialog) {
        focusAfterShowing(dialog);
        Control<QSpinBox>(dialog, "Offset").setFocus();
        QApplication::processEvents();
    });
    // Passed by reference: it tells the dialog where to start and returns the field that had the
    // focus last.
    PinDialogFocus focus = PinDialogFocus::Label;
    RunPinPropertiesDialog({}, focus);
    EXPECT_EQ(focus, PinDialogFocus::Offset);
    user.WillAcceptDialog([&](QDialog& dialog) {
        focusAfterShowing(dialog);
        EXPECT_EQ(QApplication::focusWidget(), &Control<QSpinBox>(dialog, "Offset"));
    });
    RunPinPropertiesDialog({}, focus);
}

TEST_F(SymbolEditorTest, PinTableSortReordersThePins) {
    std::vector<SymbolPin> pins = {{.name = "b", .spiceOrder = 2},
                                   {.name = "A", .spiceOrder = 3},
                                   {.name = "c", .spiceOrder = 1}};
    user.WillAcceptDialog([](QDialog& dialog) {
        // Emits the heading's signal directly instead of clicking at a position. Column 1 holds
        // the spice order, which gives c, b, A.
        emit dialog.findChild<QTableWidget*>()->horizontalHeader()->sectionClicked(1);
    });
    const std::vector<SymbolPin> sorted = RunPinListDialog(pins).value();
    EXPECT_EQ(sorted[0].name, "c");
    EXPECT_EQ(sorted[2].name, "A");
    SortPins(pins, PinColumn::Name);
    EXPECT_EQ(pins[0].name, "A");
    user.WillAcceptDialog();
    // Accepting without a change yields no result, so a caller can tell that nothing needs to be
    // stored.
    EXPECT_FALSE(RunPinListDialog(pins));

    const std::string longName(40, 'N');
    user.WillAcceptDialog([&](QDialog& dialog) {
        dialog.findChild<QTableWidget*>()->item(0, 0)->setText(QString::fromStdString(longName));
    });
    // A name of 40 characters typed into the table is cut to its first 31.
    EXPECT_EQ(RunPinListDialog(pins).value()[0].name, longName.substr(0, 31));
}

TEST(SymbolEdits, NumberedNamesCountUp) {
    // A name without a number gets 1, and leading zeros are lost: OUT07 gives OUT8. An empty name
    // stays empty. Twenty nines exceed a 64-bit integer, so the carry has to work beyond that
    // size.
    const std::pair<const char*, const char*> cases[] = {
        {"A", "A1"},       {"A9", "A10"}, {"12", "13"},
        {"OUT07", "OUT8"}, {"", ""},      {"N99999999999999999999", "N100000000000000000000"}};
    for (const auto& [name, next] : cases) EXPECT_EQ(NextNumberedName(name), next) << name;
}

TEST(SymbolEdits, DuplicatedPinTakesAFreeOrderAndANumberedName) {
    SymbolDef symbol;
    // A10 would follow A9 but is taken by "a10", as case does not count, so the copy becomes A11.
    // Orders 1 and 3 are in use, which leaves 2.
    symbol.pins = {{.name = "A9", .position = {0, 0}, .spiceOrder = 3},
                   {.name = "a10", .position = {0, 16}, .spiceOrder = 1}};
    symbol.pins[0].marks.marked = true;
    ASSERT_EQ(DuplicateSelection(symbol), 1);
    // Moves the carried copy by (32, 0). The original is no longer marked after the duplication
    // and stays at (0, 0).
    DropCarriedItems(symbol, {}, {32, 0});
    ASSERT_EQ(symbol.pins.size(), 3u);
    EXPECT_EQ(symbol.pins[2].name, "A11");
    EXPECT_EQ(symbol.pins[2].spiceOrder, 2);
    EXPECT_EQ(symbol.pins[2].position, (Point{32, 0}));
    EXPECT_EQ(symbol.pins[0].position, (Point{0, 0}));
}

TEST(SymbolEdits, MirroredArcKeepsItsSweepAndTextsReadTheOtherWay) {
    // A quarter arc on the upper right, counter-clockwise from its start on the right to the top.
    SymbolDef symbol;
    symbol.arcs = {{{-16, -16}, {16, 16}, {16, 0}, {0, -16}}};
    symbol.texts = {{.position = {8, 0}, .justification = Justification::Left, .text = "t"}};
    symbol.arcs[0].marks.marked = symbol.texts[0].marks.marked = true;
    // M0 negates x. The end points (16, 0) and (0, -16) become (-16, 0) and (0, -16), but
    // mirroring also reverses the direction. Start and end are therefore swapped; otherwise the
    // arc would cover the other three quarters. The text turns from Left to Right so that it
    // extends away from its new anchor at (-8, 0) on the mirrored side.
    DropCarriedItems(symbol, {.orientation = Orientation::M0}, {0, 0});
    // Now on the upper left, counter-clockwise from the top to the left.
    EXPECT_EQ(symbol.arcs[0].p3, (Point{0, -16}));
    EXPECT_EQ(symbol.arcs[0].p4, (Point{-16, 0}));
    EXPECT_EQ(symbol.texts[0].position, (Point{-8, 0}));
    EXPECT_EQ(symbol.texts[0].justification, Justification::Right);
}

TEST(SymbolEdits, UndoHistoryOfNoneStillUndoesOneStep) {
    SymbolDef symbol;
    // A depth of 0 still keeps one step. Of the three states pushed, the last one remains.
    SymbolUndoStack undo(0);
    for (int step = 1; step <= 3; ++step) {
        // The state is pushed before the change, so undo returns to what the symbol was before the
        // latest line: two lines instead of three.
        undo.Push(symbol);
        symbol.lines.push_back({{step, 0}, {step, 8}});
    }
    EXPECT_TRUE(undo.Undo(symbol));
    EXPECT_EQ(symbol.lines.size(), 2u);
    EXPECT_FALSE(undo.Undo(symbol));
    // Undo put the state with three lines aside for this. Once it is restored, there is nothing
    // further to redo.
    EXPECT_TRUE(undo.Redo(symbol));
    EXPECT_EQ(symbol.lines.size(), 3u);
    EXPECT_FALSE(undo.Redo(symbol));
}

}  // namespace
}  // namespace vorna
