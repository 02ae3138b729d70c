// Level 2: the analytical model with bulk charge, weak inversion and velocity saturation. Its
// small-signal equations are not quite the slopes of its current; each departure is marked where it
// is made.

#include "engine/devices/semiconductor/mosfet/classic/channel_math.h"
#include "engine/devices/semiconductor/mosfet/classic/classic_device.h"
#include "engine/devices/semiconductor/mosfet/classic/levels.h"
#include "engine/devices/semiconductor/mosfet/classic/quartic.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Mos2Model : MosModel {
    Real lambda, delta, uexp, ucrit, vmax, xj, neff, nfs;
    Given<Real> pbsw;
};

constexpr Param<Mos2Model> kModelParams[] = {
    {"tnom", &Mos2Model::tnom},
    {"dw", &Mos2Model::wd},
    {"mjsw", &Mos2Model::mjsw, 0.33},
    {"pbsw", &Mos2Model::pbsw},
    {"lambda", &Mos2Model::lambda},
    {"delta", &Mos2Model::delta},
    {"uexp", &Mos2Model::uexp},
    {"ucrit", &Mos2Model::ucrit, 1e4},
    {"vmax", &Mos2Model::vmax},
    {"xj", &Mos2Model::xj},
    {"neff", &Mos2Model::neff, 1},
    {"nfs", &Mos2Model::nfs},
    {"utra", [](Mos2Model&, ParamValue& value) { IgnoreMosParameter(value, 2, "UTRA"); }},
    {"xqc", [](Mos2Model&, ParamValue& value) { IgnoreMosParameter(value, 2, "XQC"); }},
};

/// The cube, continued by its tangent where it would soon overflow.
Real SafeCube(Real x) {
    constexpr Real kKnee = 1e90;
    if (x <= kKnee) return x * x * x;
    return kKnee * kKnee * (kKnee + 3 * (std::min<Real>(x, 1e125) - kKnee));
}

ChannelPoint ClampMagnitude(ChannelPoint point) {
    constexpr Real kLimit = 1e300;
    for (Real* value : {&point.current, &point.gm, &point.gds, &point.gmbs, &point.vdsat}) {
        *value = std::clamp(*value, -kLimit, kLimit);
    }
    return point;
}

class Mos2Channel {
public:
    using Model = Mos2Model;
    static constexpr LevelTraits kTraits{.hasDefaultOxide = true, .oxideIsDrawnWidth = true};

    Mos2Channel(const Model& model, const ChannelConditions& conditions)
        : model_(&model),
          at_(conditions),
          narrowing_(model.delta * kPi / 4 * kSiliconPermittivity / (model.cox * at_.drawnWidth)),
          eta_(1 + narrowing_) {}

    ChannelPoint operator()(const MosBias& bias) const {
        const auto [vgs, vds, vbs] = VariablesOf(bias);
        const Body body = BodyAt(vds, vbs);
        const bool hasWeakInversion = model_->nfs != 0;
        const BiasDual slopeVoltage = hasWeakInversion ? at_.nvt * Ideality(body) : 0;
        const BiasDual von = body.vbin + body.gamma * body.sourceRoot + slopeVoltage;
        const BiasDual overdrive = vgs - von;
        const bool weak = overdrive <= 0;
        if (weak && !hasWeakInversion) return {.von = von.value};

        // Weak inversion is the current at von, decaying exponentially.
        const BiasDual gate = weak ? vgs.WithValue(von.value) : vgs;
        const BiasDual decay = weak ? exp(overdrive / slopeVoltage) : 1;
        const BiasDual mobilityRatio = MobilityRatio(overdrive);
        const Real mobility = model_->u0 * kSquareCentimetre * mobilityRatio.value;
        const BiasDual vdsat = SaturationVoltage(gate, body, mobility);
        const BiasDual beta = at_.beta * mobilityRatio / LengthRatio(vds, vdsat, mobility);

        BiasDual current;
        if (vds <= kNoDrop) {
            const BiasDual sheetCharge = gate - body.vbin - body.gamma * body.sourceRoot;
            current.partials[kByVds] = (beta * sheetCharge * decay).value;
        } else if (!weak) {
            current = beta * ChargeIntegral(vgs, vds <= vdsat ? vds : vdsat, body);
        } else if (vdsat > 0) {
            // The saturation voltage still follows the overdrive, and the length does not.
            const BiasDual edge =
                Neglecting(kByVgs, vdsat) + vdsat.partials[kByVgs] * overdrive.WithValue(0);
            current = decay * Neglecting(kByVgs, beta) *
                      ChargeIntegral(Neglecting(kByVds, von), vds <= vdsat ? vds : edge, body);
        }
        return ClampMagnitude(PointOf(current, von.value, vdsat.value));
    }

private:
    static constexpr Real kNoDrop = 1e-10;

    struct Body {
        BiasDual vbs;
        BiasDual potential;   ///< phi - vbs
        BiasDual sourceRoot;  ///< `DepletionRoot` at the source
        BiasDual drainRoot;
        BiasDual gamma;  ///< less what the junctions take in a short channel
        BiasDual vbin;   ///< the threshold less its body effect, in a narrow channel
    };

    Body BodyAt(const BiasDual& vds, const BiasDual& vbs) const {
        const BiasDual potential = at_.phi - vbs;
        const BiasDual sourceRoot = DepletionRoot(vbs, at_.phi);
        const BiasDual drainRoot = DepletionRoot(vbs - vds, at_.phi);
        return {
            .vbs = vbs,
            .potential = potential,
            .sourceRoot = sourceRoot,
            .drainRoot = drainRoot,
            .gamma = *model_->gamma * (1 - JunctionShare(sourceRoot) - JunctionShare(drainRoot)),
            .vbin = at_.vbi + narrowing_ * potential};
    }

    bool SharesCharge() const { return model_->xj > 0 && model_->depletionWidth > 0; }

    /// The share of the depletion charge that belongs to one junction and not to the gate.
    BiasDual JunctionShare(const BiasDual& root) const {
        if (!SharesCharge()) return 0;
        const Real xj = model_->xj;
        return xj / (2 * at_.length) * (sqrt(1 + 2 * model_->depletionWidth / xj * root) - 1);
    }

    /// The second derivative of a `DepletionRoot` by vbs.
    Real RootCurvature(const BiasDual& root) const {
        const Real slope = root.partials[kByVbs];
        const bool forwardBiased = root.value < std::sqrt(at_.phi);
        return (forwardBiased ? 2 : -1) * slope * slope / root.value;
    }

    /// What the model takes for one junction's part in the second derivative of gamma by vbs.
    Real GammaCurvature(const BiasDual& root) const {
        if (!SharesCharge()) return 0;
        const Real xd = model_->depletionWidth;
        const Real slope = root.partials[kByVbs];
        const Real reach = model_->xj + 2 * xd * root.value;
        return model_->gamma * xd * (RootCurvature(root) + xd * slope * slope / reach) /
               (2 * at_.length * std::sqrt(reach / model_->xj));
    }

    /// 1 + (surface-state and depletion capacitances) / (oxide capacitance), with the slopes that
    /// the model states for it.
    BiasDual Ideality(const Body& body) const {
        const BiasDual& root = body.sourceRoot;
        const BiasDual& gamma = body.gamma;
        const Real surfaceStates =
            SurfaceStateCapacitance(model_->nfs) * at_.width * at_.length / at_.oxideCapacitance;
        BiasDual ideality = 1 + surfaceStates + narrowing_ - (gamma * root).partials[kByVbs];
        ideality.partials[kByVds] = gamma.partials[kByVds] * root.partials[kByVbs];
        ideality.partials[kByVbs] =
            2 * gamma.partials[kByVbs] * root.partials[kByVbs] + gamma.value * RootCurvature(root) +
            (GammaCurvature(root) + GammaCurvature(body.drainRoot)) * root.value;
        return ideality;
    }

    /// Above a critical field, the gate slows the carriers down.
    BiasDual MobilityRatio(const BiasDual& overdrive) const {
        constexpr Real kCentimetre = 1e-2;
        const Real critical = model_->ucrit / kCentimetre * kSiliconPermittivity / model_->cox;
        if (overdrive <= critical || model_->uexp == 0) return 1;
        return pow(critical / Neglecting(kByVds, overdrive), model_->uexp);
    }

    /// The inversion charge over the oxide capacitance, integrated over the channel's potential
    /// from 0 to `drop`. The current is beta times this.
    BiasDual ChargeIntegral(const BiasDual& gate, const BiasDual& drop, const Body& body) const {
        const Sloped endRoot = DepletionRoot(Varying(body.vbs.value - drop.value), at_.phi);
        const Real startRoot = body.sourceRoot.value;
        const Real bulk = (SafeCube(endRoot.value) - SafeCube(startRoot)) * 2 / 3;
        const Real byVbs = 2 * (endRoot.value * endRoot.value * endRoot.partials[0] -
                                startRoot * startRoot * body.sourceRoot.partials[kByVbs]);
        // The slope by the drop is that of a reverse-biased bulk, whatever the bias.
        const BiasDual bulkCharge = BiasDual::Chain(bulk, endRoot.value, drop, byVbs, body.vbs);
        return (gate - body.vbin - eta_ * drop / 2) * drop - body.gamma * bulkCharge;
    }

    /// It has no slope by vds.
    BiasDual SaturationVoltage(const BiasDual& gate, const Body& body, Real mobility) const {
        const BiasDual pinchOff = PinchOffVoltage(gate, body);
        if (model_->vmax <= 0) return Neglecting(kByVds, pinchOff);
        const Real vdsat = VelocityLimit(gate.value, body, mobility).value_or(pinchOff.value);
        return WithVelocityLimitSlopes(vdsat, gate.value, body, mobility);
    }

    /// After Grove and Frohman: the drop at which the inversion charge vanishes.
    BiasDual PinchOffVoltage(const BiasDual& gate, const Body& body) const {
        const BiasDual drive = (gate - body.vbin) / eta_;
        const BiasDual gamma = body.gamma / eta_;
        if (gamma <= 0) return gate.WithValue(std::max<Real>(drive.value, 0));
        const BiasDual surface = drive + body.potential;
        if (surface <= 0) return 0;
        const BiasDual square = gamma * gamma;
        const BiasDual drop = drive + square * (1 - sqrt(1 + 4 * surface / square)) / 2;
        return drop.WithValue(std::max<Real>(drop.value, 0));
    }

    /// After Baum: the drop at which the carriers reach `vmax`. The unknown of the quartic is
    /// sqrt(drop + phi - vbs).
    std::optional<Real> VelocityLimit(Real gate, const Body& body, Real mobility) const {
        const Real gamma = body.gamma.value / eta_;
        const Real potential = body.potential.value;
        const Real surface = (gate - body.vbin.value) / eta_ + potential;
        const Real critical = model_->vmax * at_.length / mobility;
        const Quartic quartic{.a = gamma * 4 / 3,
                              .b = -2 * (surface + critical),
                              .c = -2 * gamma * critical,
                              .d = 2 * surface * (potential + critical) - potential * potential -
                                   gamma * SafeCube(body.sourceRoot.value) * 4 / 3};
        const std::optional<Real> root = quartic.SmallestPositiveRoot();
        if (!root) return std::nullopt;
        return *root * *root - potential;
    }

    /// The slopes follow, at a fixed mobility, from the balance between the charge that is left at
    /// the channel's end, moving at `vmax`, and the current.
    BiasDual WithVelocityLimitSlopes(Real vdsat, Real gate, const Body& body, Real mobility) const {
        const Sloped endRoot = DepletionRoot(Varying(body.vbs.value - vdsat), at_.phi);
        const Real gamma = body.gamma.value;
        const Real endCharge = (gate - body.vbin.value) / eta_ - vdsat - gamma * endRoot.value;
        const Real endChargeByDrop = gamma * endRoot.partials[0] - 1;
        const Real sweep = model_->vmax * at_.length;

        const BiasDual& startRoot = body.sourceRoot;
        const BiasDual end = body.vbs.Chain(endRoot.value, endRoot.partials[0]);
        const BiasDual cubes = (end * end * end - startRoot * startRoot * startRoot) * 2 / 3;
        const Real bulkByVbs =
            gamma * cubes.partials[kByVbs] - body.gamma.partials[kByVbs] * cubes.value;

        const Real byDrop = sweep * endChargeByDrop - mobility * endCharge;
        const Real byVgs = (sweep - mobility * vdsat) / eta_;
        const Real byVbs =
            mobility * bulkByVbs / eta_ - sweep * (1 + endChargeByDrop - narrowing_ / eta_);
        return {vdsat, {-byVgs / byDrop, 0, -byVbs / byDrop}};
    }

    /// The share of the channel's length that the drain's depletion layer takes.
    BiasDual Shortening(const BiasDual& vds, const BiasDual& vdsat, Real mobility) const {
        const Real xd = model_->depletionWidth;
        if (model_->lambda > 0 || xd == 0 || vds == 0) return model_->lambda * vds;
        const BiasDual excess = vds - vdsat;
        if (model_->vmax <= 0) {
            const BiasDual quarter = excess / 4;
            return xd / at_.length * sqrt(quarter + sqrt(1 + quarter * quarter));
        }
        const Real width = xd / std::sqrt(model_->neff);
        const Real offset = model_->vmax * width / (2 * mobility);
        // Below saturation nothing is taken, but the slope of the onset remains.
        const BiasDual beyond = excess.WithValue(std::max<Real>(excess.value, 0));
        return width / at_.length * (sqrt(offset * offset + beyond) - offset);
    }

    /// The share of the length that remains. Near punch-through it only approaches zero.
    BiasDual LengthRatio(const BiasDual& vds, const BiasDual& vdsat, Real mobility) const {
        constexpr Real kAssumedJunctionWidth = 2.5e-7;
        const Real junctionWidth = model_->depletionWidth * std::sqrt(at_.junctionPotential);
        const Real least = model_->depletionWidth > 0 ? junctionWidth : kAssumedJunctionWidth;
        const BiasDual remaining = at_.length * (1 - Shortening(vds, vdsat, mobility));
        if (remaining >= least) return remaining / at_.length;
        return least / at_.length / (1 + (junctionWidth - remaining) / least);
    }

    const Model* model_;
    ChannelConditions at_;
    Real narrowing_;  ///< the narrow-width term of the body factor
    Real eta_;        ///< 1 + `narrowing_`
};

class Mos2Device final : public ClassicMosfetDevice<Mos2Channel> {
public:
    Mos2Device()
        : ClassicMosfetDevice({kMosModelParams<Model>, kMos123ModelParams<Model>,
                               kMosLayoutParams<Model>, kModelParams}) {}

    void Setup(Circuit& circuit) override {
        for (const Model& model : Models()) {
            if (model.pbsw.Or(model.pb) == model.pb) continue;
            circuit.log.LogPrintf(
                "MOSFET model %s: pbsw is specified different than pb(unsupported).\n", model.name);
        }
        ClassicMosfetDevice::Setup(circuit);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMos2Device() {
    return std::make_unique<Mos2Device>();
}

}  // namespace vorna::VORNA_SOLVER
