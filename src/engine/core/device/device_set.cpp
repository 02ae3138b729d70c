/*
 * Creates each type's descriptor on first use and indexes new instances by the name kept in their
 * own records.
 */
#include "engine/core/device/device_set.h"

namespace vorna::VORNA_SOLVER {
namespace {

const std::string& NameOf(const InstanceRef& instance) {
    return instance->name;
}

}  // namespace

DeviceDescriptor* DeviceSet::Find(DeviceKind kind) const {
    const auto found = devices_.find(kind);
    return found == devices_.end() ? nullptr : found->second.get();
}

DeviceDescriptor& DeviceSet::Use(DeviceKind kind) {
    if (DeviceDescriptor* device = Find(kind)) return *device;
    // The factory runs before the insertion, so if it throws, the map stays unchanged.
    return *devices_.emplace(kind, factory_(kind)).first->second;
}

InstanceRef DeviceSet::CreateInstance(DeviceKind kind, ModelHead& model, std::string name) {
    DeviceDescriptor& device = Use(kind);
    const InstanceRef instance{&device, device.AddInstance(model)};
    instance->name = std::move(name);
    // The index reads the name through `NameOf`, so the record must already hold it here.
    instances_.Add(instance, NameOf);
    return instance;
}

std::optional<InstanceRef> DeviceSet::FindDevice(std::string_view name) const {
    return instances_.Find(name, NameOf);
}

}  // namespace vorna::VORNA_SOLVER
