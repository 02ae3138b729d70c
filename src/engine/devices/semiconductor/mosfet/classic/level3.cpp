// Level 3: the semi-empirical model of short channels. Its small-signal equations are not quite the
// slopes of its current; each departure is marked where it is made.

#include "engine/devices/semiconductor/mosfet/classic/channel_math.h"
#include "engine/devices/semiconductor/mosfet/classic/classic_device.h"
#include "engine/devices/semiconductor/mosfet/classic/levels.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Mos3Model : MosModel {
    Real delta, eta, theta, vmax, kappa, xj, nfs;
};

constexpr Param<Mos3Model> kModelParams[] = {
    {"mjsw", &Mos3Model::mjsw, 0.33},
    {"delta", &Mos3Model::delta},
    {"eta", &Mos3Model::eta},
    {"theta", &Mos3Model::theta},
    {"vmax", &Mos3Model::vmax},
    {"kappa", &Mos3Model::kappa, 0.2},
    {"xj", &Mos3Model::xj},
    {"nfs", &Mos3Model::nfs},
    {"xqc", [](Mos3Model&, ParamValue& value) { IgnoreMosParameter(value, 3, "XQC"); }},
    {"xd alpha input_delta",
     [](Mos3Model&, ParamValue& value) {
         value.Number();
         value.Refuse();
     }},
};

/// One more partial tells how the current follows the saturation voltage.
constexpr size_t kByVdsat = kBiasVariableCount;
using Quantity = RealDual<kBiasVariableCount + 1>;

class Mos3Channel {
public:
    using Model = Mos3Model;
    static constexpr LevelTraits kTraits{.hasDefaultOxide = true,
                                         .oxideIsDrawnWidth = true,
                                         .hasEmissionCoefficient = false,
                                         .mayBypass = false};

    Mos3Channel(const Model& model, const ChannelConditions& conditions)
        : model_(&model),
          at_(conditions),
          narrowing_(model.delta * kPi / 2 * kSiliconPermittivity / (model.cox * at_.drawnWidth)),
          feedback_(model.eta * 8.15e-22 / (model.cox * std::pow(at_.length, 3))),
          alpha_(model.depletionWidth * model.depletionWidth) {}

    ChannelPoint operator()(const MosBias& bias) const {
        const Quantity vgs = Quantity::Variable(bias.vgs, kByVgs);
        const Quantity vds = Quantity::Variable(bias.vds, kByVds);
        const Body body = BodyAt(Quantity::Variable(bias.vbs, kByVbs));
        // The drain's pull on the threshold has a conductance of its own, and no slope here.
        const Quantity vth = at_.vbi - feedback_ * bias.vds + body.charge;
        const bool hasWeakInversion = model_->nfs != 0;
        const Quantity slopeVoltage = hasWeakInversion ? at_.nvt * Ideality(body) : 0;
        const Quantity von = vth + slopeVoltage;

        if (!hasWeakInversion && vgs <= von) return {.von = von.value};
        if (vgs >= von) {
            const Conduction strong = StrongInversion(vgs - vth, vds, body);
            return Point(strong.current, strong.feedbackConductance, von, strong.vdsat);
        }

        // The current at von, decaying exponentially. The gate still moves the saturation voltage.
        Conduction edge = StrongInversion(vgs.WithValue(von.value) - vth, vds, body);
        auto& slopes = edge.current.partials;
        slopes[kByVbs] += slopes[kByVgs] * von.partials[kByVbs];
        slopes[kByVgs] = slopes[kByVdsat] * edge.vdsat.partials[kByVgs];
        const Quantity decay = exp((vgs - von) / slopeVoltage);
        return Point(edge.current * decay, edge.feedbackConductance * decay.value, von, edge.vdsat);
    }

private:
    struct Body {
        Quantity potential;  ///< across the depletion layer
        Quantity charge;     ///< of that layer, over the oxide capacitance
        Quantity factor;     ///< how that charge grows along the channel
    };

    struct Conduction {
        Quantity current;
        Quantity vdsat;
        Real feedbackConductance;
    };

    static ChannelPoint Point(const Quantity& current, Real feedbackConductance,
                              const Quantity& von, const Quantity& vdsat) {
        ChannelPoint point = PointOf(current, von.value, vdsat.value);
        point.gds += feedbackConductance;
        return point;
    }

    Body BodyAt(const Quantity& vbs) const {
        const Quantity root = DepletionRoot(vbs, at_.phi);
        const Quantity potential = root * root;
        const Quantity gamma = *model_->gamma * ShortChannelFactor(root);
        // The narrow-width charge keeps its reverse-bias slope under forward bias.
        return {.potential = potential,
                .charge = gamma * root + narrowing_ * (-vbs).WithValue(potential.value),
                .factor = gamma / (4 * root) + narrowing_};
    }

    /// The share of the depletion charge that belongs to the gate and not to the junctions.
    Quantity ShortChannelFactor(const Quantity& root) const {
        const Real xj = model_->xj;
        if (xj == 0 || model_->depletionWidth == 0) return 1;
        // These lengths are in units of xj.
        const Quantity planar = model_->depletionWidth / xj * root;
        const Quantity cylindrical = 0.0631353 + planar * (0.8013292 - 0.01110777 * planar);
        const Real overlap = model_->ld / xj;
        const Quantity sine = planar / (1 + planar);
        return 1 - xj / at_.length * ((cylindrical + overlap) * sqrt(1 - sine * sine) - overlap);
    }

    Quantity Ideality(const Body& body) const {
        return 1 + SurfaceStateCapacitance(model_->nfs) / model_->cox +
               body.charge / (2 * body.potential);
    }

    Conduction StrongInversion(const Quantity& overdrive, const Quantity& vds,
                               const Body& body) const {
        const bool limitsVelocity = model_->vmax > 0;
        const Quantity mobilityRatio = 1 / (1 + model_->theta * overdrive);
        const Quantity critical = limitsVelocity ? CriticalDrop(mobilityRatio) : 0;
        const Quantity pinchOff = overdrive / (1 + body.factor);
        const Quantity vdsat =
            limitsVelocity ? pinchOff + critical - sqrt(pinchOff * pinchOff + critical * critical)
                           : pinchOff;

        const bool saturated = vds > vdsat;
        const bool modulated = saturated && (alpha_ != 0 || !limitsVelocity);
        // Where nothing shortens a saturated channel, it keeps the slopes of the linear region.
        Quantity drop = modulated ? vdsat : vds.WithValue(std::min(vds.value, vdsat.value));
        drop.partials[kByVdsat] = saturated ? 1 : 0;

        const Quantity beta = at_.beta * Neglecting(kByVbs, mobilityRatio);
        Quantity current = beta * (overdrive - (1 + body.factor) * drop / 2) * drop;
        if (limitsVelocity) current /= 1 + drop / critical;
        if (modulated && drop > 0) {
            const Quantity field =
                limitsVelocity ? PinchOffField(current.value, drop, critical) : 0;
            current /= 1 - Shortening(vds - drop, field) / at_.length;
        }
        return {current, vdsat, std::max<Real>(feedback_, 0) * beta.value * drop.value};
    }

    /// The drop along the channel at which carriers would reach `vmax`.
    Quantity CriticalDrop(const Quantity& mobilityRatio) const {
        const Real mobility = model_->u0 * kSquareCentimetre * at_.mobilityFactor;
        return at_.length * model_->vmax / mobility / mobilityRatio;
    }

    /// The lateral field where the channel ends: current / (length * conductance) at saturation.
    Quantity PinchOffField(Real current, const Quantity& vdsat, const Quantity& critical) const {
        constexpr Real kLeastConductance = 1e-12;
        const Quantity resistiveDrop = critical * (vdsat + critical) / vdsat;
        const Real floorFactor =
            std::min<Real>(current / resistiveDrop.value / kLeastConductance, 1);
        const Real kappa = at_.badMos3 || model_->kappa == 0 ? 1 : model_->kappa;
        return kappa * floorFactor / at_.length * resistiveDrop;
    }

    /// By how much the voltage beyond saturation shortens the channel; never by all of it.
    Quantity Shortening(const Quantity& excess, const Quantity& field) const {
        const Quantity offset = alpha_ / 2 * field;
        const Quantity depleted = sqrt(offset * offset + model_->kappa * alpha_ * excess) - offset;
        const Real length = at_.length;
        return depleted > length / 2 ? length - length * length / (4 * depleted) : depleted;
    }

    const Model* model_;
    ChannelConditions at_;
    Real narrowing_;  ///< the narrow-width term of the body factor
    Real feedback_;   ///< by how much a volt of vds lowers the threshold
    Real alpha_;      ///< the square of the depletion width
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMos3Device() {
    return std::make_unique<ClassicMosfetDevice<Mos3Channel>>(ParamTable<Mos3Model>{
        kMosModelParams<Mos3Model>, kMos123ModelParams<Mos3Model>, kMosLayoutParams<Mos3Model>,
        kModelTemperatureParams<Mos3Model>, kModelParams});
}

}  // namespace vorna::VORNA_SOLVER
