/*
 * Maps the names on a model card to the members of Bsim3Model, and completes a card once it is
 * read. The table stores given values and fixed defaults; CompleteModel then supplies the defaults
 * that depend on other parameters. Its steps build on one another: the oxide capacitance and the
 * size offsets have to be known before the overlap capacitances can be derived from them.
 * Everything here concerns the card as a whole, before it is worked out for any one size.
 */
#include "engine/devices/bsim/bsim3/model.h"

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/overlap_default.h"
#include "engine/devices/bsim/shared/sizes.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Model = Bsim3Model;

// The number is still read, though its value is dropped, so that a card written for another
// simulator loads with a note in the log instead of an error.
void Ignore(ParamValue& value, std::string_view name) {
    value.Number();
    value.Log().LogPrintf("Ignoring BSIM parameter %s\n", name);
}

// A row holds one or more names, a target and, for some, a default. Names separated by a space are
// aliases, so nch and npeak set the same member. The target is a member pointer or a function; the
// unary plus turns a lambda into a plain function pointer, which a constant table can hold.
// Parameters such as vth0, u0 and uc have no default here because CompleteModel chooses it. A
// default added to a row for one of them should be weighed against the one set there.
constexpr Param<Model> kParams[] = {
    {"nmos", +[](Model& model, ParamValue&) { model.polarity = 1; }},
    {"pmos", +[](Model& model, ParamValue&) { model.polarity = -1; }},

    // Selectors.
    {"mobmod", &Model::mobmod, 1},
    {"capmod", &Model::capmod, 3},
    {"noimod", &Model::noimod, 1},
    {"nqsmod", &Model::nqsmod},
    {"binunit", &Model::binunit, 1},
    {"paramchk", &Model::paramchk},
    {"version", &Model::version},

    // Process.
    {"tox", &Model::tox, 1.5e-8},
    {"toxm", &Model::toxm},
    {"tnom t_measured", &Model::tnom},
    {"xj", &Model::xj, 1.5e-7},
    {"nch npeak", &Model::nch, 1.7e17},
    {"nsub", &Model::nsub, 6e16},
    {"ngate", &Model::ngate},
    {"gamma1", &Model::gamma1},
    {"gamma2", &Model::gamma2},
    {"vbx", &Model::vbx},
    {"vbm", &Model::vbm, -3},
    {"xt", &Model::xt, 1.55e-7},

    // Threshold.
    {"vth0 vtho", &Model::vth0},
    {"vfb", &Model::vfb},
    {"k1", &Model::k1},
    {"k2", &Model::k2},
    {"k3", &Model::k3, 80},
    {"k3b", &Model::k3b},
    {"w0", &Model::w0, 2.5e-6},
    {"nlx", &Model::nlx, 1.74e-7},
    {"dvt0", &Model::dvt0, 2.2},
    {"dvt1", &Model::dvt1, 0.53},
    {"dvt2", &Model::dvt2, -0.032},
    {"dvt0w", &Model::dvt0w},
    {"dvt1w", &Model::dvt1w, 5.3e6},
    {"dvt2w", &Model::dvt2w, -0.032},
    {"dsub", &Model::dsub},
    {"eta0", &Model::eta0, 0.08},
    {"etab", &Model::etab, -0.07},

    // Weak inversion.
    {"voff", &Model::voff, -0.08},
    {"nfactor", &Model::nfactor, 1},
    {"cdsc", &Model::cdsc, 2.4e-4},
    {"cdscb", &Model::cdscb},
    {"cdscd", &Model::cdscd},
    {"cit", &Model::cit},

    // Mobility, bulk charge and velocity saturation.
    {"u0", &Model::u0},
    {"ua", &Model::ua, 2.25e-9},
    {"ub", &Model::ub, 5.87e-19},
    {"uc", &Model::uc},
    {"a0", &Model::a0, 1},
    {"ags", &Model::ags},
    {"b0", &Model::b0},
    {"b1", &Model::b1},
    {"keta", &Model::keta, -0.047},
    {"vsat", &Model::vsat, 8e4},
    {"a1", &Model::a1},
    {"a2", &Model::a2, 1},
    {"delta", &Model::delta, 0.01},

    // Series resistance.
    {"rdsw", &Model::rdsw},
    {"prwg", &Model::prwg},
    {"prwb", &Model::prwb},
    {"wr", &Model::wr, 1},
    {"rsh", &Model::rsh},
    {"rd", &Model::rd},
    {"rs", &Model::rs},

    // Output resistance and substrate current.
    {"pclm", &Model::pclm, 1.3},
    {"pdiblc1", &Model::pdiblc1, 0.39},
    {"pdiblc2", &Model::pdiblc2, 0.0086},
    {"pdiblcb", &Model::pdiblcb},
    {"drout", &Model::drout, 0.56},
    {"pscbe1", &Model::pscbe1, 4.24e8},
    {"pscbe2", &Model::pscbe2, 1e-5},
    {"pvag", &Model::pvag},
    {"alpha0", &Model::alpha0},
    {"alpha1", &Model::alpha1},
    {"beta0", &Model::beta0, 30},

    // Temperature.
    {"kt1", &Model::kt1, -0.11},
    {"kt1l", &Model::kt1l},
    {"kt2", &Model::kt2, 0.022},
    {"ute", &Model::ute, -1.5},
    {"ua1", &Model::ua1, 4.31e-9},
    {"ub1", &Model::ub1, -7.61e-18},
    {"uc1", &Model::uc1},
    {"at", &Model::at, 3.3e4},
    {"prt", &Model::prt},

    // Effective size.
    {"lint ld", &Model::lint},
    {"ll", &Model::ll},
    {"lw", &Model::lw},
    {"lwl", &Model::lwl},
    {"lln", &Model::lln, 1},
    {"lwn", &Model::lwn, 1},
    {"wint wd", &Model::wint},
    {"wl", &Model::wl},
    {"ww", &Model::ww},
    {"wwl", &Model::wwl},
    {"wln", &Model::wln, 1},
    {"wwn", &Model::wwn, 1},
    {"dlc", &Model::dlc},
    {"llc", &Model::llc},
    {"lwc", &Model::lwc},
    {"lwlc", &Model::lwlc},
    {"dwc", &Model::dwc},
    {"wlc", &Model::wlc},
    {"wwc", &Model::wwc},
    {"wwlc", &Model::wwlc},
    {"dwg", &Model::dwg},
    {"dwb", &Model::dwb},

    // Charges.
    {"xpart", &Model::xpart},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    {"cgsl", &Model::cgsl},
    {"cgdl", &Model::cgdl},
    {"ckappa", &Model::ckappa, 0.6},
    {"cf", &Model::cf},
    {"clc", &Model::clc, 1e-7},
    {"cle", &Model::cle, 0.6},
    {"vfbcv", &Model::vfbcv, -1},
    {"noff", &Model::noff, 1},
    {"voffcv", &Model::voffcv},
    {"acde", &Model::acde, 1},
    {"moin", &Model::moin, 15},
    {"elm", &Model::elm, 5},

    // Junctions.
    {"js", &Model::js, 1e-4},
    {"jsw jssw", &Model::jsw},
    {"nj n", &Model::nj, 1},
    {"xti", &Model::xti, 3},
    {"ijth", &Model::ijth, 0.1},
    {"tt", &Model::tt},
    {"cj", &Model::cj, 5e-4},
    {"mj", &Model::mj, 0.5},
    {"pb", &Model::pb, 1},
    {"cjsw", &Model::cjsw, 5e-10},
    {"mjsw", &Model::mjsw, 0.33},
    {"pbsw php", &Model::pbsw, 1},
    {"cjswg", &Model::cjswg},
    {"mjswg", &Model::mjswg},
    {"pbswg", &Model::pbswg},
    {"tcj", &Model::tcj},
    {"tcjsw", &Model::tcjsw},
    {"tcjswg", &Model::tcjswg},
    {"tpb", &Model::tpb},
    {"tpbsw", &Model::tpbsw},
    {"tpbswg", &Model::tpbswg},

    // Noise.
    {"noia", &Model::noia},
    {"noib", &Model::noib},
    {"noic", &Model::noic},
    {"em", &Model::em, 4.1e7},
    {"ef", &Model::ef, 1},
    {"af", &Model::af, 1},
    {"kf", &Model::kf},

    // Of other dialects, and of part catalogues.
    {"xl", +[](Model&, ParamValue& value) { Ignore(value, "XL"); }},
    {"xw", +[](Model&, ParamValue& value) { Ignore(value, "XW"); }},
    {"acm", +[](Model&, ParamValue& value) { Ignore(value, "ACM"); }},
    {"ldif", +[](Model&, ParamValue& value) { Ignore(value, "LDIF"); }},
    {"hdif", +[](Model&, ParamValue& value) { Ignore(value, "HDIF"); }},
    {"tlev", +[](Model&, ParamValue& value) { Ignore(value, "TLEV"); }},
    {"tlevc", +[](Model&, ParamValue& value) { Ignore(value, "TLEVC"); }},
    {"cta", +[](Model&, ParamValue& value) { Ignore(value, "CTA"); }},
    {"ctp", +[](Model&, ParamValue& value) { Ignore(value, "CTP"); }},
    {"pta", +[](Model&, ParamValue& value) { Ignore(value, "PTA"); }},
    {"ptp", +[](Model&, ParamValue& value) { Ignore(value, "PTP"); }},
    {"calcacm", +[](Model&, ParamValue& value) { Ignore(value, "CALCACM"); }},
    {"sfvtflag", +[](Model&, ParamValue& value) { Ignore(value, "SFVTFLAGl"); }},
    {"vfbflag", +[](Model&, ParamValue& value) { Ignore(value, "VFBFLAG"); }},
    {"cgson12a", +[](Model&, ParamValue& value) { Ignore(value, "CGSON12A"); }},
    {"lmin lmax wmin wmax nlev gdsnoi vds ron qg", Ignored::Number},
    {"mfg", Ignored::Text},
};

// The defaults here hang on the channel type, on mobmod or on another parameter. They take the
// place of values the card leaves out, so toxm follows a tox from the card, and dsub follows drout
// even when only drout was given.
void CompleteChannel(Model& model) {
    const bool nChannel = model.polarity > 0;
    model.toxm.SetDefault(model.tox);
    model.dsub.SetDefault(model.drout);
    // The threshold is signed as on the card: 0.7 V for an n-channel device and -0.7 V for a
    // p-channel one.
    model.vth0.SetDefault(0.7 * model.polarity);
    model.u0.SetDefault(nChannel ? 0.067 : 0.025);
    // mobmod 3 uses uc as a factor on the whole field term, in 1/V, while modes 1 and 2 add uc *
    // vbseff to ua. That is why the two defaults lie many orders of magnitude apart, and why
    // changing mobmod on a card that gives uc calls for a new uc as well.
    model.uc.SetDefault(model.mobmod == 3 ? -0.0465 : -4.65e-11);
    model.uc1.SetDefault(model.mobmod == 3 ? -0.056 : -5.6e-11);
    // The trap densities differ by channel type, and noic even in sign. They matter only for
    // noimod 2 and 3, where the flicker noise is computed from oxide traps.
    model.noia.SetDefault(nChannel ? 1e20 : 9.9e18);
    model.noib.SetDefault(nChannel ? 5e4 : 2.4e3);
    model.noic.SetDefault(nChannel ? -1.4e-12 : 1.4e-12);
}

/// The size for charges is that for currents, unless the card tells them apart.
void CompleteOffsets(Model& model) {
    // Each offset falls back on its own counterpart, so a card may give dlc alone and still have
    // llc follow ll. This must run before CompleteCapacitances, which reads dwc.
    model.dlc.SetDefault(model.lint);
    model.llc.SetDefault(model.ll);
    model.lwc.SetDefault(model.lw);
    model.lwlc.SetDefault(model.lwl);
    model.dwc.SetDefault(model.wint);
    model.wlc.SetDefault(model.wl);
    model.wwc.SetDefault(model.ww);
    model.wwlc.SetDefault(model.wwl);
}

// Needs cox and the charge offsets, so it comes last. All of these are capacitances per length of
// edge, apart from the grading coefficient and the potential at the end.
void CompleteCapacitances(Model& model) {
    constexpr Real kGateThickness = 4e-7;
    // The fringing field between the gate's side wall and the source or drain. For a tox of 1.5e-8
    // the logarithm is ln(27.7), about 3.32, which gives roughly 7.3e-11 F/m; a thinner oxide
    // raises it only slowly.
    model.cf.SetDefault(2 * kOxidePermittivity / kPi * std::log(1 + kGateThickness / model.tox));
    model.cgdo.SetDefault(DefaultOverlapCapacitance(model, model.cgdl));
    model.cgso.SetDefault(DefaultOverlapCapacitance(model, model.cgsl));
    // The gate overlaps the bulk on both sides of the channel, hence the factor of two. With dwc =
    // 1e-8 and cox = 2.3e-3 this is 4.6e-11 F/m, and with dwc = 0 it is zero.
    model.cgbo.SetDefault(2 * model.dwc * model.cox);
    // The side wall under the gate is treated like the rest of the perimeter, one parameter at a
    // time: a card that gives only cjswg still takes mjswg and pbswg from mjsw and pbsw.
    model.cjswg.SetDefault(model.cjsw);
    model.mjswg.SetDefault(model.mjsw);
    model.pbswg.SetDefault(model.pbsw);
}

}  // namespace

// The table has static storage, so the result may refer to it for as long as the program runs.
ParamTable<Bsim3Model> Bsim3ModelParams() {
    return kParams;
}

// Call this once the card has been read in full: it cannot tell a parameter still to come from one
// left out.
void CompleteModel(Bsim3Model& model, Real nominalTemperature) {
    // Bsim3Charges treats every capmod other than 0, 1 and 2 as 3, so an unknown number has to be
    // refused here or it would silently select that model.
    RequireParameter(model.capmod >= 0 && model.capmod <= 3, model, "capmod", "0, 1, 2 or 3");
    // noimod packs two choices into one number. 2 and 4 take the thermal noise from the inversion
    // charge, and 1 and 4 take the simple flicker noise; reports.cpp tests for these pairs.
    RequireParameter(model.noimod >= 1 && model.noimod <= 4, model, "noimod", "1, 2, 3 or 4");
    // The checks and their messages take doping per cubic centimetre, so the values are brought
    // into line before anything reads them. The limit for the gate is higher, as gates are doped
    // far more heavily than channels.
    NormalizeDoping(model.nch, 1e20);
    NormalizeDoping(model.ngate, 1e23);
    model.tnom.SetDefault(nominalTemperature);
    // Set before the Complete functions because the gate-to-bulk default uses it. A tox of 1.5e-8
    // m gives about 2.3e-3 F/m².
    model.cox = kOxidePermittivity / model.tox;
    CompleteChannel(model);
    CompleteOffsets(model);
    CompleteCapacitances(model);
}

}  // namespace vorna::VORNA_SOLVER::bsim
