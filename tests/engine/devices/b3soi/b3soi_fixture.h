/// Models and instances of the silicon-on-insulator MOSFET in a circuit of their own.
#pragma once

#include "engine/devices/b3soi/b3soi.h"
#include "engine/devices/b3soi/instance.h"
#include "tests/engine/support/device_circuit.h"

namespace vorna::normal {

struct B3soiKind {
    using Model = b3soi::B3soiModel;
    using Instance = b3soi::B3soiInstance;
    static constexpr const char* kModelName = "m";
    static std::unique_ptr<DeviceDescriptor> Make() { return MakeB3soiDevice(); }
};

using B3soiCircuit = DeviceCircuit<B3soiKind>;

}  // namespace vorna::normal
