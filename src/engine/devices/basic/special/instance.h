/// The record of a special-function element: its parameters, the output stage that set-up derives
/// from them, what each load keeps for the probes and the AC analysis, and the event records that
/// carry logic decisions from one time point to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/device/device.h"
#include "engine/devices/basic/bound_expression.h"
#include "engine/devices/basic/special/kinds.h"

namespace vorna::VORNA_SOLVER::special {

/// The entries that each instance holds in the state vectors, from its `stateBase`.
enum Slot {
    kCharge6 = 0,     ///< and its current in the next slot
    kCharge7 = 2,     ///< and its current in the next slot
    kDecision = 4,    ///< logic output, phase-detector state, clock state or serial bit
    kTurnOnTime = 5,  ///< of the clocked controller
    kSampleTime = 6,  ///< when `kSampleValue` was taken
    kSampleValue = 7,
    kEnableVoltage = 8,
    kEnableState = 9,  ///< also the Schmitt trigger's state
    kGoState = 10,
    kDrive6 = 11,  ///< drive fraction of pin 6
    kDrive7 = 12,
    kClamp6 = 13,  ///< +1 upper, -1 lower, 0 none
    kClamp7 = 14,
    kOtaInput = 15,       ///< V(2) - V(1)
    kOtaMultiplier = 16,  ///< V(3) - V(4)
    kSlotCount = 17,
};

/// Why a kind took its latest decision. A decision stands only while its reason holds.
enum class Reason {
    kHold,  ///< kept the previous state: always holds
    kLow,
    kHigh,
    kSet,
    kReset,
    kClockedHigh,
    kClockedLow,
    kClear,
    kPreset,
    kToggle,
    kTurnOn,
    kErrorReached,
    kClockLow,
    kMinimumOn,
    kReferenceEdge,
    kFeedbackEdge,
    kBothEdges,
};

/// The decisions of one time point.
struct OutputEventRecord {
    Real time = 0;
    /// From when a delayed transition counts, or -1. The modulator keeps its frequency here.
    Real pendingTime = -1;
    int input = 0;  ///< the latest undelayed decision
    int pendingState = 0;
    int output = 0;       ///< the delayed decision that drives the output
    int inputB = 0;       ///< feedback clock, bus data, or the switch yard's steering flag
    int inputA = 0;       ///< clock, sample or reference input
    Real eventTime = -1;  ///< start of the present on or off interval
    Real sampleTime = 0;
    Real sampleValue = 0;
    Real enableValue = 0;
    Real phase = 0;
    int decision = 0;
};

struct SpecialModel : ModelHead {
    Kind kind = Kind::kNone;
};

struct SpecialInstance : InstanceOf<SpecialModel> {
    Kind kind = Kind::kNone;

    // Parameters.
    Given<Real> ref, rout, cout, rlow, rhigh, iout, isink, isource, g, vlow, vhigh, tau, trise,
        tfall, gbw, avol, ic, minon, minoff, maxon, td, vt, vh, rclamp;
    bool invburst = false, invgo = false, linear = false, nobreak = false, areset = false,
         fullduty = false, forceon = false;
    Given<Real> vtgo, vhgo, ttol, reciprocal, duty;
    Given<std::vector<Real>> table;
    Given<Real> mark, space;  ///< rad/s
    Given<Real> vextres, idischarge, icharge, vtcap, vhcap, tripdt, vtcrow, vhcrow, ioffset, rmux,
        ierr;
    Given<int> pseudo;
    Real en = 0, in = 0, enk = 0, ink = 0, incm = 0, incmk = 0;
    std::string eaclk, burst;
    std::optional<BehavioralExpression> slope, verr, crowbar, cycles, offset, freqmult, powerup,
        foldback, ibuck;

    // The expressions, bound to the circuit by set-up.
    struct Bound {
        std::optional<BoundExpression> slope, verr, crowbar, cycles, offset, freqmult, powerup,
            foldback, ibuck;
    } bound;

    // The output stage that set-up derives.
    Real glow = 0, ghigh = 0;  ///< conductances of the low and high state
    Real ilow = 0, ihigh = 0;  ///< the currents that each state drives into a short
    Real gdiff = 0, idiff = 0;
    Real vswing = 0, qswing = 0;
    Real gclamp = 0;  ///< 0: no clamps
    Real gmux = 0;
    Real slopeFactor = 0;  ///< of the tanh argument of amp and OTA
    Real halfRange = 0;
    Real lowerTrip = 0, upperTrip = 0;  ///< of the oscillator's timing capacitor
    Real lowLevel = 0, highLevel = 0;   ///< the output voltages of the two states
    bool powered = true;

    // What the last load leaves.
    Real g6Total = 0, g7Total = 0;
    Real gmInput = 0, gmMultiplier = 0, gmuxStamped = 0;
    Real capGeq7 = 0, capCeq7 = 0;
    Real ctCurrent = 0;
    Real omega = 0;
    Real offTime = 0;
    Real freqFactor = 1, slopeValue = 0, verrValue = 0, foldbackValue = 1;

    // Counters and registers.
    int cycleCount = 0, edgeCount = 0, periodCount = 0, offsetCount = 0, clockShift = 0;
    bool resetRequest = false, risingEdge = false;
    std::uint32_t shiftRegister = 0;
    int dataRegister = 0, bitCount = 0, bitIndex = 0, serialBit = 0, commandByte = 0, dataByte = 0;
    bool serialMode = false, downEnabled = false;
    int toggleSample = 0;
    bool toggleSampled = false;
    bool edgeRef = false, edgeFb = false;
    int latchedState = 0;

    // Event bookkeeping.
    bool changedThisPoint = false;
    bool decisionPending = false;
    Reason pendingReason = Reason::kHold;
    OutputEventRecord history2, history1, accepted, working, backup;

    // Stamps between an output and pin 8, and of the input transconductances.
    ConductanceStamp out6, out7, timingCapacitor, timingResistor;
    TransconductanceStamp gmInputStamp, gmMultiplierStamp;

    Node Pin(int k) const { return node[k - 1]; }
    /// A pin on the node of pin 8 counts as unconnected.
    bool Connected(int k) const { return node[k - 1] != node[7]; }
};

/// An expression parameter and its binding to the circuit.
struct ExpressionMember {
    std::optional<BehavioralExpression> SpecialInstance::*given;
    std::optional<BoundExpression> SpecialInstance::Bound::*bound;
};

/// Every expression parameter, in the order in which set-up binds them.
inline constexpr ExpressionMember kExpressionMembers[] = {
    {&SpecialInstance::slope, &SpecialInstance::Bound::slope},
    {&SpecialInstance::verr, &SpecialInstance::Bound::verr},
    {&SpecialInstance::crowbar, &SpecialInstance::Bound::crowbar},
    {&SpecialInstance::cycles, &SpecialInstance::Bound::cycles},
    {&SpecialInstance::offset, &SpecialInstance::Bound::offset},
    {&SpecialInstance::freqmult, &SpecialInstance::Bound::freqmult},
    {&SpecialInstance::powerup, &SpecialInstance::Bound::powerup},
    {&SpecialInstance::foldback, &SpecialInstance::Bound::foldback},
    {&SpecialInstance::ibuck, &SpecialInstance::Bound::ibuck},
};

/// Set-up of one instance: defaults, refusals, stamps, states, expressions and topology.
void SetUpSpecialInstance(Circuit& circuit, SpecialInstance& instance);

/// The load of one instance.
void LoadSpecialInstance(Circuit& circuit, SpecialInstance& instance);

}  // namespace vorna::VORNA_SOLVER::special
