/*
 * Computes the currents and gate charge of an EKV channel, carrying the slopes by vgs, vds and vbs
 * along in BiasDual values. The constructor fixes what does not depend on bias. Evaluate refers
 * the voltages to the bulk, finds the pinch-off voltage, turns it into normalised forward and
 * reverse currents through F, and applies velocity saturation, length modulation and mobility
 * before the charges. The call operator repacks that result for the transistor's load. Evaluation
 * changes no member, so it can be repeated at will.
 */
#include "engine/devices/bsim/ekv/channel.h"

#include <cmath>

namespace vorna::VORNA_SOLVER::ekv {
namespace {

constexpr Real kSiliconPermittivity = 1.03594314e-10;  ///< F/m

}  // namespace

BiasDual InterpolateIterative(const BiasDual& v) {
    // f solves v = 2 f + ln f approximately, and then F = f (1 + f) with dF/dv = f.
    const Real x = v.value;
    Real f;
    if (x > -15) {
        // A starting guess for z = 1 / f, followed by two Newton steps on 2 f + ln f = x. For x =
        // 0, z0 = 2.410, z1 = 2.346 and f = 0.4263, which gives F = 0.608.
        const Real z0 = x > -0.35 ? 2 / (1.3 + x - std::log(x + 1.6)) : 1.55 + std::exp(-x);
        const Real z1 = (2 + z0) / (1 + x + std::log(z0));
        f = (1 + x + std::log(z1)) / (2 + z1);
    } else if (x > -23) {
        f = 1 / (2 + std::exp(-x));
    } else {
        // The tiny addend keeps F above zero far below threshold, where Evaluate takes its
        // logarithm and divides by its root.
        f = std::exp(x) + 1e-64;
    }
    return v.Chain(f * (1 + f), f);
}

BiasDual InterpolateLogarithmic(const BiasDual& v) {
    // F = ln²(1 + exp(v / 2)).
    const Real u = v.value / 2;
    // Here ln(1 + exp(u)) equals u to about 2e-9, and leaving out the exponential avoids overflow.
    if (u > 20) return v.Chain(u * u, u);
    if (u > -18) {
        const Real growth = std::exp(u);
        const Real l = std::log1p(growth);
        return v.Chain(l * l, l * growth / (1 + growth));
    }
    const Real e = std::exp(u) + 1e-32;
    return v.Chain(e * e, e * e);
}

// The model is kept by pointer and must outlive the channel; the temperature values and the
// geometry are copied.
EkvChannel::EkvChannel(const EkvModel& model, const EkvAtTemperature& values,
                       const EkvGeometry& geometry)
    : model_(&model),
      t_(values),
      size_(geometry),
      logarithmic_(model.ekvint != 0),
      lc_(std::sqrt(kSiliconPermittivity * model.xj / model.cox)) {
    reverseShortChannel_ = 0;
    if (model.q0 != 0) {
        const Real xi = 0.28 * (geometry.leff / model.lk - 0.1);
        // The root is a smooth maximum of xi and 0, so the denominator stays above 1. The shift
        // fades as leff grows beyond lk.
        const Real denominator = 1 + (xi + std::sqrt(xi * xi + 0.001936)) / 2;
        reverseShortChannel_ = 2 * model.q0 / model.cox / (denominator * denominator);
    }
}

EkvPoint EkvChannel::Evaluate(const MosBias& bias) const {
    const EkvModel& m = *model_;
    const auto [vgs, vds, vbs] = VariablesOf(bias);
    const Real vt = t_.vt;
    const Real phi = t_.phi;
    const Real gamma = m.gamma;
    const Real leff = size_.leff;
    const Real weff = size_.weff;
    const Real byOxide = kSiliconPermittivity / m.cox;

    // Voltages from the bulk.
    const BiasDual vs = -vbs;
    const BiasDual vd = vds - vbs;
    const BiasDual vg = vgs - vbs;
    const BiasDual vdsHalf = (vd - vs) / 2;

    const BiasDual vgPrime =
        vg - size_.polarity * t_.vto - reverseShortChannel_ + phi + gamma * std::sqrt(phi);
    // A smooth maximum of vgPrime and 0 that stays positive: at vgPrime = 0 it is about 2.83 vt.
    // The root in pinchOff therefore has a positive argument.
    const BiasDual vgEffective = (vgPrime + sqrt(vgPrime * vgPrime + 32 * vt * vt)) / 2;
    const auto smoothed = [&](const BiasDual& v) {
        return (phi + v + sqrt((phi + v) * (phi + v) + 16 * vt * vt)) / 2;
    };
    const BiasDual vsPrime = smoothed(vs);
    const BiasDual vdPrime = smoothed(vd);
    // Adding phi to the result gives (sqrt(vgEffective + g²/4) - g/2)², so vp + phi cannot be
    // negative and its roots below are real. It runs first with the plain gamma, then with the
    // corrected one, which itself needs vp0.
    const auto pinchOff = [&](const auto& g) {
        return vgEffective - phi - g * (sqrt(vgEffective + g * g / 4) - g / 2);
    };
    const BiasDual vp0 = pinchOff(gamma);

    // The body effect, less where the source and drain share the depletion charge, more where the
    // edges of a narrow channel add to it.
    const BiasDual gamma0 = gamma - byOxide * (m.leta / leff) * (sqrt(vsPrime) + sqrt(vdPrime)) +
                            byOxide * (3 * m.weta / weff) * sqrt(vp0 + phi + 0.1 * vt);
    // Keeps the body factor positive even if charge sharing in a short channel drives gamma0 below
    // zero.
    const BiasDual gammaPrime = (gamma0 + sqrt(gamma0 * gamma0 + 0.1 * vt)) / 2;
    const BiasDual vp = pinchOff(gammaPrime);

    const BiasDual forward = F((vp - vs) / vt);
    const BiasDual reverse = F((vp - vd) / vt);

    // Velocity saturation, and the drain voltage at which the channel pinches off.
    const Real vc = t_.ucrit * leff;
    const BiasDual rootForward = sqrt(forward);
    const BiasDual vdss = vc * (sqrt(0.25 + vt * rootForward / vc) - 0.5);
    const BiasDual deltaV2 = 16 * vt * vt * (m.lambda * (rootForward - vdss / vt) + 1.0 / 64);
    // Apart from the smoothing, vip is vdsHalf up to vdss and 2 vdss - vdsHalf beyond. With vdss =
    // 0.2 and vds = 0.6 it is 0.1: vdsHalf - vip = 0.2 measures the excess over saturation, and
    // vdsHalf + vip = 0.4 is the drain voltage held at 2 vdss.
    const BiasDual vip =
        sqrt(vdss * vdss + deltaV2) - sqrt((vdsHalf - vdss) * (vdsHalf - vdss) + deltaV2);
    const BiasDual vdssPrime =
        vc * (sqrt(0.25 + (vt / vc) * (rootForward - 0.75 * log(forward))) - 0.5) +
        vt * (std::log(vc / (2 * vt)) - 1);
    // Uses a drain voltage that levels off at about 2 vdssPrime, so the current saturates. The
    // plain reverse above serves the charges.
    const BiasDual reversePrime =
        F((vp - vdsHalf - vs - sqrt(vdssPrime * vdssPrime + deltaV2) +
           sqrt((vdsHalf - vdssPrime) * (vdsHalf - vdssPrime) + deltaV2)) /
          vt);

    // Channel-length modulation.
    const BiasDual lPrime = leff - m.lambda * lc_ * log(1 + (vdsHalf - vip) / (lc_ * t_.ucrit)) +
                            (vdsHalf + vip) / t_.ucrit;
    // A smooth lower bound: even at lPrime = 0 the length is 0.05 leff, so beta stays finite.
    const BiasDual leq = (lPrime + sqrt(lPrime * lPrime + 0.01 * leff * leff)) / 2;

    // The vertical field lowers the mobility.
    const BiasDual depletionRoot = sqrt(vp + phi + 1e-6);
    BiasDual degradation;
    Real kp = t_.kp;
    if (m.e0 == 0) {
        degradation = 1 + m.theta * (vp + sqrt(vp * vp + 2 * vt * vt)) / 2;
    } else {
        const BiasDual xf = sqrt(forward + 0.25);
        const BiasDual xr = sqrt(reverse + 0.25);
        const BiasDual nq = 1 + gamma / (2 * depletionRoot);
        const BiasDual qi = -nq * vt * ((4.0 / 3) * (xf * xf + xf * xr + xr * xr) / (xf + xr) - 1);
        const BiasDual qb = -gamma * depletionRoot - qi * gamma / (gamma + 2 * depletionRoot);
        const Real eta = size_.polarity > 0 ? 0.5 : 0.3333333333333;
        const Real field = m.cox / (kSiliconPermittivity * m.e0);
        degradation = 1 + field * abs(qb + eta * qi);
        // Offsets the degradation at vp = 0 without inversion charge, so that kp holds its card
        // meaning there.
        kp *= 1 + field * gamma * std::sqrt(phi);
    }

    const BiasDual beta = kp * weff / (leq * degradation);
    const BiasDual n = 1 + gamma / (2 * sqrt(vp + phi + 4 * vt));
    const BiasDual ids = 2 * n * beta * vt * vt * (forward - reversePrime);

    // Impact ionisation beyond saturation.
    BiasDual idb;
    const BiasDual vib = vd - vs - 2 * m.ibn * vdss;
    // A positive vib keeps the exponent finite, and the exponential vanishes as vib nears zero, so
    // the current sets in smoothly.
    if (vib > 0 && m.iba / t_.ibb > 0) {
        idb = ids * (m.iba / t_.ibb) * vib * exp(-t_.ibb * lc_ / vib);
    }

    // The gate charge, with the partition of the inversion charge between source and drain.
    const Real cg = m.cox * weff * leff;
    const BiasDual xf = sqrt(forward + 0.25);
    const BiasDual xr = sqrt(reverse + 0.25);
    const BiasDual halfRoot = sqrt(phi + vp / 2);
    const BiasDual nqPrime = 1 + gammaPrime / (2 * halfRoot);
    // Without inversion both roots are 0.5, the fraction comes to 15/8, and (4/15)(15/8) - 0.5
    // leaves no charge.
    const auto endCharge = [&](const BiasDual& near, const BiasDual& far) {
        const BiasDual sum = far + near;
        return -nqPrime * vt * cg *
               ((4.0 / 15) *
                    (3 * near * near * near + 6 * near * near * far + 4 * near * far * far +
                     2 * far * far * far) /
                    (sum * sum) -
                0.5);
    };
    const BiasDual qi = endCharge(xr, xf) + endCharge(xf, xr);
    const BiasDual qb =
        -gammaPrime * cg * depletionRoot - qi * gammaPrime / (gammaPrime + 2 * halfRoot);

    return {.current = ids + idb,
            .substrate = idb,
            .gateCharge = -qi - qb + cg * (vgPrime - vgEffective),
            .threshold = (vgs - n * (vp - vs)).value,
            .vdsat = vdss.value,
            .forward = forward.value,
            .reverse = reverse.value};
}

ChannelPoint EkvChannel::operator()(const MosBias& forward) const {
    const EkvPoint point = Evaluate(forward);
    const auto [byGs, byDs, byBs] = point.gateCharge.partials;
    const auto [gm, gds, gmbs] = point.current.partials;
    // The charge is re-expressed by vgs, vgd and vgb. With vds = vgs - vgd and vbs = vgs - vgb,
    // the gate-source slot collects all three slopes and the other two change sign.
    return {.current = point.current.value,
            .gm = gm,
            .gds = gds,
            .gmbs = gmbs,
            .von = point.threshold,
            .vdsat = point.vdsat,
            .substrateCurrent = point.substrate.value,
            .gate = GateCapacitances{.gs = byGs + byDs + byBs, .gd = -byDs, .gb = -byBs}};
}

}  // namespace vorna::VORNA_SOLVER::ekv
