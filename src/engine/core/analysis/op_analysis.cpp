// The operating point, and its report in the log.

#include "engine/core/analysis/analyses.h"
#include "engine/core/analysis/plots.h"
#include "engine/core/output/signals.h"
#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

void LogValues(const Circuit& circuit, const SignalList& list) {
    circuit.log.LogPrintf("\n       --- Operating Point ---\n\n");
    // `signals` runs parallel to `offers`, so one index serves both.
    for (size_t i = 0; i < list.offers.size(); ++i) {
        const auto& [variable, saved] = list.offers[i];
        if (saved == Saved::OnRequest) continue;
        circuit.log.LogPrintf("%s:\t %g\t %s\n", variable.name, list.signals[i].Value(circuit),
                              variable.quantity);
    }
    circuit.log.LogPrintf("\n");
}

void LogDeviceTables(const Circuit& circuit) {
    std::map<OpTableKind, OpTable> tables;
    for (const auto& device : circuit.devices.All()) {
        const std::optional<OpTable> table = device->OperatingPointTable(circuit);
        if (!table) continue;
        // Devices of the same kind share a table: the first supplies it and the others add their
        // columns. Tables of 2 and 3 columns become one of 5. The map also fixes the order of
        // printing by kind.
        const auto [shared, isFirst] = tables.emplace(table->kind, *table);
        if (!isFirst) std::ranges::copy(table->columns, std::back_inserter(shared->second.columns));
    }
    if (tables.empty()) return;
    circuit.log.LogPrintf("Semiconductor Device Operating Points:\n");
    for (const auto& [kind, table] : tables) circuit.log.LogPrintf("%s", FormatOpTable(table));
    circuit.log.LogPrintf("\n");
}

void PrintOperatingPointReport(AnalysisJob& job, const SignalList& list) {
    // The values are logged straight from the solution; the small-signal load comes between them
    // and the device tables, which are read from the devices afterwards.
    LogValues(job.circuit, list);
    job.solver.LoadOnly(Init::SmallSignal);
    LogDeviceTables(job.circuit);
}

}  // namespace

void RunAnalysis(AnalysisJob& job, const OpCard&) {
    Circuit& circuit = job.circuit;
    job.step.Announce();
    SolveOperatingPoint(circuit, job.solver, job.progress, Mode::DcOp);
    // Holds all offers, because the log also reports those that the file does not save.
    // `row.offers` translates the k-th saved value into its place in this list.
    const SignalList list = ListSignals(circuit, job.settings.save);
    const SingleRow row = BeginSingleRow(job, kOperatingPointPlot, list.offers);
    job.output.AddRow(row.abscissa,
                      [&](size_t k) { return list.signals[row.offers[k]].Value(circuit); });
    PrintOperatingPointReport(job, list);
}

void LogOperatingPoint(AnalysisJob& job) {
    // Neither announces the step nor begins any output, so the waveform file remains that of the
    // other analysis.
    SolveOperatingPoint(job.circuit, job.solver, job.progress, Mode::DcOp);
    PrintOperatingPointReport(job, ListSignals(job.circuit, job.settings.save));
}

}  // namespace vorna::VORNA_SOLVER
