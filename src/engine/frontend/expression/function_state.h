/// The memory of the expression functions that depend on the past: ddt, idt, idtmod and delay.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/frontend/expression/program.h"

namespace vorna {

/// Where in a run an expression is evaluated. The default is a DC solution, which also restarts
/// every function's past: integrators stand at their initial value, ddt is 0, delays pass through.
struct ExpressionStep {
    bool transient = false;
    double time = 0;
    double delta = 0;  ///< The time since the last accepted point.
    /// Integrators report their accepted integral without the increment of the present step.
    bool predicting = false;
};

class FunctionState {
public:
    /// The function's value; `slopes` receives its derivatives with respect to the operands.
    ///   ddt(x)   idt(x, initial, reset)   idtmod(x, initial, modulus, offset)   delay(x, t, tmax)
    double Evaluate(Operation operation, const Operands& operands, const ExpressionStep& step,
                    Slopes& slopes);

    /// Accepts the last evaluation as the point at `time`.
    void Advance(double time, double reltol, double vntol);

private:
    struct Sample {
        double time, value;
    };

    void Restart(const Operands& operands);
    double Integrate(const Operands& operands, const ExpressionStep& step, Slopes& slopes);
    double Delay(const Operands& operands, const ExpressionStep& step, Slopes& slopes);
    void ThinHistory(double reltol, double vntol);
    void TrimHistory(double time);

    Operation operation_ = Operation::kDdt;
    bool started_ = false;
    double input_ = 0;
    double previousInput_ = 0;

    double integral_ = 0;
    double nextIntegral_ = 0;

    std::vector<Sample> history_;
    std::size_t thinnedCount_ = 0;
    double maxDelay_ = 0;
};

}  // namespace vorna
