/// Assembles a Program, folding whatever is constant, and expresses the language's operators and
/// built-in functions in the few operations that a program has.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/expression/syntax_tree.h"
#include "engine/frontend/expression/behavioral_expression.h"

namespace vorna {

/// An expression that is well-formed but has no meaning, or no finite value.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A number known at compile time, or the result of an instruction.
struct Term {
    Term(double number = 0) : constant(number) {}

    double constant;
    std::optional<std::uint32_t> instruction;

    bool IsConstant() const { return !instruction; }
};

class ProgramBuilder {
public:
    Term Variable(const ExpressionVariable& variable);
    Term Unary(SyntaxOperator op, Term operand);
    Term Binary(SyntaxOperator op, Term left, Term right);

    /// Throws ExpressionError for an unknown function or a wrong number of arguments.
    Term Call(const std::string& function, std::span<const Term> arguments);

    BehavioralExpression Finish(Term result) &&;

private:
    Term Emit(Operation operation, std::initializer_list<Term> operands, std::uint32_t slot = 0);
    Term Append(const Instruction& instruction);
    std::uint32_t Place(Term term);

    Term Less(Term a, Term b) { return Emit(Operation::kLess, {a, b}); }
    Term Select(Term condition, Term then, Term otherwise);
    Term Not(Term a) { return Select(a, 0.0, 1.0); }
    Term Truth(Term a) { return Select(a, 1.0, 0.0); }
    Term Min(Term a, Term b) { return Select(Less(b, a), b, a); }
    Term Max(Term a, Term b) { return Select(Less(a, b), b, a); }
    Term Function(std::string_view name, Term argument);
    Term PowerOfMagnitude(Term base, Term exponent);
    Term Table(std::span<const Term> arguments);
    Term WithState(Operation operation, std::span<const Term> arguments);

    Program program_;
    std::vector<ExpressionVariable> variables_;
};

}  // namespace vorna
