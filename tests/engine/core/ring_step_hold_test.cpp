// The hold of the trapezoidal step through a ring, fed the limits and the swings of a state whose
// course is known.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "engine/core/transient/ring_step_hold.h"

namespace vorna::normal {
namespace {

constexpr int kSlot = 3;
constexpr int kStepsPerCycle = 10;

/// The change over step k of a state that rings with a period of ten steps.
Real RingingChange(int k) {
    return std::sin(2 * std::numbers::pi * (k + 0.5) / kStepsPerCycle);
}

/// A limit that swings between 0.5 and 1.5 with the ring, shortest at every tenth step.
Real RingingLimit(int k) {
    return 1 + 0.5 * std::cos(2 * std::numbers::pi * k / kStepsPerCycle);
}

TEST(RingStepHold, HoldsTheShortestLimitOfACycleWhileAStateRings) {
    RingStepHold hold;
    for (int k = 0; k < 10 * kStepsPerCycle; ++k) {
        // The state turns back every five steps; the fourth turn comes at step 20.
        const Real expected = k < 2 * kStepsPerCycle ? RingingLimit(k) : 0.5;
        EXPECT_DOUBLE_EQ(hold.Next(RingingLimit(k), kSlot, RingingChange(k)), expected) << k;
    }
}

TEST(RingStepHold, AHeldStepGrowsByAQuarterAtATimeAsTheRingDies) {
    // The limit grows by 1 % a cycle as the ring dies away.
    const auto limit = [](int k) { return RingingLimit(k) * (1 + 0.001 * k); };
    RingStepHold hold;
    Real held = 0;
    int growths = 0;
    for (int k = 0; k < 95 * kStepsPerCycle; ++k) {
        const Real next = hold.Next(limit(k), kSlot, RingingChange(k));
        EXPECT_LE(next, limit(k)) << k;
        if (k < 2 * kStepsPerCycle) continue;
        if (held > 0 && next != held) {
            EXPECT_GE(next, 1.25 * held) << k;
            ++growths;
        }
        held = next;
    }
    // The shortest limit of cycle m, 0.5 (1 + 0.01 m), is held from m = 1 on, at 0.505; it
    // exceeds that by a quarter at m = 27, that by a quarter at m = 59, and not again by m = 94.
    EXPECT_EQ(growths, 2);
}

TEST(RingStepHold, LeavesTheLimitWhereNoStateRingsAtTheSteps) {
    struct Course {
        const char* name;
        Real (*change)(int k);
    };
    const Course courses[] = {
        // The trapezoidal rule's own ringing, from point to point.
        {"alternating", [](int k) -> Real { return k % 2 ? 1 : -1; }},
        {"one way", [](int) -> Real { return 1; }},
        {"at rest", [](int) -> Real { return 0; }},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.name);
        RingStepHold hold;
        for (int k = 0; k < 10 * kStepsPerCycle; ++k) {
            EXPECT_EQ(hold.Next(RingingLimit(k), kSlot, course.change(k)), RingingLimit(k));
        }
    }
}

TEST(RingStepHold, LetsTheStepGrowAfterAnEdgeOrAReset) {
    for (const bool edge : {true, false}) {
        SCOPED_TRACE(edge ? "edge" : "reset");
        RingStepHold hold;
        int k = 0;
        for (; k < 3 * kStepsPerCycle; ++k) hold.Next(RingingLimit(k), kSlot, RingingChange(k));
        if (!edge) hold.Reset();
        // The limit falls to a tenth of the held step at the edge and climbs back while the state
        // still rings, which it takes a few turns to show again.
        for (const Real limit : {0.05, 0.1, 0.2, 0.4, 0.8, 1.6}) {
            EXPECT_EQ(hold.Next(limit, kSlot, RingingChange(k++)), limit);
        }
    }
}

}  // namespace
}  // namespace vorna::normal
