/*
 * Takes one simulation from request to result. EngineMain first lets Objection refuse the request,
 * then opens the log and leaves the run to RunAndLog, which turns what is thrown into an outcome
 * and a text. Callers therefore look at the RunResult for failures of the simulation.
 */
#include "engine/run/run_engine.h"

#include <fstream>

#include "base/clock.h"
#include "base/file.h"
#include "base/path.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/run_log.h"
#include "engine/run/flush_subnormals.h"
#include "engine/run/simulation_run.h"

namespace vorna::VORNA_SOLVER {
namespace {

void Fail(RunResult& result, std::string text) {
    result.outcome = RunResult::Outcome::Failed;
    result.errorText = std::move(text);
}

/// Before anything is written: why the run must not begin, if there is a reason.
std::optional<std::string> Objection(const RunRequest& request) {
    if (!FileExists(request.netlist)) {
        return fmt::sprintf("Trouble reading file \"%s\"", request.netlist.string());
    }
    // This has to be settled before EngineMain opens the log: opening truncates the file, and a
    // netlist named as its own log would be gone before it was read.
    for (const std::filesystem::path& output : {request.waveformFile, request.logFile}) {
        if (output.empty() || !IsSameFile(output, request.netlist)) continue;
        return fmt::sprintf("The results would overwrite the netlist \"%s\"",
                            request.netlist.string());
    }
    return {};
}

void RunAndLog(const RunRequest& request, EngineHost& host, RunControl& control, RunLog& log,
               RunResult& result) {
    const Stopwatch stopwatch;
    try {
        // Declared inside the try block, so the thread's floating-point mode is restored before a
        // handler below runs.
        const FlushSubnormals flushSubnormals;
        SimulationRun(request, host, control, log, result).Run();
    } catch (const RunHalted&) {
        result.outcome = RunResult::Outcome::Halted;
        log.Write("\nSimulation halted.\n");
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is a std::exception, so its handler must stand before the general one.
        Fail(result, "Out of Memory!");
    } catch (const std::exception& error) {
        Fail(result, error.what());
    }

    if (result.Failed()) {
        // Write gets through even if a later step left the log muted. An exception with an empty
        // text is logged as cancelled, while errorText stays empty.
        log.Write(fmt::sprintf("Fatal Error: %s\n", result.errorText.empty()
                                                        ? "Simulation cancelled"
                                                        : result.errorText));
    } else {
        log.Write(fmt::sprintf("Date: %s\nTotal elapsed time: %.3f seconds.\n", DateText(),
                               stopwatch.Seconds()));
    }
    result.logHasErrors = log.HasErrors();
}

}  // namespace

RunResult EngineMain(const RunRequest& request, EngineHost& host, RunControl& control) {
    RunResult result;
    if (const std::optional<std::string> objection = Objection(request)) {
        Fail(result, *objection);
        return result;
    }
    control.waveformRequest = WaveformRequest::None;

    std::ofstream logStream;
    const bool logs = !request.logFile.empty();
    if (logs) logStream.open(request.logFile, std::ios::binary);
    // A stream that was never opened reports no error, so a run without a log file goes ahead with
    // a log that discards everything. After a failed open the run is skipped.
    if (logStream) {
        RunLog log(logs ? &logStream : nullptr);
        RunAndLog(request, host, control, log, result);
        if (logs) logStream.close();
    }
    // Catches a failed open as well as a failed write or close. A run that failed by itself keeps
    // its own error text.
    if (!logStream && !result.Failed()) {
        Fail(result, FileError(FileError::Action::Write, request.logFile).what());
    }
    return result;
}

}  // namespace vorna::VORNA_SOLVER
