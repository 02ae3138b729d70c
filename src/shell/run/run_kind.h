/// The three kinds of window that run simulations. They share all machinery but differ in manners.
#pragma once

namespace vorna {

enum class RunKind { Schematic, Netlist, Demo };

}  // namespace vorna
