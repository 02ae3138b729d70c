/// Models and instances of the silicon-on-insulator MOSFET in a circuit of their own, set up and
/// brought to a temperature without a netlist.
#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "engine/api/run_control.h"
#include "engine/devices/b3soi/b3soi.h"
#include "engine/devices/b3soi/instance.h"
#include "engine/frontend/deck.h"
#include "tests/engine/support/engine_test.h"

namespace vorna::normal {

using Params = std::initializer_list<std::pair<const char*, Real>>;

class B3soiCircuit : public testing::Test {
protected:
    b3soi::B3soiModel& AddModel(Params params, const char* name = "m") {
        ModelHead& model = device->AddModel(name);
        for (const auto& [param, number] : params) {
            EXPECT_EQ(SetModel(model, param, number), ParamStatus::Taken) << param;
        }
        return static_cast<b3soi::B3soiModel&>(model);
    }

    ParamStatus SetModel(ModelHead& model, std::string_view name, Real number) {
        ParamValue value(number, log);
        return device->SetModelParam(model, name, value);
    }

    /// Nodes by name, "0" for ground. Returns the instance's index, since a later one may move it.
    int AddInstance(b3soi::B3soiModel& model,
                    const std::vector<std::string>& nodes = {"d", "g", "0", "0"},
                    Params params = {}) {
        const int index = device->AddInstance(model);
        std::vector<Node> numbers;
        for (const std::string& node : nodes) {
            numbers.push_back(node == "0" ? kGround : circuit.nodes.FindOrAdd(node));
        }
        device->SetTerminals(index, numbers);
        Instance(index).name = "m" + std::to_string(++instanceCount);
        for (const auto& [param, number] : params) {
            ParamValue value(number, log);
            EXPECT_EQ(device->SetInstanceParam(index, param, value), ParamStatus::Taken) << param;
        }
        return index;
    }
    int AddInstance(b3soi::B3soiModel& model, Params params) {
        return AddInstance(model, {"d", "g", "0", "0"}, params);
    }

    b3soi::B3soiInstance& Instance(int index) {
        return static_cast<b3soi::B3soiInstance&>(device->InstanceAt(index));
    }

    /// Starts again with no models or instances.
    void Renew() {
        device = MakeB3soiDevice();
        instanceCount = 0;
    }

    void SetUp(Real celsius = 27) {
        device->Setup(circuit);
        Heat(celsius);
    }
    void Heat(Real celsius) {
        circuit.temp = celsius + kZeroCelsius;
        device->Temperature(circuit);
    }
    /// The text of the error that ends the set-up; empty if there is none.
    std::string Failure() {
        try {
            SetUp();
        } catch (const EngineError& error) {
            return error.what();
        }
        return "";
    }

    std::string Log() { return stream.str(); }

    std::ostringstream stream;
    RunLog log{&stream};
    Deck deck;
    RunControl control;
    Circuit circuit{deck, {}, log, control};
    std::unique_ptr<DeviceDescriptor> device = MakeB3soiDevice();
    int instanceCount = 0;
};

}  // namespace vorna::normal
