/// The special-function device (element letter A): gates, flip-flops, amplifiers, oscillators,
/// pulse-width controllers, a modulator, counters, sample-and-hold, a phase detector and serial
/// DACs, as one 8-pin device whose model names the kind.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeSpecialFunctionDevice();

}  // namespace vorna::VORNA_SOLVER
