/*
 * Reads the model card into a VbicModel through a table of names, members and defaults, brings the
 * resistances into range and checks fc, then maps the parameters from the nominal temperature to
 * that of a device. Complete has to run before the mapping is used, because the instance divides
 * by the mapped resistances. The mapping works on a copy, so one card can serve devices at
 * different temperatures.
 */
#include "engine/devices/semiconductor/vbic/vbic_model.h"

#include <cmath>
#include <utility>

#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {
namespace {

// A flag given as 0 changes nothing, so npn=0 does not make a pnp. If both flags are set, the one
// read last decides.
template <int Polarity>
void SetPolarity(VbicModel& model, ParamValue& value) {
    bool set = false;
    value.ReadInto(set);
    if (set) model.polarity = Polarity;
}

using M = VbicModel;

// The third entry is the default. The resistances default to the same floor that Complete
// enforces. tnom has none, and the instance then falls back on the nominal temperature of the
// circuit.
constexpr Param<VbicModel> kParams[] = {
    {"npn", SetPolarity<1>},
    {"pnp", SetPolarity<-1>},

    {"tnom", &M::tnom},
    {"dtemp", &M::dtemp},

    {"rcx", &M::rcx, M::kLeastResistance},
    {"rci", &M::rci, M::kLeastResistance},
    {"rbx", &M::rbx, M::kLeastResistance},
    {"rbi", &M::rbi, M::kLeastResistance},
    {"re", &M::re, M::kLeastResistance},
    {"rs", &M::rs, M::kLeastResistance},
    {"rbp", &M::rbp, M::kLeastResistance},
    {"vo", &M::vo},
    {"gamm", &M::gamm},
    {"hrcf", &M::hrcf, 1},

    {"is", &M::is, 1e-16},
    {"nf", &M::nf, 1},
    {"nr", &M::nr, 1},
    {"isrr", &M::isrr, 1},
    {"vef", &M::vef},
    {"ver", &M::ver},
    {"ikf", &M::ikf},
    {"ikr", &M::ikr},
    {"ikp", &M::ikp},
    {"qbm", &M::qbm},
    {"nkf", &M::nkf, 0.5},

    {"fc", &M::fc, 0.9},
    {"cbeo", &M::cbeo},
    {"cje", &M::cje},
    {"pe", &M::pe, 0.75},
    {"me", &M::me, 0.33},
    {"aje", &M::aje, -0.5},
    {"cbco", &M::cbco},
    {"cjc", &M::cjc},
    {"qco", &M::qco},
    {"cjep", &M::cjep},
    {"pc", &M::pc, 0.75},
    {"mc", &M::mc, 0.33},
    {"ajc", &M::ajc, -0.5},
    {"cjcp", &M::cjcp},
    {"ps", &M::ps, 0.75},
    {"ms", &M::ms, 0.33},
    {"ajs", &M::ajs, -0.5},
    {"vrt", &M::vrt},
    {"art", &M::art, 0.1},
    {"ccso", &M::ccso},

    {"ibei", &M::ibei, 1e-18},
    {"wbe", &M::wbe, 1},
    {"nei", &M::nei, 1},
    {"iben", &M::iben},
    {"nen", &M::nen, 2},
    {"ibci", &M::ibci, 1e-16},
    {"nci", &M::nci, 1},
    {"ibcn", &M::ibcn},
    {"ncn", &M::ncn, 2},
    {"avc1", &M::avc1},
    {"avc2", &M::avc2},

    {"isp", &M::isp},
    {"wsp", &M::wsp, 1},
    {"nfp", &M::nfp, 1},
    {"ibeip", &M::ibeip},
    {"ibenp", &M::ibenp},
    {"ibcip", &M::ibcip},
    {"ncip", &M::ncip, 1},
    {"ibcnp", &M::ibcnp},
    {"ncnp", &M::ncnp, 2},

    {"tf", &M::tf},
    {"qtf", &M::qtf},
    {"xtf", &M::xtf},
    {"vtf", &M::vtf},
    {"itf", &M::itf},
    {"tr", &M::tr},
    {"td", &M::td},

    {"kfn", &M::kfn},
    {"afn", &M::afn, 1},
    {"bfn", &M::bfn, 1},

    {"xre", &M::xre},
    {"xrbi", &M::xrbi},
    {"xrci", &M::xrci},
    {"xrs", &M::xrs},
    {"xvo", &M::xvo},
    {"xrcx", &M::xrcx},
    {"xrbx", &M::xrbx},
    {"xrbp", &M::xrbp},
    {"xikf", &M::xikf},
    {"ea", &M::ea, 1.12},
    {"eaie", &M::eaie, 1.12},
    {"eaic", &M::eaic, 1.12},
    {"eais", &M::eais, 1.12},
    {"eane", &M::eane, 1.12},
    {"eanc", &M::eanc, 1.12},
    {"eans", &M::eans, 1.12},
    {"eap", &M::eap, 1.12},
    {"dear", &M::dear},
    {"xis", &M::xis, 3},
    {"xii", &M::xii, 3},
    {"xin", &M::xin, 3},
    {"xisr", &M::xisr},
    {"tnf", &M::tnf},
    {"tavc", &M::tavc},

    {"rth", &M::rth},
    {"cth", &M::cth},

    {"vbbe", &M::vbbe},
    {"nbbe", &M::nbbe, 1},
    {"ibbe", &M::ibbe, 1e-6},
    {"tvbbe1", &M::tvbbe1},
    {"tvbbe2", &M::tvbbe2},
    {"tnbbe", &M::tnbbe},
    {"ebbe", &M::ebbe},

    {"vers", &M::vers, 1.2},
    {"vref", &M::vref},
};

/// A built-in potential at the temperature ratio `ratio`, for the activation energy `ea`.
Real Potential(Real potential, Real ea, Real ratio, Real vt) {
    // Half the potential over the thermal voltage at the reference temperature, which is vt /
    // ratio. The potential must be above zero, or the logarithm in the next step has no valid
    // argument.
    const Real half = 0.5 * potential * ratio / vt;
    const Real atReference = 2 * (vt / ratio) * std::log(std::exp(half) - std::exp(-half));
    // With a potential of 0.75 V, ea 1.12, ratio 1.1 and vt 0.0285 V this is about 0.825 - 0.008 -
    // 0.112 = 0.705 V, so the potential falls as the device heats up.
    const Real intrinsic = atReference * ratio - 3 * vt * std::log(ratio) - ea * (ratio - 1);
    // Keeps the result above zero even where `intrinsic` has turned negative at high temperature.
    // It also undoes the logarithm taken at the reference, so a ratio of 1 returns the potential
    // unchanged.
    return intrinsic + 2 * vt * std::log(0.5 * (1 + std::sqrt(1 + 4 * std::exp(-intrinsic / vt))));
}

}  // namespace

void VbicModel::Complete() {
    for (Real* resistance : {&rcx, &rci, &rbx, &rbi, &re, &rs, &rbp}) {
        // Written as a negated comparison so that a NaN is replaced too, along with zero, negative
        // and very small values.
        if (!(*resistance >= kLeastResistance)) *resistance = kLeastResistance;
    }
    // Every depletion charge, and through them the Early effect, is continued beyond fc times
    // its potential.
    RequireParameter(fc < 1, *this, "fc", "below 1");
}

ParamTable<VbicModel> VbicModelParams() {
    return kParams;
}

// `n` keeps the nominal values while `p` is overwritten, so a formula that reads `n` does not
// depend on what was mapped before it. The exceptions are the capacitances, which also need the
// new potentials.
VbicTemperature MapVbicTemperature(const VbicParameters& nominal, Real nominalKelvin,
                                   Real instanceKelvin) {
    const VbicParameters& n = nominal;
    // dtemp raises the device temperature only, not the nominal one, so it enters both `ratio` and
    // `rise`.
    VbicTemperature mapped{.parameters = nominal, .kelvin = instanceKelvin + nominal.dtemp};
    VbicParameters& p = mapped.parameters;
    const Real ratio = mapped.kelvin / nominalKelvin;
    const Real rise = mapped.kelvin - nominalKelvin;
    const Real vt = mapped.vt = mapped.kelvin * kVbicBoltzmannOverCharge;

    const auto power = [&](Real exponent) { return std::pow(ratio, exponent); };
    const std::pair<Real*, Real> powerLaws[] = {
        {&p.rcx, n.xrcx}, {&p.rci, n.xrci}, {&p.rbx, n.xrbx}, {&p.rbi, n.xrbi}, {&p.re, n.xre},
        {&p.rs, n.xrs},   {&p.rbp, n.xrbp}, {&p.vo, n.xvo},   {&p.ikf, n.xikf}};
    // Multiplies in place, which is right because `p` still holds the nominal values here. With a
    // ratio of 1.1 and an exponent of 2, 10 ohms become 12.1; an exponent of 0 changes nothing.
    for (const auto& [value, exponent] : powerLaws) *value *= power(exponent);

    // Equals 1 at the nominal temperature and grows with heating if `ea` is positive, since 1 -
    // ratio is then negative.
    const auto activation = [&](Real ea, Real exponent) {
        return power(exponent) * std::exp(-ea * (1 - ratio) / vt);
    };
    // The emission coefficient divides the exponent: where the activation is 100, a coefficient of
    // 2 raises the current only tenfold. It must not be zero.
    const auto saturation = [&](Real current, Real ea, Real exponent, Real emission) {
        return current * std::pow(activation(ea, exponent), 1 / emission);
    };
    p.is = saturation(n.is, n.ea, n.xis, n.nf);
    p.isrr = saturation(n.isrr, n.dear, n.xisr, n.nr);
    p.isp = saturation(n.isp, n.eap, n.xis, n.nfp);
    p.ibei = saturation(n.ibei, n.eaie, n.xii, n.nei);
    p.iben = saturation(n.iben, n.eane, n.xin, n.nen);
    p.ibci = saturation(n.ibci, n.eaic, n.xii, n.nci);
    p.ibcn = saturation(n.ibcn, n.eanc, n.xin, n.ncn);
    // These two parasitic currents follow the activation energies and emission coefficients of
    // ibci and ibcn, as they have none of their own.
    p.ibeip = saturation(n.ibeip, n.eaic, n.xii, n.nci);
    p.ibenp = saturation(n.ibenp, n.eanc, n.xin, n.ncn);
    p.ibcip = saturation(n.ibcip, n.eais, n.xii, n.ncip);
    p.ibcnp = saturation(n.ibcnp, n.eans, n.xin, n.ncnp);
    // Follows `is` in energy and exponent, but without the division by nf.
    p.gamm = n.gamm * activation(n.ea, n.xis);

    // Linear in the rise: nf 1 with tnf 1e-4 becomes 1.005 at 50 K above nominal. tnf serves both
    // nf and nr.
    p.nf = n.nf * (1 + rise * n.tnf);
    p.nr = n.nr * (1 + rise * n.tnf);
    p.avc2 = n.avc2 * (1 + rise * n.tavc);
    // Nested form of 1 + rise * tvbbe1 + rise^2 * tvbbe2.
    p.vbbe = n.vbbe * (1 + rise * (n.tvbbe1 + rise * n.tvbbe2));
    p.nbbe = n.nbbe * (1 + rise * n.tnbbe);

    p.pe = Potential(n.pe, n.eaie, ratio, vt);
    p.pc = Potential(n.pc, n.eaic, ratio, vt);
    p.ps = Potential(n.ps, n.eais, ratio, vt);
    // Must follow the potentials above. A lower potential gives a larger capacitance: pe falling
    // from 0.75 to 0.705 with me 0.33 raises cje by about 2 percent. cjep shares pc and mc with
    // cjc.
    p.cje = n.cje * std::pow(n.pe / p.pe, n.me);
    p.cjc = n.cjc * std::pow(n.pc / p.pc, n.mc);
    p.cjep = n.cjep * std::pow(n.pc / p.pc, n.mc);
    p.cjcp = n.cjcp * std::pow(n.ps / p.ps, n.ms);
    return mapped;
}

}  // namespace vorna::VORNA_SOLVER
