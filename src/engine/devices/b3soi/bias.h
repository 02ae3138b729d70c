/// The first stage of a load: the voltages that a device is evaluated at, how far they may move in
/// one Newton step, and its own temperature.
#pragma once

#include "engine/core/device/nonlinear_stamp.h"
#include "engine/devices/b3soi/instance.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// Where a device keeps its voltages in the state vectors, from its `stateSlot`. Voltages are in
/// n-channel form, with drain and source as in the netlist.
enum State {
    kVbd = 0,
    kVbs = 1,
    kVgs = 2,
    kVds = 3,
    kVes = 4,
    kVps = 5,
    kGatePrimeVoltage = 6,
    kDrainPrimeVoltage = 7,
    kSourcePrimeVoltage = 8,
    kBodyContactVoltage = 9,
    kSubstrateVoltage = 10,
    kTemperatureRise = 11,
    kBodyCharge = 12,  ///< each charge with its current after it
    kGateCharge = 14,
    kDrainCharge = 16,
    kSubstrateCharge = 18,
    kThermalCharge = 23,
    kVges = 25,
    kVgms = 26,
    kGateVoltage = 27,
    kMidGateVoltage = 28,
    kMidGateCharge = 29,
};

/// The node voltages that a load steps from, in the order in which they are clamped.
struct B3soiNodeVoltages {
    Real gatePrime = 0, drainPrime = 0, sourcePrime = 0, bodyContact = 0, substrate = 0, gate = 0,
         midGate = 0;
};

/// The voltages of one evaluation against source', in n-channel form.
struct B3soiBias {
    Real vbs = 0, vgs = 0, vds = 0, ves = 0, vps = 0;
    Real vges = 0;  ///< of the external gate
    Real vgms = 0;  ///< of the mid-gate
    Real temperatureRise = 0;
    B3soiNodeVoltages nodes;

    Real Vbd() const { return vbs - vds; }
    /// Drain and source change places when the drain is the lower of the two.
    bool IsReversed() const { return vds < 0; }
};

/// One Newton step of no more than `maxStep`; a value that is not a number becomes 0.
Real ClampStep(Real proposed, Real old, Real maxStep, bool& limited);

/// The bias of this load, limited where the analysis allows, and stored in `state0`. Sets the
/// instance's `phi` back at the start of an operating point.
B3soiBias MoveB3soiBias(Circuit& circuit, B3soiInstance& fet, bool& limited);

/// A quantity with its slope by the device's temperature.
using Thermal = RealDual<1>;

/// What depends on the device's temperature. Without self-heating it is that of the circuit, and
/// every slope is 0.
struct DeviceTemperature {
    Real temperature = 0;
    Thermal ratioLessOne;  ///< T / tnom - 1, as the threshold and the mobility take it
    Thermal vtm, ni, builtInPotential, vfbBody, depletionWidth;
    Thermal bipolarDensity, diffusionDensity, recombinationDensity, tunnellingDensity;
    Thermal highInjection;
    Thermal u0, vsat, rds0, ua, ub, uc;
};

DeviceTemperature TemperatureOf(const B3soiSizeParams& p, Real circuitTemperature, Real rise,
                                bool selfHeating, Real phi);

/// The voltages of the device as its channel sees them, with the end that acts as the source first.
struct OrientedBias {
    Real vds, vgs, vbs, vbd, ves, vps;
    Real sourceDiodeWidth, drainDiodeWidth;
    Real sourceDiodeWidthCV, drainDiodeWidthCV;
};

OrientedBias Oriented(const B3soiBias& bias, const B3soiSizeParams& p);

}  // namespace vorna::VORNA_SOLVER::b3soi
