/// The sources whose output follows other quantities of the circuit.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

enum class SourceQuantity { Voltage, Current };

/// E, F, G and H: a gain, and under voltage control also a table or a Laplace transfer.
std::unique_ptr<DeviceDescriptor> MakeControlledSourceDevice(SourceQuantity control,
                                                             SourceQuantity output);

/// B: a voltage, current or resistance given by an expression.
std::unique_ptr<DeviceDescriptor> MakeBehavioralSourceDevice();

}  // namespace vorna::VORNA_SOLVER
