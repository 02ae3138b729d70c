/// The model card of BSIM3. Its members have the names of the published parameters.
#pragma once

#include <string>

#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER::bsim {

struct Bsim3Model : ModelHead {
    Real polarity = 1;  ///< -1 for a p-channel device

    // Selectors.
    int mobmod, capmod, noimod, nqsmod, binunit, paramchk;
    std::string version;

    // Process.
    Real tox;
    Given<Real> toxm;
    Kelvin tnom;
    Binned xj, nch, nsub, ngate, gamma1, gamma2, vbx, vbm, xt;

    // Threshold.
    Binned vth0, vfb, k1, k2, k3, k3b, w0, nlx;
    Binned dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, dsub, eta0, etab;

    // Weak inversion.
    Binned voff, nfactor, cdsc, cdscb, cdscd, cit;

    // Mobility, bulk charge and velocity saturation.
    Binned u0, ua, ub, uc, a0, ags, b0, b1, keta, vsat, a1, a2, delta;

    // Series resistance.
    Binned rdsw, prwg, prwb, wr;
    Real rsh, rd, rs;

    // Output resistance and substrate current.
    Binned pclm, pdiblc1, pdiblc2, pdiblcb, drout, pscbe1, pscbe2, pvag, alpha0, alpha1, beta0;

    // Temperature.
    Binned kt1, kt1l, kt2, ute, ua1, ub1, uc1, at, prt;

    // Effective size, for currents and for charges.
    Real lint, ll, lw, lwl, lln, lwn, wint, wl, ww, wwl, wln, wwn;
    Given<Real> dlc, llc, lwc, lwlc, dwc, wlc, wwc, wwlc;
    Binned dwg, dwb;

    // Charges.
    Real xpart;
    Given<Real> cgso, cgdo, cgbo;
    Binned cgsl, cgdl, ckappa, cf, clc, cle, vfbcv, noff, voffcv, acde, moin, elm;

    // Junctions.
    Real js, jsw, nj, xti, ijth, tt;
    Real cj, mj, pb, cjsw, mjsw, pbsw;
    Given<Real> cjswg, mjswg, pbswg;
    Real tcj, tcjsw, tcjswg, tpb, tpbsw, tpbswg;

    // Noise.
    Given<Real> noia, noib, noic;
    Real em, ef, af, kf;

    Real cox;  ///< per area; follows from tox
};

ParamTable<Bsim3Model> Bsim3ModelParams();

/// Fills in the defaults that depend on other parameters, and refuses unknown selectors.
void CompleteModel(Bsim3Model& model, Real nominalTemperature);

}  // namespace vorna::VORNA_SOLVER::bsim
