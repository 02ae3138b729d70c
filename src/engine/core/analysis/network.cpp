/*
 * Computes the S, Y, Z and H parameters of a two-port and the impedances at its ports. The
 * constructor settles the ports and their reference resistances. For each frequency, Measure has
 * Respond drive the input and then the output, and derives every matrix from the two resulting
 * states. Respond solves with the matrix as it stands, so the caller must have factored it for the
 * frequency. Offers and Measure list the same quantities in the same order, and without an output
 * only the input impedance and admittance remain.
 */
#include "engine/core/analysis/network.h"

#include <array>

namespace vorna::VORNA_SOLVER {
namespace {

/// One quantity at the input and one at the output.
using PortPair = std::array<Complex, 2>;

/// A ratio that does not exist comes out huge but finite, so that it can be plotted.
Complex Ratio(Complex numerator, Complex denominator) {
    // Only an exact zero is replaced, so 1 over 0 gives 1e30.
    return numerator / (denominator == Complex() ? Complex(1e-30) : denominator);
}

/// Appends m11, m12, m21, m22 of the matrix that turns `cause` into `effect` in both states.
void AppendMatrix(std::vector<Complex>& values, const std::array<PortPair, 2>& effect,
                  const std::array<PortPair, 2>& cause) {
    const auto& [a, b] = cause;
    // Each row of the matrix follows from two equations by Cramer's rule. For causes (2, 0) and
    // (0, 4) with effects 6 and 8 in row 0, the determinant is 8, m11 is 6 * 4 / 8 = 3 and m12 is
    // 8 * 2 / 8 = 2.
    const Complex determinant = a[0] * b[1] - b[0] * a[1];
    for (const size_t row : {0, 1}) {
        values.push_back(Ratio(effect[0][row] * b[1] - effect[1][row] * a[1], determinant));
        values.push_back(Ratio(effect[1][row] * a[0] - effect[0][row] * b[0], determinant));
    }
}

Complex ImpedanceOfReflection(Complex reflection, Real reference) {
    // A reflection of 0.5 at 50 ohms gives 50 * 1.5 / 0.5 = 150 ohms.
    return reference * Ratio(Real{1} + reflection, Real{1} - reflection);
}

}  // namespace

/// Currents count into the network.
struct NetworkAnalyzer::State {
    PortPair voltage;
    PortPair current;

    /// The incident power waves for a direction of 1, the reflected ones for -1.
    PortPair Waves(Real direction, Real inputReference, Real outputReference) const {
        const auto wave = [&](size_t port, Real reference) {
            // The usual factor of 1/2 is left out, as it cancels in the ratio of reflected to
            // incident waves. At a reference of 4, 6 V and 1 A give 5 and 1, a reflection of 0.2.
            return (voltage[port] + direction * reference * current[port]) / std::sqrt(reference);
        };
        return {wave(0, inputReference), wave(1, outputReference)};
    }
};

NetworkAnalyzer::NetworkAnalyzer(Circuit& circuit, const NetworkCard& card)
    : circuit_(circuit),
      card_(card),
      source_(FindSource(circuit, card.source)),
      real_(circuit.rhs.size()),
      imag_(circuit.rhs.size()) {
    // The resistances in the circuit serve as references unless the card overrides them further
    // down. Where neither gives one, the reference stays 1.
    if (source_.kind == Port::Kind::VoltageSource && source_.resistance != 0) {
        inputReference_ = source_.resistance;
    }
    if (card.output) {
        const OutputPort output = FindOutput(circuit, *card.output);
        output_ = {output.reading.nodes};
        if (output.device) {
            if (output.device->kind != Port::Kind::Resistor) {
                FatalError(".net: The output current must be that of a resistor.");
            }
            outputReference_ = output.device->resistance;
            // Taken from the resistor in the circuit, before `rout` can replace the reference,
            // because it has to remove the current that really flows in the load.
            loadConductance_ = 1 / outputReference_;
        }
    }
    if (card.rin) inputReference_ = *card.rin;
    if (card.rout) outputReference_ = *card.rout;
    // Written as a negation so that NaN is refused too.
    if (!(inputReference_ > 0 && outputReference_ > 0)) {
        FatalError(".net: The port resistances must be greater than zero.");
    }
}

std::vector<OfferedVariable> NetworkAnalyzer::Offers() const {
    std::vector<OfferedVariable> offers;
    const auto offer = [&](std::string name, const char* quantity) {
        offers.push_back({{std::move(name), quantity}, Saved::Always});
    };
    if (output_) {
        for (const char* index : {"11", "12", "21", "22"}) offer(fmt::format("S{}", index), "gain");
        for (const char* index : {"11", "12", "21", "22"})
            offer(fmt::format("Y{}", index), "admittance");
        for (const char* index : {"11", "12", "21", "22"})
            offer(fmt::format("Z{}", index), "impedance");
        offer("H11", "impedance");
        offer("H12", "gain");
        offer("H21", "gain");
        offer("H22", "admittance");
        offer("Zout", "impedance");
    }
    offer("Zin", "impedance");
    offer("Yin", "admittance");
    return offers;
}

NetworkAnalyzer::State NetworkAnalyzer::Respond(bool driveOutput) {
    // Only one port is driven. With the output driven, the source contributes nothing: a voltage
    // source acts as a short behind its resistance, a current source as an open circuit.
    const PortVector stimulus = UnitStimulus(source_);
    (driveOutput ? *output_ : stimulus).Drive(real_);
    std::ranges::fill(imag_, 0);
    circuit_.matrix.SolveComplex(real_, imag_);

    State state;
    if (source_.kind == Port::Kind::VoltageSource) {
        state.voltage[0] = PortVector{source_.nodes}.Read(real_, imag_);
        // The branch current of a voltage source counts into the source, so its sign is turned.
        state.current[0] = -stimulus.Read(real_, imag_);
    } else {
        state.voltage[0] = stimulus.Read(real_, imag_);
        state.current[0] = driveOutput ? 0 : 1;
    }
    if (output_) {
        state.voltage[1] = output_->Read(real_, imag_);
        // The load lies outside the network, so its share is subtracted. Driven with 1 A, a 50 ohm
        // load at 20 V takes 0.4 A and leaves 0.6 A for the network.
        state.current[1] = Real(driveOutput ? 1 : 0) - loadConductance_ * state.voltage[1];
    }
    return state;
}

std::vector<Complex> NetworkAnalyzer::Measure() {
    std::vector<Complex> values;
    const State a = Respond(false);
    Complex inputImpedance = Ratio(a.voltage[0], a.current[0]);
    if (output_) {
        const State b = Respond(true);
        const auto waves = [&](Real direction) {
            return std::array{a.Waves(direction, inputReference_, outputReference_),
                              b.Waves(direction, inputReference_, outputReference_)};
        };
        AppendMatrix(values, waves(-1), waves(1));
        // Both are copied while `values` holds only the S matrix; after the next append, the last
        // element is Y22.
        const Complex s11 = values.front();
        const Complex s22 = values.back();
        AppendMatrix(values, {a.current, b.current}, {a.voltage, b.voltage});
        AppendMatrix(values, {a.voltage, b.voltage}, {a.current, b.current});
        // The hybrid form mixes the ports: input voltage and output current as effects of input
        // current and output voltage.
        AppendMatrix(values, {{{a.voltage[0], a.current[1]}, {b.voltage[0], b.current[1]}}},
                     {{{a.current[0], a.voltage[1]}, {b.current[0], b.voltage[1]}}});
        // Each port sees the other terminated as drawn, unless the card gives a resistance for it.
        values.push_back(card_.rin ? ImpedanceOfReflection(s22, outputReference_)
                                   : Ratio(b.voltage[1], b.current[1]));
        // S11 is defined with the output terminated in its reference, which here is the resistance
        // from the card.
        if (card_.rout) inputImpedance = ImpedanceOfReflection(s11, inputReference_);
    }
    values.push_back(inputImpedance);
    values.push_back(Ratio(1, inputImpedance));
    return values;
}

}  // namespace vorna::VORNA_SOLVER
