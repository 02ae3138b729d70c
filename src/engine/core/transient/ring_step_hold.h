/// Holds the trapezoidal rule's step through a ring that its steps resolve. The rule's error in
/// the energy of a curved charge, such as a junction's depletion charge, is odd in the change of
/// the charge over a step, so over a cycle of a ring it cancels only where the steps of the
/// falling half mirror those of the rising half. Truncation led by such a charge sets each step
/// from the error of the one before, and so takes different steps on the two halves, which pumps
/// energy into a lightly damped ring until it grows far beyond its physical size. At a steady step
/// the error cancels, and the ring decays as it should.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class RingStepHold {
public:
    /// After an accepted step of the trapezoidal rule, whose truncation allows `limit` next, set
    /// by the state `slot` (-1 where no state set it), which changed by `change` over the step:
    /// the step to take next. While that state swings to and fro, at least two steps each way,
    /// that is the step held before, or the shortest limit of the last period and a half where
    /// that is shorter, or longer by a quarter: the step grows only once the limit has stayed
    /// well above it for that long. Elsewhere it is the limit itself.
    Real Next(Real limit, int slot, Real change);
    /// Forgets the past, at a corner or a step of backward Euler, which end any hold.
    void Reset() {
        seen_ = 0;
        turns_ = 0;
        slot_ = -1;
        held_ = 0;
    }

private:
    /// Ends a hold: the limit stands.
    Real Release(Real limit) {
        held_ = 0;
        return limit;
    }
    /// The limits of the last steps: a ring is held while it has turned four times within them.
    static constexpr uint64_t kWindow = 64;
    std::array<Real, kWindow> limits_{};
    uint64_t seen_ = 0;  ///< steps since the last reset
    /// The steps after which the state that set the limit last turned back, the latest last, and
    /// how many of them are known.
    std::array<uint64_t, 4> turnAt_{};
    int turns_ = 0;
    int slot_ = -1;    ///< the state that set the last limit
    Real change_ = 0;  ///< and its change over that step
    Real held_ = 0;    ///< the step held, 0 if none
};

}  // namespace vorna::VORNA_SOLVER
