/// All that a schematic, netlist or demo window does with simulations: it starts and steers its
/// runs, opens, feeds and reloads its waveform window, and reports how a run ended. Each such view
/// holds one, says in a few hooks what is its own, and calls Close from its OnClose.
#pragma once

#include <QObject>
#include <optional>

#include "engine/api/run_control.h"
#include "shell/run/run_client.h"
#include "shell/run/run_files.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/viewer/results/waveform_feed.h"

namespace vorna {

class AppContext;
class RunController;
class SelectSavedWaveformsDialog;
class View;

/// Any of them may be empty.
struct RunHooks {
    /// Gets the netlist ready while the lock is held. False gives the run up.
    std::function<bool()> prepare{};
    /// Renames the pin currents of a data set that has just been read.
    std::function<void(RawDataset&)> annotate{};
    /// A run has ended without failing; its waveforms are shown next.
    std::function<void(const RunResult&)> succeeded{};
    /// The waveform window or the operating point has come or gone.
    std::function<void()> changed{};
};

class RunResults final : public QObject, private RunClient, private WaveformOwner {
public:
    RunResults(View& view, AppContext& context, RunKind kind, RunHooks hooks);
    ~RunResults() override;

    /// Binds Run, Pause, Halt and the commands of run_commands.h in the view. A view that wants one
    /// of them otherwise binds it again afterwards.
    void BindCommands();

    /// Named after the view's document by the time the `prepare` hook is called. The view calls
    /// SetRunFileNames when it opens and after Save As.
    RunFiles& Files() { return files_; }
    void SetInitialTraces(std::vector<std::string> traces) {
        feed_.SetInitialTraces(std::move(traces));
    }

    /// Starts a run or resumes a paused one. Nothing happens while another window has the lock.
    void Run();
    bool CanRun() const;
    /// From the moment that Run takes the lock until the run has ended.
    bool IsRunning() const;
    /// The requests of this window's run; null when it has none under way.
    RunControl* Control() const;
    /// For Esc: skips to the next way of finding the operating point. False when that is not on
    /// offer, and the key means something else.
    bool SkipOperatingPointMethod();
    /// Open while this window's run waits for the choice; else null.
    SelectSavedWaveformsDialog* SaveNodeDialog() const;

    /// Null when there is no waveform window.
    CRawDoc* Waveforms() const { return feed_.Waveforms(); }
    /// Wholly loaded; null unless the results last opened are an operating point.
    RawDataset* OperatingPoint() { return operatingPoint_ ? &*operatingPoint_ : nullptr; }
    /// Shows the waveform file in a window, or as a listing if it has nothing to plot.
    void OpenRunWaveforms();

    /// Abandons a run under way, waits for its thread, and only then tidies the files.
    void Close();

private:
    // What the run says.
    RunKind Kind() const override { return kind_; }
    QWidget& Window() const override;
    void SetPlannedSpan(double span) override { feed_.SetPlannedSpan(span); }
    void BeginStep(const std::string& values) override;
    void AppendLiveRows(std::span<const double> rows) override { feed_.AppendRows(rows); }
    void DiscardLiveRows() override { feed_.DiscardRows(); }
    void CloseChartWindow() override { feed_.CloseWindow(); }
    void BackAnnotate(RawDataset& dataset) override { AnnotateSubcircuitPins(dataset); }
    void ShowFrequencyResponse(const std::filesystem::path& file,
                               const std::vector<std::string>& traces) override;
    void OnRunFinished(const RunResult& result) override;

    // What the waveform window asks.
    void RunSimulation() override { Run(); }
    void HaltSimulation() override;
    void AbortSimulation() override;
    bool IsMarching() const override { return feed_.IsMarching(); }
    void SetMarching(bool marching) override { feed_.SetMarching(marching); }
    void AnnotateSubcircuitPins(RawDataset& dataset) override;

    void BindRunCommands();
    void BindWaveformCommands();
    void BindEfficiencyCommands();
    bool IsPaused() const;
    void ShowVisibleTraces();

    bool IsCancelledBySchematicUser(const RunResult& result) const;
    void ReportFailure(const RunResult& result);
    void ShowFinalWaveforms(const RunResult& result);
    void ShowValues(RawDataset dataset);
    void ComeForward();
    void NoteChange() const;

    View& view_;
    AppContext& context_;
    RunController& runs_;
    const RunKind kind_;
    RunHooks hooks_;
    RunFiles files_;
    WaveformFeed feed_;
    std::optional<RawDataset> operatingPoint_;

    // Of the present or last run.
    bool stepped_ = false;
    bool waveformWindowClosed_ = false;
};

}  // namespace vorna
