/// The BSIM2 MOSFET: level 5.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeBsim2Device();

}  // namespace vorna::VORNA_SOLVER
