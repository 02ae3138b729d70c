/// The waveform document: a result file, and all that the windows which run simulations may ask of
/// the window that shows it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/documents/document.h"
#include "waveform/data/raw_dataset.h"
#include "waveform/data/step_table.h"

namespace vorna {

class AppContext;
class CRawView;

/// What a waveform window asks of the schematic or netlist window whose results it shows.
class WaveformOwner {
public:
    virtual ~WaveformOwner() = default;

    virtual void RunSimulation() = 0;
    virtual void HaltSimulation() = 0;
    /// The waveform window is closing in the middle of the run.
    virtual void AbortSimulation() = 0;

    /// Whether live rows are being delivered, and "(Re-)Start" and "Pause" of their delivery.
    virtual bool IsMarching() const = 0;
    virtual void SetMarching(bool marching) = 0;

    /// The file has just been read: its pin currents may be renamed before traces are looked up.
    virtual void AnnotateSubcircuitPins(RawDataset& /*dataset*/) {}
};

/// How a waveform window is opened for a run.
struct WaveformOpening {
    WaveformOwner* owner = nullptr;
    std::vector<std::string> initialTraces{};  ///< Shown in place of the saved plot settings.
    bool running = false;
    bool generatedFft = false;  ///< The file may be deleted with its window.
};

/// A probe with Ctrl held takes its trace away.
enum class ProbeAction { Add, Remove };

class CRawDoc : public Document {
public:
    explicit CRawDoc(AppContext& context);
    ~CRawDoc() override;

    /// Reads the file into a new window. Null after a failure that has been reported. The window
    /// asks which traces to show only once the caller has returned to the event loop.
    static CRawDoc* Open(AppContext& context, const std::filesystem::path& path,
                         WaveformOpening opening = {});

    AppContext& Context() const { return context_; }
    CRawView& PlotView() const;
    const WaveformOpening& Opening() const { return opening_; }
    /// By File Open or its like, which also brings back the limits of the saved plot settings.
    bool WasOpenedByUser() const { return openedByUser_; }

    /// An open document always has one, though perhaps without rows. Reloading replaces its
    /// contents.
    RawDataset& Dataset() const { return *dataset_; }

    /// Read from the log beside the file whenever the file is, unless a run is under way.
    StepTable& Steps() { return steps_; }

    /// An owner that goes away sets null. It learns of this document's end by `Closing`.
    WaveformOwner* Owner() const { return opening_.owner; }
    void SetOwner(WaveformOwner* owner) { opening_.owner = owner; }

    /// Whether the owner's simulation is writing this document's file.
    bool IsRunning() const { return opening_.running; }
    void SetRunning(bool running) { opening_.running = running; }

    /// Shows the file's present contents with the same traces; `shownPath`, if given, names the
    /// document. False, without a message or a change, when the file can't be read.
    bool ReloadRawFile(const std::filesystem::path& path,
                       const std::filesystem::path& shownPath = {});

    // Live rows.

    /// Takes up the growing file of a run, with the rows that it holds so far. Fails like
    /// `ReloadRawFile`. The horizontal axis will not outgrow `plannedSpan`, if that is known.
    bool OnMarchingInitialize(const std::filesystem::path& path, double plannedSpan = 0);
    /// Whole rows that are already in the file. Never waits for the user: what arrives during a
    /// drag is drawn after it.
    void OnMarchingUpdate(std::span<const double> rows);
    /// Drops all rows; the header and the traces stay.
    void FreeDatasetArrays();
    /// Ends the live phase, at a pause or at the end of the run, and fits the plot to the data.
    void RefreshViews();

    // For schematics.

    /// Whether the data has rows and a variable of that name, such as "V(out)" or "I(R1)".
    bool HasTrace(std::string_view name) const;
    /// Plots a variable or an expression in the active pane; the same one twice in a row leaves
    /// only it. False when there are no rows or the text does not compile.
    bool AddProbeTrace(std::string_view text, ProbeAction action = ProbeAction::Add);
    void PickVisibleTraces();
    void AutorangeY();
    void ReloadPlotSettings();

protected:
    bool OnOpenDocument(const std::filesystem::path& path) override;
    /// Results are never written back; Save stores the plot settings, and is the view's.
    bool OnSaveDocument(const std::filesystem::path&) override { return false; }
    std::unique_ptr<View> CreateView() override;
    void OnCloseDocument() override;

private:
    /// Throws `WaveformError`, and then has changed nothing.
    void Read(const std::filesystem::path& path);
    bool TryRead(const std::filesystem::path& path);
    void OfferToDeleteFftFile() const;
    /// Brings a minimised window back, so that what follows can be seen.
    void RestoreFrame() const;

    AppContext& context_;
    WaveformOpening opening_;
    bool openedByUser_ = true;
    std::unique_ptr<RawDataset> dataset_;
    StepTable steps_;
};

}  // namespace vorna
