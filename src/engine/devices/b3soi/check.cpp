/*
 * Screens the parameters of one device and reports through the run log what lies outside their
 * limits. CheckB3soiModel drives the passes over one shared ModelCheck: the channel, perimeter and
 * charge checks run in every case, the rest when paramchk is 1. Fatal findings gather in that
 * object and decide the returned verdict, while warnings leave it alone. Some passes also correct
 * what they find, writing into the caller's size parameters, model or layout, so the caller has to
 * go on with those same objects.
 */
#include "engine/devices/b3soi/check.h"

#include "engine/devices/bsim/shared/model_check.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using bsim::ModelCheck;

// Each condition describes the bad case, so a true one counts as fatal. These limits hold whatever
// paramchk says, and no value is corrected here.
void CheckChannel(const B3soiSizeParams& p, ModelCheck& check) {
    // Nlx may be negative down to and including -Leff. With Leff = 1e-7, an Nlx of -2e-7 is fatal,
    // while -5e-8 passes here and draws just a warning in CheckRanges.
    check.FailIf(p.nlx < -p.leff, "Fatal: Nlx = %g is less than -Leff.\n", p.nlx);
    check.FailIf(p.tox <= 0, "Fatal: Tox = %g is not positive.\n", p.tox);
    check.FailIf(p.toxm <= 0, "Fatal: Toxm = %g is not positive.\n", p.toxm);
    // GateChargesOf divides the oxide permittivity by this difference when capmod is 3, so it has
    // to stay above zero even where Tox itself is positive.
    check.FailIf(p.tox - p.dtoxcv <= 0, "Fatal: Tox - dtoxcv = %g is not positive.\n",
                 p.tox - p.dtoxcv);
    // ChargesOf divides by tbox for the charge of the buried oxide.
    check.FailIf(p.tbox <= 0, "Fatal: Tbox = %g is not positive.\n", p.tbox);
    check.FailIf(p.nch <= 0, "Fatal: Nch = %g is not positive.\n", p.nch);
    // Zero is accepted, and CheckRanges passes over it as well; a positive Ngate may go up to and
    // including 1e25.
    check.FailIf(p.ngate < 0, "Fatal: Ngate = %g is not positive.\n", p.ngate);
    check.FailIf(p.ngate > 1e25, "Fatal: Ngate = %g is too high.\n", p.ngate);
    check.FailIf(p.dvt1 < 0, "Fatal: Dvt1 = %g is negative.\n", p.dvt1);
    check.FailIf(p.dvt1w < 0, "Fatal: Dvt1w = %g is negative.\n", p.dvt1w);
    // This catches a sum of exactly zero, by comparing without adding. A sum that is merely close
    // to zero is left to the warning in CheckRanges.
    check.FailIf(p.w0 == -p.weff, "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n");
    check.FailIf(p.dsub < 0, "Fatal: Dsub = %g is negative.\n", p.dsub);
    check.FailIf(p.b1 == -p.weff, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
    // The value tested is the one at the device's temperature, so the size parameters must have
    // been worked out for that temperature before this check runs.
    check.FailIf(p.u0temp <= 0, "Fatal: u0 at current temperature = %g is not positive.\n",
                 p.u0temp);
    check.FailIf(p.delta < 0, "Fatal: Delta = %g is less than zero.\n", p.delta);
    check.FailIf(p.vsattemp <= 0, "Fatal: Vsat at current temperature = %g is not positive.\n",
                 p.vsattemp);
    check.FailIf(p.pclm <= 0, "Fatal: Pclm = %g is not positive.\n", p.pclm);
    check.FailIf(p.drout < 0, "Fatal: Drout = %g is negative.\n", p.drout);
}

// Clc alone can fail the device here. Noff may lie from 0.1 to 4 and Moin from 5 to 25, ends
// included; values beyond are reported and then used as they are.
void CheckCharges(const B3soiSizeParams& p, ModelCheck& check) {
    check.FailIf(p.clc < 0, "Fatal: Clc = %g is negative.\n", p.clc);
    check.WarnIf(p.noff < 0.1, "Warning: Noff = %g is too small.\n", p.noff);
    check.WarnIf(p.noff > 4.0, "Warning: Noff = %g is too large.\n", p.noff);
    check.WarnIf(p.moin < 5.0, "Warning: Moin = %g is too small.\n", p.moin);
    check.WarnIf(p.moin > 25.0, "Warning: Moin = %g is too large.\n", p.moin);
    check.WarnIf(p.moinfd < 5.0, "Warning: MoinFD = %g is too small.\n", p.moinfd);
    // Acde enters the charges through ChargeThickness, which GateChargesOf does not reach when
    // capmod is 2, so its range matters for capmod 3.
    if (p.capmod != 3) return;
    check.WarnIf(p.acde < 0.1, "Warning: Acde = %g is too small.\n", p.acde);
    check.WarnIf(p.acde > 1.6, "Warning: Acde = %g is too large.\n", p.acde);
}

// Everything here is a warning: the values stay as given and the verdict does not change.
void CheckRanges(const B3soiSizeParams& p, ModelCheck& check) {
    check.WarnIf(p.leff <= 5e-8, "Warning: Leff = %g may be too small.\n", p.leff);
    check.WarnIf(p.leffCV <= 5e-8, "Warning: Leff for CV = %g may be too small.\n", p.leffCV);
    check.WarnIf(p.weff <= 1e-7, "Warning: Weff = %g may be too small.\n", p.weff);
    check.WarnIf(p.weffCV <= 1e-7, "Warning: Weff for CV = %g may be too small.\n", p.weffCV);
    check.WarnIf(p.nlx < 0, "Warning: Nlx = %g is negative.\n", p.nlx);
    // The escape in the message is one raw byte, ended by the full stop after it. A hex digit in
    // that place would be read as part of the escape.
    check.WarnIf(p.tox < 1e-9, "Warning: Tox = %g is less than 10\xC5.\n", p.tox);
    // WarnIf returns its condition, so the upper limit is tried when the lower one has not already
    // been reported.
    if (!check.WarnIf(p.nch <= 1e15, "Warning: Nch = %g may be too small.\n", p.nch)) {
        check.WarnIf(p.nch >= 1e21, "Warning: Nch = %g may be too large.\n", p.nch);
    }
    // The magnitude is tested because Nsub may carry either sign.
    check.WarnIf(std::abs(p.nsub) >= 1e21, "Warning: Nsub = %g may be too large.\n", p.nsub);
    check.WarnIf(p.ngate > 0 && p.ngate <= 1e18, "Warning: Ngate = %g is less than 1.E18cm^-3.\n",
                 p.ngate);
    check.WarnIf(p.dvt0 < 0, "Warning: Dvt0 = %g is negative.\n", p.dvt0);
    // The quotient exceeds 10 when the sum is less than 1e-7 in magnitude: a sum of 5e-8 gives 20
    // and warns, one of 2e-7 gives 5 and does not.
    check.WarnIf(std::abs(1e-6 / (p.w0 + p.weff)) > 10, "Warning: (W0 + Weff) may be too small.\n");
    check.WarnIf(p.nfactor < 0, "Warning: Nfactor = %g is negative.\n", p.nfactor);
    check.WarnIf(p.cdsc < 0, "Warning: Cdsc = %g is negative.\n", p.cdsc);
    check.WarnIf(p.cdscd < 0, "Warning: Cdscd = %g is negative.\n", p.cdscd);
    check.WarnIf(p.eta0 < 0, "Warning: Eta0 = %g is negative.\n", p.eta0);
    check.WarnIf(std::abs(1e-6 / (p.b1 + p.weff)) > 10, "Warning: (B1 + Weff) may be too small.\n");
}

// Warns and then corrects in place, so the log shows the value as it was given. A2 ends between
// 0.01 and 1: 0.005 becomes 0.01 with A1 kept, while 1.5 becomes 1 and also clears A1.
void RepairSaturation(B3soiSizeParams& p, ModelCheck& check) {
    if (check.WarnIf(p.a2 < 0.01, "Warning: A2 = %g is too small. Setting to 0.01.\n", p.a2)) {
        p.a2.value = 0.01;
    } else if (check.WarnIf(p.a2 > 1,
                            "Warning: A2 = %g is larger than 1.  Setting A2 to 1 and A1 to 0.\n",
                            p.a2)) {
        p.a2.value = 1;
        p.a1.value = 0;
    }
    if (check.WarnIf(p.rdsw < 0, "Warning: Rdsw = %g is negative. Setting to zero.\n", p.rdsw)) {
        p.rdsw.value = 0;
        // Rds0 is stored apart from Rdsw, so clearing Rdsw alone would leave the old resistance at
        // temperature in use.
        p.rds0 = 0;
    } else if (check.WarnIf(p.rds0 > 0 && p.rds0 < 0.001,
                            "Warning: Rds at current temperature = %g is less than 0.001 ohm. Set "
                            "to zero.\n",
                            p.rds0)) {
        // Rdsw keeps its value here; just the resistance at temperature is dropped. An Rds0 of
        // 0.0005 becomes zero, while exactly 0.001 stays.
        p.rds0 = 0;
    }
    check.WarnIf(p.vsattemp < 1000, "Warning: Vsat at current temperature = %g may be too small.\n",
                 p.vsattemp);
    check.WarnIf(p.pdiblc1 < 0, "Warning: Pdibl1 = %g is negative.\n", p.pdiblc1);
    check.WarnIf(p.pdiblc2 < 0, "Warning: Pdibl2 = %g is negative.\n", p.pdiblc2);
}

// The corrections go into the model rather than the size parameters, so whatever else reads this
// model object afterwards sees them too.
void RepairOverlaps(B3soiModel& model, ModelCheck& check) {
    check.RaiseTo(0, model.cgdo.value, "Warning: cgdo = %g is negative. Setting to zero.\n");
    check.RaiseTo(0, model.cgso.value, "Warning: cgso = %g is negative. Setting to zero.\n");
    check.RaiseTo(0, model.cgeo, "Warning: cgeo = %g is negative. Set to zero.\n");
}

/// Each line shows its value with a "%g".
void WarnIfNegative(ModelCheck& check, std::initializer_list<std::pair<Real, const char*>> values) {
    // Zero passes without a line. The text reaches WarnIf as a variable, so each entry has to
    // carry exactly one conversion for its value.
    for (const auto& [value, line] : values) check.WarnIf(value < 0, line, value);
}

void CheckBody(const B3soiModel& p, ModelCheck& check) {
    WarnIfNegative(check, {{p.ntun, "Warning: Ntun = %g is negative.\n"},
                           {p.ndiode, "Warning: Ndiode = %g is negative.\n"},
                           {p.isbjt, "Warning: Isbjt = %g is negative.\n"},
                           {p.isdif, "Warning: Isdif = %g is negative.\n"},
                           {p.isrec, "Warning: Isrec = %g is negative.\n"},
                           {p.istun, "Warning: Istun = %g is negative.\n"},
                           {p.tt, "Warning: Tt = %g is negative.\n"},
                           {p.csdmin, "Warning: Csdmin = %g is negative.\n"},
                           {p.csdesw, "Warning: Csdesw = %g is negative.\n"}});
    check.WarnIf(p.asd < 0, "Warning: Asd = %g should be within (0, 1).\n", p.asd);
    WarnIfNegative(check, {{p.rth0, "Warning: Rth0 = %g is negative.\n"},
                           {p.cth0, "Warning: Cth0 = %g is negative.\n"},
                           {p.rbody, "Warning: Rbody = %g is negative.\n"},
                           {p.rbsh, "Warning: Rbsh = %g is negative.\n"}});
}

// The fatal limits here apply when paramchk is 1, since the caller skips this pass otherwise. They
// demand values above zero, whereas the list of warnings accepts zero.
void CheckTunnelling(const B3soiSizeParams& p, ModelCheck& check) {
    check.FailIf(p.nigc <= 0, "Fatal: nigc = %g is non-positive.\n", p.nigc);
    check.FailIf(p.poxedge <= 0, "Fatal: poxedge = %g is non-positive.\n", p.poxedge);
    check.FailIf(p.pigcd <= 0, "Fatal: pigcd = %g is non-positive.\n", p.pigcd);
    WarnIfNegative(check, {{p.wth0, "Warning:  Wth0 = %g is negative.\n"},
                           {p.rhalo, "Warning:  Rhalo = %g is negative.\n"},
                           {p.ntox, "Warning:  Ntox = %g is negative.\n"},
                           {p.toxref, "Warning:  Toxref = %g is negative.\n"},
                           {p.ebg, "Warning:  Ebg = %g is negative.\n"},
                           {p.vevb, "Warning:  Vevb = %g is negative.\n"},
                           {p.alphagb1, "Warning:  AlphaGB1 = %g is negative.\n"},
                           {p.betagb1, "Warning:  BetaGB1 = %g is negative.\n"},
                           {p.vgb1, "Warning:  Vgb1 = %g is negative.\n"},
                           {p.vecb, "Warning:  Vecb = %g is negative.\n"},
                           {p.alphagb2, "Warning:  AlphaGB2 = %g is negative.\n"},
                           {p.betagb2, "Warning:  BetaGB2 = %g is negative.\n"},
                           {p.vgb2, "Warning:  Vgb2 = %g is negative.\n"}});
    check.FailIf(p.toxqm <= 0, "Fatal: Toxqm = %g is not positive.\n", p.toxqm);
    check.WarnIf(p.voxh < 0, "Warning:  Voxh = %g is negative.\n", p.voxh);
    check.FailIf(p.deltavox <= 0, "Fatal: Deltavox = %g is not positive.\n", p.deltavox);
}

// Ntrecf and Ntrecr are taken from the size parameters and the others from the model, so an entry
// added here must name the right one of the two.
void CheckIonisation(const B3soiSizeParams& binned, const B3soiModel& p, ModelCheck& check) {
    WarnIfNegative(check, {{p.k1w1, "Warning:  K1w1 = %g is negative.\n"},
                           {p.k1w2, "Warning:  K1w2 = %g is negative.\n"},
                           {p.ketas, "Warning:  Ketas = %g is negative.\n"},
                           {p.dwbc, "Warning:  Dwbc = %g is negative.\n"},
                           {p.beta0, "Warning:  Beta0 = %g is negative.\n"},
                           {p.beta1, "Warning:  Beta1 = %g is negative.\n"},
                           {p.beta2, "Warning:  Beta2 = %g is negative.\n"},
                           {p.tii, "Warning:  Tii = %g is negative.\n"},
                           {p.lii, "Warning:  Lii = %g is negative.\n"},
                           {p.sii1, "Warning:  Sii1 = %g is negative.\n"},
                           {p.sii2, "Warning:  Sii2 = %g is negative.\n"},
                           {p.siid, "Warning:  Siid = %g is negative.\n"},
                           {p.fbjtii, "Warning:  fbjtii = %g is negative.\n"},
                           {p.vrec0, "Warning:  Vrec0 = %g is negative.\n"},
                           {p.vtun0, "Warning:  Vtun0 = %g is negative.\n"},
                           {p.nbjt, "Warning:  Nbjt = %g is negative.\n"},
                           {p.aely, "Warning:  Aely = %g is negative.\n"},
                           {p.ahli, "Warning:  Ahli = %g is negative.\n"},
                           {p.rbody, "Warning:  Rbody = %g is negative.\n"},
                           {p.rbsh, "Warning:  Rbsh = %g is negative.\n"},
                           {binned.ntrecf, "Warning:  Ntrecf = %g is negative.\n"},
                           {binned.ntrecr, "Warning:  Ntrecr = %g is negative.\n"},
                           {p.tcjswg, "Warning:  Tcjswg = %g is negative.\n"},
                           {p.tpbswg, "Warning:  Tpbswg = %g is negative.\n"}});
}

// Acde and Moin are tested as the model holds them, whereas CheckCharges tests those of the size
// parameters. Acde is looked at here whatever capmod is.
void CheckCapacitanceModel(const B3soiSizeParams& p, const B3soiModel& model, ModelCheck& check) {
    check.WarnIf(model.acde < 0.1 || model.acde > 1.6, "Warning:  Acde = %g is out of range.\n",
                 model.acde);
    check.WarnIf(model.moin < 5.0 || model.moin > 25.0, "Warning:  Moin = %g is out of range.\n",
                 model.moin);
    WarnIfNegative(check, {{model.dlbg, "Warning:  dlbg = %g is negative.\n"},
                           {model.agidl, "Warning:  Agidl = %g is negative.\n"},
                           {model.bgidl, "Warning:  Bgidl = %g is negative.\n"},
                           {model.ngidl, "Warning:  Ngidl = %g is negative.\n"}});
    check.WarnIf(model.esatii < 0, "Warning: Esatii = %g should be positive.\n", model.esatii);
    // This line shows two values and goes straight to the log, so it has no part in the verdict.
    if (p.xj > model.tsi) {
        check.Log().LogPrintf("Warning: Xj = %g is thicker than Tsi = %g.\n", *p.xj, model.tsi);
    }
    // ChargesOf evaluates the charges of the channel for capmod 2 and 3; below that they are left
    // out.
    check.WarnIf(p.capmod < 2, "Warning: capMod < 2 is not supported by BSIM3SOI.\n");
}

}  // namespace

// Returns false if a fatal limit was broken. A fatal finding does not end the passes, so one call
// can report several, and corrections may have been made even when the result is false.
bool CheckB3soiModel(B3soiSizeParams& params, B3soiModel& model, std::string_view instance,
                     B3soiLayout& layout, RunLog& log) {
    ModelCheck check(log);
    CheckChannel(params, check);
    CheckPerimeters(params, instance, layout, log);
    CheckCharges(params, check);
    if (params.paramchk == 1) {
        CheckRanges(params, check);
        RepairSaturation(params, check);
        RepairOverlaps(model, check);
        CheckBody(model, check);
        CheckTunnelling(params, check);
        CheckIonisation(params, model, check);
        CheckCapacitanceModel(params, model, check);
    }
    return !check.Failed();
}

// Raises each perimeter to at least Weff, whatever paramchk is. It writes to the log directly and
// so cannot fail the device. With Weff = 2e-6, a Pd of 1e-6 is reported and becomes 2e-6; a second
// call then finds nothing to report.
void CheckPerimeters(const B3soiSizeParams& params, std::string_view instance, B3soiLayout& layout,
                     RunLog& log) {
    // The sidewall charge in ChargesOf scales with cjswg, so without that capacitance the
    // perimeters are left as given.
    if (params.cjswg <= 0) return;
    if (layout.pd < params.weff) {
        log.LogPrintf("%s: Warning: Pd = %g is less than W.\n", instance, layout.pd);
        layout.pd = params.weff;
    }
    if (layout.ps < params.weff) {
        log.LogPrintf("%s: Warning: Ps = %g is less than W.\n", instance, layout.ps);
        layout.ps = params.weff;
    }
}

}  // namespace vorna::VORNA_SOLVER::b3soi
