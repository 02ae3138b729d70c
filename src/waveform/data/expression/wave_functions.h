/// The operators and built-in functions of waveform expressions, each working on blocks of values.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/expression/syntax_tree.h"
#include "base/numeric.h"

namespace vorna {

inline constexpr std::size_t kWaveBlockSize = 256;

/// The value itself in complex arithmetic, its real part in real arithmetic.
template <class T>
T NarrowTo(ComplexValue value) {
    if constexpr (std::is_same_v<T, double>) {
        return value.real();
    } else {
        return value;
    }
}

/// The arguments of a function: blocks that lie `stride` apart, with `count` values in each. The
/// results replace the first block.
template <class T>
struct ArgumentBlocks {
    T* values;
    std::size_t arity;
    std::size_t count;
    std::size_t stride = kWaveBlockSize;

    T& At(std::size_t argument, std::size_t index) const {
        return values[argument * stride + index];
    }
};

struct WaveKernel {
    void (*real)(const ArgumentBlocks<double>&);
    void (*complex)(const ArgumentBlocks<ComplexValue>&);
    bool realValued = false;  ///< Even for complex arguments.

    void operator()(const ArgumentBlocks<double>& blocks) const { real(blocks); }
    void operator()(const ArgumentBlocks<ComplexValue>& blocks) const { complex(blocks); }
};

/// How the unit of a result follows from those of the arguments.
enum class UnitRule {
    None,
    Common,    ///< The one that the arguments share; pure numbers go with any.
    Branches,  ///< The same, of all arguments but the first.
    Product,
    Quotient,
    Power,
    Root,
    Decibel,
    FromAngle,  ///< None; the argument is an angle.
    Angle,
};

struct WaveFunction {
    /// As `arity`: an abscissa followed by one or more pairs.
    static constexpr std::size_t kTable = 0;

    std::string_view name;
    std::size_t arity;
    UnitRule unitRule;
    WaveKernel kernel;  ///< Angles are in radians here.

    bool Accepts(std::size_t count) const {
        return arity == kTable ? count >= 3 && count % 2 == 1 : count == arity;
    }
};

/// By lower-case name; null when there is none.
const WaveFunction* FindWaveFunction(std::string_view name);

const WaveFunction& WaveOperator(SyntaxOperator op);

}  // namespace vorna
