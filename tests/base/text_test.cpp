/*
 * Checks the text helpers with literal inputs whose expected results spell out the rules: how
 * bytes compare, where lines end, how mixed encodings merge, and which keyword or attribute of a
 * line counts as a match. The tests share no state. A line reader keeps its place in the text, so
 * the order of its calls matters.
 */
#include "base/text.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/keywords.h"
#include "base/line_reader.h"

namespace vorna {
namespace {

using testing::ElementsAre;

TEST(Text, CaseIsIgnoredForAsciiOnly) {
    EXPECT_EQ(FindNoCase("a .MODEL b", ".model"), 2u);
    // An empty pattern is not found, unlike std::string_view::find, which would return 0.
    EXPECT_EQ(FindNoCase("abc", ""), kNotFound);
    EXPECT_FALSE(EqualsNoCase("\xC5", "\xE5"));
    EXPECT_LT(CompareNoCase("abc", "ABCD"), 0);
    // Bytes compare as unsigned: as a signed char, 0xB5 would be negative and sort before "Z".
    EXPECT_GT(CompareNoCase("\xB5", "Z"), 0);
    EXPECT_EQ((NameMap<int>{{"Out", 3}}.at("OUT")), 3);
}

TEST(Text, LinesEndInAnyConvention) {
    EXPECT_THAT(SplitLines("a\r\nb\rc\n\nd\n"), ElementsAre("a", "b", "c", "", "d"));
    EXPECT_EQ(WithCrLf("a\nb\r\n"), "a\r\nb\r\n");
}

TEST(Text, MessagesMayMixEncodings) {
    EXPECT_EQ(MixedTextToUtf8("1\xB5 in /caf\xC3\xA9"), "1\xC2\xB5 in /caf\xC3\xA9");
    EXPECT_EQ(NormalizeMicroSigns("1\xC2\xB5 2\xA6\xCC"), "1\xB5 2\xB5");
}

TEST(Keywords, AreWholeTokensOutsideBraces) {
    // The braces hide the first rser and xrser is another word, so the third counts, without its
    // parentheses.
    EXPECT_EQ(GetKeywordValue("rser", "{rser 3} xrser=2 Rser=(1)"), "1");
    EXPECT_EQ(GetKeywordValue("ac", "acmag 1"), std::nullopt);
    EXPECT_EQ(GetKeywordValue("dc", "dc {a + {b}} 5"), "{a + {b}}");
    std::string_view unclosed = " {1 2";
    EXPECT_EQ(ReadNumericToken(unclosed), std::nullopt);

    // The result is the offset just past the word, not its start at 0.
    EXPECT_EQ(FindKeywordToken("pulse(0 1)", "PULSE"), 5u);
    for (const auto& [text, word] : {std::pair{"{pulse} 3", "pulse"},
                                     {"mydc 5", "dc"},
                                     {"sine(1)", "sin"},
                                     {"acmag=1", "ac"}}) {
        EXPECT_EQ(FindKeywordToken(text, word), kNotFound) << text;
    }
}

TEST(Keywords, BracketsMatchOnlyTheirOwnKind) {
    EXPECT_EQ(FindMatchingBracket("{a{b}c}d", 0), 6u);
    EXPECT_EQ(FindMatchingBracket("(a]", 0), kNotFound);
    EXPECT_EQ(FindMatchingBracket("<(>)", 0), 2u);
    EXPECT_EQ(FindMatchingBracket("abc", 0), kNotFound);
    EXPECT_EQ(FindMatchingBracket("[", 0), kNotFound);
}

TEST(Keywords, AttributeNamesAreWholeWordsOutsideQuotes) {
    // The quoted V=2 must not hide the real V=16 that follows it.
    constexpr std::string_view kLine = R"(mfg="AVX V=2" pn="C 1" V=16 D(type=Fast_one))";
    EXPECT_EQ(GetAttributeToken(kLine, "V"), "16");
    EXPECT_EQ(GetQuotedAttribute(kLine, "PN"), "C 1");
    EXPECT_EQ(GetAttributeWord(kLine, "type"), "Fast one");
    EXPECT_EQ(GetAttributeToken(kLine, "Irms"), "");
}

TEST(LineReader, JoinsContinuationsAcrossComments) {
    // The comment "; cut" goes because a continuation follows its line, while "; kept" stays on
    // the last one.
    LineReader reader("* head\n .model\td  D(is = 1n ; cut\n* between\n+rs=1) ; kept\n\nnext");
    EXPECT_EQ(reader.ReadLogicalLine(), ".model d D(is=1n rs=1) ; kept");
    EXPECT_EQ(reader.ReadLogicalLine(), "next");
    EXPECT_EQ(reader.ReadLogicalLine(), std::nullopt);

    // A line of blanks is a line: the continuation after it no longer joins the model.
    LineReader blank(".model a D\n   \n+ rs=1");
    EXPECT_EQ(blank.ReadLogicalLine(), ".model a D");
    EXPECT_EQ(blank.ReadLogicalLine(), "rs=1");
    EXPECT_EQ(blank.ReadLogicalLine(), std::nullopt);
}

}  // namespace
}  // namespace vorna
