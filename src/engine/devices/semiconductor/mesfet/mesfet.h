/// The GaAs metal-semiconductor field-effect transistor, with the drain current and the smooth
/// gate charge of Statz's model and no dependence on temperature.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeMesfetDevice();

}  // namespace vorna::VORNA_SOLVER
