#include "engine/core/matrix/lu_factors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace vorna::VORNA_SOLVER {
namespace {

/// A pivot that the elimination has brought below this share of the element it started from is
/// rounding error, of any size and sign up to about that share: so large a conductance joins the
/// equations that the small ones that hold them apart are lost. It is taken at that share, so that
/// the solution it gives stays finite and near the matrix's own, where a pivot of mere noise could
/// throw it anywhere. The share is kept to a few units of rounding: a pivot above them still
/// carries the small conductances, and raising it would move a well-posed answer by more than its
/// rounding. A pivot that is exactly zero still marks the matrix singular.
constexpr Real kPivotResolution = 4 * std::numeric_limits<Real>::epsilon();

/// What such a pivot adds to a solution is its right-hand side over the rounding. Where the
/// equations only lost a small conductance to the rounding, as that of a floating node pair's
/// common mode, the right-hand side is a current that the small conductance would carry, and the
/// solution stays of the size of the rest, or below it. Where the equations contradict each
/// other, it is a current that nothing carries, and the solution grows to the inverse of the
/// rounding, far beyond any that the rest gives: the matrix is then singular for that right-hand
/// side. The bound lies far from both.
const Real kLargestRoundingShare = 1 / std::sqrt(std::numeric_limits<Real>::epsilon());

/// The number of rows of U that make a panel, and the most panels that SubtractPanels takes at
/// once.
constexpr int kPanelRows = 4;
constexpr int kMostPanels = 2;

/// Whether row `step` of U holds the column of the next pivot and then just the next row's
/// columns.
bool ExtendsNextRow(const RowLists& upper, int step) {
    const std::span<const int> row = upper.Row(step);
    return !row.empty() && row.front() == step + 1 &&
           std::ranges::equal(row.subspan(1), upper.Row(step + 1));
}

/// For each step, the number of whole panels that start there, up to kMostPanels: the rows of U
/// from there on each hold the column of the next pivot and then just the columns of the next row.
/// Most of the work on a grid is in such rows.
std::vector<char> FindPanels(const RowLists& upper, int size) {
    std::vector<char> panels(size);
    int rowsAlike = 1;
    for (int step = size - 2; step >= 0; --step) {
        rowsAlike = ExtendsNextRow(upper, step) ? rowsAlike + 1 : 1;
        panels[step] = static_cast<char>(std::min(rowsAlike / kPanelRows, kMostPanels));
    }
    return panels;
}

/// Two doubles that the processor adds and multiplies at once.
using DoublePair [[gnu::vector_size(2 * sizeof(double))]] = double;

inline DoublePair LoadPair(const double* values) {
    DoublePair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

/// What the rows of a panel subtract from one column of the row being reduced, given their
/// factors and their values in that column. Scalar may be a pair of values, for two columns.
template <class Scalar, class Factor>
inline Scalar PanelSum(const std::array<Factor, kPanelRows>& factors, Scalar p, Scalar q, Scalar r,
                       Scalar s) {
    return (factors[0] * p + factors[1] * q) + (factors[2] * r + factors[3] * s);
}

/// A pattern as plain pointers, taken once before a loop: the stores within it might otherwise
/// make the compiler read the vectors' addresses again for every row.
struct PatternView {
    const int* starts;
    const int* indices;

    explicit PatternView(const RowLists& pattern)
        : starts(pattern.starts.data()), indices(pattern.indices.data()) {}
};

/// The sum of values[i] * vector[columns[i]] for i below `length`.
template <class Scalar>
inline Scalar Dot(const Scalar* values, const int* columns, int length, const Scalar* vector) {
    if (length == 1) return values[0] * vector[columns[0]];

    // Two sums, so that an addition need not wait for the one before it.
    Scalar even = 0;
    Scalar odd = 0;
    int i = 0;
    for (; i + 1 < length; i += 2) {
        even += values[i] * vector[columns[i]];
        odd += values[i + 1] * vector[columns[i + 1]];
    }
    if (i < length) even += values[i] * vector[columns[i]];
    return even + odd;
}

/// As Dot, where vector[next] is `nextValue`, which has just been found: a row that holds just
/// that column, as in a chain of sections, then need not wait for it to be stored and read back.
template <class Scalar>
[[gnu::always_inline]] inline Scalar DotAfter(const Scalar* values, const int* columns, int length,
                                              const Scalar* vector, int next, Scalar nextValue) {
    if (length == 1 && columns[0] == next) return values[0] * nextValue;
    return Dot(values, columns, length, vector);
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
      panels_(FindPanels(order_.upper, Size())),
      lower_(order_.lower.indices.size()),
      upper_(order_.upper.indices.size()),
      inversePivots_(Size()),
      row_(Size()),
      solution_(Size()),
      withoutRounding_(Size()) {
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

    // A row that extends the next one holds it as its tail; a chain of them is stored once.
    upperColumnsAt_.resize(Size());
    for (int step = 0; step < Size(); ++step) {
        if (step > 0 && ExtendsNextRow(order_.upper, step - 1)) {
            upperColumnsAt_[step] = upperColumnsAt_[step - 1] + 1;
        } else {
            upperColumnsAt_[step] = static_cast<int>(upperColumns_.size());
            const std::span<const int> row = order_.upper.Row(step);
            upperColumns_.insert(upperColumns_.end(), row.begin(), row.end());
        }
    }
}

template <class Scalar>
std::optional<int> LuFactors<Scalar>::Refactor(std::span<const Scalar> values, Real largestGrowth) {
    roundingPivots_.clear();
    for (int step = 0; step < Size(); ++step) {
        for (int i = sources_.starts[step]; i < sources_.starts[step + 1]; ++i) {
            row_[sourceColumns_[i]] = values[sources_.indices[i]];
        }
        const Scalar given = row_[step];
        ReduceRow(step);
        Scalar pivot = std::exchange(row_[step], 0);
        if (PivotMagnitude(pivot) < kPivotResolution * PivotMagnitude(given) &&
            pivot != Scalar{0}) {
            pivot = kPivotResolution * given;
            roundingPivots_.push_back(step);
        }
        inversePivots_[step] = Real{1} / pivot;
        ScaleLowerRow(step);
        const Real growth = StoreUpperRow(step);
        const bool usable = std::isfinite(PivotMagnitude(inversePivots_[step])) &&
                            (growth <= largestGrowth || !changesRows_[step]);
        if (!usable) return order_.pivots[step].row;
    }
    return std::nullopt;
}

/// Moves the part of the row left of the diagonal into L, subtracting the earlier rows of U.
template <class Scalar>
void LuFactors<Scalar>::ReduceRow(int step) {
    const RowLists& pattern = order_.lower;
    const int* earlierSteps = pattern.indices.data();
    const char* panels = panels_.data();
    Scalar* row = row_.data();
    Scalar* lower = lower_.data();
    const Scalar* upper = upper_.data();
    const PatternView upperPattern(order_.upper);
    const int end = pattern.starts[step + 1];
    for (int i = pattern.starts[step]; i < end;) {
        const int earlier = earlierSteps[i];
        static_assert(kMostPanels == 2);
        if (earlier + kPanelRows > step || panels[earlier] == 0) {
            lower[i] = std::exchange(row[earlier], 0);
            SubtractRow(upperPattern, upper, earlier, lower[i], row);
            ++i;
        } else if (earlier + 2 * kPanelRows <= step && panels[earlier] == 2) {
            SubtractPanels<2>(earlier, &lower[i]);
            i += 2 * kPanelRows;
        } else {
            SubtractPanels<1>(earlier, &lower[i]);
            i += kPanelRows;
        }
    }
}

/// Subtracts the rows of `Count` consecutive panels, storing their factors. The operations and
/// their order are those of one panel after another; only the sweep over the columns that all of
/// them share is made once.
template <class Scalar>
template <int Count>
void LuFactors<Scalar>::SubtractPanels(int first, Scalar* factorsOut) {
    constexpr int kRows = Count * kPanelRows;
    Scalar* row = row_.data();
    std::array<std::array<Scalar, kPanelRows>, Count> factors;
    std::array<std::array<const Scalar*, kPanelRows>, Count> common;
    for (int panel = 0; panel < Count; ++panel) {
        const int top = first + panel * kPanelRows;
        auto& values = common[panel];
        for (int i = 0; i < kPanelRows; ++i) {
            values[i] = upper_.data() + order_.upper.starts[top + i];
            factors[panel][i] = factorsOut[panel * kPanelRows + i] = std::exchange(row[top + i], 0);
            for (int j = i + 1; j < kPanelRows; ++j) {
                row[top + j] -= factors[panel][i] * *values[i]++;
            }
        }
        for (int k = top + kPanelRows; k < first + kRows; ++k) {
            row[k] -=
                PanelSum(factors[panel], *values[0]++, *values[1]++, *values[2]++, *values[3]++);
        }
    }

    const std::span<const int> columns = order_.upper.Row(first + kRows - 1);
    std::size_t k = 0;
    if constexpr (std::is_same_v<Scalar, double>) {
        // Two columns at a time, by the same operations on each.
        std::array<std::array<DoublePair, kPanelRows>, Count> pairs;
        for (int panel = 0; panel < Count; ++panel) {
            for (int i = 0; i < kPanelRows; ++i)
                pairs[panel][i] = DoublePair{factors[panel][i], factors[panel][i]};
        }
        for (; k + 1 < columns.size(); k += 2) {
            DoublePair value = {row[columns[k]], row[columns[k + 1]]};
#pragma GCC unroll 2
            for (int panel = 0; panel < Count; ++panel) {
                const auto& values = common[panel];
                value -= PanelSum(pairs[panel], LoadPair(values[0] + k), LoadPair(values[1] + k),
                                  LoadPair(values[2] + k), LoadPair(values[3] + k));
            }
            row[columns[k]] = value[0];
            row[columns[k + 1]] = value[1];
        }
    }
    for (; k < columns.size(); ++k) {
        Scalar value = row[columns[k]];
        for (int panel = 0; panel < Count; ++panel) {
            const auto& values = common[panel];
            value -=
                PanelSum(factors[panel], values[0][k], values[1][k], values[2][k], values[3][k]);
        }
        row[columns[k]] = value;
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
std::optional<int> LuFactors<Scalar>::Solve(std::span<Scalar> values) {
    const int size = Size();
    Scalar* x = solution_.data();
    const int* lowerStarts = order_.lower.starts.data();
    const int* lowerColumns = order_.lower.indices.data();
    const int* upperStarts = order_.upper.starts.data();
    const int* upperColumns = upperColumns_.data();
    Scalar found = 0;
    for (int step = 0; step < size; ++step) {
        const Scalar scaled = values[order_.pivots[step].row] * inversePivots_[step];
        const int first = lowerStarts[step];
        found = x[step] = scaled - DotAfter(lower_.data() + first, lowerColumns + first,
                                            lowerStarts[step + 1] - first, x, step - 1, found);
    }
    const std::optional<int> contradiction =
        roundingPivots_.empty() ? std::nullopt : FindContradiction();
    for (int step = size - 1; step >= 0; --step) {
        const int first = upperStarts[step];
        found = x[step] -= DotAfter(upper_.data() + first, upperColumns + upperColumnsAt_[step],
                                    upperStarts[step + 1] - first, x, step + 1, found);
        values[order_.pivots[step].column] = found;
    }
    return contradiction;
}

template <class Scalar>
void LuFactors<Scalar>::SubstituteBackward(Scalar* x) const {
    const int* upperStarts = order_.upper.starts.data();
    const int* upperColumns = upperColumns_.data();
    Scalar found = 0;
    for (int step = Size() - 1; step >= 0; --step) {
        const int first = upperStarts[step];
        found = x[step] -= DotAfter(upper_.data() + first, upperColumns + upperColumnsAt_[step],
                                    upperStarts[step + 1] - first, x, step + 1, found);
    }
}

/// Compares the solution with the one that the pivots of rounding leave out, before either is
/// substituted backward.
template <class Scalar>
std::optional<int> LuFactors<Scalar>::FindContradiction() {
    std::ranges::copy(solution_, withoutRounding_.begin());
    for (const int step : roundingPivots_) withoutRounding_[step] = 0;
    SubstituteBackward(withoutRounding_.data());
    Real rest = 0;
    for (const Scalar value : withoutRounding_) rest = std::max(rest, PivotMagnitude(value));
    const auto largest = std::ranges::max(
        roundingPivots_, {}, [&](int step) { return PivotMagnitude(solution_[step]); });
    // The unknown of a pivot's own step takes all that its pivot adds, and takes it unchanged.
    if (PivotMagnitude(solution_[largest]) <= kLargestRoundingShare * rest) return std::nullopt;
    return order_.pivots[largest].row;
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
