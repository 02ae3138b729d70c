#include "waveform/data/file/row_compressor.h"

#include <algorithm>
#include <cmath>

namespace vorna {
namespace {

/// Very wide rows get a shorter window, so that it takes no more than this.
constexpr std::size_t kWindowBytes = 16 << 20;
constexpr std::size_t kShortestWindow = 9;

/// Only rows can tell whether a parabola follows the waveform, so no stretch of it longer than this
/// share may be without one.
constexpr double kWidestGap = 0.3;

std::size_t WindowCapacity(const RawHeader& header, const CompressionOptions& options) {
    if (header.flags.ascii || !options.firstOrder || options.windowSize < 2) return 0;
    const std::size_t affordable = kWindowBytes / (header.RowWidth() * sizeof(double));
    return std::min(options.windowSize, std::max(affordable, kShortestWindow)) + 1;
}

std::vector<double> AbsoluteTolerances(const RawHeader& header, const CompressionOptions& options) {
    std::vector<double> tolerances;
    for (const RawVariable& variable : header.variables) {
        const bool isVoltage = variable.Kind() == QuantityKind::Voltage;
        tolerances.insert(tolerances.end(), header.flags.complex ? 2 : 1,
                          isVoltage ? options.voltageTolerance : options.currentTolerance);
    }
    return tolerances;
}

}  // namespace

RowCompressor::RowCompressor(const RawHeader& header, const CompressionOptions& options,
                             RowSink sink)
    : sink_(std::move(sink)),
      width_(header.RowWidth()),
      capacity_(WindowCapacity(header, options)),
      useParabolas_(options.secondOrder && header.HasAbsoluteAbscissa()),
      relativeTolerance_(options.relativeTolerance),
      absoluteTolerances_(AbsoluteTolerances(header, options)),
      window_(capacity_ * width_),
      slopes_(width_),
      curvatures_(width_),
      swings_(width_) {}

void RowCompressor::Add(std::span<const double> row) {
    if (rowsHeld_ == 0) sink_(row);
    if (capacity_ == 0) return;
    std::ranges::copy(row, Row(rowsHeld_++).begin());
    if (rowsHeld_ == capacity_) Flush();
}

void RowCompressor::Flush() {
    if (rowsHeld_ < 2) return;
    const std::size_t last = rowsHeld_ - 1;
    for (std::size_t start = 0; start < last;) {
        Segment best = LongestLine(start);
        if (useParabolas_ && best.end < last) {
            // A parabola costs two rows, a line one.
            const Segment parabola = LongestParabola(start);
            if (parabola.end - start >= 2 * (best.end - start)) best = parabola;
        }
        Emit(best);
        start = best.end;
    }
    std::ranges::copy(Row(last), Row(0).begin());
    rowsHeld_ = 1;
}

void RowCompressor::EndStep() {
    Flush();
    rowsHeld_ = 0;
}

// Both searches double the length until it fails, which keeps the work linear in the rows.
RowCompressor::Segment RowCompressor::LongestLine(std::size_t start) {
    const std::size_t last = rowsHeld_ - 1;
    Segment best{.start = start, .end = start + 1};
    for (std::size_t length = 2; best.end < last; length *= 2) {
        const Segment trial{.start = start, .end = std::min(start + length, last)};
        if (!Reproduces(trial)) break;
        best = trial;
    }
    return best;
}

RowCompressor::Segment RowCompressor::LongestParabola(std::size_t start) {
    const std::size_t last = rowsHeld_ - 1;
    Segment best{.start = start, .end = start};
    for (std::size_t length = 4, end = start; end < last; length *= 2) {
        end = std::min(start + length, last);
        const Segment trial{.start = start, .middle = FindMiddle(start, end), .end = end};
        if (trial.middle == 0) continue;
        if (!Reproduces(trial)) break;
        best = trial;
    }
    return best;
}

/// The row nearest to half time, or 0 where the rows are too unevenly spread for a parabola.
std::size_t RowCompressor::FindMiddle(std::size_t start, std::size_t end) const {
    const double span = Abscissa(end) - Abscissa(start);
    if (Abscissa(start) < 0 || !(span > 0)) return 0;
    const double half = Abscissa(start) + span / 2;
    std::size_t middle = start;
    for (std::size_t row = start + 1; row <= end; ++row) {
        if (Abscissa(row) - Abscissa(row - 1) > kWidestGap * span) return 0;
        if (std::abs(Abscissa(row) - half) < std::abs(Abscissa(middle) - half)) middle = row;
    }
    return middle;
}

/// The relative tolerance applies to the smaller of a value and its swing within the segment: a
/// small ripple on a large level survives, and the times at which levels are crossed stay true.
bool RowCompressor::Reproduces(const Segment& segment) {
    const std::size_t middle = segment.middle != 0 ? segment.middle : segment.end;
    const double* a = Row(segment.start).data();
    const double* m = Row(middle).data();
    const double* e = Row(segment.end).data();
    if (m[0] == a[0]) return false;

    // Newton's form: y = ya + (x - xa) * (slope + (x - xm) * curvature).
    const double overMiddle = 1 / (m[0] - a[0]);
    const double overEnd = 1 / (e[0] - a[0]);
    const double overRest = segment.middle != 0 ? 1 / (e[0] - m[0]) : 0;
    for (std::size_t i = 1; i < width_; ++i) {
        slopes_[i] = (m[i] - a[i]) * overMiddle;
        curvatures_[i] = ((e[i] - a[i]) * overEnd - slopes_[i]) * overRest;
        swings_[i] = std::max(std::abs(m[i] - a[i]), std::abs(e[i] - a[i]));
    }

    for (std::size_t row = segment.start + 1; row < segment.end; ++row) {
        const double* y = Row(row).data();
        const double fromStart = y[0] - a[0];
        const double fromMiddle = y[0] - m[0];
        for (std::size_t i = 1; i < width_; ++i) {
            const double fitted = a[i] + fromStart * (slopes_[i] + fromMiddle * curvatures_[i]);
            const double scale = std::min(std::abs(y[i]), swings_[i]);
            const double allowed = absoluteTolerances_[i] + relativeTolerance_ * scale;
            if (!(std::abs(fitted - y[i]) <= allowed)) return false;
        }
    }
    return true;
}

void RowCompressor::Emit(const Segment& segment) {
    if (segment.middle != 0) {
        const std::span<double> middle = Row(segment.middle);
        middle[0] = -middle[0];
        sink_(middle);
    }
    sink_(Row(segment.end));
}

}  // namespace vorna
