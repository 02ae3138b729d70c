/*
 * Resolves the names on analysis cards to pairs of unknowns that can be driven in a right-hand
 * side or read from a solution. Voltages go through the node table and currents through the device
 * set. A name that fits nothing ends the run, so callers need not test for failure.
 */
#include "engine/core/analysis/ports.h"

namespace vorna::VORNA_SOLVER {
namespace {

std::optional<Port> FindPort(const Circuit& circuit, const std::string& name) {
    const std::optional<InstanceRef> instance = circuit.devices.FindDevice(name);
    return instance ? instance->device->PortAt(instance->index) : std::nullopt;
}

Node FindOutputNode(const Circuit& circuit, const std::string& name) {
    const std::optional<Node> node = circuit.nodes.Find(name);
    if (!node) FatalError("Can't find the output node \"%s\"", name);
    return *node;
}

}  // namespace

void PortVector::Drive(std::span<Real> rhs) const {
    std::ranges::fill(rhs, 0);
    // Adding and subtracting, instead of assigning, makes a pair with the same node at both ends
    // cancel to no stimulus.
    rhs[nodes.positive] += scale;
    rhs[nodes.negative] -= scale;
}

Port FindSource(const Circuit& circuit, const std::string& name) {
    const std::optional<Port> port = FindPort(circuit, name);
    if (!port || port->kind == Port::Kind::Resistor) {
        FatalError("\"%s\" is not an independent source of this circuit.",
                   DisplayInstanceName(name));
    }
    return *port;
}

PortVector UnitStimulus(const Port& source) {
    if (source.kind == Port::Kind::VoltageSource) return {{source.branch, kGround}};
    // A source's current runs through it from positive to negative, so it leaves the circuit at
    // the positive node and enters at the negative one; hence the swapped ends.
    return {{source.nodes.negative, source.nodes.positive}};
}

OutputPort FindOutput(Circuit& circuit, const OutputProbe& probe) {
    if (!probe.isCurrent) {
        return {{{FindOutputNode(circuit, probe.name), FindOutputNode(circuit, probe.reference)}}};
    }
    const std::optional<Port> device = FindPort(circuit, probe.name);
    if (device && device->kind == Port::Kind::Resistor) {
        return {{device->nodes, 1 / device->resistance}, device};
    }
    const Node branch = circuit.FindBranchEquation(probe.name);
    // The lookup can make an equation on demand; one numbered past the end of `rhs` has no entry
    // in the solution.
    if (branch == 0 || branch >= std::ssize(circuit.rhs)) {
        FatalError("The current of \"%s\" can't be an output.", DisplayInstanceName(probe.name));
    }
    return {{{branch, kGround}},
            device.value_or(Port{.kind = Port::Kind::VoltageSource, .branch = branch})};
}

}  // namespace vorna::VORNA_SOLVER
