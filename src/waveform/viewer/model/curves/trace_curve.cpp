/*
 * Compiles a trace text once and serves its values, caching each part in its own slot so that only
 * new or unsettled rows are computed. A plain variable of real data is viewed in the data set's
 * own column instead. Complex rows are evaluated in batches and reduced to one part; phases are
 * then unwrapped, and group delays come from the cached phase. The caches are filled inside const
 * methods, and Values must be called again after the data set grows.
 */
#include "waveform/viewer/model/curves/trace_curve.h"

#include "base/fft.h"

namespace vorna {
namespace {

/// A derivative looks ahead, so new rows can change the values of the last few before them.
constexpr std::size_t kUnsettledRows = 8;

constexpr std::size_t kComplexBatchSize = 4096;

std::variant<RealWaveExpression, WaveExpression> CompileFor(const RawDataset& dataset,
                                                            std::string_view text,
                                                            const ExpressionOptions& options) {
    // The later std::get calls rely on this choice: real data holds a RealWaveExpression, complex
    // data a WaveExpression.
    if (dataset.IsComplex()) return WaveExpression(text, dataset, options);
    return RealWaveExpression(text, dataset, options);
}

double PartOf(ComplexValue value, CurvePart part) {
    switch (part) {
        case CurvePart::Real: return value.real();
        case CurvePart::Imaginary: return value.imag();
        case CurvePart::Magnitude: return std::abs(value);
        default: return std::arg(value) * kDegreesPerRadian;
    }
}

/// The phase, moved by whole turns to lie nearest to the one before it.
double UnwrapPhase(double degrees, double lastPhase) {
    // With 170 before it, -175 jumps by -345, which rounds to -1 turn, so 185 is returned; a jump
    // of exactly 180 is left alone.
    const double jump = degrees - lastPhase;
    return std::abs(jump) > 180 ? degrees - 360 * std::round(jump / 360) : degrees;
}

}  // namespace

// Index 0 stands for a text that names no variable. The declaration order of the members builds
// expression_ before unitText_, which asks it for the unit.
TraceCurve::TraceCurve(std::string_view text, const RawDataset& dataset,
                       const ExpressionOptions& options)
    : dataset_(dataset),
      expression_(CompileFor(dataset, text, options)),
      variableIndex_(dataset.FindVariable(text).value_or(0)),
      unitText_(std::visit([](const auto& compiled) { return compiled.UnitText(); }, expression_)) {
}

QuantityKind TraceCurve::Kind() const {
    return std::visit([](const auto& compiled) { return compiled.Kind(); }, expression_);
}

std::span<const std::size_t> TraceCurve::Variables() const {
    return std::visit([](const auto& compiled) { return compiled.Variables(); }, expression_);
}

const Series& TraceCurve::Values(CurvePart part) const {
    auto& [values, series] = parts_[static_cast<std::size_t>(part)];
    const std::size_t rowCount = dataset_.RowCount();
    if (variableIndex_ != 0 && !dataset_.IsComplex()) {
        ViewStoredColumn(series);
    } else if (values.size() != rowCount) {
        // Going from 1000 cached rows to 1500 keeps the first 992 and computes 508. If the data
        // set has shrunk, nothing cached is kept.
        const std::size_t known = values.size() < rowCount ? values.size() : 0;
        const std::size_t settled = known - std::min(known, kUnsettledRows);
        values.resize(rowCount);
        ComputeRows(part, settled, values);
        // Resizing may have moved the values, so the series must be given their new place.
        series.Update(values, settled);
    }
    return series;
}

double TraceCurve::At(std::size_t row, double x) const {
    if (x == dataset_.AbscissaAt(row)) return Values()[row];
    if (variableIndex_ != 0) return dataset_.Interpolate(variableIndex_, row, x);
    return std::get<RealWaveExpression>(expression_).At(row, x);
}

void TraceCurve::Evaluate(std::span<const SamplePoint> points, std::span<double> values) const {
    std::get<RealWaveExpression>(expression_).Evaluate(points, values);
}

void TraceCurve::ViewStoredColumn(Series& series) const {
    const std::size_t unchanged = series.size() <= dataset_.RowCount() ? series.size() : 0;
    const Column& column = dataset_.Values(variableIndex_);
    if (const auto* floats = std::get_if<FloatColumn>(&column)) {
        series.Update(*floats, unchanged);
    } else {
        series.Update(std::get<DoubleColumn>(column), unchanged);
    }
}

void TraceCurve::ComputeRows(CurvePart part, std::size_t firstRow,
                             std::vector<double>& values) const {
    // Group delays run no expression themselves; the phase they read counts its own rows.
    if (part == CurvePart::GroupDelay) return ComputeGroupDelays(firstRow, values);

    rowsEvaluated_ += values.size() - firstRow;
    if (const auto* real = std::get_if<RealWaveExpression>(&expression_)) {
        return real->Evaluate(firstRow, std::span(values).subspan(firstRow));
    }
    ComputeComplexRows(part, firstRow, values);
    if (part == CurvePart::Phase) UnwrapPhases(firstRow, values);
}

void TraceCurve::ComputeComplexRows(CurvePart part, std::size_t firstRow,
                                    std::span<double> values) const {
    std::vector<ComplexValue> batch;
    for (std::size_t row = firstRow; row < values.size();) {
        batch.resize(std::min(kComplexBatchSize, values.size() - row));
        std::get<WaveExpression>(expression_).Evaluate(row, batch);
        for (const ComplexValue value : batch) values[row++] = PartOf(value, part);
    }
}

void TraceCurve::UnwrapPhases(std::size_t firstRow, std::span<double> degrees) const {
    // The last kept row is already unwrapped, so new rows carry on from its turn.
    double lastPhase = firstRow > 0 ? degrees[firstRow - 1] : 0;
    for (std::size_t row = firstRow; row < degrees.size(); ++row) {
        // Starting from 0 leaves a step's first phase as it is, since it lies within 180 degrees.
        if (dataset_.StartsStep(row)) lastPhase = 0;
        if (!std::isfinite(degrees[row])) continue;
        lastPhase = degrees[row] = UnwrapPhase(degrees[row], lastPhase);
    }
}

void TraceCurve::ComputeGroupDelays(std::size_t firstRow, std::span<double> values) const {
    // This fills the phase slot if needed; group delays lie in another slot of the fixed array, so
    // both stay in place.
    const Series& phase = Values(CurvePart::Phase);
    const std::span<const double> frequency = dataset_.Abscissae();
    for (std::size_t row = firstRow; row < values.size(); ++row) {
        // There is no earlier row in the step, or no frequency difference to divide by.
        if (row == 0 || dataset_.StartsStep(row) || frequency[row] == frequency[row - 1]) {
            values[row] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        values[row] = GroupDelay(phase[row - 1] / kDegreesPerRadian, phase[row] / kDegreesPerRadian,
                                 frequency[row - 1], frequency[row]);
    }
}

}  // namespace vorna
