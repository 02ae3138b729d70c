/*
 * Computes the gate junctions, the channel and one joint gate charge of a MESFET for the load that
 * the shared device class runs. `Prepare` scales the card by the area and must run before a load.
 * `Evaluate` then works on duals of vgs and vgd. Because the gate charge depends on both voltages
 * at once, it is divided in two ways: by its partial slopes for the small-signal values, and in a
 * transient by its change since the last accepted point, which needs the voltages and charges kept
 * in `state1`.
 */
#include "engine/devices/semiconductor/mesfet/mesfet.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/jfet/gate_junction_fet.h"
#include "engine/devices/semiconductor/jfet/gate_junction_fet_device.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/limiters.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace fet;

/// The gate junctions are those of 300.15 K, whatever the temperature.
constexpr Real kJunctionVt = kBoltzmannOverCharge * kReferenceTemperature;

struct MesfetModel : ModelHead, FetCard {
    Real vto, alpha, beta, lambda, b;
    Real pb, is;
    Real fc;  ///< kept for the cards that give it

    /// Once all parameters are read.
    void Complete(const Circuit& circuit) {
        // This hides the base's `Complete`, and the shared `Setup` calls it on the model type, so
        // the base's work has to be called for here.
        FetCard::Complete(circuit);
        // The channel uses 3 / alpha and the gate charge 1 / alpha.
        RequireParameter(alpha != 0, *this, "alpha", "nonzero");
        // The gate charge takes the root of 1 - 0.5 / pb and divides by it, so pb = 0.5 would
        // already divide by zero.
        RequireParameter(pb > 0.5, *this, "pb", "above 0.5");
    }
};

using M = MesfetModel;

constexpr Param<MesfetModel> kModelParams[] = {
    {"nmf", SetFetPolarity<M, 1>},
    {"pmf", SetFetPolarity<M, -1>},
    {"vt0 vto", &MesfetModel::vto, -2},
    {"alpha", &MesfetModel::alpha, 2},
    {"beta", &MesfetModel::beta, 2.5e-3},
    {"lambda", &MesfetModel::lambda},
    {"b", &MesfetModel::b, 0.3},
    {"rd", &MesfetModel::rd},
    {"rs", &MesfetModel::rs},
    {"cgs", &MesfetModel::cgs},
    {"cgd", &MesfetModel::cgd},
    {"pb", &MesfetModel::pb, 1},
    {"is", &MesfetModel::is, 1e-14},
    {"fc", &MesfetModel::fc, 0.5},
    {"kf", &MesfetModel::kf},
    {"af", &MesfetModel::af, 1},
};

struct Mesfet : InstanceOf<MesfetModel>, FetStart {
    Real area, m;
    FetNetwork network;

    // One device.
    Real beta, csat, vcrit;
    Real czgs, czgd;
};

constexpr Param<Mesfet> kInstanceParams[] = {
    {"off", &Mesfet::off},     {"area", &Mesfet::area, 1}, {"icvds", &Mesfet::icVds},
    {"icvgs", &Mesfet::icVgs}, {"m", &Mesfet::m, 1},
};

void Prepare(Mesfet& z) {
    const MesfetModel& model = *z.model;
    z.beta = z.area * model.beta;
    z.csat = z.area * model.is;
    // From the current per unit of area, so the area does not move the limiting.
    z.vcrit = CriticalVoltage(model.is, kJunctionVt);
    z.czgs = z.area * model.cgs;
    z.czgd = z.area * model.cgd;
    // Conductances of one device, with 0 for an absent resistance; the network applies the
    // multiplier.
    z.network.SetResistances(model.rd != 0 ? z.area / model.rd : 0,
                             model.rs != 0 ? z.area / model.rs : 0);
}

FetValue GateJunction(const Mesfet& z, const FetValue& v, Real gmin) {
    constexpr Real kReverse = -5;
    // At the switch, about -0.13 V, the exponential is still 0.0067, so the current steps by 0.7 %
    // of csat there. Below it only gmin gives a slope.
    return gmin * v +
           (v > kReverse * kJunctionVt ? z.csat * expm1(v / kJunctionVt) : FetValue(-z.csat));
}

/// The current from drain to source where the source is the lower end, vds >= 0. Below
/// vds = 3/alpha the tanh of the saturation is a cubic.
FetValue ForwardChannel(const Mesfet& z, const FetValue& vgs, const FetValue& vds) {
    const MesfetModel& model = *z.model;
    const FetValue vgst = vgs - model.vto;
    if (vgst <= 0) return {};
    // With the default card and vgs = 0, vgst is 2 and this is 2.5e-3 * 4 / 1.6 = 6.25 mA.
    const FetValue saturated =
        z.beta * (1 + model.lambda * vds) * vgst * vgst / (1 + model.b * vgst);
    if (vds >= 3 / model.alpha) return saturated;
    // `below` falls from 1 at vds = 0 to 0 at 3 / alpha, where the cube's slope is 0 too, so the
    // two regions join smoothly. With alpha = 2, vds = 0.75 gives 0.5 and a factor of 0.875.
    const FetValue below = 1 - model.alpha * vds / 3;
    return saturated * (1 - below * below * below);
}

/// The whole gate charge, with smooth transitions between the states of the channel.
template <class T>
T GateCharge(const Mesfet& z, const T& vgs, const T& vgd) {
    constexpr Real kMaxVoltage = 0.5, kSmoothing = 0.2;
    const MesfetModel& model = *z.model;
    const Real vcap = 1 / model.alpha;
    // `veff1` is a smooth maximum of vgs and vgd and `veff2` a smooth minimum, so the charge has
    // no kink where vds changes sign. With alpha = 2, vgs = 0 and vgd = -2 they are 0.03 and
    // -2.03.
    const T veroot = sqrt((vgs - vgd) * (vgs - vgd) + vcap * vcap);
    const T veff1 = (vgs + vgd + veroot) / 2;
    const T veff2 = veff1 - veroot;
    // A smooth maximum again, of `veff1` and vto: below pinch-off `vnew1` settles near vto and the
    // czgs part stops changing.
    const T vnroot = sqrt((veff1 - model.vto) * (veff1 - model.vto) + kSmoothing * kSmoothing);
    T vnew1 = (veff1 + model.vto + vnroot) / 2;
    T beyond = 0;
    // Above 0.5 V the charge goes on as a straight line with the slope it has at 0.5 V, which
    // keeps the root below away from zero. With pb = 1, `vnew1` = 0.7 gives 0.2 * 1.414 = 0.283 on
    // top of 0.586.
    if (vnew1 >= kMaxVoltage) {
        beyond = (vnew1 - kMaxVoltage) / std::sqrt(1 - kMaxVoltage / model.pb);
        vnew1 = kMaxVoltage;
    }
    const T qroot = sqrt(1 - vnew1 / model.pb);
    return z.czgs * (2 * model.pb * (1 - qroot) + beyond) + z.czgd * veff2;
}

/// The change of the charge since the last accepted point, shared out to the two junctions by
/// the mid-point rule over both voltages.
void AddChargeCurrents(Circuit& circuit, const Mesfet& z, const FetBias& bias,
                       FetCurrents& currents) {
    const auto [vgs, vgd] = FetVariables(bias);
    const int base = z.stateBase;
    // Constants with zero slopes, so `qb` varies only with vgd, `qc` only with vgs, and `qd` not
    // at all.
    const FetValue vgs1 = circuit.state1[base + kVgs];
    const FetValue vgd1 = circuit.state1[base + kVgd];
    const FetValue qa = GateCharge(z, vgs, vgd);
    const FetValue qb = GateCharge(z, vgs1, vgd);
    const FetValue qc = GateCharge(z, vgs, vgd1);
    const FetValue qd = GateCharge(z, vgs1, vgd1);
    // At the first transient point both sides start from the whole present charge instead of from
    // `state1`.
    const bool first = circuit.init == Init::Transient;
    const Real sourceSide = first ? qa.value : circuit.state1[base + kGateSourceCharge];
    const Real drainSide = first ? qa.value : circuit.state1[base + kGateDrainCharge];
    // The two shares add up to qa - qd, the whole change. With qa, qb, qc, qd = 10, 7, 8, 6 the
    // source side gets 2.5 and the drain side 1.5.
    currents.current[kGateSource] +=
        ChargeCurrent(circuit, base + kGateSourceCharge, sourceSide + (qa - qb + qc - qd) / 2);
    currents.current[kGateDrain] +=
        ChargeCurrent(circuit, base + kGateDrainCharge, drainSide + (qa - qc + qb - qd) / 2);
}

class MesfetDevice final : public GateJunctionFetDevice<Mesfet> {
public:
    MesfetDevice() : GateJunctionFetDevice(kInstanceParams, kModelParams) {}

    void Temperature(Circuit&) override {
        // Nothing here depends on temperature, but the conductances and scaled values are set in
        // this pass.
        for (Mesfet& z : Instances()) {
            if (z.m != 0) Prepare(z);
        }
    }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        return FetOperatingPoints(circuit, OpTableKind::Mesfet, "MESFETS", Instances());
    }

private:
    Real LimitGate(const Mesfet& z, Real proposed, Real old, bool& limited) const override {
        const Real v = LimitJunction(proposed, old, kJunctionVt, z.vcrit, limited);
        return LimitFetGate(v, old, z.model->vto, limited);
    }

    FetCurrents Evaluate(Circuit& circuit, const Mesfet& z, const FetBias& bias) const override {
        const auto [vgs, vgd] = FetVariables(bias);
        const FetValue vds = vgs - vgd;
        FetCurrents currents;
        auto& i = currents.current;
        i[kGateSource] = GateJunction(z, vgs, circuit.options.gmin);
        i[kGateDrain] = GateJunction(z, vgd, circuit.options.gmin);
        // In reverse, vgd controls the channel and the current changes sign; the slopes stay in
        // terms of vgs and vgd.
        i[kChannel] = vds >= 0 ? ForwardChannel(z, vgs, vds) : -ForwardChannel(z, vgd, -vds);
        if (!circuit.NeedsCharges()) return currents;

        // The small-signal model splits the charge by the voltage that moves it.
        const FetValue charge = GateCharge(z, vgs, vgd);
        // Both hold the whole charge as value; only their slopes are divided, and these are the
        // reported capacitances.
        currents.gateSourceCharge = {charge.value, {charge.partials[kVgs], 0}};
        currents.gateDrainCharge = {charge.value, {0, charge.partials[kVgd]}};
        // Adds to the junction currents, so it must follow their assignment above.
        if (circuit.IsTransient()) AddChargeCurrents(circuit, z, bias, currents);
        return currents;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMesfetDevice() {
    return std::make_unique<MesfetDevice>();
}

}  // namespace vorna::VORNA_SOLVER
