#include "engine/devices/semiconductor/shared/limiters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorna::VORNA_SOLVER {
namespace {

struct Step {
    double old, proposed, taken;
};

void ExpectSteps(std::initializer_list<Step> steps, auto limit) {
    for (const auto& [old, proposed, taken] : steps) {
        SCOPED_TRACE(testing::Message() << old << " to " << proposed);
        bool limited = false;
        EXPECT_NEAR(limit(proposed, old, limited), taken, 1e-12);
        EXPECT_EQ(limited, taken != proposed);
    }
}

TEST(Limiters, JunctionStepsAreCompressedAboveTheKnee) {
    // With vt = 0.02 and vcrit = 1 the knee is at 0.6, and steps of 0.1 are free.
    ExpectSteps({{0.7, 0.79, 0.79},
                 {0.7, 1, 0.8 + 0.02 * std::log(11)},
                 {-3, 1, 0.7 + 0.02 * std::log(16)},
                 {-900, 0.65, 0.65},
                 {1.1, 0, 1 - 0.02 * std::log(51)},
                 {0.9, -20, -20},
                 {0.9, -600, -499.1},
                 {-900, 0, -400}},
                [](double proposed, double old, bool& limited) {
                    return LimitJunction(proposed, old, 0.02, 1, limited);
                });
}

TEST(Limiters, DrainVoltageMovesInStages) {
    ExpectSteps({{5, 10, 10}, {5, 20, 17}, {5, 1, 2}, {1, -1, -0.5}, {1, 5, 4}, {-3, -2, -2}},
                LimitVds);
}

TEST(Limiters, GateVoltageDoesNotLeapTheThreshold) {
    ExpectSteps({{0, 9, 1.5},
                 {0, 1.2, 1.2},
                 {0, -9, -4},
                 {-9, 1.5, 1.5},
                 {2, 9, 5},
                 {2, -9, 0.5},
                 {6, 30, 18},
                 {6, 0, 3},
                 {6, 5, 5}},
                [](double proposed, double old, bool& limited) {
                    return LimitFetGate(proposed, old, 1, limited);
                });
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER
