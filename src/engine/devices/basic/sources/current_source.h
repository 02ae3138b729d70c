/// The independent current source, which can also model a load: a resistance, a table of current
/// over voltage, a sink that never delivers power, or a list of load steps.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeCurrentSourceDevice();

}  // namespace vorna::VORNA_SOLVER
