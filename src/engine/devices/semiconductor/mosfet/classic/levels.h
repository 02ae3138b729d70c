/// The classic MOSFETs. They share one frame (classic_device.h) and differ in their channels.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

/// Shichman and Hodges: the square law with body effect.
std::unique_ptr<DeviceDescriptor> MakeMos1Device();
/// The analytical model with bulk charge and velocity saturation.
std::unique_ptr<DeviceDescriptor> MakeMos2Device();
/// The semi-empirical model of short channels.
std::unique_ptr<DeviceDescriptor> MakeMos3Device();
/// The n-th power law, for DC and transient analyses only.
std::unique_ptr<DeviceDescriptor> MakeMos6Device();

}  // namespace vorna::VORNA_SOLVER
