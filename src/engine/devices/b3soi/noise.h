/// The noise of a silicon-on-insulator MOSFET: its resistances, its channel, the flicker of its
/// oxide traps, and the shot noise of its body diode and of the currents through its gate oxide.
#pragma once

#include "engine/core/device/noise.h"
#include "engine/devices/b3soi/load.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// Lists nine generators and their sum, at the operating point of the last load.
void B3soiNoise(const Circuit& circuit, const B3soiInstance& fet, const B3soiStamp& stamp,
                const B3soiOperatingPoint& point, NoiseData& noise);

}  // namespace vorna::VORNA_SOLVER::b3soi
