/// The capacitor: a value or a geometry, temperature and voltage coefficients, and the parasitics
/// of a real part.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeCapacitorDevice();

}  // namespace vorna::VORNA_SOLVER
