/// The calculator for the arithmetic in attribute values. Its grammar is that of the older
/// editor's projects and differs from the simulator's: -2**2 is 4, and "=" compares.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

struct Calculation {
    double value = 0;
    std::string error;  ///< Empty on success; else quotes the text with the fault in brackets.
};

class AttributeCalculator {
public:
    static Calculation Evaluate(std::string_view text);

private:
    enum class TokenKind { Delimiter, Number, Function };

    explicit AttributeCalculator(std::string_view text) : text_(text) {}

    // The grammar, from the loosest binding to the tightest.
    double Whole();
    double Comparison();
    double Sum();
    double Product();
    double Power();
    double Signed();
    double Call();
    double Primary();

    /// Moves past the current token if it is that delimiter.
    bool Accept(std::string_view delimiter);
    void NextToken();
    void ScanNumber();
    void ScanName();
    void ScanDelimiter();
    void SkipWhile(bool (*belongs)(char));
    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    [[noreturn]] void Fail(std::string_view reason) const;

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t tokenStart_ = 0;  ///< Before the blanks that precede the token.
    std::string_view token_;      ///< Empty at the end of the text.
    TokenKind kind_ = TokenKind::Delimiter;
    int depth_ = 0;
};

}  // namespace vorna
