// Level 6: current and saturation voltage are powers of the gate's overdrive.

#include "engine/devices/semiconductor/mosfet/classic/channel_math.h"
#include "engine/devices/semiconductor/mosfet/classic/classic_device.h"
#include "engine/devices/semiconductor/mosfet/classic/levels.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Mos6Model : MosModel {
    Real kv, nv;
    // With an oxide, kc falls back to kp / 2 unless the card gives it; without "tox", cox is zero
    // and the value held here is used, 5e-5 by default.
    Given<Real> kc;
    Real nc;
    Real gamma1;
    Real lambda;
    Given<Real> lambda0;
    Real lambda1;
};

constexpr Param<Mos6Model> kModelParams[] = {
    {"kv", &Mos6Model::kv, 2},          {"nv", &Mos6Model::nv, 0.5},
    {"kc", &Mos6Model::kc, 5e-5},       {"nc", &Mos6Model::nc, 1},
    {"gamma1", &Mos6Model::gamma1},     {"lambda", &Mos6Model::lambda},
    {"lambda0", &Mos6Model::lambda0},   {"lambda1", &Mos6Model::lambda1},
    {"nvth ps sigma", Ignored::Number},
};

class Mos6Channel {
public:
    using Model = Mos6Model;
    static constexpr LevelTraits kTraits{.hasIdealJunctions = true, .hasChannelGmin = false};

    Mos6Channel(const Model& model, const ChannelConditions& conditions)
        : model_(&model), phi_(conditions.phi), vbi_(conditions.vbi) {
        const Real kc = model.cox != 0 ? model.kc.Or(model.kp / 2) : *model.kc;
        // There is no built-in factor of one half, so the current at an overdrive of 1 V with
        // lambda zero is beta_ itself.
        beta_ = kc * conditions.mobilityFactor * conditions.width / conditions.length;
    }

    // The formulas hold for vds >= 0, the form that MosBias::Forward gives.
    ChannelPoint operator()(const MosBias& bias) const {
        const Model& model = *model_;
        const auto [vgs, vds, vbs] = VariablesOf(bias);
        const BiasDual von =
            vbi_ + *model.gamma * DepletionRootToZero(vbs, phi_) - model.gamma1 * vbs;
        const BiasDual overdrive = vgs - von;
        // Leaving here keeps zero and negative bases out of pow, whose slope at zero is infinite
        // for an nv of 0.5, and keeps vdsat from being a zero divisor.
        if (overdrive <= 0) return {.von = von.value};

        const BiasDual vdsat = model.kv * pow(overdrive, model.nv);
        const BiasDual lambda = model.lambda0.Or(model.lambda) - model.lambda1 * vbs;
        // The factor in lambda applies on both sides of vdsat, so the current does not jump there.
        const BiasDual saturated = beta_ * pow(overdrive, model.nc) * (1 + lambda * vds);
        if (vds >= vdsat) return PointOf(saturated, von.value, vdsat.value);
        // The parabola reaches 1 with zero slope at vdsat, which joins both value and slope to
        // saturation. With kv 2, nv 0.5 and an overdrive of 1 V, vdsat is 2 V; at vds = 1 V the
        // fraction is 0.5 and the factor 0.75.
        const BiasDual fraction = vds / vdsat;
        return PointOf(saturated * fraction * (2 - fraction), von.value, vdsat.value);
    }

private:
    // Not owned: the model must outlive the channel.
    const Model* model_;
    Real phi_, vbi_, beta_;
};

class Mos6Device final : public ClassicMosfetDevice<Mos6Channel> {
public:
    Mos6Device()
        : ClassicMosfetDevice(
              {kMosLayoutParams<Mosfet>, kMosInstanceParams<Mosfet>},
              {kMosModelParams<Model>, kModelTemperatureParams<Model>, kModelParams}) {}

    // Unsupported analyses are turned away before the shared set-up begins.
    void Setup(Circuit& circuit) override {
        if (circuit.analysis == AnalysisKind::Ac) {
            FatalError("The level 6 MOS device is not supported in small signal AC analysis.");
        }
        if (circuit.analysis == AnalysisKind::Noise) {
            FatalError("The level 6 MOS device is not supported in noise analysis.");
        }
        ClassicMosfetDevice::Setup(circuit);
    }

    std::optional<OpTable> OperatingPointTable(const Circuit&) const override { return {}; }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMos6Device() {
    return std::make_unique<Mos6Device>();
}

}  // namespace vorna::VORNA_SOLVER
