/*
 * Spells trace names as results do and decides their order in a list. CompareTraceNames tries its
 * criteria from coarse to fine and returns at the first that tells the names apart, with a natural
 * comparison of the text as the last. The tests for node names look behind a two-character label
 * such as "V(".
 */
#include "waveform/data/trace_names.h"

#include <algorithm>

#include "base/circuit_names.h"
#include "base/numeric.h"
#include "base/text.h"

namespace vorna {
namespace {

/// Whether the text starts like the lower-case pattern, in which '9' stands for any digit.
bool StartsLike(std::string_view text, std::string_view pattern) {
    // std::ranges::equal also compares lengths, so a text shorter than the pattern does not match.
    // A closing parenthesis in the pattern fixes the number of digits: "n0012)" is not like
    // "n999)".
    return std::ranges::equal(text.substr(0, pattern.size()), pattern, [](char c, char wanted) {
        return wanted == '9' ? IsDigit(c) : ToLower(c) == wanted;
    });
}

std::string_view AfterLabel(std::string_view text) {
    // The std::min keeps substr from throwing on a text shorter than the label.
    return text.substr(std::min<std::size_t>(2, text.size()));
}

// Sums in a double, so a long run of digits loses precision instead of overflowing an integer.
double LeadingDigits(std::string_view text) {
    double number = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// Compares digits by the number they begin, so "R2" comes before "R10". Numbers of equal value
// fall through to the plain comparison, which puts "R01" before "R1".
int CompareNaturally(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (IsDigit(a[i]) && IsDigit(b[i])) {
            const int order =
                CompareDoubles(LeadingDigits(a.substr(i)), LeadingDigits(b.substr(i)));
            if (order != 0) return order;
        }
        if (a[i] != b[i]) break;
    }
    return std::clamp(a.compare(b), -1, 1);
}

bool IsInsideSubcircuit(std::string_view name) {
    return name.find(':') != kNotFound;
}

}  // namespace

std::string ResultFormOfName(std::string_view name) {
    const std::size_t open = name.find('(');
    if (open == kNotFound) return std::string(name);
    std::string result(name.substr(0, open + 1));
    // "I(XU1:R1)" splits into the call "XU1" and the leaf "R1)". Calls and leaf are respelt by
    // different rules, and the leaf carries the closing parenthesis along.
    std::vector<std::string_view> calls = Split(name.substr(open + 1), ':');
    const std::string_view leaf = calls.back();
    calls.pop_back();
    for (const std::string_view call : calls) result.append(ResultFormOfCall(call)) += ':';
    return result.append(WithoutTypeLetter(leaf));
}

int CompareTraceNames(std::string_view a, std::string_view b) {
    // The difference of two bools is -1, 0 or 1. It is b minus a here, so that a voltage comes
    // first; below it is a minus b, so that names with the property come later.
    if (const int order = b.starts_with('V') - a.starts_with('V')) return order;
    if (a.starts_with('V')) {
        const std::optional<double> numberOfA = ParseParenthesizedNumber(a);
        const std::optional<double> numberOfB = ParseParenthesizedNumber(b);
        // Two numbered nodes are settled here, V(2) before V(10), and equal numbers compare as
        // equal.
        if (numberOfA && numberOfB) return CompareDoubles(*numberOfA, *numberOfB);
        if (const int order = IsGeneratedNodeName(a) - IsGeneratedNodeName(b)) return order;
        // Sets the NC names behind the other generated ones.
        if (const int order = IsNcNodeName(a) - IsNcNodeName(b)) return order;
    }
    if (const int order = IsInsideSubcircuit(a) - IsInsideSubcircuit(b)) return order;
    return CompareNaturally(a, b);
}

std::optional<double> ParseParenthesizedNumber(std::string_view text) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (open == kNotFound || close == kNotFound) return std::nullopt;
    // The length is held at 0 when ")" comes first, as the unsigned difference would wrap round.
    const std::string_view inside = text.substr(open + 1, close > open ? close - open - 1 : 0);
    if (!std::ranges::all_of(inside, IsDigit)) return std::nullopt;
    return LeadingDigits(inside);
}

bool IsGeneratedNodeName(std::string_view text) {
    std::string_view node = AfterLabel(text);
    // Only the part after the last colon is tested: "V(x1:n005)" leaves "n005)". IsNcNodeName does
    // not do this, so it answers no for a node inside a subcircuit.
    if (IsInsideSubcircuit(node)) node.remove_prefix(node.rfind(':') + 1);
    return StartsLike(node, "n999)") || StartsLike(node, "nc_99)");
}

bool IsNcNodeName(std::string_view text) {
    return StartsLike(AfterLabel(text), "nc_99)");
}

}  // namespace vorna
