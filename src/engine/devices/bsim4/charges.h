/// The charges of the channel of a BSIM4 device, by the chosen charge model.
#pragma once

#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/bsim4/channel.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Of the whole device (all fingers), in the channel's own orientation; none for a negative xpart.
IntrinsicCharges<BiasDual> Bsim4IntrinsicCharges(const Bsim4Device& device, const Bsim4Channel& c,
                                                 const BiasDual& vds);

}  // namespace vorna::VORNA_SOLVER::bsim
