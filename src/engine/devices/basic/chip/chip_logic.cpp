/*
 * Computes the controller's next state from the previous one, the sensed voltages and the time,
 * without keeping anything itself, so a caller can try a step and discard the result. Clock edges
 * choose which switches are commanded, and while the clock is high the sensed current may change
 * that choice. The overvoltage guard then overrides the commands, and only after it do the gates
 * follow them. The region is updated last, so each call decides with the region found by the call
 * before.
 */
#include "engine/devices/basic/chip/chip_logic.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER::chip {
namespace {

constexpr Real kDeadTime = 8e-8;
constexpr Real kBlanking = 1.8e-7;
constexpr Real kDelay = 2e-7;
constexpr Real kCurrentSenseGain = 10.8;
constexpr Real kOvervoltage = 0.86;

using Commands = std::array<bool, 4>;
// Index k stands for switch k + 1, here and in the gate and command arrays.
constexpr Commands kPairOf2And4 = {false, true, false, true};
constexpr Commands kPairOf1And3 = {true, false, true, false};
constexpr Commands kOnly2 = {false, true, false, false};
constexpr Commands kPairOf1And4 = {true, false, false, true};
constexpr Commands kOnly4 = {false, false, false, true};

void Clear(ChipState& s) {
    s.gate = {};
    s.command = {};
    // With the stored clock low, a clock input that is already high counts as a rising edge on the
    // next running call, which starts a new cycle with switches 2 and 4.
    s.phase = s.thresholdCrossed = s.clock = false;
    s.skipCount = 0;
    s.overvoltage = s.overvoltagePhase = s.lowLimit = s.currentSeen = false;
}

struct Sensed {
    Real is;     ///< the sensed current, scaled
    Real limit;  ///< with its foldback at low feedback
    Real slope;  ///< the compensation ramp
};

Sensed Sense(const ChipInputs& in) {
    Real limit = in.limit;
    if (in.feedback < 0.56 && in.bias >= 2.4) {
        // The factors give 2.4 at a feedback of 0.56 and fall in proportion: 0.28 gives 1.2, and
        // below about 0.187 the floor of 0.8 holds. Folding can only lower the limit.
        const Real folded = std::max<Real>(0.8, in.feedback * 1.7857142857142856 * 2.4);
        if (folded < in.limit) limit = folded;
    }
    // Squaring would turn a negative input into a positive ramp, hence the test. An input of 0.6
    // gives 0.2.
    const Real slope = in.slope > 0 ? 0.5555555555555555 * in.slope * in.slope : 0;
    return {in.currentSense * kCurrentSenseGain, limit, slope};
}

void OnClockRise(ChipState& s, const ChipState& prev, Real now) {
    s.clockTime = now;
    // The phase flips only if the current was already past its threshold at the first comparison
    // of a cycle. Otherwise the next cycle starts with the same pair.
    if (prev.thresholdCrossed) {
        s.thresholdCrossed = false;
        s.phase = !s.phase;
        s.lowLimit = false;
    }
    if (!s.phase) {
        s.command = kPairOf2And4;
    } else if (s.region != 1 || !s.lowLimit) {
        s.command = kPairOf1And3;
    } else {
        s.command = kOnly2;
    }
    s.cycleStarted = s.currentSeen = false;
}

// Uses currentSeen and the commands left by the high half of the clock, so both must be read
// before they are reset. In region 2 with the phase set, the commands carry over unchanged.
void OnClockFall(ChipState& s, Real now) {
    s.clockTime = now;
    if (!s.phase) {
        s.command = s.region == 1 && s.currentSeen ? kOnly4 : kPairOf1And4;
    } else if (s.region == 0) {
        s.command = kPairOf1And4;
    } else if (s.region == 1) {
        s.command = !s.lowLimit && s.command[2] ? kPairOf1And4 : kOnly2;
    }
    s.cycleStarted = s.currentSeen = false;
    if (!s.lowLimit || !s.phase) {
        // Every tenth counted fall swaps one switch: 3 replaces 4, or 2 replaces 1 when the phase
        // is set. A count of 9 becomes 10, passes the test and restarts at 0.
        if (++s.skipCount > 9) {
            s.skipCount = 0;
            if (!s.phase) {
                s.command[2] = true;
                s.command[3] = false;
            } else {
                s.command[0] = false;
                s.command[1] = true;
            }
        }
    }
}

/// The second half of a cycle that began with switches 1 and 3: ends it once the current has
/// come down to its threshold.
void EndDownPhase(ChipState& s, const ChipState& prev, const Sensed& x, Real elapsed) {
    if (elapsed < kDelay + kDeadTime) return;
    // The same as is >= limit - slope - 0.75: a limit of 1.5 and a ramp of 0.2 put the threshold
    // at 0.55.
    const bool down = x.is + x.slope - x.limit + 0.75 >= 0;
    s.cycleStarted = true;
    if (!down) return;
    if (!prev.cycleStarted) s.thresholdCrossed = true;
    s.command[2] = false;
    s.command[3] = true;
}

void WhileClockHigh(ChipState& s, const ChipState& prev, const ChipInputs& in, const Sensed& x,
                    Real elapsed) {
    // The same as is >= 0.7 - limit - slope, or -1.0 for a limit of 1.5 and a ramp of 0.2.
    const bool up = x.is + x.limit + x.slope - 0.7 >= 0;
    const auto endUpPhase = [&] {
        // The previous state tells whether this is the first comparison since the clock edge. A
        // later crossing still switches, but does not mark the cycle for a change of phase.
        if (!prev.cycleStarted) s.thresholdCrossed = true;
        s.command[0] = true;
        s.command[1] = false;
    };
    if (!s.phase) {
        switch (s.region) {
            case 0:
                if (elapsed < kBlanking + kDeadTime) return;
                s.cycleStarted = true;
                if (up) endUpPhase();
                return;
            case 1:
                if (elapsed < kBlanking) return;
                // This check opens after 1.8e-7 s, ahead of the threshold comparison at 4.4e-7 s,
                // so switch 2 can turn off early. The flag also makes the falling edge choose
                // switch 4 alone.
                if (x.is >= -0.15) {
                    s.currentSeen = true;
                    s.command[1] = false;
                } else if (s.currentSeen) {
                    s.command[1] = false;
                }
                if (elapsed < 2 * kBlanking + kDeadTime) return;
                if (up) endUpPhase();
                s.cycleStarted = true;
                if (x.is > 0) s.command[1] = false;
                return;
            default:
                if (elapsed < kBlanking + kDeadTime) return;
                if (up && !prev.cycleStarted) {
                    s.thresholdCrossed = true;
                    if (in.limit < 1.2) s.command[3] = false;
                }
                if (up) {
                    s.command[0] = true;
                    s.command[1] = false;
                }
                s.cycleStarted = true;
                if (x.is > 0.05) s.command[1] = false;
                return;
        }
    }
    switch (s.region) {
        case 0: return EndDownPhase(s, prev, x, elapsed);
        case 2: {
            if (elapsed < kDelay + kDeadTime) return;
            s.cycleStarted = true;
            const bool down = x.is + x.slope - x.limit + 0.75 >= 0;
            if (!down) return;
            if (!prev.cycleStarted) s.thresholdCrossed = true;
            s.command[2] = false;
            s.command[3] = in.limit > 1.2;
            return;
        }
        default:
            // Two levels give hysteresis: the flag sets below 1.05 and clears above 1.1, so a
            // limit of 1.07 leaves it as it was.
            if (prev.lowLimit && in.limit > 1.1) s.lowLimit = false;
            if (!prev.lowLimit && in.limit < 1.05) s.lowLimit = true;
            if (prev.lowLimit) return;
            if (s.lowLimit) {
                s.command = kOnly2;
                s.skipCount = 0;
            } else if (prev.gate[2] && prev.command[2]) {
                EndDownPhase(s, prev, x, elapsed);
            }
            return;
    }
}

void GuardOvervoltage(ChipState& s, const ChipState& prev, const Sensed& x, Real feedback,
                      const ChipTime& time) {
    if (feedback > kOvervoltage) {
        s.overvoltage = true;
        if (!prev.overvoltage) {
            s.phase = s.overvoltagePhase = false;
            s.command = kPairOf2And4;
            s.overvoltageStart = time.Now();
            s.lowLimit = false;
            return;
        }
        // The pairs alternate only after 2.6e-7 s with the present pair, and only once the scaled
        // current reaches 1.3. The stamp is renewed at each swap.
        if (time.Since(s.overvoltageStart) >= kBlanking + kDeadTime && x.is >= 1.3) {
            s.overvoltagePhase = !s.overvoltagePhase;
            s.overvoltageStart = time.Now();
        }
        s.command = s.overvoltagePhase ? kPairOf1And3 : kPairOf2And4;
        s.lowLimit = false;
    } else if (prev.overvoltage) {
        s.overvoltage = false;
        // On leaving overvoltage, the switches move on to the second half of the cycle for the
        // current phase.
        if (!s.phase) {
            s.command[2] = false;
            s.command[3] = true;
        } else {
            s.command[0] = true;
            s.command[1] = false;
        }
    } else {
        s.overvoltage = false;
    }
}

/// A gate follows its command once the dead time since the command has passed.
void DriveGates(ChipState& s, const ChipState& prev, const ChipTime& time) {
    for (size_t k = 0; k < 4; ++k) {
        // Only a change from off to on is stamped, so a command that stays on keeps its age, while
        // one that drops turns its gate off at once. Switch 2 waits 2.6e-7 s instead of 8e-8 s in
        // region 1 with the phase clear.
        if (s.command[k] && !prev.command[k]) s.commandOn[k] = time.Now();
        Real wait = kDeadTime;
        if (k == 1 && s.region == 1 && !s.phase) wait += kBlanking;
        s.gate[k] = s.command[k] && time.Since(s.commandOn[k]) >= wait;
    }
}

int RegionOf(const ChipInputs& in) {
    if (in.regionSense < 0.8) return 0;
    // With a supply of 5, a sense voltage of 3 gives region 1 and one of 4.2 or more gives region
    // 2. The test for region 0 comes first and wins at low supplies.
    return in.supply - 0.8 <= in.regionSense ? 2 : 1;
}

}  // namespace

// The threshold flag is not compared: whenever it gets set, cycleStarted turns on in the same call
// and shows the difference.
bool ChipState::Differs(const ChipState& other) const {
    return gate != other.gate || command != other.command || clock != other.clock ||
           cycleStarted != other.cycleStarted || region != other.region ||
           lowLimit != other.lowLimit || overvoltage != other.overvoltage ||
           overvoltagePhase != other.overvoltagePhase || currentSeen != other.currentSeen;
}

ChipState ChipControlLogic(const ChipState& prev, const ChipInputs& in, const ChipTime& time) {
    ChipState s = prev;
    const Sensed x = Sense(in);
    if (in.run < 0.5) {
        Clear(s);
    } else {
        s.clock = in.clock > 0.5;
        if (s.clock && !prev.clock) {
            OnClockRise(s, prev, time.Now());
        } else if (!s.clock && prev.clock) {
            OnClockFall(s, time.Now());
        } else if (s.clock) {
            WhileClockHigh(s, prev, in, x, time.Since(s.clockTime));
        }
        GuardOvervoltage(s, prev, x, in.feedback, time);
        DriveGates(s, prev, time);
    }
    s.region = RegionOf(in);
    // A change of region discards the commands and gates just computed, so all four switches are
    // off for this point.
    if (s.region != prev.region) Clear(s);
    return s;
}

}  // namespace vorna::VORNA_SOLVER::chip
