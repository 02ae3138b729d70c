/// All the devices of a circuit: one descriptor for each type in use, and the instances by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include "base/name_index.h"
#include "engine/core/device/device_descriptor.h"
#include "engine/frontend/device_kind.h"

namespace vorna::VORNA_SOLVER {

/// Names an instance. Unlike a pointer, it stays valid while instances are added.
struct InstanceRef {
    DeviceDescriptor* device = nullptr;
    int index = 0;

    InstanceHead& operator*() const { return device->InstanceAt(index); }
    InstanceHead* operator->() const { return &**this; }
};

/// Makes the descriptor of a type, or throws when there is none.
using DeviceFactory = std::function<std::unique_ptr<DeviceDescriptor>(DeviceKind)>;

class DeviceSet {
public:
    explicit DeviceSet(DeviceFactory factory) : factory_(std::move(factory)) {}

    /// The descriptors in use, in the order of every pass. Later types may join meanwhile.
    auto All() const { return std::views::values(devices_); }
    /// Null when the circuit does not use the type.
    DeviceDescriptor* Find(DeviceKind kind) const;
    DeviceDescriptor& Use(DeviceKind kind);

    /// Adds an instance of `model`, which `Use(kind).AddModel` has made.
    InstanceRef CreateInstance(DeviceKind kind, ModelHead& model, std::string name);
    /// Makes room in the index for this many instances in all.
    void ReserveInstances(std::size_t count) { instances_.Reserve(count); }
    /// The instance with this (lower-case) name.
    std::optional<InstanceRef> FindDevice(std::string_view name) const;

private:
    /// RC lines come first, as their set-up creates instances of other types.
    struct PassOrder {
        bool operator()(DeviceKind a, DeviceKind b) const {
            return std::pair(a != DeviceKind::kUniformRcLine, a) <
                   std::pair(b != DeviceKind::kUniformRcLine, b);
        }
    };

    DeviceFactory factory_;
    std::map<DeviceKind, std::unique_ptr<DeviceDescriptor>, PassOrder> devices_;
    NameIndex<InstanceRef> instances_;  ///< the first instance of each name
};

}  // namespace vorna::VORNA_SOLVER
