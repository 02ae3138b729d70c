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

TEST(Limiters, JunctionStepsPastTheCriticalVoltageAreCompressed) {
    // With vt = 0.02 and vcrit = 1.
    ExpectSteps({{0.7, 0.99, 0.99},
                 {1.05, 1.08, 1.08},
                 {0.7, 1.2, 0.7 + 0.02 * std::log(26)},
                 {-3, 1.5, 0.02 * std::log(76)},
                 {1.2, 1.195, 1.195},
                 {1.2, 1.185, 1.2 + 0.02 * std::log(0.25)},
                 {1.2, 1.1802, 1.1202},
                 {1.2, 1.17, 1.11},
                 {1.2, 1.16, 1.1},
                 {1.2, 1.13, 1.1},
                 {0.9, 0.885, 0.885},
                 {0.9, 0.8815, 0.9 + 0.02 * std::log(0.075)},
                 {0.9, 0.875, 0.875},
                 {1.1, 0, 1 - 0.02 * std::log(51)},
                 {0.9, -20, -20},
                 {0.9, -600, -499.1},
                 {-900, 0.65, -400},
                 {-900, 0, -400}},
                [](double proposed, double old, bool& limited) {
                    return LimitJunction(proposed, old, 0.02, 1, limited);
                });
}

/// A limited step takes the junction to where its exponential carries the current that the
/// tangent at the old voltage asked for (at zero bias, for a junction that did not conduct), if
/// that lies within 3 vt of the tangent's own step.
TEST(Limiters, LimitedJunctionCarriesTheCurrentOfItsTangent) {
    constexpr double vt = 0.025;
    const auto current = [&](double v) { return std::expm1(v / vt); };
    const auto slope = [&](double v) { return std::exp(v / vt) / vt; };
    for (const auto& [old, proposed] :
         {std::pair{0.8, 3.0}, {0.95, 1.3}, {-5.0, 40.0}, {1.3, 1.285}, {1.6, 1.58}, {0.0, 2.0}}) {
        SCOPED_TRACE(testing::Message() << old << " to " << proposed);
        bool limited = false;
        const double taken = LimitJunction(proposed, old, vt, 0.7, limited);
        const double from = std::max(old, 0.0);
        const double asked = current(from) + slope(from) * (proposed - from);
        EXPECT_TRUE(limited);
        EXPECT_NEAR(current(taken) / asked, 1, 1e-9);
    }
}

// A step from forward bias stops where drain and source swap, and only the next goes on past it.
TEST(Limiters, DrainVoltageMovesInStages) {
    ExpectSteps({{5, 10, 10},
                 {5, 20, 17},
                 {5, 1, 2},
                 {1, -1, 0},
                 {1e-3, -1e-3, 0},
                 {1e-3, -1e-8, 0},
                 {0, -1, -0.5},
                 {1, 5, 4},
                 {-3, -2, -2}},
                LimitVds);
}

// Where drain and source are one node, rounding flips the sign of their voltage.
TEST(Limiters, DrainVoltageRoundedPastTheSwapIsNotLimited) {
    for (const auto& [old, proposed] : {std::pair{3e-40, -2e-53}, {1e-12, -1e-10}}) {
        bool limited = false;
        EXPECT_EQ(LimitVds(proposed, old, limited), 0);
        EXPECT_FALSE(limited);
    }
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
