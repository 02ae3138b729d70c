/// Circuits whose answers are `.meas` results with bounds derived by hand: a table of them runs in
/// both solvers, and each run must reach its stop time without a rescue and land within bounds.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/support/engine_test.h"

namespace vorna {

/// A measurement of the deck, by its `.meas` name, and where physics puts it.
struct MeasureBound {
    const char* name;
    double low;
    double high;
};

struct MeasuredCircuit {
    const char* name;
    double stop;        ///< of the `.tran` card among the cards
    std::string cards;  ///< the deck, with its `.tran` and `.meas` cards
    std::vector<MeasureBound> bounds;
    /// The solvers in which the run still stalls; it is skipped in them.
    std::vector<Solver> stallsToday = {};
};

/// The result of a measurement as the log of a run without steps gives it.
std::optional<double> Measurement(const Results& run, std::string_view name);

void ExpectFinishedWithinBounds(const MeasuredCircuit& circuit, const Results& run);

}  // namespace vorna
