#include <gtest/gtest.h>

#include "base/expression/parser.h"

namespace vorna {
namespace {

TEST(ExpressionParser, ReferencesHoldRawNames) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"V( +5V , N-1 )", {"+5v", "n-1"}},
        {"Ix(U1:in)", {"u1:in"}},
        {"v(d[3],a(1,2))", {"d[3]", "a(1,2)"}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(ParseExpression(text).arguments, names);
    EXPECT_EQ(ParseExpression("if(1,2,3)").kind, SyntaxKind::kCall);
}

TEST(ExpressionParser, NumbersKeepTheirUnits) {
    const SyntaxNode literal = ParseExpression("2kHz");
    EXPECT_EQ(literal.number, 2000);
    EXPECT_EQ(literal.name, "hz");
}

TEST(ExpressionParser, ALeadingExpressionEndsWhereNoOperatorFollows) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a + b td=1", " td=1"}, {"V(a)=2", "=2"}, {"{a}==2, c", ", c"}};
    for (const auto& [text, rest] : cases) {
        std::size_t position = 0;
        ParseLeadingExpression(text, position);
        EXPECT_EQ(text.substr(position), rest);
    }
}

TEST(ExpressionParser, ErrorsPointAtTheOffendingCharacter) {
    const std::pair<const char*, std::size_t> cases[] = {{"", 0},     {"1 + * 2", 4}, {"(1}", 2},
                                                         {"f(1,", 4}, {"V()", 2},     {"1 2", 2}};
    for (const auto& [text, position] : cases) {
        try {
            ParseExpression(text);
            ADD_FAILURE() << text;
        } catch (const SyntaxError& error) {
            EXPECT_EQ(error.Position(), position) << text;
        }
    }
}

}  // namespace
}  // namespace vorna
