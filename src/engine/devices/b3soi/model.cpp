/*
 * Binds each card name to its model member with a constant default, then fills in the defaults
 * that follow from other parameters. The table has to be applied first, because CompleteB3soiModel
 * reads what the card or the table left behind: polarity, tox, drout, lint and others. SetDefault
 * is meant for members the card did not give. Selectors out of range fall back here with a log
 * line, so instance setup can use the model's soimod and rgatemod as its own fallback.
 */
#include "engine/devices/b3soi/model.h"

#include <cmath>

#include "engine/devices/bsim/shared/overlap_default.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

using Model = B3soiModel;

// With the default tox of 1e-8 m this gives a cox of 3.453e-3 F/m² in CompleteB3soiModel.
constexpr Real kOxidePermittivity = 3.453133e-11;  // F/m

/// In the order of the published parameter list. `ddmod` is listed there but not taken.
constexpr Param<Model> kParams[] = {
    {"capmod", &Model::capmod, 2},
    {"mobmod", &Model::mobmod, 1},
    {"paramchk", &Model::paramchk},
    {"binunit", &Model::binunit, 1},
    {"version", &Model::version, 2.0},
    {"tox", &Model::tox, 1e-8},
    {"toxm", &Model::toxm},
    {"dtoxcv", &Model::dtoxcv},
    {"cdsc", &Model::cdsc, 2.4e-4},
    {"cdscb", &Model::cdscb},
    {"cdscd", &Model::cdscd},
    {"cit", &Model::cit},
    {"nfactor", &Model::nfactor, 1.0},
    {"vsat", &Model::vsat, 80000},
    {"at", &Model::at, 33000},
    {"a0", &Model::a0, 1.0},
    {"ags", &Model::ags},
    {"a1", &Model::a1},
    {"a2", &Model::a2, 1.0},
    {"keta", &Model::keta, -0.6},
    {"nsub", &Model::nsub, 6e16},
    {"nch", &Model::nch, 1.7e17},
    {"ngate", &Model::ngate},
    {"gamma1", &Model::gamma1},
    {"gamma2", &Model::gamma2},
    {"vbx", &Model::vbx},
    {"vbm", &Model::vbm, -3.0},
    {"xt", &Model::xt, 1.55e-7},
    {"k1", &Model::k1},
    {"kt1", &Model::kt1, -0.11},
    {"kt1l", &Model::kt1l},
    {"kt2", &Model::kt2, 0.022},
    {"k2", &Model::k2},
    {"k3", &Model::k3},
    {"k3b", &Model::k3b},
    {"w0", &Model::w0, 2.5e-6},
    {"nlx", &Model::nlx, 1.74e-7},
    {"dvt0", &Model::dvt0, 2.2},
    {"dvt1", &Model::dvt1, 0.53},
    {"dvt2", &Model::dvt2, -0.032},
    {"dvt0w", &Model::dvt0w},
    {"dvt1w", &Model::dvt1w, 5.3e6},
    {"dvt2w", &Model::dvt2w, -0.032},
    {"drout", &Model::drout, 0.56},
    {"dsub", &Model::dsub},
    {"vth0 vtho", &Model::vth0},
    {"ua", &Model::ua, 2.25e-9},
    {"ua1", &Model::ua1, 4.31e-9},
    {"ub", &Model::ub, 5.87e-19},
    {"ub1", &Model::ub1, -7.61e-18},
    {"uc", &Model::uc},
    {"uc1", &Model::uc1},
    {"u0", &Model::u0},
    {"ute", &Model::ute, -1.5},
    {"voff", &Model::voff, -0.08},
    {"tnom", &Model::tnom},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"xpart", &Model::xpart},
    {"delta", &Model::delta, 0.01},
    {"rsh", &Model::rsh},
    {"rdsw", &Model::rdsw, 100},
    {"prwg", &Model::prwg},
    {"prwb", &Model::prwb},
    {"prt", &Model::prt},
    {"eta0", &Model::eta0, 0.08},
    {"etab", &Model::etab, -0.07},
    {"pclm", &Model::pclm, 1.3},
    {"pdiblc1", &Model::pdiblc1, 0.39},
    {"pdiblc2", &Model::pdiblc2, 0.0086},
    {"pdiblcb", &Model::pdiblcb},
    {"pvag", &Model::pvag},
    {"shmod", &Model::shmod},
    {"tbox", &Model::tbox, 3e-7},
    {"tsi", &Model::tsi, 1e-7},
    {"xj", &Model::xj},
    {"rth0", &Model::rth0},
    {"cth0", &Model::cth0, 1e-5},
    {"ngidl", &Model::ngidl, 1.2},
    {"agidl", &Model::agidl},
    {"bgidl", &Model::bgidl},
    {"ndiode", &Model::ndiode, 1.0},
    {"xbjt", &Model::xbjt, 1.0},
    {"xdif", &Model::xdif},
    {"xrec", &Model::xrec, 1.0},
    {"xtun", &Model::xtun},
    {"pbswg", &Model::pbswg, 0.7},
    {"mjswg", &Model::mjswg, 0.5},
    {"cjswg", &Model::cjswg, 1e-10},
    {"lint", &Model::lint},
    {"ll", &Model::ll},
    {"llc", &Model::llc},
    {"lln", &Model::lln, 1.0},
    {"lw", &Model::lw},
    {"lwc", &Model::lwc},
    {"lwn", &Model::lwn, 1.0},
    {"lwl", &Model::lwl},
    {"lwlc", &Model::lwlc},
    {"wr", &Model::wr, 1.0},
    {"wint", &Model::wint},
    {"dwg", &Model::dwg},
    {"dwb", &Model::dwb},
    {"wl", &Model::wl},
    {"wlc", &Model::wlc},
    {"wln", &Model::wln, 1.0},
    {"ww", &Model::ww},
    {"wwc", &Model::wwc},
    {"wwn", &Model::wwn, 1.0},
    {"wwl", &Model::wwl},
    {"wwlc", &Model::wwlc},
    {"b0", &Model::b0},
    {"b1", &Model::b1},
    {"cgsl", &Model::cgsl},
    {"cgdl", &Model::cgdl},
    {"ckappa", &Model::ckappa, 0.6},
    {"cf", &Model::cf},
    {"clc", &Model::clc, 1e-8},
    {"cle", &Model::cle},
    {"dwc", &Model::dwc},
    {"dlc", &Model::dlc},
    {"alpha0", &Model::alpha0},
    {"noia", &Model::noia},
    {"noib", &Model::noib},
    {"noic", &Model::noic, 8.75e9},
    {"fnoimod", &Model::fnoimod, 1},
    {"tnoimod", &Model::tnoimod},
    {"tnoia", &Model::tnoia, 1.5},
    {"tnoib", &Model::tnoib, 3.5},
    {"rnoia", &Model::rnoia, 0.577},
    {"rnoib", &Model::rnoib, 0.37},
    {"ntnoi", &Model::ntnoi, 1.0},
    {"em", &Model::em, 4.1e7},
    {"ef", &Model::ef, 1.0},
    {"af", &Model::af, 1.0},
    {"kf", &Model::kf},
    {"noif", &Model::noif, 1.0},
    {"k1w1", &Model::k1w1},
    {"k1w2", &Model::k1w2},
    {"ketas", &Model::ketas},
    {"dwbc", &Model::dwbc},
    {"beta0", &Model::beta0},
    {"beta1", &Model::beta1},
    {"beta2", &Model::beta2, 0.1},
    {"vdsatii0", &Model::vdsatii0, 0.9},
    {"tii", &Model::tii},
    {"lii", &Model::lii},
    {"sii0", &Model::sii0, 0.5},
    {"sii1", &Model::sii1, 0.1},
    {"sii2", &Model::sii2},
    {"siid", &Model::siid},
    {"fbjtii", &Model::fbjtii},
    {"esatii", &Model::esatii, 1e7},
    {"ntun", &Model::ntun, 10.0},
    {"nrecf0", &Model::nrecf0, 2.0},
    {"nrecr0", &Model::nrecr0, 10.0},
    {"isbjt", &Model::isbjt, 1e-6},
    {"isdif", &Model::isdif},
    {"isrec", &Model::isrec, 1e-5},
    {"istun", &Model::istun},
    {"ln", &Model::ln, 2e-6},
    {"vrec0", &Model::vrec0},
    {"vtun0", &Model::vtun0},
    {"nbjt", &Model::nbjt, 1.0},
    {"lbjt0", &Model::lbjt0, 2e-7},
    {"ldif0", &Model::ldif0, 1.0},
    {"vabjt", &Model::vabjt, 10.0},
    {"aely", &Model::aely},
    {"ahli", &Model::ahli},
    {"rbody", &Model::rbody},
    {"rbsh", &Model::rbsh},
    {"cgeo", &Model::cgeo},
    {"tt", &Model::tt, 1e-12},
    {"ndif", &Model::ndif, -1.0},
    {"vsdfb", &Model::vsdfb},
    {"vsdth", &Model::vsdth},
    {"csdmin", &Model::csdmin},
    {"asd", &Model::asd, 0.3},
    {"csdesw", &Model::csdesw},
    {"ntrecf", &Model::ntrecf},
    {"ntrecr", &Model::ntrecr},
    {"dlcb", &Model::dlcb},
    {"fbody", &Model::fbody, 1.0},
    {"tcjswg", &Model::tcjswg},
    {"tpbswg", &Model::tpbswg},
    {"acde", &Model::acde, 1.0},
    {"moin", &Model::moin, 15.0},
    {"noff", &Model::noff, 1.0},
    {"delvt", &Model::delvt},
    {"kb1", &Model::kb1, 1.0},
    {"dlbg", &Model::dlbg},
    {"igbmod igmod", &Model::igbmod},
    {"igcmod", &Model::igcmod},
    {"toxqm", &Model::toxqm},
    {"wth0", &Model::wth0},
    {"rhalo", &Model::rhalo, 1e15},
    {"ntox", &Model::ntox, 1.0},
    {"toxref", &Model::toxref, 2.5e-9},
    {"ebg", &Model::ebg, 1.2},
    {"vevb", &Model::vevb, 0.075},
    {"alphagb1", &Model::alphagb1, 0.35},
    {"betagb1", &Model::betagb1, 0.03},
    {"vgb1", &Model::vgb1, 300},
    {"vecb", &Model::vecb, 0.026},
    {"alphagb2", &Model::alphagb2, 0.43},
    {"betagb2", &Model::betagb2, 0.05},
    {"vgb2", &Model::vgb2, 17.0},
    {"voxh", &Model::voxh, 5.0},
    {"deltavox", &Model::deltavox, 0.005},
    {"aigc", &Model::aigc},
    {"bigc", &Model::bigc},
    {"cigc", &Model::cigc},
    {"aigsd", &Model::aigsd},
    {"bigsd", &Model::bigsd},
    {"cigsd", &Model::cigsd},
    {"nigc", &Model::nigc, 1.0},
    {"pigcd", &Model::pigcd, 1.0},
    {"poxedge", &Model::poxedge, 1.0},
    {"dlcig", &Model::dlcig},
    {"soimod", &Model::soimod},
    {"vbs0pd", &Model::vbs0pd},
    {"vbs0fd", &Model::vbs0fd, 0.5},
    {"vbsa", &Model::vbsa},
    {"nofffd", &Model::nofffd, 1.0},
    {"vofffd", &Model::vofffd},
    {"k1b", &Model::k1b, 1.0},
    {"k2b", &Model::k2b},
    {"dk2b", &Model::dk2b},
    {"dvbd0", &Model::dvbd0},
    {"dvbd1", &Model::dvbd1},
    {"moinfd", &Model::moinfd, 1000},
    {"rgatemod", &Model::rgatemod},
    {"xrcrg1", &Model::xrcrg1, 12.0},
    {"xrcrg2", &Model::xrcrg2, 1.0},
    {"rshg", &Model::rshg, 0.1},
    {"ngcon", &Model::ngcon, 1.0},
    {"xgw", &Model::xgw},
    {"xgl", &Model::xgl},
    {"nmos",
     +[](Model& model, ParamValue& value) {
         // A zero leaves the polarity as it stands, so `nmos=0` does not turn the device into a
         // p-channel one. If both flags come with nonzero values, the handler that runs last
         // decides.
         if (value.Number() != 0) model.polarity = 1;
     }},
    {"pmos",
     +[](Model& model, ParamValue& value) {
         // The sign set here is used as a factor later on: it selects the defaults in
         // CompletePolarity and turns card voltages such as vth0 into the device's n-channel form.
         if (value.Number() != 0) model.polarity = -1;
     }},
    {"ddmod",
     +[](Model&, ParamValue& value) {
         // The value is read as a number before it is refused, and the model, which the handler
         // does not even name, stays untouched.
         value.Number();
         value.Refuse();
     }},
};

/// Puts a selector that is none of `choices` back to `fallback`, with the line that says so.
void RequireSelector(int& selector, std::initializer_list<int> choices, int fallback,
                     const char* line, RunLog& log) {
    // A match returns at once and without a log line. A fnoimod of 3, for instance, matches
    // neither 0 nor 1, so it becomes 1 and is reported.
    for (const int choice : choices) {
        if (selector == choice) return;
    }
    // The text itself goes in as the format, so the lines passed by CompleteSelectors must hold no
    // percent sign.
    selector = fallback;
    log.LogPrintf(line);
}

// Four selectors are checked. Others, such as capmod, mobmod and igcmod, pass through this step
// with whatever value the card gave.
void CompleteSelectors(Model& model, RunLog& log) {
    // SettleSoiMode copies this value into instances that give no soimod, or a bad one, without
    // testing it again. The range 0 to 3 has to hold from here on. The same goes for rgatemod
    // below and SettleGateResistance.
    RequireSelector(model.soimod, {0, 1, 2, 3}, 0,
                    "Warning: soiMod has been set to its default value: 0.\n", log);
    RequireSelector(model.rgatemod, {0, 1, 2, 3}, 0,
                    "Warning: rgateMod has been set to its default value: 0.\n", log);
    RequireSelector(model.fnoimod, {0, 1}, 1, "Warning: fnoiMod has been set to default value:1.\n",
                    log);
    RequireSelector(model.tnoimod, {0, 1}, 0, "Warning: tnoiMod has been set to default value:0.\n",
                    log);
}

// Runs after the whole card has been read, so `pmos` has its effect wherever it stands among the
// parameters.
void CompletePolarity(Model& model) {
    const bool nChannel = model.polarity > 0;
    // The threshold keeps the card's sign, negative for a p-channel device. Code that needs the
    // device's own frame multiplies by polarity: -0.7 times -1 gives 0.7.
    model.vth0.SetDefault(nChannel ? 0.7 : -0.7);
    // These mobilities are in m²/Vs. They must stay below 1, because ApplyTemperature takes a
    // larger u0 as cm²/Vs and multiplies it by 1e-4.
    model.u0.SetDefault(nChannel ? 0.067 : 0.025);
    model.aigc.SetDefault(nChannel ? 0.43 : 0.31);
    model.bigc.SetDefault(nChannel ? 0.054 : 0.024);
    model.cigc.SetDefault(nChannel ? 0.075 : 0.03);
    model.aigsd.SetDefault(nChannel ? 0.43 : 0.31);
    model.bigsd.SetDefault(nChannel ? 0.054 : 0.024);
    model.cigsd.SetDefault(nChannel ? 0.075 : 0.03);
    model.noia.SetDefault(nChannel ? 6.25e41 : 6.188e40);
    model.noib.SetDefault(nChannel ? 3.125e26 : 1.5e25);
    // This pair depends on the mobility selector and not on the polarity. The defaults for mobmod
    // 3 are 1e9 times those for the other modes, so a change of mobmod alone also changes uc and
    // uc1.
    model.uc.SetDefault(model.mobmod == 3 ? -0.0465 : -4.65e-11);
    model.uc1.SetDefault(model.mobmod == 3 ? -0.056 : -5.6e-11);
}

// Runs last in CompleteB3soiModel: the overlap helper is handed the model itself, so cox, xj and
// dlc already hold their settled values when it is called.
void CompleteCapacitances(Model& model) {
    constexpr Real kGateThickness = 4e-7;
    constexpr Real kFringeFactor = 2.1983327441279408e-11;  // 2 eps_ox / pi, to the card's digits
    // The fringe capacitance grows with the logarithm of gate height over oxide thickness. For a
    // tox of 1e-8 m the ratio is 40, ln(41) is 3.714, and cf becomes about 8.16e-11 F/m.
    model.cf.SetDefault(kFringeFactor * std::log(1 + kGateThickness / model.tox));
    // The drain side takes cgdl and the source side cgsl, so a card that gives different values
    // for these two can get unequal default overlaps.
    model.cgdo.SetDefault(bsim::DefaultOverlapCapacitance(model, model.cgdl));
    model.cgso.SetDefault(bsim::DefaultOverlapCapacitance(model, model.cgsl));
}

/// A doping above `highest` is taken as given per cubic metre.
void NormalizeDoping(Binned& doping, Real highest) {
    // With a limit of 1e20, an nch of 1.7e23 becomes 1.7e17 per cubic centimetre, while 1.7e17 and
    // a value equal to the limit stay as they are. The value alone changes; the record of whether
    // the card gave it does not.
    if (doping.value > highest) doping.value *= 1e-6;
}

}  // namespace

// The array has static storage, so a table that refers to it stays valid for the whole run.
ParamTable<B3soiModel> B3soiModelParams() {
    return kParams;
}

// Must run once the card is read and before B3soiProcess builds its first size, since the size
// parameters start as a binned copy of this model.
void CompleteB3soiModel(B3soiModel& model, Real nominalTemperature, RunLog& log) {
    // The doping comes first so that what follows sees one unit, per cubic centimetre. The gate's
    // limit is higher than the channel's, because a gate is doped far more heavily.
    NormalizeDoping(model.nch, 1e20);
    NormalizeDoping(model.ngate, 1e23);
    model.tnom.SetDefault(nominalTemperature);
    // Needs the final tox and must precede CompleteCapacitances. A tox of 2e-9 m, for example,
    // gives 1.73e-2 F/m².
    model.cox = kOxidePermittivity / model.tox;
    // With toxm equal to tox, the factor tox / toxm in DeriveThreshold is 1, and k1ox and k2ox
    // equal the unscaled body coefficients.
    model.toxm.SetDefault(model.tox);
    model.toxqm.SetDefault(model.tox);
    model.xj.SetDefault(model.tsi);
    // The fallback is the card's drout, not a constant: a card with drout 0.8 and no dsub gets 0.8
    // for both, and a card with neither gets the table's 0.56.
    model.dsub.SetDefault(model.drout);
    model.xdif.SetDefault(model.xbjt);
    // The charge offsets fall back on those of the current, so a card that gives lint and wint
    // alone has the same fixed part in both kinds of effective size. The tunnelling length dlcig
    // below follows lint too.
    model.dlc.SetDefault(model.lint);
    model.dwc.SetDefault(model.wint);
    model.dlcig.SetDefault(model.lint);
    CompleteSelectors(model, log);
    CompletePolarity(model);
    CompleteCapacitances(model);
}

}  // namespace vorna::VORNA_SOLVER::b3soi
