/// The model card of EKV, and what it gives at one temperature. Its members have the names of the
/// published parameters; sizes are in metres.
#pragma once

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER::ekv {

struct EkvModel : ModelHead {
    Real polarity = 1;  ///< -1 for a p-channel device
    Kelvin tnom;

    // The channel.
    Real ekvint;  ///< 0: the iterated interpolation function; else the logarithmic one
    Given<Real> vto;
    Real kp, gamma, phi, cox, xj, theta, e0, ucrit;
    Real dw, dl;  ///< added to the drawn width and length
    Real lambda, weta, leta;
    Real iba, ibb, ibn;
    Real q0, lk;

    // Temperature.
    Given<Real> tcv;
    Real bex, ucex, ibbt;

    Real nqs, satlim;  ///< accepted, and used by nothing

    // Noise.
    Real kf, af, nlevel;

    // Junctions.
    Real is, js, jsw, n;
    Given<Real> cbd, cbs, cj, cjsw;
    Real mj, mjsw, fc, pb, pbsw, tt;
    Real xti;

    Real cgso, cgdo, cgbo;
    Given<Real> rd, rs, rsh;
    Real rsc, rdc;
    Real tr1, tr2;  ///< of the series resistances
};

ParamTable<EkvModel> EkvModelParams();

/// Defaults that are not constants, and the limits of the card.
void CompleteModel(const Circuit& circuit, EkvModel& model);

/// k / q, V/K.
inline constexpr Real kEkvVoltsPerKelvin = 8.617342301212761e-5;

/// What a model gives at one temperature.
struct EkvAtTemperature {
    Real vt;  ///< the thermal voltage
    Real vto, kp, phi, ucrit, ibb;
    Real is, js;
    Real cbd, cbs, cj, cjsw;
    Real pb;  ///< of the junctions
    Real resistanceFactor;
};

EkvAtTemperature AtTemperature(const EkvModel& model, Real nominal, Real temperature);

}  // namespace vorna::VORNA_SOLVER::ekv
