/// The equations of the Gummel-Poon transistor, in npn form, for one device at one temperature.
#pragma once

#include "engine/devices/semiconductor/bipolar/bipolar_model.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER {

class GummelPoon {
public:
    /// A function of vbe and vbc; in the epitaxial layer, of the base's voltages against its inner
    /// and its outer end.
    using Value = RealDual<2>;

    struct Currents {
        Value forward, reverse;  ///< the ideal currents of the two junctions
        Value inverseBaseCharge;
        Value baseEmitter, baseCollector;  ///< the two parts of the base current
    };

    struct Epitaxy {
        Value current;  ///< from the outer end to the inner
        Value innerCharge, outerCharge;
    };

    GummelPoon() = default;
    GummelPoon(const BipolarModel& model, Real area, const TemperatureScaling& temperature,
               Real gmax);

    Currents Evaluate(const Value& vbe, const Value& vbc, Real gmin) const;
    Real BaseResistance(const Currents& currents) const;
    Value EmitterCharge(const Value& vbe, const Value& vbc, const Currents& currents) const;
    Value CollectorCharge(const Value& vbc, const Currents& currents) const {
        return innerCollectorDepletion_(vbc) + model_->tr * currents.reverse;
    }
    Epitaxy EvaluateEpitaxy(const Value& inner, const Value& outer) const;

    /// The part of the collector junction that lies outside the base resistance.
    DepletionCharge outerCollectorDepletion;
    JunctionCurrent substrateCurrent;
    DepletionCharge substrateDepletion;

    // For limiting Newton steps.
    Real vt = 0;
    Real emitterCritical = 0, collectorCritical = 0, substrateCritical = 0;

private:
    void ScaleCurrents(const TemperatureScaling& temperature, Real gmax);
    void ScaleCharges(TemperatureScaling temperature);
    void ScaleEpitaxy(const TemperatureScaling& temperature);
    Value InverseBaseCharge(const Value& vbe, const Value& vbc, const Currents& currents) const;
    Value TransitTimeFactor(const Value& vbc, const Value& forward) const;

    const BipolarModel* model_ = nullptr;
    Real area_ = 0;

    JunctionCurrent forward_, reverse_, emitterLeakage_, collectorLeakage_;
    Real inverseBetaF_ = 0, inverseBetaR_ = 0;
    Real inverseVaf_ = 0, inverseVar_ = 0, inverseIkf_ = 0, inverseIkr_ = 0;
    Real leastBaseResistance_ = 0, modulatedBaseResistance_ = 0;
    DepletionCharge emitterDepletion_, innerCollectorDepletion_;
    Real epitaxialDoping_ = 0, epitaxialResistance_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
