/*
 * Turns a solved BSIM4 transistor into noise contributions and a column of the operating point
 * table. Bsim4Noise works out a conductance, a current or a density for each noise source and
 * passes it on with the pair of nodes the source lies between; Bsim4OpTable gathers bias,
 * conductances and capacitances per instance. Both read the voltages, channel results and branch
 * currents stored in the instance, so the bias must have been evaluated first, and neither changes
 * the instance.
 */
#include <cmath>

#include "engine/devices/bsim/shared/smoothing.h"
#include "engine/devices/bsim4/instance.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

constexpr Real kBoltzmannConstant = 1.3806503e-23;
constexpr Real kChargeSquaredTimesBoltzmann = 3.544087093444663e-61;
constexpr Real kInverseCharge = 6.241509744511525e18;

/// The inversion charge of the whole device, for the channel's thermal noise.
Real InversionCharge(const Bsim4Instance& fet) {
    // The bracket in the result falls as vds rises. At vds = 0, drop is zero and it equals
    // vgsteff; if vdseff reaches vdsat, drop equals vgsteff, taper is 6 * vgsteff, and 1/2 + 1/6
    // leaves two thirds of vgsteff.
    const Bsim4SizeParams& p = *fet.params;
    const Bsim4Channel& c = fet.channel;
    const Real vgsteff = c.vgsteff.value;
    const Real abulk = c.abulk0.value * p.abulkCVfactor;
    const Real vds = std::abs(fet.voltages.vds);
    const RealDual<1> vdsat = vgsteff / abulk;
    // Zero bias bypasses the smoothing, so drop is exactly zero there whatever SmoothMin would
    // yield.
    const Real vdseff = vds == 0 ? 0 : SmoothMin(RealDual<1>(vds), vdsat, 0.02).value;
    const Real drop = abulk * vdseff;
    // The tiny addend keeps the divisor above zero when vgsteff and drop both vanish.
    const Real taper = 12 * (vgsteff - 0.5 * drop + 1e-20);
    return c.coxeff.value * p.weffCV * fet.nf * p.leffCV *
           (vgsteff - 0.5 * drop + drop * vdseff * abulk / taper);
}

/// The strong-inversion part of the unified flicker noise, per device.
Real StrongInversionFlicker(const Bsim4Instance& fet, Real vds, Real frequency, Real temperature,
                            Real ids) {
    const Bsim4Model& m = *fet.model;
    const Bsim4SizeParams& p = *fet.params;
    const Bsim4Channel& c = fet.channel;
    const Real coxe = fet.thermal->coxe;
    // lintnoi is taken off at both ends. With leff = 100 nm and lintnoi = 5 nm the length is 90
    // nm, and its square in the divisors raises the noise by 1 / 0.81, about 1.23 times.
    const Real length = p.leff - 2 * m.lintnoi;
    const Real lengthSquared = length * length;
    const Real vdseff = c.vdseff.value;
    const Real vgsteff = c.vgsteff.value;
    // Stays zero unless em is positive, which drops the modulation term below. The floor inside
    // the logarithm keeps it finite when its argument is zero or negative.
    Real pinchOff = 0;
    if (m.em > 0) {
        const Real esat = 2 * fet.local.vsattemp / c.ueff;
        pinchOff =
            p.litl * std::log(std::max<Real>(((vds - vdseff) / p.litl + m.em) / esat, 1e-300));
    }
    // Carrier densities at the two ends of the channel. They are equal at vdseff = 0, where the
    // logarithm and both differences in the mobility term vanish.
    const Real n0 = coxe * vgsteff * kInverseCharge;
    const Real nl = coxe * vgsteff * (1 - c.abulkRatio * vdseff) * kInverseCharge;
    const Real nstar = c.nstar;
    const Real powerOfF = std::pow(frequency, m.ef);
    const Real mobility = kChargeSquaredTimesBoltzmann * std::abs(ids) * c.ueff * temperature /
                          (powerOfF * c.abulkBeforeKeta * lengthSquared * coxe * 1e10) *
                          (m.noia * std::log(std::max<Real>((n0 + nstar) / (nl + nstar), 1e-300)) +
                           m.noib * (n0 - nl) + m.noic * (n0 * n0 - nl * nl) / 2);
    const Real modulation =
        kBoltzmannConstant * temperature * ids * ids / (powerOfF * p.weff * lengthSquared * 1e10) *
        (m.noia + m.noib * nl + m.noic * nl * nl) * pinchOff / ((nl + nstar) * (nl + nstar));
    return mobility + modulation;
}

/// The channel's current, of all fingers, from the end that acts as the drain.
Real DrainCurrent(const Bsim4Instance& fet) {
    const Real current = fet.branches[kChannel].current.value;
    return fet.channel.reversed ? -current : current;
}

Real FlickerNoise(const Bsim4Instance& fet, Real frequency, Real temperature) {
    const Bsim4Model& m = *fet.model;
    const Bsim4SizeParams& p = *fet.params;
    const Real ids = DrainCurrent(fet);
    // The simple law, proportional to the current to the power af. The floor lets a current of
    // zero through the logarithm.
    if (m.fnoimod == 0) {
        return m.kf * std::exp(m.af * std::log(std::max<Real>(std::abs(ids), 1e-300))) /
               (std::pow(frequency, m.ef) * fet.thermal->coxe * p.leff * p.leff);
    }
    const Real strong =
        StrongInversionFlicker(fet, std::abs(fet.voltages.vds), frequency, temperature, ids);
    const Real nstar = fet.channel.nstar;
    const Real weak = m.noia * kBoltzmannConstant * temperature * ids * ids /
                      (std::pow(frequency, m.ef) * p.weff * p.leff * nstar * nstar * 1e10);
    // Joined like parallel resistances, so the smaller part governs: 2 and 2 give 1, while 100 and
    // 1 give about 0.99. The test avoids 0 / 0 when no current flows.
    return strong + weak > 0 ? strong * weak / (strong + weak) : 0;
}

// A branch marked absent counts as zero, so callers need not repeat the selector tests that
// decided its existence.
Real BranchValue(const Bsim4Instance& fet, Bsim4BranchKind kind) {
    return fet.present[kind] ? fet.branches[kind].current.value : 0;
}

/// The conductance of a bias-dependent series resistance: the slope of its current by the voltage
/// across it.
Real SeriesConductance(const Bsim4Instance& fet, Bsim4BranchKind kind) {
    // Partial 3 belongs to the branch's extra control voltage, which for these branches is the
    // outer source or drain over source'. With the inner nodes held, its slope is also the slope
    // by the voltage across the resistance.
    return fet.present[kind] ? fet.branches[kind].current.partials[3] : 0;
}

/// The junction capacitances, of one device.
std::pair<Real, Real> JunctionCapacitances(const Bsim4Instance& fet) {
    const Bsim4Voltages& v = fet.voltages;
    const bool body = fet.rbodymod != 0;
    const auto capacitance = [](const Bsim4Junction& j, Real voltage) {
        return j.depletion.Charge(RealDual<1>::Variable(voltage, 0)).partials[0];
    };
    // Voltages are kept over source', so the drain junction needs vds taken off: vbs = -1 and vds
    // = 2 put -3 V across it. With a body network each junction sees its own body node instead of
    // body'.
    return {capacitance(fet.junctions.drain, (body ? v.vdbs : v.vbs) - v.vds),
            capacitance(fet.junctions.source, body ? v.vsbs : v.vbs)};
}

}  // namespace

void Bsim4Noise(const Circuit& circuit, const Bsim4Instance& fet, NoiseData& noise) {
    const Bsim4Model& m = *fet.model;
    const Bsim4SizeParams& p = *fet.params;
    const Bsim4Local& local = fet.local;
    const Bsim4Channel& c = fet.channel;
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const Real multiplier = fet.m;
    // Applies the multiplier for parallel devices once to every source; the helpers above leave it
    // out. Negative densities are cut to zero.
    const auto add = [&](std::string_view suffix, Real density) {
        noise.Add(fet, suffix, multiplier * std::max<Real>(density, 0));
    };
    const auto thermal = [&](Bsim4Node a, Bsim4Node b, Real g) {
        return ThermalNoise(circuit, n[a], n[b], g);
    };

    Real gs = local.sourceConductance;
    Real gd = local.drainConductance;
    Real rds = c.rds;
    // Bias-dependent resistances are branches outside the channel, so their slopes replace the
    // fixed conductances, and rds is cleared to keep them out of the channel's noise as well.
    if (m.rdsmod != 0) {
        gs = SeriesConductance(fet, kSourceResistance);
        gd = SeriesConductance(fet, kDrainResistance);
        rds = 0;
    }
    Real channel;
    const Real idOverVds = c.idOverVds * fet.nf;
    if (m.tnoimod == 0) {
        const Real u = c.ueff * std::abs(InversionCharge(fet));
        // With rds = 0 this is ntnoi * u / leff^2; as u * rds grows it levels off at ntnoi / rds.
        channel = m.ntnoi * u / (p.leff * p.leff + u * rds);
    } else {
        const Real ratio = c.vgsteff.value / c.esatL;
        const Real beta = m.rnoia * (1 + m.tnoia * p.leff * ratio * ratio);
        const Real theta = m.rnoib * (1 + m.tnoib * p.leff * ratio * ratio);
        // The resistance at the end acting as the source is the one adjusted, hence the swap for
        // negative vds. With theta = 0.5 and gs four times idOverVds, the divisor is 1 + 0.25 * 4
        // = 2. This must precede the .rd and .rs entries, which use the result.
        if (fet.voltages.vds >= 0) {
            gs /= 1 + theta * theta * gs / idOverVds;
        } else {
            gd /= 1 + theta * theta * gd / idOverVds;
        }
        const auto [gm, gds, gmbs] = fet.ChannelConductances();
        const Real transfer = beta * (gm + gmbs) + gds;
        const Real total = gm + gmbs + gds;
        // The difference can turn negative, so the .sid entry clamps it before using it as a
        // conductance.
        channel = (transfer * transfer - theta * theta * total * total) / idOverVds;
    }

    add(".rd", thermal(kDrainPrime, kDrain, gd));
    add(".rs", thermal(kSourcePrime, kSource, gs));
    const Bsim4Node gateInner = fet.rgatemod == 3 ? kMidgate : kGatePrime;
    add(".rg", fet.rgatemod == 0 ? 0 : thermal(gateInner, kGate, local.gGateElectrode));
    const bool body = fet.rbodymod != 0;
    // Without a body network these five sources are still added, as zeros, so the list of entries
    // is the same for each device.
    add(".rbps", body ? thermal(kBodyPrime, kSourceBody, local.gRbps) : 0);
    add(".rbpd", body ? thermal(kBodyPrime, kDrainBody, local.gRbpd) : 0);
    add(".rbpb", body ? thermal(kBodyPrime, kBulk, local.gRbpb) : 0);
    add(".rbsb", body ? thermal(kBulk, kSourceBody, local.gRbsb) : 0);
    add(".rbdb", body ? thermal(kBulk, kDrainBody, local.gRbdb) : 0);
    add(".sid", ThermalNoise(circuit, n[kDrainPrime], n[kSourcePrime], std::max<Real>(channel, 0)));
    add(".fid", FlickerNoise(fet, noise.frequency, circuit.temp) *
                    NoiseGainSquared(circuit, n[kDrainPrime], n[kSourcePrime]));
    add(".sigs",
        ShotNoise(circuit, n[kGatePrime], n[kSourcePrime], BranchValue(fet, kGateToSource)));
    add(".sigd", ShotNoise(circuit, n[kGatePrime], n[kDrainPrime], BranchValue(fet, kGateToDrain)));
    add(".sigb", ShotNoise(circuit, n[kGatePrime], n[kBodyPrime], BranchValue(fet, kGateToBulk)));
    noise.AddTotal(fet);
}

OpTable Bsim4OpTable(const Circuit& circuit, std::span<const Bsim4Instance> instances) {
    OpTable table{.kind = OpTableKind::Bsim4,
                  .title = "BSIM4 MOSFETS",
                  .labels = {"Id:", "Vgs:", "Vds:", "Vbs:", "Vth:", "Vdsat:", "Gm:", "Gds:", "Gmb",
                             "Cbd:", "Cbs:"}};
    for (const Bsim4Instance& fet : instances) {
        const MosBias outer = MosBias::InSolution(circuit.rhsOld, OuterNodes(fet), 1);
        const Real polarity = fet.model->Polarity();
        const auto [gm, gds, gmbs] = fet.ChannelConductances();
        const auto [cbd, cbs] = JunctionCapacitances(fet);
        // The values must keep the order of the labels. The bias is read with polarity 1, so vth
        // and vdsat get the device's sign here: a stored vth of 0.4 shows as -0.4 for a p-channel
        // device.
        AddColumn(table, fet,
                  {fet.Current(circuit, kDrain), outer.vgs, outer.vds, outer.vbs,
                   polarity * fet.channel.vth.value, polarity * fet.channel.vdsat, fet.m * gm,
                   fet.m * gds, fet.m * gmbs, fet.m * cbd, fet.m * cbs});
    }
    return table;
}

}  // namespace vorna::VORNA_SOLVER::bsim
