/*
 * Turns a model card into numbers the device equations can use, in three stages from general to
 * particular. Building a process repairs the model in place and derives what depends on
 * temperature alone; a lookup by length, width and fingers then makes or reuses the values of one
 * channel size; last come the values of a single instance, with its layout stress, parasitic
 * conductances and diffusions. Each stage reads the results of the one before, so the order is
 * fixed. The model and the size entries are shared between instances, so a change to either
 * reaches more than the instance at hand.
 */
#include "engine/devices/bsim4/size_params.h"

#include <cmath>

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/doping.h"
#include "engine/devices/bsim/shared/sizes.h"
#include "engine/devices/bsim/shared/smoothing.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

constexpr Real kVacuumPermittivity = 8.85418e-12;  ///< F/m
constexpr Real kPi = 3.141592654;

/// e / ((e - 1)² + 2 e exp(-34)) with e = exp(x): how the field of the junctions reaches into a
/// channel x characteristic lengths long.
Real Coupling(Real x) {
    // From this point the exponential is capped: with e = kMaxExp the quotient is close to 1 / (e
    // - 2), so the branch joins the formula below without a visible step. At the other end, x = 0
    // gives e = 1, and only the kMinExp term keeps the divisor above zero.
    if (x >= kExpThreshold) return 1 / (kMaxExp - 2);
    const Real e = std::exp(x);
    return e / ((e - 1) * (e - 1) + 2 * e * kMinExp);
}

void FloorPotential(RunLog& log, Real& potential, const char* name, const char* capital) {
    if (potential >= 0.1) return;
    potential = 0.1;
    log.LogPrintf("Given %s is less than 0.1. %s is set to 0.1.\n", name, capital);
}

// Makes toxe and toxp agree when the card gives only one of them: toxe = 3e-9 with dtox = 0.5e-9
// yields toxp = 2.5e-9. With both given, both stay as they are; with neither, both keep the values
// they hold. It must run before a capacitance is taken from either thickness.
void CompleteOxide(Bsim4Model& m, RunLog& log) {
    if (m.toxe.given && m.toxp.given && m.dtox.given && m.toxe != m.toxp + m.dtox) {
        log.LogPrintf(
            "Warning: toxe, toxp and dtox all given and toxe != toxp + dtox; dtox ignored.\n");
    } else if (m.toxe.given && !m.toxp.given) {
        m.toxp.value = m.toxe - m.dtox;
    } else if (!m.toxe.given && m.toxp.given) {
        m.toxe.value = m.toxp + m.dtox;
    }
}

/// Saturation current densities, capacitances and potentials of one side's junctions.
JunctionDensities JunctionsAt(const Bsim4Model& m, Real t, Real eg0, Real eg, Real vtm0, Real vtm,
                              bool source) {
    const Real emission = source ? m.njs : *m.njd;
    const Real xti = source ? m.xtis : *m.xtid;
    // At the nominal temperature the factor is exactly 1, with no rounding from the exponential.
    // Elsewhere the band gap over the thermal voltage falls as t rises, which makes the currents
    // grow; the emission coefficient divides the whole exponent.
    const Real factor =
        t == m.tnom ? 1 : std::exp((eg0 / vtm0 - eg / vtm + xti * std::log(t / m.tnom)) / emission);
    const auto scaled = [&](Real density) { return std::max<Real>(density * factor, 0); };
    JunctionDensities d;
    if (source) {
        // The fields are filled by position: three current densities, three capacitances, three
        // potentials, each as bottom, sidewall, gate sidewall. Only the currents are at
        // temperature t here; ThermalValues moves the other six afterwards.
        d = {scaled(m.jss), scaled(m.jsws), scaled(m.jswgs), m.cjs,   m.cjsws,
             m.cjswgs,      m.pbs,          m.pbsws,         m.pbswgs};
    } else {
        d = {scaled(m.jsd), scaled(m.jswd), scaled(m.jswgd), m.cjd,   m.cjswd,
             m.cjswgd,      m.pbd,          m.pbswd,         m.pbswgd};
    }
    return d;
}

/// A pair of capacitances, of the source and of the drain, at a temperature rise of `change`.
void CapacitancesAt(Real change, Real& source, Real& drain, const char* sourceName,
                    const char* drainName, RunLog& log) {
    // A change of 0.1, say a coefficient of 0.001 over 100 K, scales both by 1.1. Below -1 the
    // factor would turn negative, so both sides go to zero instead, and a side that is already
    // zero gives no message.
    if (change >= -1) {
        source *= 1 + change;
        drain *= 1 + change;
        return;
    }
    for (const auto& [c, name] : {std::pair{&source, sourceName}, std::pair{&drain, drainName}}) {
        if (*c <= 0) continue;
        *c = 0;
        std::string capital(name);
        capital[0] = static_cast<char>(std::toupper(capital[0]));
        log.LogPrintf("Temperature effect has caused %s to be negative. %s is clamped to zero.\n",
                      name, capital);
    }
}

// Lowers a junction potential linearly: 1.0 V with a coefficient of 0.002 over a rise of 100 K
// becomes 0.8 V. The result never ends below 0.01. The strict flag matters only at exactly 0.01,
// where it decides whether the message is logged; the value is the same either way.
void PotentialAt(Real& potential, Real change, bool strict, const char* name, RunLog& log) {
    potential -= change;
    if (strict ? potential > 0.01 : potential >= 0.01) return;
    potential = 0.01;
    std::string capital(name);
    capital[0] = static_cast<char>(std::toupper(capital[0]));
    log.LogPrintf("Temperature effect has caused %s to be less than 0.01. %s is clamped to 0.01.\n",
                  name, capital);
}

// Writes the replacements into the model itself, so later readers of these limits see values above
// zero whatever the card said.
void ResetDiodeLimits(Bsim4Model& m, RunLog& log) {
    const auto positive = [&](Real& value, Real reset, const char* line) {
        if (value > 0) return;
        value = reset;
        log.LogPrintf(line, value);
    };
    positive(m.ijthdfwd.value, 0.1, "Ijthdfwd reset to %g.\n");
    positive(m.ijthsfwd, 0.1, "Ijthsfwd reset to %g.\n");
    positive(m.ijthdrev.value, 0.1, "Ijthdrev reset to %g.\n");
    positive(m.ijthsrev, 0.1, "Ijthsrev reset to %g.\n");
    const auto breakdown = [&](Real& xjbv, Real& bv, const char* xjbvLine, const char* bvLine) {
        // Zero is refused only for diomod 2, while diomod 0 accepts it and refuses negative
        // values. For other modes xjbv is left alone. The breakdown voltage is checked in all
        // modes.
        if ((xjbv <= 0 && m.diomod == 2) || (xjbv < 0 && m.diomod == 0)) {
            xjbv = 1;
            log.LogPrintf(xjbvLine, xjbv);
        }
        positive(bv, 10, bvLine);
    };
    breakdown(m.xjbvd.value, m.bvd.value, "Xjbvd reset to %g.\n", "BVD reset to %g.\n");
    breakdown(m.xjbvs, m.bvs, "Xjbvs reset to %g.\n", "BVS reset to %g.\n");
}

// Repairs the model first and derives from it second. The potentials need their floor before
// JunctionsAt copies them, and the oxide must be complete before the capacitances divide by its
// thicknesses. The model keeps the repairs, which MakeSize and LocalValues then rely on.
Bsim4Thermal ThermalValues(Bsim4Model& m, Real t, RunLog& log) {
    FloorPotential(log, m.pbs, "pbs", "Pbs");
    FloorPotential(log, m.pbsws, "pbsws", "Pbsws");
    FloorPotential(log, m.pbswgs.value, "pbswgs", "Pbswgs");
    FloorPotential(log, m.pbd.value, "pbd", "Pbd");
    FloorPotential(log, m.pbswd.value, "pbswd", "Pbswd");
    FloorPotential(log, m.pbswgd.value, "pbswgd", "Pbswgd");
    CompleteOxide(m, log);

    Bsim4Thermal thermal;
    const Real epsox = m.epsrox * kVacuumPermittivity;
    thermal.coxe = epsox / m.toxe;
    thermal.coxp = epsox / m.toxp;
    thermal.coxRatio = thermal.coxp / thermal.coxe;
    // The factor 1e8 turns V/m into MV/cm, so with toxp = 2e-9 one volt across the oxide counts as
    // 5 MV/cm.
    thermal.fieldPerVolt = 1 / (1e8 * m.toxp);
    // Default overlap capacitance per width. A positive dlc from the card sets the overlap length,
    // less the lightly doped part that is counted separately; otherwise 0.6 of the junction depth
    // stands in for that length. It needs coxe, so it cannot move above the oxide values.
    const auto overlap = [&](Real lightlyDoped) {
        return m.dlc.given && m.dlc > 0 ? m.dlc * thermal.coxe - lightlyDoped
                                        : 0.6 * m.xj * thermal.coxe;
    };
    m.cgdo.SetDefault(overlap(m.cgdl));
    m.cgso.SetDefault(overlap(m.cgsl));
    m.cgbo.SetDefault(2 * m.dwc * thermal.coxe);

    const Real tnom = m.tnom;
    thermal.temperature = t;
    thermal.factor1 = std::sqrt(kSiliconPermittivity / epsox * m.toxe);
    thermal.vtm0 = kVoltsPerKelvin * tnom;
    thermal.vtm = kVoltsPerKelvin * t;
    thermal.eg0 = BandGap(tnom);
    const Real eg = BandGap(t);
    // Taken at the nominal temperature, like vtm0. DeriveDoping uses this pair, so phi and vbi are
    // nominal values too, and the threshold gets its temperature shift separately through kt1 in
    // MakeSize.
    thermal.ni = IntrinsicDensity(tnom);

    thermal.source = JunctionsAt(m, t, thermal.eg0, eg, thermal.vtm0, thermal.vtm, true);
    thermal.drain = JunctionsAt(m, t, thermal.eg0, eg, thermal.vtm0, thermal.vtm, false);
    JunctionDensities& s = thermal.source;
    JunctionDensities& d = thermal.drain;
    const Real rise = t - tnom;
    CapacitancesAt(m.tcj * rise, s.cj, d.cj, "cjs", "cjd", log);
    CapacitancesAt(m.tcjsw * rise, s.cjsw, d.cjsw, "cjsws", "cjswd", log);
    CapacitancesAt(m.tcjswg * rise, s.cjswg, d.cjswg, "cjswgs", "cjswgd", log);
    PotentialAt(s.pb, m.tpb * rise, false, "pbs", log);
    PotentialAt(d.pb, m.tpb * rise, false, "pbd", log);
    PotentialAt(s.pbsw, m.tpbsw * rise, true, "pbsws", log);
    PotentialAt(d.pbsw, m.tpbsw * rise, true, "pbswd", log);
    PotentialAt(s.pbswg, m.tpbswg * rise, true, "pbswgs", log);
    PotentialAt(d.pbswg, m.tpbswg * rise, true, "pbswgd", log);
    ResetDiodeLimits(m, log);

    // The tunnelling coefficients follow the relative rise, not the rise in kelvin: going from 300
    // K to 330 K counts as 0.1.
    const Real relative = t / tnom - 1;
    thermal.njts = m.njts * (1 + m.tnjts * relative);
    thermal.njtssw = m.njtssw * (1 + m.tnjtssw * relative);
    thermal.njtsswg = m.njtsswg * (1 + m.tnjtsswg * relative);
    return thermal;
}

/// The length and width offsets, for currents, charges and junctions.
struct Offsets {
    // Each value is what one edge takes away, so MakeSize subtracts it twice from the drawn size.
    Real dl = 0, dlc = 0, dw = 0, dwc = 0, dwj = 0;
};

Offsets OffsetsAt(const Bsim4Model& m, Real length, Real width) {
    const ChannelSize drawn{length, width};
    const auto ofLength = [&](Real fixed, Real byLength, Real byWidth, Real byArea) {
        return EdgeOffset{fixed, byLength, byWidth, byArea, m.lln, m.lwn}.At(drawn);
    };
    const auto ofWidth = [&](Real fixed, Real byLength, Real byWidth, Real byArea) {
        return EdgeOffset{fixed, byLength, byWidth, byArea, m.wln, m.wwn}.At(drawn);
    };
    // The charge offsets use the same exponents as the current offsets but their own coefficients.
    // The junction width shares its size coefficients with dwc and differs from it only in the
    // fixed part.
    return {.dl = ofLength(m.lint, m.ll, m.lw, m.lwl),
            .dlc = ofLength(m.dlc, m.llc, m.lwc, m.lwlc),
            .dw = ofWidth(m.wint, m.wl, m.ww, m.wwl),
            .dwc = ofWidth(m.dwc, m.wlc, m.wwc, m.wwlc),
            .dwj = ofWidth(m.dwj, m.wlc, m.wwc, m.wwlc)};
}

// Overwrites ua, ub, uc and u0 in place, so it may run only once on a given set of parameters; a
// second run would apply the temperature twice. It reads weffCJ and nfCount, which must be set
// before the call.
void ApplyTemperature(Bsim4SizeParams& p, const Bsim4Thermal& thermal, RunLog& log) {
    const Real ratio = thermal.temperature / p.tnom;
    const Real relative = ratio - 1;
    const Real rise = thermal.temperature - p.tnom;
    const Real widthFactor = std::pow(p.weffCJ * 1e6, *p.wr) * p.nfCount;
    Real resistanceFactor;
    Real rdsw, rdswmin, rdw, rdwmin, rsw, rswmin;
    // The mode changes the meaning of the coefficients. Mode 0 adds them times the relative rise:
    // vsat = 8e4 and at = 3.3e4 at a ratio of 1.1 give 76700. Other modes scale by the rise in
    // kelvin: at = 1e-3 over 30 K gives 8e4 * 0.97 = 77600. The resistances follow the same split,
    // with prt as an addend or as part of a factor.
    if (p.tempmod == 0) {
        p.ua.value += p.ua1 * relative;
        p.ub.value += p.ub1 * relative;
        p.uc.value += p.uc1 * relative;
        p.vsattemp = p.vsat - p.at * relative;
        resistanceFactor = p.prt * relative;
        rdsw = p.rdsw + resistanceFactor;
        rdswmin = p.rdswmin + resistanceFactor;
        rdw = p.rdw + resistanceFactor;
        rdwmin = p.rdwmin + resistanceFactor;
        rsw = p.rsw + resistanceFactor;
        rswmin = p.rswmin + resistanceFactor;
    } else {
        p.ua.value *= 1 + p.ua1 * rise;
        p.ub.value *= 1 + p.ub1 * rise;
        p.uc.value *= 1 + p.uc1 * rise;
        p.vsattemp = p.vsat * (1 - p.at * rise);
        resistanceFactor = 1 + p.prt * rise;
        rdsw = p.rdsw * resistanceFactor;
        rdswmin = p.rdswmin * resistanceFactor;
        rdw = p.rdw * resistanceFactor;
        rdwmin = p.rdwmin * resistanceFactor;
        rsw = p.rsw * resistanceFactor;
        rswmin = p.rswmin * resistanceFactor;
    }
    // widthFactor already contains the finger count, so multiplying by nfCount cancels it and
    // leaves the resistance of one finger. With weffCJ = 2e-6, wr = 1 and four fingers,
    // widthFactor is 8 and rdsw = 200 gives 100. The external resistances below keep the division
    // by 8, as the fingers lie in parallel.
    p.rds0 = rdsw * p.nfCount / widthFactor;
    p.rdswminTemp = rdswmin * p.nfCount / widthFactor;
    if (p.rdsmod != 0) {
        const auto external = [&](Real value, const char* warning) {
            if (value >= 0) return value / widthFactor;
            log.LogPrintf(warning);
            return Real{0};
        };
        p.rd0 = external(rdw, "Warning: Rdw at current temperature is negative; set to 0.\n");
        p.rdwminTemp =
            external(rdwmin, "Warning: Rdwmin at current temperature is negative; set to 0.\n");
        p.rs0 = external(rsw, "Warning: Rsw at current temperature is negative; set to 0.\n");
        p.rswminTemp =
            external(rswmin, "Warning: Rswmin at current temperature is negative; set to 0.\n");
    }
    // A mobility in m²/Vs is far below 1, so a larger number is read as cm²/Vs: 670 becomes 0.067.
    if (p.u0 > 1) p.u0.value /= 1e4;  // given in cm²/Vs
    p.u0temp = p.u0 * std::pow(ratio, *p.ute);
    if (p.eu < 0) {
        p.eu.value = 0;
        log.LogPrintf("Warning: eu has been negative; reset to 0.0.\n");
    }
}

// Derives the potentials, depletion widths and tunnelling factors from the doping. Everything here
// rests on ndep, so its replacement from gamma1 has to come first, and phi must stand before the
// depletion values that use its root.
void DeriveDoping(Bsim4SizeParams& p, const Bsim4Thermal& thermal) {
    const Real vtm0 = thermal.vtm0;
    if (!p.ndep.given && p.gamma1.given) {
        const Real charge = p.gamma1 * thermal.coxe;
        p.ndep.value = 3.01248e22 * charge * charge;
    }
    // With vtm0 = 0.02585, ndep = 1.7e17, ni = 1.45e10 and phin = 0, the logarithm is about 16.28
    // and phi about 0.82 V.
    p.phi = vtm0 * std::log(p.ndep / thermal.ni) + p.phin + 0.4;
    p.sqrtPhi = std::sqrt(p.phi);
    p.phis3 = p.sqrtPhi * p.phi;
    const Real spaceCharge = kCharge * p.ndep * kPerCubicCentimetre;
    p.xdep0 = std::sqrt(2 * kSiliconPermittivity / spaceCharge) * p.sqrtPhi;
    p.sqrtXdep0 = std::sqrt(p.xdep0);
    p.litl = std::sqrt(3 * p.xj * p.toxe);
    p.byCclmUnder = 1 / (p.pclm * p.litl);
    p.scbeCritical = p.pscbe1 * p.litl;
    // At scbeOnset the quotient of scbeCritical and the voltage reaches kExpThreshold, and
    // scbeFloor is scbeScale divided by kMaxExp. The two belong together as the limit of one
    // exponential, so they must change together.
    p.scbeOnset = p.scbeCritical / kExpThreshold;
    p.scbeScale = p.pscbe2 / p.leff;
    p.scbeFloor = p.pscbe2 / (p.leff * kMaxExp);
    p.vbi = vtm0 * std::log(p.nsd * p.ndep / (thermal.ni * thermal.ni));
    // An ngate of zero has no logarithm, so it takes no flat band shift.
    p.vfbsd = p.ngate > 0 ? vtm0 * std::log(p.ngate / p.nsd) : 0;
    p.cdep0 = std::sqrt(kCharge * kSiliconPermittivity * p.ndep * kPerCubicCentimetre / 2 / p.phi);

    // The exponential and logarithm form the power (toxref / toxe) to ntox, divided by toxe
    // squared. When toxe equals toxref the power is 1 and only the square remains. The edge
    // version does the same with the thickness scaled by poxedge.
    p.toxRatio = std::exp(p.ntox * std::log(p.toxref / p.toxe)) / (p.toxe * p.toxe);
    const Real edge = p.toxe * p.poxedge;
    p.toxRatioEdge = std::exp(p.ntox * std::log(p.toxref / edge)) / (edge * edge);
    const bool n = p.type > 0;
    const Real a = n ? 4.97232e-7 : 3.42537e-7;
    const Real b = n ? 7.45669e11 : 1.16645e12;
    p.aechvb = a * p.weff * p.leff * p.toxRatio;
    p.bechvb = -b * p.toxe;
    p.aechvbEdge = a * p.weff * p.dlcig * p.toxRatioEdge;
    p.bechvbEdge = -b * p.toxe * p.poxedge;

    // The arctangent keeps mstar strictly between 0 and 1: minv = 0 gives 0.5 and minv = 1 gives
    // 0.75.
    p.mstar = 0.5 + std::atan(p.minv) / kPi;
    p.voffcbn = p.voff + p.voffl / p.leff;
    p.ldeb = std::sqrt(kSiliconPermittivity * vtm0 / spaceCharge) / 3;
    // Scaled in place, so once per set of parameters: ndep = 3.2e17 is 16 times the reference and
    // halves acde.
    p.acde.value *= std::pow(p.ndep / 2e16, Real{-0.25});
}

// Settles k1 and k2 by one of two routes. If the card gives either, the other gets a fixed value
// and the doping profile is only reported as ignored; if it gives neither, both are fitted from
// the profile. The fit needs phi and ndep, so DeriveDoping goes first.
void DeriveBodyCoefficients(Bsim4SizeParams& p, const Bsim4Thermal& thermal, RunLog& log) {
    if (p.k1.given || p.k2.given) {
        if (!p.k1.given) {
            log.LogPrintf("Warning: k1 should be specified with k2.\n");
            p.k1.value = 0.53;
        }
        if (!p.k2.given) {
            log.LogPrintf("Warning: k2 should be specified with k1.\n");
            p.k2.value = -0.0186;
        }
        const std::pair<const char*, bool> profile[] = {{"nsub", p.nsub.given},
                                                        {"xt", p.xt.given},
                                                        {"vbx", p.vbx.given},
                                                        {"gamma1", p.gamma1.given},
                                                        {"gamma2", p.gamma2.given}};
        for (const auto& [name, given] : profile) {
            if (given) log.LogPrintf("Warning: %s is ignored because k1 or k2 is given.\n", name);
        }
    } else {
        // Body bias at which the depletion reaches depth xt. With phi = 0.82, ndep = 1.7e17 and xt
        // = 1.55e-7 the product is about 3.16, so vbx is about -2.34 V. The sign changes below
        // make both biases negative, whichever sign the card used.
        if (!p.vbx.given) p.vbx.value = p.phi - 7.7348e-4 * p.ndep * p.xt * p.xt;
        if (p.vbx > 0) p.vbx.value = -p.vbx;
        if (p.vbm > 0) p.vbm.value = -p.vbm;
        if (!p.gamma1.given) p.gamma1.value = BodyFactorOf(p.ndep, thermal.coxe);
        if (!p.gamma2.given) p.gamma2.value = BodyFactorOf(p.nsub, thermal.coxe);
        const BodyCoefficients body =
            FitBodyCoefficients({p.gamma1, p.gamma2, p.vbx, p.vbm}, p.phi);
        p.k1.value = body.k1;
        p.k2.value = body.k2;
    }
}

/// The two margins between threshold and flat band, which the mobility and the charge centroid
/// use.
std::pair<Real, Real> ThresholdMargins(Real polarity, Real vth0, Real vfb, Real phi) {
    // The polarity turns a p-channel threshold positive, so both types share one formula. With a
    // threshold of 0.4, vfb = -0.9 and phi = 0.8 the margin is 0.5, giving 1 and 2 for n-channel,
    // 1.25 and 2 for p-channel. Negative margins become 0.
    const Real margin = polarity * vth0 - vfb - phi;
    const Real first = (polarity > 0 ? 2 : 2.5) * margin;
    return {std::max<Real>(first, 0), std::max<Real>(4 * margin, 0)};
}

/// The stress parameters that a layout under stress cannot take as they are.
void ClampStress(Bsim4Model& m, RunLog& log) {
    if (m.wlod < 0) {
        log.LogPrintf("Warning: WLOD = %g is less than 0. Set to 0.0\n", m.wlod);
        m.wlod = 0;
    }
    if (m.kvsat < -1) {
        log.LogPrintf("Warning: KVSAT = %g is too small; Reset to -1.0.\n", m.kvsat);
        m.kvsat = -1;
    } else if (m.kvsat > 1) {
        log.LogPrintf("Warning: KVSAT = %g is too big; Reset to 1.0.\n", m.kvsat);
        m.kvsat = 1;
    }
}

}  // namespace

// Building thermal_ also repairs the model, so the model is ready before the first size is made
// from it. One process stands for one temperature.
Bsim4Process::Bsim4Process(Circuit& circuit, Bsim4Model& model, const ParamTable<Bsim4Model>& table)
    : model_(model),
      table_(table),
      log_(circuit.log),
      thermal_(ThermalValues(model, circuit.temp, circuit.log)) {}

Bsim4SizeParams& Bsim4Process::SizeOf(const InstanceHead& instance, const Bsim4Layout& layout) {
    // MakeSize reads nothing of the layout but these three values, which is why instances with
    // equal ones can share an entry. Anything more it came to read would have to join the key. The
    // instance's name serves only its error messages.
    const std::tuple key{layout.l, layout.w, layout.Fingers()};
    if (const auto found = sizes_.find(key); found != sizes_.end()) return found->second;
    return sizes_[key] = MakeSize(DisplayInstanceName(instance.name), layout);
}

Bsim4SizeParams Bsim4Process::MakeSize(const std::string& instance, const Bsim4Layout& layout) {
    const Bsim4Model& m = model_;
    const Real nf = layout.Fingers();
    const Real ldrawn = layout.l + m.xl;
    // The total width is split over the fingers before the offset applies: 4e-6 over four fingers
    // is 1e-6 each, plus xw.
    const Real wdrawn = layout.w / nf + m.xw;
    const Offsets offsets = OffsetsAt(m, ldrawn, wdrawn);
    const Real leff = ldrawn - 2 * offsets.dl;
    const Real weff = wdrawn - 2 * offsets.dw;
    const Real leffCV = ldrawn - 2 * offsets.dlc;
    const Real weffCV = wdrawn - 2 * offsets.dwc;
    const Real weffCJ = wdrawn - 2 * offsets.dwj;
    const auto requirePositive = [&](Real extent, const char* error) {
        // Written as a negation so that a NaN is refused as well as zero and negative sizes. The
        // checks come before the divisions and powers that use these sizes.
        if (!(extent > 0)) FatalError(error, instance, m.name);
    };
    requirePositive(leff, "Mosfet %s, model %s: Effective channel length <= 0");
    requirePositive(weff, "Mosfet %s, model %s: Effective channel width <= 0");
    requirePositive(leffCV, "BSIM4: mosfet %s, model %s: Effective channel length for C-V <= 0");
    requirePositive(weffCV, "BSIM4: mosfet %s, model %s: Effective channel width for C-V <= 0");
    requirePositive(weffCJ,
                    "BSIM4: mosfet %s, model %s: Effective channel width for S/D junctions <= 0");

    // Binning works on the effective size, not the drawn one. The result is a copy for this size,
    // so the in-place changes below leave the model untouched.
    Bsim4SizeParams p{table_.AtSize(m, BinFactorsOf({leff, weff}, m.binunit))};
    p.nfCount = nf;
    p.ldrawn = ldrawn;
    p.wdrawn = wdrawn;
    p.leff = leff;
    p.weff = weff;
    p.leffCV = leffCV;
    p.weffCV = weffCV;
    p.weffCJ = weffCJ;
    p.byLeff = 1 / leff;
    p.byToxe = 1 / p.toxe;
    p.dlcig = m.dlcig;
    p.abulkCVfactor = 1 + std::pow(p.clc / leffCV, *p.cle);
    ApplyTemperature(p, thermal_, log_);

    if (m.vtl.given && m.vtl > 0) {
        const Real lc = m.lc < 0 ? 0 : m.lc;
        const Real t = leff / (p.xn * leff + lc);
        // With lc = 0 and xn = 3, t is 1/3 and tfactor is 0.5.
        p.tfactor = (1 - t) / (1 + t);
    }
    p.cgdoWidth = (m.cgdo + p.cf) * weffCV;
    p.cgsoWidth = (m.cgso + p.cf) * weffCV;
    p.cgboLength = m.cgbo * leffCV * nf;

    DeriveDoping(p, thermal_);
    DeriveBodyCoefficients(p, thermal_, log_);
    p.k1ox = p.k1 * p.toxe / p.toxm;
    p.k2ox = p.k2 * p.toxe / p.toxm;
    p.vbsc = LowestBodyBias({p.k1, p.k2}, p.phi, p.vbm);

    const Real polarity = p.Polarity();
    const Real flatBandToThreshold = p.phi + p.k1 * p.sqrtPhi;
    // The flat band is settled before the threshold, because the second line may need the result
    // of the first. With phi + k1 * sqrtPhi = 1.25, a given n-channel threshold of 0.45 yields vfb
    // = -0.8; with neither given, vfb is -1 and the threshold 0.25. If both are given, both stay.
    if (!p.vfb.given) p.vfb.value = p.vth0.given ? polarity * p.vth0 - flatBandToThreshold : -1;
    if (!p.vth0.given) p.vth0.value = polarity * (p.vfb + flatBandToThreshold);
    std::tie(p.vtfbphi1, p.vtfbphi2) = ThresholdMargins(polarity, p.vth0, p.vfb, p.phi);

    const Real depletionLength =
        std::sqrt(kSiliconPermittivity / (p.epsrox * kVacuumPermittivity) * p.toxe * p.xdep0);
    p.theta0vb0 = Coupling(p.dsub * leff / depletionLength);
    p.thetaRout = p.pdiblc1 * Coupling(p.drout * leff / depletionLength) + p.pdiblc2;

    const Real lengthScale = thermal_.factor1 * p.sqrtXdep0;
    // The roll-off terms are this barrier times the coupling for the channel's length, so they
    // fade as the channel gets longer.
    const Real barrier = p.vbi - p.phi;
    const Real narrowRollOff = p.dvt0w * Coupling(p.dvt1w * weff * leff / lengthScale) * barrier;
    const Real rollOff = p.dvt0 * Coupling(p.dvt1 * leff / lengthScale) * barrier;
    const Real narrowWidth = p.toxe * p.phi / (weff + p.w0);
    const Real lateral = p.k1ox * (std::sqrt(1 + p.lpe0 / leff) - 1) * p.sqrtPhi +
                         (p.kt1 + p.kt1l / leff) * (thermal_.temperature / p.tnom - 1);
    const Real threshold =
        polarity * p.vth0 - narrowRollOff - rollOff + p.k3 * narrowWidth + lateral;
    // Zero-bias flat band: the threshold with its short-channel, narrow-width, lateral doping and
    // temperature corrections, less phi and the body term at zero bias.
    p.vfbzb = threshold - p.phi - p.k1 * p.sqrtPhi;

    // The stress of the active area, at the reference distances to its edges.
    const Real lodWidth = wdrawn + m.wlod;
    const Real byLengthU = std::pow(ldrawn, m.llodku0);
    const Real byWidthU = std::pow(lodWidth, m.wlodku0);
    p.ku0Factor = 1 + m.lku0 / byLengthU + m.wku0 / byWidthU + m.pku0 / (byLengthU * byWidthU);
    const Real byLengthV = std::pow(ldrawn, m.llodvth);
    const Real byWidthV = std::pow(lodWidth, m.wlodvth);
    const Real kvth0 =
        1 + m.lkvth0 / byLengthV + m.wkvth0 / byWidthV + m.pkvth0 / (byLengthV * byWidthV);
    // LocalValues divides by this factor; the root of the square plus 1e-9 keeps it positive even
    // where kvth0 crosses zero.
    p.kvth0Factor = std::sqrt(kvth0 * kvth0 + 1e-9);
    p.ku0FactorTemp = p.ku0Factor * (1 + m.tku0 * (thermal_.temperature / p.tnom - 1)) + 1e-9;
    // With saref = sbref = 1e-6 and l = 1e-7, each term is 1 / 1.05e-6 and the sum about 1.9e6.
    // LocalValues measures an instance's own stress against this sum.
    p.inverseOdRef = 1 / (m.saref + 0.5 * layout.l) + 1 / (m.sbref + 0.5 * layout.l);
    p.rhoRef = m.ku0 / p.ku0FactorTemp * p.inverseOdRef;
    return p;
}

Real GateElectrodeConductance(const Bsim4Model& m, const Bsim4SizeParams& p,
                              const Bsim4Layout& layout, RunLog& log) {
    // With rshg = 10, xgw = xgl = 0, weffCJ = 3e-6, one contact, two fingers and ldrawn = 1e-7,
    // this is 50 ohm, or 0.02 mho. A result that is not positive falls back to 1e3 mho, reported
    // only if the instance uses a gate resistance.
    const Real resistance = m.rshg * (m.xgw + p.weffCJ / (3 * m.ngcon)) /
                            (m.ngcon * layout.Fingers() * (p.ldrawn - m.xgl));
    if (resistance > 0) return 1 / resistance;
    if (layout.rgatemod != 0) log.LogPrintf("Warning: The gate conductance reset to 1.0e3 mho.\n");
    return 1e3;
}

// Works out the overlap capacitances and tfactor again from what the model and the size hold now.
// Other values that MakeSize derived keep their earlier results.
void RefreshRepaired(Bsim4SizeParams& p, const Bsim4Model& m) {
    p.cgdoWidth = (m.cgdo + p.cf) * p.weffCV;
    p.cgsoWidth = (m.cgso + p.cf) * p.weffCV;
    if (m.vtl.given && m.vtl > 0) {
        const Real t = p.leff / (p.xn * p.leff + p.lc);
        p.tfactor = (1 - t) / (1 + t);
    }
}

Bsim4Local LocalValues(Bsim4Process& process, const Bsim4SizeParams& p, const Bsim4Layout& layout,
                       bool sourceSide, bool drainSide, RunLog& log) {
    Bsim4Model& m = process.Model();
    const Real nf = layout.Fingers();
    // Starts from the values of the size. Stress then changes only this copy, since the size entry
    // may serve other instances.
    Bsim4Local local{.u0temp = p.u0temp,
                     .vsattemp = p.vsattemp,
                     .vth0 = p.vth0,
                     .vfb = p.vfb,
                     .vfbzb = p.vfbzb,
                     .k2 = p.k2,
                     .k2ox = p.k2ox,
                     .eta0 = p.eta0,
                     .vbsc = p.vbsc,
                     .vtfbphi1 = p.vtfbphi1,
                     .vtfbphi2 = p.vtfbphi2};
    if (layout.HasStress()) {
        ClampStress(m, log);
        Real inverseSa = 0;
        Real inverseSb = 0;
        for (int i = 0; i < nf; ++i) {
            // Averages the inverse distance from each gate's middle to the edge of the active
            // area. With two fingers, sa = 1e-6, l = 1e-7 and sd = 2e-7, the distances are 1.05e-6
            // and 1.35e-6 and the mean about 8.47e5.
            inverseSa += 1 / nf / (layout.sa + 0.5 * layout.l + i * (layout.sd + layout.l));
            inverseSb += 1 / nf / (layout.sb + 0.5 * layout.l + i * (layout.sd + layout.l));
        }
        const Real inverseOd = inverseSa + inverseSb;
        const Real rho = m.ku0 / p.ku0FactorTemp * inverseOd;
        // Taken relative to the reference stress, so an instance whose distances match the
        // reference keeps its mobility, velocity and threshold.
        local.u0temp = p.u0temp * (1 + rho) / (1 + p.rhoRef);
        local.vsattemp = p.vsattemp * (1 + m.kvsat * rho) / (1 + m.kvsat * p.rhoRef);
        const Real offset = inverseOd - p.inverseOdRef;
        const Real dvth0 = m.kvth0 / p.kvth0Factor * offset;
        const Real dk2 = m.stk2 / std::pow(p.kvth0Factor, m.lodk2) * offset;
        const Real deta0 = m.steta0 / std::pow(p.kvth0Factor, m.lodeta0) * offset;
        const Real polarity = m.Polarity();
        local.vth0 = p.vth0 + dvth0;
        // A flat band that was merely assumed stays at -1 and does not follow the stress; one tied
        // to the card moves with the threshold. The polarity is needed because vfb, unlike vth0,
        // is held in n-channel sense.
        local.vfb = !m.vfb.given && !m.vth0.given ? -1 : p.vfb + polarity * dvth0;
        local.vfbzb = p.vfbzb + polarity * dvth0;
        std::tie(local.vtfbphi1, local.vtfbphi2) =
            ThresholdMargins(polarity, local.vth0, local.vfb, p.phi);
        local.k2 = p.k2 + dk2;
        local.vbsc = LowestBodyBias({p.k1, local.k2}, p.phi, p.vbm);
        local.k2ox = local.k2 * p.toxe / p.toxm;
        local.eta0 = p.eta0 + deta0;
    }
    // Must follow the stress block, which may change both operands. A velocity of 8e4 and a
    // mobility of 0.04 give 4e6 V/m.
    local.esat0 = 2 * local.vsattemp / local.u0temp;
    local.byEsat0 = local.u0temp / (2 * local.vsattemp);
    local.cgso = p.cgsoWidth;
    local.cgdo = p.cgdoWidth;

    if (layout.rbodymod != 0) {
        // A resistance below 1e-3 ohm, zero included, becomes 1e3 mho, which is also where 1 / r
        // stands at that limit. Otherwise gbmin is added: 50 ohm gives 0.02 mho plus gbmin.
        const auto conductance = [&](Real r) { return r >= 1e-3 ? 1 / r + m.gbmin : 1e3; };
        local.gRbdb = conductance(layout.rbdb);
        local.gRbsb = conductance(layout.rbsb);
        local.gRbpb = conductance(layout.rbpb);
        local.gRbps = conductance(layout.rbps);
        local.gRbpd = conductance(layout.rbpd);
    }

    local.gGateElectrode = GateElectrodeConductance(m, p, layout, log);

    const FingerLayout fingers{.nf = nf,
                               .geomod = layout.geomod,
                               .min = layout.min,
                               .width = p.weffCJ,
                               .dmcg = m.dmcg - m.dmcgt,
                               .dmci = m.dmci,
                               .dmdg = m.dmdg - m.dmcgt};
    Diffusions& diffusions = local.diffusions;
    // The geometry is worked out as soon as one of the four values is absent; the given ones then
    // replace their computed counterparts below.
    if (!layout.ps.given || !layout.pd.given || !layout.as.given || !layout.ad.given) {
        DiffusionPerimeterArea(fingers, diffusions, log);
    }
    const auto perimeter = [&](const Given<Real>& given, Real computed) {
        if (!given.given) return computed;
        // A perimeter of less than the gate's width would give the edges away from the gate a
        // negative length, and with it a negative capacitance and current.
        return m.permod == 0 ? *given : std::max<Real>(given - p.weffCJ * nf, 0);
    };
    diffusions.sourcePerimeter = perimeter(layout.ps, diffusions.sourcePerimeter);
    diffusions.drainPerimeter = perimeter(layout.pd, diffusions.drainPerimeter);
    diffusions.sourceArea = layout.as.Or(diffusions.sourceArea);
    diffusions.drainArea = layout.ad.Or(diffusions.drainArea);

    const auto seriesConductance = [&](bool present, const Given<Real>& squares, Side side,
                                       const char* warning) -> Real {
        // Without a separate inner node there is nothing to connect, so the conductance is 0.
        // Otherwise given squares win over the geometry: rsh = 5 with 2 squares is 10 ohm, or 0.1
        // mho. If neither yields a positive resistance, 1e3 mho ties the nodes closely together.
        if (!present) return 0;
        Real resistance = 0;
        if (squares.given) {
            resistance = m.rsh * squares;
        } else if (layout.rgeomod >= 1) {
            resistance = DiffusionResistance(fingers, layout.rgeomod, m.rsh, side, log);
        }
        if (resistance > 0) return 1 / resistance;
        log.LogPrintf(warning);
        return 1e3;
    };
    local.sourceConductance = seriesConductance(
        sourceSide, layout.nrs, Side::kSource, "Warning: Source conductance reset to 1.0e3 mho.\n");
    local.drainConductance = seriesConductance(drainSide, layout.nrd, Side::kDrain,
                                               "Warning: Drain conductance reset to 1.0e3 mho.\n");
    return local;
}

}  // namespace vorna::VORNA_SOLVER::bsim
