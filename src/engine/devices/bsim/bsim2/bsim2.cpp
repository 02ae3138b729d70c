// BSIM2: the threshold of BSIM1 with a smooth body effect under forward bias, a mobility that
// follows the gate, the body and the drain, and a gate drive that passes from an exponential
// below threshold to the plain overdrive along a cubic.

#include "engine/devices/bsim/bsim2/bsim2.h"

#include "engine/devices/bsim/bsim2/model.h"
#include "engine/devices/bsim/shared/bsim12_device.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace bsim;

/// A parameter with its sensitivities to the body and to another voltage.
struct Sensitive {
    Real p = 0, byBody = 0, byOther = 0;

    BiasDual At(const BiasDual& vbs, const BiasDual& other = {}) const {
        return p + byBody * vbs + byOther * other;
    }
    Sensitive Times(Real factor) const { return {p * factor, byBody * factor, byOther * factor}; }
};

/// The gate drive, and whether it is that of the exponential below threshold.
struct GateDrive {
    BiasDual vgeff;
    bool subthreshold = false;
};

class Bsim2Channel {
public:
    using Model = Bsim2Model;

    static constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain},
                                        {.label = "Ig", .into = mos::kGate, .hasAc = false},
                                        {.label = "Ib", .into = mos::kBulk, .hasAc = false},
                                        {.label = "Is", .into = mos::kSource}};

    /// A small-signal run reads the drain and source currents from their resistances.
    static constexpr Real kTokenSheetResistance = 0.001;

    static void CompleteModel(const Circuit& circuit, Model& model) {
        if (circuit.IsSmallSignalAnalysis() && model.rsh == 0) model.rsh = kTokenSheetResistance;
        if (!circuit.options.hacks.semiconductorCapacitance) {
            model.cgso = model.cgdo = model.cgbo = model.cj = model.cjsw = 0;
        }
        RequireParameter(model.tox > 0, model, "tox", "positive");
        RequireParameter(model.vbb != 0, model, "vbb", "nonzero");
        model.pb = std::max<Real>(model.pb, 0.1);
        model.pbsw = std::max<Real>(model.pbsw, 0.1);
    }

    static Real SeriesSquares(const Circuit& circuit, Real squares) {
        return circuit.IsSmallSignalAnalysis() && squares == 0 ? 1 : squares;
    }

    Bsim2Channel(const Circuit&, const Model& model, const InstanceHead& instance,
                 const Bsim12Layout& layout) {
        const Real leff = layout.l - model.dl * 1e-6;
        const Real weff = layout.w - model.dw * 1e-6;
        RequireEffectiveSize(instance, model, leff, weff);
        const Real cox = 3.453e-13 / (model.tox * 1e-4);
        loadOverlaps = {layout.w * model.cgso, layout.w * model.cgdo, leff * model.cgbo};
        acOverlaps = {weff * model.cgso, weff * model.cgdo, leff * model.cgbo};

        const BinFactors bins{1e-6 / leff, 1e-6 / weff, 0};
        const auto at = [&](const Binned& parameter) { return parameter.At(bins); };
        vfb_ = at(model.vfb);
        phi_ = at(model.phi);
        k1_ = at(model.k1);
        k2_ = at(model.k2);
        eta_ = {at(model.eta0), at(model.etab)};

        // The mobility at vdd must not fall below that at zero drain bias, down to vbb.
        const Real mu0 = model.mu0;
        const Real mu0B = at(model.mu0b);
        const Real mus0 = std::max<Real>(at(model.mus0), 1.01 * mu0);
        Real musB = at(model.musb);
        const Real margin = mus0 - mu0 - mu0B * model.vbb;
        if (margin < -musB * model.vbb) musB = -margin / model.vbb;
        const Real coxWoverL = cox * weff / leff;
        beta0_ = Sensitive{mu0, mu0B}.Times(coxWoverL);
        betaS_ = Sensitive{mus0, musB}.Times(coxWoverL);
        mu2_ = {at(model.mu20), at(model.mu2b), at(model.mu2g)};
        mu3_ = Sensitive{at(model.mu30), at(model.mu3b), at(model.mu3g)}.Times(coxWoverL);
        mu4_ = Sensitive{at(model.mu40), at(model.mu4b), at(model.mu4g)}.Times(coxWoverL);
        ua_ = {at(model.ua0), at(model.uab)};
        ub_ = {at(model.ub0), at(model.ubb)};
        u1_ = {at(model.u10), at(model.u1b)};
        u1d_ = at(model.u1d);
        slope_ = {std::max<Real>(at(model.n0), 0), at(model.nb), at(model.nd)};
        vof_ = {at(model.vof0), at(model.vofb), at(model.vofd)};
        ai_ = {at(model.ai0), at(model.aib)};
        bi_ = {at(model.bi0), at(model.bib)};
        vghigh_ = at(model.vghigh);
        vglow_ = at(model.vglow);

        vdd_ = model.vdd;
        vdd2_ = 2 * model.vdd;
        vgg2_ = 2 * model.vgg;
        vbb2_ = 2 * model.vbb;
        vtm_ = (model.temp + 273) * 8.625e-5;
        oxideCapacitance_ = weff * cox * leff * 1e4;
        phis3_ = std::sqrt(phi_) * phi_;
        vt0 = vfb_ + phi_ + k1_ * std::sqrt(phi_) - k2_ * phi_;
    }

    Bsim12Point operator()(const MosBias& bias, bool needsCharges) const {
        auto [vgs, vds, vbs] = VariablesOf(bias);
        // The equations hold within these bounds only.
        if (vbs < vbb2_) vbs = BiasDual(vbb2_);
        if (vgs > vgg2_) vgs = BiasDual(vgg2_);
        if (vds > vdd2_) vds = BiasDual(vdd2_);

        // Under forward bias the depletion charge goes on smoothly.
        const BiasDual phisb = vbs <= 0 ? phi_ - vbs : phi_ * phi_ / (phi_ + vbs);
        const BiasDual t1s = vbs <= 0 ? sqrt(phisb) : phis3_ / (phi_ + vbs / 2);
        const BiasDual vth = vfb_ + phi_ + k1_ * t1s - k2_ * phisb - eta_.At(vbs) * vds;
        const BiasDual g = 1 - 1 / (1.744 + 0.8364 * phisb);
        const BiasDual a = 1 + 0.5 * g * k1_ / t1s;

        Bsim12Point point;
        point.von = vth.value;
        point.current = Current(vgs, vds, vbs, vgs - vth, a, t1s);
        point.current.value = std::max<Real>(point.current.value, 1e-50);
        point.current.partials[kByVds] = std::max<Real>(point.current.partials[kByVds], 1e-20);
        if (needsCharges) {
            const BiasDual vth0 = vfb_ + phi_ + k1_ * t1s;
            point.charges =
                PiecewiseCharges(vgs - vbs - vfb_, vgs - vth0, t1s, k1_, a, vds, Partition::k40To60)
                    .Times(oxideCapacitance_);
        }
        return point;
    }

    Real vt0 = 0;
    Bsim12Overlaps loadOverlaps, acOverlaps;

private:
    /// The exponential form below threshold: sqrt(2 a) vtm exp(vof / 2 + vgst / (2 n vtm)). In
    /// the saturated current beta vgeff^2 / (2 a) it gives the diffusion current
    /// beta vtm^2 exp(vof + vgst / (n vtm)), which the bulk charge does not divide, with its
    /// subthreshold slope n vtm.
    BiasDual Exponential(const BiasDual& vgst, const BiasDual& n, const BiasDual& vof,
                         const BiasDual& a) const {
        return sqrt(2 * a) * vtm_ * exp(vof / 2 + max(vgst / (2 * n * vtm_), BiasDual(-30)));
    }

    GateDrive Drive(const BiasDual& vgst, const BiasDual& vds, const BiasDual& vbs,
                    const BiasDual& a, const BiasDual& t1s) const {
        if (vgst >= vghigh_ || slope_.p == 0) return {vgst};
        const BiasDual n = slope_.p + slope_.byBody / t1s + slope_.byOther * vds;
        const BiasDual vof = vof_.At(vbs, vds);
        if (vgst <= vglow_) return {Exponential(vgst, n, vof, a), true};

        // A cubic from the exponential at vglow, with its value and slope, to vgst at vghigh.
        const BiasDual atLow = Exponential(BiasDual(vglow_), n, vof, a);
        const BiasDual slopeAtLow =
            vglow_ / (2 * n * vtm_) > -30 ? atLow / (2 * n * vtm_) : BiasDual{};
        const Real span = vghigh_ - vglow_;
        const BiasDual t = (vgst - vglow_) / span;
        const BiasDual t2 = t * t;
        const BiasDual t3 = t2 * t;
        return {(2 * t3 - 3 * t2 + 1) * atLow + (t3 - 2 * t2 + t) * span * slopeAtLow +
                (3 * t2 - 2 * t3) * vghigh_ + (t3 - t2) * span};
    }

    BiasDual Current(const BiasDual& vgs, const BiasDual& vds, const BiasDual& vbs,
                     const BiasDual& vgst, const BiasDual& a, const BiasDual& t1s) const {
        const GateDrive drive = Drive(vgst, vds, vbs, a, t1s);
        const BiasDual& vgeff = drive.vgeff;
        if (vgeff <= 0) return {};

        const BiasDual field = max(1 + (ua_.At(vbs) + ub_.At(vbs) * vgeff) * vgeff, BiasDual(0.2));
        const BiasDual u1 = u1_.At(vbs);
        const BiasDual vc = max(u1 * vgeff / (a * field), BiasDual(0));
        const BiasDual k = (1 + vc + sqrt(1 + 2 * vc)) / 2;
        const BiasDual vdsat = max(vgeff / (a * sqrt(k)), BiasDual(1e-18));

        // The mobility along the drain bias reaches that of mus at vdd.
        const BiasDual mu3 = mu3_.At(vbs, vgs);
        const BiasDual mu4 = mu4_.At(vbs, vgs);
        const BiasDual beta0 = beta0_.At(vbs);
        const BiasDual beta1 = betaS_.At(vbs) - beta0 - (mu3 - mu4 * vdd_) * vdd_;
        const BiasDual beta = beta0 +
                              beta1 * tanh(min(mu2_.At(vbs, vgs) * vds / vdsat, BiasDual(30))) +
                              (mu3 - mu4 * vds) * vds;

        const BiasDual saturated = beta / field * vgeff * vgeff / (2 * a * k);
        if (drive.subthreshold || vds > vdsat) {
            BiasDual current = saturated;
            if (drive.subthreshold) {
                current *= max(1 - exp(max(-vds / vtm_, BiasDual(-30))), BiasDual(1e-18));
            }
            if (vds > vdsat && ai_.p != 0) {
                const BiasDual barrier = min(bi_.At(vbs) / (vds - vdsat), BiasDual(30));
                current *= 1 + ai_.At(vbs) * exp(-barrier);
            }
            return current;
        }
        const BiasDual ratio = vds / vdsat - 1;
        const BiasDual u1Along = u1 * (1 - u1d_ * ratio * ratio);
        return beta * (vgeff - a * vds / 2) * vds / max(field + u1Along * vds, BiasDual(0.5));
    }

    Real vfb_ = 0, phi_ = 0, k1_ = 0, k2_ = 0, phis3_ = 0;
    Sensitive eta_;
    Sensitive beta0_, betaS_, mu2_, mu3_, mu4_;  ///< by the body and by the gate
    Sensitive ua_, ub_, u1_;
    Real u1d_ = 0;
    Sensitive slope_, vof_;  ///< by the body and by the drain
    Sensitive ai_, bi_;
    Real vghigh_ = 0, vglow_ = 0;
    Real vdd_ = 0, vdd2_ = 0, vgg2_ = 0, vbb2_ = 0;
    Real vtm_ = 0;
    Real oxideCapacitance_ = 0;  ///< of the whole channel, F
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBsim2Device() {
    return std::make_unique<Bsim12Device<Bsim2Channel>>(Bsim2ModelParams());
}

}  // namespace vorna::VORNA_SOLVER
