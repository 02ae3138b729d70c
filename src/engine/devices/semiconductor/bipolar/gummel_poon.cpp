/*
 * Computes the currents, charges and base resistance of a bipolar transistor, and the current and
 * charges of its epitaxial layer, from voltages that carry their derivatives. The constructor
 * settles what depends only on model, area and temperature, and the evaluating methods just read
 * it. At each bias Evaluate comes first, since BaseResistance and EmitterCharge need the Currents
 * it returns. The object keeps a pointer to the model, which must outlive it.
 */
#include "engine/devices/semiconductor/bipolar/gummel_poon.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Value = GummelPoon::Value;

// A parameter of 0 means that its effect is absent. An inverse of 0 then drops the term from the
// sums without a branch: a `vaf` of 50 gives 0.02, a `vaf` of 0 gives 0.
Real InverseOrZero(Real x) {
    return x != 0 ? 1 / x : 0;
}

/// What current crowding leaves of the resistance under the emitter, at a base current of `load`
/// times `irb`.
Real CrowdingFactor(Real load) {
    // The base current may be zero or negative, which would break the root and the divisions
    // below. At the floor z is about 9.5e-5 and the result is practically 1, its limit for small
    // loads: tan z - z tends to z^3/3, so the quotient tends to 3/3.
    load = std::max<Real>(load, 1e-9);
    const Real z = (std::sqrt(1 + 14.59025 * load) - 1) * 0.4112349385203767 / std::sqrt(load);
    const Real tanZ = std::tan(z);
    return 3 * (tanZ - z) / (z * tanZ * tanZ);
}

}  // namespace

// Members are initialised in the order the class declares them, so `leastBaseResistance_` must
// stay declared ahead of `modulatedBaseResistance_`, which subtracts it. Currents grow with area
// and resistances shrink with it; Early voltages do not depend on it.
GummelPoon::GummelPoon(const BipolarModel& model, Real area, const TemperatureScaling& temperature,
                       Real gmax)
    : vt(temperature.vt),
      model_(&model),
      area_(area),
      inverseVaf_(InverseOrZero(model.vaf)),
      inverseVar_(InverseOrZero(model.var)),
      inverseIkf_(InverseOrZero(area * model.ikf)),
      inverseIkr_(InverseOrZero(area * model.ikr)),
      leastBaseResistance_(model.rbm * temperature.Quadratic(model.trm1, model.trm2) / area),
      modulatedBaseResistance_(model.rb * temperature.Quadratic(model.trb1, model.trb2) / area -
                               leastBaseResistance_) {
    ScaleCurrents(temperature, gmax);
    ScaleCharges(temperature);
    ScaleEpitaxy(temperature);
}

void GummelPoon::ScaleCurrents(const TemperatureScaling& temperature, Real gmax) {
    const BipolarModel& model = *model_;
    const Real saturationFactor = temperature.SaturationFactor(model.eg, model.xti);
    forward_ = {area_ * model.ibe * saturationFactor, model.nf * vt, gmax};
    reverse_ = {area_ * model.ibc * saturationFactor, model.nr * vt, gmax};
    emitterCritical = CriticalVoltage(model.ibe * saturationFactor, vt);
    collectorCritical = CriticalVoltage(model.ibc * saturationFactor, vt);

    // At a `ratio` of 1.1 and an `xtb` of 1.5 the factor is 1.154, so a `bf` of 100 acts as 115.4.
    const Real betaFactor = std::pow(temperature.ratio, model.xtb);
    inverseBetaF_ = 1 / (model.bf * betaFactor);
    inverseBetaR_ = 1 / (model.br * betaFactor);

    // Dividing by `betaFactor` gives the leakage the same gain law over temperature as the ideal
    // base current, which is multiplied by the inverse gains above.
    const auto leakage = [&](Real saturation, Real n) -> JunctionCurrent {
        if (saturation == 0) return {};
        const Real factor = temperature.SaturationFactor(model.eg, model.xti, n) / betaFactor;
        return {area_ * saturation * factor, n * vt};
    };
    emitterLeakage_ = leakage(model.ise, model.ne);
    collectorLeakage_ = leakage(model.isc, model.nc);

    if (model.iss == 0) return;
    const Real iss =
        area_ * model.iss * temperature.SaturationFactor(model.eg, model.xti / model.ns);
    substrateCurrent = {iss, model.ns * vt, gmax};
    // The logarithm needs a positive current, so a negative `iss` gets a fixed 1 V. With `ns` 1,
    // `vt` 0.02585 and `iss` 1e-16 the result is about 0.56 V.
    substrateCritical = iss > 0 ? model.ns * vt * std::log(vt / (1e5 * iss)) : 1;
}

// Taken by value because the shift is overwritten here, while the constructor still passes its own
// copy to ScaleEpitaxy.
void GummelPoon::ScaleCharges(TemperatureScaling temperature) {
    const BipolarModel& model = *model_;
    // This model refers its potentials back with the shift at its own temperature.
    temperature.nominalShift = temperature.actualShift;
    // Returning early for no capacitance keeps an unchecked `vj` out of the scaling, as Complete
    // checks it only beside a nonzero capacitance.
    const auto depletion = [&](Real cj, Real vj, Real grading) -> DepletionCharge {
        if (cj == 0) return {};
        return {area_ * cj * temperature.CapacitanceFactor(vj, grading), temperature.Potential(vj),
                grading, model.fc};
    };
    emitterDepletion_ = depletion(model.cje, model.vje, model.mje);
    innerCollectorDepletion_ = depletion(model.xcjc * model.cjc, model.vjc, model.mjc);
    outerCollectorDepletion = depletion((1 - model.xcjc) * model.cjc, model.vjc, model.mjc);
    // The substrate junction uses its parameters unscaled at every temperature, with a forward
    // corner of 0.
    substrateDepletion = {area_ * model.cjs, model.vjs, model.mjs, 0};
}

void GummelPoon::ScaleEpitaxy(const TemperatureScaling& temperature) {
    const BipolarModel& model = *model_;
    epitaxialDoping_ = model.gamma;
    epitaxialResistance_ = model.rco / area_;
    if (model.quasimod != 1) return;
    epitaxialDoping_ *= temperature.SaturationFactor(model.vg, 3);
    epitaxialResistance_ *= std::pow(temperature.ratio, *model.cn);
}

/// The Early effects narrow the base; high injection floods it.
Value GummelPoon::InverseBaseCharge(const Value& vbe, const Value& vbc,
                                    const Currents& currents) const {
    // This is the inverse of the normalised base charge. With no Early effect, `nk` 0.5 and a
    // forward current of twice the knee, `injection` is 9, its root 3 and the result 2 / 4, so
    // half the transport current is left.
    const Value early = 1 - inverseVaf_ * vbc - inverseVar_ * vbe;
    const Value injection =
        1 + 4 * (inverseIkf_ * currents.forward + inverseIkr_ * currents.reverse);
    // Reverse currents can push the sum to zero or below, where a root or power fails; only the
    // Early term is used then.
    if (injection <= 0) return early;
    return 2 * early / (1 + (model_->nk == 0.5 ? sqrt(injection) : pow(injection, model_->nk)));
}

GummelPoon::Currents GummelPoon::Evaluate(const Value& vbe, const Value& vbc, Real gmin) const {
    Currents currents{.forward = forward_(vbe) + gmin * vbe, .reverse = reverse_(vbc) + gmin * vbc};
    // Needs `forward` and `reverse` already set, since it reads them from the same struct.
    currents.inverseBaseCharge = InverseBaseCharge(vbe, vbc, currents);
    currents.baseEmitter = inverseBetaF_ * currents.forward + emitterLeakage_(vbe);
    currents.baseCollector = inverseBetaR_ * currents.reverse + collectorLeakage_(vbc);
    return currents;
}

Real GummelPoon::BaseResistance(const Currents& currents) const {
    const Real baseCurrent = currents.baseEmitter.value + currents.baseCollector.value;
    // Both choices yield a share of the modulated part. With 10 ohms least, 90 modulated and a
    // share of 0.5, the resistance is 55 ohms.
    const Real share = model_->irb != 0 ? CrowdingFactor(baseCurrent / (area_ * model_->irb))
                                        : currents.inverseBaseCharge.value;
    return leastBaseResistance_ + modulatedBaseResistance_ * share;
}

/// The transit time grows at high current and towards saturation.
Value GummelPoon::TransitTimeFactor(const Value& vbc, const Value& forward) const {
    const BipolarModel& model = *model_;
    if (model.xtf == 0) return 1;
    Value growth = model.xtf;
    if (model.vtf != 0) growth *= exp(vbc / (Real{1.44L} * model.vtf));
    if (model.itf != 0) {
        // At a forward current equal to the scaled `itf` the share is 1/2, so growth is a quarter
        // of `xtf` when `vtf` is 0.
        const Value share = forward / (forward + area_ * model.itf);
        growth *= share * share;
    }
    return 1 + growth;
}

Value GummelPoon::EmitterCharge(const Value& vbe, const Value& vbc,
                                const Currents& currents) const {
    Value diffusion = model_->tf * currents.forward;
    // Without forward bias the diffusion charge is simply `tf` times the current. With it,
    // `forward` is positive, so the quotient in TransitTimeFactor cannot divide by zero for a
    // positive `itf`.
    if (model_->tf != 0 && vbe > 0) {
        diffusion *= TransitTimeFactor(vbc, currents.forward) * currents.inverseBaseCharge;
    }
    return emitterDepletion_(vbe) + diffusion;
}

/// Kull's model: injected carriers lower the layer's resistance, and their velocity saturates.
GummelPoon::Epitaxy GummelPoon::EvaluateEpitaxy(const Value& inner, const Value& outer) const {
    const auto injection = [&](const Value& v) { return sqrt(1 + epitaxialDoping_ * exp(v / vt)); };
    // Subtracting 1 + doping / 2 makes the charge nearly zero at zero bias, where the root of 1 +
    // doping is close to that for small doping.
    const auto charge = [&](const Value& k) {
        return area_ * model_->qco * (k - 1 - epitaxialDoping_ / 2);
    };
    const Value kInner = injection(inner);
    const Value kOuter = injection(outer);
    const Value drop = inner - outer;
    const Value modulation = vt * (kInner - kOuter - log((1 + kInner) / (1 + kOuter)));
    // Exchanging the two ends flips the sign of the current. A drop equal to `vo` halves the
    // conductance; a much larger one brings the ohmic part close to its ceiling, `vo` over the
    // resistance.
    return {.current = (drop + modulation) / (epitaxialResistance_ * (1 + abs(drop) / model_->vo)),
            .innerCharge = charge(kInner),
            .outerCharge = charge(kOuter)};
}

}  // namespace vorna::VORNA_SOLVER
