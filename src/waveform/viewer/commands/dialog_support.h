/// What the dialog commands of the waveform window share: how limit fields look, how a typed
/// expression is checked, and how a pane is found again once a dialog has closed.
#pragma once

#include <string>
#include <vector>

#include "waveform/viewer/dialogs/axis_dialogs.h"
#include "waveform/viewer/model/plot_model.h"

namespace vorna {

class CRawView;

LimitFieldLook LimitLookOf(const CRawView& view);
ExpressionChecker ExpressionCheckerOf(CRawView& view);

/// A dialog may add or remove panes while it is open, so commands hold on to the index.
std::size_t PaneIndexOf(const PlotModel& plot, const PlotPane& pane);
/// The pane that a signal names, if it is still there.
PlotPane* PaneOrNull(PlotModel& plot, std::size_t index);

/// Of the pane's vertical axes.
std::vector<std::string> AxisUnits(const PlotPane& pane);

/// The names of the variables from `first` on, in the order in which trace lists show them.
std::vector<std::string> ListedVariableNames(const RawDataset& dataset, std::size_t first);

}  // namespace vorna
