#include "engine/core/matrix/pivot_order.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <unordered_map>

#include "engine/core/matrix/count_buckets.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// A pivot off the diagonal is at least this fraction of the largest element of its row: such
/// elements have no guarantee like that of the diagonal.
constexpr Real kOffDiagonalThreshold = 0.1;
/// An element off the diagonal must save this factor in cost to be preferred to one on it.
constexpr int kOffDiagonalPenalty = 4;
/// The search looks at this many of the shortest rows, and as many columns.
constexpr int kLinesSearched = 4;
/// A row this many times longer than the pivot row is updated by look-up instead of by a sweep.
constexpr int kLongRowRatio = 32;
constexpr int kAbsent = -1;

/// A row of the part of the matrix that is still to be eliminated, in no particular order.
/// Supply and clock nodes have rows as long as the circuit, which nearly every step touches; they
/// get an index on first need, without which the ordering would take quadratic time.
template <class Scalar>
class ActiveRow {
public:
    struct Element {
        int column;
        Scalar value;
    };

    std::span<Element> Elements() { return elements_; }
    int Length() const { return static_cast<int>(elements_.size()); }

    int Find(int column) const {
        if (index_) {
            const auto found = index_->find(column);
            return found == index_->end() ? kAbsent : found->second;
        }
        const auto found = std::ranges::find(elements_, column, &Element::column);
        return found == elements_.end() ? kAbsent : static_cast<int>(found - elements_.begin());
    }

    void Append(int column, Scalar value) {
        if (index_) index_->emplace(column, Length());
        elements_.push_back({column, value});
    }

    /// Removes the element in `column` and returns its value.
    Scalar Take(int column) {
        const int place = Find(column);
        const Scalar value = elements_[place].value;
        elements_[place] = elements_.back();
        if (index_) {
            (*index_)[elements_[place].column] = place;
            index_->erase(column);
        }
        elements_.pop_back();
        largest_ = kUnknown;
        return value;
    }

    void BuildIndex() {
        if (index_) return;
        index_ = std::make_unique<std::unordered_map<int, int>>();
        for (int place = 0; place < Length(); ++place) {
            index_->emplace(elements_[place].column, place);
        }
    }

    /// The largest magnitude, remembered until the next Take(), with which every update begins.
    Real Largest() {
        if (largest_ == kUnknown) {
            largest_ = 0;
            for (const Element& element : elements_) {
                largest_ = std::max(largest_, PivotMagnitude(element.value));
            }
        }
        return largest_;
    }

private:
    static constexpr Real kUnknown = -1;

    std::vector<Element> elements_;
    std::unique_ptr<std::unordered_map<int, int>> index_;
    Real largest_ = kUnknown;
};

struct Candidate {
    ElementPosition position;
    std::int64_t cost = std::numeric_limits<std::int64_t>::max();
    Real dominance = 0;  ///< Its size relative to the largest element of its row.
};

/// Gaussian elimination on a working copy, to learn the pivots and the fill; the values are
/// dropped.
template <class Scalar>
class Elimination {
public:
    Elimination(int size, std::span<const ElementPosition> positions,
                std::span<const Scalar> values, const PivotSearch& search)
        : size_(size),
          search_(search),
          rows_(size),
          columns_(size),
          rowCounts_(size),
          columnCounts_(size),
          stepOfRow_(size, kAbsent),
          stepOfColumn_(size, kAbsent),
          placeInRow_(size, kAbsent) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            rows_[positions[i].row].Append(positions[i].column, values[i]);
            columns_[positions[i].column].push_back(positions[i].row);
        }
        for (int line = 0; line < size; ++line) {
            rowCounts_.Set(line, rows_[line].Length());
            columnCounts_.Set(line, static_cast<int>(columns_[line].size()));
        }
    }

    std::optional<PivotOrder> Run() {
        for (int step = 0; step < size_; ++step) {
            Eliminate(FindPivot(), step);
            if (work_ > search_.mostWork) return std::nullopt;
        }

        for (int& row : lowerColumns_.indices) row = stepOfRow_[row];
        for (int& column : upperRows_.indices) column = stepOfColumn_[column];
        // Transposing sorts the lists.
        return PivotOrder{std::move(pivots_), lowerColumns_.Transposed(size_),
                          upperRows_.Transposed(size_).Transposed(size_), work_};
    }

private:
    using Row = ActiveRow<Scalar>;

    ElementPosition FindPivot() {
        if (!search_.columnOrder.empty()) {
            while (stepOfColumn_[search_.columnOrder[nextInOrder_]] != kAbsent) ++nextInOrder_;
            if (const auto pivot = PivotInColumn(search_.columnOrder[nextInOrder_])) return *pivot;
        }

        int column = columnCounts_.First();
        if (columnCounts_.Count(column) <= 1) return OnlyElementOf(column);

        // No element costs less than the product of the lowest counts.
        int row = rowCounts_.First();
        const std::int64_t lowestCost = MarkowitzCost(row, column);
        Candidate best;
        for (int i = 0; i < kLinesSearched && best.cost > lowestCost; ++i) {
            if (row != CountBuckets::kNone) {
                SearchRow(row, best);
                row = rowCounts_.Next(row, 2 * rowCounts_.Count(row));
            }
            if (column != CountBuckets::kNone && best.cost > lowestCost) {
                SearchColumn(column, best);
                column = columnCounts_.Next(column, 2 * columnCounts_.Count(column));
            }
        }
        return best.position;
    }

    /// The diagonal element of the column if it passes its threshold, else the cheapest element
    /// that passes the threshold off the diagonal.
    std::optional<ElementPosition> PivotInColumn(int column) {
        if (stepOfRow_[column] == kAbsent) {
            if (const int place = rows_[column].Find(column); place != kAbsent) {
                const Real dominance =
                    PivotMagnitude(rows_[column].Elements()[place].value) / rows_[column].Largest();
                if (dominance >= kDiagonalThreshold) return ElementPosition{column, column};
            }
        }
        Candidate best;
        for (const int row : ActiveRowsOf(column)) {
            if (row == column) continue;
            const Real dominance = PivotMagnitude(ValueAt(row, column)) / rows_[row].Largest();
            if (dominance >= kOffDiagonalThreshold && Cost({row, column}) < best.cost) {
                best = {{row, column}, Cost({row, column}), dominance};
            }
        }
        if (best.cost == Candidate{}.cost) return std::nullopt;
        return best.position;
    }

    /// The only element of a column changes no other row, so any size but zero will do.
    ElementPosition OnlyElementOf(int column) {
        for (const int row : ActiveRowsOf(column)) {
            if (PivotMagnitude(ValueAt(row, column)) > 0) return {row, column};
        }
        throw SingularLine{column};
    }

    /// Always yields a candidate: the largest element of a row passes the threshold.
    void SearchRow(int row, Candidate& best) {
        const Real largest = rows_[row].Largest();
        if (largest == 0 || !std::isfinite(largest)) throw SingularLine{row};
        for (const auto& element : rows_[row].Elements()) {
            Consider({row, element.column}, element.value, best);
        }
    }

    void SearchColumn(int column, Candidate& best) {
        for (const int row : ActiveRowsOf(column)) {
            if (Cost({row, column}) < best.cost)
                Consider({row, column}, ValueAt(row, column), best);
        }
    }

    void Consider(ElementPosition position, Scalar value, Candidate& best) {
        const std::int64_t cost = Cost(position);
        if (cost > best.cost) return;
        const Real dominance = PivotMagnitude(value) / rows_[position.row].Largest();
        const Real threshold =
            position.row == position.column ? kDiagonalThreshold : kOffDiagonalThreshold;
        if (dominance >= threshold && (cost < best.cost || dominance > best.dominance)) {
            best = {position, cost, dominance};
        }
    }

    /// The most fill that a pivot can cause.
    std::int64_t MarkowitzCost(int row, int column) const {
        return std::int64_t{rowCounts_.Count(row) - 1} * (columnCounts_.Count(column) - 1);
    }

    std::int64_t Cost(ElementPosition position) const {
        const int penalty = position.row == position.column ? 1 : kOffDiagonalPenalty;
        return penalty * MarkowitzCost(position.row, position.column);
    }

    Scalar ValueAt(int row, int column) {
        return rows_[row].Elements()[rows_[row].Find(column)].value;
    }

    /// Eliminated rows leave the column lists only here, when the list is walked anyway.
    std::span<const int> ActiveRowsOf(int column) {
        std::erase_if(columns_[column], [this](int row) { return stepOfRow_[row] != kAbsent; });
        return columns_[column];
    }

    void Eliminate(ElementPosition pivot, int step) {
        pivots_.push_back(pivot);
        stepOfRow_[pivot.row] = stepOfColumn_[pivot.column] = step;
        rowCounts_.Remove(pivot.row);
        columnCounts_.Remove(pivot.column);

        Row pivotRow = std::move(rows_[pivot.row]);
        const Scalar pivotValue = pivotRow.Take(pivot.column);
        const std::span<const int> rowsBelow = ActiveRowsOf(pivot.column);
        work_ += (pivotRow.Length() + 1) * (std::ssize(rowsBelow) + 1) - 1;
        for (const auto& element : pivotRow.Elements()) {
            upperRows_.indices.push_back(element.column);
            columnCounts_.Set(element.column, columnCounts_.Count(element.column) - 1);
        }
        upperRows_.EndRow();

        for (const int row : rowsBelow) {
            lowerColumns_.indices.push_back(row);
            const bool isLong = rows_[row].Length() > kLongRowRatio * (pivotRow.Length() + 1);
            if (isLong) rows_[row].BuildIndex();
            const Scalar factor = rows_[row].Take(pivot.column) / pivotValue;
            if (isLong) {
                Subtract(row, factor, pivotRow,
                         [&](int column) { return rows_[row].Find(column); });
            } else {
                SubtractBySweep(row, factor, pivotRow);
            }
            rowCounts_.Set(row, rows_[row].Length());
        }
        lowerColumns_.EndRow();
        std::vector<int>().swap(columns_[pivot.column]);
    }

    void SubtractBySweep(int row, Scalar factor, Row& pivotRow) {
        for (const auto& element : pivotRow.Elements()) placeInRow_[element.column] = kAbsent;
        int place = 0;
        for (const auto& element : rows_[row].Elements()) placeInRow_[element.column] = place++;
        Subtract(row, factor, pivotRow, [this](int column) { return placeInRow_[column]; });
    }

    /// row -= factor * pivotRow, creating the elements that `placeOf` does not find.
    void Subtract(int row, Scalar factor, Row& pivotRow, auto placeOf) {
        Row& target = rows_[row];
        for (const auto& [column, value] : pivotRow.Elements()) {
            if (const int place = placeOf(column); place != kAbsent) {
                target.Elements()[place].value -= factor * value;
            } else {
                target.Append(column, -factor * value);
                columns_[column].push_back(row);
                columnCounts_.Set(column, columnCounts_.Count(column) + 1);
            }
        }
    }

    int size_;
    PivotSearch search_;
    int nextInOrder_ = 0;  ///< No column before this place in search_.columnOrder is left.
    std::int64_t work_ = 0;
    std::vector<Row> rows_;
    std::vector<std::vector<int>> columns_;  ///< The rows that have an element in each column.
    CountBuckets rowCounts_;
    CountBuckets columnCounts_;
    std::vector<int> stepOfRow_;
    std::vector<int> stepOfColumn_;
    std::vector<int> placeInRow_;  ///< Scratch: where the row being updated keeps each column.

    std::vector<ElementPosition> pivots_;
    RowLists lowerColumns_;  ///< For each step, the rows that it changed.
    RowLists upperRows_;     ///< For each step, the other columns of its row.
};

}  // namespace

RowLists RowLists::Transposed(int columnCount) const {
    RowLists result;
    result.starts.assign(columnCount + 1, 0);
    for (const int column : indices) ++result.starts[column + 1];
    std::partial_sum(result.starts.begin(), result.starts.end(), result.starts.begin());

    result.indices.resize(indices.size());
    std::vector<int> next(result.starts);
    for (int row = 0; row + 1 < std::ssize(starts); ++row) {
        for (const int column : Row(row)) result.indices[next[column]++] = row;
    }
    return result;
}

template <class Scalar>
std::optional<PivotOrder> ChoosePivots(int size, std::span<const ElementPosition> positions,
                                       std::span<const Scalar> values, const PivotSearch& search) {
    return Elimination<Scalar>(size, positions, values, search).Run();
}

template std::optional<PivotOrder> ChoosePivots(int, std::span<const ElementPosition>,
                                                std::span<const Real>, const PivotSearch&);
template std::optional<PivotOrder> ChoosePivots(int, std::span<const ElementPosition>,
                                                std::span<const Complex>, const PivotSearch&);

}  // namespace vorna::VORNA_SOLVER
