/*
 * Maps the names on a model card to fields of `EkvModel`, fills in and limits what was read, and
 * scales the result from the nominal temperature to another one. `CompleteModel` changes the card
 * in place and has to come before `AtTemperature`, which divides by `pb` and relies on the final
 * sign of `tcv`. `AtTemperature` leaves the card as it is and returns new values.
 */
#include "engine/devices/bsim/ekv/model.h"

#include <cmath>

namespace vorna::VORNA_SOLVER::ekv {
namespace {

using Model = EkvModel;

/// A polarity flag counts only with a nonzero value.
template <int kPolarity>
void SetPolarity(Model& model, ParamValue& value) {
    // A zero flag leaves the polarity as it was: "pmos=0" after "pmos=1" still gives -1. Of two
    // nonzero flags, the one read last wins.
    bool on = false;
    value.ReadInto(on);
    if (on) model.polarity = kPolarity;
}

constexpr Param<Model> kParams[] = {
    {"nmos", &SetPolarity<1>},
    {"pmos", &SetPolarity<-1>},
    {"tnom", &Model::tnom},

    {"ekvint", &Model::ekvint},
    {"vto", &Model::vto},
    {"kp", &Model::kp, 5e-5},
    {"gamma", &Model::gamma, 1},
    {"phi", &Model::phi, 0.7},
    {"cox", &Model::cox, 7e-4},
    {"xj", &Model::xj, 1e-7},
    {"theta", &Model::theta},
    {"e0", &Model::e0, 1e12},
    {"ucrit", &Model::ucrit, 1e8},
    {"dw", &Model::dw},
    {"dl", &Model::dl},
    {"lambda", &Model::lambda, 0.5},
    {"weta", &Model::weta, 0.25},
    {"leta", &Model::leta, 0.1},
    {"iba", &Model::iba},
    {"ibb", &Model::ibb, 3e8},
    {"ibn", &Model::ibn, 1},
    {"q0", &Model::q0},
    {"lk", &Model::lk, 2.9e-7},

    {"tcv", &Model::tcv, 0.001},
    {"bex", &Model::bex, -1.5},
    {"ucex", &Model::ucex, 0.8},
    {"ibbt", &Model::ibbt, 9e-4},
    {"nqs", &Model::nqs},
    {"satlim", &Model::satlim, 54.598150033144236},

    {"kf", &Model::kf},
    {"af", &Model::af, 1},
    {"nlevel", &Model::nlevel, 1},

    {"is", &Model::is, 1e-14},
    {"js", &Model::js},
    {"jsw", &Model::jsw},
    {"n", &Model::n, 1},
    {"cbd", &Model::cbd},
    {"cbs", &Model::cbs},
    {"cj", &Model::cj},
    {"cjsw", &Model::cjsw},
    {"mj", &Model::mj, 0.5},
    {"mjsw", &Model::mjsw, 0.33},
    {"fc", &Model::fc, 0.5},
    {"pb", &Model::pb, 0.8},
    {"pbsw", &Model::pbsw, 0.8},
    {"tt", &Model::tt},
    {"xti", &Model::xti, 3},

    {"cgso", &Model::cgso},
    {"cgdo", &Model::cgdo},
    {"cgbo", &Model::cgbo},
    {"rd", &Model::rd},
    {"rs", &Model::rs},
    {"rsh", &Model::rsh},
    {"rsc", &Model::rsc},
    {"rdc", &Model::rdc},
    {"tr1", &Model::tr1},
    {"tr2", &Model::tr2},

    // The front end chooses among binned cards by the first four.
    {"lmin", Ignored::Number},
    {"lmax", Ignored::Number},
    {"wmin", Ignored::Number},
    {"wmax", Ignored::Number},
    {"vds", Ignored::Number},
    {"ron", Ignored::Number},
    {"qg", Ignored::Number},
    {"mfg", Ignored::Text},
};

/// eV
Real BandGap(Real temperature) {
    // At 300 K this is 1.16 - 63.18 / 1408, about 1.115.
    return 1.16 - 7.02e-4 * temperature * temperature / (temperature + 1108);
}

}  // namespace

ParamTable<EkvModel> EkvModelParams() {
    return kParams;
}

// Needs the polarity and all given values, and runs once per card: a second call would turn the
// sign of a given `tcv` back on a p-channel card.
void CompleteModel(const Circuit& circuit, EkvModel& model) {
    // Only a given coefficient follows the polarity.
    if (model.polarity < 0 && model.tcv.given) model.tcv.value = -model.tcv.value;
    // Without a given `vto`, an n-channel card gets 0.5 V and a p-channel one -0.5 V.
    model.vto.SetDefault(model.polarity * 0.5);
    model.tnom.SetDefault(circuit.nomTemp);
    model.phi = std::max<Real>(model.phi, 0.1);
    // `AtTemperature` divides by this value, so the floor also keeps a zero out of the
    // denominator.
    model.pb = std::max<Real>(model.pb, 0.1);
    model.pbsw = std::max<Real>(model.pbsw, 0.1);
    if (model.fc >= 1) model.fc = 0.99;
}

// Both temperatures are absolute and above zero, since their ratio goes into a logarithm. When
// they are equal, `ratio` is 1 and `rise`, `shift` and `capacitanceChange` are 0, so the values
// come out as on the card.
EkvAtTemperature AtTemperature(const EkvModel& model, Real nominal, Real temperature) {
    const Real vt = kEkvVoltsPerKelvin * temperature;
    const Real nominalVt = kEkvVoltsPerKelvin * nominal;
    const Real ratio = temperature / nominal;
    const Real rise = temperature - nominal;
    const Real relativeRise = rise / nominal;
    // One shift serves both `phi` and `pb`. From 300 K to 330 K it is about -0.128 V, which takes
    // a `phi` of 0.7 V to 0.77 - 0.128 = 0.642 V.
    const Real shift = -3 * vt * std::log(ratio) - BandGap(nominal) * ratio + BandGap(temperature);
    // From 300 K to 330 K with `xti` = 3 this is about exp(4.21) * 1.331, so the saturation
    // currents grow some 90 times.
    const Real currentFactor = std::exp(BandGap(nominal) / nominalVt - BandGap(temperature) / vt) *
                               std::pow(ratio, model.xti);
    const Real pb = model.pb * ratio + shift;
    // From 300 K to 330 K a `pb` of 0.8 V falls to 0.752 V, and the change is 1.012 - 0.940 =
    // 0.072. With `mj` = 0.5 the bottom capacitances then rise by 3.6 %.
    const Real capacitanceChange = 1 + 4e-4 * rise - pb / model.pb;
    const auto bottom = [&](Real capacitance) {
        return capacitance * (1 + model.mj * capacitanceChange);
    };
    // `tr1` and `tr2` multiply the relative rise, not kelvins: at 330 K over 300 K that rise is
    // 0.1.
    return {.vt = vt,
            .vto = model.vto - model.polarity * model.tcv * rise,
            .kp = model.kp * std::pow(ratio, model.bex),
            .phi = model.phi * ratio + shift,
            .ucrit = model.ucrit * std::pow(ratio, model.ucex),
            .ibb = model.ibb * (1 + model.ibbt * rise),
            .is = model.is * currentFactor,
            .js = model.js * currentFactor,
            .cbd = bottom(model.cbd),
            .cbs = bottom(model.cbs),
            .cj = bottom(model.cj),
            .cjsw = model.cjsw * (1 + model.mjsw * capacitanceChange),
            .pb = pb,
            .resistanceFactor = 1 + relativeRise * (model.tr1 + relativeRise * model.tr2)};
}

}  // namespace vorna::VORNA_SOLVER::ekv
