/*
 * Finds the extent of a range of rows without reading every value, by keeping the extent of each
 * full block. The spans are views, so the values must outlive their use here.
 */
#include "waveform/viewer/model/curves/series.h"

namespace vorna {
namespace {

template <class T>
ValueExtent ExtentOf(std::span<const T> values) {
    ValueExtent extent;
    for (const T value : values) extent.Add(value);
    return extent;
}

}  // namespace

ValueExtent Series::Extent(RowRange rows) const {
    // Rounds inwards to whole blocks. If kBlockSize were 100, rows 150 to 420 would use blocks 2
    // and 3 and scan 150 to 200 and 400 to 420.
    const std::size_t firstBlock = (rows.first + kBlockSize - 1) / kBlockSize;
    const std::size_t endBlock = rows.end / kBlockSize;
    if (firstBlock >= endBlock) return Scan(rows.first, rows.end);

    ValueExtent extent = Scan(rows.first, firstBlock * kBlockSize);
    for (std::size_t block = firstBlock; block < endBlock; ++block) extent.Add(blocks_[block]);
    extent.Add(Scan(endBlock * kBlockSize, rows.end));
    return extent;
}

void Series::Update(std::span<const float> values, std::size_t unchanged) {
    floats_ = values;
    SummarizeFrom(unchanged);
}

void Series::Update(std::span<const double> values, std::size_t unchanged) {
    doubles_ = values;
    SummarizeFrom(unchanged);
}

ValueExtent Series::Scan(std::size_t first, std::size_t end) const {
    return floats_.empty() ? ExtentOf(doubles_.subspan(first, end - first))
                           : ExtentOf(floats_.subspan(first, end - first));
}

void Series::SummarizeFrom(std::size_t row) {
    blocks_.resize(size() / kBlockSize);
    // Rounding down includes the block in which the first changed row lies.
    for (std::size_t block = row / kBlockSize; block < blocks_.size(); ++block) {
        blocks_[block] = Scan(block * kBlockSize, (block + 1) * kBlockSize);
    }
}

}  // namespace vorna
