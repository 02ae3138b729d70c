// The transient analysis: from its starting point to the stop time.

#include <array>
#include <optional>
#include <utility>
#include <vector>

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

/// Initial conditions give the charges and fluxes at time 0, not the rest of the circuit's state:
/// that is the limit of a step of backward Euler from them as its length h goes to 0. The solution
/// of such a step holds besides the motion over it, of the order of h, and, where the conditions
/// contradict an ideal source so that a charge jumps at once, the current of that jump, its charge
/// over h. The rows of three steps, of the first step's length, of half and of a quarter of it,
/// weighed -2, 5 and -2, cancel both. Far shorter steps would give each capacitor a conductance so
/// far above the rest of the circuit that rounding would move the nodes between them. Empty where
/// Newton's iteration fails on one of them.
std::optional<std::vector<Real>> InitialRow(TimeStepper& stepper,
                                            const TransientRecorder& recorder) {
    constexpr std::array<std::pair<Real, Real>, 3> kShareAndWeight{{{1, -2}, {0.5, 5}, {0.25, -2}}};
    std::vector<Real> row;
    for (const auto& [share, weight] : kShareAndWeight) {
        if (!stepper.SolveFromInitialConditions(share)) return std::nullopt;
        const std::vector<Real> solved = recorder.Row();
        row.resize(solved.size());
        for (size_t k = 0; k < row.size(); ++k) row[k] += weight * solved[k];
    }
    return row;
}

void Integrate(AnalysisJob& job, TransientRecorder& recorder) {
    const Circuit& circuit = job.circuit;
    TimeStepper stepper(job);
    if (!circuit.uic) {
        recorder.Record(0);
    } else {
        const std::optional<std::vector<Real>> row = InitialRow(stepper, recorder);
        stepper.RestoreStart();
        // The first step sets out from the initial conditions all the same; where no step from
        // them is found at time 0, its solution, however short, stands in for that state.
        stepper.Step();
        if (row) {
            recorder.RecordStart(*row);
        } else {
            recorder.Record(0);
        }
    }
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
