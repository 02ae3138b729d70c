/// The VBIC bipolar transistor: four terminals, quasi-saturation, avalanche, reach-through and the
/// parasitic transistor to the substrate.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeVbicDevice();

}  // namespace vorna::VORNA_SOLVER
