/*
 * Computes the currents of the device, with their slopes, from a bias seen from the acting source.
 * The calls build on one another: DualsOf marks the voltages to differentiate by, ChannelOf
 * derives the threshold, overdrive, mobility and channel current from them, and the body,
 * ionisation and gate functions read that channel. ImpactIonisationOf also takes the body
 * currents, so it runs after BodyCurrentsOf. Values travel as BiasDual, which carries the
 * derivatives along; reading `.value` or assigning a constant drops them. With soimod 2 the film
 * itself sets the body voltage, and the currents into the body are left out.
 */
#include "engine/devices/b3soi/channel.h"

#include "engine/devices/bsim/shared/channel_terms.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using bsim::OnePlusAboveHalf;
using bsim::OnePlusAboveTenth;
using bsim::SmoothRamp;
using bsim::SoftFloor;

constexpr Real kSiliconPermittivity = 1.03594e-10;  // F/m
// These are e^-100 and e^100, the values of the exponential at the limit below, so that the
// clamped pieces join it.
constexpr Real kSmallestExp = 3.720075976e-44;
constexpr Real kLargestExp = 2.688117142e43;
constexpr Real kExpLimit = 100;

/// The model's exponential, which grows only linearly beyond ±100.
BiasDual ClampedExp(const BiasDual& x) {
    if (x > kExpLimit) return x.Chain((x.value + 1 - kExpLimit) * kLargestExp, kLargestExp);
    if (x < -kExpLimit) return x.Chain(kSmallestExp, 0);
    return exp(x);
}

/// e^t (1 + 2 e^t), the share of the junctions' field that reaches into the channel.
BiasDual RollOff(const BiasDual& t) {
    if (t <= -kExpLimit) return kSmallestExp;
    const BiasDual decay = exp(t);
    return decay * (1 + 2 * decay);
}

/// e^(t/2) + 2 e^t, of the fully depleted film's coupling to the junctions.
Real FilmCoupling(Real t) {
    return std::exp(t / 2) + 2 * std::exp(t);
}

/// The threshold at a body bias, with the drain's lowering of the barrier. `extension` continues
/// the body effect beyond 0.95 phi.
struct Threshold {
    BiasDual vth, theta0, xdep;
};

// Needs vbseff below phi for the square root. The callers see to it: ZeroBiasFlatBand passes 0,
// FullyDepletedBody bends its value under phi - 0.02, and ChannelOf under 0.95 phi.
Threshold ThresholdAt(const B3soiSizeParams& p, const DeviceTemperature& t, const BiasDual& vbseff,
                      const BiasDual& vds, const BiasDual& extension, Real phi) {
    const Real sqrtPhi = std::sqrt(phi);
    const BiasDual sqrtPhis = sqrt(phi - vbseff);
    const BiasDual xdep = OfTemperature(t.depletionWidth) * sqrtPhis / sqrtPhi;
    const BiasDual lengthRoot = p.oxideFactor * sqrt(xdep);
    const BiasDual lt = lengthRoot * OnePlusAboveHalf(p.dvt2 * vbseff);
    const BiasDual ltw = lengthRoot * OnePlusAboveHalf(p.dvt2w * vbseff);
    const BiasDual theta0 = RollOff(-p.dvt1 * p.leff / (2 * lt));
    const BiasDual theta0w = RollOff(-p.dvt1w * p.weff * p.leff / (2 * ltw));
    const BiasDual toBuiltIn = OfTemperature(t.builtInPotential) - phi;
    const BiasDual dibl = SoftFloor(p.eta0 + p.etab * vbseff, 1e-4) * p.theta0vb0;
    const BiasDual vth =
        p.polarity * p.vth0 + p.k1ox * (sqrtPhis - sqrtPhi) + extension - p.k2ox * vbseff -
        p.dvt0 * theta0 * toBuiltIn - p.dvt0w * theta0w * toBuiltIn +
        (p.k3 + p.k3b * vbseff) * p.tox * phi / (p.weff + p.w0) +
        OfTemperature(t.ratioLessOne) * (p.kt1 + p.kt1l / p.leff + p.kt2 * vbseff) +
        p.k1ox * (std::sqrt(1 + p.nlx / p.leff) - 1) * sqrtPhi - dibl * vds;
    return {vth, theta0, xdep};
}

}  // namespace

BiasDual ZeroBiasFlatBand(const B3soiSizeParams& p, const DeviceTemperature& t, Real phi) {
    const BiasDual vth = ThresholdAt(p, t, BiasDual(0), BiasDual(0), BiasDual(0), phi).vth;
    return vth - phi - p.k1ox * std::sqrt(phi);
}

namespace {

/// The body potential of a film that depletes through, as the gate, drain and substrate set it:
/// `b0` at the back of the film, where a body that is not solved for stands, and `vbm` at its
/// front, which the channel sees.
struct FilmBody {
    BiasDual b0, vbm;
};

// Works in two passes, because the film's potential depends on the threshold and the threshold on
// the body. The first takes the surface at phi and gets a body voltage, from which vthF follows;
// the second repeats the film's voltages with a surface potential corrected for the gate.
FilmBody FullyDepletedBody(const B3soiSizeParams& p, const DeviceTemperature& t,
                           const OrientedDuals& bias, const BiasDual& vgse, int soimod, Real phi) {
    const Real csi = kSiliconPermittivity / p.tsi;
    const Real cbox = 3.453133e-11 / p.tbox;
    const Real qsi = p.filmCharge;
    const Real lc = p.litl;
    const BiasDual toBuiltIn = OfTemperature(t.builtInPotential) - phi;
    const BiasDual drainCoupling = p.dvbd0 * FilmCoupling(-p.dvbd1 * p.leff / lc) * toBuiltIn;
    // The film and the buried oxide divide the voltage between front and substrate. With csi = 3
    // cbox, b0 takes 3/4 of b0t, and with k1b = 1 and k2b = 0 it takes 1/4 of the substrate's
    // voltage over vfbBody.
    const Real substrateCoupling =
        (p.k1b - p.k2b * FilmCoupling(-p.dk2b * p.leff / lc)) / (1 + csi / cbox);
    const BiasDual toSubstrate = substrateCoupling * (bias.ves - OfTemperature(t.vfbBody));

    // The front lies below b0 by the square of how far b0t exceeds b0. When b0 is the higher, the
    // ramp is nearly 0 and front and back agree.
    const auto belowField = [&](const BiasDual& b0t, const BiasDual& b0) {
        const BiasDual excess = SmoothRamp(b0t - b0 - 0.005, 2.5e-5);
        return b0 - excess * excess * csi / (2 * qsi);
    };
    BiasDual b0t = phi - qsi / (2 * csi) + p.vbsa + drainCoupling;
    BiasDual b0 = b0t / (1 + cbox / csi) + toSubstrate;
    BiasDual bm = belowField(b0t, b0);
    bm = phi - 0.02 - SmoothRamp(phi - 0.02 - bm - 0.005, 0.02);

    const BiasDual vthF = ThresholdAt(p, t, bm, bias.vds, 0, phi).vth;
    const BiasDual vtm = OfTemperature(t.vtm);
    const BiasDual nv = p.nofffd * vtm;
    // Two soft ramps around vthF: far below it `depleting` approaches vthF - vgse - vofffd and
    // `inverting` nothing, far above it the roles change. The surface potential then rises with
    // the logarithm of the one and falls with a capacitive share of the other.
    const BiasDual depleting = nv * log(1 + ClampedExp((vthF - vgse - p.vofffd) / nv));
    const BiasDual inverting = nv * log(1 + ClampedExp((vgse - vthF - p.vofffd) / nv));
    const Real k1 = p.k1ox;
    const BiasDual potential = phi +
                               vtm * log(1 + inverting * (inverting + 2 * k1 * std::sqrt(phi)) /
                                                 (p.moinfd * k1 * vtm * vtm)) -
                               depleting * p.cox / (p.cox + 1 / (1 / cbox + 1 / csi));
    b0t = potential - qsi / (2 * csi) + p.vbsa + drainCoupling;
    b0 = b0t / (1 + cbox / csi) + toSubstrate + 0.02;
    if (soimod == 1) b0 = b0 + SmoothRamp(bias.vbs - b0 - 0.01, 1e-4);
    return {b0, belowField(b0t, b0)};
}

/// Vgsteff: the overdrive in strong inversion, and an exponential of it in weak inversion.
BiasDual EffectiveOverdrive(const BiasDual& vgst, const BiasDual& n, const BiasDual& vtm, Real voff,
                            Real depletionRatio) {
    // Both limits keep the exponentials from overflowing. With n = 1.5 and vtm = 0.026 V the width
    // is 0.078 V, so an overdrive above 7.8 V is returned as it is; far below threshold only the
    // exponential tail is left.
    const BiasDual width = 2 * n * vtm;
    if (vgst / width > kExpLimit) return vgst;
    const BiasDual weakness = (2 * voff - vgst) / width;
    if (weakness > kExpLimit) return depletionRatio * vtm * exp((vgst - voff) / (n * vtm));
    return width * log(1 + exp(vgst / width)) / (1 + 2 * n / depletionRatio * exp(weakness));
}

/// Abulk, and in `atZero` its value without the overdrive's share, which the charges take.
BiasDual BulkChargeFactor(const B3soiSizeParams& p, const BiasDual& vbh, const BiasDual& xdep,
                          const BiasDual& vgsteff, Real phi, BiasDual& atZero) {
    atZero = 1;
    if (p.a0 == 0) return 1;
    const BiasDual ketaFactor = 1 / OnePlusAboveTenth(p.keta * vbh);
    const BiasDual y = vbh * ketaFactor / (phi + p.ketas);
    // The inverse root would run away as y nears 1. From 0.96 on a rational form takes over, which
    // starts at 5.00, where the root gives 1 / sqrt(0.04) = 5, and levels off at 6.00.
    const BiasDual body = y < 0.96
                              ? 1 / sqrt(1 - y)
                              : y.Chain((6.00167 - 6.26044 * y.value) / (1 - 1.043406 * y.value),
                                        0.001742 / std::pow(1 - 1.043406 * y.value, 2));
    const BiasDual slope = p.k1ox / (2 * std::sqrt(phi + p.ketas)) * body;
    const BiasDual gateShare = p.leff / (p.leff + 2 * sqrt(p.xj * xdep));
    const BiasDual perVgst = -slope * p.ags * p.a0 * gateShare * gateShare * gateShare;
    const BiasDual unbiased = 1 + slope * (p.a0 * gateShare + p.b0 / (p.weff + p.b1));
    atZero = SoftFloor(unbiased, 0.01);
    return SoftFloor(unbiased + perVgst * vgsteff, 0.01);
}

/// The vertical field presses the carriers against the surface, and slows them.
BiasDual Mobility(const B3soiSizeParams& p, const DeviceTemperature& t, const BiasDual& vbseff,
                  const BiasDual& vgsteff, const BiasDual& vth) {
    const BiasDual ua = OfTemperature(t.ua);
    const BiasDual ub = OfTemperature(t.ub);
    const BiasDual uc = OfTemperature(t.uc);
    // mobmod 2 leaves the threshold out of the field, and the last form multiplies by the body
    // bias where mobmod 1 adds it. The floor keeps the divisor from reaching 0 when coefficients
    // are negative.
    BiasDual degradation;
    if (p.mobmod == 1) {
        const BiasDual field = (vgsteff + 2 * vth) / p.tox;
        degradation = field * (ua + uc * vbseff + ub * field);
    } else if (p.mobmod == 2) {
        const BiasDual field = vgsteff / p.tox;
        degradation = field * (ua + uc * vbseff + ub * field);
    } else {
        const BiasDual field = (vgsteff + 2 * vth) / p.tox;
        degradation = field * (ua + ub * field) * (1 + uc * vbseff);
    }
    return OfTemperature(t.u0) / SoftFloor(1 + degradation, 0.2);
}

}  // namespace

OrientedDuals DualsOf(const OrientedBias& bias) {
    // The four voltages get a slope of 1 in their own place. vps goes in as a plain number, so
    // nothing computed here has a slope by it.
    return {.vgs = BiasDual::Variable(bias.vgs, kByVgs),
            .vds = BiasDual::Variable(bias.vds, kByVds),
            .vbs = BiasDual::Variable(bias.vbs, kByVbs),
            .ves = BiasDual::Variable(bias.ves, kByVes),
            .vps = bias.vps};
}

B3soiChannel ChannelOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                       const DeviceTemperature& t, int soimod, Real nbc, Real nseg, Real phi) {
    B3soiChannel c;
    const Real sqrtPhi = std::sqrt(phi);
    const bsim::PolyDepletion poly(p.ngate, p.cox, p.vfb + phi);
    c.vgse = poly.GateVoltage(bias.vgs);

    const FilmBody film = soimod == 0 ? FilmBody{bias.vbs, bias.vbs}
                                      : FullyDepletedBody(p, t, bias, c.vgse, soimod, phi);
    const BiasDual& vbm = film.vbm;
    c.vbs = soimod == 2 ? film.b0 : bias.vbs;
    // Two bends hold the body voltage between about -5 V and 1.5 V, and a third gives vbseff,
    // which stays below 0.95 phi; with phi = 0.8 V that is 0.76 V.
    c.vbh = -5 + SmoothRamp(vbm + 5 - 0.001, 0.02);
    c.vbh = 1.5 - SmoothRamp(1.5 - c.vbh - 0.002, 0.012);
    const Real phiBound = 0.95 * phi;
    c.vbseff = phiBound - SmoothRamp(phiBound - c.vbh - 0.002, 0.008 * phiBound);

    // 2.2361 is 1 / (2 sqrt(0.05)), so the added line has the slope that k1ox sqrt(phi - v) has at
    // v = 0.95 phi. It is close to 0 while vbh stays well below the bound.
    const BiasDual extension = -p.k1ox * 2.2361 / sqrtPhi * (c.vbh - c.vbseff);
    const Threshold threshold = ThresholdAt(p, t, c.vbseff, bias.vds, extension, phi);
    c.vth = threshold.vth;
    const BiasDual vtm = OfTemperature(t.vtm);
    const BiasDual depletion = kSiliconPermittivity / threshold.xdep;
    c.nstar = p.vtm * 6.241457005723417e18 * (depletion.value + p.cox + p.cit);
    c.n = OnePlusAboveHalf(((p.cdsc + p.cdscb * c.vbseff + p.cdscd * bias.vds) * threshold.theta0 +
                            p.nfactor * depletion + p.cit) /
                           p.cox);
    c.vgsteff =
        EffectiveOverdrive(c.vgse - c.vth, c.n, vtm, p.voff, p.doping.depletionCapacitance / p.cox);

    const BiasDual bodyEffect = sqrt(phi - c.vbseff) - sqrtPhi;
    // The factor 2 stands for both edges of the channel; with nbc = 1 it becomes 1, and only one
    // edge's worth is taken off.
    c.width = SoftFloor(p.weff - (2 - nbc) * (p.dwg * c.vgsteff + p.dwb * bodyEffect), 2e-8);
    const BiasDual& width = c.width;
    c.rds = OfTemperature(t.rds0) * OnePlusAboveTenth(p.prwg * c.vgsteff + p.prwb * bodyEffect);
    c.abulk = BulkChargeFactor(p, c.vbh, threshold.xdep, c.vgsteff, phi, c.abulk0);
    c.ueff = Mobility(p, t, c.vbseff, c.vgsteff, c.vth);

    const BiasDual vsat = OfTemperature(t.vsat);
    const bsim::VelocitySaturation<BiasDual> saturation{
        .vgsteff = c.vgsteff,
        .drive = c.vgsteff + 2 * vtm,
        .abulk = c.abulk,
        .esatL = 2 * vsat / c.ueff * p.leff,
        .degeneration = vsat * p.cox * width * c.rds,
        .lambda = bsim::NonSaturationFactor(c.vgsteff, p.a1, p.a2)};
    c.abulkRatio = (c.abulk / saturation.drive).value;
    c.vdsat = saturation.Vdsat();
    c.vdseff = bsim::SmoothMin(bias.vds, c.vdsat, p.delta);
    // The smoothed minimum may come out a little above vds; cutting it there keeps `excess` from
    // going negative. At vds = 0 the value is set to exactly 0, so that no current flows without a
    // drain voltage.
    if (c.vdseff > bias.vds) c.vdseff = bias.vds;
    if (bias.vds == 0) c.vdseff = c.vdseff.WithValue(0);

    const BiasDual excess = bias.vds - c.vdseff;
    const BiasDual gateDrive = c.vgsteff / saturation.esatL;
    // Two Early voltages act in parallel, so the smaller governs: 10 V and 40 V give 400 / 50 = 8
    // V. An effect that is switched off, or has no excess to act on, enters as a huge voltage and
    // so drops out.
    const BiasDual modulation =
        p.pclm > 0 && excess > 1e-10
            ? p.leff / (p.pclm * p.litl) * (1 + gateDrive / c.abulk) * excess
            : BiasDual(kLargestExp);
    const BiasDual barrier =
        p.thetaRout > 0 ? saturation.BarrierEarlyVoltage(
                              c.vdsat, p.thetaRout * OnePlusAboveTenth(p.pdiblcb * c.vbseff))
                        : BiasDual(kLargestExp);
    const BiasDual early =
        saturation.EarlyVoltageAt(c.vdsat) +
        OnePlusAboveTenth(p.pvag * gateDrive) * modulation * barrier / (modulation + barrier);
    const BiasDual beta = c.ueff * p.cox * width / p.leff;
    const BiasDual unmodulated = saturation.Conductance(beta, c.vdseff, c.rds) * c.vdseff;
    c.ids = unmodulated * (1 + excess / early) / nseg;
    return c;
}

namespace {

/// Of a gate that pulls the band edges of one end's overlap apart: into the body.
BiasDual GateInducedLeakage(const B3soiSizeParams& p, const BiasDual& field, Real width) {
    if (p.agidl <= 0 || p.bgidl <= 0 || field <= 0) return 0;
    const BiasDual exponent = p.bgidl / field;
    const BiasDual decay = exponent >= kExpLimit ? BiasDual(kSmallestExp) : exp(-exponent);
    return p.agidl * width * field * decay;
}

/// e(-V v0 / (n (v0 - V))), which falls to zero in reverse; within 1 mV of v0 a fixed form stands.
BiasDual ReverseFactor(const BiasDual& v, Real v0, const BiasDual& n) {
    if (v0 - v >= 0.001) return ClampedExp(-v * v0 / (n * (v0 - v)));
    // Far in reverse this would overflow: it grows no further than the other exponentials.
    return ClampedExp(-1000 * v.value * v0 / n.value).value;
}

struct Junction {
    BiasDual current;
    BiasDual diffusion;      ///< of the neutral body, for the charges
    BiasDual recombination;  ///< of the neutral body
    BiasDual tunnelling;
    BiasDual injection;  ///< E, which lowers the bipolar gain at high injection
    BiasDual exponential;
};

Junction JunctionAt(const B3soiSizeParams& p, const DeviceTemperature& t, const BiasDual& v,
                    Real width, Real nseg) {
    const BiasDual vtm = OfTemperature(t.vtm);
    const Real area = width * p.tsi;
    const BiasDual rise = OfTemperature(t.ratioLessOne);
    Junction j;
    j.exponential = ClampedExp(v / (vtm * p.ndiode));
    const BiasDual forward = j.exponential - 1;
    // This local diffusion enters the current only; `j.diffusion` below is a different quantity,
    // which the sum leaves out.
    const BiasDual diffusion =
        t.diffusionDensity == 0 ? BiasDual() : OfTemperature(t.diffusionDensity) * area * forward;
    BiasDual recombination;
    if (t.recombinationDensity != 0) {
        const BiasDual nf = 0.026 * p.nrecf0 * (1 + p.ntrecf * rise);
        const BiasDual nr = 0.026 * p.nrecr0 * (1 + p.ntrecr * rise);
        recombination = OfTemperature(t.recombinationDensity) * area *
                        (ClampedExp(v / nf) - ReverseFactor(v, p.vrec0, nr));
    }
    if (t.bipolarDensity != 0) {
        const BiasDual jb = OfTemperature(t.bipolarDensity);
        const Real wt = p.weff / nseg * p.tsi;
        j.injection = OfTemperature(t.highInjection) * forward;
        BiasDual gummel = 1;
        // An injection of 3 gives 1 / sqrt(4) = 0.5. In reverse `forward` is negative, so the test
        // also keeps the root's argument from going below 0.
        if (j.injection >= 1e-5) {
            gummel = 1 / sqrt(1 + j.injection);
        } else {
            j.injection = 0;
        }
        // The base factor splits the bipolar current: this is the share that recombines in the
        // body, and BodyCurrentsOf gives the other to the collector.
        j.recombination = (1 - p.bjtBaseFactor) * jb * wt * p.lengthRatio * gummel * forward;
        j.diffusion = jb * wt * p.lengthRatioDiff * gummel * forward;
    }
    if (t.tunnellingDensity != 0) {
        j.tunnelling = OfTemperature(t.tunnellingDensity) * area *
                       (1 - ReverseFactor(v, p.vtun0, BiasDual(0.026 * p.ntun)));
    }
    j.current = diffusion + recombination + j.recombination + j.tunnelling;
    return j;
}

}  // namespace

B3soiBodyCurrents BodyCurrentsOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                                 const B3soiChannel& channel, const DeviceTemperature& t,
                                 const OrientedBias& oriented, int soimod, bool bjtoff, Real nseg) {
    B3soiBodyCurrents b;
    if (soimod == 2) return b;
    const Real oxide = 3 * p.tox;
    b.gidl = GateInducedLeakage(p, (bias.vds - channel.vgse - p.ngidl) / oxide,
                                oriented.drainDiodeWidth);
    b.gisl = GateInducedLeakage(p, (-channel.vgse - p.ngidl) / oxide, oriented.sourceDiodeWidth);

    const BiasDual vbs = channel.vbs;
    const BiasDual vbd = vbs - bias.vds;
    const Junction source = JunctionAt(p, t, vbs, oriented.sourceDiodeWidth, nseg);
    const Junction drain = JunctionAt(p, t, vbd, oriented.drainDiodeWidth, nseg);
    b.ibs = source.current;
    b.ibd = drain.current;
    // ibd already contains both parts, so ibd + itun is what remains of the drain diode: its
    // diffusion and its area recombination.
    b.itun = -(drain.recombination + drain.tunnelling);
    b.sourceDiffusion = source.diffusion;
    b.drainDiffusion = drain.diffusion;

    if (t.bipolarDensity == 0 || bjtoff || bias.vds == 0) return b;
    const BiasDual crowding = 1 + (vbs + vbd) / p.earlyVoltage;
    // t2 is the positive root of t2^2 = crowding * t2 + injection: with 1 and 2 it is (1 + 3) / 2
    // = 2, and the gain factor is 0.5. Below 0.1 the factor stops at 10.
    const BiasDual t2 =
        (crowding + sqrt(crowding * crowding + 4 * (source.injection + drain.injection))) / 2;
    const BiasDual gummel = t2 >= 0.1 ? 1 / t2 : BiasDual(10);
    const Real wt = p.weff / nseg * p.tsi;
    b.icBjt = p.bjtBaseFactor * OfTemperature(t.bipolarDensity) * wt * p.lengthRatio *
              (source.exponential - drain.exponential) * gummel;
    return b;
}

BiasDual ImpactIonisationOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                            const B3soiChannel& c, const B3soiBodyCurrents& b,
                            const DeviceTemperature& t, int soimod) {
    if (soimod == 2 || p.alpha0 <= 0) return 0;
    // Ionisation sets in beyond a drain voltage that grows with the temperature and the gate's
    // overdrive, and falls with the drain voltage and in short channels.
    const BiasDual onset =
        p.vdsatii0 * (1 + p.tii * OfTemperature(t.ratioLessOne)) - p.lii / p.leff;
    const Real field = p.esatii * p.leff;
    const BiasDual gateStep =
        p.sii0 * field / (1 + field) * c.vgsteff * (1 / (1 + p.sii1 * c.vgsteff) + p.sii2);
    const BiasDual vdsatii = (onset + gateStep) * (1 - p.siid * bias.vds);
    const BiasDual vdiff = bias.vds - vdsatii;
    BiasDual spread = p.beta2 + p.beta1 * vdiff + p.beta0 * vdiff * vdiff;
    // Keeps the quotient's divisor above 0. The cases below compare vdiff / spread with ±100 by
    // multiplying, and past that put in e^100 or e^-100, so the exponential is not evaluated out
    // of range.
    if (spread < 1e-5) spread = 1e-5;
    BiasDual ratio;
    if (spread < 0.01 * vdiff && vdiff > 0) {
        ratio = p.alpha0 * kLargestExp;
    } else if (spread < -0.01 * vdiff && vdiff < 0) {
        ratio = p.alpha0 * kSmallestExp;
    } else {
        ratio = p.alpha0 * exp(vdiff / spread);
    }
    if (ratio > 10) ratio = 10;
    return ratio * (c.ids + p.fbjtii * b.icBjt);
}

namespace {

/// The exponential of the tunnelling currents, which stops at ±100.
BiasDual StoppedExp(const BiasDual& x) {
    // Unlike ClampedExp this is flat, without slope, on both sides.
    if (x > kExpLimit) return kLargestExp;
    if (x < -kExpLimit) return kSmallestExp;
    return exp(x);
}

/// Electrons or holes through the oxide into the body, at an oxide voltage `voxBias`.
BiasDual IntoBody(const B3soiSizeParams& p, const BiasDual& voxBias, const BiasDual& vgb,
                  const BiasDual& area, Real barrierWidth, Real vgb0, Real alpha, Real beta,
                  Real scale, Real exponent) {
    // vox follows voxBias but bends off under voxh. At voxBias = 0, x is voxh - deltavox, the root
    // is voxh + deltavox and vox is exactly 0; for a large bias the bracket goes to 0 and vox to
    // voxh.
    const BiasDual x = p.voxh - voxBias - p.deltavox;
    const BiasDual vox = p.voxh - (sqrt(4 * p.voxh * p.deltavox + x * x) + x) / 2;
    const BiasDual vaux = barrierWidth * log(1 + ClampedExp((vox - p.ebg) / barrierWidth));
    BiasDual fall = 1;
    // A vgb0 of 0 switches the fall off. The floor of 0.01 keeps the divisor positive when vox
    // passes vgb0, where the exponent would change sign.
    if (vgb0 != 0) {
        fall = 1 - vox / vgb0;
        if (fall < 0.01) fall = 0.01;
    }
    return scale * area * vaux * ClampedExp(exponent * p.toxqm * (alpha - beta * vox) / fall) * vgb;
}

}  // namespace

B3soiGateCurrents GateCurrentsOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                                 const B3soiChannel& c, const DeviceTemperature& t, int soimod,
                                 Real nseg, Real phi) {
    B3soiGateCurrents g;
    if (p.igbmod == 0 && p.igcmod == 0) return g;
    const Real k1 = p.k1ox;
    const Real vfb = p.polarity * p.vth0 - phi - k1 * std::sqrt(phi);
    // vfbeff is the smoothed lesser of vfb and vgse - vbs. With vfb = -1 V and vgse - vbs = -2 V,
    // v3 is 0.98 V, the root 1.02 V, vfbeff -2 V and the accumulation voltage voxacc 1 V.
    const BiasDual v3 = vfb - c.vgse + c.vbs - 0.02;
    const BiasDual vfbeff = vfb - (v3 + sqrt(v3 * v3 + 0.08 * std::abs(vfb))) / 2;
    BiasDual voxacc = vfb - vfbeff;
    if (voxacc < 0) voxacc = 0;
    BiasDual voxdepinv;
    if (k1 != 0) {
        const BiasDual a = c.vgse - vfbeff - c.vbseff - c.vgsteff;
        // Below 0 the root continues as a straight line with the slope 1 / k1 that it has at 0,
        // where the square root could lose its argument. Without k1 the oxide voltage stays at its
        // default and the division is avoided.
        const BiasDual root = a >= 0 ? k1 * (sqrt(1 + 4 * a / (k1 * k1)) - 1) / 2 : a / k1;
        voxdepinv = c.vgse - vfb - c.vbs - root * root;
    }
    const BiasDual vgb = c.vgse - c.vbs;
    const bool nChannel = p.polarity > 0;
    const Real prefactor = nChannel ? 4.97232e-7 : 3.42537e-7;
    const Real barrier = nChannel ? 7.45669e11 : 1.16645e12;
    const Real width = p.weff / nseg;

    if (p.igcmod != 0) {
        const BiasDual vtm = OfTemperature(t.vtm);
        const BiasDual overdrive = c.vgse - p.polarity * p.vth0;
        const BiasDual x = overdrive / (p.nigc * vtm);
        const BiasDual vaux = x > kExpLimit    ? overdrive
                              : x < -kExpLimit ? BiasDual()
                                               : p.nigc * vtm * log(1 + exp(x));
        const BiasDual igc = prefactor * width * p.leff * p.oxideRatio * c.vgse * vaux *
                             StoppedExp(-barrier * p.toxqm * (p.aigc - p.bigc * voxdepinv) *
                                        (1 + p.cigc * voxdepinv));
        // Splits igc between the ends. At vds = 0, t0 is 0 and t1 is 1, so both fractions are 1e-4
        // / 2e-4 = 1/2; without the small terms they would be 0 / 0. With a positive t0 the
        // source's part is the larger.
        const BiasDual t0 = p.pigcd * bias.vds;
        const BiasDual t1 = StoppedExp(-t0);
        const BiasDual t7 = t0 * t0 + 2e-4;
        g.channelSource = igc * (t0 + t1 - 1 + 1e-4) / t7;
        g.channelDrain = igc * (1 + 1e-4 - (1 + t0) * t1) / t7;

        const Real edge = p.toxqm * p.poxedge;
        const Real edgeRatio = std::pow(p.toxref / edge, p.ntox) / (edge * edge);
        const auto overlap = [&](const BiasDual& v) {
            // A smoothed distance from the flat band: it does not fall below sqrt(1e-4) = 0.01 V,
            // so its slope stays defined at v = vfbOverlap.
            const BiasDual field = sqrt((v - p.vfbOverlap) * (v - p.vfbOverlap) + 1e-4);
            return prefactor * width * p.tunnellingOverlap * edgeRatio * v * field *
                   StoppedExp(-barrier * edge * (p.aigsd - p.bigsd * field) *
                              (1 + p.cigsd * field));
        };
        g.overlapSource = overlap(bias.vgs);
        g.overlapDrain = overlap(bias.vgs - bias.vds);
    }

    if (p.igbmod != 0 && soimod != 2) {
        const BiasDual area = c.width / nseg * p.leff * p.oxideRatio;
        // The sign of vgb chooses the oxide voltage and the set of coefficients; both forms carry
        // vgb as a factor, so they meet at 0 without a jump.
        if (vgb >= 0) {
            g.body = IntoBody(p, voxdepinv, vgb, area, p.vevb, p.vgb1, p.alphagb1, p.betagb1,
                              3.7622e-7, -3.1051e10);
        } else {
            g.body = IntoBody(p, voxacc, vgb, area, p.vecb, p.vgb2, p.alphagb2, p.betagb2,
                              4.9758e-7, -2.357e10);
            g.body.partials[kByVes] = 0;
        }
    }
    return g;
}

}  // namespace vorna::VORNA_SOLVER::b3soi
