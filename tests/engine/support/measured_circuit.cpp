/*
 * Checks a finished run against a circuit's stop time and the bounds on its measurements, whose
 * values are read from the text of the log.
 */
#include "tests/engine/support/measured_circuit.h"

#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {

using testing::HasSubstr;
using testing::Not;

std::optional<double> Measurement(const Results& run, std::string_view name) {
    for (const std::string_view line : SplitLines(run.log)) {
        // The colon must follow at once, so "vo" does not match a line for "vout". The size test
        // comes first to keep the index in range.
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
            return LeadingDouble(line.substr(line.find('=') + 1));
        }
    }
    return std::nullopt;
}

void ExpectFinishedWithinBounds(const MeasuredCircuit& circuit, const Results& run) {
    SCOPED_TRACE(circuit.name);
    // Returns early because Max below would throw without data.
    if (run.result.Failed() || !run.data) {
        ADD_FAILURE() << "the run failed: " << run.result.errorText;
        return;
    }
    EXPECT_THAT(run.Max("time"), testing::DoubleNear(circuit.stop, 1e-9 * circuit.stop));
    EXPECT_THAT(run.log, Not(HasSubstr("Time step too small")));
    for (const MeasureBound& bound : circuit.bounds) {
        const std::optional<double> value = Measurement(run, bound.name);
        if (!value) {
            ADD_FAILURE() << "no measurement " << bound.name;
            // Goes on, so one missing measurement does not hide the other bounds.
            continue;
        }
        EXPECT_THAT(*value, testing::AllOf(testing::Ge(bound.low), testing::Le(bound.high)))
            << bound.name;
    }
}

}  // namespace vorna
