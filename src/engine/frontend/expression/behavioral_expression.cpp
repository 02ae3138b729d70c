/*
 * Evaluates a compiled expression, a list of instructions whose operands are the results of
 * earlier ones and whose last result is the value. Run goes through the varying instructions in
 * order and fills `values_` and, on request, `slopes_`. From these, EvaluateWithDerivatives sweeps
 * backwards for the partial derivatives, and EvaluateWithTimeDerivatives forwards for the rates in
 * time. EvaluateLaplaceAt works on complex copies instead. The arrays run parallel to the
 * instructions, so whoever appends instructions must call Prepare before the next evaluation.
 */
#include "engine/frontend/expression/behavioral_expression.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ranges>
#include <utility>

#include "engine/frontend/expression/operations.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"

namespace vorna {
namespace {

using Kind = ExpressionVariable::Kind;

constexpr double kLargestDerivative = 1e200;

// Entries past operandCount stay zero, so ChainRule can run over all kMaxOperands.
template <class T>
std::array<T, kMaxOperands> Gather(const Instruction& instruction, const std::vector<T>& results) {
    std::array<T, kMaxOperands> operands{};
    for (int i = 0; i < instruction.operandCount; ++i) {
        operands[i] = results[instruction.operands[i]];
    }
    return operands;
}

/// The sum of slope times rate, in which a zero silences an infinite partner.
double ChainRule(const Slopes& slopes, const Operands& rates) {
    double sum = 0;
    for (int i = 0; i < kMaxOperands; ++i) {
        // Zero times infinity is NaN in floating point, and one such term would spoil the sum.
        if (slopes[i] != 0 && rates[i] != 0) sum += slopes[i] * rates[i];
    }
    return sum;
}

}  // namespace

std::string ExpressionVariable::Text() const {
    if (kind == Kind::kQuantity) return name;
    return (kind == Kind::kNodeVoltage ? "v" : label) + "(" + name + ")";
}

// One default instruction rather than none, as Run and the backward sweep need a last result.
BehavioralExpression::BehavioralExpression()
    : BehavioralExpression({.instructions = {Instruction{}}, .tables = {}}, {}) {}

// `states_` reads the member `program_`, since the parameter has been moved from; `program_` must
// therefore be declared before it.
BehavioralExpression::BehavioralExpression(Program program,
                                           std::vector<ExpressionVariable> variables)
    : program_(std::move(program)), variables_(std::move(variables)), states_(program_.stateCount) {
    Prepare();
}

// Handles only what was added since the last call, so earlier values and the marks of
// MarkExpressionVariable survive.
void BehavioralExpression::Prepare() {
    for (std::size_t index = differentiated_.size(); index < variables_.size(); ++index) {
        const ExpressionVariable& variable = variables_[index];
        // Quantities other than "x" count as fixed, and their derivatives are reported as zero.
        differentiated_.push_back(variable.kind != Kind::kQuantity || variable.name == "x");
    }
    for (std::size_t index = values_.size(); index < program_.instructions.size(); ++index) {
        const Instruction& instruction = program_.instructions[index];
        // A constant gets its value here once and for all, because Run visits only `varying_`.
        values_.push_back(instruction.constant);
        if (instruction.operation != Operation::kConstant) varying_.push_back(index);
    }
    slopes_.resize(values_.size());
    adjoints_.resize(values_.size());
}

std::uint32_t BehavioralExpression::Append(const Instruction& instruction) {
    program_.instructions.push_back(instruction);
    return program_.instructions.size() - 1;
}

std::uint32_t BehavioralExpression::AppendNodeVoltage(const std::string& node) {
    // Ground becomes a default instruction and takes no variable slot.
    if (node == kGroundNode) return Append({});
    const ExpressionVariable variable{Kind::kNodeVoltage, node, {}};
    // A node that is already a variable shares its slot. If none is found, the slot equals the
    // size, which is the index of the one added next.
    const std::uint32_t slot = std::ranges::find(variables_, variable) - variables_.begin();
    if (slot == variables_.size()) variables_.push_back(variable);
    return Append({.operation = Operation::kVariable, .slot = slot});
}

void BehavioralExpression::AddNodeVoltageTerm(const std::string& positive,
                                              const std::string& negative) {
    // The present result, taken before anything is appended. With three instructions this is 2;
    // the two voltages then become 3 and 4, the difference 5 and the quotient 6, which is the new
    // value of the expression.
    const std::uint32_t resistance = program_.instructions.size() - 1;
    const std::uint32_t voltage = Append(
        {Operation::kSubtract, 2, {AppendNodeVoltage(positive), AppendNodeVoltage(negative)}});
    Append({Operation::kDivide, 2, {voltage, resistance}});
    Prepare();
}

void BehavioralExpression::MarkExpressionVariable(std::size_t index) {
    // at() throws if there is no such variable.
    differentiated_.at(index) = false;
}

double BehavioralExpression::Run(std::span<const double> arguments, const ExpressionStep& step,
                                 bool withSlopes) {
    for (const std::uint32_t index : varying_) {
        Instruction& instruction = program_.instructions[index];
        if (instruction.operation == Operation::kVariable) {
            // `arguments` must hold a value for each variable, in the order of `variables_`.
            values_[index] = arguments[instruction.slot];
            continue;
        }
        if (instruction.operation == Operation::kTable) {
            // The segment must be chosen before Gather, Apply and SlopesOf read the instruction.
            SelectTableSegment(instruction, program_.tables[instruction.slot], values_);
        }
        const Operands operands = Gather(instruction, values_);
        if (KeepsState(instruction.operation)) {
            FunctionState& state = states_[instruction.slot];
            // Functions with state deliver value and slopes together, even when no slopes were
            // asked for.
            values_[index] = state.Evaluate(instruction.operation, operands, step, slopes_[index]);
        } else {
            values_[index] = Apply(instruction, operands);
            // Without `withSlopes` these entries keep their old contents, so a sweep over the
            // slopes needs a Run that set it.
            if (withSlopes) slopes_[index] = SlopesOf(instruction, operands, values_[index]);
        }
    }
    return values_.back();
}

double BehavioralExpression::Evaluate(std::span<const double> arguments,
                                      const ExpressionStep& step) {
    return Run(arguments, step, false);
}

// One backward sweep gives every partial derivative, however many variables there are.
double BehavioralExpression::EvaluateWithDerivatives(std::span<const double> arguments,
                                                     std::span<double> derivatives,
                                                     const ExpressionStep& step) {
    const double value = Run(arguments, step, true);
    // The span may be longer than needed but not shorter; entries beyond the variables are left
    // alone.
    derivatives = derivatives.first(variables_.size());
    std::ranges::fill(derivatives, 0);
    // The result's derivative with respect to itself, from which the sweep starts.
    adjoints_.back() = 1;
    // Results are used only by later instructions, so going backwards an adjoint is complete when
    // its turn comes. For v(a)*v(a) at 3, where both operands are the same result, that result
    // collects 3 + 3 = 6.
    for (const std::uint32_t index : std::views::reverse(varying_)) {
        // Clearing the entry as it is read leaves the array ready for the next call. Constants may
        // keep a remainder, but it is never read.
        const double adjoint = std::exchange(adjoints_[index], 0);
        if (adjoint == 0) continue;
        const Instruction& instruction = program_.instructions[index];
        if (instruction.operation == Operation::kVariable && differentiated_[instruction.slot]) {
            derivatives[instruction.slot] += adjoint;
        }
        for (int i = 0; i < instruction.operandCount; ++i) {
            const double slope = slopes_[index][i];
            // Skipping zero slopes keeps an infinite adjoint from turning into NaN.
            if (slope != 0) adjoints_[instruction.operands[i]] += adjoint * slope;
        }
    }
    for (double& partial : derivatives) {
        // An infinite partial is limited to 1e200 in size, and an undefined one becomes 0.
        partial =
            std::isnan(partial) ? 0 : std::clamp(partial, -kLargestDerivative, kLargestDerivative);
    }
    return value;
}

BehavioralExpression::TimeDerivatives BehavioralExpression::EvaluateWithTimeDerivatives(
    std::span<const double> arguments, const ExpressionStep& step) {
    const double value = Run(arguments, step, true);
    const ExpressionVariable time{Kind::kQuantity, "time", {}};
    std::vector<double> first(values_.size()), second(values_.size());
    for (const std::uint32_t index : varying_) {
        const Instruction& instruction = program_.instructions[index];
        if (instruction.operation == Operation::kVariable) {
            // Time advances at the rate 1, and the other variables are held fixed at 0. Second
            // derivatives of variables stay 0, as do both rates of constants.
            first[index] = variables_[instruction.slot] == time;
            continue;
        }
        const Operands rates = Gather(instruction, first);
        first[index] = ChainRule(slopes_[index], rates);
        // The second derivative has two parts, slopes times second rates and the operation's own
        // curvature. For time*time at 3 the first rate is 3 + 3 = 6; the slopes add nothing to the
        // second, so its 2 comes from the curvature.
        second[index] = ChainRule(slopes_[index], Gather(instruction, second)) +
                        CurvatureOf(instruction, Gather(instruction, values_), rates);
    }
    return {value, first.back(), second.back()};
}

void BehavioralExpression::AdvanceState(double time, double reltol, double vntol) {
    for (FunctionState& state : states_) state.Advance(time, reltol, vntol);
}

std::complex<double> BehavioralExpression::EvaluateLaplaceAt(double omega) const {
    // Working on copies leaves `values_` as it was, while the constants in it still serve as
    // operands.
    std::vector<double> realParts = values_;
    std::vector<std::complex<double>> results(values_.begin(), values_.end());
    for (const std::uint32_t index : varying_) {
        Instruction instruction = program_.instructions[index];
        if (instruction.operation == Operation::kTable) {
            SelectTableSegment(instruction, program_.tables[instruction.slot], realParts);
        }
        // Whatever its name, a variable stands for s = j*omega here. For 1/(1+s) at omega = 1 the
        // result is 0.5 - 0.5j.
        results[index] = instruction.operation == Operation::kVariable
                             ? std::complex<double>(0, omega)
                             : ApplyComplex(instruction, Gather(instruction, results));
        // Tables choose their segment by the real parts alone, so these must keep pace with the
        // complex results.
        realParts[index] = results[index].real();
    }
    const std::complex<double> transfer = results.back();
    if (std::isfinite(transfer.real()) && std::isfinite(transfer.imag())) return transfer;
    if (omega == 0) FatalError("The Laplacian is singular at DC.");
    // Omega is in radians per second, and dividing by 2 pi gives the frequency in hertz.
    // FatalError must not return, as no value follows.
    FatalError("The Laplacian is singular at %gHz", omega / (2 * std::numbers::pi));
}

}  // namespace vorna
