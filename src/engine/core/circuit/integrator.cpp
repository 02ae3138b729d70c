#include "engine/core/circuit/integrator.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// The divided difference over the last `order` + 2 points, as weights on successive changes.
std::array<Real, 3> DividedDifferenceWeights(int order, const StepHistory& steps) {
    const auto [h0, h1, h2] = steps;
    const Real newer = 1 / (h0 + h1);
    if (order == 1) return {newer / h0, -newer / h1, 0};
    const Real older = 1 / (h1 + h2);
    const Real span = h0 + h1 + h2;
    return {newer / h0 / span, -(newer + older) / h1 / span, older / h2 / span};
}

/// Lagrange's interpolation through the points at -h1, -(h1 + h2) and 0 from the last of them,
/// evaluated a step ahead.
std::array<Real, 3> PredictionWeights(const StepHistory& steps) {
    const auto [step, last, older] = steps;
    return {(step + last) * (step + last + older) / (last * (last + older)),
            -step * (step + last + older) / (last * older),
            step * (step + last) / ((last + older) * older)};
}

}  // namespace

Integrator Integrator::ForStep(IntegMethod method, int order, const StepHistory& steps) {
    Integrator result{method, order};
    const Real h0 = steps[0];
    const Real h1 = steps[1];
    Real errorConstant = 0;
    if (order == 1) {
        result.ag0 = 1 / h0;
        errorConstant = Real{1} / 2;
    } else if (method == IntegMethod::Trapezoidal) {
        result.ag0 = 2 / h0;
        result.lastCurrent = 1;
        errorConstant = Real{1} / 12;
    } else {
        result.ag0 = 1 / h0 + 1 / (h0 + h1);
        result.olderCharge = h0 / (h1 * (h0 + h1));
        errorConstant = Real{2} / 9;
    }
    result.errorWeights = DividedDifferenceWeights(order, steps);
    for (Real& weight : result.errorWeights) weight *= errorConstant;
    // Worked out once for the step here, instead of for each state that a device predicts.
    result.predictionRatio = h0 / h1;
    result.predictionWeights = PredictionWeights(steps);
    return result;
}

}  // namespace vorna::VORNA_SOLVER
