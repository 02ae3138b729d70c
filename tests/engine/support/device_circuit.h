/// Models and instances of one device in a circuit of their own, set up and brought to a
/// temperature without a netlist, so that the values prepared for the load can be read directly.
///
///     using Bsim4Circuit = DeviceCircuit<Bsim4Kind>;
///     TEST_F(Bsim4Circuit, ...) { AddInstance(AddModel({{"toxe", 2e-9}})); SetUp(); ... }
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api/run_control.h"
#include "engine/core/circuit/circuit.h"
#include "engine/core/constants.h"
#include "engine/core/device/device_descriptor.h"
#include "engine/frontend/deck.h"
#include "engine/frontend/fatal_error.h"
#include "tests/engine/support/engine_test.h"

namespace vorna::normal {

using Params = std::initializer_list<std::pair<const char*, Real>>;

/// `Kind` names the device's `Model` and `Instance` types, the name of a model that a test does not
/// name, `kModelName`, and `Make()`, which makes the device.
template <class Kind>
class DeviceCircuit : public testing::Test {
protected:
    using Model = typename Kind::Model;

    Model& AddModel(Params params, const char* name = Kind::kModelName) {
        ModelHead& model = device->AddModel(name);
        for (const auto& [param, number] : params) {
            EXPECT_EQ(SetModel(model, param, number), ParamStatus::Taken) << param;
        }
        return static_cast<Model&>(model);
    }

    ParamStatus SetModel(ModelHead& model, std::string_view name, Real number) {
        ParamValue value(number, log);
        return device->SetModelParam(model, name, value);
    }

    /// Nodes by name, "0" for ground; the instance is named "m1", "m2" and so on. Returns the
    /// instance's index, since a later instance may move it.
    int AddInstance(Model& model, const std::vector<std::string>& nodes = {"d", "g", "0", "0"},
                    Params params = {}) {
        const int index = device->AddInstance(model);
        std::vector<Node> numbers;
        for (const std::string& node : nodes) {
            numbers.push_back(node == "0" ? kGround : circuit.nodes.FindOrAdd(node));
        }
        device->SetTerminals(index, numbers);
        Instance(index).name = "m" + std::to_string(index + 1);
        for (const auto& [param, number] : params) {
            ParamValue value(number, log);
            EXPECT_EQ(device->SetInstanceParam(index, param, value), ParamStatus::Taken) << param;
        }
        return index;
    }
    /// Drain "d", gate "g", the others grounded.
    int AddInstance(Model& model, Params params) {
        return AddInstance(model, {"d", "g", "0", "0"}, params);
    }

    typename Kind::Instance& Instance(int index) {
        return static_cast<typename Kind::Instance&>(device->InstanceAt(index));
    }

    /// Starts again with no models or instances.
    void Renew() { device = Kind::Make(); }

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
    std::unique_ptr<DeviceDescriptor> device = Kind::Make();
};

}  // namespace vorna::normal
