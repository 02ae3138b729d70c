/*
 * Computes the drain and substrate currents in two stages, with slopes carried along as dual
 * numbers. Bsim3Body works out everything that depends on the body bias alone, with a single
 * slope; Bsim3Channel then adds the gate and drain bias and needs three. OfBias widens a value of
 * the first kind to the second, and is applied as late as possible so that the cheaper arithmetic
 * does most of the work. Both stages must be given the same parameters, and the body must be built
 * first. The charge models and the noise reports read what they leave behind.
 */
#include "engine/devices/bsim/bsim3/channel.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Params = Bsim3SizeParams;
using Saturation = VelocitySaturation<BiasDual>;

// Most cards leave the bias dependence of the width and the series resistance out, and the loads
// then skip their terms.

BiasDual EffectiveWidth(const Params& p, const BiasDual& vgsteff, const Sloped& bodyEffect) {
    // The current is proportional to the width, so bias must not drive it to zero or below. With
    // weff = 1e-6, dwg = 1e-8 and an overdrive of 1 V, the width is 1e-6 - 2e-8 = 9.8e-7, far
    // above the floor.
    constexpr Real kNarrowest = 2e-8;
    if (p.dwg == 0 && p.dwb == 0) return SoftFloor(BiasDual(p.weff), kNarrowest);
    return SoftFloor(OfBias(p.weff - 2 * p.dwb * bodyEffect) - 2 * p.dwg * vgsteff, kNarrowest);
}

BiasDual SeriesResistanceOf(const Params& p, const BiasDual& vgsteff, const Sloped& bodyEffect) {
    // The empty dual is a resistance of zero with zero slopes. The constructor of Bsim3Channel
    // tests rds0 the same way for its degeneration term, and the two must agree.
    if (p.rds0 == 0) return {};
    return p.rds0 * OnePlusAboveTenth(p.prwg * vgsteff + OfBias(p.prwb * bodyEffect));
}

/// The vertical field presses the carriers against the surface, and slows them by this factor.
BiasDual MobilityDegradation(const Params& p, const Sloped& vbseff, const BiasDual& vgsteff,
                             const BiasDual& vth) {
    const BiasDual field = (p.mobmod == 2 ? vgsteff : vgsteff + 2 * vth) * p.perTox;
    const BiasDual byBody = OfBias(p.uc * vbseff);
    // In modes 1 and 2 the body bias adds to ua, while otherwise it scales the whole term. uc
    // therefore has different units in the two cases, which is why its default in CompleteModel
    // depends on mobmod. With uc = -0.0465 and vbseff = -1 the scale is 1.0465.
    const BiasDual degradation = p.mobmod == 1 || p.mobmod == 2
                                     ? field * (p.ua + byBody + p.ub * field)
                                     : field * (p.ua + p.ub * field) * (1 + byBody);
    return SoftFloor(1 + degradation, 0.2);
}

/// VA, of channel-length modulation and barrier lowering together. `excess` is Vds - Vdseff.
BiasDual EarlyVoltage(const Params& p, const Bsim3Body& body, const Saturation& saturation,
                      const BiasDual& vdsat, const BiasDual& excess) {
    const BiasDual gateDrive = saturation.vgsteff / saturation.esatL;
    // Without a real excess this term becomes huge instead of zero and drops out of the
    // combination below, which would otherwise divide a vanishing product by a vanishing sum when
    // barrier lowering is weak.
    const BiasDual modulation =
        excess > 1e-10 ? p.modulationLength * (1 + gateDrive / saturation.abulk) * excess : kMaxExp;
    const BiasDual barrier =
        p.thetaRout > 0 ? saturation.BarrierEarlyVoltage(vdsat, OfBias(body.thetaRout)) : kMaxExp;
    // The gate's share is most often left out, as a factor of one.
    const BiasDual byGate =
        p.pvag == 0 ? modulation : OnePlusAboveTenth(p.pvag * gateDrive) * modulation;
    // The two voltages combine like parallel resistors, so the smaller one rules: 10 V and 40 V
    // give 400 / 50 = 8 V. pvag scales only the numerator.
    return saturation.EarlyVoltageAt(vdsat) + byGate * barrier / (modulation + barrier);
}

/// 1 / VASCBE: the substrate current raises the body's potential, and with it the drain current.
/// It takes the excess of Vds over Vdseff.
template <class T>
T InverseBodyEffectVoltage(const Params& p, const T& excess) {
    // A tiny value stands for no effect: the current is multiplied by 1 + excess times this, which
    // is then practically 1.
    if (p.pscbe2 <= 0) return kMinExp;
    return p.bodyEffectPerLength * IonisationProbability(excess, p.ionisationLength);
}

bool HasImpactIonisation(const Params& p) {
    return p.ionisationRate > 0 && p.beta0 > 0;
}

/// The substrate current, as a share of that in the channel.
BiasDual IonisedShare(const Params& p, const BiasDual& excess) {
    return p.ionisationRate * excess * IonisationProbability(excess, p.beta0);
}

}  // namespace

Bsim3Body::Bsim3Body(const Params& p, Real bodyBias) : vbs(bodyBias) {
    const ChannelDoping& doping = p.doping;
    vbseff = EffectiveBodyBias(Varying(vbs), p.vbsc);
    vbsCV = vbseff < 0 ? Varying(vbs) : doping.phi - SurfacePotential(vbseff, doping.phi);
    sqrtPhis = DepletionRoot(vbseff, doping.phi);
    // The depletion width goes with the root of the surface potential, so this ratio is 1 where
    // sqrtPhis equals sqrtPhi and grows with reverse bias.
    const Sloped widening = sqrtPhis / doping.sqrtPhi;
    const Sloped depletionWidth = doping.depletionWidth * widening;

    const Sloped lengths = p.leff / (p.lt0 * sqrt(widening));
    // Both short-channel terms share this form. For the narrow-width one the scale includes weff,
    // and as `lengths` already holds leff, its exponent goes with the channel's area.
    const auto coupling = [&](Real scale, Real byBody) {
        return ShortChannelCoupling(scale * lengths / OnePlusAboveHalf(byBody * vbseff));
    };
    const Sloped theta0 = coupling(p.dvt1, p.dvt2);
    const Sloped theta0w = p.dvt0w == 0 ? Sloped{} : coupling(p.dvt1w * p.weff, p.dvt2w);

    // The bias part uses k1ox and the fixed part k1. With no body bias (k1ox - k1) * sqrtPhi
    // therefore remains, which is zero only if the two are equal.
    const Sloped bodyEffect = p.k1ox * sqrtPhis - p.k1 * doping.sqrtPhi - p.k2ox * vbseff;
    const Sloped rollOff =
        (p.dvt0 * theta0 + p.dvt0w * theta0w) * (doping.builtInPotential - doping.phi);
    const Sloped narrowWidth = (p.k3 + p.k3b * vbseff) * p.narrowWidthBias;
    vth =
        p.longChannelVth + bodyEffect - rollOff + narrowWidth + p.kt2 * p.temperatureRise * vbseff;
    // This is volts of threshold per volt of Vds; Bsim3Channel multiplies it by vds and subtracts
    // it. The soft floor keeps a strongly negative etab * vbseff from turning the effect round.
    barrierLowering = p.theta0vb0 * SoftFloor(p.eta0 + p.etab * vbseff, 1e-4);

    const Sloped depletionCapacitance = kSiliconPermittivity / depletionWidth;
    swing =
        (p.nfactor * depletionCapacitance + (p.cdsc + p.cdscb * vbseff) * theta0 + p.cit) / p.cox;
    swingPerVds = p.cdscd / p.cox * theta0;
    // Without cdscd the swing does not depend on Vds, so this part can be computed once for the
    // body. The swing used here must stay the same expression as that for `n` in Bsim3Channel.
    if (p.cdscd == 0) offsetGrowth = OffsetGrowth(p.voff, p.vt, OnePlusAboveHalf(swing.value));

    const Sloped bulkSlope = p.k1ox / (2 * sqrtPhis);
    // With leff = 2e-7 and both xj and the depletion width 1e-7, the share is 2e-7 / (2e-7 + 2e-7)
    // = 0.5.
    const Sloped gateShare = p.leff / (p.leff + 2 * sqrt(p.xj * depletionWidth));
    abulk0 = 1 + bulkSlope * (p.a0 * gateShare + p.b0 / (p.weff + p.b1));
    abulkPerVgst = p.ags * p.a0 * bulkSlope * gateShare * gateShare * gateShare;
    // Kept apart from the bulk factor because, when ags is set, the channel has to subtract the
    // gate's part and apply the floor before it multiplies by this.
    ketaFactor = 1 / OnePlusAboveTenth(p.keta * vbseff);
    flooredAbulk0 = SoftFloor(abulk0, kLeastAbulk);
    abulk = flooredAbulk0 * ketaFactor;
    abulkCV = p.abulkCVfactor * ketaFactor * flooredAbulk0;
    thetaRout = p.thetaRout * OnePlusAboveTenth(p.pdiblcb * vbseff);
}

// vth and n read vds. Members are initialised in the order of their declaration, not of this list,
// so vds has to stay declared ahead of them.
Bsim3Channel::Bsim3Channel(const Params& p, const Bsim3Body& body, const MosBias& bias)
    : vds(BiasDual::Variable(bias.vds, kByVds)),
      vgs(p.poly.GateVoltage(BiasDual::Variable(bias.vgs, kByVgs))),
      vth(OfBias(body.vth) - OfBias(body.barrierLowering) * vds),
      n(OnePlusAboveHalf(p.cdscd == 0 ? OfBias(body.swing)
                                      : OfBias(body.swing) + OfBias(body.swingPerVds) * vds)) {
    const BiasDual overdrive = Compose(
        [&](const auto& vgst, const auto& swing) {
            return EffectiveOverdrive(vgst, swing, p.vt, p.voff, p.depletionRatio,
                                      body.offsetGrowth);
        },
        vgs - vth, n);
    // This is a plain difference of roots, unlike the voltage of the same name in Bsim3Body.
    const Sloped bodyEffect = body.sqrtPhis - p.doping.sqrtPhi;
    const BiasDual width = EffectiveWidth(p, overdrive, bodyEffect);
    const BiasDual resistance = SeriesResistanceOf(p, overdrive, bodyEffect);
    const BiasDual slowing = MobilityDegradation(p, body.vbseff, overdrive, vth);
    const BiasDual ueff = p.u0temp / slowing;
    const BiasDual bulkFactor =
        p.ags == 0
            ? OfBias(body.flooredAbulk0)
            : SoftFloor(OfBias(body.abulk0) - OfBias(body.abulkPerVgst) * overdrive, kLeastAbulk);

    // esatL grows with `slowing` because the saturation field is inversely proportional to the
    // mobility, so the mobility must be settled before the saturation voltage.
    const Saturation saturation{
        .vgsteff = overdrive,
        .drive = overdrive + 2 * p.vt,
        .abulk = p.ags == 0 ? OfBias(body.abulk) : bulkFactor * OfBias(body.ketaFactor),
        .esatL = p.saturationLength * slowing,
        .degeneration = p.rds0 == 0 ? BiasDual{} : p.vsattemp * p.cox * width * resistance,
        .lambda = NonSaturationFactor(overdrive, p.a1, p.a2)};
    const BiasDual saturationVoltage = saturation.Vdsat();
    const BiasDual drop = SmoothMin(vds, saturationVoltage, p.delta);
    const BiasDual excess = vds - drop;

    const BiasDual beta = p.coxPerLeff * ueff * width;
    const BiasDual unmodulated = saturation.Conductance(beta, drop, resistance) * drop;
    // An excess of 0.5 V against an Early voltage of 10 V raises the current by 5 percent. At zero
    // excess the factor is 1.
    const BiasDual modulated =
        unmodulated * (1 + excess / EarlyVoltage(p, body, saturation, saturationVoltage, excess));
    current =
        modulated *
        Compose([&](const auto& x) { return 1 + x * InverseBodyEffectVoltage(p, x); }, excess);
    // The share is taken of the current before the body effect is applied.
    if (HasImpactIonisation(p)) substrateCurrent = modulated * IonisedShare(p, excess);

    vgsteff = overdrive.value;
    vdsat = saturationVoltage.value;
    vdseff = drop.value;
    mobility = ueff.value;
    rds = resistance.value;
    // The stored abulk lacks ketaFactor, whereas chargeLossPerVolt includes it. The flicker noise
    // takes both as they are.
    abulk = bulkFactor.value;
    chargeLossPerVolt = saturation.abulk.value / saturation.drive.value;
}

}  // namespace vorna::VORNA_SOLVER::bsim
