/*
 * Evaluates a compiled expression anywhere within the rows of one step. The constructor compiles
 * the text and then loads the variables it turned out to need; after that, Sample walks a stretch
 * and hands out batches of points, which ValuesAt turns into values. Points carry stored
 * abscissae, so the offset is taken off in PointAt and put back in AbscissaOf. The curve keeps a
 * reference to the data set, which must outlive it.
 */
#include "waveform/data/measure/step_curve.h"

#include <fmt/format.h>

#include <algorithm>

#include "waveform/data/interpolation.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::size_t kBatchSize = 2048;

// An expression may bend anywhere between rows that compression has left far apart, so intervals
// are cut into pieces: many where rows are few, and one where they are abundant anyway.
constexpr std::size_t kMostPiecesPerInterval = 32;
constexpr std::size_t kPiecesWanted = 500'000;

constexpr double kRoundingShare = 1e-9;

std::variant<RealWaveExpression, WaveExpression> Compile(std::string_view text,
                                                         const RawDataset& dataset,
                                                         ExpressionOptions options) {
    options.abscissaOffset = dataset.Header().offset;
    if (dataset.IsComplex()) return WaveExpression(text, dataset, options);
    return RealWaveExpression(text, dataset, options);
}

}  // namespace

StepCurve::StepCurve(std::string_view text, RawDataset& dataset, RowRange rows,
                     const ExpressionOptions& options)
    : dataset_(dataset),
      rows_(rows),
      offset_(dataset.Header().offset),
      expression_(Compile(text, dataset, options)) {
    std::visit(
        [&](const auto& expression) {
            dataset.Load(expression.Variables());
            realValued_ = expression.IsRealValued();
            constant_ = expression.Variables().empty();
        },
        expression_);
}

// A step may fall, hence the sorted bounds. For a step from 0 to 1, 1 + 5e-10 becomes 1, while
// 1.001 throws. The magnitude of the bound counts too, as a short step far from 0 has rounding
// errors larger than its own width suggests.
double StepCurve::RequireInside(double x) const {
    const double low = std::min(FirstX(), LastX());
    const double high = std::max(FirstX(), LastX());
    const double inside = std::clamp(x, low, high);
    if (std::abs(x - inside) <= kRoundingShare * std::max(high - low, std::abs(inside)))
        return inside;
    throw WaveformError(fmt::format("{:g} lies outside the data, which runs from {:g} to {:g}", x,
                                    FirstX(), LastX()));
}

SamplePoint StepCurve::PointAt(double x) const {
    return {dataset_.FindRow(rows_, x - offset_), x - offset_};
}

ComplexValue StepCurve::At(double x) const {
    const SamplePoint point = PointAt(x);
    return ValuesAt({&point, 1}).front();
}

std::vector<ComplexValue> StepCurve::ValuesAt(std::span<const SamplePoint> points) const {
    if (const auto* real = std::get_if<RealWaveExpression>(&expression_)) {
        std::vector<double> values(points.size());
        real->Evaluate(points, values);
        return {values.begin(), values.end()};
    }
    std::vector<ComplexValue> values;
    for (const SamplePoint& point : points) values.push_back(ComplexValueAt(point));
    return values;
}

/// Joins the values at the rows as a Bode plot does. The chord between two phasors would make the
/// magnitude sag wherever the phase turns quickly.
ComplexValue StepCurve::ComplexValueAt(SamplePoint point) const {
    const WaveExpression& expression = std::get<WaveExpression>(expression_);
    const ComplexValue y1 = expression.At(point.row);
    const double x1 = dataset_.AbscissaAt(point.row);
    // On a row its own value is exact. The last row has no successor within the step, and the row
    // after it would belong to another step or to none.
    if (point.x == x1 || point.row + 1 == rows_.end) return y1;
    const ComplexValue y2 = expression.At(point.row + 1);
    const double x2 = dataset_.AbscissaAt(point.row + 1);
    const ComplexValue chord = InterpolateLinear(x1, y1, x2, y2, point.x);
    // Real values keep the plain line: halfway to zero between 1 and -1 it gives 0.5, where joined
    // magnitudes would give 1. A zero chord has no direction and can't be a divisor.
    if (realValued_ || chord == 0.0) return chord;
    // Keeps the direction of the chord but joins the magnitudes. Halfway from 1 to j the chord is
    // 0.707 long, and the result is 1 at 45 degrees.
    return chord *
           (InterpolateLinear(x1, std::abs(y1), x2, std::abs(y2), point.x) / std::abs(chord));
}

void StepCurve::Sample(double from, double to, const BatchVisitor& visit) const {
    // Puts the ends in sweep order, since the row count below is unsigned and would wrap if the
    // last row came before the first.
    if ((to - from) * (LastX() - FirstX()) < 0) std::swap(from, to);
    const SamplePoint first = PointAt(from);
    const SamplePoint last = PointAt(to);
    // 1,000 rows give 500, cut to 32 pieces; 100,000 rows give 5; a million give 0, raised to 1.
    const std::size_t pieces = std::clamp<std::size_t>(kPiecesWanted / (last.row - first.row + 1),
                                                       1, kMostPiecesPerInterval);

    std::vector<SamplePoint> batch{first};
    for (std::size_t row = first.row; row <= last.row; ++row) {
        const double start = batch.back().x;
        // The end is labelled with its own row, not the one before, so that it takes that row's
        // value exactly. If the stretch ends on a row, the last interval has no width and repeats
        // one abscissa.
        const SamplePoint end =
            row == last.row ? last : SamplePoint{row + 1, dataset_.AbscissaAt(row + 1)};
        // Half a piece: 2 pieces from 0 to 4 give samples at 1, 2 and 3 besides the ends.
        const double spacing = (end.x - start) / (2 * pieces);
        for (std::size_t i = 1; i < 2 * pieces; ++i) batch.push_back({row, start + i * spacing});
        batch.push_back(end);
        // Tested only after a whole interval, so no piece is split between batches.
        if (batch.size() < kBatchSize && row != last.row) continue;
        if (!visit(batch)) return;
        batch = {end};
    }
}

}  // namespace vorna
