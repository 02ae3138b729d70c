/// The equations of the EKV channel: its current, with that of impact ionisation, and its gate
/// charge, at a forward bias of an n-channel device.
#pragma once

#include "engine/devices/bsim/ekv/model.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"
#include "engine/devices/semiconductor/mosfet/parts/channel.h"

namespace vorna::VORNA_SOLVER::ekv {

/// F(v), the normalised current of one end of the channel at v = (VP - Vend) / Vt.
BiasDual InterpolateIterative(const BiasDual& v);
BiasDual InterpolateLogarithmic(const BiasDual& v);

/// What the channel of one instance works from.
struct EkvGeometry {
    Real leff = 0;
    Real weff = 0;
    Real polarity = 1;
};

/// The channel at one bias, with the slopes by the forward bias.
struct EkvPoint {
    BiasDual current;  ///< into the drain, that of impact ionisation included
    BiasDual substrate;
    BiasDual gateCharge;
    Real threshold = 0;
    Real vdsat = 0;
    Real forward = 0;  ///< if, the normalised forward current
    Real reverse = 0;  ///< ir
};

class EkvChannel {
public:
    EkvChannel(const EkvModel& model, const EkvAtTemperature& values, const EkvGeometry& geometry);

    EkvPoint Evaluate(const MosBias& forward) const;

    /// For the transistor's load: the current with Meyer's slots filled by the gate charge's own
    /// capacitances.
    ChannelPoint operator()(const MosBias& forward) const;

private:
    BiasDual F(const BiasDual& v) const {
        return logarithmic_ ? InterpolateLogarithmic(v) : InterpolateIterative(v);
    }

    const EkvModel* model_;
    EkvAtTemperature t_;
    EkvGeometry size_;
    bool logarithmic_;
    Real lc_;                   ///< the characteristic length of the pinched-off region
    Real reverseShortChannel_;  ///< of the threshold
};

}  // namespace vorna::VORNA_SOLVER::ekv
