/*
 * Integrates the shown part of one trace and turns the sums into labelled results. MeasureTrace
 * first refuses panes that can't be integrated, then has each interval between rows sampled at the
 * midpoints of equal pieces, cut off at the window's edges. Real traces are evaluated through
 * their expression, while complex ones interpolate between cached rows. Report then gives a
 * bandwidth for complex data, total noise for noise data, and averages otherwise.
 */
#include "waveform/viewer/model/measurement.h"

#include <fmt/printf.h>

#include "waveform/data/interpolation.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/model/scales/extents.h"

namespace vorna {
namespace {

// An interval of some width yields at least 10 samples, so these minimums fail only when no such
// interval is shown or too many values aren't finite.
constexpr std::size_t kLeastRealSamples = 9;
constexpr std::size_t kLeastComplexSamples = 10;
constexpr int kResultDigits = -4;
constexpr int kReferenceDigits = -3;

/// The integrals of a value and of its square, by the midpoint rule.
struct Integrals {
    std::size_t samples = 0;
    ValueExtent span;
    double width = 0;
    double ofValue = 0;
    double ofSquare = 0;
    // Stays 0 for real data: only the complex path notes peaks, and only the bandwidth reads them.
    double peak = 0;
    double peakAt = 0;

    void NotePeak(double x, double value) {
        // The first of equal peaks is kept, and a value must exceed 0 to count.
        if (!std::isfinite(value) || value <= peak) return;
        peak = value;
        peakAt = x;
    }

    /// A sample that stands for a stretch of the abscissa. Its ends are kept as they are, so that
    /// an interval from 1 Hz reads 1 Hz and not a rounding below it.
    void Add(const XRange& stretch, double value) {
        // A sample without a finite value adds no width either, so averages cover just the
        // stretches that have values.
        if (!std::isfinite(value)) return;
        ++samples;
        span.Add(stretch.low);
        span.Add(stretch.high);
        const double step = stretch.high - stretch.low;
        width += step;
        ofValue += value * step;
        ofSquare += value * value * step;
    }
};

/// The i-th of `count` equal pieces of an interval; the last ends where the interval ends.
XRange Piece(const XRange& interval, std::size_t i, std::size_t count) {
    // Ends are computed from the interval's start, not by repeated adding, so rounding doesn't
    // build up from piece to piece.
    const double step = (interval.high - interval.low) / count;
    return {interval.low + i * step,
            i + 1 == count ? interval.high : interval.low + (i + 1) * step};
}

/// Few rows are cut finely, many coarsely.
std::size_t SubStepsPerInterval(std::size_t intervals) {
    // Sampling stays dense when few rows are shown: 4 intervals make 4000 pieces, 20 make 200.
    if (intervals <= 1) return 10000;
    if (intervals <= 4) return 1000;
    return intervals < 20 ? 100 : 10;
}

/// The intervals between rows that a pane shows, each named by its first row.
class ShownIntervals {
public:
    explicit ShownIntervals(const PlotPane& pane)
        : dataset_(*pane.Data().Dataset()), window_{pane.xAxis.low, pane.xAxis.high} {
        const RowRange all{0, dataset_.RowCount()};
        const RowRange inside = RowsBetween(dataset_, all, window_.low, window_.high);
        // This takes in the intervals that straddle the window's edges. With rows 3 to 5 of 10
        // inside, it gives 2 up to but excluding 6, so the last interval runs from row 5 to row 6.
        // The end stays below the last row, which has no row after it; with no rows at all, the
        // subtraction would wrap round.
        rows_ = {std::max<std::size_t>(inside.first, 1) - 1, std::min(inside.end, all.end - 1)};
    }

    RowRange Rows() const { return rows_; }

    /// The part of an interval inside the window, from its lower end.
    XRange Clipped(std::size_t row) const {
        // Abscissae may fall, so the ends are sorted. An interval wholly outside the window
        // shrinks to zero width, which the callers skip.
        const double a = window_.Clamp(dataset_.AbscissaAt(row));
        const double b = window_.Clamp(dataset_.AbscissaAt(row + 1));
        return {std::min(a, b), std::max(a, b)};
    }

private:
    const RawDataset& dataset_;
    XRange window_;
    RowRange rows_;
};

Integrals IntegrateReal(const PlotPane& pane, const TraceCurve& curve) {
    constexpr std::size_t kBatchSize = 4096;
    const ShownIntervals intervals(pane);
    const RowRange rows = intervals.Rows();
    const std::size_t subSteps = SubStepsPerInterval(rows.size());

    Integrals integrals;
    std::vector<SamplePoint> points;
    std::vector<XRange> stretches;
    std::vector<double> values;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        const XRange interval = intervals.Clipped(row);
        for (std::size_t i = 0; i < subSteps && interval.high > interval.low; ++i) {
            const XRange stretch = Piece(interval, i, subSteps);
            points.push_back({row, (stretch.low + stretch.high) / 2});
            stretches.push_back(stretch);
        }
        // The last interval must flush whatever has gathered, even below a full batch. A batch can
        // exceed the size, as an interval's pieces aren't split.
        if (points.size() < kBatchSize && row + 1 < rows.end) continue;

        values.resize(points.size());
        curve.Evaluate(points, values);
        for (std::size_t i = 0; i < points.size(); ++i) {
            integrals.Add(stretches[i], values[i]);
        }
        points.clear();
        stretches.clear();
    }
    return integrals;
}

/// Of the magnitude, with straight lines between the rows' complex values.
Integrals IntegrateComplex(const PlotPane& pane, const TraceCurve& curve) {
    constexpr std::size_t kMostSamples = 20'000'000;
    const RawDataset& dataset = *pane.Data().Dataset();
    const Series& real = curve.Values(CurvePart::Real);
    const Series& imaginary = curve.Values(CurvePart::Imaginary);
    const ShownIntervals intervals(pane);
    const RowRange rows = intervals.Rows();
    const std::size_t coarse = SubStepsPerInterval(rows.size());
    // Shares 20 million samples among the intervals, within bounds: 1000 intervals would get 19980
    // each but are held to 1000, while 10 million would get 1 and are raised to 10.
    const std::size_t subSteps = std::clamp(kMostSamples / (rows.size() + 1), coarse, 100 * coarse);

    Integrals integrals;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        const auto magnitudeAt = [&](double x) {
            // Interpolating before taking the magnitude keeps a dip between rows of opposite sign:
            // halfway between 1 and -1 it is 0, not 1.
            return std::abs(InterpolateLinear(
                dataset.AbscissaAt(row), ComplexValue(real[row], imaginary[row]),
                dataset.AbscissaAt(row + 1), ComplexValue(real[row + 1], imaginary[row + 1]), x));
        };
        const XRange interval = intervals.Clipped(row);
        if (interval.high <= interval.low) continue;

        // Along a straight line the magnitude is largest at one of the ends.
        for (const double x : {interval.low, interval.high}) integrals.NotePeak(x, magnitudeAt(x));
        for (std::size_t i = 0; i < subSteps; ++i) {
            const XRange stretch = Piece(interval, i, subSteps);
            const double x = (stretch.low + stretch.high) / 2;
            integrals.Add(stretch, magnitudeAt(x));
        }
    }
    return integrals;
}

/// Writes the rows of a measurement.
class Report {
public:
    Report(const PlotPane& pane, const std::string& text, const Integrals& integrals)
        : pane_(pane), text_(text), integrals_(integrals) {}

    TraceMeasurement Averages(const std::string& unit) const {
        // A value of 1 for one second and 7 for the next averages 4, and its RMS is sqrt((1 + 49)
        // / 2) = 5.
        const double average = integrals_.ofValue / integrals_.width;
        TraceMeasurement result = Begin("Waveform: " + text_, "Interval Start:", "Interval End:");
        result.rows.push_back(Result("Average:", average, unit));
        if (IsPlainUnit(unit)) {
            const double rms = std::sqrt(integrals_.ofSquare / integrals_.width);
            result.rows.push_back(Result("RMS:", rms, unit));
        } else if (unit == "W" && XUnit() == "s") {
            // An average of 2 W over 3 s gives 6 J; gaps left by non-finite samples count at the
            // average.
            const double duration = integrals_.span.high - integrals_.span.low;
            result.rows.push_back(Result("Integral:", duration * average, "J"));
        }
        return result;
    }

    TraceMeasurement Noise() const {
        TraceMeasurement result = Begin(text_, "Interval Start:", "Interval End:");
        // Noise density adds up by its square and isn't divided by the width: 2 per root hertz
        // over 100 Hz gives sqrt(400) = 20.
        result.rows.push_back(
            Result("Total RMS noise:", std::sqrt(integrals_.ofSquare), TotalNoiseUnit()));
        return result;
    }

    TraceMeasurement Bandwidth(const std::string& unit) const {
        const double peak = integrals_.peak;
        // A unit other than volts or amperes has its peak shown in decibels, though the row's
        // value stays linear.
        const std::string level = IsPlainUnit(unit)
                                      ? Format(peak, unit, kReferenceDigits)
                                      : Format(DecibelsOf(peak), "dB", kReferenceDigits);
        const std::string frequency = Format(integrals_.peakAt, "Hz", kReferenceDigits);

        TraceMeasurement result = Begin("Waveform: " + text_, "Start Frequency:", "End Frequency:");
        result.rows.push_back({"Reference:", fmt::sprintf("%s @ %s", level, frequency), peak});
        // The index of the row pushed next, so that BW is the main row and not the reference.
        result.mainRow = result.rows.size();
        // The width of a rectangle that is as high as the peak and has the same area; the power
        // form does this with the squares.
        result.rows.push_back(Result("BW:", integrals_.ofValue / peak, XUnit()));
        result.rows.push_back(Result("Power BW:", integrals_.ofSquare / Square(peak), XUnit()));
        return result;
    }

private:
    static bool IsPlainUnit(std::string_view unit) { return unit == "V" || unit == "A"; }
    const std::string& XUnit() const { return pane_.xAxis.unitText; }

    std::string Format(double value, std::string_view unit, int digits) const {
        return FormatValueWithSuffix(value, unit, pane_.Data().options.notation, kAutomaticSuffix,
                                     digits);
    }

    TraceMeasurement::Row Result(std::string label, double value, std::string_view unit) const {
        return {std::move(label), Format(value, unit, kResultDigits), value};
    }

    TraceMeasurement Begin(std::string title, std::string startLabel, std::string endLabel) const {
        const auto limit = [this](std::string label, double x) {
            return TraceMeasurement::Row{std::move(label), Format(x, XUnit(), kShortestDigits), x};
        };
        return {std::move(title),
                {limit(std::move(startLabel), integrals_.span.low),
                 limit(std::move(endLabel), integrals_.span.high)},
                2};
    }

    std::string TotalNoiseUnit() const {
        try {
            // Compiled for its unit alone and never evaluated. The parentheses make a text such as
            // "a+b" be squared as a whole.
            return RealWaveExpression(fmt::sprintf("sqrt(1Hz*(%s)**2)", text_),
                                      *pane_.Data().Dataset(), pane_.Data().options)
                .UnitText();
        } catch (const WaveformError&) {
            return "[???]";
        }
    }

    const PlotPane& pane_;
    const std::string& text_;
    const Integrals& integrals_;
};

void RequireIntegrable(const PlotPane& pane, bool running) {
    if (pane.Data().IsStepped()) throw WaveformError(".step'ed data sets can't be integrated.");
    if (pane.IsParametric()) throw WaveformError("Parametric plots can't be integrated.");
    if (pane.IsNyquist())
        throw WaveformError("The bandwidth can not be computed in Nyquist plots.");
    if (running) throw WaveformError("Integration isn't possible while the simulation is running.");
}

}  // namespace

std::optional<TraceMeasurement> MeasureTrace(const PlotPane& pane, std::size_t trace,
                                             bool running) {
    RequireIntegrable(pane, running);
    const TraceCurve* curve = pane.CurveOf(pane.traces[trace]);
    // This must come before the integration, which reads the curve and needs at least one row.
    if (pane.ShowsEye() || !curve || !pane.Data().HasRows()) return std::nullopt;

    const bool complex = pane.Data().IsComplex();
    // The real path calls the curve's Evaluate, whose std::get throws if the curve holds a complex
    // expression.
    const Integrals integrals =
        complex ? IntegrateComplex(pane, *curve) : IntegrateReal(pane, *curve);
    if (integrals.samples < (complex ? kLeastComplexSamples : kLeastRealSamples)) {
        throw WaveformError(
            "There isn't enough data displayed to compute averages.\n"
            "Please zoom back and try again.");
    }
    const Report report(pane, pane.traces[trace].text, integrals);
    if (complex) return report.Bandwidth(curve->UnitText());
    if (pane.Data().Dataset()->Header().IsNoise()) return report.Noise();
    return report.Averages(curve->UnitText());
}

}  // namespace vorna
