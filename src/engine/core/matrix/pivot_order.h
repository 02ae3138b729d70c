/// Chooses the pivots of a sparse LU factorisation: Markowitz ordering with threshold pivoting.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// Where an element stands. Rows and columns count from 0 here.
struct ElementPosition {
    int row = 0;
    int column = 0;
};

/// A list of indices for each row, stored one after the other.
struct RowLists {
    std::vector<int> starts{0};  ///< Row r is indices[starts[r]] up to indices[starts[r + 1]].
    std::vector<int> indices;

    std::span<const int> Row(int row) const {
        return {indices.data() + starts[row], indices.data() + starts[row + 1]};
    }
    void EndRow() { starts.push_back(static_cast<int>(indices.size())); }

    /// Lists, for each column, the rows that hold it, ascending.
    RowLists Transposed(int columnCount) const;
};

/// The pivots in order of elimination, and the pattern of the factors that they lead to. The
/// pattern is in terms of steps: row k and column k are those of the k-th pivot.
struct PivotOrder {
    std::vector<ElementPosition> pivots;
    RowLists lower;  ///< Columns left of the diagonal, ascending.
    RowLists upper;  ///< Columns right of the diagonal, ascending.
    /// The work of a factorisation in this order: for each step, the elements of its row times
    /// those of its column, less one.
    std::int64_t work = 0;
};

/// What the search for pivots follows, and how much it may spend.
struct PivotSearch {
    /// When not empty, every column in some order. Each step then pivots in the first of them that
    /// is left, on the diagonal if that passes the threshold, else on the cheapest element below
    /// that does; only a column with no such element leaves the choice to the Markowitz search.
    std::span<const int> columnOrder;
    /// The search gives up once the work of its steps passes this.
    std::int64_t mostWork = std::numeric_limits<std::int64_t>::max();
};

/// Thrown by ChoosePivots for a row or column that has nothing left to pivot on.
struct SingularLine {
    int index = 0;
};

/// A pivot is at least this fraction of the largest element of its row, if it lies on the diagonal.
/// The diagonal of a nodal matrix is safe to pivot on even when it is small.
inline constexpr Real kDiagonalThreshold = 1e-3;

/// The size by which pivots are compared; within a factor of 1.42 of the modulus, and cheaper.
inline Real PivotMagnitude(Real value) {
    return std::abs(value);
}
inline Real PivotMagnitude(const Complex& value) {
    return std::abs(value.real()) + std::abs(value.imag());
}

/// Eliminates the matrix whose element at positions[i] is values[i]. Elements that are zero keep
/// their place in the pattern, so the order also serves later values. Scalar is real or complex.
/// Returns none when the work passes search.mostWork.
template <class Scalar>
std::optional<PivotOrder> ChoosePivots(int size, std::span<const ElementPosition> positions,
                                       std::span<const Scalar> values,
                                       const PivotSearch& search = {});

}  // namespace vorna::VORNA_SOLVER
