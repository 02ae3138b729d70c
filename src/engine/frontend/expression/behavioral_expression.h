/// A compiled expression of circuit quantities, as behavioural sources, Laplace transfers and the
/// expression parameters of other devices use it.
#pragma once

#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/expression/function_state.h"
#include "engine/frontend/expression/program.h"

namespace vorna {

struct ExpressionVariable {
    enum class Kind {
        kNodeVoltage,    ///< `name` is the node; never ground
        kDeviceCurrent,  ///< `name` is the device and `label` the current: "i", "ic", "ix" ...
        kQuantity,       ///< `name` is "time", "temp" (in Celsius), "x" or "s"
    };

    Kind kind = Kind::kQuantity;
    std::string name;
    std::string label;
    /// A reference as the card wrote it, "Ic(Q1)", for messages; the same current may be written
    /// in several ways.
    std::string written;

    /// "v(out)", "ic(q1)" or "time", for messages.
    std::string Text() const;
    /// The reference as written, or else Text().
    std::string Written() const { return written.empty() ? Text() : written; }

    bool operator==(const ExpressionVariable& other) const {
        return kind == other.kind && name == other.name && label == other.label;
    }
};

/// Every evaluation takes one argument per variable, in the order of Variables(). Copies are
/// independent of each other; one object serves one thread.
class BehavioralExpression {
public:
    /// The constant 0.
    BehavioralExpression();
    BehavioralExpression(Program program, std::vector<ExpressionVariable> variables);

    const std::vector<ExpressionVariable>& Variables() const { return variables_; }

    /// Turns a resistance into the current through it: (V(positive) - V(negative)) / expression.
    void AddNodeVoltageTerm(const std::string& positive, const std::string& negative);

    /// From now on the derivative with respect to this variable is reported as 0.
    void MarkExpressionVariable(std::size_t index);

    double Evaluate(std::span<const double> arguments, const ExpressionStep& step = {});

    /// Also stores one partial derivative per variable: never NaN, and within +-1e200. Those with
    /// respect to "time" and "temp" are 0.
    double EvaluateWithDerivatives(std::span<const double> arguments, std::span<double> derivatives,
                                   const ExpressionStep& step = {});

    struct TimeDerivatives {
        double value, first, second;
    };
    /// The value with its partial derivatives with respect to "time".
    TimeDerivatives EvaluateWithTimeDerivatives(std::span<const double> arguments,
                                                const ExpressionStep& step = {});

    /// Makes the last evaluation the past of ddt, the integrators and the delays. Call it after
    /// each accepted time point; the tolerances bound the error of thinning a delay's history.
    void AdvanceState(double time, double reltol, double vntol);
    /// Whether it has a state of the kind above, which every evaluation writes.
    bool HasState() const { return !states_.empty(); }

    /// H(j omega) of a Laplace expression, whose only variable is "s". A singular value is fatal.
    std::complex<double> EvaluateLaplaceAt(double omega) const;

private:
    void Prepare();
    std::uint32_t AppendNodeVoltage(const std::string& node);
    std::uint32_t Append(const Instruction& instruction);
    double Run(std::span<const double> arguments, const ExpressionStep& step, bool withSlopes);

    Program program_;
    std::vector<ExpressionVariable> variables_;
    std::vector<bool> differentiated_;  ///< Per variable.
    std::vector<FunctionState> states_;
    std::vector<std::uint32_t> varying_;  ///< The instructions that are not constants.

    // Per instruction, kept here so that evaluating allocates nothing.
    std::vector<double> values_;
    std::vector<Slopes> slopes_;
    std::vector<double> adjoints_;
};

}  // namespace vorna
