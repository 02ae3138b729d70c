/// Reporting what is wrong or doubtful in a model card.
#pragma once

#include <string_view>

#include "engine/core/real.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Whether `version` is the `supported` one, an earlier one of the same major number, or empty.
bool IsSupportedModelVersion(std::string_view supported, std::string_view version);

/// Logs every finding before any of them ends the run. A line may show `value` with a "%g".
class ModelCheck {
public:
    explicit ModelCheck(RunLog& log) : log_(log) {}

    /// Returns `found`, so that a repair can follow.
    bool WarnIf(bool found, const char* line, Real value = 0) {
        if (found) log_.LogPrintf(line, value);
        return found;
    }

    void FailIf(bool found, const char* line, Real value = 0) {
        failed_ |= WarnIf(found, line, value);
    }

    /// Warns of a value that is below `lowest`, and raises it.
    void RaiseTo(Real lowest, Real& value, const char* line) {
        if (WarnIf(value < lowest, line, value)) value = lowest;
    }

    bool Failed() const { return failed_; }
    RunLog& Log() { return log_; }

private:
    RunLog& log_;
    bool failed_ = false;
};

}  // namespace vorna::VORNA_SOLVER::bsim
