#include "engine/devices/basic/lines/lossy_line_kernels.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "base/numeric.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kPi = std::numbers::pi_v<Real>;
constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();

/// sqrt(2 pi x) exp(-x) I(x) of the given order, for large x.
Real AsymptoticBessel(int order, Real x) {
    Real sum = 1;
    Real term = 1;
    for (int k = 1; std::abs(term) > kEpsilon; ++k) {
        term *= (Square(2 * k - 1) - 4 * Square(order)) / (8 * k * x);
        sum += term;
    }
    return sum;
}

/// The weights of a kernel without delay, from its response to a unit ramp.
template <class RampResponse>
void WeighByRamp(std::span<const Real> times, Real now, RampResponse ramp,
                 std::vector<Real>& weights) {
    weights.resize(times.size());
    Real end = now;
    Real atEnd = 0;
    for (size_t i = times.size(); i-- > 0;) {
        const Real atStart = ramp(now - times[i]);
        weights[i] = (atStart - atEnd) / (end - times[i]);
        end = times[i];
        atEnd = atStart;
    }
}

/// The transfer kernels of an RLC line at a lag of at least its delay.
struct Transfer {
    Real currentImpulse;
    Real voltageImpulse;
    Real voltageStep;  ///< plus the attenuation of the wave front

    Transfer(const RlcKernels& line, Real lag) {
        const Real a = line.decayRate;
        const Real x = a * std::sqrt(std::max<Real>(Square(lag) - Square(line.delay), 0));
        const ScaledBessel bessel = ScaledBessel::At(x);
        const Real decay = std::exp(x - a * lag);
        currentImpulse = decay * a * a * line.delay * bessel.i1OverX;
        voltageImpulse = decay * a * (a * lag * bessel.i1OverX - bessel.i0);
        voltageStep = decay * bessel.i0;
    }
};

/// Whether a point half-way along changes the area under a curve by less than the tolerances.
bool IsStraight(Real span, Real start, Real middle, Real end, Real relative, Real absolute) {
    const Real coarse = span * (std::abs(start) + std::abs(end)) / 2;
    const Real fine = (coarse + span * std::abs(middle)) / 2;
    return std::abs(coarse - fine) < fine * relative + absolute;
}

}  // namespace

// Both functions share one power series, which matters: a run evaluates them once for every pair of
// its time points.
ScaledBessel ScaledBessel::At(Real x) {
    constexpr Real kAsymptoticFrom = 25;
    if (x >= kAsymptoticFrom) {
        const Real scale = 1 / std::sqrt(2 * kPi * x);
        return {scale * AsymptoticBessel(0, x), scale * AsymptoticBessel(1, x) / x};
    }
    ScaledBessel sums{0, 0};
    Real term = std::exp(-x);
    for (int k = 1; term > kEpsilon * sums.i0; ++k) {
        const Real half = Real{0.5} / k;
        sums.i0 += term;
        sums.i1OverX += term * half;
        term *= Square(x * half);
    }
    return sums;
}

void RlcKernels::Weigh(std::span<const Real> times, Real now, ConvolutionWeights& weights) const {
    const auto selfRamp = [this](Real lag) {
        const ScaledBessel bessel = ScaledBessel::At(decayRate * lag);
        return lag * (bessel.i0 + decayRate * lag * bessel.i1OverX - 1);
    };
    WeighByRamp(times, now, selfRamp, weights.self);

    // The transfer kernels have no closed ramp response; they too are taken as straight.
    const size_t arrived = std::ranges::lower_bound(times, now - delay) - times.begin();
    weights.current.resize(arrived);
    weights.voltage.resize(arrived);
    const Transfer front(*this, delay);
    Transfer atEnd = front;
    Real end = now - delay;
    Real currentStep = 0;
    for (size_t i = arrived; i-- > 0;) {
        const Transfer atStart(*this, now - times[i]);
        const Real span = end - times[i];
        weights.current[i] =
            currentStep + span * (2 * atEnd.currentImpulse + atStart.currentImpulse) / 6;
        weights.voltage[i] = (atEnd.voltageStep + atStart.voltageStep) / 2 - front.voltageStep;
        currentStep += span * (atEnd.currentImpulse + atStart.currentImpulse) / 2;
        end = times[i];
        atEnd = atStart;
    }
}

Real RlcKernels::SafeStep(Real relative, Real absolute) const {
    constexpr int kMostHalvings = 50;
    const Transfer start(*this, delay);
    Real span = 9 * delay;
    for (int halvings = 0; halvings < kMostHalvings; ++halvings, span /= 2) {
        const Transfer middle(*this, delay + span / 2);
        const Transfer end(*this, delay + span);
        const auto isStraight = [&](Real Transfer::*kernel) {
            return IsStraight(span, start.*kernel, middle.*kernel, end.*kernel, relative, absolute);
        };
        if (isStraight(&Transfer::currentImpulse) && isStraight(&Transfer::voltageImpulse)) break;
    }
    return span;
}

void RcKernels::Weigh(std::span<const Real> times, Real now, ConvolutionWeights& weights) const {
    const auto tail = [this](Real lag) { return std::erfc(std::sqrt(diffusionTime / (4 * lag))); };
    const auto bell = [this](Real lag) {
        return std::sqrt(lag / kPi) * std::exp(-diffusionTime / (4 * lag));
    };
    const Real root = std::sqrt(diffusionTime);

    const auto selfRamp = [&](Real lag) { return std::sqrt(4 * cByR * lag / kPi); };
    const auto currentRamp = [&](Real lag) {
        return (diffusionTime / 2 + lag) * tail(lag) - root * bell(lag);
    };
    const auto voltageRamp = [&](Real lag) {
        return std::sqrt(cByR) * (2 * bell(lag) - root * tail(lag));
    };
    WeighByRamp(times, now, selfRamp, weights.self);
    WeighByRamp(times, now, currentRamp, weights.current);
    WeighByRamp(times, now, voltageRamp, weights.voltage);
}

}  // namespace vorna::VORNA_SOLVER
