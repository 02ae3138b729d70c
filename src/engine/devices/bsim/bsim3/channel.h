/// The equations of the BSIM3 channel: its currents and charges at a forward bias.
#pragma once

#include <optional>

#include "engine/devices/bsim/bsim3/size_params.h"
#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"

namespace vorna::VORNA_SOLVER::bsim {

/// The bulk-charge factor bends away from zero below this.
inline constexpr Real kLeastAbulk = 0.1;

/// All that depends on the body bias alone, with the slope by it. In most circuits that bias
/// seldom moves, so an instance keeps this from one load to the next.
struct Bsim3Body {
    Bsim3Body() = default;
    Bsim3Body(const Bsim3SizeParams& params, Real vbs);

    Real vbs = 0;
    Sloped vbseff;
    Sloped vbsCV;            ///< as the charges take it
    Sloped sqrtPhis;         ///< sqrt(phi - Vbseff)
    Sloped vth;              ///< at vds = 0
    Sloped barrierLowering;  ///< of the threshold, per volt of vds
    Sloped swing;            ///< n - 1 at vds = 0
    Sloped swingPerVds;
    /// `OffsetGrowth`, where the swing does not follow vds.
    std::optional<Real> offsetGrowth;
    Sloped abulk0;         ///< the bulk-charge factor at threshold
    Sloped abulkPerVgst;   ///< what the gate takes from it
    Sloped ketaFactor;     ///< what multiplies both
    Sloped flooredAbulk0;  ///< `abulk0`, kept above `kLeastAbulk`
    Sloped abulk;          ///< the same times `ketaFactor`: that of the current without `ags`
    Sloped abulkCV;        ///< that of the charges
    Sloped thetaRout;
};

/// One n-channel device at a forward bias.
struct Bsim3Channel {
    Bsim3Channel() = default;
    Bsim3Channel(const Bsim3SizeParams& params, const Bsim3Body& body, const MosBias& bias);

    BiasDual current;
    BiasDual substrateCurrent;

    // What the charges go on from.
    BiasDual vds;
    BiasDual vgs;  ///< less the gate's own depletion
    BiasDual vth;
    BiasDual n;  ///< the swing factor

    // For the noise and the operating point.
    Real vgsteff = 0;
    Real vdsat = 0;
    Real vdseff = 0;
    Real mobility = 0;
    Real rds = 0;
    Real abulk = 0;  ///< without the factor of keta
    Real chargeLossPerVolt = 0;
};

/// By the model's capmod and xpart; none at all for a negative xpart.
IntrinsicCharges<BiasDual> Bsim3Charges(const Bsim3SizeParams& params, const Bsim3Body& body,
                                        const Bsim3Channel& channel);

/// A function of the body bias as one of the whole bias.
inline BiasDual OfBias(const Sloped& ofBody) {
    return {ofBody.value, {0, 0, ofBody.partials[0]}};
}

}  // namespace vorna::VORNA_SOLVER::bsim
