// EKV 2.6: a channel written in the inversion charges at its two ends, with the junctions,
// overlaps, series resistances and Meyer's way of carrying gate charges of the classic MOSFET.

#include "engine/devices/bsim/ekv/ekv.h"

#include <optional>

#include "engine/core/device/device.h"
#include "engine/devices/bsim/ekv/channel.h"
#include "engine/devices/semiconductor/mosfet/classic/records.h"
#include "engine/devices/semiconductor/mosfet/parts/meyer_transistor.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace ekv;

// Setup fills the geometry and the transistor, Temperature the channel. Load and the noise code
// may dereference the channel only after Temperature has run.
struct EkvInstance : InstanceOf<EkvModel>, MosInstanceCard {
    EkvGeometry geometry;
    Real temperature = 0;
    std::optional<EkvChannel> channel;  ///< once the temperature is known
    MeyerTransistor transistor;
};

using Fet = EkvInstance;

constexpr Param<Fet> kOwnInstanceParams[] = {{"m", &Fet::m, 1}};

// Current uses the probe number as an index into this table, so the order of the entries fixes
// which terminal a probe reads.
constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain, .hasAc = false},
                             {.label = "Ig", .into = mos::kGate, .hasAc = false},
                             {.label = "Ib", .into = mos::kBulk, .hasAc = false},
                             {.label = "Is", .into = mos::kSource, .hasAc = false}};

// Needs a completed model, whose dl and dw enter the effective size. Defaults fill only what the
// card leaves open.
void CompleteInstance(const Circuit& circuit, const EkvModel& model, Fet& fet) {
    if (fet.m == 0) {
        FatalError(
            "EKV mfactor can not be specified as zero.  Please delete the device if you don't want "
            "it in the simulation.");
    }
    if (fet.m < 0)
        FatalError("%s: EKV mfactor can not be negative.", DisplayInstanceName(fet.name));
    const TaskOptions& options = circuit.options;
    fet.length.SetDefault(options.defaultL);
    fet.width.SetDefault(options.defaultW);
    fet.drainArea.SetDefault(options.defaultAd);
    fet.sourceArea.SetDefault(options.defaultAs);
    fet.drainSquares.SetDefault(1);
    fet.sourceSquares.SetDefault(1);
    // The corrections are added, so a negative dl shortens the channel: 1e-6 with -1e-7 gives
    // 9e-7.
    fet.geometry = {fet.length + model.dl, fet.width + model.dw, model.polarity};
    // The negated test also refuses zero and NaN.
    if (!(fet.geometry.leff > 0)) {
        FatalError("%s: effective channel length less than zero", DisplayInstanceName(model.name));
    }
    if (!(fet.geometry.weff > 0)) {
        FatalError("%s: effective channel width less than zero", DisplayInstanceName(model.name));
    }
    // Temperature works this out again, because circuit.temp can differ by then; an instance's own
    // temp wins both times.
    fet.temperature = fet.temp.Or(circuit.temp);
}

/// A given ohmic resistance, else that of the diffusion's squares; none where that is zero.
MosResistances SeriesResistances(const EkvModel& model, const Fet& fet, Real factor) {
    const auto resistance = [&](const Given<Real>& ohmic, Real squares) {
        // A given value of zero falls through to the sheet resistance: rsh = 10 over 2 squares at
        // a factor of 1 makes 20 ohms.
        if (ohmic.given && ohmic * factor > 0) return ohmic * factor;
        const Real sheet = model.rsh * factor * squares;
        return sheet > 0 ? sheet : 0;
    };
    MosResistances resistances{};
    resistances[mos::kDrain] = resistance(model.rd, fet.drainSquares);
    resistances[mos::kSource] = resistance(model.rs, fet.sourceSquares);
    return resistances;
}

BulkJunction JunctionOf(const EkvModel& model, const EkvAtTemperature& t, Real saturation,
                        Real bottom, Real sidewall) {
    // The exponential stops growing at exp(690), and the current goes on along its tangent.
    const Real gmax = saturation * std::exp(Real{690}) / t.vt;
    // Bottom and sidewall share the potential and fc, and differ in capacitance and grading
    // exponent.
    return {.diode = {saturation, t.vt, gmax},
            .nvt = t.vt,
            .criticalVoltage = CriticalVoltage(saturation, t.vt),
            .linearInReverse = true,
            .bottom = {bottom, t.pb, model.mj, model.fc},
            .sidewall = {sidewall, t.pb, model.mjsw, model.fc}};
}

MosElements ElementsOf(const EkvModel& model, const Fet& fet, const EkvAtTemperature& t) {
    // The current density counts only if both areas are nonzero; if either is missing, both
    // junctions take t.is. A js of 1e-4 over 1e-11 m² makes 1e-15 A.
    const bool scaled = t.js != 0 && fet.drainArea != 0 && fet.sourceArea != 0;
    // A capacitance given for the whole junction takes the place of that of its area.
    const auto bottom = [&](bool wholeGiven, Real whole, Real area) -> Real {
        if (wholeGiven) return whole;
        return model.cj.given ? t.cj * area : 0;
    };
    // Added whether or not a whole-junction capacitance is given, since that replaces the area
    // part alone.
    const auto sidewall = [&](Real perimeter) { return model.cjsw.given ? t.cjsw * perimeter : 0; };
    const Real leff = fet.geometry.leff;
    const Real weff = fet.geometry.weff;
    return {.sourceJunction = JunctionOf(model, t, scaled ? t.js * fet.sourceArea : t.is,
                                         bottom(model.cbs.given, t.cbs, fet.sourceArea),
                                         sidewall(fet.sourcePerimeter)),
            .drainJunction = JunctionOf(model, t, scaled ? t.js * fet.drainArea : t.is,
                                        bottom(model.cbd.given, t.cbd, fet.drainArea),
                                        sidewall(fet.drainPerimeter)),
            .gate = {.oxideCapacitance = model.cox * weff * leff,
                     .phi = t.phi,
                     .overlap = {.gs = model.cgso * weff,
                                 .gd = model.cgdo * weff,
                                 .gb = model.cgbo * leff}},
            .threshold = model.polarity * t.vto,
            .gminAcrossChannel = false};
}

/// The thermal noise of the channel, from the inversion at its two ends, as a conductance.
Real ChannelNoiseConductance(const ChannelPoint& point, const EkvPoint& ekv) {
    // Raising the source alone lowers vgs, vds and vbs together, so the slope by the source
    // voltage is the sum of the three in magnitude.
    const Real gms = point.gm + point.gds + point.gmbs;
    const Real forward = ekv.forward;
    // The division holds because F does not return zero.
    const Real ratio = ekv.reverse / forward;
    const Real root = std::sqrt(ratio);
    // In saturation the ratio tends to 0, and the result goes from gms / 2 in weak inversion to
    // 2/3 gms in strong inversion. At vds = 0 the ratio is 1 and strong inversion gives the full
    // gms.
    return std::abs(gms) * ((2.0 / 3) * forward * (ratio + root + 1) + (ratio + 1) / 2) /
           ((forward + 1) * (root + 1));
}

// Adds the thermal noise of both series resistances, then that of the channel and its flicker
// noise, and the total last. The multiplier m went to the network along with the resistances, so
// only the two channel terms take it here.
void AddNoise(const Circuit& circuit, const Fet& fet, NoiseData& noise) {
    const EkvModel& model = *fet.model;
    const MeyerTransistor& transistor = fet.transistor;
    const TerminalNetwork& network = transistor.Network();
    // Uses the instance's own temperature, which may differ from the circuit's.
    const Real fourKT = 4 * kBoltzmann * fet.temperature;
    const auto thermal = [&](Node a, Node b, Real conductance) {
        return fourKT * std::abs(conductance) * NoiseGainSquared(circuit, a, b);
    };
    const SeriesResistance& drain = network.At(mos::kDrain);
    const SeriesResistance& source = network.At(mos::kSource);
    noise.Add(fet, ".rd", thermal(fet.node[mos::kDrain], drain.Inner(), drain.Conductance()));
    noise.Add(fet, ".rs", thermal(fet.node[mos::kSource], source.Inner(), source.Conductance()));

    const ChannelPoint& point = transistor.Channel();
    const Node d = drain.Inner();
    const Node s = source.Inner();
    const Real leff = fet.geometry.leff;
    const Real f = noise.frequency;
    Real flicker = 0;
    // This value, two thirds of gm, is kept for nlevel 1 alone; other levels replace it below.
    Real conductance = 2 * std::abs(point.gm) / 3;
    if (model.nlevel == 1) {
        // The floor on the current keeps the base of the power positive when the channel carries
        // none.
        flicker = model.kf * std::pow(std::max<Real>(std::abs(point.current), 1e-300), model.af) /
                  (f * model.cox * leff * leff);
    } else {
        // The channel is evaluated again at the last forward bias because ChannelPoint does not
        // hold the normalised currents.
        conductance =
            ChannelNoiseConductance(point, fet.channel->Evaluate(transistor.Bias().Forward()));
        flicker = model.kf * model.af * point.gm * point.gm /
                  (std::pow(f, model.af) * leff * fet.geometry.weff * model.cox);
    }
    noise.Add(fet, ".sid", fet.m * thermal(d, s, conductance));
    noise.Add(fet, ".fid", fet.m * flicker * NoiseGainSquared(circuit, d, s));
    noise.AddTotal(fet);
}

// Holds no state beyond its models and instances, and hands most calls on to each instance's
// transistor. Setup must come first, then Temperature, and only then Load.
class EkvDevice : public Device<Fet> {
public:
    EkvDevice()
        : Device({kMosLayoutParams<Fet>, kMosInstanceParams<Fet>, kOwnInstanceParams},
                 EkvModelParams()) {}

    void Setup(Circuit& circuit) override {
        // Models are completed before the instances that read them.
        for (Model& model : Models()) CompleteModel(circuit, model);
        for (Fet& fet : Instances()) {
            const EkvModel& model = *fet.model;
            CompleteInstance(circuit, model, fet);
            // Only the resistance factor is used here; the channel and junctions wait for
            // Temperature, which computes these values afresh.
            const EkvAtTemperature t =
                AtTemperature(model, model.tnom.Or(circuit.nomTemp), fet.temperature);
            fet.transistor.Setup(circuit, fet, SeriesResistances(model, fet, t.resistanceFactor),
                                 model.polarity, fet.m);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Fet& fet : Instances()) {
            const EkvModel& model = *fet.model;
            fet.temperature = fet.temp.Or(circuit.temp);
            const EkvAtTemperature t = AtTemperature(model, model.tnom, fet.temperature);
            // Replaced as a whole, since the channel stores its own copy of the values at the old
            // temperature.
            fet.channel.emplace(model, t, fet.geometry);
            fet.transistor.SetElements(ElementsOf(model, fet, t));
            const MosResistances resistances = SeriesResistances(model, fet, t.resistanceFactor);
            // The resistances follow the temperature too, so the network gets them anew, again
            // with the multiplier.
            for (const mos::Terminal terminal : {mos::kDrain, mos::kSource}) {
                fet.transistor.Network().SetResistance(terminal, resistances[terminal], fet.m);
            }
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Fet& fet : Instances()) fet.CompleteInitialConditions(circuit, OuterNodes(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Fet& fet : Instances()) fet.transistor.Load(circuit, fet, fet, *fet.channel);
    }

    void ConvTest(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            // Devices held off count as converged. The first one that fails ends the loop, so one
            // device is reported per call.
            if (IsHeldOff(circuit, fet.off) || fet.transistor.Converged(circuit)) continue;
            return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        // Lasts beyond this call: nothing in this class sets the flags again.
        for (Fet& fet : Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        // The step is passed by reference, so each transistor starts from what the ones before it
        // have left.
        for (const Fet& fet : Instances()) fet.transistor.Truncate(circuit, step);
    }

    void AcLoad(Circuit& circuit) override {
        // No channel is passed, so this works from what the transistor already holds.
        for (const Fet& fet : Instances()) fet.transistor.AcLoad(circuit);
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Fet& fet : Instances()) AddNoise(circuit, fet, noise);
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    /// EKV devices take part in the table of the classic MOSFETs, but show no columns of their own.
    std::optional<OpTable> OperatingPointTable(const Circuit&) const override {
        return EmptyMosfetTable();
    }

private:
    Real Current(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.transistor.Current(circuit, kProbes[probe].into);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeEkvDevice() {
    return std::make_unique<EkvDevice>();
}

}  // namespace vorna::VORNA_SOLVER
