#include "engine/core/matrix/lu_factors.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vorna::VORNA_SOLVER {
namespace {

/// An order is kept until an element of a pivot's row is this many times the pivot. The limit is
/// far looser than the one under which pivots are chosen, so that a search is seldom repeated.
constexpr Real kLargestGrowth = 1e7;

/// The number of rows of U that SubtractPanel takes at once.
constexpr int kPanelRows = 4;

/// For each step, whether the rows of U from there on form a panel: each holds the column of the
/// next pivot and then just the columns of the next row. Most of the work on a grid is in such
/// rows.
std::vector<char> FindPanels(const RowLists& upper, int size) {
    std::vector<char> startsPanel(size);
    int rowsAlike = 1;
    for (int step = size - 2; step >= 0; --step) {
        const std::span<const int> row = upper.Row(step);
        const bool likeNext = !row.empty() && row.front() == step + 1 &&
                              std::ranges::equal(row.subspan(1), upper.Row(step + 1));
        rowsAlike = likeNext ? rowsAlike + 1 : 1;
        startsPanel[step] = rowsAlike >= kPanelRows;
    }
    return startsPanel;
}

/// A pattern as plain pointers, taken once before a loop: the stores within it might otherwise
/// make the compiler read the vectors' addresses again for every row.
struct PatternView {
    const int* starts;
    const int* indices;

    explicit PatternView(const RowLists& pattern)
        : starts(pattern.starts.data()), indices(pattern.indices.data()) {}
};

/// The sum of values[i] * vector[indices[i]] over one row of `pattern`.
template <class Scalar>
inline Scalar DotRow(PatternView pattern, const Scalar* values, int row, const Scalar* vector) {
    const int* indices = pattern.indices;
    const int end = pattern.starts[row + 1];
    int i = pattern.starts[row];
    if (end - i == 1) return values[i] * vector[indices[i]];

    // Two sums, so that an addition need not wait for the one before it.
    Scalar even = 0;
    Scalar odd = 0;
    for (; i + 1 < end; i += 2) {
        even += values[i] * vector[indices[i]];
        odd += values[i + 1] * vector[indices[i + 1]];
    }
    if (i < end) even += values[i] * vector[indices[i]];
    return even + odd;
}

/// vector[indices[i]] -= factor * values[i] over one row of `pattern`.
template <class Scalar>
inline void SubtractRow(PatternView pattern, const Scalar* values, int row, Scalar factor,
                        Scalar* vector) {
    const int* indices = pattern.indices;
    const int end = pattern.starts[row + 1];
    for (int i = pattern.starts[row]; i < end; ++i) vector[indices[i]] -= factor * values[i];
}

}  // namespace

template <class Scalar>
LuFactors<Scalar>::LuFactors(PivotOrder order, std::span<const ElementPosition> positions)
    : order_(std::move(order)),
      changesRows_(Size()),
      startsPanel_(FindPanels(order_.upper, Size())),
      lower_(order_.lower.indices.size()),
      upper_(order_.upper.indices.size()),
      inversePivots_(Size()),
      row_(Size()),
      solution_(Size()) {
    std::vector<int> stepOfRow(Size());
    std::vector<int> stepOfColumn(Size());
    for (int step = 0; step < Size(); ++step) {
        stepOfRow[order_.pivots[step].row] = stepOfColumn[order_.pivots[step].column] = step;
    }

    RowLists stepOfElement;
    for (const ElementPosition position : positions) {
        stepOfElement.indices.push_back(stepOfRow[position.row]);
        stepOfElement.EndRow();
    }
    sources_ = stepOfElement.Transposed(Size());
    for (const int source : sources_.indices) {
        sourceColumns_.push_back(stepOfColumn[positions[source].column]);
    }
    for (const int step : order_.lower.indices) changesRows_[step] = true;
}

template <class Scalar>
std::optional<int> LuFactors<Scalar>::Refactor(std::span<const Scalar> values) {
    for (int step = 0; step < Size(); ++step) {
        for (int i = sources_.starts[step]; i < sources_.starts[step + 1]; ++i) {
            row_[sourceColumns_[i]] = values[sources_.indices[i]];
        }
        ReduceRow(step);

        inversePivots_[step] = Real{1} / std::exchange(row_[step], 0);
        ScaleLowerRow(step);
        const Real growth = StoreUpperRow(step);
        const bool usable = std::isfinite(PivotMagnitude(inversePivots_[step])) &&
                            (growth <= kLargestGrowth || !changesRows_[step]);
        if (!usable) return order_.pivots[step].row;
    }
    return std::nullopt;
}

/// Moves the part of the row left of the diagonal into L, subtracting the earlier rows of U.
template <class Scalar>
void LuFactors<Scalar>::ReduceRow(int step) {
    const RowLists& pattern = order_.lower;
    const int* earlierSteps = pattern.indices.data();
    const char* startsPanel = startsPanel_.data();
    Scalar* row = row_.data();
    Scalar* lower = lower_.data();
    const Scalar* upper = upper_.data();
    const PatternView upperPattern(order_.upper);
    const int end = pattern.starts[step + 1];
    for (int i = pattern.starts[step]; i < end;) {
        const int earlier = earlierSteps[i];
        if (earlier + kPanelRows <= step && startsPanel[earlier]) {
            SubtractPanel(earlier, &lower[i]);
            i += kPanelRows;
        } else {
            lower[i] = std::exchange(row[earlier], 0);
            SubtractRow(upperPattern, upper, earlier, lower[i], row);
            ++i;
        }
    }
}

/// Subtracts the rows of a panel in one sweep over their common columns, storing their factors.
template <class Scalar>
void LuFactors<Scalar>::SubtractPanel(int first, Scalar* factors) {
    Scalar* row = row_.data();
    std::array<const Scalar*, kPanelRows> common;
    for (int i = 0; i < kPanelRows; ++i) {
        const Scalar* values = upper_.data() + order_.upper.starts[first + i];
        factors[i] = std::exchange(row[first + i], 0);
        for (int j = i + 1; j < kPanelRows; ++j) row[first + j] -= factors[i] * *values++;
        common[i] = values;
    }

    const auto [a, b, c, d] = std::array{factors[0], factors[1], factors[2], factors[3]};
    const std::span<const int> columns = order_.upper.Row(first + kPanelRows - 1);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        row[columns[k]] -=
            (a * common[0][k] + b * common[1][k]) + (c * common[2][k] + d * common[3][k]);
    }
}

template <class Scalar>
void LuFactors<Scalar>::ScaleLowerRow(int step) {
    const RowLists& pattern = order_.lower;
    const Scalar inversePivot = inversePivots_[step];
    Scalar* lower = lower_.data();
    const int end = pattern.starts[step + 1];
    for (int i = pattern.starts[step]; i < end; ++i) lower[i] *= inversePivot;
}

/// Moves the rest of the row, divided by its pivot, into U; returns the largest quotient.
template <class Scalar>
Real LuFactors<Scalar>::StoreUpperRow(int step) {
    const RowLists& pattern = order_.upper;
    const int* columns = pattern.indices.data();
    const Scalar inversePivot = inversePivots_[step];
    Scalar* row = row_.data();
    Scalar* upper = upper_.data();
    const int end = pattern.starts[step + 1];
    Real largest = 0;
    for (int i = pattern.starts[step]; i < end; ++i) {
        upper[i] = std::exchange(row[columns[i]], 0) * inversePivot;
        largest = std::max(largest, PivotMagnitude(upper[i]));
    }
    return largest;
}

template <class Scalar>
void LuFactors<Scalar>::Solve(std::span<Scalar> values) {
    const int size = Size();
    Scalar* x = solution_.data();
    const PatternView lower(order_.lower);
    const PatternView upper(order_.upper);
    for (int step = 0; step < size; ++step) {
        const Scalar scaled = values[order_.pivots[step].row] * inversePivots_[step];
        x[step] = scaled - DotRow(lower, lower_.data(), step, x);
    }
    for (int step = size - 1; step >= 0; --step) {
        x[step] -= DotRow(upper, upper_.data(), step, x);
        values[order_.pivots[step].column] = x[step];
    }
}

template <class Scalar>
void LuFactors<Scalar>::SolveTransposed(std::span<Scalar> values) {
    const int size = Size();
    Scalar* x = solution_.data();
    const PatternView lower(order_.lower);
    const PatternView upper(order_.upper);
    for (int step = 0; step < size; ++step) x[step] = values[order_.pivots[step].column];
    for (int step = 0; step < size; ++step) {
        SubtractRow(upper, upper_.data(), step, x[step], x);
    }
    for (int step = size - 1; step >= 0; --step) {
        SubtractRow(lower, lower_.data(), step, x[step], x);
        values[order_.pivots[step].row] = x[step] * inversePivots_[step];
    }
}

template class LuFactors<Real>;
template class LuFactors<Complex>;

}  // namespace vorna::VORNA_SOLVER
