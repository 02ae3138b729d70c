/// All that the core knows of a device type. One object stands for all instances of the type, and
/// each pass calls it once. Device models derive from `Device<Instance>` (device.h), which keeps
/// the records, rather than from this class.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/constants.h"
#include "engine/core/device/op_table.h"
#include "engine/core/device/records.h"

namespace vorna::VORNA_SOLVER {

class Circuit;
class NoiseData;
class ParamValue;
class SteadyStateConditions;
struct InstanceAccounting;

/// A current that can be saved, named in an expression and accounted.
struct Probe {
    static constexpr int kNone = -1;

    std::string_view label;  ///< "I", "Ic": results call it label(instance)
    int into = 0;            ///< the terminal by which the current enters
    int outOf = kNone;       ///< the terminal by which it leaves, unless that has its own probe
    bool hasAc = true;
};

/// The only probe of most two-terminal devices.
inline constexpr Probe kTwoTerminalProbes[] = {{"I", 0, 1}};

/// How `.tf`, `.noise` and `.net` can drive or terminate the circuit at an instance.
struct Port {
    enum class Kind { VoltageSource, CurrentSource, Resistor };

    Kind kind;
    NodePair nodes;
    Node branch = 0;      ///< of a voltage source in branch form, else 0
    Real resistance = 0;  ///< a resistor's value; in series with a voltage source
};

enum class ParamStatus { Taken, Unknown, Refused };

/// Where the outputs that jump within a time step do so, as shares of the step.
struct JumpsInStep {
    Real first = kInfinity;
    Real last = -kInfinity;
    /// Some of them are smooth changes, only far steeper than the step can follow.
    bool smooth = false;

    void Add(Real share, bool isSmooth = false) {
        first = std::min(first, share);
        last = std::max(last, share);
        smooth = smooth || isSmooth;
    }
    bool Any() const { return first <= last; }
};

class DeviceDescriptor {
public:
    virtual ~DeviceDescriptor() = default;

    // The records. `Device<Instance>` provides these.

    virtual ModelHead& AddModel(std::string name) = 0;
    /// Returns the index of the new instance.
    virtual int AddInstance(ModelHead& model) = 0;
    /// Makes room for this many instances in all, so that adding them moves none.
    virtual void ReserveInstances(int count) = 0;
    virtual int InstanceCount() const = 0;
    virtual InstanceHead& InstanceAt(int index) = 0;
    virtual ParamStatus SetModelParam(ModelHead&, std::string_view name, ParamValue&) = 0;
    virtual ParamStatus SetInstanceParam(int index, std::string_view name, ParamValue&) = 0;
    virtual bool IsInstanceParam(std::string_view name) const = 0;

    /// A type with more terminals than `InstanceHead` holds overrides these two.
    virtual size_t MostTerminals() const { return kMaxTerminals; }
    virtual void SetTerminals(int index, std::span<const Node> nodes) {
        InstanceHead& instance = InstanceAt(index);
        for (const Node node : nodes) instance.node.Set(instance.terminalCount++, node);
    }
    /// True when instances may also carry current into ground, which none of their terminals names,
    /// as lines over ground do.
    virtual bool ReturnsCurrentThroughGround() const { return false; }
    /// False for a terminal through which the instance conducts nothing and holds no charge, as a
    /// pin that only senses a voltage: it joins its node to none of the instance's others.
    virtual bool ConductsAt(int /*index*/, int /*terminal*/) const { return true; }

    // Preparing a run, in the order of the calls.

    /// Before any set-up: asks for the branches that it reads, with `FindBranchEquation`.
    virtual void ClaimBranches(Circuit&) {}
    /// Applies defaults; makes inner nodes and branches; reserves states; takes matrix elements;
    /// records the topology. Called once.
    virtual void Setup(Circuit&) = 0;
    /// After every set-up: refuses instances on nodes that take no part in the matrix.
    virtual void CheckDangling(Circuit&) {}
    /// Derives what depends on temperature, always from the given values: sweeps call it again.
    virtual void Temperature(Circuit&) {}
    /// May lower `maxStep` and `deltaMin`, and set `keepTimePoints`.
    virtual void PrepareTransient(Circuit&) {}
    /// With steady-state detection, before the first time step: registers what tells that the
    /// circuit has settled.
    virtual void CollectSteadyStateConditions(Circuit&, SteadyStateConditions&) {}
    /// Under `uic`: takes initial conditions from the node voltages.
    virtual void GetIc(Circuit&) {}
    /// False promises that one solve is exact: what `Load` stamps does not depend on the iterate.
    virtual bool IsNonlinear() const { return false; }
    /// True when `Load` does nothing but stamp, so that a load which is not solved can skip it.
    virtual bool IsMemoryless() const { return false; }
    /// True when what `Load` stamps into the matrix depends on nothing but the mode, the options,
    /// the temperature, the step and its integration formula, and `Load` leaves the matrix alone
    /// while `loadsMatrix` is false. A linear circuit of such types is factored once for a run of
    /// equal steps.
    virtual bool HasSteadyMatrix() const { return false; }
    virtual bool HasAcStimulus() const { return false; }

    // Solving.

    /// Stamps the instances, linearised at `rhsOld`.
    virtual void Load(Circuit&) {}
    /// After a solve, with the new solution in `rhs`: calls `NotConverged` if need be.
    virtual void ConvTest(Circuit&) {}
    /// Forgets "off" hints after the direct search for the operating point has failed.
    virtual void ClearOffFlags() {}
    /// After a solve of a time step, with its solution in `rhsOld` and that of its start in
    /// `start`: for each output of the type that the solve found to jump, adds the share of the
    /// step after which it jumps while the unknowns move along the straight line from `start` to
    /// `end`, if it does so there.
    virtual void FindJumps(Circuit&, std::span<const Real> /*start*/, std::span<const Real> /*end*/,
                           JumpsInStep&) {}
    /// An instance of the type whose output jumps while the unknowns move along the straight line
    /// from `from` to `rhsOld`: a discontinuity, across which Newton's iteration cannot settle.
    virtual const InstanceHead* FindJumpBetween(Circuit&, std::span<const Real> /*from*/) {
        return nullptr;
    }
    /// Lowers the next time step to what the truncation errors and waveforms allow.
    virtual void Truncate(Circuit&, Real& /*step*/) {}
    /// True when `Truncate` weighs the circuit's `roundingShift`, which is found only for them.
    virtual bool TruncationWeighsRounding() const { return false; }
    /// Before the first time step: adds the state slots, each a charge followed by its current, of
    /// the charges that can run out within a step: those that a transit time stores in a
    /// junction's current, and that vanish with it as the junction turns off. A depletion charge
    /// follows its voltage and stays.
    virtual void AddStoredCharges(std::vector<int>& /*slots*/) const {}
    /// As above, of those stored charges that no depletion charge stands beside: once such a charge
    /// has run out, nothing is left in the junction to carry a current.
    virtual void AddChargesWithoutDepletion(std::vector<int>& /*slots*/) const {}
    /// A time point, the first included, was accepted: keeps history and sets breakpoints.
    virtual void Accept(Circuit&) {}
    /// After every type's `Accept` and the output of the point: advances the state of expressions.
    virtual void Advance(Circuit&) {}
    virtual void AcLoad(Circuit&) {}
    /// Lists the same generators in the same order at every frequency.
    virtual void Noise(const Circuit&, NoiseData&) const {}

    // Reporting.

    virtual std::span<const Probe> Probes() const { return {}; }
    /// False for a probe that can only ever read zero, which is then saved on request alone.
    virtual bool CarriesCurrentAt(int /*index*/, int /*probe*/) const { return true; }
    virtual std::optional<OpTable> OperatingPointTable(const Circuit&) const { return {}; }

    // One instance. `Device<Instance>` forwards these to functions that take its own record.

    virtual Real CurrentAt(const Circuit&, int index, int probe) const = 0;
    virtual Complex AcCurrentAt(const Circuit&, int index, int probe) const = 0;
    virtual Real PowerAt(const Circuit&, int index) const = 0;
    virtual Real EnergyAt(const Circuit&, int index) const = 0;
    virtual Node FindBranchAt(Circuit&, int index) = 0;
    virtual std::optional<Port> PortAt(int index) const = 0;
    virtual bool SetInitialCurrentAt(int index, Real current) = 0;
    virtual void ReportStressAt(int index, InstanceAccounting&) const = 0;
};

}  // namespace vorna::VORNA_SOLVER
