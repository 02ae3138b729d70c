/// What a component's dialog asks its caller to open once it has closed.
#pragma once

#include <string>

namespace vorna {

struct OpenRequest {
    enum class Target { Nothing, Symbol, Schematic };

    Target target = Target::Nothing;
    std::string member = {};  ///< For the schematic of an array of parts: the one that was chosen.
};

}  // namespace vorna
