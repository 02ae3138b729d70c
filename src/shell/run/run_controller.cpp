/*
 * Takes a run from the lock to its result. The window acquires the lock, StartSimulation makes the
 * host and waits for the waveform file to come free, and the engine then works on its own thread.
 * Its result is posted back through the host's link to Finish, which frees the lock and tells the
 * client. All members but the engine call belong to the GUI thread, and both waits share one
 * timer.
 */
#include "shell/run/run_controller.h"

#include <QApplication>

#include "base/path.h"
#include "shell/app_context.h"

namespace vorna {

using namespace std::chrono_literals;

RunController::RunController(AppContext& context) : context_(context) {
    // The hook captures this controller, so it must not be called once the controller is gone.
    context.Hooks().isRunLocked = [this] { return IsRunLocked(); };
    delay_.setSingleShot(true);
    // The step is moved out before it runs, because it may call After again and so overwrite
    // `delayedStep_` while it is still executing.
    delay_.callOnTimeout([this] { std::exchange(delayedStep_, {})(); });
}

RunController::~RunController() {
    if (client_) ReleaseRunLock(*client_);
}

bool RunController::AcquireRunLock(RunClient& client) {
    if (client_) return false;
    client_ = &client;
    context_.Status().SetHintHold(false);
    context_.Status().SetEngineHold(false);
    context_.Status().ShowStatusText("Starting SPICE run...");
    return true;
}

// The order matters. Stopping the timer prevents a late start or finish. Closing the link wakes a
// worker that is waiting for a reply, without which the join could wait forever. The host goes
// only after the join, since the thread holds a plain reference to it.
void RunController::ReleaseRunLock(const RunClient& client) {
    if (!IsLockedBy(client)) return;
    delay_.stop();
    if (host_) {
        host_->Halt();
        host_->Link().Close();
    }
    if (thread_.joinable()) thread_.join();
    host_.reset();
    client_ = nullptr;
    context_.Status().SetSteppedRun(0, 0);
    context_.Status().ShowStatusTextOverHint("");
}

void RunController::StartSimulation(RunFiles& files) {
    context_.Status().ShowSolverPane();
    // Made before the wait for the file, so that Halt already has something to act on.
    host_ = std::make_shared<WindowHost>(context_, *client_, acknowledgedModels_, files.Netlist());
    StartWhenFileIsFree(files, 0);
}

// Looks once a second and counts the failures. The first message has no number, the one after 3
// failures shows 7 seconds, and after 10 the run starts regardless.
void RunController::StartWhenFileIsFree(RunFiles& files, int failures) {
    constexpr int kPatienceSeconds = 10;
    // A halt during the wait ends the run here, before any thread exists.
    if (host_->Control().haltRequest) return Finish({.outcome = RunResult::Outcome::Halted});
    if (failures < kPatienceSeconds && files.IsWaveformFileHeld()) {
        const std::string file = WithExtension(files.Design(), ".raw").string();
        context_.Status().ShowStatusText(
            failures == 0
                ? fmt::sprintf("Waiting for permissions to clear on \"%s\"", file)
                : fmt::sprintf("Waiting for permissions to clear on \"%s\"   %2d seconds.", file,
                               kPatienceSeconds - failures));
        return After(1s, [this, &files, failures] { StartWhenFileIsFree(files, failures + 1); });
    }

    files.PrepareOutputs();
    RunRequest request{files.Netlist(), files.Waveforms(), files.Log(),
                       EngineSettings::From(context_.Settings(), context_.Paths())};
    thread_ =
        std::thread(&RunController::SimulationThread, this, std::move(request), std::ref(*host_));
}

// The engine runs while the lambda's capture is being initialised, so on this worker thread; only
// Finish is carried to the GUI thread. For an abandoned run the link is closed and the result is
// dropped.
void RunController::SimulationThread(const RunRequest& request, WindowHost& host) {
    host.Link().Post([this, result = engine_(request, host, host.Control())] { Finish(result); });
}

/// The end of a run reloads and closes windows, so it waits for any dialog that may be using them.
void RunController::Finish(const RunResult& result) {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return After(100ms, [this, result] { Finish(result); });
    }
    // The client is fetched first because releasing the lock clears `client_`. The lock is free
    // before the client hears of the end, so it can start another run from there.
    RunClient& client = *client_;
    ReleaseRunLock(client);
    client.OnRunFinished(result);
}

void RunController::After(std::chrono::milliseconds delay, std::function<void()> step) {
    // There is room for one step only: a new one replaces the last and restarts the timer.
    delayedStep_ = std::move(step);
    delay_.start(delay);
}

void RunController::Halt() {
    if (host_) host_->Halt();
}

SelectSavedWaveformsDialog* RunController::SaveNodeDialog() const {
    return host_ ? host_->SaveNodeDialog() : nullptr;
}

}  // namespace vorna
