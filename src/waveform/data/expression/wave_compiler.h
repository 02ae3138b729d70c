/// Turns the text of a waveform expression into a program, and works out its unit.
#pragma once

#include <string_view>

#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/expression/wave_program.h"

namespace vorna {

/// `complex` says in which arithmetic constants are folded. Throws `WaveformError`.
WaveProgram CompileWaveProgram(std::string_view text, const RawDataset& dataset,
                               const ExpressionOptions& options, bool complex);

}  // namespace vorna
