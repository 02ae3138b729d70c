/*
 * Binds a source's output to the matrix and reports its connections to the topology; one of the
 * two set-up methods must run before Load.
 */
#include "engine/devices/basic/controlled/source_output.h"

namespace vorna::VORNA_SOLVER {

Node SourceOutput::Branch(Circuit& circuit, const InstanceHead& source) {
    // Ground doubles as "not made yet", so repeated requests return one equation.
    if (branch_ == kGround) branch_ = circuit.MakeCurrentEquation(source.name);
    return branch_;
}

void SourceOutput::SetUpVoltage(Circuit& circuit, const InstanceHead& source) {
    const auto [positive, negative] = terminals_ = {source.node[0], source.node[1]};
    branchStamp_ = {circuit, positive, negative, Branch(circuit, source)};
    circuit.topology.RecordVoltageBranch(source.name, positive, negative);
    circuit.topology.RecordConnection(positive, negative);
}

void SourceOutput::SetUpCurrent(Circuit& circuit, const InstanceHead& source, Real parallel) {
    const auto [positive, negative] = terminals_ = {source.node[0], source.node[1]};
    if (parallel != 0) {
        circuit.topology.RecordConnection(positive, negative);
    } else {
        circuit.topology.RecordSingleConnection(positive);
        circuit.topology.RecordSingleConnection(negative);
    }
    // Chosen after the topology was recorded: a conductance that comes only from gmin is stamped,
    // yet the terminals still count as unconnected to each other.
    parallel_ = parallel == 0 && circuit.options.gminCurrents ? circuit.options.gmin : parallel;
    if (parallel_ != 0) parallelStamp_ = {circuit, positive, negative};
}

}  // namespace vorna::VORNA_SOLVER
