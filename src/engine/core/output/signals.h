/// The voltages and currents of a circuit that results can hold, and how each is read.
#pragma once

#include <vector>

#include "engine/api/waveform_output.h"
#include "engine/core/circuit/circuit.h"

namespace vorna {
struct SubcircuitCall;
}

namespace vorna::VORNA_SOLVER {

/// A node voltage, or a sum of device currents.
class Signal {
public:
    static Signal Voltage(Node node);
    static Signal ProbeCurrent(InstanceRef instance, int probe);
    static Signal TerminalCurrent(InstanceRef instance, int terminal);
    /// The current into one pin of a subcircuit.
    static Signal PinCurrent(const Circuit& circuit, const SubcircuitCall& call, size_t port);

    Real Value(const Circuit& circuit) const;
    Complex AcValue(const Circuit& circuit) const;

private:
    struct Term {
        InstanceRef instance;
        int probe;
        int sign;
    };

    void AddTerminal(InstanceRef instance, int terminal);

    Node node_ = kGround;
    std::vector<Term> terms_;
};

/// Everything that can be saved; `offers[i]` describes `signals[i]`.
struct SignalList {
    std::vector<OfferedVariable> offers;
    std::vector<Signal> signals;
};

SignalList ListSignals(const Circuit& circuit, const SaveDefaults& defaults);

/// The offers of `ListSignals` alone, made anew whenever they are listed. A large circuit offers
/// millions of signals and saves few, which are chosen before any signal is made. The list holds
/// on to the circuit and the defaults.
OfferList ListOffers(const Circuit& circuit, const SaveDefaults& defaults);
/// The signals of some of those offers, given by their numbers in ascending order.
std::vector<Signal> ListSignals(const Circuit& circuit, const SaveDefaults& defaults,
                                std::span<const size_t> offers);

}  // namespace vorna::VORNA_SOLVER
