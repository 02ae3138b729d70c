/*
 * Exercises the core model directly, without a netlist. Magnetisation follows a field through
 * MoveTo and reports its density, while HystereticCore works in winding current and flux linkage.
 * Evaluate is a trial that leaves the history alone, and Advance commits a current, so the order
 * of the two decides which branch a result lies on.
 */
#include "engine/devices/basic/magnetics/hysteretic_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vorna::VORNA_SOLVER {
namespace {

constexpr CoreMaterial kFerrite{40, 0.4, 0.2, kVacuumPermeability};
constexpr CoreGeometry kRing{.area = 1e-4, .pathLength = 0.05, .turns = 50};
constexpr CoreGeometry kGappedRing{
    .area = 1e-4, .pathLength = 0.05, .gapLength = 1e-4, .turns = 50};

TEST(HystereticCore, SaturatesAndKeepsItsRemanenceInEitherDirection) {
    for (const Real sign : {1, -1}) {
        HystereticCore core(kFerrite, kRing);
        EXPECT_NEAR(core.Inductance(), 12.506e-3, 1e-6);
        EXPECT_NEAR(core.Evaluate(sign).value, sign * 1.929e-3, 1e-6);
        EXPECT_EQ(core.Evaluate(0).value, 0) << "a trial must leave no history";
        core.Advance(sign);
        // The committed peak leaves flux behind: close to 0.2 T * 1e-4 * 50 turns = 1 mVs.
        EXPECT_NEAR(core.Evaluate(0).value, sign * 0.997e-3, 1e-6);
    }
}

TEST(HystereticCore, AMinorLoopClosesWhereItsBranchLeftTheAnhystereticCurve) {
    for (const Real peak : {20, 100, -20, -100}) {  // below and above the coercive force
        SCOPED_TRACE(peak);
        Magnetisation state(kFerrite);
        state.MoveTo(peak);
        const Real atPeak = state.Density().value;
        state.MoveTo(0.6 * peak);
        const Real onTheWayDown = state.Density().value;
        state.MoveTo(0.2 * peak);
        state.MoveTo(0.6 * peak);
        EXPECT_LE(std::abs(state.Density().value), std::abs(onTheWayDown)) << "crossed its branch";
        // Stops a billionth short of the peak, so the field is still inside the loop when the
        // densities are compared.
        state.MoveTo(peak * (1 - 1e-9));
        EXPECT_NEAR(state.Density().value, atPeak, 1e-8);
    }
}

TEST(HystereticCore, FluxIsContinuousAndTheInductanceIsItsSlopeWhateverTheHistory) {
    std::mt19937 random(3);
    std::uniform_real_distribution<Real> unit(-1, 1);
    for (const CoreGeometry& geometry : {kRing, kGappedRing}) {
        HystereticCore core(kFerrite, geometry);
        Real current = 0;
        Real flux = 0;
        for (int move = 0; move < 2000; ++move) {
            SCOPED_TRACE(move);
            // Moves range from about 3 mA to 0.3 A in scale, and the pull of a twentieth towards
            // zero keeps the current within some 6 A.
            const Real step = unit(random) * std::pow(10, -1.5 + unit(random)) - current / 20;
            // A tiny trial in the direction of the coming move must find the flux of the last one,
            // even where the move reverses and opens a new branch.
            ASSERT_NEAR(core.Evaluate(current + 1e-9 * step).value, flux, 1e-10);
            current += step;
            const FluxLinkage linkage = core.Evaluate(current);
            // The nudge has the sign of the step; one the other way would be a reversal.
            const Real nudge = 1e-5 * step;
            const Real slope = (core.Evaluate(current + nudge).value - linkage.value) / nudge;
            ASSERT_NEAR(slope / linkage.inductance, 1, 1e-3);
            core.Advance(current);
            flux = linkage.value;
        }
    }
}

TEST(HystereticCore, ComesBackFromAFieldSoStrongThatTheBranchesCoincide) {
    Magnetisation state(kFerrite);
    for (const Real field : {1e13, 10.0, 20.0, 0.0}) state.MoveTo(field);
    EXPECT_NEAR(state.Density().value, kFerrite.remanence, 0.02);
}

TEST(HystereticCore, AWideGapAloneSetsTheInductance) {
    const HystereticCore core(kFerrite, {1e-4, 0.05, 0.02, 50});
    // This is 15.7 uH, against 12.5 mH without a gap, so the core shifts the result by about
    // 0.13%, within the tolerance.
    const Real ofTheGap = 50 * 50 * 1e-4 * kVacuumPermeability / 0.02;
    EXPECT_NEAR(core.Evaluate(10).value / (10 * ofTheGap), 1, 2e-3);
}

}  // namespace
}  // namespace vorna::VORNA_SOLVER
