/// The Gummel-Poon bipolar transistor, with a substrate junction and quasi-saturation.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeBipolarDevice();

}  // namespace vorna::VORNA_SOLVER
