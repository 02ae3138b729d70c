/*
 * Checks the charge and slope that JunctionDepletion computes for three depletion terms against
 * their closed-form equations. Reverse sums those equations in long double, and the test compares
 * by ratio, so 1e-12 is a relative tolerance. The junctions vary which terms share a potential or
 * a grading, leave some terms without capacitance, and include the logarithmic case m = 1.
 */
#include "engine/devices/bsim4/junction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::normal {
namespace {

using bsim::DepletionTerm;
using bsim::JunctionDepletion;

struct ChargeAndCapacitance {
    long double charge = 0;
    long double capacitance = 0;
};

/// Each term under reverse bias as its equation gives it:
///     pb c (1 - (1 - v / pb)^(1 - m)) / (1 - m),  or -pb c ln(1 - v / pb) for m = 1,
/// whose slope is c (1 - v / pb)^-m.
ChargeAndCapacitance Reverse(const std::array<DepletionTerm, 3>& terms, long double v) {
    ChargeAndCapacitance sum;
    for (const auto& [c, pb, m] : terms) {
        const long double arg = 1 - v / pb;
        // The power form would divide zero by zero at m = 1, so that grading takes the logarithm.
        sum.charge +=
            m == 1 ? -pb * c * std::log(arg) : pb * c * (1 - std::pow(arg, 1 - m)) / (1 - m);
        sum.capacitance += c * std::pow(arg, -m);
    }
    return sum;
}

TEST(Bsim4JunctionDepletion, ReverseChargeFollowsEachTermsEquation) {
    const struct {
        std::string what;
        std::array<DepletionTerm, 3> terms;
    } kJunctions[] = {
        {"gate edge alone", {{{0, 1, 0.5}, {0, 1, 0.33}, {2e-15, 1, 0.33}}}},
        {"sidewall and gate edge alike", {{{5e-15, 1, 0.5}, {1e-15, 1, 0.33}, {2e-15, 1, 0.33}}}},
        {"one potential, three gradings",
         {{{5e-15, 0.8, 0.4}, {1e-15, 0.8, 1}, {2e-15, 0.8, 0.3}}}},
        {"three potentials", {{{5e-15, 0.9, 0.4}, {1e-15, 0.7, 1}, {2e-15, 1.1, 0.3}}}},
    };
    for (const auto& [what, terms] : kJunctions) {
        SCOPED_TRACE(what);
        const JunctionDepletion depletion(terms);
        // Zero bias is left out because the exact charge vanishes there and could not serve as a
        // divisor.
        for (const double v : {-0.01, -0.3, -1.0, -3.3, -20.0}) {
            SCOPED_TRACE(v);
            const Sloped charge = depletion.Charge(Varying(v));
            const ChargeAndCapacitance exact = Reverse(terms, v);
            EXPECT_NEAR(charge.value / exact.charge, 1, 1e-12);
            EXPECT_NEAR(charge.partials[0] / exact.capacitance, 1, 1e-12);
        }
    }
}

}  // namespace
}  // namespace vorna::normal
