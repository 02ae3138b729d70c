// BSIM1: a threshold with body and drain effects, a mobility interpolated along the drain bias,
// velocity saturation as a tangent of the square law, and an exponential tail below threshold.

#include "engine/devices/bsim/bsim1/bsim1.h"

#include "engine/devices/bsim/bsim1/model.h"
#include "engine/devices/bsim/shared/bsim12_device.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace bsim;

constexpr Real kVt = kBsim12Vt;

/// F/cm² for an oxide of `tox` micrometres.
Real OxideCapacitance(Real tox) {
    // The factor 1e-4 turns micrometres into centimetres: 0.02 gives about 1.73e-7 F/cm².
    return 3.453e-13 / (tox * 1e-4);
}

// The channel equations that Bsim12Device is built around. The constructor folds the size of the
// instance into the parameters once, and each call then evaluates one bias point. The BiasDual
// values carry derivatives along with the result, so a clamp written with max or min also settles
// the derivative.
class Bsim1Channel {
public:
    using Model = Bsim1Model;

    static constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain, .hasAc = false},
                                        {.label = "Ig", .into = mos::kGate, .hasAc = false},
                                        {.label = "Ib", .into = mos::kBulk, .hasAc = false},
                                        {.label = "Is", .into = mos::kSource, .hasAc = false}};

    static void CompleteModel(const Circuit& circuit, Model& model) {
        if (!circuit.options.hacks.semiconductorCapacitance) {
            // Cleared in the model itself, so the overlap capacitances computed from it in the
            // constructor are 0 too.
            model.cgso = model.cgdo = model.cgbo = model.cj = model.cjsw = 0;
        }
        RequireParameter(model.tox > 0, model, "tox", "positive");
        model.pb = std::max<Real>(model.pb, 0.1);
        model.pbsw = std::max<Real>(model.pbsw, 0.1);
    }

    static Real SeriesSquares(const Circuit&, Real squares) { return squares; }

    Bsim1Channel(const Circuit&, const Model& model, const InstanceHead& instance,
                 const Bsim12Layout& layout) {
        // `dl` and `dw` are in micrometres, the layout in metres: 2 um drawn with a `dl` of 0.2
        // leaves 1.8 um. The check below must come before the divisions by these sizes.
        const Real leff = layout.l - model.dl * 1e-6;
        const Real weff = layout.w - model.dw * 1e-6;
        RequireEffectiveSize(instance, model, leff, weff);
        const Real cox = OxideCapacitance(model.tox);
        loadOverlaps = {layout.w * model.cgso, layout.w * model.cgdo, leff * model.cgbo};
        // Here the drawn and the effective sizes change places against the load's overlaps, so the
        // two sets differ whenever dl or dw is not 0.
        acOverlaps = {weff * model.cgso, weff * model.cgdo, layout.l * model.cgbo};

        // Reciprocal sizes in 1/um: an effective length of 2 um gives 0.5.
        const BinFactors bins{1 / (leff * 1e6), 1 / (weff * 1e6), 0};
        const auto at = [&](const Binned& parameter) { return parameter.At(bins); };
        const Real coxWoverL = cox * weff / leff;
        vfb_ = at(model.vfb);
        // The floor keeps the square root of the surface term above 0, which the body factor
        // divides by.
        phi_ = std::max<Real>(at(model.phi), 0.1);
        k1_ = std::max<Real>(at(model.k1), 0);
        k2_ = std::max<Real>(at(model.k2), 0);
        eta_ = {at(model.eta), at(model.x2e), at(model.x3e)};
        betaZero_ = model.muz * coxWoverL;
        betaZeroB_ = at(model.x2mz) * coxWoverL;
        betaVdd_ = at(model.mus) * coxWoverL;
        betaVddB_ = at(model.x2ms) * coxWoverL;
        // Not below 0, so that beta does not fall with the drain voltage beyond vdd.
        betaVddD_ = std::max<Real>(at(model.x3ms) * coxWoverL, 0);
        ugs_ = {at(model.u0), at(model.x2u0), 0};
        uds_ = {at(model.u1), at(model.x2u1), at(model.x3u1)};
        slope_ = {at(model.n0), at(model.nb), at(model.nd)};
        vdd_ = model.vdd;
        leffMicron_ = layout.l * 1e6 - model.dl;
        // F/cm² times an area in m² needs the factor 1e4 to give farads.
        oxideCapacitance_ = cox * leff * weff * 1e4;
        partition_ = model.xpart >= 1 ? Partition::k0To100 : Partition::k40To60;
        // The threshold without body or drain bias. With vfb = -0.5, phi = 0.64, k1 = 0.5 and k2 =
        // 0 it is -0.5 + 0.64 + 0.4 = 0.54 V.
        vt0 = vfb_ + phi_ + k1_ * std::sqrt(phi_) - k2_ * phi_;
    }

    Bsim12Point operator()(const MosBias& bias, bool needsCharges) const {
        const auto [vgs, vds, vbs] = VariablesOf(bias);
        // With the body at or above the source the value stays at phi and has no derivative, so
        // the root below never sees less than 0.1.
        const BiasDual vpb = vbs < 0 ? phi_ - vbs : BiasDual(phi_);
        const BiasDual sqrtVpb = sqrt(vpb);
        const BiasDual eta = min(max(eta_.At(vbs, vds - vdd_), BiasDual(0)), BiasDual(1));
        const BiasDual von = vfb_ + phi_ + k1_ * sqrtVpb - k2_ * vpb - eta * vds;
        const BiasDual g = 1 - 1 / (1.744 + 0.8364 * vpb);
        // How much the bulk charge along the channel lowers the drive. For vpb = 1 and k1 = 0.5, g
        // is about 0.61 and a about 1.15. The lower limit of 1 matters because the saturation
        // voltage divides by it.
        const BiasDual a = max(1 + 0.5 * g * k1_ / sqrtVpb, BiasDual(1));

        Bsim12Point point;
        const BiasDual current =
            StrongInversion(vgs, vds, vbs, von, a) + Subthreshold(vgs, vds, vbs, von);
        point.current = AtLeast(current, 0, 0);
        point.von = von.value;
        if (needsCharges) {
            // The charges use a threshold without the k2 and drain terms, so it differs from
            // `von`.
            const BiasDual vth0 = vfb_ + phi_ + k1_ * sqrtVpb;
            point.charges =
                PiecewiseCharges(vgs - vbs - vfb_, vgs - vth0, sqrtVpb, k1_, a, vds, partition_)
                    .Times(oxideCapacitance_);
        }
        return point;
    }

    Real vt0 = 0;
    Bsim12Overlaps loadOverlaps, acOverlaps;

private:
    /// p + pB vbs + pD x, for a parameter and its sensitivities to the body and the drain.
    struct Sensitive {
        Real p = 0, byBody = 0, byDrain = 0;

        BiasDual At(const BiasDual& vbs, const BiasDual& x) const {
            return p + byBody * vbs + byDrain * x;
        }
    };

    /// The mobility at zero gate drive goes as a parabola from vds = 0 to vdd, with the given slope
    /// at vdd, and along that slope beyond.
    BiasDual BetaAlongDrain(const BiasDual& vds, const BiasDual& vbs) const {
        const BiasDual atZero = betaZero_ + betaZeroB_ * vbs;
        const BiasDual atVdd = betaVdd_ + betaVddB_ * vbs;
        // A vdd of 0 or less has no parabola and would bring a division by 0 below.
        if (vdd_ <= 0 || vds > vdd_) return atVdd + betaVddD_ * (vds - vdd_);
        const BiasDual curvature = (atZero + betaVddD_ * vdd_ - atVdd) / (vdd_ * vdd_);
        // With 1 at zero bias, 2 at vdd = 5 and a slope of 0.1 the curvature is -0.02, and at vds
        // = 5 this gives 1 + (0.1 + 0.2 - 0.1) * 5 = 2, so both branches meet.
        return atZero + (betaVddD_ - 2 * vdd_ * curvature + curvature * vds) * vds;
    }

    BiasDual StrongInversion(const BiasDual& vgs, const BiasDual& vds, const BiasDual& vbs,
                             const BiasDual& von, const BiasDual& a) const {
        // The current below goes to 0 with the drive, so leaving here causes no step.
        if (vgs < von) return {};
        const BiasDual drive = vgs - von;
        const BiasDual ugs = max(ugs_.At(vbs, {}), BiasDual(0));
        const BiasDual uds = max(uds_.At(vbs, vds - vdd_), BiasDual(0)) / leffMicron_;
        const BiasDual beta = BetaAlongDrain(vds, vbs) / max(1 + ugs * drive, BiasDual(1));

        const BiasDual vc = max(uds * drive / a, BiasDual(0));
        // Velocity saturation enters through k, which is 1 without it and grows with vc, lowering
        // both the saturation voltage and the current.
        const BiasDual k = (1 + vc + sqrt(1 + 2 * vc)) / 2;
        const BiasDual vdsat = max(drive / (a * sqrt(k)), BiasDual(0));
        // Both branches agree at vdsat. With uds = 0, a drive of 2, a = 1.25 and beta = 1e-4,
        // vdsat is 1.6 and each gives 1.6e-4 A.
        if (vds < vdsat)
            return beta * (drive - a * vds / 2) * vds / max(1 + uds * vds, BiasDual(1));
        return beta * drive * drive / (2 * a * k);
    }

    /// An exponential in the gate drive, which levels off at a limit well above threshold, times
    /// the drain's factor. That factor multiplies the limited current: inside the limit it would
    /// add a step of the whole limit at vds = 0 above threshold.
    BiasDual Subthreshold(const BiasDual& vgs, const BiasDual& vds, const BiasDual& vbs,
                          const BiasDual& von) const {
        // An n0 of 200 or more switches the tail off. A beta of 0 has to leave too, as the limited
        // current below would become 0/0.
        if (slope_.p >= 200 || betaZero_ == 0) return {};
        // The lower limit keeps the divisor in the exponent above 0.
        const BiasDual n = max(slope_.At(vbs, vds), BiasDual(0.5));
        const Real limit = 4.5 * kVt * kVt * betaZero_;
        const BiasDual exponential =
            6.04965 * kVt * kVt * betaZero_ * BoundedExp((vgs - von) / (n * kVt));
        // The smaller of the two currents dominates. At vgs = von the exponential is 6.05 and the
        // limit 4.5, in units of kVt² times beta, which gives about 2.58. The last factor makes
        // the current 0 at vds = 0.
        return limit * exponential / (limit + exponential) * (1 - exp(-vds / kVt));
    }

    // Values already adjusted to the size of the instance, so that an evaluation does not go back
    // to the model.
    Real vfb_ = 0, phi_ = 0, k1_ = 0, k2_ = 0;
    Sensitive eta_;
    Real betaZero_ = 0, betaZeroB_ = 0, betaVdd_ = 0, betaVddB_ = 0, betaVddD_ = 0;
    Sensitive ugs_, uds_, slope_;
    Real vdd_ = 0;
    Real leffMicron_ = 0;
    Real oxideCapacitance_ = 0;  ///< of the whole channel, F
    Partition partition_ = Partition::k40To60;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBsim1Device() {
    return std::make_unique<Bsim12Device<Bsim1Channel>>(Bsim1ModelParams());
}

}  // namespace vorna::VORNA_SOLVER
