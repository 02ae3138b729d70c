/// The model card of the VBIC transistor, and how its values follow temperature.
#pragma once

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER {

/// The thermal voltage per kelvin of this model's equations. It differs in its last digits from
/// the one of the rest of the engine, which the junction limiting uses.
inline constexpr Real kVbicBoltzmannOverCharge = 8.617347890916739e-05;

/// Every value of a card. A copy of them at an instance's temperature is what its equations read.
/// Knee currents, Early voltages, `vo`, `hrcf`, `vtf` and `itf` of 0 take no part.
struct VbicParameters {
    Kelvin tnom;
    Real dtemp;  ///< added to the temperature of every instance

    Real rcx, rci, rbx, rbi, re, rs, rbp;  ///< never below `kLeastResistance`
    Real vo, gamm, hrcf;                   ///< quasi-saturation

    Real is, nf, nr, isrr;
    Real vef, ver, ikf, ikr, ikp;
    Real qbm, nkf;

    Real fc;
    Real cbeo, cje, pe, me, aje;
    Real cbco, cjc, qco, cjep, pc, mc, ajc;
    Real cjcp, ps, ms, ajs;
    Real vrt, art;  ///< reach-through of the collector junction
    Real ccso;

    Real ibei, wbe, nei, iben, nen;
    Real ibci, nci, ibcn, ncn;
    Real avc1, avc2;

    /// The parasitic transistor formed by base, collector and substrate.
    Real isp, wsp, nfp, ibeip, ibenp, ibcip, ncip, ibcnp, ncnp;

    Real tf, qtf, xtf, vtf, itf, tr;
    Real td;  ///< excess phase, which this model leaves out

    Real kfn, afn, bfn;

    Real xre, xrbi, xrci, xrs, xvo, xrcx, xrbx, xrbp, xikf;
    Real ea, eaie, eaic, eais, eane, eanc, eans, eap, dear;
    Real xis, xii, xin, xisr;
    Real tnf, tavc;

    Real rth, cth;  ///< self-heating, which this model leaves out

    /// Breakdown of the emitter junction.
    Real vbbe, nbbe, ibbe;
    Real tvbbe1, tvbbe2, tnbbe;
    Given<Real> ebbe;  ///< the breakdown current's value at zero bias, in units of ibbe

    Real vers, vref;
};

struct VbicModel : ModelHead, VbicParameters {
    static constexpr Real kLeastResistance = 0.1;

    Real polarity = 1;

    /// Once all parameters are read: settles those that depend on others, and checks them.
    void Complete();
};

ParamTable<VbicModel> VbicModelParams();

/// The card's values carried from `tnom` to an instance temperature, both in kelvin.
struct VbicTemperature {
    VbicParameters parameters;
    Real kelvin = 0;  ///< of the device: the instance's temperature plus `dtemp`
    Real vt = 0;      ///< the thermal voltage there, of this model's equations
};

VbicTemperature MapVbicTemperature(const VbicParameters& nominal, Real nominalKelvin,
                                   Real instanceKelvin);

}  // namespace vorna::VORNA_SOLVER
