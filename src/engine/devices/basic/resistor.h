/// The resistor: a value or a sheet resistance, temperature coefficients and thermal noise.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeResistorDevice();

}  // namespace vorna::VORNA_SOLVER
