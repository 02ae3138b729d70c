/*
 * Computes the pulse, sine, exponential and frequency-modulated curves of the sources. Each
 * constructor turns the card's list of numbers into fields and fills in what is absent, and the
 * curve is then a pure function of time with no state between calls. Besides the value, a curve
 * reports how long a step may be and where its slope jumps, using infinity for "no limit" and "no
 * more corners".
 */
#include "engine/devices/basic/sources/waveform.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vorna::VORNA_SOLVER {
namespace {

Real At(std::span<const Real> numbers, std::size_t index, Real ifMissing = 0) {
    return index < numbers.size() ? numbers[index] : ifMissing;
}

// Treats a missing number and a zero alike. The direct index is in range, because At returns 0 for
// a number that is not there.
Real NonzeroAt(std::span<const Real> numbers, std::size_t index, Real otherwise) {
    return At(numbers, index) != 0 ? numbers[index] : otherwise;
}

/// The first of the ascending `instants` that is later than `time`, or infinity.
Real FirstAfter(Real time, std::initializer_list<Real> instants) {
    // Strictly later, so that a caller standing on a corner gets the one after it and not the same
    // one again.
    const auto found = std::ranges::find_if(instants, [time](Real t) { return t > time; });
    return found == instants.end() ? kInfinity : *found;
}

/// sin(2 pi `frequency` t + `phase`). The long double library reduces an angle of many turns by
/// a thousand instructions a call, so there the whole quarter turns are taken off first, exactly,
/// and the sine or cosine of at most an eighth of a turn is left. A double's reduction is cheap.
Real SineAt(Real frequency, Real t, Real phase) {
    if constexpr (std::is_same_v<Real, double>) {
        return std::sin(kTwoPi * frequency * t + phase);
    } else {
        const Real turns = frequency * t + phase / kTwoPi;
        // For 2.3 turns this is 9 quarters, which leaves 0.05 of a turn. The quadrant is 9 - 8 =
        // 1, and the cosine of 0.05 turns equals the sine of 2.3. `floor` keeps the quadrant
        // between 0 and 3 for negative angles as well.
        const Real quarters = std::nearbyint(4 * turns);
        const Real angle = kTwoPi * (turns - quarters / 4);
        const Real quadrant = quarters - 4 * std::floor(quarters / 4);
        if (quadrant == 0) return std::sin(angle);
        if (quadrant == 1) return std::cos(angle);
        if (quadrant == 2) return -std::sin(angle);
        return -std::cos(angle);
    }
}

/// The longest step on a sinusoid, in periods. Integration and the straight lines between the
/// points then each cost its amplitude (2 pi / 100)² / 12, or 0.03%.
constexpr Real kSinusoidStep = 0.01;

class Pulse final : public Waveform {
public:
    // A nonzero period proves that number 5 exists, and a periodic pulse keeps an on-time of 0.
    // Without a period an on-time of 0 or none means that the pulse stays on. A cycle count
    // between 0 and 1 is raised to one full cycle.
    Pulse(std::span<const Real> numbers, Real printStep)
        : initial_(At(numbers, 0)),
          pulsed_(At(numbers, 1)),
          delay_(At(numbers, 2)),
          rise_(NonzeroAt(numbers, 3, printStep)),
          fall_(NonzeroAt(numbers, 4, printStep)),
          period_(NonzeroAt(numbers, 6, kInfinity)),
          onTime_(IsPeriodic() ? numbers[5] : NonzeroAt(numbers, 5, kInfinity)),
          duration_(At(numbers, 7) > 0 ? std::max<Real>(numbers[7], 1) * period_ : kInfinity) {}

    Real ValueAt(Real time) const override {
        Real t = time - delay_;
        if (t > duration_) return initial_;
        // Folds the time into the first cycle; an infinite period is never exceeded. With a rise
        // of 1, an on-time of 3, a fall of 1 and a period of 10, a `t` of 24.5 becomes 4.5,
        // halfway down the fall.
        if (t > period_) t -= period_ * std::trunc(t / period_);

        if (t <= 0 || t >= rise_ + onTime_ + fall_) return initial_;
        if (t < rise_) return initial_ + t * (pulsed_ - initial_) / rise_;
        if (t <= rise_ + onTime_) return pulsed_;
        return pulsed_ + (t - rise_ - onTime_) * (initial_ - pulsed_) / fall_;
    }

    Real NextCorner(Real time) const override {
        if (time < delay_) return delay_;
        const Real end = delay_ + duration_;
        if (time >= end) return kInfinity;
        if (!IsPeriodic()) return CornerOfCycle(delay_, time);

        // Rounding can put a time at the start of a cycle into the one before it.
        const Real cycle = std::floor((time - delay_) / period_);
        Real corner = CornerOfCycle(delay_ + cycle * period_, time);
        if (corner == kInfinity) corner = CornerOfCycle(delay_ + (cycle + 1) * period_, time);
        // The train can end before the corner that was found, and its end is then the corner.
        return std::min(corner, end);
    }

private:
    bool IsPeriodic() const { return period_ != kInfinity; }

    // Offsets are capped at the period, because a pulse that is longer than its cycle is cut off
    // there. A rise of 1, an on-time of 2, a fall of 3 and a period of 4 give 1, 3, 4 and 4, still
    // in the ascending order that FirstAfter needs.
    Real CornerOfCycle(Real start, Real time) const {
        const auto at = [&](Real offset) { return start + std::min(offset, period_); };
        return FirstAfter(
            time, {at(rise_), at(rise_ + onTime_), at(rise_ + onTime_ + fall_), at(period_)});
    }

    Real initial_;
    Real pulsed_;
    Real delay_;
    Real rise_;
    Real fall_;
    // Must stay declared before `onTime_` and `duration_`, whose initializers read it.
    Real period_;
    Real onTime_;
    Real duration_;  ///< Of the whole train.
};

class Sine final : public Waveform {
public:
    // The phase comes in degrees and is kept in radians. The length comes in cycles: 5 cycles at 1
    // kHz last 5 ms, counted from the delay.
    explicit Sine(std::span<const Real> numbers)
        : offset_(At(numbers, 0)),
          amplitude_(At(numbers, 1)),
          frequency_(At(numbers, 2)),
          delay_(At(numbers, 3)),
          damping_(At(numbers, 4)),
          phase_(At(numbers, 5) * kPi / 180),
          duration_(At(numbers, 6) > 0 ? numbers[6] / frequency_ : kInfinity) {}

    Real ValueAt(Real time) const override {
        const Real t = time - delay_;
        // Until the delay is over the curve rests at its starting phase, so a phase of 90 degrees
        // waits at offset plus amplitude.
        if (t <= 0) return offset_ + amplitude_ * std::sin(phase_);
        if (t >= duration_) return offset_;
        const Real envelope = damping_ == 0 ? 1 : std::exp(-t * damping_);
        return offset_ + amplitude_ * SineAt(frequency_, t, phase_) * envelope;
    }

    Real StepLimit(Real time) const override {
        const Real t = time - delay_;
        const Real decay = t * damping_;
        if (t < 0 || t >= duration_ || decay >= 30 || frequency_ == 0) return kInfinity;
        // An undamped 1 kHz sine gets steps of 10 us. After ten time constants of damping less
        // than 0.005% of the amplitude is left, and a tenth of a period will do.
        return (decay >= 10 ? Real{0.1} : kSinusoidStep) / std::abs(frequency_);
    }

    /// Without this corner one long step could pass over the whole of a delayed burst.
    Real NextCorner(Real time) const override { return FirstAfter(time, {delay_}); }

private:
    Real offset_;
    Real amplitude_;
    Real frequency_;
    Real delay_;
    Real damping_;
    Real phase_;
    Real duration_;
};

class Exponential final : public Waveform {
public:
    // A start of 0 for the rise is kept, while a start of 0 for the fall is replaced by one print
    // step after the rise. `rise_` must be declared before `fall_`, which reads it.
    Exponential(std::span<const Real> numbers, Real printStep)
        : initial_(At(numbers, 0)),
          swing_(At(numbers, 1) - initial_),
          rise_{At(numbers, 2, printStep), NonzeroAt(numbers, 3, printStep)},
          fall_{NonzeroAt(numbers, 4, rise_.start + printStep), NonzeroAt(numbers, 5, printStep)} {}

    Real ValueAt(Real time) const override {
        if (time <= rise_.start) return initial_;
        // The fall is a second exponential taken off the first, so the curve has no jump even if
        // the rise is unfinished when it starts. Both progress values tend to 1, which brings the
        // curve back to `initial_`.
        return initial_ + swing_ * (rise_.Progress(time) - fall_.Progress(time));
    }

    Real StepLimit(Real time) const override {
        if (time < rise_.start) return kInfinity;
        if (time <= fall_.start) {
            const Real age = rise_.Age(time);
            // With a time constant of 1 us the limit is 0.1 us up to an age of 5, then 0.2 us, and
            // 10 us from an age of 30, where the curve is practically flat.
            return rise_.timeConstant * (age < 5 ? 0.1 : age < 30 ? 0.2 : 10);
        }
        const Real age = fall_.Age(time);
        return age >= 100 ? kInfinity : fall_.timeConstant * (age < 10 ? 0.2 : age < 30 ? 1 : 30);
    }

    Real NextCorner(Real time) const override {
        return FirstAfter(time, {rise_.start, fall_.start});
    }

private:
    struct Edge {
        Real start;
        Real timeConstant;

        Real Age(Real time) const { return (time - start) / timeConstant; }
        // `expm1` keeps the digits that 1 - exp(-x) would lose just after the start. One time
        // constant gives about 0.63.
        Real Progress(Real time) const { return time > start ? -std::expm1(-Age(time)) : 0; }
    };

    Real initial_;
    Real swing_;
    Edge rise_;
    Edge fall_;
};

class FrequencyModulated final : public Waveform {
public:
    explicit FrequencyModulated(std::span<const Real> numbers)
        : offset_(At(numbers, 0)),
          amplitude_(At(numbers, 1)),
          carrier_(At(numbers, 2)),
          index_(At(numbers, 3)),
          signal_(At(numbers, 4)) {}

    Real ValueAt(Real time) const override { return offset_ + amplitude_ * std::sin(Angle(time)); }

    Real StepLimit(Real time) const override {
        if (carrier_ == 0) return kInfinity;
        // At a peak the cosine is 0 and the limit is 0.0075 of a carrier period. Once the cosine
        // exceeds 0.05 in size, the general limit of 0.01 is the smaller one and applies.
        const Real shorterAtPeaks = 0.05 * (std::abs(std::cos(Angle(time))) + 0.15);
        return std::min(shorterAtPeaks, kSinusoidStep) / std::abs(carrier_);
    }

private:
    // `index_` is the largest phase deviation from the plain carrier, in radians.
    Real Angle(Real t) const {
        return kTwoPi * carrier_ * t + index_ * std::sin(kTwoPi * signal_ * t);
    }

    Real offset_;
    Real amplitude_;
    Real carrier_;
    Real index_;
    Real signal_;
};

}  // namespace

std::unique_ptr<Waveform> MakePulse(std::span<const Real> numbers, Real printStep) {
    return std::make_unique<Pulse>(numbers, printStep);
}

std::unique_ptr<Waveform> MakeSine(std::span<const Real> numbers) {
    return std::make_unique<Sine>(numbers);
}

std::unique_ptr<Waveform> MakeExponential(std::span<const Real> numbers, Real printStep) {
    return std::make_unique<Exponential>(numbers, printStep);
}

std::unique_ptr<Waveform> MakeFrequencyModulated(std::span<const Real> numbers) {
    return std::make_unique<FrequencyModulated>(numbers);
}

}  // namespace vorna::VORNA_SOLVER
