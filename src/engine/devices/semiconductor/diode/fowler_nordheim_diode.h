/// The Fowler-Nordheim diode: tunnelling through a thin oxide, beside the oxide's capacitance.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeFowlerNordheimDiodeDevice();

}  // namespace vorna::VORNA_SOLVER
