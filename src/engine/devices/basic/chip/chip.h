/// The chip macromodel device: a controller chip whose logic is built into the program rather than
/// given as a circuit. Its model names the chip; the element has 16 terminals.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeChipDevice();

}  // namespace vorna::VORNA_SOLVER
