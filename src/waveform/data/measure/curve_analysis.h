/// The numbers that measurements take from a curve: integrals, extremes and crossings.
#pragma once

#include <optional>

#include "waveform/data/measure/measure_statement.h"
#include "waveform/data/measure/step_curve.h"

namespace vorna {

struct CurveSummary {
    ComplexValue integral;  ///< From the lower abscissa to the higher.
    double integralOfSquare = 0;
    ComplexValue lowest;  ///< By `StepCurve::LevelOf`.
    ComplexValue highest;
};

CurveSummary SummarizeCurve(const StepCurve& curve, double from, double to);

/// The abscissa of a crossing of `left` through `right`, searching from `from` to the end of the
/// step. Rising and falling are meant in the order of the sweep. `count` is 1 for the first such
/// crossing; without it the last is found.
std::optional<double> FindCrossing(const StepCurve& left, const StepCurve& right, double from,
                                   CrossingEdge edge, std::optional<int> count);

}  // namespace vorna
