/// BSIM4 models and instances in a circuit of their own, set up and brought to a temperature
/// without a netlist, so that the values prepared for the load can be read directly.
#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "engine/api/run_control.h"
#include "engine/devices/bsim4/bsim4.h"
#include "engine/devices/bsim4/instance.h"
#include "engine/frontend/deck.h"
#include "tests/engine/support/engine_test.h"

namespace vorna::normal {

using Params = std::initializer_list<std::pair<const char*, Real>>;

class Bsim4Circuit : public testing::Test {
protected:
    bsim::Bsim4Model& AddModel(Params params, const char* name = "n4") {
        ModelHead& model = device->AddModel(name);
        for (const auto& [param, number] : params) {
            EXPECT_EQ(SetModel(model, param, number), ParamStatus::Taken) << param;
        }
        return static_cast<bsim::Bsim4Model&>(model);
    }

    ParamStatus SetModel(ModelHead& model, std::string_view name, Real number) {
        ParamValue value(number, log);
        return device->SetModelParam(model, name, value);
    }

    /// Drain "d", gate "g", source and bulk grounded. Returns the instance's index, since a later
    /// instance may move it.
    int AddInstance(bsim::Bsim4Model& model, Params params = {}) {
        const int index = device->AddInstance(model);
        const std::vector<Node> terminals{circuit.nodes.FindOrAdd("d"),
                                          circuit.nodes.FindOrAdd("g"), kGround, kGround};
        device->SetTerminals(index, terminals);
        Instance(index).name = "m" + std::to_string(index + 1);
        for (const auto& [param, number] : params) {
            ParamValue value(number, log);
            EXPECT_EQ(device->SetInstanceParam(index, param, value), ParamStatus::Taken) << param;
        }
        return index;
    }

    bsim::Bsim4Instance& Instance(int index) {
        return static_cast<bsim::Bsim4Instance&>(device->InstanceAt(index));
    }
    const bsim::Bsim4SizeParams& Size(int index) { return *Instance(index).params; }

    /// Starts again with no models or instances.
    void Renew() { device = MakeBsim4Device(); }

    void SetUp(Real celsius = 27) {
        device->Setup(circuit);
        Heat(celsius);
    }
    void Heat(Real celsius) {
        circuit.temp = celsius + kZeroCelsius;
        device->Temperature(circuit);
    }
    /// The text of the error that ends the set-up; empty if there is none.
    std::string Failure(Real celsius = 27) {
        try {
            SetUp(celsius);
        } catch (const EngineError& error) {
            return error.what();
        }
        return "";
    }

    std::string Log() const { return stream.str(); }

    std::ostringstream stream;
    RunLog log{&stream};
    Deck deck;
    RunControl control;
    Circuit circuit{deck, {}, log, control};
    std::unique_ptr<DeviceDescriptor> device = MakeBsim4Device();
};

}  // namespace vorna::normal
