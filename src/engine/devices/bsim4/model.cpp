/*
 * Ties the parameter names of a BSIM4 model card to the members of Bsim4Model, then fills in what
 * the card left out. Defaults that are plain constants stand in the parameter table itself, while
 * those that depend on the channel type, on a selector or on another parameter are worked out by
 * CompleteModel once the card has been read. CompleteModel settles the type and the selectors
 * first, because later defaults branch on them, and then hands over to one helper for each group
 * of parameters. Within a group, a value that others copy has to be completed before them.
 */
#include "engine/devices/bsim4/model.h"

#include "engine/devices/bsim/shared/sizes.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Model = Bsim4Model;

/// A flag with the value 0 leaves the channel type as it is.
template <int kType>
void SetType(Model& model, ParamValue& value) {
    // Stays false unless the card's value turns it on, so that "pmos=0" gives no type at all; if
    // nothing else on the card does, CompleteModel then settles on 1, the n-channel.
    bool flag = false;
    value.ReadInto(flag);
    if (flag) model.type.Give(kType);
}

// Each row ties a name to a member, with a constant default as an optional third item. A name with
// two spellings lists both, parted by a space, as for vth0. Many rows without a constant get their
// default in CompleteModel instead: toxp follows toxe, and vth0 depends on the channel type. A
// constant added here for such a row would compete with the derived one. The selectors carry none
// either, since kSelectors holds theirs.
constexpr Param<Model> kParams[] = {
    {"nmos", SetType<1>},
    {"pmos", SetType<-1>},

    // Selectors.
    {"mobmod", &Model::mobmod},
    {"capmod", &Model::capmod},
    {"diomod", &Model::diomod},
    {"trnqsmod", &Model::trnqsmod},
    {"acnqsmod", &Model::acnqsmod},
    {"fnoimod", &Model::fnoimod},
    {"tnoimod", &Model::tnoimod},
    {"rdsmod", &Model::rdsmod},
    {"rbodymod", &Model::rbodymod},
    {"rgatemod", &Model::rgatemod},
    {"permod", &Model::permod},
    {"geomod", &Model::geomod},
    {"igcmod", &Model::igcmod},
    {"igbmod", &Model::igbmod},
    {"tempmod", &Model::tempmod},
    {"binunit", &Model::binunit},
    {"paramchk", &Model::paramchk},
    {"version", &Model::version},

    {"toxe", &Model::toxe, 3e-09},
    {"toxp", &Model::toxp},
    {"toxm", &Model::toxm},
    {"dtox", &Model::dtox},
    {"epsrox", &Model::epsrox, 3.9},
    {"toxref", &Model::toxref, 3e-09},
    {"tnom", &Model::tnom},
    {"xj", &Model::xj, 1.5e-07},
    {"nsub", &Model::nsub, 6e+16},
    {"ndep", &Model::ndep, 1.7e+17},
    {"nsd", &Model::nsd, 1e+20},
    {"phin", &Model::phin},
    {"ngate", &Model::ngate},
    {"gamma1", &Model::gamma1},
    {"gamma2", &Model::gamma2},
    {"vbx", &Model::vbx},
    {"vbm", &Model::vbm, -3},
    {"xt", &Model::xt, 1.55e-07},
    {"vth0 vtho", &Model::vth0},
    {"vfb", &Model::vfb},
    {"k1", &Model::k1},
    {"k2", &Model::k2},
    {"k3", &Model::k3, 80},
    {"k3b", &Model::k3b},
    {"w0", &Model::w0, 2.5e-06},
    {"lpe0", &Model::lpe0, 1.74e-07},
    {"lpeb", &Model::lpeb},
    {"dvtp0", &Model::dvtp0},
    {"dvtp1", &Model::dvtp1},
    {"dvt0", &Model::dvt0, 2.2},
    {"dvt1", &Model::dvt1, 0.53},
    {"dvt2", &Model::dvt2, -0.032},
    {"dvt0w", &Model::dvt0w},
    {"dvt1w", &Model::dvt1w, 5300000.0},
    {"dvt2w", &Model::dvt2w, -0.032},
    {"dsub", &Model::dsub},
    {"eta0", &Model::eta0, 0.08},
    {"etab", &Model::etab, -0.07},
    {"kt1", &Model::kt1, -0.11},
    {"kt1l", &Model::kt1l},
    {"kt2", &Model::kt2, 0.022},
    {"voff", &Model::voff, -0.08},
    {"minv", &Model::minv},
    {"nfactor", &Model::nfactor, 1},
    {"cdsc", &Model::cdsc, 0.00024},
    {"cdscb", &Model::cdscb},
    {"cdscd", &Model::cdscd},
    {"cit", &Model::cit},
    {"voffl", &Model::voffl},
    {"u0", &Model::u0},
    {"ua", &Model::ua},
    {"ub", &Model::ub, 1e-19},
    {"uc", &Model::uc},
    {"eu", &Model::eu},
    {"ute", &Model::ute, -1.5},
    {"ua1", &Model::ua1, 1e-09},
    {"ub1", &Model::ub1, -1e-18},
    {"uc1", &Model::uc1},
    {"a0", &Model::a0, 1},
    {"ags", &Model::ags},
    {"b0", &Model::b0},
    {"b1", &Model::b1},
    {"keta", &Model::keta, -0.047},
    {"vsat", &Model::vsat, 80000.0},
    {"at", &Model::at, 33000.0},
    {"a1", &Model::a1},
    {"a2", &Model::a2, 1},
    {"delta", &Model::delta, 0.01},
    {"lambda", &Model::lambda},
    {"vtl", &Model::vtl, 200000.0},
    {"xn", &Model::xn, 3},
    {"lc", &Model::lc, 5e-09},
    {"rdsw", &Model::rdsw, 200},
    {"rsw", &Model::rsw, 100},
    {"rdw", &Model::rdw, 100},
    {"prwg", &Model::prwg, 1},
    {"prwb", &Model::prwb},
    {"prt", &Model::prt},
    {"wr", &Model::wr, 1},
    {"dwg", &Model::dwg},
    {"dwb", &Model::dwb},
    {"rdswmin", &Model::rdswmin},
    {"rdwmin", &Model::rdwmin},
    {"rswmin", &Model::rswmin},
    {"rsh", &Model::rsh},
    {"pclm", &Model::pclm, 1.3},
    {"pdiblc1", &Model::pdiblc1, 0.39},
    {"pdiblc2", &Model::pdiblc2, 0.0086},
    {"pdiblcb", &Model::pdiblcb},
    {"drout", &Model::drout, 0.56},
    {"fprout", &Model::fprout},
    {"pdits", &Model::pdits},
    {"pditsd", &Model::pditsd},
    {"pscbe1", &Model::pscbe1, 424000000.0},
    {"pscbe2", &Model::pscbe2, 1e-05},
    {"pvag", &Model::pvag},
    {"pditsl", &Model::pditsl},
    {"alpha0", &Model::alpha0},
    {"alpha1", &Model::alpha1},
    {"beta0", &Model::beta0, 30},
    {"agidl", &Model::agidl},
    {"bgidl", &Model::bgidl, 2300000000.0},
    {"cgidl", &Model::cgidl, 0.5},
    {"egidl", &Model::egidl, 0.8},
    {"aigc", &Model::aigc},
    {"bigc", &Model::bigc},
    {"cigc", &Model::cigc},
    {"aigsd", &Model::aigsd},
    {"bigsd", &Model::bigsd},
    {"cigsd", &Model::cigsd},
    {"aigbacc", &Model::aigbacc, 0.0136},
    {"bigbacc", &Model::bigbacc, 0.00171},
    {"cigbacc", &Model::cigbacc, 0.075},
    {"aigbinv", &Model::aigbinv, 0.0111},
    {"bigbinv", &Model::bigbinv, 0.000949},
    {"cigbinv", &Model::cigbinv, 0.006},
    {"nigc", &Model::nigc, 1},
    {"nigbacc", &Model::nigbacc, 1},
    {"nigbinv", &Model::nigbinv, 3},
    {"ntox", &Model::ntox, 1},
    {"eigbinv", &Model::eigbinv, 1.1},
    {"pigcd", &Model::pigcd, 1},
    {"poxedge", &Model::poxedge, 1},
    {"vfbsdoff", &Model::vfbsdoff},
    {"xrcrg1", &Model::xrcrg1, 12},
    {"xrcrg2", &Model::xrcrg2, 1},
    {"rshg", &Model::rshg, 0.1},
    {"ngcon", &Model::ngcon, 1},
    {"xgw", &Model::xgw},
    {"xgl", &Model::xgl},
    {"rbdb", &Model::rbdb, 50},
    {"rbsb", &Model::rbsb, 50},
    {"rbpb", &Model::rbpb, 50},
    {"rbps", &Model::rbps, 50},
    {"rbpd", &Model::rbpd, 50},
    {"gbmin", &Model::gbmin, 1e-12},
    {"lint", &Model::lint},
    {"ll", &Model::ll},
    {"lln", &Model::lln, 1},
    {"lw", &Model::lw},
    {"lwn", &Model::lwn, 1},
    {"lwl", &Model::lwl},
    {"wint", &Model::wint},
    {"wl", &Model::wl},
    {"wln", &Model::wln, 1},
    {"ww", &Model::ww},
    {"wwn", &Model::wwn, 1},
    {"wwl", &Model::wwl},
    {"llc", &Model::llc},
    {"lwc", &Model::lwc},
    {"lwlc", &Model::lwlc},
    {"wlc", &Model::wlc},
    {"wwc", &Model::wwc},
    {"wwlc", &Model::wwlc},
    {"dlc", &Model::dlc},
    {"dwc", &Model::dwc},
    {"dlcig", &Model::dlcig},
    {"dwj", &Model::dwj},
    {"xl", &Model::xl},
    {"xw", &Model::xw},
    {"lintnoi", &Model::lintnoi},
    {"dmcg", &Model::dmcg},
    {"dmdg", &Model::dmdg},
    {"dmcgt", &Model::dmcgt},
    {"dmci", &Model::dmci},
    {"xpart", &Model::xpart},
    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    {"cgsl", &Model::cgsl},
    {"cgdl", &Model::cgdl},
    {"ckappas", &Model::ckappas, 0.6},
    {"ckappad", &Model::ckappad},
    {"cf", &Model::cf},
    {"clc", &Model::clc, 1e-07},
    {"cle", &Model::cle, 0.6},
    {"vfbcv", &Model::vfbcv, -1},
    {"noff", &Model::noff, 1},
    {"voffcv", &Model::voffcv},
    {"acde", &Model::acde, 1},
    {"moin", &Model::moin, 15},
    {"jss", &Model::jss, 0.0001},
    {"jsws", &Model::jsws},
    {"jswgs", &Model::jswgs},
    {"pbs", &Model::pbs, 1},
    {"njs", &Model::njs, 1},
    {"xtis", &Model::xtis, 3},
    {"mjs", &Model::mjs, 0.5},
    {"pbsws", &Model::pbsws, 1},
    {"mjsws", &Model::mjsws, 0.33},
    {"cjs", &Model::cjs, 0.0005},
    {"cjsws", &Model::cjsws, 5e-10},
    {"pbswgs", &Model::pbswgs},
    {"mjswgs", &Model::mjswgs},
    {"cjswgs", &Model::cjswgs},
    {"jsd", &Model::jsd},
    {"jswd", &Model::jswd},
    {"jswgd", &Model::jswgd},
    {"pbd", &Model::pbd},
    {"njd", &Model::njd},
    {"xtid", &Model::xtid},
    {"mjd", &Model::mjd},
    {"pbswd", &Model::pbswd},
    {"mjswd", &Model::mjswd},
    {"pbswgd", &Model::pbswgd},
    {"mjswgd", &Model::mjswgd},
    {"cjd", &Model::cjd},
    {"cjswd", &Model::cjswd},
    {"cjswgd", &Model::cjswgd},
    {"tpb", &Model::tpb},
    {"tcj", &Model::tcj},
    {"tpbsw", &Model::tpbsw},
    {"tcjsw", &Model::tcjsw},
    {"tpbswg", &Model::tpbswg},
    {"tcjswg", &Model::tcjswg},
    {"ijthsfwd", &Model::ijthsfwd, 0.1},
    {"ijthsrev", &Model::ijthsrev, 0.1},
    {"xjbvs", &Model::xjbvs, 1},
    {"bvs", &Model::bvs, 10},
    {"ijthdfwd", &Model::ijthdfwd},
    {"ijthdrev", &Model::ijthdrev},
    {"xjbvd", &Model::xjbvd},
    {"bvd", &Model::bvd},
    {"jtss", &Model::jtss},
    {"jtssws", &Model::jtssws},
    {"jtsswgs", &Model::jtsswgs},
    {"njts", &Model::njts, 20},
    {"njtssw", &Model::njtssw, 20},
    {"njtsswg", &Model::njtsswg, 20},
    {"xtss", &Model::xtss, 0.02},
    {"xtssws", &Model::xtssws, 0.02},
    {"xtsswgs", &Model::xtsswgs, 0.02},
    {"tnjts", &Model::tnjts},
    {"tnjtssw", &Model::tnjtssw},
    {"tnjtsswg", &Model::tnjtsswg},
    {"vtss", &Model::vtss, 10},
    {"vtssws", &Model::vtssws, 10},
    {"vtsswgs", &Model::vtsswgs, 10},
    {"jtsd", &Model::jtsd},
    {"jtsswd", &Model::jtsswd},
    {"jtsswgd", &Model::jtsswgd},
    {"xtsd", &Model::xtsd},
    {"xtsswd", &Model::xtsswd},
    {"xtsswgd", &Model::xtsswgd},
    {"vtsd", &Model::vtsd},
    {"vtsswd", &Model::vtsswd},
    {"vtsswgd", &Model::vtsswgd},
    {"saref", &Model::saref, 1e-06},
    {"sbref", &Model::sbref, 1e-06},
    {"wlod", &Model::wlod},
    {"ku0", &Model::ku0},
    {"kvsat", &Model::kvsat},
    {"kvth0", &Model::kvth0},
    {"tku0", &Model::tku0},
    {"llodku0", &Model::llodku0},
    {"wlodku0", &Model::wlodku0},
    {"llodvth", &Model::llodvth},
    {"wlodvth", &Model::wlodvth},
    {"lku0", &Model::lku0},
    {"wku0", &Model::wku0},
    {"pku0", &Model::pku0},
    {"lkvth0", &Model::lkvth0},
    {"wkvth0", &Model::wkvth0},
    {"pkvth0", &Model::pkvth0},
    {"stk2", &Model::stk2},
    {"lodk2", &Model::lodk2, 1},
    {"steta0", &Model::steta0},
    {"lodeta0", &Model::lodeta0, 1},
    {"noia", &Model::noia},
    {"noib", &Model::noib},
    {"noic", &Model::noic, 8.75},
    {"em", &Model::em, 41000000.0},
    {"ef", &Model::ef, 1},
    {"af", &Model::af, 1},
    {"kf", &Model::kf},
    {"tnoia", &Model::tnoia, 1.5},
    {"tnoib", &Model::tnoib, 3.5},
    {"rnoia", &Model::rnoia, 0.577},
    {"rnoib", &Model::rnoib, 0.37},
    {"ntnoi", &Model::ntnoi, 1},

    // Read by the netlist itself to choose among size bins, and catalogue values for part lists.
    {"lmin lmax wmin wmax vds ron qg", Ignored::Number},
    {"mfg", Ignored::Text},
};

// The rule for one integer selector: what it becomes when the card omits it, and which values the
// card may choose. Holding a pointer to the member lets one loop treat them all alike.
struct Selector {
    Given<int> Model::*member;
    // Used both for a selector that was not given and for one given out of range.
    int defaultValue;
    int highest;  ///< values from 0 to this are allowed; none other than these when negative
    // Logged only when a given value is replaced. It may be null only where `highest` is negative,
    // since no value is ever replaced there.
    const char* warning;
};

// The warnings come out in the order of these rows. Not every default is 0: diomod, permod and
// fnoimod fall back to 1 and capmod to 2, and each warning spells out the number, so the two have
// to be changed together. binunit, paramchk and geomod take whatever integer the card gives.
constexpr Selector kSelectors[] = {
    {&Model::mobmod, 0, 2, "Warning: mobMod has been set to its default value: 0.\n"},
    {&Model::binunit, 1, -1, nullptr},
    {&Model::paramchk, 1, -1, nullptr},
    {&Model::diomod, 1, 2, "Warning: dioMod has been set to its default value: 1.\n"},
    {&Model::capmod, 2, 2, "Warning: capMod has been set to its default value: 2.\n"},
    {&Model::rdsmod, 0, 1, "Warning: rdsMod has been set to its default value: 0.\n"},
    {&Model::rbodymod, 0, 1, "Warning: rbodyMod has been set to its default value: 0.\n"},
    {&Model::rgatemod, 0, 3, "Warning: rgateMod has been set to its default value: 0.\n"},
    {&Model::permod, 1, 1, "Warning: perMod has been set to its default value: 1.\n"},
    {&Model::geomod, 0, -1, nullptr},
    {&Model::fnoimod, 1, 1, "Warning: fnoiMod has been set to its default value: 1.\n"},
    {&Model::tnoimod, 0, 1, "Warning: tnoiMod has been set to its default value: 0.\n"},
    {&Model::trnqsmod, 0, 1, "Warning: trnqsMod has been set to its default value: 0.\n"},
    {&Model::acnqsmod, 0, 1, "Warning: acnqsMod has been set to its default value: 0.\n"},
    {&Model::igcmod, 0, 1, "Warning: igcMod has been set to its default value: 0.\n"},
    {&Model::igbmod, 0, 1, "Warning: igbMod has been set to its default value: 0.\n"},
    {&Model::tempmod, 0, 1, "Warning: tempMod has been set to its default value: 0.\n"},
};

// Leaves every selector listed in kSelectors either at its default or at a value that its row
// allows, so that later code can branch on it without checking the range again.
void CompleteSelectors(Model& model, RunLog& log) {
    for (const auto& [member, defaultValue, highest, warning] : kSelectors) {
        Given<int>& selector = model.*member;
        // An omitted selector takes its default silently; only a bad value on the card is worth a
        // warning.
        if (!selector.given) {
            selector.value = defaultValue;
        } else if (highest >= 0 && (selector < 0 || selector > highest)) {
            // Overwrites the value directly, because a default offered the usual way is meant for
            // parameters that the card left out, and this one was given. With a highest value of
            // 3, rgatemod=4 and rgatemod=-1 both become 0, while geomod=-1 passes, its row having
            // no limit. The `given` flag is not touched, so it still tells that the card named the
            // selector.
            selector.value = defaultValue;
            log.LogPrintf(warning);
        }
    }
}

/// The defaults that differ between n- and p-channel devices, or follow the mobility model.
void CompleteChannel(Model& model) {
    // Relies on the type having been completed already: a card that names neither channel gets the
    // n-channel values below.
    const bool n = model.type > 0;
    model.vth0.SetDefault(n ? 0.7 : -0.7);
    model.u0.SetDefault(n ? 0.067 : 0.025);
    model.eu.SetDefault(n ? 1.67 : 1.0);
    // mobmod is within 0 to 2 by now. A card with mobmod=7 was reset to 0, and so gets 1e-9 here.
    model.ua.SetDefault(model.mobmod == 2 ? 1e-15 : 1e-9);
    // With mobmod 1 the coefficient is a factor of 1e9 larger than with the others, and the same
    // holds for uc1 below. A default taken for the wrong mobility model would be off by that
    // factor.
    model.uc.SetDefault(model.mobmod == 1 ? -0.0465 : -0.0465e-9);
    model.uc1.SetDefault(model.mobmod == 1 ? -0.056 : -0.056e-9);
    // The two tunnelling parameters of each pair, aigc and aigsd here, share a default but are
    // completed separately, so a card that gives only one of them leaves the other at the default.
    for (Binned Model::*a : {&Model::aigc, &Model::aigsd})
        (model.*a).SetDefault(n ? 1.36e-2 : 9.8e-3);
    for (Binned Model::*b : {&Model::bigc, &Model::bigsd})
        (model.*b).SetDefault(n ? 1.71e-3 : 7.59e-4);
    for (Binned Model::*c : {&Model::cigc, &Model::cigsd}) (model.*c).SetDefault(n ? 0.075 : 0.03);
    model.noia.SetDefault(n ? 6.25e41 : 6.188e40);
    model.noib.SetDefault(n ? 3.125e26 : 1.5e25);
}

/// The size for charges, for the gate's tunnelling and for the junctions is that for currents,
/// unless the card tells them apart.
void CompleteOffsets(Model& model) {
    // These copy whatever the current's parameters hold by now, be it from the card or from the
    // table: a card with lint=1e-8 and no dlc or dlcig gets 1e-8 for all three.
    model.llc.SetDefault(model.ll);
    model.lwc.SetDefault(model.lw);
    model.lwlc.SetDefault(model.lwl);
    model.wlc.SetDefault(model.wl);
    model.wwc.SetDefault(model.ww);
    model.wwlc.SetDefault(model.wwl);
    model.dlc.SetDefault(model.lint);
    model.dlcig.SetDefault(model.lint);
    model.dwc.SetDefault(model.wint);
    // Has to follow the line for dwc, whose completed value it copies. With wint=1e-8 alone, both
    // dwc and dwj become 1e-8; with dwc=2e-8 given as well, dwj becomes 2e-8.
    model.dwj.SetDefault(model.dwc);
    model.dmci.SetDefault(model.dmcg);
}

/// The drain's junction is the source's, unless the card tells them apart.
void CompleteJunctions(Model& model) {
    // The gate-side sidewall values of the source come first, because the list below copies them
    // for the drain. With only pbsws=0.8 on the card, pbswgs becomes 0.8 here, and pbswd and
    // pbswgd then take 0.8 too.
    model.pbswgs.SetDefault(model.pbsws);
    model.mjswgs.SetDefault(model.mjsws);
    model.cjswgs.SetDefault(model.cjsws);
    // Each pair holds a number, not a reference: the source's values are read as this list is
    // built, so a change made to them after it would not reach the drain.
    const std::pair<Given<Real> Model::*, Real> drainSide[] = {
        {&Model::jsd, model.jss},           {&Model::jswd, model.jsws},
        {&Model::jswgd, model.jswgs},       {&Model::pbd, model.pbs},
        {&Model::njd, model.njs},           {&Model::xtid, model.xtis},
        {&Model::mjd, model.mjs},           {&Model::pbswd, model.pbsws},
        {&Model::mjswd, model.mjsws},       {&Model::pbswgd, model.pbswgs},
        {&Model::mjswgd, model.mjswgs},     {&Model::cjd, model.cjs},
        {&Model::cjswd, model.cjsws},       {&Model::cjswgd, model.cjswgs},
        {&Model::ijthdfwd, model.ijthsfwd}, {&Model::ijthdrev, model.ijthsrev},
        {&Model::xjbvd, model.xjbvs},       {&Model::bvd, model.bvs},
        {&Model::jtsd, model.jtss},         {&Model::jtsswd, model.jtssws},
        {&Model::jtsswgd, model.jtsswgs},   {&Model::xtsd, model.xtss},
        {&Model::xtsswd, model.xtssws},     {&Model::xtsswgd, model.xtsswgs},
        {&Model::vtsd, model.vtss},         {&Model::vtsswd, model.vtssws},
        {&Model::vtsswgd, model.vtsswgs}};
    // Goes parameter by parameter, so a card may give cjd alone and still have the rest of the
    // drain's junction follow the source's.
    for (const auto& [member, source] : drainSide) (model.*member).SetDefault(source);
}

}  // namespace

// The array has static storage, so the table's rows last as long as the program runs.
ParamTable<Bsim4Model> Bsim4ModelParams() {
    return kParams;
}

// Meant to run after the card's parameters have been read, since what is missing can only be told
// then. `nominalTemperature` serves models whose card gives no tnom of its own.
void CompleteModel(Bsim4Model& model, Real nominalTemperature, RunLog& log) {
    // Comes before CompleteChannel, which tests the sign of the type.
    model.type.SetDefault(1);
    // Must also precede CompleteChannel, which chooses the defaults of ua, uc and uc1 by mobmod.
    CompleteSelectors(model, log);
    if (model.version.empty()) model.version = "4.4.0";
    // The limit for ndep is a thousand times lower than that for nsd and ngate, in step with the
    // table's defaults, 1.7e17 for ndep against 1e20 for nsd.
    NormalizeDoping(model.ndep, 1e20);
    NormalizeDoping(model.nsd, 1e23);
    NormalizeDoping(model.ngate, 1e23);
    model.tnom.SetDefault(nominalTemperature);
    // Both thicknesses follow the completed toxe: 3e-9 when the card gives none of the three.
    model.toxp.SetDefault(model.toxe);
    model.toxm.SetDefault(model.toxe);
    model.dsub.SetDefault(model.drout);
    model.ckappad.SetDefault(model.ckappas);
    // Twice the vacuum permittivity over pi, about 5.64e-12 F/m.
    constexpr Real kFringeFactor = 2 * 8.85418e-12 / 3.141592654;
    // With the default epsrox of 3.9 and toxe of 3e-9, the logarithm is ln(134.3), about 4.90, and
    // cf comes to about 1.08e-10 F/m. The expression is evaluated even when the card gives cf, and
    // needs a toxe other than zero to be finite.
    model.cf.SetDefault(kFringeFactor * model.epsrox * std::log(1 + 4e-7 / model.toxe));
    // These three touch separate groups of parameters and read nothing from one another, so only
    // their place after the type and the selectors matters, and that only for the first.
    CompleteChannel(model);
    CompleteOffsets(model);
    CompleteJunctions(model);
}

}  // namespace vorna::VORNA_SOLVER::bsim
