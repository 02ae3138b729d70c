/// The voltage-controlled switch, with a series inductance and voltage and a cap on its current.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeVoltageSwitchDevice();

}  // namespace vorna::VORNA_SOLVER
