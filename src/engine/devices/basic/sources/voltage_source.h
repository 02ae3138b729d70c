/// The independent voltage source, with an optional series resistance, parallel capacitance and
/// trigger.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeVoltageSourceDevice();

}  // namespace vorna::VORNA_SOLVER
