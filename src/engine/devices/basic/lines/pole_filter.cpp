/*
 * Advances one complex state per pole over steps of varying length. Prepare works from the last
 * accepted state and input without changing them, so a step can be retried; Accept relies on the
 * Prepare for the same step.
 */
#include "engine/devices/basic/lines/pole_filter.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// (exp(z) - 1 - z) / z^2, also where the difference would cancel.
Complex RampWeight(Complex z) {
    // The norm is the squared magnitude, so the series takes over at |z| of 0.01 and below.
    if (std::norm(z) > 1e-4) return (std::exp(z) - Real{1} - z) / (z * z);
    Complex sum = 1;
    for (int k = 8; k > 2; --k) sum = Real{1} + z * sum / static_cast<Real>(k);
    return sum / Real{2};
}

}  // namespace

PoleFilter::PoleFilter(const PoleFit& fit, Real input) : constant_(fit.constant), input_(input) {
    for (const PoleFit::Term& term : fit.terms)
        sections_.push_back({term, -term.residue * input / term.pole});
    // A zero step carries each state unchanged with zero gain, so Output works at once.
    Prepare(0);
}

void PoleFilter::Prepare(Real step) {
    gain_ = constant_;
    memory_ = 0;
    for (Section& section : sections_) {
        const Complex z = section.term.pole * step;
        const Complex ramp = RampWeight(z);
        const Complex level = Real{1} + z * ramp;  // (exp(z) - 1) / z
        const Complex area = section.term.residue * step;
        // The factor on the state equals exp(z).
        section.carried = (Real{1} + z * level) * section.state + area * (level - ramp) * input_;
        section.gain = area * ramp;
        gain_ += section.gain.real();
        memory_ += section.carried.real();
    }
}

void PoleFilter::Accept(Real input) {
    input_ = input;
    for (Section& section : sections_) section.state = section.carried + section.gain * input;
}

}  // namespace vorna::VORNA_SOLVER
