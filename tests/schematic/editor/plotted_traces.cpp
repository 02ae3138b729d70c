/*
 * Returns copies of the trace texts of the active pane alone, in the pane's order; an empty pane
 * gives none.
 */
#include "tests/schematic/editor/plotted_traces.h"

#include "waveform/viewer/raw_doc.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

std::vector<std::string> PlottedTraces(CRawDoc& waveforms) {
    std::vector<std::string> texts;
    for (const PlotTrace& trace : waveforms.PlotView().Plot().ActivePane().traces) {
        texts.push_back(trace.text);
    }
    return texts;
}

}  // namespace vorna
