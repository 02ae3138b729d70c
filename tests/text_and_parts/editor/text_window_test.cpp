/*
 * Drives the text editor window with keys, mouse events, commands and dialogs, then checks the
 * buffer, the saved bytes, the painted pixels and the printed pages. Open must come first in a
 * test, as it sets the document through which the other helpers reach the view, the editor and the
 * buffer. Answers to dialogs and file choices are laid down on user before the command that needs
 * them, because they are used while that command runs.
 */
#include <QApplication>
#include <QFontDialog>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "platform/output/clipboard.h"
#include "tests/support/gui/gui_test.h"
#include "text_and_parts/editor/text/text_commands.h"
#include "text_and_parts/editor/text/text_library_window.h"

namespace vorna {
namespace {

std::string NumberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += fmt::format("R{0} n{0} 0 1k\n", line);
    return text;
}

class TextWindowTest : public GuiTest {
protected:
    TextWindowTest() { RegisterTextLibraryWindows(context); }

    // A second call points document at the newer window, so the helpers act on that one from then
    // on; tests that open twice give the second file another name.
    void Open(std::string_view bytes, const char* name = "parts.mos") {
        document = static_cast<TextDocument*>(context.OpenDocumentFile(scratch.Write(name, bytes)));
        SettleEvents();
    }
    CSpiceEditView& TextView() { return static_cast<CSpiceEditView&>(document->GetView()); }
    TextEditor& Editor() { return TextView().Editor(); }
    TextBuffer& Buffer() { return document->Buffer(); }
    void Press(std::initializer_list<const char*> keys) {
        for (const char* key : keys) PressKey(window, key);
    }
    // PointOf gives the corner of a character's cell. The offset moves the point inside, so that a
    // click does not fall on the border to a neighbour.
    QPoint Near(TextPosition position) { return Editor().PointOf(position) + QPoint(1, 5); }

    /// The pixel of a character's cell that is furthest from white.
    QColor InkOf(TextPosition character) {
        const auto [line, column] = character;
        // A QRect made from two points includes both of them, hence the minus one each way: the
        // cell ends a pixel before the next column and the next line.
        const QRect cell(Editor().PointOf(character),
                         QPoint(Editor().PointOf({line, column + 1}).x() - 1,
                                Editor().PointOf({line + 1, 0}).y() - 1));
        const QImage image = Editor().viewport()->grab(cell).toImage();
        // White sums to 765, pure red or blue to 255, the dark green to 128 and black to 0.
        // Smoothed edges are mixed with white and sum higher, so the lowest sum is the full text
        // colour.
        const auto sum = [](QColor color) { return color.red() + color.green() + color.blue(); };
        QColor ink = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (sum(image.pixelColor(x, y)) < sum(ink)) ink = image.pixelColor(x, y);
            }
        }
        return ink;
    }

    TextDocument* document = nullptr;
};

TEST_F(TextWindowTest, EditsUndoesAndSavesByteForByte) {
    // The lone byte 0xB5 is not valid UTF-8 and must survive all the same. The last line lacks its
    // line end and is given one, which makes three lines plus an empty one, and accounts for the
    // extra "\r\n" in the saved file.
    const std::string bytes = "t\r\nR1 a 0 1\xB5 ;c\r\n.op";
    Open(bytes);
    EXPECT_EQ(Buffer().Text().LineCount(), 4);
    // The selection runs from {0, 1} to {2, 1}, over two line ends. Typing replaces it, which
    // leaves "t", the typed "x" and tab, and "op".
    Press({"Right", "Shift+Down", "Shift+Down"});
    const TextSelection selection = Buffer().Selection();
    QTest::keyClicks(&Editor(), "x\t");
    EXPECT_EQ(Buffer().Text().WriteText(), "tx\top\r\n");

    // Afterwards the text and even the selection are as they were before the typing, yet the
    // document still counts as modified, so the save does write.
    Press({"Ctrl+Z", "F9", "Shift+F9", "Alt+Backspace"});
    EXPECT_EQ(Buffer().Selection(), selection);
    EXPECT_TRUE(document->IsModified());
    Execute(cmd::kSave);
    EXPECT_EQ(scratch.Read("parts.mos"), bytes + "\r\n");
}

TEST_F(TextWindowTest, PaintsEachClassInItsColour) {
    settings.textEditor.font = "-40.0.0.0.700.0.0.0.0.0.0.0.0.monospace";
    Open(".t\nR;c\n.op\n+1\n");
    // The first line is green in spite of its dot, as a netlist begins with its title. In "R;c"
    // the colour changes within the line, from black to the green of a comment.
    EXPECT_EQ(InkOf({0, 1}), QColor(0, 128, 0));
    EXPECT_EQ(InkOf({1, 0}), QColor(Qt::black));
    EXPECT_EQ(InkOf({1, 2}), QColor(0, 128, 0));
    EXPECT_EQ(InkOf({2, 1}), QColor(Qt::blue));
    EXPECT_EQ(InkOf({3, 1}), QColor(Qt::red));
}

TEST_F(TextWindowTest, MouseSelectsAndClipboardCarriesLines) {
    Open("a\tbc\ndef gh\n");
    QWidget* page = Editor().viewport();
    // The anchor goes before the "c" at column 3. The Shift click lands 200 pixels beyond the end
    // of the second line, and the caret stops at that end.
    QTest::mouseClick(page, Qt::LeftButton, {}, Near({0, 3}));
    QTest::mouseClick(page, Qt::LeftButton, Qt::ShiftModifier, Near({1, 6}) + QPoint(200, 0));
    Press({"Shift+Del"});
    EXPECT_EQ(ClipboardText(), "c\r\ndef gh");
    EXPECT_FALSE(State(cmd::kCopy).enabled);
    Press({"Shift+Ins"});
    EXPECT_EQ(Buffer().Text().WriteText(), "a\tbc\r\ndef gh\r\n");

    QTest::mouseDClick(page, Qt::LeftButton, {}, Near({1, 1}));
    EXPECT_EQ(Buffer().SelectedText(), "def");

    // The menu names the keys that everyone knows; the older ones work as well.
    for (const auto& [command, key] : {std::pair(&cmd::kUndo, "Ctrl+Z"),
                                       {&cmd::kCut, "Ctrl+X"},
                                       {&cmd::kCopy, "Ctrl+C"},
                                       {&cmd::kPaste, "Ctrl+V"}}) {
        EXPECT_EQ(context.Commands().KeyText(*command), key);
    }
}

TEST_F(TextWindowTest, FindWrapsOnlyOnTheNextRequest) {
    Open("title\nOUT out");
    // The search ignores case, and a match leaves the caret at its end, here columns 3 and 7. The
    // third request finds nothing more and puts the caret at the end of the text, {2, 0}; the
    // fourth begins again from the top.
    std::vector<TextPosition> carets;
    for (int request = 0; request < 4; ++request) {
        TextView().FindNext("Out");
        carets.push_back(Buffer().Caret());
    }
    EXPECT_EQ(carets, (std::vector<TextPosition>{{1, 3}, {1, 7}, {2, 0}, {1, 3}}));
}

TEST_F(TextWindowTest, ScrollsAfterTheCaret) {
    Open(NumberedLines(500) + std::string(400, '\t') + "x");
    const int page = Editor().VisibleLines();
    Press({"PgDown"});
    EXPECT_EQ(Editor().TopLine(), page);

    user.WillAcceptDialog([](QDialog& dialog) { dialog.findChild<QSpinBox*>()->setValue(300); });
    Press({"Ctrl+G"});
    EXPECT_EQ(Buffer().Caret(), (TextPosition{299, 0}));
    EXPECT_EQ(Editor().TopLine(), 299 - page / 2);
    // Typed as the user does; out of range goes to the first or the last line.
    const int last = Buffer().Text().LineCount() - 1;
    for (const auto& [typed, line] : {std::pair{"-5", 0}, {"0", 0}, {"99999", last}}) {
        user.WillAcceptDialog([typed](QDialog& dialog) {
            QSpinBox& box = *dialog.findChild<QSpinBox*>();
            box.selectAll();
            QTest::keyClicks(&box, typed);
            // Makes the box turn the typed text into its value at once, as it would on losing the
            // focus.
            box.interpretText();
        });
        Press({"Ctrl+G"});
        EXPECT_EQ(Buffer().Caret(), (TextPosition{line, 0})) << typed;
    }

    // Ctrl+End stops on the empty line below the 400 tabs, so Up and End are needed to reach the
    // far end of the wide line, which forces sideways scrolling.
    Press({"Ctrl+End", "Up", "End"});
    EXPECT_TRUE(Editor().viewport()->rect().contains(Editor().PointOf(Buffer().Caret())));
    Press({"Ctrl+Home"});
    // Neither number is negative, so a sum of 0 means that both are back at the start.
    EXPECT_EQ(Editor().TopLine() + Editor().LeftColumn(), 0);

    // A notch away from the reader is one line down, unless Ctrl or Shift is held.
    for (const Qt::KeyboardModifier held :
         {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
        QWheelEvent notch(QPointF(50, 50), Editor().mapToGlobal(QPointF(50, 50)), {}, {0, -120},
                          Qt::NoButton, held, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Editor().viewport(), &notch);
    }
    // Three notches were sent, but the top line has moved by one: those with Ctrl or Shift held
    // did not scroll it.
    EXPECT_EQ(Editor().TopLine(), 1);
}

TEST_F(TextWindowTest, TheSidewaysBarReachesTheEndOfTheWidestLine) {
    Open("x\n\t");
    const int charWidth = Editor().PointOf({0, 1}).x() - Editor().PointOf({0, 0}).x();
    // The line built below relies on this. In a window 80 characters wide it gets 40 tabs, which
    // pass the edge only if a tab is wider than two characters.
    ASSERT_GT(Editor().PointOf({1, 1}).x() - Editor().PointOf({1, 0}).x(), 2 * charWidth);
    // Fewer characters than the window has columns, but tabs that reach twice as far.
    const int tabs = Editor().viewport()->width() / charWidth / 2;
    Open(std::string(tabs, '\t') + "x\n", "wide.mos");
    QScrollBar& bar = *Editor().horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    // At the bar's maximum the end of the "x" is in view; one step back it touches or passes the
    // edge, with two pixels of leeway. Together the checks show a range that is neither too short
    // nor too long.
    EXPECT_LE(Editor().PointOf({0, tabs + 1}).x(), Editor().viewport()->width());
    bar.setValue(bar.maximum() - 1);
    EXPECT_GT(Editor().PointOf({0, tabs + 1}).x() + 2, Editor().viewport()->width());
}

TEST_F(TextWindowTest, FontAndTabWidthGoToTheSettings) {
    Open("\tx\n12345678x\n");
    user.WillUseDialog([](QDialog& dialog) {
        // A width out of range is refused with the range's message, not changed on the way in.
        Fill(dialog, "Tabstop width", "99");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Fill(dialog, "Tabstop width", "8");
        dialog.accept();
    });
    Execute(cmd::text::kTabWidth);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Please enter an integer between 1 and 60.");
    EXPECT_EQ(settings.textEditor.tabWidth, 8);
    // With a tab width of 8, one tab reaches as far as eight digits, so the "x" of both lines
    // stands at the same pixel.
    EXPECT_EQ(Editor().PointOf({0, 1}).x(), Editor().PointOf({1, 8}).x());

    user.WillAcceptDialog([this](QDialog& dialog) {
        // The font is chosen italic on purpose: a window opened later takes over the 14 points but
        // not the slant.
        static_cast<QFontDialog&>(dialog).setCurrentFont(
            QFont(Editor().DisplayFont().family(), 14, QFont::Normal, true));
    });
    Execute(cmd::text::kSetFont);
    Open("", "other.dio");
    EXPECT_EQ(Editor().DisplayFont().pointSize(), 14);
    EXPECT_FALSE(Editor().DisplayFont().italic());
}

TEST_F(TextWindowTest, PrintsPageAfterPage) {
    QPdfWriter paper(QString::fromStdString(scratch / "text.pdf"));
    QPainter painter(&paper);
    const QRect page(0, 0, paper.width(), paper.height());
    Open("");
    EXPECT_EQ(TextView().PageCount(painter, page), 1);
    // A4 less the margins holds about 60 lines of 10 points.
    Open(NumberedLines(150), "long.bjt");
    // 150 lines at about 60 to a page fill two and a half pages, which count as 3. An empty text
    // still takes one page.
    EXPECT_EQ(TextView().PageCount(painter, page), 3);
}

TEST_F(TextWindowTest, PrintedLinesEndAtTheEdgeOfThePage) {
    QImage sheet(600, 400, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The page is half as wide as the sheet, so ink that ran past its right edge would land on
    // pixels the test can inspect.
    const QRect page(0, 0, 300, 400);
    Open("title\n" + std::string(200, 'W') + "\n");
    QPainter painter(&sheet);
    TextView().PrintPage(painter, page, 0);
    painter.end();
    const auto hasInk = [&sheet](int left, int right) {
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = left; x < right; ++x) {
                if (sheet.pixel(x, y) != QColor(Qt::white).rgb()) return true;
            }
        }
        return false;
    };
    // Ink in the last 20 pixels shows that the line runs up to the edge and is not broken off
    // early.
    EXPECT_TRUE(hasInk(page.width() - 20, page.width()));
    EXPECT_FALSE(hasInk(page.width(), sheet.width()));
}

TEST_F(TextWindowTest, FailedSaveAsLosesNothing) {
    Open("a\n");
    QTest::keyClicks(&Editor(), "x");
    const auto kept = scratch.Write("kept.mos", "precious");
    // The target can be read but not written, so the save fails after the user has chosen it. Had
    // the document then taken the new title or dropped its modified mark, the unsaved "x" would
    // look stored.
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    user.WillChooseFiles({kept});
    Execute(cmd::kSaveAs);
    EXPECT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(scratch.Read("kept.mos"), "precious");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->Title(), "parts.mos");
}

}  // namespace
}  // namespace vorna
