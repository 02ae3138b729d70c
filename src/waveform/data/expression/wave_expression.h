/// Expressions over the variables of a data set, compiled once and evaluated in blocks of rows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/notation.h"
#include "base/numeric.h"
#include "waveform/data/raw_dataset.h"

namespace vorna {

class PlotDefsStore;
struct WaveProgram;

/// Asked for a lower-case name.
using ParameterSource = std::function<std::optional<ComplexValue>(const std::string& name)>;

struct ExpressionOptions {
    Notation notation;
    bool radians = false;                        ///< Angles are in degrees otherwise.
    const PlotDefsStore* definitions = nullptr;  ///< Needed only while compiling.
    ParameterSource findParameter;               ///< Its names hide all others.
    double abscissaOffset = 0;                   ///< Added to variable 0.
};

/// An abscissa between a row and the next.
struct SamplePoint {
    std::size_t row = 0;
    double x = 0;
};

/// Refers to its data set, which must outlive it and have `Variables` loaded when it is evaluated.
/// Cheap to copy; each copy belongs to one thread.
template <class T>
class BasicWaveExpression {
public:
    /// A text that is the name of a variable stands for it, whatever characters it holds. Throws
    /// `WaveformError` for bad syntax, an unknown name, or a real expression over complex data.
    BasicWaveExpression(std::string_view text, const RawDataset& dataset,
                        const ExpressionOptions& options = {});

    /// "V", "W", "ohm" ...; empty for a pure number and for a sum of different units.
    std::string UnitText() const;
    QuantityKind Kind() const;
    /// Whether the imaginary part is 0 by construction, as for mag(V(out)).
    bool IsRealValued() const;
    /// The variables that it reads, in rising order.
    std::span<const std::size_t> Variables() const;

    /// The values at consecutive rows from `firstRow` on, as many as fit. The fast way.
    void Evaluate(std::size_t firstRow, std::span<T> values) const;
    /// One value per point, computed from the interpolated variables.
    void Evaluate(std::span<const SamplePoint> points, std::span<T> values) const;

    T At(std::size_t row) const;
    T At(std::size_t row, double x) const;

private:
    const RawDataset* dataset_;
    std::shared_ptr<const WaveProgram> program_;
    mutable std::vector<T> stack_;
};

using RealWaveExpression = BasicWaveExpression<double>;
using WaveExpression = BasicWaveExpression<ComplexValue>;

extern template class BasicWaveExpression<double>;
extern template class BasicWaveExpression<ComplexValue>;

/// Why the text does not compile against the data set, be it real or complex; nothing if it does.
std::optional<std::string> FindExpressionError(std::string_view text, const RawDataset& dataset,
                                               const ExpressionOptions& options = {});

/// Cuts a text into whole expressions: "V(a) + V(b)" is one, "V(a) V(b)" are two. Tabs and ';'
/// become blanks, and each item keeps the blanks before it, so the lengths add up to positions in
/// the text. From a syntax error on, the rest is one item.
std::vector<std::string> SplitExpressionList(std::string_view text);

/// The offset just past the longest expression that starts at `position`. Throws `SyntaxError`.
std::size_t FindExpressionEnd(std::string_view text, std::size_t position);

}  // namespace vorna
