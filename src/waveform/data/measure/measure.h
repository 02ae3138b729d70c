/// Makes the measurements of .meas cards, after a run or from a script.
#pragma once

#include <span>

#include "waveform/data/measure/measure_context.h"

namespace vorna {

/// One line per card and step. A card may use the results of those before it. Cards that name
/// another analysis than that of the data are passed over.
MeasureReport RunMeasurements(std::span<const MeasureCard> cards, const MeasureContext& context);

}  // namespace vorna
