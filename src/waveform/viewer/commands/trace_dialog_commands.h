/// The trace dialogs of the waveform window: adding traces, choosing the visible ones, editing one,
/// measuring one, and the windows that read out the cursors.
#pragma once

#include <cstddef>
#include <memory>

namespace vorna {

class CRawView;
class CursorReadouts;
class PlotPane;

class TraceDialogCommands {
public:
    explicit TraceDialogCommands(CRawView& view);
    ~TraceDialogCommands();

    CursorReadouts& Readouts() { return *readouts_; }

    void AddTraces(PlotPane& pane);
    void EditVisibleTraces(PlotPane& pane);
    void EditTrace(PlotPane& pane, std::size_t trace);
    void ShowMeasurement(PlotPane& pane, std::size_t trace);
    void UpdateCursorReadouts();

private:
    CRawView& view_;
    std::unique_ptr<CursorReadouts> readouts_;
};

}  // namespace vorna
