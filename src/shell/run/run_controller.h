/// Runs one simulation at a time on a worker thread, for whichever window holds the run lock.
/// Windows do not use it directly, but through their RunResults.
#pragma once

#include <QTimer>
#include <thread>

#include "engine/api/run_control.h"
#include "shell/run/run_files.h"
#include "shell/run/window_host.h"

namespace vorna {

class AppContext;

/// For the GUI thread only.
class RunController {
public:
    using Engine = std::function<RunResult(const RunRequest&, EngineHost&, RunControl&)>;

    explicit RunController(AppContext& context);
    ~RunController();

    /// The application hands the engine in, since the shell does not link it.
    void SetEngine(Engine engine) { engine_ = std::move(engine); }

    bool IsRunLocked() const { return client_ != nullptr; }
    bool IsLockedBy(const RunClient& client) const { return client_ == &client; }
    /// False when somebody has it.
    bool AcquireRunLock(RunClient& client);
    /// Gives the lock up, if the client has it. A run under way is abandoned: it is halted, its
    /// questions are cancelled, and on return its thread has ended and its files are closed.
    void ReleaseRunLock(const RunClient& client);

    /// Starts the run of the lock's holder with a copy of the settings, and returns at once. The
    /// lock is released when the run ends. `files` must last until then.
    void StartSimulation(RunFiles& files);

    /// The requests of the run under way; null when there is none.
    RunControl* Control() const { return host_ ? &host_->Control() : nullptr; }
    /// The run ends in the ordinary way, with what it has computed. Also ends a pause.
    void Halt();
    /// Null unless the engine is waiting for that choice.
    SelectSavedWaveformsDialog* SaveNodeDialog() const;

private:
    void StartWhenFileIsFree(RunFiles& files, int failures);
    void SimulationThread(const RunRequest& request, WindowHost& host);
    void Finish(const RunResult& result);
    void After(std::chrono::milliseconds delay, std::function<void()> step);

    AppContext& context_;
    Engine engine_;
    ModelNames acknowledgedModels_;
    RunClient* client_ = nullptr;
    std::shared_ptr<WindowHost> host_;
    std::thread thread_;
    QTimer delay_;
    std::function<void()> delayedStep_;
};

}  // namespace vorna
