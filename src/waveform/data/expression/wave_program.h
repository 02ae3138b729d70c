/// The flat form of a waveform expression: instructions for a machine with a stack of blocks.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "waveform/data/expression/unit.h"
#include "waveform/data/expression/wave_functions.h"

namespace vorna {

struct WaveProgram {
    struct PushConstant {
        ComplexValue value;
    };
    struct PushVariable {
        std::size_t variable;
    };
    /// A slope needs its operand at neighbouring rows, so that has a program of its own.
    struct PushSlope {
        std::size_t operand;  ///< Index into `slopeOperands`.
    };
    struct Call {
        WaveKernel kernel;
        std::size_t arity;
    };
    using Instruction = std::variant<PushConstant, PushVariable, PushSlope, Call>;

    std::vector<Instruction> instructions;
    std::vector<WaveProgram> slopeOperands;
    std::size_t stackDepth = 0;

    Unit unit;
    bool realValued = false;
    std::vector<std::size_t> variables;
};

}  // namespace vorna
