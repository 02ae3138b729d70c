#include "engine/core/solver/node_shunts.h"

#include "engine/core/device/integration.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kHoldConductance = 1e10;
/// The tie of a group of nodes that no device joins to anything else, or one resistor alone, which
/// then carries no current. Its conductance cannot move the solution, so it is made large enough
/// to hold the group against the rounding of its own conductances.
constexpr Real kIsolatedTieConductance = 1;

/// The inner nodes that the option cshuntintern covers, by what follows their '#'.
bool IsInternalNodeName(std::string_view name) {
    constexpr std::string_view kSuffixes[] = {
        "collector", "base", "emitter", "quasi", "drain", "gate",     "source", "bulk",
        "body",      "i1",   "i2",      "int1",  "int2",  "internal", "charge"};
    const size_t mark = name.rfind('#');
    return mark != name.npos && std::ranges::count(kSuffixes, name.substr(mark + 1)) > 0;
}

/// Makes `nodes` those of the instance's terminals through which it conducts or holds charge.
void FindConductingNodes(DeviceDescriptor& device, int index, std::vector<Node>& nodes) {
    const InstanceHead& instance = device.InstanceAt(index);
    nodes.clear();
    for (int terminal = 0; terminal < instance.terminalCount; ++terminal) {
        if (device.ConductsAt(index, terminal)) nodes.push_back(instance.node[terminal]);
    }
}

}  // namespace

NodeShunts::NodeShunts(Circuit& circuit) : circuit_(circuit), diagonals_(circuit.nodes.Count()) {
    for (Node node = 1; node < circuit.nodes.Count(); ++node) {
        const CircuitNode& record = circuit.nodes[node];
        if (record.kind != CircuitNode::Kind::Current || !record.inMatrix) {
            diagonals_[node] = circuit.matrix.GetMatrixElement(node, node);
        }
        // An unknown that only inert devices touch reads 0.
        if (!record.inMatrix) shunts_.push_back({.node = node, .conductance = 1});
    }
    AddOptionShunts();
    if (circuit.options.topologyCheck) {
        TieFloatingIslands();
        TieLoneResistors();
    }
    nodesets_ = BindHolds(circuit.deck.nodesets, ".nodeset");
    initialConditions_ = BindHolds(circuit.deck.initialConditions, ".ic");
}

void NodeShunts::AddOptionShunts() {
    const TaskOptions& options = circuit_.options;
    for (Node node = 1; node < circuit_.nodes.Count(); ++node) {
        if (!diagonals_[node]) continue;
        const Real capacitance =
            IsInternalNodeName(circuit_.nodes[node].name) ? options.cshuntIntern : options.cshunt;
        if (options.gshunt == 0 && capacitance == 0) continue;
        const int stateSlot = capacitance != 0 ? circuit_.ReserveStates(2, node) : 0;
        shunts_.push_back({node, options.gshunt, capacitance, stateSlot});
    }
}

/// A group with no DC path to ground is tied to it at one node. Where devices still join it to the
/// rest of the circuit, as capacitances do, its common voltage follows them, and the tie is `gmin`.
/// Where none does, as for a winding that only a magnetic coupling drives and what it feeds, the
/// currents of its devices sum to nothing, so the tie holds its node at 0 V whatever its
/// conductance. `gmin` would then set the common voltage against the rounding of conductances
/// such as a large capacitor's over a short step, which can reach far more, and swing it by
/// hundreds of volts from one point to the next.
void NodeShunts::TieFloatingIslands() {
    const std::vector<std::vector<Node>> islands =
        circuit_.topology.FloatingIslands(circuit_.nodes.Count());
    const std::vector<std::optional<Node>> isolatedTies = IsolatedTies(islands);
    for (size_t i = 0; i < islands.size(); ++i) {
        const Node front = islands[i].front();
        if (!diagonals_[front]) continue;
        if (islands[i].size() == 1) {
            loneNodes_.push_back(front);
        } else if (isolatedTies[i]) {
            shunts_.push_back({.node = *isolatedTies[i], .conductance = kIsolatedTieConductance});
        } else {
            shunts_.push_back({.node = front, .conductance = circuit_.options.gmin});
        }
    }
}

/// For each island that no device joins to a node outside it, ground included, and that the
/// options do not shunt, the node to tie. A pin that only senses a voltage, or a substrate without
/// a junction, joins nothing; a device whose current may return through ground joins its island
/// to it. The tie is at the node that the most terminals share, so that the conductances whose
/// rounding could move their voltages most keep the smallest voltages, as a large capacitor's
/// rather than those of a diode off beside a winding that rings. A transfer function drives a
/// current into its output from ground, so there the tie stays `gmin`.
std::vector<std::optional<Node>> NodeShunts::IsolatedTies(
    std::span<const std::vector<Node>> islands) const {
    std::vector<std::optional<Node>> ties(islands.size());
    if (islands.empty() || ShuntsEveryNode() ||
        circuit_.analysis == AnalysisKind::TransferFunction) {
        return ties;
    }
    constexpr int kOutside = -1;
    std::vector<int> islandOf(circuit_.nodes.Count(), kOutside);
    for (size_t i = 0; i < islands.size(); ++i) {
        for (const Node node : islands[i]) islandOf[node] = static_cast<int>(i);
    }
    std::vector<bool> joined(islands.size());
    std::vector<int> terminalsAt(circuit_.nodes.Count());
    std::vector<Node> nodes;
    for (const auto& device : circuit_.devices.All()) {
        if (device->InstanceCount() == 0) continue;
        // Terminals kept beyond the instance's head cannot be seen here.
        if (device->MostTerminals() > kMaxTerminals) return ties;
        const bool viaGround = device->ReturnsCurrentThroughGround();
        for (int index = 0; index < device->InstanceCount(); ++index) {
            FindConductingNodes(*device, index, nodes);
            if (nodes.empty()) continue;
            const int first = islandOf[nodes.front()];
            // A device of one terminal returns its current through ground, as a line over it does.
            if ((nodes.size() == 1 || viaGround) && first != kOutside) joined[first] = true;
            for (const Node node : nodes) {
                ++terminalsAt[node];
                const int other = islandOf[node];
                if (other == first) continue;
                if (first != kOutside) joined[first] = true;
                if (other != kOutside) joined[other] = true;
            }
        }
    }
    for (size_t i = 0; i < islands.size(); ++i) {
        if (joined[i]) continue;
        ties[i] = *std::ranges::max_element(
            islands[i], [&](Node a, Node b) { return terminalsAt[a] < terminalsAt[b]; });
    }
    return ties;
}

/// A group of nodes that a single resistor alone joins to the rest of the circuit, coupled
/// windings aside, is held by it as by a floating group's tie: the currents of the group's devices
/// sum to nothing, so the resistor carries none and its ends share one voltage. Its conductance
/// alone would set that common voltage against the rounding of the large conductances inside, as
/// of an output capacitor over a short step, and a reference of megohms turns the rounding of
/// their currents into volts. A firm tie beside it holds the voltage without moving the
/// solution; the resistor's own current stays V/R. Noise, a transfer function and a network's
/// drive at its output all send current through the resistor, so there it stays alone.
void NodeShunts::TieLoneResistors() {
    const AnalysisKind analysis = circuit_.analysis;
    if (ShuntsEveryNode() || analysis == AnalysisKind::Noise ||
        analysis == AnalysisKind::TransferFunction ||
        (analysis == AnalysisKind::Ac && circuit_.deck.network)) {
        return;
    }
    // Each instance links its terminals, and ground where its current may return through it.
    std::vector<NodePair> links;
    std::vector<size_t> resistors;  // the links that are linear resistors on their own
    std::vector<Node> nodes;
    for (const auto& device : circuit_.devices.All()) {
        if (device->InstanceCount() == 0) continue;
        // Terminals kept beyond the instance's head cannot be seen here.
        if (device->MostTerminals() > kMaxTerminals) return;
        const bool viaGround = device->ReturnsCurrentThroughGround();
        for (int index = 0; index < device->InstanceCount(); ++index) {
            FindConductingNodes(*device, index, nodes);
            const size_t count = nodes.size();
            if (count == 0) continue;
            if (count == 1 || viaGround) links.push_back({nodes.front(), kGround});
            for (size_t terminal = 1; terminal < count; ++terminal) {
                links.push_back({nodes.front(), nodes[terminal]});
            }
            const std::optional<Port> port = count == 2 ? device->PortAt(index) : std::nullopt;
            // A resistor of m = 0 conducts nothing.
            if (port && port->kind == Port::Kind::Resistor && std::isfinite(port->resistance)) {
                resistors.push_back(links.size() - 1);
            }
        }
    }
    if (resistors.empty()) return;
    const std::vector<bool> bridges = FindBridges(links, circuit_.nodes.Count());
    for (const size_t link : resistors) {
        if (bridges[link]) ties_.emplace_back(circuit_, links[link].positive, links[link].negative);
    }
}

/// Options that shunt every node to ground join every group to it.
bool NodeShunts::ShuntsEveryNode() const {
    const TaskOptions& options = circuit_.options;
    return options.gshunt != 0 || options.cshunt != 0 || options.cshuntIntern != 0;
}

std::vector<NodeShunts::Hold> NodeShunts::BindHolds(std::span<const InitialValue> values,
                                                    std::string_view card) const {
    const std::vector<bool> driven =
        circuit_.topology.HeldByVoltageBranches(circuit_.nodes.Count());
    std::map<Node, Real> lastGiven;
    for (const InitialValue& value : values) {
        if (value.isCurrent) continue;
        const std::optional<Node> node = circuit_.nodes.Find(value.name);
        if (node && diagonals_[*node]) {
            lastGiven[*node] = value.value;
        } else {
            circuit_.log.LogErrorPrintf("%s: Node \"%s\" not found -- ignoring\n", card,
                                        value.name);
        }
    }
    std::vector<Hold> holds;
    for (const auto& [node, voltage] : lastGiven) {
        // Against voltage sources a hold cannot win: it would only add its current to theirs.
        // The value still serves `uic`.
        holds.push_back({node, voltage, driven[node] ? 0 : kHoldConductance});
    }
    return holds;
}

void NodeShunts::Load(bool withNodesets) const {
    const bool loadsMatrix = circuit_.loadsMatrix;
    for (const Shunt& shunt : shunts_) {
        Companion companion{shunt.conductance};
        if (shunt.capacitance != 0) {
            companion += LoadCapacitance(circuit_, shunt.stateSlot, shunt.capacitance,
                                         circuit_.Voltage(shunt.node));
        }
        if (loadsMatrix) diagonals_[shunt.node]->real += companion.conductance;
        circuit_.rhs[shunt.node] -= companion.current;
    }
    if (loadsMatrix) {
        for (const ConductanceStamp& tie : ties_) tie.Add(kIsolatedTieConductance);
    }
    if (circuit_.diagGmin != 0) {
        const bool anchored = !circuit_.gminAnchor.empty();
        for (std::size_t node = 0; node < diagonals_.size(); ++node) {
            if (!diagonals_[node]) continue;
            if (loadsMatrix) diagonals_[node]->real += circuit_.diagGmin;
            if (anchored) circuit_.rhs[node] += circuit_.diagGmin * circuit_.gminAnchor[node];
        }
    }
    if (loadsMatrix) TieOpenNodes();
    if (withNodesets && (circuit_.init == Init::Junction || circuit_.init == Init::Fix)) {
        LoadHolds(nodesets_);
    }
    if (circuit_.mode == Mode::TransientOp && !circuit_.uic) LoadHolds(initialConditions_);
}

void NodeShunts::LoadHolds(std::span<const Hold> holds) const {
    for (const Hold& hold : holds) {
        if (circuit_.loadsMatrix) diagonals_[hold.node]->real += hold.conductance;
        circuit_.rhs[hold.node] += hold.conductance * hold.voltage * circuit_.srcFact;
    }
}

/// A node between capacitors keeps its charge: it is tied only while nothing at all loads it.
void NodeShunts::TieOpenNodes() const {
    for (const Node node : loneNodes_) {
        MatrixEntry& diagonal = *diagonals_[node];
        if (diagonal.real == 0 && diagonal.imag == 0) diagonal.real = circuit_.options.gmin;
    }
}

void NodeShunts::AcLoad() const {
    for (const Shunt& shunt : shunts_) {
        diagonals_[shunt.node]->real += shunt.conductance;
        diagonals_[shunt.node]->imag += circuit_.omega * shunt.capacitance;
    }
    for (const ConductanceStamp& tie : ties_) tie.Add(kIsolatedTieConductance);
    TieOpenNodes();
}

void NodeShunts::Truncate(Real& step) const {
    for (const Shunt& shunt : shunts_) {
        if (shunt.capacitance != 0) TruncationError(circuit_, shunt.stateSlot, step);
    }
}

void NodeShunts::SetupInitialConditions() const {
    std::ranges::fill(circuit_.rhsOld, 0);
    for (const Hold& hold : nodesets_) circuit_.rhsOld[hold.node] = hold.voltage;
    for (const Hold& hold : initialConditions_) circuit_.rhsOld[hold.node] = hold.voltage;
    circuit_.rhs = circuit_.rhsOld;
}

}  // namespace vorna::VORNA_SOLVER
