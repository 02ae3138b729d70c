#include "engine/devices/b3soi/charges.h"

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/intrinsic_charges.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using bsim::ChargeThickness;
using bsim::IntrinsicCharges;
using bsim::kOxidePermittivity;
using bsim::Partition;

/// The charge of a junction's sidewall towards the gate, whose capacitance c0 (1 - v / pb)^-m
/// continues as a straight line beyond 0.9 pb.
BiasDual SidewallCharge(const BiasDual& v, const BiasDual& c0, const BiasDual& pb, Real m) {
    if (c0 == 0) return 0;
    const auto below = [&](const BiasDual& depth) -> BiasDual {
        if (m == 1) return -c0 * pb * log(depth);
        const BiasDual shape = m == 0.5 ? sqrt(depth) : pow(depth, 1 - m);
        return c0 * pb * (1 - shape) / (1 - m);
    };
    const BiasDual knee = 0.9 * pb;
    if (v < knee) return below(1 - v / pb);
    constexpr Real kDepth = 0.1;
    const BiasDual capacitance = c0 * std::pow(kDepth, -m);
    const BiasDual slope = m * capacitance / (kDepth * pb);
    const BiasDual over = v - knee;
    return below(BiasDual(kDepth)) + over * (capacitance + over * slope / 2);
}

/// The charges of the channel and of the body under the gate, per area of the oxide.
struct GateCharges {
    IntrinsicCharges<BiasDual> channel;  ///< of the inversion layer, over the channel's length
    BiasDual surface;  ///< on the gate, of the body's accumulation or depletion, over its length
    Real cox = 0;      ///< of the oxide, per area
};

GateCharges GateChargesOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                          const B3soiChannel& c, const DeviceTemperature& t, int soimod, Real phi,
                          bool selfHeating) {
    const Real sqrtPhi = std::sqrt(phi);
    const BiasDual vtm = OfTemperature(t.vtm);
    // The flat band of the charges is that at zero bias: one that followed the threshold down with
    // the body's voltage would take charge from a forward-biased body, a negative capacitance on
    // which a floating body cannot settle.
    const BiasDual vfbzb =
        (selfHeating ? ZeroBiasFlatBand(p, t, phi) : BiasDual(p.vfbzb)) + p.delvt;
    const BiasDual vgb = c.vgse - c.vbseff;
    const BiasDual overdrive = bsim::Softplus(c.vgse - c.vth, p.noff * c.n * vtm);
    const BiasDual abulk = p.abulkCVfactor * c.abulk0;
    const Partition partition = bsim::PartitionOf(p.xpart);
    const bool bodied = soimod != 2;
    GateCharges q;
    if (p.capmod == 2) {
        q.cox = p.cox;
        q.channel = bsim::SmoothChannelCharges(overdrive, abulk, bias.vds, partition);
        if (bodied) q.surface = bsim::SmoothSurfaceCharge(vgb, vfbzb, overdrive, p.k1ox, 0.08);
        return q;
    }
    // The charge lies some way below the surface, in series with the oxide.
    const Real toxcv = p.tox - p.dtoxcv;
    q.cox = kOxidePermittivity / toxcv;
    const ChargeThickness thickness{toxcv, q.cox, p.debyeLength, p.acde};
    const BiasDual depletion = 4 * (c.vth - vfbzb - phi);
    const BiasDual depletionField = (depletion + sqrt(depletion * depletion + 1e-4)) / 2;
    const BiasDual rise = bsim::SurfacePotentialRise(overdrive, vtm, p.k1ox, sqrtPhi, p.moin);
    q.channel = bsim::SmoothChannelCharges(overdrive - rise, abulk, bias.vds, partition)
                    .Times(thickness.ChannelFactor(overdrive + depletionField));
    if (bodied) {
        q.surface = thickness.SurfaceFactor(vgb - vfbzb) *
                    bsim::SmoothSurfaceCharge(vgb, vfbzb, overdrive, p.k1ox, bsim::kChargeRounding);
    }
    return q;
}

}  // namespace

B3soiCharges ChargesOf(const B3soiInstance& fet, const OrientedDuals& bias, const B3soiChannel& c,
                       const B3soiBodyCurrents& b, const DeviceTemperature& t,
                       const OrientedBias& oriented) {
    const B3soiSizeParams& p = *fet.params;
    const bool bodied = fet.soimod != 2;
    const Real width = p.weffCV / fet.nseg;
    B3soiCharges q;
    if (p.xpart >= 0 && (p.capmod == 2 || p.capmod == 3)) {
        const GateCharges gate =
            GateChargesOf(p, bias, c, t, fet.soimod, fet.values.phi, fet.IsSelfHeating());
        const IntrinsicCharges<BiasDual> channel = gate.channel.Times(gate.cox * width * p.leffCV);
        const BiasDual surface = gate.cox * width * p.leffCVBody * gate.surface;
        q.gate = channel.gate + surface;
        q.body = channel.bulk - surface;
        q.drain = channel.drain;
        q.modelled = true;
        q.inversion = channel.Channel().value;
        q.qbf = -surface.value;
        q.cbg = q.body.partials[kByVgs];
        q.cbd = q.body.partials[kByVds];
        q.cbb = q.body.partials[kByVbs];
        if (bodied) {
            // The substrate is a second gate, under the buried oxide.
            const Real area = width * p.leffCVBackGate + fet.aebcp;
            const BiasDual backGate = p.fbody * kOxidePermittivity / p.tbox * area *
                                      (bias.ves - p.kb1 * bias.vbs - OfTemperature(t.vfbBody));
            q.substrate = backGate;
            q.body = q.body - backGate;
        }
    }
    if (!bodied) return q;

    // The gate over the body contact.
    const BiasDual contact = p.cox * fet.agbcp * (bias.vgs - bias.vbs);
    q.gate = q.gate + contact;
    q.body = q.body - contact;

    const BiasDual warmer = p.tnom * OfTemperature(t.ratioLessOne);
    const BiasDual c0 = p.cjswg * p.tsi * 1e7 * (1 + p.tcjswg * warmer);
    const BiasDual pb = p.pbswg - p.tpbswg * warmer;
    const BiasDual qjs = SidewallCharge(c.vbs, c0 * oriented.sourceDiodeWidthCV, pb, p.mjswg) +
                         p.tt * b.sourceDiffusion;
    const BiasDual qjd =
        SidewallCharge(c.vbs - bias.vds, c0 * oriented.drainDiodeWidthCV, pb, p.mjswg) +
        p.tt * b.drainDiffusion;
    q.body = q.body + qjs + qjd;
    q.drain = q.drain - qjd;
    q.qjs = qjs.value;
    q.qjd = qjd.value;
    return q;
}

}  // namespace vorna::VORNA_SOLVER::b3soi
