/// Keeps the rows (or columns) of a matrix sorted by their element counts in constant time a
/// change.
#pragma once

#include <algorithm>
#include <vector>

namespace vorna {

/// One doubly linked ring of lines for each count. Within a ring the line that has waited longest
/// comes first, which spreads the pivots over the circuit and keeps the fill of grids low.
class CountBuckets {
public:
    static constexpr int kNone = -1;

    /// All `size` lines start outside the buckets, with a count of 0.
    explicit CountBuckets(int size) : size_(size), counts_(size), links_(2 * size + 1) {
        for (int i = 0; i <= 2 * size; ++i) links_[i] = {i, i};
    }

    int Count(int line) const { return counts_[line]; }

    /// Files the line under `count`, last among its equals.
    void Set(int line, int count) {
        Remove(line);
        const int head = HeadOf(count);
        const int last = links_[head].previous;
        links_[line] = {last, head};
        links_[last].next = links_[head].previous = line;
        counts_[line] = count;
        lowest_ = std::min(lowest_, count);
    }

    void Remove(int line) {
        const Link link = links_[line];
        links_[link.previous].next = link.next;
        links_[link.next].previous = link.previous;
        links_[line] = {line, line};
    }

    /// A line of the lowest count; there must be one.
    int First() {
        while (links_[HeadOf(lowest_)].next == HeadOf(lowest_)) ++lowest_;
        return links_[HeadOf(lowest_)].next;
    }

    /// The line after `line`, or kNone when there is none with a count of at most `maxCount`.
    int Next(int line, int maxCount) const {
        int next = links_[line].next;
        for (int count = counts_[line]; next >= size_; next = links_[HeadOf(count)].next) {
            if (++count > std::min(maxCount, size_)) return kNone;
        }
        return next;
    }

private:
    struct Link {
        int previous;
        int next;
    };

    int HeadOf(int count) const { return size_ + count; }

    int size_;
    int lowest_ = 0;  ///< No bucket below this one holds a line.
    std::vector<int> counts_;
    std::vector<Link> links_;  ///< The lines, then the head of each ring.
};

}  // namespace vorna
