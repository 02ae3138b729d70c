/// The BSIM1 MOSFET: level 4.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeBsim1Device();

}  // namespace vorna::VORNA_SOLVER
