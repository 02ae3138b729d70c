/// The value ranges of ".dc", ".ac", ".noise" and ".step" cards.
#pragma once

#include <optional>

#include "engine/frontend/analysis_cards.h"

namespace vorna {

class ParameterCursor;

/// Takes "lin", "oct", "dec" or "list" if one of them comes next.
std::optional<SweepKind> AcceptSweepKind(ParameterCursor& cursor);

/// "[kind] start stop [step|points]" or "list v ...". The kind may also have come earlier.
Sweep ReadValueSweep(ParameterCursor& cursor, std::optional<SweepKind> earlierKind);

/// "oct|dec|lin points f1 f2" or "list f ...".
Sweep ReadFrequencySweep(ParameterCursor& cursor);

}  // namespace vorna
