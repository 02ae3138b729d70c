/// The model card of the Gummel-Poon transistor.
#pragma once

#include "engine/core/device/model_temperature.h"

namespace vorna::VORNA_SOLVER {

/// Early voltages, knee currents, `irb`, `vtf` and `itf` of 0 take no part.
struct BipolarModel : ThermalModel {
    Real polarity = 1;
    bool lateral;  ///< the substrate junction lies at the base instead of the collector

    Real is;
    Given<Real> ibe, ibc;  ///< in place of `is`, for one junction each
    Real bf, nf, vaf, ikf, ise, ne;
    Real br, nr, var, ikr, isc, nc;
    Real nk;

    Real rb, irb, re, rc;
    Given<Real> rbm;

    Real cje, vje, mje;
    Real cjc, vjc, mjc;
    Real xcjc;   ///< the share of `cjc` at the inner base
    Real xcjc2;  ///< the same, with the rest going to the outer collector
    Real fc;
    Real tf, xtf, vtf, itf, ptf, tr;

    Real iss, ns, cjs, vjs, mjs;  ///< the substrate junction

    Real rco, vo, gamma, qco;  ///< the epitaxial layer
    int quasimod;              ///< 1 lets it follow temperature
    Real vg;
    Given<Real> cn;

    Real eg, xti, xtb;
    Real tre1, tre2, trb1, trb2, trc1, trc2, trm1, trm2;
    Real kf, af;

    /// Once all parameters are read: settles those that depend on others, and checks them.
    void Complete(Circuit& circuit);

    bool HasEpitaxialLayer() const { return rco != 0; }
    bool SplitsToOuterCollector() const { return xcjc2 > 0 && xcjc2 < 1; }
    bool HasSubstrateJunction() const { return iss != 0 || cjs != 0; }
    /// The delay of the forward current that the excess phase stands for.
    Real ExcessDelay() const { return ptf * (kPi / 180) * tf; }
};

ParamTable<BipolarModel> BipolarModelParams();

}  // namespace vorna::VORNA_SOLVER
