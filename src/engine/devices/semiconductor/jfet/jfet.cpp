/*
 * Turns the two gate voltages of a junction transistor into branch currents and charges with their
 * slopes, for the load that the shared device class runs. The temperature pass comes first: it
 * derives reference values for the models, then scales each instance from them. In a load that is
 * not bypassed, `LimitGate` trims the proposed voltages, `Evaluate` computes the currents as duals
 * of vgs and vgd, and the `FetNetwork` keeps and stamps them. The area is folded in by the
 * temperature pass; the multiplier is left to the network.
 */
#include "engine/devices/semiconductor/jfet/jfet.h"

#include "engine/core/device/device.h"
#include "engine/core/device/model_temperature.h"
#include "engine/devices/semiconductor/jfet/gate_junction_fet.h"
#include "engine/devices/semiconductor/jfet/gate_junction_fet_device.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/limiters.h"
#include "engine/devices/semiconductor/shared/reporting.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace fet;

struct JfetModel : ThermalModel, FetCard {
    Real vto, beta, lambda;
    Real pb, fc, grading;
    Real is, n, isr, nr, xti;
    Real b;  ///< the doping tail: 1 is the plain square law
    Real alpha, vk;
    Given<Real> betatce;
    Real vtotc;

    // At the nominal temperature, from the last temperature pass.
    Real referencePb;           ///< pb at the reference temperature
    Real capacitanceReference;  ///< divides the capacitances at every temperature
    Real depletionFc;           ///< fc, at most 0.95
    Real bFactor;

    /// Once all parameters are read.
    void ScaleToTemperature(Circuit& circuit) {
        constexpr Real kLargestFc = 0.95, kExpansionPerKelvin = 4e-4;
        const Real nominal = NominalTemperature(circuit);
        // Takes the shift of the nominal temperature out of pb, the inverse of the step that gives
        // an instance its own pb. With n = 1, an instance at the nominal temperature gets the
        // card's pb back.
        referencePb = (pb - PotentialShift(nominal)) * kReferenceTemperature / nominal;
        capacitanceReference =
            1 + grading * (kExpansionPerKelvin * (nominal - kReferenceTemperature) -
                           (pb - referencePb) / referencePb);
        // The limit goes into a copy, so fc stays as read and a repeated pass starts from the card
        // again.
        depletionFc = fc;
        if (fc > kLargestFc) {
            circuit.log.LogErrorPrintf("%s: Depletion cap. coefficient too large, limited to .95\n",
                                       name);
            depletionFc = kLargestFc;
        }
        // With b = 1 this is 0 and the channel's cubic terms vanish. With b = 0.7, pb = 1 and vto
        // = -2 it is 0.3 / 3 = 0.1.
        bFactor = (1 - b) / (pb - vto);
    }
};

using M = JfetModel;

// On this card "m" is the grading coefficient; on the instance line "m" is the multiplier.
constexpr Param<JfetModel> kModelParams[] = {
    {"njf", SetFetPolarity<M, 1>},    {"pjf", SetFetPolarity<M, -1>},
    {"vt0 vto", &JfetModel::vto, -2}, {"beta", &JfetModel::beta, 1e-4},
    {"lambda", &JfetModel::lambda},   {"rd", &JfetModel::rd},
    {"rs", &JfetModel::rs},           {"cgs", &JfetModel::cgs},
    {"cgd", &JfetModel::cgd},         {"pb", &JfetModel::pb, 1},
    {"is", &JfetModel::is, 1e-14},    {"fc", &JfetModel::fc, 0.5},
    {"b", &JfetModel::b, 1},          {"kf", &JfetModel::kf},
    {"af", &JfetModel::af, 1},        {"betatce", &JfetModel::betatce},
    {"vtotc", &JfetModel::vtotc},     {"isr", &JfetModel::isr},
    {"n", &JfetModel::n, 1},          {"nr", &JfetModel::nr, 2},
    {"alpha", &JfetModel::alpha},     {"vk", &JfetModel::vk},
    {"m", &JfetModel::grading, 0.5},  {"xti", &JfetModel::xti, 3},
    {"mfg", Ignored::Text},
};

// The scaled fields are filled only where m is not 0, so nothing may read them on an inert
// instance.
struct Jfet : InstanceOf<JfetModel>, FetStart {
    Real area, m;
    Kelvin temp;
    FetNetwork network;

    // One device at its temperature.
    Real vto, beta;
    Real csat, nvt, vcrit;     ///< diffusion
    Real csatr, nrvt, vcritR;  ///< recombination
    Real pb;
    DepletionCharge gateSource, gateDrain;
};

constexpr Param<Jfet> kInstanceParams[] = {
    {"off", &Jfet::off},      {"ic", ReadInitialVoltages<Jfet, &Jfet::icVds, &Jfet::icVgs>},
    {"area", &Jfet::area, 1}, {"ic-vds", &Jfet::icVds},
    {"ic-vgs", &Jfet::icVgs}, {"temp", &Jfet::temp},
    {"m", &Jfet::m, 1},
};

// Needs the model's own pass done before, since it reads `referencePb`, `capacitanceReference` and
// `depletionFc`.
void ScaleToTemperature(const Circuit& circuit, Jfet& jfet) {
    constexpr Real kExpansionPerKelvin = 4e-4, kGap = 1.11;
    const JfetModel& model = *jfet.model;
    const Real nominal = model.NominalTemperature(circuit);
    const Real actual = model.InstanceTemperature(circuit, jfet.temp);
    const Real rise = actual - nominal;
    const Real ratio = actual / nominal;
    const Real vt = kBoltzmannOverCharge * actual;

    jfet.vto = model.vto + model.vtotc * rise;
    // betatce is in percent per kelvin, compounded: -0.5 and a rise of 50 K give 1.01^-25, about
    // 0.78 of beta.
    const Real beta =
        model.betatce.given ? model.beta * std::pow(1.01, rise * model.betatce) : model.beta;
    jfet.beta = jfet.area * beta;

    jfet.nvt = model.n * vt;
    jfet.nrvt = model.nr * vt;
    const Real activation = kGap * (ratio - 1);
    // Both factors are 1 at the nominal temperature. With n = 1 and xti = 3, going from 300.15 K
    // to 310.15 K gives 1.10 from the power and 3.99 from the exponential, so `is` grows about 4.4
    // times.
    const Real is =
        model.is * std::pow(ratio, model.xti / model.n) * std::exp(activation / jfet.nvt);
    const Real isr =
        circuit.options.hacks.noJfetIsrTemperatureScaling
            ? model.isr
            : model.isr * std::pow(ratio, model.xti / model.nr) * std::exp(activation / jfet.nrvt);
    jfet.csat = jfet.area * is;
    jfet.csatr = jfet.area * isr;
    // Taken from the current before the area scales it, so the area does not move the limiting.
    // `vcritR` is read only where `csatr` is not 0.
    jfet.vcrit = CriticalVoltage(is, jfet.nvt);
    jfet.vcritR = CriticalVoltage(isr, jfet.nrvt);

    // The emission coefficient scales the potential's shift; the grading takes 1/2 here.
    const Real reference = model.referencePb;
    jfet.pb = reference * actual / kReferenceTemperature + model.n * PotentialShift(actual);
    const Real capacitanceFactor =
        (1 + 0.5 * (kExpansionPerKelvin * (actual - kReferenceTemperature) -
                    (jfet.pb - reference) / reference)) /
        model.capacitanceReference;
    const auto depletion = [&](Real czero) {
        return DepletionCharge(jfet.area * czero * capacitanceFactor, jfet.pb, model.grading,
                               model.depletionFc);
    };
    jfet.gateSource = depletion(model.cgs);
    jfet.gateDrain = depletion(model.cgd);
    jfet.network.SetResistances(model.rd != 0 ? jfet.area / model.rd : 0,
                                model.rs != 0 ? jfet.area / model.rs : 0);
}

/// Diffusion and recombination across one gate junction, and gmin.
FetValue GateJunction(const Jfet& jfet, const FetValue& v, Real gmin) {
    constexpr Real kReverse = -15;
    // Beyond 15 nvt in reverse the exponential is below 3.1e-7, so the diffusion current is held
    // at -csat with zero slope. The gmin term stands outside the choice and still gives the
    // junction a slope there.
    FetValue current = gmin * v + (v > kReverse * jfet.nvt ? jfet.csat * expm1(v / jfet.nvt)
                                                           : FetValue(-jfet.csat));
    if (jfet.csatr == 0) return current;
    // The recombination grows with the width of the depletion layer.
    const FetValue depth = 1 - v / jfet.pb;
    // The 0.005 keeps the base of the power above zero at v = pb, where `depth` is 0 and the slope
    // would otherwise be unbounded. With grading 0.5 the factor is about 1 at v = 0, 2 at v = -3
    // pb and 0.27 at v = pb.
    return current + jfet.csatr * expm1(v / jfet.nrvt) *
                         pow(depth * depth + Real{0.005L}, jfet.model->grading / 2);
}

/// The current from drain to source where the source is the lower end, vds >= 0.
FetValue ForwardChannel(const Jfet& jfet, const FetValue& vgs, const FetValue& vds) {
    const FetValue vgst = vgs - jfet.vto;
    if (vgst <= 0) return {};
    const Real b = jfet.model->b;
    const Real bFactor = jfet.model->bFactor;
    const FetValue betap = jfet.beta * (1 + jfet.model->lambda * vds);
    // Both forms and their slopes agree at vds = vgst. With beta = 1e-4, b = 1, lambda = 0 and
    // vgst = 2, vds = 1 gives 1e-4 * (4 - 1) = 0.3 mA, and vds = 2 gives 0.4 mA from either form.
    if (vgst >= vds) {
        const FetValue apart = 2 * b + 3 * bFactor * (vgst - vds);
        return betap * vds * (vds * (bFactor * vds - b) + vgst * apart);
    }
    // The bracket runs from b at pinch-off to 1 at vgs = pb.
    return betap * vgst * vgst * (b + bFactor * vgst);
}

/// In saturation: the current from the lower end's opposite into the gate.
FetValue Ionisation(const Jfet& jfet, const FetValue& vgs, const FetValue& vds,
                    const FetValue& channel) {
    const FetValue beyondPinchOff = vds - (vgs - jfet.vto);
    // `beyondPinchOff` must be above zero before the next line divides by it. With alpha = 1e-3,
    // vk = 8 and 8 V beyond pinch-off, the result is 1e-3 * 0.368 * 8, about 0.3 % of the channel
    // current.
    if (jfet.model->alpha == 0 || channel == 0 || beyondPinchOff <= 0) return {};
    return jfet.model->alpha * exp(-jfet.model->vk / beyondPinchOff) * beyondPinchOff * channel;
}

class JfetDevice final : public GateJunctionFetDevice<Jfet> {
public:
    JfetDevice()
        : GateJunctionFetDevice(kInstanceParams,
                                {kModelParams, kModelTemperatureParams<JfetModel>}) {}

    void Temperature(Circuit& circuit) override {
        for (JfetModel& model : Models()) model.ScaleToTemperature(circuit);
        for (Jfet& jfet : Instances()) {
            // `Setup` gives an instance with m = 0 no nodes or stamps, so it needs no scaling.
            if (jfet.m != 0) ScaleToTemperature(circuit, jfet);
        }
    }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        return FetOperatingPoints(circuit, OpTableKind::Jfet, "JFET Transistors", Instances());
    }

private:
    Real LimitGate(const Jfet& jfet, Real proposed, Real old, bool& limited) const override {
        // Each limiter works on the result of the one before, against the same old voltage.
        // `limited` is shared by the calls for vgs and vgd, so it may be set here but not cleared.
        Real v = LimitJunction(proposed, old, jfet.nvt, jfet.vcrit, limited);
        if (jfet.csatr != 0) v = LimitJunction(v, old, jfet.nrvt, jfet.vcritR, limited);
        return LimitFetGate(v, old, jfet.vto, limited);
    }

    FetCurrents Evaluate(Circuit& circuit, const Jfet& jfet, const FetBias& bias) const override {
        const auto [vgs, vgd] = FetVariables(bias);
        const FetValue vds = vgs - vgd;
        FetCurrents currents;
        auto& i = currents.current;
        i[kGateSource] = GateJunction(jfet, vgs, circuit.options.gmin);
        i[kGateDrain] = GateJunction(jfet, vgd, circuit.options.gmin);
        if (vds >= 0) {
            const FetValue channel = ForwardChannel(jfet, vgs, vds);
            i[kChannel] = channel;
            i[kDrainIonisation] = Ionisation(jfet, vgs, vds, channel);
        } else {
            // With the drain as the lower end, vgd controls the channel and -vds drives it. The
            // duals still count their slopes in vgs and vgd, so nothing has to be swapped back.
            // The channel current changes sign, but the ionisation current does not: it flows into
            // the gate from whichever end is higher, here the source.
            const FetValue channel = ForwardChannel(jfet, vgd, -vds);
            i[kChannel] = -channel;
            i[kSourceIonisation] = Ionisation(jfet, vgd, -vds, channel);
        }
        if (circuit.NeedsCharges()) {
            // Each junction's charge depends on its own voltage alone. The charge currents are
            // added, so the junction currents must already be in place.
            currents.gateSourceCharge = jfet.gateSource(vgs);
            currents.gateDrainCharge = jfet.gateDrain(vgd);
            i[kGateSource] += ChargeCurrent(circuit, jfet.stateBase + kGateSourceCharge,
                                            currents.gateSourceCharge);
            i[kGateDrain] +=
                ChargeCurrent(circuit, jfet.stateBase + kGateDrainCharge, currents.gateDrainCharge);
        }
        return currents;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeJfetDevice() {
    return std::make_unique<JfetDevice>();
}

}  // namespace vorna::VORNA_SOLVER
