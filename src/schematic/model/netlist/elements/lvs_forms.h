/// The element lines of the layout-versus-schematic netlist, which carry layout parameters in place
/// of simulation values.
#pragma once

#include "schematic/model/netlist/elements/element.h"

namespace vorna {

/// What stands before the element's name, such as the "*" of a removed component.
std::string LvsLinePrefix(const Element& element);

/// False for a letter without an LVS form. Refuses the devices that no layout holds.
bool AddLvsParameters(const Element& element, ParameterText& text);

}  // namespace vorna
