/// The plausibility check of a BSIM3 model at one size.
#pragma once

#include "engine/devices/bsim/bsim3/size_params.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Logs what is doubtful, and returns whether the model can be used. With paramchk=1 it looks
/// closer, and repairs some values. `instance` and `layout` are of the first device of this size.
bool Bsim3CheckModel(Bsim3SizeParams& params, std::string_view instance, const Bsim3Layout& layout,
                     RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
