/// The three kinds of window that run simulations. They share all machinery but differ in manners.
#pragma once

namespace vorna {

enum class RunKind { Schematic, Netlist, Demo };

/// The tab width in which the window shows its simulation's log: 0 for the usual one.
constexpr int LogTabWidth(RunKind kind) {
    return kind == RunKind::Netlist ? 0 : 16;
}

}  // namespace vorna
