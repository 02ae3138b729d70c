/*
 * Checks the parameters of one BSIM4 device, logs what is out of range and puts some values back
 * in range. Selectors and fatal conditions are looked at on every call, the wider set of warnings
 * and repairs only when the model's paramchk is 1. Repairs are written through the references in
 * Bsim4Checked, so they change the model and size parameters that the caller holds. A fatal
 * finding does not stop the pass: the remaining tests still run and report, and the verdict is
 * given at the end.
 */
#include "engine/devices/bsim4/check.h"

#include <cmath>

#include "engine/devices/bsim/shared/model_check.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

// Both the version that the model's own is compared with and the one named in the warning.
constexpr std::string_view kVersion = "4.4.0";

// The tests of a lower bound hold for a value that is no number as well.
bool NotAbove(Real value, Real bound) {
    // Equality counts as a violation here, unlike in Below: for a bound of 0, a value of 0 is
    // caught by NotAbove and passes Below. The negated comparison is what catches a value that is
    // no number, so it must not be turned into `value <= bound`.
    return !(value > bound);
}
bool Below(Real value, Real bound) {
    return !(value >= bound);
}
bool Equal(Real value, Real other) {
    // Exact comparison, meant for sums that would be a zero divisor. A value that is no number
    // counts as equal, so that it is reported too.
    return value == other || std::isnan(value) || std::isnan(other);
}

/// Warns of a value that is below `lowest`, or no number, and raises it.
void RaiseTo(ModelCheck& check, Real lowest, Real& value, const char* line) {
    // WarnIf hands back its condition, so the value is replaced exactly when the warning applies.
    // A value equal to `lowest` is left alone, and one that is no number becomes `lowest`.
    if (check.WarnIf(Below(value, lowest), line, value)) value = lowest;
}

void CheckSelectors(const Bsim4Checked& c, RunLog& log) {
    // A version that is not recognised only earns a warning; the check goes on with the same
    // equations and limits.
    if (!IsSupportedModelVersion(kVersion, c.model.version)) {
        log.LogPrintf(
            "Warning: Wendril uses BSIM4 version %s. "
            "Your model specified an unrecognized version number: %s\n",
            kVersion, c.model.version);
    }
    const Bsim4Layout& layout = c.layout;
    // Either treatment of the gate's delay may be chosen alone. Choosing both is reported but
    // neither selector is changed.
    if ((layout.rgatemod == 2 || layout.rgatemod == 3) &&
        (layout.trnqsmod == 1 || layout.acnqsmod == 1)) {
        log.LogPrintf(
            "Warning: You've selected both Rg and charge deficit NQS; select one only.\n");
    }
}

// Holds the conditions that make the check fail, together with a few repairs (ngcon, ckappas,
// ckappad) that are wanted whatever paramchk says. Most tests go through NotAbove or Below, so a
// parameter that is no number fails them as well.
void CheckFatal(const Bsim4Checked& c, ModelCheck& check) {
    Bsim4Model& m = c.model;
    Bsim4SizeParams& p = c.params;
    const Bsim4Layout& layout = c.layout;
    const Real leff = p.leff;
    const Real weff = p.weff;
    check.FailIf(NotAbove(m.toxe, 0), "Fatal: Toxe = %g is not positive.\n", m.toxe);
    check.FailIf(NotAbove(m.toxp, 0), "Fatal: Toxp = %g is not positive.\n", m.toxp);
    check.FailIf(NotAbove(m.toxm, 0), "Fatal: Toxm = %g is not positive.\n", m.toxm);
    check.FailIf(NotAbove(m.toxref, 0), "Fatal: Toxref = %g is not positive.\n", m.toxref);
    // The bound is the effective length of this size, so the same lpe0 can pass for a long device
    // and fail for a short one: -5e-8 passes at a Leff of 1e-7 and fails at 4e-8. Equality passes.
    check.FailIf(Below(p.lpe0, -leff), "Fatal: Lpe0 = %g is less than -Leff.\n", p.lpe0);
    // The length for noise loses lintnoi at both ends, hence the half: with a Leff of 1e-7 the
    // limit is 5e-8.
    check.FailIf(m.lintnoi > leff / 2,
                 "Fatal: Lintnoi = %g is too large - Leff for noise is negative.\n", m.lintnoi);
    check.FailIf(Below(p.lpeb, -leff), "Fatal: Lpeb = %g is less than -Leff.\n", p.lpeb);
    check.FailIf(NotAbove(p.ndep, 0), "Fatal: Ndep = %g is not positive.\n", p.ndep);
    // The potential is a derived quantity, so the parameters behind it are printed as well. The
    // condition is already known here, which is why FailIf is given a plain true.
    if (NotAbove(p.phi, 0)) {
        check.FailIf(true, "Fatal: Phi = %g is not positive. Please check Phin and Ndep\n", p.phi);
        check.Log().LogPrintf("    Phin = %g  Ndep = %g \n", *p.phin, *p.ndep);
    }
    check.FailIf(NotAbove(p.nsub, 0), "Fatal: Nsub = %g is not positive.\n", p.nsub);
    check.FailIf(Below(p.ngate, 0), "Fatal: Ngate = %g is not positive.\n", p.ngate);
    check.FailIf(p.ngate > 1e25, "Fatal: Ngate = %g is too high.\n", p.ngate);
    check.FailIf(NotAbove(p.xj, 0), "Fatal: Xj = %g is not positive.\n", p.xj);
    check.FailIf(Below(p.dvt1, 0), "Fatal: Dvt1 = %g is negative.\n", p.dvt1);
    check.FailIf(Below(p.dvt1w, 0), "Fatal: Dvt1w = %g is negative.\n", p.dvt1w);
    // Only an exact zero is fatal, here and for b1 below. Sums that merely come close to zero are
    // warned of in CheckRanges.
    check.FailIf(Equal(p.w0, -weff), "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
    check.FailIf(Below(p.dsub, 0), "Fatal: Dsub = %g is negative.\n", p.dsub);
    check.FailIf(Equal(p.b1, -weff), "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
    // The mobility, and the saturation velocity below, are tested as the instance has them at its
    // temperature, not as the model card gives them.
    check.FailIf(NotAbove(c.local.u0temp, 0),
                 "Fatal: u0 at current temperature = %g is not positive.\n", c.local.u0temp);
    check.FailIf(Below(p.delta, 0), "Fatal: Delta = %g is less than zero.\n", p.delta);
    check.FailIf(NotAbove(c.local.vsattemp, 0),
                 "Fatal: Vsat at current temperature = %g is not positive.\n", c.local.vsattemp);
    check.FailIf(NotAbove(p.pclm, 0), "Fatal: Pclm = %g is not positive.\n", p.pclm);
    check.FailIf(Below(p.drout, 0), "Fatal: Drout = %g is negative.\n", p.drout);
    // One finger is the least; the channel's currents are worked out per finger and multiplied by
    // this number.
    check.FailIf(Below(layout.nf, 1), "Fatal: Number of finger = %g is smaller than one.\n",
                 layout.nf);
    // The reference distances matter only to a layout with stress, so a model without it may leave
    // them at any value.
    if (layout.HasStress()) {
        check.FailIf(NotAbove(m.saref, 0), "Fatal: SAref = %g is not positive.\n", m.saref);
        check.FailIf(NotAbove(m.sbref, 0), "Fatal: SBref = %g is not positive.\n", m.sbref);
    }
    // Equality fails too: the drawn length with its correction has to exceed xgl strictly.
    check.FailIf(NotAbove(layout.l + m.xl, m.xgl),
                 "Fatal: The parameter xgl must be smaller than Ldrawn+XL.\n");
    check.FailIf(Below(m.ngcon, 1), "Fatal: The parameter ngcon cannot be smaller than one.\n");
    // Any other count is replaced by 1. A count of 3 is only warned of, whereas 0 has also failed
    // the test just above, and setting it to 1 here does not take that failure back.
    if (m.ngcon != 1 && m.ngcon != 2) {
        m.ngcon = 1;
        check.Log().LogPrintf("Warning: Ngcon must be equal to one or two.  Setting to 1.\n");
    }
    // Warned of but not raised; the value stays as given.
    check.WarnIf(Below(m.gbmin, 1e-20), "Warning: Gbmin = %g is too small.\n", m.gbmin);

    check.FailIf(Below(p.fprout, 0), "Fatal: fprout = %g is negative.\n", p.fprout);
    check.FailIf(Below(p.pdits, 0), "Fatal: pdits = %g is negative.\n", p.pdits);
    check.FailIf(Below(m.pditsl, 0), "Fatal: pditsl = %g is negative.\n", m.pditsl);
    // The parameters of each tunnelling current are tested only when its selector switches that
    // current on, so unused ones cannot fail a model.
    if (m.igbmod != 0) {
        check.FailIf(NotAbove(p.nigbinv, 0), "Fatal: nigbinv = %g is non-positive.\n", p.nigbinv);
        check.FailIf(NotAbove(p.nigbacc, 0), "Fatal: nigbacc = %g is non-positive.\n", p.nigbacc);
    }
    if (m.igcmod != 0) {
        check.FailIf(NotAbove(p.nigc, 0), "Fatal: nigc = %g is non-positive.\n", p.nigc);
        check.FailIf(NotAbove(p.poxedge, 0), "Fatal: poxedge = %g is non-positive.\n", p.poxedge);
        check.FailIf(NotAbove(p.pigcd, 0), "Fatal: pigcd = %g is non-positive.\n", p.pigcd);
    }
    check.FailIf(Below(p.clc, 0), "Fatal: Clc = %g is negative.\n", p.clc);
    // Not fatal, since a floor is put in instead. It lies in this function rather than with the
    // other repairs so that it holds even when paramchk is not 1. A value of exactly 0.02 is kept.
    if (check.WarnIf(Below(p.ckappas, 0.02),
                     "Warning: ckappas = %g is too small. Setting to 0.02\n", p.ckappas)) {
        p.ckappas.value = 0.02;
    }
    if (check.WarnIf(Below(p.ckappad, 0.02),
                     "Warning: ckappad = %g is too small.  Setting to 0.02\n", p.ckappad)) {
        p.ckappad.value = 0.02;
    }
}

// Only warns: both the model and the size parameters are read as constants here. Several limits
// are stricter versions of the fatal ones, so a value such as a toxe of 0 is reported by both
// functions.
void CheckRanges(const Bsim4Checked& c, ModelCheck& check) {
    const Bsim4Model& m = c.model;
    const Bsim4SizeParams& p = c.params;
    check.WarnIf(NotAbove(p.leff, 1e-9),
                 "Warning: Leff = %g <= 1.0e-9. Recommended Leff >= 1e-8 \n", p.leff);
    check.WarnIf(NotAbove(p.leffCV, 1e-9),
                 "Warning: Leff for CV = %g <= 1.0e-9. Recommended LeffCV >=1e-8 \n", p.leffCV);
    check.WarnIf(NotAbove(p.weff, 1e-9), "Warning: Weff = %g <= 1.0e-9. Recommended Weff >=1e-7 \n",
                 p.weff);
    check.WarnIf(NotAbove(p.weffCV, 1e-9),
                 "Warning: Weff for CV = %g <= 1.0e-9. Recommended WeffCV >= 1e-7 \n", p.weffCV);
    check.WarnIf(Below(m.toxe, 1e-10),
                 "Warning: Toxe = %g is less than 1A. Recommended Toxe >= 5A\n", m.toxe);
    check.WarnIf(Below(m.toxp, 1e-10),
                 "Warning: Toxp = %g is less than 1A. Recommended Toxp >= 5A\n", m.toxp);
    check.WarnIf(Below(m.toxm, 1e-10),
                 "Warning: Toxm = %g is less than 1A. Recommended Toxm >= 5A\n", m.toxm);
    // The upper limit is tried only when the lower one has passed, so one value gives at most one
    // of the two lines. The same pattern serves nsub.
    if (!check.WarnIf(NotAbove(p.ndep, 1e12), "Warning: Ndep = %g may be too small.\n", p.ndep)) {
        check.WarnIf(p.ndep >= 1e21, "Warning: Ndep = %g may be too large.\n", p.ndep);
    }
    if (!check.WarnIf(NotAbove(p.nsub, 1e14), "Warning: Nsub = %g may be too small.\n", p.nsub)) {
        check.WarnIf(p.nsub >= 1e21, "Warning: Nsub = %g may be too large.\n", p.nsub);
    }
    // A gate doping of 0 is left out on purpose by the first condition, as it passes the fatal
    // test too; only a doping that is present but low is reported.
    check.WarnIf(p.ngate > 0 && p.ngate <= 1e18, "Warning: Ngate = %g is less than 1.E18cm^-3.\n",
                 p.ngate);
    check.WarnIf(Below(p.dvt0, 0), "Warning: Dvt0 = %g is negative.\n", p.dvt0);
    // The quotient exceeds 10 when the sum is smaller than 1e-9 in magnitude. A sum of 5e-10 gives
    // 20 and is reported, one of 1e-8 gives 1 and is not. The absolute value lets a negative sum
    // be caught as well.
    check.WarnIf(std::abs(1e-8 / (p.weff + p.w0)) > 10, "Warning: (W0 + Weff) may be too small.\n");
    check.WarnIf(Below(p.nfactor, 0), "Warning: Nfactor = %g is negative.\n", p.nfactor);
    check.WarnIf(Below(p.cdsc, 0), "Warning: Cdsc = %g is negative.\n", p.cdsc);
    check.WarnIf(Below(p.cdscd, 0), "Warning: Cdscd = %g is negative.\n", p.cdscd);
    // Taken from the instance, not from the size parameters as its neighbours are.
    check.WarnIf(Below(c.local.eta0, 0), "Warning: Eta0 = %g is negative.\n", c.local.eta0);
    check.WarnIf(std::abs(1e-8 / (p.weff + p.b1)) > 10, "Warning: (B1 + Weff) may be too small.\n");
}

// Brings the parameters of saturation and series resistance back into range where a fallback
// exists, and only warns about the rest. It runs after CheckRanges and changes the size parameters
// in place, so later users of them see the repaired values.
void RepairSaturation(const Bsim4Checked& c, ModelCheck& check) {
    const Bsim4Model& m = c.model;
    Bsim4SizeParams& p = c.params;
    // a2 ends up between 0.01 and 1. A value that is no number takes the first branch and becomes
    // 0.01. Above 1 both coefficients are replaced, so a2 = 1.3 with any a1 becomes a2 = 1 and a1
    // = 0; a2 = 1 exactly leaves a1 as it was.
    if (check.WarnIf(Below(p.a2, 0.01), "Warning: A2 = %g is too small. Setting to 0.01.\n",
                     p.a2)) {
        p.a2.value = 0.01;
    } else if (check.WarnIf(p.a2 > 1,
                            "Warning: A2 = %g is larger than 1.  Setting A2 to 1 and A1 to 0.\n",
                            p.a2)) {
        p.a2.value = 1;
        p.a1.value = 0;
    }
    if (check.WarnIf(Below(p.prwg, 0), "Warning: Prwg = %g is negative. Setting to zero.\n",
                     p.prwg)) {
        p.prwg.value = 0;
    }
    if (check.WarnIf(Below(p.rdsw, 0), "Warning: Rdsw = %g is negative. Setting to zero.\n",
                     p.rdsw)) {
        p.rdsw.value = 0;
        // rds0 is kept separately from rdsw, so it has to be cleared along with it. The test of
        // rds0 that follows then finds 0 and gives no second warning for the same cause.
        p.rds0 = 0;
    }
    // Tested on its own because the value at temperature can be negative although rdsw itself is
    // not.
    RaiseTo(check, 0, p.rds0,
            "Warning: Rds at current temperature = %g is negative. Setting to zero.\n");
    RaiseTo(check, 0, p.rdswminTemp,
            "Warning: Rdswmin at current temperature = %g is negative. Setting to zero.\n");
    check.WarnIf(NotAbove(p.pscbe2, 0), "Warning: Pscbe2 = %g is not positive.\n", p.pscbe2);
    // Looks at the value of the size parameters, while the fatal test looks at the instance's.
    // Between them, a velocity that is positive but below 1e3 is merely reported.
    check.WarnIf(Below(p.vsattemp, 1e3),
                 "Warning: Vsat at current temperature = %g may be too small.\n", p.vsattemp);
    // Only a lambda that the model card sets is judged; a default raises no warning.
    check.WarnIf(m.lambda.given && p.lambda > 1e-9, "Warning: Lambda = %g may be too large.\n",
                 p.lambda);
    // The velocity limit and its scattering coefficients are examined only when vtl is given and
    // positive. Otherwise xn keeps even a value below 3.
    if (m.vtl.given && p.vtl > 0) {
        check.WarnIf(p.vtl < 6e4, "Warning: Thermal velocity vtl = %g may be too small.\n", p.vtl);
        if (check.WarnIf(Below(p.xn, 3),
                         "Warning: back scattering coeff xn = %g is too small. Setting to 3.\n",
                         p.xn)) {
            p.xn.value = 3;
        }
        if (check.WarnIf(Below(m.lc, 0),
                         "Warning: back scattering coeff lc = %g is too small. Setting to 0.\n",
                         m.lc)) {
            p.lc = 0;
        }
    }
    check.WarnIf(Below(p.pdiblc1, 0), "Warning: Pdibl1 = %g is negative.\n", p.pdiblc1);
    check.WarnIf(Below(p.pdiblc2, 0), "Warning: Pdibl2 = %g is negative.\n", p.pdiblc2);
}

// Warns about stress and gate resistance parameters, only for the networks that the layout
// selects. Nothing is changed here.
void CheckNetworks(const Bsim4Checked& c, ModelCheck& check) {
    const Bsim4Model& m = c.model;
    const Bsim4SizeParams& p = c.params;
    if (c.layout.HasStress()) {
        check.WarnIf(NotAbove(m.lodk2, 0), "Warning: LODK2 = %g is not positive.\n", m.lodk2);
        check.WarnIf(NotAbove(m.lodeta0, 0), "Warning: LODETA0 = %g is not positive.\n", m.lodeta0);
    }
    const int rgatemod = c.layout.rgatemod;
    // True as well when rshg is no number. The result is shared by the three modes below, of which
    // at most one applies.
    const bool noSheet = NotAbove(m.rshg, 0);
    if (rgatemod == 1)
        check.WarnIf(noSheet, "Warning: rshg should be positive for rgateMod = 1.\n");
    if (rgatemod == 2) {
        check.WarnIf(noSheet, "Warning: rshg <= 0.0 for rgateMod = 2.\n");
        // Reported only when rshg is in order, so a model with both at zero gets one warning,
        // about rshg. Mode 1 has no test of xrcrg1 at all.
        check.WarnIf(!noSheet && NotAbove(p.xrcrg1, 0),
                     "Warning: xrcrg1 <= 0.0 for rgateMod = 2.\n");
    }
    if (rgatemod == 3) {
        check.WarnIf(noSheet, "Warning: rshg should be positive for rgateMod = 3.\n");
        check.WarnIf(!noSheet && NotAbove(p.xrcrg1, 0),
                     "Warning: xrcrg1 should be positive for rgateMod = 3.\n");
    }
}

// Warns about the parameters of the charge models, then raises negative overlap capacitances and
// noise coefficients to zero in the model itself. As those belong to the model, a later check of
// the same model finds them already repaired.
void CheckCharges(const Bsim4Checked& c, ModelCheck& check) {
    Bsim4Model& m = c.model;
    const Bsim4SizeParams& p = c.params;
    check.WarnIf(Below(p.noff, 0.1), "Warning: Noff = %g is too small.\n", p.noff);
    check.WarnIf(Below(p.voffcv, -0.5), "Warning: Voffcv = %g is too small.\n", p.voffcv);
    check.WarnIf(Below(p.moin, 5), "Warning: Moin = %g is too small.\n", p.moin);
    check.WarnIf(p.moin > 25, "Warning: Moin = %g is too large.\n", p.moin);
    // acde serves only the charge model with a finite charge thickness, so the other models are
    // not troubled with it.
    if (m.capmod == 2) {
        check.WarnIf(Below(p.acde, 0.1), "Warning: Acde = %g is too small.\n", p.acde);
        check.WarnIf(p.acde > 1.6, "Warning: Acde = %g is too large.\n", p.acde);
    }
    RaiseTo(check, 0, m.cgdo.value, "Warning: cgdo = %g is negative. Setting to zero.\n");
    RaiseTo(check, 0, m.cgso.value, "Warning: cgso = %g is negative. Setting to zero.\n");
    // The four coefficients are repaired only for the noise model selected by tnoimod 1; under
    // another selector they keep their negative values.
    if (m.tnoimod == 1) {
        RaiseTo(check, 0, m.tnoia, "Warning: tnoia = %g is negative.  Setting to zero.\n");
        RaiseTo(check, 0, m.tnoib, "Warning: tnoib = %g is negative.  Setting to zero.\n");
        RaiseTo(check, 0, m.rnoia, "Warning: rnoia = %g is negative.  Setting to zero.\n");
        RaiseTo(check, 0, m.rnoib, "Warning: rnoib = %g is negative.  Setting to zero.\n");
    }
}

void CheckJunctions(const Bsim4Checked& c, ModelCheck& check) {
    Bsim4Model& m = c.model;
    RunLog& log = check.Log();
    check.WarnIf(Below(m.njs, 0), "Warning: Njs = %g is negative.\n", m.njs);
    check.WarnIf(Below(m.njd, 0), "Warning: Njd = %g is negative.\n", m.njd);
    // These coefficients come from Bsim4Checked as they stand at the device's temperature, not
    // from the model card. Their lines print two numbers, the coefficient and that temperature, so
    // they are written straight to the log instead of through WarnIf.
    const std::pair<Real, const char*> emissions[] = {
        {c.njts, "Warning: Njts = %g is negative at temperature = %g.\n"},
        {c.njtssw, "Warning: Njtssw = %g is negative at temperature = %g.\n"},
        {c.njtsswg, "Warning: Njtsswg = %g is negative at temperature = %g.\n"}};
    for (const auto& [emission, line] : emissions) {
        if (Below(emission, 0)) log.LogPrintf(line, emission, c.temperature);
    }
    check.WarnIf(Below(m.vtss, 0), "Warning: Vtss = %g is negative.\n", m.vtss);
    check.WarnIf(Below(m.vtsd, 0), "Warning: Vtsd = %g is negative.\n", m.vtsd);
    check.WarnIf(Below(m.vtssws, 0), "Warning: Vtssws = %g is negative.\n", m.vtssws);
    check.WarnIf(Below(m.vtsswd, 0), "Warning: Vtsswd = %g is negative.\n", m.vtsswd);
    check.WarnIf(Below(m.vtsswgs, 0), "Warning: Vtsswgs = %g is negative.\n", m.vtsswgs);
    check.WarnIf(Below(m.vtsswgd, 0), "Warning: Vtsswgd = %g is negative.\n", m.vtsswgd);
    // The one repair among the junction checks; the emission coefficients and voltages above are
    // reported and kept.
    RaiseTo(check, 0, m.ntnoi, "Warning: ntnoi = %g is negative. Setting to zero.\n");
}

}  // namespace

// Returns true when nothing fatal was found; warnings and repairs alone do not make it false. The
// verdict is read last, after the optional checks, so a failing model still gets its full list of
// messages and its repairs.
bool Bsim4CheckModel(const Bsim4Checked& checked, RunLog& log) {
    ModelCheck check(log);
    CheckSelectors(checked, log);
    CheckFatal(checked, check);
    if (checked.model.paramchk == 1) {
        CheckRanges(checked, check);
        RepairSaturation(checked, check);
        CheckNetworks(checked, check);
        CheckCharges(checked, check);
        CheckJunctions(checked, check);
    }
    return !check.Failed();
}

}  // namespace vorna::VORNA_SOLVER::bsim
