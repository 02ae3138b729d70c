/*
 * Runs the steps of a netlist in sequence and then the measurements over their results. RunSteps
 * reads the netlist once and expands a deck for each step; RunStep gives that deck its own circuit
 * and solver, so no matrix outlives its step. The waveform output, the step table and the
 * iteration count belong to the SimulationRun and are carried from step to step.
 */
#include "engine/run/simulation_run.h"

#include <utility>

#include "engine/core/analysis/analyses.h"
#include "engine/core/constants.h"
#include "engine/core/setup/read_options.h"
#include "engine/core/setup/set_up_circuit.h"
#include "engine/run/device_table.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// The settings, with the devices' parameter names and the run's halt request at the reader's
/// disposal.
FrontEndSettings ReaderSettings(FrontEndSettings settings, const RunControl& control) {
    // The lambda holds the device set by shared pointer, so copies of the settings use one set,
    // which lives as long as the last copy.
    settings.isInstanceParameter = [devices = std::make_shared<DeviceSet>(MakeDevice)](
                                       DeviceKind kind, std::string_view name) {
        return devices->Use(kind).IsInstanceParam(name);
    };
    // Captures a reference, so the control must outlive the settings. A halt leaves the reader as
    // an exception.
    settings.heedHalt = [&control] { control.ThrowIfHalted(); };
    return settings;
}

}  // namespace

SimulationRun::SimulationRun(const RunRequest& request, EngineHost& host, RunControl& control,
                             RunLog& log, RunResult& result)
    : request_(request),
      host_(host),
      control_(control),
      log_(log),
      result_(result),
      progress_(host, control),
      output_(request, host, log) {}

void SimulationRun::Run() {
    try {
        RunSteps();
    } catch (const RunHalted&) {
        CloseOutput();
        throw;
    } catch (const EngineError&) {
        CloseOutput();
        throw;
    }
    CloseOutput();
    // Must follow CloseOutput, which sets this flag and lifts the mute; without that, a stepped
    // run would not log the counts below.
    if (result_.wroteWaveforms) measurements_.Run(request_, stepTable_, host_, progress_, log_);
    log_.LogPrintf("\nEquations: %d\nNewton iterations: %d\n", equationCount_, iterationCount_);
}

void SimulationRun::RunSteps() {
    const FrontEndSettings settings = ReaderSettings(request_.settings.frontEnd, control_);
    Netlist netlist(request_.netlist, settings, host_, log_);
    const StepPlan& plan = netlist.Steps();
    for (size_t step = 0; step < plan.StepCount(); ++step) {
        // Comes before Expand, so that from the second step on the title and whatever else goes
        // through LogPrintf is dropped.
        log_.SetMuted(step > 0);
        Deck deck = netlist.Expand(step);
        log_.LogPrintf("Circuit: %s\n\n", deck.title);
        if (deck.backannotate) host_.NoteBackannotation(log_);
        RunStep(netlist, deck, step);
    }
}

void SimulationRun::RunStep(Netlist& netlist, Deck& deck, size_t step) {
    const StepPlan& plan = netlist.Steps();
    Circuit circuit(deck, MakeDevice, log_, control_);
    circuit.directory = request_.netlist.parent_path();
    circuit.stepped = plan.IsStepped();
    circuit.options = CreateTaskOptions(request_.settings, deck.options, log_);
    circuit.showStatus = [this](const std::string& text) { host_.ShowStatus(text); };
    // Moves the elements out and leaves the deck with an empty list; its other members are still
    // read below.
    SetUpCircuit(circuit, std::exchange(deck.elements, {}));
    // Earlier steps must keep the elements, since Expand is called again. With 3 runs this holds
    // at step 2, and in an unstepped netlist at once.
    if (step + 1 == plan.StepCount()) netlist.ReleaseElements();
    measurements_.NoteStep(deck, circuit.options.temp - kZeroCelsius,
                           circuit.options.measureDigits);

    NewtonSolver solver(circuit);
    // What set-up recorded of the connections has served its checks and the solver's shunts; in a
    // large circuit it is as large as the matrix.
    circuit.topology = {};
    AnalysisJob job{circuit,
                    solver,
                    request_.settings,
                    host_,
                    progress_,
                    output_,
                    {plan, step, host_, log_, stepTable_},
                    result_.powerTable};
    // Logged once, for the first step, and not when the operating point is the analysis itself.
    if (deck.logOperatingPoint && step == 0 && circuit.analysis != AnalysisKind::OperatingPoint) {
        LogOperatingPoint(job);
    }
    // The deck must hold an analysis here. The type of its card selects the RunAnalysis to call.
    std::visit([&](const auto& card) { RunAnalysis(job, card); }, *deck.analysis);
    // Iterations add up over all steps, whereas the equation count is that of the latest step.
    iterationCount_ += solver.TotalIterationCount();
    equationCount_ = circuit.matrix.Size();
}

// Runs on success, on a halt and on an EngineError, so the result also tells of waveforms from a
// run that ended early. Without a header the result is left as it was.
void SimulationRun::CloseOutput() {
    log_.SetMuted(false);
    output_.Close();
    if (const RawHeader* header = output_.Header()) {
        result_.wroteWaveforms = true;
        result_.plotName = header->plotName;
    }
}

}  // namespace vorna::VORNA_SOLVER
