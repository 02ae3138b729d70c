/// The model card of the silicon-on-insulator MOSFET. Its members have the names of the published
/// parameters.
#pragma once

#include "engine/core/device/parameters.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER::b3soi {

struct B3soiModel : ModelHead {
    Real polarity = 1;  ///< -1 for a p-channel device

    // Selectors.
    int capmod, mobmod, paramchk, binunit, shmod, fnoimod, tnoimod, igbmod, igcmod, soimod,
        rgatemod;
    Real version;  ///< selects nothing

    // Oxide, film and temperature.
    Real tox, dtoxcv, tbox, tsi, ntox, toxref;
    Given<Real> toxm, toxqm;
    Kelvin tnom;
    Binned xj, kt1, kt1l, kt2, ute, ua1, ub1, uc1, at, prt;

    // Doping and threshold.
    Binned nch, nsub, ngate, vth0, k1, k2, k3, k3b, k1w1, k1w2, kb1, w0, nlx, delvt;
    Binned dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w;
    Given<Real> gamma1, gamma2, vbx, vbm, xt;

    // Subthreshold and barrier lowering.
    Binned cdsc, cdscb, cdscd, cit, nfactor, voff, eta0, etab, dsub, drout;

    // Mobility, bulk charge and velocity saturation.
    Binned u0, ua, ub, uc, vsat, a0, ags, a1, a2, keta, ketas, b0, b1, delta;

    // Output resistance.
    Binned pclm, pdiblc1, pdiblc2, pdiblcb, pvag;

    // Series resistance.
    Binned rdsw, prwg, prwb, wr;
    Real rsh;

    // Effective size, for currents and for charges.
    Real lint, ll, llc, lln, lw, lwc, lwn, lwl, lwlc;
    Real wint, wl, wlc, wln, ww, wwc, wwn, wwl, wwlc;
    Real dwbc, dlcb, dlbg;
    Given<Real> dlc, dwc, dlcig;
    Binned dwg, dwb;

    // Capacitances.
    Real xpart, clc, cle, cgeo, cjswg, pbswg, mjswg, tcjswg, tpbswg, csdesw, asd, tt, fbody;
    Given<Real> cf, cgso, cgdo, csdmin;
    Binned cgsl, cgdl, ckappa, acde, moin, noff, vsdfb, vsdth;

    // Body and self-heating.
    Real rbody, rbsh, rth0, cth0, wth0, rhalo;

    // Impact ionisation and gate-induced drain leakage.
    Real tii;
    Binned alpha0, beta0, beta1, beta2, vdsatii0, lii, sii0, sii1, sii2, siid, fbjtii, esatii;
    Binned agidl, bgidl, ngidl;

    // Junctions, recombination, tunnelling and the parasitic bipolar transistor.
    Real ln, ldif0;
    Binned ndiode, ntun, nrecf0, nrecr0, isbjt, isdif, isrec, istun, xbjt, xdif, xrec, xtun;
    Binned vrec0, vtun0, nbjt, lbjt0, vabjt, aely, ahli, ntrecf, ntrecr, ndif;

    // The unified and the fully depleted modes.
    Real vbs0pd, vbs0fd, vbsa, nofffd, vofffd, k1b, k2b, dk2b, dvbd0, dvbd1, moinfd;

    // Gate resistance.
    Real rshg, ngcon, xgw, xgl;
    Binned xrcrg1, xrcrg2;

    // Tunnelling through the gate oxide, into the body and into the channel.
    Real ebg, vevb, vgb1, vecb, vgb2, voxh, deltavox;
    Binned alphagb1, betagb1, alphagb2, betagb2;
    Binned aigc, bigc, cigc, aigsd, bigsd, cigsd, nigc, pigcd, poxedge;

    // Noise.
    Given<Real> noia, noib;
    Real noic, em, ef, af, kf, noif, tnoia, tnoib, rnoia, rnoib, ntnoi;

    Real cox;  ///< per area; follows from tox

    bool IsSelfHeating(Real instanceRth0) const { return shmod == 1 && instanceRth0 != 0; }
};

ParamTable<B3soiModel> B3soiModelParams();

/// Fills in the defaults that depend on other parameters, and puts unknown selectors right.
void CompleteB3soiModel(B3soiModel& model, Real nominalTemperature, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::b3soi
