/*
 * Works out what a device's size and the temperature make of the model card, and keeps one
 * parameter set per size so that instances with the same key share it. SizeOf finds or builds the
 * set, then computes the instance's own capacitances and conductances afresh. The steps of
 * MakeSize depend on their order: effective sizes select the binned card, temperature scaling and
 * the parameter check follow, and the threshold, substrate and bipolar quantities build on the
 * results.
 */
#include "engine/devices/b3soi/size_params.h"

#include <algorithm>
#include <cmath>

#include "engine/devices/b3soi/check.h"
#include "engine/devices/bsim/shared/constants.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using bsim::kCharge;
using bsim::kOxidePermittivity;
using bsim::kPerCubicCentimetre;
using bsim::kSiliconPermittivity;
using bsim::kVoltsPerKelvin;

// The buried layer is oxide as well. With the default tbox of 3e-7 m its capacitance is about
// 1.15e-4 F/m².
constexpr Real kBoxPermittivity = kOxidePermittivity;
constexpr Real kJunctionBandGap = 1.115;  // eV: scales the junction currents with temperature

/// The exponential that the model's equations take, which grows only linearly beyond ±100.
Real ClampedExp(Real x) {
    constexpr Real kLimit = 100;
    constexpr Real kLargest = 2.688117142e43;
    constexpr Real kSmallest = 3.720075976e-44;
    // Above 100 the curve goes on as a straight line from e^100, so 102 gives three times
    // kLargest. Below -100 the result is the constant kSmallest. Both ends keep extreme parameters
    // from overflowing or reaching zero.
    if (x > kLimit) return (x + 1 - kLimit) * kLargest;
    if (x < -kLimit) return kSmallest;
    return std::exp(x);
}

/// Theta: how much of the junctions' field reaches the middle of a channel that is `lengths`
/// characteristic lengths long.
Real Coupling(Real lengths) {
    // Ten characteristic lengths give a decay of e^-5, 0.00674, and a result of 0.00683; zero
    // length gives 3.
    const Real decay = std::exp(-0.5 * lengths);
    return decay * (1 + 2 * decay);
}

/// The same for the charges, whose exponentials have a floor.
Real CouplingCV(Real lengths) {
    constexpr Real kSmallest = 3.720075976e-44;
    const Real exponent = -0.5 * lengths;
    // The floor takes over at 200 characteristic lengths, where the exponent reaches -100.
    const Real decay = exponent > -100 ? std::exp(exponent) : kSmallest;
    return decay * (1 + 2 * decay);
}

/// dl or dw: fixed + byLength / L^a + byWidth / W^b + byArea / (L^a W^b).
Real Offset(Real fixed, Real byLength, Real byWidth, Real byArea, Real lengthTerm, Real widthTerm) {
    return fixed + byLength / lengthTerm + byWidth / widthTerm + byArea / (lengthTerm * widthTerm);
}

// Reads the card before binning, since the bin factors are themselves worked out from the leff and
// weff found here.
void SetSizes(B3soiSizeParams& p, const B3soiModel& m, const B3soiLayout& layout,
              const std::string& instance) {
    const Real l = layout.l;
    const Real w = layout.w;
    const auto requirePositive = [&](Real extent, const char* error) {
        // Written as a negated comparison so that a NaN, which fails `extent > 0`, is refused as
        // well.
        if (!(extent > 0)) FatalError(error, instance, m.name);
    };
    const Real lengthTerm = std::pow(l, m.lln);
    const Real widthTerm = std::pow(w, m.lwn);
    const Real dl = Offset(m.lint, m.ll, m.lw, m.lwl, lengthTerm, widthTerm);
    const Real dlc = Offset(m.dlc, m.llc, m.lwc, m.lwlc, lengthTerm, widthTerm);
    // Tunnelling has its own fixed part, dlcig, but shares the size-dependent terms of the charge
    // offset dlc.
    p.tunnellingOverlap = Offset(m.dlcig, m.llc, m.lwc, m.lwlc, lengthTerm, widthTerm);
    // The width offsets have exponents of their own, wln and wwn, so the powers above cannot be
    // reused.
    const Real lengthTermW = std::pow(l, m.wln);
    const Real widthTermW = std::pow(w, m.wwn);
    const Real dw = Offset(m.wint, m.wl, m.ww, m.wwl, lengthTermW, widthTermW);
    const Real dwc = Offset(m.dwc, m.wlc, m.wwc, m.wwlc, lengthTermW, widthTermW);
    const Real bodyContacts = layout.nbc * m.dwbc;

    p.leff = l - 2 * dl;
    requirePositive(p.leff, "Mosfet %s, model %s: Effective channel length <= 0");
    // Each body contact replaces one dw by dwbc: nbc 0 gives w - 2 dw, nbc 1 gives w - dwbc - dw,
    // and nbc 2 leaves no dw at all.
    p.weff = w - bodyContacts - (2 - layout.nbc) * dw;
    requirePositive(p.weff, "Mosfet %s, model %s: Effective channel width <= 0");
    // The width is shared out over the segments, then the extra that the layout gives for this
    // side is added. The division needs the positive nseg that MakeSize has checked.
    p.drainDiodeWidth = p.weff / layout.nseg + layout.pdbcp;
    p.sourceDiodeWidth = p.weff / layout.nseg + layout.psbcp;
    p.leffCV = l - 2 * dlc;
    requirePositive(p.leffCV, "B3SOI: mosfet %s, model %s: Effective channel length for C-V <= 0");
    p.weffCV = w - bodyContacts - (2 - layout.nbc) * dwc;
    requirePositive(p.weffCV, "B3SOI: mosfet %s, model %s: Effective channel width for C-V <= 0");
    p.drainDiodeWidthCV = p.weffCV / layout.nseg + layout.pdbcp;
    p.sourceDiodeWidthCV = p.weffCV / layout.nseg + layout.psbcp;
    // The lengths build on one another: the body's is the charge length less dlcb, and the back
    // gate's is the body's plus dlbg at both ends. Each is tested before the next step.
    p.leffCVBody = p.leffCV - m.dlcb;
    requirePositive(p.leffCVBody,
                    "B3SOI: mosfet %s, model %s: Effective channel length for C-V (body) <= 0");
    p.leffCVBackGate = p.leffCVBody + 2 * m.dlbg;
    requirePositive(p.leffCVBackGate,
                    "B3SOI: mosfet %s, model %s: Effective channel length for C-V (backgate) <= 0");
}

void ApplyTemperature(B3soiSizeParams& p, const B3soiLayout& layout, Real temperature) {
    // At tnom the ratio is 1 and the rise 0, so the corrections below vanish. At 330 K with a tnom
    // of 300 K the rise is 0.1.
    const Real ratio = temperature / p.tnom;
    const Real rise = p.temperatureRise = ratio - 1;
    // The mobility coefficients are saved first, because the next lines overwrite them with their
    // values at temperature.
    p.uaAtTnom = p.ua;
    p.ubAtTnom = p.ub;
    p.ucAtTnom = p.uc;
    p.ua.value += p.ua1 * rise;
    p.ub.value += p.ub1 * rise;
    p.uc.value += p.uc1 * rise;
    // The width in micrometres raised to wr: 10 µm with wr 1 gives 10, which turns an rdsw of 100
    // into an rds0 of 10 ohms at tnom.
    p.widthFactor = std::pow(p.weff * 1e6, *p.wr);
    // Width and segments enter rth and cth in opposite ways, so their product stays rth0 times
    // cth0 for any size.
    p.rth = layout.rth0 * layout.nseg / (p.weff + p.wth0);
    p.cth = layout.cth0 * (p.weff + p.wth0) / layout.nseg;
    // When leff times rhalo is much larger than twice rbody, as with the default rhalo of 1e15,
    // the fraction reduces to rbody / leff.
    p.rbodyIntrinsic =
        layout.frbody * p.rbody * p.rhalo / (2 * p.rbody + p.leff * p.rhalo) * p.weff / layout.nseg;
    p.oxideRatio = std::pow(p.toxref / p.toxqm, p.ntox) / (p.toxqm * p.toxqm);
    // The conversion has to come before u0temp is formed. A card value of 670 becomes 0.067.
    if (p.u0 > 1) p.u0.value *= 1e-4;  // given in cm²/Vs
    p.u0temp = p.u0 * std::pow(ratio, *p.ute);
    // With the defaults and a rise of 0.1, 80000 - 33000 * 0.1 gives 76700 m/s.
    p.vsattemp = p.vsat - p.at * rise;
    p.rds0 = (p.rdsw + p.prt * rise) / p.widthFactor;
}

void ScaleJunctionCurrents(B3soiSizeParams& p) {
    // The values at tnom are kept before the factors below are multiplied in.
    p.isbjtAtTnom = p.isbjt;
    p.isdifAtTnom = p.isdif;
    p.isrecAtTnom = p.isrec;
    p.istunAtTnom = p.istun;
    p.ahliAtTnom = p.ahli;
    // Zero at tnom, where each factor is then exactly 1. It needs vtm and temperatureRise, so it
    // runs after ApplyTemperature.
    const Real byGap = kJunctionBandGap / p.vtm * p.temperatureRise;
    // One factor serves isbjt and ahli. The tunnelling current further down scales with the rise
    // alone, without the band gap.
    const Real bipolar = ClampedExp(byGap * p.xbjt / p.ndiode);
    p.isbjt.value *= bipolar;
    p.ahli.value *= bipolar;
    p.isdif.value *= ClampedExp(byGap * p.xdif / p.ndiode);
    p.isrec.value *= ClampedExp(byGap * p.xrec / p.nrecf0);
    p.istun.value *= ClampedExp(p.temperatureRise * p.xtun);
}

/// The substrate below the box: its flat band, and where its surface depletes and inverts.
void DeriveSubstrate(B3soiSizeParams& p, Real cbox) {
    const Real nsub = p.nsub;
    const Real ni2 = p.ni * p.ni;
    // In the device's frame, whose voltages already carry the polarity.
    p.vfbSubstrate =
        nsub > 0 ? -p.vtm * std::log(p.nch / nsub) : -p.vtm * std::log(-p.nch * nsub / ni2);
    if (!p.vsdfb.given) {
        if (nsub > 0) {
            p.vsdfb.value = -p.polarity * (p.vtm * std::log(1e20 * nsub / ni2) - 0.3);
        } else if (nsub < 0) {
            p.vsdfb.value = -p.polarity * (p.vtm * std::log(-1e20 / nsub) + 0.3);
        }
    }
    // The lines below take the logarithm of the doping and divide by its root, so zero doping
    // stops here with csdmin as the minimum.
    if (nsub == 0) {
        p.csdminDerived = p.csdmin;
        return;
    }
    const Real phis = 2 * p.vtm * std::log(std::abs(nsub) / p.ni);
    const Real gammas = 5.753e-12 * std::sqrt(std::abs(nsub)) / cbox;
    if (!p.vsdth.given) {
        const Real inversion = phis + gammas * std::sqrt(phis);
        // Inversion lies above the flat band for one combination of substrate type and polarity
        // and below it for the other. SubstrateSide uses the same sign test to order the two
        // voltages.
        p.vsdth.value = nsub * p.polarity > 0 ? p.vsdfb + inversion : p.vsdfb - inversion;
    }
    const Real depletionWidth = std::sqrt(2 * kSiliconPermittivity * phis /
                                          (kCharge * kPerCubicCentimetre * std::abs(nsub)));
    const Real depletion = kSiliconPermittivity / depletionWidth;
    // Unless the card gives a minimum, it is the depletion layer in series with the box; two equal
    // capacitances would give half of either.
    p.csdminDerived = p.csdmin.Or(depletion * cbox / (depletion + cbox));
}

// Used when neither k1 nor k2 is given: both are fitted to the doping profile. The surface factor
// falls back on nch and the deep one on nsub.
bsim::BodyCoefficients BodyFromProfile(B3soiSizeParams& p) {
    const Real phi = p.doping.phi;
    const Real vbx = p.vbx.Or(phi - 7.7348e-4 * p.nch * p.xt * p.xt);
    // A bias given as 3 or -3 becomes -3. It is written back because DeriveThreshold reads vbm
    // again for the lowest body bias.
    p.vbm.value = -std::abs(*p.vbm);
    return bsim::FitBodyCoefficients({.gamma1 = p.gamma1.Or(bsim::BodyFactorOf(p.nch, p.cox)),
                                      .gamma2 = p.gamma2.Or(bsim::BodyFactorOf(p.nsub, p.cox)),
                                      .vbx = -std::abs(vbx),
                                      .vbm = p.vbm},
                                     phi);
}

// One of k1 and k2 is enough to take this path. The other then falls back on a constant below, and
// the profile parameters do not enter the coefficients.
bsim::BodyCoefficients BodyAsGiven(const B3soiSizeParams& p, RunLog& log) {
    if (!p.k1.given) log.LogPrintf("Warning: k1 should be specified with k2.\n");
    if (!p.k2.given) log.LogPrintf("Warning: k2 should be specified with k1.\n");
    const std::pair<const char*, bool> profile[] = {{"xt", p.xt.given},
                                                    {"vbx", p.vbx.given},
                                                    {"vbm", p.vbm.given},
                                                    {"gamma1", p.gamma1.given},
                                                    {"gamma2", p.gamma2.given}};
    for (const auto& [name, given] : profile) {
        if (given) log.LogPrintf("Warning: %s is ignored because k1 or k2 is given.\n", name);
    }
    return {.k1 = p.k1.Or(0.53), .k2 = p.k2.Or(-0.0186)};
}

void DeriveThreshold(B3soiSizeParams& p, const bsim::BodyCoefficients& body) {
    const Real phi = p.doping.phi;
    const Real sqrtPhi = p.doping.sqrtPhi;
    p.vbsc = bsim::LowestBodyBias(body, phi, p.vbm);
    // The floor of 1e-8 m keeps the divisor positive if k1w2 is negative and larger than the
    // width. With k1w1 at zero, k1eff is k1 itself.
    p.k1eff = body.k1 * (1 + p.k1w1 / std::max<Real>(p.weff + p.k1w2, 1e-8));
    p.k1.value = p.k1eff;
    p.k2.value = body.k2;
    // The card's threshold is brought into the device's frame by the polarity. For 0.7 V, a phi of
    // 0.8 and a k1eff of 0.53 the flat band is -0.574 V.
    if (p.vth0.given) {
        p.vfb = p.polarity * p.vth0 - phi - p.k1eff * sqrtPhi;
    } else {
        // Without a threshold the flat band is fixed at -1 V and vth0 follows from it, 0.274 V for
        // the same phi and k1eff, with the card's sign restored.
        p.vfb = -1;
        p.vth0.value = p.polarity * (p.vfb + phi + p.k1eff * sqrtPhi);
    }
    p.k1ox = p.k1eff * p.tox / p.toxm;
    p.k2ox = body.k2 * p.tox / p.toxm;

    const Real lt0 = p.oxideFactor * p.sqrtXdep0;  // the characteristic length
    p.theta0vb0 = Coupling(p.dsub * p.leff / lt0);
    // The coupling dies out in a long channel, which leaves pdiblc2 as the remainder. Both this
    // and theta0vb0 need oxideFactor and sqrtXdep0 set beforehand.
    p.thetaRout = p.pdiblc1 * Coupling(p.drout * p.leff / lt0) + p.pdiblc2;
}

// Assembles a threshold without terminal bias from the short-channel, narrow-width, lateral-doping
// and temperature terms, then takes off phi and the body term. It needs k1eff and k1ox from
// DeriveThreshold.
void DeriveChargeFlatBand(B3soiSizeParams& p) {
    const Real phi = p.doping.phi;
    const Real lt0 = p.oxideFactor * p.sqrtXdep0;
    const Real toBuiltIn = p.doping.builtInPotential - phi;
    const Real narrow = p.dvt0w * CouplingCV(p.dvt1w * p.weff * p.leff / lt0) * toBuiltIn;
    const Real shortChannel = p.dvt0 * CouplingCV(p.dvt1 * p.leff / lt0) * toBuiltIn;
    const Real narrowWidthBias = (p.tox - p.dtoxcv) * phi / (p.weff + p.w0);
    // The first part vanishes when nlx is zero, and the second at tnom.
    const Real lateral = p.k1ox * (std::sqrt(1 + p.nlx / p.leff) - 1) * p.doping.sqrtPhi +
                         (p.kt1 + p.kt1l / p.leff) * p.temperatureRise;
    const Real vth = p.polarity * p.vth0 - narrow - shortChannel + p.k3 * narrowWidthBias + lateral;
    p.vfbzb = vth - phi - p.k1eff * p.doping.sqrtPhi;
}

void DeriveBipolar(B3soiSizeParams& p) {
    // The floor keeps the divisions below finite for a diffusion length of zero.
    p.lnFloored = std::max<Real>(p.ln, 1e-15);
    p.bjtBaseFactor = ClampedExp(-0.5 * p.leff * p.leff / (p.lnFloored * p.lnFloored));
    // A leff of 1e-7, an ln of 2e-6 and an lbjt0 of 2e-7 give 2.1. With nbjt 1, ldif0 1 and ndif
    // -1, lengthRatio is 2.1 and lengthRatioDiff 1.476.
    const Real baseRatio = (1 / p.leff + 1 / p.lnFloored) * p.lbjt0;
    p.lengthRatio = std::pow(baseRatio, *p.nbjt);
    p.lengthRatioDiff = 1 + p.ldif0 * std::pow(baseRatio, *p.ndif);
    // Never below 1 V, so a negative aely cannot bring the Early voltage to zero.
    p.earlyVoltage = std::max<Real>(p.vabjt + p.aely * p.leff, 1);
}

SubstrateCapacitance SubstrateSide(const B3soiSizeParams& p, Real box, Real minimum) {
    SubstrateCapacitance side;
    // With a derived vsdth both branches put the lower voltage in v1, so the span is positive.
    if (p.nsub * p.polarity > 0) {
        side = {.c1 = minimum, .v1 = p.vsdfb, .c2 = box, .v2 = p.vsdth};
    } else {
        side = {.c1 = box, .v1 = p.vsdth, .c2 = minimum, .v2 = p.vsdfb};
    }
    // With c1 1, c2 3, v1 0, v2 2 and asd 0.3, rise and span are both 2, the curvatures are 1.667
    // and 0.714, and the offset is 1.733.
    const Real rise = side.c2 - side.c1;
    const Real span = side.v2 - side.v1;
    // An asd of 0 or 1 leaves one of the two curved sections no width, and nothing to add.
    if (span != 0 && p.asd > 0) side.curvatureBelow = rise / (span * span) / p.asd;
    if (span != 0 && p.asd < 1) side.curvatureAbove = rise / (span * span) / (1 - p.asd);
    side.offset = (1 + p.asd) * rise * span / 3 - side.c1 * side.v1;
    return side;
}

}  // namespace

B3soiProcess::B3soiProcess(const Circuit& circuit, B3soiModel& model,
                           const ParamTable<B3soiModel>& table)
    : model_(model), table_(table), log_(circuit.log), temperature_(circuit.temp) {
    // The floor is written into the model itself, so each size built from it carries a pbswg of at
    // least 0.1.
    model_.pbswg = std::max<Real>(model_.pbswg, 0.1);
}

const B3soiSizeParams& B3soiProcess::SizeOf(const InstanceHead& instance, B3soiLayout& layout,
                                            int soimod, int rgatemod, B3soiInstanceValues& values) {
    const std::string name = DisplayInstanceName(instance.name);
    // The key is taken before MakeSize, which receives the layout by non-const reference. It comes
    // from the layout alone, while the cached sets hold for this object's temperature_.
    const auto key = layout.SizeKey();
    const auto found = std::find_if(sizes_.begin(), sizes_.end(),
                                    [&](const auto& size) { return size.first == key; });
    const B3soiSizeParams* p = nullptr;
    if (found != sizes_.end()) {
        // The set lives behind a unique_ptr, so its address, and the reference returned here,
        // survive growth of the list.
        p = found->second.get();
        // A new set has its layout examined during the full check in MakeSize; a reused one skips
        // that, so the perimeters are checked here.
        CheckPerimeters(*p, name, layout, log_);
    } else {
        auto made = std::make_unique<B3soiSizeParams>(MakeSize(name, layout, soimod));
        p = sizes_.emplace_back(key, std::move(made)).second.get();
    }
    // Done on a hit as well as on a miss, since areas, perimeters and squares belong to the
    // instance.
    values = ValuesOf(*p, layout, rgatemod);
    return *p;
}

namespace {

/// Values for which a term in use has no value, and no limit to take in its place.
void RequireUsable(const B3soiSizeParams& p, int soimod, const std::string& instance) {
    // Ends the run at the first condition that does not hold. The conditions are written so that a
    // parameter matters only when the mode that uses it is on.
    const auto require = [&](bool holds, const char* what) {
        if (!holds) FatalError("%s: model %s: %s", instance, p.name, what);
    };
    require(p.tsi > 0, "Tsi must be positive");
    const bool depleted = soimod == 1 || soimod == 2;
    require(!depleted || p.nsub != 0,
            "Nsub must not be zero for a fully depleted film (soiMod 1 or 2)");
    const bool backGateCharge = !depleted && p.xpart >= 0 && (p.capmod == 2 || p.capmod == 3);
    require(!backGateCharge || p.nsub != 0,
            "Nsub must not be zero for the back-gate charge (capMod 2 or 3)");
    require(!depleted || p.k1ox != 0,
            "K1 must not be zero for a fully depleted film (soiMod 1 or 2)");
    // toxqm matters to either kind of gate tunnelling, while nigc is tested for igcmod and
    // deltavox for igbmod alone.
    const bool tunnels = p.igbmod != 0 || p.igcmod != 0;
    require(!tunnels || p.toxqm > 0, "Toxqm must be positive for gate tunnelling");
    require(p.igcmod == 0 || p.nigc > 0, "nigc must be positive for gate tunnelling");
    require(p.igbmod == 0 || p.deltavox > 0, "Deltavox must be positive for gate tunnelling");
}

}  // namespace

B3soiSizeParams B3soiProcess::MakeSize(const std::string& instance, B3soiLayout& layout,
                                       int soimod) {
    // Tested before SetSizes divides by it; the negated form refuses a NaN too.
    if (!(layout.nseg > 0))
        FatalError("%s: model %s: nseg must be positive", instance, model_.name);
    B3soiSizeParams p;
    SetSizes(p, model_, layout, instance);
    const BinFactors factors = bsim::BinFactorsOf({p.leff, p.weff}, model_.binunit);
    // Assigns just the model part of p. The sizes that SetSizes has stored in the rest of the
    // object survive.
    static_cast<B3soiModel&>(p) = table_.AtSize(model_, factors);
    p.vtm = kVoltsPerKelvin * temperature_;
    p.vtm0 = kVoltsPerKelvin * p.tnom;
    p.ni = bsim::IntrinsicDensity(temperature_);
    p.abulkCVfactor = 1 + std::pow(p.clc / p.leff, p.cle);
    // A doping of 2e16 makes the factor 1; the default 1.7e17 makes it 8.5^-0.25, about 0.586.
    p.acde.value *= std::pow(p.nch * 5e-17, Real{-0.25});
    ApplyTemperature(p, layout, temperature_);

    if (!CheckB3soiModel(p, model_, instance, layout, log_)) {
        FatalError("Fatal error(s) detected during B3SOIV3 parameter checking for %s in model %s",
                   instance, model_.name);
    }

    p.cgdoCV = (model_.cgdo + p.cf) * p.drainDiodeWidthCV;
    p.cgsoCV = (model_.cgso + p.cf) * p.sourceDiodeWidthCV;
    p.cgeoCV = model_.cgeo * p.leffCV;
    // When the card gives gamma1 but no nch, the doping follows from gamma1. This has to precede
    // the substrate and `doping`, which both read nch.
    if (!p.nch.given && p.gamma1.given) p.nch.value = bsim::DensityOf(p.gamma1, p.cox);
    ScaleJunctionCurrents(p);
    const Real cbox = kBoxPermittivity / p.tbox;
    DeriveSubstrate(p, cbox);
    const Real firstPlateau = p.nsub * p.polarity > 0 ? p.vsdfb : p.vsdth;
    const Real secondPlateau = p.nsub * p.polarity > 0 ? p.vsdth : p.vsdfb;
    // The point a fraction asd of the way between the two voltages: from 0 to 2 V with asd 0.3 it
    // lies at 0.6 V. The sign test matches the one in SubstrateSide.
    p.substrateTransition = firstPlateau + p.asd * (secondPlateau - firstPlateau);

    p.doping = {p.nch, temperature_};
    p.phi15 = p.doping.phi * p.doping.sqrtPhi;
    p.sqrtXdep0 = std::sqrt(p.doping.depletionWidth);
    p.oxideFactor = std::sqrt(kSiliconPermittivity / kOxidePermittivity * p.tox);
    // The defaults of 1e-8 m for tox and 1e-7 m for xj give about 5.5e-8 m.
    p.litl = std::sqrt(3 * p.tox * p.xj);
    // Zero for an undoped entry and for 1e20 per cubic centimetre; a lighter gate gives a negative
    // voltage.
    p.vfbOverlap = p.ngate > 0 ? p.vtm0 * std::log(p.ngate * 1e-20) : 0;
    // Either coefficient on the card is enough to choose the given path. This step needs doping,
    // oxideFactor and sqrtXdep0 from above, and the two after it build on its results.
    DeriveThreshold(p, p.k1.given || p.k2.given ? BodyAsGiven(p, log_) : BodyFromProfile(p));
    DeriveChargeFlatBand(p);
    DeriveBipolar(p);
    p.filmCharge = kCharge * kPerCubicCentimetre * model_.nch * p.tsi * (1 + p.nlx / p.leff);
    p.debyeLength =
        std::sqrt(p.vtm0 * kSiliconPermittivity / (p.nch * kCharge * kPerCubicCentimetre)) / 3;
    // Comes last because it tests derived values such as k1ox along with the card's own.
    RequireUsable(p, soimod, instance);
    return p;
}

B3soiInstanceValues B3soiProcess::ValuesOf(const B3soiSizeParams& p, const B3soiLayout& layout,
                                           int rgatemod) const {
    const Real cbox = kBoxPermittivity / p.tbox;
    B3soiInstanceValues v{};
    v.externalBodyResistance = layout.nrb * p.rbsh;
    v.sourceBoxCapacitance = cbox * layout.as;
    v.drainBoxCapacitance = cbox * layout.ad;
    v.sourceMinimumCapacitance = p.csdminDerived * layout.as;
    v.drainMinimumCapacitance = p.csdminDerived * layout.ad;
    // SubstrateSide gets capacitances already multiplied by the junction's area, so its curvatures
    // and offset are totals for this instance.
    v.sourceSubstrate = SubstrateSide(p, v.sourceBoxCapacitance, v.sourceMinimumCapacitance);
    v.drainSubstrate = SubstrateSide(p, v.drainBoxCapacitance, v.drainMinimumCapacitance);
    const Real sidewall = std::log(1 + p.tsi / p.tbox) * p.csdesw;
    // The edge along the gate, as long as w, does not count: a perimeter of 3 µm with a w of 1 µm
    // leaves 2 µm. A perimeter no longer than w gives zero.
    v.sourceSidewall = layout.ps > layout.w ? (layout.ps - layout.w) * sidewall : 0;
    v.drainSidewall = layout.pd > layout.w ? (layout.pd - layout.w) * sidewall : 0;
    v.phi = p.doping.phi;
    v.vtm = p.vtm;
    v.ni = p.ni;
    const auto conductance = [&](Real squares) {
        const Real resistance = squares * p.rsh;
        // Zero stands for no resistor, which matches SetupB3soiInstance joining the inner node to
        // the outer one. A sheet resistance of 10 with 2 squares gives 0.05 S.
        return resistance > 0 ? 1 / resistance : 0;
    };
    v.drainConductance = conductance(layout.nrd);
    v.sourceConductance = conductance(layout.nrs);
    v.cgdo = p.cgdoCV;
    v.cgso = p.cgsoCV;
    // The width of one segment counts for a third and is divided among the contacts. With rshg
    // 0.1, weff 3 µm, l 1 µm, one segment, one contact and no xgw or xgl, this is 0.1 ohm, or 10
    // S.
    const Real gateResistance =
        p.rshg * (p.xgw + p.weff / layout.nseg / 3 / p.ngcon) / ((layout.l - p.xgl) * p.ngcon);
    if (gateResistance > 0) {
        v.gGateElectrode = 1 / gateResistance;
    } else {
        // A resistance of zero or less takes this large conductance in place of a division. The
        // warning is kept for devices that use a gate resistance.
        v.gGateElectrode = 1e3;
        if (rgatemod != 0) log_.LogPrintf("Warning: The gate conductance reset to 1.0e3 mho.\n");
    }
    return v;
}

}  // namespace vorna::VORNA_SOLVER::b3soi
