/// Where a sheet stands in a hierarchy, and what its nets and components are called in the
/// results of the top-level schematic's run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorna {

struct ProjectEnvironment;

struct PortBinding {
    std::string pinName;
    /// The hierarchical name of the parent's net on that pin; empty when there is none.
    std::string parentNet = {};
    /// The same for each conductor of that net, in order.
    std::vector<std::string> parentConductors = {};
};

/// All of it is empty for a top-level sheet.
struct BlockContext {
    std::string instanceName;  ///< "X3"
    std::string parentPath;    ///< "X1:X4" when the parent is itself two levels down.
    std::filesystem::path symbolPath;
    std::vector<PortBinding> ports;

    /// "X1:X4:X3"
    std::string HierarchicalPath() const;
    std::string HierarchicalInstanceName(std::string_view name) const;
    /// A port, or a conductor of a bus port, has the name of the parent's net.
    std::string HierarchicalNetName(std::string_view name, const ProjectEnvironment& project) const;

    /// The binding of a pin of a block on this sheet to one of this sheet's nets.
    PortBinding BindPort(std::string pinName, std::string_view net,
                         const ProjectEnvironment& project) const;
};

}  // namespace vorna
