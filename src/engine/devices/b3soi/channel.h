/// The second stage of a load: the body potential that the channel sees, its threshold and current,
/// and the currents of the body's junctions, with their slopes by the device's voltages.
#pragma once

#include "engine/devices/b3soi/bias.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// The slopes of an evaluation: by gate, drain, body and substrate against the end that acts as
/// the source, and by the device's temperature.
enum Control { kByVgs, kByVds, kByVbs, kByVes, kByTemperature, kControlCount };
using BiasDual = RealDual<kControlCount>;

/// The variables of one evaluation.
struct OrientedDuals {
    BiasDual vgs, vds, vbs, ves, vps;
    BiasDual vbd() const { return vbs - vds; }
};
OrientedDuals DualsOf(const OrientedBias& bias);

/// A temperature-dependent quantity as a function of the whole bias.
inline BiasDual OfTemperature(const Thermal& x) {
    BiasDual dual = x.value;
    dual.partials[kByTemperature] = x.partials[0];
    return dual;
}

/// The channel of one device at one bias, in n-channel form with Vds >= 0.
struct B3soiChannel {
    BiasDual vbs;     ///< that of the body node, or for a film depleted through, the one it takes
    BiasDual vgse;    ///< the gate voltage less the depletion of the gate
    BiasDual vbh;     ///< the body bias within -5 V and 1.5 V
    BiasDual vbseff;  ///< within 0.95 phi as well
    BiasDual vth, n;
    BiasDual vgsteff, abulk, ueff, rds, vdsat, vdseff;
    BiasDual abulk0;  ///< Abulk without the share of the overdrive
    BiasDual width;   ///< Weff, less what the gate and body take from it
    BiasDual ids;     ///< of one segment
    Real nstar = 0;
    Real abulkRatio = 0;  ///< Abulk / (Vgsteff + 2 vtm)
};

B3soiChannel ChannelOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                       const DeviceTemperature& t, int soimod, Real nbc, Real nseg, Real phi);

/// The flat band at zero bias that the threshold of a heated device implies.
BiasDual ZeroBiasFlatBand(const B3soiSizeParams& p, const DeviceTemperature& t, Real phi);

/// The currents that leave the channel through the body, and the parasitic bipolar transistor.
struct B3soiBodyCurrents {
    BiasDual gidl;  ///< from the drain into the body
    BiasDual gisl;  ///< from the source into the body
    BiasDual ibs, ibd;
    BiasDual itun;
    BiasDual icBjt;                            ///< from drain to source
    BiasDual sourceDiffusion, drainDiffusion;  ///< of the neutral body, for the charges
};

B3soiBodyCurrents BodyCurrentsOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                                 const B3soiChannel& channel, const DeviceTemperature& t,
                                 const OrientedBias& oriented, int soimod, bool bjtoff, Real nseg);

/// The holes that the carriers of the channel and of the bipolar transistor set free near the
/// drain, which flow from the drain into the body.
BiasDual ImpactIonisationOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                            const B3soiChannel& channel, const B3soiBodyCurrents& body,
                            const DeviceTemperature& t, int soimod);

/// The currents that tunnel through the gate oxide, each from gate'.
struct B3soiGateCurrents {
    BiasDual body;                         ///< into the body
    BiasDual channelSource, channelDrain;  ///< into the channel, shared between its ends
    BiasDual overlapSource, overlapDrain;  ///< into the ends under the gate's edges
};

B3soiGateCurrents GateCurrentsOf(const B3soiSizeParams& p, const OrientedDuals& bias,
                                 const B3soiChannel& channel, const DeviceTemperature& t,
                                 int soimod, Real nseg, Real phi);

}  // namespace vorna::VORNA_SOLVER::b3soi
