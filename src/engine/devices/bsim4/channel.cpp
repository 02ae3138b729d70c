#include "engine/devices/bsim4/channel.h"

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/smoothing.h"
#include "engine/devices/bsim4/junction.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using D = BiasDual;

/// 1 + x, kept above zero by (1 + 3x) / (3 + 8x) below x = -0.5.
template <class T>
T OnePlusAboveHalf4(const T& x) {
    return x >= -0.5 ? 1 + x : (1 + 3 * x) / (3 + 8 * x);
}

/// 1 / (1 + x) for x >= -0.9, and (17 + 20x) / (0.8 + x) below.
template <class T>
T InverseOnePlus(const T& x) {
    return x >= -0.9 ? 1 / (1 + x) : (17 + 20 * x) / (0.8 + x);
}

/// Abulk, kept above zero by (0.2 - x) / (3 - 20x) below 0.1.
template <class T>
T BoundedAbulk(const T& x) {
    return x >= 0.1 ? x : (0.2 - x) / (3 - 20 * x);
}

/// T ln(1 + exp(x / T)) with the exponent clamped at 34, for the quotient `scaled` = x / T.
D Softplus34(const D& x, const D& scaled, const D& width) {
    if (scaled > kExpThreshold) return x;
    if (scaled < -kExpThreshold) return width * std::log1p(kMinExp);
    const Real e = Exp(scaled.value);
    const Real inverse = 1 / (1 + e);
    return width * scaled.Chain(Log1p(e), e * inverse);
}

D Softplus34(const D& x, const D& width) {
    return Softplus34(x, x / width, width);
}

/// e / ((e - 1)² + 2 e exp(-34)) with e = exp(x).
template <class T>
T Coupling(const T& x) {
    if (x >= kExpThreshold) return T(1 / (kMaxExp - 2));
    const T e = exp(x);
    return e / ((e - 1) * (e - 1) + 2 * e * kMinExp);
}

/// The gate voltage less what the depletion of a polysilicon gate takes of it, above the onset.
[[gnu::noinline]] D DepletedGate(Real onset, Real ngate, Real coxe, const D& v) {
    const Real scale = 1.6597586840442798e-23 * ngate / (coxe * coxe);
    const D excess = v - onset;
    const D root = sqrt(1 + 2 * excess / scale);
    const D field = 2 * excess / (root + 1);
    const D drop = 0.5 * field * field / scale;
    const D t7 = 1.12 - drop - 0.05;
    const D t6 = sqrt(t7 * t7 + 0.224);
    return v - (1.12 - 0.5 * (t7 + t6));
}

/// Whether a polysilicon gate of this doping depletes above the onset.
bool GateDepletes(Real ngate) {
    return ngate > 1e18 && ngate < 1e25;
}

/// The gate voltage less poly depletion.
D PolyGateDepletion(Real onset, Real ngate, Real coxe, const D& v) {
    return GateDepletes(ngate) && v > onset ? DepletedGate(onset, ngate, coxe, v) : v;
}

/// Whether the parameters give any gate-induced leakage.
bool HasGateInducedLeakage(const Bsim4SizeParams& p) {
    return !(p.agidl <= 0 || p.bgidl <= 0 || p.cgidl <= 0);
}

/// Gate-induced leakage at one end, of a model that has it: `vde` is that end's voltage over the
/// other, less the gate's, and `vbe` the bulk's over that end.
D GateInducedLeakage(const Bsim4SizeParams& p, const D& vde, const D& vbe) {
    if (vbe > 0) return {};
    const D field = (vde - p.egidl) / (3 * p.toxe);
    if (field <= 0) return {};
    const D exponent = p.bgidl / field;
    const D current = exponent < 100 ? p.agidl * p.weffCJ * field * exp(-exponent)
                                     : p.agidl * p.weffCJ * 3.720075976e-44 * field;
    const D cube = vbe * vbe * vbe;
    return current * -cube / (p.cgidl - cube);
}

/// The exponential of the tunnelling probability through the oxide at `vox`.
D TunnellingExp(Real b, Real a, Real bParameter, Real c, const D& vox) {
    const D exponent = b * (a + (a * c - bParameter) * vox - bParameter * c * vox * vox);
    return ClampedExp(exponent);
}

/// Stores a dual by its value and its partials. A copy of the whole moves it in halves, and
/// whoever reads the partials as one vector soon after would wait for both halves to land.
[[gnu::always_inline]] inline void Store(D& to, const D& from) {
    to.value = from.value;
    to.partials = from.partials;
}

}  // namespace

namespace {

/// rdsmod 1: the conductances of the source's and the drain's resistances, which vary with the
/// bias. Like the gate's tunnelling, it stays out of line: few models select it, and the common
/// path is then shorter.
[[gnu::noinline]] void LoadSeriesConductances(const Bsim4Device& device, const D& vgs, const D& vgd,
                                              const D& vbs, const D& vbd, Bsim4Channel& c) {
    const Bsim4SizeParams& p = device.params;
    const Bsim4Local& local = device.local;
    const auto conductance = [&](const D& vge, const D& vbe, Real minimum, Real r0, Real g) {
        const D x = vge - p.vfbsd;
        const D vgeEff = 0.5 * (x + sqrt(x * x + 1e-4));
        const D t2 = 1 / (1 + p.prwg * vgeEff) - p.prwb * vbe;
        const D r = minimum + (t2 + sqrt(t2 * t2 + 0.01)) * (r0 / 2);
        return g / (1 + g * r);
    };
    c.sourceConductance = conductance(vgs, vbs, p.rswminTemp, p.rs0, local.sourceConductance);
    c.drainConductance = conductance(vgd, vbd, p.rdwminTemp, p.rd0, local.drainConductance);
}

/// igcmod and igbmod: tunnelling through the oxide to the channel, the overlaps and the bulk.
[[gnu::noinline]] void LoadGateTunnelling(const Bsim4Device& device, const D& vgs, const D& vgd,
                                          Bsim4Channel& c) {
    const Bsim4Model& model = device.model;
    const Bsim4SizeParams& p = device.params;
    const Bsim4Local& local = device.local;
    const Real vtm = device.thermal.vtm;
    const Real polarity = model.Polarity();
    const Real leff = p.leff;
    const D& vgse = c.vgse;
    const D& vbseff = c.vbseff;
    const D& vgsteff = c.vgsteff;
    const D& vdseff = c.vdseff;
    const Real vfb = local.vfbzb;
    const D v3 = vfb - vgse + vbseff - 0.02;
    const D root = sqrt(v3 * v3 + (vfb > 0 ? 0.08 : -0.08) * vfb);
    const D vfbeff = vfb - 0.5 * (v3 + root);
    D voxacc = vfb - vfbeff;
    if (voxacc < 0) voxacc = 0;
    const D t3 = vgse - vfbeff - vbseff - vgsteff;
    D voxdepinv;
    if (p.k1ox == 0) {
        voxdepinv = 0;
    } else if (t3 < 0) {
        voxdepinv = -t3;
    } else {
        voxdepinv = p.k1ox * (sqrt(p.k1ox * p.k1ox / 4 + t3) - p.k1ox / 2);
    }
    voxdepinv += vgsteff;

    if (model.igcmod != 0) {
        const Real width = vtm * p.nigc;
        const D vaux = Softplus34(vgse - polarity * local.vth0, D(width));
        const D igc =
            p.aechvb * vgse * vaux * TunnellingExp(p.bechvb, p.aigc, p.bigc, p.cigc, voxdepinv);
        D pigcd = *p.pigcd;
        if (!model.pigcd.given) {
            const D t = vgsteff + 1e-20;
            pigcd = -p.bechvb / (t * t) * (1 - 0.5 * vdseff / t);  // bechvb is -B toxe
        }
        const D t7 = -pigcd * vdseff;
        const D t8 = t7 * t7 + 2e-4;
        const D t9 = ClampedExp(t7);
        const D igcs = igc * (t9 - 1 + 1e-4 - t7) / t8;
        const D igcd = igc * (t7 * t9 - t9 + 1 + 1e-4) / t8;

        const auto overlap = [&](const D& vge) {
            const D x = vge - (p.vfbsd + p.vfbsdoff);
            const D e = sqrt(x * x + 1e-4);
            return p.aechvbEdge * vge * e *
                   TunnellingExp(p.bechvbEdge, p.aigsd, p.bigsd, p.cigsd, e);
        };
        c.gateToSource = overlap(vgs) + (c.reversed ? igcd : igcs);
        c.gateToDrain = overlap(vgd) + (c.reversed ? igcs : igcd);
    }
    if (model.igbmod != 0) {
        const Real a = 4.97232e-7 * p.weff * leff * p.toxRatio;
        const Real b = -7.45669e11 * p.toxe;
        const D vauxAcc = Softplus34(vfb - vgse + vbseff, D(vtm * p.nigbacc));
        const D igbacc = a * (vgse - vbseff) * vauxAcc *
                         TunnellingExp(b, p.aigbacc, p.bigbacc, p.cigbacc, voxacc);
        const D vauxInv = Softplus34(voxdepinv - p.eigbinv, D(vtm * p.nigbinv));
        const D igbinv = 0.7561 * a * (vgse - vbseff) * vauxInv *
                         TunnellingExp(1.31724 * b, p.aigbinv, p.bigbinv, p.cigbinv, voxdepinv);
        c.gateToBulk = igbinv + igbacc;
    }
}

/// Out of line: it runs only when the body bias moves, and it would crowd the common path.
[[gnu::noinline]] Bsim4Body BodyAt(const Bsim4Device& device, Real orientedVbs) {
    const Bsim4SizeParams& p = device.params;
    const Bsim4Local& local = device.local;
    const Real coxe = device.thermal.coxe;
    const Real polarity = device.model.Polarity();
    Bsim4Body body;
    body.vbs = orientedVbs;
    const Sloped Vbs = Varying(orientedVbs);

    // Effective body bias.
    const Real vbsc = local.vbsc;
    Sloped vbseff;
    {
        const Sloped t0 = Vbs - vbsc - 0.001;
        const Sloped t1 = sqrt(t0 * t0 - 0.004 * vbsc);
        vbseff = t0 >= 0 ? vbsc + 0.5 * (t0 + t1) : vbsc * (1 - 0.002 / (t1 - t0));
        const Real t9 = 0.95 * p.phi;
        const Sloped t2 = t9 - vbseff - 0.001;
        vbseff = t9 - 0.5 * (t2 + sqrt(t2 * t2 + 0.004 * t9));
    }
    const Sloped phis = p.phi - vbseff;
    const Sloped sqrtPhis = sqrt(phis);
    const Sloped xdep = p.xdep0 * sqrtPhis / p.sqrtPhi;

    // Threshold at zero drain voltage.
    const Real leff = p.leff;
    const Sloped sqrtXdep = sqrt(xdep);
    const Real v0 = p.vbi - p.phi;
    const Sloped lt1 = device.thermal.factor1 * sqrtXdep * OnePlusAboveHalf4(p.dvt2 * vbseff);
    const Sloped ltw = device.thermal.factor1 * sqrtXdep * OnePlusAboveHalf4(p.dvt2w * vbseff);
    const Sloped theta0 = Coupling(p.dvt1 * leff / lt1);
    const Sloped rollOff = p.dvt0 * theta0 * v0;
    const Sloped narrowRollOff = p.dvt0w * Coupling(p.dvt1w * p.weff * leff / ltw) * v0;
    const Real relativeTemperature = device.thermal.temperature / p.tnom - 1;
    const Sloped lateral = p.k1ox * (std::sqrt(1 + p.lpe0 / leff) - 1) * p.sqrtPhi +
                           (p.kt1 + p.kt1l / leff + p.kt2 * vbseff) * relativeTemperature;
    const Real narrowWidth = p.toxe * p.phi / (p.weff + p.w0);
    Sloped dibl = local.eta0 + p.etab * vbseff;
    if (dibl < 1e-4) dibl = (2e-4 - dibl) / (3 - 2e4 * dibl);
    const Real lpeVb = std::sqrt(1 + p.lpeb / leff);
    body.vth = polarity * local.vth0 + (p.k1ox * sqrtPhis - p.k1 * p.sqrtPhi) * lpeVb -
               local.k2ox * vbseff - rollOff - narrowRollOff +
               (p.k3 + p.k3b * vbseff) * narrowWidth + lateral;
    body.diblPerVds = dibl * p.theta0vb0;

    const Sloped depletion = kSiliconPermittivity / xdep;
    body.nstar = device.thermal.vtm / kCharge * (coxe + depletion.value + p.cit);
    body.swing = (p.nfactor * depletion + (p.cdsc + p.cdscb * vbseff) * theta0 + p.cit) / coxe;
    body.swingPerVds = p.cdscd * theta0 / coxe;
    body.n = OnePlusAboveHalf4(body.swing);
    body.nvt = body.n * device.thermal.vtm;
    body.byNvt = 1 / body.nvt;
    body.weakWeight = body.n * (coxe / p.cdep0);

    body.vbseff = vbseff;
    body.phis = phis;
    body.sqrtPhis = sqrtPhis;
    body.xdep = xdep;
    body.theta0 = theta0;
    body.bodyRoot = sqrtPhis - p.sqrtPhi;
    body.bodySlope = 0.5 * p.k1ox * lpeVb / sqrtPhis + local.k2ox - p.k3b * narrowWidth;
    body.gateShare = leff / (leff + 2 * sqrt(p.xj * xdep));
    body.keta = InverseOnePlus(p.keta * vbseff);
    body.pdiblcb = InverseOnePlus(p.pdiblcb * vbseff);

    // Bulk charge.
    const Sloped lateralShare = p.a0 * body.gateShare + p.b0 / (p.weff + p.b1);
    const Sloped& gateShare = body.gateShare;
    body.abulkAtZeroVgsteff = 1 + body.bodySlope * lateralShare;
    body.abulkPerVgsteff = body.bodySlope * p.ags * p.a0 * gateShare * gateShare * gateShare;
    body.abulk0 = BoundedAbulk(body.abulkAtZeroVgsteff) * body.keta;
    return body;
}

}  // namespace

void EvaluateChannel(const Bsim4Device& device, const Bsim4Bias& bias, Bsim4Body& body,
                     Bsim4Channel& c) {
    const Bsim4Model& model = device.model;
    const Bsim4SizeParams& p = device.params;
    const Bsim4Local& local = device.local;
    const Real vtm = device.thermal.vtm;
    const Real coxe = device.thermal.coxe;
    const Real coxp = device.thermal.coxp;

    const D vgs = D::Variable(bias.vgs, kByVgs);
    const D vds = D::Variable(bias.vds, kByVds);
    const D vbs = D::Variable(bias.vbs, kByVbs);
    const D vgd = vgs - vds;
    const D vbd = vbs - vds;
    // Reversed, the drain acts as the source, and the voltages over it are those over the source
    // less vds. They are taken as products, which stay in registers, where a choice between two
    // duals would copy one through memory.
    c.reversed = bias.IsReversed();
    const Real orientation = c.reversed ? -1 : 1;
    const Real vbsByVds = c.reversed ? -1 : 0;
    const D Vds = orientation * vds;
    const D Vbs = vbs + vbsByVds * vds;

    if (!(body.vbs == Vbs.value)) body = BodyAt(device, Vbs.value);
    // The body's terms as functions of the whole bias: reversed, the body's bias is vbs - vds.
    const auto lift = [vbsByVds](const Sloped& term) {
        const Real slope = term.partials[0];
        return D(term.value, {0, vbsByVds * slope, slope});
    };
    const D vbseff = lift(body.vbseff);
    const D phis = lift(body.phis);
    const Real leff = p.leff;
    D vth = lift(body.vth) - lift(body.diblPerVds) * Vds;
    c.nstar = body.nstar;
    // Without cdscd the swing, and so the width of weak inversion, follows the body bias alone.
    const bool swingOfBody = p.cdscd == 0;
    const D n = swingOfBody ? lift(body.n)
                            : OnePlusAboveHalf4(lift(body.swing) + lift(body.swingPerVds) * Vds);
    if (p.dvtp0 > 0) {
        const D decay = -p.dvtp1 * Vds < -kExpThreshold ? D(kMinExp) : exp(-p.dvtp1 * Vds);
        vth -= n * vtm * log(leff / (leff + p.dvtp0 * (1 + decay)));
    }
    c.thetaVth = p.dvt0 * body.theta0.value;

    // Poly depletion, on the side that acts as the source.
    const Real onset = local.vfb + p.phi;
    D vgse = vgs + vbsByVds * vds;
    // Most gates do not deplete; their voltage then stays in registers.
    if (GateDepletes(p.ngate) && vgse > onset) vgse = DepletedGate(onset, p.ngate, coxe, vgse);

    // Effective overdrive.
    const D vgst = vgse - vth;
    const D nvt = swingOfBody ? lift(body.nvt) : n * vtm;
    const D byNvt = swingOfBody ? lift(body.byNvt) : 1 / nvt;
    const D strong = Softplus34(p.mstar * vgst, p.mstar * vgst * byNvt, nvt);
    const D weakness = (p.voffcbn - (1 - p.mstar) * vgst) * byNvt;
    const D weak = weakness > kExpThreshold    ? D(kMaxExp)
                   : weakness < -kExpThreshold ? D(kMinExp)
                                               : exp(weakness);
    const D weakWeight = swingOfBody ? lift(body.weakWeight) : n * (coxe / p.cdep0);
    const D vgsteff = strong / (p.mstar + weakWeight * weak);

    // The charge centroid thins the oxide's capacitance. Of Vgsteff alone, it is taken first, to
    // run alongside the longer chain to Vdseff.
    const D centroidField = (vgsteff + local.vtfbphi2) * (0.5 * device.thermal.fieldPerVolt);
    // It lies 1.9 nm / power below the surface.
    const D power = 1 + PowerOfPositive(centroidField, 0.7);
    const D coxeff =
        kSiliconPermittivity * coxp * power / (kSiliconPermittivity * power + coxp * 1.9e-9);

    // Width and series resistance.
    const D bodyRoot = lift(body.bodyRoot);
    D weff = p.weff - 2 * (p.dwg * vgsteff + p.dwb * bodyRoot);
    if (weff < 2e-8) weff = 2e-8 * (4e-8 - weff) / (6e-8 - 2 * weff);
    D rds = 0;
    if (model.rdsmod != 1) {
        const D t2 = 1 / (1 + p.prwg * vgsteff) + p.prwb * bodyRoot;
        rds = p.rdswminTemp + (t2 + sqrt(t2 * t2 + 0.01)) * (p.rds0 / 2);
    }

    // Bulk charge.
    D abulk = BoundedAbulk(lift(body.abulkAtZeroVgsteff) - lift(body.abulkPerVgsteff) * vgsteff);
    c.abulkBeforeKeta = abulk.value;
    abulk *= lift(body.keta);
    const D abulk0 = lift(body.abulk0);
    const D drive = vgsteff + 2 * vtm;
    const D abulkRatio = abulk / drive;

    // Mobility.
    D degradation;
    if (model.mobmod == 0) {
        const D field = (vgsteff + 2 * vth) * p.byToxe;
        degradation = field * (p.ua + p.uc * vbseff + p.ub * field);
    } else if (model.mobmod == 1) {
        const D field = (vgsteff + 2 * vth) * p.byToxe;
        degradation = field * (p.ua + p.ub * field) * (1 + p.uc * vbseff);
    } else {
        const D field = (vgsteff + local.vtfbphi1) * p.byToxe;
        degradation = PowerOfPositive(field, p.eu) * (p.ua + p.uc * vbseff);
    }
    const D denominator =
        degradation >= -0.8 ? 1 + degradation : (0.6 + degradation) / (7 + 10 * degradation);
    const D byDenominator = 1 / denominator;
    const D ueff = local.u0temp * byDenominator;

    // Saturation.
    const Real vsat = local.vsattemp;
    // 2 vsat / ueff and its reciprocal, without waiting for a quotient.
    const D esat = local.esat0 * denominator;
    const D byEsat = local.byEsat0 * byDenominator;
    D esatL = esat * leff;
    D lambda = *p.a2;
    if (p.a1 > 0) {
        const Real t0 = 1 - p.a2;
        const D t1 = t0 - p.a1 * vgsteff - 0.0001;
        lambda = p.a2 + t0 - 0.5 * (t1 + sqrt(t1 * t1 + 0.0004 * t0));
    } else if (p.a1 < 0) {
        const D t1 = p.a2 + p.a1 * vgsteff - 0.0001;
        lambda = 0.5 * (t1 + sqrt(t1 * t1 + 0.0004 * p.a2));
    }
    // 2 / lambda - 1, of a constant lambda without a quotient of duals.
    const D lambdaTerm = (p.a1 == 0 ? D(2 / p.a2) : 2 / lambda) - 1;
    const D degeneration = (vsat * coxe) * weff * rds;
    const D abulkDegeneration = abulk * degeneration;
    D vdsat;
    if (rds == 0 && lambda == 1) {
        vdsat = esatL * drive / (abulk * esatL + drive);
    } else {
        const D t0 = abulk * (2 * abulkDegeneration + lambdaTerm - 1);
        const D t1 = drive * (lambdaTerm + 3 * abulkDegeneration) + abulk * esatL;
        const D t2 = drive * (esatL + 2 * drive * degeneration);
        vdsat = (t1 - sqrt(t1 * t1 - 2 * t0 * t2)) / t0;
    }
    D vdseff = SmoothMin(Vds, vdsat, p.delta);
    if (Vds == 0) vdseff = vdseff.WithValue(0);
    if (vdseff > Vds) vdseff = vdseff.WithValue(Vds.value);
    const D excess = Vds - vdseff;

    // Velocity overshoot.
    if (model.lambda.given && p.lambda > 0) {
        const D t2 = p.lambda / (leff * ueff);
        const D t6 = 1 + excess / (esat * p.litl);
        const D t8 = 1 - 2 / (t6 * t6 + 1);
        esatL *= 1 + t2 * t8;
    }
    // Vasat, as a numerator over a denominator.
    const D vasatOver = esatL + vdsat + 2 * degeneration * vgsteff * (1 - 0.5 * abulkRatio * vdsat);
    const D vasatUnder = lambdaTerm + abulkDegeneration;

    // Drain current.
    const D beta = ueff * coxeff * weff * p.byLeff;
    // gche = flow / (esatL + Vdseff), and Idl = gche / (1 + gche Rds).
    const D flow = beta * vgsteff * (1 - 0.5 * vdseff * abulkRatio) * esatL;
    const D idl = flow / (esatL + vdseff + flow * rds);
    const D pocket = p.fprout > 0 ? 1 / (1 + p.fprout * std::sqrt(leff) / drive) : D(1);
    D pvagTerm = 1;
    if (p.pvag != 0) {
        const D byGate = p.pvag / esatL * vgsteff;
        pvagTerm = byGate > -0.9 ? 1 + byGate : (0.8 + byGate) / (17 + 20 * byGate);
    }
    // Channel-length modulation: 1 + ln(Va / Vasat) / Cclm, with Va = Vasat + Cclm (Vds - Vdseff).
    // Cclm is cclmOver / (pclm litl); one quotient yields the reciprocals of Cclm and of Vasat.
    D lengthModulation = 1;
    if (p.pclm > kMinExp && excess > 1e-10) {
        // The factors of fprout and pvag are left out where they are 1.
        const D clmGate =
            p.fprout > 0 || p.pvag != 0 ? pocket * pvagTerm * (1 + rds * idl) : 1 + rds * idl;
        const D cclmOver = clmGate * (leff + vdsat * byEsat);
        const D byBoth = 1 / (cclmOver * vasatOver);
        const Real cclmUnder = p.pclm * p.litl;
        const D byCclm = cclmUnder * vasatOver * byBoth;
        const D byVasat = vasatUnder * cclmOver * byBoth;
        lengthModulation += log(1 + cclmOver * p.byCclmUnder * excess * byVasat) * byCclm;
    }
    // The Early voltages of DIBL, DITS and SCBE enter by their reciprocals, which are zero where
    // their parameters turn them off. Vadibl is drive² / (drive + Abulk Vdsat) / thetaRout, times
    // the factors of pdiblcb and pvag.
    D byVadibl = 0;
    if (p.thetaRout > kMinExp) {
        D vadiblUnder = drive * drive * lift(body.pdiblcb);
        if (p.pvag != 0) vadiblUnder *= pvagTerm;
        byVadibl = p.thetaRout * (drive + abulk * vdsat) / vadiblUnder;
    }
    D ids1 = idl * (1 + excess * byVadibl) * lengthModulation;
    if (p.pdits > kMinExp) {
        const D ditsExp = p.pditsd * Vds > kExpThreshold ? D(kMaxExp) : exp(p.pditsd * Vds);
        const D vadits = pocket * (1 + (1 + p.pditsl * leff) * ditsExp) / p.pdits;
        ids1 *= 1 + excess / vadits;
    }
    D byVascbe = 0;
    if (p.pscbe2 > 0) {
        // Vascbe is leff exp(pscbe1 litl / excess) / pscbe2.
        byVascbe =
            excess > p.scbeOnset ? p.scbeScale * exp(-p.scbeCritical / excess) : D(p.scbeFloor);
    }
    D isub;
    const Real alpha = p.alpha0 + p.alpha1 * leff;
    if (alpha > 0 && p.beta0 > 0) {
        const D ionisation = excess > p.beta0 / kExpThreshold
                                 ? alpha / leff * excess * exp(-p.beta0 / excess)
                                 : alpha / leff * kMinExp * excess;
        isub = ionisation * ids1 * vdseff;
    }
    const D ids = ids1 * (1 + excess * byVascbe);
    D cdrain = ids * vdseff;

    // The velocity at the source is limited by that of thermal motion.
    if (model.vtl.given && p.vtl > 0) {
        const D velocity = cdrain / (weff * coxeff * vgsteff);
        const D ratio = velocity / (p.vtl * p.tfactor);
        if (ratio > 0) cdrain /= exp(log(1 + exp(6 * log(ratio))) / 6);
    }

    Store(c.drainToSource, orientation * cdrain);
    c.ids = ids.value;
    c.idOverVds = std::max<Real>(ids.value, 1e-9);
    c.rds = rds.value;
    c.isub = isub.value;

    // The charge's own resistance, which adds to the gate's.
    if (device.needsGateConductance) {
        D gcrg = p.xrcrg1 * (p.xrcrg2 * vtm * beta + ids) * device.nf;
        if (device.rgatemod == 2) {
            const Real g = local.gGateElectrode;
            gcrg = g * gcrg / (g + gcrg);
        }
        c.gateConductance = gcrg;
    }

    // Gate-induced drain and source leakage.
    D igidl, igisl;
    if (HasGateInducedLeakage(p)) {
        igidl = GateInducedLeakage(p, vds - PolyGateDepletion(onset, p.ngate, coxe, vgs), vbd);
        igisl = GateInducedLeakage(p, -vds - PolyGateDepletion(onset, p.ngate, coxe, vgd), vbs);
    }
    c.igidl = igidl.value;
    c.igisl = igisl.value;
    c.drainToBulk = c.reversed ? igidl : isub + igidl;
    c.sourceToBulk = c.reversed ? isub + igisl : igisl;

    Store(c.vgse, vgse);
    Store(c.vbs, Vbs);
    Store(c.vbseff, vbseff);
    Store(c.vgsteff, vgsteff);
    Store(c.vth, vth);
    Store(c.abulk, abulk);
    Store(c.abulk0, abulk0);
    Store(c.vdseff, vdseff);
    Store(c.weff, weff);
    Store(c.coxeff, coxeff);
    Store(c.phis, phis);
    Store(c.n, n);
    c.vdsat = vdsat.value;
    c.ueff = ueff.value;
    c.esatL = esatL.value;
    c.abulkRatio = abulkRatio.value;

    if (model.rdsmod != 0) LoadSeriesConductances(device, vgs, vgd, vbs, vbd, c);
    if (model.igcmod != 0 || model.igbmod != 0) LoadGateTunnelling(device, vgs, vgd, c);
}

}  // namespace vorna::VORNA_SOLVER::bsim
