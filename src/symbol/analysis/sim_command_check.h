/// Tells whether a page of the simulation command editor describes an analysis that can run.
#pragma once

#include "base/notation.h"
#include "symbol/analysis/sim_command.h"

namespace vorna {

struct SimCommandProblem {
    std::string message;
    const std::string* field;  ///< The member of the checked fields that is to be corrected.
    int dcSource = 0;          ///< On the DC page, the source that it is about.
};

/// The first problem of the current page. A value in braces passes every numeric test.
std::optional<SimCommandProblem> CheckSimCommand(const SimCommandFields& fields, Notation notation);

/// "points per octave", "points per decade" or "points".
std::string PointsPhrase(FrequencySweepFields::Type type);

}  // namespace vorna
