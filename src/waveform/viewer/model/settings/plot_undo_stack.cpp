/*
 * Moves whole snapshots between a bounded past and a future as the user steps back and forth.
 */
#include "waveform/viewer/model/settings/plot_undo_stack.h"

namespace vorna {

void PlotUndoStack::Push(PlotSettings before) {
    future_.clear();
    past_.push_back(std::move(before));
    if (past_.size() > historySize_) past_.pop_front();
}

PlotSettings PlotUndoStack::Undo(PlotSettings present) {
    future_.push_back(std::move(present));
    PlotSettings earlier = std::move(past_.back());
    past_.pop_back();
    return earlier;
}

PlotSettings PlotUndoStack::Redo(PlotSettings present) {
    // Needs no trimming: it gives back a place that `Undo` freed.
    past_.push_back(std::move(present));
    PlotSettings later = std::move(future_.back());
    future_.pop_back();
    return later;
}

}  // namespace vorna
