/// The fixed table of attribute names, ids, window numbers and help texts.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "schematic/model/records/attribute.h"

namespace vorna {

struct AttributeInfo {
    AttributeId id = AttributeId::InstName;
    std::string_view name;  ///< Empty for an id that is not in use.
    std::string_view alias;
    int windowNumber = -1;  ///< Identifies the attribute in WINDOW lines; -1 when it has none.
    bool editable = false;
    bool evaluated = false;  ///< Gets a derived text in the project modes.
    std::string_view help;
};

/// The ids 0 to 211, then Description and ModelFile.
std::span<const AttributeInfo> AttributeTable();

const AttributeInfo* FindAttributeInfo(AttributeId id);
std::string_view AttributeName(AttributeId id);
std::string_view AttributeHelpText(AttributeId id);
bool IsNamedAttributeId(AttributeId id);
int AttributeWindowNumber(AttributeId id);

/// Accepts a name or an alias in any case, or the plain number of a named id.
std::optional<AttributeId> AttributeIdFromName(std::string_view name);
std::optional<AttributeId> AttributeIdFromWindow(int windowNumber);

/// One line for the attribute editors on the attribute's part in the netlist, or nothing.
std::string_view AttributeNetlistHelp(AttributeId id);

}  // namespace vorna
