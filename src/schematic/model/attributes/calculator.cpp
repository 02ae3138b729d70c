/*
 * Computes the value of an arithmetic text by recursive descent with one token of lookahead.
 * Evaluate builds a calculator for one text, and Whole loads the first token before the grammar
 * methods call one another from comparisons down to numbers. On entry token_ is the first token a
 * method has to judge; on return it is the first one beyond what the method consumed. A fault in
 * the text leaves through Fail as a CalculatorError, which Evaluate turns into an error text.
 */
#include "schematic/model/attributes/calculator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/encoding.h"
#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {
namespace {

constexpr std::size_t kMaxTokenLength = 511;
// Bounds the recursion, as Power counts itself in on entry and out on return: a number inside 199
// pairs of parentheses still computes, one inside 200 fails.
constexpr int kMaxDepth = 200;
// Keeps the argument of atanh inside its open range, as atanh(1) would be infinite.
constexpr double kAlmostOne = 0.999999999999999;

struct CalculatorError {
    std::string message;
};

using Arguments = std::span<const double>;

/// x, then the pairs (x1, y1), (x2, y2) ... in ascending x.
double InterpolateTable(Arguments a) {
    const double x = a[0];
    if (x <= a[1]) return a[2];
    if (x >= a[a.size() - 2]) return a.back();
    for (std::size_t k = 1; k + 3 < a.size(); k += 2) {
        // The checks so far leave a[k] < x for ordinary numbers, so the divisor is positive even
        // where two points share an x. For table(2, 1, 10, 3, 30) k is 1 and the result is 10 +
        // (30 - 10) * (2 - 1) / (3 - 1) = 20.
        if (a[k + 2] >= x) return a[k + 1] + (a[k + 3] - a[k + 1]) * (x - a[k]) / (a[k + 2] - a[k]);
    }
    return a.back();
}

/// a - b * trunc(a / b); with b = 0 the product vanishes and a is left.
double Remainder(double a, double b) {
    // std::fmod would give NaN for a zero divisor. The sign follows the dividend: -7 % 3 is -1.
    return b == 0 ? a : std::fmod(a, b);
}

double SignedPower(Arguments a) {
    // The sign is put back after the power, as in pwrs(-3, 2) = -9, so without this line a
    // negative base with exponent 0 would give -1.
    if (a[1] == 0) return 1;
    return a[0] < 0 ? -std::pow(-a[0], a[1]) : std::pow(a[0], a[1]);
}

double Limit(Arguments a) {
    // The bounds may come in either order, though std::clamp needs the lower one first: limit(5,
    // 3, 1) is 3.
    return std::clamp(a[0], std::min(a[1], a[2]), std::max(a[1], a[2]));
}

// Marks a function whose argument count follows from the commas in the text; Call then checks the
// count itself.
constexpr std::size_t kTableArity = 0;

struct Function {
    std::string_view name;
    std::size_t arity;
    double (*evaluate)(Arguments);
};

// Names match exactly, in lower case. Both branches of "if" are computed before the choice, so a
// fault in the unused one fails the whole text. The evaluators index their arguments unchecked and
// rely on the arity given here.
constexpr Function kFunctions[] = {
    {"sin", 1, [](Arguments a) { return std::sin(a[0]); }},
    {"cos", 1, [](Arguments a) { return std::cos(a[0]); }},
    {"tan", 1, [](Arguments a) { return std::tan(a[0]); }},
    {"asin", 1, [](Arguments a) { return std::asin(a[0]); }},
    {"acos", 1, [](Arguments a) { return std::acos(a[0]); }},
    {"atan", 1, [](Arguments a) { return std::atan(a[0]); }},
    {"sinh", 1, [](Arguments a) { return std::sinh(a[0]); }},
    {"cosh", 1, [](Arguments a) { return std::cosh(a[0]); }},
    {"tanh", 1, [](Arguments a) { return std::tanh(a[0]); }},
    {"asinh", 1, [](Arguments a) { return std::asinh(a[0]); }},
    {"acosh", 1, [](Arguments a) { return std::acosh(std::max(a[0], 1.0)); }},
    {"atanh", 1, [](Arguments a) { return std::atanh(std::clamp(a[0], -kAlmostOne, kAlmostOne)); }},
    {"sqrt", 1, [](Arguments a) { return std::sqrt(a[0]); }},
    {"cbrt", 1, [](Arguments a) { return std::cbrt(a[0]); }},
    {"exp", 1, [](Arguments a) { return std::exp(a[0]); }},
    {"ln", 1, [](Arguments a) { return std::log(a[0]); }},
    {"log", 1, [](Arguments a) { return std::log(a[0]); }},
    {"log10", 1, [](Arguments a) { return std::log10(a[0]); }},
    {"abs", 1, [](Arguments a) { return std::abs(a[0]); }},
    {"fabs", 1, [](Arguments a) { return std::abs(a[0]); }},
    {"sgn", 1, [](Arguments a) -> double { return (a[0] > 0) - (a[0] < 0); }},
    {"u", 1, [](Arguments a) -> double { return a[0] > 0; }},
    {"buf", 1, [](Arguments a) -> double { return a[0] > 0.5; }},
    {"inv", 1, [](Arguments a) -> double { return a[0] <= 0.5; }},
    {"uramp", 1, [](Arguments a) { return a[0] >= 0 ? a[0] : 0; }},
    {"min", 2, [](Arguments a) { return a[0] < a[1] ? a[0] : a[1]; }},
    {"max", 2, [](Arguments a) { return a[0] > a[1] ? a[0] : a[1]; }},
    {"atan2", 2, [](Arguments a) { return std::atan2(a[0], a[1]); }},
    {"pow", 2, [](Arguments a) { return std::pow(a[0], a[1]); }},
    {"pwr", 2, [](Arguments a) { return std::pow(std::abs(a[0]), a[1]); }},
    {"pwrs", 2, SignedPower},
    {"hypot", 2, [](Arguments a) { return std::hypot(a[0], a[1]); }},
    {"limit", 3, Limit},
    {"if", 3, [](Arguments a) { return a[0] > 0.5 ? a[1] : a[2]; }},
    {"table", kTableArity, InterpolateTable},
    {"tbl", kTableArity, InterpolateTable},
};

const Function* FindFunction(std::string_view name) {
    const auto function = std::ranges::find(kFunctions, name, &Function::name);
    return function == std::end(kFunctions) ? nullptr : function;
}

/// Longer ones come before those that they begin with.
constexpr std::string_view kDelimiters[] = {"**", "<=", ">=", "!=", "=", "*", "<", ">", "+",
                                            "-",  "/",  "%",  "(",  ")", ",", "&", "|", "^"};

bool IsOneOf(char c, std::string_view characters) {
    return characters.find(c) != kNotFound;
}

bool IsMantissaCharacter(char c) {
    return IsDigit(c) || c == '.';
}

bool IsNameStart(char c) {
    return IsLower(c) || c == '_' || c == '$';
}

bool IsNameCharacter(char c) {
    return IsNameStart(c) || IsDigit(c) || IsOneOf(c, "@#:.\\") || c == kSectionSign;
}

}  // namespace

Calculation AttributeCalculator::Evaluate(std::string_view text) {
    try {
        return {.value = AttributeCalculator(text).Whole()};
    } catch (const CalculatorError& error) {
        // The value keeps its default 0 here, so callers have to look at the error first.
        return {.error = error.message};
    }
}

double AttributeCalculator::Whole() {
    NextToken();
    if (token_.empty()) Fail("no expression present");
    const double value = Comparison();
    if (!token_.empty()) Fail("garbage at end of expression");
    return value;
}

// Comparisons yield 1 or 0 and chain from the left: 3 > 2 > 1 becomes 1 > 1, which is 0.
double AttributeCalculator::Comparison() {
    // clang-format off
    for (double value = Sum();;) {
        if      (Accept("="))  value = value == Sum();
        else if (Accept("!=")) value = value != Sum();
        else if (Accept("<"))  value = value < Sum();
        else if (Accept("<=")) value = value <= Sum();
        else if (Accept(">"))  value = value > Sum();
        else if (Accept(">=")) value = value >= Sum();
        else return value;
    }
}

double AttributeCalculator::Sum() {
    for (double value = Product();;) {
        if      (Accept("+")) value += Product();
        else if (Accept("-")) value -= Product();
        else return value;
    }
}

double AttributeCalculator::Product() {
    for (double value = Power();;) {
        if      (Accept("*")) value *= Power();
        else if (Accept("/")) value /= Power();
        else if (Accept("%")) value = Remainder(value, Power());
        else return value;
    }
    // clang-format on
}

double AttributeCalculator::Power() {
    // Every recursion of the grammar passes through here.
    if (++depth_ > kMaxDepth) Fail("syntax error");
    // The base takes its sign before the operator is seen. The exponent comes from Power itself,
    // so a chain groups from the right: 2**3**2 is 2**9 = 512.
    double value = Signed();
    if (Accept("**")) {
        const double exponent = Power();
        // std::pow gives NaN for a negative base with a fractional exponent, so that becomes a
        // fault; (-2)**3 passes.
        if (value < 0 && exponent != std::trunc(exponent)) {
            // The mark goes back to the nearest '^', else to the start of the text.
            const std::size_t caret = text_.substr(0, position_ + 1).rfind('^');
            tokenStart_ = position_ = caret == kNotFound ? 0 : caret;
            Fail("invalid exponentiation range");
        }
        value = std::pow(value, exponent);
    }
    // Undone on return so that depth_ measures nesting and not the number of factors in a long
    // sum.
    --depth_;
    return value;
}

// A later sign replaces an earlier one, so --3 is -3. In 5--3 Sum has taken the first minus
// already, and the result is 8.
double AttributeCalculator::Signed() {
    bool negative = false;  // Of a run of signs only the last counts.
    for (; token_ == "+" || token_ == "-"; NextToken()) negative = token_ == "-";
    return negative ? -Call() : Call();
}

double AttributeCalculator::Call() {
    if (kind_ != TokenKind::Function) return Primary();
    // Looked up before NextToken replaces token_. The pointer is not null, because NextToken has
    // already rejected names outside the table.
    const Function& function = *FindFunction(token_);
    NextToken();

    std::vector<double> arguments;
    if (function.arity == 1) {
        // A single argument is a number or a parenthesised group, not a whole expression, so "sqrt
        // 4 + 5" is 7.
        arguments.push_back(Primary());
        return function.evaluate(arguments);
    }
    // The tokens around the arguments are taken for "(", "," and ")" whatever they are.
    const bool isTable = function.arity == kTableArity;
    do {
        // In max(1,2) the first round skips "(" and reads 1, the second skips "," and reads 2, and
        // the call after the loop skips ")".
        NextToken();
        arguments.push_back(Comparison());
    } while (isTable ? token_ == "," : arguments.size() < function.arity);
    NextToken();

    if (isTable && arguments.size() < 3)
        Fail("bad call of user defined func., not enough arguments");
    // x and whole pairs make an odd count; an even one leaves a point without its y, which
    // InterpolateTable could not index.
    if (isTable && arguments.size() % 2 == 0) Fail("unknown token type");
    return function.evaluate(arguments);
}

double AttributeCalculator::Primary() {
    if (Accept("(")) {
        const double value = Comparison();
        if (!Accept(")")) Fail("unbalanced parentheses");
        return value;
    }
    if (kind_ != TokenKind::Number) Fail("unknown token type");
    const double value = ParseValueWithSuffix(token_, Notation{});
    NextToken();
    return value;
}

bool AttributeCalculator::Accept(std::string_view delimiter) {
    if (token_ != delimiter) return false;
    NextToken();
    return true;
}

void AttributeCalculator::NextToken() {
    tokenStart_ = position_;
    SkipWhile(IsBlank);
    const std::size_t first = position_;
    if (IsMantissaCharacter(Peek())) {
        ScanNumber();
    } else if (IsNameStart(Peek())) {
        ScanName();
    } else {
        ScanDelimiter();
    }
    token_ = text_.substr(first, position_ - first);
    if (token_.size() > kMaxTokenLength) Fail("token field overrun");

    if (kind_ == TokenKind::Function && !FindFunction(token_)) {
        --position_;  // So that the mark covers exactly the name.
        Fail("undefined symbol");
    }
}

// Takes a number and its suffix as one token: in 10meg the m is the scale letter and "eg" is
// skipped as trailing letters.
void AttributeCalculator::ScanNumber() {
    kind_ = TokenKind::Number;
    const std::size_t first = position_;
    SkipWhile(IsMantissaCharacter);
    const std::string_view mantissa = text_.substr(first, position_ - first);
    if (std::ranges::count(mantissa, '.') > 1) Fail("too many decimal points");
    if (mantissa == ".") Fail("no digits in number");

    // An e is read as an exponent before scale letters are tried, so 2e3 is a number and 2e alone
    // a fault.
    if (ToLower(Peek()) == 'e') {
        ++position_;
        if (IsOneOf(Peek(), "+-")) ++position_;
        if (!IsDigit(Peek())) Fail("bad scientific notation");
        SkipWhile(IsDigit);
    } else if (IsOneOf(ToLower(Peek()), "fpnumkgt") || Peek() == kMicroSign) {
        ++position_;
    }
    SkipWhile(IsNameStart);
}

void AttributeCalculator::ScanName() {
    kind_ = TokenKind::Function;
    SkipWhile(IsNameCharacter);
}

// At the end of the text position_ stays put and token_ comes out empty, which is how Whole knows
// the end. No grammar method accepts &, | or ^, so 1^2 fails with "garbage at end of expression".
void AttributeCalculator::ScanDelimiter() {
    kind_ = TokenKind::Delimiter;
    const std::string_view rest = text_.substr(position_);
    if (rest.empty()) return;
    const auto delimiter = std::ranges::find_if(
        kDelimiters, [&](std::string_view candidate) { return rest.starts_with(candidate); });
    if (delimiter == std::end(kDelimiters)) Fail("unknown token");
    position_ += delimiter->size();
}

// Ends with the text as long as the predicate rejects the '\0' that Peek returns there.
void AttributeCalculator::SkipWhile(bool (*belongs)(char)) {
    while (belongs(Peek())) ++position_;
}

// The mark runs from the blanks before the current token to one character past position_: "1+*2"
// is reported as "1+[*2]".
void AttributeCalculator::Fail(std::string_view reason) const {
    const std::size_t markEnd = std::min(position_ + 1, text_.size());
    throw CalculatorError{
        fmt::format("Error: {} in: \"{}[{}]{}\"", reason, text_.substr(0, tokenStart_),
                    text_.substr(tokenStart_, markEnd - tokenStart_), text_.substr(markEnd))};
}

}  // namespace vorna
