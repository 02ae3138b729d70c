/// The base of every device model: it keeps a type's models and its contiguous instances, and fills
/// them from the parameter tables. A model overrides the slots of `DeviceDescriptor` that it needs
/// and the per-instance functions below. This header brings all the tools for writing one.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/accounting.h"
#include "engine/core/device/device_descriptor.h"
#include "engine/core/device/integration.h"
#include "engine/core/device/noise.h"
#include "engine/core/device/parameters.h"
#include "engine/core/device/stamps.h"

namespace vorna::VORNA_SOLVER {

/// `Instance` derives from `InstanceOf<Model>`, and `Model` from `ModelHead`. Records start with
/// all members zero, except for the defaults of their tables.
template <class Instance>
class Device : public DeviceDescriptor {
public:
    using Model = typename Instance::Model;

    std::span<Instance> Instances() { return instances_; }
    std::span<const Instance> Instances() const { return instances_; }
    std::deque<Model>& Models() { return models_; }
    const std::deque<Model>& Models() const { return models_; }

    ModelHead& AddModel(std::string name) final {
        Model& model = models_.emplace_back();
        model.name = std::move(name);
        modelParams_.ApplyDefaults(model);
        return model;
    }
    int AddInstance(ModelHead& model) final {
        Instance& instance = instances_.emplace_back();
        instance.model = &static_cast<Model&>(model);
        instanceParams_.ApplyDefaults(instance);
        return InstanceCount() - 1;
    }
    void ReserveInstances(int count) final { instances_.reserve(count); }
    int InstanceCount() const final { return static_cast<int>(instances_.size()); }
    InstanceHead& InstanceAt(int index) final { return instances_[index]; }

    ParamStatus SetModelParam(ModelHead& model, std::string_view name, ParamValue& value) final {
        return modelParams_.Set(static_cast<Model&>(model), name, value);
    }
    ParamStatus SetInstanceParam(int index, std::string_view name, ParamValue& value) final {
        return instanceParams_.Set(instances_[index], name, value);
    }
    bool IsInstanceParam(std::string_view name) const final { return instanceParams_.Has(name); }

    Real CurrentAt(const Circuit& circuit, int index, int probe) const final {
        return Current(circuit, instances_[index], probe);
    }
    Complex AcCurrentAt(const Circuit& circuit, int index, int probe) const final {
        return AcCurrent(circuit, instances_[index], probe);
    }
    Real PowerAt(const Circuit& circuit, int index) const final {
        return Power(circuit, instances_[index]);
    }
    Real EnergyAt(const Circuit& circuit, int index) const final {
        return Energy(circuit, instances_[index]);
    }
    Node FindBranchAt(Circuit& circuit, int index) final {
        return FindBranch(circuit, instances_[index]);
    }
    std::optional<Port> PortAt(int index) const final { return AsPort(instances_[index]); }
    bool SetInitialCurrentAt(int index, Real current) final {
        return SetInitialCurrent(instances_[index], current);
    }
    void ReportStressAt(int index, InstanceAccounting& accounting) const final {
        ReportStress(instances_[index], accounting);
    }

protected:
    /// Each table is one array of rows, or several in braces.
    explicit Device(ParamTable<Instance> instanceParams, ParamTable<Model> modelParams = {})
        : instanceParams_(std::move(instanceParams)), modelParams_(std::move(modelParams)) {}

    const ParamTable<Model>& ModelParams() const { return modelParams_; }

    /// The current of `Probes()[probe]`, from `rhsOld` and what the last load left. A point is
    /// always reported after a load at its solution, so this serves output and expressions alike.
    virtual Real Current(const Circuit&, const Instance&, int /*probe*/) const { return 0; }
    virtual Complex AcCurrent(const Circuit&, const Instance&, int /*probe*/) const { return 0; }

    /// The dissipated power; unless overridden, all that flows in through the probes.
    virtual Real Power(const Circuit& circuit, const Instance& instance) const {
        Real power = 0;
        for (int i = 0; const Probe& probe : Probes()) {
            const Node leaves = probe.outOf == Probe::kNone ? kGround : instance.node[probe.outOf];
            const Real voltage = circuit.Voltage(instance.node[probe.into], leaves);
            power += voltage * Current(circuit, instance, i++);
        }
        return power;
    }
    virtual Real Energy(const Circuit&, const Instance&) const { return 0; }

    /// The instance's branch equation, which it may create now; 0 when it can have none.
    virtual Node FindBranch(Circuit&, Instance&) { return 0; }
    virtual std::optional<Port> AsPort(const Instance&) const { return {}; }
    /// For `.ic I(name)=current`, before set-up; false when the type has no such thing.
    virtual bool SetInitialCurrent(Instance&, Real /*current*/) { return false; }
    /// After power accounting: adds notes on ratings that were approached.
    virtual void ReportStress(const Instance&, InstanceAccounting&) const {}

private:
    ParamTable<Instance> instanceParams_;
    ParamTable<Model> modelParams_;
    std::deque<Model> models_;
    std::vector<Instance> instances_;
};

}  // namespace vorna::VORNA_SOLVER
