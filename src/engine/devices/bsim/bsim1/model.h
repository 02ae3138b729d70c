/// The model card of BSIM1. Its members have the names of the published parameters; sizes are in
/// micrometres, and the binned ones follow 1/L and 1/W in micrometres.
#pragma once

#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER::bsim {

struct Bsim1Model : ModelHead {
    static constexpr bool kBinsByArea = false;  ///< binned by 1/L and 1/W alone

    Real polarity = 1;  ///< -1 for a p-channel device

    // Threshold.
    Binned vfb, phi, k1, k2, eta, x2e, x3e;
    Real dl, dw;  ///< µm

    // Mobility: at zero drain bias, at vds = vdd, and its degradation.
    Real muz;
    Binned x2mz, mus, x2ms, x3ms, u0, x2u0, u1, x2u1, x3u1;

    // Subthreshold slope.
    Binned n0, nb, nd;

    Real tox;  ///< µm
    Real temp, vdd;
    Real cgso, cgdo, cgbo;
    Real xpart;

    // Diffusions.
    Real rsh, js, pb, mj, pbsw, mjsw, cj, cjsw;
    Real wdf, dell;
};

ParamTable<Bsim1Model> Bsim1ModelParams();

}  // namespace vorna::VORNA_SOLVER::bsim
