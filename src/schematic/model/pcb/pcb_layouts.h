/// The netlist layouts of the circuit-board tools.
#pragma once

#include <string_view>

#include "schematic/model/pcb/pcb_lines.h"
#include "schematic/model/pcb/pcb_netlist.h"

namespace vorna {

struct PcbLayout {
    PcbLayoutNames names;
    void (*write)(PcbLines& lines);
};

/// Null for a number that is not in use.
const PcbLayout* FindPcbLayout(int number);

}  // namespace vorna
