/// A model prepared for the circuit's temperature, and for each size of its instances.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/devices/b3soi/model.h"
#include "engine/devices/bsim/shared/doping.h"
#include "engine/devices/bsim/shared/sizes.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// What an element card says of one device's geometry and of its body and heat paths.
struct B3soiLayout {
    Real l, w;
    Real ad, as, pd, ps;  ///< the areas and perimeters of drain and source
    Real nrd, nrs;        ///< their lengths in squares
    Given<Real> rth0, cth0;
    Real nrb, frbody;  ///< the body contact's squares, and the share of the body's resistance
    Real nbc;          ///< the number of body contacts at the channel's edges
    Real nseg;         ///< the number of segments that the width is cut into
    Real pdbcp, psbcp, agbcp, aebcp;  ///< the body contact's perimeters and areas

    /// What a size set depends on: everything above it that enters the set.
    auto SizeKey() const { return std::tuple{l, w, *rth0, *cth0, nbc, nseg, pdbcp, psbcp, frbody}; }
};

/// The card with its parameters binned for one size, and what follows from them.
struct B3soiSizeParams : B3soiModel {
    Real leff, weff;
    Real leffCV, weffCV;
    Real leffCVBody, leffCVBackGate;  ///< the lengths of the body and back-gate charges
    Real tunnellingOverlap;  ///< how far the gate's tunnelling edge reaches over drain and source
    Real drainDiodeWidth, sourceDiodeWidth;      ///< of one segment, with the body contact
    Real drainDiodeWidthCV, sourceDiodeWidthCV;  ///< the same for charges

    Real vtm;              ///< the thermal voltage at the circuit's temperature
    Real vtm0;             ///< and at tnom
    Real ni;               ///< the intrinsic density there, per cm³
    Real temperatureRise;  ///< T / tnom - 1
    Real widthFactor;      ///< (Weff / µm)^wr
    Real rth, cth;         ///< of one segment's heat path
    Real rbodyIntrinsic;   ///< of one segment's body
    Real oxideRatio;       ///< scales the tunnelling currents
    Real oxideFactor;      ///< sqrt(tox εsi / εox), of the characteristic lengths
    Real u0temp, vsattemp, rds0;
    Real uaAtTnom, ubAtTnom, ucAtTnom;  ///< before the temperature takes its share
    Real isbjtAtTnom, isdifAtTnom, isrecAtTnom, istunAtTnom, ahliAtTnom;

    Real abulkCVfactor;
    Real cgdoCV, cgsoCV, cgeoCV;  ///< the overlap capacitances, F
    Real vfbSubstrate;            ///< of the substrate under the box, in the frame
    Real csdminDerived;           ///< the least substrate capacitance per area, if not given
    Real substrateTransition;     ///< where the substrate capacitance turns over

    bsim::ChannelDoping doping;  ///< at the circuit's temperature
    Real phi15;                  ///< phi^1.5
    Real sqrtXdep0;
    Real litl;  ///< the characteristic length of the pinched-off region
    Real vfbOverlap;
    Real k1eff;            ///< with the narrow-width factor, before the oxide ratio
    Real k1ox, k2ox;       ///< scaled by tox / toxm
    Real vbsc;             ///< where the effective body bias levels off
    Real vfb;              ///< the flat-band voltage that fits vth0
    Real theta0vb0;        ///< scales the barrier lowering of the threshold
    Real thetaRout;        ///< scales that of the output resistance
    Real vfbzb;            ///< the flat-band voltage of the charges at zero bias
    Real lnFloored;        ///< the diffusion length of the parasitic bipolar transistor
    Real bjtBaseFactor;    ///< exp(-Leff² / 2 ln²)
    Real lengthRatio;      ///< of the bipolar transistor's base to its diffusion length
    Real lengthRatioDiff;  ///< the same for the diffusion current
    Real earlyVoltage;
    Real filmCharge;  ///< of the depleted film, per area
    Real debyeLength;
};

/// The substrate capacitance of one side, between its two plateaus c1 below v1 and c2 above v2.
struct SubstrateCapacitance {
    Real c1 = 0, v1 = 0, c2 = 0, v2 = 0;
    Real curvatureBelow = 0;  ///< (c2 - c1) / (v2 - v1)² / asd
    Real curvatureAbove = 0;  ///< (c2 - c1) / (v2 - v1)² / (1 - asd)
    Real offset = 0;          ///< (1 + asd) (c2 - c1) (v2 - v1) / 3 - c1 v1
};

/// What one instance takes of its size set and of its own card.
struct B3soiInstanceValues {
    Real externalBodyResistance;  ///< of the body contact
    Real sourceBoxCapacitance, drainBoxCapacitance;
    Real sourceMinimumCapacitance, drainMinimumCapacitance;
    SubstrateCapacitance sourceSubstrate, drainSubstrate;
    Real sourceSidewall, drainSidewall;  ///< of the substrate, F
    Real phi;
    Real vtm, ni;  ///< at the device's temperature in its last evaluation
    Real drainConductance, sourceConductance;
    Real cgdo, cgso;
    Real gGateElectrode;
};

/// A model at the circuit's temperature. Making a new size logs the model's warnings and runs its
/// check, which may end the run.
class B3soiProcess {
public:
    B3soiProcess(const Circuit& circuit, B3soiModel& model, const ParamTable<B3soiModel>& table);

    /// Shared by all instances with this layout. `pd` and `ps` may be repaired.
    const B3soiSizeParams& SizeOf(const InstanceHead& instance, B3soiLayout& layout, int soimod,
                                  int rgatemod, B3soiInstanceValues& values);

private:
    B3soiSizeParams MakeSize(const std::string& instance, B3soiLayout& layout, int soimod);
    B3soiInstanceValues ValuesOf(const B3soiSizeParams& p, const B3soiLayout& layout,
                                 int rgatemod) const;

    B3soiModel& model_;  ///< the check repairs it
    const ParamTable<B3soiModel>& table_;
    RunLog& log_;
    Real temperature_;
    std::vector<std::pair<decltype(B3soiLayout{}.SizeKey()), std::unique_ptr<B3soiSizeParams>>>
        sizes_;
};

}  // namespace vorna::VORNA_SOLVER::b3soi
