/// Edits all points of a PWL waveform or a current source's table in one list.
#pragma once

#include "base/notation.h"
#include "symbol/sources/source_spec.h"

namespace vorna {

/// Changes the parameters and extra points of `spec`, and returns true, only after OK.
bool RunPwlPointsDialog(SourceSpec& spec, Notation notation);

}  // namespace vorna
