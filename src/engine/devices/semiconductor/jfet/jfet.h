/// The junction field-effect transistor: a square-law channel with a doping tail, gate junctions
/// with recombination, and impact ionisation in saturation.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeJfetDevice();

}  // namespace vorna::VORNA_SOLVER
