/// The BSIM3 MOSFET, version 3.2.4: levels 7, 8 and 49.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeBsim3Device();

}  // namespace vorna::VORNA_SOLVER
