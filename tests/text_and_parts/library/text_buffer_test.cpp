/*
 * Checks the editor's text model by comparing it with strings: how text is read, classified and
 * written, how edits and undo change a buffer, and where words begin and end. The buffer tests
 * load a text, move the caret, edit, and compare lines and caret in one picture. The last test
 * takes a stored font description apart and puts it together again.
 */
#include "text_and_parts/library/text/text_buffer.h"

#include <gtest/gtest.h>

#include <random>

#include "text_and_parts/library/text/log_font.h"

namespace vorna {
namespace {

/// The text with '/' between its lines and '|' at the caret.
std::string Picture(const TextBuffer& buffer) {
    std::string picture;
    for (int line = 0; line < buffer.Text().LineCount(); ++line) {
        std::string text = buffer.Text().GetLine(line);
        if (line == buffer.Caret().line) text.insert(buffer.Caret().column, "|");
        picture += (line > 0 ? "/" : "") + text;
    }
    return picture;
}

TEST(EditorTextFile, IsReadWithAnyLineEndAndWrittenWithCrLf) {
    // A missing last line end is added on writing, but an empty text stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\n\n\tb\xB5\n", "a\r\n\r\n\tb\xB5\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
    };
    for (const auto& [read, written] : cases) {
        EXPECT_EQ(TextBuffer(read).Text().WriteText(), written);
    }
    EXPECT_EQ(Picture(TextBuffer("a\r\nb")), "|a/b/");
}

TEST(NetlistSyntax, ClassifiesEachCharacter) {
    // Each digit is the enum value of one character's class. A comment runs from the semicolon to
    // the end, so "R1 a ;c" ends in 11. "*!Wendril: .op;" holds a command from column 11 on, but
    // without the blank after the colon all of it stays a comment.
    const std::pair<std::string, std::string> cases[] = {
        {"R1 a ;c", "0000011"},
        {" .op;x", "222211"},
        {",op", "222"},
        {"+ 1;", "3331"},
        {" $a", "111"},
        {"#", "1"},
        {"  ", "00"},
        {"*!Wendril: .op;", "111111111112221"},
        {"*!Wendril: R", "111111111110"},
        {"*!Wendril: *R", "1111111111111"},
        {"*!Wendril:.op", "1111111111111"},
    };
    for (const auto& [line, expected] : cases) {
        std::string classes;
        for (const TextClass kind : ClassifyLine(line, false)) classes += std::to_string(int(kind));
        EXPECT_EQ(classes, expected) << line;
    }
}

TEST(NetlistSyntax, WhicheverLineIsFirstIsTheTitle) {
    TextBuffer buffer(".op\n");
    EXPECT_EQ(buffer.Text().LineClasses(0).front(), TextClass::Comment);
    // The caret is still at the start, so the split puts an empty line on top. The class of .op
    // has to change although its characters did not.
    buffer.SplitLine();
    EXPECT_EQ(buffer.Text().LineClasses(1).front(), TextClass::DotCommand);
}

TEST(TextBuffer, PastesAtTheCaret) {
    // A paste without line ends leaves the caret behind the pasted text. One with line ends leaves
    // it at the end of the last line touched: "x\ny" behind the a of "abc" gives "ax" and "ybc",
    // with the caret behind the c.
    const struct {
        TextPosition at;
        const char* pasted;
        const char* expected;
    } cases[] = {
        {{0, 1}, "xy", "axy|bc/d/"},
        {{0, 1}, "x\ny", "ax/ybc|/d/"},
        {{0, 1}, "x\r\n\a\r\ny", "ax//ybc|/d/"},
        {{0, 3}, "x\n", "abcx/|/d/"},
        {{2, 0}, "x\n", "abc/d/x/|"},
    };
    for (const auto& [at, pasted, expected] : cases) {
        TextBuffer buffer("abc\nd");
        buffer.MoveCaret(at);
        buffer.InsertText(pasted);
        EXPECT_EQ(Picture(buffer), expected);
    }
}

TEST(TextBuffer, DeletesAcrossLineEndsButNotPastTheText) {
    TextBuffer buffer("ab\ncd");
    EXPECT_FALSE(buffer.DeleteBackward());
    // A position beyond the text is brought back to its end, where nothing is left to delete.
    // Refused deletions add no undo step.
    buffer.MoveCaret({9, 9});
    EXPECT_FALSE(buffer.DeleteForward());
    EXPECT_FALSE(buffer.CanUndo());

    buffer.MoveCaret({1, 0});
    buffer.DeleteBackward();
    EXPECT_EQ(Picture(buffer), "ab|cd/");
    EXPECT_EQ(buffer.Text().MaxLineLength(), 4);
    buffer.SplitLine();
    buffer.DeleteForward();
    EXPECT_EQ(Picture(buffer), "ab/|d/");
    EXPECT_EQ(buffer.Text().MaxLineLength(), 2);
}

TEST(TextBuffer, UndoesAndRedoesEveryActionOnItsOwn) {
    TextBuffer buffer("one\ntwo three\n\nfour");
    std::mt19937 random(1);
    const auto anywhere = [&] { return TextPosition{int(random() % 8), int(random() % 8)}; };
    std::vector<std::pair<std::string, TextSelection>> before;
    for (int action = 0; action < 500; ++action) {
        buffer.MoveCaret(anywhere(), random() % 4 == 0);
        const std::pair state(Picture(buffer), buffer.Selection());
        const unsigned kind = random() % 5;
        const bool edited = kind == 0   ? buffer.DeleteBackward()
                            : kind == 1 ? buffer.DeleteForward()
                            : kind == 2 ? buffer.SplitLine()
                                        : buffer.InsertText(kind == 3 ? "x" : "p\nq\nr");
        // Only an action that reports a change is saved, so each saved state must match exactly
        // one undo step.
        if (edited) before.push_back(state);
    }
    const std::string last = Picture(buffer);
    for (; !before.empty(); before.pop_back()) {
        ASSERT_TRUE(buffer.Undo());
        ASSERT_EQ(std::pair(Picture(buffer), buffer.Selection()), before.back());
    }
    EXPECT_FALSE(buffer.CanUndo());
    while (buffer.CanRedo()) buffer.Redo();
    EXPECT_EQ(Picture(buffer), last);

    buffer.Undo();
    buffer.InsertText("z");
    EXPECT_FALSE(buffer.CanRedo());
}

TEST(TextPositions, WordMovesStopAtPunctuation) {
    const auto text = NetlistColorizer::ReadText("R1  a(b) ");
    std::vector<int> stops;
    for (TextPosition at; (at = WordRight(text, at)).line == 0;) stops.push_back(at.column);
    EXPECT_EQ(stops, (std::vector{2, 5, 6, 7, 8, 9}));
    stops.clear();
    for (TextPosition at{1, 0}; at != TextPosition{};) {
        stops.push_back((at = WordLeft(text, at)).column);
    }
    EXPECT_EQ(stops, (std::vector{9, 8, 7, 6, 5, 4, 0}));
}

TEST(TextPositions, DoubleClickTakesAWordOrOneCharacter) {
    const auto text = NetlistColorizer::ReadText("R12 out");
    // A word's selection names its end first and its start second. Column 7, behind the last
    // character, still takes the word before it.
    EXPECT_EQ(WordAt(text, {0, 1}), (TextSelection{{0, 3}, {0, 0}}));
    EXPECT_EQ(WordAt(text, {0, 3}), (TextSelection{{0, 3}, {0, 4}}));
    EXPECT_EQ(WordAt(text, {0, 7}), (TextSelection{{0, 7}, {0, 4}}));
}

TEST(LogFont, NeedsAllFourteenFieldsAndStoresBlanksAsMacrons) {
    // Thirteen numbers and the face name make the fourteen fields. Byte AF is the macron in
    // Latin-1.
    const std::string stored = "-13.0.0.0.700.0.1.0.0.3.2.1.49.Two\xAFWords";
    const LogFont font = ParseLogFontText(stored).value();
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.underline, 1);
    EXPECT_EQ(font.faceName, "Two Words");
    EXPECT_EQ(FormatLogFontText(font), stored);
    for (const char* bad :
         {"", "-13.0.0.0.700.0.1.0.0.3.2.1.49.", "-13.0.0.0.700.0.1.0.0.3.2.1.X"}) {
        EXPECT_FALSE(ParseLogFontText(bad)) << bad;
    }
}

}  // namespace
}  // namespace vorna
