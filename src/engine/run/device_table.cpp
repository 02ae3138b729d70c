#include "engine/run/device_table.h"

#include "engine/devices/basic/resistor.h"
#include "engine/frontend/fatal_error.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeDevice(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::kResistor: return MakeResistorDevice();
        default: FatalError("This kind of device can't be simulated.");
    }
}

}  // namespace vorna::VORNA_SOLVER
