/// The switch that follows the current of another device's branch.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeCurrentSwitchDevice();

}  // namespace vorna::VORNA_SOLVER
