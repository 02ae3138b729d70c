/// The model card of BSIM4, version 4.4.0. Its members have the names of the published parameters.
#pragma once

#include <string>

#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER::bsim {

struct Bsim4Model : ModelHead {
    Given<int> type;  ///< -1 for a p-channel device

    // Selectors.
    Given<int> mobmod, capmod, diomod, trnqsmod, acnqsmod, fnoimod, tnoimod, rdsmod, rbodymod,
        rgatemod, permod, geomod, igcmod, igbmod, tempmod, binunit, paramchk;
    std::string version;

    // Oxide and doping.
    Given<Real> toxe, toxp, toxm, dtox, epsrox, toxref;
    Kelvin tnom;
    Binned xj, nsub, ndep, nsd, phin, ngate, gamma1, gamma2, vbx, vbm, xt;

    // Threshold.
    Binned vth0, vfb, k1, k2, k3, k3b, w0, lpe0, lpeb, dvtp0, dvtp1;
    Binned dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, dsub, eta0, etab;
    Binned kt1, kt1l, kt2;

    // Weak inversion.
    Binned voff, minv, nfactor, cdsc, cdscb, cdscd, cit;
    Real voffl;

    // Mobility, bulk charge and velocity.
    Binned u0, ua, ub, uc, eu, ute, ua1, ub1, uc1;
    Binned a0, ags, b0, b1, keta, vsat, at, a1, a2, delta;
    Binned lambda, vtl, xn;
    Real lc;

    // Series resistances.
    Binned rdsw, rsw, rdw, prwg, prwb, prt, wr, dwg, dwb;
    Real rdswmin, rdwmin, rswmin, rsh;

    // Output resistance and substrate current.
    Binned pclm, pdiblc1, pdiblc2, pdiblcb, drout, fprout, pdits, pditsd, pscbe1, pscbe2, pvag;
    Real pditsl;
    Binned alpha0, alpha1, beta0;

    // Gate-induced leakage and gate tunnelling.
    Binned agidl, bgidl, cgidl, egidl;
    Binned aigc, bigc, cigc, aigsd, bigsd, cigsd, aigbacc, bigbacc, cigbacc, aigbinv, bigbinv,
        cigbinv, nigc, nigbacc, nigbinv, ntox, eigbinv, pigcd, poxedge, vfbsdoff;

    // Gate and body resistances.
    Binned xrcrg1, xrcrg2;
    Real rshg, ngcon, xgw, xgl;
    Real rbdb, rbsb, rbpb, rbps, rbpd, gbmin;

    // Effective size.
    Real lint, ll, lln, lw, lwn, lwl, wint, wl, wln, ww, wwn, wwl;
    Given<Real> llc, lwc, lwlc, wlc, wwc, wwlc, dlc, dwc, dlcig, dwj;
    Real xl, xw, lintnoi;
    Real dmcg, dmdg, dmcgt;
    Given<Real> dmci;

    // Charges.
    Real xpart;
    Given<Real> cgso, cgdo, cgbo;
    Binned cgsl, cgdl, ckappas, ckappad, cf, clc, cle, vfbcv, noff, voffcv, acde, moin;

    // Junctions: of the source, and of the drain, which follow them unless given.
    Real jss, jsws, jswgs, pbs, njs, xtis, mjs, pbsws, mjsws, cjs, cjsws;
    Given<Real> pbswgs, mjswgs, cjswgs;
    Given<Real> jsd, jswd, jswgd, pbd, njd, xtid, mjd, pbswd, mjswd, pbswgd, mjswgd, cjd, cjswd,
        cjswgd;
    Real tpb, tcj, tpbsw, tcjsw, tpbswg, tcjswg;
    Real ijthsfwd, ijthsrev, xjbvs, bvs;
    Given<Real> ijthdfwd, ijthdrev, xjbvd, bvd;

    // Trap-assisted tunnelling in the junctions.
    Real jtss, jtssws, jtsswgs, njts, njtssw, njtsswg, xtss, xtssws, xtsswgs;
    Real tnjts, tnjtssw, tnjtsswg, vtss, vtssws, vtsswgs;
    Given<Real> jtsd, jtsswd, jtsswgd, xtsd, xtsswd, xtsswgd, vtsd, vtsswd, vtsswgd;

    // Layout stress.
    Real saref, sbref, wlod, ku0, kvsat, kvth0, tku0, llodku0, wlodku0, llodvth, wlodvth;
    Real lku0, wku0, pku0, lkvth0, wkvth0, pkvth0, stk2, lodk2, steta0, lodeta0;

    // Noise.
    Given<Real> noia, noib;
    Real noic, em, ef, af, kf;
    Real tnoia, tnoib, rnoia, rnoib, ntnoi;

    Real Polarity() const { return type; }
};

ParamTable<Bsim4Model> Bsim4ModelParams();

/// Refuses no value: a selector outside its range takes its default, with a warning. Fills in the
/// defaults that depend on other parameters.
void CompleteModel(Bsim4Model& model, Real nominalTemperature, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
