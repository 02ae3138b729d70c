/// The EKV MOSFET, version 2.6: level 12.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeEkvDevice();

}  // namespace vorna::VORNA_SOLVER
