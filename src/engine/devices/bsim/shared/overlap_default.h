/// The overlap capacitance that a BSIM3 or SOI card leaves out.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Per width, at the source or the drain: the oxide over the channel's length offset `dlc` less the
/// lightly doped region's own overlap, or, when the card gives no positive `dlc`, over 0.6 of the
/// junction depth.
template <class Model>
Real DefaultOverlapCapacitance(const Model& model, Real lightlyDoped) {
    return model.dlc.given && model.dlc > 0 ? model.dlc * model.cox - lightlyDoped
                                            : 0.6 * model.xj * model.cox;
}

}  // namespace vorna::VORNA_SOLVER::bsim
