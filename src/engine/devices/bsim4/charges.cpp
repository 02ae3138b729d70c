/*
 * Computes the intrinsic charges of the whole channel from what the channel evaluation left in
 * Bsim4Channel, so that evaluation has to come first. The model's capmod picks one of three
 * formulations, and each builds its charges without the oxide capacitance and multiplies by it at
 * the end. The two smooth ones share SmoothOverdrive, which turns the gate voltage over threshold
 * into a quantity that stays positive. Slopes by the bias travel along in BiasDual.
 */
#include "engine/devices/bsim4/charges.h"

#include <cmath>

#include "engine/devices/bsim/shared/channel_terms.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using D = BiasDual;

/// nVt ln(1 + exp(x / nVt)), with the exponent clamped at 34.
[[gnu::always_inline]] inline D SmoothOverdrive(const D& x, const D& width) {
    // Above the clamp x is returned as it is, since ln(1 + exp(s)) then differs from s by about
    // exp(-34). Below it the result no longer follows x but still follows width. Between them the
    // slope by s is e / (1 + e): at s = 0 the value is 0.693 width and the slope 0.5.
    const D scaled = x / width;
    if (scaled > kExpThreshold) return x;
    if (scaled < -kExpThreshold) return width * std::log1p(kMinExp);
    const Real e = Exp(scaled.value);
    const Real inverse = 1 / (1 + e);
    return width * scaled.Chain(Log1p(e), e * inverse);
}

}  // namespace

IntrinsicCharges<BiasDual> Bsim4IntrinsicCharges(const Bsim4Device& device, const Bsim4Channel& c,
                                                 const BiasDual& vds) {
    const Bsim4SizeParams& p = device.params;
    const Real xpart = device.model.xpart;
    // Written as a negation so that an xpart that is no number also yields empty charges.
    if (!(xpart >= 0)) return {};
    const Partition partition = PartitionOf(xpart);
    const Real coxWL = device.coxWL;
    const D vbseffCV = c.vbseff;
    const D vgb = c.vgse - vbseffCV;
    const D abulk = p.abulkCVfactor * c.abulk0;

    switch (device.model.capmod) {
        case 0: {
            const D sqrtPhis = sqrt(c.phis);
            // A reverse-biased body counts with its own voltage here, not its effective one.
            const D vgbSimple = c.vbseff < 0 ? c.vgse - c.vbs : vgb;
            // This model has a threshold of its own, built from vfbcv, and does not use c.vth.
            const D vth = p.vfbcv + p.phi + p.k1ox * sqrtPhis;
            return PiecewiseCharges(vgbSimple - p.vfbcv, c.vgse - vth, sqrtPhis, p.k1ox, abulk, vds,
                                    partition)
                .Times(coxWL);
        }
        case 1: {
            const D overdrive =
                SmoothOverdrive(c.vgse - c.vth - p.voffcv, p.noff * c.n * device.thermal.vtm);
            return SmoothChannelCharges(overdrive, abulk, vds, partition)
                .WithGateToBulk(SmoothSurfaceCharge(vgb, device.local.vfbzb, overdrive, p.k1ox))
                .Times(coxWL);
        }
        default: {
            const Real vtm = device.thermal.vtm;
            const D overdrive = SmoothOverdrive(c.vgse - c.vth - p.voffcv, p.noff * c.n * vtm);
            const Real coxp = device.thermal.coxp;
            // Charge lies some way below the surface: that takes from the physical oxide's
            // capacitance, which the charges then compare with the electrical one.
            const ChargeThickness thickness{p.toxp, coxp, p.ldeb, p.acde,
                                            device.thermal.fieldPerVolt};
            const Real toElectrical = device.thermal.coxRatio;
            const Real vfbzb = device.local.vfbzb;
            // Each of these depends on the bias through one or two intermediates only.
            const D rise = Compose(
                [&](const auto& q) {
                    return SurfacePotentialRise(q, vtm, p.k1ox, p.sqrtPhi, p.moin);
                },
                overdrive);
            const D surface = Compose(
                [&](const auto& v, const auto& q) {
                    return thickness.SurfaceFactor(v - vfbzb) *
                           SmoothSurfaceCharge(v, vfbzb, q, p.k1ox);
                },
                vgb, overdrive);
            // The order matters: ChannelFactor must reach the channel charges only, as the surface
            // charge already carries its SurfaceFactor. The last scaling applies to both. The rise
            // is taken from the overdrive here, while the surface charge and the factor use the
            // overdrive itself.
            return SmoothChannelCharges(overdrive - rise, abulk, vds, partition)
                .Times(thickness.ChannelFactor(overdrive + device.local.vtfbphi2))
                .WithGateToBulk(surface)
                .Times(coxWL * toElectrical);
        }
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
