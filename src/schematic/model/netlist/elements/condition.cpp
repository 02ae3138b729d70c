/*
 * Checks the form of an expression by recursive descent, without computing a value.
 * ConditionReader holds the unread rest of the text, and its functions call one another from
 * expression to operand to number, group or call, each cutting off what it accepts. There is no
 * going back: after a false the rest is left part-way, and the whole check fails.
 */
#include "schematic/model/netlist/elements/condition.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/expression/tokenizer.h"
#include "base/text.h"

namespace vorna {
namespace {

// Bounds the recursion. Signs count as well as groups and calls, so 199 leading signs pass and 200
// do not.
constexpr int kMaxNesting = 200;
// The characters that may directly follow an exponent. "<" and ">" are not among them, so "1e3<2"
// is refused while "1e3 <2" passes.
constexpr std::string_view kAfterExponent = " +/-*%=(){},&|^\t\n\f";
/// Longer spellings first. Precedence does not bear on whether a text is well formed.
constexpr std::string_view kBinaryOperators[] = {"**", "<=", ">=", "==", "&", "|", "^",
                                                 "<",  ">",  "+",  "-",  "*", "/"};

/// Each Read function takes its construct off the front of the text, or returns false.
class ConditionReader {
public:
    ConditionReader(std::string_view text, Notation notation) : rest_(text), notation_(notation) {}

    // Text left after a complete expression, as in "1 2", makes the whole ill-formed.
    bool ReadAll() { return ReadExpression(0) && TrimLeadingBlanks(rest_).empty(); }

private:
    bool ReadExpression(int nesting) {
        do {
            if (!ReadOperand(nesting)) return false;
        } while (ReadBinaryOperator());
        return true;
    }

    bool ReadBinaryOperator() {
        rest_ = TrimLeadingBlanks(rest_);
        for (const std::string_view spelling : kBinaryOperators) {
            if (!rest_.starts_with(spelling)) continue;
            rest_.remove_prefix(spelling.size());
            return true;
        }
        return false;
    }

    bool ReadOperand(int nesting) {
        if (nesting >= kMaxNesting) return false;
        if (ReadToken("+-")) return ReadOperand(nesting + 1);
        if (ReadToken("({")) return ReadExpression(nesting + 1) && ReadToken(")}");
        // The failed ReadToken calls above have already trimmed the blanks, so front() is the
        // first character that matters.
        if (rest_.empty() || !IsIdentStart(rest_.front())) return ReadNumber();
        TakeWhile(IsNameChar);
        return !ReadToken("(") || ReadArguments(nesting + 1);
    }

    bool ReadArguments(int nesting) {
        // At least one argument is required: in "f()" the operand reader meets ")" and fails.
        do {
            if (!ReadExpression(nesting)) return false;
        } while (ReadToken(","));
        return ReadToken(")}");
    }

    bool ReadNumber() {
        const std::string_view mantissa = TakeWhile([](char c) { return IsDigit(c) || c == '.'; });
        const auto dots = std::ranges::count(mantissa, '.');
        // Refuses "1.2.3", a lone "." and an operand that is missing altogether.
        if (dots > 1 || std::ranges::none_of(mantissa, IsDigit)) return false;
        if (ReadCharacter("eE")) return ReadExponent();
        const char next = rest_.empty() ? '\0' : rest_.front();
        // Digits may follow a scale letter, as in "3k4". With accept3k4 an "r" can stand for the
        // decimal point, as in "4r7", but only if the mantissa has no dot.
        if (IsScaleLetter(next) || (notation_.accept3k4 && dots == 0 && ToLower(next) == 'r')) {
            rest_.remove_prefix(1);
            TakeWhile([](char c) { return IsLetter(c) || IsDigit(c) || c == '%'; });
        } else {
            TakeWhile(IsIdentStart);
        }
        return true;
    }

    bool ReadExponent() {
        ReadCharacter("+-");
        // Once the "e" is taken, digits must follow, so "1e" is refused rather than read as 1 with
        // a unit.
        if (TakeWhile(IsDigit).empty()) return false;
        TakeWhile(IsNameChar);
        return rest_.empty() || rest_.find_first_of(kAfterExponent) == 0;
    }

    bool ReadToken(std::string_view choices) {
        rest_ = TrimLeadingBlanks(rest_);
        return ReadCharacter(choices);
    }

    bool ReadCharacter(std::string_view choices) {
        if (rest_.empty() || choices.find(rest_.front()) == kNotFound) return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view TakeWhile(bool (*belongs)(char)) {
        const std::string_view run(rest_.begin(), std::ranges::find_if_not(rest_, belongs));
        rest_.remove_prefix(run.size());
        return run;
    }

    std::string_view rest_;
    Notation notation_;
};

}  // namespace

bool EvaluateCondition(std::string_view text, Notation notation) {
    return ConditionReader(text, notation).ReadAll();
}

bool IsAttributeActive(std::string_view text, Notation notation) {
    // Compares the spelling, not the value: "0.0" and " 0" are active. Empty text is not, because
    // it has no operand.
    return text != "0" && EvaluateCondition(text, notation);
}

bool IsScaleLetter(char character) {
    constexpr std::string_view kLetters = "fpnumkgt%";
    return character == kMicroSign || kLetters.find(ToLower(character)) != kNotFound;
}

}  // namespace vorna
