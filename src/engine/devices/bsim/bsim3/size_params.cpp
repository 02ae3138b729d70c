/*
 * Prepares a BSIM3 card for evaluation at one temperature. The constructor works out the junctions
 * once; SizeOf then returns one parameter set per drawn channel size, made on first request by
 * MakeSize and kept in a map. MakeSize bins the card for the effective size, applies the
 * temperature, checks the result and runs the Derive functions, each reading fields that earlier
 * ones wrote, so their order is fixed. Overlap values repaired by the check go back into the
 * stored model, from which later sizes are binned.
 */
#include "engine/devices/bsim/bsim3/size_params.h"

#include "engine/devices/bsim/bsim3/check.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

JunctionProcess JunctionsAt(Real temperature, const Bsim3Model& m, RunLog& log) {
    // This rise is a difference in kelvins, while ApplyTemperature uses a relative one: from 300
    // to 330 it is 30 here and 0.1 there.
    const Real rise = temperature - m.tnom;
    const Real pb = GivenPotential(log, "pb", m.pb);
    const Real pbsw = GivenPotential(log, "pbsw", m.pbsw);
    const Real pbswg = GivenPotential(log, "pbswg", m.pbswg);
    const Real cj = CapacitanceAtTemperature(log, "cj", m.cj, m.tcj * rise);
    const Real cjsw = CapacitanceAtTemperature(log, "cjsw", m.cjsw, m.tcjsw * rise);
    const Real cjswg = CapacitanceAtTemperature(log, "cjswg", m.cjswg, m.tcjswg * rise);
    const Real factor = JunctionCurrentFactor(m.tnom, temperature, m.xti, m.nj);
    return {
        .nvt = m.nj * kVoltsPerKelvin * temperature,
        .currentPerArea = std::max<Real>(m.js * factor, 0),
        .currentPerLength = std::max<Real>(m.jsw * factor, 0),
        .kneeCurrent = m.ijth,
        .transitTime = m.tt,
        .bottom = {cj, PotentialAtTemperature(log, "pb", pb, m.tpb * rise), m.mj},
        .sidewall = {cjsw, PotentialAtTemperature(log, "pbsw", pbsw, m.tpbsw * rise, true), m.mjsw},
        .gateEdge = {cjswg, PotentialAtTemperature(log, "pbswg", pbswg, m.tpbswg * rise, true),
                     m.mjswg}};
}

ChannelSize SizeForCurrents(const Bsim3Model& m, const ChannelSize& drawn) {
    return EffectiveSize(drawn, {m.lint, m.ll, m.lw, m.lwl, m.lln, m.lwn},
                         {m.wint, m.wl, m.ww, m.wwl, m.wln, m.wwn});
}

ChannelSize SizeForCharges(const Bsim3Model& m, const ChannelSize& drawn) {
    // The exponents lln, lwn, wln and wwn are shared with SizeForCurrents; the offsets and the
    // other coefficients are separate.
    return EffectiveSize(drawn, {m.dlc, m.llc, m.lwc, m.lwlc, m.lln, m.lwn},
                         {m.dwc, m.wlc, m.wwc, m.wwlc, m.wln, m.wwn});
}

void ApplyTemperature(Bsim3SizeParams& p, Real temperature) {
    const Real ratio = temperature / p.tnom;
    const Real rise = p.temperatureRise = ratio - 1;
    p.vt = kVoltsPerKelvin * temperature;
    // These shifts overwrite the binned values, so a second call on the same set would add them
    // twice.
    p.ua.value += p.ua1 * rise;
    p.ub.value += p.ub1 * rise;
    p.uc.value += p.uc1 * rise;
    // The unit is told by magnitude: 670 becomes 0.067 m²/Vs, while 0.067 stays as it is. This
    // must come before u0temp is computed.
    if (p.u0 > 1) p.u0.value *= 1e-4;  // given in cm²/Vs
    p.u0temp = p.u0 * std::pow(ratio, *p.ute);
    p.vsattemp = p.vsat - p.at * rise;
    // The width enters in micrometres: with wr = 1, a weff of 2e-6 m halves the resistance.
    p.rds0 = (p.rdsw + p.prt * rise) / std::pow(p.weff * 1e6, *p.wr);
}

void DeriveDoping(Bsim3SizeParams& p) {
    // A given gamma1 supplies nch only where the card leaves it out, and must do so before the
    // doping is built from nch.
    if (p.gamma1.given) p.nch.SetDefault(DensityOf(p.gamma1, p.cox));
    // Taken at tnom, not at the device's temperature; the kt1 terms in DeriveThreshold shift the
    // threshold instead.
    p.doping = {p.nch, p.tnom};
    p.lt0 = std::sqrt(kSiliconPermittivity / p.cox * p.doping.depletionWidth);
    p.litl = std::sqrt(3 * p.xj * p.tox);
}

BodyCoefficients BodyFromProfile(Bsim3SizeParams& p) {
    // With nch = 1.7e17 and xt = 1.55e-7 the subtracted term is about 3.16 V, so a phi of 0.8 V
    // gives a vbx near -2.36 V.
    const Real vbx = p.vbx.Or(p.doping.phi - 7.7348e-4 * p.nch * p.xt * p.xt);
    // Either sign is accepted on the card: 3 becomes -3. The result stays in p because
    // DeriveThreshold reads vbm again.
    p.vbm.value = -std::abs(*p.vbm);
    return FitBodyCoefficients({.gamma1 = p.gamma1.Or(BodyFactorOf(p.nch, p.cox)),
                                .gamma2 = p.gamma2.Or(BodyFactorOf(p.nsub, p.cox)),
                                .vbx = -std::abs(vbx),
                                .vbm = p.vbm},
                               p.doping.phi);
}

// Used as soon as one of k1 and k2 is given; the other then takes its fixed default.
BodyCoefficients BodyAsGiven(const Bsim3SizeParams& p, RunLog& log) {
    if (!p.k1.given) log.LogPrintf("Warning: k1 should be specified with k2.\n");
    if (!p.k2.given) log.LogPrintf("Warning: k2 should be specified with k1.\n");
    const std::pair<const char*, bool> profile[] = {{"nsub", p.nsub.given},
                                                    {"xt", p.xt.given},
                                                    {"vbx", p.vbx.given},
                                                    {"gamma1", p.gamma1.given},
                                                    {"gamma2", p.gamma2.given}};
    for (const auto& [name, given] : profile) {
        if (given) log.LogPrintf("Warning: %s is ignored because k1 or k2 is given.\n", name);
    }
    return {.k1 = p.k1.Or(0.53), .k2 = p.k2.Or(-0.0186)};
}

void DeriveThreshold(Bsim3SizeParams& p, const BodyCoefficients& body) {
    const Real phi = p.doping.phi;
    const Real sqrtPhi = p.doping.sqrtPhi;
    p.k1.value = body.k1;
    p.k1ox = body.k1 * p.tox / p.toxm;
    p.k2ox = body.k2 * p.tox / p.toxm;
    p.vbsc = LowestBodyBias(body, phi, p.vbm);

    const Real flatBandToThreshold = phi + body.k1 * sqrtPhi;
    // Each of vfb and vth0 can stand in for the other. With phi = 0.8, k1 = 0.5 and an n-channel
    // vth0 of 0.7, vfb becomes 0.7 - 1.247 = -0.547. With neither given, vfb is -1 and the next
    // line builds vth0 from it, so the order matters.
    p.vfb.SetDefault(p.vth0.given ? p.polarity * p.vth0 - flatBandToThreshold : -1);
    p.vth0.SetDefault(p.polarity * (p.vfb + flatBandToThreshold));
    p.poly = {p.ngate, p.cox, p.vfb + phi};

    p.narrowWidthBias = p.tox * phi / (p.weff + p.w0);
    p.longChannelVth = p.polarity * p.vth0 +
                       p.k1ox * (std::sqrt(1 + p.nlx / p.leff) - 1) * sqrtPhi +
                       (p.kt1 + p.kt1l / p.leff) * p.temperatureRise;

    const auto coupling = [&](Real scale) { return ShortChannelCoupling(scale * p.leff / p.lt0); };
    p.theta0vb0 = coupling(p.dsub);
    p.thetaRout = p.pdiblc1 * coupling(p.drout) + p.pdiblc2;
    const Real rollOff = (p.dvt0 * coupling(p.dvt1) + p.dvt0w * coupling(p.dvt1w * p.weff)) *
                         (p.doping.builtInPotential - phi);
    // Adds the short and narrow channel shifts to the long-channel threshold, then takes off phi +
    // k1 sqrt(phi) to get back to flat band.
    p.vfbzb = p.longChannelVth - rollOff + p.k3 * p.narrowWidthBias - flatBandToThreshold;
}

void DeriveCapacitances(Bsim3SizeParams& p) {
    const auto [length, width] = p.sizeCV;
    const auto overlap = [&](Real fixed, Real lightlyDoped) {
        return Overlap{.fixed = (fixed + p.cf) * width,
                       .lightlyDoped = p.capmod == 0 ? 0 : lightlyDoped * width,
                       .ckappa = p.ckappa,
                       .smooth = p.capmod > 1};
    };
    p.sourceOverlap = overlap(p.cgso, p.cgsl);
    p.drainOverlap = overlap(p.cgdo, p.cgdl);
    p.bulkOverlap = p.cgbo * length;
    p.oxideCapacitance = p.cox * p.sizeCV.Area();
    p.abulkCVfactor = 1 + std::pow(p.clc / length, *p.cle);
    p.tconst = p.u0temp * p.elm / (p.oxideCapacitance * length * length);
    // An nch of 2e16 leaves acde alone and 3.2e17 halves it, as 16^-0.25 = 0.5. The thickness
    // built next needs the scaled value.
    p.acde.value *= std::pow(p.nch / 2e16, Real{-0.25});
    p.thickness = {p.tox, p.cox, p.doping.debyeLength, p.acde};
}

void DeriveQuotients(Bsim3SizeParams& p) {
    p.perTox = 1 / p.tox;
    p.coxPerLeff = p.cox / p.leff;
    p.saturationLength = 2 * p.vsattemp * p.leff / p.u0temp;
    p.modulationLength = p.leff / (p.pclm * p.litl);
    p.bodyEffectPerLength = p.pscbe2 / p.leff;
    p.ionisationLength = p.pscbe1 * p.litl;
    p.ionisationRate = p.alpha0 / p.leff + p.alpha1;
    p.depletionRatio = p.doping.depletionCapacitance / p.cox;
}

}  // namespace

// The model is copied, but the table and the log are held by reference and must outlive this
// object. The temperature is read once, so a change of circuit.temp needs a new object.
Bsim3Process::Bsim3Process(Circuit& circuit, const Bsim3Model& model,
                           const ParamTable<Bsim3Model>& table)
    : model_(model),
      table_(table),
      log_(circuit.log),
      temperature_(circuit.temp),
      junctions_(JunctionsAt(circuit.temp, model, circuit.log)) {}

// The key is the drawn length and width alone; the other layout values reach only the check made
// for the first instance of a size. References stay valid as sizes are added, since std::map does
// not move its elements.
const Bsim3SizeParams& Bsim3Process::SizeOf(const InstanceHead& instance,
                                            const Bsim3Layout& layout) {
    const ChannelSize drawn{layout.l, layout.w};
    if (const auto found = sizes_.find(drawn); found != sizes_.end()) return found->second;
    return sizes_[drawn] = MakeSize(DisplayInstanceName(instance.name), layout);
}

Bsim3SizeParams Bsim3Process::MakeSize(const std::string& instance, const Bsim3Layout& layout) {
    const ChannelSize size = SizeForCurrents(model_, {layout.l, layout.w});
    const ChannelSize sizeCV = SizeForCharges(model_, {layout.l, layout.w});
    const auto requirePositive = [&](Real extent, const char* error) {
        // Written as a negation so that NaN is refused as well as zero and negative extents.
        if (!(extent > 0)) FatalError(error, instance, model_.name);
    };
    requirePositive(size.length, "Mosfet %s, model %s: Effective channel length <= 0");
    requirePositive(size.width, "Mosfet %s, model %s: Effective channel width <= 0");
    requirePositive(sizeCV.length,
                    "BSIM3: mosfet %s, model %s: Effective channel length for C-V <= 0");
    requirePositive(sizeCV.width,
                    "BSIM3: mosfet %s, model %s: Effective channel width for C-V <= 0");

    Bsim3SizeParams p{table_.AtSize(model_, BinFactorsOf(size, model_.binunit)), size.length,
                      size.width, sizeCV};
    // Comes before the check, so that it sees the temperature-adjusted values; the derivations
    // follow it and use what it has repaired.
    ApplyTemperature(p, temperature_);
    if (!Bsim3CheckModel(p, instance, layout, log_)) {
        FatalError("Fatal error(s) detected during BSIM3V3.2 parameter checking %s in model %s",
                   instance, model_.name);
    }
    // These repairs do not depend on the size, so one warning of each is enough.
    model_.cgdo = p.cgdo;
    model_.cgso = p.cgso;
    model_.cgbo = p.cgbo;

    DeriveDoping(p);
    DeriveThreshold(p, p.k1.given || p.k2.given ? BodyAsGiven(p, log_) : BodyFromProfile(p));
    DeriveCapacitances(p);
    DeriveQuotients(p);
    return p;
}

}  // namespace vorna::VORNA_SOLVER::bsim
