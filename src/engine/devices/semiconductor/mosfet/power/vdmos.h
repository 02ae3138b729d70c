/// The vertical power MOSFET: a square-law channel, a gate-drain capacitance that swings between
/// two limits, and a body diode that stores charge.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeVdmosDevice();

}  // namespace vorna::VORNA_SOLVER
