/*
 * Checks the expression parser by the trees it returns, the position where it stops and the errors
 * it throws. Small inputs are held in tables of text and expected result. Long generated inputs
 * separate flat runs, which must give a shallow tree of the right value, from real nesting, which
 * must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/expression/parser.h"

namespace vorna {
namespace {

TEST(ExpressionParser, ReferencesHoldRawNames) {
    // Names come out trimmed and in lower case, and signs such as + and - stay part of them. A
    // comma inside inner brackets doesn't separate, so "a(1,2)" is one name.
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
    // The position is left directly behind the expression, with the blank before "td" still
    // unread. A single = ends it, while == is an operator and is read on through the 2.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a + b td=1", " td=1"}, {"V(a)=2", "=2"}, {"{a}==2, c", ", c"}};
    for (const auto& [text, rest] : cases) {
        std::size_t position = 0;
        ParseLeadingExpression(text, position);
        EXPECT_EQ(text.substr(position), rest);
    }
}

TEST(ExpressionParser, ErrorsPointAtTheOffendingCharacter) {
    // Positions count from 0: in "1 + * 2" the star is at 4. Where the text ends too early, as in
    // "f(1,", the position is its length.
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

/// The value of a tree of numbers and the four operations.
double Evaluate(const SyntaxNode& node) {
    if (node.kind == SyntaxKind::kNumber) return node.number;
    if (node.kind == SyntaxKind::kUnary) return -Evaluate(node.operands[0]);
    // The recursion goes as deep as the tree is high, so it relies on the height checked before
    // each call; a tree leaning to one side would be 100000 levels deep here.
    const double left = Evaluate(node.operands[0]);
    const double right = Evaluate(node.operands[1]);
    switch (node.op) {
        case SyntaxOperator::kAdd: return left + right;
        case SyntaxOperator::kSubtract: return left - right;
        case SyntaxOperator::kMultiply: return left * right;
        default: return left / right;
    }
}

TEST(ExpressionParser, LongFlatRunsAreReadAndKeepTheirValue) {
    struct Case {
        std::string text;
        double value;
    };
    std::string sum = "1";
    std::string alternating = "0";
    std::string quotients = "1024";
    for (int i = 1; i <= 100000; ++i) {
        sum += "+1";
        alternating += i % 2 ? "-" : "+";
        alternating += std::to_string(i);
    }
    // The 100 even steps halve and the 100 odd ones multiply by four, so each pair doubles the
    // value.
    for (int i = 0; i < 200; ++i) quotients += i % 2 ? "*4" : "/2";
    const Case cases[] = {
        {sum, 100001},
        {alternating, 50000},  // 0 - 1 + 2 - 3 + 4 ... - 99999 + 100000
        {quotients, 1024.0 * std::pow(2.0, 100)},
        {"10-4-3-2", 1},
        {"64/2/4*2", 16},
    };
    for (const Case& c : cases) {
        const SyntaxNode tree = ParseExpression(c.text);
        // A binary tree of 100001 numbers needs at least 17 levels, as 2^17 is 131072, so 40
        // leaves some slack but rules out one level per operator.
        EXPECT_LT(tree.height, 40) << c.text.substr(0, 20);
        EXPECT_DOUBLE_EQ(Evaluate(tree), c.value) << c.text.substr(0, 20);
    }
}

TEST(ExpressionParser, TrueNestingIsRefused) {
    // Powers can't be regrouped into a shallow tree as sums can, because that would change their
    // value.
    std::string powers = "1";
    for (int i = 0; i < 2000; ++i) powers += "**1";
    const std::string texts[] = {std::string(100000, '(') + "1" + std::string(100000, ')'),
                                 std::string(100000, '-') + "1", powers};
    for (const std::string& text : texts) EXPECT_THROW(ParseExpression(text), SyntaxError);
}

}  // namespace
}  // namespace vorna
