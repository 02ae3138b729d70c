/// Which vertical axes a pane has, which traces belong to them, and the limits that it remembers
/// for each unit.
#pragma once

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// Negative when the axis of unit `a` comes first: V, A, W, J, ohm and the noise densities, then
/// other units by length, then "??".
int CompareUnitTexts(std::string_view a, std::string_view b);

/// The unit that all traces share; empty if they differ.
std::string CommonTraceUnit(const PlotPane& pane);

/// Gives every unit an axis, sets the unit texts of all axes, and sorts the traces by their axes
/// from left to right. Cursors stay with their traces.
void AssignPaneAxes(PlotPane& pane);

/// These two do nothing for complex data.
void SaveQuantityAxes(PlotPane& pane);
void RestoreQuantityAxes(PlotPane& pane);

/// Null if the pane remembers nothing for the unit.
const PlotAxis* FindQuantityAxis(const PlotPane& pane, std::string_view unit);

/// Nyquist and Cartesian plots have linear axes: drops the modes that they cannot show.
void NormalizeRepresentation(PlotPane& pane);

}  // namespace vorna
