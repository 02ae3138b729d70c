/// The LU factors of a sparse matrix in a frozen pattern: no searching and no allocation.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/matrix/pivot_order.h"

namespace vorna::VORNA_SOLVER {

/// P A Q = D L U, where D holds the pivots and L and U have unit diagonals. Rows and columns count
/// from 0. Scalar is real or complex.
template <class Scalar>
class LuFactors {
public:
    /// `positions` are those from which the order was chosen.
    LuFactors(PivotOrder order, std::span<const ElementPosition> positions);

    /// An order is kept until an element of a pivot's row is this many times the pivot. The limit
    /// is far looser than the one under which pivots are chosen, so that a search is seldom
    /// repeated.
    static constexpr Real kLargestGrowth = 1e7;

    /// Computes the factors of the matrix whose i-th element is values[i]. Returns the first row
    /// whose pivot has become too small for this order to be accurate, if any: one that an element
    /// of its row exceeds `largestGrowth` times.
    std::optional<int> Refactor(std::span<const Scalar> values,
                                Real largestGrowth = kLargestGrowth);

    /// Replaces b by the solution of A x = b. Returns the row, if any, whose pivot was taken at
    /// the resolution and whose equation this b contradicts: the solution then grows with the
    /// inverse of the rounding, and means nothing.
    std::optional<int> Solve(std::span<Scalar> values);

    /// Replaces b by the solution of transpose(A) x = b.
    void SolveTransposed(std::span<Scalar> values);

    /// The sign of the determinant of the factored matrix, 1 or -1; 0 where a pivot was taken at
    /// the resolution, which leaves it unknown.
    int DeterminantSign() const requires std::is_same_v<Scalar, Real>;

    int ElementCount() const { return Size() + static_cast<int>(lower_.size() + upper_.size()); }
    std::int64_t Work() const { return order_.work; }

private:
    int Size() const { return static_cast<int>(order_.pivots.size()); }
    /// Lists each step's elements in sources_, and decides how its row is reduced.
    void FindSources(std::span<const ElementPosition> positions);
    /// Stores the columns of U for the solves, each chain of rows once.
    void ShareUpperColumns();
    // The steps of the rows that Refactor does not reduce itself, inlined into their functions:
    // each runs once for every such row.
    [[gnu::always_inline]] inline void SpreadRow(int step, std::span<const Scalar> values,
                                                 Scalar* row);
    [[gnu::always_inline]] inline void ReduceRow(int step);
    /// Factors a row that subtracts panels of U; returns whether its factors are usable.
    [[gnu::noinline]] bool FactorPanelRow(int step, std::span<const Scalar> values,
                                          Real largestGrowth);
    [[gnu::noinline]] int FactorPair(int step, std::span<const Scalar> values, Real largestGrowth);
    [[gnu::always_inline]] inline int ReducePair(int step);
    /// As SubtractFrom for the row alone, kept apart so that the rows of chains need not make room
    /// for it.
    [[gnu::noinline]] int SubtractPanelFrom(int earlier, int step, int at);
    /// Subtracts the rows of U from `earlier` on, and before `reduced`, from `Rows` rows alike: a
    /// panel or a single row in one sweep over the columns of U. Each row's factors go to lower_
    /// from its own index `at`; returns the number of rows of U subtracted.
    template <int Rows>
    [[gnu::always_inline]] inline int SubtractFrom(int earlier, int reduced,
                                                   std::array<int, Rows> at,
                                                   std::array<Scalar*, Rows> rows);
    template <int Count, int Rows>
    void SubtractPanel(int first, std::array<Scalar*, Rows> factors,
                       std::array<Scalar*, Rows> rows);
    template <int Rows>
    [[gnu::always_inline]] inline void SubtractRows(int earlier, std::array<int, Rows> at,
                                                    std::array<Scalar*, Rows> rows);
    /// Records a pivot that the elimination brought down to rounding error, and returns the one
    /// to take instead.
    [[gnu::noinline]] Scalar TakeRoundingPivot(int step, Scalar given);
    [[gnu::always_inline]] inline bool FinishRow(int step, Scalar given, Scalar* row,
                                                 Real largestGrowth);
    [[gnu::always_inline]] inline void ScaleLowerRow(int step);
    [[gnu::always_inline]] inline Real StoreUpperRow(int step, Scalar* row);
    /// Turns a forward solution, in order of elimination, into the unknowns in that order.
    void SubstituteBackward(Scalar* x) const;
    template <bool kFetchAhead>
    void SubstituteBackwardInto(std::span<Scalar> values);
    std::optional<int> FindContradiction();

    /// How a row is reduced: not at all, where no earlier row changes it, so that its factors are
    /// its own elements over its pivot; most of the rest alone, one row of U after another; some
    /// with panels of U; and some together with the next row, when they have enough rows of U
    /// to subtract in common that reading each of those once for both pays.
    enum class RowWork : char { Given, Plain, Panels, Pair };

    /// What the factorisation reads of a step, together: where its lists begin in sources_,
    /// order_.lower and order_.upper, which the next step's record ends, and how it is reduced.
    struct StepStart {
        int source = 0;
        int lower = 0;
        int upper = 0;
        RowWork work = RowWork::Plain;  ///< The second row of a pair is not read.
        bool changesRows = false;       ///< Whether later rows depend on it.
    };

    /// An element of a step's row, and the step of its column.
    struct Source {
        int element = 0;
        int column = 0;
    };

    /// How the row of a step that is not paired with the next is reduced.
    RowWork UnpairedRowWork(int step) const;

    PivotOrder order_;
    std::vector<StepStart> steps_;  ///< One for each step, and one to end the last.
    /// For each step, the elements of its row by column: a row that no earlier one changes lists
    /// its pivot first and the rest in the order of its row of U.
    std::vector<Source> sources_;
    std::vector<char> panels_;  ///< For each step, how many rows of U make a panel from there.

    /// The columns of U for the solves, which read them once for each row: the rows that make a
    /// chain, each the one after it with a column in front, share one list.
    std::vector<int> upperColumns_;
    std::vector<int> upperColumnsAt_;  ///< For each step, where its row begins in upperColumns_.

    std::vector<Scalar> lower_;  ///< Values for order_.lower.indices.
    std::vector<Scalar> upper_;  ///< Values for order_.upper.indices.
    std::vector<Scalar> inversePivots_;
    std::vector<int> roundingPivots_;  ///< The steps whose pivot was taken at the resolution.
    std::vector<Scalar> row_;       ///< The row being reduced, spread out; all zero between rows.
    std::vector<Scalar> nextRow_;   ///< The row reduced together with it, if any; the same.
    std::vector<Scalar> solution_;  ///< The unknowns in order of elimination.
    std::vector<Scalar> withoutRounding_;  ///< The same, where no pivot of rounding contributes.
    int orderParity_;  ///< The sign that the order of the pivots gives the determinant.
};

}  // namespace vorna::VORNA_SOLVER
