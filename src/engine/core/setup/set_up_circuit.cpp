/*
 * Drives a circuit through set-up in a fixed order: bind the elements, announce the analysis, set
 * initial currents, claim branches, set up the devices, check the topology and bring everything to
 * temperature. Each step works on what the earlier ones left in the shared `Circuit`; the analysis
 * and the initial currents, for example, look up devices by name, so binding comes first. A
 * missing analysis, an empty netlist, a loop of voltage sources or a temperature that is not above
 * zero ends the run. Initial currents that find no inductor and loosely connected nodes are only
 * logged.
 */
#include "engine/core/setup/set_up_circuit.h"

#include "base/text.h"
#include "engine/core/setup/bind_deck.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// Sources derive their default edges from these, so they are known before set-up.
void SetTimeScales(Circuit& circuit, const TransientCard& card) {
    const TaskOptions& options = circuit.options;
    // With a stop at 1 ms, a start at 0 and no steps given, `printStep` is 1 us, `maxStep` 10 us,
    // `deltaMin` 1e-16 s, `minBreak` 1e-15 s and `icRampTime` 1e-10 s.
    const Real savedInterval = card.stop - card.start;
    // The step on the card outranks the one from the options; 0 or less means that neither gave
    // one.
    const Real givenMaxStep = card.maxStep > 0 ? card.maxStep : options.maxStep;
    circuit.finalTime = card.stop;
    circuit.printStep = card.printStep > 0 ? card.printStep : savedInterval / 1000;
    circuit.maxStep = givenMaxStep > 0 ? givenMaxStep : savedInterval / 100;
    circuit.deltaMin = 1e-11 * std::min(circuit.maxStep, circuit.finalTime / 100);
    // Whether given or derived, `minBreak` is never less than ten of the smallest steps.
    circuit.minBreak = std::max(options.minBreak > 0 ? options.minBreak : 1e-12 * circuit.finalTime,
                                10 * circuit.deltaMin);
    // This asks for the step that was given, not for `circuit.maxStep`, which by now also holds
    // the derived one.
    circuit.icRampTime = givenMaxStep > 0 ? 1e-3 * givenMaxStep : 1e6 * circuit.deltaMin;
}

/// Tells the circuit what the analysis card asks for, and claims the branches of the sources that
/// the analysis drives or reads.
struct AnalysisAnnouncer {
    Circuit& circuit;

    void operator()(const OpCard&) { circuit.analysis = AnalysisKind::OperatingPoint; }
    void operator()(const DcCard&) { circuit.analysis = AnalysisKind::DcSweep; }
    void operator()(const AcCard&) {
        circuit.analysis = AnalysisKind::Ac;
        // Only a network analysis needs the branch of its source here.
        if (circuit.deck.network) circuit.FindBranchEquation(circuit.deck.network->source);
    }
    void operator()(const NoiseCard& card) {
        circuit.analysis = AnalysisKind::Noise;
        ClaimPorts(card.source, card.output);
    }
    void operator()(const TransferFunctionCard& card) {
        circuit.analysis = AnalysisKind::TransferFunction;
        ClaimPorts(card.source, card.output);
    }
    void operator()(const TransientCard& card) {
        circuit.analysis = AnalysisKind::Transient;
        circuit.stepLoad = card.stepLoad;
        circuit.fra = card.fra;
        SetTimeScales(circuit, card);
    }

    // `FindBranchEquation` is called for its effect on the circuit, and its result is not used.
    // The source's branch is claimed in every case, the output's only when the output is a
    // current.
    void ClaimPorts(const std::string& source, const OutputProbe& output) {
        circuit.FindBranchEquation(source);
        if (output.isCurrent) circuit.FindBranchEquation(output.name);
    }
};

void SetInitialCurrents(Circuit& circuit) {
    for (const InitialValue& initial : circuit.deck.initialConditions) {
        // Initial voltages are passed over here.
        if (!initial.isCurrent) continue;
        const std::optional<InstanceRef> found = circuit.devices.FindDevice(initial.name);
        // An unknown name and a device that takes no initial current end in the same message, and
        // the run goes on without the value.
        if (found && found->device->SetInitialCurrentAt(found->index, initial.value)) continue;
        circuit.log.LogErrorPrintf(".ic: Inductor \"%s\" not found -- ignoring\n", initial.name);
    }
}

void RefuseVoltageLoops(const Circuit& circuit) {
    std::vector<std::string> loop = circuit.topology.FindVoltageLoop(circuit.nodes.Count());
    if (loop.empty()) return;
    for (std::string& name : loop) name = DisplayInstanceName(name);
    FatalError(
        "Loop of voltage sources and ideal inductors: %s\n"
        "Give one of them a series resistance.",
        Join(loop, ", "));
}

/// The nodes inside subcircuits are their authors' business, and "nc_" marks an open pin.
void ReportLooseNodes(const Circuit& circuit) {
    const auto isUsersNode = [&](Node node) {
        const CircuitNode& record = circuit.nodes[node];
        return record.kind == CircuitNode::Kind::Voltage && record.name.find(':') == kNotFound &&
               !record.name.starts_with("nc_");
    };
    for (const std::vector<Node>& island :
         circuit.topology.FloatingIslands(circuit.nodes.Count())) {
        // An island is reported once, by the first of its nodes that the user named. One that has
        // no such node passes in silence.
        if (const auto node = std::ranges::find_if(island, isUsersNode); node != island.end()) {
            circuit.log.LogPrintf("WARNING: Node %s is floating.\n", circuit.nodes[*node].name);
        }
    }
    const std::vector<int> counts = circuit.topology.ConnectionCounts(circuit.nodes.Count());
    // Counting starts at 1 to leave out ground.
    for (Node node = 1; node < circuit.nodes.Count(); ++node) {
        if (counts[node] != 1 || !isUsersNode(node)) continue;
        circuit.log.LogPrintf("WARNING: Node %s is connected to one device only.\n",
                              circuit.nodes[node].name);
    }
}

}  // namespace

void SetUpCircuit(Circuit& circuit, std::vector<DeckElement> elements) {
    const Deck& deck = circuit.deck;
    // This must precede the visit below, which dereferences the analysis.
    if (!deck.analysis) FatalError("The netlist asks for no analysis.");
    if (elements.empty()) FatalError("The netlist holds no circuit.");
    // The circuit works on copies, so its temperature can change later while the options keep the
    // values that were asked for.
    circuit.temp = circuit.options.temp;
    circuit.nomTemp = circuit.options.tnom;

    BindDeck(circuit, std::move(elements));
    std::visit(AnalysisAnnouncer{circuit}, *deck.analysis);
    SetInitialCurrents(circuit);
    // Every device claims its branches before the first one is set up, so no `Setup` runs while
    // another device's branches are still unclaimed.
    for (const auto& device : circuit.devices.All()) device->ClaimBranches(circuit);
    for (const auto& device : circuit.devices.All()) device->Setup(circuit);
    circuit.nodes.ShrinkToFit();
    // This too is a loop of its own, so each device is checked against a circuit in which all are
    // set up.
    for (const auto& device : circuit.devices.All()) device->CheckDangling(circuit);
    if (circuit.options.topologyCheck) {
        RefuseVoltageLoops(circuit);
        ReportLooseNodes(circuit);
    }
    UpdateTemperatures(circuit);
}

// Can be called again after `temp` or `nomTemp` has changed; it reads both from the circuit and
// not from the options.
void UpdateTemperatures(Circuit& circuit) {
    // Written as a negation so that a temperature that is not a number is refused too.
    if (!(circuit.temp > 0 && circuit.nomTemp > 0)) {
        FatalError("Temperatures must lie above absolute zero.");
    }
    // The thermal voltage, about 25.9 mV at 300.15 K. It is set before the loop so that devices
    // find it already matching the new temperature.
    circuit.vt = kBoltzmannOverCharge * circuit.temp;
    for (const auto& device : circuit.devices.All()) device->Temperature(circuit);
}

}  // namespace vorna::VORNA_SOLVER
