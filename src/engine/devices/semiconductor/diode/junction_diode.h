/// The equations of a junction diode: diffusion, recombination, high injection, breakdown and
/// stored charge.
#pragma once

#include "engine/core/device/given.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER {

struct JunctionDiodeParameters {
    Real is, n;            ///< diffusion current
    Real isr, nr;          ///< recombination current
    Real ikf, tikf;        ///< the knee of high injection; 0 for none
    Real eg, xti;          ///< how `is` follows temperature
    Real cjo, vj, mj, fc;  ///< depletion charge
    Real tt;               ///< transit time
    Given<Real> bv;        ///< breakdown voltage
    Real tbv1, tbv2;
    Real ibv, nbv;    ///< breakdown current
    Real ibvl, nbvl;  ///< low-level breakdown current
};

/// One instance at one temperature.
class JunctionDiode {
public:
    JunctionDiode() = default;
    /// `size` is the area times the multiplier.
    JunctionDiode(const JunctionDiodeParameters& model, Real size,
                  const TemperatureScaling& temperature, Real gmax);

    Sloped Current(const Sloped& v, Real gmin) const;
    Sloped Charge(const Sloped& v, const Sloped& current) const {
        return depletion_(v) + model_->tt * current;
    }

    /// Limits a Newton step, around the forward knee or that of breakdown.
    Real Limit(Real proposed, Real old, bool& limited) const;

    Real ForwardCriticalVoltage() const { return forwardCritical_; }
    Real BreakdownVoltage() const { return breakdownVoltage_; }

private:
    Sloped ForwardCurrent(const Sloped& v) const;
    Sloped Recombination(const Sloped& v) const;
    Sloped Injection(const Sloped& v) const;
    void FindConductanceKnee(Real gmax);

    const JunctionDiodeParameters* model_ = nullptr;
    JunctionCurrent diffusion_, recombination_;
    Real injectionKnee_ = 0;
    /// Above this voltage a current with recombination or high injection follows its tangent.
    Real conductanceKnee_ = kInfinity;
    Companion tangentAtKnee_;

    Real breakdownVoltage_ = 0;
    JunctionCurrent breakdown_, lowLevelBreakdown_;
    Real lowLevelAtZeroBias_ = 0;

    DepletionCharge depletion_;
    Real forwardVt_ = 0, forwardCritical_ = 0;
    Real breakdownVt_ = 0, breakdownCritical_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
