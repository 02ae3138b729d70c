/// A BSIM4 model prepared for one temperature, for each size of its instances, and for the layout
/// of each instance.
#pragma once

#include <map>
#include <tuple>

#include "engine/core/circuit/circuit.h"
#include "engine/devices/bsim4/geometry.h"
#include "engine/devices/bsim4/model.h"

namespace vorna::VORNA_SOLVER::bsim {

/// What an element card says of one device's geometry and layout.
struct Bsim4Layout {
    Real l = 5e-6, w = 5e-6;
    Given<Real> nf;
    int min = 0;
    Given<Real> ad, as, pd, ps;   ///< the areas and perimeters of drain and source
    Given<Real> nrd, nrs;         ///< their lengths in squares
    Real sa = 0, sb = 0, sd = 0;  ///< the distances to the edges of the active area
    Given<Real> rbdb, rbsb, rbpb, rbps, rbpd;
    Given<int> geomod, rgeomod, rbodymod, rgatemod, trnqsmod, acnqsmod;

    Real Fingers() const { return nf.Or(1); }
    /// The stress of the active area's edges applies.
    bool HasStress() const { return sa > 0 && sb > 0 && (nf == 1 || (nf > 1 && sd > 0)); }
};

/// The junctions of a model at one temperature, of the source side or the drain side.
struct JunctionDensities {
    Real bottom = 0, sidewall = 0, gateEdge = 0;  ///< saturation currents per area or length
    Real cj = 0, cjsw = 0, cjswg = 0;             ///< capacitances per area or length
    Real pb = 0, pbsw = 0, pbswg = 0;             ///< built-in potentials
};

/// What depends on the model and the temperature alone.
struct Bsim4Thermal {
    Real vtm = 0;   ///< the thermal voltage at the circuit's temperature
    Real vtm0 = 0;  ///< at tnom
    Real eg0 = 0;   ///< the band gap at tnom
    Real ni = 0;    ///< the intrinsic density at tnom, per cm³
    Real coxe = 0, coxp = 0;
    Real coxRatio = 0;      ///< coxp / coxe
    Real fieldPerVolt = 0;  ///< 1 / (1e8 toxp): MV/cm across the physical oxide
    Real factor1 = 0;       ///< sqrt(epssi / epsox toxe), of the characteristic lengths
    Real temperature = 0;
    JunctionDensities source, drain;
    Real njts = 0, njtssw = 0, njtsswg = 0;  ///< of trap-assisted tunnelling, at temperature
};

/// The card with its parameters binned for one size, and what follows from them.
struct Bsim4SizeParams : Bsim4Model {
    Real nfCount = 1;
    Real ldrawn = 0, wdrawn = 0;  ///< of one finger, with xl and xw
    Real leff = 0, weff = 0, leffCV = 0, weffCV = 0, weffCJ = 0;
    Real byLeff = 0, byToxe = 0;  ///< reciprocals, by which the channel multiplies
    Real dlcig = 0;

    Real abulkCVfactor = 0;
    Real u0temp = 0, vsattemp = 0;
    Real rds0 = 0, rdswminTemp = 0, rd0 = 0, rdwminTemp = 0, rs0 = 0, rswminTemp = 0;
    Real tfactor = 0;  ///< of the velocity limit
    Real cgdoWidth = 0, cgsoWidth = 0, cgboLength = 0;

    Real phi = 0, sqrtPhi = 0, phis3 = 0;
    Real xdep0 = 0, sqrtXdep0 = 0;
    Real litl = 0;
    Real byCclmUnder = 0;  ///< 1 / (pclm litl), of channel-length modulation
    /// Of substrate-current-induced body effect: pscbe1 litl, the distance from Vdseff beyond
    /// which its exponential is not clamped, and pscbe2 / leff at both ends of it.
    Real scbeCritical = 0, scbeOnset = 0, scbeScale = 0, scbeFloor = 0;
    Real vbi = 0;
    Real vfbsd = 0;
    Real cdep0 = 0;
    Real toxRatio = 0, toxRatioEdge = 0;
    Real aechvb = 0, bechvb = 0, aechvbEdge = 0, bechvbEdge = 0;
    Real mstar = 0, voffcbn = 0;
    Real ldeb = 0;
    Real k1ox = 0, k2ox = 0;
    Real vbsc = 0;
    Real vtfbphi1 = 0, vtfbphi2 = 0;
    Real theta0vb0 = 0, thetaRout = 0;
    Real vfbzb = 0;
    /// The size's factors of layout stress, apart from the model's `ku0` and `kvth0`.
    Real ku0Factor = 0, kvth0Factor = 0, ku0FactorTemp = 0;
    Real inverseOdRef = 0, rhoRef = 0;
};

/// An instance's own values: those of its size, adjusted for its layout.
struct Bsim4Local {
    Real u0temp = 0, vsattemp = 0;
    Real esat0 = 0, byEsat0 = 0;  ///< 2 vsat / u0 and its reciprocal: Esat without degradation
    Real vth0 = 0, vfb = 0, vfbzb = 0, k2 = 0, k2ox = 0, eta0 = 0, vbsc = 0;
    Real vtfbphi1 = 0, vtfbphi2 = 0;
    Real cgso = 0, cgdo = 0;
    Real gRbdb = 0, gRbsb = 0, gRbpb = 0, gRbps = 0, gRbpd = 0;
    Real gGateElectrode = 0;
    Diffusions diffusions;
    Real sourceConductance = 0, drainConductance = 0;
};

/// A model at the circuit's temperature. Making it, or a new size, logs the model's warnings; it
/// repairs the model as the published model does, so that later runs do not repeat them.
class Bsim4Process {
public:
    Bsim4Process(Circuit& circuit, Bsim4Model& model, const ParamTable<Bsim4Model>& table);

    const Bsim4Model& Model() const { return model_; }
    /// For the repairs that the checks of an instance make.
    Bsim4Model& Model() { return model_; }
    const Bsim4Thermal& Thermal() const { return thermal_; }

    /// Shared by all instances of this drawn size. Ends the run if the model is of no use for it.
    Bsim4SizeParams& SizeOf(const InstanceHead& instance, const Bsim4Layout& layout);

private:
    Bsim4SizeParams MakeSize(const std::string& instance, const Bsim4Layout& layout);

    Bsim4Model& model_;
    const ParamTable<Bsim4Model>& table_;
    RunLog& log_;
    Bsim4Thermal thermal_;
    std::map<std::tuple<Real, Real, Real>, Bsim4SizeParams> sizes_;
};

Real GateElectrodeConductance(const Bsim4Model& model, const Bsim4SizeParams& params,
                              const Bsim4Layout& layout, RunLog& log);

/// Derives again what follows from the values that the model check may repair.
void RefreshRepaired(Bsim4SizeParams& params, const Bsim4Model& model);

/// `sourceSide` tells whether source' is a node of its own, and `drainSide` drain'. A layout under
/// stress brings the model's `wlod` and `kvsat` into their ranges, for good.
Bsim4Local LocalValues(Bsim4Process& process, const Bsim4SizeParams& p, const Bsim4Layout& layout,
                       bool sourceSide, bool drainSide, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
