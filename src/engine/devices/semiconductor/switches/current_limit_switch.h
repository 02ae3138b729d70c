/// The voltage-controlled switch whose current saturates smoothly at a limit.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeCurrentLimitSwitchDevice();

}  // namespace vorna::VORNA_SOLVER
