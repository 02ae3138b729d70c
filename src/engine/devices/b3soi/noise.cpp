/*
 * Turns a solved operating point into noise densities. Resistances and junction or gate currents
 * go straight to shared thermal and shot helpers with a pair of nodes, while the channel first
 * needs an equivalent conductance and a flicker density worked out from the size parameters and
 * the bias. The drain current is computed once and handed to both channel functions. Each density
 * passes through one lambda that floors it at zero, and the total is added after the last of them.
 */
#include "engine/devices/b3soi/noise.h"

#include "engine/devices/bsim/shared/channel_noise.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using bsim::NoisyChannel;
using bsim::OxideTraps;

/// The conductance whose thermal noise is that of the channel.
Real ChannelConductance(const B3soiInstance& fet, const B3soiOperatingPoint& point, Real drain) {
    const B3soiSizeParams& p = *fet.params;
    const B3soiChannel& c = point.channel;
    const Real ueff = c.ueff.value;
    // Mode 0 derives the conductance from the inversion charge and the series resistance, with
    // ntnoi as a plain multiplier. The drain current plays no part, so this branch comes before
    // the test for zero.
    if (p.tnoimod == 0) {
        return p.ntnoi * bsim::InversionConductance(point.qinv, ueff, p.leff, c.rds.value);
    }
    // A channel that carries nothing has no noise of this kind.
    if (drain == 0) return 0;
    // The field at which the carriers' velocity saturates. A vsattemp of 8e4 m/s and a mobility of
    // 0.04 m²/Vs give 4e6 V/m.
    const Real esat = 2 * p.vsattemp / ueff;
    // The overdrive measured against the saturation voltage of the whole channel: 0.5 V over 4e6
    // V/m and 1e-7 m gives 1.25. At zero overdrive beta and theta reduce to rnoia and rnoib.
    const Real ratio = c.vgsteff.value / esat / p.leff;
    const Real beta = p.rnoia * (1 + p.tnoia * p.leff * ratio * ratio);
    const Real theta = p.rnoib * (1 + p.tnoib * p.leff * ratio * ratio);
    // The bipolar collector current is added before the partials are taken, so the three
    // conductances describe channel and bipolar transistor together.
    const BiasDual current = c.ids + point.body.icBjt;
    const Real gm = current.partials[kByVgs];
    const Real gds = current.partials[kByVds];
    const Real gmbs = current.partials[kByVbs];
    const Real transfer = beta * (gm + gmbs) + gds;
    const Real total = gm + gmbs + gds;
    // With beta 0.577, theta 0.37, gm + gmbs of 1 mS and gds of 0.1 mS, transfer is 0.677 mS and
    // theta times total 0.407 mS. A vdseff of 0.3 V at 0.3 mA then gives 2.93e-4 S. The difference
    // turns negative where the theta term is the larger, and the floor in B3soiNoise catches that.
    return (transfer * transfer - theta * theta * total * total) * c.vdseff.value / drain;
}

/// The flicker noise of the channel's current, A²/Hz.
Real FlickerDensity(const B3soiInstance& fet, const B3soiOperatingPoint& point, Real drain,
                    Real vds, Real temperature, Real frequency) {
    const B3soiSizeParams& p = *fet.params;
    const B3soiChannel& c = point.channel;
    // Both flicker models read this one bundle of bias and size values. The current goes in with
    // its sign; the simple model below replaces it by a magnitude.
    const NoisyChannel channel{.size = {p.leff, p.weff},
                               .cox = p.cox,
                               .litl = p.litl,
                               .esat = 2 * p.vsattemp / c.ueff.value,
                               .mobility = c.ueff.value,
                               .current = drain,
                               .vds = vds,
                               .vdseff = c.vdseff.value,
                               .vgsteff = c.vgsteff.value,
                               .abulk = c.abulk.value,
                               .chargeLossPerVolt = c.abulkRatio};
    if (p.fnoimod == 0) {
        NoisyChannel floored = channel;
        // The floor keeps the magnitude above zero, so a channel without current still hands the
        // simple model a positive number. The work is done on a copy because the bundle is const.
        floored.current = std::max<Real>(std::abs(drain), 1e-300);
        return bsim::SimpleFlickerNoise(floored, p.kf, p.af, p.ef, frequency);
    }
    const OxideTraps traps{.noia = p.noia,
                           .noib = p.noib,
                           .noic = p.noic,
                           .em = p.em,
                           .ef = p.ef,
                           .nstar = c.nstar,
                           .energyTimesDepth = kBoltzmann * temperature * 1e-10};
    // The two limits are evaluated for the same channel and frequency, and the shared helper joins
    // them, so there is no switch at a threshold here.
    return bsim::BlendFlickerNoise(traps.StrongInversionNoise(channel, frequency),
                                   traps.WeakInversionNoise(channel, frequency));
}

}  // namespace

void B3soiNoise(const Circuit& circuit, const B3soiInstance& fet, const B3soiStamp& stamp,
                const B3soiOperatingPoint& point, NoiseData& noise) {
    const B3soiInstanceValues& values = fet.values;
    const B3soiBodyCurrents& b = point.body;
    const B3soiGateCurrents& g = point.gate;
    const auto node = [&](Slot slot) { return stamp.NodeOf(slot); };
    // The floor keeps a negative channel conductance from lowering the total.
    const auto add = [&](std::string_view suffix, Real density) {
        noise.Add(fet, suffix, std::max<Real>(density, 0));
    };
    // Inside this lambda and the next, `b` is a slot and hides the body currents of the same name.
    const auto thermal = [&](Slot a, Slot b, Real conductance) {
        return ThermalNoise(circuit, node(a), node(b), conductance);
    };
    const auto shot = [&](Slot a, Slot b, Real current) {
        return ShotNoise(circuit, node(a), node(b), current);
    };
    // The current into the drain, in n-channel form, as the channel sees it.
    const Real drain = (point.channel.ids + b.icBjt - b.ibd + b.gidl + point.iii).value;
    // The magnitude is taken, so forward and reversed operation give the flicker model the same
    // voltage.
    const Real vds = std::abs(circuit.state0[fet.stateSlot + kVds]);

    add(".rd", thermal(kDrainPrime, kDrainNode, values.drainConductance));
    add(".rs", thermal(kSourcePrime, kSourceNode, values.sourceConductance));
    // In mode 3 the electrode's resistance ends at the extra node between gate and inner gate; in
    // the other modes with a resistance it reaches the inner gate itself.
    const Slot gateInner = fet.rgatemod == 3 ? kMidGate : kGatePrime;
    // Mode 0 needs its own test, because ValuesOf fills in a nonzero electrode conductance
    // whatever the mode.
    add(".rg", fet.rgatemod == 0 ? 0 : thermal(gateInner, kGateNode, values.gGateElectrode));
    add(".id", thermal(kDrainPrime, kSourcePrime, ChannelConductance(fet, point, drain)));
    // FlickerDensity yields the density of a current between the inner drain and source; the
    // squared gain carries it to the output.
    add(".1overf", FlickerDensity(fet, point, drain, vds, circuit.temp, noise.frequency) *
                       NoiseGainSquared(circuit, node(kDrainPrime), node(kSourcePrime)));
    // When drain and source have changed roles, ibd takes the place of ibs, while the generator
    // keeps the same pair of nodes.
    const Real sourceDiode = point.reversed ? b.ibd.value : b.ibs.value;
    add(".fb", shot(kSourcePrime, kBodyNode, 2 * fet.params->noif * sourceDiode));
    // Overlap and channel tunnelling run between the same two nodes, so their currents are added
    // and listed as one generator. The drain line below does the same.
    add(".igs", shot(kGatePrime, kSourcePrime, (g.overlapSource + g.channelSource).value));
    add(".igd", shot(kGatePrime, kDrainPrime, (g.overlapDrain + g.channelDrain).value));
    add(".igb", shot(kGatePrime, kBodyNode, g.body.value));
    noise.AddTotal(fet);
}

}  // namespace vorna::VORNA_SOLVER::b3soi
