/*
 * Turns the cards of a classic MOSFET into the values that its channel, junctions and gate are
 * evaluated with. CompleteModel first settles the process values, and CompleteLayout then fills an
 * instance's dimensions from the model and the circuit's options. AtTemperature relies on both: it
 * scales the model to the instance's temperature, builds the channel conditions, and feeds them to
 * the two junctions and the gate. Derived values go in through SetDefault, so that what a card
 * gives takes precedence. Voltages on the model carry the sign of its polarity, while the channel
 * conditions are in n-channel form.
 */
#include "engine/devices/semiconductor/mosfet/classic/preparation.h"

#include "engine/devices/semiconductor/mosfet/parts/threshold.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kIntrinsicDensity = 1.45e16;  // 1/m³
// In metres; used only for levels whose traits ask for a default oxide.
constexpr Real kDefaultOxideThickness = 1e-7;

/// Work function of the gate less that of the substrate.
Real WorkFunctionDifference(const MosModel& model, Real bandGap) {
    constexpr Real kAluminium = 3.2;
    const Real midGap = 3.25 + bandGap / 2;
    // A tpg of 0 takes the fixed metal value; otherwise its sign picks a band edge, mirrored for
    // p-channel. With a gap of 1.1, phi 0.6 and n-channel, tpg 1 gives 3.25 - (3.8 + 0.3) = -0.85,
    // and tpg -1 gives 4.35 - 4.1 = 0.25.
    const Real gate =
        model.tpg == 0 ? kAluminium : midGap - model.polarity * model.tpg * bandGap / 2;
    return gate - (midGap + model.polarity * model.phi / 2);
}

// Needs cox to be set and the doping to exceed the intrinsic density. The order matters: gamma and
// phi both enter vto, and phi enters the work function.
void DeriveFromDoping(MosModel& model, Real tnom) {
    // "nsub" is per cm³: 1e15 becomes 1e21 per m³.
    const Real doping = model.nsub / kCubicCentimetre;
    const Real fermiPotential = kBoltzmannOverCharge * tnom * std::log(doping / kIntrinsicDensity);
    // At 300 K a doping of 1e21 per m³ gives about 0.58 V. The floor serves dopings barely above
    // intrinsic, where the logarithm nears zero; it does not apply to a phi from the card.
    model.phi.SetDefault(std::max<Real>(2 * fermiPotential, 0.1));
    model.gamma.SetDefault(std::sqrt(2 * kSiliconPermittivity * kElectronCharge * doping) /
                           model.cox);
    const Real surfaceCharge = kElectronCharge * model.nss / kSquareCentimetre;
    const Real flatBand = WorkFunctionDifference(model, BandGap(tnom)) - surfaceCharge / model.cox;
    // The body term is added for n-channel and subtracted for p-channel, so vto keeps the sign
    // used on the card.
    model.vto.SetDefault(flatBand +
                         model.polarity * (model.gamma * std::sqrt(*model.phi) + model.phi));
    model.depletionWidth = std::sqrt(2 * kSiliconPermittivity / (kElectronCharge * doping));
}

// Called only with a nonzero tox. cox comes first because kp, gamma and the flat-band voltage are
// computed from it.
void DeriveFromOxide(const Circuit& circuit, const LevelTraits& traits, MosModel& model) {
    model.cox = kOxidePermittivity / model.tox;
    model.kp.SetDefault(model.u0 * kSquareCentimetre * model.cox);
    // Without "nsub", vto, gamma and phi stay as the card left them.
    if (!model.nsub.given) return;
    if (model.nsub / kCubicCentimetre > kIntrinsicDensity) {
        DeriveFromDoping(model, model.NominalTemperature(circuit));
    } else if (traits.toleratesLowDoping) {
        // The run goes on with nothing derived from the doping.
        circuit.log.LogErrorPrintf("%s: Nsub < Ni\n", model.name);
    } else {
        FatalError("%s: Nsub < Ni", model.name);
    }
}

void RemoveCapacitances(MosModel& model) {
    // Only the values change, not whether they were given. cj has to be cleared as well, since a
    // junction whose capacitance was not given uses cj times its area. The oxide and the transit
    // time are kept.
    model.cbd.value = model.cbs.value = model.cj = model.cjsw = 0;
    model.cgso = model.cgdo = model.cgbo = 0;
}

ChannelConditions ConditionsOf(const Circuit& circuit, const LevelTraits& traits,
                               const MosModel& model, const MosLayout& layout,
                               const TemperatureScaling& scaling) {
    ChannelConditions channel;
    // CompleteLayout has made sure that this and the width stay positive; beta divides by the
    // length.
    channel.length = layout.length - 2 * model.ld;
    channel.width = layout.width - 2 * model.wd;
    channel.drawnWidth = layout.width;
    channel.oxideCapacitance =
        model.cox * channel.length * (traits.oxideIsDrawnWidth ? *layout.width : channel.width);
    channel.nvt = traits.hasEmissionCoefficient ? model.n * scaling.vt : scaling.vt;
    channel.mobilityFactor = MobilityFactor(scaling);
    channel.beta = model.kp * channel.mobilityFactor * channel.width / channel.length;
    // Clamped so that the square root for vto below stays real if scaling takes phi under zero.
    channel.phi = std::max<Real>(scaling.Potential(model.phi), 0);
    // The body effect is taken out with the nominal phi and put back below with the scaled one.
    // For vto 0.7, gamma 0.5 and phi 0.64, without any shift, vbi is 0.7 - 0.4 = 0.3; an unchanged
    // phi then restores 0.7.
    channel.vbi =
        model.polarity * (model.vto + ThresholdShift(scaling, model.phi, model.polarity)) -
        model.gamma * std::sqrt(*model.phi);
    channel.vto = channel.vbi + model.gamma * std::sqrt(channel.phi);
    channel.junctionPotential = scaling.Potential(model.pb);
    channel.badMos3 = circuit.options.badMos3;
    return channel;
}

/// The drain or the source.
struct Diffusion {
    Real area;
    Real perimeter;
    Given<Real> capacitance;  ///< takes the place of that of the area
};

// Keeps references to the traits, the model and the scaling, so it must not outlive them;
// AtTemperature uses it for both junctions and lets it go.
class JunctionBuilder {
public:
    JunctionBuilder(const Circuit& circuit, const LevelTraits& traits, const MosModel& model,
                    const MosLayout& layout, const TemperatureScaling& scaling, Real nvt)
        : traits_(traits),
          model_(model),
          scaling_(scaling),
          nvt_(nvt),
          gmax_(circuit.options.gmax),
          usesDensity_(model.js != 0 && layout.drainArea != 0 && layout.sourceArea != 0) {}

    BulkJunction operator()(const Diffusion& diffusion) const {
        const Real saturation = SaturationCurrent(diffusion);
        // A given capacitance replaces only the bottom part; the sidewall still follows the
        // perimeter. A junction without saturation current gets an infinite critical voltage
        // instead of one computed from zero.
        return {
            .diode = {saturation, nvt_, LargestConductance(saturation)},
            .nvt = nvt_,
            .criticalVoltage =
                saturation > 0 ? CriticalVoltage(saturation, scaling_.vt) : kInfinity,
            .linearInReverse = traits_.hasIdealJunctions,
            .transitTime = model_.tt,
            .bottom = Depletion(diffusion.capacitance.Or(model_.cj * diffusion.area), model_.mj),
            .sidewall = Depletion(model_.cjsw * diffusion.perimeter, model_.mjsw)};
    }

private:
    Real SaturationCurrent(const Diffusion& diffusion) const {
        const auto gapOverVt = [](Real temperature) {
            return BandGap(temperature) / (kBoltzmannOverCharge * temperature);
        };
        const Real nominal = usesDensity_
                                 ? model_.js * diffusion.area + model_.jssw * diffusion.perimeter
                                 : model_.is;
        // The factor is 1 at the nominal temperature and grows with heat: for a gap of 1.11 V at
        // both ends, going from 300 K to 310 K multiplies the current by about 4.
        return nominal * std::exp(gapOverVt(scaling_.nominal) - gapOverVt(scaling_.actual));
    }

    /// An ideal junction follows its exponential for as long as that can be represented.
    Real LargestConductance(Real saturation) const {
        // exp(690) is about 5e299, within the range of a double.
        constexpr Real kLargestExponent = 690;
        return traits_.hasIdealJunctions ? saturation / nvt_ * std::exp(kLargestExponent) : gmax_;
    }

    DepletionCharge Depletion(Real nominalCapacitance, Real grading) const {
        if (nominalCapacitance == 0) return {};
        return {nominalCapacitance * scaling_.CapacitanceFactor(model_.pb, grading),
                scaling_.Potential(model_.pb), grading, model_.fc};
    }

    const LevelTraits& traits_;
    const MosModel& model_;
    const TemperatureScaling& scaling_;
    Real nvt_;
    Real gmax_;
    // Decided for the device as a whole: if either area is zero, both junctions use `is` and the
    // densities are ignored.
    bool usesDensity_;
};

}  // namespace

void CompleteModel(const Circuit& circuit, const LevelTraits& traits, MosModel& model) {
    RequireParameter(model.fc < 1, model, "fc", "below 1");
    if (traits.hasDefaultOxide) {
        model.tox.SetDefault(kDefaultOxideThickness);
        // Checked before DeriveFromOxide divides by it.
        RequireParameter(model.tox > 0, model, "tox", "positive");
    }
    if (model.tox != 0) DeriveFromOxide(circuit, traits, model);
    if (!circuit.options.hacks.semiconductorCapacitance) RemoveCapacitances(model);
}

void CompleteLayout(const Circuit& circuit, const MosModel& model, std::string_view instance,
                    MosLayout& layout) {
    // The instance's own value wins, then the model's, then the circuit's option, or zero for
    // perimeters and squares.
    const auto complete = [&](Given<Real> MosLayout::*dimension, Real otherwise = 0) {
        (layout.*dimension).SetDefault((model.*dimension).Or(otherwise));
    };
    complete(&MosLayout::length, circuit.options.defaultL);
    complete(&MosLayout::width, circuit.options.defaultW);
    complete(&MosLayout::drainArea, circuit.options.defaultAd);
    complete(&MosLayout::sourceArea, circuit.options.defaultAs);
    complete(&MosLayout::drainPerimeter);
    complete(&MosLayout::sourcePerimeter);
    complete(&MosLayout::drainSquares);
    complete(&MosLayout::gateSquares);
    complete(&MosLayout::sourceSquares);
    complete(&MosLayout::bulkSquares);

    // Equality is refused too, since a length of exactly zero would end up as a divisor: l = 1e-6
    // with ld = 5e-7 stops here.
    if (layout.length <= 2 * model.ld) {
        FatalError("%s: effective channel length less than zero\n", DisplayInstanceName(instance));
    }
    if (layout.width <= 2 * model.wd) {
        FatalError("%s: effective channel width less than zero\n", DisplayInstanceName(instance));
    }
}

MosResistances SeriesResistances(const Circuit& circuit, const MosModel& model,
                                 const MosLayout& layout) {
    // A small-signal run reads each terminal's current from its resistance, so it needs them all.
    const auto resistance = [&](Real ohmic, Real squares, Real token) {
        // An explicit resistance wins over sheet resistance times squares. With rsh 20 and no
        // squares the result is 0, but 20 in a small-signal run; if rsh is 0 as well, that run
        // gets the token value.
        if (ohmic != 0) return ohmic;
        const Real sheet = model.rsh * squares;
        if (sheet != 0 || !circuit.IsSmallSignalAnalysis()) return sheet;
        return model.rsh != 0 ? model.rsh : token;
    };
    return {resistance(model.rd, layout.drainSquares, 1e-3),
            resistance(model.rg, layout.gateSquares, 1e-2),
            resistance(model.rs, layout.sourceSquares, 1e-3),
            resistance(model.rb, layout.bulkSquares, 1e-2)};
}

MosAtTemperature AtTemperature(const Circuit& circuit, const LevelTraits& traits,
                               const MosModel& model, const MosInstanceCard& card) {
    const TemperatureScaling scaling(model.NominalTemperature(circuit),
                                     model.InstanceTemperature(circuit, card.temp));
    // Built first, because the junctions take nvt from it and the gate its phi, oxide capacitance
    // and effective dimensions.
    const ChannelConditions channel = ConditionsOf(circuit, traits, model, card, scaling);
    const JunctionBuilder junction(circuit, traits, model, card, scaling, channel.nvt);
    const MeyerGate gate{.oxideCapacitance = channel.oxideCapacitance,
                         .phi = channel.phi,
                         .overlap = {.gs = model.cgso * channel.width,
                                     .gd = model.cgdo * channel.width,
                                     .gb = model.cgbo * channel.length}};
    // An rds of zero stands for no leakage path, not for a short circuit.
    return {channel,
            {.sourceJunction = junction({card.sourceArea, card.sourcePerimeter, model.cbs}),
             .drainJunction = junction({card.drainArea, card.drainPerimeter, model.cbd}),
             .gate = gate,
             .threshold = channel.vto,
             .leakage = model.rds != 0 ? 1 / model.rds : 0,
             .gminAcrossChannel = traits.hasChannelGmin,
             .mayBypass = traits.mayBypass}};
}

}  // namespace vorna::VORNA_SOLVER
