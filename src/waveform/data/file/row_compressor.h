/// Thins out simulated rows: a row is dropped when a line or a parabola through kept rows
/// reproduces every variable within the plot tolerances.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "waveform/data/raw_header.h"

namespace vorna {

struct CompressionOptions {
    bool firstOrder = true;
    bool secondOrder = true;       ///< Heeded in unstepped transients only.
    std::size_t windowSize = 300;  ///< Rows looked at together; 0 turns compression off.
    double relativeTolerance = 0.0025;
    double voltageTolerance = 1e-5;
    double currentTolerance = 1e-9;  ///< Also for whatever is neither voltage nor current.
};

/// The rows of an ASCII file all pass.
class RowCompressor {
public:
    /// Receives the kept rows in order, the middle of a parabola with its time negated.
    using RowSink = std::function<void(std::span<const double> row)>;

    RowCompressor(const RawHeader& header, const CompressionOptions& options, RowSink sink);

    /// Takes `RawHeader::RowWidth` doubles. Allocates nothing.
    void Add(std::span<const double> row);
    /// Passes on what is kept of the rows held back, up to and including the latest.
    void Flush();
    /// As `Flush`, and the next row begins a new curve. Call it at the end of every step, and
    /// before the past is discarded.
    void EndStep();

private:
    /// A line between two rows of the window, or a parabola if it has a middle row (not 0).
    struct Segment {
        std::size_t start = 0;
        std::size_t middle = 0;
        std::size_t end = 0;
    };

    std::span<double> Row(std::size_t index) { return {&window_[index * width_], width_}; }
    double Abscissa(std::size_t index) const { return window_[index * width_]; }
    Segment LongestLine(std::size_t start);
    Segment LongestParabola(std::size_t start);
    std::size_t FindMiddle(std::size_t start, std::size_t end) const;
    bool Reproduces(const Segment& segment);
    void Emit(const Segment& segment);

    RowSink sink_;
    std::size_t width_;
    std::size_t capacity_;  ///< In rows; 0 when compression is off.
    bool useParabolas_;
    double relativeTolerance_;
    std::vector<double> absoluteTolerances_;
    std::vector<double> window_;  ///< Row 0 has been passed on already; the others wait.
    std::size_t rowsHeld_ = 0;
    std::vector<double> slopes_, curvatures_, swings_;  ///< Of the segment being tried.
};

}  // namespace vorna
