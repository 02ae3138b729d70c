/// The sort behind every list whose order of ties the user can see.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

namespace vorna {

/// Heap sort into ascending order. `compare(a, b)` is negative when `a` belongs before `b`.
/// It is not stable, but unlike std::sort it orders ties alike on every platform, and it stays
/// within the range even when `compare` is inconsistent.
template <class Range, class Compare>
void SortArray(Range&& elements, Compare compare) {
    const auto heap = std::begin(elements);
    const auto siftDown = [&](auto held, std::size_t hole, std::size_t size) {
        for (std::size_t child = 2 * hole + 1; child < size; child = 2 * hole + 1) {
            if (child + 1 < size && compare(heap[child], heap[child + 1]) < 0) ++child;
            if (!(compare(held, heap[child]) < 0)) break;
            heap[hole] = std::move(heap[child]);
            hole = child;
        }
        heap[hole] = std::move(held);
    };

    const std::size_t count = std::size(elements);
    for (std::size_t root = count / 2; root-- > 0;) siftDown(std::move(heap[root]), root, count);
    for (std::size_t last = count; last-- > 1;) {
        siftDown(std::exchange(heap[last], std::move(heap[0])), 0, last);
    }
}

}  // namespace vorna
