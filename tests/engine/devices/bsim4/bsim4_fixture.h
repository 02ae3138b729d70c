/// BSIM4 models and instances in a circuit of their own.
#pragma once

#include "engine/devices/bsim4/bsim4.h"
#include "engine/devices/bsim4/instance.h"
#include "tests/engine/support/device_circuit.h"

namespace vorna::normal {

struct Bsim4Kind {
    using Model = bsim::Bsim4Model;
    using Instance = bsim::Bsim4Instance;
    static constexpr const char* kModelName = "n4";
    static std::unique_ptr<DeviceDescriptor> Make() { return MakeBsim4Device(); }
};

class Bsim4Circuit : public DeviceCircuit<Bsim4Kind> {
protected:
    const bsim::Bsim4SizeParams& Size(int index) { return *Instance(index).params; }
};

}  // namespace vorna::normal
