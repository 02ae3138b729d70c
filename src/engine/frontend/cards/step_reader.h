/// Reads the ".step" and ".temp" cards.
#pragma once

#include "engine/frontend/parameter_cursor.h"
#include "engine/frontend/step_plan.h"

namespace vorna {

class Scope;

/// A ".temp" card with more than one value is a dimension too.
StepPlan ReadStepPlan(const Scope& topLevel);

/// Whether one value is all that is left, without evaluating it. Fails if there is none.
bool HasSingleValue(ParameterCursor cursor);

}  // namespace vorna
