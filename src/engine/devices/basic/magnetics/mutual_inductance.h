/// The magnetic coupling of two linear inductors. It ties them together; their loads do the rest.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeMutualInductanceDevice();

}  // namespace vorna::VORNA_SOLVER
