/*
 * Judges the parameters of one BSIM3 size in several passes that share one ModelCheck. Values the
 * formulas cannot take count as failures and alone make the result false, while doubtful ones are
 * only logged. The passes over the version, the channel, the perimeters and the charges run for
 * every model; those over ranges and repairs run only with paramchk=1. The repairs write into the
 * same parameters that the current and charge formulas read afterwards, so the check has to come
 * before a device of this size is evaluated.
 */
#include "engine/devices/bsim/bsim3/check.h"

#include "engine/devices/bsim/shared/model_check.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

constexpr std::string_view kVersion = "3.2.4";

// An unknown version is logged and no more: this takes the log instead of the ModelCheck, so it
// cannot make the check fail.
void CheckVersion(const Bsim3Model& model, RunLog& log) {
    if (IsSupportedModelVersion(kVersion, model.version)) return;
    log.LogPrintf(
        "Warning: Wendril uses BSIM3 version %s. "
        "Your model specified an unrecognized version number: %s\n",
        kVersion, model.version);
}

// The limits here guard divisors, roots and signs in the formulas, so they hold whatever paramchk
// says. A failure does not end the pass, and one run lists every bad value.
void CheckChannel(const Bsim3SizeParams& p, ModelCheck& check) {
    check.FailIf(p.nlx < -p.leff, "Fatal: Nlx = %g is less than -Leff.\n", p.nlx);
    check.FailIf(p.tox <= 0, "Fatal: Tox = %g is not positive.\n", p.tox);
    check.FailIf(p.toxm <= 0, "Fatal: Toxm = %g is not positive.\n", p.toxm);
    check.FailIf(p.nch <= 0, "Fatal: Nch = %g is not positive.\n", p.nch);
    check.FailIf(p.nsub <= 0, "Fatal: Nsub = %g is not positive.\n", p.nsub);
    check.FailIf(p.ngate < 0, "Fatal: Ngate = %g is not positive.\n", p.ngate);
    check.FailIf(p.ngate > 1e25, "Fatal: Ngate = %g Ngate is too high\n", p.ngate);
    check.FailIf(p.xj <= 0, "Fatal: Xj = %g is not positive.\n", p.xj);
    check.FailIf(p.dvt1 < 0, "Fatal: Dvt1 = %g is negative.\n", p.dvt1);
    check.FailIf(p.dvt1w < 0, "Fatal: Dvt1w = %g is negative.\n", p.dvt1w);
    // Only an exact sum of zero fails. A sum that is merely close to it, below 1e-7 either way,
    // gets a warning in CheckRanges.
    check.FailIf(p.w0 == -p.weff, "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
    check.FailIf(p.dsub < 0, "Fatal: Dsub = %g is negative.\n", p.dsub);
    // Bsim3Body divides b0 by weff + b1 for the bulk charge, even when b0 is zero.
    check.FailIf(p.b1 == -p.weff, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
    // The mobility is u0temp over a positive factor, and the noise code divides by that mobility
    // in turn, so zero is refused along with negative values.
    check.FailIf(p.u0temp <= 0, "Fatal: u0 at current temperature = %g is not positive.\n",
                 p.u0temp);
    check.FailIf(p.delta < 0, "Fatal: Delta = %g is less than zero.\n", p.delta);
    check.FailIf(p.vsattemp <= 0, "Fatal: Vsat at current temperature = %g is not positive.\n",
                 p.vsattemp);
    check.FailIf(p.pclm <= 0, "Fatal: Pclm = %g is not positive.\n", p.pclm);
    check.FailIf(p.drout < 0, "Fatal: Drout = %g is negative.\n", p.drout);
    // This is no failure, because InverseBodyEffectVoltage has a branch for pscbe2 <= 0 that all
    // but switches the effect off. The line is logged directly since it also names the model.
    if (p.pscbe2 <= 0) {
        check.Log().LogPrintf("Warning: Pscbe2 = %g is not positive in model %s.\n", *p.pscbe2,
                              p.name);
    }
}

void CheckPerimeters(const Bsim3SizeParams& p, std::string_view instance, const Bsim3Layout& layout,
                     RunLog& log) {
    // Without a sidewall capacitance the perimeters matter little, so nothing is said of them.
    // Both values must be zero or less for that; one positive value is enough to go on.
    if (p.cjsw <= 0 && p.cjswg <= 0) return;
    if (layout.pd < p.weff)
        log.LogPrintf("%s: Warning: Pd = %g is less than W.\n", instance, layout.pd);
    if (layout.ps < p.weff)
        log.LogPrintf("%s: Warning: Ps = %g is less than W.\n", instance, layout.ps);
}

// The bounds themselves pass: noff = 4 is accepted silently, and noff = 4.1 is logged but still
// usable. Only ijth and clc can make the model fail here.
void CheckCharges(const Bsim3SizeParams& p, ModelCheck& check) {
    check.WarnIf(p.noff < 0.1, "Warning: Noff = %g is too small.\n", p.noff);
    check.WarnIf(p.noff > 4, "Warning: Noff = %g is too large.\n", p.noff);
    check.WarnIf(p.voffcv < -0.5, "Warning: Voffcv = %g is too small.\n", p.voffcv);
    check.WarnIf(p.voffcv > 0.5, "Warning: Voffcv = %g is too large.\n", p.voffcv);
    check.FailIf(p.ijth < 0, "Fatal: Ijth = %g cannot be negative.\n", p.ijth);
    check.FailIf(p.clc < 0, "Fatal: Clc = %g is negative.\n", p.clc);
    check.WarnIf(p.moin < 5, "Warning: Moin = %g is too small.\n", p.moin);
    check.WarnIf(p.moin > 25, "Warning: Moin = %g is too large.\n", p.moin);
    // Of the charge models only capmod 3 uses the layer thickness, so acde goes unjudged for the
    // others.
    if (p.capmod != 3) return;
    check.WarnIf(p.acde < 0.4, "Warning: Acde = %g is too small.\n", p.acde);
    check.WarnIf(p.acde > 1.6, "Warning: Acde = %g is too large.\n", p.acde);
}

void CheckRanges(const Bsim3SizeParams& p, ModelCheck& check) {
    // Charges have a length and width of their own, which can be too small while those for the
    // currents are not, hence the separate warnings.
    const auto [lengthCV, widthCV] = p.sizeCV;
    check.WarnIf(p.leff <= 5e-8, "Warning: Leff = %g may be too small.\n", p.leff);
    check.WarnIf(lengthCV <= 5e-8, "Warning: Leff for CV = %g may be too small.\n", lengthCV);
    check.WarnIf(p.weff <= 1e-7, "Warning: Weff = %g may be too small.\n", p.weff);
    check.WarnIf(widthCV <= 1e-7, "Warning: Weff for CV = %g may be too small.\n", widthCV);
    check.WarnIf(p.nlx < 0, "Warning: Nlx = %g is negative.\n", p.nlx);
    // The limit of 1e-9 m is 10 angstroms. \xC5 is that unit's sign as a single Latin-1 byte, and
    // the full stop behind it ends the escape, as a hex digit there would not.
    check.WarnIf(p.tox < 1e-9, "Warning: Tox = %g is less than 10\xC5.\n", p.tox);
    check.WarnIf(p.nch <= 1e15, "Warning: Nch = %g may be too small.\n", p.nch);
    check.WarnIf(p.nch >= 1e21, "Warning: Nch = %g may be too large.\n", p.nch);
    check.WarnIf(p.nsub <= 1e14, "Warning: Nsub = %g may be too small.\n", p.nsub);
    check.WarnIf(p.nsub >= 1e21, "Warning: Nsub = %g may be too large.\n", p.nsub);
    // Zero is left out of this warning, and CheckChannel lets it pass too.
    check.WarnIf(p.ngate > 0 && p.ngate <= 1e18, "Warning: Ngate = %g is less than 1.E18cm^-3.\n",
                 p.ngate);
    check.WarnIf(p.dvt0 < 0, "Warning: Dvt0 = %g is negative.\n", p.dvt0);
    check.WarnIf(std::abs(p.w0 + p.weff) < 1e-7, "Warning: (W0 + Weff) may be too small.\n");
    check.WarnIf(p.nfactor < 0, "Warning: Nfactor = %g is negative.\n", p.nfactor);
    check.WarnIf(p.cdsc < 0, "Warning: Cdsc = %g is negative.\n", p.cdsc);
    check.WarnIf(p.cdscd < 0, "Warning: Cdscd = %g is negative.\n", p.cdscd);
    check.WarnIf(p.eta0 < 0, "Warning: Eta0 = %g is negative.\n", p.eta0);
    check.WarnIf(std::abs(p.b1 + p.weff) < 1e-7, "Warning: (B1 + Weff) may be too small.\n");
}

// Unlike the passes before it, this one changes values. An a2 of 0.005 becomes 0.01 with a1 kept;
// an a2 of 1.3 becomes 1, and a1 is cleared as well, so that the gate drive cannot move the factor
// away from 1 again.
void RepairSaturation(Bsim3SizeParams& p, ModelCheck& check) {
    check.RaiseTo(0.01, p.a2.value, "Warning: A2 = %g is too small. Setting to 0.01.\n");
    if (check.WarnIf(p.a2 > 1, "Warning: A2 = %g is larger than 1.  Setting A2 to 1 and A1 to 0.\n",
                     p.a2)) {
        p.a2.value = 1;
        p.a1.value = 0;
    }
    // rds0 was derived from rdsw earlier and does not follow a change to it, so both are cleared.
    // The test of rds0 below then finds zero and does not warn a second time.
    if (check.WarnIf(p.rdsw < 0, "Warning: Rdsw = %g is negative. Setting to zero.\n", p.rdsw)) {
        p.rdsw.value = 0;
        p.rds0 = 0;
    }
    check.RaiseTo(0, p.rds0,
                  "Warning: Rds at current temperature = %g is negative. Setting to zero.\n");
    check.WarnIf(p.vsattemp < 1000, "Warning: Vsat at current temperature = %g may be too small.\n",
                 p.vsattemp);
    check.WarnIf(p.pdiblc1 < 0, "Warning: Pdibl1 = %g is negative.\n", p.pdiblc1);
    check.WarnIf(p.pdiblc2 < 0, "Warning: Pdibl2 = %g is negative.\n", p.pdiblc2);
}

void RepairOverlaps(Bsim3Model& model, ModelCheck& check) {
    check.RaiseTo(0, model.cgdo.value, "Warning: cgdo = %g is negative. Setting to zero.\n");
    check.RaiseTo(0, model.cgso.value, "Warning: cgso = %g is negative. Setting to zero.\n");
    check.RaiseTo(0, model.cgbo.value, "Warning: cgbo = %g is negative. Setting to zero.\n");
}

}  // namespace

// The order matters in the last two steps: CheckRanges sees the values as the card gave them,
// before the repairs alter any. Warnings and repairs leave the result true.
bool Bsim3CheckModel(Bsim3SizeParams& params, std::string_view instance, const Bsim3Layout& layout,
                     RunLog& log) {
    ModelCheck check(log);
    CheckVersion(params, log);
    CheckChannel(params, check);
    CheckPerimeters(params, instance, layout, log);
    CheckCharges(params, check);
    if (params.paramchk == 1) {
        CheckRanges(params, check);
        RepairSaturation(params, check);
        RepairOverlaps(params, check);
    }
    return !check.Failed();
}

}  // namespace vorna::VORNA_SOLVER::bsim
