/// A BSIM3 model prepared for one temperature, and for each size of its instances.
#pragma once

#include <map>

#include "engine/core/circuit/circuit.h"
#include "engine/devices/bsim/bsim3/model.h"
#include "engine/devices/bsim/shared/channel_terms.h"
#include "engine/devices/bsim/shared/doping.h"
#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/bsim/shared/junctions.h"
#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/bsim/shared/sizes.h"

namespace vorna::VORNA_SOLVER::bsim {

/// What an element card says of one device's geometry.
struct Bsim3Layout {
    Real l, w;
    Real ad, as, pd, ps;  ///< the areas and perimeters of drain and source
    Real nrd, nrs;        ///< their lengths in squares
};

/// The card with its parameters binned for one size, and what follows from them.
struct Bsim3SizeParams : Bsim3Model {
    Real leff, weff;
    ChannelSize sizeCV;  ///< the effective size for charges

    Real vt;               ///< the thermal voltage
    Real temperatureRise;  ///< T / tnom - 1
    Real u0temp, vsattemp, rds0;

    ChannelDoping doping;
    PolyDepletion poly;
    Real k1ox, k2ox;
    Real vbsc;             ///< where the effective body bias levels off
    Real lt0;              ///< the characteristic length of the channel at zero bias
    Real litl;             ///< that of the pinched-off region
    Real narrowWidthBias;  ///< tox phi / (weff + w0)
    Real longChannelVth;   ///< with the lateral doping and the temperature, at zero bias
    Real theta0vb0;        ///< scales the barrier lowering of the threshold
    Real thetaRout;        ///< scales that of the output resistance

    // What every load takes of the size and the temperature, worked out once.
    Real perTox;               ///< 1 / tox
    Real coxPerLeff;           ///< cox / leff
    Real saturationLength;     ///< 2 vsat leff / u0, at the temperature
    Real modulationLength;     ///< leff / (pclm litl)
    Real bodyEffectPerLength;  ///< pscbe2 / leff
    Real ionisationLength;     ///< pscbe1 litl
    Real ionisationRate;       ///< alpha0 / leff + alpha1
    Real depletionRatio;       ///< of the depletion capacitance to cox

    Real oxideCapacitance;
    Real abulkCVfactor;
    Real vfbzb;   ///< the flat-band voltage that fits the threshold at zero bias
    Real tconst;  ///< the channel's rate of relaxation per charge
    Overlap sourceOverlap, drainOverlap;
    Real bulkOverlap;
    ChargeThickness thickness;  ///< for capmod 3
};

/// A model at the circuit's temperature. Making it, or a new size, logs the model's warnings.
class Bsim3Process {
public:
    Bsim3Process(Circuit& circuit, const Bsim3Model& model, const ParamTable<Bsim3Model>& table);

    const JunctionProcess& Junctions() const { return junctions_; }

    /// Shared by all instances of this drawn size. Ends the run if the model is of no use for it.
    const Bsim3SizeParams& SizeOf(const InstanceHead& instance, const Bsim3Layout& layout);

private:
    Bsim3SizeParams MakeSize(const std::string& instance, const Bsim3Layout& layout);

    Bsim3Model model_;  ///< as the checks have repaired it
    const ParamTable<Bsim3Model>& table_;
    RunLog& log_;
    Real temperature_;
    JunctionProcess junctions_;
    std::map<ChannelSize, Bsim3SizeParams> sizes_;
};

}  // namespace vorna::VORNA_SOLVER::bsim
