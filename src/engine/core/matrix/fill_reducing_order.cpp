#include "engine/core/matrix/fill_reducing_order.h"

#include <amd.h>
#include <metis.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <utility>

namespace vorna::VORNA_SOLVER {
namespace {

constexpr int kNone = -1;

/// Each line's neighbours in the pattern of A + transpose(A), without the diagonal, once each.
RowLists SymmetricNeighbours(int size, std::span<const ElementPosition> positions) {
    RowLists pairs;
    pairs.starts.assign(size + 1, 0);
    for (const auto [row, column] : positions) {
        if (row == column) continue;
        ++pairs.starts[row + 1];
        ++pairs.starts[column + 1];
    }
    std::partial_sum(pairs.starts.begin(), pairs.starts.end(), pairs.starts.begin());
    pairs.indices.resize(pairs.starts.back());
    std::vector<int> next(pairs.starts.begin(), pairs.starts.end() - 1);
    for (const auto [row, column] : positions) {
        if (row == column) continue;
        pairs.indices[next[row]++] = column;
        pairs.indices[next[column]++] = row;
    }

    RowLists neighbours;
    neighbours.starts.reserve(size + 1);
    neighbours.indices.reserve(pairs.indices.size());
    std::vector<int> seenIn(size, kNone);
    for (int line = 0; line < size; ++line) {
        for (const int other : pairs.Row(line)) {
            if (seenIn[other] == line) continue;
            seenIn[other] = line;
            neighbours.indices.push_back(other);
        }
        neighbours.EndRow();
    }
    return neighbours;
}

/// Calls visit(step, earlier) for each element left of the diagonal in row `step` of the factors
/// of eliminating on the diagonal in `order`, found by walking up the elimination tree from each
/// element of the row; rows come in order, their elements in none.
void ForEachLowerElement(const RowLists& neighbours, std::span<const int> order, auto visit) {
    const int size = static_cast<int>(order.size());
    std::vector<int> stepOf(size);
    for (int step = 0; step < size; ++step) stepOf[order[step]] = step;

    std::vector<int> parent(size, kNone);
    std::vector<int> visitedBy(size, kNone);
    for (int step = 0; step < size; ++step) {
        visitedBy[step] = step;
        for (const int neighbour : neighbours.Row(order[step])) {
            for (int earlier = stepOf[neighbour]; earlier < step && visitedBy[earlier] != step;
                 earlier = parent[earlier]) {
                if (parent[earlier] == kNone) parent[earlier] = step;
                visit(step, earlier);
                visitedBy[earlier] = step;
            }
        }
    }
}

/// The work of eliminating on the diagonal in `order`.
std::int64_t PredictedWork(const RowLists& neighbours, std::span<const int> order) {
    std::vector<std::int64_t> below(order.size(), 0);
    ForEachLowerElement(neighbours, order, [&](int, int earlier) { ++below[earlier]; });
    std::int64_t work = 0;
    for (const std::int64_t count : below) work += (count + 1) * (count + 1) - 1;
    return work;
}

/// Moves each line whose diagonal is too weak to pivot on behind its neighbours, whose
/// elimination fills it in: the branch of a voltage source, for one.
void PostponeWeakDiagonals(const RowLists& neighbours, std::span<const char> weakDiagonal,
                           std::vector<int>& order) {
    const int size = static_cast<int>(order.size());
    std::vector<int> stepOf(size);
    for (int step = 0; step < size; ++step) stepOf[order[step]] = step;
    std::vector<std::pair<int, int>> places(size);  // where each line goes, and before whom
    for (int step = 0; step < size; ++step) {
        const int line = order[step];
        places[step] = {step, 0};
        if (!weakDiagonal[line]) continue;
        for (const int neighbour : neighbours.Row(line)) {
            places[step].first = std::max(places[step].first, stepOf[neighbour]);
        }
        places[step].second = 1;
    }
    std::vector<int> steps(size);
    std::iota(steps.begin(), steps.end(), 0);
    std::ranges::stable_sort(steps, {}, [&](int step) { return places[step]; });
    std::vector<int> postponed(size);
    for (int i = 0; i < size; ++i) postponed[i] = order[steps[i]];
    order = std::move(postponed);
}

/// An approximate minimum degree order, or none when the library fails.
std::optional<std::vector<int>> MinimumDegreeOrder(const RowLists& neighbours) {
    const int size = static_cast<int>(neighbours.starts.size()) - 1;
    std::vector<int> order(size);
    std::array<double, AMD_CONTROL> control;
    std::array<double, AMD_INFO> info;
    amd_defaults(control.data());
    const int status = amd_order(size, neighbours.starts.data(), neighbours.indices.data(),
                                 order.data(), control.data(), info.data());
    if (status != AMD_OK && status != AMD_OK_BUT_JUMBLED) return std::nullopt;
    return order;
}

/// A nested dissection, or none when the library fails. The library's fixed seed makes it the
/// same every time.
std::optional<std::vector<int>> NestedDissectionOrder(const RowLists& neighbours) {
    static_assert(sizeof(idx_t) == sizeof(int));
    idx_t size = static_cast<idx_t>(neighbours.starts.size()) - 1;
    std::vector<idx_t> starts(neighbours.starts.begin(), neighbours.starts.end());
    std::vector<idx_t> indices(neighbours.indices.begin(), neighbours.indices.end());
    std::array<idx_t, METIS_NOPTIONS> options;
    METIS_SetDefaultOptions(options.data());
    options[METIS_OPTION_NUMBERING] = 0;
    // The best of three separators at each level: on a grid that saves up to a fifth of the work
    // of factoring, for twice the time of one, which is small beside a factorisation.
    options[METIS_OPTION_NSEPS] = 3;
    std::vector<idx_t> order(size);
    std::vector<idx_t> stepOf(size);
    const int status = METIS_NodeND(&size, starts.data(), indices.data(), nullptr, options.data(),
                                    order.data(), stepOf.data());
    if (status != METIS_OK) return std::nullopt;
    return std::vector<int>(order.begin(), order.end());
}

}  // namespace

std::optional<FillReducingOrder> ChooseFillReducingOrder(int size,
                                                         std::span<const ElementPosition> positions,
                                                         std::span<const char> weakDiagonal) {
    if (size == 0) return std::nullopt;
    const RowLists neighbours = SymmetricNeighbours(size, positions);
    std::optional<FillReducingOrder> best;
    const auto consider = [&](std::optional<std::vector<int>> lines) {
        if (!lines) return;
        PostponeWeakDiagonals(neighbours, weakDiagonal, *lines);
        const std::int64_t work = PredictedWork(neighbours, *lines);
        if (!best || work < best->work) best = {std::move(*lines), work};
    };
    consider(MinimumDegreeOrder(neighbours));
    consider(NestedDissectionOrder(neighbours));
    return best;
}

PivotOrder DiagonalPivots(int size, std::span<const ElementPosition> positions,
                          std::span<const int> lines) {
    PivotOrder order;
    const RowLists neighbours = SymmetricNeighbours(size, positions);
    std::vector<int> lowerCounts(size, 0);
    ForEachLowerElement(neighbours, lines, [&](int step, int) { ++lowerCounts[step]; });
    order.lower.starts.resize(size + 1);
    std::partial_sum(lowerCounts.begin(), lowerCounts.end(), order.lower.starts.begin() + 1);
    order.lower.indices.resize(order.lower.starts.back());
    std::vector<int> next(order.lower.starts.begin(), order.lower.starts.end() - 1);
    ForEachLowerElement(neighbours, lines, [&](int step, int earlier) {
        order.lower.indices[next[step]++] = earlier;
    });
    // The pattern is symmetric: the rows of U are the columns of L. Transposing twice sorts both.
    order.upper = order.lower.Transposed(size);
    order.lower = order.upper.Transposed(size);
    for (int step = 0; step < size; ++step) {
        order.pivots.push_back({lines[step], lines[step]});
        const std::int64_t below = order.upper.Row(step).size();
        order.work += (below + 1) * (below + 1) - 1;
    }
    return order;
}

}  // namespace vorna::VORNA_SOLVER
