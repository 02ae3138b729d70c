/// The model card of BSIM2. Its members have the names of the published parameters; sizes are in
/// micrometres, and the binned ones follow 1/L and 1/W in micrometres.
#pragma once

#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER::bsim {

struct Bsim2Model : ModelHead {
    static constexpr bool kBinsByArea = false;  ///< binned by 1/L and 1/W alone

    Real polarity = 1;  ///< -1 for a p-channel device

    // Threshold.
    Binned vfb, phi, k1, k2, eta0, etab;
    Real dl, dw;  ///< µm

    // Mobility: at zero drain bias (mu0), at vds = vdd (mus), along the drain bias (mu2 to mu4),
    // and its degradation by the vertical field (ua, ub) and velocity saturation (u1).
    Real mu0;
    Binned mu0b, mus0, musb, mu20, mu2b, mu2g, mu30, mu3b, mu3g, mu40, mu4b, mu4g;
    Binned ua0, uab, ub0, ubb, u10, u1b, u1d;

    // Below threshold, and the cubic that joins it to strong inversion.
    Binned n0, nb, nd, vof0, vofb, vofd;
    Binned vghigh, vglow;

    // Impact ionisation.
    Binned ai0, aib, bi0, bib;

    Real tox;   ///< µm
    Real temp;  ///< °C, for the thermal voltage
    Real vdd, vgg, vbb;
    Real cgso, cgdo, cgbo;
    int xpart;

    // Diffusions.
    Real rsh, js, pb, mj, pbsw, mjsw, cj, cjsw;
    Real wdf, dell;
};

ParamTable<Bsim2Model> Bsim2ModelParams();

}  // namespace vorna::VORNA_SOLVER::bsim
