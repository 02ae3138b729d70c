/// All that a waveform window shows, without the window: a stack of panes over one data set, its
/// undo history, and how it follows a running simulation. The user's commands are in commands/.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "waveform/viewer/model/plot_pane.h"
#include "waveform/viewer/model/settings/plot_undo_stack.h"

namespace vorna {

/// Stands in a field whose value does not apply.
inline constexpr std::string_view kNotApplicable = "  -- N/A--";

enum class DataUpdate {
    Reread,       ///< Fits the vertical axes.
    Finished,     ///< A run has ended or its display was paused: fits all axes.
    LiveStarted,  ///< As `LiveRows`, but the horizontal axis starts afresh.
    LiveRows,     ///< Grows the axes with room to spare.
};

/// What the window has to do about new rows.
enum class LiveRepaint { Nothing, NewRows, Everything };

class PlotModel {
public:
    /// Starts with one empty pane and no data.
    explicit PlotModel(std::size_t undoHistorySize = 500, bool showGrid = false);
    PlotModel(const PlotModel&) = delete;
    PlotModel& operator=(const PlotModel&) = delete;

    // Data.

    PlotData& Data() { return data_; }
    const PlotData& Data() const { return data_; }

    /// Call it whenever the data set is replaced or read again, or its variables are renamed; null
    /// keeps the traces for the next. The first one sets the panes' defaults, and one from another
    /// analysis resets their modes. Follow it with `RefreshAfterDocumentUpdate` or `ZoomToFit`.
    void SetDataset(RawDataset* dataset);
    /// Autoranges every pane.
    void RefreshAfterDocumentUpdate(DataUpdate update = DataUpdate::Reread);

    /// Settles what a paint relies on: axes, units, limits within the data, and colours. Call
    /// `RefreshCursors` once the layout is known.
    void PrepareForPaint();

    // Panes. References to them last until one is added or deleted, or settings are applied.

    /// From the bottom up; there is always one.
    std::span<PlotPane> Panes() { return panes_; }
    std::span<const PlotPane> Panes() const { return panes_; }
    PlotPane& ActivePane() { return panes_[activePane_]; }
    const PlotPane& ActivePane() const { return panes_[activePane_]; }
    std::size_t ActivePaneIndex() const { return activePane_; }
    void SetActivePane(std::size_t index) { activePane_ = std::min(index, panes_.size() - 1); }
    bool HasTraces() const;

    /// An empty one on top, which becomes active. These two take an undo snapshot.
    PlotPane& AddPane();
    /// The last one stays.
    void DeletePane(std::size_t index);

    /// By the whole area, and by the plotting area.
    std::optional<std::size_t> PaneAtPoint(Point point) const;
    std::optional<std::size_t> PaneRectAtPoint(Point point) const;

    // The horizontal axis.

    bool SyncsHorizontalAxes() const { return syncHorizontalAxes_; }
    void SetSyncHorizontalAxes(bool on);
    /// Gives all panes the horizontal axis of one.
    void SyncHorizontalAxes(const PlotPane& source);
    /// The same, if the switch is on.
    void ShareHorizontalAxis(const PlotPane& source);

    /// Fits every pane and follows a live run again. It takes no snapshot, as runs use it too.
    void ZoomToFit();

    // Cursors.

    /// The pane that shows the cursor, or null.
    PlotPane* FindEnabledCursor(std::size_t cursor);
    const PlotPane* FindEnabledCursor(std::size_t cursor) const;
    void RefreshCursors();

    // A running simulation.

    bool IsLive() const { return live_; }
    /// The stop time less the start time of a transient; the axis does not grow beyond it.
    void SetPlannedSpan(double span) { plannedSpan_ = span; }
    /// New rows leave the plot alone until `ZoomToFit` or the end of the live display.
    void HoldZoom() { zoomHeld_ = true; }
    /// Call it after rows were appended. Widens the axes if the rows do not fit.
    LiveRepaint ExtendMarchingTraces();

    // Snapshots. They keep neither cursors nor hidden steps.

    PlotSettings CaptureWindowSettings() const;
    /// Shows settings that were read from a file. Takes no snapshot.
    void ApplyPlotSettings(const PlotSettings& settings);

    /// Call it before every change that the user makes.
    void PushPlotUndo() { undo_.Push(CaptureWindowSettings()); }
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    /// False when there is nothing to undo, or to redo.
    bool UndoPlot();
    bool RedoPlot();

private:
    enum class SettingsSource { History, File };

    void RebuildPanes(const PlotSettings& settings, SettingsSource source);
    bool ShowsText(std::string_view text) const;

    PlotData data_;
    std::vector<PlotPane> panes_;
    std::size_t activePane_ = 0;
    PlotUndoStack undo_;
    bool syncHorizontalAxes_ = true;
    std::optional<std::string> plotName_;  ///< Of the data that the panes' modes were made for.
    bool live_ = false;
    bool zoomHeld_ = false;
    double plannedSpan_ = 0;
};

}  // namespace vorna
