/*
 * Carries a simulation from the Run command to the display of its results, for the window of a
 * schematic, a netlist or a demo. `Run` takes the run lock, names the files, readies the live feed
 * and starts the engine; `OnRunFinished` ends the feed and shows an error, waveforms, a list of
 * values or the log. Holding the lock is what counts as running, and `Control` gives null without
 * it. Hooks and message boxes may let the window close, so the code after them first checks that
 * this object still exists.
 */
#include "waveform/viewer/results/run_results.h"

#include <QMainWindow>
#include <QPointer>

#include "base/path.h"
#include "platform/documents/child_frame.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"
#include "shell/run/run_commands.h"
#include "shell/run/run_controller.h"
#include "waveform/data/file/raw_reader.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/results/value_listing.h"

namespace vorna {

RunResults::RunResults(View& view, AppContext& context, RunKind kind, RunHooks hooks)
    : view_(view),
      context_(context),
      runs_(context.Runs()),
      kind_(kind),
      hooks_(std::move(hooks)),
      files_(kind, context.Settings()),
      feed_(context, *this, files_) {
    connect(&feed_, &WaveformFeed::Changed, this, [this] {
        // A stored operating point is dropped as soon as there is a waveform window.
        if (Waveforms()) operatingPoint_.reset();
        NoteChange();
    });
}

// Covers an object that is destroyed without `Close`, so that the lock can't outlive its holder.
RunResults::~RunResults() {
    runs_.ReleaseRunLock(*this);
}

QWidget& RunResults::Window() const {
    return view_;
}

// Commands.

void RunResults::BindCommands() {
    BindRunCommands();
    BindWaveformCommands();
    BindEfficiencyCommands();
}

void RunResults::BindRunCommands() {
    const auto isComputing = [this] { return Control() && !IsPaused(); };
    view_.Bind(cmd::kRun, [this] { Run(); }).EnabledWhen([this] { return CanRun(); });
    // The handler uses `Control()` unchecked and relies on the condition bound with it; the same
    // holds for the waveform and efficiency requests below.
    view_.Bind(cmd::kPause, [this] { Control()->pauseRequest = true; }).EnabledWhen(isComputing);
    view_.Bind(cmd::kHalt, [this] { runs_.Halt(); }).EnabledWhen([this, isComputing] {
        return isComputing() && !SaveNodeDialog();
    });
    view_.Bind(cmd::kViewErrorLog, [this] { ShowErrorLog(files_.Log(), LogTabWidth(kind_)); })
        .EnabledWhen([this] { return !IsRunning() && FileExists(files_.Log()); });

    bool& enabled = context_.Settings().hacks.semiconductorCapacitance;
    // The command states the opposite of the setting: it is checked while the setting is false.
    view_.Bind(cmd::kTurnOffSemiconductorCapacitance, [&enabled] { enabled = !enabled; })
        .CheckedWhen([&enabled] { return !enabled; });
}

void RunResults::BindWaveformCommands() {
    const auto clearPast = [this] { Control()->waveformRequest = WaveformRequest::ClearPast; };
    view_.Bind(cmd::kRestartMarching, [this] { SetMarching(true); }).EnabledWhen([this] {
        return Control() && !IsMarching();
    });
    view_.Bind(cmd::kPauseMarching, [this] { SetMarching(false); }).EnabledWhen([this] {
        return IsMarching();
    });
    // Needs live delivery, an open window and a run in which no step has begun.
    view_.Bind(cmd::kClearWaveforms, clearPast).EnabledWhen([this] {
        return Control() && IsMarching() && Waveforms() && !stepped_;
    });
    view_.Bind(cmd::kVisibleTraces, [this] { ShowVisibleTraces(); }).EnabledWhen([this] {
        return Waveforms() || FileExists(files_.Waveforms());
    });
}

void RunResults::BindEfficiencyCommands() {
    const auto canMark = [this] { return Control() && Control()->efficiencyMarksEnabled; };
    const auto request = [this](WaveformRequest mark) {
        return [this, mark] { Control()->waveformRequest = mark; };
    };
    view_.Bind(cmd::kMarkEfficiencyStart, request(WaveformRequest::StartAccounting))
        .EnabledWhen(canMark);
    view_.Bind(cmd::kMarkEfficiencyEnd, request(WaveformRequest::EndAccounting))
        .EnabledWhen([this, canMark] {
            // Start writes `StartAccounting`, and nothing here writes `Accounting`. End thus stays
            // disabled until the field has moved on to that value.
            return canMark() && Control()->waveformRequest == WaveformRequest::Accounting;
        });
}

void RunResults::ShowVisibleTraces() {
    if (Waveforms()) {
        Waveforms()->PickVisibleTraces();
    } else if (IsRunning()) {
        SetMarching(true);
    } else {
        OpenRunWaveforms();
    }
}

// The course of a run.

bool RunResults::IsRunning() const {
    return runs_.IsLockedBy(*this);
}

RunControl* RunResults::Control() const {
    return IsRunning() ? runs_.Control() : nullptr;
}

bool RunResults::IsPaused() const {
    // The request itself counts as the pause, so the commands change over at once, without waiting
    // for the engine.
    return Control() && Control()->pauseRequest;
}

bool RunResults::CanRun() const {
    // A paused run of its own can be resumed, while a lock held by another window disables the
    // command.
    return IsPaused() || !runs_.IsRunLocked();
}

SelectSavedWaveformsDialog* RunResults::SaveNodeDialog() const {
    return IsRunning() ? runs_.SaveNodeDialog() : nullptr;
}

// Asks the controller directly and not `Control()`, so it acts on the current run whichever window
// started it. False means that no skip was on offer.
bool RunResults::SkipOperatingPointMethod() {
    RunControl* control = runs_.Control();
    if (!control || !control->escapeSkipOffered) return false;
    control->escapeSkipRequest = true;
    return true;
}

// Also resumes: a paused run still holds its lock and files, so clearing the request is enough.
void RunResults::Run() {
    if (IsPaused()) {
        Control()->pauseRequest = false;
        return;
    }
    if (!runs_.AcquireRunLock(*this)) return;
    files_.SetRunFileNames(view_.GetDocument().Path());
    const QPointer alive(this);
    const bool prepared = !hooks_.prepare || hooks_.prepare();
    // The hook may have led to the closing of this window, which destroys the object or releases
    // its lock; either way the run must not start.
    if (!alive || !IsRunning()) return;
    if (!prepared) return runs_.ReleaseRunLock(*this);

    // Left over from the last run, `waveformWindowClosed_` would keep the new results from being
    // opened.
    stepped_ = waveformWindowClosed_ = false;
    feed_.BeginRun(context_.Settings().operation.marchingWaveforms);
    // A maximised window would hide the waveforms that are about to grow.
    if (Waveforms() && view_.Frame()->isMaximized()) context_.Documents().TileHorizontally();
    runs_.StartSimulation(files_);
}

void RunResults::HaltSimulation() {
    if (IsRunning()) runs_.Halt();
}

void RunResults::AbortSimulation() {
    // Set before the halt, because the end of the run reads it and must not reopen the window just
    // closed.
    waveformWindowClosed_ = true;
    SetMarching(false);
    HaltSimulation();
}

void RunResults::BeginStep(const std::string& values) {
    stepped_ = true;
    feed_.AddStepLine(values);
}

void RunResults::ShowFrequencyResponse(const fs::path& file,
                                       const std::vector<std::string>& traces) {
    OpenOrReloadWaveforms(context_, file, {.initialTraces = traces});
}

/// The window may be closed while any of the boxes on the way is open.
void RunResults::OnRunFinished(const RunResult& result) {
    const QPointer alive(this);
    const bool shownLive = feed_.EndRun();
    // Either the hook or the failure report runs, never both, so no member is used between a call
    // that may close the window and the first test of `alive`.
    if (!result.Failed() && hooks_.succeeded) hooks_.succeeded(result);
    if (result.Failed()) ReportFailure(result);
    if (alive && !shownLive) ShowFinalWaveforms(result);
    if (alive && result.logHasErrors && !IsCancelledBySchematicUser(result)) {
        ShowErrorLog(files_.Log(), LogTabWidth(kind_));
    }
    if (alive) ComeForward();
}

/// A sheet's user who cancelled at one of the engine's questions has been told enough.
bool RunResults::IsCancelledBySchematicUser(const RunResult& result) const {
    // A failure without an error text is taken as a cancellation. For a netlist the log is shown
    // even then.
    return kind_ != RunKind::Netlist && result.Failed() && result.errorText.empty();
}

void RunResults::ReportFailure(const RunResult& result) {
    if (kind_ != RunKind::Schematic) CloseChartWindow();
    if (result.errorText.empty()) return;
    Ask({.text = result.errorText,
         .title = kind_ == RunKind::Netlist ? "Spice Error" : "SPICE Error"});
}

/// A file that an earlier run left behind is never opened as if it were this run's.
void RunResults::ShowFinalWaveforms(const RunResult& result) {
    if (!result.wroteWaveforms) return;
    if (kind_ == RunKind::Demo) CloseChartWindow();
    // An open window is updated even after a failure, so the rows written so far can be seen.
    // Without one, a window opens only after a success, and not if the user closed it during the
    // run.
    if (Waveforms() || (!result.Failed() && !waveformWindowClosed_)) OpenRunWaveforms();
}

void RunResults::ComeForward() {
    QMainWindow& window = context_.Window();
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    const View* active = context_.Documents().ActiveView();
    const bool wanted = kind_ != RunKind::Netlist && !view_.Frame()->isHidden();
    // An active window that is maximised keeps its place, and a netlist never comes forward.
    if (wanted && active && !active->Frame()->isMaximized()) view_.Activate();
}

// The order matters: the hooks are emptied before the feed closes its window, so a change reported
// on the way no longer reaches the closing view. The files are deleted last, after the feed has
// been released.
void RunResults::Close() {
    runs_.ReleaseRunLock(*this);
    feed_.EndRun();
    hooks_ = {};
    if (kind_ == RunKind::Netlist) feed_.CloseWindow();
    feed_.Release();
    files_.AutoDeleteFiles();
}

// The results.

void RunResults::OpenRunWaveforms() {
    try {
        // The header alone decides: data with an abscissa are plotted, others, such as an
        // operating point, are listed as text.
        if (RawReader(files_.Waveforms()).Header().HasAbscissa()) {
            feed_.Show();
        } else {
            ShowValues(RawDataset(files_.Waveforms()));
        }
    } catch (const WaveformError& error) {
        // A window that still showed older results would be misleading beside the error.
        feed_.CloseWindow();
        ShowMessage(error.what());
    }
}

void RunResults::ShowValues(RawDataset dataset) {
    feed_.CloseWindow();
    AnnotateSubcircuitPins(dataset);
    // Made before the data set may be moved from, and after the pins are annotated, so that it
    // shows their new names.
    const TextListing listing = ValueListing(dataset);
    operatingPoint_.reset();
    if (dataset.Header().plotName == kOperatingPointPlot) operatingPoint_ = std::move(dataset);
    NoteChange();
    ShowTextListing(listing);
}

void RunResults::AnnotateSubcircuitPins(RawDataset& dataset) {
    // Hooks are optional, and after `Close` all are empty.
    if (hooks_.annotate) hooks_.annotate(dataset);
}

void RunResults::NoteChange() const {
    if (hooks_.changed) hooks_.changed();
}

}  // namespace vorna
