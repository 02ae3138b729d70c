/// The syntax tree shared by parameter, behavioural, Laplace and waveform expressions. It records
/// only the shape of the text; what a name or a function means is up to whoever compiles it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorna {

enum class SyntaxKind {
    kNumber,     ///< `number`, with the letters after its scale suffix in `name` ("hz" of 1kHz)
    kName,       ///< `name`
    kReference,  ///< V(a,b) or Ix(u1:in): the label in `name`, the raw names in `arguments`
    kCall,       ///< the function `name` applied to `operands`
    kUnary,      ///< `op` applied to one operand
    kBinary,     ///< `op` applied to two operands
};

enum class SyntaxOperator {
    kNone,
    kNegate,
    kNot,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kPower,
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
    kEqual,
    kNotEqual,
    kAnd,
    kOr,
    kXor,
};

/// No tree is higher than this, so that walking one recursively is safe.
inline constexpr int kMaxSyntaxTreeHeight = 1000;

/// One node and everything below it. Names and arguments are in lower case; `begin` and `end`
/// lead back to the text as it was written.
struct SyntaxNode {
    SyntaxKind kind = SyntaxKind::kNumber;
    SyntaxOperator op = SyntaxOperator::kNone;
    double number = 0;
    std::string name;
    std::vector<std::string> arguments;
    std::vector<SyntaxNode> operands;
    /// A name, the function of a call, or a whole reference as it was written, for messages.
    std::string written;
    std::size_t begin = 0;
    std::size_t end = 0;
    int height = 1;
};

}  // namespace vorna
