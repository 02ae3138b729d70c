/// The values of one trace text over a data set. Every row is evaluated once, when it is first
/// needed; a plain real variable is not even copied.
#pragma once

#include <array>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "waveform/data/expression/wave_expression.h"
#include "waveform/viewer/model/curves/series.h"

namespace vorna {

inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

/// Real data has only the first.
enum class CurvePart {
    Real,
    Imaginary,
    Magnitude,
    Phase,       ///< In degrees, unwrapped within each step.
    GroupDelay,  ///< Between a row and the one before it; NaN where there is none.
};

class TraceCurve {
public:
    /// Throws `WaveformError` if the text does not compile. The data set must outlive the curve,
    /// and have `Variables` loaded before any value is asked for.
    TraceCurve(std::string_view text, const RawDataset& dataset, const ExpressionOptions& options);
    TraceCurve(const TraceCurve&) = delete;
    TraceCurve& operator=(const TraceCurve&) = delete;

    const std::string& UnitText() const { return unitText_; }
    QuantityKind Kind() const;
    std::span<const std::size_t> Variables() const;
    /// The variable that the text names; 0 for an expression.
    std::size_t VariableIndex() const { return variableIndex_; }

    /// Covers all the rows that the data set has now, and is valid until it gets more.
    const Series& Values(CurvePart part = CurvePart::Real) const;

    /// Real data between a row and the next: on the stored line or parabola, and for an expression
    /// computed from its interpolated variables.
    double At(std::size_t row, double x) const;
    void Evaluate(std::span<const SamplePoint> points, std::span<double> values) const;

    /// How many whole rows the expression has been run on so far.
    std::size_t RowsEvaluated() const { return rowsEvaluated_; }

private:
    struct CachedPart {
        std::vector<double> values;
        Series series;
    };

    void ViewStoredColumn(Series& series) const;
    void ComputeRows(CurvePart part, std::size_t firstRow, std::vector<double>& values) const;
    void ComputeComplexRows(CurvePart part, std::size_t firstRow, std::span<double> values) const;
    void UnwrapPhases(std::size_t firstRow, std::span<double> degrees) const;
    void ComputeGroupDelays(std::size_t firstRow, std::span<double> values) const;

    const RawDataset& dataset_;
    std::variant<RealWaveExpression, WaveExpression> expression_;
    std::size_t variableIndex_;
    std::string unitText_;
    mutable std::array<CachedPart, 5> parts_;
    mutable std::size_t rowsEvaluated_ = 0;
};

}  // namespace vorna
