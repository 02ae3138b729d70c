// The transient analysis: from its starting point to the stop time.

#include "base/number_format.h"
#include "engine/core/analysis/analyses.h"
#include "engine/core/solver/operating_point.h"
#include "engine/core/transient/time_stepper.h"
#include "engine/core/transient/transient_recorder.h"

namespace vorna::VORNA_SOLVER {
namespace {

void FindStartingPoint(AnalysisJob& job) {
    Circuit& circuit = job.circuit;
    if (!circuit.uic) {
        SolveOperatingPoint(circuit, job.solver, job.progress, Mode::TransientOp);
        return;
    }
    circuit.mode = Mode::TransientOp;
    job.solver.Shunts().SetupInitialConditions();
    for (const auto& device : circuit.devices.All()) device->GetIc(circuit);
    job.solver.LoadOnly(Init::Junction);
}

std::string DescribeProgress(const AnalysisJob& job) {
    const Circuit& circuit = job.circuit;
    if (circuit.stepRescueCount > 0) return fmt::sprintf("Def Con %d", circuit.stepRescueCount);
    constexpr int kFourDigits = -4;
    const std::string time = FormatValueWithSuffix(
        circuit.time, "s", job.settings.frontEnd.notation, kAutomaticSuffix, kFourDigits);
    return fmt::sprintf("Transient analysis: %s, %.1f%% done", time,
                        100 * circuit.time / circuit.finalTime);
}

void Integrate(AnalysisJob& job, TransientRecorder& recorder) {
    const Circuit& circuit = job.circuit;
    TimeStepper stepper(job);
    // Initial conditions are no solution; that of the first, very short step stands in for one.
    if (circuit.uic) stepper.Step();
    recorder.Record(0);
    while (!stepper.Finished() && !recorder.Done()) {
        job.progress.Report([&] { return DescribeProgress(job); });
        stepper.Step();
        recorder.Record(circuit.time);
    }
}

}  // namespace

void RunAnalysis(AnalysisJob& job, const TransientCard& card) {
    Circuit& circuit = job.circuit;
    job.step.Announce();
    circuit.uic = card.uic;
    circuit.startup = card.startup;
    if (card.stepLoad && circuit.loadSteps.count < 2) {
        FatalError(
            "Step load response simulation requested without defining a stepped load in circuit.");
    }
    for (const auto& device : circuit.devices.All()) device->PrepareTransient(circuit);
    circuit.InsertBreakpoint(card.start);

    // What these need is known before the operating point is sought.
    std::optional<SteadyStateConditions> conditions;
    if (card.steady || card.stepLoad) conditions = CollectSteadyStateConditions(circuit);
    std::optional<FrequencyResponse> response;
    if (card.fra) response.emplace(circuit, card.start, card.stop);

    FindStartingPoint(job);
    TransientRecorder recorder(job, card, std::move(conditions), std::move(response));
    try {
        Integrate(job, recorder);
    } catch (const RunHalted&) {
        recorder.Finish();
        throw;
    }
    recorder.Finish();
}

}  // namespace vorna::VORNA_SOLVER
