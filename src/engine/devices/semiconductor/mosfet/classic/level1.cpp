// Level 1: the square law with body effect and channel-length modulation.

#include "engine/devices/semiconductor/mosfet/classic/channel_math.h"
#include "engine/devices/semiconductor/mosfet/classic/classic_device.h"
#include "engine/devices/semiconductor/mosfet/classic/levels.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Mos1Model : MosModel {
    Real lambda;
};

constexpr Param<Mos1Model> kModelParams[] = {{"lambda", &Mos1Model::lambda}};

// Copies the few numbers it needs, so a change to the model or the conditions takes effect only
// when a new channel is built.
class Mos1Channel {
public:
    using Model = Mos1Model;
    static constexpr LevelTraits kTraits{.toleratesLowDoping = true,
                                         .removalNotice = kMosfetRemovedNotice};

    Mos1Channel(const Model& model, const ChannelConditions& conditions)
        : beta_(conditions.beta),
          lambda_(model.lambda),
          vbi_(conditions.vbi),
          gamma_(model.gamma),
          phi_(conditions.phi) {}

    ChannelPoint operator()(const MosBias& bias) const {
        // Without body effect the threshold is `vbi_` at any vbs, and no root is needed.
        if (gamma_ == 0) return SquareLaw(bias.vgs, bias.vds, vbi_, beta_, lambda_);
        // Under forward bias the root follows its tangent, and so its slope is that at zero.
        const Sloped root = DepletionRootToZero(Varying(bias.vbs), phi_);
        // The threshold is passed in as a plain number, so `SquareLaw` cannot know how it follows
        // vbs.
        ChannelPoint point =
            SquareLaw(bias.vgs, bias.vds, vbi_ + gamma_ * root.value, beta_, lambda_);
        // Raising the threshold acts like lowering vgs, hence the minus sign. With phi = 0.64 and
        // vbs = 0 the root is 0.8 and its slope -0.625, so gamma = 0.4 gives gmbs = 0.25 gm.
        point.gmbs = -point.gm * gamma_ * root.partials[0];
        return point;
    }

private:
    Real beta_, lambda_, vbi_, gamma_, phi_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMos1Device() {
    return std::make_unique<ClassicMosfetDevice<Mos1Channel>>(ParamTable<Mos1Model>{
        kMosModelParams<Mos1Model>, kMos123ModelParams<Mos1Model>, kMosLayoutParams<Mos1Model>,
        kModelTemperatureParams<Mos1Model>, kModelParams});
}

}  // namespace vorna::VORNA_SOLVER
