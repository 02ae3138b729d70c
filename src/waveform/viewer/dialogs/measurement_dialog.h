/// The dialog that shows what a Ctrl-click on a trace's name has measured.
#pragma once

#include "waveform/viewer/model/measurement.h"

namespace vorna {

/// Read-only fields, one per row; the main result has the focus.
void RunMeasurementDialog(const TraceMeasurement& measurement);

}  // namespace vorna
