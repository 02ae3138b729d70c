/*
 * Reports the noise and the operating point of BSIM3 devices from the state that the last load
 * left in each instance. Nothing is evaluated afresh, so a load at the operating point has to come
 * first. The stored channel and charges are those of one device, and the factor m is applied here
 * when a quantity of the whole instance is wanted. Noise is added source by source and then
 * totalled, while the table is built one column per instance.
 */
#include "engine/devices/bsim/bsim3/instance.h"
#include "engine/devices/bsim/shared/channel_noise.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using namespace mos;

/// The conductance whose thermal noise is that of the channel.
Real NoiseConductance(const Bsim3Instance& fet) {
    const Bsim3Channel& channel = fet.channel;
    // These modes derive the conductance from the inversion charge, so the instance must hold
    // charges from the operating point and not only currents.
    if (fet.params->noimod == 2 || fet.params->noimod == 4) {
        return InversionConductance(fet.charges.Channel().value, channel.mobility, fet.params->leff,
                                    channel.rds);
    }
    // The slopes come in the order gate, drain, body. The operating-point table relies on the same
    // order for Gm, Gds and Gmb.
    const auto [gm, gds, gmbs] = channel.current.partials;
    // Two thirds of the summed conductances: 2.8e-3, 1e-4 and 4e-4 S add up to 3.3e-3 and give
    // 2.2e-3 S. The absolute value keeps the noise power from going negative.
    return 2 * std::abs(gm + gds + gmbs) / 3;
}

Real FlickerDensity(const Bsim3Instance& fet, Real temperature, Real frequency) {
    const Bsim3SizeParams& p = *fet.params;
    // Gathers one device's channel for either flicker model. The saturation field uses the
    // mobility at this bias: 8e4 m/s and 0.04 m²/Vs give 4e6 V/m.
    const NoisyChannel channel{.size = {p.leff, p.weff},
                               .cox = p.cox,
                               .litl = p.litl,
                               .esat = 2 * p.vsattemp / fet.channel.mobility,
                               .mobility = fet.channel.mobility,
                               .current = fet.channel.current.value,
                               .vds = fet.channel.vds.value,
                               .vdseff = fet.channel.vdseff,
                               .vgsteff = fet.channel.vgsteff,
                               .abulk = fet.channel.abulk,
                               .chargeLossPerVolt = fet.channel.chargeLossPerVolt};
    // Only kf, af and ef count here. The modes that remain, 2 and 3, go on to the trap model and
    // its noia, noib and noic.
    if (p.noimod == 1 || p.noimod == 4) {
        return SimpleFlickerNoise(channel, p.kf, p.af, p.ef, frequency);
    }
    const OxideTraps traps{.noia = p.noia,
                           .noib = p.noib,
                           .noic = p.noic,
                           .em = p.em,
                           .ef = p.ef,
                           .nstar = 2e14,
                           .energyTimesDepth = 8.62e-5 * temperature * 1e-8};
    return BlendFlickerNoise(traps.StrongInversionNoise(channel, frequency),
                             traps.WeakInversionNoise(channel, frequency));
}

std::vector<Real> TableValues(const Circuit& circuit, const Bsim3Instance& fet) {
    // The factor of 1 leaves the voltages as they stand at the outer terminals, also for a
    // p-channel device. The threshold and saturation voltage come from the channel, which works in
    // n-channel signs, and so are multiplied by the polarity below.
    const MosBias outer = MosBias::InSolution(circuit.rhsOld, OuterNodes(fet), 1);
    const Real polarity = fet.model->polarity;
    // The values must follow the labels in Bsim3OpTable one for one: 6 here, then 3 conductances,
    // 5 parasitic capacitances and 9 charge slopes, 23 in all.
    std::vector<Real> values{fet.Current(circuit, kDrain),
                             outer.vgs,
                             outer.vds,
                             outer.vbs,
                             polarity * fet.channel.vth.value,
                             polarity * fet.channel.vdsat};
    // Current() is already that of the whole instance and voltages do not scale, so only what is
    // added from here on is multiplied by m.
    const auto addPerDevice = [&](Real value) { values.push_back(fet.m * value); };

    for (const Real conductance : fet.channel.current.partials) addPerDevice(conductance);
    const ParasiticCharges parasitic = fet.transistor.ChargesOfParasitics();
    for (const Sloped& charge : {parasitic.bulkDrain, parasitic.bulkSource, parasitic.gateSource,
                                 parasitic.gateDrain, parasitic.gateBulk}) {
        // Each parasitic charge depends on one voltage, and its only slope is the capacitance.
        addPerDevice(charge.partials[0]);
    }
    // The table shows the intrinsic charges as the channel sees them, even when it is reversed.
    const TerminalFlows charges = SumCharges(fet.charges, false, parasitic);
    // The outer loop picks the charge and the inner one the voltage, which gives the labels' order
    // dQgdVgb, dQgdVdb, dQgdVsb and so on.
    for (const Terminal of : {kGate, kDrain, kBulk}) {
        for (const Terminal by : {kGate, kDrain, kSource}) addPerDevice(charges[of].partials[by]);
    }
    return values;
}

}  // namespace

void Bsim3Noise(const Circuit& circuit, const Bsim3Instance& fet, NoiseData& noise) {
    const TerminalNetwork& network = fet.transistor.Network();
    // The channel lies between the inner nodes, behind the series resistances, so its noise enters
    // there.
    const Node drain = network.At(kDrain).Inner();
    const Node source = network.At(kSource).Inner();
    const Real flicker = FlickerDensity(fet, circuit.temp, noise.frequency);
    noise.Add(fet, ".rd", network.At(kDrain).Noise(circuit));
    noise.Add(fet, ".rs", network.At(kSource).Noise(circuit));
    // The m devices in parallel are independent sources whose powers add, hence m and not its
    // square.
    noise.Add(fet, ".sid", fet.m * ThermalNoise(circuit, drain, source, NoiseConductance(fet)));
    noise.Add(fet, ".fid", fet.m * flicker * NoiseGainSquared(circuit, drain, source));
    // Comes last, so that the total covers all four contributions.
    noise.AddTotal(fet);
}

OpTable Bsim3OpTable(const Circuit& circuit, std::span<const Bsim3Instance> instances) {
    OpTable table{.kind = OpTableKind::Bsim3,
                  .title = "BSIM3 MOSFETS",
                  .labels = {"Id:",      "Vgs:",     "Vds:",     "Vbs:",     "Vth:",     "Vdsat:",
                             "Gm:",      "Gds:",     "Gmb",      "Cbd:",     "Cbs:",     "Cgsov:",
                             "Cgdov:",   "Cgbov:",   "dQgdVgb:", "dQgdVdb:", "dQgdVsb:", "dQddVgb:",
                             "dQddVdb:", "dQddVsb:", "dQbdVgb:", "dQbdVdb:", "dQbdVsb:"}};
    for (const Bsim3Instance& fet : instances) AddColumn(table, fet, TableValues(circuit, fet));
    return table;
}

}  // namespace vorna::VORNA_SOLVER::bsim
