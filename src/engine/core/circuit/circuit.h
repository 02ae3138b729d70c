/// The circuit of one run: its devices and equations, and the state of the analysis under way. This
/// is what device models read and write.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/circuit/breakpoints.h"
#include "engine/core/circuit/integrator.h"
#include "engine/core/circuit/nodes.h"
#include "engine/core/circuit/task_options.h"
#include "engine/core/circuit/topology.h"
#include "engine/core/device/device_set.h"
#include "engine/core/matrix/sparse_matrix.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"
#include "engine/frontend/run_log.h"

namespace vorna {
struct Deck;
class RunControl;
}  // namespace vorna

namespace vorna::VORNA_SOLVER {

struct InstanceHead;

/// The instance, or else the node of a shunt capacitance, that keeps a run of state entries.
struct StateOwner {
    int first = 0;
    const InstanceHead* instance = nullptr;
    Node node = kGround;
};

/// The analysis that the netlist asks for; known before set-up.
enum class AnalysisKind { OperatingPoint, DcSweep, Ac, Noise, TransferFunction, Transient };

/// What is being solved at the moment.
enum class Mode { DcOp, TransientOp, DcSweep, Transient, Ac };

/// Where a load takes its voltages from.
enum class Init {
    Float,        ///< the last iterate: plain Newton iteration
    Junction,     ///< the first load of an operating point: the devices' own starting values
    Fix,          ///< the last iterate, with "off" devices held off and `.nodeset` in force
    SmallSignal,  ///< the operating point, once more, to work out capacitances; never solved
    Transient,    ///< the first load of the first time step
    Predict,      ///< the first load of a later time step; `rhsOld` is the last accepted point
};

class Circuit {
public:
    Circuit(const Deck& deck, DeviceFactory factory, RunLog& log, RunControl& control)
        : deck(deck), log(log), control(control), devices(std::move(factory)) {}

    const Deck& deck;
    RunLog& log;
    RunControl& control;
    std::filesystem::path directory;  ///< of the netlist: the base of relative file names
    bool stepped = false;             ///< one of several runs, which must all list the same noise
    TaskOptions options;

    NodeTable nodes;
    DeviceSet devices;
    Topology topology;
    SparseMatrix matrix;

    // Set-up.

    /// The instance of each element of the deck, in its order, for the pin currents of subcircuit
    /// calls; empty when the deck has none.
    std::vector<InstanceRef> elementInstances;

    /// Ground's row and column lead to a spare element, so stamps need not test for it.
    MatrixEntry* GetMatrixElement(Node row, Node column);
    /// A node inside a device, named instance#suffix.
    Node MakeVoltageNode(std::string_view instance, std::string_view suffix);
    Node MakeCurrentEquation(std::string_view instance, std::string_view suffix = "branch");
    /// The branch current of the named instance, made on demand before set-up; 0 if there is none.
    Node FindBranchEquation(std::string_view instance);
    /// Returns the first of `count` new entries of the state vectors, which `owner` keeps.
    int ReserveStates(int count, const InstanceHead& owner);
    /// As above, for the shunt capacitance of a node.
    int ReserveStates(int count, Node node);
    /// Who keeps the state entry `slot`, once set-up is done.
    const StateOwner& OwnerOfState(int slot) const;
    /// Ends the run if the user has halted it; for computations that take long.
    void PollHalt() const;
    /// Tells the user of such a computation.
    std::function<void(const std::string&)> showStatus = [](const std::string&) {};

    // The analysis.

    AnalysisKind analysis = AnalysisKind::OperatingPoint;
    Mode mode = Mode::DcOp;
    Init init = Init::Junction;
    bool uic = false;       ///< the transient starts from initial conditions
    bool startup = false;   ///< sources ramp up over `kStartupRampTime`
    bool stepLoad = false;  ///< `.tran ... step`
    bool fra = false;       ///< `.tran ... fra`

    bool IsSmallSignalAnalysis() const {
        return analysis == AnalysisKind::Ac || analysis == AnalysisKind::Noise;
    }
    bool IsDc() const { return mode != Mode::Transient && mode != Mode::Ac; }
    bool IsTransient() const { return mode == Mode::Transient; }
    /// Charge-storing elements take their own initial condition instead of the iterate.
    bool AtInitialConditionPoint() const {
        return init == Init::Junction || (uic && init == Init::Transient);
    }
    /// Whether a semiconductor's load must work out its charges and capacitances.
    bool NeedsCharges() const {
        return !IsDc() || init == Init::SmallSignal || (uic && mode == Mode::TransientOp);
    }

    Real temp = kReferenceTemperature;     ///< K
    Real nomTemp = kReferenceTemperature;  ///< K
    Real vt = 0;                           ///< the thermal voltage at `temp`
    Real omega = 0;                        ///< of the present AC or noise point
    Real srcFact = 1;                      ///< scales the sources; below 1 in source stepping
    Real diagGmin = 0;  ///< what Gmin stepping adds from every node to ground, or to its anchor
    /// By node number, the voltages to which `diagGmin` ties the nodes in relaxation; empty where
    /// it ties them to ground.
    std::vector<Real> gminAnchor;

    // The equations, by node number; entry 0 is ground.

    /// Loads add to it; a solve leaves the new solution in it. In `Noise`, the adjoint solution.
    std::vector<Real> rhs;
    /// The iterate at which loads linearise; the solution when a point is accepted or reported.
    std::vector<Real> rhsOld;
    std::vector<Real> irhs;     ///< the imaginary part of `rhs`
    std::vector<Real> irhsOld;  ///< the imaginary part of an AC solution

    Real Voltage(Node a, Node b = kGround) const { return rhsOld[a] - rhsOld[b]; }
    Real Voltage(NodePair pair) const { return Voltage(pair.positive, pair.negative); }
    /// In the solution that `ConvTest` judges.
    Real NewVoltage(Node a, Node b = kGround) const { return rhs[a] - rhs[b]; }
    Complex AcVoltage(Node a, Node b = kGround) const {
        return {Voltage(a, b), irhsOld[a] - irhsOld[b]};
    }
    Complex AcVoltage(NodePair pair) const { return AcVoltage(pair.positive, pair.negative); }

    // Convergence.

    int newtonIteration = 0;  ///< 0 on the first load of a solve
    /// False in a load whose matrix is not wanted: it is either that of the last load, which
    /// still holds, or of no use. Types that declare `HasSteadyMatrix` then stamp `rhs` alone.
    bool loadsMatrix = true;
    int nonConvergedCount = 0;
    const InstanceHead* troubleInstance = nullptr;
    bool stepRejected = false;
    int stepRescueCount = 0;  ///< consecutive recoveries from too small a time step

    /// The iterate is not final: a voltage was limited, or a convergence test failed.
    void NotConverged(const InstanceHead& instance) {
        ++nonConvergedCount;
        troubleInstance = &instance;
    }
    /// The iterate is not final because the instance's discrete state changed in this load.
    void StateChanged(const InstanceHead& instance) {
        NotConverged(instance);
        stateChanges.push_back(&instance);
    }
    /// The instances whose state changed since the present Newton solve began, once a change.
    std::vector<const InstanceHead*> stateChanges;
    /// More iterations are of no use: the time step must be tried again, shorter.
    void RejectStep(const InstanceHead& instance) {
        NotConverged(instance);
        stepRejected = true;
    }

    // Time.

    /// The state vectors of the present point and the last three accepted ones, indexed from an
    /// instance's `stateBase`. Every attempt at a time step starts with `state0` equal to `state1`,
    /// but for the shorter tries of a jump over a fold, which set out from the try before theirs.
    std::span<Real> state0, state1, state2, state3;
    Integrator integrator;

    Real time = 0;
    Real delta = 0;  ///< the present step
    StepHistory deltaOld{};
    Real finalTime = 0;
    Real printStep = 0;
    Real maxStep = kInfinity;  ///< set-up may lower it
    Real deltaMin = 0;
    Real minBreak = 0;  ///< breakpoints closer than this are one
    Real icRampTime = 0;
    bool atBreakpoint = false;  ///< in `Accept`: the point is the start or lies on a breakpoint
    /// Set in `Accept` at a breakpoint: the nearest corner of a source that lies too close to it to
    /// mark a breakpoint of its own, infinity where none does. The step after the point must still
    /// resolve the edge that ends there; the time stepper clears it once it has cut that step.
    Real closeCorner = kInfinity;
    /// Of `.tran ... fra`: the next time at which the response is sampled, where a step should end.
    Real nextFraSampleTime = kInfinity;

    bool keepTimePoints = false;
    /// If asked for, the accepted times up to the one in `Accept`, which may thin them out.
    std::vector<Real> timePoints;

    Breakpoints breakpoints;
    void InsertBreakpoint(Real at);

    /// What last lowered a proposed step, and the step it allowed: a state's truncation error, or
    /// an instance's own rule. The truncation tests only read the circuit otherwise, and leave this
    /// for the time step's control, which tells the user what held a run up.
    struct TruncationLimit {
        int state = -1;
        const InstanceHead* instance = nullptr;
        Real step = kInfinity;
    };
    mutable TruncationLimit truncationLimit;
    /// While the truncation tests weigh a step that they would otherwise reject, how far the
    /// rounding of the equations can move each unknown of its solution, with its sign; else empty.
    std::span<const Real> roundingShift;
    /// Lowers `step` to `limit`, a rule of the instance's own, if that is lower.
    void LimitStep(Real& step, Real limit, const InstanceHead& instance) const {
        if (!(limit < step)) return;
        step = limit;
        truncationLimit = {.instance = &instance, .step = limit};
    }

    /// The load steps of `.tran ... step`, which stepped current sources follow.
    struct LoadSteps {
        int count = 0;  ///< the length of the longest list
        int index = 0;
        Real startTime = 0;
    } loadSteps;

    // For the analyses.

    /// Sizes the vectors, once the devices have asked for their nodes and states.
    void Allocate();
    /// Makes the present states the last accepted ones.
    void RotateStates();

private:
    int AddStates(int count, StateOwner owner);

    int stateCount_ = 0;
    std::vector<StateOwner> stateOwners_;  ///< in order of their first entries
    std::vector<Real> stateStorage_;
};

}  // namespace vorna::VORNA_SOLVER
