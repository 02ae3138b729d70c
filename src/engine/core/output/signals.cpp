/*
 * Walks a circuit for everything that can be saved and turns each find into an offer, a signal or
 * both. One walk, ForEachSignal, numbers the candidates from 0, and both ListSignals and
 * ListOffers run it, so a number taken from an offer picks the matching signal later. The save
 * defaults only mark offers and never change the numbering. A signal holds a node and a list of
 * signed probe currents, which Value and AcValue add up.
 */
#include "engine/core/output/signals.h"

#include "engine/api/run_control.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

// A colon anywhere marks the name as lying below a call: "x1:out" does, "out" does not.
bool IsInSubcircuit(std::string_view name) {
    return name.find(':') != name.npos;
}

/// The currents that "Don't save Ib(), Ie(), Is(), or Ig()" leaves out.
bool IsSecondaryCurrent(std::string_view label) {
    return label == "Ib" || label == "Ie" || label == "Is" || label == "Ig";
}

/// Walks everything that can be saved, in the order of the offers, and hands each to `visit` as its
/// number, a function that makes its offer and one that makes its signal. The two are made only
/// when asked for, since names and pin currents of a large circuit take long.
template <class Visit>
class SignalLister {
public:
    SignalLister(const Circuit& circuit, const SaveDefaults& defaults, Visit visit)
        : circuit_(circuit), defaults_(defaults), visit_(std::move(visit)) {}

    void List() && {
        for (Node node = 1; node < circuit_.nodes.Count(); ++node) AddVoltage(node);
        for (const auto& device : circuit_.devices.All()) {
            for (int i = 0; i < device->InstanceCount(); ++i) AddCurrents({device.get(), i});
        }
        for (const SubcircuitCall& call : circuit_.deck.calls) {
            // Checked once per call because pin currents are the slow part; a halt leaves the walk
            // by exception, so no partial list is returned.
            circuit_.control.ThrowIfHalted();
            AddPinCurrents(call);
        }
    }

private:
    // Both functions refer to the caller's locals, so `visit` must call them before it returns and
    // must not store them. The number advances whether or not the item is saved by default.
    template <class Name, class MakeSignal>
    void Add(const Name& name, const char* quantity, bool byDefault, const MakeSignal& signal) {
        const auto offer = [&] {
            return OfferedVariable{{name(), quantity},
                                   byDefault ? Saved::ByDefault : Saved::OnRequest};
        };
        visit_(count_++, offer, signal);
    }

    void AddVoltage(Node node) {
        const CircuitNode& record = circuit_.nodes[node];
        // Skipped before Add, so such a node uses up no number: with nodes 1, 2 and 3 where 2 is
        // of this kind, node 3 has number 1.
        if (record.kind == CircuitNode::Kind::Current) return;
        // An internal node inside a subcircuit needs both defaults switched on.
        const bool byDefault =
            (record.kind != CircuitNode::Kind::Internal || defaults_.internalDeviceVoltages) &&
            (!IsInSubcircuit(record.name) || defaults_.subcircuitNodeVoltages);
        Add([&] { return fmt::format("V({})", record.name); }, "voltage", byDefault,
            [node] { return Signal::Voltage(node); });
    }

    bool SavesCurrentsOf(std::string_view name) const {
        return IsInSubcircuit(name) ? defaults_.subcircuitDeviceCurrents : defaults_.deviceCurrents;
    }

    void AddCurrents(InstanceRef instance) {
        const std::span<const Probe> probes = instance.device->Probes();
        for (int i = 0; i < std::ssize(probes); ++i) {
            const Probe& probe = probes[i];
            // An instance may have fewer terminals than its device has probes for: with 3
            // terminals, a probe into terminal 3 is passed over.
            if (probe.into >= instance->terminalCount) continue;
            // This makes the numbering depend on the analysis, so numbers from an AC run need not
            // fit another one.
            if (circuit_.analysis == AnalysisKind::Ac && !probe.hasAc) continue;
            const bool byDefault =
                SavesCurrentsOf(instance->name) &&
                instance.device->CarriesCurrentAt(instance.index, i) &&
                !(defaults_.oneCurrentPerDevice && IsSecondaryCurrent(probe.label));
            Add(
                [&] {
                    return fmt::format("{}({})", probe.label, ResultInstanceName(instance->name));
                },
                "device_current", byDefault, [&] { return Signal::ProbeCurrent(instance, i); });
        }
    }

    /// A pin current sums every terminal below the call, which in a deep hierarchy takes long.
    void AddPinCurrents(const SubcircuitCall& call) {
        for (size_t port = 0; port < call.ports.size(); ++port) {
            Add([&] { return fmt::format("Ix({}:{})", call.name, call.ports[port]); },
                "subckt_current", SavesCurrentsOf(call.name),
                [&] { return Signal::PinCurrent(circuit_, call, port); });
        }
    }

    const Circuit& circuit_;
    const SaveDefaults& defaults_;
    Visit visit_;
    size_t count_ = 0;
};

template <class Visit>
void ForEachSignal(const Circuit& circuit, const SaveDefaults& defaults, Visit visit) {
    SignalLister<Visit>(circuit, defaults, std::move(visit)).List();
}

/// The most signals there may be, and at most a few too many: a large circuit has millions, and a
/// list grown by doubling leaves up to half of its room empty.
size_t MostSignals(const Circuit& circuit) {
    // Counts node 0 and the nodes and probes that the walk skips. With a node count of 4, two
    // instances of a device with 3 probes and a call with 2 ports this gives 4 + 6 + 2 = 12, where
    // the walk finds at most 11.
    size_t most = circuit.nodes.Count();
    for (const auto& device : circuit.devices.All()) {
        most += device->InstanceCount() * device->Probes().size();
    }
    for (const SubcircuitCall& call : circuit.deck.calls) most += call.ports.size();
    return most;
}

}  // namespace

Signal Signal::Voltage(Node node) {
    Signal signal;
    signal.node_ = node;
    return signal;
}

Signal Signal::ProbeCurrent(InstanceRef instance, int probe) {
    Signal signal;
    signal.terms_.push_back({instance, probe, 1});
    return signal;
}

Signal Signal::TerminalCurrent(InstanceRef instance, int terminal) {
    Signal signal;
    signal.AddTerminal(instance, terminal);
    return signal;
}

Signal Signal::PinCurrent(const Circuit& circuit, const SubcircuitCall& call, size_t port) {
    Signal signal;
    for (const auto& [element, terminal] : call.terminals[port]) {
        signal.AddTerminal(circuit.elementInstances.at(element), static_cast<int>(terminal));
    }
    return signal;
}

// Gives the current into the terminal. For a probe into 0 and out of 1, terminal 0 adds it with
// sign 1 and terminal 1 with sign -1. A terminal that no probe touches adds nothing.
void Signal::AddTerminal(InstanceRef instance, int terminal) {
    const std::span<const Probe> probes = instance.device->Probes();
    for (int i = 0; i < std::ssize(probes); ++i) {
        if (probes[i].into == terminal) terms_.push_back({instance, i, 1});
        if (probes[i].outOf == terminal) terms_.push_back({instance, i, -1});
    }
}

Real Signal::Value(const Circuit& circuit) const {
    // Current signals never set node_, so their sums rely on its initial value naming a node at
    // zero volts.
    Real sum = circuit.Voltage(node_);
    for (const auto& [instance, probe, sign] : terms_) {
        sum += sign * instance.device->CurrentAt(circuit, instance.index, probe);
    }
    return sum;
}

Complex Signal::AcValue(const Circuit& circuit) const {
    Complex sum = circuit.AcVoltage(node_);
    for (const auto& [instance, probe, sign] : terms_) {
        sum += Real(sign) * instance.device->AcCurrentAt(circuit, instance.index, probe);
    }
    return sum;
}

SignalList ListSignals(const Circuit& circuit, const SaveDefaults& defaults) {
    SignalList list;
    list.offers.reserve(MostSignals(circuit));
    list.signals.reserve(MostSignals(circuit));
    // The number goes unused because every item is appended: offers[i] and signals[i] both belong
    // to number i.
    ForEachSignal(circuit, defaults, [&](size_t, const auto& offer, const auto& signal) {
        list.offers.push_back(offer());
        list.signals.push_back(signal());
    });
    return list;
}

OfferList ListOffers(const Circuit& circuit, const SaveDefaults& defaults) {
    // Holds references, so the circuit and the defaults must outlive the returned function. Each
    // call walks the circuit afresh and makes names only, no pin currents.
    return [&circuit, &defaults](const std::function<void(const OfferedVariable&)>& take) {
        ForEachSignal(circuit, defaults,
                      [&](size_t, const auto& offer, const auto&) { take(offer()); });
    };
}

std::vector<Signal> ListSignals(const Circuit& circuit, const SaveDefaults& defaults,
                                std::span<const size_t> offers) {
    std::vector<Signal> signals;
    signals.reserve(offers.size());
    ForEachSignal(circuit, defaults, [&](size_t number, const auto&, const auto& signal) {
        // Compares only with the next number wanted, so `offers` must ascend without duplicates.
        // {2, 5} yields both signals, but {5, 2} yields just the one for 5, since 2 has already
        // gone by. The size test comes first to keep the index in range once all are found.
        if (signals.size() < offers.size() && offers[signals.size()] == number) {
            signals.push_back(signal());
        }
    });
    return signals;
}

}  // namespace vorna::VORNA_SOLVER
