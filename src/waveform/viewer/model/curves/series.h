/// One plotted quantity over all rows. It keeps the extremes of every block of rows, so the extent
/// of any stretch costs little more than its two ragged ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "waveform/data/raw_dataset.h"

namespace vorna {

/// The extremes of some values, of which only the finite ones count.
struct ValueExtent {
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    double low = kInfinity;
    double high = -kInfinity;
    double lowestPositive = kInfinity;

    bool IsEmpty() const { return low > high; }

    void Add(double value) {
        if (!std::isfinite(value)) return;
        low = std::min(low, value);
        high = std::max(high, value);
        if (value > 0) lowestPositive = std::min(lowestPositive, value);
    }

    void Add(const ValueExtent& other) {
        low = std::min(low, other.low);
        high = std::max(high, other.high);
        lowestPositive = std::min(lowestPositive, other.lowestPositive);
    }
};

/// Does not own its values.
class Series {
public:
    std::size_t size() const { return floats_.size() + doubles_.size(); }
    double operator[](std::size_t row) const {
        return floats_.empty() ? doubles_[row] : floats_[row];
    }

    ValueExtent Extent(RowRange rows) const;

    /// Takes the values from where they lie now; the first `unchanged` are as they were.
    void Update(std::span<const float> values, std::size_t unchanged);
    void Update(std::span<const double> values, std::size_t unchanged);

private:
    static constexpr std::size_t kBlockSize = 256;

    ValueExtent Scan(std::size_t first, std::size_t end) const;
    void SummarizeFrom(std::size_t row);

    std::span<const float> floats_;
    std::span<const double> doubles_;
    std::vector<ValueExtent> blocks_;  ///< Of whole blocks only.
};

}  // namespace vorna
