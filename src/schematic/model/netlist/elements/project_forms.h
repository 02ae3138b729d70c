/// The element lines of the project modes, which follow the other product's conventions and scale
/// sizes by the project's shrink factor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/netlist/elements/element.h"

namespace vorna {

/// The nets that Dorvane passes to a block before its pins, and to a subcircuit after them; an
/// empty name is not passed.
std::vector<std::string> NetsBeforePins(const Element& element);
std::vector<std::string> NetsAfterPins(const Element& element);

/// False for an element that keeps its ordinary form.
bool AddProjectParameters(const Element& element, ParameterText& text);

/// A value that counts in `unit` ("u" or "p"), as that mode writes it: "{a+b}" is "{(a+b)*1u}".
std::string FormatValueInUnit(std::string_view value, std::string_view unit, ProjectMode mode);

}  // namespace vorna
