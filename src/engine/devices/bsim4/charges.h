/// The charges of a BSIM4 device: those of its channel by the chosen charge model, of the overlaps
/// of its gate, and of its junctions.
#pragma once

#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/bsim4/channel.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Of the whole device (all fingers), in the channel's own orientation; none for a negative xpart.
IntrinsicCharges<BiasDual> Bsim4IntrinsicCharges(const Bsim4Device& device, const Bsim4Channel& c,
                                                 const BiasDual& vds);

/// The charge of a junction's depletion layer at `v`, forward bias included.
struct DepletionTerm {
    Real capacitance = 0;  ///< at zero bias
    Real potential = 0;
    Real grading = 0;
};

template <class T>
T JunctionCharge(const std::array<DepletionTerm, 3>& terms, const T& v) {
    using std::exp;
    using std::log;
    using std::sqrt;
    if (v == 0) {
        Real capacitance = 0;
        for (const DepletionTerm& term : terms) capacitance += term.capacitance;
        return capacitance * v;
    }
    if (v > 0) {
        Real capacitance = 0;
        Real slope = 0;
        for (const DepletionTerm& term : terms) {
            capacitance += term.capacitance;
            slope += term.capacitance * term.grading / term.potential;
        }
        return v * (capacitance + 0.5 * slope * v);
    }
    T charge = 0;
    for (const auto& [c, potential, grading] : terms) {
        if (!(c > 0)) continue;
        const T arg = 1 - v / potential;
        // A grading of 1 gives the limit of the general form.
        if (grading == 1) {
            charge += -potential * c * log(arg);
            continue;
        }
        const T s = grading == 0.5 ? 1 / sqrt(arg) : exp(-grading * log(arg));
        charge += potential * c * (1 - arg * s) / (1 - grading);
    }
    return charge;
}

}  // namespace vorna::VORNA_SOLVER::bsim
