/*
 * Reads the parameters of a BJT model card and settles them for the transistor's equations. A
 * table ties each card name, with its aliases, to a field or a handler, often with a default. Once
 * the card is read, Complete fills in the values that depend on others, corrects two that are out
 * of range, and then checks what the equations divide by.
 */
#include "engine/devices/semiconductor/bipolar/bipolar_model.h"

#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {
namespace {

// Each type word sets both fields, so a later word wholly replaces an earlier one: `lpnp` and then
// `npn` leaves polarity 1 and lateral false.
template <int Polarity, bool Lateral>
void SetType(BipolarModel& model, ParamValue& value) {
    SkipValue(Ignored::Flag, value);
    model.polarity = Polarity;
    model.lateral = Lateral;
}

void IgnoreSubs(BipolarModel&, ParamValue& value) {
    value.Number();
    value.Log().LogPrintf("Ignoring BJT parameter SUBS\n");
}

// `ibe`, `ibc`, `rbm` and `cn` have no default here because theirs depend on other parameters;
// SettleDefaults supplies them.
constexpr Param<BipolarModel> kParams[] = {
    {"npn", SetType<1, false>},
    {"pnp", SetType<-1, false>},
    {"lnpn", SetType<1, true>},
    {"lpnp", SetType<-1, true>},

    {"is", &BipolarModel::is, 1e-16},
    {"ibe", &BipolarModel::ibe},
    {"ibc", &BipolarModel::ibc},
    {"bf", &BipolarModel::bf, 100},
    {"nf", &BipolarModel::nf, 1},
    {"vaf va", &BipolarModel::vaf},
    {"ikf ik", &BipolarModel::ikf},
    {"ise c2", &BipolarModel::ise},
    {"ne", &BipolarModel::ne, 1.5},
    {"br", &BipolarModel::br, 1},
    {"nr", &BipolarModel::nr, 1},
    {"var vb", &BipolarModel::var},
    {"ikr", &BipolarModel::ikr},
    {"isc c4", &BipolarModel::isc},
    {"nc", &BipolarModel::nc, 2},
    {"nk", &BipolarModel::nk, 0.5},

    {"rb", &BipolarModel::rb},
    {"irb", &BipolarModel::irb},
    {"rbm", &BipolarModel::rbm},
    {"re", &BipolarModel::re},
    {"rc", &BipolarModel::rc},

    {"cje", &BipolarModel::cje},
    {"vje pe", &BipolarModel::vje, 0.75},
    {"mje me", &BipolarModel::mje, 0.33},
    {"cjc", &BipolarModel::cjc},
    {"vjc pc", &BipolarModel::vjc, 0.75},
    {"mjc mc", &BipolarModel::mjc, 0.33},
    {"xcjc", &BipolarModel::xcjc, 1},
    {"xcjc2", &BipolarModel::xcjc2},
    {"fc", &BipolarModel::fc, 0.5},
    {"tf", &BipolarModel::tf},
    {"xtf", &BipolarModel::xtf},
    {"vtf", &BipolarModel::vtf},
    {"itf", &BipolarModel::itf},
    {"ptf", &BipolarModel::ptf},
    {"tr", &BipolarModel::tr},

    {"iss", &BipolarModel::iss},
    {"ns", &BipolarModel::ns, 1},
    {"cjs ccs", &BipolarModel::cjs},
    {"vjs ps", &BipolarModel::vjs, 0.75},
    {"mjs ms", &BipolarModel::mjs},

    {"rco", &BipolarModel::rco},
    {"vo", &BipolarModel::vo, 10},
    {"gamma", &BipolarModel::gamma, 1e-11},
    {"qco", &BipolarModel::qco},
    {"quasimod", &BipolarModel::quasimod},
    {"vg", &BipolarModel::vg, 1.206},
    {"cn", &BipolarModel::cn},

    {"eg", &BipolarModel::eg, 1.11},
    {"xti pt", &BipolarModel::xti, 3},
    {"xtb", &BipolarModel::xtb},
    {"tre1", &BipolarModel::tre1},
    {"tre2", &BipolarModel::tre2},
    {"trb1", &BipolarModel::trb1},
    {"trb2", &BipolarModel::trb2},
    {"trc1", &BipolarModel::trc1},
    {"trc2", &BipolarModel::trc2},
    {"trm1", &BipolarModel::trm1},
    {"trm2", &BipolarModel::trm2},

    {"kf", &BipolarModel::kf},
    {"af", &BipolarModel::af, 1},

    {"subs", IgnoreSubs},
    // The epitaxial current takes `vo` as given, so its temperature exponent "d" changes nothing.
    {"d vceo icrating", Ignored::Number},
    {"mfg", Ignored::Text},
};

/// Small-signal runs take their terminal currents from the series resistances.
void EnsureSeriesResistances(BipolarModel& model) {
    // Only an exact 0 is replaced, by one milliohm; a given value stays, however small.
    for (Real* resistance : {&model.rc, &model.rb, &model.re}) {
        if (*resistance == 0) *resistance = 1e-3;
    }
}

void SettleDefaults(BipolarModel& model) {
    constexpr Real kSmallestMultipleOfIs = 0.99999999;
    // These two parameters have a double meaning: from about 1 upwards they are multiples of `is`,
    // below that they are currents. With `is` at 1e-16, an `ise` of 2 becomes 2e-16, while 1e-13
    // stays as it is.
    for (Real* leakage : {&model.ise, &model.isc}) {
        if (*leakage >= kSmallestMultipleOfIs) *leakage *= model.is;
    }
    model.ibe.SetDefault(model.is);
    model.ibc.SetDefault(model.is);
    // With `rbm` equal to `rb`, the part of the base resistance that varies with bias is zero
    // unless their temperature coefficients differ.
    model.rbm.SetDefault(model.rb);
    model.cn.SetDefault(model.polarity > 0 ? 2.42 : 2.2);
    // Later code reads the share from `xcjc` alone, so a split given by `xcjc2` must overwrite it.
    // An `xcjc2` of 0.7 leaves 0.3 of `cjc` for the outer junction.
    if (model.SplitsToOuterCollector()) model.xcjc = model.xcjc2;
}

void CorrectValues(BipolarModel& model, Circuit& circuit) {
    constexpr Real kLargestFc = 0.9999;
    // A negative phase would make ExcessDelay negative, and a transient run cannot look ahead in
    // time. Other analyses keep the value.
    if (model.ptf < 0 && circuit.analysis == AnalysisKind::Transient) {
        circuit.log.LogErrorPrintf(
            "BJT model %s: PTF(excess phase)=%g Negative values aren't allowed in .tran analysis.  "
            "Clearing to zero.\n",
            model.name, model.ptf);
        model.ptf = 0;
    }
    // The usual depletion formula divides by powers of 1 - fc beyond the forward corner, so `fc`
    // has to stay below 1.
    if (model.fc > kLargestFc) {
        circuit.log.LogErrorPrintf("BJT model %s, parameter Fc limited to 0.9999\n", model.name);
        model.fc = kLargestFc;
    }
}

}  // namespace

void BipolarModel::Complete(Circuit& circuit) {
    // This precedes SettleDefaults so that an `rbm` not given takes over the raised `rb`, 1e-3
    // instead of 0.
    if (circuit.IsSmallSignalAnalysis()) EnsureSeriesResistances(*this);
    // Clearing the capacitances before the checks also exempts their junction potentials. The
    // transit times `tf` and `tr` still store charge.
    if (!circuit.options.hacks.semiconductorCapacitance) cje = cjc = cjs = 0;
    SettleDefaults(*this);
    CorrectValues(*this, circuit);
    // GummelPoon inverts both gains and divides by `vo`. A potential, or `vo`, is checked only
    // where the capacitance or layer that uses it is present.
    RequireParameter(bf != 0, *this, "bf", "nonzero");
    RequireParameter(br != 0, *this, "br", "nonzero");
    RequireParameter(cje == 0 || vje > 0, *this, "vje", "positive");
    RequireParameter(cjc == 0 || vjc > 0, *this, "vjc", "positive");
    RequireParameter(cjs == 0 || vjs > 0, *this, "vjs", "positive");
    RequireParameter(rco == 0 || vo > 0, *this, "vo", "positive");
}

ParamTable<BipolarModel> BipolarModelParams() {
    return {kParams, kModelTemperatureParams<BipolarModel>};
}

}  // namespace vorna::VORNA_SOLVER
