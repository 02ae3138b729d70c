/// An expression over one step of a data set, seen as a curve that can be searched and integrated.
/// Between rows it follows the stored lines and parabolas, so compression costs it no accuracy.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "waveform/data/expression/wave_expression.h"

namespace vorna {

/// Abscissae here are those of the simulation: the stored ones plus the file's offset.
class StepCurve {
public:
    /// Compiles the text and loads what it needs. Throws `WaveformError`.
    StepCurve(std::string_view text, RawDataset& dataset, RowRange rows,
              const ExpressionOptions& options);

    double FirstX() const { return dataset_.AbscissaAt(rows_.first) + offset_; }
    double LastX() const { return dataset_.AbscissaAt(rows_.end - 1) + offset_; }
    /// `x`, moved into the step if only rounding puts it outside. Throws `WaveformError` otherwise.
    double RequireInside(double x) const;

    bool IsConstant() const { return constant_; }
    bool IsRealValued() const { return realValued_; }
    ComplexValue At(double x) const;
    /// What is compared with a level: a real value itself, or the magnitude of a complex one.
    double LevelOf(ComplexValue value) const {
        return realValued_ ? value.real() : std::abs(value);
    }

    /// Receives an odd number of samples in the order of the sweep. They form pieces of three, the
    /// second halfway between the others; pieces and batches share their ends. Returns whether to
    /// go on.
    using BatchVisitor = std::function<bool(std::span<const SamplePoint> points)>;

    /// Samples the stretch between two abscissae inside the step, at every row and between them.
    void Sample(double from, double to, const BatchVisitor& visit) const;
    std::vector<ComplexValue> ValuesAt(std::span<const SamplePoint> points) const;
    SamplePoint PointAt(double x) const;
    double AbscissaOf(SamplePoint point) const { return point.x + offset_; }

private:
    ComplexValue ComplexValueAt(SamplePoint point) const;

    const RawDataset& dataset_;
    RowRange rows_;
    double offset_;
    std::variant<RealWaveExpression, WaveExpression> expression_;
    bool realValued_ = false;
    bool constant_ = false;
};

}  // namespace vorna
