/// Orders of elimination chosen from a matrix's pattern alone, before any value is known, and the
/// work that each predicts. Large grids fill in far less under them than under a greedy search.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/matrix/pivot_order.h"

namespace vorna::VORNA_SOLVER {

/// A symmetric order: the k-th pivot is meant to be the diagonal element of line `lines[k]`.
struct FillReducingOrder {
    std::vector<int> lines;
    /// What eliminating in this order on the diagonal costs, measured as PivotOrder::work.
    std::int64_t work = 0;
};

/// The better, by predicted work, of an approximate minimum degree order and a nested dissection
/// of the pattern made symmetric, in which each line with a weak diagonal (weakDiagonal[line])
/// follows its neighbours. None for an empty matrix or when neither could be made. Rows and
/// columns count from 0.
std::optional<FillReducingOrder> ChooseFillReducingOrder(int size,
                                                         std::span<const ElementPosition> positions,
                                                         std::span<const char> weakDiagonal);

/// The pivots on the diagonal in the order of `lines`, and the pattern of their factors, which
/// holds the pattern made symmetric. Found from the pattern alone, without any elimination.
PivotOrder DiagonalPivots(int size, std::span<const ElementPosition> positions,
                          std::span<const int> lines);

}  // namespace vorna::VORNA_SOLVER
