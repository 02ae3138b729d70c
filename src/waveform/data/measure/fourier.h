/// The harmonics of a periodic waveform, as .four cards ask for them.
#pragma once

#include <span>

#include "waveform/data/measure/measure_context.h"

namespace vorna {

/// For each card ".four frequency [harmonics] expressions", each of its expressions and each step:
/// a table of the harmonics in the last period of the transient, and their total distortion.
MeasureReport RunFourierAnalyses(std::span<const MeasureCard> cards, const MeasureContext& context);

}  // namespace vorna
