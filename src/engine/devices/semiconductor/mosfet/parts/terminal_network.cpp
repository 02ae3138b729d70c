/*
 * Puts the optional series resistances between a MOSFET's terminals and its intrinsic nodes, and
 * reports their noise under a suffix each. Setup decides which of them get a conductance; loads
 * and noise then work on what it left in `resistances_`.
 */
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER {

using namespace mos;

MosNodes TerminalNetwork::Setup(Circuit& circuit, const InstanceHead& instance,
                                const MosResistances& resistances, Real m) {
    constexpr std::string_view kSuffixes[] = {"drain", "gate", "source", "bulk"};
    MosNodes nodes = OuterNodes(instance);
    // Must precede the loop, which overwrites `nodes` with the intrinsic ones: the topology is
    // recorded between outer terminals.
    circuit.topology.RecordConnection(nodes[kSource], nodes[kDrain]);
    circuit.topology.RecordSingleConnection(nodes[kGate]);
    circuit.topology.RecordSingleConnection(nodes[kBulk]);

    for (const Terminal terminal : {kDrain, kSource, kGate, kBulk}) {
        const bool present = resistances[terminal] != 0;
        SeriesResistance& series = resistances_[terminal];
        nodes[terminal] =
            series.Setup(circuit, instance, nodes[terminal], kSuffixes[terminal], present);
        // `m` devices in parallel: 2 ohms at m = 4 make 2 S.
        if (present) series.SetConductance(m / resistances[terminal]);
        anyPresent_ |= present;
    }
    return nodes;
}

void TerminalNetwork::Noise(const Circuit& circuit, const InstanceHead& instance,
                            NoiseData& noise) const {
    noise.Add(instance, ".rd", resistances_[kDrain].Noise(circuit));
    noise.Add(instance, ".rs", resistances_[kSource].Noise(circuit));
    noise.Add(instance, ".rg", resistances_[kGate].Noise(circuit));
    noise.Add(instance, ".rb", resistances_[kBulk].Noise(circuit));
}

}  // namespace vorna::VORNA_SOLVER
