/*
 * Joins the sweep values and the step's description into one line for the step table, the log and
 * the host.
 */
#include "engine/api/step_announcer.h"

#include "base/text.h"

namespace vorna {

void StepAnnouncer::Announce(const std::string& values, std::size_t curve,
                             std::size_t curveCount) const {
    const std::string line(TrimBlanks(values + ' ' + plan.Describe(step)));
    if (line.empty()) return;
    table.AddStepLine(line);
    log.Write(".step " + line + '\n');
    log.Flush();
    // Runs are numbered across all steps: with 3 curves a step, curve 1 of step 2 is run 7.
    host.BeginStep(step * curveCount + curve, plan.StepCount() * curveCount, line);
}

}  // namespace vorna
