/// The undo history of a waveform window, as snapshots of all its panes.
#pragma once

#include <deque>
#include <vector>

#include "waveform/viewer/model/pane_settings.h"

namespace vorna {

inline constexpr std::string_view kNothingToUndo = "Nothing to Undo";
inline constexpr std::string_view kNothingToRedo = "Nothing to Redo";

class PlotUndoStack {
public:
    explicit PlotUndoStack(std::size_t historySize) : historySize_(historySize) {}

    bool CanUndo() const { return !past_.empty(); }
    bool CanRedo() const { return !future_.empty(); }

    /// Takes the state before a change. What was undone can no longer be redone.
    void Push(PlotSettings before);

    /// These exchange the present state for the one to show; they must be possible.
    PlotSettings Undo(PlotSettings present);
    PlotSettings Redo(PlotSettings present);

private:
    std::size_t historySize_;
    std::deque<PlotSettings> past_;
    std::vector<PlotSettings> future_;
};

}  // namespace vorna
