/*
 * Keeps the breakpoints sorted from latest to earliest, so that the next one is read and dropped
 * at the back without moving the others.
 */
#include "engine/core/circuit/breakpoints.h"

#include <algorithm>
#include <functional>

#include "engine/core/constants.h"

namespace vorna::VORNA_SOLVER {

void Breakpoints::Insert(Real time, Real spacing) {
    const auto earlier = std::ranges::lower_bound(latestFirst_, time, std::greater<>());
    if (earlier != latestFirst_.end() && time - *earlier <= spacing) return;
    // With 5 and 3 stored and a spacing of 0.5, inserting 4.8 overwrites the 5; the order holds,
    // as 4.8 still exceeds 3.
    if (earlier != latestFirst_.begin() && earlier[-1] - time <= spacing) {
        earlier[-1] = time;
    } else {
        latestFirst_.insert(earlier, time);
    }
}

void Breakpoints::DropThrough(Real time) {
    while (!latestFirst_.empty() && latestFirst_.back() <= time) latestFirst_.pop_back();
}

Real Breakpoints::Next() const {
    return latestFirst_.empty() ? kInfinity : latestFirst_.back();
}

}  // namespace vorna::VORNA_SOLVER
