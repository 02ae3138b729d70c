/// The transmission lines.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

/// T: a characteristic impedance and a delay.
std::unique_ptr<DeviceDescriptor> MakeLosslessLineDevice();

/// U: a ladder of resistors and capacitors or diodes.
std::unique_ptr<DeviceDescriptor> MakeUniformRcLineDevice();

/// O: convolves the whole past of its ports with the line's exact impulse responses.
std::unique_ptr<DeviceDescriptor> MakeLossyLineDevice();

/// Y: a delay and rational fits, so that a step costs the same however long the run.
std::unique_ptr<DeviceDescriptor> MakeSingleLossyLineDevice();

/// P: several conductors, separated into modes that each have a delay of their own.
std::unique_ptr<DeviceDescriptor> MakeCoupledLinesDevice();

}  // namespace vorna::VORNA_SOLVER
