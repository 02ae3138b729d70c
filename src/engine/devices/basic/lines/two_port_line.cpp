/*
 * Sets up and fills the matrix entries of lines whose port currents are extra unknowns. The
 * constructors fix which rows and columns each stamp touches, and the Add methods later supply
 * only the coefficients.
 */
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {

TwoPortStamp::TwoPortStamp(Circuit& circuit, const InstanceHead& line)
    : ports_{{{line.node[0], line.node[1]}, {line.node[2], line.node[3]}}},
      branches_{circuit.MakeCurrentEquation(line.name, "i1"),
                circuit.MakeCurrentEquation(line.name, "i2")} {
    for (int port : {0, 1}) {
        const NodePair branch{branches_[port], kGround};
        circuit.topology.RecordConnection(ports_[port].positive, ports_[port].negative);
        // The first pair picks the rows, the second the columns. Only the flow stamp writes to the
        // rows of the port's nodes, to count the branch current there; the other four fill the
        // branch's own equation. Both branches must exist by now, as each port refers to the
        // other's.
        rows_[port] = {.flow{circuit, ports_[port], branch},
                       .voltage{circuit, branch, ports_[port]},
                       .current{circuit, branch, branch},
                       .farVoltage{circuit, branch, ports_[OtherPort(port)]},
                       .farCurrent{circuit, branch, {branches_[OtherPort(port)], kGround}}};
    }
}

PerPort<PortState> TwoPortStamp::States(const Circuit& circuit) const {
    return {{{circuit.Voltage(ports_[0]), circuit.rhsOld[branches_[0]]},
             {circuit.Voltage(ports_[1]), circuit.rhsOld[branches_[1]]}}};
}

ConductorStamp::ConductorStamp(Circuit& circuit, PerPort<Node> ends, PerPort<Node> branches)
    : currentSum_{{{circuit, {branches[0], kGround}, {branches[0], kGround}},
                   {circuit, {branches[0], kGround}, {branches[1], kGround}}}},
      leak_(circuit, {branches[0], kGround}, {ends[1], kGround}),
      drop_{{{circuit, {branches[1], kGround}, {ends[0], kGround}},
             {circuit, {branches[1], kGround}, {ends[1], kGround}}}},
      resistance_(circuit, {branches[1], kGround}, {branches[0], kGround}) {}

// With x = sqrt(R G), the ends obey  i1 sech x + i2 = v2 G tanh(x) / x  and
// v1 - v2 sech x = i1 R tanh(x) / x, which stay bounded however long the line.
void ConductorStamp::Add(Real resistance, Real leakage) const {
    const Real x = std::sqrt(resistance * leakage);
    // Taking the limit at x = 0 avoids 0 / 0. Without leakage the rows then read i1 + i2 = 0 and
    // v1 - v2 = i1 R.
    const Real tanhOverX = x > 0 ? std::tanh(x) / x : 1;
    const Real sech = 1 / std::cosh(x);
    currentSum_[0].Add(sech);
    currentSum_[1].Add(Real{1});
    // Negative because the term moves to the side of the unknowns, as do the far voltage and the
    // resistance below.
    leak_.Add(-leakage * tanhOverX);
    drop_[0].Add(Real{1});
    drop_[1].Add(-sech);
    resistance_.Add(-resistance * tanhOverX);
}

}  // namespace vorna::VORNA_SOLVER
