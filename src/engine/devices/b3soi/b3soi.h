/// The silicon-on-insulator MOSFET, with a floating or contacted body and self-heating: level 9.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeB3soiDevice();

}  // namespace vorna::VORNA_SOLVER
