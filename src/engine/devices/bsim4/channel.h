/// The equations of the BSIM4 channel: the drain current, the substrate current, the leakage of
/// the gate and the bias-dependent resistances at one bias. Voltages are those of an n-channel
/// device in the orientation of the netlist; every current carries its slopes by them.
#pragma once

#include <limits>

#include "engine/devices/bsim4/size_params.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER::bsim {

/// What the channel of one instance is made of.
struct Bsim4Device {
    const Bsim4Model& model;
    const Bsim4SizeParams& params;
    const Bsim4Local& local;
    const Bsim4Thermal& thermal;
    Real nf = 1;
    Real coxWL = 0;  ///< of all fingers
    int rgatemod = 0;
    bool needsGateConductance = false;  ///< rgatemod 2 or 3, or a non-quasi-static channel
};

/// The intrinsic voltages, and the external ones that the bias-dependent resistances see.
struct Bsim4Bias {
    Real vds = 0, vgs = 0, vbs = 0;
    Real vses = 0;  ///< source to source'
    Real vdes = 0;  ///< drain to source'

    bool IsReversed() const { return vds < 0; }
};

/// One finger; the caller multiplies by the number of fingers. Each current flows from the first
/// node named to the second.
struct Bsim4Channel {
    BiasDual drainToSource;  ///< the channel current
    BiasDual drainToBulk;    ///< impact ionisation at the drain, and gate-induced drain leakage
    BiasDual sourceToBulk;   ///< the same at the source
    BiasDual gateToSource;   ///< gate tunnelling to the channel and the overlap
    BiasDual gateToDrain;
    BiasDual gateToBulk;

    /// The conductances of the bias-dependent series resistances (rdsmod 1): their currents are
    /// these times vses and vdes - vds.
    BiasDual sourceConductance;
    BiasDual drainConductance;
    /// Of the resistance that the channel's charge adds to the gate's (times the fingers).
    BiasDual gateConductance;

    // What the charges and the reports go on from, in the channel's own orientation.
    BiasDual vgse;  ///< the gate voltage on the side of the source, less poly depletion
    BiasDual vbs;   ///< the body's voltage over the end that acts as the source
    BiasDual vbseff;
    BiasDual vgsteff;
    BiasDual vth;
    BiasDual abulk;   ///< with the factor of keta
    BiasDual abulk0;  ///< likewise
    BiasDual vdseff;
    BiasDual weff;
    BiasDual coxeff;
    BiasDual phis;  ///< phi - Vbseff
    BiasDual n;
    Real thetaVth = 0;
    Real vdsat = 0;
    Real ueff = 0;
    Real esatL = 0;
    Real nstar = 0;
    Real abulkRatio = 0;
    Real abulkBeforeKeta = 0;  ///< of the flicker noise
    Real ids = 0;              ///< Ids, the current per Vdseff
    Real idOverVds = 0;        ///< Ids, at least 1e-9
    Real rds = 0;
    Real isub = 0, igidl = 0, igisl = 0;
    bool reversed = false;
};

/// What depends on the body bias alone, with the slope by it. In most circuits that bias seldom
/// moves, so an instance keeps these from one evaluation to the next.
struct Bsim4Body {
    Real vbs = std::numeric_limits<Real>::quiet_NaN();  ///< as the channel sees it
    Sloped vbseff, phis, sqrtPhis, xdep, theta0;
    Sloped vth;         ///< at zero drain voltage
    Sloped diblPerVds;  ///< what the drain voltage takes from the threshold, per volt
    Sloped swing;       ///< n - 1 at zero drain voltage
    Sloped swingPerVds;
    /// n, n vtm, 1 / (n vtm) and n Coxe / Cdep0, by which weak inversion enters Vgsteff, for a
    /// swing that does not follow the drain voltage (no cdscd).
    Sloped n, nvt, byNvt, weakWeight;
    Sloped bodyRoot;   ///< sqrt(phis) - sqrt(phi)
    Sloped bodySlope;  ///< of the bulk charge
    Sloped gateShare;  ///< Leff / (Leff + 2 sqrt(xj Xdep))
    Sloped keta;       ///< the factor of keta
    Sloped pdiblcb;    ///< that of pdiblcb
    /// Abulk before its lower bound and keta: this less `abulkPerVgsteff` times Vgsteff.
    Sloped abulkAtZeroVgsteff;
    Sloped abulkPerVgsteff;
    Sloped abulk0;  ///< bounded, with the factor of keta
    Real nstar = 0;
};

/// Into `channel`, whose members that a model's selectors leave out stay as they are. `body` is
/// brought up to date when the body bias has moved.
void EvaluateChannel(const Bsim4Device& device, const Bsim4Bias& bias, Bsim4Body& body,
                     Bsim4Channel& channel);

}  // namespace vorna::VORNA_SOLVER::bsim
