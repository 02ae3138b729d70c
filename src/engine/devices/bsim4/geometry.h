/// The diffusions of a multi-finger layout: their perimeters, areas and resistances.
#pragma once

#include "engine/core/real.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER::bsim {

/// How the fingers of one device lie, and what the model says of the diffusions between them.
struct FingerLayout {
    Real nf = 1;
    int geomod = 0;  ///< which ends are isolated, shared or merged
    int min = 0;     ///< 1 puts the extra diffusion of an even count on the drain side
    Real width = 0;  ///< of a diffusion, along the gate
    Real dmcg = 0;   ///< from a contact to the gate, less dmcgt
    Real dmci = 0;   ///< from a contact to the isolation edge
    Real dmdg = 0;   ///< of a merged diffusion without a contact, less dmcgt
};

enum class Side { kSource, kDrain };

struct Diffusions {
    Real sourcePerimeter = 0, drainPerimeter = 0, sourceArea = 0, drainArea = 0;
};

/// Leaves `diffusions` as they were for a `geomod` that it does not know.
void DiffusionPerimeterArea(const FingerLayout& layout, Diffusions& diffusions, RunLog& log);

/// That of the chosen side, its interior diffusions in parallel with its ends.
Real DiffusionResistance(const FingerLayout& layout, int rgeomod, Real rsh, Side side, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
