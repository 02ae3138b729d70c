/*
 * Helpers that the dialog commands call around a dialog: before it opens they gather units, names
 * and settings from the plot, and they turn a pane into an index that can be looked up again
 * later.
 */
#include "waveform/viewer/commands/dialog_support.h"

#include "shell/app_context.h"
#include "shell/edit_plot_defs.h"
#include "waveform/data/trace_names.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

LimitFieldLook LimitLookOf(const CRawView& view) {
    return {view.Plot().Data().options.notation, view.Settings().waveforms.useOmegaForOhm};
}

// The checker keeps a reference to the view for its edit callback, so it must not outlive the
// view.
ExpressionChecker ExpressionCheckerOf(CRawView& view) {
    return {view.Plot().Data().Dataset(), view.Plot().Data().options,
            [&view] { EditPlotDefs(view.Doc().Context()); }};
}

// Pointer distance from the first pane, so `pane` must be an element of this plot's own array: the
// third pane gives 2.
std::size_t PaneIndexOf(const PlotModel& plot, const PlotPane& pane) {
    return static_cast<std::size_t>(&pane - plot.Panes().data());
}

// With two panes, index 2 gives null.
PlotPane* PaneOrNull(PlotModel& plot, std::size_t index) {
    return index < plot.Panes().size() ? &plot.Panes()[index] : nullptr;
}

std::vector<std::string> AxisUnits(const PlotPane& pane) {
    std::vector<std::string> units;
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        units.push_back(pane.yAxes[axis].unitText);
    }
    return units;
}

// Names that compare equal keep their dataset order.
std::vector<std::string> ListedVariableNames(const RawDataset& dataset, std::size_t first) {
    std::vector<std::string> names;
    for (std::size_t index = first; index < dataset.Variables().size(); ++index) {
        names.push_back(dataset.Variables()[index].name);
    }
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        return CompareTraceNames(a, b) < 0;
    });
    return names;
}

}  // namespace vorna
