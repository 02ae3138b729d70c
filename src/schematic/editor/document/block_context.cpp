/*
 * Translates names on a sheet into the names they have in the results of the top-level run.
 * BindPort is called on the parent's context and resolves a net and its conductors there.
 * HierarchicalNetName, called on the block's own context, looks a name up in those bindings before
 * it falls back to a path prefix. The bindings hold resolved names, so no lookup has to climb the
 * hierarchy.
 */
#include "schematic/editor/document/block_context.h"

#include "base/text.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/nets/bus_names.h"

namespace vorna {
namespace {

std::string Qualified(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}:{}", path, name);
}

// A plain net is its own sole conductor. A bus name that can't be expanded has none, so nothing
// matches it by position.
std::vector<std::string> ConductorsOf(std::string_view name) {
    if (!IsBusName(name)) return {std::string(name)};
    return ExpandBusNames(name).value_or(std::vector<std::string>());
}

/// Conductors are matched by position, as in the netlist, since the two buses may be named apart.
std::string ParentNetOf(const PortBinding& port, std::string_view name) {
    if (EqualsNoCase(port.pinName, name)) return port.parentNet;
    const std::vector<std::string> members = ConductorsOf(port.pinName);
    // The two buses may differ in width; conductors beyond the shorter one have no counterpart and
    // count as unmatched.
    const std::size_t count = std::min(members.size(), port.parentConductors.size());
    for (std::size_t index = 0; index < count; ++index) {
        if (EqualsNoCase(members[index], name)) return port.parentConductors[index];
    }
    return {};
}

}  // namespace

std::string BlockContext::HierarchicalPath() const {
    return instanceName.empty() ? std::string() : Qualified(parentPath, instanceName);
}

std::string BlockContext::HierarchicalInstanceName(std::string_view name) const {
    return Qualified(HierarchicalPath(), name);
}

std::string BlockContext::HierarchicalNetName(std::string_view name,
                                              const ProjectEnvironment& project) const {
    if (name.empty() || name == "0") return std::string(name);
    for (const PortBinding& port : ports) {
        // A port whose pin has no net in the parent gives an empty name and is treated as local:
        // port "A" of "X1" becomes "X1:A", unless the project knows "A" as global.
        if (std::string parentNet = ParentNetOf(port, name); !parentNet.empty()) return parentNet;
    }
    return project.GlobalNetKind(name) ? std::string(name) : HierarchicalInstanceName(name);
}

PortBinding BlockContext::BindPort(std::string pinName, std::string_view net,
                                   const ProjectEnvironment& project) const {
    PortBinding port = {std::move(pinName), HierarchicalNetName(net, project), ConductorsOf(net)};
    for (std::string& conductor : port.parentConductors) {
        conductor = HierarchicalNetName(conductor, project);
    }
    return port;
}

}  // namespace vorna
