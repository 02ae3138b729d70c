/// The netlist layouts of the circuit-board tools.
#pragma once

#include <string_view>

#include "schematic/model/pcb/pcb_lines.h"

namespace vorna {

struct PcbLayout {
    std::string_view filter;
    std::string_view patterns;  ///< Of the files that it writes.
    std::string_view title;
    void (*write)(PcbLines& lines);
};

/// Null for a number that is not in use.
const PcbLayout* FindPcbLayout(int number);

}  // namespace vorna
