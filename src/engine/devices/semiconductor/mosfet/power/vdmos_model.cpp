/*
 * Reads the model card of a power MOSFET and evaluates its gate-drain charge and body diode.
 * CompleteModel must run before devices are connected or their diodes built, as it replaces zeros
 * that later code would divide by or treat as absent.
 */
#include "engine/devices/semiconductor/mosfet/power/vdmos_model.h"

#include <numbers>

#include "engine/devices/semiconductor/shared/limiters.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Param<VdmosModel> kModelParams[] = {
    {"nchannel nchan nvdmos", [](VdmosModel& model, ParamValue&) { model.polarity = 1; }},
    {"pchannel pchan pvdmos", [](VdmosModel& model, ParamValue&) { model.polarity = -1; }},
    {"tnom", &VdmosModel::tnom},
    {"vto vt0", &VdmosModel::vto},
    {"kp", &VdmosModel::kp, 1},
    {"phi", &VdmosModel::phi, 0.6},
    {"lambda", &VdmosModel::lambda},
    {"oneway", &VdmosModel::oneWay},
    {"l", &VdmosModel::length, 1},
    {"w", &VdmosModel::width, 1},
    {"rd", &VdmosModel::rd},
    {"rg", &VdmosModel::rg},
    {"rs", &VdmosModel::rs},
    {"rb", &VdmosModel::rb},
    {"rds", &VdmosModel::rds},
    {"cgs cgso", &VdmosModel::cgs},
    {"cgdmin", &VdmosModel::cgdMin},
    {"cgdmax", &VdmosModel::cgdMax},
    {"a", &VdmosModel::steepness, 1},
    {"is", &VdmosModel::is, 1e-14},
    {"n", &VdmosModel::n, 1},
    {"eg", &VdmosModel::eg, 1.11},
    {"xti", &VdmosModel::xti, 3},
    {"tt", &VdmosModel::tt},
    {"cjo cj0", &VdmosModel::cjo},
    {"vj", &VdmosModel::vj},
    {"m", &VdmosModel::mj, 0.5},
    {"fc", &VdmosModel::fc, 0.5},
    {"vdmos", Ignored::Flag},
    {"kf af vds ron qg lmin lmax wmin wmax", Ignored::Number},
    {"mfg", Ignored::Text},
};

/// The integral from 0 of atan(x) where x is positive, and of tanh(x) where it is negative.
Sloped SwingIntegral(Real x) {
    // Both halves are 0 with slope 0 at x = 0, so they join smoothly. At x = 1 the value is pi/4 -
    // ln(2)/2, about 0.439, and the slope 0.785.
    if (x >= 0) {
        const Real angle = std::atan(x);
        return {x * angle - std::log1p(x * x) / 2, {angle}};
    }
    constexpr Real kAsymptotic = -20;
    // Far below zero cosh would overflow, while ln(cosh(x)) is -x - ln 2 to within rounding: x =
    // -1000 gives about 999.3.
    const Real logCosh = x < kAsymptotic ? -x - std::numbers::ln2_v<Real> : std::log(std::cosh(x));
    return {logCosh, {std::tanh(x)}};
}

}  // namespace

ParamTable<VdmosModel> VdmosModelParams() {
    return kModelParams;
}

void CompleteModel(const Circuit& circuit, VdmosModel& model) {
    // At fc = 1 the knee would lie at vj, where the depletion capacitance has a pole and its slope
    // divides by zero.
    RequireParameter(model.fc < 1, model, "fc", "below 1");
    // The depletion charge divides by vj.
    if (model.vj == 0) model.vj = 1;
    if (!circuit.options.hacks.semiconductorCapacitance) {
        model.cgs = model.cjo = model.cgdMin = model.cgdMax = 0;
    }
    // A small-signal run reads the terminals' currents from their resistances.
    if (!circuit.IsSmallSignalAnalysis()) return;
    if (model.rd == 0) model.rd = 1e-4;
    if (model.rg == 0) model.rg = 1e-3;
    if (model.rs == 0) model.rs = 1e-4;
    if (model.rb == 0) model.rb = 1e-4;
}

Sloped GateDrainCharge(const VdmosModel& model, Real vdg) {
    if (model.cgdMax == 0) return {};
    // The swing runs from -1 at cgdMax to pi/2 at cgdMin.
    const Real perSwing = (model.cgdMax - model.cgdMin) / (1 + kPi / 2);
    // The part of the capacitance the swing does not touch. For 1000 pF and 100 pF, `perSwing` is
    // about 350 pF and this 650 pF: 650 + 350 = 1000 far below zero, 650 - 350 pi/2 = 100 far
    // above.
    const Sloped atZeroBias = (model.cgdMax - perSwing) * Varying(vdg);
    const Real a = model.steepness;
    // Without steepness the capacitance stays at its zero-bias value, and the division by `a`
    // below is avoided.
    if (a == 0) return atZeroBias;
    // Which side follows which law depends on the voltage alone, even if a is negative.
    const Sloped swing = SwingIntegral(std::abs(a) * vdg);
    // The derivative of swing(|a| v) / a is the swing's slope times |a| / a, which is -1 for a
    // negative `a`.
    const Real slope = a > 0 ? swing.partials[0] : -swing.partials[0];
    return atZeroBias - perSwing * Sloped{swing.value / a, {slope}};
}

// Each member builds on earlier ones: `forward_` needs `nvt_`, and the critical voltage needs
// both. Their order of declaration must stay.
BodyDiode::BodyDiode(const VdmosModel& model, const TemperatureScaling& scaling, Real gmax)
    : nvt_(model.n * scaling.vt),
      forward_(model.is * scaling.SaturationFactor(model.eg, model.xti, model.n), nvt_, gmax),
      criticalVoltage_(CriticalVoltage(forward_.SaturationCurrent(), nvt_)),
      transitTime_(model.tt),
      depletion_(model.cjo, model.vj, model.mj, model.fc) {}

Sloped BodyDiode::Current(Real voltage, Real gmin) const {
    const Sloped v = Varying(voltage);
    // At -3 nvt the tail is -1/e, so the cubic gives -is (1 - e^-3), just as the exponential does.
    // Further down the current settles at -is, plus gmin's share.
    if (voltage >= -3 * nvt_) return forward_(v) + gmin * v;
    // A cubic takes over from the exponential, with the same value and slope.
    const Sloped tail = 3 * nvt_ / std::numbers::e_v<Real> / v;
    return gmin * v - forward_.SaturationCurrent() * (1 + tail * tail * tail);
}

Real BodyDiode::Limit(Real proposed, Real old, bool& limited) const {
    return LimitJunction(proposed, old, nvt_, criticalVoltage_, limited);
}

}  // namespace vorna::VORNA_SOLVER
