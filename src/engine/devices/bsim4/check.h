/// The checks of a BSIM4 model card for one instance, which repair a few values as they go.
#pragma once

#include "engine/devices/bsim4/size_params.h"

namespace vorna::VORNA_SOLVER::bsim {

/// What the checks look at and may repair.
struct Bsim4Checked {
    Bsim4Model& model;
    Bsim4SizeParams& params;
    const Bsim4Local& local;
    const Bsim4Layout& layout;
    Real njts = 0, njtssw = 0, njtsswg = 0;  ///< at the circuit's temperature
    Real temperature = 0;
};

/// Logs every finding; returns false if one of them makes the instance unusable.
bool Bsim4CheckModel(const Bsim4Checked& checked, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
