/*
 * Computes how a bead's impedance depends on frequency, finds its peak and orders part records by
 * these figures. A record is first reduced to a BeadCircuit, on which all the calculations work.
 * The peak has a closed form when there is no series loss; otherwise a search climbs from the
 * resonance in ever finer steps. Angular frequencies are used throughout, and only BeadPeak holds
 * hertz.
 */
#include "text_and_parts/library/parts/bead_impedance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/numeric.h"

namespace vorna {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Series loss moves the peak off the resonance. The search starts with a step of a quarter of the
/// peak's relative width, 1/Q, and halves it.
double PeakOfLossyBead(const BeadCircuit& bead, double resonance) {
    constexpr int kMostRefinements = 64;
    constexpr double kFinestStep = 1e-14;
    const double reactance = resonance * bead.inductance;
    const double seriesQ = reactance / bead.seriesResistance;
    const double parallelQ =
        bead.parallelResistance > 0 ? bead.parallelResistance / reactance : kInfinity;

    double omega = resonance;
    // The lower Q sets the width of the peak. With 10 and 40 the step starts at 0.05 and is halved
    // before use, so the first climb moves by 2.5 %.
    double step = 0.5 / std::min(seriesQ, parallelQ);
    for (int pass = 0; pass < kMostRefinements && step > kFinestStep; ++pass) {
        step /= 2;
        // Each pass goes on from the best point so far, so the finer step has only a short way
        // left to climb.
        omega = ClimbToImpedancePeak(bead, omega, step);
    }
    return omega;
}

int CompareAvailableFirst(std::optional<double> a, std::optional<double> b) {
    // Infinity stands in for a missing figure and so sorts behind every finite one.
    return CompareDoubles(a.value_or(kInfinity), b.value_or(kInfinity));
}

BeadPeak PeakOf(const PartRecord& bead) {
    return BeadPeakImpedance(BeadCircuit::Of(bead));
}

}  // namespace

BeadCircuit BeadCircuit::Of(const PartRecord& bead) {
    return {bead.value, bead.seriesResistance, bead.parallelResistance, bead.parallelCapacitance};
}

double BeadImpedanceAt(const BeadCircuit& bead, double omega) {
    const ComplexValue winding(std::max(bead.seriesResistance, 0.0), omega * bead.inductance);
    const ComplexValue shunt(bead.parallelResistance != 0 ? 1 / bead.parallelResistance : 0,
                             omega * bead.parallelCapacitance);
    // |1 / (1/winding + shunt)|, in a form that allows a winding without impedance.
    return std::abs(winding) / std::abs(1.0 + winding * shunt);
}

double BeadImpedanceAt100MHz(const BeadCircuit& bead) {
    return BeadImpedanceAt(bead, kTwoPi * 100e6);
}

double ClimbToImpedancePeak(const BeadCircuit& bead, double omega, double step) {
    // Every step counts one, and so does the turn downwards.
    constexpr int kLastCount = 100;
    const double factor = 1 + step;
    // Both directions share this count. After 10 steps upwards it is 11 and the turn makes it 12,
    // which leaves at most 89 steps downwards.
    int count = 1;
    const auto climb = [&](auto next) {
        for (double candidate = next(omega);
             BeadImpedanceAt(bead, candidate) > BeadImpedanceAt(bead, omega);
             candidate = next(candidate)) {
            omega = candidate;
            if (count++ >= kLastCount) return false;
        }
        return true;
    };
    if (!climb([factor](double w) { return w * factor; }) || count++ >= kLastCount) return omega;
    climb([factor](double w) { return w / factor; });
    return omega;
}

BeadPeak BeadPeakImpedance(const BeadCircuit& bead) {
    std::optional<double> shunt;
    if (bead.parallelResistance > 0) shunt = bead.parallelResistance;
    if (bead.parallelCapacitance <= 0 || bead.inductance <= 0) return {shunt, std::nullopt};

    const double resonance = 1 / std::sqrt(bead.inductance * bead.parallelCapacitance);
    // Without series loss the inductance and capacitance cancel at the resonance, which leaves the
    // parallel resistance as the peak. For 1 uH and 1 pF that is at 1e9 rad/s, about 159 MHz.
    // Returning here also keeps a zero resistance out of the division for the series Q.
    if (bead.seriesResistance <= 0) return {shunt, resonance / kTwoPi};

    const double omega = PeakOfLossyBead(bead, resonance);
    return {BeadImpedanceAt(bead, omega), omega / kTwoPi};
}

int CompareBeadsAt100MHz(const PartRecord& a, const PartRecord& b) {
    return CompareDoubles(BeadImpedanceAt100MHz(BeadCircuit::Of(a)),
                          BeadImpedanceAt100MHz(BeadCircuit::Of(b)));
}

int CompareBeadsByPeakImpedance(const PartRecord& a, const PartRecord& b) {
    return CompareAvailableFirst(PeakOf(a).impedance, PeakOf(b).impedance);
}

int CompareBeadsByPeakFrequency(const PartRecord& a, const PartRecord& b) {
    return CompareAvailableFirst(PeakOf(a).frequency, PeakOf(b).frequency);
}

}  // namespace vorna
