/*
 * Connects the equations of a gate-junction transistor to the circuit as five controlled branches
 * between inner nodes, with series resistances at drain and source. Setup builds nodes and stamps,
 * Keep stores a bias with its currents and slopes, and stamping, bypass tests, terminal currents
 * and noise work from what was kept. Biases and currents are held for a single device in its own
 * polarity; multiplier and polarity are applied on the way to and from the circuit.
 */
#include "engine/devices/semiconductor/jfet/gate_junction_fet.h"

#include <numeric>

#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace fet;

struct Ends {
    Terminal from, to;
};

/// Between the inner nodes, by `fet::Branch`.
constexpr Ends kEnds[kBranchCount] = {
    {kGate, kSource}, {kGate, kDrain}, {kDrain, kSource}, {kDrain, kGate}, {kSource, kGate},
};

/// A linearised current after its voltages have moved by `step`.
Real Extrapolate(const FetValue& current, const FetBias& step) {
    // The value plus each partial derivative times the change of its control voltage, exact only
    // for the linearised device.
    return std::inner_product(step.begin(), step.end(), current.partials.begin(), current.value);
}

// Branches that leave the gate count as positive; the two ionisation branches end there and are
// subtracted, in agreement with kEnds.
FetValue GateCurrent(const FetCurrents& currents) {
    const auto& i = currents.current;
    return i[kGateSource] + i[kGateDrain] - i[kDrainIonisation] - i[kSourceIonisation];
}

FetValue DrainCurrent(const FetCurrents& currents) {
    const auto& i = currents.current;
    return i[kChannel] - i[kGateDrain] + i[kDrainIonisation];
}

}  // namespace

// Raising the gate with drain and source held moves vgs and vgd alike, so both slopes add up.
Real FetCurrents::Gm() const {
    const FetValue& id = current[kChannel];
    return id.partials[kVgs] + id.partials[kVgd];
}

// Raising the drain lowers vgd and leaves vgs alone, hence the minus sign. Slopes of 3 and -1 give
// Gm = 2 and Gds = 1. Subtracting from zero avoids a negative zero.
Real FetCurrents::Gds() const {
    return Real{0} - current[kChannel].partials[kVgd];
}

void FetNetwork::Setup(Circuit& circuit, const InstanceHead& instance, bool drainResistance,
                       bool sourceResistance, Real polarity, Real multiplier) {
    polarity_ = polarity;
    m_ = multiplier;
    const Node gate = instance.node[kGate];
    circuit.topology.RecordConnection(instance.node[kSource], instance.node[kDrain]);
    circuit.topology.RecordSingleConnection(gate);
    const Node source =
        source_.Setup(circuit, instance, instance.node[kSource], "source", sourceResistance);
    const Node drain =
        drain_.Setup(circuit, instance, instance.node[kDrain], "drain", drainResistance);
    // Indexed by Terminal, so the order counts. The stamps below need these nodes, which exist
    // only after both resistances are set up.
    inner_ = {drain, gate, source};
    controls_ = {NodePair{gate, source}, NodePair{gate, drain}};
    for (int branch = 0; branch < kBranchCount; ++branch) {
        const NodePair output{inner_[kEnds[branch].from], inner_[kEnds[branch].to]};
        stamps_[branch] = {circuit, output, controls_};
    }
}

// Needs the multiplier from Setup. Parallel devices each bring their own resistance, so the
// conductances are multiplied.
void FetNetwork::SetResistances(Real drainConductance, Real sourceConductance) {
    drain_.SetConductance(m_ * drainConductance);
    source_.SetConductance(m_ * sourceConductance);
}

FetBias FetNetwork::BiasIn(const std::vector<Real>& solution) const {
    FetBias bias;
    for (int i = 0; i < kControlCount; ++i) {
        // With a polarity of -1, a gate 2 V below the source reads as +2, and one set of equations
        // serves both polarities.
        bias[i] = polarity_ * (solution[controls_[i].positive] - solution[controls_[i].negative]);
    }
    return bias;
}

FetBias FetNetwork::StepTo(const std::vector<Real>& solution) const {
    FetBias step = BiasIn(solution);
    for (int i = 0; i < kControlCount; ++i) step[i] -= bias_[i];
    return step;
}

// The state vector receives the voltages as history, in adjacent slots from kVgs on, while the
// members serve as the point from which later currents are extrapolated.
void FetNetwork::Keep(Circuit& circuit, int stateBase, const FetBias& bias,
                      const FetCurrents& currents) {
    std::ranges::copy(bias, &circuit.state0[stateBase + kVgs]);
    bias_ = bias;
    currents_ = currents;
}

bool FetNetwork::CanBypass(const Circuit& circuit) const {
    if (!MayBypass(circuit)) return false;
    // Close voltages are not enough: where the slopes are steep, the currents extrapolated to the
    // new solution have to agree as well.
    const auto agree = [&](Real a, Real b) { return VoltagesAgree(circuit, a, b); };
    return std::ranges::equal(BiasIn(circuit.rhsOld), bias_, agree) &&
           CurrentsHold(circuit, circuit.rhsOld);
}

bool FetNetwork::CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const {
    const FetBias step = StepTo(solution);
    // Gate and drain suffice, as the source current is minus their sum.
    return std::ranges::all_of(
        std::array{GateCurrent(currents_), DrainCurrent(currents_)}, [&](const FetValue& current) {
            return CurrentsAgree(circuit, Extrapolate(current, step), current.value);
        });
}

void FetNetwork::Stamp(Circuit& circuit) const {
    drain_.Load();
    source_.Load();
    for (int branch = 0; branch < kBranchCount; ++branch) {
        stamps_[branch].Load(circuit, currents_.current[branch], bias_, m_, polarity_);
    }
}

void FetNetwork::AcLoad(const Circuit& circuit) const {
    drain_.Load();
    source_.Load();
    for (int branch = 0; branch < kBranchCount; ++branch) {
        // Only the two gate junctions store charge; the other branches pass an empty one.
        const FetValue charge = branch == kGateSource  ? currents_.gateSourceCharge
                                : branch == kGateDrain ? currents_.gateDrainCharge
                                                       : FetValue{};
        // No polarity is passed, unlike in Stamp: it would reverse both voltage and current, and
        // so cancels in a conductance.
        stamps_[branch].AcLoad(circuit, currents_.current[branch], charge, m_);
    }
}

// Sums the branches at the inner node, extrapolated from the kept bias to the present solution.
// What leaves that node through the branches must enter at the terminal, so `from` adds and `to`
// subtracts.
Real FetNetwork::TerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    const FetBias step = StepTo(circuit.rhsOld);
    Real into = 0;
    for (int branch = 0; branch < kBranchCount; ++branch) {
        const Real current = Extrapolate(currents_.current[branch], step);
        if (kEnds[branch].from == terminal) into += current;
        if (kEnds[branch].to == terminal) into -= current;
    }
    return m_ * polarity_ * into;
}

Complex FetNetwork::AcTerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    switch (terminal) {
        case kDrain: return drain_.AcCurrent(circuit);
        case kSource: return source_.AcCurrent(circuit);
        // The gate has no series resistance to read a current from, so it follows from the three
        // currents summing to zero.
        default: return -(drain_.AcCurrent(circuit) + source_.AcCurrent(circuit));
    }
}

void FetNetwork::AddNoise(const Circuit& circuit, const InstanceHead& instance, NoiseData& noise,
                          Real kf, Real af) const {
    constexpr Real kTwoThirds = Real{2} / 3;
    const NodePair channel{inner_[kDrain], inner_[kSource]};
    // For one device, and without the ionisation current that DrainCurrent includes.
    const Real drainCurrent =
        currents_.current[kChannel].value - currents_.current[kGateDrain].value;
    // These conductances already hold the multiplier from SetResistances, whereas the channel
    // terms below apply it themselves.
    noise.Add(instance, ".rd", drain_.Noise(circuit));
    noise.Add(instance, ".rs", source_.Noise(circuit));
    noise.Add(instance, ".sid",
              ThermalNoise(circuit, channel.positive, channel.negative,
                           m_ * kTwoThirds * currents_.Gm()));
    noise.Add(instance, ".fid",
              FlickerNoise(circuit, noise, channel, m_ * drainCurrent, kf, af, m_));
    noise.AddTotal(instance);
}

}  // namespace vorna::VORNA_SOLVER
