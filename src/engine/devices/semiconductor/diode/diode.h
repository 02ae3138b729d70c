/// The diode: a pn junction, or an ideal diode of straight lines where its model asks for one.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeDiodeDevice();

}  // namespace vorna::VORNA_SOLVER
