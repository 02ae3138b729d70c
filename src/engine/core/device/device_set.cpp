#include "engine/core/device/device_set.h"

namespace vorna::VORNA_SOLVER {

DeviceDescriptor* DeviceSet::Find(DeviceKind kind) const {
    const auto found = devices_.find(kind);
    return found == devices_.end() ? nullptr : found->second.get();
}

DeviceDescriptor& DeviceSet::Use(DeviceKind kind) {
    if (DeviceDescriptor* device = Find(kind)) return *device;
    return *devices_.emplace(kind, factory_(kind)).first->second;
}

InstanceRef DeviceSet::CreateInstance(DeviceKind kind, ModelHead& model, std::string name) {
    DeviceDescriptor& device = Use(kind);
    const InstanceRef instance{&device, device.AddInstance(model)};
    instance->name = name;
    instances_.emplace(std::move(name), instance);
    return instance;
}

std::optional<InstanceRef> DeviceSet::FindDevice(std::string_view name) const {
    const auto found = instances_.find(std::string(name));
    return found == instances_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace vorna::VORNA_SOLVER
