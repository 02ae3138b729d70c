/// The control logic of the QJX5521, a four-switch (buck-boost) controller, run as a state
/// machine in simulated time. It commands the four switches from its clock, the sensed current,
/// the feedback and the region of operation, and drives each gate once its dead time has passed.
#pragma once

#include <array>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER::chip {

/// The voltages that the logic senses, each from the reference terminal.
struct ChipInputs {
    Real run = 0;
    Real clock = 0;
    Real slope = 0;
    Real limit = 0;
    Real feedback = 0;
    Real regionSense = 0;
    Real currentSense = 0;  ///< (sense + minus sense -), before its gain
    Real bias = 0;
    Real supply = 0;
};

struct ChipState {
    std::array<bool, 4> gate{};     ///< the outputs G1 to G4
    std::array<bool, 4> command{};  ///< what the switches are told, C1 to C4
    bool clock = false;
    bool phase = false;  ///< which pair of switches the cycle starts with
    bool cycleStarted = false;
    bool thresholdCrossed = false;
    bool overvoltage = false;
    bool overvoltagePhase = false;
    bool currentSeen = false;  ///< the sensed current has come up to -0.15 in this cycle
    int skipCount = 0;
    int region = 0;  ///< 0 below the region threshold; 1 and 2 above it
    bool lowLimit = false;
    Real overvoltageStart = 0;
    std::array<Real, 4> commandOn{};  ///< when each command last turned on
    Real clockTime = 0;               ///< of the last clock transition

    /// Whether anything that the outputs or the next decisions depend on differs.
    bool Differs(const ChipState& other) const;
};

/// The time of the present point as the logic stamps it, and the step that it has taken.
struct ChipTime {
    Real time = 0;
    Real step = 0;      ///< the step to the present point
    Real lastStep = 0;  ///< the step as the solver last recorded it

    Real Now() const { return time - lastStep / 2; }
    Real Since(Real stamp) const { return step / 2 + time - stamp; }
};

ChipState ChipControlLogic(const ChipState& previous, const ChipInputs& in, const ChipTime& time);

}  // namespace vorna::VORNA_SOLVER::chip
