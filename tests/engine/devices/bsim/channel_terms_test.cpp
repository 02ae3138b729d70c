/*
 * Checks the value and both slopes of EffectiveOverdrive against a long double reference at
 * sixteen pairs of vgst and n. Overdrive supplies the expected value directly and the expected
 * slopes by central differences. Calls with and without the OffsetGrowth argument must meet the
 * same limits.
 */
#include "engine/devices/bsim/shared/channel_terms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorna::normal {
namespace {

using bsim::EffectiveOverdrive;
using bsim::OffsetGrowth;

constexpr double kVt = 0.025865;
constexpr double kVoff = -0.08;
constexpr double kDepletionRatio = 0.35;

/// Vgsteff as its equation gives it: 2 n vt ln(1 + exp(vgst / (2 n vt))) over
/// 1 + 2 n / ratio exp(-(vgst - 2 voff) / (2 n vt)).
long double Overdrive(long double vgst, long double n) {
    const long double width = 2 * n * kVt;
    // log1p keeps the digits of a tiny exponential: at vgst = -1.2 and n = 1 it is some 8e-11,
    // most of which adding 1 first would round away.
    return width * std::log1p(std::exp(vgst / width)) /
           (1 + 2 * n / kDepletionRatio * std::exp(-(vgst - 2 * kVoff) / width));
}

TEST(Bsim3Overdrive, FollowsItsEquationThroughWeakAndModerateInversion) {
    for (const double n : {1.0, 1.6}) {
        // Partial 0 belongs to vgst and partial 1 to n.
        const std::array<Dual<2>, 2> variables = Dual<2>::Variables({0, n});
        const Dual<2> swing = variables[1];
        for (const double vgst : {-1.2, -0.5, -0.2, -0.05, 0.0, 0.1, 0.4, 1.0}) {
            const Dual<2> drive = Dual<2>::Variable(vgst, 0);
            const Dual<2> direct = EffectiveOverdrive(drive, swing, kVt, kVoff, kDepletionRatio);
            const Dual<2> kept = EffectiveOverdrive(drive, swing, kVt, kVoff, kDepletionRatio,
                                                    OffsetGrowth(kVoff, kVt, n));
            // Central differences in long double: their error is some 1e-14 V at this step.
            const long double h = 1e-5;
            const double expected = Overdrive(vgst, n);
            const double byVgst = (Overdrive(vgst + h, n) - Overdrive(vgst - h, n)) / (2 * h);
            const double byN = (Overdrive(vgst, n + h) - Overdrive(vgst, n - h)) / (2 * h);
            for (const Dual<2>& overdrive : {direct, kept}) {
                // The value has no absolute floor, so even the 1.4e-21 V at vgst = -1.2, n = 1
                // must agree relatively; slopes that small fall under their 1e-13 floor.
                EXPECT_NEAR(overdrive.value, expected, 1e-14 * expected) << vgst << " " << n;
                EXPECT_NEAR(overdrive.partials[0], byVgst, 1e-6 * std::abs(byVgst) + 1e-13) << vgst;
                EXPECT_NEAR(overdrive.partials[1], byN, 1e-6 * std::abs(byN) + 1e-13) << vgst;
            }
        }
    }
}

}  // namespace
}  // namespace vorna::normal
