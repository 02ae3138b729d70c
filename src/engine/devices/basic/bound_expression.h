/// An expression parameter of a device, tied to the circuit: each node voltage and device current
/// that it names is looked up once, and read afresh at every evaluation.
///
/// A device calls `ClaimBranches` from its slot of that name, constructs the object in `Setup`, and
/// calls `Advance` from its slot of that name.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/frontend/expression/behavioral_expression.h"

namespace vorna::VORNA_SOLVER {

/// What an expression is used for.
struct ExpressionRole {
    std::string_view name = "expression";  ///< as in "Unknown quantity in expression"
    bool hasX = false;                     ///< whether it may read "x", which the device supplies
};

class BoundExpression {
public:
    /// A node voltage or branch current that the expression reads: a column of its Jacobian.
    struct Unknown {
        Node node;
        std::size_t variable;
    };

    /// Asks the devices whose currents it reads for branch equations, while they can still make
    /// one.
    static void ClaimBranches(Circuit& circuit, const BehavioralExpression& expression);

    /// `owner` is the instance's name. An unknown device, current or quantity is fatal.
    BoundExpression(Circuit& circuit, std::string_view owner, BehavioralExpression expression,
                    ExpressionRole role = {});

    /// The value at the iterate, `rhsOld`.
    Real Evaluate(const Circuit& circuit, Real x = 0);
    /// The value at the new solution, `rhs`, for convergence tests.
    Real EvaluateAtNewSolution(const Circuit& circuit, Real x = 0);
    /// The value at a share of the present time step, along the straight line from `start`, the
    /// solution at its beginning, to `end`. Currents read through probes stay as they are. Only
    /// for an expression without a state, which this would disturb.
    Real EvaluateWithinStep(const Circuit& circuit, std::span<const Real> start,
                            std::span<const Real> end, Real share);
    bool HasState() const { return expression_.HasState(); }
    /// As `Evaluate`, with the partial derivatives over time.
    BehavioralExpression::TimeDerivatives EvaluateOverTime(const Circuit& circuit, Real x = 0);

    /// As `Evaluate`, and keeps the partial derivatives for the two functions below. Currents of
    /// devices without a branch equation count as constants.
    Real Linearise(const Circuit& circuit, Real x = 0);
    Real Slope(const Unknown& unknown) const { return slopes_[unknown.variable]; }
    Real SlopeOverX() const { return x_ ? slopes_[*x_] : 0; }

    std::span<const Unknown> Unknowns() const { return unknowns_; }

    /// Makes the last evaluation the past of ddt, the integrators and the delays.
    void Advance(const Circuit& circuit);

private:
    /// A current that is read through its device's probe.
    struct ProbedCurrent {
        InstanceRef instance;
        int probe;
        std::size_t variable;
    };

    void BindCurrent(Circuit& circuit, std::string_view owner, std::size_t variable);
    void BindQuantity(std::string_view owner, ExpressionRole role, std::size_t variable);
    std::span<const double> Arguments(const Circuit& circuit, std::span<const Real> solution,
                                      Real x, Real time);

    BehavioralExpression expression_;
    std::vector<Unknown> unknowns_;
    std::vector<ProbedCurrent> probedCurrents_;
    std::optional<std::size_t> time_, temperature_, x_;  ///< which variables these are
    std::vector<double> arguments_;
    std::vector<double> slopes_;
};

}  // namespace vorna::VORNA_SOLVER
