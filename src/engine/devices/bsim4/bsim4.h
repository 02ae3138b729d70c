/// The BSIM4 MOSFET, version 4.4.0: levels 14 and 54.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeBsim4Device();

}  // namespace vorna::VORNA_SOLVER
