/// Asks for the name and the port type of a net label.
#pragma once

#include <optional>
#include <string>

#include "schematic/model/records/sheet.h"

namespace vorna {

struct NetLabel {
    std::string name;
    PortKind portKind = PortKind::None;

    friend bool operator==(const NetLabel&, const NetLabel&) = default;
};

/// The name comes back trimmed and fit for a netlist, or empty. Nothing after Cancel.
std::optional<NetLabel> RunNetNameDialog(NetLabel label);

}  // namespace vorna
