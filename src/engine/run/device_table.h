/// The one place that knows every device model.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"
#include "engine/frontend/device_kind.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeDevice(DeviceKind kind);

}  // namespace vorna::VORNA_SOLVER
