/*
 * Turns operators and built-in calls into a flat list of instructions that refer to their operands
 * by index. Call, Binary and Unary break the language's constructs down to Emit, which folds
 * constant operands into a number where it can and otherwise places them and appends the
 * instruction. A Term carries either a number or an index into program_ from one step to the next.
 * Finish comes last: it makes the result the final instruction and hands over the program and its
 * variables.
 */
#include "engine/frontend/expression/program_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frontend/expression/operations.h"

namespace vorna {

using enum Operation;

Term ProgramBuilder::Append(const Instruction& instruction) {
    Term term;
    term.instruction = program_.instructions.size();
    program_.instructions.push_back(instruction);
    return term;
}

// Gives a term an index that an instruction can use as operand. A number gets a new instruction at
// this moment, so a constant takes no room in the program until it is placed.
std::uint32_t ProgramBuilder::Place(Term term) {
    return *(term.IsConstant() ? Append({.constant = term.constant}) : term).instruction;
}

Term ProgramBuilder::Emit(Operation operation, std::initializer_list<Term> operands,
                          std::uint32_t slot) {
    Instruction instruction{.operation = operation, .slot = slot};
    // An operation with state depends on more than its operands, so constant operands don't make
    // its result constant.
    if (!KeepsState(operation) && std::ranges::all_of(operands, &Term::IsConstant)) {
        Operands numbers{};
        std::ranges::transform(operands, numbers.begin(), &Term::constant);
        // What has no real value stays an instruction: a Laplace expression may give it a complex
        // one, and a parameter is refused.
        const double value = ApplyStrictly(instruction, numbers);
        if (std::isfinite(value)) return value;
    }
    // Operands go in ahead of the instruction that uses them, so their indices are lower than its
    // own. For x*2 with x at 0, the 2 lands at 1 and the product at 2, with operands 0 and 1.
    for (const Term& operand : operands) {
        instruction.operands[instruction.operandCount++] = Place(operand);
    }
    return Append(instruction);
}

Term ProgramBuilder::Variable(const ExpressionVariable& variable) {
    // For a new variable the search ends at the size of the list, which is the slot that push_back
    // then fills. In x*x both mentions get an instruction, but they share one slot.
    const std::uint32_t slot = std::ranges::find(variables_, variable) - variables_.begin();
    if (slot == variables_.size()) variables_.push_back(variable);
    return Append({.operation = kVariable, .slot = slot});
}

Term ProgramBuilder::Select(Term condition, Term then, Term otherwise) {
    // Emit needs three constants to fold; here a constant condition is enough, and the chosen
    // branch may be an instruction. Instructions already built for the other branch stay in the
    // program.
    if (condition.IsConstant()) return IsTrue(condition.constant) ? then : otherwise;
    return Emit(kSelect, {condition, then, otherwise});
}

Term ProgramBuilder::Unary(SyntaxOperator op, Term operand) {
    return op == SyntaxOperator::kNot ? Not(operand) : Emit(kSubtract, {0.0, operand});
}

Term ProgramBuilder::Binary(SyntaxOperator op, Term left, Term right) {
    switch (op) {
        case SyntaxOperator::kAdd: return Emit(kAdd, {left, right});
        case SyntaxOperator::kSubtract: return Emit(kSubtract, {left, right});
        case SyntaxOperator::kMultiply: return Emit(kMultiply, {left, right});
        case SyntaxOperator::kDivide: return Emit(kDivide, {left, right});
        case SyntaxOperator::kPower: return Emit(kPower, {left, right});
        case SyntaxOperator::kLess: return Less(left, right);
        case SyntaxOperator::kGreater: return Less(right, left);
        case SyntaxOperator::kLessOrEqual: return Not(Less(right, left));
        case SyntaxOperator::kGreaterOrEqual: return Not(Less(left, right));
        case SyntaxOperator::kEqual: return Emit(kEqual, {left, right});
        case SyntaxOperator::kNotEqual: return Not(Emit(kEqual, {left, right}));
        // Both sides are built before this runs, so the selection picks a value and skips no
        // instructions. Truth reduces the right side to 0 or 1: "2 and 3" gives 1, not 3.
        case SyntaxOperator::kAnd: return Select(left, Truth(right), 0.0);
        case SyntaxOperator::kOr: return Select(left, 1.0, Truth(right));
        // kEqual compares numbers, so both sides go through Truth first: 2 and 3 differ but are
        // both true, and their xor is 0.
        case SyntaxOperator::kXor: return Not(Emit(kEqual, {Truth(left), Truth(right)}));
        default: throw ExpressionError("Unknown operator");
    }
}

// The slot carries which function is meant. The name must be a known one, since value() throws on
// an empty optional; Call looks it up before coming here.
Term ProgramBuilder::Function(std::string_view name, Term argument) {
    return Emit(kFunction, {argument}, FindUnaryFunction(name).value());
}

// Taking the magnitude first keeps the power of a negative base real: pwr(-2, 0.5) is the square
// root of 2.
Term ProgramBuilder::PowerOfMagnitude(Term base, Term exponent) {
    return Emit(kPower, {Function("abs", base), exponent});
}

Term ProgramBuilder::Table(std::span<const Term> arguments) {
    // The input plus pairs makes an odd count: 5 arguments are the input and two corners.
    if (arguments.size() % 2 == 0) throw ExpressionError("A table needs pairs of numbers");
    std::vector<std::pair<Term, Term>> corners;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        corners.emplace_back(arguments[i], arguments[i + 1]);
    }
    // Corners can be sorted only when each x is a number; otherwise they keep the written order,
    // as do corners with equal x.
    if (std::ranges::all_of(corners, [](const auto& c) { return c.first.IsConstant(); })) {
        std::ranges::stable_sort(corners, {}, [](const auto& c) { return c.first.constant; });
    }
    std::vector<TablePoint> table;
    for (const auto& [x, y] : corners) table.push_back({Place(x), Place(y)});

    // The index that push_back below gives the table. A look-up that folds stores no table and
    // leaves the slot to the next one.
    const std::uint32_t slot = program_.tables.size();
    Instruction lookUp{kTable, kMaxOperands, {Place(arguments[0])}, slot};
    if (std::ranges::all_of(arguments, &Term::IsConstant)) {
        std::vector<double> values;
        // Operands are instruction indices, so values mirrors the program: entry i belongs to
        // instruction i. The look-up reads just the entries of its input and corners, which were
        // placed as constants above.
        for (const Instruction& placed : program_.instructions) values.push_back(placed.constant);
        SelectTableSegment(lookUp, table, values);
        Operands numbers;
        std::ranges::transform(lookUp.operands, numbers.begin(), [&](auto i) { return values[i]; });
        return Apply(lookUp, numbers);
    }
    program_.tables.push_back(std::move(table));
    return Append(lookUp);
}

Term ProgramBuilder::WithState(Operation operation, std::span<const Term> arguments) {
    std::array<Term, 4> given{};
    std::ranges::copy(arguments, given.begin());
    // A constant delay is its own maximum, which keeps the history short.
    if (operation == kDelay && arguments.size() == 2 && given[1].IsConstant()) given[2] = given[1];
    // Each call takes a state number of its own, so two identical idt calls stay separate.
    // Arguments left out become 0, and at most four fit, which the limits in Call ensure. For
    // example, delay(x, 1m) is emitted with x, 1m, 1m and 0.
    return Emit(operation, {given[0], given[1], given[2], given[3]}, program_.stateCount++);
}

Term ProgramBuilder::Call(const std::string& function, std::span<const Term> arguments) {
    using Arguments = std::span<const Term>;
    using Builder = ProgramBuilder;
    struct Builtin {
        std::string_view name;
        std::size_t fewest, most;
        Term (*build)(Builder&, Arguments);
    };
    constexpr auto kIntegral = [](Builder& b, Arguments a) { return b.WithState(kIdt, a); };
    constexpr auto kDelayed = [](Builder& b, Arguments a) { return b.WithState(kDelay, a); };
    static constexpr Builtin kBuiltins[] = {
        {"atan2", 2, 2,
         [](Builder& b, Arguments a) {
             return b.Emit(kAtan2, {a[0], a[1]});
         }},
        {"pow", 2, 2,
         [](Builder& b, Arguments a) {
             return b.Emit(kPower, {a[0], a[1]});
         }},
        {"pwr", 2, 2, [](Builder& b, Arguments a) { return b.PowerOfMagnitude(a[0], a[1]); }},
        {"pwrs", 2, 2,
         [](Builder& b, Arguments a) {
             // pwrs(-2, 3) gives -1 * 8 = -8.
             const Term sign = b.Select(b.Less(a[0], 0.0), -1.0, 1.0);
             return b.Emit(kMultiply, {sign, b.PowerOfMagnitude(a[0], a[1])});
         }},
        {"hypot", 2, 2,
         [](Builder& b, Arguments a) {
             const auto square = [&b](Term x) { return b.Emit(kMultiply, {x, x}); };
             return b.Function("sqrt", b.Emit(kAdd, {square(a[0]), square(a[1])}));
         }},
        {"min", 2, 2, [](Builder& b, Arguments a) { return b.Min(a[0], a[1]); }},
        {"max", 2, 2, [](Builder& b, Arguments a) { return b.Max(a[0], a[1]); }},
        {"limit", 3, 3,
         [](Builder& b, Arguments a) {
             // The bounds may come in either order: limit(5, 3, 1) works with 1 as lower and 3 as
             // upper bound and gives 3.
             const Term lower = b.Min(a[1], a[2]);
             return b.Max(b.Min(a[0], b.Max(a[1], a[2])), lower);
         }},
        {"if", 3, 3, [](Builder& b, Arguments a) { return b.Select(a[0], a[1], a[2]); }},
        {"table", 3, std::dynamic_extent, [](Builder& b, Arguments a) { return b.Table(a); }},
        {"ddt", 1, 1, [](Builder& b, Arguments a) { return b.WithState(kDdt, a); }},
        {"idt", 1, 3, kIntegral},
        {"sdt", 1, 3, kIntegral},
        {"idtmod", 1, 4, [](Builder& b, Arguments a) { return b.WithState(kIdtMod, a); }},
        {"delay", 2, 3, kDelayed},
        {"absdelay", 2, 3, kDelayed},
    };

    const auto expectCount = [&](std::size_t fewest, std::size_t most) {
        if (arguments.size() >= fewest && arguments.size() <= most) return;
        throw ExpressionError(fmt::format("Wrong number of arguments for \"{}\"", function));
    };
    if (FindUnaryFunction(function)) {
        expectCount(1, 1);
        return Function(function, arguments[0]);
    }
    // The match is exact, so these names must arrive in lower case.
    const Builtin* builtin = std::ranges::find(kBuiltins, function, &Builtin::name);
    if (builtin == std::end(kBuiltins)) {
        throw ExpressionError(fmt::format("Unknown function \"{}\"", function));
    }
    expectCount(builtin->fewest, builtin->most);
    return builtin->build(*this, arguments);
}

BehavioralExpression ProgramBuilder::Finish(Term result) && {
    // The result has to be the last instruction. With x at 0 and y at 1, an "if" whose condition
    // is constantly true yields x; 0.0 then goes to 2 and x + 0.0 to 3.
    if (Place(result) + 1 != program_.instructions.size()) Emit(kAdd, {result, 0.0});
    return {std::move(program_), std::move(variables_)};
}

}  // namespace vorna
