/*
 * Runs the panes of a window as one unit over the shared `data_`, to which each pane keeps a
 * pointer. New data goes through `SetDataset`, then a refresh that sets ranges, then
 * `PrepareForPaint`, which settles axes before it repairs their limits and hands out colours. The
 * flags for a live run and a held zoom decide whether appended rows may move the axes. Undo, redo
 * and settings files all end in `RebuildPanes`, which replaces every pane. No path leaves `panes_`
 * empty, as the active pane is looked up without a check.
 */
#include "waveform/viewer/model/plot_model.h"

#include <utility>

#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/model/scales/pane_axes.h"
#include "waveform/viewer/model/trace_colors.h"

namespace vorna {
namespace {

// Of the axes only the mode of the first is copied, not its limits, so the caller has to range the
// pane afterwards.
void CopyRepresentation(const PlotPane& source, PlotPane& pane) {
    pane.representation = source.representation;
    pane.showMagnitude = source.showMagnitude;
    pane.showPhase = source.showPhase;
    pane.showGroupDelay = source.showGroupDelay;
    pane.showReal = source.showReal;
    pane.showImaginary = source.showImaginary;
    pane.yAxes[0].mode = source.yAxes[0].mode;
}

// An eye's axis has to match its range exactly, so a change either way counts. Elsewhere the
// limits may be wider than the data, and only an end that clamping would move counts.
bool HasOutgrownXAxis(const PlotPane& pane) {
    const XRange limits{pane.xAxis.low, pane.xAxis.high};
    const XRange data = DataXRange(pane);
    if (pane.ShowsEye()) return limits.low != data.low || limits.high != data.high;
    return limits.Clamp(data.high) != data.high || limits.Clamp(data.low) != data.low;
}

// The slack of a billionth of the span keeps rounding errors from forcing a full repaint. On an
// axis that is not linear, zero and negative values have no place, so the lowest positive value is
// tested instead.
bool HasOutgrownYAxes(const PlotPane& pane) {
    const std::array<ValueExtent, kMaxAxes> extents = ScanPaneExtents(pane);
    for (std::size_t index = 0; index < pane.yAxisCount; ++index) {
        const PlotAxis& axis = pane.yAxes[index];
        const double low = axis.IsLinear() ? extents[index].low : extents[index].lowestPositive;
        const double slack = 1e-9 * (axis.high - axis.low);
        if (low < axis.low - slack || extents[index].high > axis.high + slack) return true;
    }
    return HasDegenerateYAxis(pane);
}

}  // namespace

PlotModel::PlotModel(std::size_t undoHistorySize, bool showGrid) : undo_(undoHistorySize) {
    panes_.emplace_back(data_).showGrid = showGrid;
}

// The data is replaced before the panes rebind, since they look their traces up in it. Null
// returns before `plotName_` changes, so the next data set is still compared with the last real
// one.
void PlotModel::SetDataset(RawDataset* dataset) {
    data_.SetDataset(dataset);
    for (PlotPane& pane : panes_) pane.RebindTraces();
    if (!dataset) return;

    const std::string& plotName = dataset->Header().plotName;
    for (PlotPane& pane : panes_) {
        if (!plotName_) {
            ResetPaneDefaults(pane);
        } else if (*plotName_ != plotName) {
            ResetPaneModes(pane);
        } else {
            AutorangeX(pane);
        }
    }
    plotName_ = plotName;
}

// A reread touches neither the live state nor a held zoom; the other updates release the zoom.
void PlotModel::RefreshAfterDocumentUpdate(DataUpdate update) {
    XRanging ranging = XRanging::Keep;
    if (update != DataUpdate::Reread) {
        live_ = update != DataUpdate::Finished;
        zoomHeld_ = false;
        ranging = live_ ? XRanging::FollowLiveRun : XRanging::Fit;
    }
    for (PlotPane& pane : panes_) {
        // Collapses the axis to the start of the data, so that the old run's upper limit does not
        // linger while the axis follows the new one.
        if (update == DataUpdate::LiveStarted) pane.xAxis.high = DataXRange(pane).low;
        AutorangePane(pane, ranging, plannedSpan_);
    }
}

void PlotModel::PrepareForPaint() {
    for (PlotPane& pane : panes_) {
        // During a live run the axis may extend beyond the rows so far, and clamping would undo
        // that. The abscissa of an X-Y plot is a curve, not the data's own.
        if (!live_ && !pane.IsParametric()) ClampXToData(pane);
        // Decibels are left over from complex data here; the limits were made for them, so the
        // pane is ranged anew after the switch to linear.
        if (data_.IsReal() && pane.yAxes[0].mode == AxisMode::Decibel) {
            pane.yAxes[0].mode = AxisMode::Linear;
            AutorangePane(pane);
        }
        AssignPaneAxes(pane);
        RepairDegenerateYAxes(pane);
    }
    AssignTraceColors(panes_);
    data_.KeepCurves([this](const std::string& text) { return ShowsText(text); });
}

bool PlotModel::ShowsText(std::string_view text) const {
    return std::ranges::any_of(panes_, [&](const PlotPane& pane) {
        return EqualsNoCase(pane.parametricText, text) || pane.FindTraceByText(text).has_value();
    });
}

bool PlotModel::HasTraces() const {
    return std::ranges::any_of(panes_, [](const PlotPane& pane) { return !pane.traces.empty(); });
}

// The snapshot comes first, so that undo returns to the state without the new pane. The pane is
// built from a copy of the top one's settings, and `activePane_` takes the old size, which is the
// index that the appended pane gets.
PlotPane& PlotModel::AddPane() {
    PushPlotUndo();
    PaneSettings settings = panes_.back().CapturePaneSettings();
    settings.traces.clear();
    settings.annotations.clear();
    PlotPane pane(data_, std::move(settings));
    pane.annotationUnit = panes_.back().annotationUnit;
    AssignPaneAxes(pane);
    activePane_ = panes_.size();
    return panes_.emplace_back(std::move(pane));
}

void PlotModel::DeletePane(std::size_t index) {
    if (index >= panes_.size() || panes_.size() == 1) return;
    PushPlotUndo();
    panes_.erase(panes_.begin() + index);
    // Clamps the index again: with pane 2 of three active, a deletion leaves two panes and makes
    // index 1 active.
    SetActivePane(activePane_);
}

std::optional<std::size_t> PlotModel::PaneAtPoint(Point point) const {
    for (std::size_t index = 0; index < panes_.size(); ++index) {
        if (panes_[index].layout.paneRect.Grown(-1).Contains(point)) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> PlotModel::PaneRectAtPoint(Point point) const {
    for (std::size_t index = 0; index < panes_.size(); ++index) {
        if (panes_[index].layout.plotRect.Contains(point)) return index;
    }
    return std::nullopt;
}

// The active pane is the preferred source, then the lowest one with traces; an empty pane has no
// axis worth sharing. When switching off, the flag is already false and `ShareHorizontalAxis` does
// nothing.
void PlotModel::SetSyncHorizontalAxes(bool on) {
    syncHorizontalAxes_ = on;
    const auto hasTraces = [](const PlotPane& pane) { return !pane.traces.empty(); };
    if (hasTraces(ActivePane())) return ShareHorizontalAxis(ActivePane());
    const auto source = std::ranges::find_if(panes_, hasTraces);
    if (source != panes_.end()) ShareHorizontalAxis(*source);
}

void PlotModel::SyncHorizontalAxes(const PlotPane& source) {
    // All panes, the source included, are normalized first, because the comparison of `IsNyquist`
    // below depends on their representation.
    for (PlotPane& pane : panes_) NormalizeRepresentation(pane);
    for (PlotPane& pane : panes_) {
        if (&pane == &source) continue;
        pane.parametricText = source.parametricText;
        pane.xAxis = source.xAxis;
        pane.eye = source.eye;
        if (pane.IsNyquist() == source.IsNyquist()) continue;
        CopyRepresentation(source, pane);
        AutorangePane(pane);
        // Assigned a second time so that the source's axis holds whatever the ranging did to it.
        pane.xAxis = source.xAxis;
    }
}

void PlotModel::ShareHorizontalAxis(const PlotPane& source) {
    if (syncHorizontalAxes_) SyncHorizontalAxes(source);
}

void PlotModel::ZoomToFit() {
    zoomHeld_ = false;
    for (PlotPane& pane : panes_) AutorangePane(pane, XRanging::Fit);
}

const PlotPane* PlotModel::FindEnabledCursor(std::size_t cursor) const {
    const auto found = std::ranges::find_if(
        panes_, [cursor](const PlotPane& pane) { return pane.cursors[cursor].shown; });
    return found == panes_.end() ? nullptr : &*found;
}

PlotPane* PlotModel::FindEnabledCursor(std::size_t cursor) {
    // Casting const away is allowed, as this overload is called on a model that is not const.
    return const_cast<PlotPane*>(std::as_const(*this).FindEnabledCursor(cursor));
}

void PlotModel::RefreshCursors() {
    for (PlotPane& pane : panes_) {
        for (PlotCursor& cursor : pane.cursors) RefreshCursor(pane, cursor);
    }
}

// One pane that is too small refreshes them all. X-Y plots skip the test and are fitted at each
// call, since new rows can move both of their axes.
LiveRepaint PlotModel::ExtendMarchingTraces() {
    if (zoomHeld_ || !data_.HasRows()) return LiveRepaint::Nothing;
    if (std::ranges::any_of(panes_, &PlotPane::IsParametric)) {
        ZoomToFit();
        return LiveRepaint::Everything;
    }
    const bool outgrown = std::ranges::any_of(panes_, [](const PlotPane& pane) {
        return HasOutgrownXAxis(pane) || HasOutgrownYAxes(pane);
    });
    if (!outgrown) return LiveRepaint::NewRows;
    RefreshAfterDocumentUpdate(DataUpdate::LiveRows);
    return LiveRepaint::Everything;
}

PlotSettings PlotModel::CaptureWindowSettings() const {
    PlotSettings settings{.panes = {}, .activePane = activePane_};
    for (const PlotPane& pane : panes_) settings.panes.push_back(pane.CapturePaneSettings());
    return settings;
}

void PlotModel::ApplyPlotSettings(const PlotSettings& settings) {
    RebuildPanes(settings, SettingsSource::File);
}

bool PlotModel::UndoPlot() {
    if (!CanUndo()) return false;
    // The current state is captured before the panes are rebuilt and handed to the stack, which
    // lets `RedoPlot` come back to it.
    RebuildPanes(undo_.Undo(CaptureWindowSettings()), SettingsSource::History);
    return true;
}

bool PlotModel::RedoPlot() {
    if (!CanRedo()) return false;
    RebuildPanes(undo_.Redo(CaptureWindowSettings()), SettingsSource::History);
    return true;
}

// Settings without panes are ignored, which keeps the rule that there is always one. Otherwise all
// panes are destroyed, and references to them with it.
void PlotModel::RebuildPanes(const PlotSettings& settings, SettingsSource source) {
    if (settings.panes.empty()) return;
    const double baudRate = data_.IsReal() ? data_.Dataset()->Header().baudRate : 0;
    panes_.clear();
    for (const PaneSettings& paneSettings : settings.panes) {
        PlotPane& pane = panes_.emplace_back(data_, paneSettings);
        // The period follows the loaded data, not the snapshot, which may stem from another data
        // set: 1e9 baud gives 1e-9 s.
        if (baudRate > 0) pane.eye.period = 1 / baudRate;
        NormalizeRepresentation(pane);
        if (pane.xAxis.IsDegenerate()) FitXAxis(pane);
        AssignPaneAxes(pane);

        // A file has the limits of only two axes by number, and a dropped trace renumbers them.
        const bool lostTraces = pane.traces.size() != paneSettings.traces.size();
        if (source == SettingsSource::File || lostTraces) RestoreQuantityAxes(pane);
        RepairDegenerateYAxes(pane);
    }
    // Undo and redo keep the user's current pane instead of the recorded one, clamped if fewer
    // panes came back.
    SetActivePane(source == SettingsSource::File ? settings.activePane : activePane_);
}

}  // namespace vorna
