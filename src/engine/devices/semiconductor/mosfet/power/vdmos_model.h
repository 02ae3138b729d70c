/// The model card of a power MOSFET, and the laws of its gate-drain charge and its body diode.
/// Voltages, currents and charges are those of one device in n-channel form.
#pragma once

#include "engine/core/device/parameters.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER {

struct VdmosModel : ModelHead {
    Real polarity = 1;
    Kelvin tnom;
    Real vto, kp, phi, lambda;
    bool oneWay;  ///< the channel carries nothing from source to drain
    Real length, width;
    Real rd, rg, rs, rb, rds;
    Real cgs, cgdMin, cgdMax;
    Real steepness;  ///< of the swing from `cgdMax` to `cgdMin`, 1/V

    // The body diode.
    Real is, n, eg, xti;
    Real tt, cjo, vj, mj, fc;
};

ParamTable<VdmosModel> VdmosModelParams();

/// Checks a model, and applies the defaults that depend on the run.
void CompleteModel(const Circuit& circuit, VdmosModel& model);

/// The charge on the drain's side, at the voltage from drain to gate.
Sloped GateDrainCharge(const VdmosModel& model, Real vdg);

/// Its anode is the source.
class BodyDiode {
public:
    BodyDiode() = default;
    BodyDiode(const VdmosModel& model, const TemperatureScaling& scaling, Real gmax);

    Sloped Current(Real voltage, Real gmin) const;
    Sloped Charge(Real voltage, const Sloped& current) const {
        return transitTime_ * current + depletion_(Varying(voltage));
    }

    Real Limit(Real proposed, Real old, bool& limited) const;
    Real StartingVoltage() const { return criticalVoltage_; }

private:
    Real nvt_ = 0;
    JunctionCurrent forward_;
    Real criticalVoltage_ = 0;
    Real transitTime_ = 0;
    DepletionCharge depletion_;
};

}  // namespace vorna::VORNA_SOLVER
