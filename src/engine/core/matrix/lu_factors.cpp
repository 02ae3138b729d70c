#include "engine/core/matrix/lu_factors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ranges>
#include <type_traits>
#include <utility>

#include "engine/core/matrix/double_quad.h"
#include "engine/core/matrix/freed_memory.h"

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

/// Whether the elimination has brought a pivot that started at `given` down to rounding error.
template <class Scalar>
bool IsRoundingPivot(Scalar pivot, Scalar given) {
    return PivotMagnitude(pivot) < kPivotResolution * PivotMagnitude(given) && pivot != Scalar{0};
}

/// What such a pivot adds to a solution is its right-hand side over the rounding. Where the
/// equations only lost a small conductance to the rounding, as that of a floating node pair's
/// common mode, the right-hand side is a current that the small conductance would carry, and the
/// solution stays of the size of the rest, or below it. Where the equations contradict each
/// other, it is a current that nothing carries, and the solution grows to the inverse of the
/// rounding, far beyond any that the rest gives: the matrix is then singular for that right-hand
/// side. The bound lies far from both.
const Real kLargestRoundingShare = 1 / std::sqrt(std::numeric_limits<Real>::epsilon());

/// Factors whose values take more than this many bytes are made after the memory that finding their
/// pattern freed has been given back. Below it, that memory is too little to matter beside the
/// factors, and giving it back takes a walk over the whole heap.
constexpr std::size_t kLeastValuesToReleaseFor = std::size_t{1} << 25;

/// The most rows of U that make a panel, which the rows being reduced subtract in one sweep, and
/// the fewest columns that they must share, below which the rows are subtracted one by one.
constexpr int kMostPanelRows = 8;
constexpr int kLeastPanelColumns = 4;

/// Whether row `step` of U holds the column of the next pivot and then just the next row's
/// columns.
bool ExtendsNextRow(const RowLists& upper, int step) {
    const std::span<const int> row = upper.Row(step);
    return !row.empty() && row.front() == step + 1 &&
           std::ranges::equal(row.subspan(1), upper.Row(step + 1));
}

/// For each step, the number of rows of U from there on, up to kMostPanelRows, that make a panel:
/// each but the last holds the column of the next pivot and then just the columns of the next row,
/// and the last holds at least kLeastPanelColumns. Most of the work on a grid is in such rows.
std::vector<char> FindPanels(const RowLists& upper, int size) {
    std::vector<char> panels(size, 1);
    int rowsAlike = 1;
    for (int step = size - 2; step >= 0; --step) {
        rowsAlike = ExtendsNextRow(upper, step) ? rowsAlike + 1 : 1;
        const int longest = static_cast<int>(upper.Row(step).size()) + 1 - kLeastPanelColumns;
        panels[step] =
            static_cast<char>(std::clamp(std::min(rowsAlike, longest), 1, kMostPanelRows));
    }
    return panels;
}

/// Two rows that subtract at least this many elements of U in common are reduced together. Below
/// it, the rows that a grid's separators hold, sharing all but a few of theirs, pay; chains and
/// rails share too little.
constexpr std::int64_t kLeastSharedWork = 256;

/// For each step, whether its row is reduced together with the next one, in pairs that don't
/// overlap.
std::vector<char> FindPairs(const RowLists& lower, const RowLists& upper, int size) {
    std::vector<char> pairs(size);
    for (int step = 0; step + 1 < size; ++step) {
        const std::span<const int> row = lower.Row(step);
        const std::span<const int> next = lower.Row(step + 1);
        std::int64_t shared = 0;
        for (auto i = row.begin(), j = next.begin(); i != row.end() && j != next.end();) {
            if (*i < *j) {
                ++i;
            } else if (*j < *i) {
                ++j;
            } else {
                shared += std::ssize(upper.Row(*i));
                ++i;
                ++j;
            }
        }
        if (shared >= kLeastSharedWork) pairs[step++] = true;
    }
    return pairs;
}

/// A pattern as plain pointers, taken once before a loop: the stores within it might otherwise
/// make the compiler read the vectors' addresses again for every row.
struct PatternView {
    const int* starts;
    const int* indices;

    explicit PatternView(const RowLists& pattern)
        : starts(pattern.starts.data()), indices(pattern.indices.data()) {}
};

/// Reads ahead of a walk down a vector. The backward substitution reads the rows of U last first,
/// each of them upward, which the processor does not foresee: where the factors outgrow its caches,
/// it would wait for most of them.
class PrefetcherDownward {
public:
    template <class Scalar>
    explicit PrefetcherDownward(const std::vector<Scalar>& values)
        : lowest_(reinterpret_cast<const char*>(values.data())),
          fetched_(reinterpret_cast<const char*>(values.data() + values.size())) {}

    /// Whether the vector outgrows what the caches of a core keep between two walks.
    template <class Scalar>
    static bool Pays(const std::vector<Scalar>& values) {
        return std::ssize(values) * static_cast<std::ptrdiff_t>(sizeof(Scalar)) > kLeastSize;
    }

    /// Fetches what lies up to kDistance bytes below `next`, the part about to be read.
    void FetchAhead(const void* next) {
        const char* bottom = std::max(static_cast<const char*>(next) - kDistance, lowest_);
        for (; fetched_ > bottom; fetched_ -= kLine) __builtin_prefetch(fetched_ - kLine);
    }

private:
    static constexpr std::ptrdiff_t kLine = 64;
    /// Far enough to cover the time that memory takes to answer, within the cache of one core.
    static constexpr std::ptrdiff_t kDistance = 16384;
    static constexpr std::ptrdiff_t kLeastSize = 1 << 20;

    const char* lowest_;
    const char* fetched_;  ///< Everything from here up has been asked for.
};

/// The sum of values[i] * vector[columns[i]] for i below `length`, where vector[next] is
/// `nextValue`, which has just been found: a row that holds just that column, as in a chain of
/// sections, then need not wait for it to be stored and read back.
template <class Scalar>
[[gnu::always_inline]] inline Scalar DotAfter(const Scalar* values, const int* columns, int length,
                                              const Scalar* vector, int next, Scalar nextValue) {
    // Two sums, so that an addition need not wait for the one before it.
    Scalar even = 0;
    Scalar odd = 0;
    if (length == 1 && columns[0] == next) return values[0] * nextValue;
    if (length <= 2) {
        // Most other rows of chains and rails: without the count of the loop's turns.
        if (length == 1) return values[0] * vector[columns[0]];
        if (length == 2) {
            even += values[0] * vector[columns[0]];
            odd += values[1] * vector[columns[1]];
        }
        return even + odd;
    }
    int i = 0;
    for (; i + 1 < length; i += 2) {
        even += values[i] * vector[columns[i]];
        odd += values[i + 1] * vector[columns[i + 1]];
    }
    if (i < length) even += values[i] * vector[columns[i]];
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

/// +1 for an even permutation, -1 for an odd one: each cycle of length n takes n - 1 swaps.
int Parity(int size, auto target) {
    std::vector<char> seen(size);
    int parity = 1;
    for (int start = 0; start < size; ++start) {
        if (seen[start]) continue;
        for (int at = target(start); at != start; at = target(at)) {
            seen[at] = true;
            parity = -parity;
        }
        seen[start] = true;
    }
    return parity;
}

/// The sign of det P det Q, where P A Q puts the pivots on the diagonal in their order.
int OrderParity(const std::vector<ElementPosition>& pivots) {
    const int size = static_cast<int>(pivots.size());
    return Parity(size, [&](int step) { return pivots[step].row; }) *
           Parity(size, [&](int step) { return pivots[step].column; });
}

}  // namespace

template <class Scalar>
LuFactors<Scalar>::LuFactors(PivotOrder order, std::span<const ElementPosition> positions)
    : order_(std::move(order)),
      steps_(Size() + 1),
      panels_(FindPanels(order_.upper, Size())),
      inversePivots_(Size()),
      row_(Size()),
      nextRow_(Size()),
      solution_(Size()),
      withoutRounding_(Size()),
      orderParity_(OrderParity(order_.pivots)) {
    FindSources(positions);
    ShareUpperColumns();
    // Made last, when what finding the rest took has been given back: on a large grid they are
    // most of the factors.
    const std::size_t valueCount = order_.lower.indices.size() + order_.upper.indices.size();
    if (valueCount * sizeof(Scalar) > kLeastValuesToReleaseFor) ReleaseFreedMemory();
    lower_.resize(order_.lower.indices.size());
    upper_.resize(order_.upper.indices.size());
}

template <class Scalar>
void LuFactors<Scalar>::FindSources(std::span<const ElementPosition> positions) {
    std::vector<int> stepOfRow(Size());
    std::vector<int> stepOfColumn(Size());
    for (int step = 0; step < Size(); ++step) {
        stepOfRow[order_.pivots[step].row] = stepOfColumn[order_.pivots[step].column] = step;
    }

    RowLists stepOfElement;
    stepOfElement.starts.reserve(positions.size() + 1);
    stepOfElement.indices.reserve(positions.size());
    for (const ElementPosition position : positions) {
        stepOfElement.indices.push_back(stepOfRow[position.row]);
        stepOfElement.EndRow();
    }
    const RowLists elementsOfStep = stepOfElement.Transposed(Size());
    sources_.reserve(positions.size());
    for (int step = 0; step < Size(); ++step) {
        for (const int element : elementsOfStep.Row(step)) {
            sources_.push_back({element, stepOfColumn[positions[element].column]});
        }
        std::ranges::sort(sources_.begin() + elementsOfStep.starts[step], sources_.end(), {},
                          &Source::column);
    }

    const std::vector<char> pairs = FindPairs(order_.lower, order_.upper, Size());
    for (int step = 0; step <= Size(); ++step) {
        steps_[step].source = elementsOfStep.starts[step];
        steps_[step].lower = order_.lower.starts[step];
        steps_[step].upper = order_.upper.starts[step];
    }
    for (const int step : order_.lower.indices) steps_[step].changesRows = true;
    for (int step = 0; step < Size(); ++step) {
        steps_[step].work = pairs[step] ? RowWork::Pair : UnpairedRowWork(step);
    }
}

/// A row that extends the next one holds it as its tail; a chain of them is stored once.
template <class Scalar>
void LuFactors<Scalar>::ShareUpperColumns() {
    std::vector<char> extendsNext(Size());
    std::size_t sharedSize = 0;
    for (int step = 0; step < Size(); ++step) {
        extendsNext[step] = ExtendsNextRow(order_.upper, step);
        if (step == 0 || !extendsNext[step - 1]) sharedSize += order_.upper.Row(step).size();
    }
    upperColumnsAt_.resize(Size());
    upperColumns_.reserve(sharedSize);
    for (int step = 0; step < Size(); ++step) {
        if (step > 0 && extendsNext[step - 1]) {
            upperColumnsAt_[step] = upperColumnsAt_[step - 1] + 1;
        } else {
            upperColumnsAt_[step] = static_cast<int>(upperColumns_.size());
            const std::span<const int> row = order_.upper.Row(step);
            upperColumns_.insert(upperColumns_.end(), row.begin(), row.end());
        }
    }
}

template <class Scalar>
LuFactors<Scalar>::RowWork LuFactors<Scalar>::UnpairedRowWork(int step) const {
    const auto row = std::span(sources_).subspan(steps_[step].source,
                                                 steps_[step + 1].source - steps_[step].source);
    const auto columns = std::views::transform(row, &Source::column);
    if (order_.lower.Row(step).empty() && !row.empty() && row.front().column == step &&
        std::ranges::equal(columns | std::views::drop(1), order_.upper.Row(step))) {
        return RowWork::Given;
    }
    const auto takesPanel = [&](int earlier) { return panels_[earlier] > 1 && earlier + 1 < step; };
    return std::ranges::any_of(order_.lower.Row(step), takesPanel) ? RowWork::Panels
                                                                   : RowWork::Plain;
}

template <class Scalar>
std::optional<int> LuFactors<Scalar>::Refactor(std::span<const Scalar> values, Real largestGrowth) {
    roundingPivots_.clear();
    // Taken once: the stores of the loop might otherwise make the compiler read them again for
    // every row.
    const int size = Size();
    const StepStart* steps = steps_.data();
    const Source* sources = sources_.data();
    const int* earlierSteps = order_.lower.indices.data();
    // The rows of U that a row subtracts lie anywhere before it: their starts are read where
    // they lie closest together.
    const int* upperStarts = order_.upper.starts.data();
    const int* upperColumns = order_.upper.indices.data();
    Scalar* row = row_.data();
    Scalar* lower = lower_.data();
    Scalar* upper = upper_.data();
    Scalar* inversePivots = inversePivots_.data();
    for (int step = 0; step < size; ++step) {
        const StepStart& here = steps[step];
        const StepStart& next = steps[step + 1];
        Real growth = 0;
        if (here.work == RowWork::Given) {
            const Source* source = sources + here.source;
            const Scalar inversePivot = inversePivots[step] = Real{1} / values[source->element];
            for (int i = here.upper; i < next.upper; ++i) {
                upper[i] = values[(++source)->element] * inversePivot;
                growth = std::max(growth, PivotMagnitude(upper[i]));
            }
        } else if (here.work == RowWork::Plain) {
            // Most other rows of a chain, a rail or a tree: each earlier row of U alone, with
            // the least to do for each.
            for (int i = here.source; i < next.source; ++i) {
                row[sources[i].column] = values[sources[i].element];
            }
            Scalar pivot = row[step];
            if (here.lower < next.lower) {
                const Scalar given = pivot;
                for (int i = here.lower; i < next.lower; ++i) {
                    const int earlier = earlierSteps[i];
                    const Scalar factor = lower[i] = std::exchange(row[earlier], 0);
                    const int end = upperStarts[earlier + 1];
                    for (int k = upperStarts[earlier]; k < end; ++k) {
                        row[upperColumns[k]] -= factor * upper[k];
                    }
                }
                pivot = row[step];
                if (IsRoundingPivot(pivot, given)) pivot = TakeRoundingPivot(step, given);
            }
            row[step] = 0;
            const Scalar inversePivot = inversePivots[step] = Real{1} / pivot;
            for (int i = here.lower; i < next.lower; ++i) lower[i] *= inversePivot;
            for (int i = here.upper; i < next.upper; ++i) {
                upper[i] = std::exchange(row[upperColumns[i]], 0) * inversePivot;
                growth = std::max(growth, PivotMagnitude(upper[i]));
            }
        } else if (here.work == RowWork::Panels) {
            if (!FactorPanelRow(step, values, largestGrowth)) return order_.pivots[step].row;
            continue;
        } else {
            if (const int failed = FactorPair(step, values, largestGrowth); failed >= 0) {
                return order_.pivots[failed].row;
            }
            ++step;
            continue;
        }
        if (!std::isfinite(PivotMagnitude(inversePivots[step])) ||
            (growth > largestGrowth && here.changesRows)) {
            return order_.pivots[step].row;
        }
    }
    return std::nullopt;
}

template <class Scalar>
bool LuFactors<Scalar>::FactorPanelRow(int step, std::span<const Scalar> values,
                                       Real largestGrowth) {
    Scalar* row = row_.data();
    SpreadRow(step, values, row);
    const Scalar given = row[step];
    ReduceRow(step);
    return FinishRow(step, given, row, largestGrowth);
}

/// Factors the rows of `step` and the next; returns the step whose factors are unusable, if any,
/// or else -1.
template <class Scalar>
int LuFactors<Scalar>::FactorPair(int step, std::span<const Scalar> values, Real largestGrowth) {
    Scalar* row = row_.data();
    Scalar* next = nextRow_.data();
    SpreadRow(step, values, row);
    SpreadRow(step + 1, values, next);
    const Scalar given = row[step];
    const Scalar nextGiven = next[step + 1];
    const int rest = ReducePair(step);
    if (!FinishRow(step, given, row, largestGrowth)) {
        // The next row is left half reduced, and the next factorisation in this order spreads its
        // row over what this one left.
        std::ranges::fill(nextRow_, Scalar{0});
        return step;
    }
    // All that the next row still lacks is this one.
    if (rest < order_.lower.starts[step + 2]) SubtractRows<1>(step, {rest}, {next});
    if (!FinishRow(step + 1, nextGiven, next, largestGrowth)) return step + 1;
    return -1;
}

template <class Scalar>
void LuFactors<Scalar>::SpreadRow(int step, std::span<const Scalar> values, Scalar* row) {
    const Source* sources = sources_.data();
    const int end = steps_[step + 1].source;
    for (int i = steps_[step].source; i < end; ++i) {
        row[sources[i].column] = values[sources[i].element];
    }
}

template <class Scalar>
Scalar LuFactors<Scalar>::TakeRoundingPivot(int step, Scalar given) {
    roundingPivots_.push_back(step);
    return kPivotResolution * given;
}

/// Takes the pivot of a reduced row, and stores its factors; returns whether they are usable.
template <class Scalar>
bool LuFactors<Scalar>::FinishRow(int step, Scalar given, Scalar* row, Real largestGrowth) {
    Scalar pivot = std::exchange(row[step], 0);
    if (IsRoundingPivot(pivot, given)) pivot = TakeRoundingPivot(step, given);
    inversePivots_[step] = Real{1} / pivot;
    ScaleLowerRow(step);
    const Real growth = StoreUpperRow(step, row);
    return std::isfinite(PivotMagnitude(inversePivots_[step])) &&
           (growth <= largestGrowth || !steps_[step].changesRows);
}

/// Moves the part of the row left of the diagonal into L, subtracting the earlier rows of U.
template <class Scalar>
void LuFactors<Scalar>::ReduceRow(int step) {
    const int* earlierSteps = order_.lower.indices.data();
    const char* panels = panels_.data();
    Scalar* row = row_.data();
    Scalar* lower = lower_.data();
    const Scalar* upper = upper_.data();
    const PatternView upperPattern(order_.upper);
    const int end = order_.lower.starts[step + 1];
    for (int i = order_.lower.starts[step]; i < end;) {
        const int earlier = earlierSteps[i];
        if (panels[earlier] > 1 && earlier + 1 < step) {
            i += SubtractPanelFrom(earlier, step, i);
        } else {
            // Most rows of a chain or a rail, with the least to do for each.
            lower[i] = std::exchange(row[earlier], 0);
            SubtractRow(upperPattern, upper, earlier, lower[i], row);
            ++i;
        }
    }
}

/// As ReduceRow for this row and the next, which subtract the rows of U that they share in one
/// sweep each. Each row still subtracts its own in ascending order, by the same operations as
/// alone; the next row goes as far as this one, whose own row of U is still to come. Returns the
/// next row's index of this step, if it holds it, or of its end.
template <class Scalar>
int LuFactors<Scalar>::ReducePair(int step) {
    const int* earlierSteps = order_.lower.indices.data();
    Scalar* row = row_.data();
    Scalar* next = nextRow_.data();
    const int end = order_.lower.starts[step + 1];
    const int nextEnd = order_.lower.starts[step + 2];
    int i = order_.lower.starts[step];
    int j = end;
    while (i < end) {
        const int earlier = earlierSteps[i];
        const int nextEarlier = j < nextEnd ? earlierSteps[j] : Size();
        if (nextEarlier < earlier) {
            j += SubtractFrom<1>(nextEarlier, step, {j}, {next});
        } else if (nextEarlier == earlier) {
            const int count = SubtractFrom<2>(earlier, step, {i, j}, {row, next});
            i += count;
            j += count;
        } else {
            i += SubtractFrom<1>(earlier, step, {i}, {row});
        }
    }
    while (j < nextEnd && earlierSteps[j] < step) {
        j += SubtractFrom<1>(earlierSteps[j], step, {j}, {next});
    }
    return j;
}

template <class Scalar>
int LuFactors<Scalar>::SubtractPanelFrom(int earlier, int step, int at) {
    return SubtractFrom<1>(earlier, step, {at}, {row_.data()});
}

/// A panel is taken as far as the row holds its columns left of its own diagonal; the rows of a
/// panel that it holds then follow one another in its list.
template <class Scalar>
template <int Rows>
int LuFactors<Scalar>::SubtractFrom(int earlier, int reduced, std::array<int, Rows> at,
                                    std::array<Scalar*, Rows> rows) {
    const int count = std::min<int>(panels_[earlier], reduced - earlier);
    if (count == 1) {
        SubtractRows<Rows>(earlier, at, rows);
        return 1;
    }
    std::array<Scalar*, Rows> factors;
    for (int r = 0; r < Rows; ++r) factors[r] = lower_.data() + at[r];
    static_assert(kMostPanelRows == 8);
    switch (count) {
        case 2: SubtractPanel<2, Rows>(earlier, factors, rows); break;
        case 3: SubtractPanel<3, Rows>(earlier, factors, rows); break;
        case 4: SubtractPanel<4, Rows>(earlier, factors, rows); break;
        case 5: SubtractPanel<5, Rows>(earlier, factors, rows); break;
        case 6: SubtractPanel<6, Rows>(earlier, factors, rows); break;
        case 7: SubtractPanel<7, Rows>(earlier, factors, rows); break;
        default: SubtractPanel<8, Rows>(earlier, factors, rows); break;
    }
    return count;
}

/// Subtracts one row of U, storing each row's factor at its index `at`.
template <class Scalar>
template <int Rows>
void LuFactors<Scalar>::SubtractRows(int earlier, std::array<int, Rows> at,
                                     std::array<Scalar*, Rows> rows) {
    std::array<Scalar, Rows> factors;
    for (int r = 0; r < Rows; ++r) {
        factors[r] = lower_[at[r]] = std::exchange(rows[r][earlier], 0);
    }
    const int* columns = order_.upper.indices.data();
    const Scalar* upper = upper_.data();
    const int end = order_.upper.starts[earlier + 1];
    for (int i = order_.upper.starts[earlier]; i < end; ++i) {
        for (int r = 0; r < Rows; ++r) rows[r][columns[i]] -= factors[r] * upper[i];
    }
}

/// Subtracts the `Count` rows of a panel from each of `Rows` rows, storing their factors. Each
/// element of a row subtracts the rows of U one after another, as it would one row of U at a time;
/// only the sweep over the columns that all of them share is made once, for all the rows, and four
/// columns at a time.
template <class Scalar>
template <int Count, int Rows>
void LuFactors<Scalar>::SubtractPanel(int first, std::array<Scalar*, Rows> factorsOut,
                                      std::array<Scalar*, Rows> rows) {
    const int* starts = order_.upper.starts.data();
    const Scalar* upper = upper_.data();
    std::array<std::array<Scalar, Count>, Rows> factors;
    for (int r = 0; r < Rows; ++r) {
        Scalar* row = rows[r];
        for (int i = 0; i < Count; ++i) {
            const Scalar factor = factors[r][i] = factorsOut[r][i] =
                std::exchange(row[first + i], 0);
            const Scalar* values = upper + starts[first + i];
            for (int k = first + i + 1; k < first + Count; ++k) row[k] -= factor * *values++;
        }
    }

    // Where each row of U reaches the columns that the last of them holds.
    std::array<const Scalar*, Count> common;
    for (int i = 0; i < Count; ++i) common[i] = upper + starts[first + i] + (Count - 1 - i);
    const std::span<const int> columns = order_.upper.Row(first + Count - 1);
    const int* column = columns.data();
    const std::size_t size = columns.size();
    std::size_t k = 0;
    if constexpr (std::is_same_v<Scalar, double>) {
        std::array<std::array<DoubleQuad, Count>, Rows> spread;
        for (int r = 0; r < Rows; ++r) {
            for (int i = 0; i < Count; ++i) spread[r][i] = DoubleQuad{} + factors[r][i];
        }
        for (; k + 3 < size; k += 4) {
            std::array<DoubleQuad, Rows> value;
            for (int r = 0; r < Rows; ++r) {
                const double* row = rows[r];
                value[r] = DoubleQuad{row[column[k]], row[column[k + 1]], row[column[k + 2]],
                                      row[column[k + 3]]};
            }
#pragma GCC unroll 8
            for (int i = 0; i < Count; ++i) {
                const DoubleQuad values = LoadQuad(common[i] + k);
                for (int r = 0; r < Rows; ++r) value[r] -= spread[r][i] * values;
            }
            for (int r = 0; r < Rows; ++r) {
                double* row = rows[r];
                const DoubleQuad result = value[r];
                row[column[k]] = result[0];
                row[column[k + 1]] = result[1];
                row[column[k + 2]] = result[2];
                row[column[k + 3]] = result[3];
            }
        }
    }
    for (; k < size; ++k) {
        for (int r = 0; r < Rows; ++r) {
            Scalar value = rows[r][column[k]];
            for (int i = 0; i < Count; ++i) value -= factors[r][i] * common[i][k];
            rows[r][column[k]] = value;
        }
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
Real LuFactors<Scalar>::StoreUpperRow(int step, Scalar* row) {
    const RowLists& pattern = order_.upper;
    const int* columns = pattern.indices.data();
    const Scalar inversePivot = inversePivots_[step];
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
    Scalar found = 0;
    for (int step = 0; step < size; ++step) {
        const Scalar scaled = values[order_.pivots[step].row] * inversePivots_[step];
        const int first = lowerStarts[step];
        found = x[step] = scaled - DotAfter(lower_.data() + first, lowerColumns + first,
                                            lowerStarts[step + 1] - first, x, step - 1, found);
    }
    const std::optional<int> contradiction =
        roundingPivots_.empty() ? std::nullopt : FindContradiction();
    if (PrefetcherDownward::Pays(upper_)) {
        SubstituteBackwardInto<true>(values);
    } else {
        SubstituteBackwardInto<false>(values);
    }
    return contradiction;
}

/// As SubstituteBackward for the solution itself, which goes to `values` in order of columns.
template <class Scalar>
template <bool kFetchAhead>
void LuFactors<Scalar>::SubstituteBackwardInto(std::span<Scalar> values) {
    Scalar* x = solution_.data();
    const int* upperStarts = order_.upper.starts.data();
    const int* upperColumns = upperColumns_.data();
    PrefetcherDownward fetcher(upper_);
    Scalar found = 0;
    for (int step = Size() - 1; step >= 0; --step) {
        const int first = upperStarts[step];
        if constexpr (kFetchAhead) fetcher.FetchAhead(upper_.data() + first);
        found = x[step] -= DotAfter(upper_.data() + first, upperColumns + upperColumnsAt_[step],
                                    upperStarts[step + 1] - first, x, step + 1, found);
        values[order_.pivots[step].column] = found;
    }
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

/// det A = det P^-1 det D det Q^-1, where P and Q are permutations.
template <class Scalar>
int LuFactors<Scalar>::DeterminantSign() const requires std::is_same_v<Scalar, Real> {
    if (!roundingPivots_.empty()) return 0;
    int sign = orderParity_;
    for (const Scalar inversePivot : inversePivots_) {
        if (inversePivot < 0) sign = -sign;
    }
    return sign;
}

template class LuFactors<Real>;
template class LuFactors<Complex>;

}  // namespace vorna::VORNA_SOLVER
