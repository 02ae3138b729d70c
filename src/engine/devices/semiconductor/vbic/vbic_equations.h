/// The equations of the VBIC transistor, in npn form, for one device at one temperature. It is
/// isothermal and has no excess phase. Every current and charge is a function of the nine branch
/// voltages of the intrinsic device, whose derivatives the dual numbers carry.
#pragma once

#include <array>

#include "engine/core/device/nonlinear_stamp.h"
#include "engine/devices/semiconductor/vbic/vbic_model.h"

namespace vorna::VORNA_SOLVER {

class VbicEquations {
public:
    /// The branch voltages, each from the first node named to the second.
    enum Control {
        kVbei,  ///< BI to EI
        kVbex,  ///< BX to EI
        kVbci,  ///< BI to CI
        kVbcx,  ///< BI to CX
        kVbep,  ///< BX to BP
        kVrci,  ///< CX to CI
        kVrbi,  ///< BX to BI
        kVrbp,  ///< BP to CX
        kVbcp,  ///< SI to BP
        kControlCount
    };
    using Value = RealDual<kControlCount>;
    using Bias = std::array<Real, kControlCount>;

    /// Each flows from the first node named to the second.
    enum Current {
        kIbe,   ///< BI to EI
        kIbex,  ///< BX to EI
        kItzf,  ///< CI to EI
        kItzr,  ///< EI to CI
        kIbc,   ///< BI to CI
        kIbep,  ///< BX to BP
        kIrci,  ///< CX to CI
        kIrbi,  ///< BX to BI
        kIrbp,  ///< BP to CX
        kIbcp,  ///< SI to BP
        kIccp,  ///< BX to SI
        kCurrentCount
    };

    /// Each lies across the branch of the voltage that controls it most.
    enum Charge {
        kQbe,   ///< BI to EI
        kQbex,  ///< BX to EI
        kQbc,   ///< BI to CI
        kQbcx,  ///< BI to CX
        kQbep,  ///< BX to BP
        kQbcp,  ///< SI to BP
        kChargeCount
    };

    struct Evaluation {
        std::array<Value, kCurrentCount> currents;
        std::array<Value, kChargeCount> charges;  ///< zero unless asked for
    };

    VbicEquations() = default;
    explicit VbicEquations(const VbicTemperature& temperature);

    /// For `scale` devices in parallel.
    Evaluation Evaluate(const Bias& bias, Real scale, bool withCharges) const;

private:
    struct BaseCharge {
        Value q1;  ///< the normalised charge of the two depletion layers
        Value qb;  ///< with that of high injection
    };

    Value EmitterCurrent(const Value& v) const;
    Value CollectorDepletion(const Value& v) const;
    BaseCharge NormalisedBaseCharge(const Value& qdbe, const Value& qdbc, const Value& ifi,
                                    const Value& iri) const;
    Value QuasiSaturation(const Value& vrci, const Value& kbci, const Value& kbcx) const;
    Value TransitTime(const Value& vbci, const Value& q1, const Value& ifi) const;

    VbicParameters p_{};
    Real vt_ = 0;
    Real inverseVef_ = 0, inverseVer_ = 0, inverseIkf_ = 0, inverseIkr_ = 0, inverseIkp_ = 0;
    Real inverseVo_ = 0, inverseHrcf_ = 0, inverseVtf_ = 0, inverseItf_ = 0;
    Real breakdownAtZero_ = 0;  ///< what the breakdown exponential is measured from
};

}  // namespace vorna::VORNA_SOLVER
