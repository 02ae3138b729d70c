/// The flat form of an expression: a list of instructions, each of which reads the results of
/// earlier ones. The result of the last is the value.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vorna {

enum class Operation : std::uint8_t {
    kConstant,
    kVariable,
    kFunction,  ///< One of the UnaryFunctions().
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kPower,
    kAtan2,
    kLess,
    kEqual,
    kSelect,  ///< if(condition, then, otherwise)
    kTable,   ///< Interpolates (x, x0, y0, x1, y1); the two corners are chosen at each evaluation.
    // These keep state between time points.
    kDdt,
    kIdt,
    kIdtMod,
    kDelay,
};

inline bool KeepsState(Operation operation) {
    return operation >= Operation::kDdt;
}

inline constexpr int kMaxOperands = 5;

/// The values of an instruction's operands, and its derivatives with respect to them.
using Operands = std::array<double, kMaxOperands>;
using Slopes = std::array<double, kMaxOperands>;

struct Instruction {
    Operation operation = Operation::kConstant;
    std::uint8_t operandCount = 0;
    std::array<std::uint32_t, kMaxOperands> operands{};
    std::uint32_t slot = 0;  ///< Which variable, function, table or function state.
    double constant = 0;
};

/// The corners of a table(), each coordinate the result of an instruction.
struct TablePoint {
    std::uint32_t x, y;
};

struct Program {
    std::vector<Instruction> instructions;
    std::vector<std::vector<TablePoint>> tables;
    std::uint32_t stateCount = 0;
};

}  // namespace vorna
