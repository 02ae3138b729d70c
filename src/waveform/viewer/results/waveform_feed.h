/// The tie between a window that runs simulations and its waveform window: opening it, reloading it
/// and handing it the rows of a run as they come.
#pragma once

#include <QObject>
#include <QPointer>

#include "shell/run/run_files.h"
#include "waveform/viewer/raw_doc.h"

namespace vorna {

class WaveformFeed : public QObject {
    Q_OBJECT

public:
    WaveformFeed(AppContext& context, WaveformOwner& owner, const RunFiles& files)
        : context_(context), owner_(owner), files_(files) {}
    ~WaveformFeed() override;

    /// Null when there is no waveform window.
    CRawDoc* Waveforms() const { return document_; }
    void SetInitialTraces(std::vector<std::string> traces) { initialTraces_ = std::move(traces); }

    /// Shows the waveform file as it is now, in a new window if there is none.
    bool Show();
    void CloseWindow();
    /// Leaves the window to itself.
    void Release() { SetWaveformDocument(nullptr); }

    // During a run.

    void BeginRun(bool marching);
    /// Returns whether the window has had every row.
    bool EndRun();
    bool IsMarching() const { return marching_ != Marching::Off; }
    void SetMarching(bool marching);
    void SetPlannedSpan(double span) { plannedSpan_ = span; }
    void AddStepLine(const std::string& values);
    void AppendRows(std::span<const double> rows);
    void DiscardRows();

signals:
    /// The waveform window has come or gone.
    void Changed();

private:
    /// While the live display is requested, the next rows make the window read the whole file.
    enum class Marching { Off, Requested, Live };

    void OpenWaveformWindow();
    void StartMarching();
    void SetWaveformDocument(CRawDoc* document);
    void NameWindow();

    AppContext& context_;
    WaveformOwner& owner_;
    const RunFiles& files_;
    std::vector<std::string> initialTraces_;
    QPointer<CRawDoc> document_;
    Marching marching_ = Marching::Off;
    bool running_ = false;
    double plannedSpan_ = 0;
};

/// The window that shows the file, read anew, or else a new one. Null when the file can't be read.
CRawDoc* OpenOrReloadWaveforms(AppContext& context, const std::filesystem::path& file,
                               WaveformOpening opening);

}  // namespace vorna
